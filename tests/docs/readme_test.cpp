// READ.ME, which the information screen refers to: the manual as plain
// text, made from docs/lunafin.1 by the build and installed with it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs of blanks and line breaks become one blank; a word broken after its
// hyphen at a line end is joined again.
std::string collapsed(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == ' ' || c == '\n' || c == '\t') {
      bool line_break = false;
      size_t j = i;
      while (j < text.size() && (text[j] == ' ' || text[j] == '\n' || text[j] == '\t')) line_break |= text[j++] == '\n';
      i = j - 1;
      if (line_break && !out.empty() && out.back() == '-') continue;
      if (!out.empty()) out.push_back(' ');
      continue;
    }
    out.push_back(c);
  }
  return out;
}

const fs::path MANUAL = fs::path(LUNAFIN_SOURCE_DIR) / "docs/lunafin.1";
const fs::path README = fs::path(LUNAFIN_BINARY_DIR) / "READ.ME";

TEST(ReadMe, IsTheManualAsPlainText) {
  const std::string readme = slurp(README);
  ASSERT_GT(readme.size(), 10000u) << README;
  // Text only: no overstrikes for bold or underline, no terminal escapes.
  for (size_t i = 0; i < readme.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(readme[i]);
    ASSERT_TRUE(c == '\n' || c >= 0x20) << "byte " << int(c) << " at " << i;
    ASSERT_NE(c, 0x7F) << i;
  }
  // Every section heading of the manual is a line of its own, and every plain
  // line of running text (no requests, no escapes) is there word for word.
  std::istringstream source(slurp(MANUAL));
  const std::string text = collapsed(readme);
  int headings = 0, lines = 0;
  for (std::string line; std::getline(source, line);) {
    if (line.rfind(".SH ", 0) == 0) {
      std::string heading = line.substr(4);
      if (heading.size() > 1 && heading.front() == '"') heading = heading.substr(1, heading.size() - 2);
      EXPECT_NE(readme.find("\n" + heading + "\n"), std::string::npos) << heading;
      ++headings;
    } else if (!line.empty() && line[0] != '.' && line[0] != '\'' && line.find('\\') == std::string::npos) {
      EXPECT_NE(text.find(collapsed(line)), std::string::npos) << line;
      ++lines;
    }
  }
  EXPECT_GT(headings, 10);
  EXPECT_GT(lines, 300);
}

TEST(ReadMe, IsInstalledWithTheManual) {
  const fs::path prefix = fs::temp_directory_path() / ("lunafin-install-" + std::to_string(getpid()));
  fs::remove_all(prefix);
  const std::string cmd = std::string("'") + LUNAFIN_CMAKE + "' --install '" + LUNAFIN_BINARY_DIR + "' --prefix '" +
                          prefix.string() + "' > /dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  EXPECT_EQ(slurp(prefix / "share/man/man1/lunafin.1"), slurp(MANUAL));
  EXPECT_EQ(slurp(prefix / "share/doc/lunafin/READ.ME"), slurp(README));
  fs::remove_all(prefix);
}

}  // namespace
