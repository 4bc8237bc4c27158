# Kestrune for Windows x86-64: a GUI program (no console window) with a
# version resource and the program icon, Liberation Sans compiled in, and the
# Qt and runtime DLLs it needs laid beside it. tools/windows/build.sh packs a
# portable zip and an NSIS installer of that tree:
#   kestrune.exe  Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll  the MinGW runtime
#   platforms/qwindows.dll  imageformats/qjpeg.dll  qt.conf  LICENSE.txt
# (tools/windows/build.sh adds the licences and notices of all of it:
# NOTICES.txt, COMPONENTS.txt, licenses/).
enable_language(RC)

# The tools the build runs: made here when building on Windows itself,
# imported from cmake/HostTools.cmake when cross-compiling.
if(NOT CMAKE_CROSSCOMPILING)
  add_executable(kestrune_makeico resources/windows/makeico.cpp)
  add_executable(kestrune_pefinish resources/windows/pefinish.cpp)
endif()

# The program icon: the PNGs the title bar, Explorer and the Start menu use,
# packed into an .ico at build time.
set(KESTRUNE_ICO ${CMAKE_CURRENT_BINARY_DIR}/generated/kestrune.ico)
set(KESTRUNE_ICO_PNGS)
foreach(size 16 24 32 48 64 128 256)
  list(APPEND KESTRUNE_ICO_PNGS ${CMAKE_CURRENT_SOURCE_DIR}/resources/icon/kestrune-${size}.png)
endforeach()
add_custom_command(OUTPUT ${KESTRUNE_ICO}
  COMMAND $<TARGET_FILE:kestrune_makeico> ${KESTRUNE_ICO} ${KESTRUNE_ICO_PNGS}
  DEPENDS kestrune_makeico ${KESTRUNE_ICO_PNGS}
  COMMENT "Program icon kestrune.ico"
  VERBATIM)
add_custom_target(kestrune_ico DEPENDS ${KESTRUNE_ICO})

set(KESTRUNE_MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/generated/kestrune.manifest)
configure_file(resources/windows/kestrune.manifest.in ${KESTRUNE_MANIFEST} @ONLY)
configure_file(resources/windows/kestrune.rc.in ${CMAKE_CURRENT_BINARY_DIR}/generated/kestrune.rc @ONLY)
target_sources(kestrune PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/generated/kestrune.rc)
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/generated/kestrune.rc
  PROPERTIES OBJECT_DEPENDS "${KESTRUNE_ICO};${KESTRUNE_MANIFEST}")
add_dependencies(kestrune kestrune_ico)
set_target_properties(kestrune PROPERTIES WIN32_EXECUTABLE ON)

