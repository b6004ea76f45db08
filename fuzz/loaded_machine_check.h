// What every machine the loader accepts must satisfy, for the loader's fuzzers: leaf 0 is there (unless
// the machine has no CPUID at all), and its whole machine - built in storage for up to Capacity logical
// processors - has counts that hold together. A breach stops the fuzzer.
#pragma once

#include <memory>

#include "cpuinfo/profile/profile.h"
#include "cpuinfo/topology/topology.h"
#include "platform/simulated_machine.h"

template <size_t Capacity>
void CheckLoadedMachine(platform::SimulatedMachine& machine) {
    static auto storage = std::make_unique<topology::FixedMachineStorage<Capacity>>();
    if (machine.Facts().cpuid && !machine.HasLeaf(0, 0)) __builtin_trap();
    profile::ProcessorProfile first;
    profile::BuildProcessorProfile(machine, profile::ClassicNaming{}, first);
    topology::Topology t;
    const topology::CaptureResult capture = topology::IdentifyMachine(machine, first, storage->View(), t);
    if (t.identified > t.processors || t.processors != capture.stored) __builtin_trap();
}
