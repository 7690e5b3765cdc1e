#!/usr/bin/env bash
# Rows per second of the SQLite table writer against the sqlite3 shell's .import and a bare
# loop over SQLite's C API, on database files in a temporary folder.
#
#   bench/sqlite_run.sh [ROWS]        environment: BUILD_DIR (default build)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
cmake --build "$build" --target sqlite_bench >/dev/null
HOME="$dir" XDG_CONFIG_HOME="$dir/config" XDG_DATA_HOME="$dir/data" TMPDIR="$dir" \
    "$build/bench/sqlite_bench" "${1:-1000000}"
