// A deterministic machine built in code or loaded from a machine file: given CPUID leaves, given
// model-specific registers, given host facts, and one simulated clock.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "cpuinfo/api/export.h"
#include "platform/machine.h"

namespace platform {

// Facts about the host that a machine file gives with SET lines; the defaults are a single-processor
// 32-bit NT system with CPUID and a 1000 MHz time-stamp counter.
struct HostFacts {
    uint32_t processors = 1;
    uint16_t architecture = 0;
    uint32_t processorType = 586;
    uint16_t processorLevel = 0;
    bool nt = true;
    bool wow64 = false;
    bool cpuid = true;                          // the identification flag can be toggled
    double tscMhz = 1000.0;                     // rate of the simulated time-stamp counter
    bool tscMhzGiven = false;                   // a machine file set tscMhz: it records the real clock
    uint32_t tickStart = 0;                     // first value of the millisecond counters
    std::optional<std::string> dualWaitTime;    // the ini value CqDualWaitTime; none: no ini file
    std::optional<uint64_t> xcr0;               // what XGETBV reads; none: not recorded
    bool processorsGiven = false;               // a machine file set processors (the system's count)
    uint32_t groupSize = 64;                    // logical processors per processor group (1 to 64; set in code)
};

// Failures a test can make the simulated host show, each in one operating-system call.
struct InjectedFaults {
    bool affinityRefused = false;  // every affinity call is refused (returns 0, changes nothing)
    bool iniUnreadable = false;    // the ini file exists but cannot be read: the lookup gives the default
    std::set<size_t> refusedPins;  // logical processors (by index) that refuse to have a thread pinned
};

// The CPUID leaves of one logical processor. A leaf given twice keeps its first value; a leaf not given
// reads as zeros.
class CPUTYPE_API ProcessorLeaves {
public:
    // A leaf and sub-leaf with its registers.
    using Leaf = std::pair<std::pair<uint32_t, uint32_t>, CpuidRegs>;

    void SetLeaf(uint32_t leaf, uint32_t subleaf, const CpuidRegs& regs);
    // Overwrites a leaf whether or not it was given before.
    void ReplaceLeaf(uint32_t leaf, uint32_t subleaf, const CpuidRegs& regs);
    // Many leaves at once, as SetLeaf of each in the order given would store them (a leaf given twice,
    // or given before, keeps its first value), in time n log n whatever their order. Empties added.
    void SetLeaves(std::vector<Leaf>& added);
    bool HasLeaf(uint32_t leaf, uint32_t subleaf) const;
    CpuidRegs Cpuid(uint32_t leaf, uint32_t subleaf) const;
    // Every leaf given, ordered by leaf and then sub-leaf.
    const std::vector<Leaf>& Leaves() const { return leaves_; }

private:
    // Sub-leaf 0 of the first kFastLeaves leaves of each range, the ones a detection asks for, are
    // copied into fixed arrays so that a detection finds them without searching the map (and a
    // leaf the machine lacks reads as zeros there too). Null when the leaf is not in those ranges.
    static constexpr uint32_t kFastLeaves = 32;
    static constexpr uint32_t kFastRangeBases[] = {0x00000000u, 0x80000000u, 0x80860000u, 0xC0000000u};
    static constexpr size_t kFastRanges = sizeof kFastRangeBases / sizeof kFastRangeBases[0];
    static size_t FastIndex(uint32_t leaf, uint32_t subleaf);
    // Where the leaf stands in leaves_, or where it would be inserted.
    std::vector<Leaf>::const_iterator Find(uint32_t leaf, uint32_t subleaf) const;
    // Stores regs, or keeps the leaf's first value unless replace.
    void Store(uint32_t leaf, uint32_t subleaf, const CpuidRegs& regs, bool replace);

    // Sorted by key: one block of memory that a dump fills in its own (mostly ascending) order, where a
    // tree costs an allocation per leaf.
    std::vector<Leaf> leaves_;
    CpuidRegs fastLeaves_[kFastRanges * kFastLeaves] = {};
};

class CPUTYPE_API SimulatedMachine final : public Machine {
public:
    // The executable path the simulated host reports; its ini file is the same path ending in ".ini".
    static constexpr const char* kExecutablePath = "C:\\Program Files\\cputype\\cputype.exe";

    SimulatedMachine() : processors_(1) {}

    // Building the machine. A leaf or register given twice keeps its first value. The leaf calls
    // without a processor build logical processor 0.
    void SetLeaf(uint32_t leaf, uint32_t subleaf, const CpuidRegs& regs) { processors_[0].SetLeaf(leaf, subleaf, regs); }
    void SetLeaf(uint32_t leaf, const CpuidRegs& regs) { SetLeaf(leaf, 0, regs); }
    // Overwrites a leaf whether or not it was given before.
    void ReplaceLeaf(uint32_t leaf, uint32_t subleaf, const CpuidRegs& regs) {
        processors_[0].ReplaceLeaf(leaf, subleaf, regs);
    }
    void SetMsr(uint32_t index, uint64_t value);
    bool HasLeaf(uint32_t leaf, uint32_t subleaf) const { return processors_[0].HasLeaf(leaf, subleaf); }
    bool HasMsr(uint32_t index) const;
    HostFacts& Facts() { return facts_; }
    const HostFacts& Facts() const { return facts_; }
    InjectedFaults& Faults() { return faults_; }
    const std::vector<ProcessorLeaves::Leaf>& Leaves() const { return processors_[0].Leaves(); }
    const std::map<uint32_t, uint64_t>& Msrs() const { return msrs_; }

