#!/bin/sh
# wine-run.sh PROGRAM ARGUMENT...
# Runs a Windows program under wine in WINEPREFIX. The first run creates the
# prefix, under a lock: test programs started at once would otherwise each
# begin to create it, and fail.
set -e
flock "$WINEPREFIX.lock" sh -c 'test -f "$WINEPREFIX/.made" || { wineboot --init && touch "$WINEPREFIX/.made"; }'
exec wine "$@"
