// Which features need register state that the operating system must enable before a program may use
// them: the VEX-encoded instructions need the YMM state (XCR0 SSE and AVX), the EVEX-encoded ones the
// AVX-512 state as well (opmask, upper ZMM halves, ZMM16-31), the tile instructions the tile state.
#pragma once

#include <cstddef>
#include <cstdint>

#include "cpuinfo/profile/features.h"
#include "cpuinfo/profile/isa_level.h"

namespace cputype {

struct FeatureStateRow {
    const char* key;  // the feature table's name
    uint64_t state;       // XCR0 components that must all be enabled
};

// The rows, one per feature that needs state; features without a row need none.
struct FeatureStateRows {
    const FeatureStateRow* rows;
    size_t count;
};
FeatureStateRows FeatureStates();

// True when the feature at that row of the feature table needs no state, or the state is enabled.
bool StateAllowsFeature(const profile::EnabledState& state, size_t feature);

// This machine's usable features, one bit per row of the feature table: what has() reads, built on its
// first call. Each call reads CPUID and XCR0 again.
struct NativeFeatures {
    uint32_t words[(profile::kFeatureCount + 31) / 32] = {};
};
NativeFeatures ReadNativeFeatures();

}  // namespace cputype
