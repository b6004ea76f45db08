// The CPUID leaves field by field: the field table itself (no two rows of one leaf and register share a
// bit, names unique within a leaf, every row's leaf titled), the decoded fields of recorded processors of
// each vendor and era, which leaves and sub-leaves a processor reports, and cpureport's JSON of them.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cpuinfo/leaves/leaves.h"
#include "cpuinfo/profile/features.h"
#include "platform/machine_file.h"
#include "platform/simulated_machine.h"
#include "tools/leaf_report.h"

namespace {

using leaves::Dialects;
using leaves::FieldRow;
using platform::CpuidRegs;
using platform::SimulatedMachine;

const Dialects kEachDialect[] = {leaves::kIntel, leaves::kAmd,     leaves::kCentaur, leaves::kTransmeta,
                                 leaves::kOtherCpu, leaves::kKvm,  leaves::kHyperV,  leaves::kXen,
                                 leaves::kVmware, leaves::kOtherHypervisor};

// Formats with a "0x" prefix, upper-case digits and no zero padding, so 0xB gives "0xB" and
// 0x80000001 gives "0x80000001". This is the form ListSink's "leaf/sub-leaf" strings and Where's
// labels use.
std::string Hex(uint32_t value) {
    std::ostringstream out;
    out << "0x" << std::hex << std::uppercase << value;
    return out.str();
}

// Every row the decoder walks: the field table's and the feature table's flags.
std::vector<FieldRow> AllRows() {
    // Starts from the field table. Then each feature flag becomes a one-bit Flag row with a single
    // sub-leaf, every dialect and a scale of 1, so the checks below hold the feature table to the
    // same rules.
    std::vector<FieldRow> rows(leaves::kFieldRows, leaves::kFieldRows + leaves::kFieldRowCount);
    for (size_t i = 0; i < profile::kFeatureCount; ++i) {
        const profile::FeatureBit& bit = profile::kFeatureBits[i];
        // The name tables and text registers stay null, which is what RowsAreWellFormed requires
        // of a Flag row.
        rows.push_back(FieldRow{bit.leaf, bit.subleaf, bit.subleaf, leaves::kAnyCpu, static_cast<leaves::Reg>(bit.reg),
                                bit.bit, bit.bit, leaves::FieldKind::Flag, bit.name, 1, 0, nullptr, nullptr, nullptr});
    }
    return rows;
}

// These are the same EBX, ECX and EDX values the kvm recording's leaf 0 shows in LeavesJson,
// decoded there as "GenuineIntel". Only the maximum basic leaf in EAX varies.
CpuidRegs IntelLeaf0(uint32_t max) { return CpuidRegs{max, 0x756E6547u, 0x6C65746Eu, 0x49656E69u}; }

std::string Where(const FieldRow& row) { return Hex(row.leaf) + " " + row.name; }

// Checks that bit ranges fit a 32-bit register and run low to high, and that sub-leaf ranges are
// ordered. Each row also needs at least one dialect bit and a non-zero scale. A row has a name
// table exactly when it is an Enum or Set, and text registers exactly when it is Text.
TEST(FieldTable, RowsAreWellFormed) {
    for (const FieldRow& row : AllRows()) {
        EXPECT_LE(row.low, row.high) << Where(row);
        EXPECT_LE(row.high, 31) << Where(row);
        EXPECT_LE(row.subFirst, row.subLast) << Where(row);
        EXPECT_NE(0, row.dialects) << Where(row);
        EXPECT_NE(0u, row.scale) << Where(row);
        const bool named = row.kind == leaves::FieldKind::Enum || row.kind == leaves::FieldKind::Set;
        EXPECT_EQ(named, row.names != nullptr) << Where(row) << ": name table";
        EXPECT_EQ(row.kind == leaves::FieldKind::Text, row.textRegisters != nullptr) << Where(row) << ": registers";
        if (row.kind == leaves::FieldKind::Flag) {
            EXPECT_EQ(row.low, row.high) << Where(row);
        }
        // Names are limited to lower-case letters, digits and underscores, the keys that
        // DecodedLeaves and the JSON use. This loop accepts an empty name.
        for (const char* c = row.name; *c; ++c)
            EXPECT_TRUE((*c >= 'a' && *c <= 'z') || (*c >= '0' && *c <= '9') || *c == '_') << Where(row);
    }
}

// Closed ranges overlap when each starts no later than the other ends. For example, [0,0] and
// [0,3] meet, while [1,2] and [3,5] do not, since 3 > 2.
bool SubleavesMeet(const FieldRow& a, const FieldRow& b) { return a.subFirst <= b.subLast && b.subFirst <= a.subLast; }

TEST(FieldTable, NoTwoRowsShareABitOrAName) {
    const std::vector<FieldRow> rows = AllRows();
    for (size_t i = 0; i < rows.size(); ++i) {
        for (size_t j = i + 1; j < rows.size(); ++j) {
            const FieldRow& a = rows[i];
            const FieldRow& b = rows[j];
            // Rows are compared only for the same leaf, overlapping sub-leaves and a shared
            // dialect bit. Rows for different vendors can therefore reuse the same bits and names.
            if (a.leaf != b.leaf || !SubleavesMeet(a, b) || (a.dialects & b.dialects) == 0) continue;
            const bool sameBits = a.reg == b.reg && a.low <= b.high && b.low <= a.high;
            EXPECT_FALSE(sameBits) << Where(a) << " and " << b.name << " share bits";
            EXPECT_STRNE(a.name, b.name) << Where(a) << " named twice";
        }
    }
}

// A row's leaf has a title wherever the row applies, so no decoded field belongs to an untitled leaf.
TEST(FieldTable, EveryRowsLeafHasATitle) {
    // Only the row's first sub-leaf is looked up, once for each of the ten dialects the row's mask
    // contains.
    for (const FieldRow& row : AllRows())
        for (Dialects d : kEachDialect) {
            if (row.dialects & d) {
                EXPECT_NE(nullptr, leaves::LeafTitleOf(row.leaf, row.subFirst, d)) << Where(row) << " dialect " << d;
            }
        }
}

// "leaf/sub-leaf/field" -> the value cpureport --leaves shows.
std::map<std::string, std::string> DecodedLeaves(SimulatedMachine& machine) {
    std::map<std::string, std::string> fields;
    std::istringstream text(tools::LeavesText(machine));
    std::string line;
    std::string leaf;
    while (std::getline(text, line)) {
        // Header lines set the current leaf key. Field lines that follow are filed under it until
        // the next header.
        if (line.compare(0, 5, "Leaf ") == 0) {
            // "Leaf 0x00000004, sub-leaf 3: title" or "Leaf 0x00000001: title"
            const std::string number = line.substr(5, 10);
            const size_t sub = line.find(", sub-leaf ");
            // The sub-leaf is the text between ", sub-leaf " (11 characters) and the first ':'.
            // For example, "Leaf 0x00000004, sub-leaf 3: …" gives "0x00000004/3", and a header
            // without a sub-leaf gives "/0".
            leaf = number + "/" + (sub == std::string::npos ? "0" : line.substr(sub + 11, line.find(':') - sub - 11));
            fields[leaf + "/title"] = line.substr(line.find(": ") + 2);
            continue;
        }
        // A field line is indented, then the name, at least two spaces, then the value. For
        // example, "  ways  12" files "12" under ".../ways". Lines without a double space are
        // skipped.
        const size_t name = line.find_first_not_of(' ');
        const size_t gap = line.find("  ", name);
        if (name == std::string::npos || gap == std::string::npos) continue;
        fields[leaf + "/" + line.substr(name, gap - name)] = line.substr(line.find_first_not_of(' ', gap));
    }
    return fields;
}

SimulatedMachine Load(const std::string& relative) {
    SimulatedMachine machine;
    std::string error;
    // The failure is an EXPECT, so the test goes on with whatever the machine holds and its field
    // checks report what is missing.
    EXPECT_TRUE(platform::LoadMachineFile(std::string(CPUTYPE_TEST_MACHINES) + "/" + relative, machine, error)) << error;
    return machine;
}

struct FieldCase {
    const char* field;  // "leaf/sub-leaf/name" as DecodedLeaves keys it
    const char* value;
};

void ExpectFields(const char* file, std::initializer_list<FieldCase> cases) {
    SimulatedMachine machine = Load(file);
    const std::map<std::string, std::string> fields = DecodedLeaves(machine);
    for (const FieldCase& c : cases) {
        const auto found = fields.find(c.field);
        // ASSERT only leaves this helper, so a missing field ends that file's remaining cases but
        // not the test.
        ASSERT_NE(found, fields.end()) << file << ": " << c.field << " missing";
        EXPECT_EQ(c.value, found->second) << file << ": " << c.field;
    }
}

// The expected strings are the text report's form. Units are appended ("48 bits"), enums show
// their name with the raw value in parentheses ("core (2)"), sets list names, and text is quoted.
TEST(DecodedLeaves, IntelAlderLake) {
    ExpectFields("modern/intel/x86-64/golden-cove/12th-gen-intel-core-i9-12900k.test", {
        {"0x00000000/0/vendor", "\"GenuineIntel\""},
        {"0x00000001/0/extended_model", "9"},
        {"0x00000001/0/clflush_line", "64 bytes"},
        {"0x00000001/0/logical_processor_ids", "128"},
        {"0x00000001/0/osxsave", "yes"},
        {"0x00000002/0/descriptor_1", "0xFF: caches described by leaf 4"},
        {"0x00000002/0/descriptor_2", "0xFE: TLBs described by leaf 0x18"},
        {"0x00000004/3/ways", "12"},
        {"0x00000004/3/sets", "40960"},
        {"0x00000004/3/sharing_ids", "128"},
        {"0x00000004/3/complex_indexing", "yes"},
        {"0x00000006/0/thread_director", "yes"},
        {"0x00000007/0/hybrid", "yes"},
        {"0x00000007/1/hreset", "yes"},
        {"0x0000000A/0/version", "5"},
        {"0x0000000A/0/gp_counter_width", "48 bits"},
        {"0x0000000A/0/fixed_counters", "3"},
        {"0x0000000B/1/level_type", "core (2)"},
        {"0x0000000D/0/xcr0_components", "x87 sse avx pkru"},
        {"0x0000000D/0/max_size", "2696 bytes"},
        {"0x0000000D/1/xss_components", "pt cet_user cet_supervisor lbr hwp"},
        {"0x0000000D/9/offset", "2688 bytes"},
        {"0x0000000D/11/supervisor", "yes"},
        {"0x00000014/0/ptwrite", "yes"},
        {"0x00000015/0/crystal_hz", "38400000 Hz"},
        {"0x00000016/0/max_mhz", "5200 MHz"},
        {"0x00000018/7/type", "unified (3)"},
        {"0x00000018/7/page_sizes", "4K 2M 4M"},
        {"0x00000018/7/ways", "8"},
        {"0x0000001A/0/core_type", "performance (Core) (64)"},
        {"0x80000002/0/brand_part", "\"12th Gen Intel(R\""},
        {"0x80000008/0/physical_address_bits", "46 bits"},
    });
}

TEST(DecodedLeaves, AmdZen4) {
    ExpectFields("amd-ryzen-7-7700x-8-core-processor.test", {
        {"0x80000000/0/vendor", "\"AuthenticAMD\""},
        {"0x80000001/0/fpu", "yes"},
        {"0x80000005/0/l1_dtlb_4k_entries", "72"},
        {"0x80000005/0/l1_dtlb_4k_ways", "fully associative (255)"},
        {"0x80000005/0/l1d_size", "32 KiB"},
        {"0x80000006/0/l2_dtlb_2m_4m_ways", "6-way (5)"},
        {"0x80000006/0/l3_ways", "see leaf 0x8000001D (9)"},
        {"0x80000006/0/l3_size", "32768 KiB"},
        {"0x80000008/0/threads", "16"},
        {"0x80000008/0/perf_tsc_size", "40 bits (0)"},
        {"0x8000000A/0/asids", "32768"},
        {"0x80000019/0/l1_dtlb_1g_entries", "72"},
        {"0x8000001D/3/sharing_ids", "16"},
        {"0x8000001F/0/c_bit_position", "51"},
        {"0x80000020/1/max_cos", "15"},
        {"0x80000021/0/automatic_ibrs", "yes"},
        {"0x80000021/0/microcode_patch_size", "5568 bytes"},
        {"0x80000022/0/core_counters", "6"},
        {"0x80000026/3/level_type", "socket (4)"},
        {"0x0000000D/6/size", "512 bytes"},
    });
}

// The vendor string read here is "CentaurHauls", and the Centaur vendor range up to 0xC0000005 is
// listed. Leaf 0xC0000004 is reported by its title.
TEST(DecodedLeaves, ZhaoxinYongfeng) {
    ExpectFields("modern/zhaoxin/yongfeng/zhaoxin-kaisheng-kh-40000.test", {
        {"0x00000000/0/vendor", "\"CentaurHauls\""},
        {"0x00000002/0/descriptor_1", "0xF0: 64-byte prefetching"},
        {"0x00000002/0/descriptor_2", "0x5A: L1 data TLB: 2M/4M pages, 32 entries, 4-way"},
        {"0x00000002/0/descriptor_3",
         "0x63: L1 data TLB: 2M/4M pages, 32 entries, 4-way; L1 data TLB: 1G pages, 4 entries, fully associative"},
        {"0x00000002/0/descriptor_12", "0xFF: caches described by leaf 4"},
        {"0x0000001F/2/level_type", "die (5)"},
        {"0xC0000000/0/max_leaf", "0xC0000005"},
        {"0xC0000001/0/ace", "yes"},
        {"0xC0000004/0/title", "Centaur vendor leaf (undocumented)"},
    });
}

TEST(DecodedLeaves, KvmGuest) {
    ExpectFields("kvm-xeon-model-a7.txt", {
        {"0x40000000/0/signature", "\"KVMKVMKVM\""},
        {"0x40000001/0/pv_unhalt", "yes"},
        {"0x40000001/0/clocksource_stable_bit", "yes"},
        {"0x00000007/2/psfd", "yes"},
        {"0x0000001E/0/tmul_maxn", "64 bytes"},
        {"0x00000024/0/avx10_version", "1"},
        {"0x00000024/0/vector_512", "yes"},
        {"0x80000006/0/l2_ways", "see leaf 4 (7)"},
    });
}

TEST(DecodedLeaves, OlderProcessors) {
    ExpectFields("pentium4-2.40.test", {
        {"0x00000002/0/descriptor_2", "0x5B: L1 data TLB: 4K/4M pages, 64 entries, fully associative"},
        {"0x00000002/0/descriptor_3", "0x66: L1 data cache: 8 KiB, 4-way, 64-byte lines"},
        {"0x00000002/0/descriptor_13", "0x70: trace cache: 12K micro-ops, 8-way"},
    });
    ExpectFields("athlon-xp.test", {
        {"0x80000005/0/l1_dtlb_2m_4m_ways", "4"},
        {"0x80000005/0/l1i_size", "64 KiB"},
        {"0x80000006/0/l2_ways", "16-way (8)"},
        {"0x80000006/0/l2_size", "256 KiB"},
    });
    ExpectFields("via-nehemiah.test", {
        {"0xC0000001/0/ais", "yes"},
        {"0xC0000001/0/rng_en", "yes"},
        {"0xC0000001/0/longhaul_msr", "yes"},
    });
}

// Leaves of the vendors and hypervisors no recording here shows, built from their documented layouts.
TEST(DecodedLeaves, TransmetaHyperVAndXenLayouts) {
    SimulatedMachine transmeta;
    transmeta.SetLeaf(0, {1, 0x756E6547u, 0x54656E69u, 0x3638784Du});               // GenuineTMx86
    transmeta.SetLeaf(0x80860000u, {0x80860007u, 0x6E617254u, 0x55504361u, 0x74656D73u});  // TransmetaCPU
    // ECX's 933 is shown as "933 MHz".
    transmeta.SetLeaf(0x80860001u, {0x543, 0x02000000u, 933, 0xB});
    // EBX's 1250 is shown as "1250 mV".
    transmeta.SetLeaf(0x80860007u, {800, 1250, 85, 2000});
    std::map<std::string, std::string> fields = DecodedLeaves(transmeta);
    EXPECT_EQ("\"TransmetaCPU\"", fields["0x80860000/0/vendor"]);
    EXPECT_EQ("933 MHz", fields["0x80860001/0/nominal_mhz"]);
    EXPECT_EQ("yes", fields["0x80860001/0/longrun"]);
    EXPECT_EQ("1250 mV", fields["0x80860007/0/current_voltage"]);

    SimulatedMachine guest;
    guest.SetLeaf(0, IntelLeaf0(1));
    // ECX bit 31 is set. HypervisorRangesNeedTheHypervisorBit shows that the 0x40000000 ranges are
    // listed only with it.
    guest.SetLeaf(1, {0x906A0, 0, 0x80000000u, 0});
    guest.SetLeaf(0x40000000u, {0x40000006u, 0x7263694Du, 0x666F736Fu, 0x76482074u});  // Microsoft Hv
    guest.SetLeaf(0x40000001u, {0x31237648u, 0, 0, 0});                                 // Hv#1
    // EAX holds the build, 22621. The upper half of EBX, 0x000A, gives major version 10.
    guest.SetLeaf(0x40000002u, {22621, 0x000A0000u, 0, 0});
    guest.SetLeaf(0x40000100u, {0x40000104u, 0x566E6558u, 0x65584D4Du, 0x4D4D566Eu});  // XenVMMXenVMM
    // 0x0004000E splits into major 4 in the upper half and minor 14 (0xE) in the lower half.
    guest.SetLeaf(0x40000101u, {0x0004000Eu, 0, 0, 0});
    fields = DecodedLeaves(guest);
    EXPECT_EQ("\"Hv#1\"", fields["0x40000001/0/interface"]);
    EXPECT_EQ("10", fields["0x40000002/0/major"]);
    EXPECT_EQ("22621", fields["0x40000002/0/build"]);
    EXPECT_EQ("Xen version", fields["0x40000101/0/title"]);
    EXPECT_EQ("4", fields["0x40000101/0/major"]);
    EXPECT_EQ("14", fields["0x40000101/0/minor"]);
}

TEST(DecodedLeaves, TextFromTheProcessorIsEscaped) {
    SimulatedMachine machine;
    machine.SetLeaf(0, IntelLeaf0(0));
    machine.SetLeaf(0x80000000u, {0x80000002u, 0, 0, 0});
    machine.SetLeaf(0x80000002u, {0x315B1B41u, 0x22DE5C6Du, 0, 0});  // "A", ESC "[1m\", 0xDE, '"'
    const std::string text = tools::LeavesText(machine);
    EXPECT_NE(std::string::npos, text.find("\"A\\x1B[1m\\\\\\xDE\\\"\"")) << text;
    // No raw ESC byte may reach the output.
    EXPECT_EQ(std::string::npos, text.find('\x1B'));
    EXPECT_NE(std::string::npos, tools::LeavesJson(machine).find("\"brand_part\": \"A\\u001B[1m\\\\\\u00DE\\\"\""));
}

TEST(LeavesJson, NoLeavesWithoutCpuid) {
    SimulatedMachine machine;
    machine.SetLeaf(0, IntelLeaf0(1));
    machine.Facts().cpuid = false;
    EXPECT_EQ("{\"leaves\": []}\n", tools::LeavesJson(machine));
    EXPECT_EQ("CPUID not available\n", tools::LeavesText(machine));
}

// Which leaves and sub-leaves a processor reports.
struct Listed {
    std::vector<std::string> leaves;  // "leaf/sub-leaf"
};

// Each reported leaf is recorded as "hex/sub-leaf", with "-" appended when the leaf is not
// indexed. Its dialect goes into a parallel vector, so both can be checked by position.
class ListSink final : public leaves::LeafSink {
public:
    void Leaf(const leaves::ReportedLeaf& leaf) override {
        listed.push_back(Hex(leaf.leaf) + "/" + std::to_string(leaf.subleaf) + (leaf.indexed ? "" : "-"));
        dialects.push_back(leaf.dialect);
    }
    std::vector<std::string> listed;
    std::vector<Dialects> dialects;
};

// Lists through a snapshot of the machine. It also checks that ListLeaves' count equals the number
// of sink calls.
ListSink List(SimulatedMachine& machine) {
    const cpuid::Snapshot snapshot(machine);
    leaves::SnapshotLeafReader reader(snapshot);
    ListSink sink;
    EXPECT_EQ(sink.listed.size(), 0u);
    const size_t count = leaves::ListLeaves(reader, sink);
    EXPECT_EQ(count, sink.listed.size());
    return sink;
}

std::string Joined(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& item : items) out += (out.empty() ? "" : " ") + item;
    return out;
}

