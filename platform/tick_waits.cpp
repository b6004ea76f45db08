/*
 * Tries the registered one-step wait first, and reads the tick count itself when none is set or it
 * declines.
 */
#include "platform/tick_waits.h"

namespace platform {

OneStepTickWait gOneStepTickWait = nullptr;

void SpinUntilTicksPass(Machine& machine, uint32_t start, uint32_t ms) {
    if (gOneStepTickWait && gOneStepTickWait(machine, true, start, ms)) return;
    // The unsigned difference stays correct when the tick count wraps past 2^32.
    while (static_cast<uint32_t>(machine.GetTickCount() - start) < ms) {
    }
}

void YieldUntilTicksPass(Machine& machine, uint32_t anchor, uint32_t ms) {
    if (gOneStepTickWait && gOneStepTickWait(machine, false, anchor, ms)) return;
    while (static_cast<uint32_t>(machine.GetTickCount() - anchor) < ms) machine.SleepZero();
}

}  // namespace platform
