"""What processor is this? The cputype library from Python.

    import cputype
    cputype.identify()["processor"]["microarchitecture"]   # this machine, as a dict
    cputype.load("dump.txt")                                 # a recorded CPUID dump or machine file
    cputype.has("avx2")                                      # usable here (CPUID and the OS's XCR0)
    cputype.get_cpu_info()                                   # py-cpuinfo's keys

identify() and load() return the dict of the library's JSON: {"processor": {...}} with the vendor, brand,
family, model, stepping, microarchitecture, code name, process, socket, topology (packages, dies, cores,
threads, kinds of cores), caches with their instances, features (reported and usable), clocks the
processor states, hypervisor, x86-64 level and each compiler's best -march target.
"""

# Importing costs little: json, re and platform are imported where they are used, and the library is
# loaded on first use.
import ctypes
import os
import sys

from . import _native

__all__ = ["identify", "load", "has", "get_cpu_info", "get_cpu_info_json", "library_version", "Error",
           "MachineFileError"]


class Error(Exception):
    """The library could not identify the machine (no CPUID instruction)."""


class MachineFileError(ValueError):
    """load(): the file is not a machine file or CPUID dump, or a line of it is malformed."""


def _json_of(lib, processor):
    import json

    length = lib.cputype_json(processor, None, 0)
    text = ctypes.create_string_buffer(length + 1)
    lib.cputype_json(processor, text, length + 1)
    return json.loads(text.value.decode("ascii"))


def _finish(lib, result, processor, storage, what):
    try:
        if result == _native.NO_CPUID:
            raise Error(f"{what}: no CPUID")
        if result != _native.OK:
            raise Error(f"{what}: {lib.cputype_status_text(result).decode()}")
        return _json_of(lib, processor)
    finally:
        if processor:
            lib.cputype_release(processor)
        del storage


def identify(measure_clock=False):
    """This machine: the dict of the library's JSON. measure_clock also measures the core clock (about
    half a second) into ["processor"]["measured_mhz"]."""
    lib = _native.library()
    storage = _native.new_storage()
    processor = ctypes.c_void_p()
    flags = _native.MEASURE_CLOCK if measure_clock else 0
    processors = lib.cputype_logical_processor_count()
    if processors > _native.BUILT_IN_PROCESSORS:
        workspace = ctypes.create_string_buffer(lib.cputype_workspace_size(processors))
        result = lib.cputype_identify_with(storage, ctypes.sizeof(storage), flags, workspace, ctypes.sizeof(workspace),
                                           ctypes.byref(processor))
    else:
        result = lib.cputype_identify(storage, ctypes.sizeof(storage), flags, ctypes.byref(processor))
    return _finish(lib, result, processor, storage, "this machine")


def load(path, measure_clock=False):
    """A machine file or recorded CPUID dump (a file, or a folder of per-processor files): the dict of
    the library's JSON. FileNotFoundError when it cannot be read, MachineFileError when it is not one."""
    lib = _native.library()
    storage = _native.new_storage()
    processor = ctypes.c_void_p()
    error = ctypes.create_string_buffer(512)
    flags = _native.MEASURE_CLOCK if measure_clock else 0
    result = lib.cputype_load(os.fsencode(path), storage, ctypes.sizeof(storage), flags, ctypes.byref(processor),
                              error, ctypes.sizeof(error))
    message = error.value.decode("utf-8", "replace")
    if result == _native.CANNOT_READ_FILE:
        lib.cputype_release(processor)
        raise FileNotFoundError(message or f"cannot read {path}")
    if result == _native.BAD_FILE:
        lib.cputype_release(processor)
        raise MachineFileError(message or f"{path}: not a machine file")
    return _finish(lib, result, processor, storage, str(path))


def has(feature):
    """True when this machine's processor has the feature (Linux's name: "avx2", "sse4_2", "avx512f") and
    the operating system has enabled its register state. ValueError for a name the library does not know.
    The answers come from a set built on the first call."""
    answer = _native.library().cputype_this_has(feature.encode("ascii", "replace"))
    if answer < 0:
        raise ValueError(f"no feature named {feature!r}")
    return answer == 1


def library_version():
    """The version of the cputype library in use."""
    return _native.library().cputype_version().decode()


# py-cpuinfo's keys, from the library's answers.

