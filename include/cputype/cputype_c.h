/* <cputype/cputype_c.h>: the library from C and through foreign-function interfaces - identify into
 * caller storage, read facts, features by name, the JSON into a buffer, release.
 * The declarations live in cpuinfo/api/cputype_c.h; this name is the one programs include. */
#ifndef CPUTYPE_CPUTYPE_C_FORWARD_H
#define CPUTYPE_CPUTYPE_C_FORWARD_H

#include "cpuinfo/api/cputype_c.h"

#endif
