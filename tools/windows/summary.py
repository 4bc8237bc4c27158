#!/usr/bin/python3
"""The last lines of a CTest run, counted over its cases:

  summary.py BUILD JUNIT WHAT

reads CTest's JUnit report JUNIT (ctest --output-junit) of the tests in
BUILD and prints each case that did not pass, by name, then one line
"WHAT: N passed, M failed". The fixtures (the tests labelled fixture: a
desktop started, a prefix booted, a version built) are not cases: one that
failed is named on a line of its own, and every case it held up, which
CTest did not run, counts as failed. Exit status 1 when a case or a fixture
failed or no case ran.
"""
import json
import subprocess
import sys
import xml.etree.ElementTree as ET


def main(build, junit, what):
    listed = json.loads(subprocess.run(["ctest", "--test-dir", build, "--show-only=json-v1"],
                                       capture_output=True, check=True).stdout)
    fixtures = set()
    for test in listed["tests"]:
        for item in test.get("properties", []):
            if item["name"] == "LABELS" and "fixture" in item["value"]:
                fixtures.add(test["name"])
    passed, failed, broken = [], [], []
    for case in ET.parse(junit).getroot().iter("testcase"):
        name = case.get("name")
        ok = case.get("status") == "run" and case.find("failure") is None and case.find("error") is None
        if case.get("status") == "disabled":
            continue
        if name in fixtures:
            if not ok:
                broken.append(name)
        elif ok:
            passed.append(name)
        else:
            failed.append((name, "did not run" if case.get("status") == "notrun" else "failed"))
    for name in broken:
        print(f"{what}: the set-up or clean-up {name} failed")
    for name, how in failed:
        print(f"{what}: {name} {how}")
    print(f"{what}: {len(passed)} passed, {len(failed)} failed")
    return 1 if failed or broken or not passed else 0


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
