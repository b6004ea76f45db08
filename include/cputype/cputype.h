// <cputype/cputype.h>: the library's own interface - cputype::identify (this machine), cputype::load (a
// recorded CPUID dump) into a cputype::Processor with typed accessors, cputype::has(Feature) for
// run-time dispatch, and the JSON of a value.
// The declarations live in cpuinfo/api/cputype.h; this name is the one programs include.
#pragma once

#include "cpuinfo/api/cputype.h"
