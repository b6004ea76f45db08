// Reads the feature table's bits from CPUID.
#include "cpuinfo/profile/features.h"

#include "cpuinfo/profile/cpuid_view.h"
#include "cpuinfo/profile/profile_steps.h"
#include "cpuinfo/rule_tables.h"

namespace profile {

namespace {

// Runs of consecutive rows that read one register of one leaf, worked out at compile time: the reader
// then looks each leaf up once per run and tests the run's bits in a tight loop.
struct FeatureRun {
    uint32_t leaf;
    uint32_t subleaf;
    uint8_t reg;
    size_t first;
    size_t end;
};

constexpr bool SameRegister(const FeatureBit& a, const FeatureBit& b) {
    return a.leaf == b.leaf && a.subleaf == b.subleaf && a.reg == b.reg;
}

constexpr size_t CountRuns() {
    size_t runs = kFeatureCount ? 1 : 0;
    for (size_t i = 1; i < kFeatureCount; ++i)
        if (!SameRegister(kFeatureBits[i], kFeatureBits[i - 1])) ++runs;
    return runs;
}

constexpr size_t kRunCount = CountRuns();

struct FeatureRuns {
    FeatureRun runs[kRunCount];
};

constexpr FeatureRuns MakeRuns() {
    FeatureRuns out{};
    size_t run = 0;
    for (size_t i = 0; i < kFeatureCount; ++i) {
        if (i > 0 && SameRegister(kFeatureBits[i], kFeatureBits[i - 1])) {
            out.runs[run - 1].end = i + 1;
            continue;
        }
        out.runs[run++] = FeatureRun{kFeatureBits[i].leaf, kFeatureBits[i].subleaf,
                                     static_cast<uint8_t>(kFeatureBits[i].reg), i, i + 1};
    }
    return out;
}

constexpr FeatureRuns kRuns = MakeRuns();

}  // namespace

void ReadFeatures(const CpuidView& cpuid, FeatureSet& features) {
    features = FeatureSet();
    // A word of 32 features is built in a register and stored when it is full.
    uint32_t word = 0;
    platform::CpuidRegs regs;
    for (size_t r = 0; r < kRunCount; ++r) {
        const FeatureRun& run = kRuns.runs[r];
        if (r == 0 || run.leaf != kRuns.runs[r - 1].leaf || run.subleaf != kRuns.runs[r - 1].subleaf)
            regs = cpuid.Leaf(run.leaf, run.subleaf);
        const uint32_t value = RegisterOf(regs, run.reg);
        for (size_t i = run.first; i < run.end; ++i) {
            word |= ((value >> (kFeatureBits[i].bit & 31u)) & 1u) << (i % 32);
            if (i % 32 == 31) {
                features.SetWord(i / 32, word);
                word = 0;
            }
        }
    }
    if (kFeatureCount % 32 != 0) features.SetWord(kFeatureCount / 32, word);
}

}  // namespace profile

namespace {

// A feature's place: leaf, sub-leaf, register and bit; no two rows may name the same bit.
uint64_t FeatureKey(size_t row) {
    const profile::FeatureBit& bit = profile::kFeatureBits[row];
    return (uint64_t{bit.leaf} << 32) | (uint64_t{bit.subleaf & 0xFFFFu} << 16) |
           (uint64_t{static_cast<uint8_t>(bit.reg)} << 8) | bit.bit;
}

}  // namespace

const RuleTableList& FeatureTables() {
    static constexpr RuleTable kTables[] = {
        RuleTable{"profile::kFeatureBits", profile::kFeatureCount, nullptr, &FeatureKey, nullptr, nullptr}};
    static constexpr RuleTableList kList = CPUINFO_RULE_TABLE_LIST(kTables);
    return kList;
}
