#!/usr/bin/env python3
"""Checks every #include "..." of src/ against the table of layers, src/layers.txt.

The folders of src/ are layers; the table names, for each folder, the folders it builds on
(the build makes its libraries from the same table). A file may include the headers of its
own folder and of every folder below it, never of a folder above it or beside it, and every
include of the program's own headers names the header's folder from src/
("db/UDBHelper.h"). "db/*" in the table stands for every folder of db/ that the table does
not name: each is a kind of destination, seen only by the folders above db/* and never by
another kind.

Each line that breaks this is reported as "file:line: <folder>/ may not include
<folder>/<header>" (or "... names no folder"), a folder missing from the table as such,
and the check fails. Run: check_includes.py <src folder>.
"""
import os
import re
import sys


def read_table(src):
    """{folder: set of lower folders} from layers.txt, "db/*" expanded to the kinds."""
    rows = []
    with open(os.path.join(src, "layers.txt"), encoding="utf-8") as table:
        for line in table:
            fields = line.split("#", 1)[0].split()
            if fields:
                rows.append((fields[0], fields[1:]))
    named = {folder for folder, _ in rows}
    db = os.path.join(src, "db")
    kinds = sorted("db/" + d for d in os.listdir(db)
                   if os.path.isdir(os.path.join(db, d)) and "db/" + d not in named)
    below = {}
    for folder, lower in rows:
        expanded = set()
        for name in lower:
            expanded |= set(kinds) if name == "db/*" else {name}
        for target in (kinds if folder == "db/*" else [folder]):
            below[target] = expanded
    return below


def closure(below, folder):
    """The folders a file of `folder` may include from: its own and all below it."""
    seen, todo = {folder}, [folder]
    while todo:
        for lower in below.get(todo.pop(), ()):
            if lower not in seen:
                seen.add(lower)
                todo.append(lower)
    return seen


def main(src):
    src = os.path.abspath(src)
    below = read_table(src)
    headers = {}
    for d, _, files in os.walk(src):
        for f in files:
            if f.endswith(".h"):
                headers.setdefault(f, os.path.relpath(d, src))
    include = re.compile(r'\s*#\s*include\s*"([^"]+)"')
    shown = os.path.dirname(src)
    broken = 0
    for d, _, files in sorted(os.walk(src)):
        folder = os.path.relpath(d, src)
        sources = sorted(f for f in files if f.endswith((".h", ".cpp")))
        if not sources:
            continue
        if folder not in below:
            print(f"{folder}/: a folder without a layer; add it to src/layers.txt")
            broken += 1
            continue
        ok = closure(below, folder)
        for f in sources:
            path = os.path.join(d, f)
            with open(path, encoding="utf-8", errors="replace") as text:
                for number, line in enumerate(text, 1):
                    m = include.match(line)
                    if not m:
                        continue
                    written = m.group(1)
                    where = f"{os.path.relpath(path, shown)}:{number}:"
                    if not os.path.isfile(os.path.join(src, written)):
                        header = os.path.basename(written)
                        if header in headers:
                            print(f"{where} {written} names no folder; write "
                                  f'"{headers[header]}/{header}"')
                            broken += 1
                        continue
                    target = os.path.dirname(written) or "."
                    if target not in ok:
                        print(f"{where} {folder}/ may not include {written}")
                        broken += 1
    if broken:
        print(f"{broken} include(s) against the layers")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1
                  else os.path.join(os.path.dirname(__file__), "../../src")))
