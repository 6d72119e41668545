#include "cli/output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

std::string describe(const std::string& path, int error) { return path + ": " + std::strerror(error); }

// A new file beside the target, removed unless it was renamed over it.
struct Temporary {
  std::string path;
  int fd = -1;
  explicit Temporary(const std::string& target) : path(target + ".XXXXXX") {
    fd = mkstemp(path.data());
    if (fd < 0) path.clear();
  }
  ~Temporary() {
    if (fd >= 0) close(fd);
    if (!path.empty()) unlink(path.c_str());
  }
  Temporary(const Temporary&) = delete;
  Temporary& operator=(const Temporary&) = delete;
};

bool write_all(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

// The mode a newly created file gets.
mode_t new_file_mode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

bool replace_with(Temporary& tmp, const std::string& path, std::string& reason) {
  if (fchmod(tmp.fd, new_file_mode()) != 0 || fsync(tmp.fd) != 0) {
    reason = describe(path, errno);
    return false;
  }
  const int fd = tmp.fd;
  tmp.fd = -1;
  if (close(fd) != 0) {
    reason = describe(path, errno);
    return false;
  }
  if (std::rename(tmp.path.c_str(), path.c_str()) != 0) {
    reason = describe(path, errno);
    return false;
  }
  tmp.path.clear();
  return true;
}

bool open_temporary(Temporary& tmp, const std::string& path, std::string& reason) {
  if (tmp.fd >= 0) return true;
  const int error = errno;
  struct stat st {};
  const std::string dir = path.find('/') == std::string::npos ? "." : path.substr(0, path.rfind('/') + 1);
  if (stat(dir.c_str(), &st) != 0) reason = path + ": no such directory";
  else reason = describe(path, error);
  return false;
}

}  // namespace

bool cli_write_output(const std::string& path, const std::string& bytes, std::string& reason) {
  if (path.empty() || path == "-") {
    if (!write_all(STDOUT_FILENO, bytes)) {
      reason = describe("standard output", errno);
      return false;
    }
    return true;
  }
  Temporary tmp(path);
  if (!open_temporary(tmp, path, reason)) return false;
  if (!write_all(tmp.fd, bytes)) {
    reason = describe(path, errno);
    return false;
  }
  return replace_with(tmp, path, reason);
}

bool cli_write_file_with(const std::string& path, const std::function<bool(const std::string&)>& write,
                         std::string& reason) {
  Temporary tmp(path);
  if (!open_temporary(tmp, path, reason)) return false;
  errno = 0;
  if (!write(tmp.path)) {
    reason = describe(path, errno ? errno : EIO);
    return false;
  }
  return replace_with(tmp, path, reason);
}
