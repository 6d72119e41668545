// Terminal bytes to DOS keys, mouse reports and terminal answers.
#include <gtest/gtest.h>

#include "frontend/terminal/term_input.h"
#include "frontend/terminal/terminal.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "platform/mouse_driver.h"
#include "platform/system.h"

// Events as a failing check shows them.
namespace term_event {
void PrintTo(const Key& e, std::ostream* os) { *os << "Key " << e.code; }
void PrintTo(const Ext& e, std::ostream* os) { *os << "Ext " << e.scan; }
void PrintTo(const Break&, std::ostream* os) { *os << "Break"; }
void PrintTo(const Mouse& e, std::ostream* os) {
  *os << "Mouse " << e.button << " at " << e.column << "," << e.row << " action " << int(e.action);
}
void PrintTo(const DeviceAttrs& e, std::ostream* os) { *os << "DeviceAttrs sixel " << e.sixel; }
void PrintTo(const KittyGraphics& e, std::ostream* os) { *os << "KittyGraphics ok " << e.ok; }
void PrintTo(const WindowPixels& e, std::ostream* os) { *os << "WindowPixels " << e.width << "x" << e.height; }
void PrintTo(const CellPixels& e, std::ostream* os) { *os << "CellPixels " << e.width << "x" << e.height; }
void PrintTo(const Colours& e, std::ostream* os) { *os << "Colours " << e.count << " direct " << e.direct; }
void PrintTo(const OriginMode& e, std::ostream* os) { *os << "OriginMode " << e.state; }
void PrintTo(const ScrollRegion& e, std::ostream* os) { *os << "ScrollRegion " << e.top << ";" << e.bottom; }
}  // namespace term_event

namespace {
std::vector<TermEvent> decode(const std::string& bytes) {
  TermDecoder d;
  std::vector<TermEvent> out;
  d.feed(bytes, out);
  d.flush(out);
  return out;
}
TermEvent K(int c) { return term_event::Key{c}; }
TermEvent X(int s) { return term_event::Ext{s}; }
using enum term_event::MouseAction;
term_event::Mouse M(int button, int col, int row, term_event::MouseAction action) { return {button, col, row, action}; }
}  // namespace

TEST(TermDecoder, KeysBecomeDosCodes) {
  struct Case {
    const char* bytes;
    std::vector<TermEvent> events;
  } cases[] = {
      {"a", {K('a')}},
      {"\r", {K(13)}},
      {"\t", {K(9)}},
      {"\x7f", {K(8)}},
      {"\b", {K(8)}},
      {"\x1b[A", {X(72)}},
      {"\x1b[B", {X(80)}},
      {"\x1b[D", {X(75)}},
      {"\x1b[C", {X(77)}},
      {"\x1bOA", {X(72)}},  // application cursor mode
      {"\x1b[H", {X(71)}},
      {"\x1b[F", {X(79)}},
      {"\x1b[1~", {X(71)}},
      {"\x1b[4~", {X(79)}},
      {"\x1b[5~", {X(73)}},
      {"\x1b[6~", {X(81)}},
      {"\x1b[2~", {X(82)}},
      {"\x1b[3~", {X(83)}},
      {"\x1b[1;5D", {X(115)}},  // Ctrl+Left
      {"\x1b[1;5C", {X(116)}},  // Ctrl+Right
      {"\x1b[1;2A", {X(72)}},   // Shift+Up is Up
      {"\x1bOP", {X(59)}},
      {"\x1bOS", {X(62)}},
      {"\x1b[15~", {X(63)}},
      {"\x1b[21~", {X(68)}},  // F10
      {"\x1b[11~", {X(59)}},
      {"\x1b[[A", {X(59)}},    // Linux console F1
      {"\x1b[1;5P", {X(94)}},  // Ctrl+F1
      {"\x1bq", {X(16)}},      // Alt+Q
      {"\x1b"
       "e",
       {X(18)}},
      {"\x1bh", {X(35)}},
      {"\x1bx", {X(45)}},
      {"\x1b"
       "d",
       {X(32)}},
      {"\x1bX", {X(45)}},  // Alt with Shift
      {"\x1b[Z", {X(15)}},
      {"\xc3\xa9", {K(0x82)}},  // é is 82h in code page 437
      {"\xe2\x95\x90", {K(0xCD)}},
      {"\xe2\x82\xac", {}},  // no euro sign on this page
      {"\x1b[200~", {}},     // unknown sequences vanish, they are no keys
      {"x\x1b[Ay", {K('x'), X(72), K('y')}},
  };
  for (const Case& c : cases) EXPECT_EQ(decode(c.bytes), c.events) << "bytes: " << testing::PrintToString(c.bytes);
}

