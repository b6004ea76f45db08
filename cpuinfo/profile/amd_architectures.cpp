// AMD microarchitectures by display family and model range; brand patterns pick the code name where one
// die is sold under several (server, workstation, desktop and mobile names of the same silicon).
#include "cpuinfo/profile/microarchitecture.h"
#include "cpuinfo/rule_tables.h"

namespace profile {

namespace {

constexpr Vendor A = Vendor::Amd;
constexpr CodeNameSource kClassic = CodeNameSource::Classic;

// Sources: Linux amd.c (Zen model ranges), AMD revision guides and PPR titles, AMD product pages, tests/machines/modern.
constexpr ArchitectureRow kAmdRows[] = {
    // Family 4 to 6 and K8: the classic tables name these.
    {ModelsOf(A, 4, Between(0x00, 0x0D)), "Am486", "", "", kClassic},
    {ModelsOf(A, 4, Between(0x0E, 0x0F)), "Am5x86", "", "350 nm", kClassic},
    {ModelsOf(A, 5, Between(0x00, 0x03)), "K5", "SSA/5", "350 nm", kClassic},
    {ModelsOf(A, 5, 0x06), "K6", "K6", "300 nm", kClassic},
    {ModelsOf(A, 5, 0x07), "K6", "Little Foot", "250 nm", kClassic},
    {ModelsOf(A, 5, 0x08), "K6", "Chomper", "250 nm", kClassic},
    {ModelsOf(A, 5, 0x09), "K6", "Sharptooth", "250 nm", kClassic},
    {ModelsOf(A, 5, 0x0A), "Geode", "", "130 nm", kClassic},
    {ModelsOf(A, 5, Between(0x0C, 0x0D)), "K6", "Sharptooth", "180 nm", kClassic},
    {FamilyOf(A, 5), "K6", "", ""},
    {ModelsOf(A, 6, 0x01), "K7", "Argon", "250 nm", kClassic},
    {ModelsOf(A, 6, 0x02), "K7", "Pluto", "180 nm", kClassic},
    {ModelsOf(A, 6, 0x03), "K7", "Spitfire", "180 nm", kClassic},
    {ModelsOf(A, 6, 0x04), "K7", "Thunderbird", "180 nm", kClassic},
    {ModelsOf(A, 6, 0x06), "K7", "Palomino", "180 nm", kClassic},
    {ModelsOf(A, 6, 0x07), "K7", "Morgan", "180 nm", kClassic},
    {ModelsOf(A, 6, 0x08), "K7", "Thoroughbred", "130 nm", kClassic},
    {ModelsOf(A, 6, 0x0A), "K7", "Barton", "130 nm", kClassic},
    {FamilyOf(A, 6), "K7", "", ""},
    {ModelsOf(A, 15, Between(0x00, 0x0F)), "K8", "", "130 nm", kClassic},
    {ModelsOf(A, 15, Between(0x10, 0x5F)), "K8", "", "90 nm", kClassic},
    {ModelsOf(A, 15, Between(0x60, 0x7F)), "K8", "", "65 nm", kClassic},
    {FamilyOf(A, 15), "K8", "", "", kClassic},

    // Family 0x10 (K10). The classic tables know the 65 nm model 2 only, and name an Opteron by the
    // processor count; its model number names it: 13xx one socket (Budapest), 23xx and 83xx several
    // (Barcelona). A die with cores disabled has its own name: the brand says how many cores are
    // sold, else the cores CPUID counts do.
    {ModelsOf(A, 0x10, Between(0x00, 0x02)).Brand("Opteron(tm) Processor 13"), "K10", "Budapest", "65 nm"},
    {ModelsOf(A, 0x10, Between(0x00, 0x02)).Brand("Opteron"), "K10", "Barcelona", "65 nm"},
    {ModelsOf(A, 0x10, Between(0x00, 0x02)).Brand("X3"), "K10", "Toliman", "65 nm", kClassic},
    {ModelsOf(A, 0x10, Between(0x00, 0x02)).Brand("X2"), "K10", "Kuma", "65 nm", kClassic},
    {ModelsOf(A, 0x10, Between(0x00, 0x02)), "K10", "Agena", "65 nm", kClassic},
    {ModelsOf(A, 0x10, 0x04).Brand("Opteron(tm) Processor 13"), "K10", "Suzuka", "45 nm"},
    {ModelsOf(A, 0x10, 0x04).Brand("Opteron"), "K10", "Shanghai", "45 nm"},
    {ModelsOf(A, 0x10, 0x04).Brand("X4"), "K10", "Deneb", "45 nm"},
    {ModelsOf(A, 0x10, 0x04).Brand("X3"), "K10", "Heka", "45 nm"},
    {ModelsOf(A, 0x10, 0x04).Brand("X2"), "K10", "Callisto", "45 nm"},
    {ModelsOf(A, 0x10, 0x04).Cores(3), "K10", "Heka", "45 nm"},
    {ModelsOf(A, 0x10, 0x04).Cores(2), "K10", "Callisto", "45 nm"},
    {ModelsOf(A, 0x10, 0x04), "K10", "Deneb", "45 nm"},
    {ModelsOf(A, 0x10, 0x05).Brand(" N#"), "K10", "Champlain", "45 nm"},
    {ModelsOf(A, 0x10, 0x05).Brand(" P#"), "K10", "Champlain", "45 nm"},
    {ModelsOf(A, 0x10, 0x05).Brand("X3"), "K10", "Rana", "45 nm"},
    {ModelsOf(A, 0x10, 0x05).Brand("X4"), "K10", "Propus", "45 nm"},
    {ModelsOf(A, 0x10, 0x05).Cores(3), "K10", "Rana", "45 nm"},
    {ModelsOf(A, 0x10, 0x05), "K10", "Propus", "45 nm"},
    // Model 6, the dual-core die: the notebook models (M: Caspian; N, P, V: Champlain) before the
    // single-core Sempron desktop (Sargas), which has a mobile M model too.
    {ModelsOf(A, 0x10, 0x06).Brand(" M#"), "K10", "Caspian", "45 nm"},
    {ModelsOf(A, 0x10, 0x06).Brand(" N#"), "K10", "Champlain", "45 nm"},
    {ModelsOf(A, 0x10, 0x06).Brand(" P#"), "K10", "Champlain", "45 nm"},
    {ModelsOf(A, 0x10, 0x06).Brand(" V#"), "K10", "Champlain", "45 nm"},
    {ModelsOf(A, 0x10, 0x06).Brand("Sempron"), "K10", "Sargas", "45 nm"},
    {ModelsOf(A, 0x10, 0x06).Brand("Turion(tm) II"), "K10", "Caspian", "45 nm"},
    {ModelsOf(A, 0x10, 0x06), "K10", "Regor", "45 nm"},
    {ModelsOf(A, 0x10, 0x08).Brand(" 41"), "K10", "Lisbon", "45 nm"},
    {ModelsOf(A, 0x10, 0x08), "K10", "Istanbul", "45 nm"},
    {ModelsOf(A, 0x10, 0x09), "K10", "Magny-Cours", "45 nm"},
    {ModelsOf(A, 0x10, 0x0A).Brand("X4"), "K10", "Zosma", "45 nm"},
    {ModelsOf(A, 0x10, 0x0A), "K10", "Thuban", "45 nm"},
    {FamilyOf(A, 0x10), "K10", "", ""},

    {FamilyOf(A, 0x11), "K8", "Griffin", "65 nm"},
    {FamilyOf(A, 0x12), "K10", "Llano", "32 nm"},
    {FamilyOf(A, 0x14).Brand("C-#"), "Bobcat", "Ontario", "40 nm"},
    {FamilyOf(A, 0x14).Brand("Z-#"), "Bobcat", "Desna", "40 nm"},
    {FamilyOf(A, 0x14), "Bobcat", "Zacate", "40 nm"},

    // Family 0x15: Bulldozer and its successors. Opteron model numbers give the server names.
    {ModelsOf(A, 0x15, 0x01).Brand(" 62##"), "Bulldozer", "Interlagos", "32 nm"},
    {ModelsOf(A, 0x15, 0x01).Brand(" 42##"), "Bulldozer", "Valencia", "32 nm"},
    {ModelsOf(A, 0x15, 0x01).Brand(" 32##"), "Bulldozer", "Zurich", "32 nm"},
    {ModelsOf(A, 0x15, 0x01), "Bulldozer", "Zambezi", "32 nm"},
    {ModelsOf(A, 0x15, 0x00), "Bulldozer", "", "32 nm"},
    {ModelsOf(A, 0x15, 0x02).Brand(" 63##"), "Piledriver", "Abu Dhabi", "32 nm"},
    {ModelsOf(A, 0x15, 0x02).Brand(" 43##"), "Piledriver", "Seoul", "32 nm"},
    {ModelsOf(A, 0x15, 0x02).Brand(" 33##"), "Piledriver", "Delhi", "32 nm"},
    {ModelsOf(A, 0x15, 0x02), "Piledriver", "Vishera", "32 nm"},
    {ModelsOf(A, 0x15, 0x10), "Piledriver", "Trinity", "32 nm"},
    {ModelsOf(A, 0x15, 0x13), "Piledriver", "Richland", "32 nm"},
    {ModelsOf(A, 0x15, Between(0x00, 0x1F)), "Piledriver", "", "32 nm"},
    {ModelsOf(A, 0x15, 0x30).Brand("RX-"), "Steamroller", "Bald Eagle", "28 nm"},
    {ModelsOf(A, 0x15, 0x30), "Steamroller", "Kaveri", "28 nm"},
    {ModelsOf(A, 0x15, 0x38), "Steamroller", "Godavari", "28 nm"},
    {ModelsOf(A, 0x15, Between(0x30, 0x4F)), "Steamroller", "", "28 nm"},
    {ModelsOf(A, 0x15, 0x60).Brand("Opteron"), "Excavator", "Toronto", "28 nm"},
    {ModelsOf(A, 0x15, 0x60).Brand("RX-"), "Excavator", "Merlin Falcon", "28 nm"},
    {ModelsOf(A, 0x15, 0x60), "Excavator", "Carrizo", "28 nm"},
    {ModelsOf(A, 0x15, 0x65), "Excavator", "Bristol Ridge", "28 nm"},
    {ModelsOf(A, 0x15, 0x70), "Excavator", "Stoney Ridge", "28 nm"},
    {ModelsOf(A, 0x15, Between(0x60, 0x7F)), "Excavator", "", "28 nm"},
    {FamilyOf(A, 0x15), "Bulldozer family", "", ""},

    // Family 0x16: Jaguar and Puma.
    {ModelsOf(A, 0x16, Between(0x00, 0x0F)).Brand("Opteron"), "Jaguar", "Kyoto", "28 nm"},
    {ModelsOf(A, 0x16, Between(0x00, 0x0F)).Brand("A4-1"), "Jaguar", "Temash", "28 nm"},
    {ModelsOf(A, 0x16, Between(0x00, 0x0F)).Brand("A6-1"), "Jaguar", "Temash", "28 nm"},
    {ModelsOf(A, 0x16, Between(0x00, 0x0F)), "Jaguar", "Kabini", "28 nm"},
    {ModelsOf(A, 0x16, Between(0x30, 0x3F)).Brand("GX-"), "Puma", "Steppe Eagle", "28 nm"},
    {ModelsOf(A, 0x16, Between(0x30, 0x3F)).Brand("Micro-"), "Puma", "Mullins", "28 nm"},
    {ModelsOf(A, 0x16, Between(0x30, 0x3F)), "Puma", "Beema", "28 nm"},
    {FamilyOf(A, 0x16), "Jaguar", "", "28 nm"},

    // Family 0x17: Zen (0x00-0x2F, 0x50-0x5F; Zen+ at 0x08 and 0x18) and Zen 2.
    {ModelsOf(A, 0x17, 0x01).Brand("EPYC"), "Zen", "Naples", "GlobalFoundries 14 nm"},
    {ModelsOf(A, 0x17, 0x01).Brand("Threadripper"), "Zen", "Whitehaven", "GlobalFoundries 14 nm"},
    {ModelsOf(A, 0x17, 0x01), "Zen", "Summit Ridge", "GlobalFoundries 14 nm"},
    {ModelsOf(A, 0x17, 0x08).Brand("Threadripper"), "Zen+", "Colfax", "GlobalFoundries 12 nm"},
    {ModelsOf(A, 0x17, 0x08), "Zen+", "Pinnacle Ridge", "GlobalFoundries 12 nm"},
    {ModelsOf(A, 0x17, 0x11), "Zen", "Raven Ridge", "GlobalFoundries 14 nm"},
    {ModelsOf(A, 0x17, 0x18), "Zen+", "Picasso", "GlobalFoundries 12 nm"},
    {ModelsOf(A, 0x17, 0x20), "Zen", "Dali", "GlobalFoundries 14 nm"},
    {ModelsOf(A, 0x17, Between(0x00, 0x2F)), "Zen", "", ""},
    {ModelsOf(A, 0x17, Between(0x50, 0x5F)), "Zen", "", ""},
    {ModelsOf(A, 0x17, 0x31).Brand("Threadripper"), "Zen 2", "Castle Peak", "TSMC 7 nm"},
    {ModelsOf(A, 0x17, 0x31), "Zen 2", "Rome", "TSMC 7 nm"},
    {ModelsOf(A, 0x17, 0x60), "Zen 2", "Renoir", "TSMC 7 nm"},
    {ModelsOf(A, 0x17, 0x68), "Zen 2", "Lucienne", "TSMC 7 nm"},
    {ModelsOf(A, 0x17, 0x71), "Zen 2", "Matisse", "TSMC 7 nm"},
    {ModelsOf(A, 0x17, Between(0x90, 0x91)), "Zen 2", "Van Gogh", "TSMC 7 nm"},
    {ModelsOf(A, 0x17, Between(0xA0, 0xAF)), "Zen 2", "Mendocino", "TSMC 6 nm"},
    // The desktop kits (4700S, 4800S) are console chips without a public code name of their own.
    {ModelsOf(A, 0x17, Between(0x30, 0x4F)), "Zen 2", "", "TSMC 7 nm"},
    {ModelsOf(A, 0x17, Between(0x60, 0x7F)), "Zen 2", "", "TSMC 7 nm"},
    {ModelsOf(A, 0x17, 0x84), "Zen 2", "", "TSMC 7 nm"},
    {FamilyOf(A, 0x17), "Zen family", "", ""},

    // Family 0x19: Zen 3 (0x00-0x0F, 0x20-0x5F; Zen 3+ at 0x40-0x4F) and Zen 4 (0x10-0x1F, 0x60-0xAF).
    {ModelsOf(A, 0x19, Between(0x00, 0x01)), "Zen 3", "Milan", "TSMC 7 nm"},
    {ModelsOf(A, 0x19, 0x08), "Zen 3", "Chagall", "TSMC 7 nm"},
    {ModelsOf(A, 0x19, Between(0x00, 0x0F)), "Zen 3", "", "TSMC 7 nm"},
    {ModelsOf(A, 0x19, Between(0x10, 0x11)), "Zen 4", "Genoa", "TSMC 5 nm"},
    {ModelsOf(A, 0x19, 0x18), "Zen 4", "Storm Peak", "TSMC 5 nm"},
    {ModelsOf(A, 0x19, Between(0x10, 0x1F)), "Zen 4", "", "TSMC 5 nm"},
    {ModelsOf(A, 0x19, Between(0x20, 0x21)), "Zen 3", "Vermeer", "TSMC 7 nm"},
    {ModelsOf(A, 0x19, 0x30), "Zen 3", "Trento", "TSMC 7 nm"},
    {ModelsOf(A, 0x19, Between(0x40, 0x44)).Brand(" 7#35"), "Zen 3+", "Rembrandt-R", "TSMC 6 nm"},
    {ModelsOf(A, 0x19, Between(0x40, 0x44)), "Zen 3+", "Rembrandt", "TSMC 6 nm"},
    {ModelsOf(A, 0x19, Between(0x40, 0x4F)), "Zen 3+", "", "TSMC 6 nm"},
    {ModelsOf(A, 0x19, 0x50).Brand(" 5#25U"), "Zen 3", "Barcelo", "TSMC 7 nm"},
    {ModelsOf(A, 0x19, 0x50).Brand(" 7#30U"), "Zen 3", "Barcelo-R", "TSMC 7 nm"},
    {ModelsOf(A, 0x19, 0x50), "Zen 3", "Cezanne", "TSMC 7 nm"},
    {ModelsOf(A, 0x19, Between(0x20, 0x5F)), "Zen 3", "", "TSMC 7 nm"},
    {ModelsOf(A, 0x19, 0x61).Brand(" 7#45HX"), "Zen 4", "Dragon Range", "TSMC 5 nm"},
    {ModelsOf(A, 0x19, 0x61), "Zen 4", "Raphael", "TSMC 5 nm"},
    {ModelsOf(A, 0x19, Between(0x74, 0x75)).Brand(" 8#40"), "Zen 4", "Hawk Point", "TSMC 4 nm"},
    {ModelsOf(A, 0x19, Between(0x74, 0x75)).Brand(" 8#45"), "Zen 4", "Hawk Point", "TSMC 4 nm"},
    {ModelsOf(A, 0x19, Between(0x74, 0x75)), "Zen 4", "Phoenix", "TSMC 4 nm"},
    {ModelsOf(A, 0x19, 0x78), "Zen 4", "Phoenix 2", "TSMC 4 nm"},
    {ModelsOf(A, 0x19, Between(0xA0, 0xAF)).Brand("EPYC 8"), "Zen 4c", "Siena", "TSMC 5 nm"},
    {ModelsOf(A, 0x19, Between(0xA0, 0xAF)), "Zen 4c", "Bergamo", "TSMC 5 nm"},
    {ModelsOf(A, 0x19, Between(0x60, 0xAF)), "Zen 4", "", ""},
    {FamilyOf(A, 0x19), "Zen family", "", ""},

    // Family 0x1A: Zen 5 (0x00-0x2F, 0x40-0x4F, 0x60-0x7F) and Zen 6 (0x50-0x5F, 0x80-0xAF, 0xC0-0xEF).
    {ModelsOf(A, 0x1A, Between(0x00, 0x0F)).Brand("Threadripper"), "Zen 5", "Shimada Peak", "TSMC 4 nm"},
    {ModelsOf(A, 0x1A, Between(0x00, 0x0F)), "Zen 5", "Turin", "TSMC 4 nm"},
    {ModelsOf(A, 0x1A, Between(0x10, 0x1F)), "Zen 5c", "Turin Dense", "TSMC 3 nm"},
    {ModelsOf(A, 0x1A, 0x24), "Zen 5", "Strix Point", "TSMC 4 nm"},
    {ModelsOf(A, 0x1A, 0x44).Brand(" 9#55HX"), "Zen 5", "Fire Range", "TSMC 4 nm"},
    {ModelsOf(A, 0x1A, 0x44), "Zen 5", "Granite Ridge", "TSMC 4 nm"},
    {ModelsOf(A, 0x1A, 0x60), "Zen 5", "Krackan Point", "TSMC 4 nm"},
    {ModelsOf(A, 0x1A, 0x70), "Zen 5", "Strix Halo", "TSMC 4 nm"},
    {ModelsOf(A, 0x1A, Between(0x00, 0x2F)), "Zen 5", "", ""},
    {ModelsOf(A, 0x1A, Between(0x40, 0x4F)), "Zen 5", "", ""},
    {ModelsOf(A, 0x1A, Between(0x60, 0x7F)), "Zen 5", "", ""},
    {ModelsOf(A, 0x1A, Between(0x50, 0x5F)), "Zen 6", "", ""},
    {ModelsOf(A, 0x1A, Between(0x80, 0xAF)), "Zen 6", "", ""},
    {ModelsOf(A, 0x1A, Between(0xC0, 0xEF)), "Zen 6", "", ""},
    {FamilyOf(A, 0x1A), "Zen family", "", ""},
};

}  // namespace

constexpr auto kAmdRowsModels = ModelSpansOf(kAmdRows);
Rows<ArchitectureRow> AmdArchitectures() { return {kAmdRows, kAmdRowsModels}; }

}  // namespace profile

const RuleTableList& AmdArchitectureTables() {
    static constexpr RuleTable kTables[] = {CPUINFO_RULE_TABLE(profile::kAmdRows)};
    static constexpr RuleTableList kList = CPUINFO_RULE_TABLE_LIST(kTables);
    return kList;
}
