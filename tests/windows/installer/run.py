#!/usr/bin/python3
"""The Windows build's installer, package and command-line cases, under
Wine; CTest runs each as a test of its own (tests/windows/tests.cmake).

  run.py --list                      every case: "NAME LABEL FIXTURE...",
                                     NAME as LABEL.CASE (installer.upgrade)
  run.py BUILD NAME                  one case, against the build in BUILD
  run.py BUILD --windows_prefix      the prefix every case starts from a
                                     copy of: booted once, set to Windows 10
                                     build 17763, 96 dots per inch, light
  run.py BUILD --windows_next        the later version, for the upgrade
                                     cases, built from the same tree into
                                     BUILD/next and signed with throwaway
                                     keys, time-stamped by an authority on the
                                     loopback (tools/windows/test-signing.sh)

A new case is a test_ method of a class in test_*.py here; its label is its
class's, and @needs("windows_next") marks one that needs the later version.
"""
import os
import shutil
import subprocess
import sys
import unittest

# (No __pycache__ in the source tree.)
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

MODULES = ["test_package", "test_installer", "test_program", "test_hardening"]


def cases():
    """{NAME: (test, fixtures)} of every case."""
    found = {}
    loader = unittest.TestLoader()
    for module in MODULES:
        for test in loader.loadTestsFromName(module):
            for case in test:
                method = case.id().rsplit(".", 1)[-1]
                name = f"{case.label}.{method[len('test_'):]}"
                fixtures = ("windows_prefix",) + tuple(getattr(getattr(case, method), "fixtures", ()))
                found[name] = (case, fixtures)
    return found


def boot_prefix(build):
    """The prefix every case copies."""
    desktop = os.path.join(build.out, "prefix-desktop")
    shutil.rmtree(build.prefix, ignore_errors=True)
    def run(*args):
        subprocess.run(["bash", harness.DESKTOP, *args], check=True)
    run("start", desktop, build.prefix)
    try:
        run("boot", desktop)
        run("call", desktop, "set_windows_version", "Windows 10", "10.0", "17763")
        run("call", desktop, "set_desktop", "96", "light")
    finally:
        run("stop", desktop)
    print(f"prefix {build.prefix} booted: Windows 10 build 17763, 96 dots per inch, light")


def build_next(build):
    """The later version, signed as a release is."""
    script = r'''
set -euo pipefail
root=$1 keys=$2 version=$3 next=$4 log=$5
fail() { echo "$*" >&2; exit 1; }
. "$root/tools/windows/test-signing.sh"
pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true' EXIT
rm -rf "$keys"
make_signing_keys "$keys" || fail "openssl could not make the throwaway keys"
start_timestamp_authority "$keys" || fail "the time-stamp authority did not start"
echo "Kestrune $version for the upgrade cases, signed, time-stamped by $tsa_url"
mapfile -t signing < <(signing_env "$keys")
env "${signing[@]}" KESTRUNE_VERSION="$version" BUILD_TESTING=OFF JOBS="${JOBS:-6}" \
    "$root/tools/windows/build.sh" "$next" >"$log" 2>&1 || { tail -20 "$log"; fail "could not build $version"; }
'''
    os.makedirs(build.out, exist_ok=True)
    subprocess.run(["bash", "-c", script, "-", harness.ROOT, build.keys, build.next_version, build.next_dir,
                    os.path.join(build.out, "next-build.log")], check=True, stdin=subprocess.DEVNULL)


def main(argv):
    if argv == ["--list"]:
        for name, (_, fixtures) in cases().items():
            print(name, name.split(".")[0], *fixtures)
        return 0
    if len(argv) != 2:
        sys.exit(__doc__)
    harness.BUILD = build = harness.Build(argv[0])
    try:
        if argv[1] == "--windows_prefix":
            boot_prefix(build)
            return 0
        if argv[1] == "--windows_next":
            build_next(build)
            return 0
    except subprocess.CalledProcessError as error:
        sys.exit(f"{argv[1][2:]}: {error}")
    found = cases()
    if argv[1] not in found:
        sys.exit(f"no case {argv[1]}; run.py --list lists them")
    case, _ = found[argv[1]]
    result = unittest.TextTestRunner(stream=sys.stdout, verbosity=2).run(case)
    if not result.wasSuccessful():
        print_log(build, case.id().rsplit(".", 1)[-1])
    return 0 if result.wasSuccessful() else 1


def print_log(build, method):
    """The end of a failed case's log (what Wine and the installer printed),
    for CTest's output: on a CI machine nothing else of it is kept."""
    log = os.path.join(build.out, "cases", method, "case.log")
    try:
        with open(log, "rb") as file:
            lines = file.read().decode(errors="replace").replace("\r", "").splitlines()
    except OSError:
        return
    print(f"--- the last {min(len(lines), 40)} lines of {log}:")
    print("\n".join(lines[-40:]), flush=True)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
