// The picture of a machine (cpureport --svg): drawing a 256-logical-processor machine (the 64-core,
// 4-thread Xeon Phi 7210 of tests/machines/topology/) must take well under 50 ms; the 384-processor
// two-socket Zen 4 shows the folded drawing. Loading and identifying are measured beside it.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/machine_file.h"
#include "platform/simulated_machine.h"
#include "tools/machine_picture.h"
#include "tools/machine_report.h"

namespace {

const char* const kMachines[] = {"Intel-KnightsLanding-XeonPhi-7210", "AMD-19h-Zen4-2xEpyc-9654"};

std::string PathOf(int64_t which) {
    return std::string(CPUTYPE_BENCH_MACHINES) + "/topology/" + kMachines[which];
}

void BM_LoadAndIdentify(benchmark::State& state) {
    for (auto _ : state) {
        platform::SimulatedMachine machine;
        std::string error;
        if (!platform::LoadMachineFile(PathOf(state.range(0)), machine, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        benchmark::DoNotOptimize(tools::Identify(machine, &machine, 0, true, false));
    }
    state.SetLabel(kMachines[state.range(0)]);
}

void BM_Picture(benchmark::State& state) {
    platform::SimulatedMachine machine;
    std::string error;
    if (!platform::LoadMachineFile(PathOf(state.range(0)), machine, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const auto id = tools::Identify(machine, &machine, 0, true, false);
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string svg = tools::MachinePicture(id->processor, id->whole);
        bytes = svg.size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["svg_kib"] = static_cast<double>(bytes) / 1024.0;
    state.counters["processors"] = static_cast<double>(id->whole.rows.size());
    state.SetLabel(kMachines[state.range(0)]);
}

BENCHMARK(BM_LoadAndIdentify)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Picture)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
