// cpureport's view of the processor profile: a labelled text section and a JSON object, both written
// from one list of the profile's fields, so that neither shows what the other lacks.
#include "tools/profile_report.h"

#include <cstdio>
#include <initializer_list>
#include <iterator>
#include <vector>

#include "cpuinfo/leaves/field_table.h"
#include "tools/json_text.h"
#include "tools/terminal_text.h"

namespace {

using profile::Cache;
using profile::kUnknown;
using profile::ProcessorProfile;

constexpr size_t kFeatureColumns = 72;  // width of the wrapped feature list

// One value of the profile. The text report and the JSON are both written from it: an absent value is
// null in the JSON and its own word ("unknown", "not stated", "none") in the text.
struct Value {
    enum class Kind : uint8_t { Absent, Text, Number, Hex, Real, Flag };
    Kind kind = Kind::Absent;
    std::string text;       // Text; for a Number, what the text report shows instead of the bare number
    int64_t number = 0;     // Number, Hex
    double real = 0.0;      // Real, shown with three decimals
    bool flag = false;      // Flag
    const char* absent = "unknown";
    std::string shown;      // when not empty, what the text report shows instead (the JSON keeps the value)
};

Value Absent(const char* word = "unknown") {
    Value v;
    v.absent = word;
    return v;
}

Value TextOf(const char* text, const char* absentWord = "unknown") {
    if (!text[0]) return Absent(absentWord);
    Value v;
    v.kind = Value::Kind::Text;
    v.text = text;
    return v;
}

Value NumberOf(int32_t number, const char* absentWord = "unknown") {
    if (number == kUnknown) return Absent(absentWord);
    Value v;
    v.kind = Value::Kind::Number;
    v.number = number;
    return v;
}

Value HexOf(int32_t number) {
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

std::string TextOf(const Value& v) {
    char text[32];
    if (!v.shown.empty()) return v.shown;
    switch (v.kind) {
        case Value::Kind::Absent: return v.absent;
        case Value::Kind::Text: return v.text;
        case Value::Kind::Number: return v.text.empty() ? std::to_string(v.number) : v.text;
        case Value::Kind::Hex:
            std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(v.number));
            return text;
        case Value::Kind::Real:
            std::snprintf(text, sizeof text, "%.3f", v.real);
            return text;
        case Value::Kind::Flag: return v.flag ? "yes" : "no";
    }
    return v.absent;
}

std::string JsonOf(const Value& v) {
    switch (v.kind) {
        case Value::Kind::Absent: return "null";
        case Value::Kind::Text: return JsonString(v.text.c_str());
        case Value::Kind::Number:
        case Value::Kind::Hex: return std::to_string(v.number);
        case Value::Kind::Real: return TextOf(v);
        case Value::Kind::Flag: return v.flag ? "true" : "false";
    }
    return "null";
}

// A field of the profile: its JSON key and its value.
struct Field {
    const char* key;
    Value (*value)(const ProcessorProfile&);
};

// A field of one cache. The text report writes its value between `before` and `after` ("16" as
// "16-way"); a null `before` means the field is part of the cache's label instead (level and kind).
struct CacheField {
    const char* key;
    Value (*value)(const Cache&);
    const char* before;
    const char* after;
};

std::string SizeText(uint32_t kib) {
    char text[32];
    if (kib >= 1024 && kib % 1024 == 0)
        std::snprintf(text, sizeof text, "%u MiB", kib / 1024);
    else
        std::snprintf(text, sizeof text, "%u KiB", kib);
    return text;
}

// The size of a cache. For L3 the text says what the figure counts: one instance, when the processor
// says how many logical processors share it; otherwise the figure the processor states for the whole
// package (the extended leaf on AMD and others, a leaf-2 descriptor on the Intel processors of one L3).
Value CacheSize(const Cache& c) {
    if (c.sizeKib == 0) return Absent();  // a geometry no cache can have
    Value v = NumberOf(static_cast<int32_t>(c.sizeKib));
    v.text = c.kind == profile::CacheKind::Trace ? std::to_string(c.sizeKib) + "K micro-ops" : SizeText(c.sizeKib);
    if (c.level == 3) v.text += c.sharedBy > 0 ? " (one instance)" : " (package total)";
    return v;
}

const CacheField kCacheFields[] = {
    {"level", [](const Cache& c) { return NumberOf(c.level); }, nullptr, nullptr},
    {"type", [](const Cache& c) { return TextOf(profile::CacheKindName(c.kind)); }, nullptr, nullptr},
    {"size_kib", CacheSize, "", ""},
    {"ways", [](const Cache& c) { return NumberOf(c.ways); }, "", "-way"},
    {"line", [](const Cache& c) { return NumberOf(c.lineBytes); }, "", "-byte lines"},
    {"shared_by", [](const Cache& c) { return NumberOf(c.sharedBy); }, "shared by ", ""},
};

// How a line of the text report shows its fields.
enum class Shape : uint8_t {
    Fields,    // the fields' values on one line, joined by `joiner`
    Caches,    // one line per cache ("caches": an array of objects of kCacheFields)
    Features,  // the feature names, wrapped ("features": an array of names)
    Custom,    // lines and a JSON value of their own (structured values: lists, objects)
};

// One line of the text report and the JSON keys it stands for. The lines, in order, are the profile.
struct Line {
    const char* label;
    Shape shape;
    Field fields[3];
    const char* joiner;
    // Shape::Custom: the text lines (labelled with the given width) and the JSON value of fields[0].key
    // (nested lines indented by the given text).
    std::string (*customText)(const ProcessorProfile&, int) = nullptr;
    std::string (*customJson)(const ProcessorProfile&, const std::string&) = nullptr;
};

std::string Labelled(const char* label, const std::string& value, int width);

std::string Xcr0Text(uint64_t xcr0) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(xcr0));
    return text;
}

