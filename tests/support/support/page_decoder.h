// A printer on paper: decodes a job of the ESC/P (9- and 24-pin) or PCL
// raster commands into the dots a real printer would put on its pages, with
// the head and the paper moving as those printers move them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// One graphics band or raster row as it landed: the page, its top pin row
// and first dot on that page's grid, its height in pin rows and its length.
struct LandedBand {
  int page = 0;
  int top = 0;
  int left = 0;
  int rows = 0;
  int dots = 0;
};

struct PrintedPages {
  // pages[p][row][dot]: 0 paper, else ink (the colour-plane index for PCL
  // colour planes, 1 otherwise). Rows and dots on the grid of the pins and
  // the graphics density in use; a job keeps to one grid.
  std::vector<std::vector<std::vector<uint8_t>>> pages;
  std::vector<LandedBand> bands;
  int pin_dpi = 0;    // vertical pitch of the pins (ESC/P) or raster rows (PCL)
  int dot_dpi = 0;    // horizontal density of the graphics
  std::string text;   // printable bytes outside any command (printed as text)
  std::string error;  // the first byte the printer would not understand, or a grid mismatch

  int ink(int page, int row, int dot) const;
};

// ESC/P: `twenty_four_pin` selects the 24-pin printers' units (n/180 inch for
// ESC 3 and ESC J, n/60 for ESC A, and 8-dot graphics with every third pin,
// 1/60 inch apart); the 9-pin printers' are n/216, n/72 and 1/72 inch.
PrintedPages decode_escp(const std::string& job, bool twenty_four_pin);
PrintedPages decode_pcl(const std::string& job);
