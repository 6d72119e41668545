// ./run builds in the repository but starts the program where it was typed:
// the script runs against a stand-in repository whose set-up does nothing
// and whose program notes the directory it started in and its arguments.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

TEST(RunScript, StartsTheProgramInTheCallersDirectory) {
  char tmpl[] = "/tmp/lunafin-run-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const fs::path root = tmpl, repo = root / "repo with space", caller = root / "home";
  fs::create_directories(repo / "scripts");
  fs::create_directories(repo / "build");
  fs::create_directories(caller);
  fs::copy_file(fs::path(LUNAFIN_SOURCE_DIR) / "run", repo / "run");
  std::ofstream(repo / "scripts" / "setup.sh")
      << "lf_setup() { :; }\nlf_build() { pwd > \"" << (root / "built_in").string() << "\"; }\n";
  std::ofstream(repo / "build" / "lunafin") << "#!/bin/sh\npwd > \"" << (root / "ran_in").string()
                                            << "\"\necho \"$@\" > \"" << (root / "args").string() << "\"\n";
  fs::permissions(repo / "build" / "lunafin", fs::perms::owner_all, fs::perm_options::add);
  const std::string cmd = "cd '" + caller.string() + "' && '" + (repo / "run").string() + "' --display ega";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  auto line = [](const fs::path& p) {
    std::ifstream in(p);
    std::string s;
    std::getline(in, s);
    return s;
  };
  EXPECT_EQ(line(root / "ran_in"), caller.string());
  EXPECT_EQ(line(root / "built_in"), repo.string());
  EXPECT_EQ(line(root / "args"), "--display ega");
  fs::remove_all(root);
}
