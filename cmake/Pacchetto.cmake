# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright 2026 The Zelto 4 developers
# Installing like a desktop program (the program, its menu entry, icons and AppStream
# metadata) and the Debian package built from that with CPack.
include(GNUInstallDirs)

# Reverse-DNS name of the AppStream component.
set(ZELTO4_ID "org.zelto4.Zelto4")
# Date of the release named by the project's version; change both together, and the entry of
# packaging/changelog with them.
set(ZELTO4_DATA_RILASCIO "2026-12-13")

install(TARGETS zelto4 RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The installed copy knows its folder and never writes the piece files there, even as root.
target_compile_definitions(zelto4_avvio PRIVATE ZELTO4_CARTELLA_INSTALLATA="${CMAKE_INSTALL_FULL_BINDIR}")
# Debian's GCC links with --as-needed, which names only the libraries a file calls into, and the
# sound module may call nothing of libc itself; Debian wants every shared object to name it. Given
# to the linker directly: the compiler driver would move a plain -lc out of the no-as-needed span.
foreach(modulo zelto4_suoni zelto4_scoperta_avahi zelto4_router_upnp)
  target_link_options(${modulo} PRIVATE "LINKER:--push-state,--no-as-needed,-lc,--pop-state")
endforeach()
# Modules are opened, never run: read-only, as Debian wants shared objects.
set(permessi_moduli PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
# The sound player module, private to the program; the installed copy opens this one.
install(TARGETS zelto4_suoni LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/zelto4 ${permessi_moduli})
target_compile_definitions(zelto4_avvio PRIVATE
  ZELTO4_MODULO_INSTALLATO="${CMAKE_INSTALL_FULL_LIBDIR}/zelto4/$<TARGET_FILE_NAME:zelto4_suoni>")
# The discovery module likewise.
install(TARGETS zelto4_scoperta_avahi LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/zelto4 ${permessi_moduli})
target_compile_definitions(zelto4_avvio PRIVATE
  ZELTO4_SCOPERTA_INSTALLATA="${CMAKE_INSTALL_FULL_LIBDIR}/zelto4/$<TARGET_FILE_NAME:zelto4_scoperta_avahi>")
# The router module likewise; its libraries (miniupnpc, libnatpmp) come as dependencies.
install(TARGETS zelto4_router_upnp LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/zelto4 ${permessi_moduli})
target_compile_definitions(zelto4_avvio PRIVATE
  ZELTO4_ROUTER_INSTALLATO="${CMAKE_INSTALL_FULL_LIBDIR}/zelto4/$<TARGET_FILE_NAME:zelto4_router_upnp>")

set(pacchetto_generati ${PROJECT_BINARY_DIR}/packaging)
configure_file(${PROJECT_SOURCE_DIR}/packaging/zelto4.desktop.in ${pacchetto_generati}/zelto4.desktop @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/zelto4.metainfo.xml.in
               ${pacchetto_generati}/${ZELTO4_ID}.metainfo.xml @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/postinst.in ${pacchetto_generati}/postinst @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                WORLD_READ WORLD_EXECUTE)

install(FILES ${pacchetto_generati}/zelto4.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${pacchetto_generati}/${ZELTO4_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# The manual page and the changelog, compressed as Debian wants them; -n keeps the name and time
# out, so the same sources give the same bytes.
configure_file(${PROJECT_SOURCE_DIR}/packaging/zelto4.6.in ${pacchetto_generati}/zelto4.6 @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog ${pacchetto_generati}/changelog COPYONLY)
find_program(ZELTO4_GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${pacchetto_generati}/zelto4.6.gz ${pacchetto_generati}/changelog.gz
                   COMMAND ${ZELTO4_GZIP} -9nkf ${pacchetto_generati}/zelto4.6 ${pacchetto_generati}/changelog
                   DEPENDS ${pacchetto_generati}/zelto4.6 ${pacchetto_generati}/changelog)
add_custom_target(zelto4_documenti ALL DEPENDS ${pacchetto_generati}/zelto4.6.gz ${pacchetto_generati}/changelog.gz)
install(FILES ${pacchetto_generati}/zelto4.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
# A native package (the version has no Debian revision): its changelog is changelog.gz.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${pacchetto_generati}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zelto4)

# A picture of a game, made by tests/e2e/schermata.py. AppStream takes screenshots only from web
# addresses, so the listing can name it once the game has a site; until then it ships here.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/schermata.png DESTINATION ${CMAKE_INSTALL_DATADIR}/zelto4)

foreach(lato 16 32 48 64 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/res/icons/zelto4-${lato}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${lato}x${lato}/apps RENAME zelto4.png)
endforeach()

# The Debian package: `bash scripts/package` configures with CMAKE_INSTALL_PREFIX=/usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zelto4)
set(CPACK_PACKAGE_VENDOR "Zelto 4")
# The project has no mail domain of its own: .invalid (RFC 6761) says so plainly, and lintian takes it.
set(ZELTO4_MANUTENTORE "The Zelto 4 developers <zelto4@zelto4.invalid>" CACHE STRING
    "Maintainer of the Debian package")
set(CPACK_PACKAGE_CONTACT "${ZELTO4_MANUTENTORE}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "four in a row over the network or against the computer")
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Drop red and gold pieces into a board of nine columns and six rows; four"
  "in a line wins the round. Two players, each at their own computer, play"
  "over the Internet or a local network (TCP port 911): one waits for calls,"
  "the other calls. On a local network they find each other through the"
  "Avahi daemon, without typing an address. Across the internet, the game can"
  "ask the home router to open port 911 (UPnP IGD or NAT-PMP) while it waits."
  "With chat, personal cards and a score table."
  ""
  "Alone, play against the computer at five levels, from beginner to"
  "strongest. In Italian and English.")
# Files land where this build was configured to run from, so the compiled-in folder matches.
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
# Stripped by packaging/spoglia.cmake instead of CPACK_STRIP_FILES, whose plain strip leaves the
# compilers' .comment notes in.
set(CPACK_ZELTO4_STRIP "${CMAKE_STRIP}")
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/spoglia.cmake)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The Qt libraries come from dpkg-shlibdeps (Qt Multimedia through the module, miniupnpc and
# libnatpmp through the router module); these are what the program loads or runs otherwise:
# setcap for the postinst, GStreamer's base plugins for the sounds, a sound server's sink, and the
# fonts the windows are laid out for (DejaVu Sans and its condensed face).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcap2-bin, gstreamer1.0-plugins-base, fonts-dejavu-core, fonts-dejavu-extra")
# avahi-daemon: finding players on the local network (without it the game runs as before).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gstreamer1.0-plugins-good, avahi-daemon")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${pacchetto_generati}/postinst)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
