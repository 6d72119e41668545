#include "frontend/window/window_input.h"

namespace {
bool named(SDL_Scancode sc, bool numlock, PcKey& key) {
  switch (sc) {
    case SDL_SCANCODE_UP: key = PcKey::UP; return true;
    case SDL_SCANCODE_DOWN: key = PcKey::DOWN; return true;
    case SDL_SCANCODE_LEFT: key = PcKey::LEFT; return true;
    case SDL_SCANCODE_RIGHT: key = PcKey::RIGHT; return true;
    case SDL_SCANCODE_HOME: key = PcKey::HOME; return true;
    case SDL_SCANCODE_END: key = PcKey::END; return true;
    case SDL_SCANCODE_PAGEUP: key = PcKey::PGUP; return true;
    case SDL_SCANCODE_PAGEDOWN: key = PcKey::PGDN; return true;
    case SDL_SCANCODE_INSERT: key = PcKey::INS; return true;
    case SDL_SCANCODE_DELETE: key = PcKey::DEL; return true;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: key = PcKey::ENTER; return true;
    case SDL_SCANCODE_ESCAPE: key = PcKey::ESCAPE; return true;
    case SDL_SCANCODE_BACKSPACE: key = PcKey::BACKSPACE; return true;
    case SDL_SCANCODE_TAB: key = PcKey::TAB; return true;
    default: break;
  }
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) {
    key = PcKey(int(PcKey::F1) + (sc - SDL_SCANCODE_F1));
    return true;
  }
  if (numlock) return false;  // the keypad types digits (text input)
  switch (sc) {
    case SDL_SCANCODE_KP_8: key = PcKey::UP; return true;
    case SDL_SCANCODE_KP_2: key = PcKey::DOWN; return true;
    case SDL_SCANCODE_KP_4: key = PcKey::LEFT; return true;
    case SDL_SCANCODE_KP_6: key = PcKey::RIGHT; return true;
    case SDL_SCANCODE_KP_7: key = PcKey::HOME; return true;
    case SDL_SCANCODE_KP_1: key = PcKey::END; return true;
    case SDL_SCANCODE_KP_9: key = PcKey::PGUP; return true;
    case SDL_SCANCODE_KP_3: key = PcKey::PGDN; return true;
    case SDL_SCANCODE_KP_0: key = PcKey::INS; return true;
    case SDL_SCANCODE_KP_PERIOD: key = PcKey::DEL; return true;
    default: return false;
  }
}
}  // namespace

int window_mods(Uint16 m, bool for_character) {
  int mods = 0;
  if (m & KMOD_SHIFT) mods |= PC_MOD_SHIFT;
  if (m & KMOD_CTRL) mods |= PC_MOD_CTRL;
  if (m & (for_character ? KMOD_LALT : KMOD_ALT)) mods |= PC_MOD_ALT;
  return mods;
}

WindowKey window_key(const SDL_Keysym& k) {
  const bool numlock = k.mod & KMOD_NUM;
  PcKey key;
  if (named(k.scancode, numlock, key)) {
    if (key == PcKey::ENTER && (k.mod & KMOD_ALT)) return {WindowKey::FULLSCREEN};
    DosKey d = pc_key_named(key, window_mods(k.mod, false));
    return d.kind == DosKey::NONE ? WindowKey{} : WindowKey{WindowKey::DOS, d};
  }
  if (k.scancode == SDL_SCANCODE_PAUSE && (k.mod & KMOD_CTRL)) return {WindowKey::DOS, {DosKey::BREAK}};
  const int mods = window_mods(k.mod, true);
  if (!(mods & (PC_MOD_CTRL | PC_MOD_ALT))) return {};  // the character comes as text input
  if (k.sym <= 0 || k.sym >= 0x80) return {};
  DosKey d = pc_key_char(char32_t(k.sym), mods);
  return d.kind == DosKey::NONE ? WindowKey{} : WindowKey{WindowKey::DOS, d};
}
