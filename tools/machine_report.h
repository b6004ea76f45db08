// The report of one machine: its identification (the record, the profile, the whole machine and every
// information item) and how cpureport writes it - the labelled text report and the JSON of --json
// (one object per machine of --jsonl).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cpuinfo/api/report_json.h"
#include "cpuinfo/cpu_info.h"
#include "cpuinfo/profile/profile.h"
#include "platform/machine.h"
#include "platform/simulated_machine.h"
#include "tools/item_presentation.h"
#include "tools/whole_machine.h"

namespace tools {

// One information item as queried: its row, GetInfo's text, and how the report presents it.
struct ItemText {
    const InfoItemRow* row;
    std::string text;
    ItemView view;  // judged on the record right after the item was queried
};

// Everything the report shows of one machine: the record as construction left it, the profile, the
// whole machine and (when asked for) every item.
struct Identification {
    explicit Identification(const CCpuInfo& record) : snapshot(record) {}
    CCpuInfo snapshot;
    profile::ProcessorProfile processor;
    WholeMachine whole;
    std::vector<ItemText> items;
};

// Identifies the machine; loaded is the machine file's machine (its SET lines say what it records),
// null for this one. withItems: query every information item too (the re-measuring ones only with
// remeasure).
std::unique_ptr<Identification> Identify(platform::Machine& machine, const platform::SimulatedMachine* loaded,
                                         uint32_t clockOption, bool remeasure, bool withItems);

// {"items", "fields", "processor", "labels", "unknown"}: the JSON of --json, indented, ending in a line
// feed, as the library writes it.
std::string ReportJson(const Identification& id);
// The identification as the library's report writer takes it; items holds what its items point to.
cputype::ReportSource ReportSourceOf(const Identification& id, std::vector<cputype::ReportItem>& items);

// The same on one line with "file" first, ending in a line feed: a record of --jsonl. The second form
// writes it over out, whose storage is used again.
std::string ReportJsonLine(const Identification& id, const std::string& file);
void ReportJsonLine(const Identification& id, const std::string& file, std::string& out);

// The labelled report: the profile section, then the classic identification's groups (empty rows and
// other vendors' groups only with all).
std::string ReportText(const Identification& id, bool all);

}  // namespace tools
