#!/usr/bin/env bash
# Draws the request benchmark's medians from its JSON output as two bar
# charts: docs/request_path_example.png (the example and the mix) and
# docs/request_path_32k.png (the markup-dense request). Needs gnuplot
# (Debian gnuplot-nox) and python3.
#   bench/plot.sh FILE.json
set -euo pipefail
[[ $# -eq 1 ]] || { echo "usage: $0 FILE.json" >&2; exit 2; }
json=$1
here=$(cd "$(dirname "$0")" && pwd)
docs="$here/../docs"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 "$here/request_figures.py" bars "$json" example mix > "$work/example.tsv"
python3 "$here/request_figures.py" bars "$json" dense_32k > "$work/dense.tsv"

gnuplot <<GNUPLOT
set terminal pngcairo size 1000,560 font "sans,11"
set datafile separator "\t"
set datafile missing "-"
set style data histograms
set style histogram clustered gap 1
set style fill solid 0.85 border -1
set boxwidth 0.9
set grid ytics
set key top right
set bmargin 4
set xtics noenhanced nomirror
set ylabel "median time per request (ns)"
# A "|" in a label breaks its line.
two_lines(s) = strstrt(s, "|") ? s[1:strstrt(s, "|") - 1] . "\n" . s[strstrt(s, "|") + 1:] : s

set output "$docs/request_path_example.png"
set title "One request through each row: the 133-byte example and the mix"
set logscale y
stats "$work/example.tsv" using 2 nooutput prefix "example"
stats "$work/example.tsv" using 3 nooutput prefix "mix"
lowest = example_min < mix_min ? example_min : mix_min
highest = example_max > mix_max ? example_max : mix_max
# Room above the tallest bar for its label and below the shortest.
set yrange [lowest / 3 : highest * 3]
plot "$work/example.tsv" using 2:xtic(two_lines(strcol(1))) title "example" lc rgb "#3a6ea5", \
     "" using 3 title "mix" lc rgb "#e0a030", \
     "" using (\$0 - 1/6.):2:(sprintf("%.0f", \$2)) with labels offset 0,0.8 notitle, \
     "" using (\$0 + 1/6.):3:(sprintf("%.0f", \$3)) with labels offset 0,0.8 notitle

set output "$docs/request_path_32k.png"
set title "The 32 KB markup-dense request"
unset logscale y
set yrange [0:*]
set offsets 0, 0, graph 0.1, 0
set ylabel "median time per request (µs)"
plot "$work/dense.tsv" using (\$2/1000):xtic(two_lines(strcol(1))) notitle lc rgb "#3a6ea5", \
     "" using (\$0):(\$2/1000):(sprintf("%.1f", \$2/1000)) with labels offset 0,0.8 notitle
GNUPLOT
echo "wrote $docs/request_path_example.png and $docs/request_path_32k.png"
