#!/usr/bin/env bash
# The random walk under AddressSanitizer (with its leak checker) and
# UndefinedBehaviorSanitizer, whose every finding stops the program: a build
# tree of its own (configured with -DKESTRUNE_SANITIZE=ON), only the walk
# built in it. CTest runs both steps (sanitizer_build, sanitizer_walk), and
# so do make asan and make walk-asan.
#
#   walk.sh build TREE   configures TREE once, builds tst_randomwalk there
#   walk.sh run TREE     runs the walk in TREE
#
# JOBS                   build jobs (default: nproc)
# KESTRUNE_WALK_ACTIONS  the walk's length (default 4000: the sanitizers
#                        make each action slower than in build/)
# KESTRUNE_WALK_SEED     its seed ("random" for one from the clock)
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../../tools/errtrap.sh"

usage="usage: walk.sh build|run TREE"
step=${1:?$usage}
tree=${2:?$usage}
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
case $step in
  build)
    [ -f "$tree/CMakeCache.txt" ] || cmake -S "$source_dir" -B "$tree" -DKESTRUNE_SANITIZE=ON
    cmake --build "$tree" -j "${JOBS:-$(nproc)}" --target tst_randomwalk
    ;;
  run)
    [ -x "$tree/tests/tst_randomwalk" ] || { echo "sanitizer: no walk built in $tree (walk.sh build $tree)"; exit 1; }
    cd "$tree"
    export KESTRUNE_WALK_ACTIONS=${KESTRUNE_WALK_ACTIONS:-4000}
    ASAN_OPTIONS=detect_leaks=1:halt_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      QT_QPA_PLATFORM=offscreen QTEST_FUNCTION_TIMEOUT=7200000 exec ./tests/tst_randomwalk
    ;;
  *) echo "$usage" >&2; exit 2;;
esac
