// Machine files of several logical processors: each dump format's processor headers, libcpuid's raw
// files, folders of one file per processor, a leaf a block omits, and the bounds.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "platform/machine_file.h"
#include "platform/simulated_machine.h"

using platform::SimulatedMachine;

namespace {

// Leaf 1 EBX bits 31-24 of processor index: its APIC id.
uint32_t ApicId(const SimulatedMachine& machine, size_t index) { return machine.Processor(index).Cpuid(1, 0).ebx >> 24; }

TEST(MachineFileProcessors, EachFormatGivesEveryProcessor) {
    struct Case {
        const char* format;
        std::string text;
        uint32_t apicIds[3];
    };
    const Case cases[] = {
        {"Logical CPU #n",
         "------[ CPUID Registers / Logical CPU #0 ]------\n"
         "CPUID 00000000: 00000001-756E6547-6C65746E-49656E69\n"
         "CPUID 00000001: 00090672-00800800-7FFAFBFF-BFEBFBFF\n"
         "------[ CPUID Registers / Logical CPU #1 ]------\n"
         "CPUID 00000000: 00000001-756E6547-6C65746E-49656E69\n"
         "CPUID 00000001: 00090672-01800800-7FFAFBFF-BFEBFBFF\n"
         "------[ CPUID Registers / Logical CPU #2 ]------\n"
         "CPUID 00000001: 00090672-08800800-7FFAFBFF-BFEBFBFF\n",
         {0, 1, 8}},
        {"CPU#nnn AffMask",
         "CPU#000 AffMask: 0x0000000000000001\n"
         "CPUID 00000000: 00000001-68747541-444D4163-69746E65\n"
         "CPUID 00000001: 00870F10-00100800-7ED8320B-178BFBFF\n"
         "CPU#001 AffMask: 0x0000000000000002\n"
         "CPUID 00000001: 00870F10-01100800-7ED8320B-178BFBFF\n"
         "CPU#002 AffMask: 0x0000000000000004\n"
         "CPUID 00000001: 00870F10-02100800-7ED8320B-178BFBFF\n",
         {0, 1, 2}},
        {"CPU n:",
         "CPU 0:\n"
         "   0x00000000 0x00: eax=0x00000001 ebx=0x756e6547 ecx=0x6c65746e edx=0x49656e69\n"
         "   0x00000001 0x00: eax=0x000306c3 ebx=0x00100800 ecx=0x7ffafbff edx=0xbfebfbff\n"
         "CPU 1:\n"
         "   0x00000001 0x00: eax=0x000306c3 ebx=0x02100800 ecx=0x7ffafbff edx=0xbfebfbff\n"
         "CPU 2:\n"
         "   0x00000001 0x00: eax=0x000306c3 ebx=0x04100800 ecx=0x7ffafbff edx=0xbfebfbff\n",
         {0, 2, 4}},
        {"libcpuid raw, several processors",
         "version=0.6.4\n"
         "\n_________________ Logical CPU #0 _________________\n"
         "basic_cpuid[0]=00000001 756e6547 6c65746e 49656e69\n"
         "basic_cpuid[1]=000306c3 00100800 7ffafbff bfebfbff\n"
         "\n_________________ Logical CPU #1 _________________\n"
         "basic_cpuid[1]=000306c3 01100800 7ffafbff bfebfbff\n"
         "\n_________________ Logical CPU #2 _________________\n"
         "basic_cpuid[1]=000306c3 03100800 7ffafbff bfebfbff\n",
         {0, 1, 3}},
        {"hwloc lines in one file, native headers",
         "CPU 0:\n"
         "1 0 0 0 0 => 1 756e6547 6c65746e 49656e69\n"
         "1 1 0 0 0 => b06a2 800 7ffafbff bfebfbff\n"
         "CPU 1:\n"
         "1 1 0 0 0 => b06a2 10000800 7ffafbff bfebfbff\n"
         "CPU 2:\n"
         "1 1 0 0 0 => b06a2 20000800 7ffafbff bfebfbff\n",
         {0, 16, 32}},
    };
    for (const Case& c : cases) {
        SimulatedMachine machine;
        std::string error;
        ASSERT_TRUE(platform::ParseMachineText(c.text, "test", machine, error)) << c.format << ": " << error;
        ASSERT_EQ(machine.ProcessorCount(), 3u) << c.format;
        for (size_t index = 0; index < 3; ++index)
            EXPECT_EQ(ApicId(machine, index), c.apicIds[index]) << c.format << ": processor " << index;
        // Leaf 0 appears in the first block only: the others read it as zeros, as a lone processor would.
        EXPECT_EQ(machine.Processor(2).Cpuid(0, 0).ebx, 0u) << c.format << ": leaf omitted by a block";
    }
}

TEST(MachineFileProcessors, RepeatedLinesCountSubleavesPerProcessor) {
    SimulatedMachine machine;
    std::string error;
    ASSERT_TRUE(platform::ParseMachineText("Logical CPU #0\n"
                                           "CPUID 00000000: 00000004-756E6547-6C65746E-49656E69\n"
                                           "CPUID 00000004: 04000121-01C0003F-0000003F-00000001\n"
                                           "CPUID 00000004: 04000122-01C0003F-0000003F-00000001\n"
                                           "Logical CPU #1\n"
                                           "CPUID 00000004: 04000143-01C0003F-0000003F-00000001\n",
                                           "test", machine, error))
        << error;
    EXPECT_EQ(machine.Processor(0).Cpuid(4, 1).eax, 0x04000122u);
    EXPECT_EQ(machine.Processor(1).Cpuid(4, 0).eax, 0x04000143u) << "the second block starts at sub-leaf 0";
    EXPECT_EQ(machine.Processor(1).Cpuid(4, 1).eax, 0u);
}

TEST(MachineFileProcessors, MalformedHwlocLinesNameTheirLine) {
    const char* cases[] = {
        "1 0 0 0 0 => 1 756e6547 6c65746e\n",
        "1 0 0 0 => 1 756e6547 6c65746e 49656e69\n",
        "1 0 0 0 0 -> 1 756e6547 6c65746e 49656e69 =>\n",
        "1 0 0 0 0 => 1 756e6547 6c65746e 49656e69 extra\n",
        "1 0 0 0 0 => 1 756e6547 6c65746e 149656e69\n",
    };
    for (const char* text : cases) {
        SimulatedMachine machine;
        std::string error;
        EXPECT_FALSE(platform::ParseMachineText(std::string("# mask e[abcd]x => e[abcd]x\n") + text, "pu0", machine, error))
            << text;
        EXPECT_EQ(error.find("pu0:2: "), 0u) << text << " -> " << error;
    }
}

// Lines that begin as register lines do but are another kind keep that kind; blanks and tabs anywhere
// between the numbers, none around "=>", still make a register line.
TEST(MachineFileProcessors, HwlocLinesAreTheWholeLineOrAnotherKind) {
    struct Case {
        const char* what;
        const char* line;
        size_t processors;
        uint32_t leaf4Subleaf1Eax;
    };
    const Case cases[] = {
        {"register line, tabs, no blanks around =>", "5\t4 0 1 0=>fc004122 1c0003f 3f 0  \r", 1, 0xfc004122u},
        {"header after a digit", "1 Logical CPU #2\n1 1 0 0 0 => b06a2 0 0 0", 2, 0},
        {"text of digits without =>", "1 2 3 4 5 6 7 8 9", 1, 0},
    };
    for (const Case& c : cases) {
        SimulatedMachine machine;
        std::string error;
        const std::string text = std::string("1 0 0 0 0 => 1 756e6547 6c65746e 49656e69\n") + c.line + "\n";
        ASSERT_TRUE(platform::ParseMachineText(text, "pu0", machine, error)) << c.what << ": " << error;
        EXPECT_EQ(machine.ProcessorCount(), c.processors) << c.what;
        EXPECT_EQ(machine.Processor(0).Cpuid(4, 1).eax, c.leaf4Subleaf1Eax) << c.what;
    }
}

TEST(MachineFileProcessors, TooManyProcessorsAreRefused) {
    std::string text = "CPUID 00000000: 00000001-756E6547-6C65746E-49656E69\n";
    for (int i = 1; i <= 8192; ++i) text += "CPU " + std::to_string(i) + ":\nCPUID 00000001: 00000000-00000000-00000000-00000000\n";
    SimulatedMachine machine;
    std::string error;
    EXPECT_FALSE(platform::ParseMachineText(text, "big", machine, error));
    EXPECT_NE(error.find("more than 8192 logical processors"), std::string::npos) << error;
}

// A folder of per-processor files in a temporary place, removed afterwards.
class ProcessorFolder : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("cputype-pu-" + std::to_string(std::random_device{}()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(folder_ / name, std::ios::binary) << text;
    }
    std::filesystem::path folder_;
};

std::string PuFile(uint32_t apicId) {
    char line[80];
    std::snprintf(line, sizeof line, "1 1 0 0 0 => b06a2 %x 7ffafbff bfebfbff\n", apicId << 24);
    return std::string("# mask e[abcd]x => e[abcd]x\n1 0 0 0 0 => 1 756e6547 6c65746e 49656e69\n") + line +
           "5 4 0 1 0 => fc004122 1c0003f 3f 0\n";
}

TEST_F(ProcessorFolder, FilesLoadInTheOrderOfTheirNumbers) {
    Write("pu10", PuFile(10));
    Write("pu2", PuFile(2));
    Write("pu0", PuFile(0));
    Write("hwloc-cpuid-info", "Architecture: x86\n");
    Write("pux", "not a processor\n");
    SimulatedMachine machine;
    std::string error;
    ASSERT_TRUE(platform::LoadMachineFile(folder_.string(), machine, error)) << error;
    ASSERT_EQ(machine.ProcessorCount(), 3u);
    EXPECT_EQ(ApicId(machine, 0), 0u);
    EXPECT_EQ(ApicId(machine, 1), 2u) << "pu2 before pu10";
    EXPECT_EQ(ApicId(machine, 2), 10u);
    EXPECT_EQ(machine.Processor(2).Cpuid(4, 1).eax, 0xfc004122u) << "mask 5: the sub-leaf is ECX";
}

TEST_F(ProcessorFolder, ErrorsNameTheFolderOrTheFile) {
    SimulatedMachine empty;
    std::string error;
    EXPECT_FALSE(platform::LoadMachineFile(folder_.string(), empty, error));
    EXPECT_NE(error.find("without per-processor files"), std::string::npos) << error;

    Write("pu0", PuFile(0));
    Write("pu1", "1 1 0 0 0 => b06a2\n");
    SimulatedMachine broken;
    EXPECT_FALSE(platform::LoadMachineFile(folder_.string(), broken, error));
    EXPECT_NE(error.find("pu1:1: "), std::string::npos) << error;

    Write("pu1", "1 1 0 0 0 => b06a2 0 0 0\n");
    Write("pu0", "1 1 0 0 0 => b06a2 0 0 0\n");
    SimulatedMachine noLeafZero;
    EXPECT_FALSE(platform::LoadMachineFile(folder_.string(), noLeafZero, error));
    EXPECT_NE(error.find("no CPUID leaf 0"), std::string::npos) << error;
}

}  // namespace
