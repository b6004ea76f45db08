/*
 * Builds the whole-machine identification and turns it into the report's labelled text rows.
 * IdentifyWholeMachine sizes per-processor buffers from the enumerated count and passes them to
 * topology::IdentifyMachine, then trims ids and rows to what was stored. TopologyRows and
 * CacheRows read that result into rows. ReportMachineOf hands the same storage to cputype by
 * pointer, so the WholeMachine must outlive the ReportMachine and keep its vectors unresized.
 */
#include "tools/whole_machine.h"

#include "cpuinfo/topology/placement.h"

#include <cstdio>


namespace tools {

namespace {

using topology::CacheGroup;
using topology::CoreType;
using topology::kUnknown;

// Only a count of exactly 1 takes the singular, so zero reads "0 packages".
std::string Plural(int64_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// "0-11", "0-3, 12-15", with "..." when the runs did not all fit.
std::string RangesText(const CacheGroup& group) {
    // A run whose first and last are equal prints one number, so runs {0,3} and {5,5} give "0-3,
    // 5".
    std::string text;
    for (size_t r = 0; r < group.rangeCount; ++r) {
        text += r ? ", " : "";
        text += std::to_string(group.ranges[r].first);
        if (group.ranges[r].last != group.ranges[r].first) text += "-" + std::to_string(group.ranges[r].last);
    }
    return group.moreRanges ? text + ", ..." : text;
}

std::string ThreadsEach(uint32_t least, uint32_t most) {
    // An empty result tells the caller to leave out the thread detail; least 1 and most 2 give "1
    // to 2 threads each".
    if (most <= 1) return "";
    if (least == most) return std::to_string(most) + " threads each";
    return std::to_string(least) + " to " + std::to_string(most) + " threads each";
}

std::string CacheLabel(const profile::Cache& c) {
    // Unified and other kinds get no word, giving for example "L2 cache".
    const char* kind = c.kind == profile::CacheKind::Data          ? " data"
                       : c.kind == profile::CacheKind::Instruction ? " instruction"
                       : c.kind == profile::CacheKind::Trace       ? " trace"
                                                                   : "";
    return "L" + std::to_string(c.level) + kind + " cache";
}

std::string SizeOf(const profile::Cache& c) {
    if (c.sizeKib == 0) return "unknown size";  // a geometry no cache can have
    // A trace cache is sized in thousands of micro-ops, not bytes.
    return c.kind == profile::CacheKind::Trace ? std::to_string(c.sizeKib) + "K micro-ops" : CacheSizeText(c.sizeKib);
}

// One cache row: the groups first..last of one level and kind. One group: its instances and geometry.
// Several: each with its instances and what tells it apart - its kind of core where the groups differ in
// kind, else the logical processors it serves.
std::string CacheRow(const topology::Topology& t, size_t first, size_t last) {
    // Zero ways, line size or sharing is left out, for example "32 KiB x 8, 8-way, 64-byte lines".
    if (first == last) {
        const CacheGroup& g = t.caches[first];
        std::string text = SizeOf(g.cache) + " x " + std::to_string(g.instances);
        if (g.cache.ways > 0) text += ", " + std::to_string(g.cache.ways) + "-way";
        if (g.cache.lineBytes > 0) text += ", " + std::to_string(g.cache.lineBytes) + "-byte lines";
        if (g.cache.sharedBy > 0) text += ", shared by " + std::to_string(g.cache.sharedBy);
        return text;
    }
    // Stays true only if every pair of groups differs in core type; any two alike fall back to
    // processor ranges.
    bool kindsDiffer = true;
    for (size_t a = first; a <= last; ++a)
        for (size_t b = a + 1; b <= last; ++b) kindsDiffer = kindsDiffer && t.caches[a].coreType != t.caches[b].coreType;
    std::string text;
    for (size_t g = first; g <= last; ++g) {
        const CacheGroup& group = t.caches[g];
        text += (g == first ? "" : ", ") + SizeOf(group.cache) + " x " + std::to_string(group.instances);
        if (kindsDiffer) {
            const char* kind = topology::CoreTypeName(group.coreType);
            // A group with no core-type name is labelled "shared".
            text += std::string(" (") + (kind ? kind : "shared") + ")";
        } else {
            // Only the first group says "processors": "1 MiB x 2 (processors 0-7), 1 MiB x 2
            // (8-15)".
            text += " (" + std::string(g == first ? "processors " : "") + RangesText(group) + ")";
        }
    }
    return text;
}

// CacheRows joins only adjacent groups, so a level and kind split apart in t.caches yields two
// rows.
bool SameRow(const CacheGroup& a, const CacheGroup& b) { return a.cache.level == b.cache.level && a.cache.kind == b.cache.kind; }

std::string TopologyLine(const topology::Topology& t) {
    std::string text = Plural(t.packages, "package", "packages");
    // Dies are shown only when known and different from the package count.
    if (t.dies > 0 && t.dies != t.packages) text += ", " + Plural(t.dies, "die", "dies");
    if (t.modules > 0) text += ", " + Plural(t.modules, "module", "modules");
    text += ", " + Plural(t.cores, "core", "cores");
    std::string detail;
    for (size_t k = 0; k < t.coreTypeCount; ++k) {
        const topology::CoreTypeSummary& kind = t.coreTypes[k];
        const std::string each = ThreadsEach(kind.minThreadsPerCore, kind.maxThreadsPerCore);
        // Without hybrid cores the detail is that of the last summary, as in "8 cores (2 threads
        // each)".
        if (!t.hybrid) {
            detail = each;
            continue;
        }
        const char* name = topology::CoreTypeName(kind.type);
        std::string part = std::to_string(kind.cores) + " " + (name ? name : "other");
        if (kind.microarchitecture[0]) part += std::string(": ") + kind.microarchitecture;
        if (!each.empty()) part += ", " + each;
        detail += (detail.empty() ? "" : "; ") + part;
    }
    if (!detail.empty()) text += " (" + detail + ")";
    return text + ", " + Plural(t.threads, "thread", "threads");
}

}  // namespace

std::string CacheSizeText(uint32_t kib) {
    char text[32];
    // Only whole quarters of a MiB switch units. 1536 gives hundredths 50, so "1.5 MiB"; 1280
    // gives 25, so "1.25 MiB"; 1000 stays "1000 KiB".
    if (kib >= 1024 && kib % 256 == 0) {
        const uint32_t whole = kib / 1024;
        const uint32_t hundredths = kib % 1024 * 100 / 1024;
        if (hundredths == 0)
            std::snprintf(text, sizeof text, "%u MiB", whole);
        else if (hundredths % 10 == 0)
            std::snprintf(text, sizeof text, "%u.%u MiB", whole, hundredths / 10);
        else
            std::snprintf(text, sizeof text, "%u.%02u MiB", whole, hundredths);
    } else {
        std::snprintf(text, sizeof text, "%u KiB", kib);
    }
    return text;
}

WholeMachine IdentifyWholeMachine(platform::Machine& machine, const profile::ProcessorProfile& first,
                                  bool systemCountKnown) {
    WholeMachine whole;
    // The returned count sizes every buffer; zero is raised to one so the identification always
    // has storage.
    size_t count = machine.EnumerateProcessors(nullptr, 0);
    if (count == 0) count = 1;
    std::vector<topology::ProcessorLeaves> leaves(count);
    std::vector<topology::TopologySlot> slots(topology::SlotsFor(count));
    whole.ids.resize(count);
    whole.rows.resize(count);
    // Kept from machine to machine: every entry is written before it is read.
    thread_local std::vector<topology::Placement> placements;
    if (placements.size() < count) placements.resize(count);
    const topology::MachineStorage storage{leaves.data(), whole.ids.data(), whole.rows.data(), slots.data(), count,
                                           placements.data()};
    whole.capture = topology::IdentifyMachine(machine, first, storage, whole.topology);
    // Only the first capture.stored entries were filled, so both vectors shrink to that count.
    whole.rows.resize(whole.capture.stored);
    whole.ids.resize(whole.capture.stored);
    if (systemCountKnown) whole.systemProcessors = machine.GetSystemInfo().processorCount;
    whole.statedPerPackage = first.threads;
    return whole;
}

std::vector<TextRow> TopologyRows(const profile::ProcessorProfile& p, const WholeMachine& whole) {
    std::vector<TextRow> rows;
    const topology::Topology& t = whole.topology;
    // Without a built topology there is nothing to report.
    if (!t.built) return rows;
    if (t.wholeMachine) {
        rows.push_back({"Topology", TopologyLine(t)});
    } else {
        // Cores are omitted for hybrid processors, whose per-package core count is not one number.
        std::string text = p.threads > 0 ? Plural(p.threads, "thread", "threads") + " per package" : "unknown";
        if (p.cores > 0 && !p.hybrid) text += ", " + Plural(p.cores, "core", "cores") + " per package";
        rows.push_back({"Topology", text + " (from one logical processor's leaves)"});
    }

    const topology::CaptureResult& c = whole.capture;
    // All read gives "8, each read"; a shortfall gives "6 of 8 read".
    std::string processors = c.read == c.enumerated ? std::to_string(c.enumerated) + (c.enumerated == 1 ? ", read" : ", each read")
                                                    : std::to_string(c.read) + " of " + std::to_string(c.enumerated) + " read";
    if (c.refused > 0) processors += " (" + Plural(static_cast<int64_t>(c.refused), "processor", "processors") + " refused the thread)";
    // Noted only when refusals do not explain the shortfall and every stored processor was read.
    if (c.stored < c.enumerated && c.refused == 0 && c.read == c.stored)
        processors += " (" + std::to_string(c.enumerated - c.stored) + " not read)";
    if (whole.systemProcessors >= 0) processors += "; the operating system reports " + std::to_string(whole.systemProcessors);
    if (whole.statedPerPackage > 0) processors += "; CPUID states " + std::to_string(whole.statedPerPackage) + " per package";
    processors += t.wholeMachine ? "; counted from the processors read" : "; counted from one processor's leaves";
    rows.push_back({"Logical processors", processors});
    return rows;
}

std::vector<TextRow> CacheRows(const WholeMachine& whole) {
    std::vector<TextRow> rows;
    const topology::Topology& t = whole.topology;
    // Cache rows need the whole machine; from one processor's leaves there are none.
    if (!t.built || !t.wholeMachine) return rows;
    for (size_t first = 0; first < t.cacheCount;) {
        size_t last = first;
        while (last + 1 < t.cacheCount && SameRow(t.caches[last + 1], t.caches[first])) ++last;
        rows.push_back({CacheLabel(t.caches[first].cache), CacheRow(t, first, last)});
        first = last + 1;
    }
    return rows;
}

cputype::ReportMachine ReportMachineOf(const WholeMachine& whole) {
    cputype::ReportMachine m;
    m.capture = &whole.capture;
    m.topology = &whole.topology;
    m.rows = whole.rows.data();
    m.ids = whole.ids.data();
    // Both vectors were trimmed to the stored count, so the smaller size is normally equal to
    // each.
    m.rowCount = whole.rows.size() < whole.ids.size() ? whole.rows.size() : whole.ids.size();
    m.systemProcessors = whole.systemProcessors;
    m.statedPerPackage = whole.statedPerPackage;
    return m;
}

}  // namespace tools
