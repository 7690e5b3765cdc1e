#!/bin/sh
# On a fresh machine: installs the dependencies, builds Tavrine2 and runs its main job
# unattended.
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/build.sh
BUILD_DIR=${BUILD_DIR:-build}
mkdir -p "$BUILD_DIR/example-run"
"$BUILD_DIR/src/tavrine2" logfile="$BUILD_DIR/example-run/run.log"
echo "Log of the run: $BUILD_DIR/example-run/run.log"
