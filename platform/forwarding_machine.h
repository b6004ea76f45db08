// A machine that passes every call to another one. Wrappers that watch or change one kind of call
// (counting CPUID executions, injecting a fault) override that call alone and inherit the rest.
#pragma once

#include "platform/machine.h"

namespace platform {

class ForwardingMachine : public Machine {
public:
    explicit ForwardingMachine(Machine& inner) : inner_(inner) {}

    void BeginDetection() override { inner_.BeginDetection(); }
    void ToggleIdFlag(uint32_t& before, uint32_t& after) override { inner_.ToggleIdFlag(before, after); }
    CpuidRegs Cpuid(uint32_t leaf, uint32_t subleaf) override { return inner_.Cpuid(leaf, subleaf); }
    uint64_t ReadTsc() override { return inner_.ReadTsc(); }
    bool ReadMsr(uint32_t index, uint32_t& low, uint32_t& high) override { return inner_.ReadMsr(index, low, high); }
    bool Xgetbv(uint32_t index, uint64_t& value) override { return inner_.Xgetbv(index, value); }
    int64_t QueryPerformanceCounter() override { return inner_.QueryPerformanceCounter(); }
    int64_t QueryPerformanceFrequency() override { return inner_.QueryPerformanceFrequency(); }
    uint32_t TimeGetTime() override { return inner_.TimeGetTime(); }
    uint32_t GetTickCount() override { return inner_.GetTickCount(); }
    void SleepZero() override { inner_.SleepZero(); }
    uint32_t SetThreadAffinityMask(uint32_t mask) override { return inner_.SetThreadAffinityMask(mask); }
    size_t EnumerateProcessors(LogicalProcessorId* out, size_t capacity) override {
        return inner_.EnumerateProcessors(out, capacity);
    }
    bool SaveThreadAffinity(ThreadAffinity& saved) override { return inner_.SaveThreadAffinity(saved); }
    bool PinThread(const LogicalProcessorId& processor) override { return inner_.PinThread(processor); }
    bool RestoreThreadAffinity(const ThreadAffinity& saved) override { return inner_.RestoreThreadAffinity(saved); }
    bool IsNtPlatform() override { return inner_.IsNtPlatform(); }
    SystemInfo GetSystemInfo() override { return inner_.GetSystemInfo(); }
    bool IsWow64() override { return inner_.IsWow64(); }
    size_t ExecutablePath(char* out, size_t size) override { return inner_.ExecutablePath(out, size); }
    size_t ReadIniString(const char* path, const char* section, const char* key, const char* defaultValue,
                         char* out, size_t size) override {
        return inner_.ReadIniString(path, section, key, defaultValue, out, size);
    }

private:
    Machine& inner_;
};

}  // namespace platform
