# Cross-compiling for Windows x86-64 with Debian's MinGW-w64, posix-thread
# variant (Qt needs std::thread). Used for Qt itself (tools/windows/build-qt.sh)
# and, through the toolchain file Qt installs beside itself, for Kestrune.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(KESTRUNE_MINGW x86_64-w64-mingw32)

set(CMAKE_C_COMPILER   ${KESTRUNE_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KESTRUNE_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER  ${KESTRUNE_MINGW}-windres)
set(CMAKE_AR           ${KESTRUNE_MINGW}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB       ${KESTRUNE_MINGW}-gcc-ranlib-posix CACHE FILEPATH "")

list(APPEND CMAKE_FIND_ROOT_PATH /usr/${KESTRUNE_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
