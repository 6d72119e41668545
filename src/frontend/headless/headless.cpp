#include "frontend/headless/headless.h"

#include <png.h>
#include <poll.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/framebuffer.h"
#include "platform/graphics_fonts.h"
#include "platform/mouse_driver.h"
#include "platform/system.h"
#include "platform/text_render.h"
#include "platform/video.h"

HeadlessFrontend::HeadlessFrontend(bool mouse, int graphics_mode) : mouse_(mouse), graphics_mode_(graphics_mode) {
  pc_video_reset(false);
  pc_attach(this);
}

HeadlessFrontend::~HeadlessFrontend() {
  if (pc_frontend() == this) pc_attach(nullptr);
}

HeadlessFrontend& HeadlessFrontend::keys(const std::string& text) {
  for (unsigned char c : text) script_.push_back({Event::KEY, c});
  return *this;
}
HeadlessFrontend& HeadlessFrontend::key(int code) {
  script_.push_back({Event::KEY, code});
  return *this;
}
HeadlessFrontend& HeadlessFrontend::ext(int scan) {
  script_.push_back({Event::EXT, scan});
  return *this;
}
HeadlessFrontend& HeadlessFrontend::press(PcKey k, int mods) {
  script_.push_back({Event::NAMED, int(k), mods});
  return *this;
}
HeadlessFrontend& HeadlessFrontend::type(char32_t ch, int mods) {
  script_.push_back({Event::CHAR, int(ch), mods});
  return *this;
}
HeadlessFrontend& HeadlessFrontend::pointer_at(int col, int row) {
  script_.push_back({Event::POINTER, col, row});
  return *this;
}
HeadlessFrontend& HeadlessFrontend::mouse_move(int dx, int dy) {
  script_.push_back({Event::MOVE, dx, dy});
  return *this;
}
HeadlessFrontend& HeadlessFrontend::click(int button) {
  script_.push_back({Event::CLICK, button});
  return *this;
}
HeadlessFrontend& HeadlessFrontend::ctrl_break() {
  script_.push_back({Event::BREAK});
  return *this;
}
HeadlessFrontend& HeadlessFrontend::shutdown() {
  script_.push_back({Event::SHUTDOWN});
  return *this;
}
HeadlessFrontend& HeadlessFrontend::idle(int ms) {
  script_.push_back({Event::IDLE, ms});
  return *this;
}
HeadlessFrontend& HeadlessFrontend::then(std::function<void()> check) {
  script_.push_back({Event::CALL, 0, 0, std::move(check)});
  return *this;
}

void HeadlessFrontend::deliver(const Event& e) {
  switch (e.kind) {
    case Event::KEY: pc_console_push_key(e.a); break;
    case Event::EXT: pc_console_push_extended(e.a); break;
    case Event::NAMED: pc_key_deliver(pc_key_named(PcKey(e.a), e.b)); break;
    case Event::CHAR: pc_key_deliver(pc_key_char(char32_t(e.a), e.b)); break;
    case Event::POINTER: pointer_.text_at(e.a, e.b); break;
    case Event::MOVE: pc_mouse_input_motion(e.a, e.b); break;
    case Event::CLICK: pc_mouse_input_release(e.a); break;
    case Event::BREAK: pc_break_raise(); break;
    case Event::SHUTDOWN: throw PcShutdownRequest{};
    case Event::CALL: e.call(); break;
    case Event::IDLE: waited_ms_ += e.a; break;
  }
}

void HeadlessFrontend::present(bool) {
  // What a display shows: the framebuffer in graphics mode, else the text
  // page unless the display is held off.
  const TextPage& p = pc_text_page();
  const PcFramebuffer& fb = pc_framebuffer();
  if (!fb.active && p.display_off > 0) return;
  uint64_t g = fb.active ? (fb.generation << 1) | 1 : p.generation << 1;
  if (g != shown_generation_) {
    shown_generation_ = g;
    ++frames_;
  }
}

void HeadlessFrontend::poll_input() {}

void HeadlessFrontend::wait_input(int) {
  // Checkpoints run in order until one event reaches the PC.
  while (!script_.empty()) {
    Event e = std::move(script_.front());
    script_.pop_front();
    deliver(e);
    if (e.kind != Event::CALL && e.kind != Event::IDLE) return;
  }
  throw PcScriptEnd{};
}

void HeadlessFrontend::wait_output(int fd, int timeout_ms) {
  pollfd p{fd, POLLOUT, 0};
  if (poll(&p, 1, 0) > 0 || timeout_ms <= 0) return;
  // One scripted step per wait: a checkpoint may be what lets the output go.
  if (script_.empty()) {
    waited_ms_ += timeout_ms;  // nothing happens: the wait's time passes
    return;
  }
  Event& front = script_.front();
  if (front.kind == Event::IDLE) {
    const int step = front.a < timeout_ms ? front.a : timeout_ms;
    waited_ms_ += step;
    front.a -= step;
    if (front.a <= 0) script_.pop_front();
    return;
  }
  Event e = std::move(front);
  script_.pop_front();
  deliver(e);
}

void HeadlessFrontend::sleep_ms(int ms) { slept_ms_ += ms; }

uint8_t HeadlessFrontend::char_at(int row, int col) const { return pc_text_page().cells[(row * PC_COLS + col) * 2]; }
uint8_t HeadlessFrontend::attr_at(int row, int col) const {
  return pc_text_page().cells[(row * PC_COLS + col) * 2 + 1];
}

std::string HeadlessFrontend::text_at(int row, int col, int len) const {
  std::string s;
  for (int c = col; c < col + len && c < PC_COLS; ++c) cp437_append_utf8(s, char_at(row, c));
  return s;
}

