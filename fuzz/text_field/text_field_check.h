// The one-line text field over arbitrary key sequences: it never holds or
// draws more than its width, its cursor stays inside it (or just after a full
// text), nothing around it changes, and the result is the text it shows.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "frontend/headless/headless.h"
#include "places/text_field.h"
#include "platform/console.h"
#include "platform/video.h"
#include "textui/pick_list.h"
#include "textui/window.h"

namespace text_field_fuzz {

constexpr int WIN_TOP = 5, WIN_BOTTOM = 9;  // a full-width window, frame style 1
constexpr int FIELD_ROW = 1;                // in the window
constexpr int INTERIOR_ATTR = 0x1F;

inline uint8_t ch(int row, int col) { return pc_text_page().cells[(row * PC_COLS + col) * 2]; }
inline uint8_t at(int row, int col) { return pc_text_page().cells[(row * PC_COLS + col) * 2 + 1]; }

// The screen around the field and the cursor; nullptr when all is well.
inline const char* screen_fault(int col0, int width) {
  const int row = WIN_TOP + 1 + FIELD_ROW;
  const TextPage& p = pc_text_page();
  if (p.cursor_row != row) return "cursor left the field's row";
  if (p.cursor_col < col0 || p.cursor_col > col0 + width) return "cursor outside the field";
  for (int c = col0; c < col0 + width; ++c)
    if (at(row, c) != FIELD_ATTR) return "field cell not in the field attribute";
  for (int r = WIN_TOP + 1; r < WIN_BOTTOM; ++r) {
    if (ch(r, 0) != 0xB3 || ch(r, 79) != 0xB3) return "window frame overwritten";
    for (int c = 1; c < 79; ++c) {
      if (r == row && c >= col0 && c < col0 + width) continue;
      if (ch(r, c) != ' ' || at(r, c) != INTERIOR_ATTR) return "cell outside the field changed";
    }
  }
  return nullptr;
}

// nullptr when the field behaved, else what went wrong. Bytes: the width, the
// column, an initial text up to a 0 byte, then keys (0 introduces an extended
// key whose scan code is the next byte); Enter ends the sequence.
inline const char* check(const uint8_t* data, size_t size) {
  if (size < 2) return nullptr;
  const int width = 1 + data[0] % 78;
  const int col = data[1] % (78 - width + 1);  // window-relative; the field fits the interior
  const int col0 = 1 + col;                    // on the screen
  size_t i = 2;
  std::string initial;
  while (i < size && data[i] != 0 && initial.size() < 80) initial.push_back(char(32 + data[i++] % 95));
  if (i < size) ++i;

  HeadlessFrontend fe(false);
  pc_console_clear();
  Program prog;  // fresh for each input
  win_set_colors(prog, INTERIOR_ATTR, 0x1E);
  int w = win_open(prog, WIN_TOP, 0, WIN_BOTTOM, 79, 1);
  if (w < 0) return "window did not open";

  const char* fault = nullptr;
  auto look = [&] {
    if (!fault) fault = screen_fault(col0, width);
  };
  for (; i < size; ++i) {
    if (data[i] == 0 && i + 1 == size) break;  // an extended key without its scan code
    fe.then(look);
    if (data[i] == 0)
      fe.ext(data[++i]);
    else
      fe.key(data[i]);
  }
  fe.then(look).key(13);

  constexpr size_t GUARD = 16;
  char result[80 + GUARD];
  std::memset(result, 0x5A, sizeof result);
  int ended = -2;
  try {
    ended = edit_text_field(prog, w, FIELD_ROW, col, width, result, initial.c_str());
  } catch (const PcScriptEnd&) {
    return fault ? fault : "the field read past the closing Enter";
  }
  if (fault) return fault;
  if (ended != 0 && ended != 27 &&
      std::find(std::begin(FIELD_EXIT_KEYS), std::end(FIELD_EXIT_KEYS), ended) == std::end(FIELD_EXIT_KEYS))
    return "ended by a key that is not an exit key";
  const void* end = std::memchr(result, '\0', size_t(width) + 1);
  if (!end) return "result longer than the width";
  const size_t len = size_t(static_cast<const char*>(end) - result);
  for (size_t k = len + 1; k < sizeof result; ++k)
    if (result[k] != 0x5A) return "written past the result";
  const int row = WIN_TOP + 1 + FIELD_ROW;
  for (size_t k = 0; k < size_t(width); ++k) {
    uint8_t want = k < len ? uint8_t(result[k]) : uint8_t(FIELD_FILL);
    if (ch(row, col0 + int(k)) != want) return "the result is not the text the field shows";
  }
  return screen_fault(col0, width);
}

}  // namespace text_field_fuzz
