#!/bin/sh
# wine-run.sh PROGRAM ARGUMENT...
# Runs a Windows program under wine in WINEPREFIX. The first run creates the
# prefix, under a lock: test programs started at once would otherwise each
# begin to create it, and fail. What wine says while it creates the prefix
# goes to WINEPREFIX.log.
set -e
flock "$WINEPREFIX.lock" sh -c 'test -f "$WINEPREFIX/.made" ||
    { wineboot --init >"$WINEPREFIX.log" 2>&1 && touch "$WINEPREFIX/.made"; }'
exec wine "$@"
