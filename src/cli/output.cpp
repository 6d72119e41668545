#include "cli/output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/atomic_file.h"

namespace {

std::string describe(const std::string& path, int error) { return path + ": " + std::strerror(error); }

bool write_all(int fd, const std::string& bytes) { return pc_write_all(fd, bytes.data(), bytes.size()); }

// Where an output named by the user really goes. A name that stands for
// the program's own standard output or error (/dev/stdout, /dev/fd/2, or
// the very file they were redirected to) is written through that
// descriptor, as the shell opened it: a pipe stays a pipe and an appended
// file is appended to. Any other existing target that is not a regular file
// (a device such as /dev/null, a FIFO) is written in place, since renaming a
// file over it would replace the device itself. A regular file, or a name
// that does not exist yet, is replaced by a temporary renamed over it; a
// link is followed to its final target (dangling or not), so the link stays
// a link.
enum class Route { DESCRIPTOR, IN_PLACE, REPLACE };
struct OutputTarget {
  Route route = Route::REPLACE;
  int fd = -1;       // DESCRIPTOR: standard output or error
  std::string path;  // IN_PLACE: the name as given; REPLACE: the final target
  mode_t mode = 0;   // REPLACE: of the new file, the old file's or the default
};

// Standard output or error when the stat is the same file as it; -1 otherwise.
int standard_descriptor_of(const struct stat& st) {
  for (int fd : {STDOUT_FILENO, STDERR_FILENO}) {
    struct stat own {};
    if (fstat(fd, &own) == 0 && own.st_dev == st.st_dev && own.st_ino == st.st_ino) return fd;
  }
  return -1;
}

bool resolve_output(const std::string& named, OutputTarget& out, std::string& reason) {
  struct stat st {};
  const bool exists = stat(named.c_str(), &st) == 0;
  if (exists) {
    if (S_ISDIR(st.st_mode)) {
      reason = describe(named, EISDIR);
      return false;
    }
    out.fd = standard_descriptor_of(st);
    if (out.fd >= 0) {
      out.route = Route::DESCRIPTOR;
      return true;
    }
    if (!S_ISREG(st.st_mode)) {
      out.route = Route::IN_PLACE;
      out.path = named;  // opened by its name, so that the kernel follows its links
      return true;
    }
    out.mode = st.st_mode & 07777;
  } else {
    out.mode = pc_new_file_mode();
  }
  out.route = Route::REPLACE;
  out.path = pc_link_target(named);
  if (out.path.empty()) {
    reason = describe(named, ELOOP);
    return false;
  }
  // Renaming over a file needs only the directory's permission; like cp,
  // replace only an existing file the user may write to.
  if (exists && faccessat(AT_FDCWD, out.path.c_str(), W_OK, AT_EACCESS) != 0) {
    reason = describe(named, errno);
    return false;
  }
  return true;
}

// A temporary beside the path, with the mode the file is to have.
bool open_temporary(PcAtomicFile& tmp, const std::string& path, mode_t mode, std::string& reason) {
  if (tmp.create(path, mode)) return true;
  const int error = errno;
  struct stat st {};
  const std::string dir = path.find('/') == std::string::npos ? "." : path.substr(0, path.rfind('/') + 1);
  if (stat(dir.c_str(), &st) != 0)
    reason = path + ": no such directory";
  else
    reason = describe(path, error);
  return false;
}

// Copies what a temporary file holds to a descriptor.
bool copy_to(int from, int to, std::string& reason, const std::string& named) {
  if (lseek(from, 0, SEEK_SET) != 0) {
    reason = describe(named, errno);
    return false;
  }
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(from, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 || !pc_write_all(to, buffer, size_t(n))) {
      reason = describe(named, errno);
      return false;
    }
    if (n == 0) return true;
  }
}

bool same_file(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// A name that does not exist yet, as an absolute path with its links and
// dots resolved; empty when it cannot be.
std::string resolved_path(const std::string& name) {
  const std::string target = pc_link_target(name);
  if (target.empty()) return {};
  std::error_code error;
  const std::filesystem::path p = std::filesystem::weakly_canonical(std::filesystem::absolute(target, error), error);
  return error ? std::string() : p.lexically_normal().string();
}

}  // namespace

