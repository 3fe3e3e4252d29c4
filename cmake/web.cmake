# The browser build (emscripten): the three editions as a static web folder.
#
# The program font's step table and LOGO.PIC are made by tools that run on the
# build machine, so they come from a native build (PAYCALC_NATIVE_DIR, built
# first by ./paycalc.sh web). Everything that needs cairo, zlib, SDL or a device
# stays out: the browser host brings its own page printer and draws on a canvas.
set(PAYCALC_NATIVE_DIR "${PROJECT_SOURCE_DIR}/build" CACHE PATH "A native build holding the generated font and LOGO.PIC")
set(PAYCALC_SITE_DIR "${PROJECT_SOURCE_DIR}/build-web" CACHE PATH "Where the web folder is made")
set(glyph_steps ${PAYCALC_NATIVE_DIR}/generated/font/glyph_steps.inc)
set(logo ${PAYCALC_NATIVE_DIR}/LOGO.PIC)
# The desktop's icons, drawn by the native build's make_icons.
set(web_icon_sizes 16 32 48 128 256)
set(native_icons "")
foreach(size IN LISTS web_icon_sizes)
  list(APPEND native_icons ${PAYCALC_NATIVE_DIR}/icons/${size}x${size}/apps/paycalc.png)
endforeach()
foreach(needed IN ITEMS ${glyph_steps} ${logo} ${native_icons})
  if(NOT EXISTS ${needed})
    message(FATAL_ERROR "${needed} is missing: build the native tools first (./paycalc.sh web does)")
  endif()
endforeach()

