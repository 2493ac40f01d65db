#!/usr/bin/env python3
"""Medians of the request benchmark's rows, from its JSON output.

    request_figures.py table FILE        the table of docs/performance.md (Markdown)
    request_figures.py bars FILE REQUEST...
        for the plot: a line a row, its short label and then its median ns on each
        request, tab-separated, "-" where the row did not run on the request
"""
import json
import sys

NS_PER_UNIT = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}

# The goals, each as (request, row, how many times XML2CALC's time the row's
# time must at least be).
GOALS = {
    ("example", "expat"): 10.0,
    ("example", "libxml2"): 5.0,
    ("example", "hand_scanner"): 1 / 2.5,
    ("dense_32k", "expat_parse_alone"): 3.0,
}

REQUESTS = ["example", "mix", "dense_32k"]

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


def medians(path):
    """{(request, row): median entry with its time in ns}, requests and rows in the order above."""
    with open(path) as f:
        document = json.load(f)
    rows = {}
    for b in document["benchmarks"]:
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
            continue
        if b.get("run_type") != "aggregate" and b.get("repetitions", 1) > 1:
            continue
        request, _, row = b["run_name"].partition("/")
        entry = dict(b, ns=b["real_time"] * NS_PER_UNIT[b["time_unit"]])
        rows[(request, row or request)] = entry
    rank = list(LABELS)
    order = sorted(rows, key=lambda k: (REQUESTS.index(k[0]) if k[0] in REQUESTS else len(REQUESTS),
                                        rank.index(k[1]) if k[1] in rank else len(rank), k))
    return document["context"], {k: rows[k] for k in order}


def figure(ns):
    return f"{ns:,.0f}" if ns >= 100 else f"{ns:.1f}"


def table(path):
    context, rows = medians(path)
    load = ", ".join(f"{x:.2f}" for x in context.get("load_avg", []))
    print(f"Medians of {rows[next(iter(rows))].get('repetitions', 1)} interleaved repetitions, "
          f"{context['date']}, load average {load} at the start.\n")
    print("| Request | Row | Median ns per request | Row's time / XML2CALC's | Goal | Met | "
          "Allocations per request | MB/s |")
    print("|---|---|---:|---:|---:|---|---:|---:|")
    for (request, row), b in rows.items():
        base = rows.get((request, "XML2CALC"))
        ratio = f"{b['ns'] / base['ns']:.2f}" if base and row != "XML2CALC" else ""
        goal = GOALS.get((request, row))
        goal_text = f"≥ {goal:.2f}".rstrip("0").rstrip(".") if goal else ""
        if row == "hand_scanner":
            goal_text += " (XML2CALC within 2.5×)"
        met = ("yes" if b["ns"] / base["ns"] >= goal else "no") if goal else ""
        allocs = f"{b['allocs']:.2f}".rstrip("0").rstrip(".") if "allocs" in b else ""
        rate = f"{b['bytes_per_second'] / 1e6:,.0f}" if "bytes_per_second" in b else ""
        print(f"| {'' if request == row else request} | {LABELS.get(row, row)} | {figure(b['ns'])} | {ratio} | {goal_text} | {met} | "
              f"{allocs} | {rate} |")


def bars(path, requests):
    _, rows = medians(path)
    names = list(dict.fromkeys(row for request, row in rows if request in requests))
    for row in names:
        times = [f"{rows[(r, row)]['ns']:.1f}" if (r, row) in rows else "-" for r in requests]
        print("\t".join([PLOT_LABELS.get(row, row)] + times))


def main(argv):
    if len(argv) == 3 and argv[1] == "table":
        table(argv[2])
    elif len(argv) >= 4 and argv[1] == "bars":
        bars(argv[2], argv[3:])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
