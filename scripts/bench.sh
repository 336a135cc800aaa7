#!/usr/bin/env bash
# Builds the benchmarks in Release (build-bench) and runs them all. Each prints
# the program's figures beside a baseline measured in the same run, with the
# ratio. Extra arguments go to the Google Benchmark programs, e.g.
#   scripts/bench.sh --benchmark_filter=camera/xu
# PTZPANEL_BENCH_REPETITIONS (default 5) sets the repetitions whose median counts.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dir="$root/build-bench"

bash "$root/scripts/setup.sh" bench
cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=Release -DPTZPANEL_BUILD_BENCH=ON \
  -DPTZPANEL_BUILD_TESTS=OFF >/dev/null
cmake --build "$dir" -j"$(nproc)" --target bench_camera bench_gui bench_memory

reps="${PTZPANEL_BENCH_REPETITIONS:-5}"
args=(--benchmark_repetitions="$reps" --benchmark_report_aggregates_only=true "$@")
export QT_QPA_PLATFORM=offscreen

echo "== camera commands"
"$dir/bench/bench_camera" "${args[@]}"
echo
echo "== main window start-up and settings launch"
"$dir/bench/bench_gui" "${args[@]}"
echo
echo "== peak memory"
"$dir/bench/bench_memory"
