#!/usr/bin/env python3
"""Fails on non-ASCII text inside QLatin1String, QLatin1StringView or
QLatin1Char (and "..."_L1): such text is read byte by byte as Latin-1, so
Chinese text there never equals the QString it is compared with.

Usage: check-latin1-literals.py [PATH...]   (default: the source folders)
A folder is walked for C++ sources; a file named on the command line is read
whatever its extension. Exit 1 and one line per offence when any is found.
"""
import os
import re
import sys

from sourcetree import source_files

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCE_DIRS = ["platform", "ZoUtils", "zo8", "testing", "tests", "bench", "fuzz"]
EXTENSIONS = (".cpp", ".h", ".hpp", ".cc", ".cxx", ".inc")

LITERAL = r'(?:u8|u|U|L)?(?:"(?:[^"\\\n]|\\.)*"|\'(?:[^\'\\\n]|\\.)*\')'
PATTERNS = [
    # QLatin1String("..."), QLatin1StringView{"..." "..."}, QLatin1Char('.')
    re.compile(r'\bQLatin1(?:String|StringView|Char|Literal)\s*[({]\s*((?:' + LITERAL + r'\s*)+)'),
    # "..."_L1
    re.compile(r'(' + LITERAL + r')_L1\b'),
]


def blank_comments(text):
    """The text with comments turned into spaces; literals and lines kept."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if c in "\"'":
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(text[i:j + 1])
            i = j + 1
        elif text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i))
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        else:
            out.append(c)
            i += 1
    return "".join(out)


def offences(path):
    with open(path, encoding="utf-8", errors="surrogateescape") as f:
        text = f.read()
    if "QLatin1" not in text and "_L1" not in text:
        return
    text = blank_comments(text)
    for pattern in PATTERNS:
        for m in pattern.finditer(text):
            if any(ord(ch) > 127 for ch in m.group(1)):
                line = text.count("\n", 0, m.start()) + 1
                yield line, m.group(0).strip()


def files(paths):
    for p in paths:
        if os.path.isdir(p):
            yield from source_files(p, EXTENSIONS)
        else:
            yield p


def main(argv):
    paths = argv[1:] or [os.path.join(ROOT, d) for d in SOURCE_DIRS if os.path.isdir(os.path.join(ROOT, d))]
    found = 0
    for path in files(paths):
        for line, snippet in offences(path):
            found += 1
            print(f"{os.path.relpath(path, ROOT)}:{line}: non-ASCII text in a Latin-1 literal: {snippet}")
    if found:
        print(f"{found} Latin-1 literal(s) with non-ASCII text; use QStringLiteral instead")
        return 1
    print("Latin-1 literals: all ASCII")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
