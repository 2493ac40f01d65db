#!/usr/bin/env bash
# Runs a command with DISPLAY naming a private Xvfb server of its own, which
# is stopped when the command ends; the command's exit status is the script's.
# The server's own chatter goes to a log, shown only when it fails to start.
set -euo pipefail
dir=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$dir/display" 2>"$dir/xvfb.log" &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; rm -rf "$dir"' EXIT

# Xvfb writes the display's number and a newline once it takes connections.
display=
for _ in $(seq 200); do
    read -r display <"$dir/display" && break
    if ! kill -0 "$xvfb" 2>/dev/null; then
        echo "Xvfb did not start:" >&2
        cat "$dir/xvfb.log" >&2
        exit 1
    fi
    sleep 0.05
done
if [[ -z $display ]]; then
    echo "Xvfb named no display" >&2
    exit 1
fi
DISPLAY=":$display" "$@"
