// The keyboard as DOS delivers it. A front end names the key that was
// pressed ("Left with Ctrl", "F5", the character typed) and these tables give
// the code DOS puts in the console queue: an ordinary key is its character
// code, an extended key 0 followed by its scan code.
#pragma once
#include <cstdint>

enum class PcKey : uint8_t {
  UP,
  DOWN,
  LEFT,
  RIGHT,
  HOME,
  END,
  PGUP,
  PGDN,
  INS,
  DEL,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  ENTER,
  ESCAPE,
  BACKSPACE,
  TAB,
};

// Modifier bits held with a key.
constexpr int PC_MOD_SHIFT = 1;
constexpr int PC_MOD_CTRL = 2;
constexpr int PC_MOD_ALT = 4;

// One keystroke as the console queue receives it.
struct DosKey {
  enum Kind : uint8_t {
    NONE,   // DOS delivers nothing for it
    CODE,   // ordinary key: code 1..255
    SCAN,   // extended key: 0, then code as the scan code
    BREAK,  // the break key (Ctrl+C, Ctrl+Break)
  } kind = NONE;
  int code = 0;
  bool operator==(const DosKey&) const = default;
};

// A named key with modifiers. Ctrl wins over Alt, Alt over Shift; Shift
// changes the navigation keys not at all.
DosKey pc_key_named(PcKey key, int mods);
// A character typed (Unicode): its code page 437 code; with Alt a letter or
// digit gives its Alt scan code, with Ctrl a letter gives 1..26 (Ctrl+C is the
// break key). NONE when code page 437 has no such character.
DosKey pc_key_char(char32_t ch, int mods);

// The DOS scan code of Alt with a letter or digit, or 0.
int pc_alt_scan_code(int ch);
// The code page 437 byte of a Unicode character typed at the keyboard
// (printable characters only), or -1.
int pc_cp437_from_unicode(char32_t cp);

// Front end side: puts the keystroke in the console queue (the break key
// goes to the break handler, or is the key 3 without one). False for NONE.
bool pc_key_deliver(DosKey key);
