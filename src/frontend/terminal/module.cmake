# The terminal front end: terminfo and input through ncursesw, pictures through libchafa.
target_link_libraries(${LF_TARGET} PUBLIC PkgConfig::NCURSESW PkgConfig::CHAFA)
target_link_libraries(${LF_TARGET} PUBLIC PkgConfig::PNG)
