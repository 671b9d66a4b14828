# Writes the header that tells a program its version and the commit it was
# built from; run at every build (cmake -P), it replaces the header only when
# its text changes, so only the few sources that print the version rebuild.
#   -DSOURCE_DIR=... -DOUTPUT=... -DVERSION=...
set(commit "")
find_package(Git QUIET)
if(GIT_FOUND)
  # The checkout must be the source folder itself, not one that holds it.
  execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE_DIR} rev-parse --show-toplevel
    OUTPUT_VARIABLE top OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE_DIR} rev-parse --short=12 HEAD
    OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
  file(REAL_PATH "${SOURCE_DIR}" source)
  if(top)
    file(REAL_PATH "${top}" top)
  endif()
  if(failed OR NOT top STREQUAL source)
    set(commit "")
  else()
    # Changes to tracked files since that commit; untracked files do not count.
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE_DIR} diff-index --quiet HEAD --
      RESULT_VARIABLE modified OUTPUT_QUIET ERROR_QUIET)
    if(modified)
      string(APPEND commit ", modified")
    endif()
  endif()
endif()
set(text "${VERSION}")
if(commit)
  set(text "${text} (commit ${commit})")
endif()
set(text "// Made by cmake/BuildVersion.cmake at build time.
#pragma once

// The project's version, and the git commit built (\", modified\" after it
// when tracked files differ from it) when built from a git checkout.
#define QUARVEL_VERSION_TEXT \"${text}\"
")
set(old "")
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} old)
endif()
if(NOT old STREQUAL text)
  file(WRITE ${OUTPUT} "${text}")
endif()
