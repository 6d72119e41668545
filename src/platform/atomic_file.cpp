#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

mode_t pc_new_file_mode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

std::string pc_link_target(const std::string& path) {
  std::string p = path;
  for (int hops = 0; hops < 40; ++hops) {  // the kernel's own limit of links
    struct stat st {};
    if (lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
    std::string link(size_t(st.st_size) + 1 > 256 ? size_t(st.st_size) + 1 : 256, '\0');
    const ssize_t n = readlink(p.c_str(), link.data(), link.size());
    if (n < 0 || size_t(n) >= link.size()) return p;  // changed meanwhile: left to the open
    link.resize(size_t(n));
    const size_t slash = p.rfind('/');
    p = (!link.empty() && link[0] == '/') || slash == std::string::npos ? link : p.substr(0, slash + 1) + link;
  }
  return {};
}

std::string pc_directory_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool pc_write_all(int fd, const void* data, size_t size) {
  const char* bytes = static_cast<const char*>(data);
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd, bytes + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = EIO;  // took nothing: no error of its own to tell
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

bool PcAtomicFile::create(const std::string& target, mode_t mode, const std::string& temp_prefix) {
  discard();
  std::string path = (temp_prefix.empty() ? target + "." : temp_prefix) + "XXXXXX";
  const int fd = mkostemp(path.data(), O_CLOEXEC);
  if (fd < 0) return false;
  fd_ = fd;
  temp_path_ = path;
  target_ = target;
  if (fchmod(fd_, mode) != 0) {
    const int error = errno;
    discard();
    errno = error;
    return false;
  }
  return true;
}

bool PcAtomicFile::commit() {
  if (fd_ < 0 || temp_path_.empty()) {
    errno = EBADF;
    return false;
  }
  int error = 0;
  if (fsync(fd_) != 0) error = errno;
  const int fd = fd_;
  fd_ = -1;
  if (close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && std::rename(temp_path_.c_str(), target_.c_str()) != 0) error = errno;
  if (error != 0) {
    discard();
    errno = error;
    return false;
  }
  temp_path_.clear();  // it is the target now
  const int dir = open(pc_directory_of(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    fsync(dir);  // the data already is on disk; this makes the rename last
    close(dir);
  }
  return true;
}

void PcAtomicFile::unlink_now() {
  if (!temp_path_.empty()) unlink(temp_path_.c_str());
  temp_path_.clear();
}

void PcAtomicFile::discard() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  unlink_now();
}
