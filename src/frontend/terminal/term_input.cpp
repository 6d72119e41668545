#include "frontend/terminal/term_input.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/console.h"
#include "platform/keys.h"

namespace {
constexpr char ESC = 0x1B;
constexpr char BEL = 0x07;
constexpr char CAN = 0x18;
constexpr char SUB = 0x1A;

// ESC ] (OSC), ESC P (DCS), ESC _ (APC), ESC ^ (PM) and ESC X (SOS) begin a string.
bool starts_string(char c) { return c == ']' || c == 'P' || c == '_' || c == '^' || c == 'X'; }
// The final byte of a control sequence.
bool is_final(char c) { return uint8_t(c) >= 0x40 && uint8_t(c) <= 0x7E; }

// Navigation keys in the order of PcKey.
enum Nav { NAV_UP, NAV_DOWN, NAV_LEFT, NAV_RIGHT, NAV_HOME, NAV_END, NAV_PGUP, NAV_PGDN, NAV_INS, NAV_DEL };

// xterm's modifier parameter: 1 + (shift 1 | alt 2 | ctrl 4 | meta 8), as the
// platform's modifier bits (meta counts as Alt).
int modifiers(int m) {
  if (m < 2) return 0;
  int bits = m - 1;
  return ((bits & 1) ? PC_MOD_SHIFT : 0) | ((bits & 4) ? PC_MOD_CTRL : 0) | ((bits & (2 | 8)) ? PC_MOD_ALT : 0);
}

TermEvent from_dos(DosKey k) {
  switch (k.kind) {
    case DosKey::CODE: return term_event::Key{k.code};
    case DosKey::SCAN: return term_event::Ext{k.code};
    case DosKey::BREAK: return term_event::Break{};
    case DosKey::NONE: break;
  }
  return term_event::Key{0};
}

TermEvent ext(int scan) { return term_event::Ext{scan}; }
TermEvent key(int code) { return term_event::Key{code}; }

TermEvent nav(Nav n, int m) { return from_dos(pc_key_named(PcKey(int(PcKey::UP) + n), modifiers(m))); }

// The final letters of the cursor keys, Home and End, alike in CSI and SS3.
bool nav_final(char f, int m, std::vector<TermEvent>& out) {
  static const struct {
    char f;
    Nav n;
  } FINALS[] = {{'A', NAV_UP}, {'B', NAV_DOWN}, {'C', NAV_RIGHT}, {'D', NAV_LEFT}, {'H', NAV_HOME}, {'F', NAV_END}};
  for (const auto& t : FINALS)
    if (t.f == f) {
      out.push_back(nav(t.n, m));
      return true;
    }
  return false;
}

// F1..F12 with their Shift, Ctrl and Alt forms.
TermEvent fkey(int n, int m) { return from_dos(pc_key_named(PcKey(int(PcKey::F1) + n - 1), modifiers(m))); }

// Parameters of a control sequence: numbers separated by ';' (':' sub-parameters
// are folded into their parameter and ignored).
std::vector<int> parse_params(const std::string& p) {
  std::vector<int> v;
  int cur = -1;
  bool sub = false;
  for (char ch : p) {
    if (ch >= '0' && ch <= '9') {
      if (!sub) cur = (cur < 0 ? 0 : cur) * 10 + (ch - '0');
      if (cur > 100000) cur = 100000;
    } else if (ch == ';') {
      v.push_back(cur);
      cur = -1;
      sub = false;
    } else if (ch == ':') {
      sub = true;
    }
  }
  v.push_back(cur);
  return v;
}

int param(const std::vector<int>& v, size_t i, int dflt) { return i < v.size() && v[i] >= 0 ? v[i] : dflt; }

// A mouse report as the legacy encodings give it: button byte cb (already
// without its offset 32), 1-based column and row.
void legacy_mouse(int cb, int x, int y, std::vector<TermEvent>& out) {
  if (cb & 64) return;         // wheel
  if (x < 1 || y < 1) return;  // no cell: a position the encoding cannot carry
  const int button = cb & 3;
  const term_event::MouseAction action = (cb & 32)     ? term_event::MouseAction::MOTION
                                         : button == 3 ? term_event::MouseAction::RELEASE
                                                       : term_event::MouseAction::PRESS;
  out.push_back(term_event::Mouse{button, x - 1, y - 1, action});
}
}  // namespace

