# Installation (cmake --install) and the Debian package (scripts/package, CPack).
include(GNUInstallDirs)

install(TARGETS tessaro tessaro-hostsim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Found by the program at ../libexec/tessaro from its own folder.
install(TARGETS tessaro-slides RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/tessaro)
# The shipped data folder is a template: the program copies it per user at
# first start and never writes here (see base/DataRoot).
install(DIRECTORY ${CMAKE_SOURCE_DIR}/DataBase/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tessaro/DataBase
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
foreach(size 48 128 256)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/icons/tessaro-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME tessaro.png)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/packaging/tessaro.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/tessaro.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Man pages and the changelog go in compressed, without a time stamp (-n).
find_program(GZIP_EXECUTABLE gzip REQUIRED)
set(_compressed)
foreach(doc packaging/tessaro.1 packaging/tessaro-hostsim.1 packaging/changelog)
  get_filename_component(_name ${doc} NAME)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/${_name}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
    COMMAND ${GZIP_EXECUTABLE} -9n -c ${CMAKE_SOURCE_DIR}/${doc} > ${CMAKE_BINARY_DIR}/packaging/${_name}.gz
    DEPENDS ${CMAKE_SOURCE_DIR}/${doc} VERBATIM)
  list(APPEND _compressed ${CMAKE_BINARY_DIR}/packaging/${_name}.gz)
endforeach()
add_custom_target(tessaro_docs ALL DEPENDS ${_compressed})
install(FILES ${CMAKE_BINARY_DIR}/packaging/tessaro.1.gz ${CMAKE_BINARY_DIR}/packaging/tessaro-hostsim.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz ${CMAKE_SOURCE_DIR}/packaging/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# ---- Debian package ----------------------------------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tessaro)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "tessaro maintainers <maintainers@tessaro.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "operator's console of a wired conference system")
# CPack puts the summary above this as the synopsis line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Tessaro runs a meeting through the main unit of a wired conference system,\nreached over a serial port or a serial device server on the network:\nline check, delegate sign-in, proposals and ballots with tallies, charts\nand printed reports, speaking rules, a live seat map, camera presets and an\naudience window on a projector. The host simulator tessaro-hostsim is\nincluded for training and tests without hardware.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Linked libraries come from dpkg-shlibdeps; plug-ins and fonts are loaded at
# run time and have to be named.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk, fonts-arphic-uming, libqt6sql6-sqlite")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libreoffice-impress-nogui | libreoffice-impress, bubblewrap, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
