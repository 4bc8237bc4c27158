#!/usr/bin/env bash
# Runs a session through every window (trace_session) under strace and fails
# if the program opens any file for writing, makes, renames or removes a file
# or folder, or opens any socket other than its connection to the display
# server. The session runs against its own Xvfb display when Xvfb is there
# (the only socket allowed is then that display's), else on the offscreen
# platform (no socket at all), in a clean environment with an empty home and
# runtime folder, so what is traced is the program and not the desktop
# around it. The environment has no session bus: with one, Qt's
# accessibility bridge talks to it over a local socket, and without the
# "disabled:" address Qt would try to start one.
#
#   trace.sh PATH/TO/trace_session      KEEP_TRACE=file keeps the raw trace
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../../tools/errtrap.sh"

session=${1:?usage: trace.sh trace_session}
if ! command -v strace >/dev/null; then
  echo "trace: strace is not installed (make deps installs it)"; exit 77
fi

work=$(mktemp -d)
xvfb_pid=
cleanup() { if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi; wait 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
mkdir -p "$work/home" "$work/runtime" && chmod 700 "$work/runtime"

platform=offscreen display=
if command -v Xvfb >/dev/null; then
  . "$(dirname "$0")/../../tools/xserver.sh"
  if start_xvfb "$work"; then
    display=$xvfb_display
    platform=xcb
  else
    echo "trace: Xvfb did not start, using the offscreen platform"
  fi
fi
echo "trace: platform $platform ${display:+on display $display}"

status=0
env -i PATH=/usr/bin:/bin HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" DBUS_SESSION_BUS_ADDRESS=disabled: \
    LANG=C.UTF-8 QT_QPA_PLATFORM=$platform \
    ${display:+DISPLAY=$display} \
  strace -f -qq -s 200 -o "$work/trace" \
    -e trace=execve,open,openat,openat2,creat,mkdir,mkdirat,rename,renameat,renameat2,unlink,unlinkat,rmdir,link,linkat,symlink,symlinkat,truncate,socket,connect,bind,listen,accept,accept4 \
    "$session" || status=$?
[ -z "${KEEP_TRACE:-}" ] || cp "$work/trace" "$KEEP_TRACE"
if [ $status -ne 0 ]; then
  echo "trace: the session failed ($status)"; exit 1
fi

# Opens for writing, creating, truncating or appending.
writes=$(grep -E '\b(open|openat|openat2)\(' "$work/trace" | grep -E 'O_(WRONLY|RDWR|CREAT|TRUNC|APPEND)' \
         | grep -vE '"/dev/null"' || true)
# Any file or folder made, renamed or removed. Qt makes sure the runtime
# folder is there; a mkdir that finds it makes nothing.
changes=$(grep -E '\b(creat|mkdir|mkdirat|rename|renameat|renameat2|unlink|unlinkat|rmdir|link|linkat|symlink|symlinkat|truncate)\(' "$work/trace" \
          | grep -vE 'mkdir(at)?\(.*= -1 EEXIST' || true)
# Any other program started.
spawns=$(grep -E '\bexecve\(' "$work/trace" | tail -n +2 || true)
# Sockets other than local ones, local connections other than the display,
# and any socket that waits for others.
x_socket=
[ -z "$display" ] || x_socket="/tmp/.X11-unix/X${display#:}"
sockets=$(grep -E '\bsocket\(' "$work/trace" | grep -vE 'socket\(AF_UNIX,' || true)
connects=$(grep -E '\bconnect\(' "$work/trace" | grep -vE "sun_path=@?\"${x_socket:-^}\"" || true)
listens=$(grep -E '\b(bind|listen|accept|accept4)\(' "$work/trace" || true)

fault=0
report() { if [ -n "$2" ]; then echo "trace: $1:"; sed -n '1,20s/^/  /p' <<<"$2"; fault=1; fi; }
report "files opened for writing" "$writes"
report "files or folders made, renamed or removed" "$changes"
report "programs started" "$spawns"
report "sockets that are not local" "$sockets"
report "connections other than the display's" "$connects"
report "sockets that wait for connections" "$listens"
leftovers=$(find "$work/home" "$work/runtime" -mindepth 1 | head -n 20)
report "left in the home or runtime folder" "$leftovers"

opens=$(grep -cE '\b(open|openat|openat2)\(' "$work/trace" || true)
display_connections=$(grep -cE '\bconnect\(' "$work/trace" || true)
echo "trace: $opens opens, $display_connections connections traced"
if [ $fault -ne 0 ]; then
  echo "trace: FAIL"; exit 1
fi
echo "trace: nothing written, nothing sent"
