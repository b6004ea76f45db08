// The steps that build a profile, in the order Profile runs them. Each reads CPUID through
// the view and fills its part of the profile; later steps read what earlier ones found.
#pragma once

#include "cpuinfo/profile/cpuid_view.h"
#include "cpuinfo/profile/microarchitecture.h"
#include "cpuinfo/profile/profile.h"

namespace profile {

// Vendor, brand and display signature; returns the signature the later steps use (its brand points
// into out), with AMD's package type.
Signature ReadIdentity(const CpuidView& cpuid, ProcessorProfile& out);

// Whether the signature is the machine's own: no hypervisor runs, or this is Hyper-V's root partition
// (the operating system that runs it, which holds the CreatePartitions privilege, leaf 0x40000003 EBX
// bit 0) where CPUID passes the processor's signature through. A guest sees what its hypervisor
// presents. Needs the hypervisor step's results.
bool SignatureIsTheMachines(const CpuidView& cpuid, const ProcessorProfile& out);

// Microarchitecture, code name, process, socket and revision from the tables, for the signature with
// the cores the topology counted; the classic tables' names where their rows defer to them. The
// package rows apply only to the machine's own signature.
void ReadNames(const Signature& signature, const ClassicNaming& classic, bool ownSignature, ProcessorProfile& out);

// Under a hypervisor (the signature not the machine's own) or for an emulated processor: what the
// features imply where the presented model's generation never had some of them (see generations.h).
// Needs the names, the features and the hypervisor step's results.
void ReadImpliedGeneration(const Signature& signature, bool ownSignature, ProcessorProfile& out);

void ReadFeatures(const CpuidView& cpuid, FeatureSet& features);

// Threads, cores and threads per core of one package; packages from the host's processor count.
void ReadTopology(const CpuidView& cpuid, const Signature& signature, uint32_t hostProcessors,
                  ProcessorProfile& out);

// The caches from the deterministic cache leaves, else from the descriptor and extended cache leaves.
void ReadCaches(const CpuidView& cpuid, const Signature& signature, ProcessorProfile& out);

// Address sizes (leaf 0x80000008), TLBs (leaves 0x18, 0x80000005/6/19, 2) and XSAVE state (leaf 0xD).
void ReadAddressBits(const CpuidView& cpuid, ProcessorProfile& out);
void ReadTlbs(const CpuidView& cpuid, const Signature& signature, ProcessorProfile& out);
void ReadXsave(const CpuidView& cpuid, ProcessorProfile& out);

// One sub-leaf of leaf 4 or 0x8000001D: level, kind, size, ways, line and, in sharedBy, the field that
// bounds the logical processors sharing it. False when the sub-leaf ends the list.
bool DecodeDeterministic(const platform::CpuidRegs& regs, Cache& cache);

// Leaf 0x16 base, maximum and bus clocks, and the leaf 0x15 nominal counter rate.
void ReadStatedClocks(const CpuidView& cpuid, ProcessorProfile& out);

// The hypervisor flag of leaf 1, the signatures of the hypervisor ranges and what the named
// hypervisor's leaves state; an emulator's signature or brand marks the processor emulated. Needs the
// identity step's brand.
void ReadHypervisor(const CpuidView& cpuid, ProcessorProfile& out);

// The register state the operating system enabled: XCR0 through the machine when it can be read, else,
// for a dump, the components leaf 0xD says the processor supports.
EnabledState ReadEnabledState(const CpuidView& cpuid);

// The register state the operating system enabled, the x86-64 level and the compilers' best targets,
// from the features and identity read before.
void ReadIsa(const CpuidView& cpuid, ProcessorProfile& out);

// "0.13" -> "130 nm", "0.50/0.35" -> "500/350 nm"; false (and target untouched) for other text.
bool MicrometresToNanometres(const char* micrometres, char* target, size_t size);

}  // namespace profile
