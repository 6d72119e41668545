#include "support/screen.h"

#include "platform/video.h"

std::string raw_text(const HeadlessFrontend& fe, int row, int col, int len) {
  std::string s;
  for (int c = col; c < col + len; ++c) s += char(fe.char_at(row, c));
  return s;
}

bool screen_has(const HeadlessFrontend& fe, const std::string& text) {
  for (int r = 0; r < PC_ROWS; ++r)
    if (raw_text(fe, r, 0, PC_COLS).find(text) != std::string::npos) return true;
  return false;
}

void fill_page_pattern() {
  uint8_t* m = pc_video_memory();
  for (int i = 0; i < PC_ROWS * PC_COLS; ++i) {
    m[2 * i] = uint8_t('!' + i % 90);
    m[2 * i + 1] = uint8_t(0x10 + i % 0x6F);
  }
  pc_video_touch();
}

PageCopy page_copy() { return PageCopy(pc_video_memory(), pc_video_memory() + PC_PAGE_BYTES); }
