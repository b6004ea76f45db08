// The library's own interface: identify this machine, a recorded CPUID dump or any machine into one
// value that holds what the processor profile knows of the whole machine - identity, topology with the
// kinds of cores, caches with their instances, features, the x86-64 level and the compilers' targets,
// the clocks the processor states and the hypervisor - read through typed accessors.
//
// - Nothing here throws: errors are Status values.
// - Identifying this machine allocates nothing on the heap. The logical processors are read into a
//   workspace: the built-in one holds kBuiltInProcessors of them (calls that use it take turns); a
//   caller with a larger machine hands in its own (workspace_size).
// - Every function may be called from several threads at once.
// - The clock is measured only when Options::measure_clock asks for it (about half a second).
// - cputype::has(Feature) answers for this machine from a set built on the first call; later calls
//   are a bit test. A feature whose register state the operating system has not enabled (AVX,
//   AVX-512, AMX: XCR0) counts as absent.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "cpuinfo/api/export.h"
#include "cpuinfo/profile/feature_table.h"

namespace platform {
class Machine;
}
class CCpuInfo;
struct InfoItemRow;

namespace cputype {

// Every feature of the feature table, named as Linux names it in /proc/cpuinfo (a name that starts with
// a digit has an underscore in front: Feature::_3dnow).
#define CPUTYPE_FEATURE_ENUMERATOR(leaf, subleaf, reg, bit, id, name) id,
enum class Feature : uint16_t {
    PROFILE_FEATURES(CPUTYPE_FEATURE_ENUMERATOR) PROFILE_UNLISTED_FEATURES(CPUTYPE_FEATURE_ENUMERATOR)
};
#undef CPUTYPE_FEATURE_ENUMERATOR
#define CPUTYPE_COUNT_FEATURE(leaf, subleaf, reg, bit, id, name) +1
constexpr size_t kFeatureCount = 0 PROFILE_FEATURES(CPUTYPE_COUNT_FEATURE) PROFILE_UNLISTED_FEATURES(CPUTYPE_COUNT_FEATURE);
#undef CPUTYPE_COUNT_FEATURE

// The feature's name as Linux spells it ("avx2", "3dnow"); null for a value outside the enumeration.
CPUTYPE_API const char* feature_name(Feature feature) noexcept;
// The feature of that name; false (and out untouched) when there is none.
CPUTYPE_API bool feature_by_name(std::string_view name, Feature& out) noexcept;

// True when this machine's processor has the feature and the operating system lets programs use it.
CPUTYPE_API bool has(Feature feature) noexcept;
// The same by name; false for an unknown name.
CPUTYPE_API bool has(std::string_view name) noexcept;

enum class Status : uint8_t {
    ok,
    no_cpuid,          // the processor has no CPUID instruction (or the dump gives no leaf 0)
    cannot_read_file,  // load: the file could not be read
    bad_file,          // load: the file is not a machine description the loader knows, or a line is malformed
};
// "ok", "no CPUID", "cannot read the file", "not a machine file".
CPUTYPE_API const char* status_text(Status status) noexcept;

enum class CoreKind : uint8_t { none, performance, efficiency, low_power_efficiency };
// "performance", "efficiency", "low-power efficiency"; null for none.
CPUTYPE_API const char* core_kind_name(CoreKind type) noexcept;

enum class CacheType : uint8_t { data, instruction, unified, trace };
// "data", "instruction", "unified", "trace".
CPUTYPE_API const char* cache_type_name(CacheType type) noexcept;

enum class X86Level : uint8_t { none, x86_64, x86_64_v2, x86_64_v3, x86_64_v4 };
// "x86-64", "x86-64-v2", "x86-64-v3", "x86-64-v4"; null for none.
CPUTYPE_API const char* isa_level_name(X86Level level) noexcept;

enum class Toolchain : uint8_t { gcc, clang };
constexpr size_t kCompilerCount = 2;

// Marks a number the processor does not state.
constexpr int32_t kUnknown = -1;

// One cache, with how many instances of it the machine has. Caches of one level and type that differ
// (hybrid processors) are separate entries.
struct CacheInfo {
    uint8_t level = 0;
    CacheType type = CacheType::unified;
    uint32_t size_kib = 0;            // 0: unknown; a trace cache counts thousands of micro-ops
    int32_t ways = kUnknown;
    int32_t line = kUnknown;          // bytes
    int32_t shared_by = kUnknown;     // logical processors one instance serves
    uint32_t instances = 0;           // 0 where only one logical processor was read
    CoreKind core_type = CoreKind::none;  // none: the cache serves every kind of core, or there is one kind
};

// One kind of core and how many the machine has of it.
struct CoreGroup {
    CoreKind type = CoreKind::none;   // none on a processor with one kind of core
    uint32_t cores = 0;
    uint32_t threads = 0;
    char microarchitecture_text[40] = "";
    std::string_view microarchitecture() const noexcept { return microarchitecture_text; }
};

// A run of values held in the Processor.
template <typename T>
struct Items {
    const T* first = nullptr;
    size_t count = 0;
    const T* begin() const noexcept { return first; }
    const T* end() const noexcept { return first + count; }
    size_t size() const noexcept { return count; }
    bool empty() const noexcept { return count == 0; }
    const T& operator[](size_t i) const noexcept { return first[i]; }
};

constexpr size_t kMaxCaches = 16;
constexpr size_t kMaxCoreKinds = 4;
constexpr size_t kMaxIsaMissing = 16;
constexpr size_t kMaxHypervisorFeatures = 96;

// What the library knows of one machine. Texts are views into the value (empty when unknown); numbers
// are kUnknown (or 0 for sizes and counts) when unknown.
class Processor {
public:
    Status status() const noexcept { return status_; }
    explicit operator bool() const noexcept { return status_ == Status::ok; }

