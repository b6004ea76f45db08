"""Installs the package with the cputype shared library inside it. The library comes from, in order:
the file CPUTYPE_LIBRARY names; a build folder of the source tree this folder belongs to (build*/python/
cputype/libcputype.so, which every build of the project makes); else it is built here with CMake (the
project's own build: cmake, make and g++)."""

import glob
import os
import shutil
import subprocess

from setuptools import setup
from setuptools.command.build_py import build_py

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(HERE)
LIBRARY = "libcputype.so"


def find_built_library():
    given = os.environ.get("CPUTYPE_LIBRARY")
    if given:
        if not os.path.isfile(given):
            raise SystemExit(f"CPUTYPE_LIBRARY names no file: {given}")
        return given
    built = sorted(glob.glob(os.path.join(SOURCE, "build*", "python", "cputype", LIBRARY)), key=os.path.getmtime)
    if built:
        return built[-1]
    if not os.path.isfile(os.path.join(SOURCE, "CMakeLists.txt")):
        raise SystemExit("no cputype library: set CPUTYPE_LIBRARY to a libcputype.so")
    folder = os.path.join(HERE, "build-library")
    subprocess.check_call(["cmake", "-S", SOURCE, "-B", folder, "-DCPUTYPE_TESTS=OFF", "-DCPUTYPE_INSTALL=OFF",
                           "-DCMAKE_BUILD_TYPE=Release"])
    subprocess.check_call(["cmake", "--build", folder, "-j2", "--target", "cputype_python"])
    return os.path.join(folder, "python", "cputype", LIBRARY)


class BuildWithLibrary(build_py):
    """The package's modules and, beside them, the shared library."""

    def run(self):
        super().run()
        target = os.path.join(self.build_lib, "cputype")
        os.makedirs(target, exist_ok=True)
        shutil.copyfile(find_built_library(), os.path.join(target, LIBRARY))


setup(cmdclass={"build_py": BuildWithLibrary})
