/*
 * Builds, once per process, a bitmap of the features that CPUID reports and whose register state
 * the operating system has enabled, and answers has() from it. ReadNativeFeatures does the
 * reading; Native keeps the first result in a local static, so every later has() is only a bit
 * test. FeatureStates and FeatureStateTables hand the profile's table of needed states to their
 * callers.
 */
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

const NativeFeatures& Native() {
    // Built by the first caller; the others wait for it (thread-safe initialisation of a local static).
    static const NativeFeatures features = ReadNativeFeatures();
    return features;
}

}  // namespace

NativeFeatures ReadNativeFeatures() {
    NativeFeatures out;
    const cpuid::Snapshot snapshot(platform::NativeMachine());
    // Without CPUID the bitmap stays all zero, so every has() answers false.
    if (!snapshot.Present()) return out;
    profile::FeatureSet features;
    profile::ReadFeatures(snapshot, features);
    const profile::EnabledState state = profile::ReadEnabledState(snapshot);
    // Feature i goes to bit i % 32 of word i / 32. Feature 37, for example, sets bit 5 of word 1.
    for (size_t i = 0; i < kFeatureCount; ++i)
        if (features.Has(i) && StateAllowsFeature(state, i)) out.words[i / 32] |= 1u << (i % 32);
    return out;
}

FeatureStateRows FeatureStates() { return {profile::kFeatureStates, std::size(profile::kFeatureStates)}; }

bool has(Feature feature) noexcept {
    const size_t i = static_cast<size_t>(feature);
    // The bound check makes an out-of-range enum value read as false instead of indexing past the
    // words.
    return i < kFeatureCount && ((Native().words[i / 32] >> (i % 32)) & 1u) != 0;
}

bool has(std::string_view name) noexcept {
    Feature feature;
    // An unknown name leaves `feature` unset, but the && stops before it is read.
    return feature_by_name(name, feature) && has(feature);
}

}  // namespace cputype

const RuleTableList& FeatureStateTables() {
    static constexpr RuleTable kTables[] = {CPUINFO_TEXT_KEY_TABLE(profile::kFeatureStates)};
    static constexpr RuleTableList kList = CPUINFO_RULE_TABLE_LIST(kTables);
    return kList;
}