# Windows has Arial but no Liberation Sans, the program's font: the program
# carries it (src/app/look.cpp loads it), so every window, the tests' too,
# sets its captions in the same font as on Linux.
find_path(KESTRUNE_LIBERATION_DIR LiberationSans-Regular.ttf
  PATHS /usr/share/fonts/truetype/liberation2 /usr/share/fonts/truetype/liberation
  NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(KESTRUNE_FONT_DIR ${CMAKE_CURRENT_BINARY_DIR}/generated/fonts)
set(KESTRUNE_FONT_QRC "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n  <qresource prefix=\"/kestrune/fonts\">\n")
foreach(face Regular Bold)
  configure_file(${KESTRUNE_LIBERATION_DIR}/LiberationSans-${face}.ttf ${KESTRUNE_FONT_DIR}/LiberationSans-${face}.ttf COPYONLY)
  string(APPEND KESTRUNE_FONT_QRC "    <file>LiberationSans-${face}.ttf</file>\n")
endforeach()
string(APPEND KESTRUNE_FONT_QRC "  </qresource>\n</RCC>\n")
file(CONFIGURE OUTPUT ${KESTRUNE_FONT_DIR}/fonts.qrc CONTENT "${KESTRUNE_FONT_QRC}")
target_sources(kestrune_ui PRIVATE ${KESTRUNE_FONT_DIR}/fonts.qrc)

# The installer and package cases (tests/windows/installer/) read the
# Windows clipboard with the first, the installer's messages with the
# second, hold named mutexes as another user's program could with the third,
# and read the message box a program shows, its icon too, with the fourth.
if(BUILD_TESTING)
  foreach(tool clipboardbytes windowtext holder messagebox)
    add_executable(kestrune_${tool} tests/windows/${tool}.cpp)
    # Runs on its own, beside no DLLs.
    target_link_options(kestrune_${tool} PRIVATE -static)
  endforeach()
  # Runs from a copy of the packaged folder, on the Qt DLLs and plugins
  # shipped there (tests/windows/installer/).
  add_executable(kestrune_plugins tests/windows/plugins.cpp)
  target_link_libraries(kestrune_plugins PRIVATE Qt6::Gui)
  # Every window drawn into a PNG, to hold two builds of Qt against each
  # other (tools/windows/compare-qt.sh).
  add_executable(kestrune_grabs tests/windows/grabs.cpp)
  target_link_libraries(kestrune_grabs PRIVATE kestrune_testsupport)
  include(tests/windows/a11y.cmake)
endif()

# --- install: everything in one folder ------------------------------------
install(TARGETS kestrune RUNTIME DESTINATION .)
install(FILES $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets> DESTINATION .)
install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION platforms)
# The About picture is a JPEG.
install(FILES $<TARGET_FILE:Qt6::QJpegPlugin> DESTINATION imageformats)
# The MinGW runtime that the program and Qt are linked against.
set(KESTRUNE_RUNTIME_DLLS)
foreach(dll libgcc_s_seh-1.dll libstdc++-6.dll libwinpthread-1.dll libssp-0.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
    OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
    message(FATAL_ERROR "The MinGW runtime ${dll} is not to be found (${path})")
  endif()
  list(APPEND KESTRUNE_RUNTIME_DLLS ${path})
endforeach()
install(FILES ${KESTRUNE_RUNTIME_DLLS} DESTINATION .)
# Plugins from beside the program only, wherever Qt was built.
file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/generated/qt.conf CONTENT "[Paths]\nPrefix = .\nPlugins = .\n")
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/generated/qt.conf DESTINATION .)
install(FILES LICENSE DESTINATION . RENAME LICENSE.txt)
if(EXISTS /usr/share/doc/fonts-liberation2/copyright)
  install(FILES /usr/share/doc/fonts-liberation2/copyright DESTINATION . RENAME LiberationSans-LICENSE.txt)
endif()
# Nothing shipped keeps its symbols. Stripping writes a new time stamp into
# each PE header; with SOURCE_DATE_EPOCH it is the last commit's time
# (cmake/Reproducible.cmake), so the zip and the installer ship the same
# bytes, build after build.
if(CMAKE_STRIP)
  install(CODE "
    file(GLOB_RECURSE kestrune_binaries \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/*.dll\" \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/*.exe\")
    foreach(binary IN LISTS kestrune_binaries)
      execute_process(COMMAND \"${CMAKE_COMMAND}\" -E env SOURCE_DATE_EPOCH=${KESTRUNE_SOURCE_DATE}
                              \"${CMAKE_STRIP}\" --strip-unneeded \"\${binary}\" COMMAND_ERROR_IS_FATAL ANY)
    endforeach()")
endif()
# Every program and DLL, padded and checksummed as a signature expects it,
# so that a signed build is this one plus its signatures
# (tools/windows/sign.sh signs each).
install(CODE "
  file(GLOB_RECURSE kestrune_pe_files \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/*.exe\" \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/*.dll\")
  foreach(pe IN LISTS kestrune_pe_files)
    execute_process(COMMAND \"$<TARGET_FILE:kestrune_pefinish>\" \"\${pe}\" COMMAND_ERROR_IS_FATAL ANY)
  endforeach()")

# --- packages: the portable zip and the installer --------------------------
# tools/windows/build.sh packs the installed tree into the zip itself, and
# runs the project's own NSIS script (packaging/windows/kestrune.nsi) over
# it with the values below.
file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/generated/installer.nsh CONTENT [[
; Made by CMake (cmake/Windows.cmake): what the installer script is told of
; this build.
!define KESTRUNE_TITLE "@KESTRUNE_TITLE@"
!define KESTRUNE_VERSION "@PROJECT_VERSION@"
!define KESTRUNE_VERSION_QUAD "@PROJECT_VERSION_MAJOR@.@PROJECT_VERSION_MINOR@.@PROJECT_VERSION_PATCH@.0"
!define KESTRUNE_VENDOR "@KESTRUNE_VENDOR@"
!define KESTRUNE_APP_ID "@KESTRUNE_APP_ID@"
!define KESTRUNE_ICO "@KESTRUNE_ICO@"
!define KESTRUNE_SOURCE "@CMAKE_CURRENT_SOURCE_DIR@"
!define KESTRUNE_INSTALLER "@CMAKE_CURRENT_BINARY_DIR@/kestrune-@PROJECT_VERSION@-windows-x64-setup.exe"
]] @ONLY)
