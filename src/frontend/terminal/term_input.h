// Terminal input: turns the bytes a terminal sends (keys, xterm mouse reports,
// answers to our queries) into events the PC understands. Pure byte handling,
// no file descriptors, so it can be fed from tests.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct TermEvent {
  enum Kind {
    KEY,            // ordinary DOS key: a = code 1..255
    EXT,            // extended DOS key: a = scan code
    BREAK,          // Ctrl+C / Ctrl+Break
    MOUSE,          // a = button (0 left, 1 middle, 2 right, 3 none), b = column, c = row
                    // (0-based cells); d = MOUSE_PRESS / MOUSE_RELEASE / MOUSE_MOTION
    DEVICE_ATTRS,   // primary device attributes answer; a = 1 when it offers sixel
    KITTY_GRAPHICS, // the kitty graphics query was answered; a = 1 when OK
    WINDOW_PIXELS,  // text area size in pixels: a = width, b = height
    CELL_PIXELS,    // character cell size in pixels: a = width, b = height
    COLOURS,        // an answer on colours: a = how many it has (0 not said), b = 1 for direct colour
    ORIGIN_MODE,    // DECRQM answer for origin mode: a = 1 set, 2 reset (0, 3, 4: not known)
    SCROLL_REGION,  // DECRQSS answer for the margins: a = top row, b = bottom row (1-based)
  } kind;
  int a = 0, b = 0, c = 0, d = 0;
  bool operator==(const TermEvent&) const = default;
};

constexpr int MOUSE_PRESS = 0;
constexpr int MOUSE_RELEASE = 1;
constexpr int MOUSE_MOTION = 2;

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