TEST(TermDecoder, LoneEscapeWaitsForTheTimeout) {
  TermDecoder d;
  std::vector<TermEvent> out;
  d.feed("\x1b", out);
  EXPECT_TRUE(out.empty());
  EXPECT_TRUE(d.pending());
  d.flush(out);
  EXPECT_EQ(out, std::vector<TermEvent>{K(27)});
  EXPECT_FALSE(d.pending());

  // A sequence split across reads is still one key.
  out.clear();
  d.feed("\x1b[1;", out);
  EXPECT_TRUE(out.empty());
  d.feed("5D", out);
  EXPECT_EQ(out, std::vector<TermEvent>{X(115)});

  // Escape pressed twice, then a key.
  EXPECT_EQ(decode("\x1b\x1b[A"), (std::vector<TermEvent>{K(27), X(72)}));
  // "ESC [" with nothing after it was Alt+[ : Escape and the bracket.
  EXPECT_EQ(decode("\x1b["), (std::vector<TermEvent>{K(27), K('[')}));
  // A mouse report cut short by the timeout is dropped, not typed.
  EXPECT_EQ(decode("\x1b[<35;1"), std::vector<TermEvent>{});
  // "ESC O" alone was Alt+O.
  EXPECT_EQ(decode("\x1bO"), std::vector<TermEvent>{X(24)});
}

TEST(TermDecoder, CtrlCIsTheBreakKey) { EXPECT_EQ(decode("\x03"), std::vector<TermEvent>{term_event::Break{}}); }

TEST(TermDecoder, MouseReports) {
  struct Case {
    const char* bytes;
    std::vector<TermEvent> events;
  } cases[] = {
      {"\x1b[<0;10;5M", {M(0, 9, 4, PRESS)}},
      {"\x1b[<0;10;5m", {M(0, 9, 4, RELEASE)}},
      {"\x1b[<2;1;1m", {M(2, 0, 0, RELEASE)}},
      {"\x1b[<35;80;25M", {M(3, 79, 24, MOTION)}},  // any-motion, no button
      {"\x1b[<32;3;4M", {M(0, 2, 3, MOTION)}},      // drag with the left button
      {"\x1b[<64;3;4M", {}},                        // wheel: ignored
      {"\x1b[M #%", {M(0, 2, 4, PRESS)}},           // X10: button 0 at column 3, row 5
      {"\x1b[M##%", {M(3, 2, 4, RELEASE)}},
      {"\x1b[<0;10;5M\x1b[<0;11;5m", {M(0, 9, 4, PRESS), M(0, 10, 4, RELEASE)}},
  };
  for (const Case& c : cases) EXPECT_EQ(decode(c.bytes), c.events) << "bytes: " << testing::PrintToString(c.bytes);
}

