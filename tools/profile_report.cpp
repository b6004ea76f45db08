// cpureport's view of the processor profile: the labelled text section, written from the library's list
// of the profile's fields (the library writes the JSON from the same list), so that neither shows what
// the other lacks.
#include "tools/profile_report.h"

#include <cstdio>
#include <initializer_list>
#include <iterator>
#include <vector>

#include "cpuinfo/api/report_json.h"
#include "cpuinfo/leaves/field_table.h"
#include "tools/json_text.h"
#include "tools/terminal_text.h"

namespace {

using profile::Cache;
using profile::kUnknown;
using profile::ProcessorProfile;

constexpr size_t kFeatureColumns = 72;  // width of the wrapped feature list

using cputype::report::Absent;
using cputype::report::CacheField;
using cputype::report::Line;
using cputype::report::NumberOf;
using cputype::report::Shape;
using cputype::report::Value;

std::string TextOf(const Value& v) {
    char text[32];
    switch (v.kind) {
        case Value::Kind::Absent: return v.absent;
        case Value::Kind::Text: return v.text;
        case Value::Kind::Number: return std::to_string(v.number);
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
std::string CacheSizeText(const Cache& c) {
    std::string text = c.kind == profile::CacheKind::Trace ? std::to_string(c.sizeKib) + "K micro-ops" : SizeText(c.sizeKib);
    if (c.level == 3) text += c.sharedBy > 0 ? " (one instance)" : " (package total)";
    return text;
}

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

std::string AddressText(const ProcessorProfile& p, int width) {
    const profile::AddressBits& bits = p.addressBits;
    std::string text = TextOf(NumberOf(bits.physical)) + " bits physical, " + TextOf(NumberOf(bits.linear)) + " bits linear";
    if (bits.guestPhysical != kUnknown) text += ", " + std::to_string(bits.guestPhysical) + " bits guest physical";
    return Labelled("Address sizes", text, width);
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

// The names of the features of the set, in the feature table's order; listed: only the rows the report lists.
std::vector<std::string> FeatureNames(const profile::FeatureSet& features, bool listed) {
    std::vector<std::string> names;
    for (size_t i = 0; i < (listed ? profile::kListedFeatureCount : profile::kFeatureCount); ++i)
        if (features.Has(i)) names.push_back(profile::kFeatureBits[i].name);
    return names;
}

// A microarchitecture or code name as the text shows it: an emulated processor's is none; a guest's,
// implied by features its presented model never had, is "or later", with what the model presents.
std::string ModelNameText(const ProcessorProfile& p, const char* name, const char* presented, const char* emulatedText) {
    if (p.emulated) {
        std::string shown = emulatedText;
        if (shown.rfind("emulated", 0) == 0 && p.emulator[0]) shown += std::string(" (") + p.emulator + ")";
        return shown;
    }
    if (p.presentedKnown && p.impliedMicroarchitecture)
        return (name[0] ? std::string(name) + " or later" : std::string("unknown")) + " (presented as " +
               (presented[0] ? presented : "unknown") + ")";
    return name[0] ? name : "unknown";
}

// A field's text: its value, in the text report's words where they differ from the JSON's.
std::string FieldText(const ProcessorProfile& p, const cputype::report::ProfileField& field) {
    const std::string key = field.key;
    if (key == "microarchitecture")
        return ModelNameText(p, p.microarchitecture, p.presentedMicroarchitecture, "emulated x86 processor");
    if (key == "codename") return ModelNameText(p, p.codeName, p.presentedCodeName, "none (emulated)");
    return TextOf(field.value(p));
}

// The model's own names where features its generation never had moved them aside, and for an emulated
// processor.
std::string PresentedText(const ProcessorProfile& p, int width) {
    if (!p.presentedKnown) return "";
    std::string text = p.presentedMicroarchitecture[0] ? p.presentedMicroarchitecture : "unknown";
    if (p.presentedCodeName[0] && text != p.presentedCodeName) text += std::string(", ") + p.presentedCodeName;
    return Labelled("Presented as", text + (p.emulated ? " (by the emulator)" : " (by the hypervisor)"), width);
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

std::string EmulatorText(const ProcessorProfile& p, int width) {
    if (!p.emulated) return "";
    return Labelled("Emulated by", p.emulator[0] ? p.emulator : "unidentified", width);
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

// The text of each line of Shape::Custom, by its key.
struct CustomText {
    const char* key;
    std::string (*text)(const ProcessorProfile&, int);
};

const CustomText kCustomTexts[] = {
    {"presented", PresentedText}, {"implied", ImpliedText},   {"emulator", EmulatorText},
    {"address_bits", AddressText}, {"tlbs", TlbsText},         {"xsave", XsaveText},
    {"hypervisor", HypervisorText}, {"isa_missing", MissingText}, {"isa_state", StateText},
    {"march", MarchText},
};

// The lines of a Shape::Custom line, by its key.
std::string CustomLines(const ProcessorProfile& p, const Line& line, int width) {
    for (const CustomText& custom : kCustomTexts)
        if (std::string(custom.key) == line.fields[0].key) return custom.text(p, width);
    return "";
}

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

// A cache's text: each field outside the label whose value is known, in the order of the cache fields.
std::string CacheText(const Cache& c) {
    std::string text;
    for (const CacheField& field : cputype::report::CacheFields()) {
        const Value v = field.value(c);
        if (!field.before || v.kind == Value::Kind::Absent) continue;
        const std::string shown = std::string(field.key) == "size_kib" ? CacheSizeText(c) : TextOf(v);
        text += (text.empty() ? "" : ", ") + std::string(field.before) + shown + field.after;
    }
    return text.empty() ? "unknown" : text;
}

// The features as lines of at most kFeatureColumns characters.
std::string FeatureLines(const profile::FeatureSet& features, int width) {
    return NameLines("Features", FeatureNames(features, true), "none", width);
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
    for (const Line& line : cputype::report::ProfileLines()) {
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
                for (const cputype::report::ProfileField& field : line.fields) {
                    if (!field.key) break;
                    value += (value.empty() ? "" : line.joiner) + FieldText(p, field);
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
                out += CustomLines(p, line, labelWidth);
                break;
        }
    }
    return out + "\n";
}

std::string ProfileJson(const ProcessorProfile& p, int indent) { return ProfileJson(p, nullptr, indent); }

std::string ProfileJson(const ProcessorProfile& p, const tools::WholeMachine* whole, int indent) {
    std::string out;
    const cputype::ReportMachine machine = whole ? tools::ReportMachineOf(*whole) : cputype::ReportMachine();
    cputype::WriteProfileJson(p, whole ? &machine : nullptr, static_cast<size_t>(indent < 0 ? 0 : indent),
                              AppendToString, &out);
    return out;
}

bool HasCustomText(const char* key) {
    for (const CustomText& custom : kCustomTexts)
        if (std::string(custom.key) == key) return true;
    return false;
}
