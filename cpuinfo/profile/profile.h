// The processor profile: what CPUID says about any x86 processor of any year - identity (vendor, brand,
// signature, microarchitecture, code name, process), topology, caches, instruction-set features, the
// clocks the processor states and the hypervisor it runs under. It lives beside the CCpuInfo record and
// leaves it alone. It is a function of CPUID snapshots (and of the two facts below that CPUID does not
// give); it keeps everything in fixed-size storage and allocates nothing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "cpuinfo/cpuid/cache_leaves.h"
#include "cpuinfo/profile/compiler_targets.h"
#include "cpuinfo/profile/features.h"
#include "cpuinfo/profile/isa_level.h"

namespace platform {
class Machine;
}
namespace cpuid {
class Snapshot;
}

namespace profile {

// Marks a number the processor does not state.
constexpr int32_t kUnknown = -1;

using CacheKind = cpuid::CacheKind;

struct Cache {
    uint8_t level = 0;
    CacheKind kind = CacheKind::Unified;
    uint32_t sizeKib = 0;         // 0: unknown (an impossible geometry); a trace cache: thousands of micro-ops
    int32_t ways = kUnknown;      // a fully associative cache counts one way per line
    int32_t lineBytes = kUnknown;
    int32_t sharedBy = kUnknown;  // logical processors sharing it (at most, where CPUID gives a bound)
};

constexpr size_t kMaxCaches = 8;

// Address sizes in bits.
struct AddressBits {
    int32_t physical = kUnknown;
    int32_t linear = kUnknown;
    int32_t guestPhysical = kUnknown;  // the nested-paging guest's limit, where the processor states one
};

using TlbKind = cpuid::TlbKind;

// The page sizes a TLB holds, as bits.
using cpuid::kPages1G;
using cpuid::kPages2M;
using cpuid::kPages4K;
using cpuid::kPages4M;

struct Tlb {
    uint8_t level = 0;
    TlbKind kind = TlbKind::Data;
    uint8_t pages = 0;
    int32_t entries = kUnknown;
    int32_t ways = kUnknown;  // a fully associative TLB counts one way per entry
};

constexpr size_t kMaxTlbs = 16;

// One XSAVE state component the processor supports.
struct XsaveComponent {
    uint8_t index = 0;        // its bit in the component masks
    bool supervisor = false;  // saved only by XSAVES (an IA32_XSS component)
    uint32_t bytes = 0;
    int32_t offset = kUnknown;  // in the standard (non-compacted) area; unknown for supervisor components
};

constexpr size_t kMaxXsaveComponents = 24;

struct Xsave {
    bool present = false;       // the processor has XSAVE and reports leaf 0xD
    uint32_t maxBytes = 0;      // the largest standard save area, every user component included
    XsaveComponent components[kMaxXsaveComponents];
    size_t componentCount = 0;
};

constexpr size_t kMaxHypervisorFeatures = 96;

// What a hypervisor's own leaves state.
struct HypervisorLeaves {
    char signature[13] = "";  // the printable characters of leaf 0x40000000's twelve
    char version[24] = "";    // "10.0.20348" (Hyper-V), "4.17" (Xen); empty where its leaves state none
    // The features it offers the guest: KVM's paravirtual features, Hyper-V's enlightenments, Xen's HVM
    // features, by the leaf table's names (Linux's, for KVM). Each name once.
    const char* features[kMaxHypervisorFeatures] = {};
    size_t featureCount = 0;
    uint32_t tscKhz = 0;  // leaf 0x40000010: the time-stamp counter and local APIC bus rates; 0 when not stated
    uint32_t busKhz = 0;
};

struct ProcessorProfile {
    bool hasCpuid = false;

    // Identity.
    char vendorString[13] = "";       // the twelve characters of leaf 0
    char vendor[32] = "";             // the maker's name ("Intel", "AMD", "VIA", "National Semiconductor", ...)
    char brand[49] = "";              // the brand string without its padding
    int32_t family = kUnknown;        // display family, model and stepping
    int32_t model = kUnknown;
    int32_t stepping = kUnknown;
    char microarchitecture[40] = "";
    char codeName[48] = "";           // empty when no public code name is known
    char process[24] = "";
    char socket[40] = "";             // the socket or package ("LGA1700", "Socket AM5", "BGA1744"); empty when unknown
    char revision[24] = "";           // the silicon revision ("C0", "ZP-B1"); empty when unknown