TEST(ListLeaves, SubleafRules) {
    struct Case {
        const char* name;
        void (*build)(SimulatedMachine&);
        const char* expected;  // "-" marks a leaf without sub-leaves
    };
    const Case cases[] = {
        {"leaf 4 until type 0, leaf 7 by its maximum, 0xB until level type 0",
         [](SimulatedMachine& m) {
             // The listing of basic leaves runs from 0 up to EAX's maximum, here 0xB.
             m.SetLeaf(0, IntelLeaf0(0xB));
             // Type 1 in the low bits. Sub-leaf 1 has type 3, and the unset sub-leaf 2 reads
             // zeros, so its type 0 ends leaf 4's list.
             m.SetLeaf(4, 0, {0x121, 0, 0, 0});
             m.SetLeaf(4, 1, {0x143, 0, 0, 0});
             // EAX 2 is leaf 7's maximum sub-leaf, so sub-leaves 0 to 2 are listed.
             m.SetLeaf(7, 0, {2, 0, 0, 0});
             // The level type is ECX bits 15:8: 0x100 is type 1 and 0x201 is type 2. Sub-leaf 2
             // reads zeros and stops the list.
             m.SetLeaf(0xB, 0, {1, 2, 0x100, 0});
             m.SetLeaf(0xB, 1, {4, 8, 0x201, 0});
         },
         "0x0/0- 0x1/0- 0x2/0- 0x3/0- 0x4/0 0x4/1 0x5/0- 0x6/0- 0x7/0 0x7/1 0x7/2 0x8/0- 0x9/0- 0xA/0- 0xB/0 0xB/1"},
        {"leaf 4 and 0xB list sub-leaf 0 even when it ends the list",
         [](SimulatedMachine& m) { m.SetLeaf(0, IntelLeaf0(0xB)); },
         "0x0/0- 0x1/0- 0x2/0- 0x3/0- 0x4/0 0x5/0- 0x6/0- 0x7/0 0x8/0- 0x9/0- 0xA/0- 0xB/0"},
        {"XSAVE components from both masks, 0xF and 0x10 by their bitmaps",
         [](SimulatedMachine& m) {
             m.SetLeaf(0, IntelLeaf0(0x10));
             m.SetLeaf(0xD, 0, {0x207, 0, 0, 0});
             m.SetLeaf(0xD, 1, {0xF, 0, 0x100, 0});
             m.SetLeaf(0xF, 0, {0, 0, 0, 2});
             m.SetLeaf(0x10, 0, {0, 0xA, 0, 0});
         },
         "0x0/0- 0x1/0- 0x2/0- 0x3/0- 0x4/0 0x5/0- 0x6/0- 0x7/0 0x8/0- 0x9/0- 0xA/0- 0xB/0 0xC/0- "
         "0xD/0 0xD/1 0xD/2 0xD/8 0xD/9 0xE/0- 0xF/0 0xF/1 0x10/0 0x10/1 0x10/3"},
        {"EPC sections until type 0, from sub-leaf 2",
         [](SimulatedMachine& m) {
             // Sub-leaves 0 and 1 are listed unconditionally. Sections start at 2, and sub-leaf 4
             // reads type 0 and ends the list.
             m.SetLeaf(0, IntelLeaf0(0x12));
             m.SetLeaf(0x12, 0, {1, 0, 0, 0});
             m.SetLeaf(0x12, 2, {0x1, 0, 0, 0});
             m.SetLeaf(0x12, 3, {0x1, 0, 0, 0});
         },
         "0x0/0- 0x1/0- 0x2/0- 0x3/0- 0x4/0 0x5/0- 0x6/0- 0x7/0 0x8/0- 0x9/0- 0xA/0- 0xB/0 0xC/0- "
         "0xD/0 0xD/1 0xE/0- 0xF/0 0x10/0 0x11/0- 0x12/0 0x12/1 0x12/2 0x12/3"},
        {"a maximum sub-leaf past the cut lists up to the cut",
         [](SimulatedMachine& m) {
             m.SetLeaf(0, IntelLeaf0(7));
             // The all-ones maximum is cut to sub-leaves 0 through 15.
             m.SetLeaf(7, 0, {0xFFFFFFFFu, 0, 0, 0});
         },
         "0x0/0- 0x1/0- 0x2/0- 0x3/0- 0x4/0 0x5/0- 0x6/0- 0x7/0 0x7/1 0x7/2 0x7/3 0x7/4 0x7/5 0x7/6 0x7/7 0x7/8 "
         "0x7/9 0x7/10 0x7/11 0x7/12 0x7/13 0x7/14 0x7/15"},
        {"vendor ranges only when their maximum lies within the range",
         [](SimulatedMachine& m) {
             m.SetLeaf(0, IntelLeaf0(0));
             // 0x80000002 lies within its range, so 0x80000000 to 0x80000002 are listed. The same
             // holds for 0x80860001.
             m.SetLeaf(0x80000000u, {0x80000002u, 0, 0, 0});
             m.SetLeaf(0x80860000u, {0x80860001u, 0, 0, 0});
             // 4 lies outside 0xC0000000's range, so nothing there is listed.
             m.SetLeaf(0xC0000000u, {0x00000004u, 0, 0, 0});  // another leaf's data: no range
         },
         "0x0/0- 0x80000000/0- 0x80000001/0- 0x80000002/0- 0x80860000/0- 0x80860001/0-"},
        {"AMD's cache and topology leaves",
         [](SimulatedMachine& m) {
             m.SetLeaf(0, {1, 0x68747541u, 0x444D4163u, 0x69746E65u});  // AuthenticAMD
             m.SetLeaf(0x80000000u, {0x80000026u, 0, 0, 0});
             // Sub-leaves 0 and 1 have non-zero types, and the unset sub-leaf 2 ends the list.
             m.SetLeaf(0x8000001Du, 0, {0x121, 0, 0, 0});
             m.SetLeaf(0x8000001Du, 1, {0x163, 0, 0, 0});
             // EBX 0x4 is bit 2, giving 0x80000020/2 in addition to sub-leaf 0.
             m.SetLeaf(0x80000020u, 0, {0, 0x4, 0, 0});
             m.SetLeaf(0x80000026u, 0, {1, 2, 0x100, 0});
         },
         nullptr},
    };
    for (const Case& c : cases) {
        SimulatedMachine machine;
        c.build(machine);
        const ListSink sink = List(machine);
        if (c.expected) {
            EXPECT_EQ(c.expected, Joined(sink.listed)) << c.name;
            continue;
        }
        const std::string listed = Joined(sink.listed);
        // Each group must appear as written, in order and with its "-" marks.
        for (const char* leaf : {"0x8000001D/0 0x8000001D/1 0x8000001E/0-", "0x80000020/0 0x80000020/2 0x80000021/0-",
                                 "0x80000025/0- 0x80000026/0"})
            EXPECT_NE(std::string::npos, listed.find(leaf)) << c.name << ": " << leaf << " in " << listed;
    }
}

