// libFuzzer: the machine-file loader on arbitrary text (up to megabytes: every line kind must load in
// linear time), then a detection on whatever it loaded, and the whole machine of every processor block.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "cpuinfo/cpu_info.h"
#include "cpuinfo/profile/profile.h"
#include "cpuinfo/topology/topology.h"
#include "platform/machine_file.h"
#include "platform/simulated_machine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::SimulatedMachine machine;
    std::string error;
    if (!platform::ParseMachineText(std::string(reinterpret_cast<const char*>(data), size), "fuzz", machine, error))
        return 0;
    // A file that loads describes a processor: leaf 0 is there, unless the machine has no CPUID at all.
    if (machine.Facts().cpuid && !machine.HasLeaf(0, 0)) __builtin_trap();
    CCpuInfo cpu(machine, 0x100, 9);
    char buffer[65];
    cpu.GetInfo(INFO_PROCESSOR_NAME, buffer);
    // The file's processors as one machine: the counts must hold together whatever the blocks say.
    static auto storage = std::make_unique<topology::FixedMachineStorage<256>>();
    profile::ProcessorProfile first;
    profile::BuildProcessorProfile(machine, profile::ClassicNaming{}, first);
    topology::Topology t;
    const topology::CaptureResult capture = topology::IdentifyMachine(machine, first, storage->View(), t);
    if (t.identified > t.processors || t.processors != capture.stored) __builtin_trap();
    return 0;
}
