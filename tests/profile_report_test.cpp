// cpureport's rendering of the profile: the "processor" JSON object (keys in the documented order,
// null for unknown values, escaped texts) and the profile's text section, written from one list of
// fields so that each shows what the other shows.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "cpuinfo/api/report_json.h"
#include "tests/profile_replay.h"
#include "tools/profile_report.h"
#include "tools/terminal_text.h"

namespace {

// The order the processor object's keys must appear in: JsonKeysInOrder finds each key and
// requires it to come after the one before, so a key added to the renderer belongs at its place in
// this list.
const char* const kKeys[] = {"vendor",      "vendor_string", "brand",     "family",           "model",
                             "stepping",    "microarchitecture", "codename", "presented",      "implied", "emulator", "process",        "socket", "revision", "packages",
                             "cores",       "threads",       "threads_per_core", "hybrid",     "caches",
                             "address_bits", "tlbs",         "xsave",
                             "features",    "base_mhz",      "max_mhz",   "bus_mhz",          "counter_mhz",
                             "hypervisor",  "isa_level",     "isa_missing", "isa_state",      "march"};

// The value text after "key": in a JSON object rendered one key per line.
std::string ValueOf(const std::string& json, const std::string& key) {
    // The closing quote and ": " keep "vendor" from matching "vendor_string". A key that also
    // appears inside a nested object (vendor, features, microarchitecture) is found at its
    // top-level place only because the top-level key comes earlier in the key order.
    const std::string marker = "\"" + key + "\": ";
    const size_t at = json.find(marker);
    if (at == std::string::npos) return "(missing)";
    const size_t begin = at + marker.size();
    // Each top-level value ends at a comma and line feed. Commas inside a one-line value are
    // followed by a space, so they do not end it.
    size_t end = json.find(",\n", begin);
    // The cache array is cut at "],\n" instead, and the +1 keeps the bracket: an empty array gives
    // "[]".
    if (key == "caches") end = json.find("],\n", begin) + 1;
    // The last key ("march") has no trailing comma, so its value ends at the line feed.
    if (end == std::string::npos) end = json.find('\n', begin);
    return json.substr(begin, end - begin);
}

// Every line the library lists with a structured value has its text lines in the text section: a line
// added to the list without them would be in the JSON only.
TEST(ProfileReport, EveryCustomLineHasItsText) {
    // ProfileLines is the one list both renderers are written from. A Custom line is named by its
    // first field's key.
    for (const cputype::report::Line& line : cputype::report::ProfileLines()) {
        if (line.shape == cputype::report::Shape::Custom) {
            EXPECT_TRUE(HasCustomText(line.fields[0].key)) << line.fields[0].key;
        }
    }
}

// Indent 2 renders the object as if nested: it opens with a bare brace, and its closing brace sits
// on its own line indented by two spaces.
TEST(ProfileReport, JsonKeysInOrder) {
    const std::string json = ProfileJson(profiletest::Replay("modern/amd/zen3/amd-ryzen-9-5950x-16-core-processor.test"), 2);
    size_t last = 0;
    for (const char* key : kKeys) {
        const size_t at = json.find(std::string("\"") + key + "\": ");
        ASSERT_NE(std::string::npos, at) << key << ": missing";
        EXPECT_GT(at, last) << key << ": out of order";
        last = at;
    }
    EXPECT_EQ('{', json.front());
    EXPECT_EQ("\n  }", json.substr(json.size() - 4)) << "closing brace indented";
}

// Values of the replayed Ryzen 9 5950X. Facts the dump does not give (packages, base and counter
// clocks, hypervisor) must be null, not 0 or an empty string.
TEST(ProfileReport, JsonValues) {
    const std::string json =
        ProfileJson(profiletest::Replay("modern/amd/zen3/amd-ryzen-9-5950x-16-core-processor.test"), 2);
    struct Case {
        const char* key;
        const char* value;
    };
    const Case cases[] = {
        {"vendor", "\"AMD\""},     {"family", "25"},         {"model", "33"},
        {"stepping", "0"},         {"codename", "\"Vermeer\""}, {"process", "\"TSMC 7 nm\""},
        {"socket", "\"Socket AM4\""}, {"revision", "\"VMR-B0\""},
        {"packages", "null"},      {"cores", "16"},          {"threads", "32"},
        {"threads_per_core", "2"}, {"hybrid", "false"},      {"vendor_string", "\"AuthenticAMD\""},
        {"base_mhz", "null"},      {"counter_mhz", "null"},  {"hypervisor", "null"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.value, ValueOf(json, c.key)) << c.key;
    // Each cache is one object on one line, with keys in the order level, type, size_kib, ways,
    // line, shared_by. 32768 KiB is the text section's "32 MiB".
    EXPECT_NE(std::string::npos,
              json.find("{\"level\": 3, \"type\": \"unified\", \"size_kib\": 32768, \"ways\": 16, \"line\": 64, "
                        "\"shared_by\": 16}"))
        << "L3 object";
    // Only the array's start is checked: features are listed by name in the order "fpu", "vme",
    // and so on.
    EXPECT_EQ(0u, ValueOf(json, "features").find("[\"fpu\", \"vme\", ")) << "features array";
    EXPECT_EQ("\"x86-64-v3\"", ValueOf(json, "isa_level"));
    // With level v3 reached, isa_missing lists what the next level, v4, lacks; the text section's
    // "Missing for x86-64-v4" line matches it.
    EXPECT_EQ("[\"avx512f\", \"avx512bw\", \"avx512cd\", \"avx512dq\", \"avx512vl\"]", ValueOf(json, "isa_missing"));
    EXPECT_EQ("{\"source\": \"cpuid leaf 0xD\", \"xcr0\": \"0x207\"}", ValueOf(json, "isa_state"));
    // "until": null means the flag has no last compiler version. Both compilers get an object even
    // when their targets agree.
    EXPECT_EQ("{\"gcc\": {\"target\": \"-march=znver3\", \"since\": \"GCC 10.3\", \"until\": null}, "
              "\"clang\": {\"target\": \"-march=znver3\", \"since\": \"clang 12\", \"until\": null}}",
              ValueOf(json, "march"));
}

// A processor without long mode has no x86-64 level. isa_missing then names what the base level
// lacks ("lm"), and the JSON nulls map to "none" lines in the text.
TEST(ProfileReport, ProcessorWithoutLongMode) {
    const profile::ProcessorProfile p = profiletest::Replay("modern/intel/x86-atom/bonnell/intel-atom-cpu-n270.test");
    const std::string json = ProfileJson(p, 0);
    EXPECT_EQ("null", ValueOf(json, "isa_level"));
    EXPECT_EQ("[\"lm\"]", ValueOf(json, "isa_missing"));
    EXPECT_EQ("{\"source\": null, \"xcr0\": null}", ValueOf(json, "isa_state"));
    EXPECT_EQ("{\"gcc\": null, \"clang\": null}", ValueOf(json, "march"));
    const std::string text = ProfileText(p);
    // Each expected line carries its line feed, so a line whose value only starts with the
    // expected text does not pass.
    for (const char* line : {"  x86-64 level                                 none (no long mode)",
                             "  Missing for x86-64                           lm",
                             "  XSAVE state enabled                          none (the processor has no XSAVE)",
                             "  Best target for GCC                          none"})
        EXPECT_NE(std::string::npos, text.find(std::string(line) + "\n")) << line;
}

// A default profile with only hasCpuid set: every unknown scalar is null, while hybrid, a plain
// flag, is false and the lists are empty arrays.
TEST(ProfileReport, UnknownValuesAreNull) {
    profile::ProcessorProfile p;  // nothing known
    p.hasCpuid = true;
    const std::string json = ProfileJson(p, 0);
    for (const char* key : {"vendor", "vendor_string", "brand", "family", "model", "stepping", "microarchitecture",
                            "codename", "process", "socket", "revision", "packages", "cores", "threads", "threads_per_core", "base_mhz",
                            "max_mhz", "bus_mhz", "counter_mhz", "hypervisor"})
        EXPECT_EQ("null", ValueOf(json, key)) << key;
    EXPECT_EQ("false", ValueOf(json, "hybrid"));
    EXPECT_EQ("[]", ValueOf(json, "caches")) << "caches";
    EXPECT_EQ("[]", ValueOf(json, "features")) << "features";
}

TEST(ProfileReport, TextsAreEscaped) {
    profile::ProcessorProfile p;
    std::strcpy(p.brand, "A \"quoted\" \\ brand\x01\xE9");
    // Being under a hypervisor with no name known still gives an object with null fields and an
    // empty feature list, not a bare null.
    p.underHypervisor = true;  // no name known
    const std::string json = ProfileJson(p, 0);
    EXPECT_EQ("\"A \\\"quoted\\\" \\\\ brand\\u0001\\u00E9\"", ValueOf(json, "brand"));
    EXPECT_EQ("{\"vendor\": null, \"signature\": null, \"version\": null, \"features\": [], \"tsc_khz\": null, "
              "\"bus_khz\": null}",
              ValueOf(json, "hypervisor"));
}

// A guest whose model is older than its features: the JSON keeps both answers, the text marks them.
TEST(ProfileReport, GuestAndHypervisor) {
    // The replayed guest presents a model whose microarchitecture is Cypress Cove, but its
    // features imply Golden Cove or later. The top-level microarchitecture takes the implied
    // answer, and presented keeps the model's.
    const profile::ProcessorProfile p = profiletest::Replay("kvm-xeon-model-a7.txt");
    const std::string json = ProfileJson(p, 0);
    EXPECT_EQ("\"Golden Cove\"", ValueOf(json, "microarchitecture"));
    EXPECT_EQ("{\"microarchitecture\": \"Cypress Cove\", \"codename\": \"Rocket Lake-S\"}", ValueOf(json, "presented"));
    // Only the start of implied is checked: or_later is true, and the evidence list begins with
    // "clwb".
    EXPECT_EQ(0u, ValueOf(json, "implied")
                      .find("{\"microarchitecture\": \"Golden Cove\", \"codename\": \"Sapphire Rapids\", "
                            "\"or_later\": true, \"evidence\": [\"clwb\", "))
        << ValueOf(json, "implied");
    EXPECT_EQ("null", ValueOf(json, "emulator"));
    EXPECT_EQ(0u, ValueOf(json, "hypervisor")
                      .find("{\"vendor\": \"KVM\", \"signature\": \"KVMKVMKVM\", \"version\": null, "
                            "\"features\": [\"clocksource\", \"nop_io_delay\", "))
        << ValueOf(json, "hypervisor");
    // Clock values the hypervisor does not give are null in the JSON and "not stated" in the text.
    EXPECT_NE(std::string::npos, ValueOf(json, "hypervisor").find("\"tsc_khz\": null, \"bus_khz\": null}"));
    const std::string text = ProfileText(p);
    for (const char* line : {"  Microarchitecture                            Golden Cove or later (presented as Cypress Cove)",
                             "  Code name                                    Sapphire Rapids or later (presented as "
                             "Rocket Lake-S)",
                             "  Implied by the features                      Golden Cove, Sapphire Rapids or later",
                             "  Hypervisor signature                         KVMKVMKVM",
                             "  Hypervisor TSC / bus clock (kHz)             not stated / not stated"})
        EXPECT_NE(std::string::npos, text.find(std::string(line) + "\n")) << line;
}

// Texts from a dump reach the terminal escaped: no escape sequence, carriage return or line feed of
// theirs retitles, recolours or overwrites it, or breaks a row.
TEST(ProfileReport, TerminalTextsAreEscaped) {
    // Printable ASCII passes unchanged. ESC, BEL, CR, LF, tab, DEL and bytes from 0x80 up become
    // \x with two lowercase hex digits, and a backslash is doubled.
    struct Case {
        const char* text;
        const char* shown;
    };
    const Case cases[] = {
        {"Plain (R) CPU @ 2.00GHz", "Plain (R) CPU @ 2.00GHz"},
        {"\x1b]0;title\x07", "\\x1b]0;title\\x07"},
        {"\x1b[31mred\rover\nrow\t", "\\x1b[31mred\\x0dover\\x0arow\\x09"},
        {"\x7f\x80\xe9\xff", "\\x7f\\x80\\xe9\\xff"},
        {"back\\slash \\x41", "back\\\\slash \\\\x41"},  // a backslash doubles: the text "\x41" stays apart
    };
    for (const Case& c : cases) EXPECT_EQ(c.shown, tools::TerminalText(c.text)) << c.shown;

    // A profile whose vendor, brand and hypervisor texts carry escape sequences and line breaks.
    // The loop below requires every output byte to be printable ASCII or the renderer's own line
    // feed.
    profile::ProcessorProfile p;
    p.hasCpuid = true;
    std::strcpy(p.vendorString, "Gen\x1b[2Jine");
    // The literal is split after \x07 because a C++ hex escape takes every hex digit that follows,
    // and "B" is one.
    std::strcpy(p.brand, "\x1b]0;x\x07" "Brand\r\nNext");
    p.underHypervisor = true;
    std::strcpy(p.hypervisor, "Hyper\x1b[31m");
    const std::string text = ProfileText(p);
    for (const char c : text)
        EXPECT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7F)) << "byte " << static_cast<int>(static_cast<unsigned char>(c));
    // The brand's CR and LF show as \x0d\x0a inside one row, and only the renderer's line feed
    // ends it.
    EXPECT_NE(std::string::npos, text.find("\\x1b]0;x\\x07Brand\\x0d\\x0aNext\n")) << text;
    EXPECT_NE(std::string::npos, text.find("Gen\\x1b[2Jine")) << text;
    EXPECT_NE(std::string::npos, text.find("Hyper\\x1b[31m\n")) << text;
}

