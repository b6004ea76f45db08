// The generation table and the walk that finds what a processor's features imply.
//
// Each row's features are those of its -march target (the reviewed compiler table) and the ones the
// compilers leave out; its defining features are few and characteristic, so that a hypervisor that
// hides one feature or another rarely hides them all. Facts from the vendors' manuals (Intel SDM vol. 1
// and the instruction set extensions reference, AMD APM vol. 3) and Linux's cpufeatures.h; checked
// against the recorded processors (no processor recorded without a hypervisor reports a feature too new
// for its own generation).
#include "cpuinfo/profile/generations.h"

#include "cpuinfo/profile/profile_steps.h"
#include "cpuinfo/text.h"

#include <cstring>
#include <iterator>

#include "cpuinfo/rule_tables.h"

namespace profile {

namespace {

using L = TargetLine;
constexpr auto F = FeaturesNamed;
constexpr FeatureSet kNone{};

constexpr FeatureSet kP5 = F({"fpu", "vme", "de", "pse", "tsc", "msr", "mce", "cx8", "apic"});
constexpr FeatureSet kP6 =
    kP5 | F({"mmx", "sep", "mtrr", "pge", "mca", "cmov", "pat", "pse36", "pae", "fxsr", "sse"});
constexpr FeatureSet kK7 = kP5 | F({"mmx", "sep", "mtrr", "pge", "mca", "cmov", "pat", "pse36", "fxsr", "sse", "3dnow",
                                    "3dnowext", "mmxext"});
constexpr FeatureSet kC3 = F({"fpu", "de", "tsc", "msr", "cx8", "mtrr", "pge", "cmov", "mmx", "fxsr", "sse", "3dnow"});
// VIA's Eden X4 is an Isaiah with the Zhaoxin parts' instructions.
constexpr FeatureSet kIsaiahLater =
    F({"sse4_2", "popcnt", "aes", "pclmulqdq", "avx", "avx2", "bmi1", "bmi2", "abm", "adx", "rdseed", "rdrand", "movbe",
       "f16c", "fsgsbase"});

// Each line in generation order; where two generations of a line came out close together, the one whose
// defining features the other lacks comes later (NetBurst's 64-bit parts after the Pentium M's, so a
// guest with long mode is not taken for a Yonah).
constexpr GenerationRow kGenerations[] = {
    // Intel big cores.
    {L::IntelCore, "P5", "", nullptr, kP5 | F({"mmx"}), F({"tsc", "cx8"}), {"P5"}},
    {L::IntelCore, "P6", "", nullptr, kP6, F({"cmov"}), {"P6"}},
    {L::IntelCore, "Pentium M", "", nullptr, kP6 | F({"sse2"}), F({"sse2"}), {"Pentium M"}},
    {L::IntelCore, "Enhanced Pentium M", "Yonah", nullptr, kP6 | F({"sse2", "pni"}), F({"pni"}),
     {"Enhanced Pentium M"}},
    {L::IntelCore, "NetBurst", "", "nocona", kP6, F({"lm"}), {"NetBurst"}},
    {L::IntelCore, "Core", "", "core2", kP6, F({"ssse3"}), {"Core"}},
    {L::IntelCore, "Penryn", "Penryn", "penryn", kP6, F({"sse4_1"}), {"Penryn"}},
    {L::IntelCore, "Nehalem", "Nehalem", "nehalem", kP6, F({"sse4_2"}), {"Nehalem"}},
    {L::IntelCore, "Westmere", "Westmere", "westmere", kP6 | F({"aes"}), F({"pclmulqdq"}), {"Westmere"}},
    {L::IntelCore, "Sandy Bridge", "Sandy Bridge", "sandybridge", kP6 | F({"aes"}), F({"avx"}), {"Sandy Bridge"}},
    {L::IntelCore, "Ivy Bridge", "Ivy Bridge", "ivybridge", kP6 | F({"aes"}), F({"f16c"}), {"Ivy Bridge"}},
    {L::IntelCore, "Haswell", "Haswell", "haswell", kP6 | F({"aes"}), F({"avx2"}), {"Haswell"}},
    {L::IntelCore, "Broadwell", "Broadwell", "broadwell", kP6 | F({"aes"}), F({"adx"}), {"Broadwell"}},
    {L::IntelCore, "Skylake", "Skylake", "skylake", kP6 | F({"xsavec"}), F({"clflushopt"}),
     {"Skylake"}},
    {L::IntelCore, "Skylake", "Skylake-SP", "skylake-avx512", kP6 | F({"xsavec"}), F({"avx512f"}),
     {"Skylake-SP", "Skylake-X", "Skylake-W"}},
    {L::IntelCore, "Cascade Lake", "Cascade Lake", "cascadelake", kP6 | F({"xsavec"}),
     F({"avx512_vnni"}), {"Cascade Lake"}},
    {L::IntelCore, "Cooper Lake", "Cooper Lake", "cooperlake", kP6 | F({"xsavec"}), F({"avx512_bf16"}),
     {"Cooper Lake"}},
    {L::IntelCore, "Palm Cove", "Cannon Lake", "cannonlake", kP6 | F({"xsavec"}), F({"avx512vbmi", "avx512ifma"}),
     {"Palm Cove"}},
    {L::IntelCore, "Sunny Cove", "Ice Lake", "icelake-server", kP6 | F({"xsavec"}),
     F({"avx512_vbmi2", "avx512_bitalg"}), {"Sunny Cove"}},
    {L::IntelCore, "Willow Cove", "Tiger Lake", "tigerlake", kP6 | F({"xsavec"}), F({"avx512_vp2intersect"}),
     {"Willow Cove"}},
    {L::IntelCore, "Cypress Cove", "Rocket Lake", "rocketlake", kP6 | F({"xsavec"}), kNone, {"Cypress Cove"}},
    {L::IntelCore, "Golden Cove / Gracemont", "Alder Lake", "alderlake", kP6 | F({"xsavec", "cldemote"}),
     F({"avx_vnni", "serialize"}),
     {"Bartlett Lake", "Golden Cove / Gracemont", "Raptor Cove / Gracemont", "Redwood Cove / Crestmont"}},
    {L::IntelCore, "Golden Cove", "Sapphire Rapids", "sapphirerapids",
     kP6 | F({"xsavec", "cldemote", "tsxldtrk"}), F({"amx_tile", "avx512_fp16"}),
     {"Golden Cove", "Raptor Cove"}},
    {L::IntelCore, "Redwood Cove", "Granite Rapids", "graniterapids",
     kP6 | F({"xsavec", "cldemote", "tsxldtrk"}), F({"amx_fp16"}), {"Granite Rapids"}},
    {L::IntelCore, "Redwood Cove", "Granite Rapids-D", "graniterapids-d",
     kP6 | F({"xsavec", "cldemote", "tsxldtrk"}), F({"amx_complex"}), {"Granite Rapids-D"}},
    {L::IntelCore, "Lion Cove / Skymont", "Arrow Lake", "arrowlake-s", kP6 | F({"xsavec", "cldemote"}),
     F({"avx_vnni_int8"}), {"Lion Cove / Skymont", "Cougar Cove / Darkmont"}},

    // Intel Atom-class cores, and the Xeon Phi cores derived from them.
    {L::IntelAtom, "Bonnell", "", "bonnell", kP6, F({"movbe"}), {"Bonnell", "Saltwell"}},
    {L::IntelAtom, "Silvermont", "", "silvermont", kP6 | F({"aes"}), F({"sse4_2"}), {"Silvermont", "Airmont"}},
    {L::IntelAtom, "Knights Landing", "Knights Landing", "knl", kP6, F({"avx512er"}), {"Knights Landing"}},
    {L::IntelAtom, "Knights Mill", "Knights Mill", "knm", kP6, F({"avx512_4vnniw"}), {"Knights Mill"}},
    {L::IntelAtom, "Goldmont", "", "goldmont", kP6 | F({"xsavec"}), F({"sha_ni"}), {"Goldmont"}},
    {L::IntelAtom, "Goldmont Plus", "Gemini Lake", "goldmont-plus", kP6 | F({"xsavec"}), F({"rdpid"}),
     {"Goldmont Plus"}},
    {L::IntelAtom, "Tremont", "", "tremont", kP6 | F({"xsavec", "cldemote"}), F({"gfni", "movdiri"}), {"Tremont"}},
    {L::IntelAtom, "Gracemont", "Alder Lake-N", "gracemont", kP6 | F({"xsavec", "cldemote"}), F({"avx_vnni"}),
     {"Gracemont"}},
    {L::IntelAtom, "Crestmont", "Sierra Forest", "sierraforest", kP6 | F({"xsavec", "cldemote"}),
     F({"avx_vnni_int8"}), {"Crestmont"}},
    {L::IntelAtom, "Darkmont", "Clearwater Forest", "clearwaterforest", kP6 | F({"xsavec", "cldemote"}),
     F({"avx_vnni_int16"}), {"Darkmont"}},

    // AMD (and Hygon, whose Dhyana is a Zen).
    {L::Amd, "K5", "", nullptr, kP5, kNone, {"K5"}},
    {L::Amd, "K6", "", nullptr, kP5 | F({"mmx", "3dnow", "3dnowext", "pge"}), F({"mmx"}), {"K6"}},
    {L::Amd, "K7", "", nullptr, kK7, F({"cmov"}), {"K7"}},
    {L::Amd, "K8", "", "k8-sse3", kK7, F({"lm"}), {"K8"}},
    {L::Amd, "K10", "", "amdfam10", kK7, F({"sse4a"}), {"K10"}},
    {L::Amd, "Bobcat", "", "btver1", kK7, F({"ssse3"}), {"Bobcat"}},
    {L::Amd, "Bulldozer", "", "bdver1", kK7, F({"xop"}), {"Bulldozer"}},
    {L::Amd, "Piledriver", "", "bdver2", kK7, F({"fma", "xop"}), {"Piledriver"}},
    {L::Amd, "Jaguar", "", "btver2", kK7, F({"movbe"}), {"Jaguar", "Puma"}},
    {L::Amd, "Steamroller", "", "bdver3", kK7, F({"fsgsbase", "xop"}), {"Steamroller"}},
    {L::Amd, "Excavator", "", "bdver4", kK7, F({"avx2"}), {"Excavator"}},
    {L::Amd, "Zen", "", "znver1", kK7, F({"adx"}), {"Zen", "Zen+", "Dhyana"}},
    {L::Amd, "Zen 2", "", "znver2", kK7, F({"clwb"}), {"Zen 2"}},
    {L::Amd, "Zen 3", "", "znver3", kK7, F({"vaes"}), {"Zen 3", "Zen 3+"}},
    {L::Amd, "Zen 4", "", "znver4", kK7, F({"avx512f"}), {"Zen 4", "Zen 4c"}},
    {L::Amd, "Zen 5", "", "znver5", kK7, F({"avx_vnni"}), {"Zen 5", "Zen 5c"}},

    // Centaur designs: VIA's, then Zhaoxin's.
    {L::Centaur, "C3", "", nullptr, kC3, kNone, {"C3"}},
    {L::Centaur, "C7", "", nullptr, kC3 | F({"sse2", "pni"}), F({"sse2"}), {"C7"}},
    {L::Centaur, "Isaiah", "", "nano-3000", kC3 | kIsaiahLater, F({"ssse3"}), {"Isaiah"}},
    {L::Centaur, "ZhangJiang", "", "nano-3000", kC3 | kIsaiahLater, kNone, {"ZhangJiang", "WuDaoKou"}},
    {L::Centaur, "LuJiaZui", "", "lujiazui", kC3 | kIsaiahLater | F({"sha_ni"}), F({"sha_ni"}), {"LuJiaZui"}},
    {L::Centaur, "Yongfeng", "", "yongfeng", kC3 | kIsaiahLater, F({"sha_ni", "fma"}), {"Yongfeng"}},
};

// The first characters compared before the rest: most names differ there.
bool Lists(const GenerationRow& row, const char* name) {
    if (!name || !name[0]) return false;
    for (const char* listed : row.names)
        if (listed && listed[0] == name[0] && std::strcmp(listed, name) == 0) return true;
    return false;
}

constexpr size_t kGenerationCount = std::size(kGenerations);

// Each row's features, worked out once: its target's are found by name in the compiler table.
struct AllFeatures {
    FeatureSet rows[kGenerationCount];
    AllFeatures() {
        for (size_t i = 0; i < kGenerationCount; ++i) {
            const CompilerTarget* target = kGenerations[i].target ? FindCompilerTarget(kGenerations[i].target) : nullptr;
            rows[i] = target ? target->required | kGenerations[i].more : kGenerations[i].more;
        }
    }
};

}  // namespace

FeatureSet FeaturesOf(const GenerationRow& row) {
    static const AllFeatures kAll;  // initialised once, on first use, by any thread
    const size_t index = static_cast<size_t>(&row - kGenerations);
    return index < kGenerationCount ? kAll.rows[index] : FeatureSet();
}

namespace {

// The foundation no hypervisor hides (a 64-bit guest needs all of it): a processor that lacks a part
// of it that a generation has is not that generation's guest, whatever else its registers hold (some
// old processors answer leaf 1 ECX with noise).
constexpr FeatureSet kFoundation = F({"fpu", "tsc", "cx8", "cmov", "mmx", "fxsr", "sse", "sse2"});

// The newest row of the line whose defining features the processor reports.
const GenerationRow* NewestReported(TargetLine line, const FeatureSet& reported) {
    for (size_t i = kGenerationCount; i-- > 0;) {
        const GenerationRow& row = kGenerations[i];
        if (row.line == line && !row.defining.Empty() && reported.HasAll(row.defining) &&
            reported.HasAll(FeaturesOf(row) & kFoundation))
            return &row;
    }
    return nullptr;
}

}  // namespace

Rows<GenerationRow> Generations() { return kGenerations; }

const GenerationRow* GenerationNamed(const char* microarchitecture, const char* codeName) {
    const GenerationRow* byMicroarchitecture = nullptr;
    for (const GenerationRow& row : kGenerations) {
        if (Lists(row, codeName)) return &row;
        if (!byMicroarchitecture && Lists(row, microarchitecture)) byMicroarchitecture = &row;
    }
    return byMicroarchitecture;
}

GenerationAnswer ImplyGeneration(Vendor vendor, const char* microarchitecture, const char* codeName,
                                 const FeatureSet& reported) {
    GenerationAnswer answer;
    answer.presented = GenerationNamed(microarchitecture, codeName);
    if (answer.presented) {
        answer.implied = NewestReported(answer.presented->line, reported);
    } else {
        for (TargetLine line : {L::IntelCore, L::IntelAtom, L::Amd, L::Centaur})
            if (!answer.implied && LineServes(line, vendor)) answer.implied = NewestReported(line, reported);
    }
    if (!answer.implied) return answer;
    // Without a presented generation, the implied one's defining features are what prove it. Rows of a
    // line stand in generation order: an implied row after the presented one is newer.
    if (!answer.presented)
        answer.evidence = answer.implied->defining;
    else if (answer.implied > answer.presented)
        answer.evidence = (FeaturesOf(*answer.implied) & reported).Without(FeaturesOf(*answer.presented));
    return answer;
}

void ReadImpliedGeneration(const Signature& signature, bool ownSignature, ProcessorProfile& out) {
    // The machine's own model number: its names stand.
    if (ownSignature && !out.emulated) return;

    const GenerationAnswer answer =
        ImplyGeneration(signature.vendor, out.microarchitecture, out.codeName, out.features);
    const bool tooNew = answer.presented && answer.implied && !answer.evidence.Empty();
    if (!tooNew && !out.emulated) return;

    out.presentedKnown = true;
    CopyText(out.presentedMicroarchitecture, out.microarchitecture);
    CopyText(out.presentedCodeName, out.codeName);
    if (answer.implied) {
        out.impliedMicroarchitecture = answer.implied->microarchitecture;
        out.impliedCodeName = answer.implied->codeName;
    }
    out.evidence = answer.evidence;
    // An emulator's processor is no silicon; a guest's is at least the implied generation.
    CopyText(out.microarchitecture, out.emulated || !answer.implied ? "" : answer.implied->microarchitecture);
    CopyText(out.codeName, out.emulated || !answer.implied ? "" : answer.implied->codeName);
    // The presented model's process, socket and revision are not the silicon's.
    CopyText(out.process, "");
    CopyText(out.socket, "");
    CopyText(out.revision, "");
}

}  // namespace profile

const RuleTableList& GenerationTables() {
    static constexpr RuleTable kTables[] = {CPUINFO_INDEXED_TABLE(profile::kGenerations)};
    static constexpr RuleTableList kList = CPUINFO_RULE_TABLE_LIST(kTables);
    return kList;
}
