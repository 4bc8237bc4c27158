# Installs the build into a scratch root as a package would (prefix /usr),
# checks that every file a desktop looks for is there under the application
# id and every key of the desktop entry, then lets appstreamcli check the
# tree as a software centre reads it.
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

# Every key of the entry, each with the value it must have, and no other:
# the validator takes Terminal=true or a wrong Exec as well as the right ones.
# (The values are kept apart from the list of keys: CMake lists split at ";".)
set(keys Type Version Name GenericName Comment Exec TryExec Icon Terminal StartupNotify StartupWMClass
         Categories Keywords)
set(want_Type "Application")
set(want_Version "1.4")
set(want_Name "Kestrune")
set(want_GenericName "Server Script Writer")
set(want_Comment "Write item, character and trigger definitions for a role-playing game server")
set(want_Exec "kestrune")
set(want_TryExec "kestrune")
set(want_Icon "${APP_ID}")
set(want_Terminal "false")
set(want_StartupNotify "true")
set(want_StartupWMClass "kestrune")
set(want_Categories "Development;")
set(want_Keywords "script;game server;item;NPC;trigger;RPG;")
file(READ ${STAGE}/usr/share/applications/${APP_ID}.desktop entry)
set(entry "\n${entry}")
set(faults "")
if(NOT entry MATCHES "^\n\\[Desktop Entry\\]\n")
  string(APPEND faults "\n  the first line is not [Desktop Entry]")
endif()
foreach(key IN LISTS keys)
  if(entry MATCHES "\n${key}=([^\n]*)")
    set(have "${CMAKE_MATCH_1}")
    if(NOT have STREQUAL want_${key})
      string(APPEND faults "\n  ${key}=${have}, expected ${key}=${want_${key}}")
    endif()
  else()
    string(APPEND faults "\n  no ${key}, expected ${key}=${want_${key}}")
  endif()
endforeach()
string(REGEX MATCHALL "\n[^\n=\\[]*=" present "${entry}")
foreach(key IN LISTS present)
  string(REGEX REPLACE "^\n|=$" "" key "${key}")
  if(NOT key IN_LIST keys)
    string(APPEND faults "\n  ${key}: a key no one expects")
  endif()
endforeach()
if(faults)
  message(FATAL_ERROR "the desktop entry differs:${faults}")
endif()

execute_process(COMMAND appstreamcli validate-tree --no-net ${STAGE} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "appstreamcli validate-tree failed")
endif()
file(REMOVE_RECURSE ${STAGE})
