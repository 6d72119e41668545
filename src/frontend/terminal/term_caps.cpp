#include "frontend/terminal/term_caps.h"

#include <curses.h>
#include <term.h>

#include <cstdlib>
#include <cstring>

#include "platform/console.h"

namespace {
// A string capability, or "" when absent or padded (padding is for real
// serial terminals, which we do not drive).
std::string cap(const char* name) {
  char* s = tigetstr(const_cast<char*>(name));
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
  if (std::strstr(s, "$<")) return {};
  return s;
}

bool flag(const char* name) { return tigetflag(const_cast<char*>(name)) > 0; }
}  // namespace

TermCaps term_caps_load(int fd) {
  TermCaps c;
  const char* colorterm = std::getenv("COLORTERM");
  bool env_direct = colorterm && (std::strcmp(colorterm, "truecolor") == 0 || std::strcmp(colorterm, "24bit") == 0);
  int err = 0;
  if (setupterm(nullptr, fd, &err) != OK) {
    // No description: xterm's sequences, which nearly every terminal follows.
    c.colours = 8;
    c.direct_colour = env_direct;
    c.mouse = false;
    return c;
  }
  c.known = true;
  int n = tigetnum(const_cast<char*>("colors"));
  c.colours = n > 0 ? n : 0;
  c.direct_colour = env_direct || flag("RGB") || flag("Tc");
  c.mouse = !cap("kmous").empty();
  std::string s;
  if (!(s = cap("smcup")).empty()) c.enter_ca = s;
  if (!(s = cap("rmcup")).empty()) c.exit_ca = s;
  if (!(s = cap("civis")).empty()) c.hide_cursor = s;
  if (!(s = cap("cnorm")).empty()) c.show_cursor = s;
  if (!(s = cap("bel")).empty()) c.bell_seq = s;
  c.bce = flag("bce");
  c.cursor_shapes = !cap("Ss").empty();
  c.reset_cursor_shape = cap("Se");
  if (c.cursor_shapes && c.reset_cursor_shape.empty()) c.reset_cursor_shape = "\x1b[0 q";  // the terminal's default

  struct KeyCap {
    const char* name;
    int scan;  // of the extended key it sends
  };
  static const KeyCap KEYS[] = {
      {"kcuu1", SCAN_UP},   {"kcud1", SCAN_DOWN}, {"kcub1", SCAN_LEFT},      {"kcuf1", SCAN_RIGHT},
      {"khome", SCAN_HOME}, {"kend", SCAN_END},   {"kpp", SCAN_PGUP},        {"knp", SCAN_PGDN},
      {"kich1", SCAN_INS},  {"kdch1", SCAN_DEL},  {"kLFT5", SCAN_CTRL_LEFT}, {"kRIT5", SCAN_CTRL_RIGHT},
      {"kcbt", 15},         {"kf1", SCAN_F1},     {"kf2", SCAN_F1 + 1},      {"kf3", SCAN_F1 + 2},
      {"kf4", SCAN_F1 + 3}, {"kf5", SCAN_F1 + 4}, {"kf6", SCAN_F1 + 5},      {"kf7", SCAN_F1 + 6},
      {"kf8", SCAN_F1 + 7}, {"kf9", SCAN_F1 + 8}, {"kf10", SCAN_F10},
  };
  for (const KeyCap& k : KEYS) {
    s = cap(k.name);
    if (!s.empty()) c.keys.push_back({s, term_event::Ext{k.scan}});
  }
  // Everything needed is copied out: give the terminfo entry back.
  del_curterm(cur_term);
  return c;
}
