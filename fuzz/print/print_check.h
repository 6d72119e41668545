// The printer engine over random descriptions (templates and raster
// parameters within the ranges the description table uses), random jobs and
// random framebuffers: it must not fault, its result must agree with its
// error word, and the same job on the same screen must give the same bytes.
// Every check is a plain function, so the test suite replays the corpus too.
#pragma once
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/headless/headless.h"
#include "platform/framebuffer.h"
#include "platform/graphics.h"
#include "print/printer_descriptions.h"
#include "print/printer_engine.h"

namespace print_fuzz {

// The job's output: the third parallel port, pointed at a file in a scratch
// directory that goes away with the process.
struct ScratchOutput {
  std::string dir, path;
  ScratchOutput() {
    char tmpl[] = "/tmp/lf_print_fuzz_XXXXXX";
    if (mkdtemp(tmpl)) dir = tmpl;
    path = (dir.empty() ? std::string("/tmp/lf_print_fuzz") : dir) + "/job.prn";
    setenv("LUNAFIN_LPT3", path.c_str(), 1);
  }
  ~ScratchOutput() {
    if (dir.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

inline const std::string& output_path() {
  static const ScratchOutput output;
  return output.path;
}

class Reader {
 public:
  Reader(const uint8_t* d, size_t n) : d_(d), n_(n) {}
  uint8_t byte() { return i_ < n_ ? d_[i_++] : 0; }
  uint16_t word() { return uint16_t(byte() | byte() << 8); }
  std::vector<uint8_t> rest() { return std::vector<uint8_t>(d_ + std::min(i_, n_), d_ + n_); }

 private:
  const uint8_t* d_;
  size_t n_, i_ = 0;
};

inline std::string run_job(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t w, int16_t h, int16_t left,
                           int16_t top, int16_t& result) {
  const std::string& path = output_path();
  { std::ofstream(path, std::ios::binary | std::ios::trunc); }
  result = print_screen_area(x1, y1, x2, y2, w, h, left, top);
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// nullptr when the engine behaved, else what went wrong.
inline const char* check(const uint8_t* data, size_t size) {
  Reader r(data, size);
  const uint8_t how = r.byte();
  output_path();

  HeadlessFrontend fe(false, how % 3);
  registerfarbgidriver(EGAVGA_driver_far);
  registerfarbgidriver(CGA_driver_far);
  int driver = DETECT, mode = 0;
  initgraph(&driver, &mode, "");
  if (graphresult() != grOk) return "graphics did not start";

  // The screen: noise, stripes, blocks or sparse dots in the mode's colours.
  PcFramebuffer& fb = pc_framebuffer();
  uint32_t s = r.word() | uint32_t(r.word()) << 16 | 1u;
  const int style = r.byte() % 4;
  const int mask = fb.colours - 1;
  for (int y = 0; y < fb.height; ++y)
    for (int x = 0; x < fb.width; ++x) {
      s ^= s << 13, s ^= s >> 17, s ^= s << 5;
      int c = int(s >> 8);
      switch (style) {
        case 1: c = y * 7 / 5; break;
        case 2: c = (x / 37 + y / 23) * 3; break;
        case 3: c = (s & 0x3F) ? 0 : c; break;
        default: break;
      }
      fb.pixels[y * fb.width + x] = uint8_t(c & mask);
    }
  ++fb.generation;

  // The description: a model of the table, or one made up here.
  std::vector<uint8_t> block;
  PrinterDescription d{};
  if (how & 0x80) {
    d = PRINTER_DESCRIPTIONS[r.byte() % PRINTER_MODEL_COUNT];
  } else {
    static const uint8_t KINDS[] = {2, 2, 8, 16, 3, 5};
    static const uint8_t BITS[] = {8, 7, 6};
    static const uint8_t ROWS[] = {1, 6, 7, 8, 16, 24};
    PrinterParams& p = d.params;
    p.kind = KINDS[r.byte() % 6];
    p.reverse = r.byte() & 1;
    p.shift = r.byte() % 8;
    p.or_mask = r.byte();
    p.add = r.byte();
    p.doubling = r.byte();
    p.bits_per_byte = BITS[r.byte() % 3];
    p.rows_per_pass = ROWS[r.byte() % 6];
    p.h_dpi = uint16_t(30 + r.byte() % 10 * 30);
    p.v_dpi = uint16_t(30 + r.byte() % 10 * 30);
    d.identifier = 1;
    d.format = PRINTER_FORMAT;
  }

  // The job.
  const uint8_t options = r.byte();
  const uint16_t ink_bits = r.word();
  const int16_t screen_mode = int16_t(r.byte() % 22);
  const int16_t x1 = int16_t(r.word() % 700) - 20, y1 = int16_t(r.word() % 520) - 20;
  const int16_t x2 = int16_t(r.word() % 700) - 20, y2 = int16_t(r.word() % 520) - 20;
  int16_t w = r.byte() < 40 ? 0 : int16_t(r.word() % 500);
  int16_t h = r.byte() < 40 ? 0 : int16_t(r.word() % 500);
  // One size given, the other follows the rectangle's proportions: a sliver
  // of the screen would come out yards long, which only makes the run slow.
  if ((w == 0) != (h == 0)) {
    auto extent = [](int a, int b, int max) {
      return std::max(1, std::min(std::max(a, b), max) - std::max(std::min(a, b), 0) + 1);
    };
    const int sw = extent(x1, x2, 639), sh = extent(y1, y2, 479);
    if ((w && int64_t(w) * sh * 4 > int64_t(sw) * 3 * 600) || (h && int64_t(h) * sw * 3 > int64_t(sh) * 4 * 600))
      w = h = 0;
  }
  const int16_t left = int16_t(r.byte()), top = int16_t(r.byte());

  if (!(how & 0x80)) {
    block = r.rest();
    block.insert(block.end(), TEMPLATE_SLOTS, TEMPLATE_END);
    d.templates = block.data();
    d.block_length = int16_t(block.size());
  }

  const char* fault = nullptr;
  std::string first;
  for (int pass = 0; pass < 2 && !fault; ++pass) {
    load_printer_description(d, "LPT3");
    set_screen_mode(screen_mode);
    set_print_options(options & 1 ? 1 : -2 * !(options & 64), options & 2, options & 4, options & 8, options & 16,
                      options & 32);
    uint8_t ink[16];
    for (int c = 0; c < 16; ++c) ink[c] = (ink_bits >> c) & 1;
    set_colour_map(ink);
    int16_t result = -1;
    std::string out = run_job(x1, y1, x2, y2, w, h, left, top, result);
    const uint16_t err = printer_error();
    // A rectangle or size that leaves nothing to print ends the job at once:
    // 0, no error, no bytes.
    if (result == 1 && err != PRINT_ERR_NONE)
      fault = "success with an error recorded";
    else if (result == 0 && err == PRINT_ERR_NONE && !out.empty())
      fault = "failure without an error";
    else if (result != 0 && result != 1)
      fault = "result neither 0 nor 1";
    else if (err != PRINT_ERR_NONE && err != PRINT_ERR_NO_MEMORY && err != PRINT_ERR_OPEN && err != PRINT_ERR_FORMAT &&
             err != PRINT_ERR_SHORT_WRITE && err != PRINT_ERR_BAD_PORT)
      fault = "unknown error word";
    else if (err == PRINT_ERR_OPEN)
      fault = "the scratch output could not be opened";
    else if (pass == 0)
      first = out;
    else if (out != first)
      fault = "the same job gave different bytes";
  }
  closegraph();
  return fault;
}

}  // namespace print_fuzz
