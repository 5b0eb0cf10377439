#!/bin/sh
# The benchmark: times battrep on large logs against the cost of reading
# them (and, for the listings, of writing their output) with cat.
#
#   bench/run.sh            # 5 timed runs per row
#   RUNS=9 bench/run.sh
#   OLD=/path/to/an/older/battrep bench/run.sh
#
# Builds a Release tree in build/bench (BATTREP_BENCH_BUILD overrides it),
# generates the logs there once (again only when the generator changes):
# 10 million records over 3,000 days at 1 minute (200 MB), one record on
# each of 1 million consecutive dates (20 MB), and 1 million distinct
# malformed dates of two patterns (every month and day value 0 to 165 year
# after year; days 0 to 99 of months 1 to 12), which must cost no more than
# as many real dates; and a year of one-minute records (1.8 MB), a log small
# enough to be read by one thread. battrep reads with its default threads
# (the cores it may use) unless a row says "1 thread" (BATTREP_THREADS=1)
# or "8 cores" (run on 8 of the cores with taskset, on a machine of more).
# The rows come in groups (those of records.log, of them on 8 cores, of
# the listing, of many dates, of year.log), each with its cat baselines,
# and the runs of a group alternate run by run: each row runs RUNS times,
# each timed run after an untimed one that warms the page cache. The table
# shows the median wall time, the ratio to its baseline and the largest
# peak memory (maximum resident set size) of the runs. With OLD set, the
# rows of battrep's modes on records.log and dates.log (default threads)
# are also run with that binary, as rows "old ..." of the same group.
# Timing and memory come from our own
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
# battrep reads battrep.env beside itself, and battrep-html battrep's: the
# whole day at 1 minute.
cp "$build/battrep" "$work/battrep"
cp "$build/battrep-html" "$work/battrep-html"
printf '0,23,1\n' > "$work/battrep.env"
if [ -n "${OLD:-}" ]; then
    cp "$OLD" "$work/battrep-old"
    cp "$work/battrep.env" "$work/battrep-old.env"
fi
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
if [ ! -f year.log ] || [ "$genlog" -nt year.log ]; then
    echo "Generating year.log: a year of records, 250 a day ..."
    "$genlog" --records 91250 --days 365 --interval 1 year.log
fi
for pattern in month-and-day-values days-past-31; do
    if [ ! -f $pattern.log ] || [ "$genlog" -nt $pattern.log ]; then
        echo "Generating $pattern.log: 1,000,000 distinct malformed dates ..."
        "$genlog" --records 1000000 --distinct-dates --date-pattern $pattern --interval 1 $pattern.log
    fi
done
# The outputs that the cat baselines of the listings read.
./battrep -3 records.log > listing.txt
./battrep -4 dates.log > dates-days.txt

results=results.txt
: > "$results"

# measure_together: times the rows given on standard input, one a line as
# "NAME|BASELINE|COMMAND" (BASELINE names the row, or "a+b" the sum of two
# rows, it is compared with, "-" for none), each with its output thrown
# away. Their runs alternate run by run, so that a change in the load of the
# machine hits every row of a group alike.
measure_together() {
    rows=$(cat)
    count=$(printf '%s\n' "$rows" | wc -l)
    k=1
    while [ $k -le "$count" ]; do : > times.$k; k=$((k + 1)); done
    i=0
    while [ $i -lt "$runs" ]; do
        k=1
        while [ $k -le "$count" ]; do
            command=$(printf '%s\n' "$rows" | sed -n "${k}p" | cut -d'|' -f3)
            # shellcheck disable=SC2086 # the command's words, split as written
            "$timerun" 1 /dev/null $command >> times.$k
            k=$((k + 1))
        done
        i=$((i + 1))
    done
    k=1
    while [ $k -le "$count" ]; do
        row=$(printf '%s\n' "$rows" | sed -n "${k}p")
        echo "${row%|*}|$(summary < times.$k)" >> "$results"
        k=$((k + 1))
    done
}

# The median, fastest and slowest of single runs (one line each from
# battrep-timerun) and their largest peak memory, as battrep-timerun prints
# them for many runs.
summary() {
    sort -n | awk '{ t[NR] = $1; if ($4 > rss) rss = $4 }
        END { printf "%.6f %.6f %.6f %d\n", t[int((NR + 1) / 2)], t[1], t[NR], rss }'
}

