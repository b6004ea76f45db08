// What the shared library exports: the names the installed headers declare carry CPUTYPE_API; the
// library is built with every other name hidden.
#pragma once

#if defined(_WIN32)
// Windows builds export every name of the library (the build says so); nothing to mark.
#define CPUTYPE_API
#else
#define CPUTYPE_API __attribute__((visibility("default")))
#endif
