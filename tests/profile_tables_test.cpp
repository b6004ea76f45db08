// The microarchitecture tables as data: rows on CPUID facts only, brand patterns, the
// boundaries where steppings or brands split a model, the fall-back for unknown models, and where the
// classic tables' code name takes over.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "cpuinfo/profile/microarchitecture.h"
#include "cpuinfo/profile/packages.h"
#include "cpuinfo/rules.h"
#include "cpuinfo/profile/profile_steps.h"
#include "tests/profile_replay.h"

namespace {

using profile::ArchitectureRow;
using profile::Signature;

// Kept in the same order as kTableNames. The loop in RowsAreWellFormed counts to 3 for both
// arrays.
const Rows<ArchitectureRow> kTables[] = {profile::IntelArchitectures(), profile::AmdArchitectures(),
                                         profile::OtherArchitectures()};
const char* const kTableNames[] = {"Intel", "AMD", "other makers"};

// Whether a row's conditions name only facts that CPUID gives: a row on any other fact could never
// match a processor known from CPUID alone.
bool OnlyCpuidFacts(const Match& match) {
    for (size_t i = 0; i < match.ConditionCount(); ++i) {
        switch (match.ConditionAt(i).field) {
            case Field::Vendor:
            case Field::DisplayFamily:
            case Field::DisplayModel:
            case Field::Stepping:
            case Field::Cores:
            case Field::PackageType:
            case Field::BrandContains:
            case Field::BrandLacks: break;
            default: return false;
        }
    }
    return !match.HasPredicate();
}

// Every row must have all three texts, a non-empty microarchitecture, and each text strictly
// shorter than its profile field, which leaves room for the terminator.
TEST(ProfileTables, RowsAreWellFormed) {
    for (size_t t = 0; t < 3; ++t) {
        for (size_t i = 0; i < kTables[t].count; ++i) {
            const ArchitectureRow& row = kTables[t].first[i];
            const std::string where = std::string(kTableNames[t]) + " table row " + std::to_string(i);
            EXPECT_TRUE(OnlyCpuidFacts(row.match)) << where << ": a condition CPUID does not answer";
            ASSERT_TRUE(row.microarchitecture && row.codeName && row.process) << where << ": null text";
            EXPECT_NE('\0', row.microarchitecture[0]) << where << ": microarchitecture";
            EXPECT_LT(std::strlen(row.microarchitecture), sizeof(profile::ProcessorProfile::microarchitecture))
                << where << ": microarchitecture longer than its field";
            EXPECT_LT(std::strlen(row.codeName), sizeof(profile::ProcessorProfile::codeName)) << where << ": code name";
            EXPECT_LT(std::strlen(row.process), sizeof(profile::ProcessorProfile::process)) << where << ": process";
        }
    }
}

// A '#' in the pattern matches any digit, and every other character matches itself. A match may
// start anywhere in the text; an empty or null pattern matches, and a null text does not.
TEST(ProfileTables, BrandPatterns) {
    struct Case {
        const char* text;
        const char* pattern;
        bool contains;
    };
    // For example, " 7#35" finds " 7735" in the 7735HS brand, with '#' taking the second 7, but
    // the 6900HX brand has no run " 7d35" for any digit d.
    const Case cases[] = {
        {"Intel(R) Core(TM) m3-8100Y CPU @ 1.10GHz", "8##0Y", true},
        {"Intel(R) Core(TM) m3-7Y30 CPU @ 1.00GHz", "8##0Y", false},
        {"Intel(R) Core(TM) m3-7Y30 CPU @ 1.00GHz", "#Y##", true},
        {"AMD Ryzen 7 7735HS with Radeon Graphics", " 7#35", true},
        {"AMD Ryzen 9 6900HX with Radeon Graphics", " 7#35", false},
        {"Intel(R) Core(TM) 3 N355", "N#5#", true},
        {"Intel(R) N95", "N#5#", false},           // the pattern runs past the end of the text
        {"Intel(R) Core(TM) i3-N305", "N#5#", false},
        {"AAB", "AB", true},                       // a partial match does not hide a later one
        {"abc", "", true},
        {"abc", nullptr, true},
        {nullptr, "a", false},
        {"#", "#", false},                         // '#' in the pattern wants a digit
        {"Core(TM) i5-8259U", "#U", true},          // a leading wildcard before the anchor
        {"U8", "#U", false},                        // ... needs a character before it
        {"7Y 8Y", "8Y", true},                      // the second place the anchor occurs
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.contains, ContainsPattern(c.text, c.pattern))
            << "'" << (c.text ? c.text : "(null)") << "' and pattern '" << (c.pattern ? c.pattern : "(null)") << "'";
}

// A signature is the vendor, family, model, stepping and brand, followed by the row's expected
// microarchitecture and code name.
struct LookupCase {
    const char* what;
    Signature signature;
    const char* microarchitecture;
    const char* codeName;
};

// An ASSERT inside this helper returns from the helper only, so a missing row leaves the later
// cases unchecked.
void ExpectLookups(const LookupCase* cases, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const LookupCase& c = cases[i];
        const ArchitectureRow* row = profile::FindArchitecture(c.signature);
        ASSERT_NE(nullptr, row) << c.what << ": no row";
        EXPECT_STREQ(c.microarchitecture, row->microarchitecture) << c.what << ": microarchitecture";
        EXPECT_STREQ(c.codeName, row->codeName) << c.what << ": code name";
    }
}