bool cli_output_is(const std::string& output, const std::string& guarded) {
  struct stat g {
  }, o{};
  const bool guarded_exists = stat(guarded.c_str(), &g) == 0;
  if (output.empty() || output == "-") return guarded_exists && fstat(STDOUT_FILENO, &o) == 0 && same_file(o, g);
  if (guarded_exists) return stat(output.c_str(), &o) == 0 && same_file(o, g);
  if (stat(output.c_str(), &o) == 0) return false;
  const std::string a = resolved_path(output);
  return !a.empty() && a == resolved_path(guarded);
}

struct CliOutputStream::State {
  OutputTarget target;
  std::string named;  // as the user gave it, for reasons
  int fd = -1;        // IN_PLACE: the descriptor opened on the name
  PcAtomicFile tmp;   // REPLACE
  ~State() {
    if (fd >= 0) close(fd);
  }
};

CliOutputStream::CliOutputStream() = default;
CliOutputStream::~CliOutputStream() = default;

bool CliOutputStream::open(const std::string& path, std::string& reason) {
  state_ = std::make_unique<State>();
  State& st = *state_;
  st.named = path;
  if (path.empty() || path == "-") {
    st.target.route = Route::DESCRIPTOR;
    st.target.fd = STDOUT_FILENO;
  } else if (!resolve_output(path, st.target, reason)) {
    state_.reset();
    return false;
  }
  bool ok = true;
  switch (st.target.route) {
    case Route::DESCRIPTOR: break;
    case Route::IN_PLACE:
      st.fd = ::open(st.target.path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
      if (st.fd < 0) {
        reason = describe(st.target.path, errno);
        ok = false;
      }
      break;
    case Route::REPLACE: ok = open_temporary(st.tmp, st.target.path, st.target.mode, reason); break;
  }
  if (!ok) state_.reset();
  return ok;
}

bool CliOutputStream::write(const std::string& bytes, std::string& reason) {
  if (!state_) {
    reason = "an output that is not open";
    return false;
  }
  State& st = *state_;
  switch (st.target.route) {
    case Route::DESCRIPTOR:
      if (write_all(st.target.fd, bytes)) return true;
      reason = describe(st.target.fd == STDOUT_FILENO ? "standard output" : "standard error", errno);
      break;
    case Route::IN_PLACE:
      if (write_all(st.fd, bytes)) return true;
      reason = describe(st.target.path, errno);
      break;
    case Route::REPLACE:
      if (st.tmp.write(bytes)) return true;
      reason = describe(st.named, errno);
      break;
  }
  state_.reset();  // a file keeps what it held; the temporary goes
  return false;
}

bool CliOutputStream::finish(std::string& reason) {
  if (!state_) {
    reason = "an output that is not open";
    return false;
  }
  const std::unique_ptr<State> st = std::move(state_);
  switch (st->target.route) {
    case Route::DESCRIPTOR: return true;
    case Route::IN_PLACE: {
      const int fd = st->fd;
      st->fd = -1;
      if (close(fd) == 0) return true;
      reason = describe(st->target.path, errno);
      return false;
    }
    case Route::REPLACE:
      if (st->tmp.commit()) return true;
      reason = describe(st->named, errno);
      return false;
  }
  return false;
}

bool cli_write_output(const std::string& path, const std::string& bytes, std::string& reason) {
  CliOutputStream out;
  return out.open(path, reason) && out.write(bytes, reason) && out.finish(reason);
}

bool cli_write_file_with(const std::string& path, const std::function<bool(const std::string&)>& write,
                         std::string& reason) {
  OutputTarget target;
  if (!resolve_output(path, target, reason)) return false;
  errno = 0;
  if (target.route == Route::IN_PLACE) {
    if (write(target.path)) return true;
    reason = describe(path, errno ? errno : EIO);
    return false;
  }
  // Standard output or error gets the file whole once it is written, in
  // the directory for temporary files.
  std::error_code ignored;
  const std::string beside = target.route == Route::DESCRIPTOR
                                 ? (std::filesystem::temp_directory_path(ignored) / "lunafin").string()
                                 : target.path;
  PcAtomicFile tmp;
  if (!open_temporary(tmp, beside, target.route == Route::DESCRIPTOR ? 0600 : target.mode, reason)) return false;
  errno = 0;
  if (!write(tmp.temp_path())) {
    reason = describe(path, errno ? errno : EIO);
    return false;
  }
  if (target.route == Route::DESCRIPTOR) {
    // Gone from the directory before the copy, which a reader that stops
    // early ends by SIGPIPE: the open descriptor still reads it.
    tmp.unlink_now();
    return copy_to(tmp.fd(), target.fd, reason, path);
  }
  if (!tmp.commit()) {
    reason = describe(path, errno);
    return false;
  }
  return true;
}
