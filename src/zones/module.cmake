# The zones read the system's zoneinfo files through libcctz (Debian
# libcctz-dev, which ships no pkg-config file).
find_library(LF_CCTZ_LIBRARY cctz REQUIRED)
find_path(LF_CCTZ_INCLUDE cctz/time_zone.h REQUIRED)
target_include_directories(${LF_TARGET} PRIVATE ${LF_CCTZ_INCLUDE})
target_link_libraries(${LF_TARGET} PUBLIC ${LF_CCTZ_LIBRARY})