// Rows in one model: the stepping splits 0x8E, 0x9E, 0x55 and 0x7A, and within one stepping the
// brand splits further. At 0x8E stepping 10, the i5-8250U is Kaby Lake-R, while the i5-8259U,
// matched by a "#U"-style pattern, is Coffee Lake-U.
TEST(ProfileTables, SteppingAndBrandBoundariesWithinOneModel) {
    const LookupCase cases[] = {
        {"0x8E stepping 9", {Vendor::Intel, 6, 0x8E, 9, "Intel(R) Core(TM) i5-7200U"}, "Skylake", "Kaby Lake-U"},
        {"0x8E stepping 10", {Vendor::Intel, 6, 0x8E, 10, "Intel(R) Core(TM) i5-8250U"}, "Skylake", "Kaby Lake-R"},
        {"0x8E stepping 10, Iris", {Vendor::Intel, 6, 0x8E, 10, "Intel(R) Core(TM) i5-8259U"}, "Skylake",
         "Coffee Lake-U"},
        {"0x8E stepping 11", {Vendor::Intel, 6, 0x8E, 11, "Intel(R) Core(TM) i7-8565U"}, "Skylake", "Whiskey Lake-U"},
        {"0x8E stepping 12, 10th generation", {Vendor::Intel, 6, 0x8E, 12, "Intel(R) Core(TM) i7-10510U"},
         "Skylake", "Comet Lake-U"},
        {"0x8E stepping 12, Y part", {Vendor::Intel, 6, 0x8E, 12, "Intel(R) Core(TM) i5-10210Y CPU"}, "Skylake",
         "Amber Lake-Y"},
        {"0x8E stepping 13", {Vendor::Intel, 6, 0x8E, 13, ""}, "Skylake", "Kaby Lake"},
        {"0x9E stepping 9", {Vendor::Intel, 6, 0x9E, 9, ""}, "Skylake", "Kaby Lake"},
        {"0x9E stepping 10", {Vendor::Intel, 6, 0x9E, 10, ""}, "Skylake", "Coffee Lake-S"},
        {"0x9E stepping 13", {Vendor::Intel, 6, 0x9E, 13, "Intel(R) Core(TM) i9-9980HK CPU"}, "Skylake",
         "Coffee Lake-H Refresh"},
        {"0x55 stepping 4", {Vendor::Intel, 6, 0x55, 4, ""}, "Skylake", "Skylake-X"},
        {"0x55 stepping 5", {Vendor::Intel, 6, 0x55, 5, ""}, "Cascade Lake", "Cascade Lake-X"},
        {"0x55 stepping 7 Xeon", {Vendor::Intel, 6, 0x55, 7, "Intel(R) Xeon(R) Gold 6230"}, "Cascade Lake",
         "Cascade Lake-SP"},
        {"0x55 stepping 11", {Vendor::Intel, 6, 0x55, 11, ""}, "Cooper Lake", "Cooper Lake"},
        {"0x55 stepping 8", {Vendor::Intel, 6, 0x55, 8, ""}, "Skylake", ""},
        {"0x1C stepping 10", {Vendor::Intel, 6, 0x1C, 10, "Intel(R) Atom(TM) CPU N450"}, "Bonnell", "Pineview"},
        {"0x7A stepping 1", {Vendor::Intel, 6, 0x7A, 1, ""}, "Goldmont Plus", "Gemini Lake"},
        {"0x7A stepping 8", {Vendor::Intel, 6, 0x7A, 8, ""}, "Goldmont Plus", "Gemini Lake Refresh"},
        {"Nano stepping 9", {Vendor::Idt, 6, 0x0F, 9, ""}, "Isaiah", "Isaiah"},
        {"AMD 0x44 Rembrandt", {Vendor::Amd, 0x19, 0x44, 1, "AMD Ryzen 7 6800H"}, "Zen 3+", "Rembrandt"},
        {"AMD 0x45", {Vendor::Amd, 0x19, 0x45, 0, "AMD Ryzen 7 7735U"}, "Zen 3+", ""},
        {"AMD 0x75 8700G", {Vendor::Amd, 0x19, 0x75, 2, "AMD Ryzen 7 8700G w/ Radeon 780M Graphics"}, "Zen 4",
         "Phoenix"},
        {"AMD 0x61 7945HX", {Vendor::Amd, 0x19, 0x61, 2, "AMD Ryzen 9 7945HX with Radeon Graphics"}, "Zen 4",
         "Dragon Range"},
        {"AMD 0x50 7530U", {Vendor::Amd, 0x19, 0x50, 0, "AMD Ryzen 5 7530U with Radeon Graphics"}, "Zen 3",
         "Barcelo-R"},
        {"AMD 0x01 EPYC", {Vendor::Amd, 0x17, 0x01, 2, "AMD EPYC 7601 32-Core Processor"}, "Zen", "Naples"},
    };
    ExpectLookups(cases, sizeof cases / sizeof cases[0]);
}

