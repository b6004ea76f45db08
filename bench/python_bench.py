#!/usr/bin/env python3
"""The Python package's speed: importing it, cputype.identify() on this machine (the whole call: the C
library's identification, its JSON, json.loads), cputype.load() of recorded dumps, cputype.has(), and
py-cpuinfo's get_cpu_info() beside them when it is installed (Debian: python3-cpuinfo).

    python3 bench/python_bench.py [--repeat N]

Run it with the package importable (PYTHONPATH=python and CPUTYPE_LIBRARY=build/python/cputype/libcputype.so,
or after installing it). Prints medians; the figures go into the closing note, never into tests.
"""
import argparse
import os
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
MACHINES = os.path.join(HERE, "..", "tests", "machines")
DUMPS = ["pentium4-2.40.test", "amd-ryzen-7-7700x-8-core-processor.test", "topology/Intel-RaptorLake-Corei7-1370P"]


def median_seconds(call, repeat):
    times = []
    for _ in range(repeat):
        start = time.perf_counter()
        call()
        times.append(time.perf_counter() - start)
    return statistics.median(times)


def process_seconds(code, repeat):
    return median_seconds(lambda: subprocess.run([sys.executable, "-c", code], check=True, env=os.environ), repeat)


def show(label, seconds):
    print(f"{label:<58} {seconds * 1e3:10.3f} ms")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--repeat", type=int, default=50)
    args = parser.parse_args()

    # Importing: a process that imports the package against one that does nothing, and what the
    # interpreter itself reports for the import (-X importtime, cumulative microseconds).
    bare = process_seconds("pass", 20)
    with_import = process_seconds("import cputype", 20)
    show("import cputype (process with the import - process without)", max(with_import - bare, 0.0))
    report = subprocess.run([sys.executable, "-X", "importtime", "-c", "import cputype"], capture_output=True,
                            text=True, env=os.environ).stderr.splitlines()
    own = [line for line in report if line.rstrip().endswith("| cputype")]
    if own:
        show("import cputype (-X importtime, cumulative)", int(own[-1].split("|")[1]) / 1e6)

    start = time.perf_counter()
    import cputype
    first = cputype.identify()
    show("first cputype.identify() (loads the library)", time.perf_counter() - start)
    show("cputype.identify() natively", median_seconds(cputype.identify, args.repeat))
    for dump in DUMPS:
        path = os.path.join(MACHINES, dump)
        show(f"cputype.load({dump})", median_seconds(lambda: cputype.load(path), args.repeat))
    show("cputype.has('avx2') after the first call", median_seconds(lambda: cputype.has("avx2"), 1000))
    show("cputype.get_cpu_info()", median_seconds(cputype.get_cpu_info, args.repeat))
    print("microarchitecture:", first["processor"]["microarchitecture"])

    try:
        import cpuinfo
    except ImportError:
        print("py-cpuinfo is not installed: no comparison")
        return
    show("py-cpuinfo get_cpu_info()", median_seconds(cpuinfo.get_cpu_info, 3))


if __name__ == "__main__":
    main()
