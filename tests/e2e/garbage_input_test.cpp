// The real program in tmux fed bytes no keyboard sends: broken and endless
// control sequences, mouse reports outside the window, stray answers and
// invalid UTF-8. None of them may choose a menu entry or disturb the screen,
// and the program still quits in order afterwards.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

namespace {
namespace fs = std::filesystem;

std::string sh(const std::string& cmd) {
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  pclose(p);
  return out;
}

class GarbageInput : public testing::Test {
 protected:
  void SetUp() override {
    if (std::system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
    std::string name = "lunafin-garbage-" + std::to_string(getpid());
    dir_ = fs::temp_directory_path() / name;
    fs::create_directories(dir_);
    tmux_ = "tmux -L " + name + " -f /dev/null ";
    std::ofstream(dir_ / "run.sh") << "cd '" << dir_.string() << "'\n'" << LUNAFIN_BINARY_DIR
                                   << "/lunafin'\necho $? > status\nexec sleep 60\n";
    sh(tmux_ + "new-session -d -x 80 -y 25 'sh " + (dir_ / "run.sh").string() + "'");
  }
  void TearDown() override {
    if (!tmux_.empty()) sh(tmux_ + "kill-server 2>/dev/null");
    if (!dir_.empty()) fs::remove_all(dir_);
  }
  std::string screen() { return sh(tmux_ + "capture-pane -p"); }
  bool wait_until(const std::function<bool()>& done, int ms = 10000) {
    for (int t = 0; t < ms; t += 50) {
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  // The bytes as they are, straight into the program's input.
  void send(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string cmd = tmux_ + "send-keys -H";
    for (unsigned char c : bytes) {
      cmd += ' ';
      cmd += digits[c >> 4];
      cmd += digits[c & 15];
    }
    sh(cmd);
  }
  fs::path dir_;
  std::string tmux_;
};

TEST_F(GarbageInput, MenuScreenUnchangedAndQuitStillWorks) {
  ASSERT_TRUE(wait_until([&] { return screen().find("Quit") != std::string::npos; })) << screen();
  const std::string menu = screen();

  const std::string pieces[] = {
      "\x1b[99999999999999999999;99999999999999B",  // runaway parameters
      "\x1bO99999999999999999999999C",              // runaway SS3 modifier
      "\x1b[<0;0;0M\x1b[<2;0;9M\x1b[<35;0;0M",      // mouse reports naming no cell
      "\x1b[M\x20\x20\x20\x1b[M\x23\x1f\x1f",       // legacy reports before the first cell
      "\x1b[?62;4;22c\x1b[4;0;0t\x1b[6;0;0t",        // answers nobody asked for
      "\x1b_Gi=31;OK\x1b\\\x1b_Gi=1;EINVAL\x07",     // kitty graphics answers
      "\xff\xfe\xc3\x28\xe2\x82\xf8\x88\x80\x80\x80",  // invalid UTF-8
      "\x1b[I\x1b[O\x1b[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16q",  // focus and unknown finals
      "\x1b[\x01\x1b[12\x7f",                         // sequences cut by a stray byte
  };
  // After each piece the menu must still be the one reading keys: 'g' opens
  // the information window, a blank closes it, and the screen is as before.
  auto menu_answers = [&](const std::string& what) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // past the escape timeout
    send("g");
    EXPECT_TRUE(wait_until([&] { return screen().find("Strike a key") != std::string::npos; }, 3000))
        << what << "\n" << screen();
    send(" ");
    EXPECT_TRUE(wait_until([&] { return screen() == menu; }, 3000)) << what << "\n" << screen();
  };
  for (const std::string& p : pieces) {
    send(p);
    menu_answers(p);
  }
  // Answers that never end, longer than any the program waits for.
  send("\x1b[" + std::string(5000, '9') + "x");
  menu_answers("a runaway parameter string");
  send("\x1b_" + std::string(5000, 'z'));
  menu_answers("a runaway terminal answer");

  sh(tmux_ + "send-keys h");
  ASSERT_TRUE(wait_until([&] { return fs::exists(dir_ / "status") && fs::file_size(dir_ / "status") > 0; }))
      << screen();
  std::ifstream st(dir_ / "status");
  int status = -1;
  st >> status;
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(fs::exists(dir_ / "userpro.fil"));
}

}  // namespace
