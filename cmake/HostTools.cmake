# A cross build runs its build-time tools on the machine that builds, so they
# are built there, against the host's own compiler and Qt, in a tree of their
# own. Imported as kestrune_rawicons, kestrune_makeico and kestrune_pefinish;
# kestrune_controls is left in hosttools/ for the Windows tests' scripts.
include(ExternalProject)
set(KESTRUNE_HOSTTOOLS_DIR ${CMAKE_CURRENT_BINARY_DIR}/hosttools)
ExternalProject_Add(kestrune_hosttools
  SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR}/hosttools
  BINARY_DIR ${KESTRUNE_HOSTTOOLS_DIR}
  # The machine's own Qt (Debian's), not Qt for Windows' build tools
  # (QT_HOST_PATH), which have no GUI.
  CMAKE_ARGS -DKESTRUNE_SOURCE_DIR=${CMAKE_SOURCE_DIR} -DCMAKE_BUILD_TYPE=Release
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${KESTRUNE_HOSTTOOLS_DIR}/kestrune_rawicons ${KESTRUNE_HOSTTOOLS_DIR}/kestrune_makeico
                   ${KESTRUNE_HOSTTOOLS_DIR}/kestrune_pefinish ${KESTRUNE_HOSTTOOLS_DIR}/kestrune_controls)
foreach(tool kestrune_rawicons kestrune_makeico kestrune_pefinish)
  add_executable(${tool} IMPORTED GLOBAL)
  set_target_properties(${tool} PROPERTIES IMPORTED_LOCATION ${KESTRUNE_HOSTTOOLS_DIR}/${tool})
  add_dependencies(${tool} kestrune_hosttools)
endforeach()
