#include "platform/simulated_machine.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <typeinfo>

#include "cpuinfo/text.h"
#include "platform/tick_waits.h"

namespace platform {

size_t ProcessorLeaves::FastIndex(uint32_t leaf, uint32_t subleaf) {
    if (subleaf != 0) return SIZE_MAX;
    for (size_t range = 0; range < kFastRanges; ++range) {
        const uint32_t offset = leaf - kFastRangeBases[range];
        if (offset < kFastLeaves) return range * kFastLeaves + offset;
    }
    return SIZE_MAX;
}

namespace {

// A leaf and sub-leaf as one number that orders as the pair does: one comparison instead of two.
uint64_t KeyOf(uint32_t leaf, uint32_t subleaf) { return uint64_t{leaf} << 32 | subleaf; }
uint64_t KeyOf(const ProcessorLeaves::Leaf& entry) { return KeyOf(entry.first.first, entry.first.second); }

}  // namespace

std::vector<ProcessorLeaves::Leaf>::const_iterator ProcessorLeaves::Find(uint32_t leaf, uint32_t subleaf) const {
    const uint64_t key = KeyOf(leaf, subleaf);
    // Dumps list leaves in ascending order, so a new leaf goes at the end as a rule.
    if (leaves_.empty() || KeyOf(leaves_.back()) < key) return leaves_.end();
    return std::lower_bound(leaves_.begin(), leaves_.end(), key,
                            [](const Leaf& entry, uint64_t k) { return KeyOf(entry) < k; });
}

void ProcessorLeaves::Store(uint32_t leaf, uint32_t subleaf, const CpuidRegs& regs, bool replace) {
    const size_t at = static_cast<size_t>(Find(leaf, subleaf) - leaves_.begin());
    if (at < leaves_.size() && leaves_[at].first == std::make_pair(leaf, subleaf)) {
        if (!replace) return;  // the first value stays
        leaves_[at].second = regs;
    } else {
        // A processor lists a few dozen leaves: one allocation for them as a rule.
        if (leaves_.capacity() == 0) leaves_.reserve(64);
        leaves_.insert(leaves_.begin() + static_cast<std::ptrdiff_t>(at), Leaf{{leaf, subleaf}, regs});
    }
    const size_t fast = FastIndex(leaf, subleaf);
    if (fast != SIZE_MAX) fastLeaves_[fast] = regs;
}

void ProcessorLeaves::SetLeaf(uint32_t leaf, uint32_t subleaf, const CpuidRegs& regs) { Store(leaf, subleaf, regs, false); }

void ProcessorLeaves::ReplaceLeaf(uint32_t leaf, uint32_t subleaf, const CpuidRegs& regs) {
    Store(leaf, subleaf, regs, true);
}

void ProcessorLeaves::SetLeaves(std::vector<Leaf>& added) {
    const auto byKey = [](const Leaf& a, const Leaf& b) { return a.first < b.first; };
    // Stable: of a leaf given twice, the first stays first and the later ones are dropped.
    if (!std::is_sorted(added.begin(), added.end(), byKey)) std::stable_sort(added.begin(), added.end(), byKey);
    added.erase(std::unique(added.begin(), added.end(), [](const Leaf& a, const Leaf& b) { return a.first == b.first; }),
                added.end());
    if (leaves_.empty()) {
        leaves_.swap(added);
    } else {
        // The leaves given before come first in a tie, so they keep their values.
        std::vector<Leaf> merged;
        merged.reserve(leaves_.size() + added.size());
        std::merge(leaves_.begin(), leaves_.end(), added.begin(), added.end(), std::back_inserter(merged), byKey);
        merged.erase(std::unique(merged.begin(), merged.end(),
                                 [](const Leaf& a, const Leaf& b) { return a.first == b.first; }),
                     merged.end());
        leaves_.swap(merged);
    }
    added.clear();
    for (const Leaf& entry : leaves_) {
        const size_t fast = FastIndex(entry.first.first, entry.first.second);
        if (fast != SIZE_MAX) fastLeaves_[fast] = entry.second;
    }
}

bool ProcessorLeaves::HasLeaf(uint32_t leaf, uint32_t subleaf) const {
    const auto at = Find(leaf, subleaf);
    return at != leaves_.end() && at->first == std::make_pair(leaf, subleaf);
}

CpuidRegs ProcessorLeaves::Cpuid(uint32_t leaf, uint32_t subleaf) const {
    const size_t fast = FastIndex(leaf, subleaf);
    if (fast != SIZE_MAX) return fastLeaves_[fast];
    const auto at = Find(leaf, subleaf);
    return at != leaves_.end() && at->first == std::make_pair(leaf, subleaf) ? at->second : CpuidRegs{};
}

ProcessorLeaves& SimulatedMachine::Processor(size_t index) {
    if (index >= processors_.size()) processors_.resize(index + 1);
    return processors_[index];
}

void SimulatedMachine::SetMsr(uint32_t index, uint64_t value) { msrs_.emplace(index, value); }

bool SimulatedMachine::HasMsr(uint32_t index) const { return msrs_.count(index) != 0; }

void SimulatedMachine::BeginDetection() {
    t_ = kClockStart;
    afterTickRead_ = kNoTickRead;
    msrReadCount_ = 0;
}

std::map<uint32_t, int> SimulatedMachine::MsrReads() const {
    std::map<uint32_t, int> reads;
    for (size_t i = 0; i < msrReadCount_; ++i) reads[msrReads_[i].index] = msrReads_[i].count;
    return reads;
}

void SimulatedMachine::ToggleIdFlag(uint32_t& before, uint32_t& after) {
    before = 0x00000202;  // interrupts enabled, reserved bit 1
    after = facts_.cpuid ? (before ^ 0x200000u) : before;
}

CpuidRegs SimulatedMachine::Cpuid(uint32_t leaf, uint32_t subleaf) {
    if (processors_.size() == 1) return processors_[0].Cpuid(leaf, subleaf);
    const size_t current = CurrentProcessor();
    return current < processors_.size() ? processors_[current].Cpuid(leaf, subleaf) : CpuidRegs{};
}

uint64_t SimulatedMachine::ReadTsc() {
    afterTickRead_ = kNoTickRead;  // the time-stamp counter reads the clock: no busy wait skips past it
    double cycles = static_cast<double>(t_) * facts_.tscMhz;
    if (!(cycles > 0.0)) return 0;
    if (cycles >= 18446744073709551615.0) return UINT64_MAX;
    return static_cast<uint64_t>(cycles);
}

bool SimulatedMachine::Xgetbv(uint32_t index, uint64_t& value) {
    if (index != 0 || !facts_.xcr0) return false;
    value = *facts_.xcr0;
    return true;
}

bool SimulatedMachine::ReadMsr(uint32_t index, uint32_t& low, uint32_t& high) {
    size_t seen = 0;
    while (seen < msrReadCount_ && msrReads_[seen].index != index) ++seen;
    if (seen < msrReadCount_)
        ++msrReads_[seen].count;
    else if (msrReadCount_ < kMaxObservedMsrs)
        msrReads_[msrReadCount_++] = MsrReadCount{index, 1};
    auto found = msrs_.find(index);
    if (found == msrs_.end()) return false;
    low = static_cast<uint32_t>(found->second);
    high = static_cast<uint32_t>(found->second >> 32);
    return true;
}

// Every timer read returns the value at the current time and then advances it by one microsecond.
int64_t SimulatedMachine::QueryPerformanceCounter() {
    int64_t value = static_cast<int64_t>(t_) * 1000;
    ++t_;
    return value;
}

int64_t SimulatedMachine::QueryPerformanceFrequency() { return 1000000000; }

uint32_t SimulatedMachine::TimeGetTime() {
    uint32_t value = Milliseconds();
    ++t_;
    return value;
}

// A busy wait on the tick count reads it back to back, with nothing else reading the clock in between,
// and sees one value until the next millisecond. Once kSpinReads reads came in a row (more than any
// code makes but a busy wait: a timed wait reads the count twice and then yields), a read within a
// millisecond skips to its last microsecond: the wait sees the same values in the same order and ends
// at the same time as reading every microsecond would, in 2 turns a millisecond instead of 1,000 (a
// second's warm-up on a replayed machine took milliseconds of real time).
uint32_t SimulatedMachine::ReadTickCount() {
    const uint64_t now = t_;
    // Capped: only whether kSpinReads were reached matters, and a cap cannot overflow.
    tickReadsInRow_ = now == afterTickRead_ ? std::min(tickReadsInRow_ + 1, kSpinReads) : 1;
    const uint64_t millisecond = now / 1000;
    const uint64_t edge = millisecond * 1000;  // the first microsecond of this millisecond
    const uint64_t read = tickReadsInRow_ >= kSpinReads && now != edge ? edge + 999 : now;
    t_ = read + 1;
    afterTickRead_ = t_;
    return static_cast<uint32_t>(facts_.tickStart + millisecond);  // wraps mod 2^32
}

uint32_t SimulatedMachine::GetTickCount() { return ReadTickCount(); }

// With the read before it, one read-and-yield turn of a wait loop takes exactly one millisecond.
void SimulatedMachine::SleepZero() { t_ += 999; }

namespace {

// The simulated machine itself (its class is final), not a machine that forwards to one: its waits in
// one step.
bool SimulatedTickWait(Machine& machine, bool busy, uint32_t from, uint32_t ms) {
    if (typeid(machine) != typeid(SimulatedMachine)) return false;
    auto& simulated = static_cast<SimulatedMachine&>(machine);
    if (busy)
        simulated.SpinUntilTicksPass(from, ms);
    else
        simulated.YieldUntilTicksPass(from, ms);
    return true;
}

// Offered to the clock's waits wherever this file is part of the program.
const bool kTickWaitOffered = (gOneStepTickWait = SimulatedTickWait, true);

}  // namespace

// The busy wait in one step. Once the reads come in a row and the time stands at a millisecond's first
// microsecond, each millisecond takes two reads (its first microsecond, then a skip to the next one's
// first): the milliseconds short of the end are passed over at once, the last one read as the wait would.
void SimulatedMachine::SpinUntilTicksPass(uint32_t start, uint32_t ms) {
    for (;;) {
        if (t_ == afterTickRead_ && tickReadsInRow_ >= kSpinReads && t_ % 1000 == 0) {
            const uint32_t passed = static_cast<uint32_t>(Milliseconds() - start);
            if (passed < ms) {
                t_ += uint64_t{ms - passed} * 1000;
                afterTickRead_ = t_;
            }
        }
        if (static_cast<uint32_t>(ReadTickCount() - start) >= ms) return;
    }
}

// The yielding wait in one step: after its first read and yield, each turn reads once (never in a row,
// a yield came between) and yields, one millisecond a turn with the count one higher each time.
void SimulatedMachine::YieldUntilTicksPass(uint32_t anchor, uint32_t ms) {
    const uint32_t passed = static_cast<uint32_t>(ReadTickCount() - anchor);
    if (passed >= ms) return;
    SleepZero();
    // The turn whose read ends the wait comes ms - passed turns after the first; the turns before it
    // each took a millisecond.
    t_ += uint64_t{ms - passed - 1} * 1000;
    ReadTickCount();
}

uint32_t SimulatedMachine::SetThreadAffinityMask(uint32_t mask) {
    ++affinityCalls_;
    if (faults_.affinityRefused) return 0;
    uint32_t available = facts_.processors >= 32 ? 0xFFFFFFFFu : ((1u << facts_.processors) - 1);
    if ((mask & available) == 0) return 0;
    // 0: never pinned, all processors. The 32-bit call names the processors of the first group.
    uint32_t previous = affinity_ != 0 && group_ == 0 ? static_cast<uint32_t>(affinity_) : available;
    group_ = 0;
    affinity_ = mask & available;
    return previous;
}

uint32_t SimulatedMachine::GroupSize() const {
    return facts_.groupSize == 0 ? 1 : facts_.groupSize > 64 ? 64 : facts_.groupSize;
}

size_t SimulatedMachine::CurrentProcessor() const {
    if (affinity_ == 0) return 0;
    // The lowest processor of the mask; asked at every CPUID of a machine of several processors.
#if defined(__GNUC__) || defined(__clang__)
    const auto lowest = static_cast<size_t>(__builtin_ctzll(affinity_));
#else
    size_t lowest = 0;
    while (((affinity_ >> lowest) & 1u) == 0) ++lowest;
#endif
    return size_t{group_} * GroupSize() + lowest;
}

// The logical processors the machine describes, numbered in processor groups of GroupSize().
size_t SimulatedMachine::EnumerateProcessors(LogicalProcessorId* out, size_t capacity) {
    const uint32_t groupSize = GroupSize();
    for (size_t index = 0; index < processors_.size() && index < capacity; ++index)
        out[index] = LogicalProcessorId{static_cast<uint16_t>(index / groupSize), static_cast<uint32_t>(index % groupSize)};
    return processors_.size();
}

bool SimulatedMachine::SaveThreadAffinity(ThreadAffinity& saved) {
    saved = ThreadAffinity{};
    saved.saved = true;
    saved.group = group_;
    saved.mask[0] = affinity_;
    return true;
}

bool SimulatedMachine::PinThread(const LogicalProcessorId& processor) {
    ++pinCalls_;
    const uint32_t groupSize = GroupSize();
    const size_t index = size_t{processor.group} * groupSize + processor.number;
    if (faults_.affinityRefused || processor.number >= groupSize || index >= processors_.size() ||
        faults_.refusedPins.count(index) != 0)
        return false;
    group_ = processor.group;
    affinity_ = uint64_t{1} << processor.number;
    return true;
}

bool SimulatedMachine::RestoreThreadAffinity(const ThreadAffinity& saved) {
    ++pinCalls_;
    if (faults_.affinityRefused || !saved.saved) return false;
    group_ = saved.group;
    affinity_ = saved.mask[0];
    return true;
}

bool SimulatedMachine::IsNtPlatform() { return facts_.nt; }

SystemInfo SimulatedMachine::GetSystemInfo() {
    SystemInfo info;
    info.processorCount = facts_.processors;
    info.architecture = facts_.architecture;
    info.processorType = facts_.processorType;
    info.processorLevel = facts_.processorLevel;
    return info;
}

bool SimulatedMachine::IsWow64() { return facts_.wow64; }

size_t SimulatedMachine::ExecutablePath(char* out, size_t size) { return CopyTextInto(out, size, kExecutablePath); }

size_t SimulatedMachine::ReadIniString(const char*, const char* section, const char* key, const char* defaultValue,
                                       char* out, size_t size) {
    bool asked = std::strcmp(section, "Setting") == 0 && std::strcmp(key, "CqDualWaitTime") == 0;
    if (asked && facts_.dualWaitTime && !faults_.iniUnreadable) return CopyTextInto(out, size, facts_.dualWaitTime->c_str());
    return CopyTextInto(out, size, defaultValue);
}

}  // namespace platform
