# One static library per subsystem folder under src/. Sources are globbed so that a
# new file joins its subsystem without touching the build. Dependencies point
# downwards only (shell -> pay/tax -> editor/widgets/sound -> display/font -> platform);
# pay and tax call each other (the calculation flow shows the sheet, the sheet reads
# the record), which CMake allows for static libraries.

function(paycalc_subsystem name)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${name}/*.cpp)
  foreach(pattern IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${pattern}")
  endforeach()
  if(NOT sources)
    set(sources ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(paycalc_${name} STATIC ${sources})
  target_include_directories(paycalc_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(paycalc_${name} PUBLIC ${ARG_DEPS})
endfunction()

paycalc_subsystem(platform EXCLUDE "sdl_[^/]*\\.cpp$" DEPS PkgConfig::CAIRO ZLIB::ZLIB)
paycalc_subsystem(font DEPS paycalc_platform)
paycalc_subsystem(display DEPS paycalc_font paycalc_platform)
paycalc_subsystem(sound DEPS paycalc_platform)
paycalc_subsystem(widgets DEPS paycalc_display paycalc_sound)
paycalc_subsystem(editor DEPS paycalc_display paycalc_sound paycalc_widgets)
paycalc_subsystem(pay DEPS paycalc_editor paycalc_widgets paycalc_display paycalc_sound)
paycalc_subsystem(tax DEPS paycalc_pay paycalc_display paycalc_widgets)
target_link_libraries(paycalc_pay PUBLIC paycalc_tax)
paycalc_subsystem(shell DEPS paycalc_pay paycalc_tax paycalc_widgets paycalc_sound paycalc_editor)

# The SDL window host: the only code that includes SDL headers.
if(PAYCALC_SDL)
  file(GLOB sdl_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/platform/sdl_*.cpp)
  add_library(paycalc_sdl STATIC ${sdl_sources})
  target_link_libraries(paycalc_sdl PUBLIC paycalc_platform PkgConfig::SDL2)
endif()
