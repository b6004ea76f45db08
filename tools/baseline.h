// A fleet's common target: of a set of machines, the features every one has, the highest x86-64 level
// and each compiler's most specific -march target that all of them run, and for each feature or level
// that some lack, which machines lack it. Machines are added one by one, in the order they are named.
#pragma once

#include <string>
#include <vector>

#include "cpuinfo/profile/profile.h"

namespace tools {

// What the baseline keeps of one machine.
struct BaselineMachine {
    Vendor vendor = Vendor::Unknown;
    profile::FeatureSet features;
    profile::EnabledState state;
    profile::IsaLevel level = profile::IsaLevel::None;
};

BaselineMachine BaselineOf(const profile::ProcessorProfile& p);

class Baseline {
public:
    void Add(const std::string& name, const BaselineMachine& machine);
    size_t Count() const { return machines_.size(); }

    // The answer as labelled text, and as one JSON object: {"machines", "isa_level", "march": {"gcc",
    // "clang"}, "features": [...], "features_some_lack": [{"feature", "lacking": [...]}], "levels_some_lack":
    // [{"level", "lacking": [...]}]}.
    std::string Text() const;
    std::string Json() const;

    // What every machine has: the features, the register state enabled everywhere, the level, and each
    // compiler's target (null when none runs on all, or no machine was added).
    profile::FeatureSet CommonFeatures() const;
    profile::EnabledState CommonState() const;
    profile::IsaLevel CommonLevel() const;
    const profile::CompilerTarget* CommonTarget(profile::Compiler compiler) const;

    // The listed features (report order) that some machines have and others lack, and the levels above
    // the common one that some machines reach, each with the names of the machines that lack it.
    struct Lack {
        std::string what;
        std::vector<std::string> lacking;
    };
    std::vector<Lack> FeaturesSomeLack() const;
    std::vector<Lack> LevelsSomeLack() const;

private:
    std::vector<std::string> names_;
    std::vector<BaselineMachine> machines_;
};

}  // namespace tools