int escape_delay_ms(const char* escdelay) {
  constexpr int DEFAULT_MS = 150;
  if (!escdelay || !*escdelay) return DEFAULT_MS;
  int ms = 0;
  for (const char* p = escdelay; *p; ++p) {
    if (*p < '0' || *p > '9') return DEFAULT_MS;
    ms = std::min(10000, ms * 10 + (*p - '0'));
  }
  return ms;
}

void TermDecoder::add_key(const std::string& seq, TermEvent ev) {
  if (seq.size() < 2 || seq[0] != ESC) return;  // only escape sequences; plain bytes are fixed
  extra_.push_back({seq, ev});
}

void TermDecoder::feed(const char* data, size_t n, std::vector<TermEvent>& out) {
  buf_.append(data, n);
  size_t i = 0;
  while (i < buf_.size()) {
    if (skip_ != Skip::NONE) {
      size_t used = skip_rest(i);
      i += used;
      if (skip_ != Skip::NONE && used == 0) break;
      continue;
    }
    size_t used = decode_one(i, out);
    if (used == 0) break;
    i += used;
  }
  buf_.erase(0, i);
}

void TermDecoder::flush(std::vector<TermEvent>& out) {
  if (skip_ != Skip::NONE) {  // the end of an overlong sequence never came
    skip_ = Skip::NONE;
    buf_.clear();
    return;
  }
  while (!buf_.empty()) {
    if (buf_[0] == ESC) {
      // An unfinished terminal answer, report or string (CSI with parameters
      // already begun, OSC, DCS, APC, PM, SOS) is dropped: nobody types Alt+[
      // and digits that fast.
      if (buf_.size() > 1 && (buf_[1] == '_' || (buf_.size() > 2 && (buf_[1] == '[' || starts_string(buf_[1]))))) {
        buf_.clear();
        return;
      }
      int scan = buf_.size() == 2 ? pc_alt_scan_code(uint8_t(buf_[1])) : 0;
      if (scan) {  // ESC O or ESC [ typed as Alt+O / Alt+[ and nothing followed
        out.push_back(ext(scan));
        buf_.clear();
        return;
      }
      out.push_back(key(27));
      buf_.erase(0, 1);
      continue;
    }
    size_t used = decode_one(0, out);
    if (used == 0) {  // an incomplete character: nothing more will come
      buf_.clear();
      return;
    }
    buf_.erase(0, used);
  }
}

size_t TermDecoder::overlong(Skip kind, size_t scanned) {
  skip_ = kind;
  return scanned;
}

size_t TermDecoder::skip_rest(size_t i) {
  size_t j = i;
  const size_t end = buf_.size();
  switch (skip_) {
    case Skip::CSI:
      while (j < end && uint8_t(buf_[j]) >= 0x20 && uint8_t(buf_[j]) <= 0x3F) ++j;
      if (j >= end) return j - i;
      if (is_final(buf_[j])) ++j;  // a stray byte instead ends it and is decoded
      break;
    case Skip::SS3:
      while (j < end && buf_[j] >= '0' && buf_[j] <= '9') ++j;
      if (j >= end) return j - i;
      if (is_final(buf_[j])) ++j;
      break;
    case Skip::STRING:
      for (; j < end; ++j) {
        char c = buf_[j];
        if (c == BEL || c == CAN || c == SUB) {
          skip_ = Skip::NONE;
          return j + 1 - i;
        }
        if (c == ESC) {
          if (j + 1 >= end) return j - i;  // ST or a new sequence: wait for the next byte
          skip_ = Skip::NONE;
          return buf_[j + 1] == '\\' ? j + 2 - i : j - i;
        }
      }
      return j - i;
    case Skip::NONE: return 0;
  }
  skip_ = Skip::NONE;
  return j - i;
}

size_t TermDecoder::decode_one(size_t i, std::vector<TermEvent>& out) {
  unsigned char b = uint8_t(buf_[i]);
  if (b == uint8_t(ESC)) return decode_escape(i, out);
  if (b == 3) {
    out.push_back(term_event::Break{});
    return 1;
  }
  if (b == 0) {
    out.push_back(from_dos(pc_key_char('@', PC_MOD_CTRL)));
    return 1;
  }
  if (b == 0x7F) {
    out.push_back(from_dos(pc_key_named(PcKey::BACKSPACE, 0)));
    return 1;
  }
  if (b < 0x80) {
    out.push_back(key(b));
    return 1;
  }
  return decode_utf8(i, out);
}