    // Identity.
    std::string_view vendor() const noexcept { return vendor_; }                // "Intel", "AMD", ...
    std::string_view vendor_string() const noexcept { return vendorString_; }   // "GenuineIntel", ...
    std::string_view brand() const noexcept { return brand_; }
    int32_t family() const noexcept { return family_; }    // display family, model and stepping
    int32_t model() const noexcept { return model_; }
    int32_t stepping() const noexcept { return stepping_; }
    std::string_view microarchitecture() const noexcept { return microarchitecture_; }
    std::string_view code_name() const noexcept { return codeName_; }
    std::string_view process() const noexcept { return process_; }
    std::string_view socket() const noexcept { return socket_; }
    std::string_view revision() const noexcept { return revision_; }

    // Topology: the whole machine when every logical processor was read (whole_machine()), else one
    // package as one processor's leaves state it (packages and dies unknown).
    bool whole_machine() const noexcept { return wholeMachine_; }
    int32_t packages() const noexcept { return packages_; }
    int32_t dies() const noexcept { return dies_; }
    int32_t modules() const noexcept { return modules_; }  // unknown where the processor has none
    int32_t cores() const noexcept { return cores_; }
    int32_t threads() const noexcept { return threads_; }
    bool hybrid() const noexcept { return hybrid_; }
    Items<CoreGroup> core_kinds() const noexcept { return {coreKinds_, coreKindCount_}; }
    uint32_t logical_processors() const noexcept { return enumerated_; }  // the process may run on
    uint32_t logical_processors_read() const noexcept { return read_; }

    Items<CacheInfo> caches() const noexcept { return {caches_, cacheCount_}; }
    int32_t physical_address_bits() const noexcept { return physicalBits_; }
    int32_t linear_address_bits() const noexcept { return linearBits_; }

    // Features: reports() is the CPUID bit; has() also needs the register state enabled (XCR0).
    bool reports(Feature feature) const noexcept { return Bit(reported_, feature); }
    bool has(Feature feature) const noexcept { return Bit(usable_, feature); }
    bool os_xsave() const noexcept { return osxsave_; }
    uint64_t xcr0() const noexcept { return xcr0_; }

    // Which build runs here: the x86-64 level, what the next level lacks (feature names and state
    // needs), each compiler's best -march target and the first release that knows it.
    X86Level isa_level() const noexcept { return isaLevel_; }
    Items<const char*> isa_missing() const noexcept { return {isaMissing_, isaMissingCount_}; }
    std::string_view march(Toolchain compiler) const noexcept { return march_[Index(compiler)]; }
    std::string_view march_since(Toolchain compiler) const noexcept { return marchSince_[Index(compiler)]; }

    // Clocks the processor states (MHz), the nominal counter rate, and the measured core clock (0 unless
    // Options::measure_clock asked for it).
    int32_t base_mhz() const noexcept { return baseMhz_; }
    int32_t max_mhz() const noexcept { return maxMhz_; }
    int32_t bus_mhz() const noexcept { return busMhz_; }
    double counter_mhz() const noexcept { return counterMhz_; }  // negative: not stated
    double measured_mhz() const noexcept { return measuredMhz_; }

