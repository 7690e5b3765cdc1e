#!/usr/bin/env bash
# Rows per second of the DB2 table writer against psql's \copy, on a PostgreSQL
# server started for the run (as the test fixture does) and stopped afterwards.
#
#   bench/writer_run.sh [ROWS]        environment: BUILD_DIR (default build), PORT (54329)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
port="${PORT:-54329}"
dir="$(mktemp -d)"
chmod 0755 "$dir"  # the server runs as another user
trap '"$root/tests/fixtures/pg_fixture.sh" stop "$dir/pg" "$port"; rm -rf "$dir"' EXIT
cmake --build "$build" --target writer_bench >/dev/null
"$root/tests/fixtures/pg_fixture.sh" start "$dir/pg" "$port"
HOME="$dir" XDG_CONFIG_HOME="$dir/config" XDG_DATA_HOME="$dir/data" "$build/bench/writer_bench" "$port" "${1:-100000}"
