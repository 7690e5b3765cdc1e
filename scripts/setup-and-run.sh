#!/bin/sh
# On a fresh machine: installs the dependencies, builds Tavrine2 and runs its main job
# unattended: the examples into a SQLite database file (scripts/run-example.sh runs them
# into the DB2 kind pointed at a local PostgreSQL server instead).
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/build.sh
./scripts/run-example-sqlite.sh
