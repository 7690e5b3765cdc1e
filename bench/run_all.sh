#!/usr/bin/env bash
# End-to-end import benchmark: the generated file imported by the tavrine2 executable
# (unattended, session files written here) side by side with the tools a user would pick
# instead, on the same file, in one run. Every command is timed as a whole process with
# /usr/bin/time (wall and CPU seconds, peak resident memory); each case runs RUNS times
# and the median counts. Ratios are the other tool's time / ours: 1.00 is as fast, 0.50
# half as fast.
#
#   bench/run_all.sh [RUNS]
#
# Environment (defaults in brackets):
#   BUILD_DIR        build folder [build]; tavrine2 is built there (RelWithDebInfo)
#   BENCH_BIN        another tavrine2 to time instead of the one built there (an earlier
#                    build, for figures before and after a change) [empty]
#   ROWS             rows of the main file [2000000]
#   BIG_ROWS         rows of the file for the memory check [4000000]
#   OBO_ROWS         rows of the file for the one-by-one strategy [200000]
#   CASES            cases to run, comma-separated
#                    [sqlfile,db2,obo,pgkind,sqlite,memory,openquote,bigfield]
#   PORT             loopback port of the PostgreSQL server [a free one]
#   KEEP             1 keeps the work folder (sessions, logs, SQL file)
#   INTERACTIVE_DIR  folder of the interactive case's generated files [bench/data/interactive]
#
# What is compared (see bench/README.md for the fairness notes):
#   sqlfile  "Save To SQL File" (read, convert dates and numbers, build the statements,
#            write them; no database) against DuckDB's read_csv with typed columns and one
#            thread (every column read and converted, nothing written);
#   db2      the DB2 kind pointed at PostgreSQL through psqlODBC (compatibility schema),
#            values-array strategy ("Append"), into a table with date columns (dates go
#            through the compatibility TIMESTAMP_FORMAT: the test fixture's, and one that
#            PostgreSQL inlines) and into one with the dates as texts; each against psql's
#            \copy of the same file into the same table;
#   obo      the same with the one-by-one strategy (a smaller file: it writes a row per
#            round trip), against \copy of that file;
#   pgkind   the PostgreSQL destination kind (dates through to_timestamp), against \copy:
#            its COPY strategy (the default), and its values-array strategy (config.ini
#            [PostgreSQL] BulkCopy=0) for before and after;
#   sqlite   the SQLite destination kind (a file), against the sqlite3 shell's .import of
#            the same file into the same table;
#   memory   peak resident memory of tavrine2 for ROWS and BIG_ROWS rows: "Save To SQL
#            File", the DB2 kind's values-array into the table with dates as texts, and the
#            PostgreSQL kind's COPY into the table with dates;
#   openquote  a damaged file: a quote opened on its second line and never closed, so that
#            the rest of the file is one multi-line record, at 5,000, 40,000 and 320,000
#            lines into a SQLite file (the time must grow linearly with the lines);
#   bigfield a single field of 100 and 200 MB into a SQLite file: peak resident memory.
#   replace  (not among the defaults) a Replace into the table holding the rows of the run
#            before, against an Append into an empty table: the PostgreSQL kind's COPY, the
#            DB2 kind's values-array (dates as texts) and the SQLite kind.
#   interactive  (not among the defaults: it writes a 2 GB file) what the wizard's text
#            pages and the query window show first, on small and large data, in one process
#            (bench/interactive_bench.cpp): the pages' first view on a 2 GB file against a
#            2 MB one, the query window's first screen on 1,000,000 rows against 1,000, and
#            the line count of the 2 GB file against "wc -l".
set -uo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/.." && pwd)"
runs="${1:-3}"
build="${BUILD_DIR:-$root/build}"
rows="${ROWS:-2000000}"
big_rows="${BIG_ROWS:-4000000}"
obo_rows="${OBO_ROWS:-200000}"
cases=",${CASES:-sqlfile,db2,obo,pgkind,sqlite,memory,openquote,bigfield},"
want() { [[ "$cases" == *",$1,"* ]]; }
# A case whose other tool is missing is left out with a note.
needs() {
  for tool in "${@:2}"; do
    if ! command -v "$tool" >/dev/null; then
      echo "run_all: $tool not found: case $1 left out" >&2
      cases=${cases//,$1,/,}
      return
    fi
  done
}
needs sqlfile node npm
needs sqlite sqlite3
needs openquote sqlite3
needs bigfield sqlite3
fail() { echo "run_all: $*" >&2; exit 1; }

# 1. The program, built with optimisation.
if [ ! -f "$build/build.ninja" ] && [ ! -f "$build/Makefile" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null || fail "cmake"
fi
if [ -n "${BENCH_BIN:-}" ]; then
  bin="$BENCH_BIN"
  [ -x "$bin" ] || fail "BENCH_BIN: $bin is not a program"
else
  cmake --build "$build" --target tavrine2 >/dev/null || fail "build of tavrine2 failed"
  bin="$build/src/tavrine2"
fi

# 2. The data: deterministic, generated once per row count (a stamp holds the generator's
#    checksum, so a changed generator makes new files). A file with fewer rows holds the
#    first rows of a larger one: the generator draws the rows in the same order.
data_file() {  # rows folder encodings -> path of the UTF-8 file
  local n=$1 dir=$2 enc=$3 stamp
  stamp="$n $(md5sum "$here/gen_data.py" | cut -d' ' -f1)"
  if [ ! -f "$dir/rows_utf8.csv" ] || [ "$(cat "$dir/.stamp" 2>/dev/null)" != "$stamp" ]; then
    echo "generating $n rows into $dir ..." >&2
    python3 "$here/gen_data.py" --rows "$n" --out "$dir" --encodings "$enc" || fail "gen_data.py"
    echo "$stamp" >"$dir/.stamp"
  fi
  echo "$dir/rows_utf8.csv"
}
# (The damaged-file cases make their own files.)
main_csv="" obo_csv=""
for c in sqlfile db2 pgkind sqlite memory replace; do
  if want "$c"; then main_csv=$(data_file "$rows" "$here/data" utf8,utf16le,ansi); break; fi
done
if want obo; then obo_csv=$(data_file "$obo_rows" "$here/data/rows_$obo_rows" utf8); fi
big_csv=""
if want memory; then big_csv=$(data_file "$big_rows" "$here/data/rows_$big_rows" utf8); fi

# 3. DuckDB for node, into bench/node_modules.
if want sqlfile && [ ! -d "$here/node_modules/@duckdb/node-api" ]; then
  (cd "$here" && npm install --no-audit --no-fund --no-package-lock >/dev/null) || fail "npm install"
fi

# 4. A PostgreSQL server on a loopback port (the test fixture, with the compatibility
#    schema), and a private HOME whose config.ini points the DB2 kind at it.
port="${PORT:-$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')}"
work="$(mktemp -d /tmp/tavrine-bench.XXXXXX)"
chmod 0755 "$work"  # the server runs as another user
cleanup() {
  "$root/tests/fixtures/pg_fixture.sh" stop "$work/pg" "$port" >/dev/null 2>&1
  if [ "${KEEP:-0}" = 1 ]; then echo "work folder kept: $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT
"$root/tests/fixtures/pg_fixture.sh" start "$work/pg" "$port" || fail "PostgreSQL did not start"
home="$work/home"
mkdir -p "$home/.local/share/Tavrine2" "$home/.config"
# write_config [BulkCopy]: the PostgreSQL kind's COPY on (1, the default) or off (0).
write_config() {
  printf '[DB2]\r\nOdbcDriver=PostgreSQL Unicode\r\nConnectionTemplate=DRIVER={%%DRIVER%%};SERVER=%%HOSTNAME%%;PORT=%%PORT%%;DATABASE=%%DATABASE%%;UID=%%USERNAME%%;PWD=%%PASSWORD%%\r\n[PostgreSQL]\r\nBulkCopy=%s\r\n' \
    "${1:-1}" >"$home/.local/share/Tavrine2/config.ini"
}
write_config 1
export HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_CONFIG_HOME="$home/.config"
export PGPASSWORD=tavrine-test-pw
psql_() { psql -X -q -At -h 127.0.0.1 -p "$port" -U tavrine -d tavrine_test -v ON_ERROR_STOP=1 "$@"; }
db2_logon=(db2_server=tavrine_test db2_protocol=TCPIP db2_hostname=127.0.0.1 db2_port="$port"
  db2_username=tavrine db2_password=tavrine-test-pw)

# The one table definition every tool loads into; "text" keeps the two date columns as
# texts (no date conversion in the database).
columns_typed="id integer, amount decimal(12,2), qty integer, rate decimal(12,6), order_date date, ship_time timestamp, name varchar(100), note varchar(200)"
columns_text="id integer, amount decimal(12,2), qty integer, rate decimal(12,6), order_date varchar(10), ship_time varchar(19), name varchar(100), note varchar(200)"
fields_typed='id#INTEGER##|amount#DECIMAL##|qty#INTEGER##|rate#DECIMAL##|order_date#DATE#YYYY-MM-DD#|ship_time#TIMESTAMP#DD/MM/YYYY HH24:MI:SS#|name#VARCHAR##|note#VARCHAR##'
fields_text='id#INTEGER##|amount#DECIMAL##|qty#INTEGER##|rate#DECIMAL##|order_date#VARCHAR##|ship_time#VARCHAR##|name#VARCHAR##|note#VARCHAR##'
psql_ -c "create table public.bench_typed ($columns_typed)" -c "create table public.bench_text ($columns_text)" ||
  fail "tables not created"

# TIMESTAMP_FORMAT on the test server is a stand-in for DB2's built-in function. The test
# fixture's is a PL/pgSQL function that rewrites the format with four regular expressions for
# every value. The inlined one does the same rewriting in an immutable function of the format
# alone, inside an SQL function that PostgreSQL inlines into the statement: with the format
# a constant, the rewriting runs once when the statement is planned and each value costs one
# to_timestamp, as close to a built-in as PostgreSQL gets. Same results for every format.
use_fixture_timestamp_format() {
  psql_ -q >/dev/null <<'SQL'
CREATE OR REPLACE FUNCTION timestamp_format(value text, format text) RETURNS timestamp
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
    f text := upper(format);
BEGIN
    IF value IS NULL OR format IS NULL THEN
        RETURN NULL;
    END IF;
    f := regexp_replace(f, 'FF(1[0-2]|[7-9])', 'US', 'g');
    f := regexp_replace(f, 'FF(?![0-9])', 'US', 'g');
    f := replace(f, 'NNNNNN', 'US');
    IF f !~ '(AM|PM)' THEN
        f := regexp_replace(f, 'HH(?!12|24)', 'HH24', 'g');
    ELSE
        f := regexp_replace(f, 'HH(?!12|24)', 'HH12', 'g');
    END IF;
    f := replace(f, 'TZR', 'TZH:TZM');
    RETURN to_timestamp(value, f)::timestamp;
END
$$;
SQL
}
use_inlined_timestamp_format() {
  psql_ -q >/dev/null <<'SQL'
CREATE OR REPLACE FUNCTION bench_db2_pattern(format text) RETURNS text
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
    f text := upper(format);
BEGIN
    IF format IS NULL THEN
        RETURN NULL;
    END IF;
    f := regexp_replace(f, 'FF(1[0-2]|[7-9])', 'US', 'g');
    f := regexp_replace(f, 'FF(?![0-9])', 'US', 'g');
    f := replace(f, 'NNNNNN', 'US');
    IF f !~ '(AM|PM)' THEN
        f := regexp_replace(f, 'HH(?!12|24)', 'HH24', 'g');
    ELSE
        f := regexp_replace(f, 'HH(?!12|24)', 'HH12', 'g');
    END IF;
    RETURN replace(f, 'TZR', 'TZH:TZM');
END
$$;
CREATE OR REPLACE FUNCTION timestamp_format(value text, format text) RETURNS timestamp
LANGUAGE sql STABLE AS $$ SELECT to_timestamp(value, bench_db2_pattern(format))::timestamp $$;
SQL
}

# A one-file session: the source as the wizard would set it for this file, the table, the
# load type (0 Append; a number outside 0-3 leaves the load type empty, which writes plain
# INSERTs with the one-by-one strategy) and, for "Save To SQL File", the SQL file.
write_session() {  # path csv table loadtype fields [sqlfile]
  local sql="${6:-}" save=0
  [ -n "$sql" ] && save=1
  cat >"$1" <<EOF
[Load]
ConvertType=TxtToTable
SourceType=Txt
DestType=Table
SourceStoreType=File
SourceFile=$2
SourceEncodingName=UTF-8
TxtStartRow=1
SourceDelimiter=,
SourceQuotedBy="
SourceHeader=1
SourceMultiLine=-1
SourceColumnCount=8
DestSchema=public
DestTable=$3
LoadType=$4
SaveToSql=$save
SaveToSqlFile=$sql
SqlToSqlEncoding=UTF-8
DestFields=$5
LoadRowsType=all
LoadRows=0
SkipRows=0
ErrorsToAllow=0
EOF
}

# 5. Timing. Each command runs as a whole process under /usr/bin/time (wall clock, user
#    and system seconds, peak resident memory from the child's own resource usage), or
#    under timed.py where /usr/bin/time is missing (the same figures; the peak of a tool
#    smaller than the Python launcher then shows the launcher's). T_WALL, T_CPU (user +
#    system) and T_RSS (peak resident KB) describe the last command.
T_WALL=0 T_CPU=0 T_RSS=0
timed() {
  local tf="$work/time.txt" rc
  if [ -x /usr/bin/time ]; then
    /usr/bin/time -f '%e %U %S %M' -o "$tf" "$@" >"$work/last.out" 2>"$work/last.err"
  else
    python3 "$here/timed.py" "$tf" "$@" >"$work/last.out" 2>"$work/last.err"
  fi
  rc=$?
  read -r T_WALL u s T_RSS < <(tail -n 1 "$tf")
  T_CPU=$(awk -v a="$u" -v b="$s" 'BEGIN { printf "%.2f", a + b }')
  return $rc
}
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }

declare -A WALL=() CPU=() RSS=() NROWS=()  # set while empty: runs of untimed cases only reach the table below under set -u
record() {  # case rows walls... (after the walls: cpus after "--", rss after "--")
  local name=$1 n=$2
  shift 2
  local walls=() cpus=() rss=() part=0
  for v in "$@"; do
    if [ "$v" = "--" ]; then part=$((part + 1)); continue; fi
    case $part in 0) walls+=("$v") ;; 1) cpus+=("$v") ;; 2) rss+=("$v") ;; esac
  done
  WALL[$name]=$(printf '%s\n' "${walls[@]}" | median)
  CPU[$name]=$(printf '%s\n' "${cpus[@]}" | median)
  RSS[$name]=$(printf '%s\n' "${rss[@]}" | sort -n | tail -n 1)
  NROWS[$name]=$n
  printf '  %-34s median %8.2f s  cpu %8.2f s  peak %7.1f MB  (runs: %s)\n' "$name" "${WALL[$name]}" \
    "${CPU[$name]}" "$(awk -v k="${RSS[$name]}" 'BEGIN { print k / 1024 }')" "${walls[*]}" >&2
}

