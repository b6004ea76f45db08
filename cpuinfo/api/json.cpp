// The public value as JSON, written piece by piece to a sink: no heap, no limit on the length. Keys are
// cpureport's; unknown values are null; texts escape quotes, backslashes, control characters and bytes
// from 0x7F up (\u00XX), so the output is ASCII.
#include <cstdio>
#include <cstring>

#include "cpuinfo/api/cputype.h"
#include "cpuinfo/api/json_writer.h"
#include "cpuinfo/profile/features.h"
#include "cpuinfo/rule_tables.h"

namespace cputype {

namespace {

using Writer = JsonWriter;

// "\n    \"key\": " (with a comma before every key but the first of its object).
void Key(Writer& w, const char* key, bool& first, size_t indent) {
    // The comma goes before the line break, so the last key of an object never leaves a trailing
    // comma.
    w.Raw(first ? "" : ",");
    w.Break(indent);
    first = false;
    w.Raw("\"");
    w.Raw(key);
    w.Raw("\": ");
}

constexpr size_t kIndent = 4;
constexpr size_t kItemIndent = 6;

// Each cache is written on a line of its own at kItemIndent. The closing bracket comes back to
// kIndent.
void WriteCaches(const Processor& p, Writer& w) {
    w.Raw("[");
    bool firstCache = true;
    for (const CacheInfo& c : p.caches()) {
        w.Raw(firstCache ? "" : ",");
        w.Break(kItemIndent);
        firstCache = false;
        w.Raw("{");
        CacheGeometryJson(w, static_cast<uint32_t>(c.level), cache_type_name(c.type), c.size_kib, c.ways, c.line, c.shared_by);
        w.Raw(", \"instances\": ");
        // A count of 0 becomes -1, which Number writes as null.
        w.Number(c.instances ? static_cast<int64_t>(c.instances) : -1);
        w.Raw(", \"core_type\": ");
        const char* kind = core_kind_name(c.core_type);
        // A kind with no name becomes an empty text, and TextOrNull writes that as null.
        w.TextOrNull(kind ? kind : "");
        w.Raw("}");
    }
    // The break before "]" is written only when at least one cache was written, so an empty list
    // stays "[]".
    if (!firstCache) w.Break(kIndent);
    w.Raw("]");
}

void WriteTopology(const Processor& p, Writer& w) {
    // Packages are known only when the whole machine was read. Otherwise -1 makes them null. The
    // other counts pass through, and any negative one is null too.
    TopologyCountsJson(w, p.whole_machine(), p.whole_machine() ? p.packages() : -1, p.dies(), p.modules(), p.cores(),
                       p.threads());
    w.Raw(", \"core_types\": [");
    bool first = true;
    for (const CoreGroup& kind : p.core_kinds()) {
        w.Raw(first ? "" : ",");
        w.Break(kItemIndent);
        first = false;
        w.Raw("{\"type\": ");
        const char* name = core_kind_name(kind.type);
        w.TextOrNull(name ? name : "");
        w.Raw(", \"microarchitecture\": ");
        w.TextOrNull(kind.microarchitecture());
        w.Raw(", \"cores\": ");
        // Counts per kind of core stand for the machine only when every processor was read.
        // Otherwise they are null.
        w.Number(p.whole_machine() ? static_cast<int64_t>(kind.cores) : -1);
        w.Raw(", \"threads\": ");
        w.Number(p.whole_machine() ? static_cast<int64_t>(kind.threads) : -1);
        w.Raw("}");
    }
    if (!first) w.Break(kIndent);
    w.Raw("]");
    w.Raw(", \"logical_processors_enumerated\": ");
    w.Unsigned(p.logical_processors());
    w.Raw(", \"logical_processors_read\": ");
    w.Unsigned(p.logical_processors_read());
    w.Raw("}");
}

void WriteMarch(const Processor& p, Writer& w) {
    w.Raw("{");
    // Keys are written in Toolchain order. Any compiler other than gcc is spelled "clang".
    for (size_t c = 0; c < kCompilerCount; ++c) {
        const Toolchain compiler = static_cast<Toolchain>(c);
        w.Raw(c ? ", \"" : "\"");
        w.Raw(compiler == Toolchain::gcc ? "gcc" : "clang");
        w.Raw("\": ");
        // A compiler with no target for this processor gets null, not an object.
        if (p.march(compiler).empty()) {
            w.Raw("null");
            continue;
        }
        char target[48];
        // The name is copied with an explicit length because the string_view need not be
        // terminated. A target longer than the 48-byte buffer is cut short by snprintf.
        std::snprintf(target, sizeof target, "-march=%.*s", static_cast<int>(p.march(compiler).size()), p.march(compiler).data());
        w.Raw("{\"target\": ");
        w.Text(target);
        w.Raw(", \"since\": ");
        w.TextOrNull(p.march_since(compiler));
        w.Raw("}");
    }
    w.Raw("}");
}

void WriteFeatures(const Processor& p, Writer& w, bool usable) {
    w.Raw("[");
    bool first = true;
    for (size_t i = 0; i < profile::kListedFeatureCount; ++i) {
        const Feature feature = static_cast<Feature>(i);
        // The "features" list tests reports(), which is what CPUID says. The "usable_features"
        // list tests has(), which is what programs may use. Only the first kListedFeatureCount
        // rows are considered.
        if (!(usable ? p.has(feature) : p.reports(feature))) continue;
        w.Raw(first ? "" : ", ");
        first = false;
        w.Text(feature_name(feature));
    }
    w.Raw("]");
}

// {"microarchitecture": ..., "codename": ... and the end given.
void WriteNames(Writer& w, std::string_view microarchitecture, std::string_view codeName, const char* end) {
    w.Raw("{\"microarchitecture\": ");
    w.TextOrNull(microarchitecture);
    w.Raw(", \"codename\": ");
    w.TextOrNull(codeName);
    w.Raw(end);
}

// The keys of the "processor" object in order, each with how its value is written.
struct JsonField {
    const char* key;
    void (*write)(const Processor& p, Writer& w);
};

// The order of this table is the order of the keys in the "processor" object. Each row pairs a key
// with the function that writes its value right after it.
const JsonField kJsonFields[] = {
    {"vendor", [](const Processor& p, Writer& w) { w.TextOrNull(p.vendor()); }},
    {"vendor_string", [](const Processor& p, Writer& w) { w.TextOrNull(p.vendor_string()); }},
    {"brand", [](const Processor& p, Writer& w) { w.TextOrNull(p.brand()); }},
    {"family", [](const Processor& p, Writer& w) { w.Number(p.family()); }},
    {"model", [](const Processor& p, Writer& w) { w.Number(p.model()); }},
    {"stepping", [](const Processor& p, Writer& w) { w.Number(p.stepping()); }},
    {"microarchitecture", [](const Processor& p, Writer& w) { w.TextOrNull(p.microarchitecture()); }},
    {"codename", [](const Processor& p, Writer& w) { w.TextOrNull(p.code_name()); }},
    {"process", [](const Processor& p, Writer& w) { w.TextOrNull(p.process()); }},
    {"socket", [](const Processor& p, Writer& w) { w.TextOrNull(p.socket()); }},
    {"revision", [](const Processor& p, Writer& w) { w.TextOrNull(p.revision()); }},
    {"packages", [](const Processor& p, Writer& w) { w.Number(p.packages()); }},
    {"cores", [](const Processor& p, Writer& w) { w.Number(p.cores()); }},
    {"threads", [](const Processor& p, Writer& w) { w.Number(p.threads()); }},
    {"hybrid", [](const Processor& p, Writer& w) { w.Flag(p.hybrid()); }},
    {"topology", WriteTopology},
    {"caches", WriteCaches},
    {"address_bits",
     [](const Processor& p, Writer& w) {
         w.Raw("{\"physical\": ");
         w.Number(p.physical_address_bits());
         w.Raw(", \"linear\": ");
         w.Number(p.linear_address_bits());
         w.Raw("}");
     }},
    // The features the processor reports, as the report lists them; then those programs may use.
    {"features", [](const Processor& p, Writer& w) { WriteFeatures(p, w, false); }},
    {"usable_features", [](const Processor& p, Writer& w) { WriteFeatures(p, w, true); }},
    {"base_mhz", [](const Processor& p, Writer& w) { w.Number(p.base_mhz()); }},
    {"max_mhz", [](const Processor& p, Writer& w) { w.Number(p.max_mhz()); }},
    {"bus_mhz", [](const Processor& p, Writer& w) { w.Number(p.bus_mhz()); }},
    {"counter_mhz", [](const Processor& p, Writer& w) { w.Real(p.counter_mhz()); }},
    {"measured_mhz", [](const Processor& p, Writer& w) { w.Real(p.measured_mhz()); }},
    {"presented",
     [](const Processor& p, Writer& w) {
         // Returning the void call writes null and leaves the lambda in one step.
         if (!p.presented_known()) return w.Raw("null");
         WriteNames(w, p.presented_microarchitecture(), p.presented_code_name(), "}");
     }},
    {"implied",
     [](const Processor& p, Writer& w) {
         // An empty implied name means nothing is implied, so the whole object is null.
         if (p.implied_microarchitecture().empty()) return w.Raw("null");
         WriteNames(w, p.implied_microarchitecture(), p.implied_code_name(), ", \"or_later\": true}");
     }},
    {"emulator",
     [](const Processor& p, Writer& w) {
         if (!p.emulated()) return w.Raw("null");
         // An emulated processor whose emulator has no name is still written as a text,
         // "unidentified", never null.
         w.Text(p.emulator().empty() ? "unidentified" : p.emulator());
     }},
    // {"vendor", "signature", "version", "features", "tsc_khz", "bus_khz"}, or null without a hypervisor.
    {"hypervisor",
     [](const Processor& p, Writer& w) {
         if (!p.under_hypervisor()) return w.Raw("null");
         w.Raw("{\"vendor\": ");
         w.TextOrNull(p.hypervisor());
         w.Raw(", \"signature\": ");
         w.TextOrNull(p.hypervisor_signature());
         w.Raw(", \"version\": ");
         w.TextOrNull(p.hypervisor_version());
         w.Raw(", \"features\": [");
         for (size_t i = 0; i < p.hypervisor_features().size(); ++i) {
             w.Raw(i ? ", " : "");
             // A null entry in the list is written as "" so that the array keeps one text per
             // entry.
             w.Text(p.hypervisor_features()[i] ? p.hypervisor_features()[i] : "");
         }
         w.Raw("], \"tsc_khz\": ");
         // A rate of 0 is not known, and -1 turns it into null.
         w.Number(p.hypervisor_tsc_khz() ? static_cast<int64_t>(p.hypervisor_tsc_khz()) : -1);
         w.Raw(", \"bus_khz\": ");
         w.Number(p.hypervisor_bus_khz() ? static_cast<int64_t>(p.hypervisor_bus_khz()) : -1);
         w.Raw("}");
     }},
    {"isa_level",
     [](const Processor& p, Writer& w) {
         const char* level = isa_level_name(p.isa_level());
         w.TextOrNull(level ? level : "");
     }},
    {"isa_missing",
     [](const Processor& p, Writer& w) {
         w.Raw("[");
         for (size_t i = 0; i < p.isa_missing().size(); ++i) {
             w.Raw(i ? ", " : "");
             w.Text(p.isa_missing()[i] ? p.isa_missing()[i] : "");
         }
         w.Raw("]");
     }},
    // The state components the operating system enabled (null while XSAVE is off).
    {"xcr0",
     [](const Processor& p, Writer& w) {
         // XCR0 is written as a plain unsigned number here, not in hex.
         if (p.os_xsave())
             w.Unsigned(p.xcr0());
         else
             w.Raw("null");
     }},
    {"march", WriteMarch},
};

// "status" is always the first key. The rest of the table is written only when the status is ok,
// so a failed read gives an object with one key.
void Write(const Processor& p, Writer& w) {
    w.Raw("{\"processor\": {");
    bool first = true;
    Key(w, "status", first, kIndent);
    w.Text(status_text(p.status()));
    if (p.status() == Status::ok) {
        for (const JsonField& field : kJsonFields) {
            Key(w, field.key, first, kIndent);
            field.write(p, w);
        }
    }
    // The text closes the processor object at two blanks and the outer object at none, then ends
    // the line.
    w.Raw("\n  }\n}\n");
}

}  // namespace

void write_json_to(const Processor& processor, Sink sink, void* context) noexcept {
    // A null sink writes nothing. There is no place to put the text.
    if (!sink) return;
    Writer writer(sink, context);
    Write(processor, writer);
}

size_t write_json(const Processor& processor, char* buffer, size_t size) noexcept {
    // A null buffer counts as size 0. Nothing is stored, but the length is still counted, so a
    // caller can pass null first to learn the size it needs.
    BufferSink b{buffer, buffer ? size : 0};
    write_json_to(processor, BufferSink::Put, &b);
    // The result is the length of the whole JSON, which can exceed size - 1 when the text was cut.
    return b.Finish();
}

}  // namespace cputype

// Lists kJsonFields through its key column so that the rule-table code can go over its rows.
const RuleTableList& JsonFieldTables() {
    static constexpr RuleTable kTables[] = {CPUINFO_TEXT_KEY_TABLE(cputype::kJsonFields)};
    static constexpr RuleTableList kList = CPUINFO_RULE_TABLE_LIST(kTables);
    return kList;
}
