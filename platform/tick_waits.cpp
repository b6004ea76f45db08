#include "platform/tick_waits.h"

#include <typeinfo>

#include "platform/simulated_machine.h"

namespace platform {

namespace {

// The simulated machine itself (its class is final), not a machine that forwards to one: a type
// comparison, which needs no run-time cast support in the program.
SimulatedMachine* Simulated(Machine& machine) {
    return typeid(machine) == typeid(SimulatedMachine) ? static_cast<SimulatedMachine*>(&machine) : nullptr;
}

}  // namespace

void SpinUntilTicksPass(Machine& machine, uint32_t start, uint32_t ms) {
    if (SimulatedMachine* simulated = Simulated(machine)) return simulated->SpinUntilTicksPass(start, ms);
    while (static_cast<uint32_t>(machine.GetTickCount() - start) < ms) {
    }
}

void YieldUntilTicksPass(Machine& machine, uint32_t anchor, uint32_t ms) {
    if (SimulatedMachine* simulated = Simulated(machine)) return simulated->YieldUntilTicksPass(anchor, ms);
    while (static_cast<uint32_t>(machine.GetTickCount() - anchor) < ms) machine.SleepZero();
}

}  // namespace platform
