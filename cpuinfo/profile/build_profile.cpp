// The profile's entry points: checks that CPUID exists, then runs the steps in order.
#include "cpuinfo/profile/profile.h"

#include "cpuinfo/profile/cpuid_view.h"
#include "cpuinfo/profile/profile_steps.h"
#include "platform/machine.h"

namespace profile {

ProcessorProfile Profile(const cpuid::Snapshot* snapshots, size_t count, const ProfileInputs& inputs) {
    ProcessorProfile out;
    if (!snapshots || count == 0 || !snapshots[0].Present()) return out;  // no CPUID: nothing can be read
    out.hasCpuid = true;

    const CpuidView& cpuid = snapshots[0];
    Signature signature = ReadIdentity(cpuid, out);
    ReadFeatures(cpuid, out.features);
    ReadTopology(cpuid, signature, inputs.hostProcessors, out);
    ReadHypervisor(cpuid, out);
    signature.cores = out.cores;
    const bool ownSignature = SignatureIsTheMachines(cpuid, out);
    ReadNames(signature, inputs.classic, ownSignature, out);
    ReadImpliedGeneration(signature, ownSignature, out);
    ReadCaches(cpuid, signature, out);
    ReadAddressBits(cpuid, out);
    ReadTlbs(cpuid, signature, out);
    ReadXsave(cpuid, out);
    ReadStatedClocks(cpuid, out);
    ReadIsa(cpuid, out);
    return out;
}

void BuildProcessorProfile(platform::Machine& machine, const ClassicNaming& classic, ProcessorProfile& out) {
    const cpuid::Snapshot snapshot(machine);
    ProfileInputs inputs;
    inputs.hostProcessors = machine.GetSystemInfo().processorCount;
    inputs.classic = classic;
    out = Profile(&snapshot, 1, inputs);
}

void BuildProcessorProfile(const ClassicNaming& classic, ProcessorProfile& out) {
    BuildProcessorProfile(platform::NativeMachine(), classic, out);
}

bool SharedBeyondPackage(const ProcessorProfile& profile, const Cache& cache) {
    const int32_t package = profile.packageIds > profile.threads ? profile.packageIds : profile.threads;
    return package > 0 && cache.sharedBy > package;
}

const char* CacheKindName(CacheKind kind) {
    switch (kind) {
        case CacheKind::Data: return "data";
        case CacheKind::Instruction: return "instruction";
        case CacheKind::Unified: return "unified";
        case CacheKind::Trace: return "trace";
    }
    return "unified";
}

}  // namespace profile
