# A Windows build's tests, run here under Wine (make windows-test):
#  - every QtTest program at 96 dots per inch, light, and at 144, dark
#    (tst_screen@96-light, tst_screen@144-dark), each setting on a desktop
#    of its own: a private Xvfb with openbox and a Wine prefix booted for it
#    (the fixture wine@SETTING; its programs one at a time).
set(KESTRUNE_WINE_DESKTOP ${CMAKE_SOURCE_DIR}/tools/windows/wine-desktop.sh)
set(KESTRUNE_WINDOWS_TEST_DIR ${CMAKE_BINARY_DIR}/windows-test)
set(KESTRUNE_WINDOWS_SETTINGS 96-light 144-dark)

foreach(setting IN LISTS KESTRUNE_WINDOWS_SETTINGS)
  string(REPLACE "-" ";" parts ${setting})
  list(GET parts 0 dots)
  list(GET parts 1 scheme)
  set(dir ${KESTRUNE_WINDOWS_TEST_DIR}/desktop-${setting})
  add_test(NAME wine_desktop@${setting}
           COMMAND bash ${KESTRUNE_WINE_DESKTOP} setup ${dir} ${dir}/prefix ${dots} ${scheme})
  set_tests_properties(wine_desktop@${setting} PROPERTIES
    FIXTURES_SETUP wine@${setting} RESOURCE_LOCK wine@${setting} LABELS "qttest;fixture" TIMEOUT 300)
  add_test(NAME wine_desktop@${setting}:end COMMAND bash ${KESTRUNE_WINE_DESKTOP} stop ${dir})
  set_tests_properties(wine_desktop@${setting}:end PROPERTIES
    FIXTURES_CLEANUP wine@${setting} RESOURCE_LOCK wine@${setting} LABELS "qttest;fixture" TIMEOUT 60)
endforeach()

# kestrune_windows_qttest(NAME): the QtTest program NAME under Wine, once at
# each setting.
function(kestrune_windows_qttest name)
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "bash;${KESTRUNE_WINE_DESKTOP};qttest")
  foreach(setting IN LISTS KESTRUNE_WINDOWS_SETTINGS)
    add_test(NAME ${name}@${setting} COMMAND ${name})
    set_tests_properties(${name}@${setting} PROPERTIES
      ENVIRONMENT "KESTRUNE_WINE_DESKTOP=${KESTRUNE_WINDOWS_TEST_DIR}/desktop-${setting};KESTRUNE_QT_PREFIX=${QT6_INSTALL_PREFIX}"
      FIXTURES_REQUIRED wine@${setting} RESOURCE_LOCK wine@${setting}
      LABELS qttest TIMEOUT 960)
  endforeach()
endfunction()
