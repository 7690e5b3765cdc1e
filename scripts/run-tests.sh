#!/bin/sh
# Builds, then runs the whole test suite with ctest (it starts and stops the services
# that the integration tests need).
set -eu
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
./scripts/build.sh
cd "$BUILD_DIR"
ctest --output-on-failure -j "$(nproc)" "$@"
