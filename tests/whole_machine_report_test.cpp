// cpureport's whole machine: the topology and cache rows of the text report, the "topology", cache
// instances and "logical_processors" of the JSON, cache sizes as people write them, and a dump of one
// logical processor that says so.
#include <gtest/gtest.h>

#include <string>

#include "tests/profile_replay.h"
#include "tools/profile_report.h"
#include "tools/whole_machine.h"

namespace {

struct Replayed {
    profile::ProcessorProfile profile;
    tools::WholeMachine whole;
};

Replayed ReplayWhole(const std::string& relative, bool systemCountKnown = false) {
    platform::SimulatedMachine machine;
    std::string error;
    EXPECT_TRUE(platform::LoadMachineFile(std::string(CPUTYPE_TEST_MACHINES) + "/" + relative, machine, error)) << error;
    Replayed replayed;
    profile::BuildProcessorProfile(machine, profile::ClassicNaming{}, replayed.profile);
    replayed.whole = tools::IdentifyWholeMachine(machine, replayed.profile, systemCountKnown);
    return replayed;
}

// The value of the text row with this label, or "(missing)".
std::string RowValue(const std::string& text, const std::string& label) {
    const size_t at = text.find("\n  " + label + " ");
    if (at == std::string::npos) return "(missing)";
    size_t begin = at + 3 + label.size();
    while (begin < text.size() && text[begin] == ' ') ++begin;
    return text.substr(begin, text.find('\n', begin) - begin);
}

TEST(WholeMachineReport, CacheSizes) {
    const std::pair<uint32_t, const char*> cases[] = {
        {48, "48 KiB"},          {1024, "1 MiB"},      {1280, "1.25 MiB"}, {1536, "1.5 MiB"},
        {25344, "24.75 MiB"},    {99840, "97.5 MiB"},  {1100, "1100 KiB"}, {98304, "96 MiB"},
        {768, "768 KiB"},
    };
    for (const auto& c : cases) EXPECT_EQ(tools::CacheSizeText(c.first), c.second) << c.first << " KiB";
}

TEST(WholeMachineReport, TextRowsOfRecordedMachines) {
    struct Case {
        const char* file;
        const char* label;
        const char* value;
    };
    const Case cases[] = {
        {"whole/12th-gen-intel-core-i9-12900k.test", "Topology",
         "1 package, 16 cores (8 performance: Golden Cove, 2 threads each; 8 efficiency: Gracemont), 24 threads"},
        {"whole/12th-gen-intel-core-i9-12900k.test", "L2 cache", "1.25 MiB x 8 (performance), 2 MiB x 2 (efficiency)"},
        {"whole/12th-gen-intel-core-i9-12900k.test", "L3 cache", "30 MiB x 1, 12-way, 64-byte lines, shared by 24"},
        {"whole/12th-gen-intel-core-i9-12900k.test", "Logical processors",
         "24, each read; CPUID states 24 per package; counted from the processors read"},
        {"whole/amd-ryzen-9-7900x3d-12-core-processor.test", "L3 cache", "96 MiB x 1 (processors 0-11), 32 MiB x 1 (12-23)"},
        {"whole/amd-ryzen-9-7900x3d-12-core-processor.test", "Topology",
         "1 package, 2 dies, 12 cores (2 threads each), 24 threads"},
        {"topology/AMD-15h-Bulldozer-4xOpteron-6272", "Topology", "4 packages, 8 dies, 32 modules, 64 cores, 64 threads"},
        {"topology/Intel-ArrowLake-CoreUltra5-225U", "L2 cache",
         "2 MiB x 2 (performance), 2 MiB x 2 (efficiency), 2 MiB x 1 (low-power efficiency)"},
        {"topology/AMD-1Ah-Zen5StrixPoint-RyzenAI9HX370", "Topology",
         "1 package, 12 cores (4 performance: Zen 5, 2 threads each; 8 efficiency: Zen 5c, 2 threads each), 24 threads"},
        // One processor of a package: what its leaves say, and its caches as they are.
        {"modern/intel/x86-64/golden-cove/12th-gen-intel-core-i9-12900k.test", "Topology",
         "24 threads per package (from one logical processor's leaves)"},
        {"modern/intel/x86-64/golden-cove/12th-gen-intel-core-i9-12900k.test", "Logical processors",
         "1, read; CPUID states 24 per package; counted from one processor's leaves"},
        {"modern/intel/x86-64/golden-cove/12th-gen-intel-core-i9-12900k.test", "L2 cache",
         "1280 KiB, 10-way, 64-byte lines, shared by 8"},
        // Under a hypervisor: what it presents, and where no package could hold it (the emulator gives
        // both its threads one APIC identifier and states one logical processor per package).
        {"kvm-xeon-model-a7.txt", "L3 cache",
         "480 MiB (one instance), 16-way, 64-byte lines, shared by 2 (as presented by the hypervisor)"},
        {"kvm-xeon-model-a7.txt", "Topology",
         "2 threads per package, 2 cores per package (from one logical processor's leaves; as presented by the "
         "hypervisor)"},
        {"qemu-tcg-conroe-avx2.txt", "L1 data cache",
         "32 KiB x 1, 8-way, 64-byte lines, shared by 2 (as presented by the hypervisor; impossible: shared by 2 "
         "logical processors, the package has 1)"},
    };
    for (const Case& c : cases) {
        const Replayed r = ReplayWhole(c.file);
        EXPECT_EQ(RowValue(ProfileText(r.profile, &r.whole, 32), c.label), c.value) << c.file << ": " << c.label;
    }
}

TEST(WholeMachineReport, JsonOfAHybridMachine) {
    const Replayed r = ReplayWhole("whole/12th-gen-intel-core-i9-12900k.test");
    const std::string json = ProfileJson(r.profile, &r.whole, 0);
    const char* const expected[] = {
        "\"packages\": 1,",
        "\"cores\": 16,",
        "\"threads\": 24,",
        "\"topology\": {\"whole_machine\": true, \"packages\": 1, \"dies\": 1, \"modules\": null, \"cores\": 16, "
        "\"threads\": 24,",
        "{\"type\": \"performance\", \"microarchitecture\": \"Golden Cove\", \"cores\": 8, \"threads\": 16}",
        "{\"type\": \"efficiency\", \"microarchitecture\": \"Gracemont\", \"cores\": 8, \"threads\": 8}",
        "{\"level\": 2, \"type\": \"unified\", \"size_kib\": 1280, \"ways\": 10, \"line\": 64, \"shared_by\": 2, "
        "\"instances\": 8, \"core_type\": \"performance\", \"processors\": [[0, 15]]}",
        "{\"level\": 3, \"type\": \"unified\", \"size_kib\": 30720, \"ways\": 12, \"line\": 64, \"shared_by\": 24, "
        "\"instances\": 1, \"core_type\": null, \"processors\": [[0, 23]]}",
        "{\"group\": 0, \"number\": 23, \"apic_id\": 78, \"package\": 0, \"die\": 0, \"module\": null, \"core\": 15, "
        "\"thread\": 0, \"core_type\": \"efficiency\"}",
    };
    for (const char* part : expected) EXPECT_NE(json.find(part), std::string::npos) << part << "\n" << json;
}

TEST(WholeMachineReport, JsonOfOneProcessorSaysSo) {
    const Replayed r = ReplayWhole("modern/intel/x86-64/golden-cove/12th-gen-intel-core-i9-12900k.test", true);
    const std::string json = ProfileJson(r.profile, &r.whole, 0);
    const char* const expected[] = {
        "\"packages\": null,",
        "\"topology\": {\"whole_machine\": false, \"packages\": null, \"dies\": null, \"modules\": null, \"cores\": null, "
        "\"threads\": 24,",
        "\"system_processors\": 1,",
        "\"counted_from\": \"one processor's leaves\"",
        "\"shared_by\": 8, \"instances\": null, \"core_type\": null}",
    };
    for (const char* part : expected) EXPECT_NE(json.find(part), std::string::npos) << part << "\n" << json;
}

}  // namespace
