#include "x_client.h"

#include <X11/Xlib.h>

namespace {
struct Connection {
  explicit Connection(const std::string& display) : d(XOpenDisplay(display.c_str())) {}
  ~Connection() {
    if (d) XCloseDisplay(d);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  Display* d;
};
}  // namespace

unsigned long x_find_window(const std::string& display, const std::string& title) {
  Connection c(display);
  if (!c.d) return 0;
  Window root, parent, *children = nullptr, found = 0;
  unsigned n = 0;
  if (!XQueryTree(c.d, DefaultRootWindow(c.d), &root, &parent, &children, &n)) return 0;
  for (unsigned i = 0; i < n && !found; ++i) {
    char* name = nullptr;
    if (XFetchName(c.d, children[i], &name) && name && title == name) found = children[i];
    if (name) XFree(name);
  }
  if (children) XFree(children);
  return found;
}

bool x_kill_client(const std::string& display, unsigned long window) {
  Connection c(display);
  if (!c.d) return false;
  XKillClient(c.d, window);
  XSync(c.d, False);
  return true;
}

bool x_destroy_window(const std::string& display, unsigned long window) {
  Connection c(display);
  if (!c.d) return false;
  XDestroyWindow(c.d, window);
  XSync(c.d, False);
  return true;
}
