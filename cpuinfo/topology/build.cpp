// The whole machine from every logical processor's placement: each kind of object is numbered in
// one pass over the processors with a hash table of its keys (the caller's storage), so the work is
// linear in the number of logical processors.
#include <cstring>
#include <initializer_list>

#include "cpuinfo/text.h"
#include "cpuinfo/topology/placement.h"

namespace topology {

namespace {

// Open addressing over the caller's slots, sized for the processors at hand.
class KeyTable {
public:
    KeyTable(TopologySlot* slots, size_t processors) : slots_(slots), mask_(SlotsFor(processors) - 1) {}

    void Clear() { std::memset(slots_, 0, (mask_ + 1) * sizeof *slots_); }

    // The slot of key; `added` tells whether it is new (then zeroed apart from its key).
    TopologySlot& Find(uint64_t key, bool& added) {
        size_t at = Hash(key) & mask_;
        while (slots_[at].used != 0 && slots_[at].key != key) at = (at + 1) & mask_;
        added = slots_[at].used == 0;
        if (added) {
            slots_[at] = TopologySlot{key, 0, 0, 0, 1};
        }
        return slots_[at];
    }

    size_t Size() const { return mask_ + 1; }
    const TopologySlot& At(size_t index) const { return slots_[index]; }

private:
    static size_t Hash(uint64_t key) {
        key ^= key >> 33;
        key *= 0xFF51AFD7ED558CCDull;
        key ^= key >> 33;
        return static_cast<size_t>(key);
    }

    TopologySlot* slots_;
    size_t mask_;
};

int KindOrder(profile::CacheKind kind) {
    switch (kind) {
        case profile::CacheKind::Data: return 0;
        case profile::CacheKind::Instruction: return 1;
        case profile::CacheKind::Trace: return 2;
        case profile::CacheKind::Unified: return 3;
    }
    return 3;
}

bool SameGeometry(const profile::Cache& a, const profile::Cache& b) {
    return a.level == b.level && a.kind == b.kind && a.sizeKib == b.sizeKib && a.ways == b.ways &&
           a.lineBytes == b.lineBytes;
}

const PlacedCache* CacheOf(const Placement& placement, uint8_t level, profile::CacheKind kind) {
    for (size_t c = 0; c < placement.cacheCount; ++c)
        if (placement.caches[c].cache.level == level && placement.caches[c].cache.kind == kind) return &placement.caches[c];
    return nullptr;
}

void AddProcessor(CacheGroup& group, uint32_t index) {
    ++group.processors;
    if (group.rangeCount > 0 && group.ranges[group.rangeCount - 1].last + 1 == index) {
        group.ranges[group.rangeCount - 1].last = index;
    } else if (group.rangeCount < CacheGroup::kMaxRanges) {
        group.ranges[group.rangeCount++] = ProcessorRange{index, index};
    } else {
        group.moreRanges = true;
    }
}

// The microarchitecture of one kind of core, from the profile's name of the processor: a hybrid
// processor's name lists the performance cores' design, " / ", the efficiency cores' design; AMD's
// dense cores are the compact version of the classic core ("Zen 5" and "Zen 5c").
void NameKind(const MachineFacts& facts, CoreType type, bool hybrid, char (&target)[40]) {
    const char* name = facts.microarchitecture ? facts.microarchitecture : "";
    const char* slash = std::strstr(name, " / ");
    if (!hybrid || type == CoreType::None) {
        CopyText(target, name);
    } else if (type == CoreType::Performance) {
        CopyTextRange(target, sizeof target, name, slash ? static_cast<size_t>(slash - name) : std::strlen(name));
    } else if (slash) {
        CopyText(target, slash + 3);
    } else if (facts.maker == Maker::Amd && std::strncmp(name, "Zen ", 4) == 0 && name[std::strlen(name) - 1] != 'c') {
        FormatText(target, "%sc", name);
    } else {
        CopyText(target, "");
    }
}

int TypeOrder(CoreType type) { return static_cast<int>(type); }

}  // namespace

const char* CoreTypeName(CoreType type) {
    switch (type) {
        case CoreType::Performance: return "performance";
        case CoreType::Efficiency: return "efficiency";
        case CoreType::LowPowerEfficiency: return "low-power efficiency";
        case CoreType::None: return nullptr;
    }
    return nullptr;
}

namespace {

constexpr uint32_t kMixed = 0xFFu;  // an instance that serves cores of several kinds

bool HasL3(const Placement& p) {
    for (size_t c = 0; c < p.cacheCount; ++c)
        if (p.caches[c].cache.level == 3) return true;
    return false;
}

// The steps of BuildTopology over one machine. Placements are recomputed in each pass rather than
// kept: they are large, and decoding is cheap; the rows keep what the passes need between them.
class Builder {
public:
    Builder(const MachineFacts& facts, const MachineStorage& storage, size_t count, Topology& out)
        : facts_(facts), leaves_(storage.leaves), rows_(storage.rows), placements_(storage.placements), count_(count),
          table_(storage.slots, count), out_(out) {}

