// The C interface: the C++ value placed in the caller's storage, read through plain functions.
#include "cpuinfo/api/cputype_c.h"

#include <cstdint>
#include <new>

#include "cpuinfo/api/cputype.h"

#ifndef CPUTYPE_VERSION
// A build that does not define CPUTYPE_VERSION still compiles, and cputype_version then reports
// "unknown".
#define CPUTYPE_VERSION "unknown"
#endif

// The opaque handle is the C++ value.
struct cputype_processor {
    // The handle C callers hold is this struct, built inside their own storage, so a handle
    // pointer and a pointer to the C++ value reach the same object.
    cputype::Processor value;
};

// Both checks run at compile time. A Processor that outgrows the 4096-byte union, or needs
// stricter alignment than it gives, stops the build instead of overrunning a caller's
// cputype_storage.
static_assert(sizeof(cputype_processor) <= CPUTYPE_STORAGE_BYTES, "one value fits the C storage");
static_assert(alignof(cputype_processor) <= alignof(cputype_storage), "the C storage is aligned for the value");

namespace {

// The value placed in the storage, or null when the storage cannot hold it.
cputype_processor* PlaceIn(void* storage, size_t size) {
    // The caller states the storage size, for example sizeof storage = 4096. A null pointer, or
    // fewer bytes than one value needs, gives null, which the callers turn into
    // CPUTYPE_BAD_ARGUMENT.
    if (!storage || size < sizeof(cputype_processor)) return nullptr;
    // Storage such as a char buffer at an odd address is refused rather than used misaligned. A
    // cputype_storage union always passes this test.
    if (reinterpret_cast<uintptr_t>(storage) % alignof(cputype_processor) != 0) return nullptr;
    // Placement new runs the default initialisers, so until identify fills the value its status is
    // no_cpuid, its numbers are kUnknown and its texts are empty.
    return new (storage) cputype_processor();
}

cputype::Options OptionsOf(unsigned flags) {
    cputype::Options options;
    // Only the measure-clock bit is read; any other flag bit is ignored.
    options.measure_clock = (flags & CPUTYPE_MEASURE_CLOCK) != 0;
    return options;
}

// The cast is exact because the static_assert below ties each Status to its C constant.
int Result(cputype::Status status) { return static_cast<int>(status); }

// CPUTYPE_BAD_ARGUMENT (4) has no Status of its own; only the C layer produces it.
static_assert(static_cast<int>(cputype::Status::ok) == CPUTYPE_OK && static_cast<int>(cputype::Status::no_cpuid) == CPUTYPE_NO_CPUID &&
                  static_cast<int>(cputype::Status::cannot_read_file) == CPUTYPE_CANNOT_READ_FILE &&
                  static_cast<int>(cputype::Status::bad_file) == CPUTYPE_BAD_FILE,
              "the C results are the C++ statuses");

// A view whose data is null becomes "", so the C texts are never null. The other views come from
// the value's terminated arrays, so their data() is itself a terminated string.
const char* Terminated(std::string_view text) { return text.data() ? text.data() : ""; }

// The name is checked before the processor. An unknown or null name gives -1 even when processor
// is null, while a known name with a null processor gives 0.
int FeatureAnswer(const cputype_processor* processor, const char* name, bool usable) {
    cputype::Feature feature;
    if (!name || !cputype::feature_by_name(name, feature)) return -1;
    if (!processor) return 0;
    return (usable ? processor->value.has(feature) : processor->value.reports(feature)) ? 1 : 0;
}

}  // namespace

