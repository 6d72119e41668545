# The window front end: SDL2 (Debian's libsdl2-dev) for the window, input and
# sound; Xlib (libx11-dev) to keep the run when the X display goes away.
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11>=1.7)
target_link_libraries(${LF_TARGET} PUBLIC PkgConfig::SDL2 PkgConfig::X11)
