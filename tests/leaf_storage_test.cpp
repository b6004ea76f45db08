// How a processor's leaves are kept: in key order whatever order they come in, the first value of a leaf
// given twice staying, and the loader's files read into a buffer that is reused from file to file.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/machine_file.h"
#include "platform/simulated_machine.h"

using platform::CpuidRegs;
using platform::ProcessorLeaves;

namespace {

ProcessorLeaves::Leaf L(uint32_t leaf, uint32_t subleaf, uint32_t eax) { return {{leaf, subleaf}, CpuidRegs{eax, 0, 0, 0}}; }

// The keys and EAX values of every leaf, in the order Leaves() gives them.
std::vector<std::pair<std::pair<uint32_t, uint32_t>, uint32_t>> Contents(const ProcessorLeaves& leaves) {
    std::vector<std::pair<std::pair<uint32_t, uint32_t>, uint32_t>> out;
    for (const auto& entry : leaves.Leaves()) out.push_back({entry.first, entry.second.eax});
    return out;
}

TEST(LeafStorage, KeyOrderAndFirstValueWhateverTheOrderGiven) {
    struct Case {
        const char* what;
        std::vector<ProcessorLeaves::Leaf> before;  // given one by one with SetLeaf
        std::vector<ProcessorLeaves::Leaf> added;   // given at once with SetLeaves
        std::vector<std::pair<std::pair<uint32_t, uint32_t>, uint32_t>> expected;
    };
    const Case cases[] = {
        {"ascending", {}, {L(0, 0, 1), L(4, 0, 2), L(4, 1, 3)}, {{{0, 0}, 1}, {{4, 0}, 2}, {{4, 1}, 3}}},
        {"descending", {}, {L(0x80000001u, 0, 1), L(4, 1, 2), L(4, 0, 3)},
         {{{4, 0}, 3}, {{4, 1}, 2}, {{0x80000001u, 0}, 1}}},
        {"given twice: the first stays", {}, {L(7, 0, 1), L(1, 0, 2), L(7, 0, 3), L(1, 0, 4)}, {{{1, 0}, 2}, {{7, 0}, 1}}},
        {"given before: the earlier stays", {L(1, 0, 5), L(9, 0, 6)}, {L(9, 0, 7), L(3, 0, 8), L(1, 0, 9)},
         {{{1, 0}, 5}, {{3, 0}, 8}, {{9, 0}, 6}}},
        {"SetLeaf out of order", {L(9, 0, 1), L(2, 0, 2), L(5, 0, 3), L(2, 0, 4)}, {}, {{{2, 0}, 2}, {{5, 0}, 3}, {{9, 0}, 1}}},
    };
    for (const Case& c : cases) {
        ProcessorLeaves leaves;
        for (const auto& entry : c.before) leaves.SetLeaf(entry.first.first, entry.first.second, entry.second);
        std::vector<ProcessorLeaves::Leaf> added = c.added;
        leaves.SetLeaves(added);
        EXPECT_EQ(Contents(leaves), c.expected) << c.what;
        // Every leaf reads back its value, the leaves of the fixed ranges (sub-leaf 0) and the others alike.
        for (const auto& entry : c.expected) {
            EXPECT_TRUE(leaves.HasLeaf(entry.first.first, entry.first.second)) << c.what;
            EXPECT_EQ(leaves.Cpuid(entry.first.first, entry.first.second).eax, entry.second)
                << c.what << ": leaf " << std::hex << entry.first.first << " sub-leaf " << entry.first.second;
        }
        EXPECT_FALSE(leaves.HasLeaf(4, 2)) << c.what;
        EXPECT_EQ(leaves.Cpuid(6, 0).eax, 0u) << c.what << ": a leaf not given reads zeros";
    }
}

TEST(LeafStorage, ReplaceOverwritesInPlace) {
    ProcessorLeaves leaves;
    leaves.SetLeaf(0xB, 1, CpuidRegs{1, 0, 0, 0});
    leaves.SetLeaf(1, 0, CpuidRegs{2, 0, 0, 0});
    leaves.ReplaceLeaf(0xB, 1, CpuidRegs{3, 0, 0, 0});
    leaves.ReplaceLeaf(1, 0, CpuidRegs{4, 0, 0, 0});
    leaves.ReplaceLeaf(0xB, 0, CpuidRegs{5, 0, 0, 0});
    EXPECT_EQ(Contents(leaves), (std::vector<std::pair<std::pair<uint32_t, uint32_t>, uint32_t>>{
                                    {{1, 0}, 4}, {{0xB, 0}, 5}, {{0xB, 1}, 3}}));
    EXPECT_EQ(leaves.Cpuid(1, 0).eax, 4u);
    EXPECT_EQ(leaves.Cpuid(0xB, 0).eax, 5u);
}

// Repeated lines of a leaf without [SL] count its sub-leaves 0, 1, 2... even when other leaves, lower or
// higher, stand between them; the sub-leaves count again on the next processor.
TEST(LeafStorage, LoaderCountsSubleavesOfLeavesOutOfOrder) {
    const std::string text =
        "CPUID 00000004: 00000001-00000000-00000000-00000000\n"
        "CPUID 00000000: 0000000B-756E6547-6C65746E-49656E69\n"
        "CPUID 00000004: 00000002-00000000-00000000-00000000\n"
        "CPUID 0000000B: 00000003-00000000-00000000-00000000\n"
        "CPUID 00000004: 00000004-00000000-00000000-00000000\n"
        "CPUID 00000000: 00000005-00000000-00000000-00000000\n"
        "CPU 1:\n"
        "CPUID 00000000: 0000000B-756E6547-6C65746E-49656E69\n"
        "CPUID 00000004: 00000006-00000000-00000000-00000000\n";
    platform::SimulatedMachine machine;
    std::string error;
    ASSERT_TRUE(platform::ParseMachineText(text, "order.txt", machine, error)) << error;
    ASSERT_EQ(machine.ProcessorCount(), 2u);
    const ProcessorLeaves& first = machine.Processor(0);
    EXPECT_EQ(first.Cpuid(4, 0).eax, 1u);
    EXPECT_EQ(first.Cpuid(4, 1).eax, 2u);
    EXPECT_EQ(first.Cpuid(4, 2).eax, 4u);
    EXPECT_EQ(first.Cpuid(0xB, 0).eax, 3u);
    EXPECT_EQ(first.Cpuid(0, 0).eax, 0xBu) << "processor 0: leaf 0's first line stands";
    EXPECT_EQ(first.Cpuid(0, 1).eax, 5u) << "processor 0: leaf 0's second line is its sub-leaf 1";
    EXPECT_EQ(machine.Processor(1).Cpuid(4, 0).eax, 6u) << "processor 1 counts its own sub-leaves";
}

// Files of different sizes loaded one after the other on one thread: each machine has its own file's
// leaves only, whatever the file before left in the reading buffer.
TEST(LeafStorage, FilesReadOneAfterTheOtherKeepTheirOwnLeaves) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("leaf_storage_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(folder);
    const std::string leaf0 = "CPUID 00000000: 00000016-756E6547-6C65746E-49656E69\n";
    // Over 64 KiB (more than one read) and leaves in descending order (the order they are sorted from).
    std::string large = leaf0;
    for (uint32_t leaf = 3000; leaf >= 1; --leaf) {
        char line[80];
        std::snprintf(line, sizeof line, "CPUID %08X: %08X-00000000-00000000-00000000\n", 0x40000000u + leaf, leaf);
        large += line;
    }
    const std::string small = leaf0 + "CPUID 00000001: 000906EA-00000000-00000000-00000000\n";
    for (const auto& [name, text] : {std::pair<const char*, const std::string&>{"large.txt", large}, {"small.txt", small}}) {
        std::ofstream out(folder / name, std::ios::binary);
        out << text;
    }
    for (const char* name : {"large.txt", "small.txt", "large.txt"}) {
        platform::SimulatedMachine machine;
        std::string error;
        ASSERT_TRUE(platform::LoadMachineFile((folder / name).string(), machine, error)) << error;
        const bool isLarge = std::string(name) == "large.txt";
        EXPECT_EQ(machine.Leaves().size(), isLarge ? 3001u : 2u) << name;
        EXPECT_EQ(machine.Cpuid(0x40000001u, 0).eax, isLarge ? 1u : 0u) << name;
        EXPECT_EQ(machine.Cpuid(0x40000000u + 3000, 0).eax, isLarge ? 3000u : 0u) << name;
        EXPECT_EQ(machine.Cpuid(1, 0).eax, isLarge ? 0u : 0x906EAu) << name;
    }
    std::filesystem::remove_all(folder);
}

// The largest file taken is 16 MiB, to the byte, however the reading buffer grows to hold it.
TEST(LeafStorage, SixteenMebibytesLoadOneByteMoreIsRefused) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("leaf_storage_size_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".txt");
    const std::string leaf0 = "CPUID 00000000: 00000016-756E6547-6C65746E-49656E69\n";
    constexpr size_t kLimit = 16 * 1024 * 1024;
    for (const size_t size : {kLimit, kLimit + 1}) {
        std::string text = leaf0;
        const std::string note = "# " + std::string(61, 'x') + "\n";  // 64 bytes
        while (text.size() + note.size() <= size) text += note;
        text += std::string(size - text.size(), '#');
        ASSERT_EQ(text.size(), size);
        {
            std::ofstream out(file, std::ios::binary);
            out << text;
        }
        platform::SimulatedMachine machine;
        std::string error;
        const bool loaded = platform::LoadMachineFile(file.string(), machine, error);
        EXPECT_EQ(loaded, size == kLimit) << size << " bytes: " << error;
        if (!loaded) {
            EXPECT_NE(error.find("larger than 16 MiB"), std::string::npos) << error;
        }
    }
    std::filesystem::remove(file);
}

}  // namespace
