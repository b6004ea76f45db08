// Whole-machine identification: every logical processor read (the thread pinned to each in turn) and the
// topology built. On simulated machines of 2 to 4,096 logical processors the cost per processor must
// stay flat (counter per_processor); natively, the total time is set against the CPUID instructions
// executed times the cost of one, measured in the same run (CPUID traps to the hypervisor on a virtual
// machine). The memory a machine needs is printed per size (counter storage_kib).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "cpuinfo/profile/profile.h"
#include "cpuinfo/topology/topology.h"
#include "platform/forwarding_machine.h"
#include "platform/machine.h"
#include "platform/simulated_machine.h"

namespace {

using platform::CpuidRegs;

// A hybrid server-like machine: packages of 16 performance cores with two threads each and 16 efficiency
// cores in clusters of four, leaf 0x1F with a die level, leaf 4 with four caches, leaf 0x1A.
void BuildMachine(size_t processors, platform::SimulatedMachine& machine) {
    constexpr uint32_t kPerPackage = 48;  // 32 performance threads, 16 efficiency
    for (size_t index = 0; index < processors; ++index) {
        platform::ProcessorLeaves& leaves = machine.Processor(index);
        const uint32_t package = static_cast<uint32_t>(index / kPerPackage);
        const uint32_t inPackage = static_cast<uint32_t>(index % kPerPackage);
        const bool performance = inPackage < 32;
        const uint32_t id = (package << 7) | (performance ? inPackage : 32 + 2 * (inPackage - 32));
        leaves.SetLeaf(0, 0, CpuidRegs{0x1F, 0x756E6547, 0x6C65746E, 0x49656E69});
        leaves.SetLeaf(1, 0, CpuidRegs{0x90672, (id & 0xFFu) << 24 | 0x800, 0x7FFAFBFF, 0xBFEBFBFF});
        leaves.SetLeaf(7, 0, CpuidRegs{0, 0, 0, 1u << 15});
        leaves.SetLeaf(4, 0, CpuidRegs{performance ? 0xFC004121u : 0xFC000121u, 0x02C0003F, 0x3F, 0});
        leaves.SetLeaf(4, 1, CpuidRegs{performance ? 0xFC004122u : 0xFC000122u, 0x01C0003F, 0x3F, 0});
        leaves.SetLeaf(4, 2, CpuidRegs{performance ? 0xFC004143u : 0xFC01C143u, 0x0240003F, 0x7FF, 0});
        leaves.SetLeaf(4, 3, CpuidRegs{0xFC1FC163u, 0x02C0003F, 0x9FFF, 4});
        leaves.SetLeaf(0x1A, 0, CpuidRegs{performance ? 0x40000001u : 0x20000001u, 0, 0, 0});
        leaves.SetLeaf(0xB, 0, CpuidRegs{1, performance ? 2u : 1u, 0x100, id});
        leaves.SetLeaf(0xB, 1, CpuidRegs{7, kPerPackage, 0x201, id});
        leaves.SetLeaf(0x1F, 0, CpuidRegs{1, performance ? 2u : 1u, 0x100, id});
        leaves.SetLeaf(0x1F, 1, CpuidRegs{6, kPerPackage, 0x201, id});
        leaves.SetLeaf(0x1F, 2, CpuidRegs{7, kPerPackage, 0x502, id});
        leaves.SetLeaf(0x80000000u, 0, CpuidRegs{0x80000008u, 0, 0, 0});
    }
}

// Storage for count processors on the heap (the bench may allocate; the library does not).
struct Storage {
    explicit Storage(size_t count)
        : leaves(count), ids(count), rows(count), slots(topology::SlotsFor(count)),
          view{leaves.data(), ids.data(), rows.data(), slots.data(), count} {}
    std::vector<topology::ProcessorLeaves> leaves;
    std::vector<platform::LogicalProcessorId> ids;
    std::vector<topology::LogicalProcessorRow> rows;
    std::vector<topology::TopologySlot> slots;
    topology::MachineStorage view;
    size_t Bytes() const {
        return leaves.size() * sizeof leaves[0] + ids.size() * sizeof ids[0] + rows.size() * sizeof rows[0] +
               slots.size() * sizeof slots[0];
    }
};

// The time per logical processor of one run.
void CountPerProcessor(benchmark::State& state, size_t processors) {
    state.counters["per_processor"] = benchmark::Counter(
        static_cast<double>(processors), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// A simulated machine of `processors` logical processors with its storage and its first processor's profile.
struct Simulated {
    explicit Simulated(size_t processors) : storage(processors) {
        BuildMachine(processors, machine);
        profile::BuildProcessorProfile(machine, profile::ClassicNaming{}, first);
    }
    platform::SimulatedMachine machine;
    Storage storage;
    profile::ProcessorProfile first;
};

void SimulatedWholeMachine(benchmark::State& state) {
    const size_t processors = static_cast<size_t>(state.range(0));
    Simulated simulated(processors);
    topology::Topology result;
    for (auto _ : state) {
        profile::ProcessorProfile first;
        profile::BuildProcessorProfile(simulated.machine, profile::ClassicNaming{}, first);
        topology::IdentifyMachine(simulated.machine, first, simulated.storage.view, result);
        benchmark::DoNotOptimize(result);
    }
    if (result.threads != static_cast<int32_t>(processors)) state.SkipWithError("not every processor counted");
    CountPerProcessor(state, processors);
    state.counters["storage_kib"] = static_cast<double>(simulated.storage.Bytes()) / 1024.0;
    state.counters["topology_kib"] = static_cast<double>(sizeof result) / 1024.0;
}
BENCHMARK(SimulatedWholeMachine)->Arg(2)->Arg(64)->Arg(256)->Arg(1024)->Arg(4096)->Unit(benchmark::kMicrosecond);

// The builder alone, on leaves already read.
void BuildOnly(benchmark::State& state) {
    const size_t processors = static_cast<size_t>(state.range(0));
    Simulated simulated(processors);
    topology::Topology result;
    const topology::CaptureResult capture = topology::IdentifyMachine(simulated.machine, simulated.first, simulated.storage.view, result);
    const topology::MachineFacts facts = topology::FactsFromProfile(simulated.first);
    for (auto _ : state) {
        topology::BuildTopology(facts, simulated.storage.view, capture.stored, result);
        benchmark::DoNotOptimize(result);
    }
    CountPerProcessor(state, processors);
}
BENCHMARK(BuildOnly)->Arg(2)->Arg(64)->Arg(256)->Arg(1024)->Arg(4096)->Unit(benchmark::kMicrosecond);

// The native machine with its CPUID instructions counted.
class CountingMachine final : public platform::ForwardingMachine {
public:
    using ForwardingMachine::ForwardingMachine;
    size_t cpuids = 0;
    CpuidRegs Cpuid(uint32_t leaf, uint32_t subleaf) override {
        ++cpuids;
        return ForwardingMachine::Cpuid(leaf, subleaf);
    }
};

// One CPUID instruction on this machine, in nanoseconds (leaf 1, the one every identification asks).
double OneCpuidNanoseconds() {
    platform::Machine& native = platform::NativeMachine();
    constexpr int kCalls = 20000;
    const auto start = std::chrono::steady_clock::now();
    uint32_t sink = 0;
    for (int i = 0; i < kCalls; ++i) sink += native.Cpuid(1, 0).ebx;
    benchmark::DoNotOptimize(sink);
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / kCalls;
}

void NativeWholeMachine(benchmark::State& state) {
    CountingMachine machine(platform::NativeMachine());
    const size_t processors = std::max<size_t>(1, machine.EnumerateProcessors(nullptr, 0));
    Storage storage(processors);
    topology::Topology result;
    size_t cpuidsPerRun = 0;
    for (auto _ : state) {
        machine.cpuids = 0;
        profile::ProcessorProfile first;
        profile::BuildProcessorProfile(machine, profile::ClassicNaming{}, first);
        topology::IdentifyMachine(machine, first, storage.view, result);
        cpuidsPerRun = machine.cpuids;
        benchmark::DoNotOptimize(result);
    }
    const double cpuidNs = OneCpuidNanoseconds();
    state.counters["processors"] = static_cast<double>(processors);
    state.counters["cpuid_per_run"] = static_cast<double>(cpuidsPerRun);
    state.counters["cpuid_ns"] = cpuidNs;
    state.counters["cpuid_total_us"] = static_cast<double>(cpuidsPerRun) * cpuidNs / 1000.0;
}
BENCHMARK(NativeWholeMachine)->Unit(benchmark::kMicrosecond);

// The capture alone natively (pinning included), for the share of the pins.
void NativeCaptureOnly(benchmark::State& state) {
    CountingMachine machine(platform::NativeMachine());
    const size_t processors = std::max<size_t>(1, machine.EnumerateProcessors(nullptr, 0));
    Storage storage(processors);
    size_t cpuidsPerRun = 0;
    for (auto _ : state) {
        machine.cpuids = 0;
        benchmark::DoNotOptimize(topology::CaptureProcessors(machine, storage.view));
        cpuidsPerRun = machine.cpuids;
    }
    state.counters["cpuid_per_run"] = static_cast<double>(cpuidsPerRun);
}
BENCHMARK(NativeCaptureOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
