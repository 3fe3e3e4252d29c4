# Fails when a library above the platform defines writable data of its own at
# namespace scope or as a function's static: what the dialogue changes belongs to the
# thread's session (common/session.h), and everything else is a constant. The few
# objects that must stay are listed below with the reason.
# Run as: cmake -DOBJDUMP=... -DLIBRARIES="a.a|b.a" -P writable_data.cmake
cmake_minimum_required(VERSION 3.20)

set(allowed
  # The one owner of each thread's state.
  "paycalc::TheSession()::session"
  # The printer port's print-out sink: no data of its own, only its vtable pointer.
  "paycalc::Lpt1()::printer"
)

set(failures "")
string(REPLACE "|" ";" LIBRARIES "${LIBRARIES}")
list(REMOVE_ITEM LIBRARIES "")
foreach(library IN LISTS LIBRARIES)
  execute_process(COMMAND ${OBJDUMP} -t -C ${library} RESULT_VARIABLE result OUTPUT_VARIABLE table ERROR_VARIABLE error)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} could not read ${library}: ${error}")
  endif()
  string(REPLACE ";" "\\;" table "${table}")
  string(REPLACE "\n" ";" lines "${table}")
  set(object "")
  foreach(line IN LISTS lines)
    if(line MATCHES "([^ (/]+\\.o)\\)?:[ \t]+file format")
      set(object ${CMAKE_MATCH_1})
      continue()
    endif()
    # address, seven flag characters (the last but one the kind: F function, f file,
    # d section), the section, a tab, the size and the name.
    if(NOT line MATCHES "^[0-9a-f]+ (.......) ([^\t]+)\t[0-9a-f]+ +(.*)$")
      continue()
    endif()
    set(flags "${CMAKE_MATCH_1}")
    set(section "${CMAKE_MATCH_2}")
    set(name "${CMAKE_MATCH_3}")
    string(SUBSTRING "${flags}" 6 1 kind)
    if(kind STREQUAL "F" OR kind STREQUAL "f" OR kind STREQUAL "d")
      continue()
    endif()
    # Writable: initialised or zeroed data, per process or per thread; data that is
    # only written while relocating (.data.rel.ro) is read-only afterwards.
    if(NOT section MATCHES "^\\.(data|bss|tdata|tbss)" OR section MATCHES "^\\.data\\.rel\\.ro")
      continue()
    endif()
    if(NOT name MATCHES "^paycalc::" OR name IN_LIST allowed)
      continue()
    endif()
    get_filename_component(archive ${library} NAME)
    string(APPEND failures "${archive}(${object}): ${name} (${section})\n")
  endforeach()
endforeach()
if(failures)
  message(FATAL_ERROR "Writable data above the platform (keep it in the session or make it a constant):\n${failures}")
endif()
