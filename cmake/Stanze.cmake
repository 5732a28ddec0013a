# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright 2026 The Zelto 4 developers
# The rooms of src/, one static library each, compiled with only the headers that src/stanze.txt
# lets the room include: an include the table does not open is a compile error.
#
# Includes stay spelled "room/File.h". The build folder holds, per room, symbolic links to src/:
#   stanze/<room>/<room>             -> src/<room>          the whole room
#   stanze/<room>.porte/<room>/<F>   -> src/<room>/<F>      its doors, for a room that has some
# and each room has two targets:
#   zelto4_<room>         its library: what links it sees its doors (all of it without doors),
#                         with the Qt modules of the room and of the rooms below
#   zelto4_<room>_dentro  the view of a file of the room: the room whole, the rooms it may use
#                         (their doors, or all of one marked +) and their libraries. The library
#                         compiles with it, and so does every other file of the room (a main, a
#                         module).

# The table's line for a room: the rooms it may use, as written (+ kept), and its doors.
function(zelto4_riga_stanza tavola nome usa porte)
  file(STRINGS ${tavola} righe REGEX "^${nome} *\\|")
  list(LENGTH righe n)
  if(NOT n EQUAL 1 OR NOT righe MATCHES "^${nome} *\\|([^|]*)\\|([^|]*)$")
    message(FATAL_ERROR "${tavola}: the room ${nome} needs one line: ${nome} | may use | doors")
  endif()
  set(p "${CMAKE_MATCH_2}")
  string(REGEX MATCHALL "[^ \t]+" u "${CMAKE_MATCH_1}")
  string(REGEX MATCHALL "[^ \t]+" p "${p}")
  set(${usa} ${u} PARENT_SCOPE)
  set(${porte} ${p} PARENT_SCOPE)
endfunction()

# zelto4_stanza(room [Qt targets its headers use...]), called from src/, lowest room first.
function(zelto4_stanza nome)
  set(src ${CMAKE_CURRENT_SOURCE_DIR})
  set(tavola ${src}/stanze.txt)
  set(stanze ${CMAKE_CURRENT_BINARY_DIR}/stanze)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${tavola})
  zelto4_riga_stanza(${tavola} ${nome} usa porte)

  file(MAKE_DIRECTORY ${stanze}/${nome})
  file(CREATE_LINK ${src}/${nome} ${stanze}/${nome}/${nome} SYMBOLIC)
  set(vista ${stanze}/${nome})
  if(porte)
    set(vista ${stanze}/${nome}.porte)
    # A door taken off the table closes.
    file(GLOB aperte ${vista}/${nome}/*)
    if(aperte)
      file(REMOVE ${aperte})
    endif()
    file(MAKE_DIRECTORY ${vista}/${nome})
    foreach(porta ${porte})
      if(NOT EXISTS ${src}/${nome}/${porta})
        message(FATAL_ERROR "${tavola}: ${nome} has no ${porta}")
      endif()
      file(CREATE_LINK ${src}/${nome}/${porta} ${vista}/${nome}/${porta} SYMBOLIC)
    endforeach()
  endif()

  # The room's headers include those of the rooms below, so whatever includes them needs their Qt.
  set(qt ${ARGN})
  add_library(zelto4_${nome}_dentro INTERFACE)
  target_include_directories(zelto4_${nome}_dentro INTERFACE ${stanze}/${nome})
  foreach(u ${usa})
    string(REGEX REPLACE "\\+$" "" sotto ${u})
    if(NOT TARGET zelto4_${sotto})
      message(FATAL_ERROR "${tavola}: ${nome} uses ${sotto}, which is not a room made before it (lowest first)")
    endif()
    target_link_libraries(zelto4_${nome}_dentro INTERFACE zelto4_${sotto})
    if(NOT u STREQUAL sotto)
      target_include_directories(zelto4_${nome}_dentro INTERFACE ${stanze}/${sotto})
    endif()
    get_target_property(qt_sotto zelto4_${sotto} ZELTO4_QT)
    list(APPEND qt ${qt_sotto})
  endforeach()
  list(REMOVE_DUPLICATES qt)
  target_link_libraries(zelto4_${nome}_dentro INTERFACE ${qt})

  file(GLOB sorgenti CONFIGURE_DEPENDS ${src}/${nome}/*.cpp ${src}/${nome}/*.h)
  list(FILTER sorgenti EXCLUDE REGEX "/main\\.cpp$") # a program's, built beside the room
  add_library(zelto4_${nome} STATIC ${sorgenti})
  set_target_properties(zelto4_${nome} PROPERTIES ZELTO4_QT "${qt}")
  target_include_directories(zelto4_${nome} INTERFACE ${vista})
  target_link_libraries(zelto4_${nome} PUBLIC ${qt} PRIVATE zelto4_${nome}_dentro)
endfunction()
