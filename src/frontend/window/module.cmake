# The window front end: SDL2 (Debian's libsdl2-dev) for the window, input and sound.
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
target_link_libraries(${LF_TARGET} PUBLIC PkgConfig::SDL2)
