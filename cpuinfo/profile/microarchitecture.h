// Microarchitecture tables: rows of the rule engine (rules.h) that match the maker, display family and
// model, stepping and (rarely) a brand-string pattern, and name the microarchitecture, the code name and
// the manufacturing process. The first matching row of a table applies, so within one model the rows
// that need a stepping or a brand come before the row for the whole model, and the row for a family's
// model range comes last.
#pragma once

#include <cstddef>
#include <cstdint>

#include "cpuinfo/profile/vendor.h"
#include "cpuinfo/rules.h"

namespace profile {

// Where the code name comes from.
enum class CodeNameSource : uint8_t {
    Table,    // this row's code name
    Classic,  // the classic naming tables' code name when they give one, else this row's
};

struct ArchitectureRow {
    Match match;
    const char* microarchitecture;
    const char* codeName;  // "" when no public code name is known
    const char* process;   // "" when unknown
    CodeNameSource source = CodeNameSource::Table;
};

// What the rows match: the processor as CPUID shows it.
using Signature = CpuidFacts;
using ::ContainsPattern;

// The tables, one per maker group.
Rows<ArchitectureRow> IntelArchitectures();
Rows<ArchitectureRow> AmdArchitectures();
Rows<ArchitectureRow> OtherArchitectures();  // Hygon, VIA/Centaur, Zhaoxin and the makers of the 1990s

// The first row of the processor's table that applies, or null.
const ArchitectureRow* FindArchitecture(const Signature& signature);

// The start of a row: a maker's family, or one of its models in a family.
constexpr Match FamilyOf(Vendor vendor, uint16_t family) { return When().DisplayFamily(family).Vendor(vendor); }
constexpr Match ModelsOf(Vendor vendor, uint16_t family, Values models) {
    return When().DisplayModel(models).DisplayFamily(family).Vendor(vendor);
}

}  // namespace profile