TEST(ListLeaves, HypervisorRangesNeedTheHypervisorBit) {
    SimulatedMachine machine;
    machine.SetLeaf(0, IntelLeaf0(1));
    machine.SetLeaf(0x40000000u, {0x40000002u, 0x7263694Du, 0x666F736Fu, 0x76482074u});  // Microsoft Hv
    machine.SetLeaf(0x40000100u, {0x40000101u, 0x4B4D564Bu, 0x564B4D56u, 0x4Du});       // KVMKVMKVM
    // EAX 1 lies outside its range, so this is no range even with the bit set.
    machine.SetLeaf(0x40000200u, {0x00000001u, 0, 0, 0});  // no signature, no range
    EXPECT_EQ("0x0/0- 0x1/0-", Joined(List(machine).listed)) << "bare metal answers the range with other data";

    // This sets leaf 1 ECX bit 31.
    machine.ReplaceLeaf(1, 0, {0, 0, 0x80000000u, 0});
    const ListSink sink = List(machine);
    EXPECT_EQ("0x0/0- 0x1/0- 0x40000000/0- 0x40000001/0- 0x40000002/0- 0x40000100/0- 0x40000101/0-", Joined(sink.listed));
    ASSERT_EQ(7u, sink.dialects.size());
    // Positions 2 and 5 are 0x40000000 and 0x40000100. Each range takes the dialect of its own
    // signature, while leaf 0 is read as Intel.
    EXPECT_EQ(leaves::kHyperV, sink.dialects[2]);
    EXPECT_EQ(leaves::kKvm, sink.dialects[5]);
    EXPECT_EQ(leaves::kIntel, sink.dialects[0]);
}

