#include "frontend/window/window_events.h"

#include <SDL.h>

#include "platform/cp437.h"
#include "platform/framebuffer.h"
#include "platform/text_render.h"

namespace {
SDL_Scancode scancode(PcKey key) {
  switch (key) {
    case PcKey::UP: return SDL_SCANCODE_UP;
    case PcKey::DOWN: return SDL_SCANCODE_DOWN;
    case PcKey::LEFT: return SDL_SCANCODE_LEFT;
    case PcKey::RIGHT: return SDL_SCANCODE_RIGHT;
    case PcKey::HOME: return SDL_SCANCODE_HOME;
    case PcKey::END: return SDL_SCANCODE_END;
    case PcKey::PGUP: return SDL_SCANCODE_PAGEUP;
    case PcKey::PGDN: return SDL_SCANCODE_PAGEDOWN;
    case PcKey::INS: return SDL_SCANCODE_INSERT;
    case PcKey::DEL: return SDL_SCANCODE_DELETE;
    case PcKey::ENTER: return SDL_SCANCODE_RETURN;
    case PcKey::ESCAPE: return SDL_SCANCODE_ESCAPE;
    case PcKey::BACKSPACE: return SDL_SCANCODE_BACKSPACE;
    case PcKey::TAB: return SDL_SCANCODE_TAB;
    default: return SDL_Scancode(SDL_SCANCODE_F1 + (int(key) - int(PcKey::F1)));
  }
}

Uint16 sdl_mods(int mods) {
  return Uint16(((mods & PC_MOD_SHIFT) ? KMOD_LSHIFT : 0) | ((mods & PC_MOD_CTRL) ? KMOD_LCTRL : 0) |
                ((mods & PC_MOD_ALT) ? KMOD_LALT : 0));
}

void push_keydown(WindowFrontend& fe, SDL_Scancode sc, SDL_Keycode sym, Uint16 mod) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.windowID = SDL_GetWindowID(fe.sdl_window());
  e.key.state = SDL_PRESSED;
  e.key.keysym.scancode = sc;
  e.key.keysym.sym = sym;
  e.key.keysym.mod = mod;
  SDL_PushEvent(&e);
  e.type = SDL_KEYUP;
  e.key.state = SDL_RELEASED;
  SDL_PushEvent(&e);
}

void push_text(WindowFrontend& fe, const std::string& utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  e.text.windowID = SDL_GetWindowID(fe.sdl_window());
  SDL_strlcpy(e.text.text, utf8.c_str(), sizeof e.text.text);
  SDL_PushEvent(&e);
}

// Drawable pixels to window points.
void to_points(WindowFrontend& fe, int& x, int& y) {
  int ww, wh, dw, dh;
  SDL_GetWindowSize(fe.sdl_window(), &ww, &wh);
  fe.drawable_size(dw, dh);
  if (dw > 0 && dh > 0) {
    x = x * ww / dw;
    y = y * wh / dh;
  }
}
}  // namespace

void window_push_key(WindowFrontend& fe, PcKey key, int mods) {
  SDL_Scancode sc = scancode(key);
  push_keydown(fe, sc, SDL_GetKeyFromScancode(sc), sdl_mods(mods));
}

void window_push_char(WindowFrontend& fe, char32_t ch, int mods) {
  SDL_Keycode sym = ch < 0x80 ? SDL_Keycode(ch >= 'A' && ch <= 'Z' ? ch + 32 : ch) : SDL_Keycode(ch);
  SDL_Scancode sc = ch < 0x80 ? SDL_GetScancodeFromKey(sym) : SDL_SCANCODE_UNKNOWN;
  Uint16 mod = sdl_mods(mods);
  if (ch >= 'A' && ch <= 'Z') mod |= KMOD_LSHIFT;
  push_keydown(fe, sc, sym, mod);
  std::string text;
  utf8_append(text, ch);
  if (!(mods & PC_MOD_CTRL)) push_text(fe, text);  // X11 types the letter with Alt too
}

void window_push_text(WindowFrontend& fe, const std::string& ascii) {
  for (char c : ascii) window_push_char(fe, char32_t(uint8_t(c)));
}

void window_push_pointer(WindowFrontend& fe, int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = SDL_GetWindowID(fe.sdl_window());
  e.motion.x = x;
  e.motion.y = y;
  SDL_PushEvent(&e);
}

void window_push_pointer_cell(WindowFrontend& fe, int col, int row) {
  WindowBox b = fe.box();
  int x = b.x + (col * PC_TEXT_CELL_W + PC_TEXT_CELL_W / 2) * b.w / PC_TEXT_W;
  int y = b.y + (row * PC_TEXT_CELL_H + PC_TEXT_CELL_H / 2) * b.h / PC_TEXT_H;
  to_points(fe, x, y);
  window_push_pointer(fe, x, y);
}

void window_push_pointer_pixel(WindowFrontend& fe, int fb_x, int fb_y) {
  WindowBox b = fe.box();
  const PcFramebuffer& f = pc_framebuffer();
  int x = b.x + (2 * fb_x + 1) * b.w / (2 * f.width);
  int y = b.y + (2 * fb_y + 1) * b.h / (2 * f.height);
  to_points(fe, x, y);
  window_push_pointer(fe, x, y);
}

void window_push_click(WindowFrontend& fe, int driver_button) {
  static const Uint8 BUTTON[3] = {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE};
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.windowID = SDL_GetWindowID(fe.sdl_window());
  e.button.button = BUTTON[driver_button];
  e.button.state = SDL_PRESSED;
  SDL_PushEvent(&e);
  e.type = SDL_MOUSEBUTTONUP;
  e.button.state = SDL_RELEASED;
  SDL_PushEvent(&e);
}

void window_push_close(WindowFrontend& fe) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = SDL_GetWindowID(fe.sdl_window());
  e.window.event = SDL_WINDOWEVENT_CLOSE;
  SDL_PushEvent(&e);
}

WindowScript::WindowScript(WindowFrontend& fe) : fe_(fe) {
  fe_.set_idle_hook([this] { idle(); });
}
WindowScript::~WindowScript() { fe_.set_idle_hook(nullptr); }

WindowScript& WindowScript::text(const std::string& ascii) {
  return input([this, ascii] { window_push_text(fe_, ascii); });
}
WindowScript& WindowScript::key(PcKey k, int mods) {
  return input([this, k, mods] { window_push_key(fe_, k, mods); });
}
WindowScript& WindowScript::close() {
  return input([this] { window_push_close(fe_); });
}
WindowScript& WindowScript::input(std::function<void()> push) {
  steps_.push_back({true, std::move(push)});
  return *this;
}
WindowScript& WindowScript::then(std::function<void()> check) {
  steps_.push_back({false, std::move(check)});
  return *this;
}

void WindowScript::idle() {
  while (!steps_.empty()) {
    Step s = std::move(steps_.front());
    steps_.pop_front();
    s.run();
    if (s.gives_input) return;
  }
  throw PcScriptEnd{};
}
