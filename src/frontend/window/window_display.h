// The window's hold on its X display. Xlib ends the process when the
// connection breaks (the server stopped, or xkill) and on an error about a
// window another client destroyed; the watch marks both as the loss, which
// the front end reads after each call into SDL, so the run ends as Quit
// does, and tells which it was.
// On Wayland, SDL itself sends a quit when the compositor goes.
#pragma once
#include <cstdint>
#include <string>

struct SDL_Window;
union SDL_Event;

// Starts watching sdl_window's display (nothing on other video drivers).
// One window at a time; unwatch after SDL has closed the display, so that
// its cleanup on a lost connection is watched too.
void window_display_watch(SDL_Window* sdl_window);
// Puts the watch's Xlib handlers back in front where something (SDL)
// replaced them since; called before every wait for events.
void window_display_keep_handlers();
void window_display_unwatch();
// For SDL's window manager events (SDL_SYSWMEVENT): true when e says the
// window was destroyed.
bool window_display_destroyed(const SDL_Event& e);
// Why the display was lost, for the message ("the X server closed the
// connection"); empty while it is not.
std::string window_display_lost_reason();
