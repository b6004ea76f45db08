#include "cpuinfo/api/feature_state.h"

#include <iterator>

#include "cpuinfo/api/cputype.h"
#include "cpuinfo/cpuid/snapshot.h"
#include "cpuinfo/profile/features.h"
#include "cpuinfo/profile/profile_steps.h"
#include "cpuinfo/rule_tables.h"
#include "platform/machine.h"

namespace cputype {

namespace {

using profile::kXcr0AmxState;
using profile::kXcr0Avx512State;
using profile::kXcr0AvxState;

constexpr FeatureStateRow kFeatureStates[] = {
    // VEX: the YMM registers.
    {"avx", kXcr0AvxState},
    {"avx2", kXcr0AvxState},
    {"fma", kXcr0AvxState},
    {"fma4", kXcr0AvxState},
    {"xop", kXcr0AvxState},
    {"f16c", kXcr0AvxState},
    {"vaes", kXcr0AvxState},
    {"vpclmulqdq", kXcr0AvxState},
    {"avx_vnni", kXcr0AvxState},
    {"avx_ifma", kXcr0AvxState},
    {"avx_vnni_int8", kXcr0AvxState},
    {"avx_ne_convert", kXcr0AvxState},
    {"avx_vnni_int16", kXcr0AvxState},
    {"sha512", kXcr0AvxState},
    {"sm3", kXcr0AvxState},
    {"sm4", kXcr0AvxState},
    // EVEX: the opmask and ZMM registers too.
    {"avx512f", kXcr0Avx512State},
    {"avx512dq", kXcr0Avx512State},
    {"avx512ifma", kXcr0Avx512State},
    {"avx512pf", kXcr0Avx512State},
    {"avx512er", kXcr0Avx512State},
    {"avx512cd", kXcr0Avx512State},
    {"avx512bw", kXcr0Avx512State},
    {"avx512vl", kXcr0Avx512State},
    {"avx512vbmi", kXcr0Avx512State},
    {"avx512_vbmi2", kXcr0Avx512State},
    {"avx512_vnni", kXcr0Avx512State},
    {"avx512_bitalg", kXcr0Avx512State},
    {"avx512_vpopcntdq", kXcr0Avx512State},
    {"avx512_4vnniw", kXcr0Avx512State},
    {"avx512_4fmaps", kXcr0Avx512State},
    {"avx512_vp2intersect", kXcr0Avx512State},
    {"avx512_bf16", kXcr0Avx512State},
    {"avx512_fp16", kXcr0Avx512State},
    // The tile registers.
    {"amx_tile", kXcr0AmxState},
    {"amx_bf16", kXcr0AmxState},
    {"amx_int8", kXcr0AmxState},
    {"amx_fp16", kXcr0AmxState},
    {"amx_complex", kXcr0AmxState},
};

// Every row names a feature of the table.
constexpr bool AllRowsNameFeatures() {
    for (const FeatureStateRow& row : kFeatureStates)
        if (profile::FeatureIndex(row.key) >= profile::kFeatureCount) return false;
    return true;
}
static_assert(AllRowsNameFeatures(), "a row of the state table names no feature");

// The state each feature of the table needs, by row (0: none).
struct StateByFeature {
    uint64_t state[profile::kFeatureCount] = {};
};
constexpr StateByFeature MakeStateByFeature() {
    StateByFeature out;
    for (const FeatureStateRow& row : kFeatureStates) out.state[profile::FeatureIndex(row.key)] = row.state;
    return out;
}
constexpr StateByFeature kStateByFeature = MakeStateByFeature();

const NativeFeatures& Native() {
    // Built by the first caller; the others wait for it (thread-safe initialisation of a local static).
    static const NativeFeatures features = ReadNativeFeatures();
    return features;
}

}  // namespace

NativeFeatures ReadNativeFeatures() {
    NativeFeatures out;
    const cpuid::Snapshot snapshot(platform::NativeMachine());
    if (!snapshot.Present()) return out;
    profile::FeatureSet features;
    profile::ReadFeatures(snapshot, features);
    const profile::EnabledState state = profile::ReadEnabledState(snapshot);
    for (size_t i = 0; i < kFeatureCount; ++i)
        if (features.Has(i) && StateAllowsFeature(state, i)) out.words[i / 32] |= 1u << (i % 32);
    return out;
}

FeatureStateRows FeatureStates() { return {kFeatureStates, std::size(kFeatureStates)}; }

bool StateAllowsFeature(const profile::EnabledState& state, size_t feature) {
    if (feature >= profile::kFeatureCount) return false;
    const uint64_t needed = kStateByFeature.state[feature];
    return needed == 0 || state.Enables(needed);
}

bool has(Feature feature) noexcept {
    const size_t i = static_cast<size_t>(feature);
    return i < kFeatureCount && ((Native().words[i / 32] >> (i % 32)) & 1u) != 0;
}

bool has(std::string_view name) noexcept {
    Feature feature;
    return feature_by_name(name, feature) && has(feature);
}

}  // namespace cputype

const RuleTableList& FeatureStateTables() {
    static constexpr RuleTable kTables[] = {CPUINFO_TEXT_KEY_TABLE(cputype::kFeatureStates)};
    static constexpr RuleTableList kList = CPUINFO_RULE_TABLE_LIST(kTables);
    return kList;
}