TEST(TermDecoder, TerminalAnswers) {
  EXPECT_EQ(decode("\x1b[?62;4;22c"), (std::vector<TermEvent>{term_event::DeviceAttrs{true}}));
  EXPECT_EQ(decode("\x1b[?1;2c"), (std::vector<TermEvent>{term_event::DeviceAttrs{false}}));
  EXPECT_EQ(decode("\x1b_Gi=31;ENOENT:bad\x1b\\"), (std::vector<TermEvent>{term_event::KittyGraphics{false}}));
  EXPECT_EQ(decode("\x1b_Gi=31;OK\x1b\\"), (std::vector<TermEvent>{term_event::KittyGraphics{true}}));
  EXPECT_EQ(decode("\x1b_Gi=31;ENOENT:bad\x1b\\"), (std::vector<TermEvent>{term_event::KittyGraphics{false}}));
  EXPECT_EQ(decode("\x1b[4;600;800t"), (std::vector<TermEvent>{term_event::WindowPixels{800, 600}}));
  EXPECT_EQ(decode("\x1b[6;16;8t"), (std::vector<TermEvent>{term_event::CellPixels{8, 16}}));
  // XTGETTCAP: "colors" = "256", "RGB" = "8"; an unknown name answers "0+r".
  EXPECT_EQ(decode("\x1bP1+r636f6c6f7273=323536\x1b\\"), (std::vector<TermEvent>{term_event::Colours{256, false}}));
  EXPECT_EQ(decode("\x1bP1+r636F6C6F7273=3136373737323136;524742=38\x1b\\"),
            (std::vector<TermEvent>{term_event::Colours{16777216, true}}));
  EXPECT_EQ(decode("\x1bP0+r636f6c6f7273\x1b\\"), std::vector<TermEvent>{});
  EXPECT_EQ(decode("\x1bP1+r6e616d65=787465726d\x1b\\"), std::vector<TermEvent>{});  // another name
  EXPECT_EQ(decode("\x1bP1+r636f6c6f7273=3g\x1b\\"), std::vector<TermEvent>{});      // not hex
  // Palette entry 255 exists; the direct colour set before the question kept.
  EXPECT_EQ(decode("\x1b]4;255;rgb:eeee/eeee/eeee\x07"), (std::vector<TermEvent>{term_event::Colours{256, false}}));
  EXPECT_EQ(decode("\x1bP1$r0;38:2::1:2:3m\x1b\\"), (std::vector<TermEvent>{term_event::Colours{0, true}}));
  EXPECT_EQ(decode("\x1bP1$r0;38;2;1;2;3m\x1b\\"), (std::vector<TermEvent>{term_event::Colours{0, true}}));
  EXPECT_EQ(decode("\x1bP1$r0;38;5;16m\x1b\\"), std::vector<TermEvent>{});  // made an indexed colour of it
  EXPECT_EQ(decode("\x1bP0$r\x1b\\"), std::vector<TermEvent>{});
  // Origin mode (DECRQM) and the scroll margins (DECRQSS) of the user's terminal.
  EXPECT_EQ(decode("\x1b[?6;1$y"), (std::vector<TermEvent>{term_event::OriginMode{1}}));
  EXPECT_EQ(decode("\x1b[?6;2$y"), (std::vector<TermEvent>{term_event::OriginMode{2}}));
  EXPECT_EQ(decode("\x1b[?7;1$y"), std::vector<TermEvent>{});  // another mode
  EXPECT_EQ(decode("\x1bP1$r5;20r\x1b\\"), (std::vector<TermEvent>{term_event::ScrollRegion{5, 20}}));
  EXPECT_EQ(decode("\x1bP1$r20;5r\x1b\\"), std::vector<TermEvent>{});  // no region
  EXPECT_EQ(decode("\x1bP0$r\x1b\\"), std::vector<TermEvent>{});       // not known
  // An answer cut off by the timeout is dropped, not typed.
  EXPECT_EQ(decode("\x1b_Gi=31;O"), std::vector<TermEvent>{});
  // Answers and keys interleaved.
  EXPECT_EQ(decode("q\x1b[?1;2c\r"), (std::vector<TermEvent>{K('q'), term_event::DeviceAttrs{false}, K(13)}));
}

TEST(TermDecoder, StringsAreDroppedToTheirTerminator) {
  // OSC, DCS, APC, PM and SOS, ended by BEL or ST, or cancelled: none of their
  // bytes is a key, least of all the ESC of the ST (Escape quits the menu).
  struct Case {
    const char* bytes;
    std::vector<TermEvent> events;
  } cases[] = {
      {"a\x1b]0;title\x07"
       "b",
       {K('a'), K('b')}},
      {"\x1b]11;rgb:0000/0000/0000\x1b\\q", {K('q')}},
      {"\x1bP1$r0m\x1b\\\x1b[A", {X(72)}},  // DCS answer, then Up
      {"\x1b_Gi=1;OK\x07", {term_event::KittyGraphics{true}}},
      {"\x1b_other\x1b\\", {}},  // an APC that is no graphics answer
      {"\x1b^private\x1b\\x", {K('x')}},
      {"\x1bXstart of string\x1b\\y", {K('y')}},
      {"\x1b]0;cancelled\x18z", {K('z')}},  // CAN ends it
      {"\x1b_Gi=1;OK\x1a", {}},             // SUB: a cancelled answer counts for nothing
      {"\x1b]0;cut\x1b[B", {X(80)}},        // a new sequence cuts it; that one counts
      {"\x1b]0;never ended", {}},           // the timeout drops it
      {"\x1bOx", {}},                       // keypad keys of SS3: ignored
      {"\x1bO\r", {X(24), K(13)}},          // Alt+O, then Enter typed at once
  };
  for (const Case& c : cases) EXPECT_EQ(decode(c.bytes), c.events) << "bytes: " << testing::PrintToString(c.bytes);
}