// A model no row names falls back to its family's row: a model range (AMD 0x19 0x6F gives Zen 4)
// or a family-wide name ("Zen family"), always with an empty code name.
TEST(ProfileTables, UnknownModelsFallBackToTheFamilyWithoutCodeName) {
    const LookupCase cases[] = {
        {"Intel family 6 model 0xF0", {Vendor::Intel, 6, 0xF0, 0, ""}, "Intel family 6", ""},
        {"Intel family 18 model 0x07", {Vendor::Intel, 18, 0x07, 0, ""}, "Intel family 18", ""},
        {"Intel family 15 model 0x07", {Vendor::Intel, 15, 0x07, 0, ""}, "NetBurst", ""},
        {"AMD 0x15 model 0x35", {Vendor::Amd, 0x15, 0x35, 0, ""}, "Steamroller", ""},
        {"AMD 0x17 model 0x4F", {Vendor::Amd, 0x17, 0x4F, 0, ""}, "Zen 2", ""},
        {"AMD 0x17 model 0x2F", {Vendor::Amd, 0x17, 0x2F, 0, ""}, "Zen", ""},
        {"AMD 0x19 model 0x6F", {Vendor::Amd, 0x19, 0x6F, 0, ""}, "Zen 4", ""},
        {"AMD 0x19 model 0x5F", {Vendor::Amd, 0x19, 0x5F, 0, ""}, "Zen 3", ""},
        {"AMD 0x19 model 0xB0", {Vendor::Amd, 0x19, 0xB0, 0, ""}, "Zen family", ""},
        {"AMD 0x1A model 0x2F", {Vendor::Amd, 0x1A, 0x2F, 0, ""}, "Zen 5", ""},
        {"AMD 0x1A model 0x50", {Vendor::Amd, 0x1A, 0x50, 0, ""}, "Zen 6", ""},
        {"AMD 0x1A model 0x30", {Vendor::Amd, 0x1A, 0x30, 0, ""}, "Zen family", ""},
        {"AMD 0x1A model 0xF0", {Vendor::Amd, 0x1A, 0xF0, 0, ""}, "Zen family", ""},
        {"Hygon 0x18 model 0x06", {Vendor::Hygon, 0x18, 0x06, 0, ""}, "Dhyana", ""},
        {"Zhaoxin family 7 model 0x6B", {Vendor::Zhaoxin, 7, 0x6B, 0, ""}, "Zhaoxin family 7", ""},
    };
    ExpectLookups(cases, sizeof cases / sizeof cases[0]);
    // With no family row at all, or an unknown vendor, the lookup returns null rather than a
    // guess.
    EXPECT_EQ(nullptr, profile::FindArchitecture({Vendor::Amd, 0x30, 0x00, 0, ""})) << "a family not yet seen";
    EXPECT_EQ(nullptr, profile::FindArchitecture({Vendor::Unknown, 6, 0x00, 0, ""})) << "an unknown maker";
}

