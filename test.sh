#!/usr/bin/env bash
# Sets up what is missing, builds Tessalyne and runs every test: once in a normal build and once
# under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
jobs=$(nproc)
"$top/tools/deps.sh"

run_suite() {
    local dir=$1
    shift
    cmake -S "$top" -B "$dir" "$@" >/dev/null
    cmake --build "$dir" -j"$jobs"
    (cd "$dir" && TESSALYNE_BACKEND=headless ctest -j"$jobs" --output-on-failure --timeout 300)
}

echo "== normal build"
run_suite "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
echo "== sanitizer build"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1
run_suite "$top/build-asan" -DCMAKE_BUILD_TYPE=Debug -DTESSALYNE_SANITIZE=ON -DTESSALYNE_BENCH=OFF
echo "All tests passed."