size_t TermDecoder::decode_escape(size_t i, std::vector<TermEvent>& out) {
  size_t left = buf_.size() - i;
  // Sequences of the terminal description first.
  const Extra* best = nullptr;
  bool partial = false;
  for (const Extra& e : extra_) {
    if (left >= e.seq.size()) {
      if (buf_.compare(i, e.seq.size(), e.seq) == 0 && (!best || e.seq.size() > best->seq.size())) best = &e;
    } else if (e.seq.compare(0, left, buf_, i, left) == 0) {
      partial = true;
    }
  }
  if (best) {
    out.push_back(best->ev);
    return best->seq.size();
  }
  if (left < 2) return 0;
  char n = buf_[i + 1];
  if (n == '[') return decode_csi(i, out);
  if (n == 'O') return decode_ss3(i, out);
  if (starts_string(n)) return decode_string(i, out);
  if (partial) return 0;
  if (n == ESC) {  // Escape typed twice, or Alt with a sequence: the first is a key
    out.push_back(key(27));
    return 1;
  }
  int scan = pc_alt_scan_code(uint8_t(n));
  if (scan) {
    out.push_back(ext(scan));
    return 2;
  }
  out.push_back(key(27));
  return 1;
}

size_t TermDecoder::decode_ss3(size_t i, std::vector<TermEvent>& out) {
  // SS3: application cursor keys and F1-F4, optionally with a modifier digit.
  const size_t end = std::min(buf_.size(), i + MAX_SEQUENCE + 1);
  size_t j = i + 2;
  int m = 0;
  while (j < end && buf_[j] >= '0' && buf_[j] <= '9') {
    if (m < 100000) m = m * 10 + (buf_[j] - '0');  // a runaway number stays in range
    ++j;
  }
  if (j >= end) return j - i > MAX_SEQUENCE ? overlong(Skip::SS3, j - i) : 0;
  if (!is_final(buf_[j])) {
    if (j > i + 2) return j - i;                // cut by a stray byte: dropped
    out.push_back(ext(pc_alt_scan_code('o')));  // Alt+O, then another key
    return 2;
  }
  size_t used = j + 1 - i;
  if (used > MAX_SEQUENCE) return used;
  if (nav_final(buf_[j], m, out)) return used;
  switch (buf_[j]) {
    case 'P':
    case 'Q':
    case 'R':
    case 'S': out.push_back(fkey(buf_[j] - 'P' + 1, m)); break;
    case 'M': out.push_back(key(13)); break;  // keypad Enter
    default: break;                           // other keypad keys: ignored
  }
  return used;
}

