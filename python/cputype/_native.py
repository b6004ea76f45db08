"""The C interface of the cputype library through ctypes: finding the shared library and declaring its
functions. Loaded on first use, so that importing the package costs almost nothing."""

import ctypes
import os
import threading

# Results of the C interface (cputype_c.h).
OK = 0
NO_CPUID = 1
CANNOT_READ_FILE = 2
BAD_FILE = 3
BAD_ARGUMENT = 4

MEASURE_CLOCK = 1

# Logical processors the library's built-in workspace holds; larger machines get a workspace of their own.
BUILT_IN_PROCESSORS = 256

# Storage for one value, as cputype_c.h sizes it; 8-byte words keep it aligned.
STORAGE_BYTES = 4096
_Storage = ctypes.c_uint64 * (STORAGE_BYTES // 8)

_lock = threading.Lock()
_library = None


def _candidates():
    """Where the library may be, most specific first."""
    given = os.environ.get("CPUTYPE_LIBRARY")
    if given:
        yield given
    here = os.path.dirname(os.path.abspath(__file__))
    for name in ("libcputype.so", "libcputype.so.1", "libcputype.dylib", "cputype.dll", "libcputype.dll"):
        path = os.path.join(here, name)
        if os.path.exists(path):
            yield path
    import ctypes.util  # only here: it imports subprocess and more, which importing the package should not

    found = ctypes.util.find_library("cputype")
    if found:
        yield found
    yield "libcputype.so.1"


def _declare(lib):
    c_processor = ctypes.c_void_p
    lib.cputype_processor_size.restype = ctypes.c_size_t
    lib.cputype_processor_size.argtypes = []
    lib.cputype_identify.restype = ctypes.c_int
    lib.cputype_identify.argtypes = [ctypes.c_void_p, ctypes.c_size_t, ctypes.c_uint, ctypes.POINTER(c_processor)]
    lib.cputype_identify_with.restype = ctypes.c_int
    lib.cputype_identify_with.argtypes = [ctypes.c_void_p, ctypes.c_size_t, ctypes.c_uint, ctypes.c_void_p,
                                          ctypes.c_size_t, ctypes.POINTER(c_processor)]
    lib.cputype_logical_processor_count.restype = ctypes.c_size_t
    lib.cputype_logical_processor_count.argtypes = []
    lib.cputype_workspace_size.restype = ctypes.c_size_t
    lib.cputype_workspace_size.argtypes = [ctypes.c_size_t]
    lib.cputype_load.restype = ctypes.c_int
    lib.cputype_load.argtypes = [ctypes.c_char_p, ctypes.c_void_p, ctypes.c_size_t, ctypes.c_uint,
                                 ctypes.POINTER(c_processor), ctypes.c_char_p, ctypes.c_size_t]
    lib.cputype_release.restype = None
    lib.cputype_release.argtypes = [c_processor]
    lib.cputype_status_text.restype = ctypes.c_char_p
    lib.cputype_status_text.argtypes = [ctypes.c_int]
    lib.cputype_version.restype = ctypes.c_char_p
    lib.cputype_version.argtypes = []
    lib.cputype_has.restype = ctypes.c_int
    lib.cputype_has.argtypes = [c_processor, ctypes.c_char_p]
    lib.cputype_this_has.restype = ctypes.c_int
    lib.cputype_this_has.argtypes = [ctypes.c_char_p]
    lib.cputype_json.restype = ctypes.c_size_t
    lib.cputype_json.argtypes = [c_processor, ctypes.c_char_p, ctypes.c_size_t]
    if lib.cputype_processor_size() > STORAGE_BYTES:
        raise OSError("the cputype library needs more storage per value than this package provides")
    return lib


def library():
    """The loaded library, declared; OSError when it cannot be found."""
    global _library
    if _library is None:
        with _lock:
            if _library is None:
                errors = []
                for candidate in _candidates():
                    try:
                        _library = _declare(ctypes.CDLL(candidate))
                        break
                    except OSError as error:
                        errors.append(f"{candidate}: {error}")
                else:
                    raise OSError("the cputype library was not found (set CPUTYPE_LIBRARY to its path): "
                                  + "; ".join(errors))
    return _library


def new_storage():
    return _Storage()