    // The hypervisor (name, leaf 0x40000000's signature, version, the features it offers the guest by
    // the leaf table's names, the counter and bus rates it states in kHz, 0 when not stated).
    bool under_hypervisor() const noexcept { return underHypervisor_; }
    std::string_view hypervisor() const noexcept { return hypervisor_; }
    std::string_view hypervisor_signature() const noexcept { return hypervisorSignature_; }
    std::string_view hypervisor_version() const noexcept { return hypervisorVersion_; }
    Items<const char*> hypervisor_features() const noexcept { return {hypervisorFeatures_, hypervisorFeatureCount_}; }
    uint32_t hypervisor_tsc_khz() const noexcept { return hypervisorTscKhz_; }
    uint32_t hypervisor_bus_khz() const noexcept { return hypervisorBusKhz_; }

    // A guest shown a model older than its features, or an emulated processor: the names the model
    // number gives (presented, when known) and the newest generation the features imply ("or later";
    // empty when none). Under a hypervisor microarchitecture() and code_name() are the implied ones.
    bool presented_known() const noexcept { return presentedKnown_; }
    std::string_view presented_microarchitecture() const noexcept { return presentedMicroarchitecture_; }
    std::string_view presented_code_name() const noexcept { return presentedCodeName_; }
    std::string_view implied_microarchitecture() const noexcept { return impliedMicroarchitecture_; }
    std::string_view implied_code_name() const noexcept { return impliedCodeName_; }
    // An emulated x86 processor, and the emulator's name where its signature gives it.
    bool emulated() const noexcept { return emulated_; }
    std::string_view emulator() const noexcept { return emulator_; }

private:
    friend struct ProcessorWriter;  // the library fills the value
    static constexpr size_t kWords = (kFeatureCount + 31) / 32;
    static bool Bit(const uint32_t (&words)[kWords], Feature feature) noexcept {
        const size_t i = static_cast<size_t>(feature);
        return i < kFeatureCount && ((words[i / 32] >> (i % 32)) & 1u) != 0;
    }
    static size_t Index(Toolchain compiler) noexcept { return static_cast<size_t>(compiler) < kCompilerCount ? static_cast<size_t>(compiler) : 0; }

