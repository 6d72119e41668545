// The entry point of the window module (window_module.h).
#include "frontend/window/window_module.h"

#include <cstdio>
#include <exception>
#include <memory>

#include "frontend/window/window.h"

namespace {
void say(const WindowModuleRequest* request, const char* what) {
  if (request->error && request->error_size) std::snprintf(request->error, request->error_size, "%s", what);
}
}  // namespace

extern "C" PcFrontend* lunafin_window_open(const WindowModuleRequest* request) {
  if (std::string(request->build) != WINDOW_MODULE_BUILD) {
    say(request, ("the window front end is of another build (" + std::string(WINDOW_MODULE_BUILD) +
                  "; the program is " + request->build + ")")
                     .c_str());
    return nullptr;
  }
  try {
    auto fe = std::make_unique<WindowFrontend>();
    if (request->graphics_caption) fe->set_graphics_caption(request->graphics_caption);
    fe->set_display_mode(request->display_mode);
    return fe.release();
  } catch (const std::exception& e) {
    say(request, e.what());
    return nullptr;
  }
}
