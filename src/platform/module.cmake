# Fonts of the graphics library, embedded at build time from the system's
# console fonts (console-setup-linux) and Hershey fonts (hershey-fonts-data).
set(lf_consolefonts /usr/share/consolefonts)
set(lf_hershey /usr/share/hershey-fonts)
# Bitmap fonts in order of preference: a code point comes from the first
# that draws it as its own character (not only as a stand-in for another).
# FullCyrSlav has the double-line box drawing pieces, Uni2 the remaining
# Latin-1 letters, Arabic the left and right pointers.
set(lf_bitmap_fonts FullCyrSlav-VGA8 Uni2-VGA8 Arabic-VGA8)
# Triplex, sans serif, small.
set(lf_stroke_fonts ${lf_hershey}/timesr.jhf ${lf_hershey}/futural.jhf ${lf_hershey}/rowmans.jhf)
foreach(f IN LISTS lf_stroke_fonts)
  if(NOT EXISTS ${f})
    message(FATAL_ERROR "${f} is missing: install the Debian package hershey-fonts-data")
  endif()
endforeach()

set(lf_gen ${CMAKE_BINARY_DIR}/generated)
# lf_unpack_psfs(<out var> <font> ...): the console fonts unpacked into the
# build tree; <out var> lists the .psf files.
function(lf_unpack_psfs out)
  set(files)
  foreach(f IN LISTS ARGN)
    set(gz ${lf_consolefonts}/${f}.psf.gz)
    if(NOT EXISTS ${gz})
      message(FATAL_ERROR "${gz} is missing: install the Debian package console-setup-linux")
    endif()
    add_custom_command(OUTPUT ${lf_gen}/${f}.psf
      COMMAND sh -c "gzip -dc \"$1\" > \"$2\"" sh ${gz} ${lf_gen}/${f}.psf
      DEPENDS ${gz} VERBATIM)
    list(APPEND files ${lf_gen}/${f}.psf)
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()
lf_unpack_psfs(lf_psfs ${lf_bitmap_fonts})

add_executable(lf_fontgen ${CMAKE_SOURCE_DIR}/tools/fontgen/fontgen.cpp ${CMAKE_SOURCE_DIR}/src/platform/cp437.cpp)
target_include_directories(lf_fontgen PRIVATE ${CMAKE_BINARY_DIR}/include/platform)
add_custom_command(OUTPUT ${lf_gen}/graphics_font_data.cpp
  COMMAND lf_fontgen ${lf_gen}/graphics_font_data.cpp ${lf_psfs} -- ${lf_stroke_fonts}
  DEPENDS lf_fontgen ${lf_psfs} ${lf_stroke_fonts} VERBATIM)
target_sources(${LF_TARGET} PRIVATE ${lf_gen}/graphics_font_data.cpp)

# The VGA's 8 x 16 text-mode font, for front ends that draw the text page as
# pixels. Greek comes first: the code page's Greek letters are drawn as Greek
# there, while other console fonts share those glyphs with look-alikes.
set(lf_text_fonts Greek-VGA16 FullCyrSlav-VGA16 Uni2-VGA16 Arabic-VGA16)
lf_unpack_psfs(lf_text_psfs ${lf_text_fonts})
add_custom_command(OUTPUT ${lf_gen}/text_font_data.cpp
  COMMAND lf_fontgen --text16 ${lf_gen}/text_font_data.cpp ${lf_text_psfs}
  DEPENDS lf_fontgen ${lf_text_psfs} VERBATIM)
target_sources(${LF_TARGET} PRIVATE ${lf_gen}/text_font_data.cpp)
