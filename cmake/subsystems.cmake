# One static library per subsystem folder under src/. Sources are globbed so that a
# new file joins its subsystem without touching the build. Dependencies point
# downwards only, with no loop between folders:
#   shell, batch -> tax -> pay -> editor, widgets, sound -> display, font -> platform
#   -> print, graphics, keys
# and common (Amount, Edition, ShortText, the calendar, the settings text) under all
# of them. The allowed includes between folders are listed in cmake/layering.cmake
# and checked by a test.

function(paycalc_subsystem name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${name}/*.cpp)
  if(NOT sources)
    set(sources ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  string(REPLACE "/" "_" target ${name})
  add_library(paycalc_${target} STATIC ${sources})
  target_include_directories(paycalc_${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(paycalc_${target} PUBLIC ${ARG_DEPS})
  # Code above the platform is compiled with the names it must not call poisoned.
  if(NOT name MATCHES "^platform")
    target_compile_options(paycalc_${target} PRIVATE
      -include ${PROJECT_SOURCE_DIR}/cmake/seam_guard.h)
  endif()
endfunction()

paycalc_subsystem(common)
# The page printer: ESC/P interpreter, page raster, PDF and PNG encoders. Pure code
# on the standard library and zlib, under the platform.
paycalc_subsystem(print DEPS ZLIB::ZLIB)
# The indexed-colour screen and its drawing, and what a window or a page shows of it.
paycalc_subsystem(graphics)
# The PC keyboard: keystrokes, physical keys, what each gives and where it sits.
paycalc_subsystem(keys)
# The platform interface (host, clocks, files, threads) and its hosts and printers,
# one library per service.
paycalc_subsystem(platform DEPS paycalc_common paycalc_print paycalc_graphics paycalc_keys)
paycalc_subsystem(platform/headless DEPS paycalc_platform)
paycalc_subsystem(platform/printer DEPS paycalc_platform PkgConfig::CAIRO)
# Workbooks (.xlsx, .ods) in and out: zip archives through minizip (it needs nothing
# but zlib, so the programs start in as little memory as before), XML read through
# expat; both kinds are written as their XML parts.
# (Linked by name and included as <minizip/...>: its own include folder would hide
# libzip's zip.h from the tests.)
find_library(MINIZIP_LIBRARY minizip REQUIRED)
pkg_check_modules(EXPAT REQUIRED IMPORTED_TARGET expat)
paycalc_subsystem(platform/spreadsheet DEPS paycalc_common ${MINIZIP_LIBRARY} PkgConfig::EXPAT)
# The tests and fuzzers make their archives with another library, libzip.
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
paycalc_subsystem(font DEPS paycalc_platform paycalc_common)
paycalc_subsystem(display DEPS paycalc_font paycalc_platform)
paycalc_subsystem(keyboard DEPS paycalc_platform)
paycalc_subsystem(sound DEPS paycalc_platform)
paycalc_subsystem(widgets DEPS paycalc_display paycalc_sound)
paycalc_subsystem(editor DEPS paycalc_display paycalc_sound paycalc_widgets)
paycalc_subsystem(pay DEPS paycalc_keyboard paycalc_editor paycalc_widgets paycalc_display paycalc_sound)
paycalc_subsystem(tax DEPS paycalc_pay paycalc_display paycalc_widgets)
paycalc_subsystem(shell DEPS paycalc_keyboard paycalc_pay paycalc_tax paycalc_widgets paycalc_sound paycalc_editor)
paycalc_subsystem(batch DEPS paycalc_pay paycalc_tax)

# The window host: the only code that includes SDL headers.
if(PAYCALC_SDL)
  paycalc_subsystem(platform/sdl DEPS paycalc_platform PkgConfig::SDL2)
  # The desktop's notification service on the session bus (see sdl/desktop_notices.h).
  pkg_check_modules(DBUS IMPORTED_TARGET dbus-1)
  if(DBUS_FOUND)
    target_link_libraries(paycalc_platform_sdl PRIVATE PkgConfig::DBUS)
    target_compile_definitions(paycalc_platform_sdl PRIVATE PAYCALC_HAVE_DBUS=1)
  endif()
  # The sound library is only looked up at run time (see sdl/quiet_sound_library.h).
  target_link_libraries(paycalc_platform_sdl PRIVATE ${CMAKE_DL_LIBS})
  # Xlib only to ask whether a window manager runs (see sdl/sdl_window_manager.h).
  pkg_check_modules(X11 IMPORTED_TARGET x11)
  if(X11_FOUND)
    target_link_libraries(paycalc_platform_sdl PRIVATE PkgConfig::X11)
    target_compile_definitions(paycalc_platform_sdl PRIVATE PAYCALC_HAVE_X11=1)
  endif()
endif()

# Everything but the window host, for the tools, benchmarks, fuzzers and tests.
add_library(paycalc_all INTERFACE)
target_link_libraries(paycalc_all INTERFACE paycalc_shell paycalc_batch
  paycalc_platform_headless paycalc_platform_printer paycalc_platform_spreadsheet)
