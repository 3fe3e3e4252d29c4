# Calls that code above the platform must not make: each snippet is compiled with the
# guard that every such subsystem file is compiled with, and must be refused.
paycalc_compile_fail(seam_compile_fail ${CMAKE_CURRENT_LIST_DIR}/compile_fail
                     -include ${PROJECT_SOURCE_DIR}/cmake/seam_guard.h)
