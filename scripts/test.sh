#!/usr/bin/env bash
# Installs what is missing, builds the panel and every test, runs them, then
# builds and runs them once more under AddressSanitizer and UBSan, and last
# cross-compiles the camera module for Windows and runs its probe under Wine.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh" test

jobs="$(nproc)"

echo "== build and test =="
bash "$root/scripts/build.sh" "$root/build" -DPTZPANEL_BUILD_TESTS=ON
(cd "$root/build" && ctest --output-on-failure --no-tests=error -j"$jobs")

echo "== build and test with sanitizers =="
bash "$root/scripts/build.sh" "$root/build-asan" -DPTZPANEL_BUILD_TESTS=ON -DPTZPANEL_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
# the end-to-end run drives the release build only: X client libraries keep
# allocations for the life of the process, which LeakSanitizer would report
(cd "$root/build-asan" && ctest --output-on-failure --no-tests=error -j"$jobs" -LE e2e)

echo "== Windows build, run under Wine =="
bash "$root/scripts/test_windows.sh" "$root/build-win"
