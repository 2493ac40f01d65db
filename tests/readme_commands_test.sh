#!/usr/bin/env bash
# The README's commands, each as written, in a fresh copy of the repository:
#   readme_commands_test.sh SOURCE-DIR
# The copy holds the files git would clone (tracked and not ignored), none of
# the build folders. A code block is a block of commands when its first line
# begins with one of the project's commands (./, scripts/, java, javac,
# cmake, ctest, sudo); each of its lines runs in order from the copy's root,
# and must exit with 0. The first command block, ./ostrakon's, is the first
# set-up command. A line that needs a display (--gui) or root (sudo) is
# skipped, and so is a block after a line <!-- not run by the README's test:
# REASON -->, whose reason is printed.
set -uo pipefail
source_dir=$1
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
failures=0

(cd "$source_dir" && git ls-files -z -co --exclude-standard) | while IFS= read -r -d '' file; do
    if [[ -f $source_dir/$file ]]; then
        mkdir -p "$copy/$(dirname "$file")"
        cp -p "$source_dir/$file" "$copy/$file"
    fi
done

# Prints each command block as its lines, a line "#skip REASON" first for a
# marked one, and an empty line after each.
command_blocks() {
    awk '
        function flush() {
            if (n > 0 && block[1] ~ /^(\.\/|scripts\/|sudo |java |javac |cmake |ctest )/) {
                if (reason != "") print "#skip " reason
                for (i = 1; i <= n; i++) print block[i]
                print ""
            }
            if (n > 0) reason = ""
            n = 0
        }
        /^<!-- not run by the README.s test: / {
            reason = $0
            sub(/^<!-- not run by the README.s test: /, "", reason)
            sub(/ -->$/, "", reason)
            next
        }
        /^    / && (n > 0 || blank) { block[++n] = substr($0, 5); next }
        { flush(); blank = ($0 ~ /^[ \t]*$/) }
        END { flush() }
    ' "$copy/README.md"
}

run_line() {
    local line=$1 said
    case $line in
        *--gui*) echo "skipped, needs a display: $line"; return ;;
        sudo\ *) echo "skipped, needs root: $line"; return ;;
    esac
    if said=$(cd "$copy" && env -u DISPLAY bash -c "$line" </dev/null 2>&1); then
        echo "ok: $line"
    else
        echo "FAIL: $line (status $?), said:"
        printf '%s\n' "$said" | tail -n 20
        failures=$((failures + 1))
    fi
}

blocks=0 skip='' lines=()
while IFS= read -r line; do
    if [[ $line == '#skip '* ]]; then
        skip=${line#\#skip }
    elif [[ -n $line ]]; then
        lines+=("$line")
    else
        blocks=$((blocks + 1))
        if [[ -n $skip ]]; then
            echo "skipped, ${skip}: ${lines[*]}"
        else
            for each in "${lines[@]}"; do
                run_line "$each"
            done
        fi
        skip='' lines=()
    fi
done < <(command_blocks)
if ((blocks == 0)); then
    echo "FAIL: no command block found in the README"
    failures=1
fi
((failures == 0))
