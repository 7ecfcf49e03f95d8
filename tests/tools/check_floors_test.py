#!/usr/bin/env python3
"""The floor check on small trees: a clean one passes, one upward include
(written from the root or relative to the file) fails and is named, and so do
a feature that includes a feature above it and a feature left out of the
feature order."""

import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "..", "..", "tools", "check-floors.py")
FIXTURES = os.path.join(HERE, "floors")

CASES = [
    # tree, exit code, lines naming the offending include, unlisted features
    ("clean", 0, [], []),
    ("upward", 1, ['Core/Hub/ShellHub.cpp:3: includes "Profession/Chat/ChatScreen.h"'], []),
    ("relative", 1, ['utils/TimeText.h:3: includes "../component/control/Badge.h"'], []),
    ("features", 1, ['Profession/Chat/ChatScreen.cpp:2: includes "Profession/Task/TaskList.h"'],
     ["Profession/Wallet: not in Profession/floors.txt"]),
]


def main():
    failures = 0
    for tree, code, offenders, unlisted in CASES:
        run = subprocess.run([sys.executable, SCRIPT, os.path.join(FIXTURES, tree)], capture_output=True, text=True)
        named = [line for line in run.stdout.splitlines() if ": includes " in line]
        ok = run.returncode == code and len(named) == len(offenders)
        ok = ok and all(line.startswith(want) for line, want in zip(named, offenders))
        ok = ok and [line for line in run.stdout.splitlines() if ": not in " in line] == unlisted
        print(f"{'ok' if ok else 'FAILED'}: {tree} (exit {run.returncode})")
        if not ok:
            print(run.stdout + run.stderr)
            failures += 1
    print(f"{len(CASES) - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
