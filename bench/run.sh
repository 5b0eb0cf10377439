#!/bin/sh
# The benchmark: times battrep on large logs against the cost of reading
# them (and, for the listings, of writing their output) with cat.
#
#   bench/run.sh            # 5 timed runs per row
#   RUNS=9 bench/run.sh
#   OLD=/path/to/an/older/battrep bench/run.sh
#   OLDER=/path/to/a/still/older/battrep bench/run.sh   # one-thread rows too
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
# are also run with that binary (and battrep-html with the one beside it),
# as rows "old ..." of the same group, and
# their one-thread rows and the machine-load rows below against its own.
# With OLDER set, the one-thread rows are also run with that binary
# ("older ..."). Then come the rows of a loaded machine: battrep -2 with 14
# busy processes beside it (shell loops the script starts and ends), on
# its default threads against one thread; two runs started together
# against one run, on a quiet machine and beside 5 busy processes; and a
# run whose address space is limited to 32,000 KiB (ulimit -v), which must
# work on the default threads.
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
    # battrep-html beside it, which reads the battrep.env beside itself
    [ ! -x "$(dirname "$OLD")/battrep-html" ] || cp "$(dirname "$OLD")/battrep-html" "$work/battrep-html-old"
fi
if [ -n "${OLDER:-}" ]; then
    cp "$OLDER" "$work/battrep-older"
    cp "$work/battrep.env" "$work/battrep-older.env"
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
# together.sh COMMAND...: two runs of COMMAND started together, both waited
# for. limited.sh COMMAND...: COMMAND in 32,000 KiB of address space.
printf '#!/bin/sh\n"$@" > /dev/null &\n"$@" > /dev/null\nstatus=$?\nwait $! && exit $status\n' > together.sh
printf '#!/bin/sh\nulimit -v 32000\nexec "$@"\n' > limited.sh
chmod +x together.sh limited.sh

# busy N: starts N busy processes (shell loops) in the background;
# quiet ends them.
busy_pids=""
busy() {
    n=0
    while [ $n -lt "$1" ]; do
        sh -c 'while :; do :; done' &
        busy_pids="$busy_pids $!"
        n=$((n + 1))
    done
}
quiet() {
    # shellcheck disable=SC2086 # the ids, one word each
    [ -z "$busy_pids" ] || kill $busy_pids 2> /dev/null || true
    busy_pids=""
}
trap quiet EXIT INT TERM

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
            "$timerun" 1 /dev/null $command >> times.$k || echo "$command failed" >&2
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

# one_thread_rows BASELINE ARGUMENT...: one_thread_row, and with OLD and
# OLDER set first the rows of those binaries on one thread.
one_thread_rows() {
    baseline=$1
    shift
    [ -z "${OLDER:-}" ] || echo "older $*, 1 thread|$baseline|env BATTREP_THREADS=1 ./battrep-older $*"
    [ -z "${OLD:-}" ] || echo "old $*, 1 thread|$baseline|env BATTREP_THREADS=1 ./battrep-old $*"
    one_thread_row "$baseline" "$@"
}

echo "Timing the rows of records.log ..."
{
    echo "cat records.log|-|cat records.log"
    for mode in 0 1 2 4; do
        battrep_rows "cat records.log" -$mode records.log
        one_thread_rows "cat records.log" -$mode records.log
    done
    # The page of every day costs little beside reading the log: compared
    # with the daily table, which reads the same and writes a line a day.
    [ ! -x battrep-html-old ] || echo "old battrep-html records.log|battrep -2 records.log|./battrep-html-old records.log"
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
    one_thread_rows "cat listing.txt" -3 records.log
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

# loaded_rows: battrep -2 records.log on the default threads and on one,
# and with OLD set the old binary's on the default threads.
loaded_rows() {
    [ -z "${OLD:-}" ] || echo "old -2 records.log, $1|battrep -2 records.log, 1 thread, $1|./battrep-old -2 records.log"
    echo "battrep -2 records.log, $1|battrep -2 records.log, 1 thread, $1|./battrep -2 records.log"
    echo "battrep -2 records.log, 1 thread, $1|-|env BATTREP_THREADS=1 ./battrep -2 records.log"
}

# together_rows LOAD: one run of battrep -2 records.log and two started
# together, with OLD set the old binary's too.
together_rows() {
    echo "battrep -2 records.log, $1|-|./battrep -2 records.log"
    echo "two battrep -2 records.log, $1|battrep -2 records.log, $1|./together.sh ./battrep -2 records.log"
    [ -z "${OLD:-}" ] || echo "two old -2 records.log, $1|battrep -2 records.log, $1|./together.sh ./battrep-old -2 records.log"
}

echo "Timing battrep beside 14 busy processes ..."
busy 14
loaded_rows "14 busy" | measure_together
quiet
echo "Timing two runs started together ..."
together_rows "quiet" | measure_together
busy 5
together_rows "5 busy" | measure_together
quiet
echo "Timing battrep -2 records.log in 32,000 KiB of address space ..."
{
    echo "battrep -2 records.log, ulimit -v 32000|battrep -2 records.log, quiet|./limited.sh ./battrep -2 records.log"
} | measure_together
limit_check="works"
./limited.sh ./battrep -2 records.log > /dev/null 2>&1 || limit_check="FAILS"

cpu=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)
echo
echo "battrep benchmark, $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, $cpu"
echo "records.log $(wc -c < records.log) bytes, listing.txt $(wc -c < listing.txt) bytes," \
     "dates.log $(wc -c < dates.log) bytes, dates-days.txt $(wc -c < dates-days.txt) bytes"
echo "median of $runs runs after one warm-up run; ratio = median / median of the baseline"
[ -z "${OLD:-}" ] || echo "old: $OLD"
echo "the runs of each group of rows alternate run by run"
[ -z "${OLDER:-}" ] || echo "older: $OLDER"
echo "battrep -2 records.log under ulimit -v 32000 on the default threads: $limit_check"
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
