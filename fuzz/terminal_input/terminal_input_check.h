// The terminal input decoder over arbitrary bytes: every event it gives is a
// valid DOS key, break, mouse report or terminal answer; how the bytes are
// split into reads does not change what comes out; the escape timeout's flush
// leaves nothing held.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "frontend/terminal/term_input.h"
#include "platform/console.h"

namespace terminal_input_fuzz {

struct EventFault {
  const char* operator()(const term_event::Key& k) const {
    return k.code < 1 || k.code > 255 ? "key code outside 1..255" : nullptr;
  }
  const char* operator()(const term_event::Ext& k) const {
    return k.scan < 1 || k.scan > 255 ? "scan code outside 1..255" : nullptr;
  }
  const char* operator()(const term_event::Break&) const { return nullptr; }
  const char* operator()(const term_event::Mouse& m) const {
    if (m.button < 0 || m.button > 3) return "mouse button outside 0..3";
    if (m.column < 0 || m.row < 0) return "mouse cell before the first column or row";
    return nullptr;
  }
  const char* operator()(const term_event::DeviceAttrs&) const { return nullptr; }
  const char* operator()(const term_event::KittyGraphics&) const { return nullptr; }
  const char* operator()(const term_event::WindowPixels& w) const {
    return w.width < 0 || w.height < 0 ? "negative pixel size" : nullptr;
  }
  const char* operator()(const term_event::CellPixels& c) const {
    return c.width < 0 || c.height < 0 ? "negative pixel size" : nullptr;
  }
  const char* operator()(const term_event::Colours& c) const {
    return c.count < 0 ? "colour answer out of range" : nullptr;
  }
  const char* operator()(const term_event::OriginMode& o) const {
    return o.state < 0 || o.state > 4 ? "mode answer outside 0..4" : nullptr;
  }
  const char* operator()(const term_event::ScrollRegion& r) const {
    return r.top < 1 || r.bottom <= r.top ? "scroll region empty or before the first row" : nullptr;
  }
};

inline const char* event_fault(const TermEvent& e) { return std::visit(EventFault{}, e); }

// The decoder as the terminal front end sets it up from a terminal
// description: a few sequences of its own besides the built-in xterm forms.
inline void add_description_keys(TermDecoder& d) {
  d.add_key("\x1bOA", term_event::Ext{SCAN_UP});
  d.add_key("\x1b[2~", term_event::Ext{SCAN_INS});
  d.add_key("\x1b[[A", term_event::Ext{SCAN_F1});
  d.add_key("\x1b[1;5D", term_event::Ext{SCAN_CTRL_LEFT});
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
