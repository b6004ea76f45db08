#include "tools/item_presentation.h"

#include <algorithm>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace tools {
namespace {

// The timers of the clock measurement, in this platform's words. On Windows they are the multimedia
// timer, the tick count and the performance counter; on Linux all three read the monotonic clock,
// the first two in milliseconds and the third in nanoseconds.
#if defined(_WIN32)
#define CPUREPORT_MS_TIMER "multimedia timer"
#define CPUREPORT_TICK_TIMER "tick count"
#define CPUREPORT_FINE_TIMER "performance counter"
// The timer's long name would overflow the label column here.
#define CPUREPORT_QUICK_CLOCK "Clock, method 4: as method 3, no warm-up (MHz)"
#else
#define CPUREPORT_MS_TIMER "ms clock"
#define CPUREPORT_TICK_TIMER "ms clock"
#define CPUREPORT_FINE_TIMER "ns clock"
#define CPUREPORT_QUICK_CLOCK "Clock, method 4: 0.1 s by " CPUREPORT_FINE_TIMER ", no warm-up (MHz)"
#endif

// The groups of the classic section, in the order the report shows them. No vendor's processors are
// named Vendor::Unknown's: as a group's vendor it means every vendor.
const GroupRow kGroups[] = {
    {ItemGroup::Identification, "Identification", Vendor::Unknown},
    {ItemGroup::Clocks, "Clocks and multipliers", Vendor::Unknown},
    {ItemGroup::Signature, "Signature", Vendor::Unknown},
    {ItemGroup::ExtendedSignature, "Extended signature", Vendor::Unknown},
    {ItemGroup::Caches, "Caches", Vendor::Unknown},
    {ItemGroup::Revision, "Revision", Vendor::Unknown},
    {ItemGroup::Transmeta, "Transmeta", Vendor::Transmeta},
    {ItemGroup::Spare, "Spare texts", Vendor::Unknown},
};

// Every item of the query table: its group, its label in this platform's words and how its value is
// shown. Rows follow the query table's order; a test checks that every item has exactly one row.
const ItemPresentation kItemPresentation[] = {
    {INFO_CPU_NAME, ItemGroup::Identification, "Name with code name", Shown::AsItem},
    {INFO_BUS_DATA_RATE, ItemGroup::Identification, "Bus data rate", Shown::BusDataRate},
    {INFO_VENDOR_STRING, ItemGroup::Identification, "Vendor string", Shown::AsItem},
    {INFO_VENDOR_NAME, ItemGroup::Identification, "Vendor", Shown::AsItem},
    {INFO_BRAND_STRING, ItemGroup::Identification, "Brand string", Shown::AsItem},
    {INFO_SOCKET, ItemGroup::Identification, "Socket or package", Shown::AsItem},
    {INFO_PROCESSOR_TYPE, ItemGroup::Identification, "Processor type", Shown::AsItem},
    {INFO_SIGNATURE, ItemGroup::Identification, "Signature", Shown::HexText},
    {INFO_L2_SPEED, ItemGroup::Identification, "L2 speed", Shown::AsItem},
    {INFO_MODEL_NAME, ItemGroup::Identification, "Model name", Shown::AsItem},
    {INFO_CODE_NAME, ItemGroup::Identification, "Code name", Shown::AsItem},
    {INFO_PROCESSOR_NAME, ItemGroup::Identification, "Processor name", Shown::AsItem},
    {INFO_PROCESS_TECH, ItemGroup::Identification, "Process (micrometres)", Shown::AsItem},
    {INFO_SERIAL_NUMBER, ItemGroup::Identification, "Serial number", Shown::AsItem},
    {INFO_ARCHITECTURE, ItemGroup::Identification, "Architecture", Shown::AsItem},
    {INFO_CLOCK_METHOD, ItemGroup::Identification, "Timer of the last measurement", Shown::TimerName},
    {INFO_MODEL_NUMBER, ItemGroup::Identification, "Model number", Shown::AsItem},
    {INFO_REVISION, ItemGroup::Identification, "Core revision", Shown::AsItem},
    {INFO_SPARE_1, ItemGroup::Identification, "Spare text 1", Shown::AsItem},
    {INFO_CLOCK, ItemGroup::Clocks, "Core clock (MHz)", Shown::Clock},
    {INFO_BUS_CLOCK, ItemGroup::Clocks, "Bus clock (MHz)", Shown::FollowsClock},
    {INFO_FSB_CLOCK, ItemGroup::Clocks, "Front-side bus (MHz)", Shown::FollowsClock},
    {INFO_MULTIPLIER, ItemGroup::Clocks, "Multiplier", Shown::AsItem},
    {INFO_RATED_CLOCK, ItemGroup::Clocks, "Rated clock (MHz)", Shown::AsItem},
    {INFO_RATED_BUS_CLOCK, ItemGroup::Clocks, "Rated bus clock (MHz)", Shown::AsItem},
    {INFO_RATED_FSB_CLOCK, ItemGroup::Clocks, "Rated front-side bus (MHz)", Shown::AsItem},
    {INFO_L2_SPEED_RATIO, ItemGroup::Clocks, "L2 speed ratio", Shown::AsItem},
    {INFO_OVERCLOCK_PERCENT, ItemGroup::Clocks, "Overclock (%)", Shown::Overclock},
    {INFO_MAX_MULTIPLIER, ItemGroup::Clocks, "Maximum multiplier", Shown::AsItem},
    {INFO_MEASURE_CLOCK, ItemGroup::Clocks, "Clock, method 0: 0.5 s by " CPUREPORT_MS_TIMER " (MHz)", Shown::Clock},
    {INFO_UPDATE_MULTIPLIER, ItemGroup::Clocks, "Multiplier, read again", Shown::AsItem},
    {INFO_MEASURE_CLOCK_WT, ItemGroup::Clocks, "Clock, method 1: 1 s by " CPUREPORT_TICK_TIMER " (MHz)",
     Shown::Clock},
    {INFO_MEASURE_CLOCK_MMT, ItemGroup::Clocks, "Clock, method 2: 1 s by " CPUREPORT_MS_TIMER " (MHz)", Shown::Clock},
    {INFO_MEASURE_CLOCK_QPC, ItemGroup::Clocks, "Clock, method 3: 0.1 s by " CPUREPORT_FINE_TIMER " (MHz)",
     Shown::Clock},
    {INFO_MEASURE_CLOCK_QPC_QUICK, ItemGroup::Clocks, CPUREPORT_QUICK_CLOCK, Shown::Clock},
    {INFO_FAMILY, ItemGroup::Signature, "Family", Shown::AsItem},
    {INFO_MODEL, ItemGroup::Signature, "Model", Shown::AsItem},
    {INFO_STEPPING, ItemGroup::Signature, "Stepping", Shown::AsItem},
    {INFO_EXT_FAMILY, ItemGroup::Signature, "Extended family", Shown::AsItem},
    {INFO_EXT_MODEL, ItemGroup::Signature, "Extended model", Shown::AsItem},
    {INFO_BRAND_ID, ItemGroup::Signature, "Brand identifier", Shown::AsItem},
    {INFO_APIC_ID, ItemGroup::Signature, "Initial APIC id", Shown::AsItem},
    {INFO_TRANSMETA_INFO, ItemGroup::Transmeta, "Information", Shown::AsItem},
    {INFO_TRANSMETA_CURRENT_CLOCK, ItemGroup::Transmeta, "Current clock (MHz)", Shown::AsItem},
    {INFO_TRANSMETA_NOMINAL_CLOCK, ItemGroup::Transmeta, "Nominal clock (MHz)", Shown::AsItem},
    {INFO_TRANSMETA_VOLTAGE, ItemGroup::Transmeta, "Current voltage (mV)", Shown::AsItem},
    {INFO_TRANSMETA_LEVEL, ItemGroup::Transmeta, "Performance level (%)", Shown::AsItem},
    {INFO_TRANSMETA_GATE_DELAY, ItemGroup::Transmeta, "Gate delay (fs)", Shown::AsItem},
    {INFO_TRANSMETA_HW_REVISION, ItemGroup::Transmeta, "Hardware revision", Shown::AsItem},
    {INFO_TRANSMETA_SW_REVISION, ItemGroup::Transmeta, "Software revision", Shown::AsItem},
    {INFO_L1_CODE_ASSOC, ItemGroup::Caches, "L1 code ways", Shown::CacheText},
    {INFO_L1_CODE_LINE, ItemGroup::Caches, "L1 code line (bytes)", Shown::CacheText},
    {INFO_L1_DATA_ASSOC, ItemGroup::Caches, "L1 data ways", Shown::CacheText},
    {INFO_L1_DATA_LINE, ItemGroup::Caches, "L1 data line (bytes)", Shown::CacheText},
    {INFO_L2_ASSOC, ItemGroup::Caches, "L2 ways", Shown::CacheText},
    {INFO_L2_LINE, ItemGroup::Caches, "L2 line (bytes)", Shown::CacheText},
    {INFO_L3_ASSOC, ItemGroup::Caches, "L3 ways", Shown::CacheText},
    {INFO_L3_LINE, ItemGroup::Caches, "L3 line (bytes)", Shown::CacheText},
    {INFO_EXT_LEAF_BASE_FAMILY, ItemGroup::ExtendedSignature, "Extended-leaf base family", Shown::AsItem},
    {INFO_EXT_LEAF_BASE_MODEL, ItemGroup::ExtendedSignature, "Extended-leaf base model", Shown::AsItem},
    {INFO_EXT_LEAF_STEPPING, ItemGroup::ExtendedSignature, "Extended-leaf stepping", Shown::AsItem},
    {INFO_FULL_FAMILY, ItemGroup::ExtendedSignature, "Full family", Shown::AsItem},
    {INFO_FULL_MODEL, ItemGroup::ExtendedSignature, "Full model", Shown::AsItem},
    {INFO_EXT_LEAF_FAMILY, ItemGroup::ExtendedSignature, "Extended-leaf family", Shown::AsItem},
    {INFO_EXT_LEAF_MODEL, ItemGroup::ExtendedSignature, "Extended-leaf model", Shown::AsItem},
    {INFO_DIE_SIZE, ItemGroup::Revision, "Die size (mm2)", Shown::AsItem},
    {INFO_TRANSISTOR_COUNT, ItemGroup::Revision, "Transistors (millions)", Shown::AsItem},
    {INFO_AUX_FIGURE, ItemGroup::Revision, "Auxiliary figure", Shown::AsItem},
    {INFO_SPARE_2, ItemGroup::Spare, "Spare text 2", Shown::AsItem},
    {INFO_SPARE_3, ItemGroup::Spare, "Spare text 3", Shown::AsItem},
    {INFO_SPARE_4, ItemGroup::Spare, "Spare text 4", Shown::AsItem},
    {INFO_SPARE_5, ItemGroup::Spare, "Spare text 5", Shown::AsItem},
    {INFO_SPARE_6, ItemGroup::Spare, "Spare text 6", Shown::AsItem},
    {INFO_SPARE_7, ItemGroup::Spare, "Spare text 7", Shown::AsItem},
};

// Cache sizes of the record, which no item shows, in the Caches group after its items. The classic
// decoding takes L2 and L3 from leaf 0x80000006 on every vendor but Intel: there L3 is the whole
// package's (on a processor of two or more L3 caches, their sum), where the profile gives one cache.
// On Intel they come from the leaf-2 descriptors, one cache each, and those processors have one L3.
const RecordFigure kRecordFigures[] = {
    {ItemGroup::Caches, "L1 code size (KB)", &CCpuInfo::L1CodeSize, false},
    {ItemGroup::Caches, "Trace cache (K micro-ops)", &CCpuInfo::TraceCacheSize, true},
    {ItemGroup::Caches, "L1 data size (KB)", &CCpuInfo::L1DataSize, false},
    {ItemGroup::Caches, "L1 unified size (KB)", &CCpuInfo::L1UnifiedSize, true},
    {ItemGroup::Caches, "L2 size (KB)", &CCpuInfo::L2Size, false},
    {ItemGroup::Caches, "L3 size, package total (KB)", &CCpuInfo::L3Size, false},
};

// A short name the library writes, and what it means.
struct NameMeaning {
    const char* name;
    const char* meaning;
};

// The library's names of the measurement timers, and what they are here.
const NameMeaning kTimerNames[] = {
    {"WT", CPUREPORT_TICK_TIMER},
    {"MMT", CPUREPORT_MS_TIMER},
    {"QPC", CPUREPORT_FINE_TIMER},
};

// What each `--clock-option` code measures; the methods of the library's clock measurement.
// The library's names of the bus data rates, and what they mean.
const NameMeaning kBusDataRates[] = {
    {"QDR", "4 transfers per bus clock"},
    {"DDR", "2 transfers per bus clock"},
    {"SDR", "1 transfer per bus clock"},
    {"---", "no front-side bus"},
};

const char* const kClockOptionLines[] = {
    "0  cycles over 0.5 s timed by the " CPUREPORT_MS_TIMER " (the default, as cputype measures)",
    "1  cycles over 1 s timed by the " CPUREPORT_TICK_TIMER,
    "2  cycles over 1 s timed by the " CPUREPORT_MS_TIMER,
    "3  cycles over 0.1 s timed by the " CPUREPORT_FINE_TIMER,
    "4  cycles over 0.1 s timed by the " CPUREPORT_FINE_TIMER ", without the warm-up",
    "9  no measurement: the core clock is 0",
    "any other code measures as 1",
    "methods 0 to 3 first keep a processor that lowers its clock when idle busy for 1 s",
#if !defined(_WIN32)
    "the ms and ns clocks: the monotonic clock (CLOCK_MONOTONIC) in milliseconds and in nanoseconds",
#endif
};

template <typename T>
T FieldOf(const CCpuInfo& record, size_t offset) {
    T value;
    std::memcpy(&value, reinterpret_cast<const char*>(&record) + offset, sizeof value);
    return value;
}

// Without the blanks around it: fixed-point figures have a minimum width ("%4.1f" of 1.0 is " 1.0"), and
// some texts are composed with a leading blank (an AMD model number " 2600+").
std::string Trimmed(const char* text) {
    while (*text == ' ') ++text;
    std::string trimmed = text;
    while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
    return trimmed;
}

bool IsUnknownFigure(double value) { return !std::isfinite(value) || value < 0.0; }

ItemView Unknown(const char* why = nullptr) {
    ItemView view;
    view.unknown = true;
    view.shown = "unknown";
    if (why) view.shown.append(" (").append(why).append(")");
    return view;
}

ItemView Known(std::string shown) {
    ItemView view;
    view.empty = shown.empty();
    view.shown = std::move(shown);
    return view;
}

// Hexadecimal digits with their marker, and the decimal value beside numbers from 10 up.
// "QPC (ns clock)": the name with its meaning; a name the table does not know stays as it is.
template <size_t N>
std::string Explained(const NameMeaning (&names)[N], const char* text) {
    for (const NameMeaning& entry : names)
        if (std::strcmp(entry.name, text) == 0) return std::string(text) + " (" + entry.meaning + ")";
    return text;
}

ItemView HexNumber(const char* text, int32_t value) {
    if (value < 0) return Unknown();
    std::string shown = std::string("0x") + text;
    if (value >= 10) shown += " (" + std::to_string(value) + ")";
    return Known(shown);
}

constexpr char kNoClock[] = "the file records no clock";

ItemView AsItem(const InfoItemRow& row, const char* text, const CCpuInfo& record) {
    switch (row.action) {
        case InfoAction::Copy:
            return Known(Trimmed(text));
        case InfoAction::Fixed2:
        case InfoAction::Fixed1:
        case InfoAction::Remeasure:
        case InfoAction::UpdateMultiplier:
            if (IsUnknownFigure(FieldOf<double>(record, row.fieldOffset))) return Unknown();
            return Known(Trimmed(text));
        case InfoAction::Hex:
        case InfoAction::Hex2:
            return HexNumber(text, FieldOf<int32_t>(record, row.fieldOffset));
        case InfoAction::DecimalIfKnown:
            // The library leaves the text empty while the count is unknown.
            if (FieldOf<int32_t>(record, row.fieldOffset) < 0) {
                ItemView view = Unknown();
                view.empty = true;
                return view;
            }
            return Known(text);
    }
    return Known(text);
}

}  // namespace