    // Logical processors. A machine describes one or more, each with its own leaves; the thread runs on
    // one of them at a time, and CPUID answers for that one. A machine of one logical processor answers
    // from its leaves wherever the thread is pinned (a dump of one processor stands for all of them);
    // with several, a processor the machine does not describe answers zeros.
    // Logical processor `index`, added (with no leaves) when the machine has fewer.
    ProcessorLeaves& Processor(size_t index);
    const ProcessorLeaves& Processor(size_t index) const { return processors_.at(index); }
    size_t ProcessorCount() const { return processors_.size(); }
    // Room for count logical processors, taken at once where their number is known beforehand.
    void ReserveProcessors(size_t count) { processors_.reserve(count); }
    // The logical processor the thread runs on: its index and processor group.
    size_t CurrentProcessor() const;
    uint16_t CurrentGroup() const { return group_; }
    int PinCalls() const { return pinCalls_; }

    // Observation for tests: the affinity calls made and the register reads asked for since the
    // detection began (register index -> number of reads; the first kMaxObservedMsrs indices).
    std::map<uint32_t, int> MsrReads() const;
    int AffinityCalls() const { return affinityCalls_; }
    uint32_t CurrentAffinity() const { return group_ == 0 ? static_cast<uint32_t>(affinity_) : 0; }
    // The simulated time in microseconds.
    uint64_t Now() const { return t_; }
    // The two waits of a clock measurement, busy and yielding, in one step each: they end at the
    // time, and leave the clock as, reading the tick count read by read would.
    void SpinUntilTicksPass(uint32_t start, uint32_t ms);
    void YieldUntilTicksPass(uint32_t anchor, uint32_t ms);

    // Machine.
    void BeginDetection() override;
    void ToggleIdFlag(uint32_t& before, uint32_t& after) override;
    CpuidRegs Cpuid(uint32_t leaf, uint32_t subleaf) override;
    uint64_t ReadTsc() override;
    bool ReadMsr(uint32_t index, uint32_t& low, uint32_t& high) override;
    // XCR0 when the machine's facts give it; nothing else.
    bool Xgetbv(uint32_t index, uint64_t& value) override;
    int64_t QueryPerformanceCounter() override;
    int64_t QueryPerformanceFrequency() override;
    uint32_t TimeGetTime() override;
    uint32_t GetTickCount() override;
    void SleepZero() override;
    uint32_t SetThreadAffinityMask(uint32_t mask) override;
    size_t EnumerateProcessors(LogicalProcessorId* out, size_t capacity) override;
    bool SaveThreadAffinity(ThreadAffinity& saved) override;
    bool PinThread(const LogicalProcessorId& processor) override;
    bool RestoreThreadAffinity(const ThreadAffinity& saved) override;
    bool IsNtPlatform() override;
    SystemInfo GetSystemInfo() override;
    bool IsWow64() override;
    size_t ExecutablePath(char* out, size_t size) override;
    size_t ReadIniString(const char* path, const char* section, const char* key, const char* defaultValue,
                         char* out, size_t size) override;

    static constexpr size_t kMaxObservedMsrs = 64;

private:
    static constexpr uint64_t kClockStart = 500;  // mid-millisecond, so millisecond edges stay aligned
    // The millisecond counters at the current time; wraps mod 2^32.
    uint32_t Milliseconds() const { return static_cast<uint32_t>(facts_.tickStart + t_ / 1000); }
    uint32_t GroupSize() const;
    uint32_t ReadTickCount();

    struct MsrReadCount {
        uint32_t index;
        int count;
    };

    std::vector<ProcessorLeaves> processors_;
    std::map<uint32_t, uint64_t> msrs_;
    HostFacts facts_;
    InjectedFaults faults_;
    // Fixed storage: reading a register allocates nothing.
    MsrReadCount msrReads_[kMaxObservedMsrs] = {};
    size_t msrReadCount_ = 0;
    int affinityCalls_ = 0;
    int pinCalls_ = 0;
    // The thread's affinity: a processor group and a mask of processors in it; 0 before any pin (the
    // thread may run anywhere, and runs on processor 0).
    uint16_t group_ = 0;
    uint64_t affinity_ = 0;
    uint64_t t_ = kClockStart;
    // The busy wait on the tick count: the time right after the last tick read (kNoTickRead when
    // something else read the clock since), and the reads in a row so far.
    static constexpr uint64_t kNoTickRead = ~uint64_t{0};
    uint64_t afterTickRead_ = kNoTickRead;
    int tickReadsInRow_ = 0;
    static constexpr int kSpinReads = 16;
};

}  // namespace platform
