// The public value as JSON, written piece by piece to a sink: no heap, no limit on the length. Keys are
// cpureport's; unknown values are null; texts escape quotes, backslashes, control characters and bytes
// from 0x7F up (\u00XX), so the output is ASCII.
#include <cstdio>
#include <cstring>

#include "cpuinfo/api/cputype.h"
#include "cpuinfo/profile/features.h"

namespace cputype {

namespace {

class Writer {
public:
    Writer(Sink sink, void* context) : sink_(sink), context_(context) {}

    void Raw(const char* text) { Raw(text, std::strlen(text)); }
    void Raw(const char* text, size_t length) {
        if (length) sink_(context_, text, length);
    }
    void Text(std::string_view text) {
        Raw("\"");
        size_t run = 0;  // characters that need no escape, written together
        for (size_t i = 0; i < text.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(text[i]);
            if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
                ++run;
                continue;
            }
            Raw(text.data() + i - run, run);
            run = 0;
            char escaped[8];
            if (c == '"' || c == '\\')
                std::snprintf(escaped, sizeof escaped, "\\%c", c);
            else
                std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(c));
            Raw(escaped);
        }
        Raw(text.data() + text.size() - run, run);
        Raw("\"");
    }
    void TextOrNull(std::string_view text) {
        if (text.empty())
            Raw("null");
        else
            Text(text);
    }
    void Unsigned(uint64_t value) {
        char digits[24];
        std::snprintf(digits, sizeof digits, "%llu", static_cast<unsigned long long>(value));
        Raw(digits);
    }
    // A count or figure; negative values are unknown.
    void Number(int64_t value) {
        if (value < 0)
            Raw("null");
        else
            Unsigned(static_cast<uint64_t>(value));
    }
    void Real(double value) {
        if (!(value > 0)) {
            Raw("null");
            return;
        }
        char digits[40];
        std::snprintf(digits, sizeof digits, "%.3f", value);
        Raw(digits);
    }
    void Flag(bool value) { Raw(value ? "true" : "false"); }
    // "\n    \"key\": " (with a comma before every key but the first of its object).
    void Key(const char* key, bool& first, const char* indent) {
        Raw(first ? "\n" : ",\n");
        first = false;
        Raw(indent);
        Raw("\"");
        Raw(key);
        Raw("\": ");
    }

private:
    Sink sink_;
    void* context_;
};

constexpr char kIndent[] = "    ";
constexpr char kItemIndent[] = "      ";

void WriteCaches(const Processor& p, Writer& w) {
    w.Raw("[");
    bool firstCache = true;
    for (const CacheInfo& c : p.caches()) {
        w.Raw(firstCache ? "\n" : ",\n");
        firstCache = false;
        w.Raw(kItemIndent);
        w.Raw("{\"level\": ");
        w.Number(c.level);
        w.Raw(", \"type\": ");
        w.Text(cache_type_name(c.type));
        w.Raw(", \"size_kib\": ");
        w.Number(c.size_kib ? static_cast<int64_t>(c.size_kib) : -1);
        w.Raw(", \"ways\": ");
        w.Number(c.ways);
        w.Raw(", \"line\": ");
        w.Number(c.line);
        w.Raw(", \"shared_by\": ");
        w.Number(c.shared_by);
        w.Raw(", \"instances\": ");
        w.Number(c.instances ? static_cast<int64_t>(c.instances) : -1);
        w.Raw(", \"core_type\": ");
        const char* kind = core_kind_name(c.core_type);
        w.TextOrNull(kind ? kind : "");
        w.Raw("}");
    }
    w.Raw(firstCache ? "]" : "\n    ]");
}

void WriteTopology(const Processor& p, Writer& w) {
    w.Raw("{\"whole_machine\": ");
    w.Flag(p.whole_machine());
    w.Raw(", \"packages\": ");
    w.Number(p.whole_machine() ? p.packages() : -1);
    w.Raw(", \"dies\": ");
    w.Number(p.dies());
    w.Raw(", \"modules\": ");
    w.Number(p.modules());
    w.Raw(", \"cores\": ");
    w.Number(p.cores());
    w.Raw(", \"threads\": ");
    w.Number(p.threads());
    w.Raw(", \"core_types\": [");
    bool first = true;
    for (const CoreGroup& kind : p.core_kinds()) {
        w.Raw(first ? "\n" : ",\n");
        first = false;
        w.Raw(kItemIndent);
        w.Raw("{\"type\": ");
        const char* name = core_kind_name(kind.type);
        w.TextOrNull(name ? name : "");
        w.Raw(", \"microarchitecture\": ");
        w.TextOrNull(kind.microarchitecture());
        w.Raw(", \"cores\": ");
        w.Number(p.whole_machine() ? static_cast<int64_t>(kind.cores) : -1);
        w.Raw(", \"threads\": ");
        w.Number(p.whole_machine() ? static_cast<int64_t>(kind.threads) : -1);
        w.Raw("}");
    }
    w.Raw(first ? "]" : "\n    ]");
    w.Raw(", \"logical_processors_enumerated\": ");
    w.Unsigned(p.logical_processors());
    w.Raw(", \"logical_processors_read\": ");
    w.Unsigned(p.logical_processors_read());
    w.Raw("}");
}

