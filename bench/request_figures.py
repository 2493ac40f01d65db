#!/usr/bin/env python3
"""The request benchmarks' figures from their JSON output: the minimum, median
and maximum of each row's repetitions.

    request_figures.py table FILE           xml2calc_bench's table (Markdown)
    request_figures.py threads FILE         xml2calc_threads_bench's tables (Markdown)
    request_figures.py title FILE           the run's date and machine, one line
    request_figures.py bars FILE REQUEST... for the plot: a line a row, its label and
        then median, minimum and maximum ns on each request, tab-separated, "-"
        where the row did not run on the request
    request_figures.py thread-bars FILE     for the plot: a line a thread count, then
        median, minimum and maximum million calls/s for traffic and for the
        repeated request
"""
import json
import statistics
import sys

NS_PER_UNIT = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}

# The goals, each as (request, row, how many times XML2CALC's time the row's
# time must at least be).
GOALS = {
    ("traffic", "expat"): 10.0,
    ("traffic", "libxml2"): 5.0,
    ("example", "expat"): 10.0,
    ("example", "libxml2"): 5.0,
    ("example", "hand_scanner"): 1 / 2.5,
    ("dense_32k", "expat_parse_alone"): 3.0,
}

REQUESTS = ["traffic", "example", "dense_32k", "text_32k", "comment_32k"]

LABELS = {
    "XML2CALC": "XML2CALC",
    "expat": "expat (same job)",
    "libxml2": "libxml2 SAX2 (same job)",
    "hand_scanner": "hand scanner (lower bound)",
    "expat_parse_alone": "expat, parse alone",
    "libxml2_parse_alone": "libxml2 SAX2, parse alone",
}

# Shorter labels for the plot's axis; "|" breaks the line.
PLOT_LABELS = {
    "expat": "expat|same job",
    "libxml2": "libxml2 SAX2|same job",
    "hand_scanner": "hand scanner|lower bound",
    "expat_parse_alone": "expat|parse alone",
    "libxml2_parse_alone": "libxml2 SAX2|parse alone",
}


def load(path):
    with open(path) as f:
        return json.load(f)


def repetitions(document):
    """{run_name: [run, ...]}, each run with its time in ns, in the order first seen."""
    runs = {}
    for b in document["benchmarks"]:
        if b.get("run_type") == "aggregate":
            continue
        runs.setdefault(b["run_name"], []).append(dict(b, ns=b["real_time"] * NS_PER_UNIT[b["time_unit"]]))
    return runs


def spread(values):
    return min(values), statistics.median(values), max(values)


def title(document):
    c = document["context"]
    cpu = c.get("cpu", f"{c['num_cpus']} CPUs at {c['mhz_per_cpu']} MHz")
    load_avg = ", ".join(f"{x:.1f}" for x in c.get("load_avg", []))
    return f"{c['date'][:16].replace('T', ' ')}, {cpu}, load {load_avg} at the start"


def figure(ns):
    return f"{ns:,.0f}" if ns >= 100 else f"{ns:.1f}"


def request_rows(document):
    """{(request, row): runs}, requests and rows in the order above."""
    rows = {}
    for name, runs in repetitions(document).items():
        request, _, row = name.partition("/")
        rows[(request, row)] = runs
    rank = list(LABELS)

    def order(key):
        request, row = key
        return (REQUESTS.index(request) if request in REQUESTS else len(REQUESTS),
                rank.index(row) if row in rank else len(rank), key)

    return {k: rows[k] for k in sorted(rows, key=order)}


def table(path):
    document = load(path)
    rows = request_rows(document)
    count = len(next(iter(rows.values())))
    print(f"{title(document)}; {count} interleaved repetitions a row.\n")
    print("| Request | Row | ns per request: min | median | max | Row's median / XML2CALC's | Goal | Met | "
          "Allocations per request | MB/s (median) |")
    print("|---|---|---:|---:|---:|---:|---:|---|---:|---:|")
    for (request, row), runs in rows.items():
        low, mid, high = spread([r["ns"] for r in runs])
        base = rows.get((request, "XML2CALC"))
        base_mid = statistics.median(r["ns"] for r in base) if base else None
        ratio = f"{mid / base_mid:.2f}" if base and row != "XML2CALC" else ""
        goal = GOALS.get((request, row))
        goal_text = f"≥ {goal:.2f}".rstrip("0").rstrip(".") if goal else ""
        if row == "hand_scanner":
            goal_text += " (XML2CALC within 2.5×)"
        met = ("yes" if mid / base_mid >= goal else "no") if goal else ""
        allocs = f"{statistics.median(r['allocs'] for r in runs):.2f}".rstrip("0").rstrip(".") \
            if "allocs" in runs[0] else ""
        rate = f"{statistics.median(r['bytes_per_second'] for r in runs) / 1e6:,.0f}" \
            if "bytes_per_second" in runs[0] else ""
        print(f"| {request} | {LABELS.get(row, row)} | {figure(low)} | {figure(mid)} | {figure(high)} | {ratio} | "
              f"{goal_text} | {met} | {allocs} | {rate} |")


