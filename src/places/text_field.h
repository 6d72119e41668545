// The one-line text entry and the notice box shared by the name search and
// the special places editor.
#pragma once
#include <cstdint>

#include "state/program.h"

// Extended keys that end a text field as an acceptance (their scan codes):
// Home, Up, PgUp, End, Down, PgDn, Alt-Q, Alt-E, Alt-H.
constexpr int FIELD_EXIT_KEY_COUNT = 9;
extern const int16_t FIELD_EXIT_KEYS[FIELD_EXIT_KEY_COUNT];

// Every cell of a text field is drawn in this attribute; empty cells show '.'.
constexpr int FIELD_ATTR = 0x4E;
constexpr char FIELD_FILL = '.';

// Edits a text of at most `width` characters at the window-relative row and
// column, starting from `initial` (cut to the width). Returns 0 for Enter, 27
// for Esc, or the scan code of one of FIELD_EXIT_KEYS. In every case `result`
// (room for width + 1 characters) receives the text the field shows.
int edit_text_field(Program& prog, int w, int row, int col, int width, char* result, const char* initial);

// Shows the message in a centred box at rows 11-13, waits for one key (a mouse
// button gives Enter or Esc) and returns it: the character code, or the scan
// code of an extended key.
int16_t show_notice(Program& prog, const char* message);
