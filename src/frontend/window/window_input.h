// SDL key presses as the PC's keyboard: the platform's named keys and the
// DOS codes they give. Letters, digits and other characters come as SDL
// text input (the layout's characters); a key press gives them only with
// Ctrl or Alt.
#pragma once
#include <SDL.h>

#include "platform/keys.h"

struct WindowKey {
  enum Kind { NONE, DOS, FULLSCREEN } kind = NONE;
  DosKey key{};
};

// The platform's modifier bits of an SDL modifier state. Right Alt is
// AltGr on many layouts, so only left Alt makes an Alt+letter.
int window_mods(Uint16 sdl_mod, bool for_character);
WindowKey window_key(const SDL_Keysym& k);
