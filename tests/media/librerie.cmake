# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright 2026 The Zelto 4 developers
# The program starts without Qt Multimedia, the Avahi client or the router libraries: only the
# sound module, the discovery module and the router module bring them in.
#   cmake -DPROGRAMMA=<zelto4> -DMODULO=<sound module> -DSCOPERTA=<discovery module>
#         -DROUTER=<router module> -P librerie.cmake
function(librerie file uscita)
  execute_process(COMMAND ldd ${file} RESULT_VARIABLE esito OUTPUT_VARIABLE testo ERROR_VARIABLE errore)
  # A failing ldd says nothing about what loads, so it is no pass.
  if(NOT esito EQUAL 0 OR NOT testo MATCHES "libQt6Core")
    message(FATAL_ERROR "ldd ${file} failed (${esito}): ${errore}${testo}")
  endif()
  if(testo MATCHES "not found")
    message(FATAL_ERROR "${file} needs libraries that are not found:\n${testo}")
  endif()
  set(${uscita} "${testo}" PARENT_SCOPE)
endfunction()

librerie(${PROGRAMMA} programma)
if(programma MATCHES "libQt6Multimedia")
  message(FATAL_ERROR "${PROGRAMMA} loads Qt Multimedia at start-up:\n${programma}")
endif()
if(programma MATCHES "libavahi")
  message(FATAL_ERROR "${PROGRAMMA} loads Avahi at start-up:\n${programma}")
endif()
if(programma MATCHES "libminiupnpc|libnatpmp")
  message(FATAL_ERROR "${PROGRAMMA} loads the router libraries at start-up:\n${programma}")
endif()
librerie(${MODULO} modulo)
if(NOT modulo MATCHES "libQt6Multimedia")
  message(FATAL_ERROR "${MODULO} does not bring Qt Multimedia:\n${modulo}")
endif()
librerie(${SCOPERTA} scoperta)
if(NOT scoperta MATCHES "libavahi-client")
  message(FATAL_ERROR "${SCOPERTA} does not bring the Avahi client:\n${scoperta}")
endif()
librerie(${ROUTER} router)
if(NOT router MATCHES "libminiupnpc" OR NOT router MATCHES "libnatpmp")
  message(FATAL_ERROR "${ROUTER} does not bring miniupnpc and libnatpmp:\n${router}")
endif()
