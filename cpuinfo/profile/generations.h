// The generations of each microarchitecture line (Intel big cores, Intel Atom-class, AMD, Centaur and
// Zhaoxin), in order, with the features each has and the features that first came with it. A hypervisor
// may present an older model than the silicon it runs on; the features it passes through still tell
// the silicon's generation: the newest one of the line whose defining features are all reported. A
// missing feature proves nothing (hypervisors hide features), so only features the presented
// generation never had count against it.
#pragma once

#include <cstddef>

#include "cpuinfo/profile/compiler_targets.h"
#include "cpuinfo/profile/features.h"
#include "cpuinfo/profile/vendor.h"
#include "cpuinfo/rules.h"

namespace profile {

struct GenerationRow {
    TargetLine line;
    const char* microarchitecture;
    const char* codeName;
    // The -march target whose required features the generation has (null: none); `more` adds what it
    // has beyond them (the features the compilers leave out, or all of them without a target).
    const char* target;
    FeatureSet more;
    // The features that first came with this generation in its line: a processor that reports all of
    // them is of this generation or a later one. Empty: nothing tells it from the one before, so it is
    // never implied (its row names the processors the model tables call so).
    FeatureSet defining;
    // The code names, else the microarchitectures, of the model tables that are this generation.
    const char* names[6];
};

// The table: each line in generation order.
Rows<GenerationRow> Generations();

// Every feature the generation has (row: one of the table's rows).
FeatureSet FeaturesOf(const GenerationRow& row);

// The row of the processors the model tables name so: the first row listing the code name, else the
// first listing the microarchitecture. Null when none does.
const GenerationRow* GenerationNamed(const char* microarchitecture, const char* codeName);

struct GenerationAnswer {
    const GenerationRow* presented = nullptr;  // the generation of the model's names; null when unknown
    // The newest generation of the presented one's line (without one, of the first of the vendor's lines
    // that has one) whose defining features the processor reports; null when none.
    const GenerationRow* implied = nullptr;
    // The features the processor reports that the implied generation has and the presented one never
    // had; empty when the implied generation is not newer than the presented one.
    FeatureSet evidence;
};

// What the features say of a processor whose model the tables name as given.
GenerationAnswer ImplyGeneration(Vendor vendor, const char* microarchitecture, const char* codeName,
                                 const FeatureSet& reported);

}  // namespace profile
