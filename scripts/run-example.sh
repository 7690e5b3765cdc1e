#!/bin/sh
# The main job: an unattended import of examples/ into the DB2 kind pointed at a local
# PostgreSQL server that this script starts (and stops again) on a free loopback port.
#   1. a copy of examples/ in $BUILD_DIR/example-run/work (the folder import moves files);
#   2. a private HOME whose config.ini points the DB2 kind at the server (psqlODBC);
#   3. tavrine2 sql=create_tables.sql, then tavrine2 workspace=examples.tsw and the upsert
#      session=prices.ldr, all with the logon on the command line and the log in
#      $BUILD_DIR/example-run/run.log;
#   4. the imported rows, then the server is stopped. The exit code is the import's.
set -eu
cd "$(dirname "$0")/.."
ROOT=$(pwd)
BUILD_DIR=${BUILD_DIR:-build}
RUN="$ROOT/$BUILD_DIR/example-run"
BIN="$ROOT/$BUILD_DIR/src/tavrine2"
PORT=${EXAMPLE_PG_PORT:-$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')}

rm -rf "$RUN"
mkdir -p "$RUN/home/.local/share/Tavrine2" "$RUN/home/.config"
cp -R examples "$RUN/work"

# The same server the integration tests use: role "tavrine", database "tavrine_test" and
# the small DB2 compatibility schema.
"$ROOT/tests/fixtures/pg_fixture.sh" start "$RUN/pg" "$PORT"
trap '"$ROOT/tests/fixtures/pg_fixture.sh" stop "$RUN/pg" "$PORT"' EXIT

printf '[DB2]\r\nOdbcDriver=PostgreSQL Unicode\r\nConnectionTemplate=DRIVER={%%DRIVER%%};SERVER=%%HOSTNAME%%;PORT=%%PORT%%;DATABASE=%%DATABASE%%;UID=%%USERNAME%%;PWD=%%PASSWORD%%\r\n' \
    >"$RUN/home/.local/share/Tavrine2/config.ini"

export HOME="$RUN/home" XDG_DATA_HOME="$RUN/home/.local/share" XDG_CONFIG_HOME="$RUN/home/.config"
set -- db2_server=tavrine_test db2_protocol=TCPIP db2_hostname=127.0.0.1 db2_port="$PORT" \
    db2_username=tavrine db2_password=tavrine-test-pw

cd "$RUN/work"
status=0
"$BIN" "$@" sql=create_tables.sql logfile="$RUN/run.log" || status=$?
if [ "$status" = 0 ]; then
    "$BIN" "$@" workspace=examples.tsw logfile="$RUN/run.log" || status=$?
    "$BIN" "$@" session=prices.ldr logfile="$RUN/run.log" || status=$?
fi

echo "Log of the run: $RUN/run.log (exit code $status)"
PGPASSWORD=tavrine-test-pw psql -X -h 127.0.0.1 -p "$PORT" -U tavrine -d tavrine_test \
    -c 'select * from public.orders order by order_id' \
    -c 'select * from public.readings order by station, read_at' \
    -c 'select * from public.prices order by sku' || true
exit "$status"
