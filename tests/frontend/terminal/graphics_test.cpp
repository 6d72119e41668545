// Pictures of the framebuffer: where they go and what they carry.
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>

#include "frontend/terminal/term_graphics.h"
#include "platform/framebuffer.h"

namespace {
std::string base64_decode(const std::string& s) {
  auto val = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  std::string out;
  int bits = 0, acc = 0;
  for (char c : s) {
    int v = val(c);
    if (v < 0) continue;
    acc = (acc << 6) | v;
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += char((acc >> bits) & 255);
    }
  }
  return out;
}

void fill(PcFramebuffer& fb, int height, int colours) {
  fb.active = true;
  fb.width = 640;
  fb.height = height;
  fb.colours = colours;
  std::memset(fb.pixels, 0, sizeof fb.pixels);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < 640; ++x) fb.pixels[y * 640 + x] = uint8_t(colours == 2 ? (x + y) % 3 == 0 : (x / 40 + y) % 16);
}
}  // namespace

TEST(FrameBox, PicturesFillTheTerminalAtFourToThreeSymbolsAllOfIt) {
  // 80 x 24 cells of 8 x 16 pixels (the last line kept free): 512 x 384
  // at 4:3, centred.
  FrameBox b = frame_box(25, 80, 0, 0, GraphicsProtocol::KITTY);
  EXPECT_EQ(b.cols, 64);
  EXPECT_EQ(b.rows, 24);
  EXPECT_EQ(b.col, 8);
  EXPECT_EQ(b.row, 0);
  // Characters and symbols take every cell: the texts need the room.
  b = frame_box(25, 80, 0, 0, GraphicsProtocol::SYMBOLS);
  EXPECT_EQ(b.cols, 80);
  EXPECT_EQ(b.rows, 25);
  EXPECT_EQ(b.col, 0);
  EXPECT_EQ(b.row, 0);
  // A tall window: width decides; the last line stays free for pixel pictures.
  b = frame_box(50, 100, 8, 16, GraphicsProtocol::SIXEL);
  EXPECT_EQ(b.cols, 100);
  EXPECT_EQ(b.rows, 37);  // 600 pixels high, whole cells
  EXPECT_EQ(b.row, 6);
  EXPECT_EQ(b.col, 0);
}

TEST(FrameBox, PicturesDrawnHereAreCappedWhateverTheWindowSays) {
  struct Case {
    int rows, cols, cell_w, cell_h;
  } cases[] = {
      {25, 80, 64, 128},      // the largest cells a terminal may report
      {1000, 1000, 64, 128},  // and a window of a million of them
      {65535, 65535, 8, 16},  // the largest size the kernel can carry
      {25, 80, 8, 16},        // an ordinary terminal stays as it was
  };
  for (const Case& c : cases) {
    for (GraphicsProtocol p : {GraphicsProtocol::SIXEL, GraphicsProtocol::SYMBOLS}) {
      FrameBox b = frame_box(c.rows, c.cols, c.cell_w, c.cell_h, p);
      EXPECT_LE(long(b.cols) * b.cell_w, MAX_PICTURE_W) << c.rows << "x" << c.cols;
      EXPECT_LE(long(b.rows) * b.cell_h, MAX_PICTURE_H) << c.rows << "x" << c.cols;
      EXPECT_GE(b.cols, 1);
      EXPECT_LE(b.col + b.cols, c.cols);
      EXPECT_LE(b.row + b.rows, c.rows);
    }
  }
  FrameBox ordinary = frame_box(25, 80, 8, 16, GraphicsProtocol::SIXEL);
  EXPECT_EQ(ordinary.cols, 64);  // 24 rows of 16 pixels: 512 x 384
  EXPECT_EQ(ordinary.cell_w, 8);
  // A huge window still gives a sixel frame of bounded size, quickly.
  PcFramebuffer& fb = pc_framebuffer();
  fill(fb, 480, 16);
  FrameEncoder enc(GraphicsProtocol::SIXEL, ColourMode::DIRECT);
  std::string out;
  enc.encode(fb, frame_box(1000, 1000, 64, 128, GraphicsProtocol::SIXEL), out);
  EXPECT_GT(out.size(), 100u);
  EXPECT_LT(out.size(), 64u << 20);
}