extern "C" {

size_t cputype_processor_size(void) { return sizeof(cputype_processor); }

int cputype_identify(void* storage, size_t size, unsigned flags, cputype_processor** out) {
    cputype_processor* processor = PlaceIn(storage, size);
    // *out is written before any check, so it is null on a bad argument and points at the placed
    // value otherwise, including when identify returns no_cpuid.
    if (out) *out = processor;
    if (!processor || !out) return CPUTYPE_BAD_ARGUMENT;
    return Result(cputype::identify(processor->value, OptionsOf(flags)));
}

int cputype_identify_with(void* storage, size_t size, unsigned flags, void* workspace, size_t workspace_size,
                          cputype_processor** out) {
    cputype_processor* processor = PlaceIn(storage, size);
    if (out) *out = processor;
    if (!processor || !out) return CPUTYPE_BAD_ARGUMENT;
    // The workspace and its size go through unchecked; the C++ identify decides how to use them.
    return Result(cputype::identify(processor->value, workspace, workspace_size, OptionsOf(flags)));
}

size_t cputype_logical_processor_count(void) { return cputype::logical_processor_count(); }

size_t cputype_workspace_size(size_t logical_processors) { return cputype::workspace_size(logical_processors); }

int cputype_load(const char* path, void* storage, size_t size, unsigned flags, cputype_processor** out, char* error,
                 size_t error_size) {
    cputype_processor* processor = PlaceIn(storage, size);
    if (out) *out = processor;
    // Placement happens before the path check, so *out points at a default value even when the
    // result is CPUTYPE_BAD_ARGUMENT for a null path.
    if (!processor || !out || !path) return CPUTYPE_BAD_ARGUMENT;
    return Result(cputype::load(path, processor->value, error, error_size, OptionsOf(flags)));
}

void cputype_release(cputype_processor* processor) {
    // Only the destructor runs. The storage belongs to the caller and is neither freed nor
    // cleared.
    if (processor) processor->~cputype_processor();
}

const char* cputype_status_text(int status) {
    // BAD_ARGUMENT is matched first, and the range check comes before the cast, so an integer
    // outside 0..3 never becomes a Status.
    if (status == CPUTYPE_BAD_ARGUMENT) return "bad argument";
    if (status < CPUTYPE_OK || status > CPUTYPE_BAD_FILE) return "unknown result";
    return cputype::status_text(static_cast<cputype::Status>(status));
}

const char* cputype_version(void) { return CPUTYPE_VERSION; }

const char* cputype_text(const cputype_processor* processor, int field) {
    if (!processor) return "";
    const cputype::Processor& p = processor->value;
    switch (field) {
        case CPUTYPE_VENDOR: return Terminated(p.vendor());
        case CPUTYPE_VENDOR_STRING: return Terminated(p.vendor_string());
        case CPUTYPE_BRAND: return Terminated(p.brand());
        case CPUTYPE_MICROARCHITECTURE: return Terminated(p.microarchitecture());
        case CPUTYPE_CODE_NAME: return Terminated(p.code_name());
        case CPUTYPE_PROCESS: return Terminated(p.process());
        case CPUTYPE_SOCKET: return Terminated(p.socket());
        case CPUTYPE_REVISION: return Terminated(p.revision());
        case CPUTYPE_ISA_LEVEL: {
            const char* level = cputype::isa_level_name(p.isa_level());
            return level ? level : "";
        }
        case CPUTYPE_MARCH_GCC: return Terminated(p.march(cputype::Toolchain::gcc));
        case CPUTYPE_MARCH_CLANG: return Terminated(p.march(cputype::Toolchain::clang));
        // Under a hypervisor with no name, "unidentified" keeps the answer apart from "", which
        // means no hypervisor at all.
        case CPUTYPE_HYPERVISOR: return p.under_hypervisor() ? (p.hypervisor().empty() ? "unidentified" : Terminated(p.hypervisor())) : "";
        case CPUTYPE_HYPERVISOR_SIGNATURE: return Terminated(p.hypervisor_signature());
        case CPUTYPE_PRESENTED_MICROARCHITECTURE: return Terminated(p.presented_microarchitecture());
        case CPUTYPE_IMPLIED_MICROARCHITECTURE: return Terminated(p.implied_microarchitecture());
        // The same split holds here: "unidentified" for an emulator with no name, "" when the
        // processor is not emulated.
        case CPUTYPE_EMULATOR: return p.emulated() ? (p.emulator().empty() ? "unidentified" : Terminated(p.emulator())) : "";
        // An unknown field number gives "", the same as an unknown text.
        default: return "";
    }
}

long long cputype_number(const cputype_processor* processor, int field) {
    if (!processor) return -1;
    const cputype::Processor& p = processor->value;
    switch (field) {
        case CPUTYPE_FAMILY: return p.family();
        case CPUTYPE_MODEL: return p.model();
        case CPUTYPE_STEPPING: return p.stepping();
        case CPUTYPE_PACKAGES: return p.packages();
        case CPUTYPE_DIES: return p.dies();
        case CPUTYPE_CORES: return p.cores();
        case CPUTYPE_THREADS: return p.threads();
        case CPUTYPE_HYBRID: return p.hybrid() ? 1 : 0;
        case CPUTYPE_WHOLE_MACHINE: return p.whole_machine() ? 1 : 0;
        case CPUTYPE_BASE_MHZ: return p.base_mhz();
        case CPUTYPE_MAX_MHZ: return p.max_mhz();
        case CPUTYPE_BUS_MHZ: return p.bus_mhz();
        // Rounds to the nearest MHz, so 2999.6 becomes 3000. The default 0, meaning not measured,
        // maps to -1 as the C header promises.
        case CPUTYPE_MEASURED_MHZ: return p.measured_mhz() > 0 ? static_cast<long long>(p.measured_mhz() + 0.5) : -1;
        case CPUTYPE_CACHE_COUNT: return static_cast<long long>(p.caches().size());
        case CPUTYPE_CORE_KIND_COUNT: return static_cast<long long>(p.core_kinds().size());
        case CPUTYPE_PHYSICAL_ADDRESS_BITS: return p.physical_address_bits();
        case CPUTYPE_UNDER_HYPERVISOR: return p.under_hypervisor() ? 1 : 0;
        default: return -1;
    }
}

int cputype_core_kind(const cputype_processor* processor, size_t index, const char** type, const char** microarchitecture,
                      unsigned* cores, unsigned* threads) {
    // The index is checked before any output is written, so on -1 the caller's variables keep
    // their old values.
    if (!processor || index >= processor->value.core_kinds().size()) return -1;
    const cputype::CoreGroup& kind = processor->value.core_kinds()[index];
    const char* name = cputype::core_kind_name(kind.type);
    // CoreKind::none has a null name, which is handed out as "".
    if (type) *type = name ? name : "";
    if (microarchitecture) *microarchitecture = kind.microarchitecture_text;
    if (cores) *cores = kind.cores;
    if (threads) *threads = kind.threads;
    return 0;
}

int cputype_cache(const cputype_processor* processor, size_t index, int* level, const char** type, unsigned* size_kib,
                  int* ways, int* line, unsigned* instances) {
    if (!processor || index >= processor->value.caches().size()) return -1;
    const cputype::CacheInfo& c = processor->value.caches()[index];
    if (level) *level = c.level;
    if (type) *type = cputype::cache_type_name(c.type);
    if (size_kib) *size_kib = c.size_kib;
    if (ways) *ways = c.ways;
    if (line) *line = c.line;
    if (instances) *instances = c.instances;
    return 0;
}

int cputype_has(const cputype_processor* processor, const char* feature) { return FeatureAnswer(processor, feature, true); }

int cputype_reports(const cputype_processor* processor, const char* feature) { return FeatureAnswer(processor, feature, false); }

// This asks the process-wide set that cputype::has builds, so it needs no value and no storage.
int cputype_this_has(const char* feature) {
    cputype::Feature f;
    if (!feature || !cputype::feature_by_name(feature, f)) return -1;
    return cputype::has(f) ? 1 : 0;
}

size_t cputype_json(const cputype_processor* processor, char* buffer, size_t size) {
    if (!processor) {
        // A null processor gives an empty terminated text and length 0, which matches the
        // snprintf-style contract.
        if (buffer && size) buffer[0] = '\0';
        return 0;
    }
    return cputype::write_json(processor->value, buffer, size);
}

size_t cputype_report_json(int remeasure, char* buffer, size_t size) {
    cputype::ReportOptions options;
    // Only remeasure is set. The other options keep their defaults: every item is queried, labels
    // are the table's names and no figure is judged unknown.
    options.remeasure = remeasure != 0;
    return cputype::write_report_json(options, buffer, size);
}

}  // extern "C"
