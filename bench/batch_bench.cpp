// Where the time of a batch run goes, per machine, stage by stage: reading the file, parsing it, loading
// a folder of per-processor files (reading and parsing each), identifying the processor (the record and
// the profile), the whole machine, the information items, writing the JSON of --json and the one-line
// record of --jsonl. Each stage runs over every
// machine under tests/machines/ and ../shared/ (or the folders given with --machines=DIR,...) and reports
// machines per second (items_per_second) and microseconds per machine (us_per_machine).
// bench/batch_bench.sh measures the whole process with 1 and 2 jobs.
#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cpuinfo/cpu_info.h"
#include "cpuinfo/profile/classic_naming.h"
#include "cpuinfo/profile/profile.h"
#include "platform/machine_file.h"
#include "platform/simulated_machine.h"
#include "tools/batch.h"
#include "tools/machine_report.h"
#include "tools/whole_machine.h"

namespace {

std::vector<std::string>& Folders() {
    static std::vector<std::string> folders{CPUTYPE_BENCH_MACHINES, CPUTYPE_BENCH_MACHINES "/../../../shared"};
    return folders;
}

struct Machine {
    std::string path;
    std::string text;  // empty for a folder of per-processor files
    std::unique_ptr<platform::SimulatedMachine> machine;
    std::unique_ptr<tools::Identification> identified;
};

// Every machine that loads, loaded once and identified once.
std::vector<Machine>& Machines() {
    static std::vector<Machine> machines = [] {
        std::vector<Machine> out;
        tools::MachinePaths paths(Folders());
        tools::MachinePath path;
        while (paths.Next(path)) {
            Machine m;
            m.path = path.path;
            m.machine = std::make_unique<platform::SimulatedMachine>();
            std::string error;
            if (!path.error.empty() || !platform::LoadMachineFile(path.path, *m.machine, error)) continue;
            std::ifstream file(path.path, std::ios::binary);
            if (file) {
                std::ostringstream text;
                text << file.rdbuf();
                m.text = text.str();
            }
            m.identified = tools::Identify(*m.machine, m.machine.get(), 0, true, true);
            out.push_back(std::move(m));
        }
        return out;
    }();
    return machines;
}

void PerMachine(benchmark::State& state) {
    const auto count = static_cast<int64_t>(Machines().size());
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["us_per_machine"] =
        benchmark::Counter(static_cast<double>(count) * 1e-6, benchmark::Counter::kIsIterationInvariantRate |
                                                                  benchmark::Counter::kInvert);
    state.counters["machines"] = static_cast<double>(count);
}

void BM_ReadFile(benchmark::State& state) {
    for (auto _ : state) {
        for (const Machine& m : Machines()) {
            if (m.text.empty()) continue;  // folders: read and parsed together below
            std::ifstream file(m.path, std::ios::binary);
            std::ostringstream text;
            text << file.rdbuf();
            benchmark::DoNotOptimize(text.str().size());
        }
    }
    PerMachine(state);
}

// The texts of the files, from memory.
void BM_Parse(benchmark::State& state) {
    for (auto _ : state) {
        for (const Machine& m : Machines()) {
            if (m.text.empty()) continue;
            platform::SimulatedMachine machine;
            std::string error;
            platform::ParseMachineText(m.text, m.path, machine, error);
            benchmark::DoNotOptimize(machine.ProcessorCount());
        }
    }
    PerMachine(state);
}

// The folders of per-processor files, read and parsed (a file per logical processor: the opening and
// reading of hundreds of small files is most of their time).
void BM_LoadFolder(benchmark::State& state) {
    for (auto _ : state) {
        for (const Machine& m : Machines()) {
            if (!m.text.empty()) continue;
            platform::SimulatedMachine machine;
            std::string error;
            platform::LoadMachineFile(m.path, machine, error);
            benchmark::DoNotOptimize(machine.ProcessorCount());
        }
    }
    PerMachine(state);
}

// The record (with the clock on the simulated counter) and the processor profile.
void BM_IdentifyProcessor(benchmark::State& state) {
    for (auto _ : state) {
        for (Machine& m : Machines()) {
            CCpuInfo cpu(*m.machine, 0x100, 0);
            profile::ProcessorProfile processor;
            profile::BuildProcessorProfile(*m.machine, profile::ClassicNamingOf(cpu), processor);
            benchmark::DoNotOptimize(processor.family);
        }
    }
    PerMachine(state);
}

void BM_WholeMachine(benchmark::State& state) {
    for (auto _ : state) {
        for (Machine& m : Machines()) {
            const tools::WholeMachine whole = tools::IdentifyWholeMachine(*m.machine, m.identified->processor, true);
            benchmark::DoNotOptimize(whole.topology.threads);
        }
    }
    PerMachine(state);
}

// Everything Identify does: the two stages above and every information item (the re-measuring ones too).
void BM_IdentifyWithItems(benchmark::State& state) {
    for (auto _ : state) {
        for (Machine& m : Machines()) benchmark::DoNotOptimize(tools::Identify(*m.machine, m.machine.get(), 0, true, true));
    }
    PerMachine(state);
}

void BM_ReportJson(benchmark::State& state) {
    for (auto _ : state) {
        for (const Machine& m : Machines()) benchmark::DoNotOptimize(tools::ReportJson(*m.identified).size());
    }
    PerMachine(state);
}

// The library's writer alone: the same document into a buffer of fixed size, no string built.
void BM_ReportJsonIntoBuffer(benchmark::State& state) {
    static char buffer[1 << 20];
    std::vector<std::vector<cputype::ReportItem>> items(Machines().size());
    std::vector<cputype::ReportSource> sources;
    for (size_t i = 0; i < Machines().size(); ++i) sources.push_back(tools::ReportSourceOf(*Machines()[i].identified, items[i]));
    for (auto _ : state) {
        for (const cputype::ReportSource& source : sources)
            benchmark::DoNotOptimize(cputype::WriteReportJson(source, buffer, sizeof buffer));
    }
    PerMachine(state);
}

// The record of --jsonl: the same document on one line, "file" first.
void BM_ReportJsonLine(benchmark::State& state) {
    for (auto _ : state) {
        for (const Machine& m : Machines()) benchmark::DoNotOptimize(tools::ReportJsonLine(*m.identified, m.path).size());
    }
    PerMachine(state);
}

BENCHMARK(BM_ReadFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Parse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadFolder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdentifyProcessor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeMachine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdentifyWithItems)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportJson)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportJsonIntoBuffer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportJsonLine)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // --machines=DIR,DIR: the folders to walk instead of tests/machines/ and ../shared/.
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--machines=", 11) != 0) continue;
        Folders().clear();
        std::stringstream list(argv[i] + 11);
        for (std::string folder; std::getline(list, folder, ',');) Folders().push_back(folder);
        for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
        --argc;
        --i;
    }
    benchmark::Initialize(&argc, argv);
    std::printf("%zu machines\n", Machines().size());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
