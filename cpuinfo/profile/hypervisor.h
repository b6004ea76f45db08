// Hypervisors by the signature of the first leaf of their range (0x40000000, 0x40000100, ...).
#pragma once

#include <cstdint>

#include "platform/machine.h"

namespace profile {

// The programming interface a hypervisor's leaves follow.
enum class HypervisorInterface : uint8_t { Other, Kvm, HyperV, Xen, Vmware };

// What runs the guest.
enum class HypervisorRole : uint8_t {
    Native,    // a hypervisor on the processor's own silicon, with its own interface
    Presents,  // such a hypervisor presenting another one's interface (its own range may follow)
    Emulator,  // an emulator: the x86 processor the guest sees is software
};

struct HypervisorId {
    char key[13];  // the signature: the twelve characters of EBX, ECX, EDX
    const char* name;
    HypervisorInterface api;  // whose leaf layout its range follows
    HypervisorRole role;
};

// The hypervisor whose signature the registers hold, or null for an unknown one.
const HypervisorId* FindHypervisor(const platform::CpuidRegs& rangeBase);

}  // namespace profile