set(web_sources "")
foreach(area common print graphics keys font display keyboard sound widgets editor pay tax shell)
  file(GLOB area_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${area}/*.cpp)
  list(APPEND web_sources ${area_sources})
endforeach()
file(GLOB platform_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/platform/*.cpp
     ${PROJECT_SOURCE_DIR}/src/platform/printer/*.cpp ${PROJECT_SOURCE_DIR}/src/platform/web/*.cpp)
list(APPEND web_sources ${platform_sources})
# The parts that reach cairo, zlib, devices or the print spooler.
list(FILTER web_sources EXCLUDE REGEX
     "/(escp_render|page_deflate|page_files|pages_pdf|pages_file|png_encode|screenshot|print_job|printer_pages|printer_cups|printer_device|printer_file|printer_destination|printer_link|spooler_client|spooler_queue_state)\\.cpp$")

set(web_flags -fexceptions)
add_library(paycalc_web STATIC ${web_sources})
target_include_directories(paycalc_web PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_include_directories(paycalc_web PRIVATE ${PAYCALC_NATIVE_DIR}/generated)
target_compile_options(paycalc_web PUBLIC ${web_flags})

set(web_library ${PROJECT_SOURCE_DIR}/src/platform/web/web_host.js)
# LOGO.PIC is packed into the program's own file system, in the folder it runs in.
set(web_link_options
  -fexceptions -sASYNCIFY "-sASYNCIFY_IMPORTS=['paycalc_web_wait']"
  -sALLOW_MEMORY_GROWTH -sENVIRONMENT=web -sEXPORTED_RUNTIME_METHODS=['callMain']
  --js-library ${web_library} --embed-file ${logo}@/LOGO.PIC)
foreach(edition IN LISTS PAYCALC_EDITIONS)
  string(TOUPPER ${edition} letter)
  add_executable(paycalc_${edition} ${PROJECT_SOURCE_DIR}/apps/web_main.cpp)
  target_compile_definitions(paycalc_${edition} PRIVATE PAYCALC_EDITION=paycalc::Edition::${letter})
  target_link_libraries(paycalc_${edition} PRIVATE paycalc_web)
  target_link_options(paycalc_${edition} PRIVATE ${web_link_options})
  set_target_properties(paycalc_${edition} PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${PAYCALC_SITE_DIR}
                        LINK_DEPENDS "${web_library};${logo}")
endforeach()
# The batch of a staff list for the staff-list page's workers: one module for the
# three editions (the page names the edition of each run), the native batch and its
# PDF pages as they are, the pages' compressor left to the browser.
file(GLOB web_batch_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/batch/*.cpp)
list(APPEND web_batch_sources ${PROJECT_SOURCE_DIR}/src/print/pages_pdf.cpp
     ${PROJECT_SOURCE_DIR}/src/platform/spreadsheet/text_encoding.cpp ${PROJECT_SOURCE_DIR}/apps/batch_pdf_page.cpp
     ${PROJECT_SOURCE_DIR}/apps/web_batch.cpp)
set(web_batch_library ${PROJECT_SOURCE_DIR}/apps/web_batch.js)
add_executable(paycalc_batch ${web_batch_sources})
target_include_directories(paycalc_batch PRIVATE ${PROJECT_SOURCE_DIR}/apps)
target_link_libraries(paycalc_batch PRIVATE paycalc_web)
target_link_options(paycalc_batch PRIVATE -fexceptions -sALLOW_MEMORY_GROWTH -sMODULARIZE
  -sEXPORT_NAME=createPaycalcBatch -sENVIRONMENT=worker -sEXPORTED_FUNCTIONS=['_malloc','_free']
  --js-library ${web_batch_library})
set_target_properties(paycalc_batch PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${PAYCALC_SITE_DIR}
                      LINK_DEPENDS "${web_batch_library}")
# The page, its service worker and manifest, the icons and a favicon made of two.
set(page_outputs "")
# The staff page's modules (staff/*.mjs) are copied with the workbook modules.
foreach(file index.html sw.js manifest.webmanifest staff.html staff/batch_worker.js)
  get_filename_component(folder ${PAYCALC_SITE_DIR}/${file} DIRECTORY)
  add_custom_command(OUTPUT ${PAYCALC_SITE_DIR}/${file}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/apps/web/${file} ${PAYCALC_SITE_DIR}/${file}
    DEPENDS ${PROJECT_SOURCE_DIR}/apps/web/${file} VERBATIM)
  list(APPEND page_outputs ${PAYCALC_SITE_DIR}/${file})
endforeach()
foreach(size IN LISTS web_icon_sizes)
  add_custom_command(OUTPUT ${PAYCALC_SITE_DIR}/icons/paycalc-${size}.png
    COMMAND ${CMAKE_COMMAND} -E copy ${PAYCALC_NATIVE_DIR}/icons/${size}x${size}/apps/paycalc.png
            ${PAYCALC_SITE_DIR}/icons/paycalc-${size}.png
    DEPENDS ${PAYCALC_NATIVE_DIR}/icons/${size}x${size}/apps/paycalc.png VERBATIM)
  list(APPEND page_outputs ${PAYCALC_SITE_DIR}/icons/paycalc-${size}.png)
endforeach()
find_program(PAYCALC_NODE node REQUIRED)
add_custom_command(OUTPUT ${PAYCALC_SITE_DIR}/favicon.ico
  COMMAND ${PAYCALC_NODE} ${PROJECT_SOURCE_DIR}/apps/web/favicon.mjs ${PAYCALC_SITE_DIR}/favicon.ico
          ${PAYCALC_NATIVE_DIR}/icons/16x16/apps/paycalc.png ${PAYCALC_NATIVE_DIR}/icons/32x32/apps/paycalc.png
  DEPENDS ${PROJECT_SOURCE_DIR}/apps/web/favicon.mjs ${PAYCALC_NATIVE_DIR}/icons/16x16/apps/paycalc.png
          ${PAYCALC_NATIVE_DIR}/icons/32x32/apps/paycalc.png VERBATIM)
list(APPEND page_outputs ${PAYCALC_SITE_DIR}/favicon.ico)
add_custom_target(web_page ALL DEPENDS ${page_outputs})
include(${PROJECT_SOURCE_DIR}/cmake/web_staff_formats.cmake)
