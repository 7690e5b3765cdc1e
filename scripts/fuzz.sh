#!/bin/sh
# Builds the fuzz targets (clang's libFuzzer; the core under AddressSanitizer and
# UndefinedBehaviorSanitizer) into build-fuzz/ and runs them:
#
#   ./scripts/fuzz.sh [TARGET|all] [SECONDS]     (default: all targets, 60 seconds each)
#
# Each target starts from its seeds (fuzz/seeds/TARGET and the test fixtures) and keeps
# what it learns in build-fuzz/corpus/TARGET, so a later run goes on from there. A crash,
# hang, leak or sanitizer report is written to build-fuzz/findings/ and fails the run
# (after the other targets ran). FUZZ_ARGS adds libFuzzer options, e.g.
# FUZZ_ARGS="-fork=1 -ignore_crashes=1" to go on past a finding.
set -eu
cd "$(dirname "$0")/.."
TARGET=${1:-all}
SECONDS_EACH=${2:-60}
BUILD_DIR=${FUZZ_BUILD_DIR:-build-fuzz}
ALL="text_reader date_format number_format ini_file session_file sql_script define_values"

if [ "$TARGET" = all ]; then
    TARGETS=$ALL
else
    case " $ALL " in
        *" $TARGET "*) TARGETS=$TARGET ;;
        *) echo "Unknown fuzz target: $TARGET (one of: $ALL)" >&2; exit 2 ;;
    esac
fi

# 1. Build: Debug checks (Q_ASSERT, the C++ library's bounds checks) at -O1.
CC=${FUZZ_CC:-clang} CXX=${FUZZ_CXX:-clang++} cmake -S . -B "$BUILD_DIR" -G Ninja \
    -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_FLAGS_DEBUG="-O1 -g" \
    -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g -D_GLIBCXX_ASSERTIONS" \
    -DTAVRINE_FUZZ=ON -DTAVRINE_GUI=OFF -DTAVRINE_TESTS=OFF -DTAVRINE_BENCH=OFF >/dev/null
targets=""
for t in $TARGETS; do targets="$targets fuzz_$t"; done
# shellcheck disable=SC2086
cmake --build "$BUILD_DIR" -j "$(nproc)" --target $targets

# 2. Run each target in turn.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
mkdir -p "$BUILD_DIR/findings"
failed=""
for t in $TARGETS; do
    corpus="$BUILD_DIR/corpus/$t"
    mkdir -p "$corpus"
    # Seeds: the target's own, and the test fixtures and examples it can read.
    seeds="fuzz/seeds/$t"
    case $t in
        text_reader) seeds="$seeds tests/text/data tests/cmdline/data examples" ;;
        session_file | ini_file) seeds="$seeds examples" ;;
    esac
    echo "== fuzz_$t: $SECONDS_EACH s"
    # shellcheck disable=SC2086
    if ! "$BUILD_DIR/fuzz/fuzz_$t" -max_total_time="$SECONDS_EACH" -timeout=30 \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$BUILD_DIR/findings/$t-" \
        ${FUZZ_ARGS:-} "$corpus" $seeds >"$BUILD_DIR/fuzz-$t.log" 2>&1; then
        failed="$failed $t"
        tail -n 60 "$BUILD_DIR/fuzz-$t.log"
    fi
    grep -E '^(stat::|#[0-9]+ +DONE)|^Done ' "$BUILD_DIR/fuzz-$t.log" || true
done
if [ -n "$failed" ]; then
    echo "Fuzzing found faults in:$failed (inputs in $BUILD_DIR/findings/, logs in $BUILD_DIR/fuzz-*.log)" >&2
    exit 1
fi
echo "Fuzzing: no findings."
