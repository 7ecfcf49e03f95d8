#!/usr/bin/env python3
"""Finds the library files that must compile on their own.

The libraries compile the .cpp files of a group of folders together
(zo_unity_folders in cmake/ZoHelpers.cmake: the folders under the same first
ZO_UNITY_DEPTH folders of a library's root). A file that defines a macro at file scope would
change the files after it, and two files that define the same file-local name
(anonymous namespace or static) do not compile together. This tool finds both
and checks them against ZO_UNITY_ALONE; for a clash it proposes the fewest
files to list. tools/unity-calls.py then checks that no call changed.

Usage: tools/unity-clashes.py [ROOT...]   (run from the tree; needs
universal-ctags). Exit status 1 when ZO_UNITY_ALONE lacks a file.
"""

import json
import os
import re
import subprocess
import sys
from collections import defaultdict

LOCAL_KINDS = {"function", "variable", "class", "struct", "enum", "enumerator",
               "typedef", "union", "alias", "prototype"}
MACRO = re.compile(r"^\s*#\s*define\s+(\w+)", re.M)
# The libraries' roots, as zo_unity_folders is given them.
ROOTS = ["platform/foundation", "platform/ui", "platform/services", "ZoUtils",
         "zo8/classes", "testing/support"]


def local_names(path):
    out = subprocess.run(
        ["ctags", "--output-format=json", "--fields=+sSfKZ", "--language-force=c++",
         "-f", "-", path], check=True, capture_output=True, text=True).stdout
    names = set()
    for line in out.splitlines():
        tag = json.loads(line)
        if tag.get("_type") != "tag":
            continue
        name = tag["name"]
        if name.startswith("__anon") or tag.get("kind") not in LOCAL_KINDS:
            continue
        scope = tag.get("scope", "")
        # Static names at file scope, names of an anonymous namespace and the
        # enumerators of a local enum; members of a class and the locals of a
        # function stay in their scope.
        if scope:
            if not (scope.split("::")[-1].startswith("__anon")
                    or (tag.get("scopeKind") == "enum" and ("__anon" in scope or tag.get("file")))):
                continue
        elif not tag.get("file"):
            continue
        names.add(name.split("::")[-1])
    return names


def helpers():
    with open("cmake/ZoHelpers.cmake", encoding="utf-8") as f:
        return f.read()


def unity_depth():
    return int(re.search(r"set\(ZO_UNITY_DEPTH (\d+)\)", helpers()).group(1))


def listed_alone():
    text = helpers()
    block = re.search(r"set\(ZO_UNITY_ALONE(.*?)\)", text, re.S).group(1)
    return {line.split("#")[0].strip() for line in block.splitlines()} - {""}


def main(roots):
    alone = listed_alone()
    depth = unity_depth()
    by_group = defaultdict(list)
    for top in roots or ROOTS:
        for folder, _, files in os.walk(top):
            rel = os.path.relpath(folder, top).split(os.sep)
            group = os.path.join(top, *rel[:depth]) if rel != ["."] else top
            by_group[group] += [os.path.join(folder, f) for f in files if f.endswith(".cpp")]
    missing = set()
    for group in sorted(by_group):
        files = sorted(by_group[group])
        if len(files) < 2:
            continue
        for f in files:
            with open(f, encoding="utf-8", errors="replace") as src:
                text = src.read()
            # A macro the file undefines again reaches no other file.
            kept = [m.group(1) for m in MACRO.finditer(text)
                    if not re.search(r"^\s*#\s*undef\s+" + m.group(1) + r"\b", text[m.end():], re.M)]
            if kept:
                print(f"macro {f}: {' '.join(kept)}")
                missing |= {f} - alone
        names = {f: local_names(f) for f in files}
        pairs = []
        for i, a in enumerate(files):
            for b in files[i + 1:]:
                common = names[a] & names[b]
                if common:
                    print(f"clash {a} {b}: {' '.join(sorted(common))}")
                    if a not in alone and b not in alone:
                        pairs.append((a, b))
        while pairs:
            count = defaultdict(int)
            for a, b in pairs:
                count[a] += 1
                count[b] += 1
            pick = max(sorted(count), key=lambda f: count[f])
            missing.add(pick)
            pairs = [p for p in pairs if pick not in p]
    for f in sorted(missing):
        print(f"ZO_UNITY_ALONE lacks {f}")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