def bars(path, requests):
    rows = request_rows(load(path))
    names = list(dict.fromkeys(row for request, row in rows if request in requests))
    for row in names:
        cells = [PLOT_LABELS.get(row, row)]
        for r in requests:
            if (r, row) in rows:
                low, mid, high = spread([x["ns"] for x in rows[(r, row)]])
                cells += [f"{mid:.1f}", f"{low:.1f}", f"{high:.1f}"]
            else:
                cells += ["-", "-", "-"]
        print("\t".join(cells))


def thread_rows(document):
    """{(traffic, threads): runs} for the rate rows, the fairness row's runs and
    the line handoff's."""
    rates, fairness, handoff = {}, [], []
    for name, runs in repetitions(document).items():
        traffic = name.split("/")[0]
        if traffic == "fairness":
            fairness = runs
            continue
        if traffic == "line_handoff":
            handoff = runs
            continue
        threads = int(name.rpartition("threads:")[2])
        rates[(traffic, threads)] = runs
    order = ["traffic", "same_request"]
    return {k: rates[k] for k in sorted(rates, key=lambda k: (order.index(k[0]), k[1]))}, fairness, handoff


def millions(runs):
    return spread([r["items_per_second"] / 1e6 for r in runs])


def threads(path):
    document = load(path)
    rates, fairness, handoff = thread_rows(document)
    count = len(next(iter(rates.values())))
    print(f"{title(document)}; {count} interleaved repetitions a row.\n")
    print("| Traffic | Threads | million calls/s: min | median | max | median / 1 thread's |")
    print("|---|---:|---:|---:|---:|---:|")
    for (traffic, n), runs in rates.items():
        low, mid, high = millions(runs)
        one = statistics.median(r["items_per_second"] / 1e6 for r in rates[(traffic, 1)])
        print(f"| {traffic} | {n} | {low:.2f} | {mid:.2f} | {high:.2f} | {mid / one:.2f} |")
    if not fairness:
        return
    print("\nOne thread of partial requests beside 13 threads of whole ones "
          f"({len(fairness)} rounds of 0.5 s):\n")
    print("| Figure | min | median | max | Goal |")
    print("|---|---:|---:|---:|---|")
    for key, label, goal in [("partial_share_pct", "the partial thread's share of all calls (%)", "≥ 1"),
                             ("partial_p99_us", "its calls' 99th percentile (µs)", "≤ 1,000"),
                             ("partial_max_us", "its longest call (µs)", ""),
                             ("calls_per_s", "all calls (million/s)", "")]:
        scale = 1e6 if key == "calls_per_s" else 1
        low, mid, high = spread([r[key] / scale for r in fairness])
        print(f"| {label} | {low:,.2f} | {mid:,.2f} | {high:,.2f} | {goal} |")
    if handoff:
        low, mid, high = spread([r["one_way_ns"] for r in handoff])
        print(f"\nOne cache line handed between two threads ({len(handoff)} rounds of 200,000 turns): "
              f"{mid:.0f} ns one way (median; {low:.0f} to {high:.0f}).")


def thread_bars(path):
    rates, _, _ = thread_rows(load(path))
    for n in sorted({n for _, n in rates}):
        cells = [str(n)]
        for traffic in ("traffic", "same_request"):
            cells += [f"{x:.2f}" for x in (lambda s: (s[1], s[0], s[2]))(millions(rates[(traffic, n)]))]
        print("\t".join(cells))


def main(argv):
    if len(argv) == 3 and argv[1] in ("table", "threads", "title", "thread-bars"):
        {"table": table, "threads": threads, "title": lambda p: print(title(load(p))),
         "thread-bars": thread_bars}[argv[1]](argv[2])
    elif len(argv) >= 4 and argv[1] == "bars":
        bars(argv[2], argv[3:])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