warm() { cat "$@" >/dev/null; }

# tavrine2 on a session into a table, RUNS times: each run starts from an empty table and
# must import every row (exit code 0, the rows in the table).
run_tavrine() {  # case session table rows [extra args...]
  local name=$1 session=$2 table=$3 n=$4
  shift 4
  local walls=() cpus=() rss=()
  for _ in $(seq "$runs"); do
    # keep_rows=1: the table keeps the rows it holds (a Replace finds them there).
    if [ -n "$table" ]; then
      if [ "${keep_rows:-0}" = 1 ]; then psql_ -c checkpoint; else psql_ -c "truncate $table" -c checkpoint; fi
    fi
    timed "$bin" "$@" session="$session" logfile="$work/$name.log"
    local rc=$?
    [ "$rc" = 0 ] || fail "$name: tavrine2 ended with $rc (log $work/$name.log): $(tail -n 5 "$work/$name.log")"
    if [ -n "$table" ]; then
      local got
      got=$(psql_ -c "select count(*) from $table")
      [ "$got" = "$n" ] || fail "$name: $got rows in $table, expected $n"
    fi
    walls+=("$T_WALL") cpus+=("$T_CPU") rss+=("$T_RSS")
  done
  record "$name" "$n" "${walls[@]}" -- "${cpus[@]}" -- "${rss[@]}"
}

