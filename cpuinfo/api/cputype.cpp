// The library's own interface: one identification (the classic record for the names its tables know,
// the processor profile, every logical processor read into the workspace and the topology built from
// them) copied into the public value.
#include "cpuinfo/api/cputype.h"

#include <atomic>
#include <new>
#include <string>
#include <system_error>
#include <vector>
#if __has_include(<filesystem>)
#include <filesystem>
#endif

#include "cpuinfo/api/feature_state.h"
#include "cpuinfo/api/json_writer.h"
#include "cpuinfo/api/report_json.h"
#include "cpuinfo/info_items.h"
#include "cpuinfo/cpu_info.h"
#include "cpuinfo/profile/classic_naming.h"
#include "cpuinfo/profile/profile.h"
#include "cpuinfo/text.h"
#include "cpuinfo/topology/topology.h"
#include "platform/forwarding_machine.h"
#include "platform/machine_file.h"
#include "platform/simulated_machine.h"

namespace cputype {

static_assert(kFeatureCount == profile::kFeatureCount, "the enumeration and the feature table have one row each");
static_assert(kMaxCaches == topology::kMaxCacheGroups && kMaxCaches >= profile::kMaxCaches, "every cache fits");
static_assert(kMaxCoreKinds == topology::kMaxCoreTypes, "every kind of core fits");
static_assert(kMaxIsaMissing == profile::kMaxIsaMissing, "every missing need fits");
static_assert(kCompilerCount == profile::kCompilerCount, "one target per compiler");
static_assert(kMaxHypervisorFeatures == profile::kMaxHypervisorFeatures, "every hypervisor feature fits");

namespace {

// The classic detection pins the thread to the processors of its 32-bit mask and puts back only the
// first 32 of the previous ones; identification through this interface leaves the caller's affinity
// alone, so the classic step runs unpinned (the whole-machine capture saves and restores it in full).
class Unpinned final : public platform::ForwardingMachine {
public:
    using ForwardingMachine::ForwardingMachine;
    bool IsNtPlatform() override { return false; }
};

constexpr uint32_t kNoClockMeasurement = 9;  // the clock option that skips the measurement
constexpr uint32_t kDefaultClockMethod = 0;

// The workspace, carved into the arrays of a topology::MachineStorage.
constexpr size_t AlignUp(size_t offset, size_t alignment) { return (offset + alignment - 1) / alignment * alignment; }

struct Layout {
    size_t leaves, ids, rows, slots, end;
};

constexpr Layout LayoutFor(size_t capacity) {
    Layout l{};
    l.leaves = 0;
    l.ids = AlignUp(l.leaves + capacity * sizeof(topology::ProcessorLeaves), alignof(platform::LogicalProcessorId));
    l.rows = AlignUp(l.ids + capacity * sizeof(platform::LogicalProcessorId), alignof(topology::LogicalProcessorRow));
    l.slots = AlignUp(l.rows + capacity * sizeof(topology::LogicalProcessorRow), alignof(topology::TopologySlot));
    l.end = l.slots + topology::SlotsFor(capacity) * sizeof(topology::TopologySlot);
    return l;
}

constexpr size_t kMaxAlignment = alignof(std::max_align_t);

// The largest machine the bytes hold.
size_t CapacityOf(size_t bytes) {
    if (bytes < kMaxAlignment) return 0;
    const size_t usable = bytes - (kMaxAlignment - 1);
    size_t low = 0;
    size_t high = usable / sizeof(topology::ProcessorLeaves) + 1;
    while (low + 1 < high) {
        const size_t mid = low + (high - low) / 2;
        if (LayoutFor(mid).end <= usable) low = mid; else high = mid;
    }
    return low;
}

topology::MachineStorage StorageIn(void* workspace, size_t bytes) {
    topology::MachineStorage storage;
    const size_t capacity = workspace ? CapacityOf(bytes) : 0;
    if (capacity == 0) return storage;
    unsigned char* base = static_cast<unsigned char*>(workspace);
    const uintptr_t address = reinterpret_cast<uintptr_t>(base);
    base += AlignUp(address, kMaxAlignment) - address;
    const Layout l = LayoutFor(capacity);
    storage.leaves = new (base + l.leaves) topology::ProcessorLeaves[capacity];
    storage.ids = new (base + l.ids) platform::LogicalProcessorId[capacity];
    storage.rows = new (base + l.rows) topology::LogicalProcessorRow[capacity];
    storage.slots = new (base + l.slots) topology::TopologySlot[topology::SlotsFor(capacity)];
    storage.capacity = capacity;
    return storage;
}

template <size_t N>
void Copy(char (&target)[N], const char* source) {
    CopyTextInto(target, N, source);
}

CoreKind CoreTypeOf(topology::CoreType type) {
    switch (type) {
        case topology::CoreType::Performance: return CoreKind::performance;
        case topology::CoreType::Efficiency: return CoreKind::efficiency;
        case topology::CoreType::LowPowerEfficiency: return CoreKind::low_power_efficiency;
        case topology::CoreType::None: break;
    }
    return CoreKind::none;
}

CacheType CacheTypeOf(profile::CacheKind kind) {
    switch (kind) {
        case profile::CacheKind::Data: return CacheType::data;
        case profile::CacheKind::Instruction: return CacheType::instruction;
        case profile::CacheKind::Trace: return CacheType::trace;
        case profile::CacheKind::Unified: break;
    }
    return CacheType::unified;
}

CacheInfo CacheOf(const profile::Cache& c) {
    CacheInfo out;
    out.level = c.level;
    out.type = CacheTypeOf(c.kind);
    out.size_kib = c.sizeKib;
    out.ways = c.ways;
    out.line = c.lineBytes;
    out.shared_by = c.sharedBy;
    return out;
}

// The bytes of the built-in workspace and the lock that makes calls take turns with it: a flag that a
// waiting caller polls, giving up its time slice between tries (std::mutex is missing from some MinGW
// builds of the C++ library).
alignas(std::max_align_t) unsigned char gBuiltInWorkspace[LayoutFor(kBuiltInProcessors).end + kMaxAlignment];
std::atomic_flag gBuiltInBusy = ATOMIC_FLAG_INIT;

class BuiltInTurn {
public:
    BuiltInTurn() {
        while (gBuiltInBusy.test_and_set(std::memory_order_acquire)) platform::NativeMachine().SleepZero();
    }
    ~BuiltInTurn() { gBuiltInBusy.clear(std::memory_order_release); }
    BuiltInTurn(const BuiltInTurn&) = delete;
    BuiltInTurn& operator=(const BuiltInTurn&) = delete;
};

}  // namespace

// Fills the public value from one identification.
struct ProcessorWriter {
    static void Fill(const CCpuInfo& record, const profile::ProcessorProfile& p, const topology::CaptureResult& capture,
                     const topology::Topology& t, Processor& out) {
        out = Processor();
        out.status_ = p.hasCpuid ? Status::ok : Status::no_cpuid;
        out.measuredMhz_ = record.CoreClock > 0 ? record.CoreClock : 0.0;
        if (!p.hasCpuid) return;
        Copy(out.vendor_, p.vendor);
        Copy(out.vendorString_, p.vendorString);
        Copy(out.brand_, p.brand);
        out.family_ = p.family;
        out.model_ = p.model;
        out.stepping_ = p.stepping;
        Copy(out.microarchitecture_, p.microarchitecture);
        Copy(out.codeName_, p.codeName);
        Copy(out.process_, p.process);
        Copy(out.socket_, p.socket);
        Copy(out.revision_, p.revision);

        // The machine's counts where every processor was read; else one package's, as the profile has them.
        out.enumerated_ = static_cast<uint32_t>(capture.enumerated);
        out.read_ = static_cast<uint32_t>(capture.read);
        out.wholeMachine_ = t.built && t.wholeMachine;
        if (out.wholeMachine_) {
            out.packages_ = t.packages;
            out.dies_ = t.dies;
            out.modules_ = t.modules;
            out.cores_ = t.cores;
            out.threads_ = t.threads;
            out.hybrid_ = t.hybrid;
            for (size_t i = 0; i < t.cacheCount && i < kMaxCaches; ++i) {
                CacheInfo c = CacheOf(t.caches[i].cache);
                c.instances = t.caches[i].instances;
                c.core_type = CoreTypeOf(t.caches[i].coreType);
                out.caches_[out.cacheCount_++] = c;
            }
        } else {
            out.packages_ = p.packages;
            out.cores_ = p.hybrid ? kUnknown : p.cores;
            out.threads_ = p.threads;
            out.hybrid_ = p.hybrid;
            for (size_t i = 0; i < p.cacheCount && i < kMaxCaches; ++i) out.caches_[out.cacheCount_++] = CacheOf(p.caches[i]);
        }
        for (size_t k = 0; t.built && k < t.coreTypeCount && k < kMaxCoreKinds; ++k) {
            CoreGroup& kind = out.coreKinds_[out.coreKindCount_++];
            kind.type = CoreTypeOf(t.coreTypes[k].type);
            kind.cores = out.wholeMachine_ ? t.coreTypes[k].cores : 0;
            kind.threads = out.wholeMachine_ ? t.coreTypes[k].threads : 0;
            Copy(kind.microarchitecture_text, t.coreTypes[k].microarchitecture);
        }
        out.physicalBits_ = p.addressBits.physical;
        out.linearBits_ = p.addressBits.linear;

        for (size_t i = 0; i < kFeatureCount; ++i) {
            if (!p.features.Has(i)) continue;
            out.reported_[i / 32] |= 1u << (i % 32);
            if (StateAllowsFeature(p.enabledState, i)) out.usable_[i / 32] |= 1u << (i % 32);
        }
        out.osxsave_ = p.enabledState.osxsave;
        out.xcr0_ = p.enabledState.xcr0;
        out.isaLevel_ = static_cast<X86Level>(p.isa.level);
        for (size_t i = 0; i < p.isa.missingCount && i < kMaxIsaMissing; ++i) out.isaMissing_[out.isaMissingCount_++] = p.isa.missing[i];
        for (size_t c = 0; c < kCompilerCount; ++c) {
            if (!p.march[c]) continue;
            Copy(out.march_[c], p.march[c]->name);
            profile::FormatSince(*p.march[c], static_cast<profile::Compiler>(c), out.marchSince_[c], sizeof out.marchSince_[c]);
        }
        out.baseMhz_ = p.baseMhz;
        out.maxMhz_ = p.maxMhz;
        out.busMhz_ = p.busMhz;
        out.counterMhz_ = p.counterMhz;
        out.underHypervisor_ = p.underHypervisor;
        Copy(out.hypervisor_, p.hypervisor);
        const profile::HypervisorLeaves& h = p.hypervisorLeaves;
        Copy(out.hypervisorSignature_, h.signature);
        Copy(out.hypervisorVersion_, h.version);
        for (size_t i = 0; i < h.featureCount && i < kMaxHypervisorFeatures; ++i)
            out.hypervisorFeatures_[out.hypervisorFeatureCount_++] = h.features[i];
        out.hypervisorTscKhz_ = h.tscKhz;
        out.hypervisorBusKhz_ = h.busKhz;
        out.presentedKnown_ = p.presentedKnown;
        Copy(out.presentedMicroarchitecture_, p.presentedMicroarchitecture);
        Copy(out.presentedCodeName_, p.presentedCodeName);
        if (p.presentedKnown && p.impliedMicroarchitecture) {
            Copy(out.impliedMicroarchitecture_, p.impliedMicroarchitecture);
            Copy(out.impliedCodeName_, p.impliedCodeName);
        }
        out.emulated_ = p.emulated;
        Copy(out.emulator_, p.emulator);
    }
};

static_assert(static_cast<int>(X86Level::x86_64_v4) == static_cast<int>(profile::IsaLevel::V4) &&
                  static_cast<int>(X86Level::none) == static_cast<int>(profile::IsaLevel::None),
              "the public levels are the profile's, in its order");

Status identify(platform::Machine& machine, Processor& out, void* workspace, size_t workspace_bytes,
                const Options& options) noexcept {
    Unpinned unpinned(machine);
    const CCpuInfo record(unpinned, 0, options.measure_clock ? kDefaultClockMethod : kNoClockMeasurement);
    profile::ProcessorProfile p;
    profile::BuildProcessorProfile(machine, profile::ClassicNamingOf(record), p);
    topology::Topology t;
    topology::CaptureResult capture;
    const topology::MachineStorage storage = StorageIn(workspace, workspace_bytes);
    if (p.hasCpuid && storage.capacity > 0) capture = topology::IdentifyMachine(machine, p, storage, t);
    ProcessorWriter::Fill(record, p, capture, t, out);
    return out.status();
}

Status identify(Processor& out, void* workspace, size_t workspace_bytes, const Options& options) noexcept {
    return identify(platform::NativeMachine(), out, workspace, workspace_bytes, options);
}

Status identify(Processor& out, const Options& options) noexcept {
    const BuiltInTurn turn;
    return identify(out, gBuiltInWorkspace, sizeof gBuiltInWorkspace, options);
}

namespace {

constexpr size_t kMaxReportItems = 128;  // the query table has fewer rows (a test checks)
constexpr size_t kItemTextSize = 72;     // GetInfo writes at most 65 bytes

}  // namespace

void write_report_json_to(platform::Machine& machine, const ReportOptions& options, void* workspace,
                          size_t workspace_bytes, Sink sink, void* context) noexcept {
    if (!sink) return;
    // The classic detection and the re-measuring items pin the thread and put back only the first 32
    // processors of its previous affinity: the caller's affinity is saved here and put back in full.
    platform::ThreadAffinity affinity;
    const bool saved = machine.SaveThreadAffinity(affinity);
    CCpuInfo cpu(machine, 0x100, options.clock_option);
    const CCpuInfo record = cpu;  // the fields as construction left them: the items may re-measure
    profile::ProcessorProfile p;
    profile::BuildProcessorProfile(machine, profile::ClassicNamingOf(record), p);
    topology::Topology t;
    topology::CaptureResult capture;
    const topology::MachineStorage storage = StorageIn(workspace, workspace_bytes);
    if (storage.capacity > 0) capture = topology::IdentifyMachine(machine, p, storage, t);

    char texts[kMaxReportItems][kItemTextSize];
    ReportItem items[kMaxReportItems];
    size_t itemCount = 0;
    for (size_t i = 0; options.items && i < kInfoItemCount && itemCount < kMaxReportItems; ++i) {
        const InfoItemRow& row = kInfoItems[i];
        if (!options.remeasure && (row.action == InfoAction::Remeasure || row.action == InfoAction::UpdateMultiplier))
            continue;
        char* text = texts[itemCount];
        cpu.GetInfo(row.code, text, kItemTextSize);
        const bool unknown = options.item_unknown && options.item_unknown(options.item_context, row, text, cpu);
        items[itemCount++] = {&row, text, unknown};
    }
    if (saved) machine.RestoreThreadAffinity(affinity);

    ReportSource source;
    source.record = &record;
    source.processor = &p;
    source.machine.capture = &capture;
    source.machine.topology = &t;
    source.machine.rows = storage.rows;
    source.machine.ids = storage.ids;
    source.machine.rowCount = capture.stored < storage.capacity ? capture.stored : storage.capacity;
    source.machine.systemProcessors = options.system_count_known ? static_cast<int64_t>(machine.GetSystemInfo().processorCount) : int64_t{-1};
    source.machine.statedPerPackage = p.threads;
    source.items = items;
    source.itemCount = itemCount;
    source.label = options.item_label;
    WriteReportJson(source, sink, context);
}

size_t write_report_json(platform::Machine& machine, const ReportOptions& options, void* workspace, size_t workspace_bytes,
                         char* buffer, size_t size) noexcept {
    BufferSink b{buffer, buffer ? size : 0};
    write_report_json_to(machine, options, workspace, workspace_bytes, BufferSink::Put, &b);
    return b.Finish();
}

size_t write_report_json(const ReportOptions& options, char* buffer, size_t size) noexcept {
    const BuiltInTurn turn;
    return write_report_json(platform::NativeMachine(), options, gBuiltInWorkspace, sizeof gBuiltInWorkspace, buffer, size);
}

size_t logical_processor_count() noexcept {
    const size_t count = platform::NativeMachine().EnumerateProcessors(nullptr, 0);
    return count ? count : 1;
}

size_t workspace_size(size_t logical_processors) noexcept {
    if (logical_processors == 0) logical_processors = 1;
    return LayoutFor(logical_processors).end + kMaxAlignment - 1;
}

Status load(const char* path, Processor& out, char* error, size_t error_size, const Options& options) noexcept {
    out = Processor();
    auto fail = [&](Status status, const char* message) {
        CopyTextInto(error, error ? error_size : 0, message);
        out = Processor();
        return status;
    };
    if (!path) return fail(Status::cannot_read_file, "no file named");
    try {
        platform::SimulatedMachine machine;
        std::string message;
        if (!platform::LoadMachineFile(path, machine, message)) {
#if __has_include(<filesystem>)
            std::error_code code;
            if (!std::filesystem::exists(path, code)) return fail(Status::cannot_read_file, message.c_str());
#endif
            return fail(message.find("cannot") != std::string::npos ? Status::cannot_read_file : Status::bad_file,
                        message.c_str());
        }
        std::vector<unsigned char> workspace(workspace_size(machine.ProcessorCount()));
        const Status status = identify(machine, out, workspace.data(), workspace.size(), options);
        CopyTextInto(error, error ? error_size : 0, status == Status::ok ? "" : status_text(status));
        return status;
    } catch (const std::bad_alloc&) {
        return fail(Status::cannot_read_file, "out of memory while loading the file");
    } catch (...) {
        return fail(Status::bad_file, "the file could not be loaded");
    }
}

const char* status_text(Status status) noexcept {
    switch (status) {
        case Status::ok: return "ok";
        case Status::no_cpuid: return "no CPUID";
        case Status::cannot_read_file: return "cannot read the file";
        case Status::bad_file: return "not a machine file";
    }
    return "unknown status";
}

const char* core_kind_name(CoreKind type) noexcept {
    switch (type) {
        case CoreKind::performance: return topology::CoreTypeName(topology::CoreType::Performance);
        case CoreKind::efficiency: return topology::CoreTypeName(topology::CoreType::Efficiency);
        case CoreKind::low_power_efficiency: return topology::CoreTypeName(topology::CoreType::LowPowerEfficiency);
        case CoreKind::none: break;
    }
    return nullptr;
}

const char* cache_type_name(CacheType type) noexcept {
    switch (type) {
        case CacheType::data: return profile::CacheKindName(profile::CacheKind::Data);
        case CacheType::instruction: return profile::CacheKindName(profile::CacheKind::Instruction);
        case CacheType::trace: return profile::CacheKindName(profile::CacheKind::Trace);
        case CacheType::unified: break;
    }
    return profile::CacheKindName(profile::CacheKind::Unified);
}

const char* isa_level_name(X86Level level) noexcept {
    if (level > X86Level::x86_64_v4) return nullptr;
    return profile::IsaLevelName(static_cast<profile::IsaLevel>(level));
}

const char* feature_name(Feature feature) noexcept {
    const size_t i = static_cast<size_t>(feature);
    return i < kFeatureCount ? profile::kFeatureBits[i].name : nullptr;
}

bool feature_by_name(std::string_view name, Feature& out) noexcept {
    for (size_t i = 0; i < kFeatureCount; ++i) {
        if (name == profile::kFeatureBits[i].name) {
            out = static_cast<Feature>(i);
            return true;
        }
    }
    return false;
}

}  // namespace cputype
