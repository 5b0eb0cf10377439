#!/bin/sh
# Makes the README's pictures of battrep-html's page in headless Chromium at
# 1280 px: the bundled sample (docs/battrep-html.png) and twenty years of
# records one a minute made by battrep-genlog (docs/battrep-html-20-years.png),
# and the sample's summary and charges alone (docs/battrep-html-charges.png);
# the sample on a phone's 400 px (docs/battrep-html-phone.png); and the
# sample's first printed page, printed to PDF as a browser prints by default
# (no background graphics) and rendered by poppler's pdftoppm
# (docs/battrep-html-print.png).
#
#   docs/screenshots.sh [BUILD_DIR]     (default build/default)
set -eu
cd "$(dirname "$0")/.."
build=$(cd "${1:-build/default}" && pwd)
source=$(pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# chromium with the flags of a run of its own, then FLAGS...
browse() {
  set -- "$@" --headless --disable-gpu --no-first-run --disable-background-networking \
    --disable-component-update --disable-sync --hide-scrollbars --user-data-dir="$work/profile"
  [ "$(id -u)" -ne 0 ] || set -- "$@" --no-sandbox
  chromium "$@" 2>/dev/null
}

shoot() {  # PAGE HEIGHT PICTURE [WIDTH]
  browse --window-size="${4:-1280}","$2" --screenshot="$3" "file://$1"
}

# The logs in the work folder by their plain names, as the pages show them.
cp examples/battrep.env examples/battlog.log "$work"
echo "8,19,1" > "$work/20-years.env"
cd "$work"
"$build/battrep-html" --settings battrep.env -o sample.html battlog.log
shoot "$work/sample.html" 3000 "$source/docs/battrep-html.png"
"$build/tools/battrep-genlog" --records 1826250 --days 7305 --interval 1 --seed 3 \
  --start 1990-01-01 20-years.log
"$build/battrep-html" --settings 20-years.env -o 20-years.html 20-years.log
shoot "$work/20-years.html" 2300 "$source/docs/battrep-html-20-years.png"
# The sample's summary and charges (docs/battrep-html-charges.png): the same
# page with its other sections hidden.
sed 's|</head>|<style>#battery,#wear,#daily-use,#hours,#months,#days{display:none}</style></head>|' \
  sample.html > charges.html
shoot "$work/charges.html" 1400 "$source/docs/battrep-html-charges.png"
shoot "$work/sample.html" 2400 "$source/docs/battrep-html-phone.png" 400
browse --no-pdf-header-footer --print-to-pdf="$work/sample.pdf" "file://$work/sample.html"
pdftoppm -r 96 -f 1 -l 1 -singlefile -png "$work/sample.pdf" "$source/docs/battrep-html-print"
