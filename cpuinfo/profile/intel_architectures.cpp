// Intel microarchitectures by display family, model and stepping; brand patterns pick the market segment
// where one model serves several. Code names are Intel's platform names ("Products formerly ...").
#include "cpuinfo/profile/microarchitecture.h"
#include "cpuinfo/rule_tables.h"

namespace profile {

namespace {

constexpr Vendor I = Vendor::Intel;
constexpr CodeNameSource kClassic = CodeNameSource::Classic;
using namespace models;

// Sources: Linux intel-family.h, Intel ARK "Products formerly", Intel SDM vol. 4, tests/machines/modern.
constexpr ArchitectureRow kIntelRows[] = {
    // Family 4 and 5: the classic tables name these.
    {FamilyOf(I, 4), "i486", "", "", kClassic},
    {ModelsOf(I, 5, Between(0x00, 0x01)), "P5", "P5", "800 nm", kClassic},
    {When().Is(INTEL_PENTIUM_75), "P5", "P54C", "600 nm", kClassic},
    {ModelsOf(I, 5, 0x03), "P5", "P24T", "600 nm", kClassic},
    {When().Is(INTEL_PENTIUM_MMX), "P5", "P55C", "350 nm", kClassic},
    {ModelsOf(I, 5, 0x07), "P5", "P54C", "350 nm", kClassic},
    {ModelsOf(I, 5, 0x08), "P5", "Tillamook", "250 nm", kClassic},
    {When().Is(INTEL_QUARK_X1000), "Quark", "Clanton", "32 nm"},
    {FamilyOf(I, 5), "P5", "", ""},

    // Family 6 before Nehalem: the classic tables give the code names, these rows the rest.
    {ModelsOf(I, 6, Between(0x00, 0x02)), "P6", "P6", "350 nm", kClassic},
    {When().Is(INTEL_PENTIUM_II_KLAMATH), "P6", "Klamath", "350 nm", kClassic},
    {ModelsOf(I, 6, 0x04), "P6", "", "", kClassic},
    {When().Is(INTEL_PENTIUM_III_DESCHUTES), "P6", "Deschutes", "250 nm", kClassic},
    {ModelsOf(I, 6, 0x06), "P6", "Mendocino", "250 nm", kClassic},
    {ModelsOf(I, 6, 0x07), "P6", "Katmai", "250 nm", kClassic},
    {ModelsOf(I, 6, 0x08), "P6", "Coppermine", "180 nm", kClassic},
    {ModelsOf(I, 6, 0x09), "Pentium M", "Banias", "130 nm", kClassic},
    {ModelsOf(I, 6, 0x0A), "P6", "Cascades", "180 nm", kClassic},
    {When().Is(INTEL_PENTIUM_III_TUALATIN), "P6", "Tualatin", "130 nm", kClassic},
    {When().Is(INTEL_PENTIUM_M_DOTHAN), "Pentium M", "Dothan", "90 nm", kClassic},
    {When().Is(INTEL_CORE_YONAH), "Enhanced Pentium M", "Yonah", "65 nm", kClassic},
    {When().Is(INTEL_CORE2_MEROM), "Core", "Merom", "65 nm", kClassic},
    {ModelsOf(I, 6, 0x15), "Pentium M", "Tolapai", "90 nm"},
    {When().Is(INTEL_CORE2_MEROM_L), "Core", "Merom-L", "65 nm", kClassic},
    {When().Is(INTEL_CORE2_PENRYN), "Penryn", "Penryn", "45 nm", kClassic},
    {When().Is(INTEL_CORE2_DUNNINGTON), "Penryn", "Dunnington", "45 nm"},

    // Nehalem and Westmere. Mobile parts carry a letter before the model number ("M 520", "Q 720").
    {When().Is(INTEL_NEHALEM_EP).Brand("Xeon"), "Nehalem", "Gainestown", "45 nm"},
    {When().Is(INTEL_NEHALEM_EP), "Nehalem", "Bloomfield", "45 nm"},
    {When().Is(INTEL_NEHALEM).Brand("Xeon"), "Nehalem", "Lynnfield", "45 nm"},
    {When().Is(INTEL_NEHALEM).Brand("Q "), "Nehalem", "Clarksfield", "45 nm"},
    {When().Is(INTEL_NEHALEM).Brand("X "), "Nehalem", "Clarksfield", "45 nm"},
    {When().Is(INTEL_NEHALEM), "Nehalem", "Lynnfield", "45 nm"},
    {When().Is(INTEL_NEHALEM_G), "Nehalem", "", "45 nm"},
    {When().Is(INTEL_NEHALEM_EX), "Nehalem", "Beckton", "45 nm"},
    {When().Is(INTEL_WESTMERE).Brand(" M "), "Westmere", "Arrandale", "32 nm"},
    {When().Is(INTEL_WESTMERE).Brand(" U "), "Westmere", "Arrandale", "32 nm"},
    {When().Is(INTEL_WESTMERE).Brand(" P#"), "Westmere", "Arrandale", "32 nm"},
    {When().Is(INTEL_WESTMERE).Brand(" U#"), "Westmere", "Arrandale", "32 nm"},
    {When().Is(INTEL_WESTMERE), "Westmere", "Clarkdale", "32 nm"},
    {When().Is(INTEL_WESTMERE_EP).Brand("Xeon"), "Westmere", "Westmere-EP", "32 nm"},
    {When().Is(INTEL_WESTMERE_EP), "Westmere", "Gulftown", "32 nm"},
    {When().Is(INTEL_WESTMERE_EX), "Westmere", "Westmere-EX", "32 nm"},

    // Sandy Bridge to Broadwell.
    {When().Is(INTEL_SANDYBRIDGE), "Sandy Bridge", "Sandy Bridge", "32 nm"},
    {When().Is(INTEL_SANDYBRIDGE_X).Brand("Xeon"), "Sandy Bridge", "Sandy Bridge-EP", "32 nm"},
    {When().Is(INTEL_SANDYBRIDGE_X), "Sandy Bridge", "Sandy Bridge-E", "32 nm"},
    {When().Is(INTEL_IVYBRIDGE), "Ivy Bridge", "Ivy Bridge", "22 nm"},
    {When().Is(INTEL_IVYBRIDGE_X).Brand("Xeon(R) CPU E7"), "Ivy Bridge", "Ivy Bridge-EX", "22 nm"},
    {When().Is(INTEL_IVYBRIDGE_X).Brand("Xeon"), "Ivy Bridge", "Ivy Bridge-EP", "22 nm"},
    {When().Is(INTEL_IVYBRIDGE_X), "Ivy Bridge", "Ivy Bridge-E", "22 nm"},
    {When().Is(INTEL_HASWELL), "Haswell", "Haswell", "22 nm"},
    {When().Is(INTEL_HASWELL_L), "Haswell", "Haswell-ULT", "22 nm"},
    {When().Is(INTEL_HASWELL_G), "Haswell", "Crystal Well", "22 nm"},
    {When().Is(INTEL_HASWELL_X).Brand("Xeon(R) CPU E7"), "Haswell", "Haswell-EX", "22 nm"},
    {When().Is(INTEL_HASWELL_X).Brand("Xeon"), "Haswell", "Haswell-EP", "22 nm"},
    {When().Is(INTEL_HASWELL_X), "Haswell", "Haswell-E", "22 nm"},
    {When().Is(INTEL_BROADWELL).Brand("#Y##"), "Broadwell", "Broadwell-Y", "14 nm"},
    {When().Is(INTEL_BROADWELL).Brand("Core(TM) M"), "Broadwell", "Broadwell-Y", "14 nm"},
    {When().Is(INTEL_BROADWELL), "Broadwell", "Broadwell-U", "14 nm"},
    {When().Is(INTEL_BROADWELL_G), "Broadwell", "Broadwell-H", "14 nm"},
    {When().Is(INTEL_BROADWELL_X).Brand("Xeon(R) CPU E7"), "Broadwell", "Broadwell-EX", "14 nm"},
    {When().Is(INTEL_BROADWELL_X).Brand("Xeon"), "Broadwell", "Broadwell-EP", "14 nm"},
    {When().Is(INTEL_BROADWELL_X), "Broadwell", "Broadwell-E", "14 nm"},
    {When().Is(INTEL_BROADWELL_D), "Broadwell", "Broadwell-DE", "14 nm"},

    // Skylake and its refreshes. Model 0x55: stepping 5-7 Cascade Lake, 10-11 Cooper Lake.
    {When().Is(INTEL_SKYLAKE_L), "Skylake", "Skylake", "14 nm"},
    {When().Is(INTEL_SKYLAKE), "Skylake", "Skylake", "14 nm"},
    {When().Is(INTEL_SKYLAKE_X).Stepping(Between(0, 4)).Brand("Xeon(R) W-"), "Skylake", "Skylake-W", "14 nm"},
    {When().Is(INTEL_SKYLAKE_X).Stepping(Between(0, 4)).Brand("Xeon"), "Skylake", "Skylake-SP", "14 nm"},
    {When().Is(INTEL_SKYLAKE_X).Stepping(Between(0, 4)), "Skylake", "Skylake-X", "14 nm"},
    {When().Is(INTEL_SKYLAKE_X).Stepping(Between(5, 7)).Brand("Xeon(R) W-"), "Cascade Lake", "Cascade Lake-W", "14 nm"},
    {When().Is(INTEL_SKYLAKE_X).Stepping(Between(5, 7)).Brand("Xeon"), "Cascade Lake", "Cascade Lake-SP", "14 nm"},
    {When().Is(INTEL_SKYLAKE_X).Stepping(Between(5, 7)), "Cascade Lake", "Cascade Lake-X", "14 nm"},
    {When().Is(INTEL_SKYLAKE_X).Stepping(Between(10, 11)), "Cooper Lake", "Cooper Lake", "14 nm"},
    {When().Is(INTEL_SKYLAKE_X), "Skylake", "", "14 nm"},
    // Model 0x8E by stepping: 9 Kaby Lake and Amber Lake, 10 Kaby Lake-R and Coffee Lake-U,
    // 11 and 12 Whiskey Lake, with Comet Lake-U and the 10th-generation Amber Lake at 12.
    {When().Is(INTEL_KABYLAKE_L).Stepping(9).Brand("8##0Y"), "Skylake", "Amber Lake-Y", "14 nm"},
    {When().Is(INTEL_KABYLAKE_L).Stepping(9).Brand("4425Y"), "Skylake", "Amber Lake-Y", "14 nm"},
    {When().Is(INTEL_KABYLAKE_L).Stepping(9).Brand("#Y##"), "Skylake", "Kaby Lake-Y", "14 nm"},
    {When().Is(INTEL_KABYLAKE_L).Stepping(9).Brand("#Y "), "Skylake", "Kaby Lake-Y", "14 nm"},
    {When().Is(INTEL_KABYLAKE_L).Stepping(9), "Skylake", "Kaby Lake-U", "14 nm"},
    {When().Is(INTEL_KABYLAKE_L).Stepping(10).Brand("8##9U"), "Skylake", "Coffee Lake-U", "14 nm"},
    {When().Is(INTEL_KABYLAKE_L).Stepping(10), "Skylake", "Kaby Lake-R", "14 nm"},
    {When().Is(INTEL_KABYLAKE_L).Stepping(Between(11, 12)).Brand("#Y "), "Skylake", "Amber Lake-Y", "14 nm"},
    {When().Is(INTEL_KABYLAKE_L).Stepping(12).Brand("10##0U"), "Skylake", "Comet Lake-U", "14 nm"},
    {When().Is(INTEL_KABYLAKE_L).Stepping(12).Brand("5205U"), "Skylake", "Comet Lake-U", "14 nm"},
    {When().Is(INTEL_KABYLAKE_L).Stepping(12).Brand("6405U"), "Skylake", "Comet Lake-U", "14 nm"},
    {When().Is(INTEL_KABYLAKE_L).Stepping(Between(11, 12)), "Skylake", "Whiskey Lake-U", "14 nm"},
    {When().Is(INTEL_KABYLAKE_L), "Skylake", "Kaby Lake", "14 nm"},
    // Model 0x9E: stepping 9 Kaby Lake (with the X and G parts), 10-13 Coffee Lake.
    {When().Is(INTEL_KABYLAKE).Stepping(9).Brand("#X "), "Skylake", "Kaby Lake-X", "14 nm"},
    {When().Is(INTEL_KABYLAKE).Stepping(9).Brand("#G "), "Skylake", "Kaby Lake-G", "14 nm"},
    {When().Is(INTEL_KABYLAKE).Stepping(9), "Skylake", "Kaby Lake", "14 nm"},
    {When().Is(INTEL_KABYLAKE).Stepping(Between(10, 13)).Brand("9###H"), "Skylake", "Coffee Lake-H Refresh", "14 nm"},
    {When().Is(INTEL_KABYLAKE).Stepping(Between(10, 13)).Brand("#H"), "Skylake", "Coffee Lake-H", "14 nm"},
    {When().Is(INTEL_KABYLAKE).Stepping(Between(10, 13)), "Skylake", "Coffee Lake-S", "14 nm"},
    {When().Is(INTEL_KABYLAKE), "Skylake", "Kaby Lake", "14 nm"},
    {When().Is(INTEL_COMETLAKE).Brand("#H"), "Skylake", "Comet Lake-H", "14 nm"},
    {When().Is(INTEL_COMETLAKE).Brand("Xeon(R) W-"), "Skylake", "Comet Lake-W", "14 nm"},
    {When().Is(INTEL_COMETLAKE), "Skylake", "Comet Lake-S", "14 nm"},
    {When().Is(INTEL_COMETLAKE_L), "Skylake", "Comet Lake-U", "14 nm"},

    // 10 nm cores and their 14 nm back-port.
    {When().Is(INTEL_CANNONLAKE_L).Brand("#Y "), "Palm Cove", "Cannon Lake-Y", "10 nm"},
    {When().Is(INTEL_CANNONLAKE_L), "Palm Cove", "Cannon Lake-U", "10 nm"},
    {When().Is(INTEL_ICELAKE_X).Brand("Xeon(R) W-"), "Sunny Cove", "Ice Lake-W", "10 nm"},
    {When().Is(INTEL_ICELAKE_X), "Sunny Cove", "Ice Lake-SP", "10 nm"},
    {When().Is(INTEL_ICELAKE_D), "Sunny Cove", "Ice Lake-D", "10 nm"},
    {ModelsOf(I, 6, Between(0x7D, 0x7E)), "Sunny Cove", "Ice Lake", "10 nm"},
    {When().Is(INTEL_ICELAKE_NNPI), "Sunny Cove", "Spring Hill", "10 nm"},
    {When().Is(INTEL_ROCKETLAKE), "Cypress Cove", "Rocket Lake-S", "14 nm"},
    {When().Is(INTEL_TIGERLAKE_L).Brand("11###H"), "Willow Cove", "Tiger Lake-H35", "10 nm SuperFin"},
    {When().Is(INTEL_TIGERLAKE_L).Brand("11#0G#"), "Willow Cove", "Tiger Lake-UP4", "10 nm SuperFin"},
    {When().Is(INTEL_TIGERLAKE_L), "Willow Cove", "Tiger Lake-UP3", "10 nm SuperFin"},
    {When().Is(INTEL_TIGERLAKE), "Willow Cove", "Tiger Lake-H", "10 nm SuperFin"},

    // Server cores since Sapphire Rapids.
    {When().Is(INTEL_SAPPHIRERAPIDS_X), "Golden Cove", "Sapphire Rapids", "Intel 7"},
    {When().Is(INTEL_EMERALDRAPIDS_X), "Raptor Cove", "Emerald Rapids", "Intel 7"},
    {When().Is(INTEL_GRANITERAPIDS_X), "Redwood Cove", "Granite Rapids", "Intel 3"},
    {When().Is(INTEL_GRANITERAPIDS_D), "Redwood Cove", "Granite Rapids-D", "Intel 3"},
    {When().Is(INTEL_BARTLETTLAKE), "Raptor Cove", "Bartlett Lake", "Intel 7"},

    // Hybrid processors: performance and efficient cores. Suffix letters in the brand pick the segment.
    {When().Is(INTEL_LAKEFIELD), "Sunny Cove / Tremont", "Lakefield", "10 nm"},
    {When().Is(INTEL_ALDERLAKE).Brand("HX"), "Golden Cove / Gracemont", "Alder Lake-HX", "Intel 7"},
    {When().Is(INTEL_ALDERLAKE), "Golden Cove / Gracemont", "Alder Lake-S", "Intel 7"},
    {When().Is(INTEL_ALDERLAKE_L).Brand("#H"), "Golden Cove / Gracemont", "Alder Lake-H", "Intel 7"},
    {When().Is(INTEL_ALDERLAKE_L).Brand("#P"), "Golden Cove / Gracemont", "Alder Lake-P", "Intel 7"},
    {When().Is(INTEL_ALDERLAKE_L).Brand("#U"), "Golden Cove / Gracemont", "Alder Lake-U", "Intel 7"},
    {When().Is(INTEL_ALDERLAKE_L).Brand("Pentium(R) Gold 8"), "Golden Cove / Gracemont", "Alder Lake-U", "Intel 7"},
    {When().Is(INTEL_ALDERLAKE_L).Brand("Celeron(R) 7"), "Golden Cove / Gracemont", "Alder Lake-U", "Intel 7"},
    {When().Is(INTEL_ALDERLAKE_L), "Golden Cove / Gracemont", "Alder Lake-P", "Intel 7"},
    {When().Is(INTEL_RAPTORLAKE).Brand("HX"), "Raptor Cove / Gracemont", "Raptor Lake-HX", "Intel 7"},
    {When().Is(INTEL_RAPTORLAKE), "Raptor Cove / Gracemont", "Raptor Lake-S", "Intel 7"},
    {When().Is(INTEL_RAPTORLAKE_S), "Raptor Cove / Gracemont", "Raptor Lake-S", "Intel 7"},
    {When().Is(INTEL_RAPTORLAKE_P).Brand("#H"), "Raptor Cove / Gracemont", "Raptor Lake-H", "Intel 7"},
    {When().Is(INTEL_RAPTORLAKE_P).Brand("#U"), "Raptor Cove / Gracemont", "Raptor Lake-U", "Intel 7"},
    {When().Is(INTEL_RAPTORLAKE_P), "Raptor Cove / Gracemont", "Raptor Lake-P", "Intel 7"},
    {When().Is(INTEL_METEORLAKE_L).Brand("#H"), "Redwood Cove / Crestmont", "Meteor Lake-H", "Intel 4"},
    {When().Is(INTEL_METEORLAKE_L).Brand("#U"), "Redwood Cove / Crestmont", "Meteor Lake-U", "Intel 4"},
    {When().Is(INTEL_METEORLAKE_L), "Redwood Cove / Crestmont", "Meteor Lake", "Intel 4"},
    {When().Is(INTEL_METEORLAKE), "Redwood Cove / Crestmont", "Meteor Lake-S", "Intel 4"},
    // Arrow Lake-U is the Meteor Lake design on Intel 3; the other Arrow Lakes have new cores.
    {When().Is(INTEL_ARROWLAKE_U), "Redwood Cove / Crestmont", "Arrow Lake-U", "Intel 3"},
    {When().Is(INTEL_ARROWLAKE_H), "Lion Cove / Skymont", "Arrow Lake-H", "TSMC N3B"},
    {When().Is(INTEL_ARROWLAKE).Brand("HX"), "Lion Cove / Skymont", "Arrow Lake-HX", "TSMC N3B"},
    {When().Is(INTEL_ARROWLAKE), "Lion Cove / Skymont", "Arrow Lake-S", "TSMC N3B"},
    {When().Is(INTEL_LUNARLAKE_M), "Lion Cove / Skymont", "Lunar Lake", "TSMC N3B"},
    {When().Is(INTEL_PANTHERLAKE_L), "Cougar Cove / Darkmont", "Panther Lake", "Intel 18A"},
    {ModelsOf(I, 6, 0xE5), "Cougar Cove / Darkmont", "Panther Lake", "Intel 18A"},
    {ModelsOf(I, 6, 0xD5), "Cougar Cove / Darkmont", "Wildcat Lake", "Intel 18A"},

    // Atom-class cores.
    {When().Is(INTEL_ATOM_BONNELL).Stepping(10), "Bonnell", "Pineview", "45 nm"},
    {When().Is(INTEL_ATOM_BONNELL).Brand("Z5##"), "Bonnell", "Silverthorne", "45 nm"},
    {When().Is(INTEL_ATOM_BONNELL), "Bonnell", "Diamondville", "45 nm"},
    {When().Is(INTEL_ATOM_BONNELL_MID).Brand(" E6"), "Bonnell", "Tunnel Creek", "45 nm"},
    {When().Is(INTEL_ATOM_BONNELL_MID), "Bonnell", "Lincroft", "45 nm"},
    {When().Is(INTEL_ATOM_SALTWELL_MID), "Saltwell", "Penwell", "32 nm"},
    {When().Is(INTEL_ATOM_SALTWELL_TABLET), "Saltwell", "Cloverview", "32 nm"},
    {When().Is(INTEL_ATOM_SALTWELL).Brand(" S12"), "Saltwell", "Centerton", "32 nm"},
    {When().Is(INTEL_ATOM_SALTWELL), "Saltwell", "Cedarview", "32 nm"},
    {When().Is(INTEL_ATOM_SILVERMONT).Brand(" Z3"), "Silvermont", "Bay Trail-T", "22 nm"},
    {When().Is(INTEL_ATOM_SILVERMONT).Brand(" E38"), "Silvermont", "Bay Trail-I", "22 nm"},
    {When().Is(INTEL_ATOM_SILVERMONT).Brand(" J#"), "Silvermont", "Bay Trail-D", "22 nm"},
    {When().Is(INTEL_ATOM_SILVERMONT).Brand(" N#"), "Silvermont", "Bay Trail-M", "22 nm"},
    {When().Is(INTEL_ATOM_SILVERMONT), "Silvermont", "Bay Trail", "22 nm"},
    {When().Is(INTEL_ATOM_SILVERMONT_MID), "Silvermont", "Merrifield", "22 nm"},
    {When().Is(INTEL_ATOM_AIRMONT_MID), "Silvermont", "Moorefield", "22 nm"},
    // The Atom x3 phone chips made on a foundry's 28 nm process (3G, and 3G-R by Rockchip).
    {ModelsOf(I, 6, 0x5D), "Silvermont", "SoFIA", "28 nm"},
    {When().Is(INTEL_ATOM_SILVERMONT_D).Brand("C2##8"), "Silvermont", "Rangeley", "22 nm"},
    {When().Is(INTEL_ATOM_SILVERMONT_D), "Silvermont", "Avoton", "22 nm"},
    {When().Is(INTEL_ATOM_AIRMONT).Brand("Z8"), "Airmont", "Cherry Trail", "14 nm"},
    {When().Is(INTEL_ATOM_AIRMONT), "Airmont", "Braswell", "14 nm"},
    // Model 0x75 is Intel's Lightning Mountain and also the Airmont cores Unisoc licensed.
    {When().Is(INTEL_ATOM_AIRMONT_NP).Brand("Spreadtrum"), "Airmont", "", "14 nm"},
    {When().Is(INTEL_ATOM_AIRMONT_NP), "Airmont", "Lightning Mountain", "14 nm"},
    {When().Is(INTEL_ATOM_GOLDMONT), "Goldmont", "Apollo Lake", "14 nm"},
    {When().Is(INTEL_ATOM_GOLDMONT_D), "Goldmont", "Denverton", "14 nm"},
    {When().Is(INTEL_ATOM_GOLDMONT_PLUS).Stepping(Between(8, 15)), "Goldmont Plus", "Gemini Lake Refresh", "14 nm"},
    {When().Is(INTEL_ATOM_GOLDMONT_PLUS), "Goldmont Plus", "Gemini Lake", "14 nm"},
    {When().Is(INTEL_ATOM_TREMONT_D).Brand("Atom(TM) P59"), "Tremont", "Snow Ridge", "10 nm"},
    {When().Is(INTEL_ATOM_TREMONT_D), "Tremont", "Jacobsville", "10 nm"},
    {When().Is(INTEL_ATOM_TREMONT), "Tremont", "Elkhart Lake", "10 nm"},
    {When().Is(INTEL_ATOM_TREMONT_L), "Tremont", "Jasper Lake", "10 nm"},
    {When().Is(INTEL_ATOM_GRACEMONT).Brand("N#5#"), "Gracemont", "Twin Lake", "Intel 7"},
    {When().Is(INTEL_ATOM_GRACEMONT), "Gracemont", "Alder Lake-N", "Intel 7"},
    {When().Is(INTEL_ATOM_CRESTMONT), "Crestmont", "Grand Ridge", "Intel 4"},
    {When().Is(INTEL_ATOM_CRESTMONT_X), "Crestmont", "Sierra Forest", "Intel 3"},
    {When().Is(INTEL_ATOM_DARKMONT_X), "Darkmont", "Clearwater Forest", "Intel 18A"},

    // Xeon Phi.
    {When().Is(INTEL_XEON_PHI_KNL), "Knights Landing", "Knights Landing", "14 nm"},
    {When().Is(INTEL_XEON_PHI_KNM), "Knights Mill", "Knights Mill", "14 nm"},
    {FamilyOf(I, 11), "Knights Corner", "Knights Corner", "22 nm"},

    // Any other family 6 model: no single microarchitecture to name. The classic tables would read its
    // low model bits as a processor of the 1990s, so their code name is not taken.
    {FamilyOf(I, 6), "Intel family 6", "", ""},

    // Itanium in its x86 mode, and NetBurst.
    {FamilyOf(I, 7), "Itanium", "Merced", "180 nm", kClassic},
    {ModelsOf(I, 15, Between(0x00, 0x01)), "NetBurst", "Willamette", "180 nm", kClassic},
    {ModelsOf(I, 15, 0x02), "NetBurst", "Northwood", "130 nm", kClassic},
    {ModelsOf(I, 15, Between(0x03, 0x04)), "NetBurst", "Prescott", "90 nm", kClassic},
    {ModelsOf(I, 15, 0x05), "NetBurst", "Tejas", "90 nm", kClassic},
    {When().Is(INTEL_P4_CEDARMILL), "NetBurst", "Cedar Mill", "65 nm", kClassic},
    {FamilyOf(I, 15), "NetBurst", "", ""},
    {FamilyOf(I, 16), "Itanium 2", "McKinley", "180 nm", kClassic},
    {FamilyOf(I, 17), "Itanium 2", "Madison", "130 nm", kClassic},

    // The families after 6.
    {When().Is(INTEL_NOVALAKE), "Coyote Cove / Arctic Wolf", "Nova Lake", ""},
    {When().Is(INTEL_NOVALAKE_L), "Coyote Cove / Arctic Wolf", "Nova Lake", ""},
    {FamilyOf(I, 18), "Intel family 18", "", ""},
    {When().Is(INTEL_DIAMONDRAPIDS_X), "Panther Cove", "Diamond Rapids", "Intel 18A"},
    {FamilyOf(I, 19), "Intel family 19", "", ""},
};

}  // namespace

constexpr auto kIntelRowsModels = ModelSpansOf(kIntelRows);
Rows<ArchitectureRow> IntelArchitectures() { return {kIntelRows, kIntelRowsModels}; }

}  // namespace profile

const RuleTableList& IntelArchitectureTables() {
    static constexpr RuleTable kTables[] = {CPUINFO_RULE_TABLE(profile::kIntelRows)};
    static constexpr RuleTableList kList = CPUINFO_RULE_TABLE_LIST(kTables);
    return kList;
}
