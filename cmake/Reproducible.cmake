# The same commit gives the same bytes, wherever and whenever it is built
# (make release-check builds it twice and compares):
#  - KESTRUNE_SOURCE_DATE, the one time any output may carry: the caller's
#    SOURCE_DATE_EPOCH, or else the last commit's time, or else, in the
#    source archive of a release (git archive), the commit's time that git
#    wrote into cmake/source-date.txt, or else 0. CPack's archives
#    (cmake/Package.cmake) and the Windows binaries' PE time stamps
#    (cmake/Windows.cmake) take it.
#  - No build path in the binaries: the source and build folders are
#    recorded as "." and as the build folder's name, in the debug
#    information (from which the linker computes the build id of the
#    stripped program) and in __FILE__.
#  - rcc stamps each resource with its file's modification time, which is
#    when the checkout was made; format 1 of the resource data carries no
#    time (QResource::lastModified is not read anywhere).
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(KESTRUNE_SOURCE_DATE $ENV{SOURCE_DATE_EPOCH})
else()
  execute_process(COMMAND git log -1 --format=%ct
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    OUTPUT_VARIABLE KESTRUNE_SOURCE_DATE OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
if(NOT KESTRUNE_SOURCE_DATE MATCHES "^[0-9]+$")
  file(STRINGS ${CMAKE_CURRENT_SOURCE_DIR}/cmake/source-date.txt KESTRUNE_SOURCE_DATE LIMIT_COUNT 1)
endif()
if(NOT KESTRUNE_SOURCE_DATE MATCHES "^[0-9]+$")
  set(KESTRUNE_SOURCE_DATE 0)
endif()

# GCC tries the last -ffile-prefix-map first: the build folder, often inside
# the source folder, goes after it.
file(RELATIVE_PATH KESTRUNE_BUILD_NAME ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR})
if(KESTRUNE_BUILD_NAME STREQUAL "" OR KESTRUNE_BUILD_NAME MATCHES "^\\.\\.")
  get_filename_component(KESTRUNE_BUILD_NAME ${CMAKE_BINARY_DIR} NAME)
endif()
add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}=.
                    -ffile-prefix-map=${CMAKE_BINARY_DIR}=${KESTRUNE_BUILD_NAME})

set(CMAKE_AUTORCC_OPTIONS --format-version 1)
