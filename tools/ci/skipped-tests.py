#!/usr/bin/env python3
"""Lists the tests that were skipped, by name, and their count, from the JUnit files ctest
wrote (--output-junit). A GoogleTest case that called GTEST_SKIP prints "[  SKIPPED ] Suite.Case"
in its program's output, which the JUnit file keeps for each CTest test; a CTest test that did
not run at all is marked skipped there. A file that is missing or does not read is said so, and
nothing is counted from it: the listing never decides a run's outcome."""
import re
import sys
import xml.etree.ElementTree as ElementTree

SKIPPED_CASE = re.compile(r"^\[  SKIPPED \] (\S+)(?: \(\d+ ms\))?\s*$", re.MULTILINE)


def skipped_in(path):
    names = set()
    tree = ElementTree.parse(path)
    for case in tree.iter("testcase"):
        output = "".join(part.text or "" for part in case.iter("system-out"))
        found = set(SKIPPED_CASE.findall(output))
        # The summary at a program's end lists the same names again: a set takes each once.
        names |= found
        if not found and (case.find("skipped") is not None or case.get("status") in ("notrun", "disabled")):
            names.add(case.get("name", "?"))
    return names


def main(paths):
    names = set()
    for path in paths:
        try:
            names |= skipped_in(path)
        except (OSError, ElementTree.ParseError) as error:
            print(f"Skipped tests: {path} does not read ({error})")
    print(f"Skipped tests: {len(names)}")
    for name in sorted(names):
        print(f"  {name}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
