// Files of a test: reading one whole, and a scratch directory that is gone
// when the test ends.
#pragma once
#include <filesystem>
#include <string>

// The file's bytes, or "" when it cannot be read.
std::string read_file(const std::filesystem::path& path);

// A fresh directory /tmp/lunafin-<name>-XXXXXX, removed with all it holds
// (its permissions given back first) when the object goes. With `enter` it is
// the current directory meanwhile, and the one before comes back at the end.
// Throws when no directory can be made.
class ScratchDir {
 public:
  explicit ScratchDir(const std::string& name, bool enter = true);
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_, previous_;
  bool entered_;
};
