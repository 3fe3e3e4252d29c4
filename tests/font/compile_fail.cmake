# Captions that must not compile. Each snippet in compile_fail/ names, on its first
# line ("// expect: NAME"), the CaptionError_ template the compiler's message must
# show; "// expect: compiles" marks the control case, which must compile cleanly.
# Every snippet is one CTest that runs the compiler on it, syntax only.
file(GLOB caption_snippets CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/compile_fail/*.cpp)
foreach(snippet IN LISTS caption_snippets)
  get_filename_component(case_name ${snippet} NAME_WE)
  file(STRINGS ${snippet} expect_line LIMIT_COUNT 1 REGEX "^// expect: ")
  string(REGEX REPLACE "^// expect: " "" expected "${expect_line}")
  set(test_name caption_compile_fail.${case_name})
  add_test(NAME ${test_name}
           COMMAND ${CMAKE_CXX_COMPILER} -std=c++20 -fsyntax-only -Wall -Wextra -Wpedantic
                   -Werror -I${PROJECT_SOURCE_DIR}/src ${snippet})
  if(expected STREQUAL "compiles")
    set_tests_properties(${test_name} PROPERTIES LABELS caption)
  else()
    set_tests_properties(${test_name} PROPERTIES LABELS caption
                         PASS_REGULAR_EXPRESSION "${expected}")
  endif()
endforeach()
