# Writes OUTPUT, the program's version and the source revision it was built from
# (git's, when the sources are a git checkout; none otherwise). Run at every build,
# it rewrites OUTPUT only when the revision changed, so nothing else is rebuilt.
set(revision "")
find_program(GIT git)
if(GIT AND EXISTS ${SOURCE_DIR}/.git)
  execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} describe --always --dirty --abbrev=12
                  OUTPUT_VARIABLE revision OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
  if(failed)
    set(revision "")
  endif()
endif()
set(text "// Made by cmake/build_info.cmake at build time.\n#include \"build_info.h\"\n\nnamespace paycalc {\n\nconst char* const BuildVersion = \"${VERSION}\";\nconst char* const BuildRevision = \"${revision}\";\n\n}  // namespace paycalc\n")
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} old)
else()
  set(old "")
endif()
if(NOT old STREQUAL text)
  file(WRITE ${OUTPUT} "${text}")
endif()