size_t TermDecoder::decode_csi(size_t i, std::vector<TermEvent>& out) {
  size_t j = i + 2;
  const size_t end = std::min(buf_.size(), i + MAX_SEQUENCE + 1);
  if (j >= buf_.size()) return 0;
  if (buf_[j] == '[') {  // Linux console F1-F5: ESC [ [ A..E
    if (j + 1 >= buf_.size()) return 0;
    char f = buf_[j + 1];
    if (f >= 'A' && f <= 'E') out.push_back(fkey(f - 'A' + 1, 0));
    return j + 2 - i;
  }
  size_t p0 = j;
  while (j < end && uint8_t(buf_[j]) >= 0x30 && uint8_t(buf_[j]) <= 0x3F) ++j;
  size_t p1 = j;
  while (j < end && uint8_t(buf_[j]) >= 0x20 && uint8_t(buf_[j]) <= 0x2F) ++j;
  if (j >= end) return j - i > MAX_SEQUENCE ? overlong(Skip::CSI, j - i) : 0;
  if (!is_final(buf_[j])) return j - i;  // malformed: drop what came before the stray byte
  unsigned char fin = uint8_t(buf_[j]);
  size_t used = j + 1 - i;
  if (used > MAX_SEQUENCE) return used;
  std::string raw = buf_.substr(p0, p1 - p0);
  bool has_intermediate = p1 != j;
  char prefix = !raw.empty() && (raw[0] == '<' || raw[0] == '?' || raw[0] == '>' || raw[0] == '=') ? raw[0] : 0;
  std::vector<int> v = parse_params(prefix ? raw.substr(1) : raw);

  if (fin == 'M' && raw.empty() && !has_intermediate) {  // X10 mouse: three more bytes
    if (j + 3 >= buf_.size()) return 0;
    legacy_mouse(uint8_t(buf_[j + 1]) - 32, uint8_t(buf_[j + 2]) - 32, uint8_t(buf_[j + 3]) - 32, out);
    return used + 3;
  }
  if (has_intermediate) {
    // DECRQM answer on origin mode: CSI ? 6 ; Ps $ y
    if (prefix == '?' && fin == 'y' && p1 + 1 == j && buf_[p1] == '$' && v.size() == 2 && v[0] == 6 && v[1] >= 0 &&
        v[1] <= 4)
      out.push_back(term_event::OriginMode{v[1]});
    return used;
  }
  if (prefix == '<' && (fin == 'M' || fin == 'm')) {  // SGR mouse
    int cb = param(v, 0, 0), x = param(v, 1, 1), y = param(v, 2, 1);
    if (cb & 64) return used;         // wheel
    if (x < 1 || y < 1) return used;  // no cell
    const term_event::MouseAction action = fin == 'm'  ? term_event::MouseAction::RELEASE
                                           : (cb & 32) ? term_event::MouseAction::MOTION
                                                       : term_event::MouseAction::PRESS;
    out.push_back(term_event::Mouse{cb & 3, x - 1, y - 1, action});
    return used;
  }
  if (prefix == '?' && fin == 'c') {
    bool sixel = false;
    for (size_t k = 1; k < v.size(); ++k) sixel |= v[k] == 4;
    out.push_back(term_event::DeviceAttrs{sixel});
    return used;
  }
  if (prefix) return used;
  if (fin == 't') {
    int what = param(v, 0, 0);
    if (what == 4) out.push_back(term_event::WindowPixels{param(v, 2, 0), param(v, 1, 0)});
    if (what == 6) out.push_back(term_event::CellPixels{param(v, 2, 0), param(v, 1, 0)});
    return used;
  }
  if (fin == 'M' && v.size() == 3) {  // urxvt mouse: CSI cb ; x ; y M
    legacy_mouse(param(v, 0, 32) - 32, param(v, 1, 1), param(v, 2, 1), out);
    return used;
  }
  int m = param(v, 1, 0);
  if (nav_final(char(fin), m, out)) return used;
  switch (fin) {
    case 'P':
    case 'Q':
    case 'S': out.push_back(fkey(fin - 'P' + 1, m)); break;
    case 'R':  // F3 with a modifier; a bare CSI r;c R is a cursor report we never ask for
      if (v.size() == 2 && param(v, 0, 0) == 1) out.push_back(fkey(3, m));
      break;
    case 'Z': out.push_back(from_dos(pc_key_named(PcKey::TAB, PC_MOD_SHIFT))); break;
    case '~': {
      switch (param(v, 0, 0)) {
        case 1:
        case 7: out.push_back(nav(NAV_HOME, m)); break;
        case 2: out.push_back(nav(NAV_INS, m)); break;
        case 3: out.push_back(nav(NAV_DEL, m)); break;
        case 4:
        case 8: out.push_back(nav(NAV_END, m)); break;
        case 5: out.push_back(nav(NAV_PGUP, m)); break;
        case 6: out.push_back(nav(NAV_PGDN, m)); break;
        case 11:
        case 12:
        case 13:
        case 14:
        case 15: out.push_back(fkey(param(v, 0, 0) - 10, m)); break;
        case 17:
        case 18:
        case 19:
        case 20:
        case 21: out.push_back(fkey(param(v, 0, 0) - 11, m)); break;
        case 23:
        case 24: out.push_back(fkey(param(v, 0, 0) - 12, m)); break;
        default: break;
      }
      break;
    }
    default: break;  // focus reports and other answers: ignored
  }
  return used;
}

