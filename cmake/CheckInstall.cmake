# Installs the build into a scratch root as a package would (prefix /usr),
# checks that every file a desktop looks for is there under the application
# id, then lets appstreamcli check the tree as a software centre reads it.
# cmake -DBUILD_DIR=... -DSTAGE=... -DAPP_ID=... -DICON_SIZES=... -P CheckInstall.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${STAGE})
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${STAGE} ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix /usr
  OUTPUT_QUIET RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${status}")
endif()

set(expected
  bin/kestrune
  share/applications/${APP_ID}.desktop
  share/metainfo/${APP_ID}.metainfo.xml
  share/icons/hicolor/scalable/apps/${APP_ID}.svg
  share/man/man1/kestrune.1.gz
  share/doc/kestrune/copyright
  share/doc/kestrune/changelog.gz)
foreach(size IN LISTS ICON_SIZES)
  list(APPEND expected share/icons/hicolor/${size}x${size}/apps/${APP_ID}.png)
endforeach()
set(missing "")
foreach(path IN LISTS expected)
  if(NOT EXISTS ${STAGE}/usr/${path})
    list(APPEND missing ${path})
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "not installed: ${missing}")
endif()

# The entry must name the program and the icon the tree holds.
file(STRINGS ${STAGE}/usr/share/applications/${APP_ID}.desktop entry)
foreach(line "Exec=kestrune" "Icon=${APP_ID}")
  if(NOT line IN_LIST entry)
    message(FATAL_ERROR "the desktop entry lacks ${line}")
  endif()
endforeach()

execute_process(COMMAND appstreamcli validate-tree --no-net ${STAGE} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "appstreamcli validate-tree failed")
endif()
file(REMOVE_RECURSE ${STAGE})
