#!/bin/sh
# The wine fixture's start: the locales wine names files in (made into
# $LOCPATH, nothing on the system changes), a persistent wine server, a
# booted prefix, and its drive C as wineboot makes it. A test run that died may have left its
# files there, and C:\battlog.log or C:\_dat would fail every end-to-end
# test after it, so everything but wine's own folders goes.
#
#   wine_start.sh WINESERVER WINE LOCALEDEF      (WINEPREFIX and LOCPATH set)
exec >/dev/null 2>&1
mkdir -p "$WINEPREFIX" "$LOCPATH" &&
    "$3" -c -i en_US -f UTF-8 "$LOCPATH/en_US.UTF-8" &&
    "$3" -c -i ja_JP -f UTF-8 "$LOCPATH/ja_JP.UTF-8" &&
    "$1" -p && "$2" wineboot && cd "$WINEPREFIX/drive_c" || exit 1
for entry in * .[!.]*; do
    case $entry in
    'Program Files' | 'Program Files (x86)' | ProgramData | users | windows) ;;
    *) rm -rf -- "$entry" || exit 1 ;;
    esac
done
