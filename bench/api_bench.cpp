// The library's own interface:
//   Has/after_first_call        cputype::has(Feature) once its set is built: the bit test a dispatch pays
//   Has/by_name                 cputype::has("avx2"): the name looked up, then the bit test
//   FirstCall/cputype           what the first has() does: CPUID and XCR0 read, the usable set built
//   FirstCall/cpu_features      cpu_features' GetX86Info() on the same machine (when the build found
//                               Debian's libcpu-features-dev), which reads CPUID on every call
//   Identify/native             cputype::identify(): every logical processor read, profile, topology
//   Identify/dump/<file>        cputype::load() of a recorded machine: the file read, then identified
//   Json/<file>                 cputype::write_json of that machine into a buffer
// Real time; the figures go into the closing note, never into tests.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "cpuinfo/api/cputype.h"
#include "cpuinfo/api/feature_state.h"

#ifdef CPUTYPE_HAVE_CPU_FEATURES
#include "bench/peer/peer_features.h"
#endif

namespace {

const std::string kMachines = CPUTYPE_BENCH_MACHINES;

void HasAfterFirstCall(benchmark::State& state) {
    benchmark::DoNotOptimize(cputype::has(cputype::Feature::avx2));  // the set is built here
    for (auto _ : state) {
        bool yes = cputype::has(cputype::Feature::avx2);
        benchmark::DoNotOptimize(yes);
    }
}
BENCHMARK(HasAfterFirstCall)->Name("Has/after_first_call");

void HasByName(benchmark::State& state) {
    for (auto _ : state) {
        bool yes = cputype::has("avx2");
        benchmark::DoNotOptimize(yes);
    }
}
BENCHMARK(HasByName)->Name("Has/by_name");

void FirstCallCputype(benchmark::State& state) {
    for (auto _ : state) {
        cputype::NativeFeatures features = cputype::ReadNativeFeatures();
        benchmark::DoNotOptimize(features);
    }
}
BENCHMARK(FirstCallCputype)->Name("FirstCall/cputype");

#ifdef CPUTYPE_HAVE_CPU_FEATURES
void FirstCallCpuFeatures(benchmark::State& state) {
    for (auto _ : state) {
        bool yes = peer::X86InfoSaysAvx2();
        benchmark::DoNotOptimize(yes);
    }
}
BENCHMARK(FirstCallCpuFeatures)->Name("FirstCall/cpu_features");
#endif

void IdentifyNative(benchmark::State& state) {
    cputype::Processor p;
    for (auto _ : state) benchmark::DoNotOptimize(cputype::identify(p));
}
BENCHMARK(IdentifyNative)->Name("Identify/native")->Unit(benchmark::kMicrosecond);

const char* const kDumps[] = {"pentium4-2.40.test", "amd-ryzen-7-7700x-8-core-processor.test",
                              "topology/Intel-RaptorLake-Corei7-1370P", "topology/AMD-19h-Zen4-2xEpyc-9654"};

void IdentifyDump(benchmark::State& state, const std::string& path) {
    cputype::Processor p;
    for (auto _ : state) benchmark::DoNotOptimize(cputype::load(path.c_str(), p));
}

void Json(benchmark::State& state, const std::string& path) {
    cputype::Processor p;
    cputype::load(path.c_str(), p);
    std::vector<char> buffer(cputype::write_json(p, nullptr, 0) + 1);
    for (auto _ : state) benchmark::DoNotOptimize(cputype::write_json(p, buffer.data(), buffer.size()));
}

const bool kRegistered = [] {
    for (const char* dump : kDumps) {
        benchmark::RegisterBenchmark((std::string("Identify/dump/") + dump).c_str(), IdentifyDump, kMachines + "/" + dump)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((std::string("Json/") + dump).c_str(), Json, kMachines + "/" + dump)
            ->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
