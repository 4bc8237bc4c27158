# What a screen reader on Windows finds: kestrune_uiatree, a UI Automation
# client of the project's own, reads each window's tree under Debian 13's
# Wine (tools/windows/a11y-test.sh, in a Debian 13 root, as root: the test
# windows_a11y_trees), and kestrune_uiacheck, a host tool built from the
# tests' tables (cmake/hosttools/), holds each window's tree against them:
# one test a window, windows_a11y_<WINDOW>. make windows-a11y-test runs them.
#
# The client needs MinGW-w64's UI Automation client interfaces, of version
# 11 on: the headers Qt for Windows is built with, beside its prefix
# (tools/windows/build-qt.sh).
find_path(KESTRUNE_UIA_INCLUDE_DIR uiautomationclient.h PATHS ${QT6_INSTALL_PREFIX}-include
  NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
add_executable(kestrune_uiatree ${CMAKE_CURRENT_LIST_DIR}/uiatree.cpp)
target_include_directories(kestrune_uiatree SYSTEM PRIVATE ${KESTRUNE_UIA_INCLUDE_DIR})
target_link_libraries(kestrune_uiatree PRIVATE ole32 oleaut32)
# Runs on its own, beside no DLLs.
target_link_options(kestrune_uiatree PRIVATE -static)

# The tests stand in a test folder of their own, which the build tree's own
# CTest file does not name: a plain ctest in the build tree (the Windows
# test's) leaves them out, as they need root and a Debian 13 root.
# ctest --test-dir BUILD/windows-a11y-tests runs them (make windows-a11y-test).
set(KESTRUNE_A11Y_TESTS "add_test(windows_a11y_trees bash [==[${CMAKE_SOURCE_DIR}/tools/windows/a11y-test.sh]==] [==[${CMAKE_BINARY_DIR}]==])
set_tests_properties(windows_a11y_trees PROPERTIES FIXTURES_SETUP windows_a11y LABELS windows_a11y TIMEOUT 900)
")
# One test a window of the window table (src/shell/windowid.h).
file(STRINGS ${CMAKE_SOURCE_DIR}/src/shell/windowid.h KESTRUNE_WINDOW_ROWS REGEX "WindowIdentity{WindowId::")
foreach(row ${KESTRUNE_WINDOW_ROWS})
  string(REGEX REPLACE ".*WindowId::[A-Za-z]+, \"([A-Za-z0-9]+)\".*" "\\1" window "${row}")
  string(APPEND KESTRUNE_A11Y_TESTS "add_test(windows_a11y_${window} [==[${KESTRUNE_HOSTTOOLS_DIR}/kestrune_uiacheck]==] ${window} [==[${CMAKE_BINARY_DIR}/windows-a11y/trees]==])
set_tests_properties(windows_a11y_${window} PROPERTIES FIXTURES_REQUIRED windows_a11y LABELS windows_a11y TIMEOUT 60)
")
endforeach()
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/windows-a11y-tests/CTestTestfile.cmake CONTENT "${KESTRUNE_A11Y_TESTS}" @ONLY)