TEST(FrameEncoder, KittyFrameIsThePictureAsPng) {
  for (int height : {480, 200}) {
    PcFramebuffer& fb = pc_framebuffer();
    fill(fb, height, height == 200 ? 2 : 16);
    FrameEncoder enc(GraphicsProtocol::KITTY, ColourMode::DIRECT);
    FrameBox box = frame_box(40, 120, 8, 16, GraphicsProtocol::KITTY);
    std::string out;
    enc.encode(fb, box, out);
    // Collect the chunks' payloads; each chunk at most 4096 bytes, only the last m=0.
    std::string b64;
    size_t pos = 0;
    int chunks = 0, finals = 0;
    while ((pos = out.find("\x1b_G", pos)) != std::string::npos) {
      size_t semi = out.find(';', pos), end = out.find("\x1b\\", pos);
      ASSERT_NE(end, std::string::npos);
      std::string keys = out.substr(pos + 3, semi - pos - 3);
      if (keys.find("a=d") == std::string::npos && semi < end) {
        std::string payload = out.substr(semi + 1, end - semi - 1);
        EXPECT_LE(payload.size(), 4096u);
        if (chunks == 0) {
          EXPECT_NE(keys.find("f=100"), std::string::npos);
          EXPECT_NE(keys.find("c=" + std::to_string(box.cols)), std::string::npos);
          EXPECT_NE(keys.find("r=" + std::to_string(box.rows)), std::string::npos);
        }
        finals += keys.find("m=0") != std::string::npos;
        b64 += payload;
        ++chunks;
      }
      pos = end + 2;
    }
    EXPECT_EQ(finals, 1);
    std::string png = base64_decode(b64);
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&img, png.data(), png.size()));
    EXPECT_EQ(img.width, 640u);
    EXPECT_EQ(img.height, unsigned(height));
    img.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(img));
    ASSERT_TRUE(png_image_finish_read(&img, nullptr, rgb.data(), 0, nullptr));
    for (int y = 0; y < height; y += 7)
      for (int x = 0; x < 640; x += 13) {
        int idx = fb.pixels[y * 640 + x];
        uint32_t want = height == 200 ? (idx ? 0xFFFFFF : 0) : pc_palette_rgb(idx);
        const uint8_t* p = &rgb[(size_t(y) * 640 + x) * 3];
        ASSERT_EQ(uint32_t(p[0]) << 16 | p[1] << 8 | p[2], want) << x << "," << y;
      }
  }
}

TEST(FrameEncoder, SixelAndSymbolFramesArePlaced) {
  PcFramebuffer& fb = pc_framebuffer();
  fill(fb, 350, 16);
  FrameBox box = frame_box(30, 100, 8, 16, GraphicsProtocol::SIXEL);
  FrameEncoder sixel(GraphicsProtocol::SIXEL, ColourMode::DIRECT);
  std::string out;
  sixel.encode(fb, box, out);
  std::string at = "\x1b[" + std::to_string(box.row + 1) + ';' + std::to_string(box.col + 1) + 'H';
  EXPECT_EQ(out.rfind(at, 0), 0u);
  EXPECT_NE(out.find("\x1bP"), std::string::npos);  // sixel data as a device control string
  EXPECT_NE(out.find("\x1b\\"), std::string::npos);

  box = frame_box(25, 80, 0, 0, GraphicsProtocol::SYMBOLS);
  FrameEncoder symbols(GraphicsProtocol::SYMBOLS, ColourMode::INDEXED);
  out.clear();
  symbols.encode(fb, box, out);
  // Every row is placed by its own cursor move, nothing relies on a newline.
  EXPECT_EQ(out.find('\n'), std::string::npos);
  for (int r = 0; r < box.rows; ++r) {
    std::string move = "\x1b[" + std::to_string(box.row + r + 1) + ';' + std::to_string(box.col + 1) + 'H';
    EXPECT_NE(out.find(move), std::string::npos) << r;
  }
}

TEST(FrameEncoder, AMovedCursorLineSendsOnlyItsCells) {
  for (GraphicsProtocol protocol : {GraphicsProtocol::SIXEL, GraphicsProtocol::SYMBOLS}) {
    PcFramebuffer& fb = pc_framebuffer();
    fill(fb, 480, 16);
    for (int y = 0; y < 480; ++y)  // black with a coloured rule every 7 lines
      for (int x = 0; x < 640; ++x) fb.pixels[y * 640 + x] = uint8_t(y % 7 ? 0 : 1 + y % 15);
    FrameEncoder enc(protocol, ColourMode::DIRECT);
    // 64 x 24 cells of 10 x 20 pixels: 1:1 with VGA (symbols: 80 x 24 cells).
    FrameBox box = frame_box(protocol == GraphicsProtocol::SIXEL ? 25 : 24,
                             protocol == GraphicsProtocol::SIXEL ? 80 : 64, 10, 20, protocol);
    ASSERT_EQ(box.cols * box.cell_w, 640);
    std::string whole;
    enc.encode(fb, {}, box, whole);
    std::string none;
    enc.encode(fb, {}, box, none);
    EXPECT_EQ(none, "");                                             // nothing changed, nothing sent
    for (int y = 100; y < 400; ++y) fb.pixels[y * 640 + 305] ^= 15;  // framebuffer column 305: cell column 30
    std::string part;
    enc.encode(fb, {}, box, part);
    EXPECT_GT(part.size(), 0u);
    EXPECT_LT(part.size(), 2500u) << int(protocol);  // one cell column of 15 rows
    // The first changed cell is row 5 (pixel row 100), column 30.
    std::string at = "\x1b[" + std::to_string(box.row + 5 + 1) + ';' + std::to_string(box.col + 30 + 1) + 'H';
    EXPECT_EQ(part.rfind(at, 0), 0u) << int(protocol);
    // After a reset (the screen was cleared) the picture goes out whole again.
    enc.reset();
    std::string again;
    enc.encode(fb, {}, box, again);
    EXPECT_GT(again.size() * 2, whole.size());
  }
}
