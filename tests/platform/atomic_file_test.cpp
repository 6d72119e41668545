// A file replaced whole or not at all: what the target holds at every step,
// the new file's mode, and that no temporary outlives the writer.
#include "platform/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/files.h"

namespace fs = std::filesystem;

namespace {

void write_text(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::vector<std::string> names_in(const fs::path& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

mode_t mode_of(const fs::path& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : mode_t(-1);
}

// Sets the umask for one test.
struct UmaskGuard {
  mode_t old;
  explicit UmaskGuard(mode_t mask) : old(umask(mask)) {}
  ~UmaskGuard() { umask(old); }
};

TEST(AtomicFile, TargetKeepsItsOldBytesUntilTheCommit) {
  ScratchDir dir("atomic");
  write_text("out", "old");
  std::ifstream reader("out");  // a reader of the old file keeps it after the rename
  {
    PcAtomicFile file;
    ASSERT_TRUE(file.create("out", 0640, ".out."));
    EXPECT_EQ(file.temp_path().rfind(".out.", 0), 0u) << file.temp_path();
    EXPECT_EQ(file.temp_path().size(), std::string(".out.").size() + 6);
    ASSERT_TRUE(file.write(std::string("new bytes")));
    EXPECT_EQ(read_file("out"), "old");
    EXPECT_EQ(read_file(file.temp_path()), "new bytes");
    ASSERT_TRUE(file.commit());
    EXPECT_TRUE(file.temp_path().empty());
  }
  EXPECT_EQ(read_file("out"), "new bytes");
  EXPECT_EQ(mode_of("out"), mode_t(0640));
  std::string seen;
  std::getline(reader, seen);
  EXPECT_EQ(seen, "old");
  EXPECT_EQ(names_in("."), std::vector<std::string>{"out"});
}

TEST(AtomicFile, WriterGoneOrDiscardedLeavesTheTargetAndNoTemporary) {
  ScratchDir dir("atomic");
  write_text("kept", "old");
  {
    PcAtomicFile file;
    ASSERT_TRUE(file.create("kept", 0644));
    ASSERT_TRUE(file.write(std::string("half")));
  }
  EXPECT_EQ(names_in("."), std::vector<std::string>{"kept"});
  PcAtomicFile file;
  ASSERT_TRUE(file.create("new", 0644));
  file.discard();
  EXPECT_FALSE(file.is_open());
  EXPECT_FALSE(file.commit());
  EXPECT_EQ(errno, EBADF);
  EXPECT_EQ(names_in("."), std::vector<std::string>{"kept"});
  EXPECT_EQ(read_file("kept"), "old");
}

TEST(AtomicFile, RenameThatFailsGivesItsErrorAndLeavesNoTemporary) {
  ScratchDir dir("atomic");
  fs::create_directory("dir");
  write_text("dir/inside", "x");
  PcAtomicFile file;
  ASSERT_TRUE(file.create("dir", 0644, "t."));
  ASSERT_TRUE(file.write(std::string("bytes")));
  EXPECT_FALSE(file.commit());
  EXPECT_EQ(errno, EISDIR);
  EXPECT_TRUE(fs::is_directory("dir"));
  EXPECT_EQ(names_in("."), std::vector<std::string>{"dir"});
}

TEST(AtomicFile, TemporaryThatCannotBeMadeIsRefusedWithItsError) {
  ScratchDir dir("atomic");
  PcAtomicFile file;
  EXPECT_FALSE(file.create("missing/out", 0644));
  EXPECT_EQ(errno, ENOENT);
  EXPECT_FALSE(file.is_open());
}

TEST(AtomicFile, NewFileModeIsTheUmaskApplied) {
  for (mode_t mask : {mode_t(022), mode_t(077), mode_t(0)}) {
    UmaskGuard guard(mask);
    EXPECT_EQ(pc_new_file_mode(), 0666 & ~mask) << std::oct << mask;
    EXPECT_EQ(umask(mask), mask) << "the umask is left as it was";
  }
}

TEST(AtomicFile, UnlinkedTemporaryIsStillReadThroughItsDescriptor) {
  ScratchDir dir("atomic");
  PcAtomicFile file;
  ASSERT_TRUE(file.create("buffer", 0600));
  ASSERT_TRUE(file.write(std::string("kept")));
  file.unlink_now();
  EXPECT_TRUE(names_in(".").empty());
  char got[4] = {};
  ASSERT_EQ(pread(file.fd(), got, sizeof got, 0), 4);
  EXPECT_EQ(std::string(got, 4), "kept");
}

TEST(AtomicFile, DirectoryOfAPath) {
  const std::pair<const char*, const char*> cases[] = {
      {"name", "."}, {"/name", "/"}, {"a/b", "a"}, {"/a/b/c", "/a/b"}, {"./x", "."}};
  for (const auto& [path, dir] : cases) EXPECT_EQ(pc_directory_of(path), dir) << path;
}

}  // namespace
