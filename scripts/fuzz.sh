#!/bin/sh
# Builds the fuzz targets (clang's libFuzzer; the core under AddressSanitizer and
# UndefinedBehaviorSanitizer) into build-fuzz/ and runs them:
#
#   ./scripts/fuzz.sh [TARGET|"TARGET TARGET ..."|all] [SECONDS]   (default: all, 60 s each)
#
# Each target starts from its seeds (fuzz/seeds/TARGET and the test fixtures) and keeps
# what it learns in build-fuzz/corpus/TARGET, so that a later run goes on from there. A
# crash, hang, leak, sanitizer report or broken rule is written to build-fuzz/findings/ and
# fails the run (after the other targets ran). FUZZ_JOBS runs that many targets at once
# (default 1); FUZZ_ARGS adds libFuzzer options, e.g. FUZZ_ARGS="-fork=1 -ignore_crashes=1"
# to go on past a finding.
set -eu
cd "$(dirname "$0")/.."
ROOT=$(pwd)
TARGET=${1:-all}
SECONDS_EACH=${2:-60}
JOBS=${FUZZ_JOBS:-1}
BUILD_DIR=$ROOT/${FUZZ_BUILD_DIR:-build-fuzz}
ALL="text_reader date_format number_format ini_file session_file sql_script define_values"

if [ "$TARGET" = all ]; then
    TARGETS=$ALL
else
    # One target, or several in one argument separated by blanks.
    TARGETS=""
    for t in $TARGET; do
        case " $ALL " in
            *" $t "*) TARGETS="$TARGETS $t" ;;
            *) echo "Unknown fuzz target: $t (one of: $ALL)" >&2; exit 2 ;;
        esac
    done
fi

# 1. Build: Debug checks (Q_ASSERT, the C++ library's bounds checks) at -O1, line tables
#    for the reports' stack traces.
CC=${FUZZ_CC:-clang} CXX=${FUZZ_CXX:-clang++} cmake -S . -B "$BUILD_DIR" -G Ninja \
    -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_FLAGS_DEBUG="-O1 -gline-tables-only" \
    -DCMAKE_CXX_FLAGS_DEBUG="-O1 -gline-tables-only -D_GLIBCXX_ASSERTIONS" \
    -DTAVRINE_FUZZ=ON -DTAVRINE_GUI=OFF -DTAVRINE_TESTS=OFF -DTAVRINE_BENCH=OFF >/dev/null
targets=""
for t in $TARGETS; do targets="$targets fuzz_$t"; done
# shellcheck disable=SC2086
cmake --build "$BUILD_DIR" -j "$(nproc)" --target $targets

# 2. Run the targets, JOBS at a time. Paths are absolute: a target may change its
#    working folder.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
mkdir -p "$BUILD_DIR/findings"
run_target() {
    t=$1
    corpus="$BUILD_DIR/corpus/$t"
    mkdir -p "$corpus"
    # Seeds: the target's own, and the test fixtures and examples it can read.
    seeds="$ROOT/fuzz/seeds/$t"
    case $t in
        text_reader) seeds="$seeds $ROOT/tests/text/data $ROOT/tests/cmdline/data $ROOT/examples" ;;
        ini_file) seeds="$seeds $ROOT/examples" ;;
        sql_script | define_values) seeds="$seeds $ROOT/examples" ;;
    esac
    # shellcheck disable=SC2086
    if "$BUILD_DIR/fuzz/fuzz_$t" -max_total_time="$SECONDS_EACH" -timeout=30 \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$BUILD_DIR/findings/$t-" \
        ${FUZZ_ARGS:-} "$corpus" $seeds >"$BUILD_DIR/fuzz-$t.log" 2>&1; then
        echo ok >"$BUILD_DIR/fuzz-$t.status"
    else
        echo failed >"$BUILD_DIR/fuzz-$t.status"
    fi
}
running=0
for t in $TARGETS; do
    echo "== fuzz_$t: $SECONDS_EACH s"
    rm -f "$BUILD_DIR/fuzz-$t.status"
    run_target "$t" &
    running=$((running + 1))
    if [ "$running" -ge "$JOBS" ]; then
        wait
        running=0
    fi
done
wait

# 3. What each found.
failed=""
for t in $TARGETS; do
    log="$BUILD_DIR/fuzz-$t.log"
    if [ "$(cat "$BUILD_DIR/fuzz-$t.status" 2>/dev/null)" != ok ]; then
        failed="$failed $t"
        echo "== fuzz_$t FAILED:"
        grep -v -E '^(#[0-9]+ +(NEW|REDUCE|pulse)|")' "$log" | tail -n 60
    fi
    echo "== fuzz_$t: $(grep -E '^#[0-9]+ +DONE' "$log" | tail -n 1)"
    grep -E '^stat::(number_of_executed_units|average_exec_per_sec|new_units_added|peak_rss_mb)' "$log" |
        tr '\n' ' '
    echo
done
if [ -n "$failed" ]; then
    echo "Fuzzing found faults in:$failed (inputs in $BUILD_DIR/findings/, logs in $BUILD_DIR/fuzz-*.log)" >&2
    exit 1
fi
echo "Fuzzing: no findings."