// The rows are in the query table's order, which ascends by code: a binary search finds the row.
const ItemPresentation* FindPresentation(int32_t code) {
    const ItemPresentation* end = kItemPresentation + std::size(kItemPresentation);
    const ItemPresentation* row = std::lower_bound(kItemPresentation, end, code,
                                                   [](const ItemPresentation& r, int32_t c) { return r.code < c; });
    return row != end && row->code == code ? row : nullptr;
}

const char* ItemLabel(int32_t code) {
    const ItemPresentation* row = FindPresentation(code);
    return row ? row->label : nullptr;
}

Span<ItemPresentation> ItemPresentations() { return {kItemPresentation, std::size(kItemPresentation)}; }

Span<GroupRow> Groups() { return {kGroups, std::size(kGroups)}; }

Span<RecordFigure> RecordFigures() { return {kRecordFigures, std::size(kRecordFigures)}; }

ItemView PresentItem(const InfoItemRow& row, const char* text, const CCpuInfo& record, const ReportContext& context) {
    const ItemPresentation* presentation = FindPresentation(row.code);
    switch (presentation ? presentation->shown : Shown::AsItem) {
        case Shown::AsItem:
            break;
        case Shown::HexText:
            return Known(*text ? std::string("0x") + text : std::string());
        case Shown::CacheText:
            if (*text == '\0' || std::strcmp(text, "-1") == 0) return Unknown();
            return Known(text);
        case Shown::Clock: {
            ItemView view = AsItem(row, text, record);
            if (!view.unknown && !context.clockRecorded)
                view.shown.append(" (from the simulated counter: ").append(kNoClock).append(")");
            return view;
        }
        case Shown::FollowsClock:
            if (!context.clockRecorded) return Unknown(kNoClock);
            break;
        case Shown::Overclock:
            if (!context.clockRecorded) return Unknown(kNoClock);
            // Without both clocks the figure is the record's -100 % placeholder or meaningless.
            if (IsUnknownFigure(record.RatedClock) || record.RatedClock == 0.0 || IsUnknownFigure(record.EffectiveClock))
                return Unknown();
            return Known(Trimmed(text));
        case Shown::TimerName:
            return Known(Explained(kTimerNames, text));
        case Shown::BusDataRate:
            return Known(Explained(kBusDataRates, text));
    }
    return AsItem(row, text, record);
}

ItemView PresentFigure(const RecordFigure& figure, const CCpuInfo& record) {
    const int32_t value = record.*figure.field;
    if (value < 0) {
        ItemView view = Unknown();
        view.empty = figure.emptyWhenUnknown;
        return view;
    }
    return Known(std::to_string(value));
}

std::string ClockOptionHelp(const char* indent) {
    std::string out;
    for (const char* line : kClockOptionLines) out += std::string(indent) + line + "\n";
    return out;
}

}  // namespace tools