    void Run() {
        out_.processors = static_cast<uint32_t>(count_);
        if (count_ == 0) return;
        out_.built = true;
        if (!Identify()) return;
        SettleKinds();
        NumberObjects();
        SummarizeKinds();
        GroupCaches();
        if (!out_.wholeMachine) KeepOneProcessorsCaches();
        SortCaches();
    }

private:
    // Processor i's place: kept from the first pass where the caller gave room, else decoded into scratch.
    const Placement& PlaceOf(size_t i, Placement& scratch) const {
        if (placements_) return placements_[i];
        Place(facts_, leaves_[i], scratch);
        return scratch;
    }

    // Calls visit(i, placement) for each identified processor in order.
    template <typename Visit>
    void ForEachPlaced(Visit visit) {
        Placement scratch;
        for (size_t i = 0; i < count_; ++i) {
            if (!rows_[i].identified) continue;
            visit(i, PlaceOf(i, scratch));
        }
    }

    // Each processor's identifier and stated kind; false when none can be placed.
    bool Identify() {
        bool kinds[kMaxCoreTypes] = {};
        Placement scratch;
        for (size_t i = 0; i < count_; ++i) {
            Placement& p = placements_ ? placements_[i] : scratch;
            Place(facts_, leaves_[i], p);
            rows_[i] = LogicalProcessorRow{};
            if (!p.identified) continue;
            if (out_.identified == 0) single_ = p;
            ++out_.identified;
            rows_[i].identified = true;
            rows_[i].apicId = p.apicId;
            rows_[i].coreType = p.coreType;
            kinds[static_cast<size_t>(p.coreType)] = true;
            anyModule_ = anyModule_ || p.moduleKey != kNoKey;
            anyL3_ = anyL3_ || HasL3(p);
        }
        size_t kindCount = 0;
        for (bool kind : kinds) kindCount += kind ? 1 : 0;
        out_.hybrid = kindCount > 1;
        // One processor of a package of several: the counts are that package's, from its leaves.
        out_.wholeMachine = !(out_.identified == 1 && single_.statedPerPackage > 1);
        return out_.identified > 0;
    }

    // One kind is no kind. Efficiency cores that share no L3 with the others (the low-power island of
    // Meteor Lake-class processors) are low-power efficiency cores.
    void SettleKinds() {
        ForEachPlaced([&](size_t i, const Placement& p) {
            if (!out_.hybrid)
                rows_[i].coreType = CoreType::None;
            else if (rows_[i].coreType == CoreType::Efficiency && anyL3_ && facts_.maker == Maker::Intel && !HasL3(p))
                rows_[i].coreType = CoreType::LowPowerEfficiency;
        });
    }

    // Numbers the distinct keys of one kind of object in order of appearance; write(i, slot) records a
    // processor's. Returns how many there are. The slots keep each object's first kind of core.
    template <typename KeyOf, typename Write>
    int32_t Number(KeyOf keyOf, Write write) {
        table_.Clear();
        uint32_t next = 0;
        ForEachPlaced([&](size_t i, const Placement& p) {
            bool added = false;
            TopologySlot& slot = table_.Find(keyOf(p), added);
            if (added) {
                slot.index = next++;
                slot.group = static_cast<uint32_t>(rows_[i].coreType);
            }
            write(i, slot);
        });
        return static_cast<int32_t>(next);
    }

