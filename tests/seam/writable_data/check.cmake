# Runs the writable-data check on a library planted with each kind of writable data
# and passes only when each is reported and none of the constants is.
# Run as: cmake -DCHECK=.../writable_data.cmake -DOBJDUMP=... -DLIBRARY=... -P check.cmake
execute_process(COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${OBJDUMP} -DLIBRARIES=${LIBRARY} -P ${CHECK}
                RESULT_VARIABLE result ERROR_VARIABLE output OUTPUT_VARIABLE output)
if(result EQUAL 0)
  message(FATAL_ERROR "the check passed a library with writable data")
endif()
string(REGEX REPLACE "[ \t\r\n]+" " " output "${output}")
foreach(name IN ITEMS "paycalc::PlantedGlobal" "paycalc::PlantedZeroed" "paycalc::PlantedPerThread"
                      "paycalc::PlantedInline" "paycalc::(anonymous namespace)::PlantedHidden"
                      "paycalc::PlantedLocal()::local")
  string(FIND "${output}" "${name}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "not reported: ${name}\n${output}")
  endif()
endforeach()
foreach(name IN ITEMS PlantedConstant PlantedTable PlantedPointers)
  string(FIND "${output}" "${name}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "a constant was reported: ${name}\n${output}")
  endif()
endforeach()
