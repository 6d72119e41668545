# The place table is generated at build time from the committed data files
# and embedded whole into the program's read-only data (embed.cpp).
add_executable(gen_atlas ${CMAKE_SOURCE_DIR}/data/gen_atlas.cpp ${CMAKE_SOURCE_DIR}/src/atlas/fold.cpp)
target_include_directories(gen_atlas PRIVATE ${CMAKE_SOURCE_DIR}/src)

set(lf_atlas_bin ${CMAKE_BINARY_DIR}/generated/atlas/atlas.bin)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/generated/atlas)
set(lf_atlas_inputs
  ${CMAKE_SOURCE_DIR}/data/us-places.tsv ${CMAKE_SOURCE_DIR}/data/us-zones.tsv
  ${CMAKE_SOURCE_DIR}/data/world-cities.tsv ${CMAKE_SOURCE_DIR}/data/gazetteer.tsv)
add_custom_command(
  OUTPUT ${lf_atlas_bin}
  COMMAND gen_atlas ${lf_atlas_inputs} ${lf_atlas_bin}
  DEPENDS gen_atlas ${lf_atlas_inputs}
  COMMENT "Packing the place table"
  VERBATIM)
add_custom_target(lf_atlas_table DEPENDS ${lf_atlas_bin})
add_dependencies(${LF_TARGET} lf_atlas_table)
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/atlas/embed.cpp PROPERTIES
  OBJECT_DEPENDS ${lf_atlas_bin}
  COMPILE_DEFINITIONS "LF_ATLAS_BLOB=\"${lf_atlas_bin}\"")
