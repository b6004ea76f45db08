/* The library from C and through other languages' foreign-function interfaces: identify this machine
 * or a recorded CPUID dump into storage the caller provides, read its facts, ask for a feature by its
 * Linux name, get the JSON into a buffer, release the value. Nothing here allocates on the heap except
 * cputype_load (the loader holds the file's leaves while it reads them); every function may be called
 * from several threads at once (on different values, or on one value only to read it).
 *
 *     cputype_storage storage;
 *     cputype_processor* cpu;
 *     if (cputype_identify(&storage, sizeof storage, 0, &cpu) == CPUTYPE_OK) {
 *         printf("%s\n", cputype_text(cpu, CPUTYPE_MICROARCHITECTURE));
 *         cputype_release(cpu);
 *     }
 */
#ifndef CPUTYPE_C_H
#define CPUTYPE_C_H

#include <stddef.h>

#include "cpuinfo/api/export.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The version of this interface; it grows only by new functions and new enumeration values. */
#define CPUTYPE_C_INTERFACE 1

/* Results. */
#define CPUTYPE_OK 0
#define CPUTYPE_NO_CPUID 1          /* no CPUID instruction, or the dump gives no leaf 0 */
#define CPUTYPE_CANNOT_READ_FILE 2  /* cputype_load: the file could not be read */
#define CPUTYPE_BAD_FILE 3          /* cputype_load: not a machine file or CPUID dump, or a malformed line */
#define CPUTYPE_BAD_ARGUMENT 4      /* a null pointer, or storage too small */

/* Flags of cputype_identify and cputype_load. */
#define CPUTYPE_MEASURE_CLOCK 1u    /* measure the core clock (about half a second) */

/* Storage for one value, large and aligned enough for every version of this interface. */
#define CPUTYPE_STORAGE_BYTES 4096
typedef union cputype_storage {
    unsigned char bytes[CPUTYPE_STORAGE_BYTES];
    long double align_real;
    void* align_pointer;
    unsigned long long align_integer;
} cputype_storage;

typedef struct cputype_processor cputype_processor;

/* Bytes one value needs (at most CPUTYPE_STORAGE_BYTES). */
CPUTYPE_API size_t cputype_processor_size(void);

/* This machine, into storage of size bytes; *out points into storage afterwards (also when the result
 * is CPUTYPE_NO_CPUID). */
CPUTYPE_API int cputype_identify(void* storage, size_t size, unsigned flags, cputype_processor** out);
/* The same, the logical processors read into the caller's workspace (any alignment) instead of the
 * built-in one, which holds 256: for larger machines. */
CPUTYPE_API int cputype_identify_with(void* storage, size_t size, unsigned flags, void* workspace,
                                      size_t workspace_size, cputype_processor** out);
/* The logical processors this process may run on, and the workspace bytes that many need. */
CPUTYPE_API size_t cputype_logical_processor_count(void);
CPUTYPE_API size_t cputype_workspace_size(size_t logical_processors);
/* A machine file or CPUID dump. On failure a message naming the file (and the line) is written to error,
 * cut to error_size and terminated, when error is not null. */
CPUTYPE_API int cputype_load(const char* path, void* storage, size_t size, unsigned flags, cputype_processor** out,
                             char* error, size_t error_size);
/* Ends the value; its storage may then be reused. */
CPUTYPE_API void cputype_release(cputype_processor* processor);

/* The result's meaning ("ok", "no CPUID", ...). */
CPUTYPE_API const char* cputype_status_text(int status);
/* The library's version, "1.1.0". */
CPUTYPE_API const char* cputype_version(void);

