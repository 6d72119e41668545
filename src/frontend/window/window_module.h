// The window front end as a module of its own, lunafin-window.so: the program
// loads it (dlopen) for --window only, so that it neither links nor loads SDL2
// otherwise. Module and program come from one build with one compiler, so
// what crosses is C++ as both compiled it: the platform's PcFrontend, drawing
// the program's own PC (the program exports the platform's symbols to the
// module). The entry point has C linkage so dlsym finds it by a plain name;
// it throws nothing, an error comes back as text.
#pragma once
#include <cstddef>
#include <functional>
#include <string>

class PcFrontend;

// The module's file name, and the name of its entry point.
inline constexpr char WINDOW_MODULE_FILE[] = "lunafin-window.so";
inline constexpr char WINDOW_MODULE_ENTRY[] = "lunafin_window_open";

struct WindowModuleRequest {
  // The build both sides must come from (WINDOW_MODULE_BUILD); first, so a
  // module of another build still reads it where this one put it.
  const char* build;
  int display_mode;                               // the chart's graphics mode: 0 CGA, 1 EGA, 2 VGA, -1 the front end's
  std::function<std::string()> graphics_caption;  // what the title adds while graphics are on; may be empty
  char* error;                                    // why the window did not open, for the caller to print
  size_t error_size;
};

// Opens the window (WindowFrontend) as asked; null with the reason in
// request->error when it cannot: another build, no display, SDL failing.
// The caller owns the front end and deletes it.
using WindowModuleOpen = PcFrontend*(const WindowModuleRequest* request);
extern "C" WindowModuleOpen lunafin_window_open;

// The compiler and the program's version: a module is only taken from the
// build it came with.
#ifndef LUNAFIN_VERSION
#define LUNAFIN_VERSION "unknown"
#endif
inline constexpr char WINDOW_MODULE_BUILD[] = LUNAFIN_VERSION " " __VERSION__;
