// The hypervisor the processor runs under: the flag of leaf 1, the signatures of the hypervisor
// ranges (0x40000000, 0x40000100, ...) and what the named hypervisor's leaves state - its version, the
// features it offers the guest and the rates of leaf 0x40000010 - as the leaf tables decode them.
#include <cstdio>
#include <cstring>

#include "cpuinfo/leaves/leaves.h"
#include "cpuinfo/profile/hypervisor.h"
#include "cpuinfo/profile/profile_steps.h"
#include "cpuinfo/rule_tables.h"
#include "cpuinfo/text.h"

namespace profile {

namespace {

using I = HypervisorInterface;
constexpr HypervisorRole kNative = HypervisorRole::Native;
constexpr HypervisorRole kPresents = HypervisorRole::Presents;
constexpr HypervisorRole kEmulator = HypervisorRole::Emulator;

// Sources: the hypervisors' documentation of leaf 0x40000000; Linux arch/x86/kernel/cpu/hypervisor.c.
// "Linux KVM Hv" is KVM presenting Hyper-V's interface; its own leaves follow at 0x40000100.
constexpr HypervisorId kHypervisors[] = {
    {"KVMKVMKVM\0\0\0", "KVM", I::Kvm, kNative},
    {"Linux KVM Hv", "KVM", I::HyperV, kPresents},
    {"Microsoft Hv", "Hyper-V", I::HyperV, kNative},
    {"VMwareVMware", "VMware", I::Vmware, kNative},
    {"XenVMMXenVMM", "Xen", I::Xen, kNative},
    {"TCGTCGTCGTCG", "QEMU", I::Other, kEmulator},
    {"bhyve bhyve ", "bhyve", I::Other, kNative},
    {" lrpepyh  vr", "Parallels", I::Other, kNative},
    {"VBoxVBoxVBox", "VirtualBox", I::Other, kNative},
    {"ACRNACRNACRN", "ACRN", I::Other, kNative},
    {"QNXQVMBSQG\0\0", "QNX", I::Other, kNative},
    {"Jailhouse\0\0\0", "Jailhouse", I::Other, kNative},
    {"OpenBSDVMM58", "OpenBSD vmm", I::Other, kNative},
    {"___ NVMM ___", "NetBSD NVMM", I::Other, kNative},
    {"HAXMHAXMHAXM", "HAXM", I::Other, kNative},
    {"UnisysSpar64", "Unisys s-Par", I::Other, kNative},
    {"VirtualApple", "Apple Rosetta", I::Other, kEmulator},
    {"MicrosoftXTA", "Microsoft x86 emulation", I::Other, kEmulator},
};

// The leaves (relative to their range) where an interface lists the features it offers the guest.
struct FeatureLeaves {
    HypervisorInterface key;
    uint32_t leaves[2];  // 0: none
};
constexpr FeatureLeaves kFeatureLeaves[] = {
    {I::Kvm, {0x01, 0}},
    {I::HyperV, {0x03, 0x04}},  // partition privileges and features; recommendations
    {I::Xen, {0x04, 0}},        // HVM features
};

constexpr uint32_t kFirstRange = 0x40000000u;
constexpr uint32_t kRangeLeaves = 0x100u;
constexpr uint32_t kRanges = 16;
constexpr uint32_t kTimingLeaf = 0x10u;

void SignatureOf(const platform::CpuidRegs& regs, char (&signature)[13]) {
    cpuid::RegisterChars(regs.ebx, signature);
    cpuid::RegisterChars(regs.ecx, signature + 4);
    cpuid::RegisterChars(regs.edx, signature + 8);
    signature[12] = '\0';
}

// One hypervisor range: its first leaf, its highest leaf and whose signature heads it.
struct Range {
    uint32_t base = 0;
    uint32_t max = 0;
    platform::CpuidRegs regs;
    const HypervisorId* id = nullptr;
};

// The fields of the leaves the profile keeps: the flags that are set, and a few numbers by name.
class LeafFacts final : public leaves::FieldVisitor {
public:
    LeafFacts(const CpuidView& cpuid, HypervisorLeaves& out) : cpuid_(cpuid), out_(out) {}

    void Field(const leaves::DecodedField& field) override {
        if (field.row->kind == leaves::FieldKind::Flag) {
            if (collectFlags_ && field.value != 0) AddFeature(field.row->name);
            return;
        }
        for (NamedValue& number : numbers_)
            if (std::strcmp(number.name, field.row->name) == 0) number.value = field.value;
    }

    void Decode(const Range& range, uint32_t relative, bool collectFlags) {
        const uint32_t leaf = range.base + relative;
        if (relative == 0 || leaf > range.max) return;
        collectFlags_ = collectFlags;
        leaves::DecodeLeaf(leaf, 0, cpuid_.Raw(leaf), leaves::HypervisorDialect(range.regs), *this);
    }

    uint64_t Value(const char* name) const {
        for (const NamedValue& number : numbers_)
            if (std::strcmp(number.name, name) == 0) return number.value;
        return 0;
    }

private:
    void AddFeature(const char* name) {
        for (size_t i = 0; i < out_.featureCount; ++i)
            if (out_.features[i][0] == name[0] && std::strcmp(out_.features[i], name) == 0) return;
        if (out_.featureCount < kMaxHypervisorFeatures) out_.features[out_.featureCount++] = name;
    }