    // Packages, dies, modules, cores and the threads of each core, one pass each; the cores last, so
    // that the table holds them for SummarizeKinds.
    void NumberObjects() {
        const int32_t packages = Number([](const Placement& p) { return p.packageKey; },
                                        [&](size_t i, TopologySlot& slot) { rows_[i].package = slot.index; });
        const int32_t dies = Number([](const Placement& p) { return p.dieKey; },
                                    [&](size_t i, TopologySlot& slot) { rows_[i].die = slot.index; });
        if (anyModule_)
            out_.modules = Number([](const Placement& p) { return p.moduleKey; },
                                  [&](size_t i, TopologySlot& slot) { rows_[i].module = slot.index; });
        const int32_t cores = Number([](const Placement& p) { return p.coreKey; },
                                     [&](size_t i, TopologySlot& slot) {
                                         rows_[i].core = slot.index;
                                         rows_[i].thread = slot.count++;
                                     });
        if (!out_.wholeMachine) {
            out_.modules = kUnknown;
            return;
        }
        out_.packages = packages;
        out_.dies = dies;
        out_.cores = cores;
        out_.threads = static_cast<int32_t>(out_.identified);
    }

    // Kinds of cores with their counts: each logical processor counts under its own kind, each core
    // under the kind of its first logical processor (they agree on every real processor).
    void SummarizeKinds() {
        uint32_t threadsOfKind[kMaxCoreTypes] = {};
        for (size_t i = 0; i < count_; ++i)
            if (rows_[i].identified) ++threadsOfKind[static_cast<size_t>(rows_[i].coreType)];
        for (CoreType type : {CoreType::Performance, CoreType::Efficiency, CoreType::LowPowerEfficiency, CoreType::None}) {
            CoreTypeSummary summary;
            summary.type = type;
            summary.threads = threadsOfKind[static_cast<size_t>(type)];
            for (size_t s = 0; s < table_.Size(); ++s) {
                const TopologySlot& slot = table_.At(s);
                if (slot.used == 0 || slot.group != static_cast<uint32_t>(type)) continue;
                ++summary.cores;
                if (summary.minThreadsPerCore == 0 || slot.count < summary.minThreadsPerCore)
                    summary.minThreadsPerCore = slot.count;
                if (slot.count > summary.maxThreadsPerCore) summary.maxThreadsPerCore = slot.count;
            }
            if (summary.cores == 0 && summary.threads == 0) continue;
            NameKind(facts_, type, out_.hybrid, summary.microarchitecture);
            if (out_.coreTypeCount < kMaxCoreTypes) out_.coreTypes[out_.coreTypeCount++] = summary;
        }
    }

    struct Column {
        uint8_t level;
        profile::CacheKind kind;
    };

    // The levels and kinds of cache any processor has. Identical processors list the same caches: the
    // first processor's list is enough unless the machine is hybrid.
    size_t FindColumns(Column (&columns)[kMaxCacheGroups]) {
        size_t columnCount = 0;
        Placement scratch;
        for (size_t i = 0; i < count_ && (out_.hybrid || columnCount == 0); ++i) {
            if (!rows_[i].identified) continue;
            const Placement& p = PlaceOf(i, scratch);
            for (size_t c = 0; c < p.cacheCount; ++c) {
                bool known = false;
                for (size_t k = 0; k < columnCount; ++k)
                    known = known || (columns[k].level == p.caches[c].cache.level && columns[k].kind == p.caches[c].cache.kind);
                if (!known && columnCount < kMaxCacheGroups) columns[columnCount++] = Column{p.caches[c].cache.level, p.caches[c].cache.kind};
            }
        }
        return columnCount;
    }

    // Calls visit(i, cache, slot) for each processor with a cache of the column, slot being its instance's.
    template <typename Visit>
    void ForEachInstance(const Column& column, Visit visit) {
        ForEachPlaced([&](size_t i, const Placement& p) {
            const PlacedCache* placed = CacheOf(p, column.level, column.kind);
            if (!placed) return;
            bool added = false;
            TopologySlot& slot = table_.Find(placed->instanceKey, added);
            visit(i, placed->cache, slot);
        });
    }