// getline drops each line feed, so text ending in "\n\n" yields a last element "", while text
// ending in a single "\n" does not.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The whole text section for the 5950X. It starts with the title, and because it ends in a blank
// line, the last element of Lines is "".
TEST(ProfileReport, TextSection) {
    const std::string text = ProfileText(profiletest::Replay("modern/amd/zen3/amd-ryzen-9-5950x-16-core-processor.test"));
    const std::vector<std::string> lines = Lines(text);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(kProfileTitle, lines.front()) << "title";
    EXPECT_EQ("", lines.back()) << "blank line after the section";
    const char* const expected[] = {
        "  Code name                                    Vermeer",
        "  Socket or package                            Socket AM4",
        "  Revision                                     VMR-B0",
        "  Cores per package                            16",
        "  L3 cache                                     32 MiB (one instance), 16-way, 64-byte lines, shared by 16",
        "  Threads per core                             2",
        "  Time-stamp counter (MHz)                     not stated",
        "  L1 instruction cache                         32 KiB, 8-way, 64-byte lines, shared by 2",
        "  Hypervisor                                   none",
        "  x86-64 level                                 x86-64-v3",
        "  Missing for x86-64-v4                        avx512f avx512bw avx512cd avx512dq avx512vl",
        "  XSAVE state enabled                          0x207 (supported by the processor, CPUID leaf 0xD; no XCR0 "
        "recorded)",
        "  Best target for GCC                          -march=znver3 (since GCC 10.3)",
        "  Best target for clang                        -march=znver3 (since clang 12)",
    };
    for (const char* line : expected) EXPECT_NE(std::string::npos, text.find(std::string(line) + "\n")) << line;
    // Features wrap: every line of the list stays within the value column's width.
    size_t featureLines = 0;
    for (const std::string& line : lines) {
        // rfind(prefix, 0) == 0 tests for a prefix. A continuation line starts with 47 spaces (the
        // value column), so it counts along with the Features line itself.
        if (line.rfind("  Features", 0) == 0 || line.rfind(std::string(47, ' '), 0) == 0) {
            ++featureLines;
            // Each counted line must fit in 47 + 72 = 119 characters, which makes the value column
            // 72 wide.
            EXPECT_LE(line.size(), 47u + 72u) << line;
        }
    }
    // More than two lines means the list wrapped at least twice.
    EXPECT_GT(featureLines, 2u) << "the feature list wraps";
}

