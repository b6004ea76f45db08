// The library's own interface, C++ and C: the value a machine identifies into (recorded whole machines
// and small machines written here), which features count as usable under which enabled register state,
// the workspace, the JSON buffer's length semantics, the feature enumeration, and the C results.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "cpuinfo/api/cputype.h"
#include "cpuinfo/api/cputype_c.h"
#include "cpuinfo/api/feature_state.h"
#include "cpuinfo/profile/features.h"
#include "platform/machine_file.h"
#include "platform/simulated_machine.h"
#include "tools/item_presentation.h"
#include "tools/machine_report.h"

namespace {

const std::string kMachines = CPUTYPE_TEST_MACHINES;

// Identifies the machine the text describes, with a workspace for every processor.
cputype::Processor Identify(const std::string& text, size_t workspaceProcessors = 64) {
    platform::SimulatedMachine machine;
    std::string error;
    EXPECT_TRUE(platform::ParseMachineText(text, "test", machine, error)) << error;
    std::vector<unsigned char> workspace(cputype::workspace_size(workspaceProcessors));
    cputype::Processor out;
    cputype::identify(machine, out, workspace.data(), workspace.size());
    return out;
}

// A processor with AVX, FMA, AVX2, AVX-512F and AMX tiles whose operating system enabled the state
// components xcr0 (osxsave: leaf 1 says XSAVE is on).
std::string VectorMachine(const char* xcr0, bool osxsave = true) {
    const uint32_t ecx = (1u << 28) | (1u << 12) | (1u << 26) | (osxsave ? 1u << 27 : 0u);
    char leaf1[96];
    std::snprintf(leaf1, sizeof leaf1, "CPUID 00000001: 000806F8-00000800-%08X-178BFBFF\n", ecx);
    std::string text = "CPUID 00000000: 0000000D-756E6547-6C65746E-49656E69\n";
    text += leaf1;
    text += "CPUID 00000007: 00000000-00010020-00000000-01000000\n";
    if (xcr0) text += std::string("SET xcr0 = ") + xcr0 + "\n";
    return text;
}

TEST(LibraryApi, UsableFeaturesNeedTheirRegisterStateEnabled) {
    using cputype::Feature;
    struct Case {
        const char* name;
        const char* xcr0;
        bool osxsave;
        bool avx, avx2, fma, avx512f, amxTile, sse2;
    };
    const Case cases[] = {
        {"x87 and SSE only", "3", true, false, false, false, false, false, true},
        {"SSE and AVX", "7", true, true, true, true, false, false, true},
        {"AVX without SSE state", "5", true, false, false, false, false, false, true},
        {"AVX-512 state without ZMM16-31", "103", true, true, true, true, false, false, true},
        {"AVX-512 state", "231", true, true, true, true, true, false, true},
        {"tile data without tile config", "262375", true, true, true, true, true, false, true},
        {"AVX-512 and tile state", "393447", true, true, true, true, true, true, true},
        {"XSAVE off: nothing enabled whatever XCR0 says", "393447", false, false, false, false, false, false, true},
    };
    for (const Case& c : cases) {
        const cputype::Processor p = Identify(VectorMachine(c.xcr0, c.osxsave));
        ASSERT_EQ(p.status(), cputype::Status::ok) << c.name;
        EXPECT_EQ(p.has(Feature::avx), c.avx) << c.name << ": avx";
        EXPECT_EQ(p.has(Feature::avx2), c.avx2) << c.name << ": avx2";
        EXPECT_EQ(p.has(Feature::fma), c.fma) << c.name << ": fma";
        EXPECT_EQ(p.has(Feature::avx512f), c.avx512f) << c.name << ": avx512f";
        EXPECT_EQ(p.has(Feature::amx_tile), c.amxTile) << c.name << ": amx_tile";
        EXPECT_EQ(p.has(Feature::sse2), c.sse2) << c.name << ": sse2";
        // The CPUID bits are reported whatever the state.
        EXPECT_TRUE(p.reports(Feature::avx2) && p.reports(Feature::avx512f) && p.reports(Feature::amx_tile)) << c.name;
    }
}

TEST(LibraryApi, EveryVectorFeatureOfTheTableNeedsState) {
    // Every VEX, EVEX and tile feature of the feature table has a row: a name starting so without one
    // would count as usable with its state off.
    const cputype::FeatureStateRows rows = cputype::FeatureStates();
    for (size_t i = 0; i < profile::kFeatureCount; ++i) {
        const std::string name = profile::kFeatureBits[i].name;
        const bool vector = name.rfind("avx", 0) == 0 || name.rfind("amx", 0) == 0;
        bool hasRow = false;
        for (size_t r = 0; r < rows.count; ++r) hasRow = hasRow || name == rows.rows[r].key;
        if (vector) {
            EXPECT_TRUE(hasRow) << name << " has no state row";
        }
    }
}

TEST(LibraryApi, FeatureEnumerationFollowsTheTable) {
    EXPECT_EQ(cputype::kFeatureCount, profile::kFeatureCount);
    EXPECT_STREQ(cputype::feature_name(cputype::Feature::fpu), "fpu");  // the table's first row
    EXPECT_STREQ(cputype::feature_name(cputype::Feature::avx2), "avx2");
    EXPECT_STREQ(cputype::feature_name(cputype::Feature::_3dnow), "3dnow");
    EXPECT_STREQ(cputype::feature_name(cputype::Feature::avx_vnni_int16), "avx_vnni_int16");  // the last
    EXPECT_EQ(cputype::feature_name(static_cast<cputype::Feature>(cputype::kFeatureCount)), nullptr);
    for (size_t i = 0; i < cputype::kFeatureCount; ++i) {
        cputype::Feature found{};
        ASSERT_TRUE(cputype::feature_by_name(profile::kFeatureBits[i].name, found)) << profile::kFeatureBits[i].name;
        EXPECT_EQ(static_cast<size_t>(found), i) << profile::kFeatureBits[i].name;
    }
    cputype::Feature untouched = cputype::Feature::sse;
    EXPECT_FALSE(cputype::feature_by_name("avx3", untouched));
    EXPECT_FALSE(cputype::feature_by_name("", untouched));
    EXPECT_EQ(untouched, cputype::Feature::sse);
}

// Recorded whole machines: identity, counts, kinds of cores and one cache each.
TEST(LibraryApi, RecordedWholeMachines) {
    struct Case {
        const char* folder;
        const char* microarchitecture;
        int packages, cores, threads;
        size_t kinds;
        const char* firstKind;  // null: one kind of core
        unsigned firstKindCores;
        unsigned l2Kib;          // the first L2 entry: size and instances
        unsigned l2Instances;
    };
    const Case cases[] = {
        {"Intel-RaptorLake-Corei7-1370P", "Raptor Cove / Gracemont", 1, 14, 20, 2, "performance", 6, 1280, 6},
        {"AMD-19h-Zen4-2xEpyc-9654", "Zen 4", 2, 192, 384, 1, nullptr, 192, 1024, 192},
        {"Intel-Skylake-2xXeon6140", "Skylake", 2, 36, 72, 1, nullptr, 36, 1024, 36},
    };
    for (const Case& c : cases) {
        cputype::Processor p;
        char error[256] = "x";
        ASSERT_EQ(cputype::load((kMachines + "/topology/" + c.folder).c_str(), p, error, sizeof error), cputype::Status::ok)
            << c.folder << ": " << error;
        EXPECT_STREQ(error, "") << c.folder;
        EXPECT_EQ(p.microarchitecture(), c.microarchitecture) << c.folder << ": microarchitecture";
        EXPECT_TRUE(p.whole_machine()) << c.folder;
        EXPECT_EQ(p.packages(), c.packages) << c.folder << ": packages";
        EXPECT_EQ(p.cores(), c.cores) << c.folder << ": cores";
        EXPECT_EQ(p.threads(), c.threads) << c.folder << ": threads";
        ASSERT_EQ(p.core_kinds().size(), c.kinds) << c.folder << ": kinds of cores";
        const char* kind = cputype::core_kind_name(p.core_kinds()[0].type);
        EXPECT_STREQ(kind ? kind : "(one kind)", c.firstKind ? c.firstKind : "(one kind)") << c.folder;
        EXPECT_EQ(p.core_kinds()[0].cores, c.firstKindCores) << c.folder << ": cores of the first kind";
        bool found = false;
        for (const cputype::CacheInfo& cache : p.caches()) {
            if (cache.level != 2 || found) continue;
            found = true;
            EXPECT_EQ(cache.size_kib, c.l2Kib) << c.folder << ": L2 size";
            EXPECT_EQ(cache.instances, c.l2Instances) << c.folder << ": L2 instances";
        }
        EXPECT_TRUE(found) << c.folder << ": no L2";
    }
}

// A guest shown an older model than its features (a KVM guest presented as model 0xA7 with AMX tiles)
// and an emulated processor: what is presented, what the features imply, the hypervisor's leaves.
TEST(LibraryApi, GuestAndEmulatorFacts) {
    cputype::Processor guest;
    ASSERT_EQ(cputype::load((kMachines + "/kvm-xeon-model-a7.txt").c_str(), guest), cputype::Status::ok);
    EXPECT_TRUE(guest.presented_known());
    EXPECT_EQ(guest.presented_microarchitecture(), "Cypress Cove") << "the KVM guest's presented model";
    EXPECT_EQ(guest.implied_microarchitecture(), "Golden Cove") << "the KVM guest's implied generation";
    EXPECT_EQ(guest.microarchitecture(), "Golden Cove") << "under a hypervisor the implied names stand";
    EXPECT_EQ(guest.hypervisor(), "KVM");
    EXPECT_EQ(guest.hypervisor_signature(), "KVMKVMKVM");
    ASSERT_FALSE(guest.hypervisor_features().empty());
    EXPECT_STREQ(guest.hypervisor_features()[0], "clocksource");
    EXPECT_FALSE(guest.emulated());

    cputype_storage storage;
    cputype_processor* cpu = nullptr;
    const std::string emulated = kMachines + "/qemu-tcg-conroe-avx2.txt";
    ASSERT_EQ(cputype_load(emulated.c_str(), &storage, sizeof storage, 0, &cpu, nullptr, 0), CPUTYPE_OK);
    EXPECT_STRNE(cputype_text(cpu, CPUTYPE_EMULATOR), "") << "the QEMU emulator";
    EXPECT_STREQ(cputype_text(cpu, CPUTYPE_MICROARCHITECTURE), "") << "an emulated processor has no silicon";
    cputype_release(cpu);
}

TEST(LibraryApi, Pentium4DumpHasNoLevelAndNoClockUnlessAsked) {
    cputype::Processor p;
    ASSERT_EQ(cputype::load((kMachines + "/pentium4-2.40.test").c_str(), p), cputype::Status::ok);
    EXPECT_EQ(p.vendor(), "Intel");
    EXPECT_EQ(p.family(), 15);
    EXPECT_EQ(p.isa_level(), cputype::X86Level::none) << "no long mode";
    EXPECT_TRUE(p.march(cputype::Toolchain::gcc).empty());
    EXPECT_EQ(p.measured_mhz(), 0.0) << "the clock is measured only when asked";
    cputype::Options measure;
    measure.measure_clock = true;
    ASSERT_EQ(cputype::load((kMachines + "/pentium4-2.40.test").c_str(), p, nullptr, 0, measure), cputype::Status::ok);
    EXPECT_GT(p.measured_mhz(), 0.0) << "measured on the simulated clock when asked";
}

TEST(LibraryApi, TooSmallAWorkspaceReadsWhatFits) {
    const std::string folder = kMachines + "/topology/Intel-RaptorLake-Corei7-1370P";
    platform::SimulatedMachine machine;
    std::string error;
    ASSERT_TRUE(platform::LoadMachineFile(folder, machine, error)) << error;
    for (size_t processors : {size_t{0}, size_t{1}, size_t{19}, size_t{20}}) {
        // At an odd address: the workspace may have any alignment.
        std::vector<unsigned char> workspace((processors ? cputype::workspace_size(processors) : 8) + 1);
        cputype::Processor p;
        ASSERT_EQ(cputype::identify(machine, p, workspace.data() + 1, workspace.size() - 1), cputype::Status::ok);
        const bool all = processors == 20;
        EXPECT_EQ(p.whole_machine(), all) << processors << " processors' room";
        EXPECT_EQ(p.microarchitecture(), "Raptor Cove / Gracemont") << processors << " processors' room";
        EXPECT_EQ(p.threads(), 20) << processors << " processors' room: threads of the package";
    }
}

TEST(LibraryApi, LoadTellsUnreadableFromMalformed) {
    cputype::Processor p;
    char error[256] = "";
    EXPECT_EQ(cputype::load((kMachines + "/no-such-file").c_str(), p, error, sizeof error), cputype::Status::cannot_read_file);
    EXPECT_NE(std::strstr(error, "no-such-file"), nullptr) << error;
    EXPECT_FALSE(p);
    // The message is cut to the buffer and terminated.
    char small[8];
    std::memset(small, 'x', sizeof small);
    cputype::load((kMachines + "/no-such-file").c_str(), p, small, sizeof small);
    EXPECT_EQ(std::strlen(small), sizeof small - 1);
    EXPECT_EQ(cputype::load((kMachines + "/README.md").c_str(), p, error, sizeof error), cputype::Status::bad_file) << error;
    EXPECT_EQ(cputype::load(nullptr, p), cputype::Status::cannot_read_file);
}

TEST(LibraryApi, JsonBufferHasSnprintfSemantics) {
    const cputype::Processor p = Identify(VectorMachine("7"));
    const size_t length = cputype::write_json(p, nullptr, 0);
    ASSERT_GT(length, 100u);
    std::vector<char> whole(length + 1, 'x');
    EXPECT_EQ(cputype::write_json(p, whole.data(), whole.size()), length);
    EXPECT_EQ(std::strlen(whole.data()), length);
    EXPECT_EQ(std::string(whole.data()).rfind("{\"processor\": {", 0), 0u);
    EXPECT_NE(std::string(whole.data()).find("\"usable_features\": [\"fpu\""), std::string::npos);
    for (size_t size : {size_t{1}, size_t{2}, length / 2, length, length + 1}) {
        std::vector<char> cut(size + 4, 'x');
        EXPECT_EQ(cputype::write_json(p, cut.data(), size), length) << "size " << size;
        const size_t kept = size < length + 1 ? size - 1 : length;
        EXPECT_EQ(std::strlen(cut.data()), kept) << "size " << size;
        EXPECT_EQ(std::string(cut.data()), std::string(whole.data(), kept)) << "size " << size;
        EXPECT_EQ(cut[size], 'x') << "size " << size << ": written past the buffer";
    }
}

// The whole report through the public call - the machine identified by the library, cpureport's labels
// and judgement of unknown figures handed in - is byte for byte what cpureport --json prints.
TEST(LibraryApi, ReportJsonIsCpureportsDocument) {
    for (const char* file : {"topology/Intel-RaptorLake-Corei7-1370P", "pentium4-2.40.test", "athlon-xp.test",
                             "modern/amd/zen3/amd-ryzen-9-5950x-16-core-processor.test"}) {
        platform::SimulatedMachine first;
        platform::SimulatedMachine second;
        std::string error;
        ASSERT_TRUE(platform::LoadMachineFile(kMachines + "/" + file, first, error)) << error;
        ASSERT_TRUE(platform::LoadMachineFile(kMachines + "/" + file, second, error)) << error;
        const std::string expected = tools::ReportJson(*tools::Identify(first, &first, 0, true, true));

        tools::ReportContext context;
        context.clockRecorded = second.Facts().tscMhzGiven;
        cputype::ReportOptions options;
        options.system_count_known = second.Facts().processorsGiven;
        options.item_label = tools::ItemLabel;
        options.item_unknown = [](void* c, const InfoItemRow& row, const char* text, const CCpuInfo& record) {
            return tools::PresentItem(row, text, record, *static_cast<tools::ReportContext*>(c)).unknown;
        };
        options.item_context = &context;
        std::vector<unsigned char> workspace(cputype::workspace_size(second.ProcessorCount()));
        std::vector<char> buffer(expected.size() + 1);
        const size_t length =
            cputype::write_report_json(second, options, workspace.data(), workspace.size(), buffer.data(), buffer.size());
        EXPECT_EQ(length, expected.size()) << file;
        EXPECT_EQ(std::string(buffer.data()), expected) << file;
    }
}

TEST(LibraryApi, JsonEscapesTheProcessorsOwnTexts) {
    // A brand string with a quote, a backslash, a control character and a byte above 0x7F.
    std::string text = VectorMachine("7");
    text += "CPUID 80000000: 80000004-00000000-00000000-00000000\n";
    text += "CPUID 80000002: 5C22410A-00000042-00000000-00000000\n";  // '\n' 'A' '"' '\\' then 'B'
    text += "CPUID 80000003: 00000000-00000000-00000000-00000000\n";
    text += "CPUID 80000004: 00000000-00000000-00000000-000000E9\n";
    const cputype::Processor p = Identify(text);
    std::vector<char> json(cputype::write_json(p, nullptr, 0) + 1);
    cputype::write_json(p, json.data(), json.size());
    EXPECT_NE(std::string(json.data()).find("\"brand\": \"\\u000AA\\\"\\\\B"), std::string::npos) << json.data();
    for (char c : json) EXPECT_TRUE(c == '\0' || c == '\n' || (c >= 0x20 && c < 0x7F)) << "byte " << int(c);
}

TEST(LibraryApi, CInterfaceResults) {
    cputype_storage storage;
    cputype_processor* cpu = nullptr;
    EXPECT_LE(cputype_processor_size(), sizeof storage);
    EXPECT_EQ(cputype_identify(&storage, 16, 0, &cpu), CPUTYPE_BAD_ARGUMENT) << "storage too small";
    EXPECT_EQ(cpu, nullptr);
    EXPECT_EQ(cputype_identify(&storage, sizeof storage, 0, nullptr), CPUTYPE_BAD_ARGUMENT);
    EXPECT_EQ(cputype_identify_with(&storage, 16, 0, nullptr, 0, &cpu), CPUTYPE_BAD_ARGUMENT);
    EXPECT_GE(cputype_logical_processor_count(), 1u);
    EXPECT_EQ(cputype_workspace_size(20), cputype::workspace_size(20));

    char error[128] = "";
    const std::string folder = kMachines + "/topology/Intel-RaptorLake-Corei7-1370P";
    ASSERT_EQ(cputype_load(folder.c_str(), &storage, sizeof storage, 0, &cpu, error, sizeof error), CPUTYPE_OK) << error;
    EXPECT_STREQ(cputype_text(cpu, CPUTYPE_MICROARCHITECTURE), "Raptor Cove / Gracemont");
    EXPECT_STREQ(cputype_text(cpu, CPUTYPE_SOCKET), "BGA1744");
    EXPECT_STREQ(cputype_text(cpu, 999), "");
    EXPECT_EQ(cputype_number(cpu, CPUTYPE_CORES), 14);
    EXPECT_EQ(cputype_number(cpu, CPUTYPE_HYBRID), 1);
    EXPECT_EQ(cputype_number(cpu, CPUTYPE_MEASURED_MHZ), -1);
    EXPECT_EQ(cputype_number(cpu, -1), -1);
    const char* type = nullptr;
    const char* uarch = nullptr;
    unsigned cores = 0;
    ASSERT_EQ(cputype_core_kind(cpu, 1, &type, &uarch, &cores, nullptr), 0);
    EXPECT_STREQ(type, "efficiency");
    EXPECT_STREQ(uarch, "Gracemont");
    EXPECT_EQ(cores, 8u);
    EXPECT_EQ(cputype_core_kind(cpu, 2, &type, nullptr, nullptr, nullptr), -1);
    unsigned kib = 0;
    unsigned instances = 0;
    ASSERT_EQ(cputype_cache(cpu, 0, nullptr, &type, &kib, nullptr, nullptr, &instances), 0);
    EXPECT_STREQ(type, "data");
    EXPECT_EQ(kib, 48u);
    EXPECT_EQ(instances, 6u);
    EXPECT_EQ(cputype_has(cpu, "avx2"), 1);
    EXPECT_EQ(cputype_has(cpu, "avx512f"), 0);
    EXPECT_EQ(cputype_has(cpu, "no_such_feature"), -1);
    EXPECT_EQ(cputype_has(cpu, nullptr), -1);
    EXPECT_EQ(cputype_this_has("no_such_feature"), -1);
    const size_t length = cputype_json(cpu, nullptr, 0);
    std::vector<char> json(length + 1);
    EXPECT_EQ(cputype_json(cpu, json.data(), json.size()), length);
    EXPECT_NE(std::string(json.data()).find("\"microarchitecture\": \"Raptor Cove / Gracemont\""), std::string::npos);
    cputype_release(cpu);

    EXPECT_EQ(cputype_load("/no/such/file", &storage, sizeof storage, 0, &cpu, error, sizeof error), CPUTYPE_CANNOT_READ_FILE);
    EXPECT_STREQ(cputype_status_text(CPUTYPE_BAD_FILE), "not a machine file");
    EXPECT_STREQ(cputype_status_text(CPUTYPE_BAD_ARGUMENT), "bad argument");
    EXPECT_STREQ(cputype_status_text(77), "unknown result");
}

}  // namespace