    // Topology. Cores and threads count one package; packages come from the operating system's
    // processor count and are unknown when that does not divide evenly.
    int32_t packages = kUnknown;
    int32_t cores = kUnknown;
    int32_t threads = kUnknown;
    int32_t threadsPerCore = kUnknown;
    // The identifiers a package reserves for its logical processors (leaf 1, the package level of leaf
    // 0xB or 0x1F, AMD's leaf 0x80000008): no cache is shared by more.
    int32_t packageIds = kUnknown;
    bool hybrid = false;  // cores of more than one kind: one processor's CPUID cannot count them

    Cache caches[kMaxCaches];
    size_t cacheCount = 0;

    AddressBits addressBits;
    Tlb tlbs[kMaxTlbs];
    size_t tlbCount = 0;
    Xsave xsave;

    FeatureSet features;

    // Clocks the processor states (leaf 0x16) and the nominal time-stamp counter rate (leaf 0x15).
    int32_t baseMhz = kUnknown;
    int32_t maxMhz = kUnknown;
    int32_t busMhz = kUnknown;
    double counterMhz = -1.0;

    // Hypervisor: present when leaf 1 says so; its name from the signature of leaf 0x40000000 (or of a
    // later range, where a hypervisor first presents another's interface); empty when unknown.
    bool underHypervisor = false;
    char hypervisor[24] = "";
    HypervisorLeaves hypervisorLeaves;

    // An emulated x86 processor (an emulator's signature, or the brand of the x86 emulation layers on
    // other architectures): the model tables name no silicon, so microarchitecture, code name and process
    // stay empty and the presented and implied generations describe what is emulated. The emulator's
    // name, where the signature gives it.
    bool emulated = false;
    char emulator[32] = "";

    // A guest whose presented model's generation lacks features the processor reports, and every
    // emulated processor: the names the model number gives (presented) and the newest generation of its
    // line whose defining features it reports (implied, "or later"), with the reported features that
    // generation has and the presented one never had (evidence). Under a hypervisor the implied names
    // replace the presented ones in microarchitecture and code name, and the process is unknown.
    bool presentedKnown = false;
    char presentedMicroarchitecture[40] = "";
    char presentedCodeName[48] = "";
    const char* impliedMicroarchitecture = nullptr;  // null: no generation implied
    const char* impliedCodeName = nullptr;           // "" when the generation has none
    FeatureSet evidence;

    // Which build runs here: the x86-64 level, what the next level lacks, the register state the
    // operating system enabled (and where that came from), and each compiler's best -march target
    // (null without long mode), indexed by Compiler.
    IsaAnswer isa;
    EnabledState enabledState;
    const CompilerTarget* march[kCompilerCount] = {};
};

// What the classic naming tables found for this processor (the record's code name, process, socket and
// revision texts), used for the processors those tables were written for.
struct ClassicNaming {
    const char* codeName = "";
    const char* process = "";  // micrometres, as the classic tables write it ("0.13")
    const char* socket = "";
    const char* revision = "";
};

// What the profile takes besides CPUID.
struct ProfileInputs {
    uint32_t hostProcessors = 0;  // logical processors the operating system reports; 0 when unknown
    ClassicNaming classic;
};

// The profile of the processor that the snapshots describe, one snapshot per logical processor (count
// of them; today the first one is read). Reads CPUID only through the snapshots.
ProcessorProfile Profile(const cpuid::Snapshot* snapshots, size_t count, const ProfileInputs& inputs);

// The profile of the processor the machine describes: a snapshot of the processor the calling thread
// runs on, and the host's processor count from the same machine.
void BuildProcessorProfile(platform::Machine& machine, const ClassicNaming& classic, ProcessorProfile& out);

// The same for this computer (the native machine).
void BuildProcessorProfile(const ClassicNaming& classic, ProcessorProfile& out);

// True when the cache states more logical processors sharing it than its package can have: a geometry
// a hypervisor made up.
bool SharedBeyondPackage(const ProcessorProfile& profile, const Cache& cache);

// "data", "instruction", "unified", "trace".
const char* CacheKindName(CacheKind kind);

// "instruction", "data", "load only", "store only", "unified".
const char* TlbKindName(TlbKind kind);

}  // namespace profile