// The next x86-64 level and what the processor lacks for it: "x86-64-v4: avx512f avx512bw ...".
std::string MissingText(const ProcessorProfile& p, int width) {
    const profile::IsaLevel level = p.isa.level;
    if (level == profile::IsaLevel::V4) return "";
    const char* next = level == profile::IsaLevel::None
                           ? "x86-64"
                           : profile::IsaLevelName(static_cast<profile::IsaLevel>(static_cast<int>(level) + 1));
    std::string list;
    for (size_t i = 0; i < p.isa.missingCount; ++i) list += (i ? " " : "") + std::string(p.isa.missing[i]);
    return Labelled((std::string("Missing for ") + next).c_str(), list, width);
}

std::string MissingJson(const ProcessorProfile& p, const std::string&) {
    std::string missing = "[";
    for (size_t i = 0; i < p.isa.missingCount; ++i) missing += (i ? ", " : "") + JsonString(p.isa.missing[i]);
    return missing + "]";
}

std::string StateText(const ProcessorProfile& p, int width) {
    const profile::EnabledState& state = p.enabledState;
    std::string text = "unknown (XSAVE enabled, no state recorded)";
    if (!p.features.Has("xsave"))
        text = "none (the processor has no XSAVE)";
    else if (!state.osxsave)
        text = "none (the operating system has not enabled XSAVE)";
    else if (state.source == profile::StateSource::Xgetbv)
        text = Xcr0Text(state.xcr0) + " (XCR0, read by XGETBV)";
    else if (state.source == profile::StateSource::Supported)
        text = Xcr0Text(state.xcr0) + " (supported by the processor, CPUID leaf 0xD; no XCR0 recorded)";
    return Labelled("XSAVE state enabled", text, width);
}

std::string StateJson(const ProcessorProfile& p, const std::string&) {
    const char* source = profile::StateSourceName(p.enabledState.source);
    return std::string("{\"source\": ") + (source ? JsonString(source) : "null") +
           ", \"xcr0\": " + (source ? JsonString(Xcr0Text(p.enabledState.xcr0).c_str()) : "null") + "}";
}

constexpr profile::Compiler kCompilers[] = {profile::Compiler::Gcc, profile::Compiler::Clang};

const profile::CompilerTarget* TargetFor(const ProcessorProfile& p, profile::Compiler compiler) {
    return p.march[static_cast<size_t>(compiler)];
}

std::string MarchText(const ProcessorProfile& p, int width) {
    std::string out;
    for (profile::Compiler compiler : kCompilers) {
        const profile::CompilerTarget* target = TargetFor(p, compiler);
        std::string text = "none";
        if (target) {
            char since[40];
            char until[40];
            profile::FormatSince(*target, compiler, since, sizeof since);
            profile::FormatUntil(*target, compiler, until, sizeof until);
            text = std::string("-march=") + target->name + " (since " + since +
                   (until[0] ? std::string(", until ") + until : "") + ")";
        }
        out += Labelled((std::string("Best target for ") + profile::CompilerName(compiler)).c_str(), text, width);
    }
    return out;
}