# psql's \copy of the same file into the same table, RUNS times. The time stamps are
# written day first: the session's DateStyle says so.
run_copy() {  # case csv table rows
  local name=$1 csv=$2 table=$3 n=$4 walls=() cpus=() rss=()
  for _ in $(seq "$runs"); do
    psql_ -c "truncate $table" -c checkpoint
    PGOPTIONS='-c datestyle=ISO,DMY' timed psql -X -q -h 127.0.0.1 -p "$port" -U tavrine -d tavrine_test \
      -v ON_ERROR_STOP=1 -c "\\copy $table from '$csv' with (format csv, header true)" ||
      fail "$name: \\copy failed: $(cat "$work/last.err")"
    local got
    got=$(psql_ -c "select count(*) from $table")
    [ "$got" = "$n" ] || fail "$name: $got rows in $table, expected $n"
    walls+=("$T_WALL") cpus+=("$T_CPU") rss+=("$T_RSS")
  done
  record "$name" "$n" "${walls[@]}" -- "${cpus[@]}" -- "${rss[@]}"
}

results=()  # lines of the final table: what, ours, theirs, goal
compare() {  # label ours theirs goal
  results+=("$1|$2|$3|$4")
}

size_mb=0
if [ -n "$main_csv" ]; then
  size_mb=$(awk -v b="$(stat -c %s "$main_csv")" 'BEGIN { printf "%.0f", b / 1e6 }')
  echo "file: $main_csv ($rows rows, $size_mb MB); $runs runs per case, medians" >&2