void WriteMarch(const Processor& p, Writer& w) {
    w.Raw("{");
    for (size_t c = 0; c < kCompilerCount; ++c) {
        const Toolchain compiler = static_cast<Toolchain>(c);
        w.Raw(c ? ", \"" : "\"");
        w.Raw(compiler == Toolchain::gcc ? "gcc" : "clang");
        w.Raw("\": ");
        if (p.march(compiler).empty()) {
            w.Raw("null");
            continue;
        }
        char target[48];
        std::snprintf(target, sizeof target, "-march=%.*s", static_cast<int>(p.march(compiler).size()), p.march(compiler).data());
        w.Raw("{\"target\": ");
        w.Text(target);
        w.Raw(", \"since\": ");
        w.TextOrNull(p.march_since(compiler));
        w.Raw("}");
    }
    w.Raw("}");
}

void Write(const Processor& p, Writer& w) {
    w.Raw("{\"processor\": {");
    bool first = true;
    w.Key("status", first, kIndent);
    w.Text(status_text(p.status()));
    if (p.status() != Status::ok) {
        w.Raw("\n  }\n}\n");
        return;
    }
    const struct {
        const char* key;
        std::string_view value;
    } texts[] = {{"vendor", p.vendor()}, {"vendor_string", p.vendor_string()}, {"brand", p.brand()}};
    for (const auto& t : texts) {
        w.Key(t.key, first, kIndent);
        w.TextOrNull(t.value);
    }
    w.Key("family", first, kIndent);
    w.Number(p.family());
    w.Key("model", first, kIndent);
    w.Number(p.model());
    w.Key("stepping", first, kIndent);
    w.Number(p.stepping());
    const struct {
        const char* key;
        std::string_view value;
    } names[] = {{"microarchitecture", p.microarchitecture()}, {"codename", p.code_name()}, {"process", p.process()},
                 {"socket", p.socket()}, {"revision", p.revision()}};
    for (const auto& t : names) {
        w.Key(t.key, first, kIndent);
        w.TextOrNull(t.value);
    }
    w.Key("packages", first, kIndent);
    w.Number(p.packages());
    w.Key("cores", first, kIndent);
    w.Number(p.cores());
    w.Key("threads", first, kIndent);
    w.Number(p.threads());
    w.Key("hybrid", first, kIndent);
    w.Flag(p.hybrid());
    w.Key("topology", first, kIndent);
    WriteTopology(p, w);
    w.Key("caches", first, kIndent);
    WriteCaches(p, w);
    w.Key("address_bits", first, kIndent);
    w.Raw("{\"physical\": ");
    w.Number(p.physical_address_bits());
    w.Raw(", \"linear\": ");
    w.Number(p.linear_address_bits());
    w.Raw("}");
    // The features the processor reports, as the report lists them; and those programs may use.
    for (const bool usable : {false, true}) {
        w.Key(usable ? "usable_features" : "features", first, kIndent);
        w.Raw("[");
        bool firstFeature = true;
        for (size_t i = 0; i < profile::kListedFeatureCount; ++i) {
            const Feature feature = static_cast<Feature>(i);
            if (!(usable ? p.has(feature) : p.reports(feature))) continue;
            w.Raw(firstFeature ? "" : ", ");
            firstFeature = false;
            w.Text(feature_name(feature));
        }
        w.Raw("]");
    }
    w.Key("base_mhz", first, kIndent);
    w.Number(p.base_mhz());
    w.Key("max_mhz", first, kIndent);
    w.Number(p.max_mhz());
    w.Key("bus_mhz", first, kIndent);
    w.Number(p.bus_mhz());
    w.Key("counter_mhz", first, kIndent);
    w.Real(p.counter_mhz());
    w.Key("measured_mhz", first, kIndent);
    w.Real(p.measured_mhz());
    w.Key("hypervisor", first, kIndent);
    if (!p.under_hypervisor())
        w.Raw("null");
    else
        w.Text(p.hypervisor().empty() ? "unidentified" : p.hypervisor());
    w.Key("isa_level", first, kIndent);
    const char* level = isa_level_name(p.isa_level());
    w.TextOrNull(level ? level : "");
    w.Key("isa_missing", first, kIndent);
    w.Raw("[");
    bool firstMissing = true;
    for (const char* need : p.isa_missing()) {
        w.Raw(firstMissing ? "" : ", ");
        firstMissing = false;
        w.Text(need ? need : "");
    }
    w.Raw("]");
    w.Key("xcr0", first, kIndent);
    w.Number(p.os_xsave() ? static_cast<int64_t>(p.xcr0() & 0x7FFFFFFFFFFFFFFFull) : -1);
    w.Key("march", first, kIndent);
    WriteMarch(p, w);
    w.Raw("\n  }\n}\n");
}

// A sink into a buffer of fixed size: counts every byte, keeps what fits and leaves room for the terminator.
struct Buffer {
    char* data;
    size_t size;
    size_t length = 0;
};

void IntoBuffer(void* context, const char* text, size_t length) {
    Buffer& b = *static_cast<Buffer*>(context);
    if (b.size > 0 && b.length < b.size - 1) {
        const size_t room = b.size - 1 - b.length;
        std::memcpy(b.data + b.length, text, length < room ? length : room);
    }
    b.length += length;
}

}  // namespace

void write_json_to(const Processor& processor, Sink sink, void* context) noexcept {
    if (!sink) return;
    Writer writer(sink, context);
    Write(processor, writer);
}

size_t write_json(const Processor& processor, char* buffer, size_t size) noexcept {
    Buffer b{buffer, buffer ? size : 0};
    write_json_to(processor, IntoBuffer, &b);
    if (b.size > 0) b.data[b.length < b.size - 1 ? b.length : b.size - 1] = '\0';
    return b.length;
}

}  // namespace cputype
