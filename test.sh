#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test twice: in the normal
# build (build/) and in a clang build with AddressSanitizer and
# UndefinedBehaviorSanitizer (build-asan/), which also runs the program with
# each of its start-up files damaged and the fuzzers briefly.
#   ./test.sh           everything
#   ./test.sh --quick   the normal build only
set -euo pipefail
cd "$(dirname "$0")"
source tools/deps.sh

quick=0
[ "${1:-}" = "--quick" ] && quick=1
jobs=$(nproc)
fuzz_seconds=${TULBENKI_FUZZ_SECONDS:-30}

install_packages "${TULBENKI_BUILD_PACKAGES[@]}" "${TULBENKI_TEST_PACKAGES[@]}"
start_test_displays "$jobs"

run_ctest() {
    (cd "$1" && ctest --output-on-failure -j"$jobs" --timeout 300)
}

echo "== Normal build"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"
run_ctest build

[ "$quick" -eq 1 ] && exit 0

echo "== Sanitizer build (clang, address + undefined)"
# intercept_tls_get_addr=0: clang 14's runtime takes the bounds of a
# library's dynamic TLS block (the GL driver's) from what it believes is a
# glibc header in front of it; under glibc 2.36 that reads garbage whenever
# the heap puts the block at that alignment, and the leak check at exit then
# crashes ("Tracer caught signal 11"). Without the interception the check
# still scans every thread's stack and static TLS.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:intercept_tls_get_addr=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
CC=clang CXX=clang++ cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug \
    -DTULBENKI_SANITIZE=ON -DTULBENKI_FUZZ=ON -DTULBENKI_BENCH=OFF >/dev/null
cmake --build build-asan -j"$jobs"
run_ctest build-asan

echo "== Start-up faults (sanitizer build)"
tests/main/startup_faults.sh build-asan/tulbenki

echo "== Fuzzers (${fuzz_seconds}s each, ${jobs} at a time)"
# fuzz NAME: runs one fuzzer over its corpus and seeds; its output goes to
# build-asan/fuzz/NAME.log and the last lines to the terminal afterwards.
fuzz() {
    local name=$1
    local corpus="build-asan/corpus/$name"
    local seeds="tests/fuzz/seeds/${name#fuzz_}"
    local args=("$corpus")
    mkdir -p "$corpus"
    rm -f "build-asan/fuzz/$name.rc"
    [ -d "$seeds" ] && args+=("$seeds")
    local rc=0
    "build-asan/tests/fuzz/$name" -max_total_time="$fuzz_seconds" -print_final_stats=0 \
        "${args[@]}" >"build-asan/fuzz/$name.log" 2>&1 || rc=$?
    echo "$rc" >"build-asan/fuzz/$name.rc"
}
mkdir -p build-asan/fuzz
fuzzers=()
for fuzzer in build-asan/tests/fuzz/fuzz_*; do
    [ -x "$fuzzer" ] && fuzzers+=("$(basename "$fuzzer")")
done
# Each fuzzer is single-threaded: run as many side by side as there are cores.
running=()
for name in "${fuzzers[@]}"; do
    while [ ${#running[@]} -ge "$jobs" ]; do
        wait "${running[0]}" || true
        running=("${running[@]:1}")
    done
    fuzz "$name" &
    running+=($!)
done
for pid in "${running[@]}"; do wait "$pid" || true; done
fuzz_failed=()
for name in "${fuzzers[@]}"; do
    [ "$(cat "build-asan/fuzz/$name.rc" 2>/dev/null)" = 0 ] || fuzz_failed+=("$name")
    echo "-- $name"
    tail -n 3 "build-asan/fuzz/$name.log"
done
if [ ${#fuzz_failed[@]} -gt 0 ]; then
    echo "error: ${fuzz_failed[*]} found a crash (see build-asan/fuzz/)" >&2
    exit 1
fi
echo "All tests passed."