std::string MarchJson(const ProcessorProfile& p, const std::string&) {
    std::string march = "{";
    for (profile::Compiler compiler : kCompilers) {
        const profile::CompilerTarget* target = TargetFor(p, compiler);
        march += std::string(compiler == profile::Compiler::Gcc ? "" : ", ") + "\"" + profile::CompilerKey(compiler) +
                 "\": ";
        if (!target) {
            march += "null";
            continue;
        }
        char since[40];
        char until[40];
        profile::FormatSince(*target, compiler, since, sizeof since);
        profile::FormatUntil(*target, compiler, until, sizeof until);
        march += "{\"target\": " + JsonString((std::string("-march=") + target->name).c_str()) +
                 ", \"since\": " + JsonString(since) + ", \"until\": " + (until[0] ? JsonString(until) : "null") + "}";
    }
    return march + "}";
}

std::string AddressText(const ProcessorProfile& p, int width) {
    const profile::AddressBits& bits = p.addressBits;
    std::string text = TextOf(NumberOf(bits.physical)) + " bits physical, " + TextOf(NumberOf(bits.linear)) + " bits linear";
    if (bits.guestPhysical != kUnknown) text += ", " + std::to_string(bits.guestPhysical) + " bits guest physical";
    return Labelled("Address sizes", text, width);
}

std::string AddressJson(const ProcessorProfile& p, const std::string&) {
    const profile::AddressBits& bits = p.addressBits;
    return "{\"physical\": " + JsonOf(NumberOf(bits.physical)) + ", \"linear\": " + JsonOf(NumberOf(bits.linear)) +
           ", \"guest_physical\": " + JsonOf(NumberOf(bits.guestPhysical)) + "}";
}

// The page sizes of a TLB: "4K", "2M", "4M", "1G".
std::vector<std::string> PageNames(uint8_t pages) {
    static const char* const kNames[] = {"4K", "2M", "4M", "1G"};
    std::vector<std::string> names;
    for (unsigned bit = 0; bit < 4; ++bit)
        if ((static_cast<unsigned>(pages) >> bit) & 1u) names.push_back(kNames[bit]);
    return names;
}

// One line per TLB: "L1 data TLB   4K pages, 64 entries, 4-way".
std::string TlbsText(const ProcessorProfile& p, int width) {
    std::string out;
    for (size_t i = 0; i < p.tlbCount; ++i) {
        const profile::Tlb& tlb = p.tlbs[i];
        std::string pages;
        for (const std::string& name : PageNames(tlb.pages)) pages += (pages.empty() ? "" : "/") + name;
        std::string text = (pages.empty() ? std::string("unstated") : pages) + " pages, " +
                           TextOf(NumberOf(tlb.entries)) + " entries";
        if (tlb.ways == tlb.entries)
            text += ", fully associative";
        else if (tlb.ways > 0)
            text += ", " + std::to_string(tlb.ways) + "-way";
        const std::string label = "L" + std::to_string(tlb.level) + " " + profile::TlbKindName(tlb.kind) + " TLB";
        out += Labelled(label.c_str(), text, width);
    }
    return out;
}

std::string TlbsJson(const ProcessorProfile& p, const std::string& inner) {
    std::string out = "[";
    for (size_t i = 0; i < p.tlbCount; ++i) {
        const profile::Tlb& t = p.tlbs[i];
        std::string pages;
        for (const std::string& name : PageNames(t.pages)) pages += (pages.empty() ? "" : ", ") + JsonString(name.c_str());
        out += (i ? ",\n" : "\n") + inner + "  {\"level\": " + std::to_string(t.level) +
               ", \"type\": " + JsonString(profile::TlbKindName(t.kind)) + ", \"pages\": [" + pages +
               "], \"entries\": " + JsonOf(NumberOf(t.entries)) + ", \"ways\": " + JsonOf(NumberOf(t.ways)) + "}";
    }
    return out + (p.tlbCount ? "\n" + inner + "]" : "]");
}

std::string XsaveName(const profile::XsaveComponent& c) {
    const char* name = leaves::NameOf(&leaves::kXsaveComponents, c.index);
    return name ? name : "component " + std::to_string(c.index);
}

// The largest area, then one line per state component.
std::string XsaveText(const ProcessorProfile& p, int width) {
    if (!p.xsave.present) return Labelled("XSAVE area, largest", "none (no XSAVE)", width);
    std::string out = Labelled("XSAVE area, largest", std::to_string(p.xsave.maxBytes) + " bytes", width);
    for (size_t i = 0; i < p.xsave.componentCount; ++i) {
        const profile::XsaveComponent& c = p.xsave.components[i];
        std::string text = std::to_string(c.bytes) + " bytes";
        if (c.offset != kUnknown) text += " at offset " + std::to_string(c.offset);
        if (c.supervisor) text += ", supervisor";
        out += Labelled(("XSAVE " + XsaveName(c)).c_str(), text, width);
    }
    return out;
}

