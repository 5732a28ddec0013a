# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright 2026 The Zelto 4 developers
# Run by CPack on the staged files before it packs them: strips every ELF file as Debian's own
# tools do. Symbols, .comment and .note go; the build id stays (it is .note.gnu.build-id, a section
# of its own), so a crash can still be matched with its debug information.
file(GLOB_RECURSE staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
set(spogliati 0)
foreach(f IN LISTS staged)
  if(IS_SYMLINK "${f}")
    continue()
  endif()
  file(READ "${f}" testa LIMIT 4 HEX)
  if(NOT testa STREQUAL "7f454c46")
    continue()
  endif()
  # A shared object keeps the symbols others resolve in it.
  set(quanto)
  if(f MATCHES "\\.so(\\.[0-9.]+)?$")
    set(quanto --strip-unneeded)
  endif()
  execute_process(COMMAND "${CPACK_ZELTO4_STRIP}" --remove-section=.comment --remove-section=.note ${quanto} "${f}"
                  RESULT_VARIABLE esito)
  if(NOT esito EQUAL 0)
    message(FATAL_ERROR "strip failed on ${f}")
  endif()
  math(EXPR spogliati "${spogliati} + 1")
endforeach()
if(spogliati EQUAL 0)
  message(FATAL_ERROR "nothing to strip in ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
