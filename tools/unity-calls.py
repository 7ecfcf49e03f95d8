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

SECTION = re.compile(r"^\s*\[\s*(\d+)\]\s+(\S*)\s+(\S+)\s+\S+\s+\S+\s+\S+\s+\S+\s+\S*\s*(\d+)\s+(\d+)\s+\d+$")
RELA = re.compile(r"^[0-9a-f]+\s+[0-9a-f]+\s+R_X86_64_\w+\s+[0-9a-f]+\s+(\S+)\s*([+-])\s*([0-9a-f]+)$")
DIRS = ["platform/CMakeFiles/platform_foundation.dir", "platform/CMakeFiles/platform_ui.dir",
        "platform/CMakeFiles/platform_services.dir", "ZoUtils/CMakeFiles/ZoUtils.dir",
        "zo8/CMakeFiles/zo8core.dir", "testing/CMakeFiles/zo_testing.dir"]


def readelf(flag, path):
    return subprocess.run(["readelf", flag + "W", path], check=True, capture_output=True,
                          text=True).stdout.splitlines()


def object_calls(path):
    """Function name -> names it refers to, from the symbol and relocation tables."""
    names, targets = {}, []
    for line in readelf("-S", path):
        m = SECTION.match(line)
        if m:
            names[int(m.group(1))] = m.group(2)
            if m.group(3) == "RELA":
                targets.append(int(m.group(5)))
    funcs = defaultdict(list)  # section -> (start, end, name)
    for line in readelf("-s", path):
        f = line.split()
        if len(f) == 8 and f[3] == "FUNC" and f[6].isdigit():
            start = int(f[1], 16)
            funcs[int(f[6])].append((start, start + int(f[2]), f[7]))

    def at(section, offset, exact):
        # Aliases (a constructor's complete and base forms) share one body.
        found = sorted(name for start, end, name in funcs.get(section, ())
                       if ((offset == start) if exact else (start <= offset < end)))
        return found

    by_name = defaultdict(list)
    for idx, name in names.items():
        by_name[name].append(idx)
    graph = defaultdict(set)
    for section in funcs:
        for _, _, name in funcs[section]:
            graph[name]
    blocks = iter(targets)
    section = None
    for line in readelf("-r", path):
        if line.startswith("Relocation section"):
            section = next(blocks, None)
            continue
        m = RELA.match(line.strip())
        if not m or section is None:
            continue
        offset = int(line.split()[0], 16)
        callers = at(section, offset, False)
        if not callers:
            continue
        target = m.group(1)
        if target.startswith("."):
            # A local function named through its section and an offset.
            addend = int(m.group(3), 16) * (1 if m.group(2) == "+" else -1)
            found = []
            for idx in by_name.get(target, ()):
                found = at(idx, addend, True) or at(idx, addend + 4, True)
                if found:
                    break
            if not found:
                continue
            target = found[0]
        for caller in callers:
            graph[caller].add(target)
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
    # Static initialisers are one per file in one build and one per unit in
    # the other.
    for f in sorted(f for f in only if not f.startswith("_GLOBAL__sub_I_")):
        print(("  separate only " if f in a else "  units only ") + f)
    return 1 if changed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2], sys.argv[3:]))
