// libFuzzer: a whole detection and every query item on a machine whose registers come from the input, then
// the library interface's identification of the same machine and its JSON into a buffer of a size the
// input chooses.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "cpuinfo/api/cputype.h"
#include "cpuinfo/cpu_info.h"
#include "platform/simulated_machine.h"
#include "tests/support/random_machine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    testsupport::ByteSource source(data, size);
    platform::SimulatedMachine machine;
    testsupport::FillRandomMachine(source, machine);
    // Measuring the clock runs through half a second of simulated time: only inputs with this marker do
    // (methods 0-7; not 0, which short inputs read past their end), the rest skip it (9) so the fuzzer
    // spends its time on decoding and naming.
    const bool measure = source.Byte() == 'M';
    CCpuInfo cpu(machine, 0x100, measure ? source.Byte() % 8u : 9u);
    for (size_t i = 0; i < kInfoItemCount; ++i) {
        const InfoAction action = kInfoItems[i].action;
        if (!measure && (action == InfoAction::Remeasure || action == InfoAction::UpdateMultiplier)) continue;
        char buffer[65];
        cpu.GetInfo(kInfoItems[i].code, buffer);
        if (!std::memchr(buffer, '\0', sizeof buffer)) __builtin_trap();
    }

    static unsigned char workspace[16 * 1024];
    cputype::Processor processor;
    cputype::identify(machine, processor, workspace, sizeof workspace);
    char json[512];
    std::memset(json, 'x', sizeof json);
    const size_t room = source.Byte() * 2u;  // 0 to 510: the text is cut at every length
    const size_t length = cputype::write_json(processor, json, room);
    if (room > 0 && std::strlen(json) != (length < room ? length : room - 1)) __builtin_trap();
    if (room < sizeof json && json[room] != 'x') __builtin_trap();  // nothing past the buffer
    return 0;
}
