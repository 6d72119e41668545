// The terminal input decoder over arbitrary bytes: every event it gives is a
// valid DOS key, break, mouse report or terminal answer; how the bytes are
// split into reads does not change what comes out; the escape timeout's flush
// leaves nothing held.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "frontend/terminal/term_input.h"
#include "platform/console.h"

namespace terminal_input_fuzz {

inline const char* event_fault(const TermEvent& e) {
  switch (e.kind) {
    case TermEvent::KEY:
      if (e.a < 1 || e.a > 255) return "key code outside 1..255";
      return nullptr;
    case TermEvent::EXT:
      if (e.a < 1 || e.a > 255) return "scan code outside 1..255";
      return nullptr;
    case TermEvent::BREAK: return nullptr;
    case TermEvent::MOUSE:
      if (e.a < 0 || e.a > 3) return "mouse button outside 0..3";
      if (e.b < 0 || e.c < 0) return "mouse cell before the first column or row";
      if (e.d != MOUSE_PRESS && e.d != MOUSE_RELEASE && e.d != MOUSE_MOTION) return "mouse event kind";
      return nullptr;
    case TermEvent::DEVICE_ATTRS:
    case TermEvent::KITTY_GRAPHICS:
      if (e.a != 0 && e.a != 1) return "answer flag not 0 or 1";
      return nullptr;
    case TermEvent::WINDOW_PIXELS:
    case TermEvent::CELL_PIXELS:
      if (e.a < 0 || e.b < 0) return "negative pixel size";
      return nullptr;
    case TermEvent::COLOURS:
      if (e.a < 0 || (e.b != 0 && e.b != 1)) return "colour answer out of range";
      return nullptr;
    case TermEvent::ORIGIN_MODE:
      if (e.a < 0 || e.a > 4) return "mode answer outside 0..4";
      return nullptr;
    case TermEvent::SCROLL_REGION:
      if (e.a < 1 || e.b <= e.a) return "scroll region empty or before the first row";
      return nullptr;
  }
  return "unknown event kind";
}

// The decoder as the terminal front end sets it up from a terminal
// description: a few sequences of its own besides the built-in xterm forms.
inline void add_description_keys(TermDecoder& d) {
  d.add_key("\x1bOA", {TermEvent::EXT, SCAN_UP});
  d.add_key("\x1b[2~", {TermEvent::EXT, SCAN_INS});
  d.add_key("\x1b[[A", {TermEvent::EXT, SCAN_F1});
  d.add_key("\x1b[1;5D", {TermEvent::EXT, SCAN_CTRL_LEFT});
}

// nullptr when the decoder behaved, else what went wrong. The first byte
// chooses how the rest is cut into reads.
inline const char* check(const uint8_t* data, size_t size) {
  if (size == 0) return nullptr;
  const unsigned cut_seed = data[0];
  const char* bytes = reinterpret_cast<const char*>(data + 1);
  const size_t n = size - 1;

  TermDecoder whole, pieces;
  add_description_keys(whole);
  add_description_keys(pieces);
  std::vector<TermEvent> a, b;
  whole.feed(bytes, n, a);
  // Reads of 1..8 bytes, the lengths drawn from the seed.
  unsigned s = cut_seed * 2654435761u + 1;
  for (size_t i = 0; i < n;) {
    s = s * 1103515245u + 12345u;
    size_t len = 1 + (s >> 16) % 8;
    if (len > n - i) len = n - i;
    pieces.feed(bytes + i, len, b);
    i += len;
  }
  for (const TermEvent& e : a)
    if (const char* f = event_fault(e)) return f;
  // A held answer longer than the decoder keeps is dropped at a read
  // boundary, so only shorter streams must decode the same however cut.
  if (n < 4096 && a != b) return "events depend on how the bytes were split into reads";
  whole.flush(a);
  for (const TermEvent& e : a)
    if (const char* f = event_fault(e)) return f;
  if (whole.pending()) return "bytes still held after the flush";
  return nullptr;
}

}  // namespace terminal_input_fuzz
