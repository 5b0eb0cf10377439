#!/bin/sh
# Makes the README's pictures of battrep-html's page in headless Chromium at
# 1280 px: the bundled sample (docs/battrep-html.png) and twenty years of
# records one a minute made by battrep-genlog (docs/battrep-html-20-years.png),
# and the sample's summary and charges alone (docs/battrep-html-charges.png).
#
#   docs/screenshots.sh [BUILD_DIR]     (default build/default)
set -eu
cd "$(dirname "$0")/.."
build=$(cd "${1:-build/default}" && pwd)
source=$(pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

shoot() {  # PAGE HEIGHT PICTURE
  set -- "$@" --headless --disable-gpu --no-first-run --disable-background-networking \
    --disable-component-update --disable-sync --hide-scrollbars --user-data-dir="$work/profile"
  [ "$(id -u)" -ne 0 ] || set -- "$@" --no-sandbox
  page=$1 height=$2 picture=$3
  shift 3
  chromium "$@" --window-size=1280,"$height" --screenshot="$picture" "file://$page" 2>/dev/null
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
sed 's|</head>|<style>#battery,#daily-use,#hours,#months,#days{display:none}</style></head>|' \
  sample.html > charges.html
shoot "$work/charges.html" 1400 "$source/docs/battrep-html-charges.png"
