#!/bin/sh
# Builds the unit tests with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-asan/ (Debug, without the GUI, the benchmarks and the integration test programs)
# and runs them. Any sanitizer report fails the run.
set -eu
cd "$(dirname "$0")/.."
BUILD_DIR=${ASAN_BUILD_DIR:-build-asan}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAVRINE_SANITIZE=ON \
    -DTAVRINE_GUI=OFF -DTAVRINE_BENCH=OFF -DTAVRINE_INTEGRATION_TESTS=OFF
cmake --build "$BUILD_DIR" -j "$(nproc)"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
cd "$BUILD_DIR"
ctest --output-on-failure -j "$(nproc)" -L unit "$@"
