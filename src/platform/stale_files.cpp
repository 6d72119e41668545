#include "platform/stale_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <memory>

bool pc_mkstemp_tail(const char* tail) {
  if (std::strlen(tail) != 6) return false;
  for (int i = 0; i < 6; ++i) {
    const char c = tail[i];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

void pc_remove_stale_files(int dir_fd, const std::function<bool(const char* name)>& is_ours) {
  // A directory stream of its own, which closes it; dir_fd stays the caller's.
  int fd = dup(dir_fd);
  if (fd < 0) return;
  std::unique_ptr<DIR, int (*)(DIR*)> dir(fdopendir(fd), closedir);
  if (!dir) {
    close(fd);
    return;
  }
  rewinddir(dir.get());
  while (const dirent* e = readdir(dir.get())) {
    if (!is_ours(e->d_name)) continue;
    struct stat st {};
    if (fstatat(dirfd(dir.get()), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
        st.st_uid == geteuid() && st.st_nlink == 1)
      unlinkat(dirfd(dir.get()), e->d_name, 0);
  }
}
