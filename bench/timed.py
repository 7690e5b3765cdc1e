#!/usr/bin/env python3
"""Runs one command as a whole process and writes its wall, user and system seconds and its
peak resident memory (KB) to a file, as /usr/bin/time -f '%e %U %S %M' -o FILE would:

  timed.py FILE COMMAND [ARGS...]      exit code: the command's
"""
import os
import resource
import subprocess
import sys
import time

out, command = sys.argv[1], sys.argv[2:]
start = time.monotonic()
child = subprocess.Popen(command)
_, status, usage = os.wait4(child.pid, 0)
wall = time.monotonic() - start
with open(out, "w") as f:
    f.write("%.2f %.2f %.2f %d\n" % (wall, usage.ru_utime, usage.ru_stime, usage.ru_maxrss))
sys.exit(os.waitstatus_to_exitcode(status))