std::string XsaveJson(const ProcessorProfile& p, const std::string& inner) {
    if (!p.xsave.present) return "null";
    std::string components = "[";
    for (size_t i = 0; i < p.xsave.componentCount; ++i) {
        const profile::XsaveComponent& c = p.xsave.components[i];
        components += (i ? ",\n" : "\n") + inner + "    {\"index\": " + std::to_string(c.index) +
                      ", \"name\": " + JsonString(XsaveName(c).c_str()) + ", \"bytes\": " + std::to_string(c.bytes) +
                      ", \"offset\": " + JsonOf(NumberOf(c.offset)) +
                      ", \"supervisor\": " + (c.supervisor ? "true" : "false") + "}";
    }
    return "{\"max_bytes\": " + std::to_string(p.xsave.maxBytes) + ", \"components\": " + components +
           (p.xsave.componentCount ? "\n" + inner + "  ]}" : "]}");
}

Value Mhz(int32_t value) { return NumberOf(value, "not stated"); }

// The names as lines of at most kFeatureColumns characters, the first one labelled.
std::string NameLines(const char* label, const std::vector<std::string>& names, const char* none, int width) {
    std::string out;
    std::string line;
    for (const std::string& name : names) {
        if (!line.empty() && line.size() + 1 + name.size() > kFeatureColumns) {
            out += Labelled(out.empty() ? label : "", line, width);
            line.clear();
        }
        line += (line.empty() ? "" : " ") + name;
    }
    if (!line.empty() || out.empty()) out += Labelled(out.empty() ? label : "", line.empty() ? none : line, width);
    return out;
}

std::string JsonArray(const std::vector<std::string>& names) {
    std::string out = "[";
    for (const std::string& name : names) out += (out.size() > 1 ? ", " : "") + JsonString(name.c_str());
    return out + "]";
}

std::string JsonTextOrNull(const char* text) { return text && text[0] ? JsonString(text) : "null"; }

// The names of the features of the set, in the feature table's order; listed: only the rows the report lists.
std::vector<std::string> FeatureNames(const profile::FeatureSet& features, bool listed) {
    std::vector<std::string> names;
    for (size_t i = 0; i < (listed ? profile::kListedFeatureCount : profile::kFeatureCount); ++i)
        if (features.Has(i)) names.push_back(profile::kFeatureBits[i].name);
    return names;
}

// A microarchitecture or code name as the text shows it: an emulated processor's is none; a guest's,
// implied by features its presented model never had, is "or later", with what the model presents.
Value ModelName(const ProcessorProfile& p, const char* name, const char* presented, const char* emulatedText) {
    Value v = TextOf(name);
    if (p.emulated) {
        v.shown = emulatedText;
        if (v.shown.rfind("emulated", 0) == 0 && p.emulator[0]) v.shown += std::string(" (") + p.emulator + ")";
    } else if (p.presentedKnown && p.impliedMicroarchitecture) {
        v.shown = (name[0] ? std::string(name) + " or later" : std::string("unknown")) + " (presented as " +
                  (presented[0] ? presented : "unknown") + ")";
    }
    return v;
}

// The model's own names where features its generation never had moved them aside, and for an emulated
// processor.
std::string PresentedText(const ProcessorProfile& p, int width) {
    if (!p.presentedKnown) return "";
    std::string text = p.presentedMicroarchitecture[0] ? p.presentedMicroarchitecture : "unknown";
    if (p.presentedCodeName[0] && text != p.presentedCodeName) text += std::string(", ") + p.presentedCodeName;
    return Labelled("Presented as", text + (p.emulated ? " (by the emulator)" : " (by the hypervisor)"), width);
}

std::string PresentedJson(const ProcessorProfile& p, const std::string&) {
    if (!p.presentedKnown) return "null";
    return "{\"microarchitecture\": " + JsonTextOrNull(p.presentedMicroarchitecture) +
           ", \"codename\": " + JsonTextOrNull(p.presentedCodeName) + "}";
}

