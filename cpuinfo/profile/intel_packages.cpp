// Intel sockets and packages, and the names of the steppings, of the processors after the classic
// tables. A die sold for desktops, notebooks and servers comes in several packages: the brand string's
// model number and suffix pick it ("K", "T" and none: desktop; "M", "QM", "U", "Y", "H": notebook;
// "Xeon E5-24..": the smaller server socket). Where the brand is not one of the known patterns, no
// package is named. Dies sold under one CPUID signature with different stepping names (a quad-core
// and a dual-core die) are told apart by the cores CPUID counts, or by the brand where the core count
// does not tell.
#include "cpuinfo/profile/packages.h"
#include "cpuinfo/rule_tables.h"

namespace profile {

namespace {

using namespace models;

// Sources: Intel ARK ("Sockets Supported", "Stepping"), the specification updates' component
// identification tables, Linux intel-family.h, coreboot's cpu_ids.h, tests/machines/modern.
constexpr SocketRow kIntelSockets[] = {
    // Dunnington and Nehalem, Westmere.
    {When().Is(INTEL_CORE2_DUNNINGTON), "Socket 604"},
    {When().Is(INTEL_NEHALEM_EP), "LGA1366"},
    {When().Is(INTEL_NEHALEM).Brand("Xeon(R) CPU C55"), "LGA1366"},
    {When().Is(INTEL_NEHALEM).Brand("Xeon(R) CPU EC55"), "LGA1366"},
    {When().Is(INTEL_NEHALEM).Brand("Xeon(R) CPU LC55"), "LGA1366"},
    {When().Is(INTEL_NEHALEM).Brand(" Q "), "PGA988"},
    {When().Is(INTEL_NEHALEM).Brand(" X "), "PGA988"},
    {When().Is(INTEL_NEHALEM), "LGA1156"},
    {When().Is(INTEL_NEHALEM_EX), "LGA1567"},
    // Arrandale: the low-voltage parts are soldered; the others came as both.
    {When().Is(INTEL_WESTMERE).Brand(" U "), "BGA1288"},
    {When().Is(INTEL_WESTMERE).Brand(" L "), "BGA1288"},
    {When().Is(INTEL_WESTMERE).Brand(" U#"), "BGA1288"},
    {When().Is(INTEL_WESTMERE).Brand(" M "), "PGA988/BGA1288"},
    {When().Is(INTEL_WESTMERE).Brand(" P#"), "PGA988/BGA1288"},
    {When().Is(INTEL_WESTMERE), "LGA1156"},
    {When().Is(INTEL_WESTMERE_EP), "LGA1366"},
    {When().Is(INTEL_WESTMERE_EX), "LGA1567"},

    // Sandy Bridge to Broadwell. Desktop model numbers carry no suffix or K, S, T, P (Sandy and Ivy
    // Bridge) or R; notebook ones M, QM, XM, MQ, HQ, U, Y.
    {When().Is(INTEL_SANDYBRIDGE).Brand("-2### CPU"), "LGA1155"},
    {When().Is(INTEL_SANDYBRIDGE).Brand("-2###K"), "LGA1155"},
    {When().Is(INTEL_SANDYBRIDGE).Brand("-2###S"), "LGA1155"},
    {When().Is(INTEL_SANDYBRIDGE).Brand("-2###T"), "LGA1155"},
    {When().Is(INTEL_SANDYBRIDGE).Brand("-2###P"), "LGA1155"},
    {When().Is(INTEL_SANDYBRIDGE).Brand("CPU G#"), "LGA1155"},
    {When().Is(INTEL_SANDYBRIDGE).Brand("Xeon(R) CPU E3-12"), "LGA1155"},
    {When().Is(INTEL_SANDYBRIDGE_X).Brand("Xeon(R) CPU E5-14"), "LGA1356"},
    {When().Is(INTEL_SANDYBRIDGE_X).Brand("Xeon(R) CPU E5-24"), "LGA1356"},
    {When().Is(INTEL_SANDYBRIDGE_X).Brand("Xeon(R) CPU E5-"), "LGA2011"},
    {When().Is(INTEL_SANDYBRIDGE_X).Brand("Core(TM) i7-3"), "LGA2011"},
    {When().Is(INTEL_IVYBRIDGE).Brand("-3### CPU"), "LGA1155"},
    {When().Is(INTEL_IVYBRIDGE).Brand("-3###K"), "LGA1155"},
    {When().Is(INTEL_IVYBRIDGE).Brand("-3###S"), "LGA1155"},
    {When().Is(INTEL_IVYBRIDGE).Brand("-3###T"), "LGA1155"},
    {When().Is(INTEL_IVYBRIDGE).Brand("-3###P"), "LGA1155"},
    {When().Is(INTEL_IVYBRIDGE).Brand("CPU G#"), "LGA1155"},
    {When().Is(INTEL_IVYBRIDGE).Brand("Xeon(R) CPU E3-12"), "LGA1155"},
    {When().Is(INTEL_IVYBRIDGE_X).Brand("Xeon(R) CPU E7-"), "LGA2011-1"},
    {When().Is(INTEL_IVYBRIDGE_X).Brand("Xeon(R) CPU E5-24"), "LGA1356"},
    {When().Is(INTEL_IVYBRIDGE_X).Brand("Xeon(R) CPU E5-"), "LGA2011"},
    {When().Is(INTEL_IVYBRIDGE_X).Brand("Core(TM) i7-4"), "LGA2011"},
    {When().Is(INTEL_HASWELL).Brand("-4### CPU"), "LGA1150"},
    {When().Is(INTEL_HASWELL).Brand("-4###K"), "LGA1150"},
    {When().Is(INTEL_HASWELL).Brand("-4###S"), "LGA1150"},
    {When().Is(INTEL_HASWELL).Brand("-4###T"), "LGA1150"},
    {When().Is(INTEL_HASWELL).Brand("CPU G#"), "LGA1150"},
    {When().Is(INTEL_HASWELL).Brand("Xeon(R) CPU E3-12"), "LGA1150"},
    {When().Is(INTEL_HASWELL).Brand("-4###MQ"), "PGA946"},
    {When().Is(INTEL_HASWELL).Brand("-4###MX"), "PGA946"},
    {When().Is(INTEL_HASWELL).Brand("-4###HQ"), "BGA1364"},
    {When().Is(INTEL_HASWELL_L), "BGA1168"},
    {When().Is(INTEL_HASWELL_G), "BGA1364"},
    {When().Is(INTEL_HASWELL_X).Brand("Xeon(R) CPU E7-"), "LGA2011-1"},
    {When().Is(INTEL_HASWELL_X).Brand("Xeon(R) CPU E5-14"), ""},  // the smaller socket's parts
    {When().Is(INTEL_HASWELL_X).Brand("Xeon(R) CPU E5-24"), ""},
    {When().Is(INTEL_HASWELL_X).Brand("Xeon(R) CPU E5-"), "LGA2011-3"},
    {When().Is(INTEL_HASWELL_X).Brand("Core(TM) i7-5"), "LGA2011-3"},
    {When().Is(INTEL_BROADWELL).Brand("#U "), "BGA1168"},
    {When().Is(INTEL_BROADWELL).Brand("#Y##"), "BGA1234"},
    {When().Is(INTEL_BROADWELL_G).Brand("#C CPU"), "LGA1150"},
    {When().Is(INTEL_BROADWELL_G).Brand("Xeon(R) CPU E3-12"), "LGA1150"},
    {When().Is(INTEL_BROADWELL_G).Brand("#HQ"), "BGA1364"},
    {When().Is(INTEL_BROADWELL_X).Brand("Xeon(R) CPU E7-"), "LGA2011-1"},
    {When().Is(INTEL_BROADWELL_X).Brand("Xeon(R) CPU E5-"), "LGA2011-3"},
    {When().Is(INTEL_BROADWELL_X).Brand("Core(TM) i7-6"), "LGA2011-3"},
    {When().Is(INTEL_BROADWELL_D), "BGA1667"},

    // Skylake and its refreshes.
    {When().Is(INTEL_SKYLAKE_L).Brand("#U "), "BGA1356"},
    {When().Is(INTEL_SKYLAKE_L).Brand("#Y##"), "BGA1515"},
    {When().Is(INTEL_SKYLAKE_L).Brand("#Y "), "BGA1515"},
    {When().Is(INTEL_SKYLAKE).Brand("-6### CPU"), "LGA1151"},
    {When().Is(INTEL_SKYLAKE).Brand("-6###K"), "LGA1151"},
    {When().Is(INTEL_SKYLAKE).Brand("-6###T"), "LGA1151"},
    {When().Is(INTEL_SKYLAKE).Brand("-6###P"), "LGA1151"},
    {When().Is(INTEL_SKYLAKE).Brand("CPU G#"), "LGA1151"},
    {When().Is(INTEL_SKYLAKE).Brand("Xeon(R) CPU E3-12"), "LGA1151"},
    {When().Is(INTEL_SKYLAKE).Brand("#HQ"), "BGA1440"},
    {When().Is(INTEL_SKYLAKE).Brand("#HK"), "BGA1440"},
    {When().Is(INTEL_SKYLAKE_X).Stepping(Between(10, 11)), "LGA4189"},
    {When().Is(INTEL_SKYLAKE_X).Brand("Core(TM) i"), "LGA2066"},
    {When().Is(INTEL_SKYLAKE_X).Brand("Xeon(R) W-2"), "LGA2066"},
    {When().Is(INTEL_SKYLAKE_X).Brand("Xeon(R) W-3"), "LGA3647"},
    {When().Is(INTEL_SKYLAKE_X).Brand("Xeon(R) Platinum"), "LGA3647"},
    {When().Is(INTEL_SKYLAKE_X).Brand("Xeon(R) Gold"), "LGA3647"},
    {When().Is(INTEL_SKYLAKE_X).Brand("Xeon(R) Silver"), "LGA3647"},
    {When().Is(INTEL_SKYLAKE_X).Brand("Xeon(R) Bronze"), "LGA3647"},
    // Model 0x8E: Kaby Lake and Kaby Lake-R (steppings 9, 10) in the Skylake notebook packages; Coffee
    // Lake-U, Whiskey Lake and Comet Lake-U in the larger one.
    {When().Is(INTEL_KABYLAKE_L).Stepping(Between(9, 10)).Brand("#Y"), "BGA1515"},
    {When().Is(INTEL_KABYLAKE_L).Stepping(10).Brand("8##9U"), "BGA1528"},
    {When().Is(INTEL_KABYLAKE_L).Stepping(Between(9, 10)).Brand("#U"), "BGA1356"},
    {When().Is(INTEL_KABYLAKE_L).Stepping(Between(11, 12)).Brand("#U"), "BGA1528"},
    {When().Is(INTEL_KABYLAKE).Brand("-7###X"), "LGA2066"},
    {When().Is(INTEL_KABYLAKE).Brand("-8###G"), "BGA2270"},
    {When().Is(INTEL_KABYLAKE).Brand("#HQ"), "BGA1440"},
    {When().Is(INTEL_KABYLAKE).Brand("#HK"), "BGA1440"},
    {When().Is(INTEL_KABYLAKE).Brand("#H CPU"), "BGA1440"},
    {When().Is(INTEL_KABYLAKE).Brand("-#### CPU"), "LGA1151"},
    {When().Is(INTEL_KABYLAKE).Brand("-####K"), "LGA1151"},
    {When().Is(INTEL_KABYLAKE).Brand("-####F"), "LGA1151"},
    {When().Is(INTEL_KABYLAKE).Brand("-####T"), "LGA1151"},
    {When().Is(INTEL_KABYLAKE).Brand("CPU G#"), "LGA1151"},
    {When().Is(INTEL_KABYLAKE).Brand("Gold G#"), "LGA1151"},
    {When().Is(INTEL_KABYLAKE).Brand("Celeron(R) G#"), "LGA1151"},
    {When().Is(INTEL_KABYLAKE).Brand("Xeon(R) CPU E3-12"), "LGA1151"},
    {When().Is(INTEL_KABYLAKE).Brand("Xeon(R) E-2"), "LGA1151"},
    {When().Is(INTEL_KABYLAKE).Brand("CC150"), "LGA1151"},
    {When().Is(INTEL_COMETLAKE).Brand("#H"), "BGA1440"},
    {When().Is(INTEL_COMETLAKE), "LGA1200"},
    {When().Is(INTEL_COMETLAKE_L), "BGA1528"},

    // 10 nm and the 14 nm back-port.
    {When().Is(INTEL_CANNONLAKE_L), "BGA1440"},
    {When().Is(INTEL_ICELAKE_L).Brand("-10#5G"), "BGA1526"},
    {When().Is(INTEL_ICELAKE_L).Brand("-1068G"), "BGA1526"},
    {When().Is(INTEL_ICELAKE_L).Brand("-10#0G"), "BGA1377"},
    {When().Is(INTEL_ICELAKE_X), "LGA4189"},
    {When().Is(INTEL_ROCKETLAKE), "LGA1200"},
    {When().Is(INTEL_TIGERLAKE_L).Brand("11#0G#"), "BGA1598"},
    {When().Is(INTEL_TIGERLAKE_L), "BGA1449"},
    {When().Is(INTEL_TIGERLAKE), "BGA1787"},

    // Server cores since Sapphire Rapids.
    {When().Is(INTEL_SAPPHIRERAPIDS_X), "LGA4677"},
    {When().Is(INTEL_EMERALDRAPIDS_X), "LGA4677"},

    // Hybrid processors: the desktop dies also come soldered for notebooks (HX).
    {When().Is(INTEL_ALDERLAKE).Brand("HX"), "BGA1964"},
    {When().Is(INTEL_ALDERLAKE), "LGA1700"},
    {When().Is(INTEL_ALDERLAKE_L).Brand("-12#0U"), "BGA1781"},
    {When().Is(INTEL_ALDERLAKE_L).Brand("Gold 8500"), "BGA1781"},
    {When().Is(INTEL_ALDERLAKE_L).Brand("Celeron(R) 7300"), "BGA1781"},
    {When().Is(INTEL_ALDERLAKE_L), "BGA1744"},
    {When().Is(INTEL_RAPTORLAKE).Brand("HX"), "BGA1964"},
    {When().Is(INTEL_RAPTORLAKE), "LGA1700"},
    {When().Is(INTEL_RAPTORLAKE_S).Brand("HX"), "BGA1964"},
    {When().Is(INTEL_RAPTORLAKE_S), "LGA1700"},
    {When().Is(INTEL_RAPTORLAKE_P).Brand("#H"), "BGA1744"},
    {When().Is(INTEL_RAPTORLAKE_P).Brand("#P"), "BGA1744"},
    {When().Is(INTEL_RAPTORLAKE_P).Brand("#5U"), "BGA1744"},
    {When().Is(INTEL_METEORLAKE_L), "BGA2049"},
    {When().Is(INTEL_ARROWLAKE_U), "BGA2049"},
    {When().Is(INTEL_ARROWLAKE_H), "BGA2049"},
    {When().Is(INTEL_ARROWLAKE).Brand("HX"), "BGA2114"},
    {When().Is(INTEL_ARROWLAKE), "LGA1851"},
    {When().Is(INTEL_LUNARLAKE_M), "BGA2833"},

    // Atom-class cores.
    {When().Is(INTEL_ATOM_BONNELL).Stepping(10), "BGA559"},
    {When().Is(INTEL_ATOM_BONNELL).Brand(" Z5##"), "BGA441"},
    {When().Is(INTEL_ATOM_BONNELL).Brand(" N2#0"), "BGA437"},
    {When().Is(INTEL_ATOM_BONNELL).Brand(" 230 "), "BGA437"},
    {When().Is(INTEL_ATOM_BONNELL).Brand(" 330 "), "BGA437"},
    {When().Is(INTEL_ATOM_BONNELL_MID).Brand(" E6"), "BGA676"},
    {When().Is(INTEL_ATOM_SALTWELL).Brand(" D2"), "BGA559"},
    {When().Is(INTEL_ATOM_SALTWELL).Brand(" N2"), "BGA559"},
    {When().Is(INTEL_ATOM_SALTWELL).Brand(" S12"), "BGA1283"},
    {When().Is(INTEL_ATOM_SILVERMONT).Brand(" Z3"), "BGA1380"},
    {When().Is(INTEL_ATOM_SILVERMONT).Brand(" E38"), "BGA1170"},
    {When().Is(INTEL_ATOM_SILVERMONT).Brand(" J#"), "BGA1170"},
    {When().Is(INTEL_ATOM_SILVERMONT).Brand(" N#"), "BGA1170"},
    {When().Is(INTEL_ATOM_SILVERMONT_D), "BGA1283"},
    {When().Is(INTEL_ATOM_AIRMONT).Brand("Z8"), "BGA1380"},
    {When().Is(INTEL_ATOM_AIRMONT).Brand(" N3"), "BGA1170"},
    {When().Is(INTEL_ATOM_AIRMONT).Brand(" J3"), "BGA1170"},
    {When().Is(INTEL_ATOM_GOLDMONT), "BGA1296"},
    {When().Is(INTEL_ATOM_GOLDMONT_D), "BGA1310"},
    {When().Is(INTEL_ATOM_GOLDMONT_PLUS), "BGA1090"},
    {When().Is(INTEL_ATOM_TREMONT), "BGA1493"},
    {When().Is(INTEL_ATOM_TREMONT_L), "BGA1338"},
    {When().Is(INTEL_ATOM_GRACEMONT), "BGA1264"},

    // Xeon Phi.
    {When().Is(INTEL_XEON_PHI_KNL), "LGA3647"},
    {When().Is(INTEL_XEON_PHI_KNM), "LGA3647"},
};

// Stepping names by signature. Where one signature is shared by dies of different sizes, the cores
// (or the brand) pick the die.
constexpr RevisionRow kIntelRevisions[] = {
    {When().Is(INTEL_CORE2_DUNNINGTON).Stepping(1), "A1"},
    {When().Is(INTEL_NEHALEM_EP).Stepping(4), "C0"},
    {When().Is(INTEL_NEHALEM_EP).Stepping(5), "D0"},
    {When().Is(INTEL_NEHALEM).Stepping(5), "B1"},
    {When().Is(INTEL_NEHALEM_EX).Stepping(6), "D0"},
    {When().Is(INTEL_WESTMERE).Stepping(2), "C2"},
    {When().Is(INTEL_WESTMERE).Stepping(5), "K0"},
    {When().Is(INTEL_WESTMERE_EP).Stepping(2), "B1"},
    {When().Is(INTEL_WESTMERE_EX).Stepping(2), "A2"},

    // Sandy Bridge, Ivy Bridge: the quad-core die, the dual-core die with the larger graphics (Core
    // i3/i5) and the one with the smaller (Pentium, Celeron).
    {When().Is(INTEL_SANDYBRIDGE).Stepping(7).Cores(4), "D2"},
    {When().Is(INTEL_SANDYBRIDGE).Stepping(7).Cores(2).Brand("Core(TM) i"), "J1"},
    {When().Is(INTEL_SANDYBRIDGE).Stepping(7).Cores(Between(1, 2)).Brand("Pentium(R)"), "Q0"},
    {When().Is(INTEL_SANDYBRIDGE).Stepping(7).Cores(Between(1, 2)).Brand("Celeron(R)"), "Q0"},
    {When().Is(INTEL_SANDYBRIDGE_X).Stepping(6), "C1"},
    {When().Is(INTEL_SANDYBRIDGE_X).Stepping(7).Cores(AtLeast(5)), "C2"},
    {When().Is(INTEL_IVYBRIDGE).Stepping(9).Cores(4), "E1"},
    {When().Is(INTEL_IVYBRIDGE).Stepping(9).Cores(2).Brand("Core(TM) i"), "L1"},
    {When().Is(INTEL_IVYBRIDGE).Stepping(9).Cores(Between(1, 2)).Brand("Pentium(R)"), "P0"},
    {When().Is(INTEL_IVYBRIDGE).Stepping(9).Cores(Between(1, 2)).Brand("Celeron(R)"), "P0"},
    {When().Is(INTEL_IVYBRIDGE_X).Stepping(4).Brand("i7-4820K"), "M1"},
    {When().Is(INTEL_IVYBRIDGE_X).Stepping(4).Brand("i7-49#0"), "S1"},
    {When().Is(INTEL_HASWELL).Stepping(3), "C0"},
    {When().Is(INTEL_HASWELL_G).Stepping(1), "C0"},
    {When().Is(INTEL_HASWELL_X).Stepping(2).Brand("Core(TM) i7"), "R2"},
    {When().Is(INTEL_BROADWELL).Stepping(4), "F0"},
    {When().Is(INTEL_BROADWELL_G).Stepping(1), "G0"},
    {When().Is(INTEL_BROADWELL_X).Stepping(1).Brand("Core(TM) i7"), "R0"},

    // Skylake and its refreshes.
    {When().Is(INTEL_SKYLAKE_L).Stepping(3), "D1"},
    {When().Is(INTEL_SKYLAKE).Stepping(3).Cores(4), "R0"},
    {When().Is(INTEL_SKYLAKE).Stepping(3).Cores(2), "S0"},
    // Model 0x55 stepping 4: the ten-core die (U0) and the eighteen-core die (M0) of the desktop parts.
    {When().Is(INTEL_SKYLAKE_X).Stepping(4).Brand("-7800X"), "U0"},
    {When().Is(INTEL_SKYLAKE_X).Stepping(4).Brand("-7820X"), "U0"},
    {When().Is(INTEL_SKYLAKE_X).Stepping(4).Brand("-7900X"), "U0"},
    {When().Is(INTEL_SKYLAKE_X).Stepping(4).Brand("-79#0X"), "M0"},  // and the 7980XE
    {When().Is(INTEL_SKYLAKE_X).Stepping(4).Brand("i9-9###X"), "M0"},
    {When().Is(INTEL_SKYLAKE_X).Stepping(4).Brand("i7-9800X"), "M0"},
    {When().Is(INTEL_KABYLAKE_L).Stepping(9), "H0"},
    {When().Is(INTEL_KABYLAKE_L).Stepping(10).Brand("8##9U"), "D0"},
    {When().Is(INTEL_KABYLAKE_L).Stepping(10), "Y0"},
    {When().Is(INTEL_KABYLAKE_L).Stepping(11), "W0"},
    {When().Is(INTEL_KABYLAKE_L).Stepping(12).Brand("-8##5U"), "V0"},
    {When().Is(INTEL_KABYLAKE_L).Stepping(12).Brand(" 5405U"), "V0"},
    {When().Is(INTEL_KABYLAKE).Stepping(9).Cores(2), "S0"},
    {When().Is(INTEL_KABYLAKE).Stepping(9).Cores(4), "B0"},
    // Stepping 10 is the six-core die, also when sold with cores disabled.
    {When().Is(INTEL_KABYLAKE).Stepping(10), "U0"},
    {When().Is(INTEL_KABYLAKE).Stepping(11).Cores(4), "B0"},
    {When().Is(INTEL_KABYLAKE).Stepping(12), "P0"},
    {When().Is(INTEL_KABYLAKE).Stepping(13), "R0"},
    // Comet Lake-S and -H: the six-core die (G0, G1) and the ten-core die (P0, P1, Q0).
    {When().Is(INTEL_COMETLAKE).Stepping(0), "G0"},
    {When().Is(INTEL_COMETLAKE).Stepping(1), "P0"},
    {When().Is(INTEL_COMETLAKE).Stepping(3), "G1"},
    {When().Is(INTEL_COMETLAKE).Stepping(4), "P1"},
    {When().Is(INTEL_COMETLAKE).Stepping(5), "Q0"},
    {When().Is(INTEL_COMETLAKE_L).Stepping(0), "A0"},

    // 10 nm and after.
    {When().Is(INTEL_CANNONLAKE_L).Stepping(3), "D0"},
    {When().Is(INTEL_ROCKETLAKE).Stepping(1), "B0"},
    {When().Is(INTEL_TIGERLAKE).Stepping(1), "R0"},
    {When().Is(INTEL_ALDERLAKE).Stepping(2), "C0"},
    {When().Is(INTEL_ALDERLAKE).Stepping(5), "H0"},
    {When().Is(INTEL_ALDERLAKE_L).Stepping(3), "L0"},
    {When().Is(INTEL_ALDERLAKE_L).Stepping(4), "R0"},
    {When().Is(INTEL_RAPTORLAKE).Stepping(1), "B0"},
    {When().Is(INTEL_RAPTORLAKE_S).Stepping(2), "C0"},
    {When().Is(INTEL_RAPTORLAKE_S).Stepping(5), "H0"},
    {When().Is(INTEL_RAPTORLAKE_P).Stepping(2), "J0"},
    {When().Is(INTEL_RAPTORLAKE_P).Stepping(3), "Q0"},
    {When().Is(INTEL_METEORLAKE_L).Stepping(4), "C0"},
    {When().Is(INTEL_ARROWLAKE).Stepping(2), "B0"},

    // Atom-class cores.
    {When().Is(INTEL_ATOM_BONNELL).Stepping(2), "C0"},
    {When().Is(INTEL_ATOM_SILVERMONT_D).Stepping(8), "C0"},
    {When().Is(INTEL_ATOM_GOLDMONT).Stepping(9), "B1"},
    {When().Is(INTEL_ATOM_GOLDMONT).Stepping(10), "F1"},
    {When().Is(INTEL_ATOM_GOLDMONT_PLUS).Stepping(1), "B0"},
    {When().Is(INTEL_ATOM_GOLDMONT_PLUS).Stepping(8), "R0"},
    {When().Is(INTEL_ATOM_GRACEMONT).Stepping(0), "N0"},
};

}  // namespace

constexpr auto kIntelSocketsModels = ModelSpansOf(kIntelSockets);
Rows<SocketRow> IntelSockets() { return {kIntelSockets, kIntelSocketsModels}; }
constexpr auto kIntelRevisionsModels = ModelSpansOf(kIntelRevisions);
Rows<RevisionRow> IntelRevisions() { return {kIntelRevisions, kIntelRevisionsModels}; }

}  // namespace profile

const RuleTableList& IntelPackageTables() {
    static constexpr RuleTable kTables[] = {CPUINFO_RULE_TABLE(profile::kIntelSockets),
                                            CPUINFO_RULE_TABLE(profile::kIntelRevisions)};
    static constexpr RuleTableList kList = CPUINFO_RULE_TABLE_LIST(kTables);
    return kList;
}
