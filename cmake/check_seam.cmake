# Fails when code above src/platform/ reaches the machine directly: SDL headers,
# the C library's clock, files, process exit or environment. Those go through the
# platform layer's services so that hosts can replace them.
file(GLOB_RECURSE sources ${SOURCE_DIR}/src/*.h ${SOURCE_DIR}/src/*.cpp)
set(forbidden
  "#include[ \t]*[<\"]SDL"
  "#include[ \t]*<fstream>"
  "#include[ \t]*<chrono>"
  "#include[ \t]*<ctime>"
  "#include[ \t]*<unistd.h>"
  "#include[ \t]*<fcntl.h>"
  "[^a-zA-Z_]fopen[ \t]*\\("
  "[^a-zA-Z_]getenv[ \t]*\\("
  "std::exit[ \t]*\\("
  "[^a-zA-Z_:.]exit[ \t]*\\([0-9A-Z]"
  "[^a-zA-Z_]localtime"
  "[^a-zA-Z_]gettimeofday"
  "[^a-zA-Z_]clock_gettime"
  "[^a-zA-Z_]usleep[ \t]*\\("
)
set(failures "")
foreach(source IN LISTS sources)
  if(source MATCHES "/src/platform/")
    continue()
  endif()
  file(STRINGS ${source} lines)
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    foreach(pattern IN LISTS forbidden)
      if(line MATCHES "${pattern}")
        string(APPEND failures "${source}:${number}: ${line}\n")
      endif()
    endforeach()
  endforeach()
endforeach()
if(failures)
  message(FATAL_ERROR "Code above src/platform/ reaches the machine directly:\n${failures}")
endif()
