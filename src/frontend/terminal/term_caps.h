// What the terminal description (terminfo) says about the terminal, read once
// and kept as plain strings so that nothing else needs terminfo's macros.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "frontend/terminal/term_input.h"

struct TermCaps {
  bool known = false;  // a terminal description was found
  int colours = 8;
  bool direct_colour = false;  // the RGB/Tc flag, or COLORTERM says so
  bool mouse = false;          // the terminal reports the mouse (xterm style)
  bool cursor_shapes = false;  // DECSCUSR (Ss)
  bool bce = true;             // erasing fills with the background colour set (xterm's own behaviour)
  std::string enter_ca = "\x1b[?1049h", exit_ca = "\x1b[?1049l";
  std::string hide_cursor = "\x1b[?25l", show_cursor = "\x1b[?25h";
  std::string bell_seq = "\a";
  std::string reset_cursor_shape;                       // Se
  std::vector<std::pair<std::string, TermEvent>> keys;  // key sequences it names
};

// Reads the description of TERM for the terminal on fd; falls back to xterm's
// sequences when there is none.
TermCaps term_caps_load(int fd);
