#!/usr/bin/env python3
"""Checks that compiling files together changed no call.

Compares two builds of the same tree, one with the libraries' files compiled
one by one (-DZO_UNITY_LIBS=OFF) and one in units: for every function both
builds define, the functions and objects it refers to must be the same. A
helper of one file that joined the overloads another file of its unit calls
shows up as a new callee.

Usage: tools/unity-calls.py SEPARATE_BUILD_DIR UNITY_BUILD_DIR [TARGET_DIR...]
TARGET_DIR defaults to the object folders of the libraries (*.dir under
platform, ZoUtils, zo8 and testing).
"""

import multiprocessing
import os
import re
import subprocess
import sys
from collections import defaultdict

FUNC = re.compile(r"^[0-9a-f]+ <(.+)>:$")
RELOC = re.compile(r"^\s*[0-9a-f]+: R_X86_64_\w+\s+(\S+?)(?:[+-]0x[0-9a-f]+)?$")
DIRS = ["platform/CMakeFiles/platform_foundation.dir", "platform/CMakeFiles/platform_ui.dir",
        "platform/CMakeFiles/platform_services.dir", "ZoUtils/CMakeFiles/ZoUtils.dir",
        "zo8/CMakeFiles/zo8core.dir", "testing/CMakeFiles/zo_testing.dir"]


def object_calls(path):
    out = subprocess.run(["objdump", "-dr", "--no-show-raw-insn", path],
                         check=True, capture_output=True, text=True).stdout
    graph = defaultdict(set)
    func = None
    for line in out.splitlines():
        m = FUNC.match(line)
        if m:
            func = m.group(1)
            graph[func]
            continue
        m = RELOC.match(line)
        if m and func:
            # A local function may be named through its section.
            target = m.group(1).removeprefix(".text.")
            if not target.startswith("."):
                graph[func].add(target)
    return graph


def calls(build, dirs):
    objects = []
    for d in dirs:
        for root, _, files in os.walk(os.path.join(build, d)):
            if "_autogen" not in root:
                objects += [os.path.join(root, f) for f in files if f.endswith(".o")]
    graph = defaultdict(set)
    with multiprocessing.Pool(3) as pool:
        for part in pool.imap_unordered(object_calls, sorted(objects), chunksize=4):
            for func, targets in part.items():
                graph[func] |= targets
    return graph


def main(separate, unity, dirs):
    a, b = calls(separate, dirs or DIRS), calls(unity, dirs or DIRS)
    changed = 0
    for func in sorted(set(a) & set(b)):
        if a[func] != b[func]:
            changed += 1
            print(func)
            for s in sorted(a[func] - b[func]):
                print("  - " + s)
            for s in sorted(b[func] - a[func]):
                print("  + " + s)
    only = set(a) ^ set(b)
    print(f"{len(set(a) & set(b))} functions in both, {changed} changed, "
          f"{len(set(a) - set(b))} only separate, {len(set(b) - set(a))} only in units")
    for f in sorted(only)[:50]:
        print(("  separate only " if f in a else "  units only ") + f)
    return 1 if changed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2], sys.argv[3:]))
