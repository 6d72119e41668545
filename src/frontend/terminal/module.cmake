# The terminal front end: terminfo through ncursesw; pictures are its own (sixel, PNG, symbols).
target_link_libraries(${LF_TARGET} PUBLIC PkgConfig::NCURSESW)
target_link_libraries(${LF_TARGET} PUBLIC PkgConfig::PNG)