def _friendly_hz(hz):
    return "{0:.4f} GHz".format(hz / 1e9)


def _advertised_hz(processor):
    """The clock the brand string states ("@ 2.40GHz"), else the base clock the processor states."""
    import re

    match = re.search(r"([0-9]+(?:\.[0-9]+)?)\s*([GM])Hz", processor.get("brand") or "")
    if match:
        return int(round(float(match.group(1)) * (1e9 if match.group(2) == "G" else 1e6)))
    if processor.get("base_mhz"):
        return int(processor["base_mhz"]) * 1000000
    return None


def _current_hz():
    """The operating system's current clock of a processor (Linux), where it says."""
    try:
        with open("/proc/cpuinfo", encoding="ascii", errors="replace") as info:
            for line in info:
                if line.startswith("cpu MHz"):
                    return int(round(float(line.split(":", 1)[1]) * 1e6))
    except (OSError, ValueError):
        pass
    return None


def _cache(processor, level, kinds):
    for cache in processor.get("caches") or []:
        if cache.get("level") == level and cache.get("type") in kinds and cache.get("size_kib"):
            return cache
    return None


def get_cpu_info(measure_clock=False):
    """This machine as py-cpuinfo describes it, with the same keys (keys whose value is unknown are left
    out, as py-cpuinfo leaves them out). Cache sizes are those of one cache in bytes (one core's L1 and
    L2, one L3 instance), line sizes in bytes, associativity as the number of ways. hz_actual is the
    clock measured with the time-stamp counter when measure_clock is true, else the operating system's
    current clock (Linux)."""
    import platform

    p = identify(measure_clock=measure_clock)["processor"]
    bits = 64 if sys.maxsize > 2**32 else 32
    machine = platform.machine().lower()
    x86 = machine in ("x86_64", "amd64", "i386", "i486", "i586", "i686", "x86")
    info = {
        "python_version": "{0}.{1}.{2}.{3}.{4} ({5} bit)".format(*sys.version_info, bits),
        "cpuinfo_version": [int(part) for part in library_version().split(".") if part.isdigit()],
        "cpuinfo_version_string": library_version(),
        "arch": ("X86_64" if bits == 64 else "X86_32") if x86 else machine.upper(),
        "bits": bits,
        "count": os.cpu_count() or 0,
        "arch_string_raw": platform.machine(),
        "vendor_id_raw": p.get("vendor_string"),
        "brand_raw": p.get("brand"),
        "family": p.get("family"),
        "model": p.get("model"),
        "stepping": p.get("stepping"),
        "flags": sorted(p.get("features") or []),
    }
    family, model = p.get("family"), p.get("model")
    if isinstance(family, int) and isinstance(model, int):
        # The CPUID fields the display values are made of: the extended family counts above 15, and the
        # extended model is the display model's high digit on families 6 and 15 and later.
        info["extended_family"] = max(family - 15, 0)
        if family == 6 or family >= 15:
            info["extended_model"] = model >> 4
    advertised = _advertised_hz(p)
    if advertised:
        info["hz_advertised_friendly"] = _friendly_hz(advertised)
        info["hz_advertised"] = [advertised, 0]
    actual = int(round(p["measured_mhz"] * 1e6)) if measure_clock and p.get("measured_mhz") else _current_hz()
    if actual:
        info["hz_actual_friendly"] = _friendly_hz(actual)
        info["hz_actual"] = [actual, 0]
    for key, level, kinds in (("l1_data_cache_size", 1, ("data",)), ("l1_instruction_cache_size", 1, ("instruction",)),
                              ("l2_cache_size", 2, ("unified", "data")), ("l3_cache_size", 3, ("unified",))):
        cache = _cache(p, level, kinds)
        if cache:
            info[key] = cache["size_kib"] * 1024
    l2 = _cache(p, 2, ("unified", "data"))
    if l2 and l2.get("line"):
        info["l2_cache_line_size"] = l2["line"]
    if l2 and l2.get("ways"):
        info["l2_cache_associativity"] = l2["ways"]
    return {key: value for key, value in info.items() if key == "flags" or value not in (None, "")}


def get_cpu_info_json(measure_clock=False):
    """get_cpu_info() as JSON text."""
    import json

    return json.dumps(get_cpu_info(measure_clock=measure_clock))
