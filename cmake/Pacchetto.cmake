# Installing like a desktop program (the program, its menu entry, icons and AppStream
# metadata) and the Debian package built from that with CPack.
include(GNUInstallDirs)

# Reverse-DNS name of the AppStream component.
set(ZELTO4_ID "org.zelto4.Zelto4")
# Date of the release named by the project's version; change both together.
set(ZELTO4_DATA_RILASCIO "2026-12-13")

install(TARGETS zelto4 RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The installed copy knows its folder and never writes the piece files there, even as root.
target_compile_definitions(zelto4_avvio PRIVATE ZELTO4_CARTELLA_INSTALLATA="${CMAKE_INSTALL_FULL_BINDIR}")
# The sound player module, private to the program; the installed copy opens this one.
install(TARGETS zelto4_suoni LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/zelto4)
target_compile_definitions(zelto4_avvio PRIVATE
  ZELTO4_MODULO_INSTALLATO="${CMAKE_INSTALL_FULL_LIBDIR}/zelto4/$<TARGET_FILE_NAME:zelto4_suoni>")
# The discovery module likewise.
install(TARGETS zelto4_scoperta_avahi LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/zelto4)
target_compile_definitions(zelto4_avvio PRIVATE
  ZELTO4_SCOPERTA_INSTALLATA="${CMAKE_INSTALL_FULL_LIBDIR}/zelto4/$<TARGET_FILE_NAME:zelto4_scoperta_avahi>")

set(pacchetto_generati ${PROJECT_BINARY_DIR}/packaging)
configure_file(${PROJECT_SOURCE_DIR}/packaging/zelto4.desktop.in ${pacchetto_generati}/zelto4.desktop @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/zelto4.metainfo.xml.in
               ${pacchetto_generati}/${ZELTO4_ID}.metainfo.xml @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/postinst.in ${pacchetto_generati}/postinst @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                WORLD_READ WORLD_EXECUTE)

install(FILES ${pacchetto_generati}/zelto4.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${pacchetto_generati}/${ZELTO4_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(lato 16 32 48 64 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/res/icons/zelto4-${lato}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${lato}x${lato}/apps RENAME zelto4.png)
endforeach()

# The Debian package: `bash scripts/package` configures with CMAKE_INSTALL_PREFIX=/usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zelto4)
set(CPACK_PACKAGE_VENDOR "Zelto 4")
set(CPACK_PACKAGE_CONTACT "Zelto 4 <zelto4@localhost>" CACHE STRING "Maintainer of the Debian package")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "four in a row for two players on two computers")
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Two players, each at their own computer, drop red and gold pieces into a"
  "board of nine columns and six rows; four in a line wins the round. One"
  "player waits for calls on TCP port 911, the other calls. With chat,"
  "personal cards and a score table, in Italian and English.")
# Files land where this build was configured to run from, so the compiled-in folder matches.
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The Qt libraries come from dpkg-shlibdeps (Qt Multimedia through the module); these are what the program loads or runs otherwise:
# setcap for the postinst, GStreamer's base plugins for the sounds, a sound server's sink, and the
# fonts the windows are laid out for (DejaVu Sans and its condensed face).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcap2-bin, gstreamer1.0-plugins-base, fonts-dejavu-core, fonts-dejavu-extra")
# avahi-daemon: finding players on the local network (without it the game runs as before).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gstreamer1.0-plugins-good, avahi-daemon")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${pacchetto_generati}/postinst)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
