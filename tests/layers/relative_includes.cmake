# Fails when a file under SRC includes a header by a path that climbs out of
# its folder ("../") or starts at the root: such an include is found beside
# the including file, whatever include path its library has, and so passes
# by the layers.
#   cmake -DSRC=<dir> -P relative_includes.cmake
file(GLOB_RECURSE files ${SRC}/*.h ${SRC}/*.cpp)
set(found "")
foreach(f IN LISTS files)
  file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<](\\.\\./|/)")
  foreach(line IN LISTS lines)
    file(RELATIVE_PATH rel ${SRC} ${f})
    string(APPEND found "  ${rel}: ${line}\n")
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "includes that pass by the layers:\n${found}")
endif()
