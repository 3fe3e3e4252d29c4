# The staff-list page's workbook modules (apps/web/staff/) and the packages they use,
# copied into the site's staff/ folder. The packages come from apps/web/node_modules,
# installed from apps/web/package-lock.json by `npm ci` (./paycalc.sh web does it):
# fflate as its own ES module, saxes (CommonJS) made one ES module by esbuild.
set(web_packages ${PROJECT_SOURCE_DIR}/apps/web/node_modules)
set(fflate_module ${web_packages}/fflate/esm/browser.js)
set(saxes_module ${web_packages}/saxes/saxes.js)
set(esbuild ${web_packages}/.bin/esbuild)
foreach(needed IN ITEMS ${fflate_module} ${saxes_module} ${esbuild})
  if(NOT EXISTS ${needed})
    message(FATAL_ERROR "${needed} is missing: run `npm ci` in apps/web first (./paycalc.sh web does)")
  endif()
endforeach()

set(staff_dir ${PAYCALC_SITE_DIR}/staff)
set(staff_outputs "")
file(GLOB staff_modules CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/apps/web/staff/*.mjs)
foreach(module IN LISTS staff_modules)
  get_filename_component(name ${module} NAME)
  add_custom_command(OUTPUT ${staff_dir}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${module} ${staff_dir}/${name}
    DEPENDS ${module} VERBATIM)
  list(APPEND staff_outputs ${staff_dir}/${name})
endforeach()
add_custom_command(OUTPUT ${staff_dir}/vendor/fflate.mjs
  COMMAND ${CMAKE_COMMAND} -E copy ${fflate_module} ${staff_dir}/vendor/fflate.mjs
  DEPENDS ${fflate_module} VERBATIM)
add_custom_command(OUTPUT ${staff_dir}/vendor/saxes.mjs
  COMMAND ${esbuild} ${saxes_module} --bundle --format=esm --log-level=warning --outfile=${staff_dir}/vendor/saxes.mjs
  DEPENDS ${saxes_module} ${web_packages}/xmlchars/package.json VERBATIM)
list(APPEND staff_outputs ${staff_dir}/vendor/fflate.mjs ${staff_dir}/vendor/saxes.mjs)
add_custom_target(web_staff_formats ALL DEPENDS ${staff_outputs})
