// The two waits of a clock measurement, on any machine: the tick count read back to back until it is
// `ms` past `start` (busy, so that the processor runs at full clock), and the tick count read with the
// time slice given up after each read short of `ms` past `anchor`. A simulated machine takes each wait
// in one step, ending it where and when the reads would (a second's warm-up would otherwise be
// thousands of calls on every replayed machine).
#pragma once

#include <cstdint>

#include "platform/machine.h"

namespace platform {

void SpinUntilTicksPass(Machine& machine, uint32_t start, uint32_t ms);
void YieldUntilTicksPass(Machine& machine, uint32_t anchor, uint32_t ms);

// Takes a wait in one step where the machine can (true), or leaves it to the reads (false). Set before
// main by the simulated machine's own file where a program has it; null in a program that only runs
// natively, which so carries no code of the simulated machine.
using OneStepTickWait = bool (*)(Machine& machine, bool busy, uint32_t from, uint32_t ms);
extern OneStepTickWait gOneStepTickWait;

}  // namespace platform
