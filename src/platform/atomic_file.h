// Files replaced whole or not at all: what is written goes to a new file
// beside the target, which takes the target's name only once it is complete
// and on disk. A reader sees the old file or the new one, never a part.
//
// Which targets may be replaced this way (links, devices, files the user
// may not write) is the caller's to decide: a device or a FIFO must be
// written in place, since a rename would put a plain file where it was.
#pragma once
#include <sys/types.h>

#include <cstddef>
#include <string>

// The mode a newly created file gets: 0666 less the process's umask.
mode_t pc_new_file_mode();

// The file a path stands for: the path itself, or the final target of the
// symbolic links it names, resolved link by link (a relative link from the
// link's directory; a dangling link gives the missing file it points to).
// Empty for a loop of links.
std::string pc_link_target(const std::string& path);

// The directory a path's file is in: "." for a bare name, "/" for a name
// in the root.
std::string pc_directory_of(const std::string& path);

// Writes every byte, again after an interrupted write. False with errno
// set when the descriptor took fewer (EIO when it took nothing without an
// error of its own).
bool pc_write_all(int fd, const void* data, size_t size);

// One replacement of a file. The temporary is named by the caller's prefix
// (by default the target's path and ".") and six letters or digits, so
// that a run can recognise the temporaries a killed run left (see
// stale_files.h); it must lie in the target's directory, as a rename does
// not cross file systems. Destroying the object before commit removes the
// temporary: nothing stays behind.
class PcAtomicFile {
 public:
  PcAtomicFile() = default;
  ~PcAtomicFile() { discard(); }
  PcAtomicFile(const PcAtomicFile&) = delete;
  PcAtomicFile& operator=(const PcAtomicFile&) = delete;

  // Creates the temporary with the given mode (not masked again). False
  // with errno set when it cannot be created or given the mode.
  bool create(const std::string& target, mode_t mode, const std::string& temp_prefix = {});
  bool is_open() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  // The temporary's path while it has one.
  const std::string& temp_path() const { return temp_path_; }
  const std::string& target() const { return target_; }

  bool write(const void* data, size_t size) { return pc_write_all(fd_, data, size); }
  bool write(const std::string& bytes) { return write(bytes.data(), bytes.size()); }

  // Flushes the temporary to disk, closes it and renames it over the
  // target, then flushes the directory so that the rename lasts too. False
  // with errno of the step that failed; the target is then as it was and the
  // temporary gone.
  bool commit();
  // Removes the temporary's name at once, keeping the descriptor open: the
  // file lives on, readable through fd(), until the object ends. For a file
  // that is only a buffer on its way elsewhere.
  void unlink_now();
  // Closes and removes the temporary; the target stays as it was.
  void discard();

 private:
  int fd_ = -1;
  std::string target_, temp_path_;
};
