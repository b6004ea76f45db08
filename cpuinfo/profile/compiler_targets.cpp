// The -march table and the choices made from it.
//
// Facts from GCC's x86 options (the processor alias table and its PTA_* feature lists), clang's x86
// target definitions (the Processors table and its Features* lists) and archspec's microarchitectures
// table (first compiler versions). Each target requires the features the newest GCC and clang that
// know it enable for it (their union where the two differ), as the feature table names them; where an
// older release enabled more (sapphirerapids once had AVX512-VP2INTERSECT, which those processors lack)
// the newer, corrected list holds. The exceptions:
//  - instructions only the operating system may execute, or that it must first enable for a program:
//    invpcid, pconfig, wbnoinvd, hreset, pku, shstk, enqcmd, uintr, user_msr, rdpru, lwp;
//  - the XSAVE family (xsave, xsaveopt, xsavec, xsaves): what code built for a target needs is state
//    the operating system has enabled, which the enabled-state check covers (and many dumps lack the
//    sub-leaf that reports xsaveopt and xsavec);
//  - features firmware or microcode switches off on processors of the target's own generation:
//    hle, rtm, tsxldtrk (TSX), sgx, kl and widekl (Key Locker);
//  - hints that run as no-ops where absent: cldemote, prefetchi, prefetchwt1;
//  - ptwrite, which only the trace leaf reports; avx10.1, whose instructions the AVX-512 features
//    already required for those targets cover.
// The compilers emit none of these unless a program asks for them by intrinsic. Targets that name the
// same feature set under another word (corei7, atom, slm, skx, opteron, athlon64, barcelona, ...) are
// left out, and so are targets that no released processor answers (diamondrapids, novalake,
// wildcatlake, znver6).
#include "cpuinfo/profile/compiler_targets.h"

#include <cstring>
#include <initializer_list>

#include "cpuinfo/profile/feature_state.h"
#include "cpuinfo/text.h"
#include "cpuinfo/rule_tables.h"

