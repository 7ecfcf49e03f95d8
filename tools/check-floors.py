#!/usr/bin/env python3
"""Fails when a file of zo8/classes includes a floor above its own.

The floors, from the bottom: Core (the shell) <- utils <- component (shared
widgets and screens) <- Profession (the features). A file may include its own
floor and the floors below; a lower floor reaches a higher one only through an
interface the higher one registers.

The features are floors too, in the order of Profession/floors.txt (bottom
first): a feature includes only itself and the features before it, and every
feature folder is listed. A tree without that file has no feature order.

Usage: check-floors.py [ROOT]   (ROOT defaults to zo8/classes of this tree)
Prints one line per upward include and exits 1 when there is any.
"""

import os
import re
import sys

from sourcetree import source_files

FLOORS = ["Core", "utils", "component", "Profession"]
FEATURE_LIST = "floors.txt"
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def floor_of(relative_path):
    """The floor index of a path relative to the root, or None outside the floors."""
    head = relative_path.replace(os.sep, "/").split("/", 1)[0]
    return FLOORS.index(head) if head in FLOORS else None


def resolve(root, including_dir, target):
    """The included file relative to the root, or None when it lies outside.

    A quoted include is looked up beside the including file first, then from
    the root, as the compiler does with the root on the include path.
    """
    beside = os.path.normpath(os.path.join(including_dir, target))
    if os.path.isfile(beside):
        relative = os.path.relpath(beside, root)
        return None if relative.startswith("..") else relative
    if floor_of(target) is not None:
        return os.path.normpath(target)
    return None


def feature_order(root):
    """The listed feature folders, bottom first, or None without a list."""
    listing = os.path.join(root, "Profession", FEATURE_LIST)
    if not os.path.isfile(listing):
        return None
    with open(listing, encoding="utf-8") as lines:
        return [line.strip() for line in lines if line.strip() and not line.lstrip().startswith("#")]


def feature_of(relative_path):
    """The feature folder of a path under Profession, or None."""
    parts = relative_path.replace(os.sep, "/").split("/")
    return parts[1] if len(parts) > 2 and parts[0] == "Profession" else None


def unlisted_features(root, order):
    folder = os.path.join(root, "Profession")
    if order is None or not os.path.isdir(folder):
        return []
    return sorted(name for name in os.listdir(folder)
                  if os.path.isdir(os.path.join(folder, name)) and name not in order)


def upward_includes(root):
    root = os.path.abspath(root)
    order = feature_order(root)
    rank = {name: index for index, name in enumerate(order or [])}
    found = []
    for path in source_files(root, SOURCE_SUFFIXES):
        own = floor_of(os.path.relpath(path, root))
        if own is None:
            continue
        with open(path, encoding="utf-8", errors="replace") as source:
            for number, line in enumerate(source, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                target = resolve(root, os.path.dirname(path), match.group(1))
                other = floor_of(target) if target else None
                if other is not None and other > own:
                    found.append((os.path.relpath(path, root), number, match.group(1), FLOORS[own], FLOORS[other]))
                    continue
                mine = feature_of(os.path.relpath(path, root))
                theirs = feature_of(target) if target else None
                if mine in rank and theirs in rank and rank[theirs] > rank[mine]:
                    found.append((os.path.relpath(path, root), number, match.group(1), mine, theirs))
    return found


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    root = argv[1] if len(argv) > 1 else os.path.join(here, "..", "zo8", "classes")
    if not os.path.isdir(root):
        print(f"check-floors: no folder {root}", file=sys.stderr)
        return 2
    found = upward_includes(root)
    for path, number, target, own, other in found:
        print(f'{path}:{number}: includes "{target}" ({other} is above {own})')
    unlisted = unlisted_features(root, feature_order(root))
    for name in unlisted:
        print(f"Profession/{name}: not in Profession/{FEATURE_LIST}")
    if found:
        print(f"check-floors: {len(found)} upward include(s); floors from the bottom: {' <- '.join(FLOORS)}"
              f", features in the order of Profession/{FEATURE_LIST}")
    if found or unlisted:
        return 1
    print("check-floors: no upward include")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
