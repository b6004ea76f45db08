// The compilers' x86-64 -march targets as one reviewed table: each target's required CPUID features,
// the first GCC and clang versions that know it, its vendor line and its generation within the line.
// Pure functions over it answer "which targets run on a processor with these features" and "which is
// the best one for each compiler". Other work reasons with the same table (a fleet's common target,
// the generation a hypervisor's feature set implies).
#pragma once

#include <cstddef>
#include <cstdint>

#include "cpuinfo/profile/features.h"
#include "cpuinfo/profile/isa_level.h"
#include "cpuinfo/profile/vendor.h"

namespace profile {

enum class Compiler : uint8_t { Gcc, Clang };
constexpr size_t kCompilerCount = 2;

// "gcc", "clang": the keys of the report's "march" object.
const char* CompilerKey(Compiler compiler);
// "GCC", "clang": as version texts name them.
const char* CompilerName(Compiler compiler);

// The vendor lines, each ordered by generation in the table. Generic holds the psABI levels.
enum class TargetLine : uint8_t { Generic, IntelCore, IntelAtom, Amd, Centaur };

// "generic", "Intel big cores", "Intel Atom-class", "AMD", "Centaur (VIA, Zhaoxin)".
const char* TargetLineName(TargetLine line);

struct CompilerVersion {
    uint8_t major = 0;  // 0: no version (the compiler never knew the target, or it still knows it)
    uint8_t minor = 0;
    // The table vouches only that this version already knew the target (the exact first release
    // predates the versions the sources track).
    bool orEarlier = false;

    constexpr bool Known() const { return major != 0; }
};

// True when version a is older than version b (by major, then minor).
constexpr bool Older(CompilerVersion a, CompilerVersion b) {
    return a.major != b.major ? a.major < b.major : a.minor < b.minor;
}

struct CompilerTarget {
    const char* name;  // the -march value
    TargetLine line;
    uint8_t generation;  // order within the line; targets of one generation share the number
    CompilerVersion since[kCompilerCount];  // the first version that knows it; not Known(): never knew it
    CompilerVersion until[kCompilerCount];  // the last version that knows it; not Known(): still does
    FeatureSet required;
    // The microarchitectures and code names the target is named after: a processor whose
    // microarchitecture equals one, or whose code name equals one or continues it with '-', is the
    // target's own processor.
    const char* namedAfter[3];
};

struct CompilerTargets {
    const CompilerTarget* rows;
    size_t count;
};

// The whole table: generic levels first, then each vendor line in generation order.
CompilerTargets AllCompilerTargets();

// The row of a -march value, or null.
const CompilerTarget* FindCompilerTarget(const char* name);

// "GCC 11", "GCC 10.3", "clang 3.9 or earlier"; empty when the compiler never knew the target.
// Written terminated and truncated to size.
void FormatSince(const CompilerTarget& target, Compiler compiler, char* out, size_t size);
// The last version that knew the target, the same way; empty while the compiler still knows it.
void FormatUntil(const CompilerTarget& target, Compiler compiler, char* out, size_t size);

// True when the given release of the compiler knows the target.
bool KnownTo(const CompilerTarget& target, Compiler compiler, CompilerVersion release);

// True when the compiler knows the target in some release.
bool EverKnownTo(const CompilerTarget& target, Compiler compiler);

// True when the processor reports every required feature and the operating system enables the state
// they need (target: a row of the targets' table).
bool TargetRuns(const CompilerTarget& target, const FeatureSet& features, const EnabledState& state);

// The processor as the choice of a target sees it.
struct TargetProcessor {
    Vendor vendor;
    const char* microarchitecture;  // "" when unknown
    const char* codeName;           // "" when unknown
    bool underHypervisor;           // leaf 1 says so: the model it presents may be older than its features
};

// True when the target is named after the processor's microarchitecture or code name.
bool NamedAfter(const CompilerTarget& target, const TargetProcessor& processor);

// The lines a processor's targets come from: its vendor's lines and the generic levels.
bool LineServes(TargetLine line, Vendor vendor);

// The compiler's best target for the processor: among the targets that the compiler knows in some
// release and that run, the most specific one (most required features) named after the processor's
// microarchitecture, else the most specific one of the processor's own line and the generic levels
// (of all its vendor's lines when no target is named after it, so a big core without AVX does not get
// an Atom's target). Ties go to the vendor's line over the generic levels, then to the earlier row.
// Under a hypervisor, a target that needs every feature of the named one and more wins over it: the
// guest reports features its presented microarchitecture never had. Null when none runs (no long
// mode).
const CompilerTarget* BestCompilerTarget(Compiler compiler, const FeatureSet& features, const EnabledState& state,
                                         const TargetProcessor& processor);

// The rows of the table named after a processor, and its own line: what every compiler's choice for
// one processor asks first, worked out once.
struct NamedTargets {
    uint64_t rows[2] = {0, 0};  // bit i: row i of the table
    TargetLine own = TargetLine::Generic;
    bool Has(size_t row) const { return row < 128 && ((rows[row / 64] >> (row % 64)) & 1u) != 0; }
};
NamedTargets TargetsNamedAfter(const TargetProcessor& processor);

// BestCompilerTarget with the named rows already worked out.
const CompilerTarget* BestCompilerTarget(Compiler compiler, const FeatureSet& features, const EnabledState& state,
                                         const TargetProcessor& processor, const NamedTargets& named);

}  // namespace profile
