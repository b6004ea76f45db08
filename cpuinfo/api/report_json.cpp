// The report's JSON written by the library: the information items, the record's fields, the processor
// profile with the whole machine, the items' labels and the unknown items.
#include "cpuinfo/api/report_json.h"

#include <cstdio>

#include "cpuinfo/api/json_writer.h"
#include "cpuinfo/leaves/field_table.h"
#include "cpuinfo/profile/features.h"
#include "cpuinfo/rule_tables.h"

namespace cputype {

namespace report {

using profile::Cache;
using profile::kUnknown;
using profile::ProcessorProfile;

// Makes a value with no data. Only the word shown in its place is set; the kind stays as Value
// sets it by default.
Value Absent(const char* word) {
    Value v;
    v.absent = word;
    return v;
}

namespace {

// Both a null pointer and an empty text give an absent value carrying absentWord.
Value TextOf(const char* text, const char* absentWord = "unknown") {
    if (!text || !text[0]) return Absent(absentWord);
    Value v;
    v.kind = Value::Kind::Text;
    v.text = text;
    return v;
}

Value HexOf(int32_t number) {
    // The unknown marker stays absent. Every other number becomes Hex, which ValueJson writes in
    // decimal, the same as Number.
    Value v = NumberOf(number);
    if (v.kind == Value::Kind::Number) v.kind = Value::Kind::Hex;
    return v;
}

Value FlagOf(bool flag) {
    Value v;
    v.kind = Value::Kind::Flag;
    v.flag = flag;
    return v;
}

// A clock the processor does not state is absent with the words "not stated".
Value Mhz(int32_t value) { return NumberOf(value, "not stated"); }

void ValueJson(const Value& v, JsonWriter& w) {
    switch (v.kind) {
        // Each case returns the writer's void call, so the switch ends after the one write that
        // matches the kind.
        case Value::Kind::Absent: return w.Raw("null");
        case Value::Kind::Text: return w.Text(v.text);
        case Value::Kind::Number:
        case Value::Kind::Hex: return w.Signed(v.number);
        case Value::Kind::Real: return w.Real(v.real);
        case Value::Kind::Flag: return w.Flag(v.flag);
    }
}

// A figure whose unknown marker is the profile's.
void StatedJson(JsonWriter& w, int64_t value) { w.Stated(value, kUnknown); }

// The names of the features of the set, in the feature table's order; listed: only the rows the report lists.
void FeatureNamesJson(const profile::FeatureSet& features, bool listed, JsonWriter& w) {
    w.Raw("[");
    bool first = true;
    // With listed the loop stops at kListedFeatureCount, the rows the report lists. Otherwise it
    // covers the whole feature table.
    for (size_t i = 0; i < (listed ? profile::kListedFeatureCount : profile::kFeatureCount); ++i) {
        if (!features.Has(i)) continue;
        if (!first) w.Raw(", ");
        first = false;
        w.Text(profile::kFeatureBits[i].name);
    }
    w.Raw("]");
}

// A list of names: ["a", "b"].
void NamesJson(const char* const* names, size_t count, JsonWriter& w) {
    w.Raw("[");
    for (size_t i = 0; i < count; ++i) {
        if (i) w.Raw(", ");
        w.Text(names[i] ? names[i] : "");
    }
    w.Raw("]");
}

// {"microarchitecture": ..., "codename": ... (the object left open).
void NamesObject(JsonWriter& w, const char* microarchitecture, const char* codeName) {
    w.Raw("{\"microarchitecture\": ");
    w.TextOrNull(microarchitecture);
    w.Raw(", \"codename\": ");
    w.TextOrNull(codeName);
}

void PresentedJson(const ProcessorProfile& p, JsonWriter& w, size_t) {
    // The indent is unused because the object fits on one line.
    if (!p.presentedKnown) return w.Raw("null");
    NamesObject(w, p.presentedMicroarchitecture, p.presentedCodeName);
    w.Raw("}");
}

void ImpliedJson(const ProcessorProfile& p, JsonWriter& w, size_t) {
    // An implied name is written only when the presented names are known as well.
    if (!p.presentedKnown || !p.impliedMicroarchitecture) return w.Raw("null");
    NamesObject(w, p.impliedMicroarchitecture, p.impliedCodeName);
    w.Raw(", \"or_later\": true, \"evidence\": ");
    // The evidence uses the whole feature table, listed = false, so it can name features that the
    // "features" list leaves out.
    FeatureNamesJson(p.evidence, false, w);
    w.Raw("}");
}

void EmulatorJson(const ProcessorProfile& p, JsonWriter& w, size_t) {
    if (!p.emulated) return w.Raw("null");
    // An emulator with an empty name is still written as a text, "unidentified".
    w.Text(p.emulator[0] ? p.emulator : "unidentified");
}

void AddressJson(const ProcessorProfile& p, JsonWriter& w, size_t) {
    w.Raw("{\"physical\": ");
    StatedJson(w, p.addressBits.physical);
    w.Raw(", \"linear\": ");
    StatedJson(w, p.addressBits.linear);
    w.Raw(", \"guest_physical\": ");
    StatedJson(w, p.addressBits.guestPhysical);
    w.Raw("}");
}

void TlbsJson(const ProcessorProfile& p, JsonWriter& w, size_t indent) {
    static const char* const kPageNames[] = {"4K", "2M", "4M", "1G"};
    w.Raw("[");
    for (size_t i = 0; i < p.tlbCount; ++i) {
        const profile::Tlb& t = p.tlbs[i];
        if (i) w.Raw(",");
        w.Break(indent + 2);
        w.Raw("{\"level\": ");
        w.Unsigned(t.level);
        w.Raw(", \"type\": ");
        w.Text(profile::TlbKindName(t.kind));
        w.Raw(", \"pages\": [");
        bool first = true;
        // Bits 0 to 3 of t.pages pick from kPageNames. A mask of 0b0101 gives ["4K", "4M"], and
        // higher bits are not looked at.
        for (unsigned bit = 0; bit < 4; ++bit) {
            if (((static_cast<unsigned>(t.pages) >> bit) & 1u) == 0) continue;
            if (!first) w.Raw(", ");
            first = false;
            w.Text(kPageNames[bit]);
        }
        w.Raw("], \"entries\": ");
        StatedJson(w, t.entries);
        w.Raw(", \"ways\": ");
        StatedJson(w, t.ways);
        w.Raw("}");
    }
    // The closing bracket gets its own line only when at least one TLB was written.
    if (p.tlbCount) w.Break(indent);
    w.Raw("]");
}

void XsaveJson(const ProcessorProfile& p, JsonWriter& w, size_t indent) {
    if (!p.xsave.present) return w.Raw("null");
    w.Raw("{\"max_bytes\": ");
    w.Unsigned(p.xsave.maxBytes);
    w.Raw(", \"components\": [");
    for (size_t i = 0; i < p.xsave.componentCount; ++i) {
        const profile::XsaveComponent& c = p.xsave.components[i];
        if (i) w.Raw(",");
        w.Break(indent + 4);
        w.Raw("{\"index\": ");
        w.Unsigned(c.index);
        w.Raw(", \"name\": ");
        // An index with no name is written as "component N", so every component still has a text.
        const char* name = XsaveComponentName(c.index);
        if (name) {
            w.Text(name);
        } else {
            char text[24];
            std::snprintf(text, sizeof text, "component %u", static_cast<unsigned>(c.index));
            w.Text(text);
        }
        w.Raw(", \"bytes\": ");
        w.Unsigned(c.bytes);
        w.Raw(", \"offset\": ");
        StatedJson(w, c.offset);
        w.Raw(", \"supervisor\": ");
        w.Flag(c.supervisor);
        w.Raw("}");
    }
    // Components sit at indent + 4 inside the object opened at indent + 2, and the bracket closes
    // at indent + 2.
    if (p.xsave.componentCount) w.Break(indent + 2);
    w.Raw("]}");
}

// A rate in kHz; 0 is not stated.
void KhzJson(JsonWriter& w, uint32_t khz) {
    if (khz == 0)
        w.Raw("null");
    else
        w.Unsigned(khz > 0x7FFFFFFFu ? 0x7FFFFFFFu : khz);
}

void HypervisorJson(const ProcessorProfile& p, JsonWriter& w, size_t) {
    if (!p.underHypervisor) return w.Raw("null");
    const profile::HypervisorLeaves& h = p.hypervisorLeaves;
    w.Raw("{\"vendor\": ");
    w.TextOrNull(p.hypervisor);
    w.Raw(", \"signature\": ");
    w.TextOrNull(h.signature);
    w.Raw(", \"version\": ");
    w.TextOrNull(h.version);
    w.Raw(", \"features\": ");
    NamesJson(h.features, h.featureCount, w);
    w.Raw(", \"tsc_khz\": ");
    KhzJson(w, h.tscKhz);
    w.Raw(", \"bus_khz\": ");
    KhzJson(w, h.busKhz);
    w.Raw("}");
}

void MissingJson(const ProcessorProfile& p, JsonWriter& w, size_t) { NamesJson(p.isa.missing, p.isa.missingCount, w); }

void StateJson(const ProcessorProfile& p, JsonWriter& w, size_t) {
    const char* source = profile::StateSourceName(p.enabledState.source);
    w.Raw("{\"source\": ");
    w.TextOrNull(source);
    w.Raw(", \"xcr0\": ");
    // XCR0 is written as a hex text, for example "0x7", and only when the enabled state has a
    // named source. Otherwise it is null.
    if (source) {
        char text[24];
        std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(p.enabledState.xcr0));
        w.Text(text);
    } else {
        w.Raw("null");
    }
    w.Raw("}");
}

void MarchJson(const ProcessorProfile& p, JsonWriter& w, size_t) {
    w.Raw("{");
    for (size_t c = 0; c < profile::kCompilerCount; ++c) {
        const profile::Compiler compiler = static_cast<profile::Compiler>(c);
        const profile::CompilerTarget* target = p.march[c];
        if (c) w.Raw(", ");
        w.Raw("\"");
        w.Raw(profile::CompilerKey(compiler));
        w.Raw("\": ");
        // A compiler with no target gets null, and the loop moves on to the next key.
        if (!target) {
            w.Raw("null");
            continue;
        }
        char target_text[96];
        // A name longer than the 96-byte buffer is cut short by snprintf.
        std::snprintf(target_text, sizeof target_text, "-march=%s", target->name);
        w.Raw("{\"target\": ");
        w.Text(target_text);
        char text[40];  // a release, as the text report words it
        // One buffer serves both releases in turn. "since" is always a text, and an empty "until"
        // is written as null.
        profile::FormatSince(*target, compiler, text, sizeof text);
        w.Raw(", \"since\": ");
        w.Text(text);
        profile::FormatUntil(*target, compiler, text, sizeof text);
        w.Raw(", \"until\": ");
        w.TextOrNull(text);
        w.Raw("}");
    }
    w.Raw("}");
}

// The size of a cache; 0 is a geometry no cache can have.
Value CacheSize(const Cache& c) { return c.sizeKib == 0 ? Absent() : NumberOf(static_cast<int32_t>(c.sizeKib)); }

// The JSON reads only the key and value of each row. Row order gives the key order inside each
// cache object.
const CacheField kCacheFields[] = {
    {"level", [](const Cache& c) { return NumberOf(c.level); }, nullptr, nullptr},
    {"type", [](const Cache& c) { return TextOf(profile::CacheKindName(c.kind)); }, nullptr, nullptr},
    {"size_kib", CacheSize, "", ""},
    {"ways", [](const Cache& c) { return NumberOf(c.ways); }, "", "-way"},
    {"line", [](const Cache& c) { return NumberOf(c.lineBytes); }, "", "-byte lines"},
    {"shared_by", [](const Cache& c) { return NumberOf(c.sharedBy); }, "shared by ", ""},
};

// Each line's first field supplies the JSON key. Shape decides how its value is written: Fields
// lists each keyed field in order, and Custom calls the function in the last column. Table order
// is the key order of the "processor" object.
const Line kLines[] = {
    {"Vendor", Shape::Fields, {{"vendor", [](const ProcessorProfile& p) { return TextOf(p.vendor); }}}, "", nullptr},
    {"Vendor string", Shape::Fields,
     {{"vendor_string", [](const ProcessorProfile& p) { return TextOf(p.vendorString); }}}, "", nullptr},
    {"Brand", Shape::Fields, {{"brand", [](const ProcessorProfile& p) { return TextOf(p.brand); }}}, "", nullptr},
    {"Family, model, stepping", Shape::Fields,
     {{"family", [](const ProcessorProfile& p) { return HexOf(p.family); }},
      {"model", [](const ProcessorProfile& p) { return HexOf(p.model); }},
      {"stepping", [](const ProcessorProfile& p) { return NumberOf(p.stepping); }}},
     ", ", nullptr},
    // The text report shows an emulated processor's and a guest's names in words of their own.
    {"Microarchitecture", Shape::Fields,
     {{"microarchitecture", [](const ProcessorProfile& p) { return TextOf(p.microarchitecture); }}}, "", nullptr},
    {"Code name", Shape::Fields, {{"codename", [](const ProcessorProfile& p) { return TextOf(p.codeName); }}}, "",
     nullptr},
    // Under a hypervisor whose model is older than the features, and for an emulated processor.
    {"", Shape::Custom, {{"presented", nullptr}}, "", PresentedJson},
    {"", Shape::Custom, {{"implied", nullptr}}, "", ImpliedJson},
    {"", Shape::Custom, {{"emulator", nullptr}}, "", EmulatorJson},
    {"Process", Shape::Fields, {{"process", [](const ProcessorProfile& p) { return TextOf(p.process); }}}, "", nullptr},
    {"Socket or package", Shape::Fields, {{"socket", [](const ProcessorProfile& p) { return TextOf(p.socket); }}}, "",
     nullptr},
    {"Revision", Shape::Fields, {{"revision", [](const ProcessorProfile& p) { return TextOf(p.revision); }}}, "",
     nullptr},
    {"Packages", Shape::Fields, {{"packages", [](const ProcessorProfile& p) { return NumberOf(p.packages); }}}, "",
     nullptr},
    {"Cores per package", Shape::Fields, {{"cores", [](const ProcessorProfile& p) { return NumberOf(p.cores); }}}, "",
     nullptr},
    {"Threads per package", Shape::Fields,
     {{"threads", [](const ProcessorProfile& p) { return NumberOf(p.threads); }}}, "", nullptr},
    {"Threads per core", Shape::Fields,
     {{"threads_per_core", [](const ProcessorProfile& p) { return NumberOf(p.threadsPerCore); }}}, "", nullptr},
    // Cores of more than one kind: one processor's CPUID cannot count them, so cores are unknown.
    {"Hybrid (cores of two kinds)", Shape::Fields, {{"hybrid", [](const ProcessorProfile& p) { return FlagOf(p.hybrid); }}},
     "", nullptr},
    {"", Shape::Caches, {{"caches", nullptr}}, "", nullptr},
    {"", Shape::Custom, {{"address_bits", nullptr}}, "", AddressJson},
    {"", Shape::Custom, {{"tlbs", nullptr}}, "", TlbsJson},
    {"", Shape::Custom, {{"xsave", nullptr}}, "", XsaveJson},
    {"Features", Shape::Features, {{"features", nullptr}}, "", nullptr},
    {"Base / maximum / bus clock (MHz)", Shape::Fields,
     {{"base_mhz", [](const ProcessorProfile& p) { return Mhz(p.baseMhz); }},
      {"max_mhz", [](const ProcessorProfile& p) { return Mhz(p.maxMhz); }},
      {"bus_mhz", [](const ProcessorProfile& p) { return Mhz(p.busMhz); }}},
     " / ", nullptr},
    {"Time-stamp counter (MHz)", Shape::Fields,
     {{"counter_mhz",
       [](const ProcessorProfile& p) {
           // A clock that is not positive, NaN included, is absent. Any other is kept as a Real,
           // which JSON writes with three decimals.
           if (!(p.counterMhz > 0)) return Absent("not stated");
           Value v;
           v.kind = Value::Kind::Real;
           v.real = p.counterMhz;
           return v;
       }}},
     "", nullptr},
    {"", Shape::Custom, {{"hypervisor", nullptr}}, "", HypervisorJson},
    {"x86-64 level", Shape::Fields,
     {{"isa_level",
       [](const ProcessorProfile& p) {
           const char* level = profile::IsaLevelName(p.isa.level);
           // A processor with no x86-64 level is absent with the words "none (no long mode)".
           return level ? TextOf(level) : Absent("none (no long mode)");
       }}},
     "", nullptr},
    {"", Shape::Custom, {{"isa_missing", nullptr}}, "", MissingJson},
    {"", Shape::Custom, {{"isa_state", nullptr}}, "", StateJson},
    {"", Shape::Custom, {{"march", nullptr}}, "", MarchJson},
};

}  // namespace

Value NumberOf(int32_t number, const char* absentWord) {
    // The unknown marker gives an absent value carrying absentWord. Every other value, negative
    // too, is a Number.
    if (number == kUnknown) return Absent(absentWord);
    Value v;
    v.kind = Value::Kind::Number;
    v.number = number;
    return v;
}

const char* XsaveComponentName(uint8_t index) { return leaves::NameOf(&leaves::kXsaveComponents, index); }

// The count is the table's element count, worked out at compile time.
Items<Line> ProfileLines() { return {kLines, sizeof kLines / sizeof kLines[0]}; }
Items<CacheField> CacheFields() { return {kCacheFields, sizeof kCacheFields / sizeof kCacheFields[0]}; }

}  // namespace report

