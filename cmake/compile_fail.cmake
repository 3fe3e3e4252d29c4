# Snippets that must not compile. Each snippet in DIR names, on its first line
# ("// expect: TEXT"), text the compiler's message must show; "// expect: compiles"
# marks a control case, which must compile cleanly. Every snippet is one CTest,
# PREFIX.NAME, that runs the compiler on it, syntax only, with the extra FLAGS.
function(paycalc_compile_fail prefix dir)
  file(GLOB snippets CONFIGURE_DEPENDS ${dir}/*.cpp)
  foreach(snippet IN LISTS snippets)
    get_filename_component(case_name ${snippet} NAME_WE)
    file(STRINGS ${snippet} expect_line LIMIT_COUNT 1 REGEX "^// expect: ")
    string(REGEX REPLACE "^// expect: " "" expected "${expect_line}")
    set(test_name ${prefix}.${case_name})
    add_test(NAME ${test_name}
             COMMAND ${CMAKE_CXX_COMPILER} -std=c++20 -fsyntax-only -Wall -Wextra -Wpedantic
                     -Werror -I${PROJECT_SOURCE_DIR}/src ${ARGN} ${snippet})
    if(expected STREQUAL "compiles")
      set_tests_properties(${test_name} PROPERTIES LABELS ${prefix})
    else()
      set_tests_properties(${test_name} PROPERTIES LABELS ${prefix}
                           PASS_REGULAR_EXPRESSION "${expected}")
    endif()
  endforeach()
endfunction()
