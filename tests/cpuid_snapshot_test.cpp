// The CPUID snapshot: each leaf and sub-leaf executed at most once per identification and only when
// asked for, zeros outside the reported ranges, and no other reader of CPUID in the library.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <utility>

#include "cpuinfo/cpu_info.h"
#include "cpuinfo/cpuid/snapshot.h"
#include "cpuinfo/profile/classic_naming.h"
#include "cpuinfo/profile/profile.h"
#include "platform/forwarding_machine.h"
#include "platform/machine_file.h"
#include "platform/simulated_machine.h"
#include "tests/support/simulated.h"

namespace {

// A machine that passes everything to another one and counts the CPUID instructions per leaf and
// sub-leaf.
class CountingMachine final : public platform::ForwardingMachine {
public:
    using ForwardingMachine::ForwardingMachine;

    std::map<std::pair<uint32_t, uint32_t>, int> counts;
    int total = 0;

    platform::CpuidRegs Cpuid(uint32_t leaf, uint32_t subleaf) override {
        ++counts[{leaf, subleaf}];
        ++total;
        return ForwardingMachine::Cpuid(leaf, subleaf);
    }

    // The first leaf executed more than once, as text; empty when none was.
    std::string Repeated() const {
        for (const auto& [key, count] : counts) {
            if (count > 1) {
                std::ostringstream text;
                text << "leaf 0x" << std::hex << key.first << " sub-leaf " << key.second << " executed " << std::dec
                     << count << " times";
                return text.str();
            }
        }
        return "";
    }
};

const std::string kMachines = CPUTYPE_TEST_MACHINES;

platform::SimulatedMachine Load(const std::string& relative) {
    platform::SimulatedMachine machine;
    std::string error;
    EXPECT_TRUE(platform::LoadMachineFile(kMachines + "/" + relative, machine, error)) << error;
    return machine;
}

TEST(CpuidSnapshot, ExecutesEachLeafOnceAndOnlyWhenAsked) {
    platform::SimulatedMachine machine;
    testsupport::SetVendor(machine, "GenuineIntel", 4);
    machine.SetLeaf(4, 0, {0x1C004121u, 0, 0, 0});
    machine.SetLeaf(4, 1, {0x1C004122u, 0, 0, 0});
    CountingMachine counting(machine);
    const cpuid::Snapshot snapshot(counting);
    EXPECT_EQ(counting.total, 0) << "a new snapshot executes nothing";

    EXPECT_EQ(snapshot.Raw(4, 1).eax, 0x1C004122u);
    EXPECT_EQ(snapshot.Raw(4, 0).eax, 0x1C004121u);
    EXPECT_EQ(snapshot.Raw(4, 1).eax, 0x1C004122u);
    EXPECT_EQ(snapshot.Leaf(4, 0).eax, 0x1C004121u);
    EXPECT_EQ(counting.total, 3) << "leaf 4 sub-leaves 0 and 1, then leaf 0 for the range";
    EXPECT_EQ(snapshot.Executed(), 3u);
    EXPECT_EQ(counting.Repeated(), "");
}

TEST(CpuidSnapshot, ZerosOutsideTheReportedRanges) {
    platform::SimulatedMachine machine;
    testsupport::SetVendor(machine, "AuthenticAMD", 1);
    machine.SetLeaf(1, {0x00100F22u, 0, 0, 0});               // no hypervisor bit
    machine.SetLeaf(5, {1, 2, 3, 4});                          // above the highest basic leaf
    machine.SetLeaf(0x40000000u, {0x40000001u, 1, 2, 3});      // answered, but no hypervisor
    machine.SetLeaf(0x80000000u, {0x80000008u, 0, 0, 0});
    machine.SetLeaf(0x80000008u, {0x3030u, 0, 7, 0});
    machine.SetLeaf(0xC0000000u, {0x12345678u, 0, 0, 0});      // not a range maximum
    CountingMachine counting(machine);
    const cpuid::Snapshot snapshot(counting);

    struct Case {
        uint32_t leaf;
        bool has;
    };
    const Case cases[] = {{1, true},           {2, false},          {5, false},           {0x40000000u, false},
                          {0x80000008u, true}, {0x80000009u, false}, {0xC0000001u, false}, {0x80860000u, false},
                          {0x20000000u, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(snapshot.Has(c.leaf), c.has) << std::hex << "leaf 0x" << c.leaf;
        if (!c.has) {
            EXPECT_EQ(snapshot.Leaf(c.leaf).eax, 0u) << std::hex << "leaf 0x" << c.leaf;
        }
    }
    EXPECT_EQ(snapshot.Raw(5).eax, 1u) << "the raw answer stays available";
    EXPECT_EQ(counting.counts.count({0x40000000u, 0}), 0u) << "no hypervisor: its range is not asked for";
    EXPECT_EQ(counting.Repeated(), "");
}

TEST(CpuidSnapshot, AHypervisorWithoutAHighestLeafHasItsFirstTwo) {
    platform::SimulatedMachine machine;
    testsupport::SetVendor(machine, "GenuineIntel", 1);
    machine.SetLeaf(1, {0x000906EAu, 0, 1u << 31, 0});
    machine.SetLeaf(0x40000000u, {0, 0x4B4D564Bu, 0x564B4D56u, 0x4Du});
    const cpuid::Snapshot snapshot(machine);
    EXPECT_TRUE(snapshot.Has(0x40000001u));
    EXPECT_FALSE(snapshot.Has(0x40000002u));
}

// The recorded processors, each identified by the classic detection and by the profile: no leaf twice.
TEST(CpuidSnapshot, EachIdentificationExecutesALeafAtMostOnce) {
    namespace fs = std::filesystem;
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kMachines)) {
        if (entry.path().extension() != ".test") continue;
        const std::string name = fs::relative(entry.path(), kMachines).string();
        platform::SimulatedMachine machine = Load(name);
        {
            CountingMachine counting(machine);
            CCpuInfo cpu(counting, 0x1, 0);
            EXPECT_EQ(counting.Repeated(), "") << name << ", classic detection";
        }
        {
            CountingMachine counting(machine);
            profile::ProcessorProfile out;
            profile::BuildProcessorProfile(counting, profile::ClassicNaming(), out);
            EXPECT_EQ(counting.Repeated(), "") << name << ", profile";
        }
        ++files;
    }
    EXPECT_GT(files, 200);
}