namespace {

using profile::kUnknown;
using profile::ProcessorProfile;
using report::Line;
using report::Shape;

bool KeyIs(const Line& line, const char* key) {
    // Only the first field is compared. A line whose first key is null never matches.
    return line.fields[0].key && std::strcmp(line.fields[0].key, key) == 0;
}

// The counts the whole machine answers for the machine rather than for one processor's package.
bool CountOfOnePackage(const Line& line) {
    return KeyIs(line, "cores") || KeyIs(line, "threads") || KeyIs(line, "threads_per_core") || KeyIs(line, "hybrid");
}

void KindJson(JsonWriter& w, topology::CoreType type) { w.TextOrNull(topology::CoreTypeName(type)); }

// A count of the machine with every logical processor read.
void MachineCountJson(const topology::Topology& t, const Line& line, JsonWriter& w) {
    // Each count comes from the topology of the processors read, not from one processor's leaves.
    if (KeyIs(line, "packages")) return report::ValueJson(report::NumberOf(t.packages), w);
    if (KeyIs(line, "cores")) return report::ValueJson(report::NumberOf(t.cores), w);
    if (KeyIs(line, "threads")) return report::ValueJson(report::NumberOf(t.threads), w);
    if (KeyIs(line, "hybrid")) return w.Flag(t.hybrid);
    // Threads per core: where every core has as many.
    int32_t perCore = kUnknown;
    // A kind scores its threads per core when its minimum and maximum agree, and -2 when they do
    // not. Kinds that all score 2 give 2. Kinds of 2 and 1, or one kind with a -2, give -2, which
    // is written as unknown.
    for (size_t k = 0; k < t.coreTypeCount; ++k) {
        const topology::CoreTypeSummary& kind = t.coreTypes[k];
        const int32_t each = kind.minThreadsPerCore == kind.maxThreadsPerCore ? static_cast<int32_t>(kind.maxThreadsPerCore) : -2;
        // The first kind sets perCore. After that, any kind that differs leaves -2, and -2 stays
        // once set.
        perCore = k == 0 ? each : (perCore == each ? perCore : -2);
    }
    report::ValueJson(report::NumberOf(perCore < 0 ? kUnknown : perCore), w);
}

void TopologyJson(const ProcessorProfile& p, const ReportMachine& m, size_t indent, JsonWriter& w) {
    const topology::Topology& t = *m.topology;
    const bool entire = t.wholeMachine;
    // When only one processor was read, packages, dies and modules are unknown. Cores come from
    // the profile unless it is hybrid, and threads come from the profile.
    TopologyCountsJson(w, entire, entire ? t.packages : kUnknown, entire ? t.dies : kUnknown,
                       entire ? t.modules : kUnknown, entire ? t.cores : (p.hybrid ? kUnknown : p.cores),
                       entire ? t.threads : p.threads);
    w.Raw(",");
    w.Break(indent + 1);
    w.Raw("\"core_types\": [");
    for (size_t k = 0; k < t.coreTypeCount; ++k) {
        const topology::CoreTypeSummary& kind = t.coreTypes[k];
        if (k) w.Raw(",");
        w.Break(indent + 3);
        w.Raw("{\"type\": ");
        KindJson(w, kind.type);
        w.Raw(", \"microarchitecture\": ");
        // The microarchitecture is a fixed array, so it is read up to its terminator or its size,
        // whichever comes first.
        if (kind.microarchitecture[0])
            w.Text(kind.microarchitecture, sizeof kind.microarchitecture);
        else
            w.Raw("null");
        w.Raw(", \"cores\": ");
        // Per-kind counts are kUnknown, and so null, unless the whole machine was read.
        w.Number(entire ? static_cast<int64_t>(kind.cores) : kUnknown);
        w.Raw(", \"threads\": ");
        w.Number(entire ? static_cast<int64_t>(kind.threads) : kUnknown);
        w.Raw("}");
    }
    if (t.coreTypeCount) w.Break(indent + 1);
    w.Raw("],");
    w.Break(indent + 1);
    // ProfileJson calls this only when both the topology and the capture are set.
    const topology::CaptureResult& c = *m.capture;
    w.Raw("\"logical_processors_enumerated\": ");
    w.Unsigned(c.enumerated);
    w.Raw(", \"logical_processors_read\": ");
    w.Unsigned(c.read);
    w.Raw(", \"system_processors\": ");
    w.Number(m.systemProcessors);
    w.Raw(", \"stated_per_package\": ");
    w.Number(m.statedPerPackage);
    w.Raw(", \"counted_from\": ");
    // This names where the counts above came from.
    w.Text(entire ? "processors read" : "one processor's leaves");
    w.Raw("}");
}

// The whole machine's caches, each with its instances, kind of core and the processors it serves.
void MachineCachesJson(const topology::Topology& t, size_t indent, JsonWriter& w) {
    w.Raw("[");
    for (size_t g = 0; g < t.cacheCount; ++g) {
        const topology::CacheGroup& group = t.caches[g];
        const profile::Cache& c = group.cache;
        if (g) w.Raw(",");
        w.Break(indent + 2);
        w.Raw("{");
        CacheGeometryJson(w, c.level, profile::CacheKindName(c.kind), c.sizeKib, c.ways, c.lineBytes, c.sharedBy);
        w.Raw(", \"instances\": ");
        w.Unsigned(group.instances);
        w.Raw(", \"core_type\": ");
        KindJson(w, group.coreType);
        w.Raw(", \"processors\": [");
        // A rangeCount above kMaxRanges is held at kMaxRanges, so at most that many ranges are
        // written.
        for (size_t r = 0; r < group.rangeCount && r < topology::CacheGroup::kMaxRanges; ++r) {
            w.Raw(r ? ", [" : "[");
            w.Unsigned(group.ranges[r].first);
            w.Raw(", ");
            w.Unsigned(group.ranges[r].last);
            w.Raw("]");
        }
        w.Raw("]}");
    }
    if (t.cacheCount) w.Break(indent);
    w.Raw("]");
}

// One processor's caches; `more` is written at the end of each cache's object.
void ProfileCachesJson(const ProcessorProfile& p, size_t indent, const char* more, JsonWriter& w) {
    w.Raw("[");
    for (size_t i = 0; i < p.cacheCount; ++i) {
        if (i) w.Raw(",");
        w.Break(indent + 2);
        w.Raw("{");
        bool first = true;
        for (const report::CacheField& field : report::CacheFields()) {
            w.Raw(first ? "\"" : ", \"");
            first = false;
            w.Raw(field.key);
            w.Raw("\": ");
            report::ValueJson(field.value(p.caches[i]), w);
        }
        w.Raw(more);
        w.Raw("}");
    }
    if (p.cacheCount) w.Break(indent);
    w.Raw("]");
}

void LogicalProcessorsJson(const ReportMachine& m, size_t indent, JsonWriter& w) {
    w.Raw("[");
    for (size_t i = 0; i < m.rowCount; ++i) {
        const topology::LogicalProcessorRow& row = m.rows[i];
        // A row that was not identified, or a value of kNone, is written as null and not as a
        // number.
        auto number = [&](uint32_t value) {
            if (row.identified && value != topology::kNone)
                w.Unsigned(value);
            else
                w.Raw("null");
        };
        if (i) w.Raw(",");
        w.Break(indent + 2);
        w.Raw("{\"group\": ");
        // m.ids is indexed alongside m.rows, so both hold at least rowCount entries.
        w.Unsigned(m.ids[i].group);
        w.Raw(", \"number\": ");
        w.Unsigned(m.ids[i].number);
        w.Raw(", \"apic_id\": ");
        number(row.apicId);
        w.Raw(", \"package\": ");
        number(row.package);
        w.Raw(", \"die\": ");
        number(row.die);
        w.Raw(", \"module\": ");
        number(row.module);
        w.Raw(", \"core\": ");
        number(row.core);
        w.Raw(", \"thread\": ");
        number(row.thread);
        w.Raw(", \"core_type\": ");
        KindJson(w, row.coreType);
        w.Raw("}");
    }
    if (m.rowCount) w.Break(indent);
    w.Raw("]");
}

// The "processor" object.
void ProfileJson(const ProcessorProfile& p, const ReportMachine* machine, size_t indent, JsonWriter& w) {
    // The machine is used only when it has a capture and a topology that was built.
    const bool withMachine = machine && machine->topology && machine->capture && machine->topology->built;
    // The counts and caches are the machine's only when every processor was read.
    const bool entire = withMachine && machine->topology->wholeMachine;
    const size_t inner = indent + 2;
    bool first = true;
    // The first key opens the object and each later key is preceded by a comma, so the brace is
    // written once.
    auto key = [&](const char* name) {
        w.Raw(first ? "{" : ",");
        first = false;
        w.Break(inner);
        w.Raw("\"");
        w.Raw(name);
        w.Raw("\": ");
    };
    for (const Line& line : report::ProfileLines()) {
        // With every logical processor read, the counts are the machine's, and the caches the machine's
        // with their instances; "topology" follows the counts.
        if (entire && (KeyIs(line, "packages") || CountOfOnePackage(line))) {
            key(line.fields[0].key);
            MachineCountJson(*machine->topology, line, w);
            if (KeyIs(line, "hybrid")) {
                key("topology");
                TopologyJson(p, *machine, inner, w);
            }
            continue;
        }
        // With a machine that was not read in full, "hybrid" keeps the profile's value but is
        // still followed by "topology".
        if (withMachine && !entire && KeyIs(line, "hybrid")) {
            key("hybrid");
            report::ValueJson(line.fields[0].value(p), w);
            key("topology");
            TopologyJson(p, *machine, inner, w);
            continue;
        }
        switch (line.shape) {
            case Shape::Fields:
                for (const report::ProfileField& field : line.fields) {
                    // A line's fields end at the first field without a key.
                    if (!field.key) break;
                    key(field.key);
                    report::ValueJson(field.value(p), w);
                }
                break;
            case Shape::Caches:
                key(line.fields[0].key);
                // A dump of one logical processor: its caches, whose instances and kinds of core are unknown.
                if (entire)
                    MachineCachesJson(*machine->topology, inner, w);
                else
                    ProfileCachesJson(p, inner, withMachine ? ", \"instances\": null, \"core_type\": null" : "", w);
                break;
            case Shape::Features:
                key(line.fields[0].key);
                report::FeatureNamesJson(p.features, true, w);
                break;
            case Shape::Custom:
                key(line.fields[0].key);
                line.json(p, w, inner);
                break;
        }
    }
    // The list of logical processors comes after every line of the profile, as the last key.
    if (withMachine) {
        key("logical_processors");
        LogicalProcessorsJson(*machine, inner, w);
    }
    // A profile that wrote no key still opens its object here, so the output is an empty object.
    if (first) w.Raw("{");
    w.Break(indent);
    w.Raw("}");
}

// "0x1001": an item code as the report's keys spell it.
void ItemKey(const InfoItemRow& row, JsonWriter& w) {
    // Writes at least four hex digits and at most eight. 0x1001 gives "0x1001", 0x5 gives
    // "0x0005", and 0x12345 gives "0x12345".
    static constexpr char kHex[] = "0123456789ABCDEF";
    const uint32_t code = static_cast<uint32_t>(row.code);
    char key[16];
    size_t n = 0;
    key[n++] = '"';
    key[n++] = '0';
    key[n++] = 'x';
    int digits = 4;
    while (digits < 8 && (code >> (4 * digits)) != 0) ++digits;
    for (int d = digits - 1; d >= 0; --d) key[n++] = kHex[(code >> (4 * d)) & 0xF];
    key[n++] = '"';
    w.Raw(key, n);
}

void FieldsJson(const CCpuInfo& r, JsonWriter& w) {
    bool first = true;
    // The key in quotes: "\"name\": ".
    auto key = [&](const char* quoted, size_t length) {
        w.Raw(first ? "{" : ",");
        first = false;
        w.Break(4);
        w.Raw(quoted, length);
    };
// String-literal concatenation builds "\"name\": ". sizeof counts the terminator, hence the - 1.
#define JSON_KEY(name) key("\"" #name "\": ", sizeof("\"" #name "\": ") - 1)
// Each record field expands through the macro that matches its type. The comma joins the key call
// and the value call into one statement.
#define JSON_I32(name, init) JSON_KEY(name), w.Signed(static_cast<int32_t>(r.name));
#define JSON_U32(name, init) JSON_KEY(name), w.Unsigned(r.name);
#define JSON_F64(name, init) JSON_KEY(name), w.Exact(r.name);
// Text fields are fixed arrays, read up to their terminator or their size.
#define JSON_TEXT(name, size) JSON_KEY(name), w.Text(r.name, sizeof r.name);
    CPUINFO_RECORD_FIELDS(JSON_I32, JSON_U32, JSON_F64, JSON_TEXT)
#undef JSON_I32
#undef JSON_U32
#undef JSON_F64
#undef JSON_TEXT
#undef JSON_KEY
    if (first) w.Raw("{");
    w.Break(2);
    w.Raw("}");
}

void Write(const ReportSource& s, JsonWriter& w) {
    w.Raw("{");
    // The "file" key is written only when a file name is given. It stays on the opening line.
    if (s.file) {
        w.Raw("\"file\": ");
        w.Text(s.file);
        w.Raw(", ");
    }
    w.Break(2);
    w.Raw("\"items\": {");
    // Each item is written under its hex code, in source order. A null text is written as "".
    for (size_t i = 0; i < s.itemCount; ++i) {
        if (i) w.Raw(",");
        w.Break(4);
        ItemKey(*s.items[i].row, w);
        w.Raw(": ");
        w.Text(s.items[i].text ? s.items[i].text : "");
    }
    w.Break(2);
    w.Raw("},");
    w.Break(2);
    w.Raw("\"fields\": ");
    if (s.record)
        FieldsJson(*s.record, w);
    else
        w.Raw("null");
    w.Raw(",");
    w.Break(2);
    w.Raw("\"processor\": ");
    if (s.processor)
        ProfileJson(*s.processor, &s.machine, 2, w);
    else
        w.Raw("null");
    w.Raw(",");
    w.Break(2);
    w.Raw("\"labels\": {");
    for (size_t i = 0; i < s.itemCount; ++i) {
        const InfoItemRow& row = *s.items[i].row;
        // A label supplied by the caller wins over the row's own name. Without a label function,
        // the row name is used.
        const char* label = s.label ? s.label(row.code) : nullptr;
        if (i) w.Raw(",");
        w.Break(4);
        ItemKey(row, w);
        w.Raw(": ");
        w.Text(label ? label : row.name);
    }
    w.Break(2);
    w.Raw("},");
    w.Break(2);
    w.Raw("\"unknown\": [");
    bool first = true;
    for (size_t i = 0; i < s.itemCount; ++i) {
        // Only the items marked unknown are listed, by code alone.
        if (!s.items[i].unknown) continue;
        if (!first) w.Raw(", ");
        first = false;
        ItemKey(*s.items[i].row, w);
    }
    w.Raw("]");
    w.Break(0);
    w.Raw("}");
    // The final newline is left out in one-line mode, so the writer's record holds exactly one
    // line.
    if (!s.oneLine) w.Raw("\n");
}

}  // namespace

