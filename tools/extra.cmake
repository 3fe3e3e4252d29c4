# The program font is compiled from its pictures at build time: font_compile checks
# the cell rules and writes the step table that src/font/glyph_table.cpp includes.
add_executable(font_compile ${CMAKE_CURRENT_SOURCE_DIR}/font_compile/font_compile.cpp)
target_include_directories(font_compile PRIVATE ${PROJECT_SOURCE_DIR}/src)  # the cell rules

# Another picture file can be compiled in instead, to measure a redrawing before it is
# committed (tests/legibility/measure.sh --glyphs FILE).
set(PAYCALC_GLYPHS ${PROJECT_SOURCE_DIR}/assets/font/glyphs.txt CACHE FILEPATH "The program font's pictures")
set(glyph_source ${PAYCALC_GLYPHS})
set(glyph_dir ${PROJECT_BINARY_DIR}/generated/font)
set(glyph_output ${glyph_dir}/glyph_steps.inc)
add_custom_command(
  OUTPUT ${glyph_output}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${glyph_dir}
  COMMAND font_compile ${glyph_source} ${glyph_output}
  DEPENDS font_compile ${glyph_source}
  COMMENT "Compiling the program font's pictures"
  VERBATIM)
add_custom_target(font_glyphs DEPENDS ${glyph_output})
add_dependencies(paycalc_font font_glyphs)
target_include_directories(paycalc_font PRIVATE ${PROJECT_BINARY_DIR}/generated)

# The picture file's encoder: used by make_logo and by the picture file's tests.
add_library(paycalc_picture_encode STATIC ${CMAKE_CURRENT_SOURCE_DIR}/picture_encode/picture_encode.cpp)
target_include_directories(paycalc_picture_encode PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(paycalc_picture_encode PUBLIC paycalc_widgets)
target_link_libraries(make_logo PRIVATE paycalc_picture_encode)
