#include "frontend/window/window_display.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <sys/socket.h>

namespace {
// Xlib's handlers are process-wide; the watch is for one window at a time.
Display* watched = nullptr;
Window watched_window = 0;
const char* lost_reason = nullptr;
XErrorHandler previous_error = nullptr;
XIOErrorHandler previous_io_error = nullptr;

// Called from inside Xlib, with the display locked: marks the loss, which
// the front end reads after SDL returns. Nothing here may call SDL or Xlib:
// SDL's wake-up of a waiting event loop writes to the server, and a second
// failure inside this one would go to Xlib's handler, which ends the process.
void lose(const char* why) {
  if (!lost_reason) lost_reason = why;
}

// The window is gone but the connection is not: it is closed here, so that
// what is still drawn and SDL's own cleanup (which puts Xlib's handler
// back) find a lost connection, where calls do nothing, rather than raise
// errors about the window that would end the process.
void lose_window() {
  lose("the window was destroyed by another program");
  shutdown(ConnectionNumber(watched), SHUT_RDWR);
}

// The watched window named as no window (BadWindow, BadDrawable: it is
// gone), or any error once the display is lost, is the loss; every other
// error goes to the handler before (SDL's, then Xlib's, which ends the
// process).
int on_error(Display* d, XErrorEvent* e) {
  const bool window_gone =
      (e->error_code == BadWindow || e->error_code == BadDrawable) && e->resourceid == watched_window;
  if (d == watched && (window_gone || lost_reason)) {
    lose_window();
    return 0;
  }
  return previous_error ? previous_error(d, e) : 0;
}

// Xlib prints "X connection to :0 broken" and calls the exit handler: ours
// returns, and from then on every call on the display does nothing.
int on_io_error(Display* d) {
  if (d == watched) {
    lose("the connection to the X server was closed");
    return 0;
  }
  return previous_io_error ? previous_io_error(d) : 0;
}
void on_io_exit(Display*, void*) {}
}  // namespace

void window_display_watch(SDL_Window* sdl_window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(sdl_window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  watched = info.info.x11.display;
  watched_window = info.info.x11.window;
  lost_reason = nullptr;
  previous_error = XSetErrorHandler(on_error);
  previous_io_error = XSetIOErrorHandler(on_io_error);
  XSetIOErrorExitHandler(watched, on_io_exit, nullptr);
  // The window's DestroyNotify comes as SDL's window manager event.
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

void window_display_keep_handlers() {
  if (!watched) return;
  // SDL installs handlers of its own now and then; ours go back in front,
  // with whatever was installed behind them.
  const XIOErrorHandler io = XSetIOErrorHandler(on_io_error);
  if (io != on_io_error) previous_io_error = io;
  const XErrorHandler error = XSetErrorHandler(on_error);
  if (error != on_error) previous_error = error;
}

void window_display_unwatch() {
  if (!watched) return;
  // SDL puts Xlib's error handler back when it closes the display; ours
  // stays only if it is still the one installed.
  XErrorHandler now = XSetErrorHandler(previous_error);
  if (now != on_error) XSetErrorHandler(now);
  XSetIOErrorHandler(previous_io_error);
  watched = nullptr;
  watched_window = 0;
}

bool window_display_destroyed(const SDL_Event& e) {
  if (e.type != SDL_SYSWMEVENT || !watched || !e.syswm.msg || e.syswm.msg->subsystem != SDL_SYSWM_X11) return false;
  const XEvent& x = e.syswm.msg->msg.x11.event;
  if (x.type != DestroyNotify || x.xdestroywindow.window != watched_window) return false;
  lose_window();
  return true;
}

std::string window_display_lost_reason() { return lost_reason ? lost_reason : ""; }
