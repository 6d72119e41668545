# The gazetteer table is compiled in from the committed data/gazetteer.tsv.
# select_places (host tool) regenerates that table from the GNIS source rows:
#   ninja -C <build> regenerate_gazetteer
add_executable(gen_gazetteer ${CMAKE_SOURCE_DIR}/data/gen_gazetteer.cpp)
add_executable(select_places ${CMAKE_SOURCE_DIR}/data/select_places.cpp)

set(lf_gazetteer_cpp ${CMAKE_BINARY_DIR}/generated/places/gazetteer_data.cpp)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/generated/places)
add_custom_command(
  OUTPUT ${lf_gazetteer_cpp}
  COMMAND gen_gazetteer ${CMAKE_SOURCE_DIR}/data/gazetteer.tsv ${lf_gazetteer_cpp}
  DEPENDS gen_gazetteer ${CMAKE_SOURCE_DIR}/data/gazetteer.tsv
  COMMENT "Generating the gazetteer table"
  VERBATIM)
target_sources(${LF_TARGET} PRIVATE ${lf_gazetteer_cpp})

add_custom_target(regenerate_gazetteer
  COMMAND select_places ${CMAKE_SOURCE_DIR}/data/arkansas-places.tsv ${CMAKE_SOURCE_DIR}/data/gazetteer.tsv --report
  DEPENDS select_places
  COMMENT "Selecting data/gazetteer.tsv from data/arkansas-places.tsv"
  VERBATIM)

# The gazetteer and profile sources, which the profile fuzz target compiles
# with its coverage instrumentation.
set(LF_PLACES_DATA_SOURCES
  ${CMAKE_SOURCE_DIR}/src/places/gazetteer.cpp
  ${CMAKE_SOURCE_DIR}/src/places/profile.cpp
  CACHE INTERNAL "")
