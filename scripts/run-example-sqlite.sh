#!/bin/sh
# The main job: an unattended import of examples/ into a SQLite database file (no server
# needed). $BUILD_DIR/example-run-sqlite gets:
#   work/        a copy of examples/ (the folder import moves the files it imported);
#   examples.db  the database file, created by the first run;
#   run.log      the log of the runs.
# Runs: create_tables_sqlite.sql, the workspace examples.tsw (orders.ldr, readings.ldm),
# then the upsert prices.ldr; prints the imported rows. The exit code is the imports'.
set -eu
cd "$(dirname "$0")/.."
ROOT=$(pwd)
BUILD_DIR=${BUILD_DIR:-build}
RUN="$ROOT/$BUILD_DIR/example-run-sqlite"
BIN="$ROOT/$BUILD_DIR/src/tavrine2"
DB="$RUN/examples.db"

rm -rf "$RUN"
mkdir -p "$RUN"
cp -R examples "$RUN/work"
cd "$RUN/work"

status=0
"$BIN" dbtype=Sqlite sqlite_database="$DB" sql=create_tables_sqlite.sql logfile="$RUN/run.log" ||
    status=$?
if [ "$status" = 0 ]; then
    "$BIN" dbtype=Sqlite sqlite_database="$DB" workspace=examples.tsw logfile="$RUN/run.log" ||
        status=$?
fi
if [ "$status" = 0 ]; then
    "$BIN" dbtype=Sqlite sqlite_database="$DB" session=prices.ldr logfile="$RUN/run.log" ||
        status=$?
fi

echo "Log of the run: $RUN/run.log (exit code $status)"
echo "Database: $DB"
if command -v sqlite3 >/dev/null; then
    sqlite3 -header -column "$DB" \
        'select * from orders order by order_id;' \
        'select * from readings order by station, read_at;' \
        'select * from prices order by sku;' || true
fi
exit "$status"
