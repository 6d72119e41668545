// Terminal input: turns the bytes a terminal sends (keys, xterm mouse reports,
// answers to our queries) into events the PC understands. Pure byte handling,
// no file descriptors, so it can be fed from tests.
#pragma once
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

// What the decoder makes of the bytes: one record for each kind of event.
namespace term_event {

// An ordinary DOS key: its code, 1..255.
struct Key {
  int code = 0;
  bool operator==(const Key&) const = default;
};
// An extended DOS key (0 then a scan code): its scan code.
struct Ext {
  int scan = 0;
  bool operator==(const Ext&) const = default;
};
// Ctrl+C or Ctrl+Break.
struct Break {
  bool operator==(const Break&) const = default;
};
enum class MouseAction { PRESS, RELEASE, MOTION };
// A mouse report: the button (0 left, 1 middle, 2 right, 3 none: motion
// without a button, or a legacy release that does not say which) and the
// cell, 0-based.
struct Mouse {
  int button = 3;
  int column = 0, row = 0;
  MouseAction action = MouseAction::MOTION;
  bool operator==(const Mouse&) const = default;
};
// The answer to the primary device attributes query.
struct DeviceAttrs {
  bool sixel = false;  // it offers sixel pictures
  bool operator==(const DeviceAttrs&) const = default;
};
// The kitty graphics query was answered.
struct KittyGraphics {
  bool ok = false;
  bool operator==(const KittyGraphics&) const = default;
};
// The text area's size in pixels.
struct WindowPixels {
  int width = 0, height = 0;
  bool operator==(const WindowPixels&) const = default;
};
// A character cell's size in pixels.
struct CellPixels {
  int width = 0, height = 0;
  bool operator==(const CellPixels&) const = default;
};
// An answer on colours.
struct Colours {
  int count = 0;        // how many it has; 0: not said
  bool direct = false;  // it keeps direct (24-bit) colours
  bool operator==(const Colours&) const = default;
};
// The answer on origin mode (DECRQM): 1 set, 2 reset; 0, 3, 4 not known.
struct OriginMode {
  int state = 0;
  bool operator==(const OriginMode&) const = default;
};
// The answer on the scroll region (DECRQSS): its rows, 1-based.
struct ScrollRegion {
  int top = 0, bottom = 0;
  bool operator==(const ScrollRegion&) const = default;
};

}  // namespace term_event

using TermEvent =
    std::variant<term_event::Key, term_event::Ext, term_event::Break, term_event::Mouse, term_event::DeviceAttrs,
                 term_event::KittyGraphics, term_event::WindowPixels, term_event::CellPixels, term_event::Colours,
                 term_event::OriginMode, term_event::ScrollRegion>;

class TermDecoder {
 public:
  // A key sequence the terminal description names (terminfo), tried before
  // the built-in xterm forms.
  void add_key(const std::string& seq, TermEvent ev);
  // Decodes what it can; an incomplete sequence at the end is kept.
  void feed(const char* data, size_t n, std::vector<TermEvent>& out);
  void feed(const std::string& s, std::vector<TermEvent>& out) { feed(s.data(), s.size(), out); }
  // An incomplete sequence is held (a lone Escape, or the start of one), or
  // the rest of an overlong one is still being dropped.
  bool pending() const { return !buf_.empty() || skip_ != Skip::NONE; }
  // The escape timeout passed: what is held is taken as typed keys, and an
  // unfinished answer or string is dropped.
  void flush(std::vector<TermEvent>& out);

  // The longest sequence taken (a control sequence, a string with its
  // terminator); a longer one is dropped whole, up to its end.
  static constexpr size_t MAX_SEQUENCE = 4096;

 private:
  // The sequence kinds by their introducer.
  enum class Skip { NONE, CSI, SS3, STRING };
  // Each decoder looks at the item at buf_[i] and either takes it whole,
  // returning the bytes it used (events appended), or gives it back with 0
  // (nothing appended) while it is incomplete.
  size_t decode_one(size_t i, std::vector<TermEvent>& out);
  size_t decode_escape(size_t i, std::vector<TermEvent>& out);
  size_t decode_csi(size_t i, std::vector<TermEvent>& out);
  size_t decode_ss3(size_t i, std::vector<TermEvent>& out);
  size_t decode_string(size_t i, std::vector<TermEvent>& out);
  size_t decode_utf8(size_t i, std::vector<TermEvent>& out);
  // Drops the rest of an overlong sequence; returns the bytes dropped, 0 when
  // more are needed to see its end.
  size_t skip_rest(size_t i);
  // An item with no end within MAX_SEQUENCE bytes: dropped from here on.
  size_t overlong(Skip kind, size_t scanned);
  std::string buf_;
  Skip skip_ = Skip::NONE;
  struct Extra {
    std::string seq;
    TermEvent ev;
  };
  std::vector<Extra> extra_;
};

// Milliseconds a lone Escape waits for the rest of a sequence: ESCDELAY as
// ncurses reads it (a number of milliseconds, at most 10000), else 150 ms,
// which holds a sequence that a slow link splits and still feels immediate.
int escape_delay_ms(const char* escdelay);