TEST(ListLeaves, ARangeOfGarbageStopsAt256Leaves) {
    SimulatedMachine machine;
    machine.SetLeaf(0, IntelLeaf0(0xFFFFFFFFu));
    machine.SetLeaf(0x80000000u, {0x8000FFFFu, 0, 0, 0});
    const ListSink sink = List(machine);
    size_t basic = 0;
    size_t extended = 0;
    // The "0x8000" prefix separates the extended range from everything else. No hypervisor or
    // other range is set here.
    for (const std::string& leaf : sink.listed) (leaf.compare(0, 6, "0x8000") == 0 ? extended : basic) += 1;
    // 256 leaves each; leaf 0xD lists sub-leaves 0 and 1 and leaf 0x12 sub-leaves 0 and 1 whatever they hold.
    EXPECT_EQ(256u + 2u, basic);
    EXPECT_EQ(256u, extended);
}

// The decoder on its own: unknown leaves, reserved bits, invalid descriptor registers, the dialect.
class Collect final : public leaves::FieldVisitor {
public:
    // Collects only the row names of decoded fields. Undecoded bits are kept per register, indexed
    // by the Reg's integer value.
    void Field(const leaves::DecodedField& field) override { names.push_back(field.row->name); }
    void Undecoded(leaves::Reg reg, uint32_t bits) override { undecoded[static_cast<int>(reg)] = bits; }
    std::vector<std::string> names;
    std::map<int, uint32_t> undecoded;
};

