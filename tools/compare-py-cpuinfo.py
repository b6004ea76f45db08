#!/usr/bin/env python3
"""Sets cputype.get_cpu_info() beside py-cpuinfo's get_cpu_info() on this machine, key by key, and the
flags both ways. py-cpuinfo's older releases (Debian's python3-cpuinfo is 5.0) name some keys differently
(brand, vendor_id, raw_arch_string, hz_advertised as text with hz_advertised_raw); they are matched to the
current names. Sizes are shown as each package gives them.

    PYTHONPATH=python CPUTYPE_LIBRARY=build/python/cputype/libcputype.so python3 tools/compare-py-cpuinfo.py
"""
import json
import sys

import cputype

try:
    import cpuinfo
except ImportError:
    sys.exit("py-cpuinfo is not installed (Debian: python3-cpuinfo)")

# Older name -> current name.
RENAMED = {"brand": "brand_raw", "vendor_id": "vendor_id_raw", "raw_arch_string": "arch_string_raw",
           "hz_advertised_raw": "hz_advertised", "hz_actual_raw": "hz_actual"}
OLD_FRIENDLY = {"hz_advertised": "hz_advertised_friendly", "hz_actual": "hz_actual_friendly"}


def current_names(info):
    out = {}
    for key, value in info.items():
        if key in OLD_FRIENDLY and isinstance(value, str):
            out[OLD_FRIENDLY[key]] = value
        else:
            out[RENAMED.get(key, key)] = value
    return out


def main():
    ours = cputype.get_cpu_info()
    theirs = current_names(json.loads(json.dumps(cpuinfo.get_cpu_info())))
    version = theirs.get("cpuinfo_version_string") or ".".join(str(v) for v in theirs.get("cpuinfo_version", []))
    print(f"{'key':<28} {'cputype':<36} py-cpuinfo {version}")
    for key in sorted(set(ours) | set(theirs)):
        if key in ("flags", "python_version", "cpuinfo_version", "cpuinfo_version_string"):
            continue
        a, b = ours.get(key, "-"), theirs.get(key, "-")
        mark = "" if a == b else "  <>"
        print(f"{key:<28} {json.dumps(a):<36} {json.dumps(b)}{mark}")
    only_ours = sorted(set(ours.get("flags", [])) - set(theirs.get("flags", [])))
    only_theirs = sorted(set(theirs.get("flags", [])) - set(ours.get("flags", [])))
    print(f"flags: {len(ours.get('flags', []))} (cputype), {len(theirs.get('flags', []))} (py-cpuinfo)")
    print("  only cputype:   ", " ".join(only_ours) or "none")
    print("  only py-cpuinfo:", " ".join(only_theirs) or "none")


if __name__ == "__main__":
    main()
