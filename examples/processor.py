#!/usr/bin/env python3
"""The cputype library from Python: the microarchitecture, the cores by kind and whether AVX2 is usable,
of this computer or of a recorded CPUID dump, and the code path a program would choose here.

    python3 examples/processor.py              this computer
    python3 examples/processor.py dump.txt     a recorded machine
"""
import sys

import cputype


def main():
    p = (cputype.load(sys.argv[1]) if len(sys.argv) > 1 else cputype.identify())["processor"]
    print("Processor         ", p["brand"] or "unknown")
    print("Microarchitecture ", p["microarchitecture"] or "unknown")
    kinds = []
    for kind in p["topology"]["core_types"]:
        name = kind["microarchitecture"] or ""
        kinds.append(f"{kind['cores']} {kind['type']}: {name}" if kind["type"] else name)
    print("Cores             ", p["cores"], f"({', '.join(kinds)})" if kinds else "")
    print("AVX2 usable       ", "yes" if "avx2" in p["usable_features"] else "no")
    # Run-time dispatch for this machine: cputype.has answers from a set built once.
    print("Code path here    ", "avx2" if cputype.has("avx2") else "plain")


if __name__ == "__main__":
    main()
