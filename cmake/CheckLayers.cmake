# Layers reach only down: each folder of src/ includes from itself and from
# the folders below it, never from one above. From the ground up:
#   base     Qt strings from the script layer's, twips, the platform question
#   script   plain C++: the lines a window writes and their text
#   widgets  the controls, their edges and their placement in twips, a
#            form's rows (base, script)
#   shell    the window model (base); not the controls
#   windows  one class per window, the form windows' tables (base, script,
#            widgets, shell)
#   app      start-up and the list of windows (all of the above)
#
#   cmake -DSOURCE_DIR=src -P cmake/CheckLayers.cmake
cmake_minimum_required(VERSION 3.25)
set(reach_base base)
set(reach_script script)
set(reach_widgets widgets base script)
set(reach_shell shell base)
set(reach_windows windows base script widgets shell)
set(reach_app app base script widgets shell windows)

set(faults)
foreach(layer base script widgets shell windows app)
  file(GLOB sources "${SOURCE_DIR}/${layer}/*.h" "${SOURCE_DIR}/${layer}/*.cpp" "${SOURCE_DIR}/${layer}/*.in")
  foreach(source ${sources})
    file(STRINGS "${source}" includes REGEX "^#include \"[a-z]+/")
    foreach(line ${includes})
      string(REGEX REPLACE "^#include \"([a-z]+)/.*" "\\1" folder "${line}")
      if(NOT folder IN_LIST reach_${layer})
        file(RELATIVE_PATH shown "${SOURCE_DIR}/.." "${source}")
        list(APPEND faults "${shown} reaches up into ${folder}/: ${line}")
      endif()
    endforeach()
  endforeach()
endforeach()
file(GLOB folders LIST_DIRECTORIES true RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*")
foreach(folder ${folders})
  if(IS_DIRECTORY "${SOURCE_DIR}/${folder}" AND NOT DEFINED reach_${folder})
    list(APPEND faults "src/${folder}/ has no place among the layers (cmake/CheckLayers.cmake)")
  endif()
endforeach()
if(faults)
  list(JOIN faults "\n  " faults)
  message(FATAL_ERROR "includes that run the wrong way:\n  ${faults}")
endif()
