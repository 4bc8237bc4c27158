# A Windows build's tests, run here under Wine (make windows-test):
#  - every QtTest program at 96 dots per inch, light, and at 144, dark
#    (tst_screen@96-light, tst_screen@144-dark), each setting on a desktop
#    of its own: a private Xvfb with openbox and a Wine prefix booted for it
#    (the fixture wine@SETTING; its programs one at a time);
#  - the packages' and the installer's cases (tests/windows/installer/),
#    one test each, each in a copy of one prefix booted once (the fixture
#    windows_prefix) on a display of its own, the upgrade cases against a
#    later version built from the same tree (the fixture windows_next).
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

# The installer's and the packages' cases, as the suite lists them: one
# line "NAME LABEL FIXTURE..." each.
set(suite ${CMAKE_CURRENT_SOURCE_DIR}/windows/installer/run.py)
file(GLOB suite_files ${CMAKE_CURRENT_SOURCE_DIR}/windows/installer/*.py)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${suite_files})
# Debian's Python, which has python3-pefile (tools/windows/pe.py).
set(KESTRUNE_HOST_PYTHON /usr/bin/python3)
execute_process(COMMAND ${KESTRUNE_HOST_PYTHON} ${suite} --list
                OUTPUT_VARIABLE cases RESULT_VARIABLE listed)
if(NOT listed EQUAL 0)
  message(FATAL_ERROR "${suite} --list failed")
endif()
string(REGEX REPLACE "\n$" "" cases "${cases}")
string(REPLACE "\n" ";" cases "${cases}")
foreach(fixture windows_prefix windows_next)
  add_test(NAME ${fixture} COMMAND ${KESTRUNE_HOST_PYTHON} ${suite} ${CMAKE_BINARY_DIR} --${fixture})
  set_tests_properties(${fixture} PROPERTIES FIXTURES_SETUP ${fixture} LABELS fixture TIMEOUT 900)
endforeach()
foreach(case IN LISTS cases)
  separate_arguments(case)
  list(POP_FRONT case name label)
  add_test(NAME ${name} COMMAND ${KESTRUNE_HOST_PYTHON} ${suite} ${CMAKE_BINARY_DIR} ${name})
  set_tests_properties(${name} PROPERTIES LABELS ${label} FIXTURES_REQUIRED "${case}" TIMEOUT 600)
endforeach()
