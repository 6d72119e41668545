#include "cli/output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "places/profile.h"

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

bool replace_with(Temporary& tmp, const std::string& path, mode_t mode, std::string& reason) {
  if (fchmod(tmp.fd, mode) != 0 || fsync(tmp.fd) != 0) {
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

// Where an output named by the user really goes. A link is followed to its
// final target (dangling or not), so the link stays a link; an existing
// target that is not a regular file (a device such as /dev/null or
// /dev/stdout, a FIFO) is written in place, since renaming a file over it
// would replace the device itself.
struct OutputTarget {
  std::string path;   // the final target
  bool in_place = false;
  mode_t mode = 0;    // of the new file: the old file's, or the default
};

bool resolve_output(const std::string& named, OutputTarget& out, std::string& reason) {
  out.path = profile_target(named.c_str());
  if (out.path.empty()) {
    reason = describe(named, ELOOP);
    return false;
  }
  struct stat st {};
  if (stat(out.path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) {
      reason = describe(named, EISDIR);
      return false;
    }
    out.in_place = !S_ISREG(st.st_mode);
    out.mode = st.st_mode & 07777;
  } else {
    out.mode = new_file_mode();
  }
  return true;
}

bool write_in_place(const std::string& path, const std::string& bytes, std::string& reason) {
  const int fd = open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    reason = describe(path, errno);
    return false;
  }
  bool ok = write_all(fd, bytes);
  const int error = errno;
  if (close(fd) != 0 && ok) {
    reason = describe(path, errno);
    return false;
  }
  if (!ok) reason = describe(path, error);
  return ok;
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
  OutputTarget target;
  if (!resolve_output(path, target, reason)) return false;
  if (target.in_place) return write_in_place(target.path, bytes, reason);
  Temporary tmp(target.path);
  if (!open_temporary(tmp, target.path, reason)) return false;
  if (!write_all(tmp.fd, bytes)) {
    reason = describe(path, errno);
    return false;
  }
  return replace_with(tmp, target.path, target.mode, reason);
}

bool cli_write_file_with(const std::string& path, const std::function<bool(const std::string&)>& write,
                         std::string& reason) {
  OutputTarget target;
  if (!resolve_output(path, target, reason)) return false;
  errno = 0;
  if (target.in_place) {
    if (write(target.path)) return true;
    reason = describe(path, errno ? errno : EIO);
    return false;
  }
  Temporary tmp(target.path);
  if (!open_temporary(tmp, target.path, reason)) return false;
  errno = 0;
  if (!write(tmp.path)) {
    reason = describe(path, errno ? errno : EIO);
    return false;
  }
  return replace_with(tmp, target.path, target.mode, reason);
}
