// The real program in tmux fed bytes no keyboard sends: broken and endless
// control sequences, mouse reports outside the window, stray answers and
// invalid UTF-8. None of them may choose a menu entry or disturb the screen,
// and the program still quits in order afterwards.
#include <string>

#include "tmux_session.h"

namespace {
namespace fs = std::filesystem;

class GarbageInput : public e2e::Tmux {
 protected:
  void SetUp() override {
    e2e::Tmux::SetUp();
    if (!IsSkipped()) start();
  }
};

TEST_F(GarbageInput, MenuScreenUnchangedAndQuitStillWorks) {
  ASSERT_TRUE(wait_for("Quit")) << screen();
  const std::string menu = screen();

  const std::string pieces[] = {
      "\x1b[99999999999999999999;99999999999999B",                 // runaway parameters
      "\x1bO99999999999999999999999C",                             // runaway SS3 modifier
      "\x1b[<0;0;0M\x1b[<2;0;9M\x1b[<35;0;0M",                     // mouse reports naming no cell
      "\x1b[M\x20\x20\x20\x1b[M\x23\x1f\x1f",                      // legacy reports before the first cell
      "\x1b[?62;4;22c\x1b[4;0;0t\x1b[6;0;0t",                      // answers nobody asked for
      "\x1b_Gi=31;OK\x1b\\\x1b_Gi=1;EINVAL\x07",                   // kitty graphics answers
      "\xff\xfe\xc3\x28\xe2\x82\xf8\x88\x80\x80\x80",              // invalid UTF-8
      "\x1b[I\x1b[O\x1b[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16q",  // focus and unknown finals
      "\x1b[\x01\x1b[12\x7f",                                      // sequences cut by a stray byte
      "\x1b]0;title\x07\x1b]11;?\x1b\\",                           // OSC strings, BEL and ST
      "\x1bP1$r0m\x1b\\\x1b^pm\x1b\\\x1bXsos\x1b\\",               // DCS, PM, SOS
      "\x1b[6;100000;100000t\x1b[6;1000;1000t",                    // cell sizes nobody asked for
  };
  // After each piece (read whole, and what it left unfinished given up) the
  // menu must still be the one reading keys: 'g' opens the information
  // window, a blank closes it, and the screen is as before.
  auto send_piece = [&](const std::string& piece) { ASSERT_TRUE(send_and_settle(piece)) << piece << "\n" << screen(); };
  auto menu_answers = [&](const std::string& what) {
    send_bytes("g");
    EXPECT_TRUE(wait_for("Strike a key", 3000)) << what << "\n" << screen();
    send_bytes(" ");
    EXPECT_TRUE(wait_screen(menu, 3000)) << what << "\n" << screen();
  };
  for (const std::string& p : pieces) {
    send_piece(p);
    menu_answers(p);
  }
  // Answers that never end, longer than any the program waits for.
  send_piece("\x1b[" + std::string(5000, '9') + "x");
  menu_answers("a runaway parameter string");
  send_piece("\x1b_" + std::string(5000, 'z'));
  menu_answers("a runaway terminal answer");
  // Overlong ones that do end: dropped whole, their tails typed nowhere.
  send_piece("\x1b[" + std::string(5000, '1') + "c");
  menu_answers("an overlong control sequence");
  send_piece("\x1b]0;" + std::string(5000, 'c') + "\x07");
  menu_answers("an overlong OSC string");
  // The chart after a huge cell-size report opens and comes back at once.
  send_piece("\x1b[6;100000;100000t");
  send_bytes("c");
  for (int t = 0; t < 5000 && screen().find("Quit") != std::string::npos; t += 50)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(screen().find("Quit"), std::string::npos) << screen();
  send_bytes(" ");
  EXPECT_TRUE(wait_screen(menu, 5000)) << screen();

  e2e::run(tmux + "send-keys h");
  EXPECT_EQ(status(), 0) << screen();
  EXPECT_TRUE(fs::exists(dir / "userpro.fil"));
}

}  // namespace
