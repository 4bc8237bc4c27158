# What cmake --install lays out, named by the application id:
#   bin/kestrune
#   share/applications/<id>.desktop
#   share/metainfo/<id>.metainfo.xml
#   share/icons/hicolor/scalable/apps/<id>.svg and NxN/apps/<id>.png
#   share/man/man1/kestrune.1.gz
#   share/doc/kestrune/copyright and changelog.gz
# and the tests that check it: both validators, the installed tree, and
# hardening-check on the built program.
include(GNUInstallDirs)

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(KESTRUNE_DESKTOP_DIR ${CMAKE_CURRENT_BINARY_DIR}/desktop)
set(KESTRUNE_DESKTOP_FILE ${KESTRUNE_DESKTOP_DIR}/${KESTRUNE_APP_ID}.desktop)
set(KESTRUNE_METAINFO_FILE ${KESTRUNE_DESKTOP_DIR}/${KESTRUNE_APP_ID}.metainfo.xml)
configure_file(resources/desktop/kestrune.desktop.in ${KESTRUNE_DESKTOP_FILE} @ONLY)
configure_file(resources/desktop/kestrune.metainfo.xml.in ${KESTRUNE_METAINFO_FILE} @ONLY)
configure_file(packaging/kestrune.1 ${KESTRUNE_DESKTOP_DIR}/kestrune.1 @ONLY)
configure_file(packaging/changelog ${KESTRUNE_DESKTOP_DIR}/changelog COPYONLY)

# Debian wants both compressed at the highest level, with no time stamp.
add_custom_command(
  OUTPUT ${KESTRUNE_DESKTOP_DIR}/kestrune.1.gz ${KESTRUNE_DESKTOP_DIR}/changelog.gz
  COMMAND gzip -9nkf kestrune.1 changelog
  DEPENDS ${KESTRUNE_DESKTOP_DIR}/kestrune.1 ${KESTRUNE_DESKTOP_DIR}/changelog
  WORKING_DIRECTORY ${KESTRUNE_DESKTOP_DIR}
  VERBATIM)
add_custom_target(kestrune_docs ALL
  DEPENDS ${KESTRUNE_DESKTOP_DIR}/kestrune.1.gz ${KESTRUNE_DESKTOP_DIR}/changelog.gz)

install(TARGETS kestrune RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${KESTRUNE_DESKTOP_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${KESTRUNE_METAINFO_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES resources/icon/kestrune.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${KESTRUNE_APP_ID}.svg)
set(KESTRUNE_ICON_SIZES 16 22 24 32 48 64 128 256)
foreach(size IN LISTS KESTRUNE_ICON_SIZES)
  install(FILES resources/icon/kestrune-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${KESTRUNE_APP_ID}.png)
endforeach()
install(FILES ${KESTRUNE_DESKTOP_DIR}/kestrune.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES packaging/copyright ${KESTRUNE_DESKTOP_DIR}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kestrune)

if(BUILD_TESTING)
  add_test(NAME desktop_entry COMMAND desktop-file-validate ${KESTRUNE_DESKTOP_FILE})
  add_test(NAME metainfo COMMAND appstreamcli validate --no-net ${KESTRUNE_METAINFO_FILE})
  add_test(NAME install_tree COMMAND ${CMAKE_COMMAND}
    -DBUILD_DIR=${CMAKE_BINARY_DIR}
    -DSTAGE=${CMAKE_CURRENT_BINARY_DIR}/install-check
    -DAPP_ID=${KESTRUNE_APP_ID}
    "-DICON_SIZES=${KESTRUNE_ICON_SIZES}"
    -P ${CMAKE_CURRENT_LIST_DIR}/CheckInstall.cmake)
  # The Debian package as a user installs it, against the tests' expected
  # values: its words, its Depends, its files and their modes.
  if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    add_test(NAME package_as_installed COMMAND bash ${CMAKE_SOURCE_DIR}/tests/package/installed.sh ${CMAKE_BINARY_DIR})
  endif()
  # Only an optimised build is hardened; a Debug build has nothing to check.
  if(KESTRUNE_HARDENED)
    add_test(NAME hardening COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:kestrune>
      -P ${CMAKE_CURRENT_LIST_DIR}/CheckHardening.cmake)
  endif()
endif()
