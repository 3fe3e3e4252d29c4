# Runs the layering check on a small tree whose font folder reaches up into tax in every
# include form, and passes only when each of those is reported and nothing else is.
# Run as: cmake -DLAYERING=.../layering.cmake -DFIXTURE=.../layering -P check.cmake
execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${FIXTURE} -P ${LAYERING}
                RESULT_VARIABLE result ERROR_VARIABLE output OUTPUT_VARIABLE output)
if(result EQUAL 0)
  message(FATAL_ERROR "the layering check passed a tree that includes upwards")
endif()
foreach(form IN ITEMS "angle.h: font may not include tax/tax_sheet.h" "quoted.h: font may not include tax/tax_sheet.h"
                      "dotted.h: font may not include ../tax/tax_sheet.h" "spaced.h: font may not include tax/tax_sheet.h"
                      "next.h: font may not include tax/tax_sheet.h")
  string(FIND "${output}" "src/font/${form}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "not reported: src/font/${form}\n${output}")
  endif()
endforeach()
string(FIND "${output}" "allowed.h" at)
if(NOT at EQUAL -1)
  message(FATAL_ERROR "a permitted include was reported:\n${output}")
endif()
