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

}  // namespace platform
