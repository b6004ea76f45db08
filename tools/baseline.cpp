/*
 * Collects named machines in the order they are added and answers what all of them share. Common
 * features are the intersection of every machine's features, the common register state is the
 * bitwise AND of their XCR0 values, and the common level and compiler targets are derived from
 * those two. The lack lists then compare each machine against that common part. Text and Json
 * recompute every common value on each call rather than caching it, so machines added between
 * calls are always reflected.
 */
#include "tools/baseline.h"

#include <algorithm>

#include "cpuinfo/cpuid/vendor.h"
#include "tools/json_text.h"
#include "tools/terminal_text.h"

namespace tools {

namespace {

using profile::IsaLevel;

// Set intersection built from Without alone: a minus (a minus b). For example, a={x,y} and b={y,z}
// give a.Without(b)={x}, and a.Without({x})={y}.
profile::FeatureSet Both(const profile::FeatureSet& a, const profile::FeatureSet& b) { return a.Without(a.Without(b)); }

const char* LevelName(IsaLevel level) {
    const char* name = profile::IsaLevelName(level);
    // IsaLevelName yields null for a level without a name, which is shown here as text instead.
    return name ? name : "none (no x86-64)";
}

std::string TargetText(const profile::CompilerTarget* target, profile::Compiler compiler) {
    if (!target) return "none (no target runs on every machine)";
    char since[48];
    profile::FormatSince(*target, compiler, since, sizeof since);
    // FormatSince may leave the buffer empty, and then no "(since ...)" suffix is added.
    return std::string(target->name) + (since[0] ? std::string(" (since ") + since + ")" : std::string());
}

std::string JsonList(const std::vector<std::string>& names) {
    std::string out = "[";
    // Separators go before every name but the first, so an empty list gives "[]".
    for (size_t i = 0; i < names.size(); ++i) out += (i ? ", " : "") + JsonString(names[i].c_str());
    return out + "]";
}

// Words joined by blanks, broken into lines of about width characters, each after indent.
std::string Wrapped(const std::vector<std::string>& words, const std::string& indent, size_t width) {
    std::string out;
    size_t column = 0;
    for (const std::string& word : words) {
        // A word that would pass width starts a new line, but the first word of a line is never
        // moved, so a word longer than width stands alone over the limit. For example, with width
        // 10 and indent "  ", "abc" ends at column 5; "defgh" would reach 5+1+5=11, so it opens a
        // new line.
        if (column > 0 && column + 1 + word.size() > width) {
            out += "\n";
            column = 0;
        }
        if (column == 0) {
            out += indent + word;
            column = indent.size() + word.size();
        } else {
            out += " " + word;
            column += 1 + word.size();
        }
    }
    // With no words at all, one "(none)" line is written, indented like the words would be.
    return out.empty() ? indent + "(none)\n" : out + "\n";
}

std::vector<std::string> FeatureNames(const profile::FeatureSet& set) {
    std::vector<std::string> names;
    for (size_t i = 0; i < profile::kListedFeatureCount; ++i)
        if (set.Has(i)) names.push_back(profile::kFeatureBits[i].name);
    return names;
}

}  // namespace

BaselineMachine BaselineOf(const profile::ProcessorProfile& p) {
    BaselineMachine machine;
    machine.vendor = cpuid::MakerOf(p.vendorString, p.brand);
    machine.features = p.features;
    machine.state = p.enabledState;
    machine.level = p.isa.level;
    return machine;
}

void Baseline::Add(const std::string& name, const BaselineMachine& machine) {
    names_.push_back(name);
    machines_.push_back(machine);
}

profile::FeatureSet Baseline::CommonFeatures() const {
    if (machines_.empty()) return {};
    profile::FeatureSet common = machines_[0].features;
    // The first machine is intersected with itself as well, which changes nothing.
    for (const BaselineMachine& m : machines_) common = Both(common, m.features);
    return common;
}

profile::EnabledState Baseline::CommonState() const {
    if (machines_.empty()) return {};
    profile::EnabledState common = machines_[0].state;
    for (const BaselineMachine& m : machines_) {
        common.osxsave = common.osxsave && m.state.osxsave;
        // A register-state component counts only if every machine's XCR0 has its bit.
        common.xcr0 &= m.state.xcr0;
        // The weakest source vouches for the common state: a dump's supported components are not
        // necessarily what an operating system enables.
        if (m.state.source == profile::StateSource::None || common.source == profile::StateSource::None)
            common.source = profile::StateSource::None;
        else if (m.state.source == profile::StateSource::Supported)
            common.source = profile::StateSource::Supported;
    }
    return common;
}

IsaLevel Baseline::CommonLevel() const {
    if (machines_.empty()) return IsaLevel::None;
    // The level of the common features and state, bounded by each machine's own level (a level rests on
    // the same needs everywhere, so the bound only shows where the two agree).
    IsaLevel level = profile::ComputeIsaLevel(CommonFeatures(), CommonState()).level;
    // std::min over the enum relies on higher levels comparing greater, so no machine's own level
    // can be exceeded.
    for (const BaselineMachine& m : machines_) level = std::min(level, m.level);
    return level;
}

const profile::CompilerTarget* Baseline::CommonTarget(profile::Compiler compiler) const {
    if (machines_.empty()) return nullptr;
    // One maker's machines may share a target of that maker's lines; machines of several makers share
    // the generic levels only.
    Vendor vendor = machines_[0].vendor;
    for (const BaselineMachine& m : machines_)
        if (m.vendor != vendor) vendor = Vendor::Unknown;
    const profile::TargetProcessor processor{vendor, "", "", false};
    return profile::BestCompilerTarget(compiler, CommonFeatures(), CommonState(), processor);
}

std::vector<Baseline::Lack> Baseline::FeaturesSomeLack() const {
    std::vector<Lack> lacks;
    const profile::FeatureSet common = CommonFeatures();
    for (size_t i = 0; i < profile::kListedFeatureCount; ++i) {
        // Features every machine has are not lacked by anyone.
        if (common.Has(i)) continue;
        Lack lack{profile::kFeatureBits[i].name, {}};
        for (size_t m = 0; m < machines_.size(); ++m)
            if (!machines_[m].features.Has(i)) lack.lacking.push_back(names_[m]);
        // A feature that every machine lacks is dropped, so only features that some machines have
        // are kept.
        if (lack.lacking.size() < machines_.size()) lacks.push_back(std::move(lack));
    }
    return lacks;
}

std::vector<Baseline::Lack> Baseline::LevelsSomeLack() const {
    std::vector<Lack> lacks;
    for (IsaLevel level : {IsaLevel::Baseline, IsaLevel::V2, IsaLevel::V3, IsaLevel::V4}) {
        Lack lack{profile::IsaLevelName(level), {}};
        for (size_t m = 0; m < machines_.size(); ++m)
            if (machines_[m].level < level) lack.lacking.push_back(names_[m]);
        // A level appears only when some machines, but not all, lack it. For example, with levels
        // V2, V3, V3, V3 lists the first machine, while V4 is lacked by all three and is left out.
        if (!lack.lacking.empty() && lack.lacking.size() < machines_.size()) lacks.push_back(std::move(lack));
    }
    return lacks;
}

std::string Baseline::Text() const {
    constexpr size_t kWidth = 100;
    std::string out = "Fleet baseline - what every machine runs\n\n";
    out += "  Machines             " + std::to_string(machines_.size()) + "\n";
    out += "  x86-64 level         " + std::string(LevelName(CommonLevel())) + "\n";
    out += "  -march for GCC       " + TargetText(CommonTarget(profile::Compiler::Gcc), profile::Compiler::Gcc) + "\n";
    out += "  -march for clang     " + TargetText(CommonTarget(profile::Compiler::Clang), profile::Compiler::Clang) + "\n";
    out += "\nFeatures every machine has\n" + Wrapped(FeatureNames(CommonFeatures()), "  ", kWidth);
    out += "\nLevels some machines lack\n";
    const std::vector<Lack> levels = LevelsSomeLack();
    // Each of the two sections prints "(none)" on its own when it has no entries.
    if (levels.empty()) out += "  (none)\n";
    for (const Lack& lack : levels) {
        out += "  " + lack.what + ", lacking on " + std::to_string(lack.lacking.size()) + ":\n";
        for (const std::string& name : lack.lacking) out += "    " + TerminalText(name) + "\n";
    }
    // Features that the same machines lack go together, in the order their first feature comes.
    out += "\nFeatures some machines lack, by the machines that lack them\n";
    const std::vector<Lack> features = FeaturesSomeLack();
    if (features.empty()) out += "  (none)\n";
    std::vector<bool> shown(features.size(), false);
    for (size_t f = 0; f < features.size(); ++f) {
        if (shown[f]) continue;
        std::vector<std::string> names;
        // Only later features are scanned, and each is claimed once through shown. Features with
        // equal lacking lists therefore print under the first one's machine list.
        for (size_t g = f; g < features.size(); ++g) {
            if (shown[g] || features[g].lacking != features[f].lacking) continue;
            shown[g] = true;
            names.push_back(features[g].what);
        }
        out += "  lacking on " + std::to_string(features[f].lacking.size()) + ":\n";
        for (const std::string& name : features[f].lacking) out += "    " + TerminalText(name) + "\n";
        out += Wrapped(names, "      ", kWidth);
    }
    return out;
}

std::string Baseline::Json() const {
    const IsaLevel level = CommonLevel();
    std::string out = "{\"machines\": " + std::to_string(machines_.size());
    // A level without a name is written as JSON null rather than a string.
    out += ", \"isa_level\": " + (profile::IsaLevelName(level) ? JsonString(profile::IsaLevelName(level)) : "null");
    out += ", \"march\": {";
    for (profile::Compiler compiler : {profile::Compiler::Gcc, profile::Compiler::Clang}) {
        const profile::CompilerTarget* target = CommonTarget(compiler);
        // Only the second compiler's key is preceded by a comma.
        out += std::string(compiler == profile::Compiler::Gcc ? "" : ", ") + "\"" + profile::CompilerKey(compiler) +
               "\": " + (target ? JsonString(target->name) : "null");
    }
    out += "},\n \"features\": " + JsonList(FeatureNames(CommonFeatures()));
    // One loop writes both lists, levels first: part.first is the JSON key and part.second is both
    // the item key and the choice of which list to compute.
    for (const auto& part : {std::make_pair("levels_some_lack", "level"), std::make_pair("features_some_lack", "feature")}) {
        const std::vector<Lack> lacks =
            std::string(part.second) == "level" ? LevelsSomeLack() : FeaturesSomeLack();
        out += std::string(",\n \"") + part.first + "\": [";
        for (size_t i = 0; i < lacks.size(); ++i)
            out += std::string(i ? ",\n  " : "\n  ") + "{\"" + part.second + "\": " + JsonString(lacks[i].what.c_str()) +
                   ", \"lacking\": " + JsonList(lacks[i].lacking) + "}";
        // A non-empty list closes on its own line to match the one-entry-per-line layout.
        out += lacks.empty() ? "]" : "\n ]";
    }
    return out + "}\n";
}

}  // namespace tools
