// The machine-wide facts the topology needs, from the profile of the first logical processor, and the
// whole machine in one call.
#include "cpuinfo/cpuid/vendor.h"
#include "cpuinfo/topology/topology.h"

namespace topology {

MachineFacts FactsFromProfile(const profile::ProcessorProfile& profile) {
    MachineFacts facts;
    const Vendor vendor = cpuid::MakerOf(profile.vendorString, profile.brand);
    facts.maker = vendor == Vendor::Intel                                        ? Maker::Intel
                  : vendor == Vendor::Amd || vendor == Vendor::Hygon ? Maker::Amd
                                                                                       : Maker::Other;
    facts.family = profile.family;
    facts.model = profile.model;
    facts.microarchitecture = profile.microarchitecture;
    // The cache leaves give every cache its sharing field; caches without one come from the older leaves.
    for (size_t i = 0; i < profile.cacheCount; ++i) {
        if (profile.caches[i].sharedBy == profile::kUnknown) {
            facts.legacyCaches = profile.caches;
            facts.legacyCacheCount = profile.cacheCount;
        }
    }
    return facts;
}

CaptureResult IdentifyMachine(platform::Machine& machine, const profile::ProcessorProfile& first,
                              const MachineStorage& storage, Topology& out) {
    const CaptureResult capture = CaptureProcessors(machine, storage);
    // Storage for fewer processors than the machine has: the processors read are not the machine, so
    // the counts come from the first one's leaves (one package), never from a part counted as the whole.
    const bool partial = capture.stored < capture.enumerated;
    BuildTopology(FactsFromProfile(first), storage, partial && capture.stored > 1 ? 1 : capture.stored, out);
    if (partial) out.wholeMachine = false;
    return capture;
}

}  // namespace topology
