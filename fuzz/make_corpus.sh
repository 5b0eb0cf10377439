#!/usr/bin/env bash
# Writes the fuzz targets' seed inputs into fuzz/corpus/<target>/ from small
# logs of the project's generator. The seeds are committed; run this again
# only when their shape changes.
#
#   fuzz/make_corpus.sh GENLOG     GENLOG: the built battrep-genlog
set -euo pipefail
genlog=${1:?usage: make_corpus.sh path/to/battrep-genlog}
corpus="$(cd "$(dirname "$0")" && pwd)/corpus"
rm -rf "$corpus"
mkdir -p "$corpus/run" "$corpus/settings" "$corpus/volts" "$corpus/page"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

"$genlog" --records 6 --days 2 --seed 3 "$scratch/two_days.log"
"$genlog" --records 40 --days 3 --interval 1 --hours 0,23 --seed 5 "$scratch/three_days.log"
"$genlog" --records 8 --distinct-dates --seed 9 "$scratch/distinct.log"
head -c 47 "$scratch/two_days.log" > "$scratch/partial.log"

# A whole-run seed: settings bytes, 0xFF, arguments each ended by NUL, 0xFF, log.
run_seed() {  # name settings log arguments...
    local name=$1 settings=$2 log=$3
    shift 3
    {
        printf '%b' "$settings"
        printf '\xff'
        local first=1
        for argument in "$@"; do
            [ $first -eq 1 ] || printf '\0'
            printf '%s' "$argument"
            first=0
        done
        printf '\xff'
        [ -z "$log" ] || cat "$log"
    } > "$corpus/run/$name"
}

run_seed chart_two_days '8,17,5\n' "$scratch/two_days.log"
run_seed histogram '8,20,5\n' "$scratch/three_days.log" -1
run_seed table_whole_day '0,23,1\n' "$scratch/three_days.log" -2
run_seed listing '9,17,5\r\n' "$scratch/two_days.log" -3
run_seed listing_partial '12,17,5' "$scratch/partial.log" /3
run_seed day_listing '8,20,5 more text\n' "$scratch/distinct.log" -4
run_seed no_report '8,17,5\n' "$scratch/two_days.log" -7 'c:\battlog.log'
run_seed one_hour_window '8,8,1\n' "$scratch/three_days.log" -0
run_seed missing_log '8,17,5\n' "" -3 missing.log
run_seed folder_as_log '8,17,5\n' "" 'c:\' -2
run_seed settings_as_log '8,17,5\n' "" battrep.env -3
run_seed bad_interval '30,40,3\n' "$scratch/two_days.log" -3
run_seed bad_order '20,8,5\n' "$scratch/two_days.log"
run_seed empty_settings '' "$scratch/two_days.log" -2
run_seed wrapped_mode '8,17,5\n' "$scratch/two_days.log" -65538 -4
run_seed help '20,8,5\n' "" -2 --help missing.log
run_seed version '' "$scratch/two_days.log" --version --help

# Settings lines, as the parser sees them.
settings_seed() { printf '%b' "$2" > "$corpus/settings/$1"; }
settings_seed valid '8,20,5\n'
settings_seed signs_and_spaces ' +8,\t20, -0005'
settings_seed space_before_comma '8 ,20,5'
settings_seed two_numbers '8,20'
settings_seed huge_interval '8,20,4294967301'
settings_seed huge_start '99999,23,5'
settings_seed nul_inside '8,2\x000,5'
settings_seed start_after_end '23,0,1'

# Volts: a little-endian figure, the unit (bit 0 of the third byte: set for
# hundredths of a volt) and a reading byte.
volts_seed() { printf '%b' "$2" > "$corpus/volts/$1"; }
volts_seed millivolts_8075 '\x8b\x1f\x00\x3f'
volts_seed millivolts_6505 '\x69\x19\x00\xbd'
volts_seed minus_one '\xff\xff\x00\x00'
volts_seed lowest '\x00\x80\x01\xff'
volts_seed hundredths_857 '\x59\x03\x01\x7e'

# The page: start hour, the hours after it (odd: an interval of 5), the
# path's length, the path, the log.
page_seed() {  # name start length path log
    { printf "\\x$(printf %02x "$2")\\x$(printf %02x "$3")\\x$(printf %02x "${#4}")"; printf '%s' "$4"
      [ -z "$5" ] || cat "$5"; } > "$corpus/page/$1"
}
page_seed two_days 8 9 'c:\battlog.log' "$scratch/two_days.log"
page_seed whole_day 0 22 'logs/lx.log' "$scratch/three_days.log"
page_seed markup_in_path 9 9 '<b>&amp;"x"</b>' "$scratch/distinct.log"
page_seed no_records 8 12 'empty.log' ""