    Status status_ = Status::no_cpuid;
    char vendor_[32] = "";
    char vendorString_[13] = "";
    char brand_[49] = "";
    int32_t family_ = kUnknown;
    int32_t model_ = kUnknown;
    int32_t stepping_ = kUnknown;
    char microarchitecture_[40] = "";
    char codeName_[48] = "";
    char process_[24] = "";
    char socket_[40] = "";
    char revision_[24] = "";
    bool wholeMachine_ = false;
    int32_t packages_ = kUnknown;
    int32_t dies_ = kUnknown;
    int32_t modules_ = kUnknown;
    int32_t cores_ = kUnknown;
    int32_t threads_ = kUnknown;
    bool hybrid_ = false;
    CoreGroup coreKinds_[kMaxCoreKinds];
    size_t coreKindCount_ = 0;
    uint32_t enumerated_ = 0;
    uint32_t read_ = 0;
    CacheInfo caches_[kMaxCaches];
    size_t cacheCount_ = 0;
    int32_t physicalBits_ = kUnknown;
    int32_t linearBits_ = kUnknown;
    uint32_t reported_[kWords] = {};
    uint32_t usable_[kWords] = {};
    bool osxsave_ = false;
    uint64_t xcr0_ = 0;
    X86Level isaLevel_ = X86Level::none;
    const char* isaMissing_[kMaxIsaMissing] = {};
    size_t isaMissingCount_ = 0;
    char march_[kCompilerCount][32] = {};
    char marchSince_[kCompilerCount][24] = {};
    int32_t baseMhz_ = kUnknown;
    int32_t maxMhz_ = kUnknown;
    int32_t busMhz_ = kUnknown;
    double counterMhz_ = -1.0;
    double measuredMhz_ = 0.0;
    bool underHypervisor_ = false;
    char hypervisor_[24] = "";
    char hypervisorSignature_[13] = "";
    char hypervisorVersion_[24] = "";
    const char* hypervisorFeatures_[kMaxHypervisorFeatures] = {};
    size_t hypervisorFeatureCount_ = 0;
    uint32_t hypervisorTscKhz_ = 0;
    uint32_t hypervisorBusKhz_ = 0;
    bool presentedKnown_ = false;
    char presentedMicroarchitecture_[40] = "";
    char presentedCodeName_[48] = "";
    char impliedMicroarchitecture_[40] = "";
    char impliedCodeName_[48] = "";
    bool emulated_ = false;
    char emulator_[32] = "";
};

struct Options {
    bool measure_clock = false;  // measure the core clock with the time-stamp counter (about 0.5 s)
};

// Logical processors the built-in workspace holds.
constexpr size_t kBuiltInProcessors = 256;

// The logical processors this process may run on.
CPUTYPE_API size_t logical_processor_count() noexcept;
// Bytes of workspace that hold the leaves of that many logical processors.
CPUTYPE_API size_t workspace_size(size_t logical_processors) noexcept;

// This machine, with the built-in workspace. On a machine with more logical processors than it holds,
// the first kBuiltInProcessors are read, and the topology counts one package from their leaves
// (whole_machine() is false): hand in a workspace for such a machine.
CPUTYPE_API Status identify(Processor& out, const Options& options = {}) noexcept;
// This machine, its logical processors read into the caller's workspace (any alignment).
CPUTYPE_API Status identify(Processor& out, void* workspace, size_t workspace_bytes, const Options& options = {}) noexcept;
// The given machine (a simulated one, a wrapper of the native one), with the caller's workspace.
CPUTYPE_API Status identify(platform::Machine& machine, Processor& out, void* workspace, size_t workspace_bytes,
                            const Options& options = {}) noexcept;
// This machine, as a value.
inline Processor identify_this(const Options& options = {}) noexcept {
    Processor out;
    identify(out, options);
    return out;
}

// A machine file or a recorded CPUID dump (any format cpureport --machine reads). Loading the file
// allocates (the simulated machine holds its leaves). On bad_file or cannot_read_file a message that
// names the file and the line is written to error (cut to error_size, terminated) when error is not null.
CPUTYPE_API Status load(const char* path, Processor& out, char* error = nullptr, size_t error_size = 0,
                        const Options& options = {}) noexcept;

// The value as JSON: {"processor": {...}}, the keys of cpureport's "processor" object that the value
// holds, with the same values, and "status", "usable_features", "measured_mhz" and "xcr0" besides. Written
// into buffer (at most size
// bytes, terminated when size > 0); returns the length of the whole text without the terminator, so a
// return value >= size means it was cut: call again with a buffer of return value + 1 bytes.
CPUTYPE_API size_t write_json(const Processor& processor, char* buffer, size_t size) noexcept;
// The same handed to sink piece by piece (no terminators).
using Sink = void (*)(void* context, const char* text, size_t length);
CPUTYPE_API void write_json_to(const Processor& processor, Sink sink, void* context) noexcept;

// cpureport's whole report of a machine as JSON, the document `cpureport --json` prints:
// {"items", "fields", "processor", "labels", "unknown"} - every information item's GetInfo text, the
// classic record's fields as construction left them, the processor profile with the whole machine,
// the items' labels and the items whose figure is unknown. The machine is identified as cpureport
// identifies it (the classic detection with the given clock option, pinned to its processors); the
// labels and the judgement of unknown figures are the caller's presentation.
struct ReportOptions {
    uint32_t clock_option = 0;        // the classic detection's clock method (cpureport --clock-option)
    bool items = true;                // query every information item ...
    bool remeasure = true;            // ... the re-measuring ones too (a few seconds on a real machine)
    bool system_count_known = true;   // the machine's processor count is the operating system's
    // An item's label; null, or a null answer: the item table's name ("INFO_CPU_NAME").
    const char* (*item_label)(int32_t code) = nullptr;
    // Whether an item's figure is unknown, judged on the record right after the item was queried;
    // null: none is.
    bool (*item_unknown)(void* context, const InfoItemRow& row, const char* text, const CCpuInfo& record) = nullptr;
    void* item_context = nullptr;
};
// Through sink, the logical processors read into the caller's workspace (workspace_size()).
CPUTYPE_API void write_report_json_to(platform::Machine& machine, const ReportOptions& options, void* workspace,
                                      size_t workspace_bytes, Sink sink, void* context) noexcept;
// Into buffer, with write_json's length semantics.
CPUTYPE_API size_t write_report_json(platform::Machine& machine, const ReportOptions& options, void* workspace,
                                     size_t workspace_bytes, char* buffer, size_t size) noexcept;
// This machine, with the built-in workspace.
CPUTYPE_API size_t write_report_json(const ReportOptions& options, char* buffer, size_t size) noexcept;

}  // namespace cputype