// The newest generation whose defining features the processor reports, and the features that prove it.
std::string ImpliedText(const ProcessorProfile& p, int width) {
    if (!p.presentedKnown) return "";
    if (!p.impliedMicroarchitecture) return Labelled("Implied by the features", "no generation", width);
    std::string text = p.impliedMicroarchitecture;
    if (p.impliedCodeName[0] && text != p.impliedCodeName) text += std::string(", ") + p.impliedCodeName;
    return Labelled("Implied by the features", text + " or later", width) +
           NameLines("Features too new for it", FeatureNames(p.evidence, false), "none", width);
}

std::string ImpliedJson(const ProcessorProfile& p, const std::string&) {
    if (!p.presentedKnown || !p.impliedMicroarchitecture) return "null";
    return "{\"microarchitecture\": " + JsonTextOrNull(p.impliedMicroarchitecture) +
           ", \"codename\": " + JsonTextOrNull(p.impliedCodeName) +
           ", \"or_later\": true, \"evidence\": " + JsonArray(FeatureNames(p.evidence, false)) + "}";
}

std::string EmulatorText(const ProcessorProfile& p, int width) {
    if (!p.emulated) return "";
    return Labelled("Emulated by", p.emulator[0] ? p.emulator : "unidentified", width);
}

std::string EmulatorJson(const ProcessorProfile& p, const std::string&) {
    if (!p.emulated) return "null";
    return JsonString(p.emulator[0] ? p.emulator : "unidentified");
}

std::vector<std::string> HypervisorFeatures(const ProcessorProfile& p) {
    const profile::HypervisorLeaves& h = p.hypervisorLeaves;
    return std::vector<std::string>(h.features, h.features + h.featureCount);
}

Value Khz(uint32_t khz) { return khz ? NumberOf(static_cast<int32_t>(khz > 0x7FFFFFFFu ? 0x7FFFFFFFu : khz)) : Absent("not stated"); }

std::string HypervisorText(const ProcessorProfile& p, int width) {
    if (!p.underHypervisor) return Labelled("Hypervisor", "none", width);
    const profile::HypervisorLeaves& h = p.hypervisorLeaves;
    return Labelled("Hypervisor", p.hypervisor[0] ? p.hypervisor : "unidentified", width) +
           Labelled("Hypervisor signature", h.signature[0] ? h.signature : "none", width) +
           Labelled("Hypervisor version", h.version[0] ? h.version : "not stated", width) +
           NameLines("Hypervisor features", HypervisorFeatures(p), "none stated", width) +
           Labelled("Hypervisor TSC / bus clock (kHz)", TextOf(Khz(h.tscKhz)) + " / " + TextOf(Khz(h.busKhz)), width);
}

std::string HypervisorJson(const ProcessorProfile& p, const std::string&) {
    if (!p.underHypervisor) return "null";
    const profile::HypervisorLeaves& h = p.hypervisorLeaves;
    return "{\"vendor\": " + JsonTextOrNull(p.hypervisor) + ", \"signature\": " + JsonTextOrNull(h.signature) +
           ", \"version\": " + JsonTextOrNull(h.version) + ", \"features\": " + JsonArray(HypervisorFeatures(p)) +
           ", \"tsc_khz\": " + JsonOf(Khz(h.tscKhz)) + ", \"bus_khz\": " + JsonOf(Khz(h.busKhz)) + "}";
}

