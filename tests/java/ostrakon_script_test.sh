#!/usr/bin/env bash
# The ./ostrakon script as the README uses it, on the build folder given:
#   ostrakon_script_test.sh SOURCE-DIR BUILD-DIR
# Each case runs the script and compares its exit status and what it prints.
set -uo pipefail
source_dir=$1
export OSTRAKON_BUILD_DIR=$2
script=$source_dir/ostrakon
failures=0

# expect STATUS PATTERN DESCRIPTION -- COMMAND...: the command's status and
# its standard output and error together, which must match the pattern.
expect() {
    local status=$1 pattern=$2 what=$3
    shift 4
    local said got
    said=$("$@" 2>&1)
    got=$?
    if [[ $got != "$status" || ! $said =~ $pattern ]]; then
        echo "FAIL: $what: status $got (expected $status), said: $said"
        failures=$((failures + 1))
    else
        echo "ok: $what"
    fi
}

expect 0 '^360$' "--value computes" -- "$script" --value 12 '*' 30
expect 0 '<RI-RESULT>42</RI-RESULT>' "three arguments print the document" -- "$script" 12 + 30
expect 0 '<RI-RESULT>360</RI-RESULT>' "the sample request on standard input" -- \
    bash -c '"$1" < "$2"' _ "$script" "$source_dir/docs/request.xml"
expect 2 'OPERATION is "/"' "another operation is a usage error" -- "$script" 12 / 30
expect 3 'rejected: mismatched end tag' "a rejected document" -- \
    bash -c 'echo "<A><B></A>" | "$1"' _ "$script"
# script(1) gives the command a terminal for standard input.
expect 2 'standard input is a terminal' "no arguments on a terminal" -- \
    script --quiet --return --command "$script" /dev/null
expect 1 'no display available' "--gui without a display" -- env -u DISPLAY "$script" --gui
expect 3 'too long' "an endless stream is refused at once" -- bash -c 'yes | "$1"' _ "$script"
expect 5 'cannot write standard output: No space left on device' "a full disk" -- \
    bash -c '"$1" 12 + 30 >/dev/full' _ "$script"
expect 2 "unknown option '--valu'" "an unknown option" -- "$script" --valu 12 + 30
((failures == 0))
