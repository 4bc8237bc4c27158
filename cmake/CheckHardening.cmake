# hardening-check on the built program: cmake -DPROGRAM=... -P CheckHardening.cmake
#
# Two of its lines cannot say yes on Debian 12, whatever the flags:
# - Control flow integrity wants the x86 IBT/SHSTK mark, which the linker
#   drops because glibc's start files (Scrt1.o, crti.o) do not carry it;
#   Debian's own /usr/bin/ls fails this line too.
# - Fortify Source finds memcpy but no __memcpy_chk: our only copies are
#   libstdc++'s and Qt's into heap buffers whose size the compiler cannot
#   know, so _FORTIFY_SOURCE has nothing to check at compile time.
# The full report is printed for the record; every other line must pass.
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND hardening-check ${PROGRAM})
execute_process(COMMAND hardening-check --quiet --nocfprotection --nofortify ${PROGRAM}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} is not hardened")
endif()
