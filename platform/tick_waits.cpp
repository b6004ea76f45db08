#include "platform/tick_waits.h"

#include "platform/simulated_machine.h"

namespace platform {

void SpinUntilTicksPass(Machine& machine, uint32_t start, uint32_t ms) {
    if (auto* simulated = dynamic_cast<SimulatedMachine*>(&machine)) return simulated->SpinUntilTicksPass(start, ms);
    while (static_cast<uint32_t>(machine.GetTickCount() - start) < ms) {
    }
}

void YieldUntilTicksPass(Machine& machine, uint32_t anchor, uint32_t ms) {
    if (auto* simulated = dynamic_cast<SimulatedMachine*>(&machine)) return simulated->YieldUntilTicksPass(anchor, ms);
    while (static_cast<uint32_t>(machine.GetTickCount() - anchor) < ms) machine.SleepZero();
}

}  // namespace platform
