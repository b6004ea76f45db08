// Under a hypervisor or an emulator: the generation the features imply where the presented model is
// older, emulated processors, and the hypervisor's own leaves.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "cpuinfo/profile/generations.h"
#include "tests/profile_replay.h"

namespace {

using profile::ProcessorProfile;

std::string Names(const profile::FeatureSet& set) {
    std::string out;
    for (size_t i = 0; i < profile::kFeatureCount; ++i)
        if (set.Has(i)) out += (out.empty() ? "" : " ") + std::string(profile::kFeatureBits[i].name);
    return out;
}

std::string OrEmpty(const char* text) { return text ? text : "(none)"; }

TEST(GuestProfile, RecordedKvmGuestIsSapphireRapidsOrLater) {
    const ProcessorProfile p = profiletest::Replay("kvm-xeon-model-a7.txt");
    ASSERT_TRUE(p.presentedKnown);
    EXPECT_STREQ("Cypress Cove", p.presentedMicroarchitecture);
    EXPECT_STREQ("Rocket Lake-S", p.presentedCodeName);
    EXPECT_EQ("Golden Cove", OrEmpty(p.impliedMicroarchitecture));
    EXPECT_EQ("Sapphire Rapids", OrEmpty(p.impliedCodeName));
    EXPECT_STREQ("Golden Cove", p.microarchitecture) << "the implied names replace the presented ones";
    EXPECT_STREQ("Sapphire Rapids", p.codeName);
    EXPECT_STREQ("", p.process) << "no process for an implied generation";
    for (const char* feature : {"amx_tile", "amx_int8", "amx_bf16", "avx512_fp16", "serialize", "tsxldtrk", "avx_vnni"})
        EXPECT_TRUE(p.evidence.Has(feature)) << feature << " missing from the evidence: " << Names(p.evidence);
    // Rocket Lake has these: they prove nothing.
    for (const char* feature : {"avx512f", "avx512_vbmi2", "vaes", "sha_ni", "rdpid"})
        EXPECT_FALSE(p.evidence.Has(feature)) << feature << " in the evidence";
    EXPECT_FALSE(p.emulated);
    EXPECT_STREQ("KVM", p.hypervisor);
}

TEST(GuestProfile, RecordedQemuEmulatorDescribesWhatItEmulates) {
    const ProcessorProfile p = profiletest::Replay("qemu-tcg-conroe-avx2.txt");
    EXPECT_TRUE(p.emulated);
    EXPECT_STREQ("QEMU", p.emulator);
    EXPECT_STREQ("", p.microarchitecture) << "no silicon named";
    EXPECT_STREQ("", p.codeName);
    EXPECT_STREQ("", p.socket);
    ASSERT_TRUE(p.presentedKnown);
    EXPECT_STREQ("Core", p.presentedMicroarchitecture);
    EXPECT_EQ("Haswell", OrEmpty(p.impliedMicroarchitecture));
    EXPECT_EQ("avx2", Names(p.evidence));
}

// Every processor recorded without a hypervisor keeps its names, and reports no feature the generation
// table says its generation never had: the table's feature lists hold for the silicon.
TEST(GuestProfile, RecordedProcessorsAgreeWithTheGenerationTable) {
    namespace fs = std::filesystem;
    size_t checked = 0;
    for (const char* folder : {"real", "modern"}) {
        for (const auto& entry : fs::recursive_directory_iterator(std::string(CPUTYPE_TEST_MACHINES) + "/" + folder)) {
            if (entry.path().extension() != ".test") continue;
            const std::string relative = fs::relative(entry.path(), CPUTYPE_TEST_MACHINES).generic_string();
            const ProcessorProfile p = profiletest::Replay(relative);
            if (p.underHypervisor) continue;
            ++checked;
            EXPECT_FALSE(p.presentedKnown) << relative << ": names moved aside";
            const profile::GenerationAnswer answer =
                profile::ImplyGeneration(Vendor::Intel, p.microarchitecture, p.codeName, p.features);
            if (!answer.presented) continue;
            EXPECT_TRUE(answer.evidence.Empty()) << relative << " (" << p.microarchitecture << "): features too new for it: "
                                                 << Names(answer.evidence);
        }
    }
    EXPECT_GT(checked, 200u);
}

// A machine from code: the vendor, the signature, the features by name, the hypervisor flag and a
// signature at 0x40000000 (none: the range is left out).
platform::SimulatedMachine Machine(const char* vendor, uint32_t family, uint32_t model,
                                   std::vector<const char*> features, const char* hypervisor = "KVMKVMKVM\0\0\0",
                                   const char* brand = "") {
    std::map<std::pair<uint32_t, uint32_t>, platform::CpuidRegs> leaves;
    for (const char* base : {"fpu", "tsc", "cx8", "cmov", "mmx", "fxsr", "sse", "sse2"}) features.push_back(base);
    for (const char* name : features) {
        const size_t index = profile::FeatureIndex(name);
        if (index == profile::kFeatureCount) continue;
        const profile::FeatureBit& bit = profile::kFeatureBits[index];
        platform::CpuidRegs& regs = leaves[{bit.leaf, bit.subleaf}];
        uint32_t* reg[] = {&regs.eax, &regs.ebx, &regs.ecx, &regs.edx};
        *reg[static_cast<int>(bit.reg)] |= 1u << bit.bit;
    }
    uint32_t vendorRegs[3];
    std::memcpy(vendorRegs, vendor, 12);
    leaves[{0, 0}] = {7, vendorRegs[0], vendorRegs[2], vendorRegs[1]};
    platform::CpuidRegs& leaf1 = leaves[{1, 0}];
    leaf1.eax = profiletest::SignatureEax(family, model, 1);
    if (hypervisor) leaf1.ecx |= 1u << 31;
    leaves[{0x80000000u, 0}].eax = 0x80000004u;
    char text[48] = {};
    std::strncpy(text, brand, sizeof text - 1);
    for (uint32_t i = 0; i < 3; ++i) {
        uint32_t r[4];
        std::memcpy(r, text + 16 * i, 16);
        leaves[{0x80000002u + i, 0}] = {r[0], r[1], r[2], r[3]};
    }
    if (hypervisor) {
        uint32_t sig[3];
        std::memcpy(sig, hypervisor, 12);
        leaves[{0x40000000u, 0}] = {0x40000001u, sig[0], sig[1], sig[2]};
    }
    platform::SimulatedMachine machine;
    for (const auto& leaf : leaves) machine.SetLeaf(leaf.first.first, leaf.first.second, leaf.second);
    return machine;
}

constexpr char kIntel[] = "GenuineIntel";
constexpr char kAmd[] = "AuthenticAMD";
constexpr char kZhaoxin[] = "  Shanghai  ";

TEST(GuestProfile, ConstructedGuestsOfEachLine) {
    struct Case {
        const char* what;
        const char* vendor;
        uint32_t family;
        uint32_t model;
        std::vector<const char*> features;
        const char* hypervisor;
        const char* presented;  // null: the names stand
        const char* implied;
        const char* evidence;   // one feature the evidence must hold
    };
    const char* kvm = "KVMKVMKVM\0\0\0";
    const Case cases[] = {
        {"Skylake with VNNI", kIntel, 6, 0x5E, {"avx2", "clflushopt", "avx512f", "avx512_vnni"}, kvm, "Skylake",
         "Cascade Lake", "avx512_vnni"},
        {"Penryn with AVX2", kIntel, 6, 0x17, {"ssse3", "sse4_1", "avx2"}, kvm, "Penryn", "Haswell", "avx2"},
        {"Goldmont with Tremont's", kIntel, 6, 0x5C, {"sha_ni", "rdpid", "gfni", "movdiri"}, kvm, "Goldmont",
         "Tremont", "gfni"},
        {"Zen 2 with VAES", kAmd, 0x17, 0x31, {"adx", "clwb", "vaes"}, kvm, "Zen 2", "Zen 3", "vaes"},
        {"Zen with AVX-512", kAmd, 0x17, 0x01, {"adx", "avx512f"}, kvm, "Zen", "Zen 4", "avx512f"},
        {"ZhangJiang with SHA and FMA", kZhaoxin, 6, 0x0F, {"ssse3", "sha_ni", "fma"}, kvm, "ZhangJiang", "Yongfeng",
         "sha_ni"},
        // The features agree with the model: unchanged.
        {"Skylake as it is", kIntel, 6, 0x5E, {"avx2", "adx", "clflushopt"}, kvm, nullptr, nullptr, nullptr},
        // Missing features prove nothing.
        {"Sapphire Rapids without its features", kIntel, 6, 0x8F, {"sse2"}, kvm, nullptr, nullptr, nullptr},
        // Without a hypervisor the model number is the machine's own.
        {"bare metal", kIntel, 6, 0x5E, {"avx512f", "avx512_vnni"}, nullptr, nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        platform::SimulatedMachine m = Machine(c.vendor, c.family, c.model, c.features, c.hypervisor);
        const ProcessorProfile p = profiletest::Build(m);
        ASSERT_EQ(c.presented != nullptr, p.presentedKnown) << c.what << ": presented";
        if (!c.presented) {
            EXPECT_TRUE(p.evidence.Empty()) << c.what << ": evidence";
            continue;
        }
        EXPECT_STREQ(c.presented, p.presentedMicroarchitecture) << c.what << ": presented";
        EXPECT_EQ(c.implied, OrEmpty(p.impliedMicroarchitecture)) << c.what << ": implied";
        EXPECT_STREQ(c.implied, p.microarchitecture) << c.what << ": microarchitecture";
        EXPECT_TRUE(p.evidence.Has(c.evidence)) << c.what << ": evidence " << Names(p.evidence);
    }
}

// The x86 emulation layers on other architectures: a Pentium 4's signature, the "Virtual CPU" brand,
// features no Pentium 4 had, and no hypervisor flag.
TEST(GuestProfile, VirtualCpuBrandIsEmulated) {
    platform::SimulatedMachine m =
        Machine(kIntel, 15, 4, {"lm", "pni", "ssse3", "sse4_1", "sse4_2", "popcnt"}, nullptr, "Virtual CPU @ 2.00GHz");
    const ProcessorProfile p = profiletest::Build(m);
    EXPECT_TRUE(p.emulated);
    EXPECT_STREQ("", p.emulator) << "no signature names the emulator";
    EXPECT_STREQ("", p.microarchitecture) << "not NetBurst";
    EXPECT_STREQ("NetBurst", p.presentedMicroarchitecture);
    EXPECT_EQ("Nehalem", OrEmpty(p.impliedMicroarchitecture));
    EXPECT_TRUE(p.evidence.Has("sse4_2"));
}

TEST(GenerationTable, EachLineInOrderWithKnownTargets) {
    const profile::GenerationRow* previous = nullptr;
    for (const profile::GenerationRow& row : profile::Generations()) {
        const std::string name = std::string(row.microarchitecture) + " " + row.codeName;
        if (row.target) {
            EXPECT_NE(nullptr, profile::FindCompilerTarget(row.target)) << name << ": target " << row.target;
        }
        EXPECT_TRUE(profile::FeaturesOf(row).HasAll(row.defining)) << name << ": has its defining features";
        EXPECT_NE(nullptr, row.names[0]) << name << ": no name the model tables give";
        // Defining features are new in the line: the generation before had not all of them.
        if (previous && previous->line == row.line && !row.defining.Empty()) {
            EXPECT_FALSE(profile::FeaturesOf(*previous).HasAll(row.defining)) << name << ": nothing new";
        }
        previous = &row;
    }
}

TEST(GuestProfile, HypervisorLeaves) {
    struct Leaf {
        uint32_t leaf;
        platform::CpuidRegs regs;
    };
    struct Case {
        const char* what;
        std::vector<Leaf> leaves;
        const char* vendor;
        const char* signature;
        const char* version;
        const char* feature;  // one feature it offers; null: none
        uint32_t tscKhz;
        uint32_t busKhz;
        bool emulated;
    };
    auto sig = [](const char* text, uint32_t max) {
        uint32_t r[3];
        std::memcpy(r, text, 12);
        return platform::CpuidRegs{max, r[0], r[1], r[2]};
    };
    const Case cases[] = {
        {"KVM with its timing leaf",
         {{0x40000000u, sig("KVMKVMKVM\0\0\0", 0x40000010u)}, {0x40000001u, {0x01007EFBu, 0, 0, 0}},
          {0x40000010u, {2597277, 1000000, 0, 0}}},
         "KVM", "KVMKVMKVM", "", "pv_unhalt", 2597277, 1000000, false},
        {"Hyper-V",
         {{0x40000000u, sig("Microsoft Hv", 0x4000000Bu)}, {0x40000002u, {20348, 0x000A0000u, 0, 0}},
          {0x40000003u, {0x2E7Fu, 0, 0, 0}}},
         "Hyper-V", "Microsoft Hv", "10.0.20348", "reference_tsc", 0, 0, false},
        {"Xen",
         {{0x40000000u, sig("XenVMMXenVMM", 0x40000005u)}, {0x40000001u, {0x00040011u, 0, 0, 0}}},
         "Xen", "XenVMMXenVMM", "4.17", nullptr, 0, 0, false},
        // KVM presenting Hyper-V's interface first: the hypervisor is KVM, offering both interfaces' features.
        {"KVM behind Hyper-V's interface",
         {{0x40000000u, sig("Microsoft Hv", 0x4000000Bu)}, {0x40000003u, {0x0200u, 0, 0, 0}},
          {0x40000100u, sig("KVMKVMKVM\0\0\0", 0x40000101u)}, {0x40000101u, {0x1u, 0, 0, 0}}},
         "KVM", "KVMKVMKVM", "", "clocksource", 0, 0, false},
        {"VMware's timing leaf",
         {{0x40000000u, sig("VMwareVMware", 0x40000010u)}, {0x40000010u, {2100000, 66000, 0, 0}}},
         "VMware", "VMwareVMware", "", nullptr, 2100000, 66000, false},
        {"QEMU's emulator", {{0x40000000u, sig("TCGTCGTCGTCG", 0x40000001u)}}, "QEMU", "TCGTCGTCGTCG", "", nullptr, 0,
         0, true},
        {"unknown", {{0x40000000u, sig("New Visor 1\x01", 0x40000001u)}}, "", "New Visor 1", "", nullptr, 0, 0, false},
    };
    for (const Case& c : cases) {
        platform::SimulatedMachine m = Machine(kIntel, 6, 0x55, {}, nullptr);
        m.ReplaceLeaf(1, 0, {profiletest::SignatureEax(6, 0x55, 4), 0, 1u << 31, 0});
        for (const Leaf& leaf : c.leaves) m.SetLeaf(leaf.leaf, leaf.regs);
        const ProcessorProfile p = profiletest::Build(m);
        const profile::HypervisorLeaves& h = p.hypervisorLeaves;
        EXPECT_STREQ(c.vendor, p.hypervisor) << c.what << ": vendor";
        EXPECT_STREQ(c.signature, h.signature) << c.what << ": signature";
        EXPECT_STREQ(c.version, h.version) << c.what << ": version";
        bool found = c.feature == nullptr;
        for (size_t i = 0; i < h.featureCount; ++i) found = found || std::strcmp(h.features[i], c.feature) == 0;
        EXPECT_TRUE(found) << c.what << ": feature " << c.feature;
        if (!c.feature) {
            EXPECT_EQ(0u, h.featureCount) << c.what << ": features";
        }
        EXPECT_EQ(c.tscKhz, h.tscKhz) << c.what << ": TSC";
        EXPECT_EQ(c.busKhz, h.busKhz) << c.what << ": bus";
        EXPECT_EQ(c.emulated, p.emulated) << c.what << ": emulated";
    }
}

}  // namespace
