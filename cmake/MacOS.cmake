# Kestrune for macOS: an app bundle, kestrune.app, with its Info.plist
# (bundle id, version), the icon made from the SVG at build time, and Qt laid
# inside it by macdeployqt on install. Written for a Mac with Xcode's tools
# and Qt 6 installed; it is not built on the Linux machines the project is
# tested on.
#   kestrune.app/Contents/MacOS/kestrune
#   kestrune.app/Contents/Info.plist
#   kestrune.app/Contents/Resources/kestrune.icns
#   kestrune.app/Contents/Frameworks/  (macdeployqt)

# The icon: the SVG drawn at each size an .icns holds, by tools every Mac
# has (Quick Look draws SVG, sips scales, iconutil packs).
find_program(KESTRUNE_QLMANAGE qlmanage REQUIRED)
find_program(KESTRUNE_SIPS sips REQUIRED)
find_program(KESTRUNE_ICONUTIL iconutil REQUIRED)
set(KESTRUNE_ICONSET ${CMAKE_CURRENT_BINARY_DIR}/generated/kestrune.iconset)
set(KESTRUNE_ICNS ${CMAKE_CURRENT_BINARY_DIR}/generated/kestrune.icns)
set(KESTRUNE_ICNS_COMMANDS)
foreach(size 16 32 128 256 512)
  math(EXPR double "${size} * 2")
  list(APPEND KESTRUNE_ICNS_COMMANDS
    COMMAND ${KESTRUNE_SIPS} -z ${size} ${size} kestrune-1024.png --out ${KESTRUNE_ICONSET}/icon_${size}x${size}.png
    COMMAND ${KESTRUNE_SIPS} -z ${double} ${double} kestrune-1024.png --out ${KESTRUNE_ICONSET}/icon_${size}x${size}@2x.png)
endforeach()
add_custom_command(OUTPUT ${KESTRUNE_ICNS}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KESTRUNE_ICONSET}
  COMMAND ${KESTRUNE_QLMANAGE} -t -s 1024 -o . ${CMAKE_CURRENT_SOURCE_DIR}/resources/icon/kestrune.svg
  COMMAND ${CMAKE_COMMAND} -E rename kestrune.svg.png kestrune-1024.png
  ${KESTRUNE_ICNS_COMMANDS}
  COMMAND ${KESTRUNE_ICONUTIL} -c icns -o ${KESTRUNE_ICNS} ${KESTRUNE_ICONSET}
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/resources/icon/kestrune.svg
  WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/generated
  COMMENT "Program icon kestrune.icns"
  VERBATIM)
target_sources(kestrune PRIVATE ${KESTRUNE_ICNS})
set_source_files_properties(${KESTRUNE_ICNS} PROPERTIES MACOSX_PACKAGE_LOCATION Resources)

configure_file(resources/macos/Info.plist.in ${CMAKE_CURRENT_BINARY_DIR}/generated/Info.plist @ONLY)
set_target_properties(kestrune PROPERTIES
  MACOSX_BUNDLE ON
  OUTPUT_NAME kestrune
  MACOSX_BUNDLE_INFO_PLIST ${CMAKE_CURRENT_BINARY_DIR}/generated/Info.plist)

# cmake --install: the bundle, then Qt's frameworks and plugins inside it.
install(TARGETS kestrune BUNDLE DESTINATION .)
get_target_property(KESTRUNE_QMAKE Qt6::qmake IMPORTED_LOCATION)
get_filename_component(KESTRUNE_QT_BIN ${KESTRUNE_QMAKE} DIRECTORY)
find_program(KESTRUNE_MACDEPLOYQT macdeployqt HINTS ${KESTRUNE_QT_BIN} REQUIRED)
install(CODE "
  execute_process(COMMAND \"${KESTRUNE_MACDEPLOYQT}\" \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/kestrune.app\"
                  COMMAND_ERROR_IS_FATAL ANY)")

# A disk image of the installed bundle.
set(CPACK_GENERATOR DragNDrop)
set(CPACK_PACKAGE_NAME kestrune)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME kestrune-${PROJECT_VERSION}-macos)
include(CPack)
