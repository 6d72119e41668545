// A printer output that takes nothing: a FIFO whose reader is the test
// itself and never reads, filled to the brim. Removed when it goes.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

struct StalledFifo {
  std::string path;
  int fd = -1;
  explicit StalledFifo(const std::string& p = "lp.fifo") : path(p) {
    EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
    fd = open(path.c_str(), O_RDWR | O_NONBLOCK);
    EXPECT_GE(fd, 0);
    const std::string block(4096, 'f');
    while (write(fd, block.data(), block.size()) > 0) {
    }
  }
  ~StalledFifo() {
    if (fd >= 0) close(fd);
    std::remove(path.c_str());
  }
  StalledFifo(const StalledFifo&) = delete;
  StalledFifo& operator=(const StalledFifo&) = delete;
  // Everything in the FIFO so far, the filler first.
  std::string drain() const {
    std::string got;
    char buf[4096];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0) got.append(buf, size_t(n));
    return got;
  }
};
