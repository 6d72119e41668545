// Byte-exact jobs of small constructed screens, one model of each kind. The
// expected bytes are worked out by hand from the models' templates and the
// raster rules, as noted beside each.
#include "print_fixture.h"

namespace {

const int ESC = 27;

// Options: upright, solid ink, form feed and reset at the end.
void upright_with_ends() { set_print_options(1, 0, 0, 0, 1, 1); }
void upright_plain() { set_print_options(1, 0, 0, 0, 0, 0); }

TEST_F(PrintTest, BandPrinterEpsonMx80) {
  // 4 x 10 pixels at one dot per pixel: two 8-row bands, 4 dots each.
  putpixel(0, 0, WHITE);      // band 0, dot 0, row 0 -> 0x80
  putpixel(1, 1, WHITE);      // band 0, dot 1, row 1 -> 0x40
  putpixel(2, 5, LIGHTBLUE);  // band 0, dot 2, row 5 -> 0x04 (colour 9 is ink)
  putpixel(2, 6, BLUE);       // colour 1 prints no ink
  putpixel(3, 9, WHITE);      // band 1, dot 3, row 1 -> 0x40
  putpixel(4, 0, WHITE);      // outside the rectangle
  upright_with_ends();
  std::string out = job(46, 0, 0, 3, 9, 0, 0, 0, 0);
  std::string want = bytes({ESC, 'A', 0x08,                                           // graphics_on
                            ESC, 'K', 4,    0,   0x80, 0x40, 0x04, 0x00, 0x0D, 0x0A,  // band 0
                            ESC, 'K', 4,    0,   0x00, 0x00, 0x00, 0x40, 0x0D, 0x0A,  // band 1
                            ESC, '2', 0x0C, ESC, '@'});                               // off, FF, reset
  EXPECT_EQ(hex(out), hex(want));
}

TEST_F(PrintTest, TwentyFourPinEpsonLqWithPosition) {
  // 2 x 3 pixels: one 24-row band, 3 bytes per dot. Position 1 inch left:
  // 15 units -> ESC g ESC l 15; 0.2 inch down: 15 * 20 / 100 = 3 line feeds.
  putpixel(10, 20, LIGHTRED);   // dot 0, row 0
  putpixel(11, 22, DARKGRAY);   // dot 1, row 2
  putpixel(10, 22, LIGHTGRAY);  // colour 7: paper
  upright_plain();
  std::string out = job(45, 11, 22, 10, 20, 0, 0, 100, 20);                        // corners in either order
  std::string want = bytes({ESC,  '@',  0x0D,                                      // init
                            ESC,  'g',  ESC,  'l',  15,                            // position across
                            ESC,  'A',  0x04, 0x0A, 0x0A, 0x0A,                    // position down
                            ESC,  '3',  0x18,                                      // graphics_on
                            ESC,  '*',  '\'', 2,    0,    0x80, 0, 0, 0x20, 0, 0,  // the band
                            0x0D, 0x0A,                                            // line_end
                            ESC,  '3',  '$',  ESC,  '@',  0x0D});                  // off, finish
  EXPECT_EQ(hex(out), hex(want));
}

TEST_F(PrintTest, ReverseBitPrinterAtt475) {
  putpixel(0, 0, WHITE);       // dot 0: 0x80 reversed 0x01
  putpixel(1, 7, YELLOW);      // dot 1: 0x01 reversed 0x80
  putpixel(2, 0, LIGHTGREEN);  // dot 2: 0xC0 reversed 0x03
  putpixel(2, 1, LIGHTGREEN);
  upright_with_ends();
  std::string out = job(1, 0, 0, 3, 7, 0, 0, 0, 0);
  std::string want = bytes({ESC,  'T',  '1',  '4',                                           // graphics_on
                            ESC,  'N',  ESC,  'S',  '0',  '0',  '0', '4',                    // <C4>: 4 dots
                            0x01, 0x80, 0x03, 0x00, 0x0D, 0x0A, ESC, 'T', '1', '8', 0x0C});  // off, FF (no reset)
  EXPECT_EQ(hex(out), hex(want));
}

TEST_F(PrintTest, LaserJetRowsAndPosition) {
  // 10 x 3 pixels, one raster row per pixel row; the upright line covers the
  // dots up to that of x2 + 1: 11 dots, (10 + 8) / 8 = 2 bytes.
  putpixel(0, 0, WHITE);
  putpixel(9, 0, WHITE);
  for (int x = 1; x <= 8; ++x) putpixel(x, 1, LIGHTBLUE);
  upright_with_ends();
  std::string out = job(56, 0, 0, 9, 2, 0, 0, 100, 50);
  std::string want = std::string("\x1b*t150R") +         // init
                     "\x1b*p300x" + "\x1b*p150Y" +       // 300 units: 1 inch and half an inch
                     "\x1b*r1A" +                        // graphics_on
                     "\x1b*b2W" + bytes({0x80, 0x40}) +  // row 0: dots 0 and 9
                     "\x1b*b2W" + bytes({0x7F, 0x80}) +  // row 1: dots 1..8
                     "\x1b*b2W" + bytes({0x00, 0x00}) +  // row 2: blank
                     "\x1b*rB" + "\x0c" +
                     "\x1b"
                     "E";
  EXPECT_EQ(hex(out), hex(want));
}

TEST_F(PrintTest, PositionWithoutUnitsPrefixSendsNothing) {
  // Model 11's position template has no "N:" prefix, so no margin is sent.
  // 8 pixels upright cover dots 0..8: (8 + 8) / 8 = 2 bytes.
  putpixel(0, 0, WHITE);
  upright_plain();
  std::string out = job(11, 0, 0, 7, 0, 0, 0, 100, 100);
  std::string want = std::string("\x1b*t100R\x1b*r1A\x1b*b2W") + bytes({0x80, 0x00}) + "\x1b*rB";
  EXPECT_EQ(hex(out), hex(want));
}

TEST_F(PrintTest, RepeatedSourceLineUsesTheNextPatternRow) {
  // 24 x 2 pixels printed 24 dots by 6 rows at 150 dpi (0.16 x 0.04 inch):
  // rows 0..5 take source lines 0, 0, 1, 1, 1, 1 (nearest r / 3, at most y2).
  // Dithered, colour 13 uses pattern 2 (FF, 11 alternating by pattern row),
  // colour 0 pattern 15 (blank). A repeat must carry the next pattern row.
  for (int x = 0; x < 24; ++x) putpixel(x, 0, LIGHTMAGENTA);
  for (int x = 0; x < 8; ++x) putpixel(x, 1, LIGHTMAGENTA);
  set_print_options(1, 1, 0, 0, 0, 0);
  std::string out = job(56, 0, 0, 23, 1, 16, 4, 0, 0);
  std::string row = "\x1b*b4W";
  std::string want = std::string("\x1b*t150R\x1b*r1A") + row +
                     bytes({0xFF, 0xFF, 0xFF, 0x00}) +        // row 0: line 0, pattern row 0
                     row + bytes({0x11, 0x11, 0x11, 0x00}) +  // row 1: repeat, pattern row 1
                     row + bytes({0xFF, 0x00, 0x00, 0x00}) +  // row 2: line 1
                     row + bytes({0x11, 0x00, 0x00, 0x00}) +  // row 3: repeat
                     row + bytes({0xFF, 0x00, 0x00, 0x00}) +  // row 4: computed afresh
                     row + bytes({0x11, 0x00, 0x00, 0x00}) +  // row 5: repeat
                     "\x1b*rB";
  EXPECT_EQ(hex(out), hex(want));
}

TEST_F(PrintTest, ColourPassesEpsonLqColour) {
  // 4 x 2 pixels, one 24-row band, seven passes. Colour passes: 8 -> 0,
  // 1 and 9 -> 3, 4 -> 5, 0 and 7 -> 7 (paper). Each pass is cut to its
  // rightmost pixel; a pass with nothing to print sends only its ESC r.
  putpixel(0, 0, DARKGRAY);
  putpixel(1, 0, BLUE);
  putpixel(2, 1, LIGHTBLUE);
  putpixel(3, 0, RED);
  putpixel(3, 1, LIGHTGRAY);
  upright_plain();
  std::string out = job(44, 0, 0, 3, 1, 0, 0, 0, 0);
  std::string z3 = bytes({0, 0, 0});
  std::string want = bytes({ESC, '@', 0x0D, ESC, '3', 0x18}) +
                     bytes({ESC, 'r', 0, ESC, '*', '\'', 1, 0, 0x80, 0, 0, 0x0D}) +           // pass 0
                     bytes({ESC, 'r', 1}) + bytes({ESC, 'r', 2}) +                            // empty
                     bytes({ESC, 'r', 3, ESC, '*', '\'', 3, 0}) + z3 + bytes({0x80, 0, 0}) +  // pass 3
                     bytes({0x40, 0, 0, 0x0D}) + bytes({ESC, 'r', 4}) + bytes({ESC, 'r', 5, ESC, '*', '\'', 4, 0}) +
                     z3 + z3 + z3 + bytes({0x80, 0, 0, 0x0D}) + bytes({ESC, 'r', 6}) +
                     bytes({0x0D, 0x0A, ESC, '3', '$', ESC, '@', 0x0D});
  EXPECT_EQ(hex(out), hex(want));
}

TEST_F(PrintTest, ColourPassCutKeepsLeftEdgeInkAndTheLineLength) {
  // Ink of pass 3 only in the rectangle's first column still prints, one dot.
  putpixel(10, 0, BLUE);
  upright_plain();
  std::string head = bytes({ESC, '@', 0x0D, ESC, '3', 0x18});
  std::string tail = bytes({0x0D, 0x0A, ESC, '3', '$', ESC, '@', 0x0D});
  std::string out = job(44, 10, 0, 13, 1, 0, 0, 0, 0);
  std::string passes = bytes({ESC, 'r', 0, ESC, 'r', 1, ESC, 'r', 2}) +
                       bytes({ESC, 'r', 3, ESC, '*', '\'', 1, 0, 0x80, 0, 0, 0x0D}) +
                       bytes({ESC, 'r', 4, ESC, 'r', 5, ESC, 'r', 6});
  EXPECT_EQ(hex(out), hex(head + passes + tail));

  // 26 x 8 pixels at 0.03 x 0.01 inch: 5 dots (pixels 0, 5, 10, 16, 21),
  // fx 192. The rightmost pass-0 pixel, x 25, is dot 5 by the ratio; the
  // pass still sends the 5 dots the line has, with a count that says so.
  putpixel(10, 0, BLACK);
  for (int x = 21; x <= 25; ++x) putpixel(x, 0, DARKGRAY);
  out = job(44, 0, 0, 25, 7, 3, 1, 0, 0);
  passes = bytes({ESC, 'r', 0, ESC, '*', '\'', 5, 0}) + std::string(12, '\0') + bytes({0x80, 0, 0, 0x0D}) +
           bytes({ESC, 'r', 1, ESC, 'r', 2, ESC, 'r', 3, ESC, 'r', 4, ESC, 'r', 5, ESC, 'r', 6});
  EXPECT_EQ(hex(out), hex(head + passes + tail));
}

std::string palette() {
  // ESC *v r A, g B, b C, i I for each colour; 8-15 repeat the RGB of 0-7.
  const int rgb[8][3] = {{90, 88, 85}, {5, 6, 36},   {30, 53, 16}, {12, 39, 73},
                         {53, 8, 14},  {65, 19, 43}, {89, 85, 19}, {4, 4, 6}};
  std::string s;
  for (int i = 0; i < 16; ++i) {
    s += "\x1b*v" + std::to_string(rgb[i % 8][0]) + "A";
    s += "\x1b*v" + std::to_string(rgb[i % 8][1]) + "B";
    s += "\x1b*v" + std::to_string(rgb[i % 8][2]) + "C";
    s += "\x1b*v" + std::to_string(i) + "I";
  }
  return s;
}

TEST_F(PrintTest, ColourPlanesPaintJet) {
  // 3 x 1 pixels of colours 5 (0101), 10 (1010), 15: planes by colour bit,
  // 4 planes in mode 18; <S> ends all but the last plane with V.
  putpixel(0, 0, MAGENTA);
  putpixel(1, 0, LIGHTGREEN);
  putpixel(2, 0, WHITE);
  upright_with_ends();
  std::string out = job(57, 0, 0, 2, 0, 0, 0, 50, 25);
  std::string want = "\x1b*t180R\x1b*r4U" + palette() + "\x1b&a360h" + "180V" +  // 720 units: 0.5 and 0.25 inch
                     "\x1b*r1A" + "\x1b*b1V" + bytes({0xA0}) + "\x1b*b1V" + bytes({0x60}) + "\x1b*b1V" + bytes({0xA0}) +
                     "\x1b*b1W" + bytes({0x60}) + "\x1b*rB" + "\x0c" +
                     "\x1b"
                     "E";
  EXPECT_EQ(hex(out), hex(want));
}

TEST_F(PrintTest, ImageConfigurationPaintJetXl) {
  putpixel(0, 0, WHITE);
  upright_plain();
  std::string out = job(58, 0, 0, 0, 0, 0, 0, 0, 0);
  std::string config = bytes({0, 0, 4, 8, 8, 8, 0, 0x5A, 0, 0x58, 0, 0x55, 0, 4, 0, 4, 0, 6});
  std::string head = "\x1b*t180R\x1b*v18W" + config + palette() + "\x1b*r1A";
  ASSERT_GE(out.size(), head.size());
  EXPECT_EQ(hex(out.substr(0, head.size())), hex(head));
}

TEST_F(PrintTest, TransformReversesDataButNeverTemplateBytes) {
  // Model 64: 7 bits by 7 rows, reversed; dot 0 rows 0-1 = 0x60 -> 0x06,
  // dot 1 row 6 = 0x01 -> 0x80. Its templates are full of 0x03, the
  // doubling value, and send each once.
  putpixel(0, 0, WHITE);
  putpixel(0, 1, WHITE);
  putpixel(1, 6, WHITE);
  upright_with_ends();
  std::string out = job(64, 0, 0, 1, 6, 0, 0, 0, 0);
  EXPECT_EQ(hex(out), hex(bytes({0x03, 0x06, 0x80, 0x03, 0x0E, 0x03, 0x02, 0x0C, 0x02})));
}

TEST_F(PrintTest, DoublingAppliesToDataBytesOnly) {
  static const uint8_t block[] = {0xFF, 0xFF, 0xFF, 0xFF, 0x80, 0xFF, 0x80, 0xFF, 0xFF, 0xFF, 0xFF};
  PrinterDescription d{block, 1, int16_t(sizeof block), PRINTER_FORMAT, {2, 0, 0, 0, 0, 0x80, 8, 8, 60, 72}};
  putpixel(0, 0, WHITE);  // 0x80: doubled
  putpixel(1, 1, WHITE);  // 0x40
  upright_plain();
  load_printer_description(d, OUT);
  std::string out = run(0, 0, 1, 7, 0, 0, 0, 0);
  EXPECT_EQ(hex(out), hex(bytes({0x80, 0x80, 0x80, 0x40, 0x80})));
}

TEST_F(PrintTest, TemplateValuesAndFormats) {
  // A 24-row printer at 123 x 45 dpi and a blank 2 x 1 rectangle: dot count
  // 2, byte count nearest(2 * 24 / 8) = 6, P = nearest(6 * 8 / 24) = 2.
  static const uint8_t block[] = {0xFF, 0xFF, 0xFF, 0xFF, '<', 'C', 'H', '>',  '<',  'C',  '0',  '>', '<',
                                  'C',  'A',  '>',  '<',  'C', '5', '>', '<',  'P',  'L',  '>',  '<', 'H',
                                  '>',  '<',  'V',  '>',  '<', 'c', 'l', '>',  '<',  '<',  'C',  '>', '<',
                                  'Q',  'C',  '>',  '<',  'W', 'F', '>', 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  PrinterDescription d{block, 1, int16_t(sizeof block), PRINTER_FORMAT, {2, 0, 0, 0, 0, 0, 8, 24, 123, 45}};
  upright_plain();
  load_printer_description(d, OUT);
  std::string out = run(0, 0, 1, 0, 0, 0, 0, 0);
  std::string want = bytes({0x00, 0x02}) + "2" + "2" + "00002" + bytes({0x02, 0x00}) + "123" + "45" +
                     bytes({0x02, 0x00}) + "<" + "Q" + std::string(6, '\n') + std::string(6, '\0');
  EXPECT_EQ(hex(out), hex(want));
}

TEST_F(PrintTest, UnknownFormatLetterStopsTheJobButClosesTheOutput) {
  // Model 85's graphics_on holds <WB>: error 0x201 before the first block
  // is written, so the earlier file is emptied and nothing reaches it.
  { std::ofstream(OUT) << "an earlier job"; }
  auto open_fds = [] {
    int n = 0;
    for (auto& e : std::filesystem::directory_iterator("/proc/self/fd")) (void)e, ++n;
    return n;
  };
  putpixel(0, 0, WHITE);
  upright_with_ends();
  int before = open_fds();
  std::string out = job(85, 0, 0, 639, 479, 0, 0, 0, 0, 0);
  EXPECT_EQ(printer_error(), PRINT_ERR_FORMAT);
  EXPECT_EQ(out, "");
  EXPECT_EQ(open_fds(), before);
}

}  // namespace