    // The group of instances of this geometry and kind of core, added when new; null when full.
    CacheGroup* GroupOf(const profile::Cache& cache, CoreType type, uint32_t sharedBy) {
        for (size_t g = 0; g < out_.cacheCount; ++g)
            if (SameGeometry(out_.caches[g].cache, cache) && out_.caches[g].coreType == type) return &out_.caches[g];
        if (out_.cacheCount == kMaxCacheGroups) {
            out_.moreCaches = true;
            return nullptr;
        }
        CacheGroup* group = &out_.caches[out_.cacheCount++];
        group->cache = cache;
        group->coreType = type;
        group->cache.sharedBy = static_cast<int32_t>(sharedBy);
        return group;
    }

    // Each cache's instances by key: a first pass counts each instance's processors and whether they
    // are of one kind; a second puts each instance into the group of its geometry and kind.
    void GroupCaches() {
        Column columns[kMaxCacheGroups];
        const size_t columnCount = FindColumns(columns);
        for (size_t k = 0; k < columnCount; ++k) {
            table_.Clear();
            ForEachInstance(columns[k], [&](size_t i, const profile::Cache&, TopologySlot& slot) {
                const uint32_t type = static_cast<uint32_t>(rows_[i].coreType);
                if (slot.count == 0) slot.group = type;
                if (slot.group != type) slot.group = kMixed;
                ++slot.count;
            });
            ForEachInstance(columns[k], [&](size_t i, const profile::Cache& cache, TopologySlot& slot) {
                const CoreType type = slot.group == kMixed ? CoreType::None : static_cast<CoreType>(slot.group);
                CacheGroup* group = GroupOf(cache, type, slot.count);
                if (!group) return;
                if (slot.index == 0) {  // the instance's first processor
                    slot.index = 1;
                    ++group->instances;
                    if (group->cache.sharedBy != static_cast<int32_t>(slot.count)) group->cache.sharedBy = kUnknown;
                }
                AddProcessor(*group, static_cast<uint32_t>(i));
            });
        }
    }

    // One processor: its caches, without instances; sharing as its leaves bound it.
    void KeepOneProcessorsCaches() {
        for (size_t g = 0; g < out_.cacheCount; ++g) {
            out_.caches[g].instances = 0;
            const PlacedCache* placed = CacheOf(single_, out_.caches[g].cache.level, out_.caches[g].cache.kind);
            out_.caches[g].cache.sharedBy = placed ? placed->cache.sharedBy : kUnknown;
        }
    }

    // By level, then data, instruction, trace, unified, then kind of core.
    void SortCaches() {
        auto before = [](const CacheGroup& a, const CacheGroup& b) {
            if (a.cache.level != b.cache.level) return a.cache.level < b.cache.level;
            if (a.cache.kind != b.cache.kind) return KindOrder(a.cache.kind) < KindOrder(b.cache.kind);
            return TypeOrder(a.coreType) < TypeOrder(b.coreType);
        };
        for (size_t g = 1; g < out_.cacheCount; ++g) {
            const CacheGroup moved = out_.caches[g];
            size_t at = g;
            while (at > 0 && before(moved, out_.caches[at - 1])) {
                out_.caches[at] = out_.caches[at - 1];
                --at;
            }
            out_.caches[at] = moved;
        }
    }

    const MachineFacts& facts_;
    const ProcessorLeaves* leaves_;
    LogicalProcessorRow* rows_;
    Placement* placements_;  // null: decoded again in each pass
    size_t count_;
    KeyTable table_;
    Topology& out_;
    Placement single_;  // the first identified processor
    bool anyModule_ = false;
    bool anyL3_ = false;
};

}  // namespace

void BuildTopology(const MachineFacts& facts, const MachineStorage& storage, size_t count, Topology& out) {
    out = Topology{};
    if (count > storage.capacity) count = storage.capacity;
    Builder(facts, storage, count, out).Run();
}

}  // namespace topology
