# LOGO.PIC, the start-up picture, is made from its text picture in assets/ and put
# beside the programs (the run command starts them in the apps directory) and in the
# build's root directory.
set(logo_source ${PROJECT_SOURCE_DIR}/assets/logo.txt)
set(logo_outputs ${CMAKE_CURRENT_BINARY_DIR}/LOGO.PIC ${PROJECT_BINARY_DIR}/LOGO.PIC)
add_custom_command(
  OUTPUT ${logo_outputs}
  COMMAND make_logo ${logo_source} ${logo_outputs}
  DEPENDS make_logo ${logo_source}
  COMMENT "Making LOGO.PIC from assets/logo.txt"
  VERBATIM)
add_custom_target(logo_pic ALL DEPENDS ${logo_outputs})
foreach(edition a b c)
  add_dependencies(paycalc_${edition} logo_pic)
endforeach()