const Line kLines[] = {
    {"Vendor", Shape::Fields, {{"vendor", [](const ProcessorProfile& p) { return TextOf(p.vendor); }}}, ""},
    {"Vendor string", Shape::Fields,
     {{"vendor_string", [](const ProcessorProfile& p) { return TextOf(p.vendorString); }}}, ""},
    {"Brand", Shape::Fields, {{"brand", [](const ProcessorProfile& p) { return TextOf(p.brand); }}}, ""},
    {"Family, model, stepping", Shape::Fields,
     {{"family", [](const ProcessorProfile& p) { return HexOf(p.family); }},
      {"model", [](const ProcessorProfile& p) { return HexOf(p.model); }},
      {"stepping", [](const ProcessorProfile& p) { return NumberOf(p.stepping); }}},
     ", "},
    {"Microarchitecture", Shape::Fields,
     {{"microarchitecture",
       [](const ProcessorProfile& p) {
           return ModelName(p, p.microarchitecture, p.presentedMicroarchitecture, "emulated x86 processor");
       }}},
     ""},
    {"Code name", Shape::Fields,
     {{"codename",
       [](const ProcessorProfile& p) { return ModelName(p, p.codeName, p.presentedCodeName, "none (emulated)"); }}},
     ""},
    // Under a hypervisor whose model is older than the features, and for an emulated processor.
    {"", Shape::Custom, {{"presented", nullptr}}, "", PresentedText, PresentedJson},
    {"", Shape::Custom, {{"implied", nullptr}}, "", ImpliedText, ImpliedJson},
    {"", Shape::Custom, {{"emulator", nullptr}}, "", EmulatorText, EmulatorJson},
    {"Process", Shape::Fields, {{"process", [](const ProcessorProfile& p) { return TextOf(p.process); }}}, ""},
    {"Socket or package", Shape::Fields, {{"socket", [](const ProcessorProfile& p) { return TextOf(p.socket); }}}, ""},
    {"Revision", Shape::Fields, {{"revision", [](const ProcessorProfile& p) { return TextOf(p.revision); }}}, ""},
    {"Packages", Shape::Fields, {{"packages", [](const ProcessorProfile& p) { return NumberOf(p.packages); }}}, ""},
    {"Cores per package", Shape::Fields,
     {{"cores", [](const ProcessorProfile& p) { return NumberOf(p.cores); }}}, ""},
    {"Threads per package", Shape::Fields,
     {{"threads", [](const ProcessorProfile& p) { return NumberOf(p.threads); }}}, ""},
    {"Threads per core", Shape::Fields,
     {{"threads_per_core", [](const ProcessorProfile& p) { return NumberOf(p.threadsPerCore); }}}, ""},
    // Cores of more than one kind: one processor's CPUID cannot count them, so cores are unknown.
    {"Hybrid (cores of two kinds)", Shape::Fields,
     {{"hybrid", [](const ProcessorProfile& p) { return FlagOf(p.hybrid); }}}, ""},
    {"", Shape::Caches, {{"caches", nullptr}}, ""},
    {"", Shape::Custom, {{"address_bits", nullptr}}, "", AddressText, AddressJson},
    {"", Shape::Custom, {{"tlbs", nullptr}}, "", TlbsText, TlbsJson},
    {"", Shape::Custom, {{"xsave", nullptr}}, "", XsaveText, XsaveJson},
    {"Features", Shape::Features, {{"features", nullptr}}, ""},
    {"Base / maximum / bus clock (MHz)", Shape::Fields,
     {{"base_mhz", [](const ProcessorProfile& p) { return Mhz(p.baseMhz); }},
      {"max_mhz", [](const ProcessorProfile& p) { return Mhz(p.maxMhz); }},
      {"bus_mhz", [](const ProcessorProfile& p) { return Mhz(p.busMhz); }}},
     " / "},
    {"Time-stamp counter (MHz)", Shape::Fields,
     {{"counter_mhz",
       [](const ProcessorProfile& p) {
           if (!(p.counterMhz > 0)) return Absent("not stated");
           Value v;
           v.kind = Value::Kind::Real;
           v.real = p.counterMhz;
           return v;
       }}},
     ""},
    {"", Shape::Custom, {{"hypervisor", nullptr}}, "", HypervisorText, HypervisorJson},
    {"x86-64 level", Shape::Fields,
     {{"isa_level",
       [](const ProcessorProfile& p) {
           const char* level = profile::IsaLevelName(p.isa.level);
           return level ? TextOf(level) : Absent("none (no long mode)");
       }}},
     ""},
    {"", Shape::Custom, {{"isa_missing", nullptr}}, "", MissingText, MissingJson},
    {"", Shape::Custom, {{"isa_state", nullptr}}, "", StateText, StateJson},
    {"", Shape::Custom, {{"march", nullptr}}, "", MarchText, MarchJson},
};

// One row; the value may hold the processor's own texts (vendor, brand, hypervisor), escaped here.
std::string Labelled(const char* label, const std::string& value, int width) {
    char head[128];
    std::snprintf(head, sizeof head, "  %-*s ", width, label);
    return head + tools::TerminalText(value) + "\n";
}

std::string CacheLabel(const Cache& c) {
    char text[48];
    const char* kind = c.kind == profile::CacheKind::Data          ? " data"
                       : c.kind == profile::CacheKind::Instruction ? " instruction"
                       : c.kind == profile::CacheKind::Trace       ? " trace"
                                                                   : "";
    std::snprintf(text, sizeof text, "L%u%s cache", static_cast<unsigned>(c.level), kind);
    return text;
}

// A cache's text: each field outside the label whose value is known, in the order of kCacheFields.
std::string CacheText(const Cache& c) {
    std::string text;
    for (const CacheField& field : kCacheFields) {
        const Value v = field.value(c);
        if (!field.before || v.kind == Value::Kind::Absent) continue;
        text += (text.empty() ? "" : ", ") + std::string(field.before) + TextOf(v) + field.after;
    }
    return text.empty() ? "unknown" : text;
}