# battrep_rows BASELINE ARGUMENT...: the rows of "battrep ARGUMENT...", as
# measure_together takes them: with OLD set, first the old binary's.
battrep_rows() {
    baseline=$1
    shift
    [ -z "${OLD:-}" ] || echo "old $*|$baseline|./battrep-old $*"
    echo "battrep $*|$baseline|./battrep $*"
}

# one_thread_row BASELINE ARGUMENT...: the row of "battrep ARGUMENT..." read
# by one thread.
one_thread_row() {
    baseline=$1
    shift
    echo "battrep $*, 1 thread|$baseline|env BATTREP_THREADS=1 ./battrep $*"
}

echo "Timing the rows of records.log ..."
{
    echo "cat records.log|-|cat records.log"
    for mode in 0 1 2 4; do
        battrep_rows "cat records.log" -$mode records.log
        one_thread_row "cat records.log" -$mode records.log
    done
    # The page of every day costs little beside reading the log: compared
    # with the daily table, which reads the same and writes a line a day.
    echo "battrep-html records.log|battrep -2 records.log|./battrep-html records.log"
} | measure_together
# On a machine of more than 8 cores, the same on 8 of them (taskset), against
# cat run on those 8.
if [ "$(nproc)" -gt 8 ] && command -v taskset > /dev/null; then
    echo "Timing the rows of records.log on 8 cores ..."
    {
        echo "cat records.log, 8 cores|-|taskset -c 0-7 cat records.log"
        for mode in 0 1 2 4; do
            echo "battrep -$mode records.log, 8 cores|cat records.log, 8 cores|taskset -c 0-7 ./battrep -$mode records.log"
        done
        echo "battrep-html records.log, 8 cores|cat records.log, 8 cores|taskset -c 0-7 ./battrep-html records.log"
    } | measure_together
fi
echo "Timing the record listing ..."
{
    echo "cat listing.txt|-|cat listing.txt"
    battrep_rows "cat listing.txt" -3 records.log
} | measure_together
# Before the day index hashed its dates, each malformed pattern took
# minutes: the old binary is not run on them.
echo "Timing the rows of many dates ..."
{
    echo "cat dates.log|-|cat dates.log"
    echo "cat dates-days.txt|-|cat dates-days.txt"
    battrep_rows "cat dates.log+cat dates-days.txt" -4 dates.log
    one_thread_row "cat dates.log+cat dates-days.txt" -4 dates.log
    for pattern in month-and-day-values days-past-31; do
        echo "battrep -4 $pattern.log|battrep -4 dates.log|./battrep -4 $pattern.log"
        one_thread_row "battrep -4 $pattern.log" -4 $pattern.log
    done
} | measure_together
echo "Timing the rows of year.log ..."
{
    echo "cat year.log|-|cat year.log"
    echo "battrep -2 year.log|battrep -2 year.log, 1 thread|./battrep -2 year.log"
    one_thread_row "cat year.log" -2 year.log
} | measure_together

cpu=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)
echo
echo "battrep benchmark, $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, $cpu"
echo "records.log $(wc -c < records.log) bytes, listing.txt $(wc -c < listing.txt) bytes," \
     "dates.log $(wc -c < dates.log) bytes, dates-days.txt $(wc -c < dates-days.txt) bytes"
echo "median of $runs runs after one warm-up run; ratio = median / median of the baseline"
[ -z "${OLD:-}" ] || echo "old: $OLD"
echo "the runs of each group of rows alternate run by run"
echo
awk -F'|' '
    { name[NR] = $1; base[NR] = $2; split($3, f, " ")
      median[$1] = f[1]; fastest[NR] = f[2]; slowest[NR] = f[3]; rss[NR] = f[4] }
    END {
        printf "%-40s %9s %15s %9s %7s %9s\n", "run", "median s", "fastest-slowest", "baseline", "ratio", "max RSS"
        for (i = 1; i <= NR; i++) {
            ratio = "-"; against = "-"
            if (base[i] != "-") {
                n = split(base[i], parts, "+"); sum = 0
                for (j = 1; j <= n; j++) sum += median[parts[j]]
                against = sprintf("%.3f", sum)
                ratio = sprintf("%.2fx", median[name[i]] / sum)
            }
            printf "%-40s %9.3f %7.3f-%-7.3f %9s %7s %6.1f MiB\n", name[i], median[name[i]], fastest[i], slowest[i],
                   against, ratio, rss[i] / 1024
        }
    }' "$results"
