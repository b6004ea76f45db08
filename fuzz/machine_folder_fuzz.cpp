// libFuzzer: a machine given as a folder of one file per logical processor (pu0, pu1, ...), then the
// whole machine built from what loaded. The input is cut into 1-64 files (its first byte says how
// many), written into a folder of this process's own, and loaded as a machine.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "fuzz/loaded_machine_check.h"
#include "platform/machine_file.h"
#include "platform/simulated_machine.h"

namespace {

// A folder of this process's own, emptied of the previous input's files before each input.
const std::string& Folder() {
    static const std::string folder = [] {
        char name[] = "/tmp/machine-folder-fuzz-XXXXXX";
        if (!mkdtemp(name)) std::abort();
        return std::string(name);
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static size_t written = 0;
    if (size == 0) return 0;
    const std::string& folder = Folder();
    for (size_t k = 0; k < written; ++k) unlink((folder + "/pu" + std::to_string(k)).c_str());
    const size_t files = 1 + data[0] % 64;
    const size_t body = size - 1;
    for (size_t k = 0; k < files; ++k) {
        std::ofstream out(folder + "/pu" + std::to_string(k), std::ios::binary);
        const size_t from = body * k / files, to = body * (k + 1) / files;
        out.write(reinterpret_cast<const char*>(data + 1 + from), static_cast<std::streamsize>(to - from));
    }
    written = files;

    platform::SimulatedMachine machine;
    std::string error;
    if (!platform::LoadMachineFile(folder, machine, error)) return 0;
    CheckLoadedMachine<64>(machine);
    return 0;
}
