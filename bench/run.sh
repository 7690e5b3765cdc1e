#!/usr/bin/env bash
# Side-by-side timing of the text subsystem on one generated file:
#   - line counting against `wc -l`;
#   - reading every record (every field value fetched) with TTxtReader against DuckDB's
#     read_csv with one thread and all columns as text.
# Prints medians and the speed ratios (other tool's time / our time: above 1 is faster).
#
#   bench/run.sh [RUNS]        environment: BUILD_DIR (default build), ROWS (2000000)
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/.." && pwd)"
runs="${1:-5}"
build="${BUILD_DIR:-$root/build}"
data="$here/data"

# 1. The benchmark program.
if [ ! -f "$build/build.ninja" ] && [ ! -f "$build/Makefile" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --target text_bench >/dev/null
bench="$build/bench/text_bench"

# 2. The data (deterministic; generated once).
if [ ! -f "$data/rows_utf8.csv" ]; then
  echo "generating ${ROWS:-2000000} rows into $data ..."
  python3 "$here/gen_data.py" --rows "${ROWS:-2000000}" --out "$data"
fi

# 3. DuckDB for node, into bench/node_modules.
if [ ! -d "$here/node_modules/@duckdb/node-api" ]; then
  (cd "$here" && npm install --no-audit --no-fund --no-package-lock >/dev/null)
fi

utf8="$data/rows_utf8.csv"
cat "$data"/*.csv >/dev/null  # warm page cache

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
field() { sed -n "s/.*$1=\([^ ]*\).*/\1/p"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

# 4. Line counting.
wc_times=()
for _ in $(seq "$runs"); do
  start=$EPOCHREALTIME
  wc -l "$utf8" >/dev/null
  end=$EPOCHREALTIME
  wc_times+=("$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.4f", e - s }')")
done
wc_s=$(printf '%s\n' "${wc_times[@]}" | median)
count_out=$("$bench" count "$utf8" "$runs")
count_s=$(echo "$count_out" | field median_s)
size_mb=$(awk -v b="$(stat -c %s "$utf8")" 'BEGIN { printf "%.0f", b / 1e6 }')
echo "file: $utf8 (${size_mb} MB)"
echo "line count   wc -l:   ${wc_s} s   TTxtFileLineCounter: ${count_s} s ($(echo "$count_out" | field lines) lines)"
echo "  ratio (wc -l time / our time): $(ratio "$wc_s" "$count_s")   goal >= 0.90"

# 5. Reading every record.
duck_out=$(node "$here/duckdb_read.mjs" "$utf8" "$runs")
duck_s=$(echo "$duck_out" | field median_s)
read_out=$("$bench" read "$utf8" "$runs")
read_s=$(echo "$read_out" | field median_s)
echo "read records DuckDB:  ${duck_s} s ($(echo "$duck_out" | field rows) rows, $(echo "$duck_out" | field chars) chars)"
echo "             TTxtReader: ${read_s} s ($(echo "$read_out" | field rows) rows, $(echo "$read_out" | field chars) chars)"
echo "  ratio (DuckDB time / our time): $(ratio "$duck_s" "$read_s")   goal >= 1.00"

# 6. The same rows in the other encodings (ours only, for reference).
for f in rows_utf16le.csv rows_ansi.csv; do
  out=$("$bench" read "$data/$f" "$runs")
  cnt=$("$bench" count "$data/$f" "$runs")
  echo "$f: read $(echo "$out" | field median_s) s ($(echo "$out" | field rows) rows), count $(echo "$cnt" | field median_s) s"
done
