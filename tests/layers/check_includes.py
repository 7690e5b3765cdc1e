#!/usr/bin/env python3
"""Checks every #include "..." of src/ against the layers of the program.

The folders of src/ are layers. A file may include headers of its own folder and of the
folders its folder builds on, never of a folder above it:

    base          the foundation: objects, exceptions, text helpers, INI files, logging,
                  the class registry, configuration, the shared row and field types
    formats       date and number notations, DEFINE variables         (base)
    diagnostics   exception statistics                               (base)
    db/odbc       the access layer over ODBC                         (base)
    db            kind-neutral database classes                      (db/odbc, formats, diagnostics)
    db/<kind>     one folder per kind of destination (every folder of   (db and below)
                  db/ but odbc)
    text          reading and writing delimited text                 (db and below)
    session       session files and their options                    (text and below)
    engine        the converters and executors of a run              (session and below)
    tasks         scheduled tasks in the user's crontab              (base)
    app           the application chain and command line             (engine, tasks and below,
                                                                      and the kinds, to register
                                                                      them)
    ui            the Widgets user interface; its subfolders         (app and below, the kinds)
                  (ui/text, ...) are the same layer
    .             main.cpp                                           (everything)

Only app, ui and main.cpp see a kind's folder; no kind sees another. Each line that breaks
this is reported as "file:line: <folder>/ may not include <folder>/<header>", and the
check fails. Run: check_includes.py <src folder>.
"""
import os
import re
import sys

def kinds_of(src):
    """Every folder of db/ but the access layer is a kind of destination."""
    db = os.path.join(src, "db")
    return {"db/" + d for d in os.listdir(db) if os.path.isdir(os.path.join(db, d)) and d != "odbc"}


SRC = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "../../src")
KINDS = kinds_of(SRC)
BELOW = {
    "base": set(),
    "formats": {"base"},
    "diagnostics": {"base"},
    "db/odbc": {"base"},
    "db": {"db/odbc", "formats", "diagnostics"},
    "text": {"db"},
    "session": {"text"},
    "engine": {"session", "diagnostics"},
    "tasks": {"base"},
    "app": {"engine", "tasks"} | KINDS,
    "ui": {"app"} | KINDS,
    ".": {"app", "ui"},
}
for kind in KINDS:
    BELOW[kind] = {"db"}


def allowed(folder):
    """The folders a file of `folder` may include from (its own and all below, transitively)."""
    seen, todo = {folder}, [folder]
    while todo:
        for lower in BELOW[todo.pop()]:
            if lower not in seen:
                seen.add(lower)
                todo.append(lower)
    # A kind reaches db's folders, but never another kind (kinds are only below app and ui).
    if folder in KINDS:
        seen -= KINDS - {folder}
    return seen


def layer_of(folder):
    """The layer of a folder: the user interface's subfolders belong to it."""
    return "ui" if folder.startswith("ui/") else folder


def main(src):
    folder_of = {}
    for d, _, files in os.walk(src):
        for f in files:
            if f.endswith((".h", ".cpp")):
                folder_of.setdefault(f, set()).add(layer_of(os.path.relpath(d, src)))
    broken = 0
    include = re.compile(r'\s*#\s*include\s*"([^"]+)"')
    for d, _, files in sorted(os.walk(src)):
        folder = layer_of(os.path.relpath(d, src))
        if folder not in BELOW:
            if any(f.endswith((".h", ".cpp")) for f in files):
                print(f"{folder}/: a folder without a layer; add it to the table")
                broken += 1
            continue
        ok = allowed(folder)
        for f in sorted(files):
            if not f.endswith((".h", ".cpp")):
                continue
            path = os.path.join(d, f)
            with open(path, encoding="utf-8", errors="replace") as text:
                for number, line in enumerate(text, 1):
                    m = include.match(line)
                    if not m:
                        continue
                    header = os.path.basename(m.group(1))
                    targets = folder_of.get(header, set())
                    if targets and not targets & ok:
                        target = sorted(targets)[0]
                        print(f"{os.path.relpath(path, os.path.dirname(src.rstrip('/')))}:{number}: "
                              f"{folder}/ may not include {target}/{header}")
                        broken += 1
    if broken:
        print(f"{broken} include(s) against the layers")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(SRC))
