// The profile's step that answers which builds run here. The level and the targets are pure functions
// of the features and the enabled state; this step only gathers that state: XCR0 through the machine
// when it can be read, else, for a dump, the components leaf 0xD says the processor supports.
#include <initializer_list>

#include "cpuinfo/profile/compiler_targets.h"
#include "cpuinfo/profile/cpuid_view.h"
#include "cpuinfo/profile/isa_level.h"
#include "cpuinfo/profile/profile_steps.h"
#include "cpuinfo/cpuid/vendor.h"

namespace profile {

namespace {

constexpr uint32_t kOsxsaveBit = 27;  // leaf 1 ECX

}  // namespace

EnabledState ReadEnabledState(const CpuidView& cpuid) {
    EnabledState state;
    state.osxsave = ((cpuid.Leaf(1).ecx >> kOsxsaveBit) & 1u) != 0;
    // Without OSXSAVE the operating system has enabled no XSAVE state, and XGETBV would fault.
    if (!state.osxsave) return state;
    uint64_t xcr0 = 0;
    if (cpuid.Xgetbv(0, xcr0)) {
        state.xcr0 = xcr0;
        state.source = StateSource::Xgetbv;
        return state;
    }
    const platform::CpuidRegs components = cpuid.Leaf(0xD, 0);
    state.xcr0 = (static_cast<uint64_t>(components.edx) << 32) | components.eax;
    if (state.xcr0 != 0) state.source = StateSource::Supported;
    return state;
}

void ReadIsa(const CpuidView& cpuid, ProcessorProfile& out) {
    out.enabledState = ReadEnabledState(cpuid);
    out.isa = ComputeIsaLevel(out.features, out.enabledState);
    const TargetProcessor processor{cpuid::MakerOf(out.vendorString, out.brand), out.microarchitecture, out.codeName,
                                    out.underHypervisor};
    const NamedTargets named = TargetsNamedAfter(processor);
    for (Compiler compiler : {Compiler::Gcc, Compiler::Clang})
        out.march[static_cast<size_t>(compiler)] =
            BestCompilerTarget(compiler, out.features, out.enabledState, processor, named);
}

}  // namespace profile