// The features as lines of at most kFeatureColumns characters.
std::string FeatureLines(const profile::FeatureSet& features, int width) {
    return NameLines("Features", FeatureNames(features, true), "none", width);
}

// The caches; `more` is written at the end of each cache's object (the keys the whole machine adds).
std::string CachesJson(const ProcessorProfile& p, const std::string& inner, const char* more = "") {
    std::string out = "[";
    for (size_t i = 0; i < p.cacheCount; ++i) {
        out += (i ? ",\n" : "\n") + inner + "  {";
        bool first = true;
        for (const CacheField& field : kCacheFields) {
            out += (first ? "\"" : ", \"") + std::string(field.key) + "\": " + JsonOf(field.value(p.caches[i]));
            first = false;
        }
        out += std::string(more) + "}";
    }
    return out + (p.cacheCount ? "\n" + inner + "]" : "]");
}

// The fields the whole machine answers for the machine rather than for one processor's package: the
// counts, the kinds of cores and the caches (with their instances).
bool CountOfOnePackage(const Line& line) {
    for (const char* key : {"cores", "threads", "threads_per_core", "hybrid"})
        if (line.fields[0].key && std::string(line.fields[0].key) == key) return true;
    return false;
}
bool IsPerCoreLine(const Line& line) {
    return line.fields[0].key &&
           (std::string(line.fields[0].key) == "threads_per_core" || std::string(line.fields[0].key) == "hybrid");
}
bool IsPackagesLine(const Line& line) { return line.fields[0].key && std::string(line.fields[0].key) == "packages"; }

// The JSON of a count field with the whole machine known: the machine's figure.
std::string MachineCountJson(const ProcessorProfile& p, const tools::WholeMachine& whole, const std::string& key) {
    const topology::Topology& t = whole.topology;
    if (key == "packages") return JsonOf(NumberOf(t.packages));
    if (key == "cores") return JsonOf(NumberOf(t.cores));
    if (key == "threads") return JsonOf(NumberOf(t.threads));
    if (key == "hybrid") return JsonOf(FlagOf(t.hybrid));
    // Threads per core: where every core has as many.
    int32_t perCore = kUnknown;
    for (size_t k = 0; k < t.coreTypeCount; ++k) {
        const topology::CoreTypeSummary& kind = t.coreTypes[k];
        const int32_t each = kind.minThreadsPerCore == kind.maxThreadsPerCore ? static_cast<int32_t>(kind.maxThreadsPerCore) : -2;
        perCore = k == 0 ? each : (perCore == each ? perCore : -2);
    }
    (void)p;
    return JsonOf(NumberOf(perCore < 0 ? kUnknown : perCore));
}

std::string FeaturesJson(const ProcessorProfile& p) { return JsonArray(FeatureNames(p.features, true)); }

// Under a hypervisor, the topology and caches are what it presents; a cache shared by more logical
// processors than its package has cannot be true of one processor, and the line says so.
std::string AsPresented(const ProcessorProfile& p, const std::string& text, const Cache* cache = nullptr) {
    if (!p.underHypervisor) return text;
    // A text that ends in a remark of its own takes this one inside it.
    const bool remark = !text.empty() && text.back() == ')';
    std::string note = remark ? "; as presented by the hypervisor" : " (as presented by the hypervisor";
    if (cache && profile::SharedBeyondPackage(p, *cache)) {
        const int32_t package = p.packageIds > p.threads ? p.packageIds : p.threads;
        note += "; impossible: shared by " + std::to_string(cache->sharedBy) + " logical processors, the package has " +
                std::to_string(package);
    }
    return (remark ? text.substr(0, text.size() - 1) : text) + note + ")";
}

// The first of the whole machine's caches that the row stands for and that no package can hold.
const Cache* ImpossibleCache(const ProcessorProfile& p, const tools::WholeMachine& whole, const std::string& label) {
    for (size_t i = 0; i < whole.topology.cacheCount; ++i) {
        const Cache& c = whole.topology.caches[i].cache;
        if (CacheLabel(c) == label && profile::SharedBeyondPackage(p, c)) return &c;
    }
    return nullptr;
}

}  // namespace

std::string ProfileText(const ProcessorProfile& p, int labelWidth) { return ProfileText(p, nullptr, labelWidth); }

