// Registers as text: the characters of the vendor, brand, hypervisor and Transmeta strings are the bytes
// of CPUID registers, lowest byte first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/machine.h"

namespace cpuid {

// The four characters a register holds, lowest byte first (not terminated).
inline void RegisterChars(uint32_t value, char* target) {
#if (defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__) || defined(_M_IX86) || defined(_M_X64)
    std::memcpy(target, &value, 4);  // the lowest byte first is the memory order
#else
    for (int i = 0; i < 4; ++i) target[i] = static_cast<char>((value >> (8 * i)) & 0xFFu);
#endif
}

// One register of a leaf by index: 0 EAX, 1 EBX, 2 ECX, 3 EDX.
inline uint32_t RegisterOf(const platform::CpuidRegs& regs, uint8_t index) {
    switch (index & 3u) {
        case 0: return regs.eax;
        case 1: return regs.ebx;
        case 2: return regs.ecx;
        default: return regs.edx;
    }
}

}  // namespace cpuid