// The whole profile of an unknown model: the family's microarchitecture and an empty code name, even
// when the classic tables (which match on the low model bits) offer one.
TEST(ProfileTables, UnknownModelGetsNoCodeNameEndToEnd) {
    // Leaf 0's registers are given as eax, ebx, ecx, edx, and eax 1 makes leaf 1 the highest leaf.
    platform::SimulatedMachine machine;
    machine.SetLeaf(0, {1, 0x68747541, 0x444D4163, 0x69746E65});  // AuthenticAMD
    machine.SetLeaf(1, {profiletest::SignatureEax(0x19, 0x6F, 0), 0, 0, 0});
    // The classic tables' answers are passed in ("Agena", "0.065"), yet the profile must keep the
    // empty code name and process of an unknown model.
    const profile::ProcessorProfile p = profiletest::Build(machine, "Agena", "0.065");
    EXPECT_STREQ("Zen 4", p.microarchitecture) << "microarchitecture";
    EXPECT_STREQ("", p.codeName) << "code name";
    EXPECT_STREQ("", p.process) << "process";
}

// The vendor registers are kept in the order CPUID spells the vendor string (EBX, EDX, ECX).
// SetLeaf takes ECX before EDX, so the call below swaps the last two.
struct ClassicCase {
    const char* what;
    uint32_t vendorEbx, vendorEdx, vendorEcx;
    uint32_t family, model, stepping;
    const char* classicCodeName;
    const char* classicProcess;
    const char* codeName;
    const char* process;
};

TEST(ProfileTables, ClassicCodeNameOnlyWhereTheClassicTablesApply) {
    const uint32_t intel[3] = {0x756E6547, 0x49656E69, 0x6C65746E};
    // The classic code name survives only where the tables agree on the processor (Coppermine). A
    // classic process is converted to nanometres when it is a number; for "n/a" the table's
    // process stays.
    const ClassicCase cases[] = {
        {"Coppermine, the classic name", intel[0], intel[1], intel[2], 6, 0x08, 3, "Coppermine-128K", "0.18",
         "Coppermine-128K", "180 nm"},
        {"Coppermine, no classic name", intel[0], intel[1], intel[2], 6, 0x08, 3, "", "", "Coppermine", "180 nm"},
        {"Pentium, two processes", intel[0], intel[1], intel[2], 5, 0x02, 5, "P54C", "0.50/0.35", "P54C",
         "500/350 nm"},
        {"classic process not a number", intel[0], intel[1], intel[2], 6, 0x0F, 6, "Conroe", "n/a", "Conroe",
         "65 nm"},
        // Sandy Bridge's low model bits are Pentium III Xeon's: the classic name is wrong here.
        {"Sandy Bridge", intel[0], intel[1], intel[2], 6, 0x2A, 7, "Cascades", "0.18", "Sandy Bridge", "32 nm"},
        {"Kaby Lake", intel[0], intel[1], intel[2], 6, 0x9E, 9, "Yonah SC", "0.065", "Kaby Lake", "14 nm"},
        // An unknown family 6 model: the family's microarchitecture, no code name from either source.
        {"unknown family 6 model", intel[0], intel[1], intel[2], 6, 0xF0, 0, "P6", "0.60", "", ""},
    };
    for (const ClassicCase& c : cases) {
        platform::SimulatedMachine machine;
        machine.SetLeaf(0, {1, c.vendorEbx, c.vendorEcx, c.vendorEdx});
        machine.SetLeaf(1, {profiletest::SignatureEax(c.family, c.model, c.stepping), 0, 0, 0});
        const profile::ProcessorProfile p = profiletest::Build(machine, c.classicCodeName, c.classicProcess);
        EXPECT_STREQ(c.codeName, p.codeName) << c.what << ": code name";
        EXPECT_STREQ(c.process, p.process) << c.what << ": process";
    }
}

