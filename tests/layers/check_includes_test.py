#!/usr/bin/env python3
"""The include check on a copy of src/ with one include added against the layers: each
case must fail and name the file and line; the copy as it is must pass."""
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
SRC = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "../../src"))
CHECK = os.path.join(HERE, "check_includes.py")

# (file that gets the include, the include, what the report must say)
CASES = [
    ("ui/query/UBroken.cpp", "ui/wizard/UConvertWizard.h",
     "ui/query/ may not include ui/wizard/UConvertWizard.h"),
    ("ui/wizard/frame/UBroken.cpp", "ui/wizard/execution/UConvertDlg.h",
     "ui/wizard/frame/ may not include ui/wizard/execution/UConvertDlg.h"),
    ("text/UBroken.cpp", "engine/UIterativeConverter.h",
     "text/ may not include engine/UIterativeConverter.h"),
    ("db/sqlite/UBroken.cpp", "db/postgres/UPostgresWriter.h",
     "db/sqlite/ may not include db/postgres/UPostgresWriter.h"),
    ("app/UBroken.cpp", "ui/common/UMessageService.h",
     "app/ may not include ui/common/UMessageService.h"),
    ("text/UBroken.cpp", "UTxtReader.h", 'UTxtReader.h names no folder; write "text/UTxtReader.h"'),
]


def run(src):
    done = subprocess.run([sys.executable, CHECK, src], capture_output=True, text=True)
    return done.returncode, done.stdout


def main():
    failures = 0
    with tempfile.TemporaryDirectory() as tmp:
        copy = os.path.join(tmp, "src")
        shutil.copytree(SRC, copy)
        code, out = run(copy)
        if code != 0:
            print("the tree as it is fails:\n" + out)
            failures += 1
        for path, header, expected in CASES:
            target = os.path.join(copy, path)
            with open(target, "w", encoding="utf-8") as f:
                f.write(f'// a broken include\n#include "{header}"\n')
            code, out = run(copy)
            os.remove(target)
            if code == 0 or f"src/{path}:2: {expected}" not in out:
                print(f"{path} including {header}: expected a failure naming "
                      f"src/{path}:2: {expected}, got exit {code}:\n{out}")
                failures += 1
        os.makedirs(os.path.join(copy, "ui/newfolder"))
        with open(os.path.join(copy, "ui/newfolder/UNew.cpp"), "w", encoding="utf-8") as f:
            f.write("int x;\n")
        code, out = run(copy)
        if code == 0 or "ui/newfolder/: a folder without a layer" not in out:
            print(f"a folder missing from the table passed: {out}")
            failures += 1
    print("ok" if not failures else f"{failures} case(s) failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