    struct NamedValue {
        const char* name;
        uint64_t value;
    };
    const CpuidView& cpuid_;
    HypervisorLeaves& out_;
    bool collectFlags_ = false;
    NamedValue numbers_[5] = {{"major", 0}, {"minor", 0}, {"build", 0}, {"tsc_khz", 0}, {"apic_bus_khz", 0}};
};

uint32_t Clamped(uint64_t value) { return value > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(value); }

// The version where the hypervisor's own interface states one.
void ReadVersion(const Range& range, LeafFacts& facts, HypervisorLeaves& out) {
    if (!range.id || range.id->role != kNative) return;
    if (range.id->api == I::HyperV) {
        facts.Decode(range, 0x02, false);
        if (facts.Value("major") != 0 || facts.Value("build") != 0)
            FormatText(out.version, "%u.%u.%u", Clamped(facts.Value("major")), Clamped(facts.Value("minor")),
                       Clamped(facts.Value("build")));
    } else if (range.id->api == I::Xen) {
        facts.Decode(range, 0x01, false);
        if (facts.Value("major") != 0 || facts.Value("minor") != 0)
            FormatText(out.version, "%u.%u", Clamped(facts.Value("major")), Clamped(facts.Value("minor")));
    }
}

}  // namespace

const HypervisorId* FindHypervisor(const platform::CpuidRegs& rangeBase) {
    char signature[13];
    SignatureOf(rangeBase, signature);
    for (const HypervisorId& known : kHypervisors)
        if (std::memcmp(known.key, signature, 12) == 0) return &known;
    return nullptr;
}

void ReadHypervisor(const CpuidView& cpuid, ProcessorProfile& out) {
    // The x86 emulation layers on other architectures present this brand (with an old signature), with
    // or without the hypervisor flag.
    static constexpr char kEmulatedBrand[] = "Virtual CPU";
    out.emulated = std::strncmp(out.brand, kEmulatedBrand, sizeof kEmulatedBrand - 1) == 0;
    out.underHypervisor = cpuid.MaxBasic() >= 1 && (cpuid.Leaf(1).ecx >> 31) != 0;
    if (!out.underHypervisor || !cpuid.Has(kFirstRange)) return;

    // The first range is there even without a stated highest leaf (then it has 0x40000001); later ones
    // only with a highest leaf within the range and a signature the table knows, and they are looked for
    // only behind Hyper-V's interface, which hypervisors present first for Windows guests.
    Range ranges[kRanges];
    size_t count = 0;
    for (uint32_t r = 0; r < kRanges; ++r) {
        if (r == 1 && !(ranges[0].id && ranges[0].id->api == I::HyperV)) break;
        Range range;
        range.base = kFirstRange + r * kRangeLeaves;
        range.regs = cpuid.Raw(range.base);
        range.id = FindHypervisor(range.regs);
        const bool stated = range.regs.eax >= range.base && range.regs.eax - range.base < kRangeLeaves;
        if (r > 0 && (!stated || !range.id)) continue;
        range.max = stated ? range.regs.eax : range.base + 1;
        ranges[count++] = range;
    }

    // The hypervisor is the one the first range names, unless a later range names the hypervisor itself
    // (KVM or Xen behind Hyper-V's interface).
    const Range* named = &ranges[0];
    for (size_t i = 1; i < count; ++i)
        if (ranges[i].id->api != I::HyperV) {
            named = &ranges[i];
            break;
        }

    HypervisorLeaves& leavesOut = out.hypervisorLeaves;
    char signature[13];
    SignatureOf(named->regs, signature);
    size_t length = 0;
    for (size_t i = 0; i < 12; ++i)
        if (signature[i] >= ' ' && signature[i] < 0x7F) leavesOut.signature[length++] = signature[i];
    leavesOut.signature[length] = '\0';
    if (named->id) {
        CopyText(out.hypervisor, named->id->name);
        if (named->id->role == kEmulator) {
            out.emulated = true;
            CopyText(out.emulator, named->id->name);
        }
    }

    LeafFacts facts(cpuid, leavesOut);
    ReadVersion(*named, facts, leavesOut);
    for (size_t i = 0; i < count; ++i) {
        if (!ranges[i].id) continue;
        if (const FeatureLeaves* listed = FindByKey(kFeatureLeaves, ranges[i].id->api))
            for (uint32_t leaf : listed->leaves) facts.Decode(ranges[i], leaf, true);
    }
    facts.Decode(*named, kTimingLeaf, false);
    leavesOut.tscKhz = Clamped(facts.Value("tsc_khz"));
    leavesOut.busKhz = Clamped(facts.Value("apic_bus_khz"));
}

}  // namespace profile

const RuleTableList& HypervisorTables() {
    static constexpr RuleTable kTables[] = {CPUINFO_TEXT_KEY_TABLE(profile::kHypervisors),
                                            CPUINFO_KEY_TABLE(profile::kFeatureLeaves)};
    static constexpr RuleTableList kList = CPUINFO_RULE_TABLE_LIST(kTables);
    return kList;
}