/* Texts: terminated, never null ("" when unknown), valid as long as the value. */
enum cputype_text_field {
    CPUTYPE_VENDOR = 0,        /* "Intel", "AMD", ... */
    CPUTYPE_VENDOR_STRING = 1, /* "GenuineIntel", ... */
    CPUTYPE_BRAND = 2,
    CPUTYPE_MICROARCHITECTURE = 3,
    CPUTYPE_CODE_NAME = 4,
    CPUTYPE_PROCESS = 5,
    CPUTYPE_SOCKET = 6,
    CPUTYPE_REVISION = 7,
    CPUTYPE_ISA_LEVEL = 8,     /* "x86-64-v3"; "" without long mode */
    CPUTYPE_MARCH_GCC = 9,     /* the best -march value for GCC ("alderlake"), and for clang */
    CPUTYPE_MARCH_CLANG = 10,
    CPUTYPE_HYPERVISOR = 11,   /* "" when none runs */
    CPUTYPE_HYPERVISOR_SIGNATURE = 12,
    CPUTYPE_PRESENTED_MICROARCHITECTURE = 13, /* a guest's or emulator's presented model; "" when none */
    CPUTYPE_IMPLIED_MICROARCHITECTURE = 14,   /* the newest generation its features imply ("or later") */
    CPUTYPE_EMULATOR = 15                     /* an emulated processor's emulator; "" when not emulated */
};
CPUTYPE_API const char* cputype_text(const cputype_processor* processor, int field);

/* Numbers: -1 when unknown. */
enum cputype_number_field {
    CPUTYPE_FAMILY = 0, /* display family, model and stepping */
    CPUTYPE_MODEL = 1,
    CPUTYPE_STEPPING = 2,
    CPUTYPE_PACKAGES = 3,
    CPUTYPE_DIES = 4,
    CPUTYPE_CORES = 5,
    CPUTYPE_THREADS = 6,
    CPUTYPE_HYBRID = 7,        /* 1 when the cores are of more than one kind */
    CPUTYPE_WHOLE_MACHINE = 8, /* 1 when every logical processor was read (the counts are the machine's) */
    CPUTYPE_BASE_MHZ = 9,
    CPUTYPE_MAX_MHZ = 10,
    CPUTYPE_BUS_MHZ = 11,
    CPUTYPE_MEASURED_MHZ = 12, /* rounded; -1 unless measured */
    CPUTYPE_CACHE_COUNT = 13,
    CPUTYPE_CORE_KIND_COUNT = 14,
    CPUTYPE_PHYSICAL_ADDRESS_BITS = 15,
    CPUTYPE_UNDER_HYPERVISOR = 16
};
CPUTYPE_API long long cputype_number(const cputype_processor* processor, int field);

/* One kind of core (index below CPUTYPE_CORE_KIND_COUNT): its type ("performance", "efficiency",
 * "low-power efficiency", "" on a processor of one kind), microarchitecture, cores and threads. Returns 0,
 * or -1 (and nothing written) for an index out of range. Any output pointer may be null. */
CPUTYPE_API int cputype_core_kind(const cputype_processor* processor, size_t index, const char** type,
                                  const char** microarchitecture, unsigned* cores, unsigned* threads);

/* One cache (index below CPUTYPE_CACHE_COUNT): level, type ("data", "instruction", "unified", "trace"),
 * size in KiB (0 unknown), ways, line bytes (-1 unknown), instances (0 unknown). Returns 0, or -1. */
CPUTYPE_API int cputype_cache(const cputype_processor* processor, size_t index, int* level, const char** type,
                              unsigned* size_kib, int* ways, int* line, unsigned* instances);

/* Features by their Linux names ("avx2"): 1 yes, 0 no, -1 no such feature. cputype_has: the processor has
 * it and the operating system enabled its register state; cputype_reports: the CPUID bit alone. */
CPUTYPE_API int cputype_has(const cputype_processor* processor, const char* feature);
CPUTYPE_API int cputype_reports(const cputype_processor* processor, const char* feature);
/* cputype_has for this machine, from a set built on the first call. */
CPUTYPE_API int cputype_this_has(const char* feature);

/* The JSON ({"processor": {...}}) into buffer, cut to size - 1 characters and terminated (nothing written
 * when size is 0); returns the whole text's length, like snprintf: a result >= size means it was cut. */
CPUTYPE_API size_t cputype_json(const cputype_processor* processor, char* buffer, size_t size);

/* The whole report of this machine that `cpureport --json` prints ({"items", "fields", "processor",
 * "labels", "unknown"}, the labels being the item table's names and no figure judged unknown), with
 * cputype_json's length semantics. remeasure: also query the information items that measure the clock
 * again (a few seconds). Each call identifies the machine anew. */
CPUTYPE_API size_t cputype_report_json(int remeasure, char* buffer, size_t size);

#ifdef __cplusplus
}
#endif

#endif /* CPUTYPE_C_H */
