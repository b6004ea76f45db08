// Many machines in one run: which paths a folder search yields and in what order, results handed back in
// the order named whatever the number of jobs, CSV fields, JSON on one line, the fleet baseline, and the
// picture of a hybrid and of a folded machine.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cpuinfo/profile/profile.h"
#include "platform/machine_file.h"
#include "platform/simulated_machine.h"
#include "tools/baseline.h"
#include "tools/batch.h"
#include "tools/csv_row.h"
#include "tools/json_text.h"
#include "tools/machine_picture.h"
#include "tools/machine_report.h"

namespace fs = std::filesystem;

namespace {

std::string Machines(const std::string& path) { return std::string(CPUTYPE_TEST_MACHINES) + "/" + path; }

// A scratch folder, removed at the end.
struct Scratch {
    Scratch() : path(fs::temp_directory_path() / ("batch_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~Scratch() { fs::remove_all(path); }
    void File(const std::string& name) const {
        fs::create_directories((path / name).parent_path());
        std::ofstream(path / name) << "x\n";
    }
    std::string Of(const std::string& name) const { return (path / fs::path(name).make_preferred()).string(); }
    fs::path path;
};

std::vector<std::string> Walk(const std::vector<std::string>& paths) {
    tools::MachinePaths walker(paths);
    std::vector<std::string> out;
    tools::MachinePath path;
    while (walker.Next(path)) out.push_back(path.error.empty() ? path.path : "error: " + path.path);
    return out;
}

TEST(MachinePaths, FolderSearchedInSortedOrderPassingOverWhatIsNotADump) {
    Scratch s;
    for (const char* name : {"b.test", "a.txt", "README.md", "COPYING", "a.json", ".hidden", "sub/z.test", "sub/A.test",
                             "hwloc/pu0", "hwloc/pu1", "hwloc/hwloc-cpuid-info", "B"})
        s.File(name);
    // Bytewise order: upper case before lower; a per-processor folder is one machine, not searched.
    const std::vector<std::string> expected{s.Of("B"), s.Of("a.txt"), s.Of("b.test"), s.Of("hwloc"), s.Of("sub/A.test"),
                                            s.Of("sub/z.test")};
    EXPECT_EQ(Walk({s.path.string()}), expected);
    // Named paths come in the order given, a named file even where a search would pass it over.
    EXPECT_EQ(Walk({s.Of("sub"), s.Of("README.md"), s.Of("hwloc")}),
              (std::vector<std::string>{s.Of("sub/A.test"), s.Of("sub/z.test"), s.Of("README.md"), s.Of("hwloc")}));
    EXPECT_EQ(Walk({}), std::vector<std::string>{});
}

TEST(RunInOrder, ResultsComeInTheOrderNamedWhateverTheJobs) {
    Scratch s;
    std::vector<std::string> expected;
    for (int i = 0; i < 200; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "m%03d", i);
        s.File(name);
        expected.push_back(s.Of(name));
    }
    for (unsigned jobs : {1u, 2u, 3u, 8u}) {
        tools::MachinePaths paths({s.path.string()});
        std::vector<std::string> emitted;
        std::atomic<int> working{0};
        tools::RunInOrder<std::string>(
            paths, jobs,
            [&](const tools::MachinePath& path, std::string& result) {
                ++working;
                result = path.path;
                // Uneven work, so that later machines often finish first.
                volatile unsigned spin = 0;
                for (unsigned k = 0; k < static_cast<unsigned char>(path.path.back()) % 7u * 20000u; ++k) spin = spin + k;
                --working;
            },
            [&](const tools::MachinePath& path, std::string& result) {
                EXPECT_EQ(path.path, result);
                emitted.push_back(result);
            });
        EXPECT_EQ(emitted, expected) << jobs << " jobs";
        EXPECT_EQ(working.load(), 0);
    }
}

TEST(CsvField, QuotedAsRfc4180Says) {
    const struct {
        const char* text;
        const char* field;
    } cases[] = {
        {"plain", "plain"},
        {"", ""},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"line\nbreak", "line\\x0abreak"},  // a record stays one line
        {"tab\there, too", "\"tab\\x09here, too\""},
        {"caf\xc3\xa9.txt", "caf\xc3\xa9.txt"},  // file names keep their bytes
    };
    for (const auto& c : cases) EXPECT_EQ(tools::CsvField(c.text), c.field) << c.text;
}

// The identification of a machine file of the test collection.
std::unique_ptr<tools::Identification> Identified(const std::string& path) {
    platform::SimulatedMachine machine;
    std::string error;
    EXPECT_TRUE(platform::LoadMachineFile(Machines(path), machine, error)) << error;
    return tools::Identify(machine, &machine, 0, false, false);
}

// A --jsonl record is the --json document without its layout, "file" first: every line break and the
// indentation after it go, blanks inside strings and between keys stay.
TEST(JsonLines, RecordIsTheDocumentWithoutLayoutFileFirst) {
    for (const char* path : {"topology/Intel-RaptorLake-Corei7-1370P", "pentium4-2.40.test"}) {
        const auto id = Identified(path);
        const std::string document = tools::ReportJson(*id);
        std::string folded;
        for (size_t i = 0; i < document.size(); ++i) {
            if (document[i] != '\n') {
                folded += document[i];
                continue;
            }
            while (i + 1 < document.size() && document[i + 1] == ' ') ++i;
        }
        EXPECT_EQ(tools::ReportJsonLine(*id, "dir/a \"b\""), "{\"file\": \"dir/a \\\"b\\\"\", " + folded.substr(1) + "\n") << path;
    }
}

TEST(CsvRow, HybridCachesPerInstanceAndInTotal) {
    const auto id = Identified("topology/Intel-RaptorLake-Corei7-1370P");
    const std::string row = tools::CsvRow("rpl", id->processor, id->whole);
    // 6 performance cores with 1.25 MiB of L2 each, 2 clusters of efficiency cores with 2 MiB each;
    // one L3 of 24 MiB.
    EXPECT_NE(row.find(",1,14,20,1280/2048,11776,24576,24576,x86-64-v3,\r\n"), std::string::npos) << row;
    EXPECT_EQ(tools::CsvHeader().substr(0, 5), "file,");
}

TEST(CsvRow, OneProcessorOfManyCountsOnePackageWithoutTotals) {
    // One logical processor's leaves of a 4-core, 8-thread package: no package count, no totals.
    const auto haswell = Identified("modern/intel/x86-64/haswell/intel-core-i7-4770-cpu.test");
    EXPECT_NE(tools::CsvRow("h", haswell->processor, haswell->whole).find(",Haswell,,4,8,256,,8192,,x86-64-v3,\r\n"),
              std::string::npos);
    // A single-processor machine is whole: one package; no level (no long mode).
    const auto p4 = Identified("pentium4-2.40.test");
    EXPECT_NE(tools::CsvRow("p4", p4->processor, p4->whole).find(",1,1,1,512,512,,,,\r\n"), std::string::npos);
}

TEST(Baseline, CommonFeaturesLevelTargetAndWhoLacksWhat) {
    const auto haswell = Identified("modern/intel/x86-64/haswell/intel-core-i7-4770-cpu.test");
    const auto zen4 = Identified("modern/amd/zen4/amd-ryzen-9-7900x-12-core-processor.test");
    tools::Baseline baseline;
    baseline.Add("haswell", tools::BaselineOf(haswell->processor));
    baseline.Add("zen4", tools::BaselineOf(zen4->processor));
    EXPECT_EQ(baseline.CommonLevel(), profile::IsaLevel::V3);
    // Two makers share only the generic levels.
    ASSERT_NE(baseline.CommonTarget(profile::Compiler::Gcc), nullptr);
    EXPECT_STREQ(baseline.CommonTarget(profile::Compiler::Gcc)->name, "x86-64-v3");
    EXPECT_TRUE(baseline.CommonFeatures().Has("avx2"));
    EXPECT_FALSE(baseline.CommonFeatures().Has("avx512f"));
    auto lacking = [&](const char* feature) {
        for (const auto& lack : baseline.FeaturesSomeLack())
            if (lack.what == feature) return lack.lacking;
        return std::vector<std::string>{};
    };
    EXPECT_EQ(lacking("avx512f"), std::vector<std::string>{"haswell"});
    EXPECT_EQ(lacking("vmx"), std::vector<std::string>{"zen4"});
    EXPECT_TRUE(lacking("avx2").empty());
    const auto levels = baseline.LevelsSomeLack();
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0].what, "x86-64-v4");
    EXPECT_EQ(levels[0].lacking, std::vector<std::string>{"haswell"});

    // One maker's machines may share that maker's own target.
    tools::Baseline intel;
    intel.Add("haswell", tools::BaselineOf(haswell->processor));
    intel.Add("haswell again", tools::BaselineOf(haswell->processor));
    EXPECT_STREQ(intel.CommonTarget(profile::Compiler::Gcc)->name, "haswell");
    EXPECT_TRUE(intel.FeaturesSomeLack().empty());

    tools::Baseline none;
    EXPECT_EQ(none.CommonTarget(profile::Compiler::Clang), nullptr);
    EXPECT_EQ(none.CommonLevel(), profile::IsaLevel::None);
}

