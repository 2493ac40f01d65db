#!/usr/bin/env bash
# Draws the request benchmarks' figures from their JSON output, each bar the
# median of a row's repetitions with a line from its minimum to its maximum,
# the run's date and machine under each title:
#   docs/request_path_example.png  the traffic and the example repeated
#   docs/request_path_32k.png      the markup-dense request
#   docs/request_threads.png       calls per second on 1, 4 and 16 threads
# Needs gnuplot (Debian gnuplot-nox, installed when missing and run as
# root) and python3.
#   bench/plot.sh REQUEST.json THREADS.json
set -euo pipefail
[[ $# -eq 2 ]] || { echo "usage: $0 REQUEST.json THREADS.json" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../scripts/deps.sh"
ostrakon_require_packages gnuplot-nox
docs="$here/../docs"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
figures="$here/request_figures.py"

python3 "$figures" bars "$1" traffic example > "$work/requests.tsv"
python3 "$figures" bars "$1" dense_32k > "$work/dense.tsv"
python3 "$figures" thread-bars "$2" > "$work/threads.tsv"
request_run=$(python3 "$figures" title "$1")
threads_run=$(python3 "$figures" title "$2")

gnuplot <<GNUPLOT
set terminal pngcairo size 1000,580 font "sans,11"
set datafile separator "\t"
set datafile missing "-"
set style data histograms
set style histogram errorbars gap 1 lw 1
set style fill solid 0.85 border -1
set boxwidth 0.9
set bars front
set grid ytics
set key top right
set bmargin 4
set xtics noenhanced nomirror
set title noenhanced
# A "|" in a label breaks its line.
two_lines(s) = strstrt(s, "|") ? s[1:strstrt(s, "|") - 1] . "\n" . s[strstrt(s, "|") + 1:] : s

set output "$docs/request_path_example.png"
set title "One request through each row: the seeded traffic and the example repeated\n$request_run"
set ylabel "time per request (ns): median, minimum to maximum"
set logscale y
stats "$work/requests.tsv" using 2 nooutput prefix "traffic"
stats "$work/requests.tsv" using 5 nooutput prefix "example"
lowest = traffic_min < example_min ? traffic_min : example_min
highest = traffic_max > example_max ? traffic_max : example_max
set yrange [lowest / 3 : highest * 3]
plot "$work/requests.tsv" using 2:3:4:xtic(two_lines(strcol(1))) title "traffic" lc rgb "#3a6ea5", \
     "" using 5:6:7 title "example, repeated" lc rgb "#e0a030", \
     "" using (\$0 - 1/6.):4:(sprintf("%.0f", \$2)) with labels offset 0,0.8 notitle, \
     "" using (\$0 + 1/6.):7:(sprintf("%.0f", \$5)) with labels offset 0,0.8 notitle

set output "$docs/request_path_32k.png"
set title "The 32 KB markup-dense request\n$request_run"
unset logscale y
set yrange [0:*]
set offsets 0, 0, graph 0.1, 0
set ylabel "time per request (µs): median, minimum to maximum"
plot "$work/dense.tsv" using (\$2/1000):(\$3/1000):(\$4/1000):xtic(two_lines(strcol(1))) notitle lc rgb "#3a6ea5", \
     "" using (\$0):(\$4/1000):(sprintf("%.1f", \$2/1000)) with labels offset 0,0.8 notitle

set output "$docs/request_threads.png"
set title "XML2CALC from many threads at once; the traffic a stream for each thread\n$threads_run"
set ylabel "million calls per second: median, minimum to maximum"
set xlabel "threads"
set key top left
set logscale y
set offsets 0, 0, 0, 0
stats "$work/threads.tsv" using 3 nooutput prefix "slowest"
stats "$work/threads.tsv" using 7 nooutput prefix "fastest"
set yrange [slowest_min / 2 : fastest_max * 3]
plot "$work/threads.tsv" using 2:3:4:xtic(1) title "traffic" lc rgb "#3a6ea5", \
     "" using 5:6:7 title "the example, repeated" lc rgb "#e0a030", \
     "" using (\$0 - 1/6.):4:(sprintf("%.1f", \$2)) with labels offset 0,0.8 notitle, \
     "" using (\$0 + 1/6.):7:(sprintf("%.1f", \$5)) with labels offset 0,0.8 notitle
GNUPLOT
echo "wrote $docs/request_path_example.png, $docs/request_path_32k.png and $docs/request_threads.png"
