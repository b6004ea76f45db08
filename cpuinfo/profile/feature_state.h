// Which features need register state that the operating system must enable before a program may use
// them: the VEX-encoded instructions need the YMM state (XCR0 SSE and AVX), the EVEX-encoded ones the
// AVX-512 state as well (opmask, upper ZMM halves, ZMM16-31), the tile instructions the tile state.
// One table, read by the compiler targets (a target runs only where its features' state is on) and by
// the library interface's usable features.
#pragma once

#include <cstddef>
#include <cstdint>

#include "cpuinfo/profile/features.h"
#include "cpuinfo/profile/isa_level.h"

namespace profile {

struct FeatureStateRow {
    const char* key;  // the feature table's name
    uint64_t state;   // XCR0 components that must all be enabled
};

// One row per feature that needs state; features without a row need none.
inline constexpr FeatureStateRow kFeatureStates[] = {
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
constexpr bool AllStateRowsNameFeatures() {
    for (const FeatureStateRow& row : kFeatureStates)
        if (FeatureIndex(row.key) >= kFeatureCount) return false;
    return true;
}
static_assert(AllStateRowsNameFeatures(), "a row of the state table names no feature");

// The state each row of the feature table needs (0: none), worked out when the program is built.
struct StateByFeature {
    uint64_t state[kFeatureCount] = {};
};
constexpr StateByFeature MakeStateByFeature() {
    StateByFeature out;
    for (const FeatureStateRow& row : kFeatureStates) out.state[FeatureIndex(row.key)] = row.state;
    return out;
}
inline constexpr StateByFeature kStateByFeature = MakeStateByFeature();

// The state every feature of a set needs together.
constexpr uint64_t StateNeededFor(const FeatureSet& features) {
    uint64_t state = 0;
    for (size_t i = 0; i < kFeatureCount; ++i)
        if (kStateByFeature.state[i] != 0 && features.Has(i)) state |= kStateByFeature.state[i];
    return state;
}

// True when the feature at that row of the feature table needs no state, or the state is enabled.
inline bool StateAllowsFeature(const EnabledState& state, size_t feature) {
    if (feature >= kFeatureCount) return false;
    const uint64_t needed = kStateByFeature.state[feature];
    return needed == 0 || state.Enables(needed);
}

}  // namespace profile