size_t Occurrences(const std::string& text, const std::string& what) {
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
    return count;
}

TEST(MachinePicture, HybridCoresCachesAndThreadsDrawn) {
    const auto id = Identified("topology/Intel-RaptorLake-Corei7-1370P");
    const std::string svg = tools::MachinePicture(id->processor, id->whole);
    EXPECT_EQ(svg.find("<script"), std::string::npos);
    EXPECT_EQ(Occurrences(svg, ">P-core "), 6u);
    EXPECT_EQ(Occurrences(svg, ">E-core "), 8u);
    EXPECT_EQ(Occurrences(svg, ">PU "), 20u);
    EXPECT_EQ(Occurrences(svg, ">L2 2 MiB<"), 2u);       // one per cluster of four efficiency cores
    EXPECT_EQ(Occurrences(svg, ">L2 1.25 MiB<"), 6u);    // on each performance core
    EXPECT_EQ(Occurrences(svg, ">L3 24 MiB<"), 1u);
    EXPECT_NE(svg.find(">1 package, 14 cores, 20 threads<"), std::string::npos);
}

TEST(MachinePicture, LargeMachineFoldsIdenticalCores) {
    const auto id = Identified("topology/AMD-19h-Zen4-2xEpyc-9654");
    const std::string svg = tools::MachinePicture(id->processor, id->whole);
    // 24 eight-core complexes: two cores drawn in each, the other six folded.
    EXPECT_EQ(Occurrences(svg, ">x 6<"), 24u);
    EXPECT_EQ(Occurrences(svg, ">L3 32 MiB<"), 24u);
    EXPECT_EQ(Occurrences(svg, ">PU "), 24u * 2 * 2);
    EXPECT_NE(svg.find(">Package 1<"), std::string::npos);
}

}  // namespace
