// cpureport's whole machine: every logical processor read through the machine, the topology built from
// them, and how it is shown - the topology and cache rows of the "Processor" section (the library writes
// the JSON of them).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cpuinfo/api/report_json.h"
#include "cpuinfo/profile/profile.h"
#include "cpuinfo/topology/topology.h"
#include "platform/machine.h"

namespace tools {

struct WholeMachine {
    topology::CaptureResult capture;
    topology::Topology topology;
    std::vector<topology::LogicalProcessorRow> rows;
    std::vector<platform::LogicalProcessorId> ids;
    // The operating system's count of logical processors, where known: natively, or a machine file's
    // SET processors line. -1 where unknown.
    int64_t systemProcessors = -1;
    // What the first processor's leaves state for its package (the profile's per-package count).
    int32_t statedPerPackage = profile::kUnknown;
};

// Reads every logical processor of machine and builds the topology; `first` is the profile of the
// processor the thread runs on. systemCountKnown: the machine's processor count is the operating
// system's (natively, or given by the machine file).
WholeMachine IdentifyWholeMachine(platform::Machine& machine, const profile::ProcessorProfile& first,
                                  bool systemCountKnown);

// "1.25 MiB", "30 MiB", "48 KiB": a size in KiB, in MiB with up to two decimals where that is exact.
std::string CacheSizeText(uint32_t kib);

// The text rows: the topology line ("1 package, 16 cores (...), 24 threads") and the logical processors
// line (read, the operating system's count, which was used); and with every processor read, one line per
// cache level and kind ("1.25 MiB x 8 (performance), 2 MiB x 2 (efficiency)").
struct TextRow {
    std::string label;
    std::string value;
};
std::vector<TextRow> TopologyRows(const profile::ProcessorProfile& p, const WholeMachine& whole);
std::vector<TextRow> CacheRows(const WholeMachine& whole);

// The whole machine as the library's report writer takes it (pointing into whole).
cputype::ReportMachine ReportMachineOf(const WholeMachine& whole);

}  // namespace tools
