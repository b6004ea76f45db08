"""The Python package over the library's C interface: recorded machines (whose answers are known), this
machine (whatever it is, the answers agree with one another), errors, and py-cpuinfo's keys."""

import json
import os
import subprocess
import sys

import pytest

import cputype

MACHINES = os.environ.get("CPUTYPE_TEST_MACHINES",
                          os.path.join(os.path.dirname(__file__), "..", "..", "tests", "machines"))
RAPTOR_LAKE = os.path.join(MACHINES, "topology", "Intel-RaptorLake-Corei7-1370P")


@pytest.mark.parametrize("path, microarchitecture, cores, threads, kinds", [
    (RAPTOR_LAKE, "Raptor Cove / Gracemont", 14, 20, ["performance", "efficiency"]),
    (os.path.join(MACHINES, "topology", "AMD-19h-Zen3-2xEpyc-7763"), "Zen 3", 128, 128, [None]),
    (os.path.join(MACHINES, "pentium4-2.40.test"), "NetBurst", 1, 1, [None]),
])
def test_load_recorded_machines(path, microarchitecture, cores, threads, kinds):
    p = cputype.load(path)["processor"]
    assert p["status"] == "ok"
    assert p["microarchitecture"] == microarchitecture, "microarchitecture"
    assert p["cores"] == cores, "cores"
    assert p["threads"] == threads, "threads"
    assert [kind["type"] for kind in p["topology"]["core_types"]] == kinds, "kinds of cores"


def test_load_hybrid_caches_and_features():
    p = cputype.load(RAPTOR_LAKE)["processor"]
    l2 = [(c["size_kib"], c["instances"], c["core_type"]) for c in p["caches"] if c["level"] == 2]
    assert l2 == [(1280, 6, "performance"), (2048, 2, "efficiency")]
    assert "avx2" in p["features"] and "avx2" in p["usable_features"]
    assert "avx512f" not in p["features"]
    assert p["isa_level"] == "x86-64-v3"
    assert p["march"]["gcc"]["target"].startswith("-march=")


def test_load_errors():
    with pytest.raises(FileNotFoundError):
        cputype.load(os.path.join(MACHINES, "no-such-file"))
    with pytest.raises(cputype.MachineFileError) as error:
        cputype.load(os.path.join(MACHINES, "README.md"))
    assert "README.md" in str(error.value)


def test_identify_this_machine_agrees_with_itself():
    p = cputype.identify()["processor"]
    assert p["status"] == "ok"
    assert set(p["usable_features"]) <= set(p["features"])
    for name in ("sse2", "avx", "avx2", "avx512f"):
        assert cputype.has(name) == (name in p["usable_features"]), name
    assert isinstance(cputype.has("avx2"), bool)
    assert p["measured_mhz"] is None, "the clock is measured only when asked"


def test_has_refuses_unknown_names():
    with pytest.raises(ValueError):
        cputype.has("avx3")


def test_get_cpu_info_keys_and_values():
    info = cputype.get_cpu_info()
    p = cputype.identify()["processor"]
    for key in ("python_version", "cpuinfo_version", "cpuinfo_version_string", "arch", "bits", "count",
                "arch_string_raw", "vendor_id_raw", "brand_raw", "family", "model", "stepping", "flags"):
        assert key in info, key
    assert info["bits"] == (64 if sys.maxsize > 2**32 else 32)
    assert info["count"] == os.cpu_count()
    assert info["flags"] == sorted(p["features"])
    assert info["vendor_id_raw"] == p["vendor_string"]
    l2 = next((c for c in p["caches"] if c["level"] == 2 and c["size_kib"]), None)
    if l2:
        assert info["l2_cache_size"] == l2["size_kib"] * 1024, "one L2 in bytes"
        assert info["l2_cache_line_size"] == l2["line"], "L2 line in bytes"
        assert info["l2_cache_associativity"] == l2["ways"], "L2 ways as a number"
    assert json.loads(cputype.get_cpu_info_json())["flags"] == info["flags"]


def test_advertised_clock_from_the_brand_string():
    assert cputype._advertised_hz({"brand": "Intel(R) Pentium(R) 4 CPU 2.40GHz"}) == 2400000000
    assert cputype._advertised_hz({"brand": "Intel(R) Pentium(R) III CPU 866MHz"}) == 866000000
    assert cputype._advertised_hz({"brand": "AMD Ryzen 7 7700X", "base_mhz": 4500}) == 4500000000
    assert cputype._advertised_hz({"brand": "AMD Ryzen 7 7700X", "base_mhz": None}) is None
    assert cputype._friendly_hz(2400000000) == "2.4000 GHz"


def test_import_loads_no_library():
    # Importing is cheap: the library is loaded on first use.
    code = "import cputype, cputype._native as n; print(n._library is None)"
    out = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, check=True,
                         env=dict(os.environ))
    assert out.stdout.strip() == "True"


def _recorded_machines():
    machines = []
    for folder, folders, files in os.walk(MACHINES):
        folders.sort()
        if os.path.basename(folder) == "topology":
            machines += [os.path.join(folder, name) for name in sorted(folders)]
            folders.clear()
            continue
        machines += [os.path.join(folder, name) for name in sorted(files) if name.endswith((".test", ".txt"))]
    return machines


# The keys the library's JSON shares with cpureport's "processor" object, and for nested values the
# members compared.
SHARED_KEYS = ["vendor", "vendor_string", "brand", "family", "model", "stepping", "microarchitecture", "codename",
               "process", "socket", "revision", "packages", "cores", "threads", "hybrid", "features", "base_mhz",
               "max_mhz", "bus_mhz", "presented", "emulator", "hypervisor", "isa_level", "isa_missing"]
CACHE_KEYS = ["level", "type", "size_kib", "ways", "line", "shared_by", "instances", "core_type"]


@pytest.mark.skipif(not os.environ.get("CPUTYPE_CPUREPORT"), reason="CPUTYPE_CPUREPORT names no cpureport")
def test_every_recorded_machine_agrees_with_cpureport():
    differences = []
    for path in _recorded_machines():
        ours = cputype.load(path)["processor"]
        report = subprocess.run([os.environ["CPUTYPE_CPUREPORT"], "--machine", path, "--json", "--no-remeasure"],
                                capture_output=True, text=True, check=True)
        theirs = json.loads(report.stdout)["processor"]
        name = os.path.relpath(path, MACHINES)
        differences += [f"{name}: {key}" for key in SHARED_KEYS if ours.get(key) != theirs.get(key)]
        implied = theirs.get("implied") and {k: v for k, v in theirs["implied"].items() if k != "evidence"}
        if ours.get("implied") != implied:
            differences.append(f"{name}: implied")
        if [{k: c.get(k) for k in CACHE_KEYS} for c in ours["caches"]] != \
                [{k: c.get(k) for k in CACHE_KEYS} for c in theirs["caches"]]:
            differences.append(f"{name}: caches")
        march = {c: t and {"target": t["target"], "since": t["since"]} for c, t in theirs["march"].items()}
        if ours["march"] != march:
            differences.append(f"{name}: march")
        for key in ("whole_machine", "dies", "modules"):
            if ours["topology"].get(key) != (theirs.get("topology") or {}).get(key):
                differences.append(f"{name}: topology {key}")
    assert not differences, "\n".join(differences[:20])
