// This machine's usable features: those CPUID reports whose register state the operating system has
// enabled (the table of which feature needs which state is the profile's).
#pragma once

#include <cstddef>
#include <cstdint>

#include "cpuinfo/profile/feature_state.h"

namespace cputype {

// The table of the state each feature needs lives with the profile; the interface reads it there.
using profile::FeatureStateRow;
using profile::StateAllowsFeature;

struct FeatureStateRows {
    const FeatureStateRow* rows;
    size_t count;
};
FeatureStateRows FeatureStates();

// This machine's usable features, one bit per row of the feature table: what has() reads, built on its
// first call. Each call reads CPUID and XCR0 again.
struct NativeFeatures {
    uint32_t words[(profile::kFeatureCount + 31) / 32] = {};
};
NativeFeatures ReadNativeFeatures();

}  // namespace cputype