// Each micrometre figure is multiplied by 1000 and given " nm", with slash-separated figures
// converted one by one. Empty, non-numeric, trailing-junk, negative, zero and "12" inputs are
// refused, and the buffer is expected to stay empty.
TEST(ProfileTables, MicrometresToNanometres) {
    struct Case {
        const char* micrometres;
        bool converted;
        const char* nanometres;
    };
    const Case cases[] = {
        {"0.13", true, "130 nm"},   {"0.065", true, "65 nm"},  {"0.50/0.35", true, "500/350 nm"},
        {"0.18/0.25", true, "180/250 nm"}, {"", false, ""}, {"abc", false, ""}, {"0.13x", false, ""},
        {"-0.1", false, ""},        {"0", false, ""},          {"12", false, ""},
    };
    for (const Case& c : cases) {
        char text[24] = "";
        EXPECT_EQ(c.converted, profile::MicrometresToNanometres(c.micrometres, text, sizeof text)) << c.micrometres;
        EXPECT_STREQ(c.nanometres, text) << c.micrometres;
    }
    // A 5-byte buffer holds "500/" and its terminator. The conversion still reports success, so a
    // cut value is not a failure.
    char small[5] = "";
    EXPECT_TRUE(profile::MicrometresToNanometres("0.50/0.35", small, sizeof small)) << "cut to the field";
    EXPECT_STREQ("500/", small) << "cut to the field";
}


// A table walked with its rows' model spans answers what a walk over every row answers, for every
// model of the families the tables name.
template <typename Row>
void ExpectSpansChangeNothing(const char* table, Rows<Row> rows) {
    // A copy without model spans makes FirstMatch walk every row, which gives the answer the
    // spanned walk must equal.
    Rows<Row> full = rows;
    full.models = nullptr;
    // A table with no spans would compare two identical walks, so its absence fails the test.
    ASSERT_NE(nullptr, rows.models) << table;
    for (Vendor vendor : {Vendor::Intel, Vendor::Amd, Vendor::Hygon, Vendor::Zhaoxin, Vendor::Idt})
        for (int32_t family : {5, 6, 7, 15, 0x10, 0x15, 0x17, 0x18, 0x19, 0x1A})
            for (int32_t model = 0; model < 0x100; ++model)
                for (int32_t stepping : {0, 3, 10})
                    for (const char* brand : {static_cast<const char*>(nullptr), "Intel(R) Xeon(R) CPU E5-2680 v4",
                                              "Intel(R) Core(TM) i7-8559U", "AMD Ryzen 9 7945HX"}) {
                        // 5 vendors × 10 families × 256 models × 3 steppings × 4 brands gives
                        // 153,600 comparisons per table, including a null brand.
                        const CpuidFacts facts{vendor, family, model, stepping, brand, 4, 1};
                        EXPECT_EQ(FirstMatch(full, facts), FirstMatch(rows, facts))
                            << table << ": family " << family << " model " << model << " stepping " << stepping;
                    }
}

// The four socket and revision tables use spans as well, so all six are checked.
TEST(ProfileTables, ModelSpansChooseTheSameRows) {
    ExpectSpansChangeNothing("Intel architectures", profile::IntelArchitectures());
    ExpectSpansChangeNothing("AMD architectures", profile::AmdArchitectures());
    ExpectSpansChangeNothing("Intel sockets", profile::IntelSockets());
    ExpectSpansChangeNothing("Intel revisions", profile::IntelRevisions());
    ExpectSpansChangeNothing("AMD sockets", profile::AmdSockets());
    ExpectSpansChangeNothing("AMD revisions", profile::AmdRevisions());
}

}  // namespace