namespace profile {

namespace {

constexpr FeatureSet Needs(std::initializer_list<const char*> names) { return FeaturesNamed(names); }

// The psABI levels.
constexpr FeatureSet kX86_64 = Needs({"lm", "fpu", "cx8", "cmov", "mmx", "fxsr", "sse", "sse2"});
constexpr FeatureSet kX86_64V2 = kX86_64 | Needs({"cx16", "lahf_lm", "popcnt", "pni", "ssse3", "sse4_1", "sse4_2"});
constexpr FeatureSet kX86_64V3 =
    kX86_64V2 | Needs({"avx", "avx2", "bmi1", "bmi2", "f16c", "fma", "abm", "movbe"});
constexpr FeatureSet kAvx512Core = Needs({"avx512f", "avx512cd", "avx512vl", "avx512bw", "avx512dq"});
constexpr FeatureSet kX86_64V4 = kX86_64V3 | kAvx512Core;

// Intel big cores.
constexpr FeatureSet kNocona = kX86_64 | Needs({"pni", "cx16"});
constexpr FeatureSet kCore2 = kNocona | Needs({"ssse3", "lahf_lm"});
constexpr FeatureSet kPenryn = kCore2 | Needs({"sse4_1"});
constexpr FeatureSet kNehalem = kCore2 | Needs({"sse4_1", "sse4_2", "popcnt"});
constexpr FeatureSet kWestmere = kNehalem | Needs({"pclmulqdq"});
constexpr FeatureSet kSandyBridge = kWestmere | Needs({"avx"});
constexpr FeatureSet kIvyBridge = kSandyBridge | Needs({"fsgsbase", "rdrand", "f16c"});
constexpr FeatureSet kHaswell = kIvyBridge | Needs({"avx2", "bmi1", "bmi2", "abm", "fma", "movbe"});
constexpr FeatureSet kBroadwell = kHaswell | Needs({"adx", "rdseed", "3dnowprefetch"});
constexpr FeatureSet kSkylake = kBroadwell | Needs({"aes", "clflushopt"});
constexpr FeatureSet kSkylakeAvx512 = kSkylake | kAvx512Core | Needs({"clwb"});
constexpr FeatureSet kCascadeLake = kSkylakeAvx512 | Needs({"avx512_vnni"});
constexpr FeatureSet kCooperLake = kCascadeLake | Needs({"avx512_bf16"});
constexpr FeatureSet kCannonLake = kSkylake | kAvx512Core | Needs({"avx512vbmi", "avx512ifma", "sha_ni"});
constexpr FeatureSet kIceLakeClient =
    kCannonLake | Needs({"avx512_vnni", "gfni", "vaes", "avx512_vbmi2", "vpclmulqdq", "avx512_bitalg", "rdpid",
                         "avx512_vpopcntdq"});
constexpr FeatureSet kIceLakeServer = kIceLakeClient | Needs({"clwb"});
constexpr FeatureSet kTigerLake = kIceLakeClient | Needs({"movdiri", "movdir64b", "clwb", "avx512_vp2intersect"});
constexpr FeatureSet kSapphireRapids =
    kIceLakeServer | Needs({"movdiri", "movdir64b", "serialize", "waitpkg", "amx_tile", "amx_int8", "amx_bf16",
                            "avx_vnni", "avx512_fp16", "avx512_bf16"});
constexpr FeatureSet kGraniteRapids = kSapphireRapids | Needs({"amx_fp16"});
constexpr FeatureSet kGraniteRapidsD = kGraniteRapids | Needs({"amx_complex"});

// Intel Atom-class cores, and the Xeon Phi cores derived from them.
constexpr FeatureSet kBonnell = kCore2 | Needs({"movbe"});
constexpr FeatureSet kSilvermont = kWestmere | Needs({"movbe", "rdrand", "3dnowprefetch"});
constexpr FeatureSet kKnightsLanding = kBroadwell | Needs({"aes", "avx512f", "avx512cd", "avx512er", "avx512pf"});
constexpr FeatureSet kKnightsMill =
    kKnightsLanding | Needs({"avx512_vpopcntdq", "avx512_4vnniw", "avx512_4fmaps"});
constexpr FeatureSet kGoldmont =
    kSilvermont | Needs({"aes", "sha_ni", "rdseed", "clflushopt", "fsgsbase"});
constexpr FeatureSet kGoldmontPlus = kGoldmont | Needs({"rdpid"});
constexpr FeatureSet kTremont = kGoldmontPlus | Needs({"clwb", "gfni", "movdiri", "movdir64b", "waitpkg"});
// The hybrid processors run one instruction set on both kinds of core: the Atom-class core's.
constexpr FeatureSet kAlderLake =
    kTremont | Needs({"adx", "avx", "avx2", "bmi1", "bmi2", "f16c", "fma", "abm", "vaes", "vpclmulqdq", "serialize",
                      "avx_vnni"});
constexpr FeatureSet kSierraForest = kAlderLake | Needs({"avx_ifma", "avx_vnni_int8", "avx_ne_convert", "cmpccxadd"});
constexpr FeatureSet kArrowLake = kSierraForest;
constexpr FeatureSet kArrowLakeS = kArrowLake | Needs({"avx_vnni_int16", "sha512", "sm3", "sm4"});
constexpr FeatureSet kClearwaterForest = kArrowLakeS;

// AMD. K8's prefetch instructions are part of 3DNow!, which is why k8 needs no 3dnowprefetch bit.
constexpr FeatureSet kK8 = kX86_64 | Needs({"3dnow", "3dnowext"});
constexpr FeatureSet kK8Sse3 = kK8 | Needs({"pni"});
constexpr FeatureSet kAmdFam10 = kK8Sse3 | Needs({"sse4a", "abm", "popcnt", "cx16", "lahf_lm", "3dnowprefetch"});
constexpr FeatureSet kBobcat =
    kX86_64 | Needs({"pni", "ssse3", "sse4a", "abm", "popcnt", "cx16", "lahf_lm", "3dnowprefetch"});
constexpr FeatureSet kJaguar = kBobcat | Needs({"sse4_1", "sse4_2", "aes", "pclmulqdq", "avx", "bmi1", "f16c", "movbe"});
constexpr FeatureSet kBulldozer =
    kX86_64 | Needs({"pni", "ssse3", "sse4_1", "sse4_2", "sse4a", "cx16", "popcnt", "abm", "aes", "pclmulqdq", "avx",
                     "fma4", "xop", "3dnowprefetch", "lahf_lm"});
constexpr FeatureSet kPiledriver = kBulldozer | Needs({"bmi1", "tbm", "f16c", "fma"});
constexpr FeatureSet kSteamroller = kPiledriver | Needs({"fsgsbase"});
constexpr FeatureSet kExcavator = kSteamroller | Needs({"avx2", "bmi2", "rdrand", "movbe", "mwaitx"});
constexpr FeatureSet kZen =
    kX86_64V3 | Needs({"sse4a", "aes", "pclmulqdq", "3dnowprefetch", "fsgsbase", "rdrand", "mwaitx", "adx",
                       "rdseed", "clzero", "clflushopt", "sha_ni"});
constexpr FeatureSet kZen2 = kZen | Needs({"clwb", "rdpid"});
constexpr FeatureSet kZen3 = kZen2 | Needs({"vaes", "vpclmulqdq"});
constexpr FeatureSet kZen4 =
    kZen3 | kAvx512Core |
    Needs({"avx512ifma", "avx512_bf16", "avx512vbmi", "avx512_vbmi2", "gfni", "avx512_vnni", "avx512_bitalg",
           "avx512_vpopcntdq"});
constexpr FeatureSet kZen5 = kZen4 | Needs({"avx_vnni", "movdiri", "movdir64b", "avx512_vp2intersect"});

// Centaur designs: VIA's Nano line and Zhaoxin's.
constexpr FeatureSet kEdenX2 = kX86_64 | Needs({"pni", "lahf_lm"});
constexpr FeatureSet kNano = kEdenX2 | Needs({"ssse3"});
constexpr FeatureSet kNano3000 = kNano | Needs({"sse4_1"});
constexpr FeatureSet kLuJiaZui =
    kX86_64V2 | Needs({"abm", "aes", "pclmulqdq", "bmi1", "bmi2", "3dnowprefetch", "fsgsbase",
                       "rdrand", "movbe", "adx", "rdseed"});
constexpr FeatureSet kYongfeng = kLuJiaZui | Needs({"avx", "avx2", "f16c", "fma", "sha_ni"});

// Versions: V(11) is the first release of GCC 11 or clang 11, V(10, 3) GCC 10.3; Upto(3, 9): that
// version already knew the target; kNever: the compiler does not know it.
constexpr CompilerVersion V(uint8_t major, uint8_t minor = 0) { return {major, minor, false}; }
constexpr CompilerVersion Upto(uint8_t major, uint8_t minor = 0) { return {major, minor, true}; }
constexpr CompilerVersion kNever{};
constexpr CompilerVersion kStill{};

using T = TargetLine;

// One row per target: generic levels, then each vendor line in generation order. Within a generation,
// client parts come before server parts.
//   name, line, generation, {since GCC, since clang}, {last GCC, last clang}, required, named after
constexpr CompilerTarget kTargets[] = {
    {"x86-64", T::Generic, 1, {Upto(4, 2), Upto(3, 9)}, {kStill, kStill}, kX86_64, {}},
    {"x86-64-v2", T::Generic, 2, {V(11), V(12)}, {kStill, kStill}, kX86_64V2, {}},
    {"x86-64-v3", T::Generic, 3, {V(11), V(12)}, {kStill, kStill}, kX86_64V3, {}},
    {"x86-64-v4", T::Generic, 4, {V(11), V(12)}, {kStill, kStill}, kX86_64V4, {}},

    {"nocona", T::IntelCore, 1, {Upto(4, 2), Upto(3, 9)}, {kStill, kStill}, kNocona, {"NetBurst"}},
    {"core2", T::IntelCore, 2, {V(4, 3), Upto(3, 9)}, {kStill, kStill}, kCore2, {"Core"}},
    {"penryn", T::IntelCore, 3, {kNever, Upto(3, 9)}, {kStill, kStill}, kPenryn, {"Penryn"}},
    {"nehalem", T::IntelCore, 4, {V(4, 9), Upto(3, 9)}, {kStill, kStill}, kNehalem, {"Nehalem"}},
    {"westmere", T::IntelCore, 5, {V(4, 9), Upto(3, 9)}, {kStill, kStill}, kWestmere, {"Westmere"}},
    {"sandybridge", T::IntelCore, 6, {V(4, 9), Upto(3, 9)}, {kStill, kStill}, kSandyBridge, {"Sandy Bridge"}},
    {"ivybridge", T::IntelCore, 7, {V(4, 9), Upto(3, 9)}, {kStill, kStill}, kIvyBridge, {"Ivy Bridge"}},
    {"haswell", T::IntelCore, 8, {V(4, 9), Upto(3, 9)}, {kStill, kStill}, kHaswell, {"Haswell"}},
    {"broadwell", T::IntelCore, 9, {V(4, 9), Upto(3, 9)}, {kStill, kStill}, kBroadwell, {"Broadwell"}},
    {"skylake", T::IntelCore, 10, {V(6), Upto(3, 9)}, {kStill, kStill}, kSkylake, {"Skylake"}},
    {"skylake-avx512", T::IntelCore, 10, {V(6), Upto(3, 9)}, {kStill, kStill}, kSkylakeAvx512, {"Skylake"}},
    {"cannonlake", T::IntelCore, 11, {V(8), Upto(6)}, {kStill, kStill}, kCannonLake, {"Palm Cove"}},
    {"cascadelake", T::IntelCore, 11, {V(9), V(8)}, {kStill, kStill}, kCascadeLake, {"Cascade Lake"}},
    {"icelake-client", T::IntelCore, 12, {V(8), V(7)}, {kStill, kStill}, kIceLakeClient, {"Sunny Cove"}},
    {"icelake-server", T::IntelCore, 12, {V(8), V(7)}, {kStill, kStill}, kIceLakeServer, {"Sunny Cove"}},
    {"cooperlake", T::IntelCore, 12, {V(10), V(9)}, {kStill, kStill}, kCooperLake, {"Cooper Lake"}},
    {"tigerlake", T::IntelCore, 13, {V(10), V(10)}, {kStill, kStill}, kTigerLake, {"Willow Cove"}},
    {"rocketlake", T::IntelCore, 13, {V(11), V(13)}, {kStill, kStill}, kIceLakeClient, {"Cypress Cove"}},
    {"alderlake", T::IntelCore, 14, {V(11), V(12)}, {kStill, kStill}, kAlderLake, {"Alder Lake"}},
    {"sapphirerapids", T::IntelCore, 14, {V(11), V(12)}, {kStill, kStill}, kSapphireRapids, {"Sapphire Rapids"}},
    {"raptorlake", T::IntelCore, 15, {V(13), V(16)}, {kStill, kStill}, kAlderLake, {"Raptor Lake"}},
    {"emeraldrapids", T::IntelCore, 15, {Upto(14), V(16)}, {kStill, kStill}, kSapphireRapids, {"Emerald Rapids"}},
    {"meteorlake", T::IntelCore, 16, {V(13), V(16)}, {kStill, kStill}, kAlderLake,
     {"Meteor Lake", "Redwood Cove / Crestmont"}},
    {"graniterapids", T::IntelCore, 17, {V(13), V(16)}, {kStill, kStill}, kGraniteRapids, {"Granite Rapids"}},
    {"graniterapids-d", T::IntelCore, 17, {Upto(14), V(17)}, {kStill, kStill}, kGraniteRapidsD, {"Granite Rapids-D"}},
    {"arrowlake", T::IntelCore, 18, {V(14), V(18)}, {kStill, kStill}, kArrowLake, {"Arrow Lake"}},
    {"arrowlake-s", T::IntelCore, 18, {V(14), V(18)}, {kStill, kStill}, kArrowLakeS, {"Arrow Lake-S"}},
    {"lunarlake", T::IntelCore, 18, {V(14), V(18)}, {kStill, kStill}, kArrowLakeS, {"Lunar Lake"}},
    {"pantherlake", T::IntelCore, 19, {V(14), V(18)}, {kStill, kStill}, kArrowLakeS, {"Panther Lake"}},

    {"bonnell", T::IntelAtom, 1, {V(4, 9), Upto(3, 9)}, {kStill, kStill}, kBonnell, {"Bonnell", "Saltwell"}},
    {"silvermont", T::IntelAtom, 2, {V(4, 9), Upto(3, 9)}, {kStill, kStill}, kSilvermont, {"Silvermont", "Airmont"}},
    {"knl", T::IntelAtom, 3, {V(5), Upto(3, 9)}, {V(14), kStill}, kKnightsLanding, {"Knights Landing"}},
    {"knm", T::IntelAtom, 4, {V(8), Upto(6)}, {V(14), kStill}, kKnightsMill, {"Knights Mill"}},
    {"goldmont", T::IntelAtom, 5, {V(9), Upto(6)}, {kStill, kStill}, kGoldmont, {"Goldmont"}},
    {"goldmont-plus", T::IntelAtom, 6, {V(9), V(7)}, {kStill, kStill}, kGoldmontPlus, {"Goldmont Plus"}},
    {"tremont", T::IntelAtom, 7, {V(9), V(7)}, {kStill, kStill}, kTremont, {"Tremont"}},
    {"gracemont", T::IntelAtom, 8, {Upto(15), Upto(19)}, {kStill, kStill}, kAlderLake, {"Gracemont"}},
    {"sierraforest", T::IntelAtom, 9, {V(13), V(16)}, {kStill, kStill}, kSierraForest, {"Sierra Forest"}},
    {"grandridge", T::IntelAtom, 9, {V(13), V(16)}, {kStill, kStill}, kSierraForest, {"Grand Ridge"}},
    {"clearwaterforest", T::IntelAtom, 10, {V(14), V(18)}, {kStill, kStill}, kClearwaterForest,
     {"Clearwater Forest"}},

    {"k8", T::Amd, 1, {Upto(4, 2), Upto(3, 9)}, {kStill, kStill}, kK8, {"K8"}},
    {"k8-sse3", T::Amd, 2, {V(4, 3), Upto(3, 9)}, {kStill, kStill}, kK8Sse3, {"K8"}},
    {"amdfam10", T::Amd, 3, {V(4, 3), Upto(3, 9)}, {kStill, kStill}, kAmdFam10, {"K10"}},
    {"btver1", T::Amd, 4, {V(4, 6), Upto(3, 9)}, {kStill, kStill}, kBobcat, {"Bobcat"}},
    {"bdver1", T::Amd, 5, {V(4, 6), Upto(3, 9)}, {kStill, kStill}, kBulldozer, {"Bulldozer"}},
    {"bdver2", T::Amd, 6, {V(4, 7), Upto(3, 9)}, {kStill, kStill}, kPiledriver, {"Piledriver"}},
    {"btver2", T::Amd, 6, {V(4, 8), Upto(3, 9)}, {kStill, kStill}, kJaguar, {"Jaguar", "Puma"}},
    {"bdver3", T::Amd, 7, {V(4, 8), Upto(3, 9)}, {kStill, kStill}, kSteamroller, {"Steamroller"}},
    {"bdver4", T::Amd, 8, {V(4, 9), Upto(3, 9)}, {kStill, kStill}, kExcavator, {"Excavator"}},
    {"znver1", T::Amd, 9, {V(6), V(4)}, {kStill, kStill}, kZen, {"Zen", "Zen+", "Dhyana"}},
    {"znver2", T::Amd, 10, {V(9), V(9)}, {kStill, kStill}, kZen2, {"Zen 2"}},
    {"znver3", T::Amd, 11, {V(10, 3), V(12)}, {kStill, kStill}, kZen3, {"Zen 3", "Zen 3+"}},
    {"znver4", T::Amd, 12, {V(12, 3), V(16)}, {kStill, kStill}, kZen4, {"Zen 4", "Zen 4c"}},
    {"znver5", T::Amd, 13, {V(14), V(19)}, {kStill, kStill}, kZen5, {"Zen 5", "Zen 5c"}},

    {"eden-x2", T::Centaur, 1, {Upto(12), kNever}, {kStill, kStill}, kEdenX2, {}},
    {"nano", T::Centaur, 2, {Upto(12), kNever}, {kStill, kStill}, kNano, {"Isaiah"}},
    {"nano-1000", T::Centaur, 2, {Upto(12), kNever}, {kStill, kStill}, kNano, {}},
    {"nano-2000", T::Centaur, 2, {Upto(12), kNever}, {kStill, kStill}, kNano, {}},
    {"nano-3000", T::Centaur, 3, {Upto(12), kNever}, {kStill, kStill}, kNano3000, {"Isaiah"}},
    {"nano-x2", T::Centaur, 3, {Upto(12), kNever}, {kStill, kStill}, kNano3000, {}},
    {"eden-x4", T::Centaur, 4, {Upto(12), kNever}, {kStill, kStill}, kNano3000, {}},
    {"nano-x4", T::Centaur, 4, {Upto(12), kNever}, {kStill, kStill}, kNano3000, {}},
    {"lujiazui", T::Centaur, 5, {V(13), kNever}, {kStill, kStill}, kLuJiaZui, {"LuJiaZui"}},
    {"yongfeng", T::Centaur, 6, {V(14), kNever}, {kStill, kStill}, kYongfeng, {"Yongfeng"}},
    {"shijidadao", T::Centaur, 7, {V(15), kNever}, {kStill, kStill}, kYongfeng, {"Shijidadao"}},
};

constexpr size_t kTargetCount = sizeof kTargets / sizeof kTargets[0];

// The register state each row's code needs enabled, from the features it requires.
struct TargetStates {
    uint64_t state[kTargetCount];
};
constexpr TargetStates NeededStates() {
    TargetStates out{};
    for (size_t i = 0; i < kTargetCount; ++i) out.state[i] = StateNeededFor(kTargets[i].required);
    return out;
}
constexpr TargetStates kTargetStates = NeededStates();

constexpr size_t Index(Compiler compiler) { return static_cast<size_t>(compiler) & 1u; }

// Named after: the microarchitecture equals the name, or the code name equals it or continues it
// with '-' ("Granite Rapids" names "Granite Rapids-D" too; the more specific target wins on features).
bool NameMatches(const char* name, const TargetProcessor& processor) {
    if (!name || !name[0]) return false;
    // The first characters settle most comparisons without a call (every profile asks this often).
    if (processor.microarchitecture && processor.microarchitecture[0] == name[0] &&
        std::strcmp(processor.microarchitecture, name) == 0)
        return true;
    if (!processor.codeName || processor.codeName[0] != name[0]) return false;
    const size_t length = std::strlen(name);
    return std::strncmp(processor.codeName, name, length) == 0 &&
           (processor.codeName[length] == '\0' || processor.codeName[length] == '-');
}

// A target and how many features it requires.
struct Choice {
    const CompilerTarget* target = nullptr;
    size_t features = 0;
};

// Whether candidate is a better choice than best: more required features, then the vendor's line
// over the generic levels; an equal one keeps the earlier row.
bool Better(const Choice& candidate, const Choice& best) {
    if (!best.target) return true;
    if (candidate.features != best.features) return candidate.features > best.features;
    return best.target->line == TargetLine::Generic && candidate.target->line != TargetLine::Generic;
}

}  // namespace

const char* CompilerKey(Compiler compiler) { return compiler == Compiler::Gcc ? "gcc" : "clang"; }
const char* CompilerName(Compiler compiler) { return compiler == Compiler::Gcc ? "GCC" : "clang"; }

const char* TargetLineName(TargetLine line) {
    switch (line) {
        case TargetLine::Generic: return "generic";
        case TargetLine::IntelCore: return "Intel big cores";
        case TargetLine::IntelAtom: return "Intel Atom-class";
        case TargetLine::Amd: return "AMD";
        case TargetLine::Centaur: return "Centaur (VIA, Zhaoxin)";
    }
    return "generic";
}

CompilerTargets AllCompilerTargets() { return {kTargets, kTargetCount}; }

const CompilerTarget* FindCompilerTarget(const char* name) {
    if (!name) return nullptr;
    for (const CompilerTarget& target : kTargets)
        if (std::strcmp(target.name, name) == 0) return &target;
    return nullptr;
}

namespace {

void FormatVersion(Compiler compiler, CompilerVersion version, char* out, size_t size) {
    if (!version.Known()) {
        CopyTextInto(out, size, "");
    } else if (version.minor != 0) {
        FormatTextInto(out, size, "%s %u.%u%s", CompilerName(compiler), static_cast<unsigned>(version.major),
                       static_cast<unsigned>(version.minor), version.orEarlier ? " or earlier" : "");
    } else {
        FormatTextInto(out, size, "%s %u%s", CompilerName(compiler), static_cast<unsigned>(version.major),
                       version.orEarlier ? " or earlier" : "");
    }
}

}  // namespace

void FormatSince(const CompilerTarget& target, Compiler compiler, char* out, size_t size) {
    FormatVersion(compiler, target.since[Index(compiler)], out, size);
}

void FormatUntil(const CompilerTarget& target, Compiler compiler, char* out, size_t size) {
    FormatVersion(compiler, target.until[Index(compiler)], out, size);
}

bool KnownTo(const CompilerTarget& target, Compiler compiler, CompilerVersion release) {
    const CompilerVersion since = target.since[Index(compiler)];
    const CompilerVersion until = target.until[Index(compiler)];
    if (!since.Known() || Older(release, since)) return false;
    // A release of the last major version that knew the target still knows it.
    return !until.Known() || release.major <= until.major;
}

bool EverKnownTo(const CompilerTarget& target, Compiler compiler) { return target.since[Index(compiler)].Known(); }

bool TargetRuns(const CompilerTarget& target, const FeatureSet& features, const EnabledState& state) {
    if (!features.HasAll(target.required)) return false;
    const uint64_t needed = kTargetStates.state[&target - kTargets];
    return needed == 0 || state.Enables(needed);
}

bool NamedAfter(const CompilerTarget& target, const TargetProcessor& processor) {
    for (const char* name : target.namedAfter)
        if (NameMatches(name, processor)) return true;
    return false;
}

bool LineServes(TargetLine line, Vendor vendor) {
    switch (line) {
        case TargetLine::Generic: return true;
        case TargetLine::IntelCore:
        case TargetLine::IntelAtom: return vendor == Vendor::Intel;
        case TargetLine::Amd: return vendor == Vendor::Amd || vendor == Vendor::Hygon;
        case TargetLine::Centaur: return vendor == Vendor::Idt || vendor == Vendor::Zhaoxin;
    }
    return false;
}

// How many features each row requires, counted once at compile time.
struct RequiredCounts {
    size_t counts[kTargetCount];
};
constexpr RequiredCounts CountRequired() {
    RequiredCounts out{};
    for (size_t i = 0; i < kTargetCount; ++i) out.counts[i] = kTargets[i].required.Count();
    return out;
}
constexpr RequiredCounts kRequired = CountRequired();

NamedTargets TargetsNamedAfter(const TargetProcessor& processor) {
    static_assert(kTargetCount <= 128, "NamedTargets holds 128 rows");
    NamedTargets out;
    for (size_t i = 0; i < kTargetCount; ++i) {
        if (!NamedAfter(kTargets[i], processor)) continue;
        out.rows[i / 64] |= uint64_t{1} << (i % 64);
        if (out.own == TargetLine::Generic && kTargets[i].line != TargetLine::Generic) out.own = kTargets[i].line;
    }
    return out;
}

const CompilerTarget* BestCompilerTarget(Compiler compiler, const FeatureSet& features, const EnabledState& state,
                                         const TargetProcessor& processor) {
    return BestCompilerTarget(compiler, features, state, processor, TargetsNamedAfter(processor));
}

const CompilerTarget* BestCompilerTarget(Compiler compiler, const FeatureSet& features, const EnabledState& state,
                                         const TargetProcessor& processor, const NamedTargets& namedRows) {
    const TargetLine own = namedRows.own;
    Choice named;
    Choice best;
    for (size_t i = 0; i < kTargetCount; ++i) {
        const CompilerTarget& target = kTargets[i];
        const bool lineServes = own != TargetLine::Generic ? target.line == own || target.line == TargetLine::Generic
                                                            : LineServes(target.line, processor.vendor);
        if (!lineServes || !EverKnownTo(target, compiler) || !TargetRuns(target, features, state)) continue;
        const Choice candidate{&target, kRequired.counts[i]};
        if (namedRows.Has(i) && Better(candidate, named)) named = candidate;
        if (Better(candidate, best)) best = candidate;
    }
    // A guest that reports every feature of its own target and all a more specific target needs has
    // features its microarchitecture never had: the hypervisor presents an older model.
    if (processor.underHypervisor && named.target && best.target != named.target &&
        best.target->required.HasAll(named.target->required) && best.features > named.features)
        return best.target;
    return named.target ? named.target : best.target;
}

}  // namespace profile

const RuleTableList& CompilerTargetTables() {
    static constexpr RuleTable kTables[] = {CPUINFO_INDEXED_TABLE(profile::kTargets)};
    static constexpr RuleTableList kList = CPUINFO_RULE_TABLE_LIST(kTables);
    return kList;
}
