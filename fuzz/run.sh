#!/usr/bin/env bash
# Builds the fuzz targets with clang 14 and runs each one for a bounded time,
# all four at once. Any crash, leak, sanitizer report or hang fails the run.
#
#   fuzz/run.sh [SECONDS]      seconds per target, default 30
#
# FUZZ_BUILD_DIR names the build folder (default build/fuzz). New inputs go
# to a folder inside it; the committed seeds in fuzz/corpus are only read.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
build=$(realpath -m "${FUZZ_BUILD_DIR:-build/fuzz}")  # absolute: the run target changes folder
targets=(run settings volts page)

command -v clang++-14 >/dev/null || { echo "fuzz/run.sh: clang++-14 is needed" >&2; exit 1; }
CC=clang-14 CXX=clang++-14 cmake -S . -B "$build" -DBATTREP_BUILD_FUZZERS=ON -DBATTREP_BUILD_TESTS=OFF \
    -DBATTREP_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j8 --target "${targets[@]/#/fuzz_}"

pids=()
for target in "${targets[@]}"; do
    work="$build/fuzz-work/$target"
    mkdir -p "$work/corpus" "$work/artifacts"
    "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$work/artifacts/" \
        "$work/corpus" "$PWD/fuzz/corpus/$target" > "$work/log" 2>&1 &
    pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
    target=${targets[$i]}
    work="$build/fuzz-work/$target"
    if wait "${pids[$i]}"; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log")
        echo "fuzz_$target: ${runs:-?} runs in ${seconds} s, no findings"
    else
        echo "fuzz_$target: FAILED, see $work/log and $work/artifacts" >&2
        tail -n 40 "$work/log" >&2
        failed=1
    fi
done
exit $failed