namespace {
// Hexadecimal pairs as text; false for anything else.
bool unhex(std::string_view h, std::string& out) {
  out.clear();
  if (h.size() % 2) return false;
  for (size_t k = 0; k < h.size(); k += 2) {
    int v = 0;
    for (char c : h.substr(k, 2)) {
      int d = c >= '0' && c <= '9'   ? c - '0'
              : c >= 'a' && c <= 'f' ? c - 'a' + 10
              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                     : -1;
      if (d < 0) return false;
      v = v * 16 + d;
    }
    out += char(v);
  }
  return true;
}

// The answers to our colour queries:
// - OSC 4 ";255;rgb:..." (the colour of palette entry 255): 256 colours;
// - DCS "1$r" and the SGR in use, after we set 38;2;1;2;3: direct colour
//   when it kept that colour (as 38:2::1:2:3, 38:2:1:2:3 or 38;2;1;2;3);
// - DCS "1+r" and name=value pairs in hex separated by ';' (XTGETTCAP): the
//   number of colours ("colors") and whether it offers direct colour ("RGB").
void colour_answer(char kind, std::string_view body, std::vector<TermEvent>& out) {
  if (kind == ']') {
    if (body.substr(0, 8) == "4;255;rg") out.push_back(term_event::Colours{256, false});
    return;
  }
  if (body.substr(0, 3) == "1$r" && body.size() > 3 && body.back() == 'r') {
    // The margins: "1$r<top>;<bottom>r".
    std::vector<int> v = parse_params(std::string(body.substr(3, body.size() - 4)));
    if (v.size() == 2 && v[0] >= 1 && v[1] > v[0]) out.push_back(term_event::ScrollRegion{v[0], v[1]});
    return;
  }
  if (body.substr(0, 3) == "1$r" && body.size() > 3 && body.back() == 'm') {
    for (std::string_view form : {"38:2::1:2:3", "38:2:1:2:3", "38;2;1;2;3"})
      if (body.find(form) != std::string_view::npos) {
        out.push_back(term_event::Colours{0, true});
        break;
      }
    return;
  }
  if (body.substr(0, 3) != "1+r") return;
  body.remove_prefix(3);
  term_event::Colours ev;
  bool any = false;
  std::string name, value;
  while (!body.empty()) {
    size_t semi = body.find(';');
    std::string_view pair = body.substr(0, semi);
    body = semi == std::string_view::npos ? std::string_view() : body.substr(semi + 1);
    size_t eq = pair.find('=');
    if (eq == std::string_view::npos || !unhex(pair.substr(0, eq), name) || !unhex(pair.substr(eq + 1), value))
      continue;
    if (name == "colors") {
      int n = 0;
      for (char c : value) {
        if (c < '0' || c > '9' || n > 100000000) {
          n = 0;
          break;
        }
        n = n * 10 + (c - '0');
      }
      ev.count = n, any = true;
    } else if (name == "RGB") {
      ev.direct = true, any = true;
    }
  }
  if (any) out.push_back(ev);
}
}  // namespace

size_t TermDecoder::decode_string(size_t i, std::vector<TermEvent>& out) {
  // OSC, DCS, APC, PM and SOS: a string up to BEL or ST (ESC \), or cancelled
  // by CAN or SUB. All are dropped except the kitty graphics answer, an APC
  // "G<keys>;OK" or "G<keys>;<error>", and the answers on colours.
  const size_t end = std::min(buf_.size(), i + MAX_SEQUENCE + 1);
  size_t j = i + 2;
  size_t used = 0;
  for (; j < end && !used; ++j) {
    char c = buf_[j];
    if (c == BEL || c == CAN || c == SUB) {
      used = j + 1 - i;
    } else if (c == ESC) {
      if (j + 1 >= buf_.size()) return 0;
      if (buf_[j + 1] != '\\') return j - i;  // cut off by a new sequence: dropped, the new one decoded
      used = j + 2 - i;
    }
  }
  if (!used) return j - i > MAX_SEQUENCE ? overlong(Skip::STRING, j - i) : 0;
  if (used > MAX_SEQUENCE) return used;
  char last = buf_[i + used - 1];
  if ((buf_[i + 1] == 'P' || buf_[i + 1] == ']') && last != CAN && last != SUB) {
    size_t body_len = used - 2 - (last == BEL ? 1 : 2);
    colour_answer(buf_[i + 1], std::string_view(buf_).substr(i + 2, body_len), out);
  }
  if (buf_[i + 1] == '_' && buf_[i + 2] == 'G' && last != CAN && last != SUB) {
    size_t body = i + 2, body_len = used - 2 - (last == BEL ? 1 : 2);
    size_t semi = buf_.find(';', body);
    bool ok = semi < body + body_len && body + body_len - semi - 1 >= 2 && buf_.compare(semi + 1, 2, "OK") == 0;
    out.push_back(term_event::KittyGraphics{ok});
  }
  return used;
}

size_t TermDecoder::decode_utf8(size_t i, std::vector<TermEvent>& out) {
  unsigned char b = uint8_t(buf_[i]);
  size_t len = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 0;
  if (len == 0 || b >= 0xF8) return 1;  // a stray continuation byte: dropped
  if (buf_.size() - i < len) {
    for (size_t k = i + 1; k < buf_.size(); ++k)
      if ((uint8_t(buf_[k]) & 0xC0) != 0x80) return k - i;  // broken: drop the lead
    return 0;
  }
  char32_t cp = b & (0x7F >> len);
  for (size_t k = 1; k < len; ++k) {
    unsigned char c = uint8_t(buf_[i + k]);
    if ((c & 0xC0) != 0x80) return k;
    cp = (cp << 6) | (c & 0x3F);
  }
  int code = pc_cp437_from_unicode(cp);
  if (code > 0) out.push_back(key(code));
  return len;
}