std::string HeadlessFrontend::row_text(int row) const { return text_at(row, 0, PC_COLS); }

std::string HeadlessFrontend::screen_text() const {
  std::string s;
  for (int r = 0; r < PC_ROWS; ++r) {
    if (r) s += '\n';
    s += row_text(r);
  }
  return s;
}

namespace {
// The colour of an index in the snapshots: the sixteen PC colours (the
// two-colour CGA mode shows its colour 1 as white).
uint32_t snapshot_rgb(int index, bool two_colours) {
  return two_colours ? (index ? 0xFFFFFF : 0) : pc_palette_rgb(index);
}

// libpng's errors end the write through its jump buffer and its warnings
// are dropped: the caller tells the failure in a line of its own.
void png_fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void png_ignore(png_structp, png_const_charp) {}

// Writes a PNG whose rows row(y) gives: 8-bit colour indices with the
// sixteen PC colours as its palette (palette), or 8-bit RGB. errno tells why
// it failed.
bool write_png_rows(const std::string& path, int width, int height, bool palette, bool two_colours,
                    const std::function<png_const_bytep(int)>& row) {
  std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "wb"), std::fclose);
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, png_fail, png_ignore);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return false;
  }
  png_init_io(png, f.get());
  png_set_IHDR(png, info, width, height, 8, palette ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (palette) {
    png_color colours[16];
    for (int i = 0; i < 16; ++i) {
      uint32_t rgb = snapshot_rgb(i, two_colours);
      colours[i] = {png_byte(rgb >> 16), png_byte(rgb >> 8), png_byte(rgb)};
    }
    png_set_PLTE(png, info, colours, 16);
  }
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) png_write_row(png, row(y));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  // What is still buffered is written now, and may not fit either.
  return std::fclose(f.release()) == 0;
}

// Writes an 8-bit palette PNG of colour indices with the sixteen PC colours
// (the two-colour CGA mode shows its colour 1 as white).
bool write_palette_png(const std::string& path, int width, int height, const uint8_t* pixels, bool two_colours) {
  return write_png_rows(path, width, height, true, two_colours, [&](int y) { return pixels + size_t(y) * width; });
}
}  // namespace

bool HeadlessFrontend::write_png(const std::string& path) const {
  const PcFramebuffer& fb = pc_framebuffer();
  if (fb.width <= 0 || fb.height <= 0) return false;
  return write_palette_png(path, fb.width, fb.height, fb.pixels, fb.colours == 2);
}

bool HeadlessFrontend::write_display_png(const std::string& path) const {
  const PcFramebuffer& fb = pc_framebuffer();
  if (fb.width <= 0 || fb.height <= 0) return false;
  const int height = fb.width * 3 / 4;
  if (fb.height >= height) return write_png(path);
  // Output row y shows the framebuffer row under its centre.
  return write_png_rows(path, fb.width, height, true, fb.colours == 2, [&](int y) {
    const int source = int((int64_t(2 * y + 1) * fb.height) / (2 * int64_t(height)));
    return png_const_bytep(fb.pixels + size_t(source) * fb.width);
  });
}

bool HeadlessFrontend::write_text_png(const std::string& path) const {
  constexpr int CELL_W = 8, CELL_H = 16;
  const TextPage& page = pc_text_page();
  const int width = PC_COLS * CELL_W, height = PC_ROWS * CELL_H;
  std::vector<uint8_t> pixels(size_t(width) * height);
  for (int row = 0; row < PC_ROWS; ++row) {
    for (int col = 0; col < PC_COLS; ++col) {
      const uint8_t ch = page.cells[(row * PC_COLS + col) * 2];
      const uint8_t attr = page.cells[(row * PC_COLS + col) * 2 + 1];
      const uint8_t ink = attr & 0x0F, paper = (attr >> 4) & 0x07;
      for (int y = 0; y < CELL_H; ++y) {
        const uint8_t bits = GRAPH_FONT_8X8[ch][y / 2];
        uint8_t* out = &pixels[size_t(row * CELL_H + y) * width + col * CELL_W];
        for (int x = 0; x < CELL_W; ++x) out[x] = (bits & (0x80 >> x)) ? ink : paper;
      }
    }
  }
  return write_palette_png(path, width, height, pixels.data(), false);
}

std::vector<uint32_t> HeadlessFrontend::vga_text_rgb(const TextPage& page, const TextLook& look) {
  std::vector<uint8_t> indices(size_t(PC_TEXT_W) * PC_TEXT_H);
  pc_text_render(page, look, indices.data());
  std::vector<uint32_t> rgb(indices.size());
  for (size_t i = 0; i < indices.size(); ++i) rgb[i] = snapshot_rgb(indices[i], false);
  return rgb;
}

std::vector<uint32_t> HeadlessFrontend::framebuffer_rgb() {
  const PcFramebuffer& fb = pc_framebuffer();
  std::vector<uint32_t> rgb(size_t(std::max(fb.width, 0)) * std::max(fb.height, 0));
  for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = snapshot_rgb(fb.pixels[i] & 15, fb.colours == 2);
  return rgb;
}

bool HeadlessFrontend::write_rgb_png(const std::string& path, int width, int height, const std::vector<uint32_t>& px) {
  if (width <= 0 || height <= 0 || px.size() != size_t(width) * height) return false;
  std::vector<png_byte> line(size_t(width) * 3);
  return write_png_rows(path, width, height, false, false, [&](int y) {
    for (int x = 0; x < width; ++x) {
      const uint32_t p = px[size_t(y) * width + x];
      line[size_t(x) * 3] = png_byte(p >> 16);
      line[size_t(x) * 3 + 1] = png_byte(p >> 8);
      line[size_t(x) * 3 + 2] = png_byte(p);
    }
    return png_const_bytep(line.data());
  });
}
