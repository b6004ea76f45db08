#include "tools/machine_report.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "cpuinfo/profile/classic_naming.h"
#include "tools/json_text.h"
#include "tools/profile_report.h"
#include "tools/terminal_text.h"

namespace tools {

namespace {

const char* LabelOf(const InfoItemRow& row) {
    const char* label = ItemLabel(row.code);
    return label ? label : row.name;
}

bool IsRemeasuring(const InfoItemRow& row) {
    return row.action == InfoAction::Remeasure || row.action == InfoAction::UpdateMultiplier;
}

std::vector<ItemText> QueryItems(CCpuInfo& cpu, bool remeasure, const ReportContext& context) {
    std::vector<ItemText> items;
    items.reserve(kInfoItemCount);
    for (size_t i = 0; i < kInfoItemCount; ++i) {
        const InfoItemRow& row = kInfoItems[i];
        if (!remeasure && IsRemeasuring(row)) continue;
        char buffer[256];
        cpu.GetInfo(row.code, buffer);
        items.push_back({&row, buffer, PresentItem(row, buffer, cpu, context)});
    }
    return items;
}

// Room for the JSON of most machines (a few hundred logical processors need more).
constexpr size_t kTypicalJsonBytes = 16384;

}  // namespace

// The identification as the library's report writer takes it; items holds the items' rows.
cputype::ReportSource ReportSourceOf(const Identification& id, std::vector<cputype::ReportItem>& items) {
    items.clear();
    for (const ItemText& item : id.items) items.push_back({item.row, item.text.c_str(), item.view.unknown});
    cputype::ReportSource source;
    source.record = &id.snapshot;
    source.processor = &id.processor;
    source.machine = ReportMachineOf(id.whole);
    source.items = items.data();
    source.itemCount = items.size();
    source.label = ItemLabel;
    return source;
}

namespace {

// One row of the classic section: an item, or a figure of the record that no item shows.
struct ShownRow {
    const char* label;
    const ItemView* view;
};

// The rows a person sees: empty ones only with --all, and a vendor's own group only for its processors.
std::vector<ShownRow> ShownRows(const std::vector<ItemText>& items, const std::vector<ItemView>& figures,
                                const GroupRow& group, Vendor vendor, bool all) {
    std::vector<ShownRow> rows;
    if (!all && group.vendor != Vendor::Unknown && group.vendor != vendor) return rows;
    for (const ItemText& item : items) {
        const ItemPresentation* presentation = FindPresentation(item.row->code);
        const bool inGroup = presentation ? presentation->group == group.group : group.group == ItemGroup::Spare;
        if (inGroup && (all || !item.view.empty)) rows.push_back({LabelOf(*item.row), &item.view});
    }
    size_t i = 0;
    for (const RecordFigure& figure : RecordFigures()) {
        const ItemView& view = figures[i++];
        if (figure.group == group.group && (all || !view.empty)) rows.push_back({figure.label, &view});
    }
    return rows;
}

std::string ReportText(const profile::ProcessorProfile& processor, const WholeMachine& whole,
                       const std::vector<ItemText>& items, const CCpuInfo& snapshot, bool all) {
    std::vector<ItemView> figures;
    for (const RecordFigure& figure : RecordFigures())
        figures.push_back(PresentFigure(figure, snapshot));
    const Vendor vendor = snapshot.VendorId;
    // One label column for the whole report, as wide as its longest label.
    size_t width = kProfileLabelWidth;
    for (const GroupRow& group : Groups())
        for (const ShownRow& row : ShownRows(items, figures, group, vendor, all))
            width = std::max(width, std::strlen(row.label));
    std::string out = ProfileText(processor, &whole, static_cast<int>(width) + 1);
    out += std::string(kClassicTitle) + "\n";
    for (const GroupRow& group : Groups()) {
        const std::vector<ShownRow> rows = ShownRows(items, figures, group, vendor, all);
        if (rows.empty()) continue;
        out += std::string("\n") + group.title + "\n";
        for (const ShownRow& row : rows) {
            // Item texts can be the processor's own (brand, vendor string): escaped.
            const std::string shown =
                row.view->shown.empty() ? std::string("(empty)") : TerminalText(row.view->shown);
            std::string label = row.label;
            label.resize(std::max(label.size(), width), ' ');
            out += "  " + label + "  " + shown + "\n";
        }
    }
    return out;
}

}  // namespace


std::unique_ptr<Identification> Identify(platform::Machine& machine, const platform::SimulatedMachine* loaded,
                                         uint32_t clockOption, bool remeasure, bool withItems) {
    CCpuInfo cpu(machine, 0x100, clockOption);
    auto identified = std::make_unique<Identification>(cpu);
    profile::BuildProcessorProfile(machine, profile::ClassicNamingOf(identified->snapshot), identified->processor);
    // Every logical processor. The system's processor count is known natively; a machine file gives
    // it with its SET processors line.
    identified->whole =
        IdentifyWholeMachine(machine, identified->processor, !loaded || loaded->Facts().processorsGiven);
    if (withItems) {
        ReportContext context;
        context.clockRecorded = !loaded || loaded->Facts().tscMhzGiven;
        identified->items = QueryItems(cpu, remeasure, context);
    }
    return identified;
}

std::string ReportJson(const Identification& id) {
    thread_local std::vector<cputype::ReportItem> items;  // kept between calls: no allocation per machine
    std::string out;
    out.reserve(kTypicalJsonBytes);
    cputype::WriteReportJson(ReportSourceOf(id, items), AppendToString, &out);
    return out;
}

std::string ReportJsonLine(const Identification& id, const std::string& file) {
    std::string out;
    out.reserve(kTypicalJsonBytes);
    ReportJsonLine(id, file, out);
    return out;
}

void ReportJsonLine(const Identification& id, const std::string& file, std::string& out) {
    thread_local std::vector<cputype::ReportItem> items;
    cputype::ReportSource source = ReportSourceOf(id, items);
    source.file = file.c_str();
    source.oneLine = true;
    out.clear();
    cputype::WriteReportJson(source, AppendToString, &out);
    out += "\n";
}

std::string ReportText(const Identification& id, bool all) {
    return ReportText(id.processor, id.whole, id.items, id.snapshot, all);
}


}  // namespace tools