// A cache known only by level and kind: size 0 and unset ways and line render as null in the JSON.
TEST(ProfileReport, CacheOfUnknownGeometry) {
    profile::ProcessorProfile p;
    p.hasCpuid = true;
    p.cacheCount = 1;
    p.caches[0].level = 1;
    p.caches[0].kind = profile::CacheKind::Data;  // size 0, ways and line unknown
    EXPECT_NE(std::string::npos, ProfileJson(p, 0).find("{\"level\": 1, \"type\": \"data\", \"size_kib\": null, "
                                                         "\"ways\": null, \"line\": null"));
    const std::string text = ProfileText(p);
    const size_t at = text.find("L1 data cache");
    ASSERT_NE(std::string::npos, at) << text;
    const std::string line = text.substr(at, text.find('\n', at) - at);
    // The text line for that cache must end in " unknown", the last 8 characters.
    EXPECT_EQ(" unknown", line.substr(line.size() - 8)) << line;
}

// Without CPUID the section is exactly the title, one "not available" line and a blank line, so no
// other line may appear.
TEST(ProfileReport, TextWithoutCpuid) {
    const profile::ProcessorProfile p;
    EXPECT_EQ(std::string(kProfileTitle) + "\n  CPUID                                        not available\n\n",
              ProfileText(p));
}

