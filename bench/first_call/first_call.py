#!/usr/bin/env python3
"""The first call's cost, one fresh JVM a sample.

Rows: the host class's initialisation (the library's load from the jar) with
the copy in the cache folder reused, and with the copy written afresh; and
`java -jar ostrakon.jar --value 12 + 30` beside `java -jar` of a program that
only prints 42, the JVM's own start, and the difference of each pair. The
samples of the rows alternate, so that a change in the machine's load falls
on all of them.

    first_call.py SAMPLES WORK-FOLDER OSTRAKON-JAR PROBE-JAR START-JAR JAVA...
"""
import os
import shutil
import statistics
import subprocess
import sys
import time


def run(command, cache):
    environment = dict(os.environ, XDG_CACHE_HOME=cache)
    start = time.perf_counter()
    out = subprocess.run(command, env=environment, check=True, capture_output=True, text=True).stdout
    return (time.perf_counter() - start) * 1e3, out


def samples_for(java, count, work, host_jar, probe_jar, start_jar):
    cache = os.path.join(work, "cache")
    fresh = os.path.join(work, "fresh-cache")
    probe = [java, "-cp", probe_jar + os.pathsep + host_jar, "FirstCallProbe"]
    cli = [java, "-jar", host_jar, "--value", "12", "+", "30"]
    rows = {name: [] for name in ("init, copy reused", "init, copy written", "java -jar ostrakon.jar",
                                  "java -jar, start only", "ostrakon.jar - start only")}
    run(probe, cache)
    for _ in range(count):
        rows["init, copy reused"].append(int(run(probe, cache)[1]) / 1e6)
        shutil.rmtree(fresh, ignore_errors=True)
        rows["init, copy written"].append(int(run(probe, fresh)[1]) / 1e6)
        jar, answer = run(cli, cache)
        if answer != "42\n":
            sys.exit("the calculator answered " + repr(answer))
        start_only = run([java, "-jar", start_jar], cache)[0]
        rows["java -jar ostrakon.jar"].append(jar)
        rows["java -jar, start only"].append(start_only)
        rows["ostrakon.jar - start only"].append(jar - start_only)
    return rows


def main():
    count, work, host_jar, probe_jar, start_jar = int(sys.argv[1]), *sys.argv[2:6]
    os.makedirs(work, exist_ok=True)
    print(f"{'JVM':<28} {'row':<28} {'median ms':>9} {'min':>7} {'max':>7}")
    for java in sys.argv[6:]:
        version = subprocess.run([java, "-version"], capture_output=True, text=True).stderr.splitlines()[0]
        for name, values in samples_for(java, count, work, host_jar, probe_jar, start_jar).items():
            print(f"{version[:28]:<28} {name:<28} {statistics.median(values):9.2f} {min(values):7.2f} "
                  f"{max(values):7.2f}")


if __name__ == "__main__":
    main()
