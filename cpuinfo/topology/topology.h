// The whole machine: every logical processor's identifiers, the packages, dies, modules, cores and
// threads they make up, the kinds of cores, and each cache with its instances. Built from the CPUID
// leaves of every logical processor by a pure function; the leaves come from a capture that pins the
// thread to each processor in turn (native machine) or from a machine file (simulated machine).
// Nothing here allocates: the caller hands in storage sized for its machine (MachineStorage).
#pragma once

#include <cstddef>
#include <cstdint>

#include "cpuinfo/profile/profile.h"
#include "platform/machine.h"

namespace topology {

constexpr int32_t kUnknown = -1;
constexpr uint32_t kNone = 0xFFFFFFFFu;  // a level the processor does not have

// Sub-leaves kept of the leaves that list caches (4, 0x8000001D) and topology levels (0xB, 0x1F,
// 0x80000026): more than any processor lists.
constexpr size_t kMaxCacheSubleaves = 8;
constexpr size_t kMaxLevels = 6;

// The leaves that differ between logical processors, as one processor answers them; a leaf outside
// the processor's ranges stays zeros.
struct ProcessorLeaves {
    bool read = false;                  // the thread ran on the processor and read its leaves
    platform::LogicalProcessorId id;    // the operating system's number
    uint32_t maxBasic = 0;
    uint32_t maxExtended = 0;
    platform::CpuidRegs leaf1;
    platform::CpuidRegs leaf4[kMaxCacheSubleaves];
    platform::CpuidRegs leafB[kMaxLevels];
    platform::CpuidRegs leaf1F[kMaxLevels];
    platform::CpuidRegs leaf1A;
    platform::CpuidRegs ext8;           // 0x80000008
    platform::CpuidRegs ext1E;          // 0x8000001E
    platform::CpuidRegs ext1D[kMaxCacheSubleaves];
    platform::CpuidRegs ext26[kMaxLevels];
};

enum class CoreType : uint8_t { None, Performance, Efficiency, LowPowerEfficiency };

// "performance", "efficiency", "low-power efficiency"; null for None.
const char* CoreTypeName(CoreType type);

// Which maker's rules the identifiers follow: AMD's (also Hygon's) extended leaves, or Intel's (also
// the other makers that follow Intel's leaves).
enum class Maker : uint8_t { Other, Intel, Amd };

// What holds for the whole machine, from the profile of its first logical processor.
struct MachineFacts {
    Maker maker = Maker::Other;
    int32_t family = kUnknown;  // display family and model
    int32_t model = kUnknown;
    // The microarchitecture the profile names ("Golden Cove / Gracemont" on a hybrid processor).
    const char* microarchitecture = "";
    // The caches from the older leaves (descriptors, 0x80000005/6) when the profile found the cache
    // leaves (4, 0x8000001D) missing or shorter; null when the cache leaves describe the caches.
    const profile::Cache* legacyCaches = nullptr;
    size_t legacyCacheCount = 0;
};

// The facts of the machine whose first logical processor the profile describes.
MachineFacts FactsFromProfile(const profile::ProcessorProfile& profile);

// One logical processor's place in the machine: dense numbers in the order the processors first appear.
struct LogicalProcessorRow {
    bool identified = false;  // read, and its leaves give an identifier
    uint32_t apicId = 0;
    uint32_t package = kNone;
    uint32_t die = kNone;
    uint32_t module = kNone;  // kNone where the processor has no modules
    uint32_t core = kNone;
    uint32_t thread = kNone;  // within its core
    CoreType coreType = CoreType::None;
};

struct CoreTypeSummary {
    CoreType type = CoreType::None;
    char microarchitecture[40] = "";
    uint32_t cores = 0;
    uint32_t threads = 0;
    uint32_t minThreadsPerCore = 0;
    uint32_t maxThreadsPerCore = 0;
};

struct ProcessorRange {
    uint32_t first;
    uint32_t last;  // inclusive
};

// Instances of one cache that agree in level, kind, size, geometry and core type.
struct CacheGroup {
    profile::Cache cache;                 // sharedBy: logical processors of one instance (kUnknown: they differ)
    uint32_t instances = 0;
    uint32_t processors = 0;              // logical processors the group's instances serve
    CoreType coreType = CoreType::None;   // None: the instances serve cores of several kinds, or of one kind only
    static constexpr size_t kMaxRanges = 8;
    ProcessorRange ranges[kMaxRanges];    // the processors served, by index, in runs
    size_t rangeCount = 0;
    bool moreRanges = false;              // more runs than kMaxRanges
};

constexpr size_t kMaxCacheGroups = 16;
constexpr size_t kMaxCoreTypes = 4;

struct Topology {
    bool built = false;
    bool wholeMachine = false;  // every logical processor of the machine was read; else the counts are
                                // those of one package, from the leaves of the one processor read
    uint32_t processors = 0;    // logical processors described (enumerated)
    uint32_t identified = 0;    // of them, read and identified
    int32_t packages = kUnknown;
    int32_t dies = kUnknown;
    int32_t modules = kUnknown;  // unknown where the processor has none
    int32_t cores = kUnknown;
    int32_t threads = kUnknown;
    bool hybrid = false;         // more than one kind of core
    CoreTypeSummary coreTypes[kMaxCoreTypes];
    size_t coreTypeCount = 0;
    CacheGroup caches[kMaxCacheGroups];
    size_t cacheCount = 0;
    bool moreCaches = false;     // more groups than kMaxCacheGroups
};

// One slot of the builder's hash table.
struct TopologySlot {
    uint64_t key;
    uint32_t index;
    uint32_t count;
    uint32_t group;
    uint32_t used;
};

struct Placement;

// Storage for a machine of up to `capacity` logical processors, handed in by the caller: `leaves`,
// `ids` and `rows` of `capacity` entries each, `slots` of SlotsFor(capacity) entries. `placements`
// (optional, `capacity` entries, about 0.3 KiB each) keeps each processor's place, decoded once for
// all the builder's passes instead of again in each.
struct MachineStorage {
    ProcessorLeaves* leaves = nullptr;
    platform::LogicalProcessorId* ids = nullptr;
    LogicalProcessorRow* rows = nullptr;
    TopologySlot* slots = nullptr;
    size_t capacity = 0;
    Placement* placements = nullptr;
};

// Hash slots for a machine of `capacity` processors: a power of two of at least twice as many.
constexpr size_t SlotsFor(size_t capacity) {
    size_t slots = 16;
    while (slots < 2 * capacity) slots *= 2;
    return slots;
}

// Storage for up to N logical processors in one object (static or heap storage of the caller: it is
// large, about 0.8 KiB per processor).
template <size_t N>
struct FixedMachineStorage {
    ProcessorLeaves leaves[N];
    platform::LogicalProcessorId ids[N];
    LogicalProcessorRow rows[N];
    TopologySlot slots[SlotsFor(N)];
    MachineStorage View() { return MachineStorage{leaves, ids, rows, slots, N}; }
};

// What a capture did.
struct CaptureResult {
    size_t enumerated = 0;  // logical processors the process may run on
    size_t stored = 0;      // of them, the first `capacity`
    size_t read = 0;        // of those, the ones the thread could be pinned to and whose leaves were read
    size_t refused = 0;     // pins refused
    bool restored = false;  // the thread's previous affinity is back
};

// Reads the leaves of every logical processor the machine lets the process run on into
// storage.leaves (up to storage.capacity), pinning the calling thread to each in turn, and puts the
// thread's previous affinity back. A processor that refuses the pin is left unread and the capture
// goes on with the others. When the affinity cannot be saved, only the processor the thread is on is
// read (as processor 0), so that nothing is left pinned; the same when every processor refuses.
CaptureResult CaptureProcessors(platform::Machine& machine, const MachineStorage& storage);

// The leaves of the processor the thread runs on (its id kept), within its own leaf ranges or within
// the given ones.
void ReadProcessorLeaves(platform::Machine& machine, ProcessorLeaves& out);
void ReadProcessorLeaves(platform::Machine& machine, uint32_t maxBasic, uint32_t maxExtended, ProcessorLeaves& out);

// The whole machine in one call: every logical processor captured, then the topology built with the
// facts of `first`, the profile of the processor the thread runs on.
CaptureResult IdentifyMachine(platform::Machine& machine, const profile::ProcessorProfile& first,
                              const MachineStorage& storage, Topology& out);

// Builds the topology of `count` logical processors (storage.leaves[0..count)), writing one row per
// processor into storage.rows. Linear in count. count must not exceed storage.capacity.
void BuildTopology(const MachineFacts& facts, const MachineStorage& storage, size_t count, Topology& out);

}  // namespace topology
