# Optimised builds are hardened as Debian hardens its own packages: a
# position-independent executable, full RELRO with immediate binding, the
# strong stack protector, fortified libc calls and stack clash protection.
# hardening-check tests the result (cmake/CheckHardening.cmake).
option(KESTRUNE_HARDENING "Harden Release, RelWithDebInfo and MinSizeRel builds" ON)

include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

set(KESTRUNE_HARDENED OFF)
# A sanitizer build (KESTRUNE_SANITIZE) hunts faults and is never shipped:
# fortified copies would go round AddressSanitizer's checks, so it is left
# unhardened.
if(KESTRUNE_HARDENING AND NOT KESTRUNE_SANITIZE
   AND CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
  set(KESTRUNE_HARDENED ON)
  include(CheckCXXCompilerFlag)
  # _FORTIFY_SOURCE needs optimisation, which these three build types have;
  # undefining it first keeps a compiler that presets it from warning.
  add_compile_options(-fstack-protector-strong -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2)
  # Windows probes every page of a large stack frame (___chkstk_ms) whatever
  # the flags, which is what stack clash protection adds elsewhere; MinGW's
  # GCC 12 also fails on it with its SEH unwinding (an internal error).
  if(NOT WIN32)
    check_cxx_compiler_flag(-fstack-clash-protection KESTRUNE_HAS_STACK_CLASH)
  endif()
  if(KESTRUNE_HAS_STACK_CLASH)
    add_compile_options(-fstack-clash-protection)
  endif()
  if(WIN32)
    # PE has no RELRO: ASLR with high entropy and DEP are its equivalents.
    # The protector's and the fortified calls' helpers are in libssp, which
    # the compiler links when it sees the protector flag.
    add_link_options(-fstack-protector-strong
                     LINKER:--dynamicbase LINKER:--high-entropy-va LINKER:--nxcompat)
  elseif(APPLE)
    # Apple's linker makes position-independent, non-executable-stack
    # programs by default and has no RELRO.
  else()
    add_link_options(LINKER:-z,relro LINKER:-z,now)
  endif()
endif()
message(STATUS "Hardened build: ${KESTRUNE_HARDENED}")