TEST(TermDecoder, OverlongSequencesAreDroppedWhole) {
  const size_t over = TermDecoder::MAX_SEQUENCE + 10;
  const std::string longest_taken = "\x1b[" + std::string(TermDecoder::MAX_SEQUENCE - 3, '1') + "B";
  struct Case {
    std::string bytes;
    std::vector<TermEvent> events;
  } cases[] = {
      {longest_taken + "a", {X(80), K('a')}},  // just within the bound: still Down
      {"\x1b[" + std::string(over, '1') + "Bg", {K('g')}},
      {"\x1b[" + std::string(over, ';') + "\x01", {K(1)}},  // a stray byte ends it and is decoded
      {"\x1bO" + std::string(over, '5') + "Ag", {K('g')}},
      {"\x1b]0;" + std::string(over, 'p') +
           "\x07"
           "g",
       {K('g')}},
      {"\x1bP" + std::string(over, 'c') + "\x1b\\g", {K('g')}},
      {"\x1b_G" + std::string(over, 'c') + ";OK\x1b\\g", {K('g')}},  // no answer either
      {"\x1b_" + std::string(over, 'z') + "\x1b[Ag", {X(72), K('g')}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(decode(c.bytes), c.events) << "bytes: " << c.bytes.substr(0, 8);
    // The same bytes a few at a time: the same events.
    TermDecoder d;
    std::vector<TermEvent> out;
    for (size_t i = 0; i < c.bytes.size(); i += 7) {
      d.feed(c.bytes.substr(i, 7), out);
    }
    d.flush(out);
    EXPECT_EQ(out, c.events) << "in pieces: " << c.bytes.substr(0, 8);
  }
  // A string that never ends is dropped as it comes, not held, up to the
  // timeout; the keys after it count.
  TermDecoder d;
  std::vector<TermEvent> out;
  d.feed("\x1b]0;", out);
  for (int i = 0; i < 1000; ++i) d.feed(std::string(1000, 'x'), out);
  EXPECT_TRUE(out.empty());
  EXPECT_TRUE(d.pending());
  d.flush(out);
  d.feed("g", out);
  EXPECT_EQ(out, std::vector<TermEvent>{K('g')});
}

TEST(TermDecoder, TerminfoSequencesComeFirst) {
  TermDecoder d;
  d.add_key("\x1b[11^", X(59));  // a terminal that names F1 oddly
  std::vector<TermEvent> out;
  d.feed("\x1b[11^\x1b[A", out);
  EXPECT_EQ(out, (std::vector<TermEvent>{X(59), X(72)}));
}

TEST(TermMouse, MotionInPixelsAndReleases) {
  pc_attach(nullptr);
  pc_mouse_power_on(true);
  int buttons = 0;
  ASSERT_NE(pc_mouse_reset(buttons), 0);
  static std::vector<int> conditions;
  conditions.clear();
  pc_mouse_set_handler(0x55, [](int c, int, int, int) { conditions.push_back(c); });
  pc_mouse_set_ratio(8, 8);  // one mickey per pixel
  TermMouse m;
  m.apply(M(3, 10, 5, MOTION));  // first report only places the pointer
  int h = 0, v = 0;
  pc_mouse_read_motion(h, v);
  EXPECT_EQ(h, 0);
  EXPECT_EQ(v, 0);
  m.apply(M(3, 14, 3, MOTION));  // 4 cells right, 2 up
  pc_mouse_read_motion(h, v);
  EXPECT_EQ(h, 32);
  EXPECT_EQ(v, -16);
  m.apply(M(0, 14, 3, PRESS));
  m.apply(M(0, 14, 3, RELEASE));  // left
  m.apply(M(2, 14, 3, RELEASE));  // right
  m.apply(M(1, 14, 3, RELEASE));  // middle
  m.apply(M(2, 14, 3, PRESS));
  m.apply(M(3, 14, 3, RELEASE));  // legacy release names no button: the pressed one
  EXPECT_EQ(conditions, (std::vector<int>{MOUSE_MOVED, MOUSE_LEFT_RELEASED, MOUSE_RIGHT_RELEASED, MOUSE_MIDDLE_RELEASED,
                                          MOUSE_RIGHT_RELEASED}));
  pc_mouse_power_on(false);
}

TEST(AltScanCode, LettersAndDigits) {
  EXPECT_EQ(pc_alt_scan_code('q'), 16);
  EXPECT_EQ(pc_alt_scan_code('p'), 25);
  EXPECT_EQ(pc_alt_scan_code('a'), 30);
  EXPECT_EQ(pc_alt_scan_code('l'), 38);
  EXPECT_EQ(pc_alt_scan_code('z'), 44);
  EXPECT_EQ(pc_alt_scan_code('m'), 50);
  EXPECT_EQ(pc_alt_scan_code('1'), 120);
  EXPECT_EQ(pc_alt_scan_code('0'), 129);
  EXPECT_EQ(pc_alt_scan_code('['), 0);
}
