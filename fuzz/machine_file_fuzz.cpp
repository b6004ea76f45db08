// libFuzzer: the machine-file loader on arbitrary text (up to megabytes: every line kind must load in
// linear time), then a detection on whatever it loaded, and the whole machine of every processor block.
#include <cstddef>
#include <cstdint>
#include <string>

#include "cpuinfo/cpu_info.h"
#include "fuzz/loaded_machine_check.h"
#include "platform/machine_file.h"
#include "platform/simulated_machine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::SimulatedMachine machine;
    std::string error;
    if (!platform::ParseMachineText(std::string(reinterpret_cast<const char*>(data), size), "fuzz", machine, error))
        return 0;
    CCpuInfo cpu(machine, 0x100, 9);
    char buffer[65];
    cpu.GetInfo(INFO_PROCESSOR_NAME, buffer);
    // The file's processors as one machine.
    CheckLoadedMachine<256>(machine);
    return 0;
}