// The values only one of the two once showed, and the L3 sizes, as both show them.
TEST(ProfileReport, TextAndJsonShowTheSameFields) {
    // Fields each renderer once showed alone. The label width of 32 puts each value at column 35:
    // two spaces of indent, 32 for the label, one space.
    profile::ProcessorProfile p;
    p.hasCpuid = true;
    p.threadsPerCore = 2;
    p.hybrid = true;
    // A clock renders with three decimals in both forms: 3504.0 gives "3504.000".
    p.counterMhz = 3504.0;
    // The fields run in the JSON order: level, kind, size in KiB, ways, line size, shared_by.
    // 16384 KiB shared by 16 gives "16 MiB (one instance)".
    p.caches[0] = {3, profile::CacheKind::Unified, 16384, 16, 64, 16};
    // With shared_by unknown, 6144 KiB is "6 MiB (package total)" with no "shared by" clause, and
    // shared_by is null in the JSON.
    p.caches[1] = {3, profile::CacheKind::Unified, 6144, 48, 64, profile::kUnknown};
    p.cacheCount = 2;
    const std::string text = ProfileText(p, 32);
    const std::string json = ProfileJson(p, 0);
    struct Case {
        const char* key;
        const char* json;
        const char* line;  // the text line, label padded to 32
    };
    const Case cases[] = {
        {"threads_per_core", "2", "  Threads per core                 2"},
        {"hybrid", "true", "  Hybrid (cores of two kinds)      yes"},
        {"counter_mhz", "3504.000", "  Time-stamp counter (MHz)         3504.000"},
        {"cores", "null", "  Cores per package                unknown"},
        {"caches", "", "  L3 cache                         16 MiB (one instance), 16-way, 64-byte lines, shared by 16"},
        {"caches", "", "  L3 cache                         6 MiB (package total), 48-way, 64-byte lines"},
    };
    for (const Case& c : cases) {
        // An empty json entry checks only the text line; both caches' JSON is checked after the
        // loop.
        if (c.json[0]) {
            EXPECT_EQ(c.json, ValueOf(json, c.key)) << c.key;
        }
        EXPECT_NE(std::string::npos, text.find(std::string(c.line) + "\n")) << c.key << ": " << c.line << "\n" << text;
    }
    EXPECT_NE(std::string::npos, json.find("\"size_kib\": 6144, \"ways\": 48, \"line\": 64, \"shared_by\": null}"))
        << json;
}

}  // namespace