void WriteReportJson(const ReportSource& source, Sink sink, void* context) noexcept {
    if (!sink) return;
    // The writer takes oneLine from the source, so every Break in the report is dropped in
    // one-line mode.
    JsonWriter writer(sink, context, source.oneLine);
    Write(source, writer);
}

size_t WriteReportJson(const ReportSource& source, char* buffer, size_t size) noexcept {
    // A null buffer counts as size 0. This measures the length without storing anything.
    BufferSink b{buffer, buffer ? size : 0};
    WriteReportJson(source, BufferSink::Put, &b);
    return b.Finish();
}

// Writes only the "processor" object, at the given indent, and always with line breaks.
void WriteProfileJson(const profile::ProcessorProfile& p, const ReportMachine* machine, size_t indent, Sink sink,
                      void* context) noexcept {
    if (!sink) return;
    JsonWriter writer(sink, context);
    ProfileJson(p, machine, indent, writer);
}

}  // namespace cputype

namespace {
// Gives the first key of a profile line to the rule-table code.
const char* LineKey(size_t row) { return cputype::report::ProfileLines().first[row].fields[0].key; }
}  // namespace

// Every line of the profile has a key of its own, and so has every field of a cache.
const RuleTableList& ReportJsonTables() {
    // The rows come from the counts of ProfileLines and CacheFields, and the keys come from their
    // first key columns. The list is built on the first call.
    static const RuleTable kTables[] = {
        RuleTable{"kLines", cputype::report::ProfileLines().count, nullptr, nullptr, &LineKey, nullptr},
        RuleTable{"kCacheFields", cputype::report::CacheFields().count, nullptr, nullptr,
                  [](size_t row) { return cputype::report::CacheFields().first[row].key; }, nullptr},
    };
    static const RuleTableList kList = CPUINFO_RULE_TABLE_LIST(kTables);
    return kList;
}
