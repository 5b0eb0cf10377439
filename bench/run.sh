#!/bin/sh
# The benchmark: times battrep on large logs against the cost of reading
# them (and, for the listings, of writing their output) with cat.
#
#   bench/run.sh            # 5 timed runs per row
#   RUNS=9 bench/run.sh
#
# Builds a Release tree in build/bench (BATTREP_BENCH_BUILD overrides it),
# generates the logs there once (again only when the generator changes):
# 10 million records over 3,000 days at 1 minute (200 MB), and one record
# on each of 1 million consecutive dates (20 MB). Every row runs once to
# warm the page cache and then RUNS times; the table shows the median wall
# time, the ratio to its cat baseline and the largest peak memory (maximum
# resident set size) of the runs. Timing and memory come from our own
# runner, bench/time_runs.cpp: nothing is installed. Needs cmake, a C++20
# compiler and Google Benchmark (libbenchmark-dev), as the build does.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BATTREP_BENCH_BUILD:-$root/build/bench}
runs=${RUNS:-5}

echo "Building $build (Release) ..."
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release \
    -DBATTREP_BUILD_BENCHMARKS=ON -DBATTREP_BUILD_TESTS=OFF > /dev/null
cmake --build "$build" -j 8 > /dev/null

genlog=$build/tools/battrep-genlog
timerun=$build/bench/battrep-timerun
work=$build/run
mkdir -p "$work"
# battrep reads battrep.env beside itself: the whole day at 1 minute.
cp "$build/battrep" "$work/battrep"
printf '0,23,1\n' > "$work/battrep.env"
# battrep takes an argument that starts with "/" for an option, so every
# path below is relative to the work folder.
cd "$work"

if [ ! -f records.log ] || [ "$genlog" -nt records.log ]; then
    echo "Generating records.log: 10,000,000 records over 3,000 days ..."
    "$genlog" --records 10000000 --days 3000 --interval 1 --hours 0,23 records.log
fi
if [ ! -f dates.log ] || [ "$genlog" -nt dates.log ]; then
    echo "Generating dates.log: 1,000,000 distinct dates ..."
    "$genlog" --records 1000000 --distinct-dates --interval 1 dates.log
fi
# The outputs that the cat baselines of the listings read.
./battrep -3 records.log > listing.txt
./battrep -4 dates.log > dates-days.txt

results=results.txt
: > "$results"

# measure NAME BASELINE COMMAND...: times COMMAND with its output thrown
# away; BASELINE names the row (or "a+b", the sum of two rows) it is
# compared with, "-" for none.
measure() {
    name=$1 baseline=$2
    shift 2
    echo "Timing $name ..."
    echo "$name|$baseline|$("$timerun" "$runs" /dev/null "$@")" >> "$results"
}

measure "cat records.log" - cat records.log
for mode in 0 1 2 4; do
    measure "battrep -$mode records.log" "cat records.log" ./battrep -$mode records.log
done
measure "cat listing.txt" - cat listing.txt
measure "battrep -3 records.log" "cat listing.txt" ./battrep -3 records.log
measure "cat dates.log" - cat dates.log
measure "cat dates-days.txt" - cat dates-days.txt
measure "battrep -4 dates.log" "cat dates.log+cat dates-days.txt" ./battrep -4 dates.log

cpu=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)
echo
echo "battrep benchmark, $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, $cpu"
echo "records.log $(wc -c < records.log) bytes, listing.txt $(wc -c < listing.txt) bytes," \
     "dates.log $(wc -c < dates.log) bytes, dates-days.txt $(wc -c < dates-days.txt) bytes"
echo "median of $runs runs after one warm-up run; ratio = median / median of the baseline"
echo
awk -F'|' '
    { name[NR] = $1; base[NR] = $2; split($3, f, " ")
      median[$1] = f[1]; fastest[NR] = f[2]; slowest[NR] = f[3]; rss[NR] = f[4] }
    END {
        printf "%-26s %9s %15s %9s %7s %9s\n", "run", "median s", "fastest-slowest", "baseline", "ratio", "max RSS"
        for (i = 1; i <= NR; i++) {
            ratio = "-"; against = "-"
            if (base[i] != "-") {
                n = split(base[i], parts, "+"); sum = 0
                for (j = 1; j <= n; j++) sum += median[parts[j]]
                against = sprintf("%.3f", sum)
                ratio = sprintf("%.2fx", median[name[i]] / sum)
            }
            printf "%-26s %9.3f %7.3f-%-7.3f %9s %7s %6.1f MiB\n", name[i], median[name[i]], fastest[i], slowest[i],
                   against, ratio, rss[i] / 1024
        }
    }' "$results"