// Before the snapshot the classic detection of this Core 2 executed 13 instructions (leaf 0x80000000
// twice); the limits keep it from growing.
TEST(CpuidSnapshot, TheClassicDetectionExecutesNoMoreThanBefore) {
    struct Case {
        const char* file;
        int before;
    };
    const Case cases[] = {{"core2-6300.test", 13}, {"pentium4-2.40.test", 11}, {"athlon-7750.test", 15}};
    for (const Case& c : cases) {
        platform::SimulatedMachine machine = Load(c.file);
        CountingMachine counting(machine);
        CCpuInfo cpu(counting, 0x1, 9);
        EXPECT_LE(counting.total, c.before) << c.file;
        EXPECT_GT(counting.total, 0) << c.file;
    }
}

// The profile is a function of the snapshot: built twice from one snapshot, the second build executes
// nothing and the two agree.
TEST(CpuidSnapshot, TheProfileReadsOnlyItsSnapshot) {
    platform::SimulatedMachine machine = Load("modern/intel/x86-64/cypress-cove/11th-gen-intel-core-i9-11900k.test");
    CountingMachine counting(machine);
    const cpuid::Snapshot snapshot(counting);
    profile::ProfileInputs inputs;
    inputs.hostProcessors = 16;
    const profile::ProcessorProfile first = profile::Profile(&snapshot, 1, inputs);
    const int executed = counting.total;
    const profile::ProcessorProfile second = profile::Profile(&snapshot, 1, inputs);
    EXPECT_EQ(counting.total, executed);
    EXPECT_STREQ(first.codeName, second.codeName);
    EXPECT_EQ(first.features.Count(), second.features.Count());
    EXPECT_EQ(first.packages, 1);
    EXPECT_EQ(counting.Repeated(), "");
}

// Only the snapshot executes CPUID: no other library source calls a machine's Cpuid.
TEST(CpuidSnapshot, NoOtherReaderOfCpuidInTheLibrary) {
    namespace fs = std::filesystem;
    const fs::path library = fs::path(kMachines) / ".." / ".." / "cpuinfo";
    const std::regex call(R"((\.|->)\s*Cpuid\s*\()");
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(library)) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        ++files;
        if (entry.path().filename() == "snapshot.cpp") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_FALSE(std::regex_search(text.str(), call)) << entry.path().string() << " executes CPUID itself";
    }
    EXPECT_GT(files, 30);
}

}  // namespace