std::string ProfileText(const ProcessorProfile& p, const tools::WholeMachine* whole, int labelWidth) {
    std::string out = std::string(kProfileTitle) + "\n";
    if (!p.hasCpuid) return out + Labelled("CPUID", "not available", labelWidth) + "\n";
    const bool withMachine = whole && whole->topology.built;
    const bool entire = withMachine && whole->topology.wholeMachine;
    for (const Line& line : kLines) {
        // With the whole machine, its rows stand for the counts of one package; a dump of one logical
        // processor keeps that processor's caches.
        if (withMachine && IsPackagesLine(line)) {
            for (const tools::TextRow& row : tools::TopologyRows(p, *whole))
                out += Labelled(row.label.c_str(), row.label == "Topology" ? AsPresented(p, row.value) : row.value,
                                labelWidth);
            continue;
        }
        // The topology row gives the cores and threads; with every processor read, also how many
        // threads each core has and the kinds of cores.
        if (withMachine && CountOfOnePackage(line) && (entire || !IsPerCoreLine(line))) continue;
        if (entire && line.shape == Shape::Caches) {
            for (const tools::TextRow& row : tools::CacheRows(*whole))
                out += Labelled(row.label.c_str(), AsPresented(p, row.value, ImpossibleCache(p, *whole, row.label)),
                                labelWidth);
            continue;
        }
        switch (line.shape) {
            case Shape::Fields: {
                std::string value;
                for (const Field& field : line.fields) {
                    if (!field.key) break;
                    value += (value.empty() ? "" : line.joiner) + TextOf(field.value(p));
                }
                out += Labelled(line.label, CountOfOnePackage(line) && !IsPerCoreLine(line) ? AsPresented(p, value) : value,
                                labelWidth);
                break;
            }
            case Shape::Caches:
                for (size_t i = 0; i < p.cacheCount; ++i)
                    out += Labelled(CacheLabel(p.caches[i]).c_str(), AsPresented(p, CacheText(p.caches[i]), &p.caches[i]),
                                    labelWidth);
                break;
            case Shape::Features:
                out += FeatureLines(p.features, labelWidth);
                break;
            case Shape::Custom:
                out += line.customText(p, labelWidth);
                break;
        }
    }
    return out + "\n";
}

std::string ProfileJson(const ProcessorProfile& p, int indent) { return ProfileJson(p, nullptr, indent); }

std::string ProfileJson(const ProcessorProfile& p, const tools::WholeMachine* whole, int indent) {
    const bool withMachine = whole && whole->topology.built;
    const bool entire = withMachine && whole->topology.wholeMachine;
    const std::string pad(static_cast<size_t>(indent), ' ');
    const std::string inner = pad + "  ";
    std::string out = "{";
    bool first = true;
    auto add = [&](const char* key, const std::string& value) {
        out += (first ? "\n" : ",\n") + inner + "\"" + key + "\": " + value;
        first = false;
    };
    for (const Line& line : kLines) {
        // With every logical processor read, the counts are the machine's, and the caches the machine's
        // with their instances; "topology" follows the counts.
        if (entire && (IsPackagesLine(line) || CountOfOnePackage(line))) {
            add(line.fields[0].key, MachineCountJson(p, *whole, line.fields[0].key));
            if (std::string(line.fields[0].key) == "hybrid") add("topology", tools::TopologyJson(p, *whole, indent + 2));
            continue;
        }
        if (withMachine && !entire && std::string(line.fields[0].key ? line.fields[0].key : "") == "hybrid") {
            add("hybrid", JsonOf(line.fields[0].value(p)));
            add("topology", tools::TopologyJson(p, *whole, indent + 2));
            continue;
        }
        if (withMachine && line.shape == Shape::Caches) {
            // A dump of one logical processor: its caches, whose instances and kinds of core are unknown.
            add(line.fields[0].key, entire ? tools::CachesJson(*whole, indent + 2)
                                           : CachesJson(p, inner, ", \"instances\": null, \"core_type\": null"));
            continue;
        }
        switch (line.shape) {
            case Shape::Fields:
                for (const Field& field : line.fields)
                    if (field.key) add(field.key, JsonOf(field.value(p)));
                break;
            case Shape::Caches: add(line.fields[0].key, CachesJson(p, inner)); break;
            case Shape::Features: add(line.fields[0].key, FeaturesJson(p)); break;
            case Shape::Custom: add(line.fields[0].key, line.customJson(p, inner)); break;
        }
    }
    if (withMachine) add("logical_processors", tools::LogicalProcessorsJson(*whole, indent + 2));
    return out + "\n" + pad + "}";
}