fi
# The loopback round trip to the server sets the pace of the one-by-one strategy: noted
# with the figures (pgbench, "select 1", prepared, one client, 3 seconds).
pgbench_bin=$(ls -d /usr/lib/postgresql/*/bin/pgbench 2>/dev/null | sort -V | tail -n 1)
round_trip=""
if [ -n "$pgbench_bin" ]; then
  echo 'select 1;' >"$work/select1.sql"
  round_trip=$("$pgbench_bin" -n -c 1 -T 3 -M prepared -f "$work/select1.sql" -h 127.0.0.1 -p "$port" \
    -U tavrine tavrine_test 2>/dev/null | sed -n 's/^latency average = \([0-9.]*\) ms/\1/p')
  echo "loopback round trip to the server (pgbench select 1): ${round_trip:-?} ms" >&2
fi
for f in "$main_csv" "$obo_csv"; do [ -n "$f" ] && warm "$f"; done

# 6. "Save To SQL File" against DuckDB's typed read.
if want sqlfile; then
  echo "sqlfile:" >&2
  write_session "$work/sqlfile.ldr" "$main_csv" bench_typed 0 "$fields_typed" "$work/out.sql"
  run_tavrine sqlfile "$work/sqlfile.ldr" "" "$rows" "${db2_logon[@]}"
  grep -q "Total Convert Records: $rows" "$work/sqlfile.log" || fail "sqlfile: not every row converted"
  rm -f "$work/out.sql" "$work/out.sql.bak"
  walls=() cpus=() rss=()
  for _ in $(seq "$runs"); do
    timed node "$here/duckdb_typed.mjs" "$main_csv" || fail "duckdb: $(cat "$work/last.err")"
    grep -q "rows=$rows " "$work/last.out" || fail "duckdb: $(cat "$work/last.out")"
    walls+=("$T_WALL") cpus+=("$T_CPU") rss+=("$T_RSS")
  done
  record duckdb_typed "$rows" "${walls[@]}" -- "${cpus[@]}" -- "${rss[@]}"
  compare "SQL file vs DuckDB read_csv typed, 1 thread" sqlfile duckdb_typed 0.80
fi

# 7. The DB2 kind on PostgreSQL, values-array, with and without date columns.
if want db2; then
  echo "db2 (values-array):" >&2
  for kind in typed text; do
    fields_var="fields_$kind"
    write_session "$work/db2_$kind.ldr" "$main_csv" "bench_$kind" 0 "${!fields_var}"
    run_tavrine "db2_values_array_$kind" "$work/db2_$kind.ldr" "public.bench_$kind" "$rows" "${db2_logon[@]}"
    run_copy "copy_$kind" "$main_csv" "public.bench_$kind" "$rows"
  done
  use_inlined_timestamp_format
  run_tavrine db2_values_array_typed_inlined "$work/db2_typed.ldr" public.bench_typed "$rows" "${db2_logon[@]}"
  use_fixture_timestamp_format
  compare "DB2 kind values-array vs \\copy, dates as dates" db2_values_array_typed copy_typed 0.12
  compare "  the same, TIMESTAMP_FORMAT inlined" db2_values_array_typed_inlined copy_typed 0.12
  compare "DB2 kind values-array vs \\copy, dates as texts" db2_values_array_text copy_text 0.12
fi

# PostgreSQL kind: the same file into the same table, against the same \copy.
pg_logon=(dbtype=Postgres pg_database=tavrine_test pg_hostname=127.0.0.1 pg_port="$port"
  pg_username=tavrine pg_password=tavrine-test-pw)
if want pgkind; then
  echo "pgkind (COPY, then values-array with BulkCopy=0):" >&2
  write_session "$work/pg_typed.ldr" "$main_csv" bench_typed 0 "$fields_typed"
  run_tavrine pg_copy_typed "$work/pg_typed.ldr" public.bench_typed "$rows" "${pg_logon[@]}"
  grep -q " with COPY in batches " "$work/pg_copy_typed.log" || fail "pg_copy_typed: COPY was not used"
  [ -n "${WALL[copy_typed]:-}" ] || run_copy copy_typed "$main_csv" public.bench_typed "$rows"
  write_config 0
  run_tavrine pg_values_array_typed "$work/pg_typed.ldr" public.bench_typed "$rows" "${pg_logon[@]}"
  write_config 1
  grep -q " with COPY in batches " "$work/pg_values_array_typed.log" && fail "pg_values_array_typed: COPY was used"
  compare "PostgreSQL kind COPY vs \\copy" pg_copy_typed copy_typed 0.50
  compare "PostgreSQL kind values-array (BulkCopy=0) vs \\copy" pg_values_array_typed copy_typed 0.12
fi

# SQLite kind: a database file made for each run, the same table as the shell's.
if want sqlite; then
  echo "sqlite:" >&2
  sqlite_db="$work/bench.db"
  new_sqlite_db() { rm -f "$sqlite_db" "$sqlite_db-journal" && sqlite3 "$sqlite_db" "create table bench_typed ($columns_typed)"; }
  sqlite_count() { sqlite3 "$sqlite_db" "select count(*) from bench_typed"; }
  write_session "$work/sqlite.ldr" "$main_csv" bench_typed 0 "$fields_typed"
  walls=() cpus=() rss=()
  for _ in $(seq "$runs"); do
    new_sqlite_db
    timed "$bin" dbtype=Sqlite sqlite_database="$sqlite_db" session="$work/sqlite.ldr" logfile="$work/sqlite.log" ||
      fail "sqlite: tavrine2 ended with an error: $(tail -n 5 "$work/sqlite.log")"
    [ "$(sqlite_count)" = "$rows" ] || fail "sqlite: $(sqlite_count) rows, expected $rows"
    walls+=("$T_WALL") cpus+=("$T_CPU") rss+=("$T_RSS")
  done
  record sqlite_kind "$rows" "${walls[@]}" -- "${cpus[@]}" -- "${rss[@]}"
  walls=() cpus=() rss=()
  for _ in $(seq "$runs"); do
    new_sqlite_db
    timed sqlite3 "$sqlite_db" ".import --csv --skip 1 $main_csv bench_typed" || fail "sqlite3 .import failed"
    [ "$(sqlite_count)" = "$rows" ] || fail "sqlite3 .import: $(sqlite_count) rows, expected $rows"
    walls+=("$T_WALL") cpus+=("$T_CPU") rss+=("$T_RSS")
  done
  record sqlite3_import "$rows" "${walls[@]}" -- "${cpus[@]}" -- "${rss[@]}"
  compare "SQLite kind vs sqlite3 .import" sqlite_kind sqlite3_import 0.80
fi

# 8. One-by-one: the load type left empty (see write_session) on the smaller file.
if want obo; then
  echo "db2 (one-by-one, $obo_rows rows):" >&2
  for kind in typed text; do
    fields_var="fields_$kind"
    write_session "$work/obo_$kind.ldr" "$obo_csv" "bench_$kind" 9 "${!fields_var}"
    commits=$(psql_ -c "select xact_commit from pg_stat_database where datname = 'tavrine_test'")
    run_tavrine "db2_one_by_one_$kind" "$work/obo_$kind.ldr" "public.bench_$kind" "$obo_rows" "${db2_logon[@]}"
    # One-by-one commits every 1000 rows; values-array would commit every group of 100.
    sleep 1  # the statistics reach the view within a moment
    commits=$(( $(psql_ -c "select xact_commit from pg_stat_database where datname = 'tavrine_test'") - commits ))
    [ "$commits" -lt $(( runs * obo_rows / 300 + 200 )) ] ||
      fail "db2_one_by_one_$kind: $commits commits for $runs runs: not the one-by-one strategy"
    run_copy "copy_obo_$kind" "$obo_csv" "public.bench_$kind" "$obo_rows"
  done
  compare "DB2 kind one-by-one vs \\copy, dates as dates" db2_one_by_one_typed copy_obo_typed 0.01
  compare "DB2 kind one-by-one vs \\copy, dates as texts" db2_one_by_one_text copy_obo_text 0.01
fi

# 8b. Replace against Append. A Replace empties the table in the transaction of its rows
#     (TRUNCATE on PostgreSQL, DELETE on DB2 and SQLite) and commits once, at the end; here
#     the table holds the ROWS rows of the run before, as a nightly Replace finds it, while
#     the Append goes into an empty table.
if want replace; then
  echo "replace (Replace into the full table, Append into an empty one):" >&2
  write_session "$work/app_pg.ldr" "$main_csv" bench_typed 0 "$fields_typed"
  write_session "$work/rep_pg.ldr" "$main_csv" bench_typed 1 "$fields_typed"
  run_tavrine pg_copy_append "$work/app_pg.ldr" public.bench_typed "$rows" "${pg_logon[@]}"
  keep_rows=1 run_tavrine pg_copy_replace "$work/rep_pg.ldr" public.bench_typed "$rows" "${pg_logon[@]}"
  # (An earlier build, BENCH_BIN, may replace otherwise.)
  [ -n "${BENCH_BIN:-}" ] || grep -q "all in one transaction with the emptying" "$work/pg_copy_replace.log" ||
    fail "pg_copy_replace: the Replace did not go in one transaction"
  write_session "$work/app_db2.ldr" "$main_csv" bench_text 0 "$fields_text"
  write_session "$work/rep_db2.ldr" "$main_csv" bench_text 1 "$fields_text"
  run_tavrine db2_append_text "$work/app_db2.ldr" public.bench_text "$rows" "${db2_logon[@]}"
  keep_rows=1 run_tavrine db2_replace_text "$work/rep_db2.ldr" public.bench_text "$rows" "${db2_logon[@]}"
  psql_ -c "truncate public.bench_typed" -c "truncate public.bench_text"
  if command -v sqlite3 >/dev/null; then
    sqlite_db="$work/replace.db"
    write_session "$work/sqlite_app.ldr" "$main_csv" bench_typed 0 "$fields_typed"
    write_session "$work/sqlite_rep.ldr" "$main_csv" bench_typed 1 "$fields_typed"
    for mode in app rep; do
      walls=() cpus=() rss=()
      rm -f "$sqlite_db"
      sqlite3 "$sqlite_db" "create table bench_typed ($columns_typed)"
      # The Replace finds the rows of an Append before it.
      [ "$mode" = rep ] && "$bin" dbtype=Sqlite sqlite_database="$sqlite_db" session="$work/sqlite_app.ldr" \
        logfile="$work/sqlite_fill.log" >/dev/null
      for _ in $(seq "$runs"); do
        [ "$mode" = app ] && sqlite3 "$sqlite_db" "delete from bench_typed"
        timed "$bin" dbtype=Sqlite sqlite_database="$sqlite_db" session="$work/sqlite_$mode.ldr" \
          logfile="$work/sqlite_$mode.log" || fail "sqlite_$mode: tavrine2 ended with an error"
        [ "$(sqlite3 "$sqlite_db" "select count(*) from bench_typed")" = "$rows" ] ||
          fail "sqlite_$mode: not $rows rows"
        walls+=("$T_WALL") cpus+=("$T_CPU") rss+=("$T_RSS")
      done
      record "sqlite_$mode" "$rows" "${walls[@]}" -- "${cpus[@]}" -- "${rss[@]}"
    done
    rm -f "$sqlite_db"
    compare "SQLite kind: Replace of the full table vs Append" sqlite_rep sqlite_app 0.80
  fi
  compare "PostgreSQL kind COPY: Replace of the full table vs Append" pg_copy_replace pg_copy_append 0.80
  compare "DB2 kind values-array: Replace of the full table vs Append" db2_replace_text db2_append_text 0.80
fi

# 9. Peak memory at ROWS and BIG_ROWS rows.
if want memory; then
  echo "memory:" >&2
  warm "$big_csv"
  write_session "$work/mem_small.ldr" "$main_csv" bench_typed 0 "$fields_typed" "$work/mem.sql"
  write_session "$work/mem_big.ldr" "$big_csv" bench_typed 0 "$fields_typed" "$work/mem.sql"
  saved_runs=$runs
  runs=1
  run_tavrine memory_rows "$work/mem_small.ldr" "" "$rows" "${db2_logon[@]}"
  rm -f "$work/mem.sql" "$work/mem.sql.bak"
  run_tavrine memory_big_rows "$work/mem_big.ldr" "" "$big_rows" "${db2_logon[@]}"
  grep -q "Total Convert Records: $big_rows" "$work/memory_big_rows.log" || fail "memory: not every row converted"
  rm -f "$work/mem.sql" "$work/mem.sql.bak"
  # The database path: values-array into the table with dates as texts.
  write_session "$work/mem_db_small.ldr" "$main_csv" bench_text 0 "$fields_text"
  write_session "$work/mem_db_big.ldr" "$big_csv" bench_text 0 "$fields_text"
  run_tavrine memory_db_rows "$work/mem_db_small.ldr" public.bench_text "$rows" "${db2_logon[@]}"
  run_tavrine memory_db_big_rows "$work/mem_db_big.ldr" public.bench_text "$big_rows" "${db2_logon[@]}"
  psql_ -c "truncate public.bench_text"
  # The PostgreSQL kind's COPY into the table with dates.
  write_session "$work/mem_pg_small.ldr" "$main_csv" bench_typed 0 "$fields_typed"
  write_session "$work/mem_pg_big.ldr" "$big_csv" bench_typed 0 "$fields_typed"
  run_tavrine memory_pg_rows "$work/mem_pg_small.ldr" public.bench_typed "$rows" "${pg_logon[@]}"
  run_tavrine memory_pg_big_rows "$work/mem_pg_big.ldr" public.bench_typed "$big_rows" "${pg_logon[@]}"
  psql_ -c "truncate public.bench_typed"
  runs=$saved_runs
fi

# 10. Damaged files into a SQLite database file, one run per size (the whole process is
#     timed, start-up included): an open quote that turns the rest of the file into one
#     record, and one field of many megabytes.
damaged_session() {  # path csv
  cat >"$1" <<EOF
[Load]
ConvertType=TxtToTable
SourceType=Txt
DestType=Table
SourceStoreType=File
SourceFile=$2
SourceEncodingName=Auto Detect
TxtStartRow=1
SourceDelimiter=,
SourceQuotedBy="
SourceHeader=1
SourceMultiLine=-1
SourceColumnCount=2
DestSchema=
DestTable=damaged
LoadType=0
DestFields=id#INTEGER##|note#VARCHAR##
LoadRowsType=all
LoadRows=0
SkipRows=0
ErrorsToAllow=0
EOF
}
damaged_run() {  # case csv -> T_WALL, T_RSS, DAMAGED_LENGTH; the long record must be there
  local name=$1 csv=$2 db="$work/damaged.db"
  rm -f "$db"
  sqlite3 "$db" "create table damaged (id integer, note text)"
  damaged_session "$work/$name.ldr" "$csv"
  timed "$bin" dbtype=Sqlite sqlite_database="$db" session="$work/$name.ldr" logfile="$work/$name.log" ||
    fail "$name: tavrine2 ended with an error: $(tail -n 5 "$work/$name.log")"
  [ "$(sqlite3 "$db" "select count(*) from damaged where id = 1")" = 1 ] || fail "$name: the record is missing"
  DAMAGED_LENGTH=$(sqlite3 "$db" "select length(note) from damaged where id = 1")
}
damaged_lines=()
if want openquote; then
  echo "openquote:" >&2
  for n in 5000 40000 320000; do
    csv="$work/open_$n.csv"
    python3 - "$csv" "$n" <<'PY'
import sys
path, n = sys.argv[1], int(sys.argv[2])
with open(path, "w") as f:
    f.write('id,note\n1,"opened on line 2 and never closed\n')
    for i in range(3, n + 1):
        f.write(f"line {i}, still inside the open quote\n")
PY
    damaged_run "openquote_$n" "$csv"
    if [ "$n" -gt 10000 ]; then
      grep -q "The record that begins at line 2 " "$work/openquote_$n.log" ||
        fail "openquote_$n: no warning on the long record"
    fi
    printf '  %-34s %8.2f s  %6.2f us per line  peak %7.1f MB\n' "open quote, $n lines" "$T_WALL" \
      "$(awk -v t="$T_WALL" -v n="$n" 'BEGIN { print t * 1e6 / n }')" \
      "$(awk -v k="$T_RSS" 'BEGIN { print k / 1024 }')" >&2
    damaged_lines+=("open quote, $n lines|$T_WALL|$T_RSS|$n")
    rm -f "$csv"
  done
fi
if want bigfield; then
  echo "bigfield:" >&2
  for size in 100 200; do
    csv="$work/field_$size.csv"
    python3 - "$csv" "$size" <<'PY'
import sys
path, size = sys.argv[1], int(sys.argv[2])
chunk = b"abcdefghij" * 100000
with open(path, "wb") as f:
    f.write(b"id,note\n1,")
    for _ in range(size):
        f.write(chunk)
    f.write(b"\n2,small\n")
PY
    damaged_run "bigfield_$size" "$csv"
    [ "$DAMAGED_LENGTH" = "$((size * 1000000))" ] ||
      fail "bigfield_$size: the field has $DAMAGED_LENGTH characters"
    printf '  %-34s %8.2f s  peak %7.1f MB\n' "one field of $size MB" "$T_WALL" \
      "$(awk -v k="$T_RSS" 'BEGIN { print k / 1024 }')" >&2
    damaged_lines+=("one field of $size MB|$T_WALL|$T_RSS|0")
    rm -f "$csv"
  done
fi

# 10b. The first view of the wizard's text pages and of the query window, and the line
#     count; the program prints its own ratios (at least 5 runs each, medians).
interactive_out=""
if want interactive; then
  echo "interactive:" >&2
  cmake --build "$build" --target interactive_bench >/dev/null || fail "build of interactive_bench failed"
  interactive_out=$("$build/bench/interactive_bench" "${INTERACTIVE_DIR:-$here/data/interactive}" \
    --port "$port" --runs "$((runs < 5 ? 5 : runs))") || fail "interactive_bench failed"
  echo "$interactive_out" >&2
fi

# 11. The table.
mb() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }
rate() { awk -v n="$1" -v s="$2" 'BEGIN { printf "%.0f", n / s }'; }
if [ "${#WALL[@]}" -gt 0 ]; then
  echo
  echo "$rows rows ($size_mb MB), one-by-one $obo_rows rows; medians of $runs runs; loopback round trip ${round_trip:-?} ms"
  printf '%-48s %10s %10s %12s %12s %8s %6s  %s\n' "comparison (same file, medians)" "ours s" "theirs s" \
    "ours rows/s" "their rows/s" "ratio" "goal" "met"
  for line in "${results[@]}"; do
    IFS='|' read -r label ours theirs goal <<<"$line"
    r=$(ratio "${WALL[$theirs]}" "${WALL[$ours]}")
    met=$(awk -v r="$r" -v g="$goal" 'BEGIN { print (r >= g) ? "yes" : "NO" }')
    printf '%-48s %10.2f %10.2f %12s %12s %8s %6s  %s\n' "$label" "${WALL[$ours]}" "${WALL[$theirs]}" \
      "$(rate "${NROWS[$ours]}" "${WALL[$ours]}")" "$(rate "${NROWS[$theirs]}" "${WALL[$theirs]}")" "$r" "$goal" "$met"
  done
  echo
  printf '%-48s %10s %10s\n' "peak resident memory of each case" "MB" "cpu s"
  for name in "${!WALL[@]}"; do
    printf '%-48s %10s %10s\n' "$name" "$(mb "${RSS[$name]}")" "${CPU[$name]}"
  done | sort
fi
if want memory; then
  echo
  for pair in "SQL file:memory_rows:memory_big_rows" "DB2 values-array:memory_db_rows:memory_db_big_rows" \
    "PostgreSQL COPY:memory_pg_rows:memory_pg_big_rows"; do
    IFS=: read -r label a b <<<"$pair"
    small=${RSS[$a]} big=${RSS[$b]}
    diff_mb=$(awk -v a="$small" -v b="$big" 'BEGIN { printf "%.1f", (b - a) / 1024 }')
    ok=$(awk -v a="$small" -v b="$big" 'BEGIN { print (b - a <= 1024 && b < 65536) ? "yes" : "NO" }')
    echo "peak memory, $label: $rows rows $(mb "$small") MB, $big_rows rows $(mb "$big") MB," \
      "growth $diff_mb MB (goal: growth <= 1 MB, under 64 MB): $ok"
  done
fi
if [ "${#damaged_lines[@]}" -gt 0 ]; then
  echo
  printf '%-48s %10s %10s %12s\n' "damaged files (SQLite kind, one run each)" "s" "peak MB" "us per line"
  for line in "${damaged_lines[@]}"; do
    IFS='|' read -r label wall rss n <<<"$line"
    per=""
    [ "$n" -gt 0 ] && per=$(awk -v t="$wall" -v n="$n" 'BEGIN { printf "%.2f", t * 1e6 / n }')
    printf '%-48s %10.2f %10s %12s\n' "$label" "$wall" "$(mb "$rss")" "$per"
  done
fi
if [ -n "$interactive_out" ]; then
  echo
  echo "$interactive_out"
fi
