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

# 4. Line counting. wc's CPU time is its user + system time as bash's `time` reports it.
wc_times=()
wc_cpu=()
TIMEFORMAT='%U %S'
for _ in $(seq "$runs"); do
  start=$EPOCHREALTIME
  cpu=$( { time wc -l "$utf8" >/dev/null; } 2>&1 )
  end=$EPOCHREALTIME
  wc_times+=("$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.4f", e - s }')")
  wc_cpu+=("$(echo "$cpu" | awk '{ printf "%.4f", $1 + $2 }')")
done
wc_s=$(printf '%s\n' "${wc_times[@]}" | median)
wc_c=$(printf '%s\n' "${wc_cpu[@]}" | median)
count_out=$("$bench" count "$utf8" "$runs")
count_s=$(echo "$count_out" | field median_s)
count_c=$(echo "$count_out" | field cpu_s)
size_mb=$(awk -v b="$(stat -c %s "$utf8")" 'BEGIN { printf "%.0f", b / 1e6 }')
echo "file: $utf8 (${size_mb} MB), medians of $runs runs; ratio = other tool's time / our time"
echo "line count   wc -l:               wall ${wc_s} s  cpu ${wc_c} s"
echo "             TTxtFileLineCounter: wall ${count_s} s  cpu ${count_c} s ($(echo "$count_out" | field lines) lines)"
echo "  ratio wall $(ratio "$wc_s" "$count_s"), cpu $(ratio "$wc_c" "$count_c")   goal >= 0.90"

# 5. Reading every record.
duck_out=$(node "$here/duckdb_read.mjs" "$utf8" "$runs")
duck_s=$(echo "$duck_out" | field median_s)
duck_c=$(echo "$duck_out" | field cpu_s)
read_out=$("$bench" read "$utf8" "$runs")
read_s=$(echo "$read_out" | field median_s)
read_c=$(echo "$read_out" | field cpu_s)
echo "read records DuckDB (1 thread):  wall ${duck_s} s  cpu ${duck_c} s ($(echo "$duck_out" | field rows) rows, $(echo "$duck_out" | field chars) chars)"
echo "             TTxtReader:         wall ${read_s} s  cpu ${read_c} s ($(echo "$read_out" | field rows) rows, $(echo "$read_out" | field chars) chars)"
echo "  ratio wall $(ratio "$duck_s" "$read_s"), cpu $(ratio "$duck_c" "$read_c")   goal >= 1.00"

# 6. The same rows in the other encodings (ours only, for reference).
for f in rows_utf16le.csv rows_ansi.csv; do
  out=$("$bench" read "$data/$f" "$runs")
  cnt=$("$bench" count "$data/$f" "$runs")
  echo "$f: read wall $(echo "$out" | field median_s) s cpu $(echo "$out" | field cpu_s) s ($(echo "$out" | field rows) rows, $(echo "$out" | field chars) chars); count wall $(echo "$cnt" | field median_s) s"
done
