// AMD sockets and packages, and silicon revisions, from family 0x10 on. From family 0x10 the processor
// states its package itself (leaf 0x80000001 EBX bits 31:28); what each value means depends on the
// family and model range, so the rows pair a model range with a value. Where one value stands for two
// sockets (Threadripper PRO reports the server socket's value), the brand decides first. Revisions are
// the revision guides' names: the die's abbreviation and its revision ("ZP-B1": Zeppelin, B1).
#include "cpuinfo/profile/packages.h"
#include "cpuinfo/rule_tables.h"

namespace profile {

namespace {

constexpr Vendor A = Vendor::Amd;

constexpr Match K10(Values models) { return ModelsOf(A, 0x10, models); }
constexpr Match Fam15(Values models) { return ModelsOf(A, 0x15, models); }
constexpr Match Fam16(Values models) { return ModelsOf(A, 0x16, models); }
constexpr Match Zen(Values models) { return ModelsOf(A, 0x17, models); }
constexpr Match Zen3(Values models) { return ModelsOf(A, 0x19, models); }
constexpr Match Zen5(Values models) { return ModelsOf(A, 0x1A, models); }

// Sources: AMD BIOS and kernel developer's guides and processor programming references (the PkgType
// field), AMD revision guides (the CPUID values of each revision), illumos cpuid_subr.c,
// tests/machines/modern.
constexpr SocketRow kAmdSockets[] = {
    // Family 0x10. Value 1 is AM2+ or AM3 (told apart only by a northbridge register): the first
    // Phenom II X4 920 and 940 are AM2+ only, the 65 nm processors too, the others AM3. Value 2 is S1g3
    // (the M models) or S1g4 (the N, P and V models).
    {K10(Between(0x00, 0x0F)).PackageType(0), "Socket F (1207)"},
    {K10(Between(0x00, 0x03)).PackageType(1), "Socket AM2+"},
    {K10(0x04).PackageType(1).Brand("X4 920 "), "Socket AM2+"},
    {K10(0x04).PackageType(1).Brand("X4 940 "), "Socket AM2+"},
    // A brand the processor's firmware did not set, and the hand-picked TWKR of the first Phenom II
    // months: either socket.
    {K10(Between(0x04, 0x0F)).PackageType(1).Brand("model unknown"), ""},
    {K10(Between(0x04, 0x0F)).PackageType(1).Brand("TWKR"), ""},
    {K10(Between(0x04, 0x0F)).PackageType(1), "Socket AM3"},
    {K10(Between(0x00, 0x0F)).PackageType(2).Brand(" M#"), "Socket S1g3"},
    {K10(Between(0x00, 0x0F)).PackageType(2).Brand(" N#"), "Socket S1g4"},
    {K10(Between(0x00, 0x0F)).PackageType(2).Brand(" P#"), "Socket S1g4"},
    {K10(Between(0x00, 0x0F)).PackageType(2).Brand(" V#"), "Socket S1g4"},
    {K10(Between(0x00, 0x0F)).PackageType(3), "Socket G34"},
    {K10(Between(0x00, 0x0F)).PackageType(4), "ASB2"},
    {K10(Between(0x00, 0x0F)).PackageType(5), "Socket C32"},
    {FamilyOf(A, 0x11).PackageType(2), "Socket S1g2"},
    {FamilyOf(A, 0x12).PackageType(1), "Socket FS1"},
    {FamilyOf(A, 0x12).PackageType(2), "Socket FM1"},
    {FamilyOf(A, 0x14).PackageType(0), "FT1"},

    // Family 0x15.
    {Fam15(Between(0x00, 0x0F)).PackageType(1), "Socket AM3+"},
    {Fam15(Between(0x00, 0x0F)).PackageType(3), "Socket G34"},
    {Fam15(Between(0x00, 0x0F)).PackageType(5), "Socket C32"},
    {Fam15(Between(0x10, 0x1F)).PackageType(0), "FP2"},
    {Fam15(Between(0x10, 0x1F)).PackageType(1), "Socket FS1r2"},
    {Fam15(Between(0x10, 0x1F)).PackageType(2), "Socket FM2"},
    {Fam15(Between(0x30, 0x3F)).PackageType(0), "FP3"},
    {Fam15(Between(0x30, 0x3F)).PackageType(1), "Socket FM2+"},
    {Fam15(Between(0x60, 0x7F)).PackageType(0), "FP4"},
    {Fam15(Between(0x60, 0x7F)).PackageType(2), "Socket AM4"},
    {Fam15(Between(0x60, 0x6F)).PackageType(3), "Socket FM2+"},
    {Fam15(Between(0x70, 0x7F)).PackageType(4), "FT4"},

    // Family 0x16.
    {Fam16(Between(0x00, 0x0F)).PackageType(0), "FT3"},
    {Fam16(Between(0x00, 0x0F)).PackageType(1), "Socket AM1"},
    {Fam16(Between(0x30, 0x3F)).PackageType(0), "FT3b"},
    {Fam16(Between(0x30, 0x3F)).PackageType(3), "FP4"},

    // Family 0x17.
    {Zen(Between(0x00, 0x0F)).PackageType(2), "Socket AM4"},
    {Zen(Between(0x00, 0x0F)).PackageType(4), "Socket SP3"},
    {Zen(Between(0x00, 0x0F)).PackageType(7), "Socket TR4"},
    {Zen(Between(0x10, 0x2F)).PackageType(0), "FP5"},
    {Zen(Between(0x10, 0x2F)).PackageType(2), "Socket AM4"},
    {Zen(Between(0x30, 0x3F)).Brand("Threadripper PRO"), "Socket sWRX8"},
    {Zen(Between(0x30, 0x3F)).PackageType(4), "Socket SP3"},
    {Zen(Between(0x30, 0x3F)).PackageType(7), "Socket sTRX4"},
    {Zen(Between(0x60, 0x6F)).PackageType(0), "FP6"},
    {Zen(Between(0x60, 0x7F)).PackageType(2), "Socket AM4"},
    {Zen(Between(0x90, 0x97)).PackageType(3), "FF3"},
    {Zen(Between(0xA0, 0xAF)).PackageType(1), "FT6"},

    // Family 0x19.
    {Zen3(Between(0x00, 0x0F)).Brand("Threadripper PRO"), "Socket sWRX8"},
    {Zen3(Between(0x00, 0x0F)).PackageType(4), "Socket SP3"},
    {Zen3(Between(0x10, 0x1F)).PackageType(4), "Socket SP5"},
    {Zen3(Between(0x10, 0x1F)).PackageType(8), "Socket sTR5"},
    {Zen3(Between(0x20, 0x2F)).PackageType(2), "Socket AM4"},
    {Zen3(Between(0x50, 0x5F)).PackageType(0), "FP6"},
    {Zen3(Between(0x50, 0x5F)).PackageType(2), "Socket AM4"},
    {Zen3(Between(0x60, 0x6F)).PackageType(0), "Socket AM5"},
    {Zen3(Between(0x60, 0x6F)).PackageType(1), "FL1"},
    {Zen3(Between(0x74, 0x75)).PackageType(0), "Socket AM5"},
    {Zen3(Between(0x74, 0x75)).PackageType(1), "FP8"},
    {Zen3(Between(0x74, 0x75)).PackageType(4), "FP7"},
    {Zen3(Between(0x74, 0x75)).PackageType(5), "FP7r2"},
    {Zen3(Between(0xA0, 0xAF)).PackageType(4), "Socket SP5"},
    {Zen3(Between(0xA0, 0xAF)).PackageType(8), "Socket SP6"},

    // Family 0x1A.
    {Zen5(Between(0x00, 0x1F)).PackageType(4), "Socket SP5"},
    {Zen5(Between(0x20, 0x2F)).PackageType(1), "FP8"},
    {Zen5(Between(0x40, 0x4F)).PackageType(0), "Socket AM5"},
    {Zen5(Between(0x40, 0x4F)).PackageType(1), "FL1"},
    {Zen5(Between(0x60, 0x6F)).PackageType(1), "FP8"},
};

constexpr RevisionRow kAmdRevisions[] = {
    // Family 0x10: Barcelona (DR), Deneb (RB), Propus (BL), Regor (DA), Istanbul and Magny-Cours (HY),
    // Thuban (PH).
    {K10(0x02).Stepping(0), "DR-B0"},
    {K10(0x02).Stepping(1), "DR-B1"},
    {K10(0x02).Stepping(2), "DR-B2"},
    {K10(0x02).Stepping(3), "DR-B3"},
    {K10(0x02).Stepping(0x0A), "DR-BA"},
    {K10(0x04).Stepping(2), "RB-C2"},
    {K10(0x04).Stepping(3), "RB-C3"},
    {K10(0x05).Stepping(2), "BL-C2"},
    {K10(0x05).Stepping(3), "BL-C3"},
    {K10(0x06).Stepping(2), "DA-C2"},
    {K10(0x06).Stepping(3), "DA-C3"},
    {K10(0x08).Stepping(0), "HY-D0"},
    {K10(Between(0x08, 0x09)).Stepping(1), "HY-D1"},
    {K10(0x0A).Stepping(0), "PH-E0"},
    {ModelsOf(A, 0x11, 0x03).Stepping(1), "LG-B1"},
    {ModelsOf(A, 0x12, 0x01).Stepping(0), "LN-B0"},
    {ModelsOf(A, 0x14, 0x01).Stepping(0), "ON-B0"},
    {ModelsOf(A, 0x14, 0x02).Stepping(0), "ON-C0"},

    // Family 0x15: Orochi, Trinity, Richland, Kaveri, Carrizo, Stoney Ridge. Model 0x65 stepping 1 is
    // Bristol Ridge or Carrizo's DDR4 revision, which CPUID does not tell apart.
    {Fam15(0x01).Stepping(2), "OR-B2"},
    {Fam15(0x02).Stepping(0), "OR-C0"},
    {Fam15(0x10).Stepping(1), "TN-A1"},
    {Fam15(0x13).Stepping(1), "RL-A1"},
    {Fam15(0x30).Stepping(1), "KV-A1"},
    {Fam15(0x60).Stepping(0), "CZ-A0"},
    {Fam15(0x60).Stepping(1), "CZ-A1"},
    {Fam15(0x70).Stepping(0), "ST-A0"},

    // Family 0x16: Kabini, and Mullins with Beema (one die).
    {Fam16(0x00).Stepping(1), "KB-A1"},
    {Fam16(0x30).Stepping(1), "ML-A1"},

    // Family 0x17: Zeppelin, Pinnacle Ridge, Raven Ridge, Picasso, Dali (Raven2), Starship (Rome and
    // Castle Peak), Renoir, Lucienne, Matisse.
    {Zen(0x00).Stepping(0), "ZP-A0"},
    {Zen(0x01).Stepping(1), "ZP-B1"},
    {Zen(0x01).Stepping(2), "ZP-B2"},
    {Zen(0x08).Stepping(2), "PiR-B2"},
    {Zen(0x11).Stepping(0), "RV-B0"},
    {Zen(0x11).Stepping(1), "RV-B1"},
    {Zen(0x18).Stepping(1), "PCO-B1"},
    {Zen(0x20).Stepping(1), "RV2X-A1"},
    {Zen(0x30).Stepping(0), "SSP-A0"},
    {Zen(0x31).Stepping(0), "SSP-B0"},
    {Zen(0x60).Stepping(1), "RN-A1"},
    {Zen(0x68).Stepping(1), "LCN-A1"},
    {Zen(0x71).Stepping(0), "MTS-B0"},

    // Family 0x19: Genesis (Milan), Stones (Genoa), Vermeer, Rembrandt, Cezanne, Raphael, Phoenix, and
    // the dense Stones (Bergamo, Siena).
    {Zen3(0x00).Stepping(0), "GN-A0"},
    {Zen3(0x01).Stepping(0), "GN-B0"},
    {Zen3(0x01).Stepping(1), "GN-B1"},
    {Zen3(0x01).Stepping(2), "GN-B2"},
    {Zen3(0x10).Stepping(0), "RS-A0"},
    {Zen3(0x10).Stepping(1), "RS-A1"},
    {Zen3(0x10).Stepping(0x0B), "RS-AB"},
    {Zen3(0x11).Stepping(0), "RS-B0"},
    {Zen3(0x11).Stepping(1), "RS-B1"},
    {Zen3(0x11).Stepping(2), "RS-B2"},
    {Zen3(0x20).Stepping(0), "VMR-A0"},
    {Zen3(0x21).Stepping(0), "VMR-B0"},
    {Zen3(0x21).Stepping(2), "VMR-B2"},
    {Zen3(0x40).Stepping(0), "RMB-A0"},
    {Zen3(0x44).Stepping(0), "RMB-B0"},
    {Zen3(0x44).Stepping(1), "RMB-B1"},
    {Zen3(0x50).Stepping(0), "CZN-A0"},
    {Zen3(0x61).Stepping(2), "RPL-B2"},
    {Zen3(0x74).Stepping(1), "PHX-A1"},
    {Zen3(Between(0xA0, 0xAF)).Stepping(0), "RSDN-A0"},
    {Zen3(Between(0xA0, 0xAF)).Stepping(1), "RSDN-A1"},
    {Zen3(Between(0xA0, 0xAF)).Stepping(2), "RSDN-A2"},

    // Family 0x1A: Breithorn (Turin) and its dense version, Strix Point, Granite Ridge.
    {Zen5(0x00).Stepping(0), "BRH-A0"},
    {Zen5(0x01).Stepping(0), "BRH-B0"},
    {Zen5(0x01).Stepping(1), "BRH-B1"},
    {Zen5(0x02).Stepping(0), "BRH-C0"},
    {Zen5(0x02).Stepping(1), "BRH-C1"},
    {Zen5(0x10).Stepping(0), "BRHD-A0"},
    {Zen5(0x11).Stepping(0), "BRHD-B0"},
    {Zen5(0x11).Stepping(1), "BRHD-B1"},
    {Zen5(0x24).Stepping(0), "STX-B0"},
    {Zen5(0x44).Stepping(0), "GNR-B0"},
};

}  // namespace

constexpr auto kAmdSocketsModels = ModelSpansOf(kAmdSockets);
Rows<SocketRow> AmdSockets() { return {kAmdSockets, kAmdSocketsModels}; }
constexpr auto kAmdRevisionsModels = ModelSpansOf(kAmdRevisions);
Rows<RevisionRow> AmdRevisions() { return {kAmdRevisions, kAmdRevisionsModels}; }

}  // namespace profile

const RuleTableList& AmdPackageTables() {
    static constexpr RuleTable kTables[] = {CPUINFO_RULE_TABLE(profile::kAmdSockets),
                                            CPUINFO_RULE_TABLE(profile::kAmdRevisions)};
    static constexpr RuleTableList kList = CPUINFO_RULE_TABLE_LIST(kTables);
    return kList;
}