TEST(DecodeLeaf, UnknownLeavesReservedBitsAndDescriptors) {
    Collect unknown;
    // A leaf the table does not know returns null and calls the visitor for nothing.
    EXPECT_EQ(nullptr, leaves::DecodeLeaf(0x8, 0, {1, 2, 3, 4}, leaves::kIntel, unknown));
    EXPECT_TRUE(unknown.names.empty());
    EXPECT_TRUE(unknown.undecoded.empty());

    Collect reserved;  // leaf 6 EAX bit 3 and bits 26 to 31 are reserved
    // 0xFC000009 has bits 0, 3 and 26 to 31. Bit 0 decodes as a field, and the reserved bits 3 and
    // 26-31 come back as 0xFC000008 in EAX's slot 0.
    EXPECT_NE(nullptr, leaves::DecodeLeaf(6, 0, {0xFC000009u, 0, 0, 0}, leaves::kIntel, reserved));
    EXPECT_EQ(0xFC000008u, reserved.undecoded[0]);

    Collect descriptors;  // EBX's bit 31: no descriptors there; the zero bytes are null descriptors
    // EAX's low byte, 0x01, is the query count. Its byte 1, 0x03, is descriptor_1, and its zero
    // bytes are skipped. EBX is dropped for its bit 31, ECX is all zeros, and EDX's byte 0, 0x2C,
    // is descriptor_12. The numbering runs EAX bytes 1-3, EBX 4-7, ECX 8-11 and EDX 12-15.
    leaves::DecodeLeaf(2, 0, {0x00000301u, 0x80112233u, 0, 0x0000002Cu}, leaves::kIntel, descriptors);
    EXPECT_EQ((std::vector<std::string>{"query_count", "descriptor_1", "descriptor_12"}), descriptors.names);

    Collect intel;
    Collect amd;
    leaves::DecodeLeaf(0x80000006u, 0, {0, 0, 0x01007040u, 0}, leaves::kIntel, intel);
    leaves::DecodeLeaf(0x80000006u, 0, {0, 0, 0x01007040u, 0}, leaves::kAmd, amd);
    // The same registers decode differently by dialect. The Intel reading of leaf 0x80000006 has
    // three L2 fields in ECX, while the AMD reading has 16 fields.
    EXPECT_EQ((std::vector<std::string>{"l2_line_size", "l2_ways", "l2_size"}), intel.names);
    EXPECT_EQ(16u, amd.names.size()) << "AMD's leaf 0x80000006 has TLB and L3 fields too";
}

