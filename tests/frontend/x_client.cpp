#include "x_client.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>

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

double x_colour_share(const std::string& display, unsigned long window, unsigned colour, double top, double bottom) {
  Connection c(display);
  XWindowAttributes a;
  if (!c.d || !XGetWindowAttributes(c.d, window, &a) || a.map_state != IsViewable || a.width <= 0) return -1;
  const int y0 = int(a.height * top), rows = std::max(1, int(a.height * bottom) - y0);
  XImage* img = XGetImage(c.d, window, 0, y0, unsigned(a.width), unsigned(rows), AllPlanes, ZPixmap);
  if (!img) return -1;
  long same = 0;
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < a.width; ++x) same += (XGetPixel(img, x, y) & 0xFFFFFF) == colour;
  XDestroyImage(img);
  return double(same) / (double(a.width) * double(rows));
}
