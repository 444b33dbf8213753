# Writes the version header of the program: the project's number and, when
# the sources are a git checkout and git is there, the commit they were built
# from (marked when tracked files differ from it). Run at every build so that
# a new commit shows without configuring again; the file is rewritten only
# when its text changes, so nothing is compiled again for nothing.
#   cmake -DSOURCE_DIR=... -DOUT=... -DVERSION=... -P version.cmake
set(text "${VERSION}")
find_package(Git QUIET)
if(GIT_FOUND AND EXISTS "${SOURCE_DIR}/.git")
  execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${SOURCE_DIR}" rev-parse --short=12 HEAD
    OUTPUT_VARIABLE commit RESULT_VARIABLE status OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(status EQUAL 0 AND commit)
    execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${SOURCE_DIR}" status --porcelain --untracked-files=no
      OUTPUT_VARIABLE changes OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(changes)
      set(text "${VERSION} (commit ${commit}, with changes)")
    else()
      set(text "${VERSION} (commit ${commit})")
    endif()
  endif()
endif()
set(content "// Written by cmake/version.cmake at build time.\n#define HOLLOWMOOR_VERSION \"${text}\"\n")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
endif()
if(NOT old STREQUAL content)
  file(WRITE "${OUT}" "${content}")
endif()