TEST(LeavesJson, EveryLeafWithItsRegistersAndFields) {
    SimulatedMachine machine = Load("kvm-xeon-model-a7.txt");
    const std::string json = tools::LeavesJson(machine);
    // The JSON must start with leaf 0 exactly. Integers are written as numbers (max_leaf 36 is EAX
    // 0x24) and text as strings.
    EXPECT_EQ(0u, json.find("{\"leaves\": [\n  {\"leaf\": \"0x00000000\", \"subleaf\": 0, \"title\": "
                            "\"Highest basic leaf and vendor\",\n"
                            "    \"registers\": {\"eax\": \"0x00000024\", \"ebx\": \"0x756E6547\", \"ecx\": "
                            "\"0x6C65746E\", \"edx\": \"0x49656E69\"},\n"
                            "    \"fields\": {\n        \"max_leaf\": 36,\n        \"vendor\": \"GenuineIntel\"\n    }}"));
    // A leaf with no title still appears, with a null title.
    EXPECT_NE(std::string::npos, json.find("{\"leaf\": \"0x00000008\", \"subleaf\": 0, \"title\": null,"));
    EXPECT_NE(std::string::npos, json.find("\"xcr0_components\": [\"x87\", \"sse\", \"avx\", \"avx512_opmask\""));
    EXPECT_NE(std::string::npos, json.find("\"clocksource_stable_bit\": true"));
    // The last leaf closes the array with no trailing comma.
    EXPECT_EQ("\n]}\n", json.substr(json.size() - 4));
}

}  // namespace
