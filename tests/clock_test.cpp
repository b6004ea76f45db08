// Clock measurement on the simulated clock: every method's wait, warm-up, figure and timer name.
#include <gtest/gtest.h>

#include <cmath>

#include "cpuinfo/cpu_info.h"
#include "cpuinfo/detection_steps.h"
#include "platform/forwarding_machine.h"
#include "platform/simulated_machine.h"
#include "platform/tick_waits.h"
#include "cpuinfo/text.h"
#include "tests/support/simulated.h"

using platform::SimulatedMachine;
using testsupport::InfoText;

namespace {

// A record without CPUID, so the constructor measures nothing; the tests call MeasureClock themselves.
struct Bench {
    SimulatedMachine machine;
    explicit Bench(double tscMhz, uint32_t tickStart = 0) {
        machine.Facts().cpuid = false;
        machine.Facts().tscMhz = tscMhz;
        machine.Facts().tickStart = tickStart;
    }
};

struct MethodCase {
    uint32_t method;
    bool variableClock;
    uint64_t minMicroseconds;  // wait plus warm-up (a warm-up started mid-millisecond lasts 999.5 ms)
    uint64_t maxMicroseconds;
    const char* name;          // ClockMethodName afterwards ("-" as set before)
};

TEST(MeasureClock, EveryMethodWaitsWarmsUpAndNamesItsTimer) {
    const MethodCase cases[] = {
        {0, false, 500000, 502000, "-"},        {0, true, 1499000, 1503000, "-"},
        {1, false, 1000000, 1002000, "WT"},     {1, true, 1999000, 2003000, "WT"},
        {2, false, 1000000, 1002000, "MMT"},    {2, true, 1999000, 2003000, "MMT"},
        {3, false, 100000, 102000, "QPC"},      {3, true, 1099000, 1103000, "QPC"},
        {4, false, 100000, 102000, "QPC"},      {4, true, 100000, 102000, "QPC"},  // method 4 never warms up
        {5, false, 1000000, 1002000, "WT"},     {7, true, 1999000, 2003000, "WT"},
        {8, false, 1000000, 1002000, "WT"},     {10, false, 1000000, 1002000, "WT"},
        {0xFFFFFFFF, false, 1000000, 1002000, "WT"},
    };
    for (const MethodCase& c : cases) {
        Bench bench(2400.0);
        CCpuInfo cpu(bench.machine, 0x100, 0);
        cpu.VariableClock = c.variableClock;
        CopyTextInto(cpu.ClockMethodName, sizeof cpu.ClockMethodName, "-");
        bench.machine.BeginDetection();
        double mhz = DetectionSteps::MeasureClock(cpu, c.method);
        uint64_t elapsed = bench.machine.Now() - 500;
        EXPECT_GE(elapsed, c.minMicroseconds) << "method " << c.method << " variable " << c.variableClock;
        EXPECT_LE(elapsed, c.maxMicroseconds) << "method " << c.method << " variable " << c.variableClock;
        EXPECT_NEAR(mhz, 2400.0, 2400.0 * 1e-4) << "method " << c.method;
        EXPECT_STREQ(cpu.ClockMethodName, c.name) << "method " << c.method;
    }
}

TEST(MeasureClock, MethodNineMeasuresNothing) {
    Bench bench(1000.0);
    CCpuInfo cpu(bench.machine, 0x100, 0);
    CopyTextInto(cpu.ClockMethodName, sizeof cpu.ClockMethodName, "MMT");
    bench.machine.BeginDetection();
    EXPECT_EQ(DetectionSteps::MeasureClock(cpu, 9), 0.0);
    EXPECT_EQ(bench.machine.Now(), 500u);  // no timer was read
    EXPECT_STREQ(cpu.ClockMethodName, "MMT");
}

TEST(MeasureClock, PerformanceCounterFigureIsExactAndMillisecondFiguresClose) {
    for (double tsc : {233.0, 1000.0, 2999.5, 3600.0}) {
        Bench bench(tsc);
        CCpuInfo cpu(bench.machine, 0x100, 0);
        for (uint32_t method : {0u, 1u, 2u, 3u, 4u}) {
            bench.machine.BeginDetection();
            double mhz = DetectionSteps::MeasureClock(cpu, method);
            double tolerance = method >= 3 ? tsc * 1e-9 : tsc * 1e-4;
            EXPECT_NEAR(mhz, tsc, tolerance) << "tsc " << tsc << " method " << method;
        }
    }
}

TEST(MeasureClock, TickCounterWrappingDuringTheWaitIsHarmless) {
    for (uint32_t tickStart : {0xFFFFFFFFu - 50, 0xFFFFFFFFu - 500, 0xFFFFFFFFu}) {
        Bench bench(1500.0, tickStart);
        CCpuInfo cpu(bench.machine, 0x100, 0);
        cpu.VariableClock = 1;
        for (uint32_t method : {0u, 1u, 2u}) {
            bench.machine.BeginDetection();
            double mhz = DetectionSteps::MeasureClock(cpu, method);
            EXPECT_NEAR(mhz, 1500.0, 1500.0 * 1e-4) << "tick start " << tickStart << " method " << method;
            EXPECT_GT(bench.machine.Now(), 1000000u) << "the wait ended early";
        }
    }
}

TEST(MeasureClock, ZeroIntervalGivesZeroNotADivisionByZero) {
    Bench bench(0.0);  // a counter that does not move: no cycles
    CCpuInfo cpu(bench.machine, 0x100, 0);
    bench.machine.BeginDetection();
    EXPECT_EQ(DetectionSteps::MeasureClock(cpu, 3), 0.0);
}

TEST(MeasureClock, DetectionMeasuresWithTheClockOptionWhenTheProcessorHasATimeStampCounter) {
    SimulatedMachine machine;
    machine.Facts().tscMhz = 1800.0;
    testsupport::SetVendor(machine, "GenuineIntel", 1);
    testsupport::SetSignature(machine, 0x0F29, 0, 0, 1u << 4);  // time-stamp counter, no registers
    CCpuInfo cpu(machine, 0x100, 2);
    ASSERT_EQ(cpu.HasTsc, 1) << "leaf 1 EDX bit 4 gives the time-stamp counter";
    EXPECT_NEAR(cpu.CoreClock, 1800.0, 0.2);
    EXPECT_STREQ(cpu.ClockMethodName, "MMT");
    // Re-measuring items store into CoreClock and EffectiveClock and print the latter.
    EXPECT_EQ(InfoText(cpu, INFO_MEASURE_CLOCK_QPC), "1800.00");
    EXPECT_STREQ(cpu.ClockMethodName, "QPC");
    EXPECT_EQ(InfoText(cpu, INFO_CLOCK), "1800.00");
}

}  // namespace

// A busy wait on the tick count ends when and where reading every microsecond would end it, seeing the
// same values in order, in far fewer reads; reads that are not a busy wait keep one microsecond each.
TEST(SimulatedClock, BusyWaitSkipsOnlyTurnsThatSeeNothingNew) {
    for (const uint32_t tickStart : {0u, 0xFFFFFE00u}) {  // also across the wrap of the counter
        SimulatedMachine machine;
        machine.Facts().tickStart = tickStart;
        machine.BeginDetection();
        const uint64_t begin = machine.Now();
        const uint32_t start = machine.GetTickCount();
        uint32_t last = start;
        int reads = 1;
        for (uint32_t now = start; static_cast<uint32_t>(now - start) < 1000; ++reads) {
            now = machine.GetTickCount();
            EXPECT_LE(static_cast<uint32_t>(now - last), 1u) << "a millisecond skipped at read " << reads;
            last = now;
        }
        // Read at every microsecond, the wait ends with the first read of the 1000th millisecond after
        // the start's: at its first microsecond, one microsecond before the time now.
        EXPECT_EQ(machine.Now(), (begin / 1000 + 1000) * 1000 + 1) << tickStart;
        EXPECT_LT(reads, 2100);
        // After another clock read, a timed wait (two reads, then a read and a yield a turn) keeps one
        // microsecond a read.
        machine.ReadTsc();
        const uint64_t before = machine.Now();
        machine.GetTickCount();
        machine.GetTickCount();
        machine.GetTickCount();
        EXPECT_EQ(machine.Now(), before + 3);
    }
}

// The simulated machine's one-step waits end at the time, and leave the clock as, the waits made of
// single reads (a machine that forwards to it is not a simulated machine: it waits read by read) would:
// for every way a wait can begin.
TEST(SimulatedClock, OneStepWaitsEndWhereReadByReadWaitsEnd) {
    struct Start {
        const char* name;
        int readsBefore;  // tick reads in a row before the wait's own first read
        uint64_t microsecondsIn;
    };
    const Start starts[] = {{"after a counter read", 0, 0}, {"after two reads", 2, 0},
                            {"in a busy wait", 40, 0},      {"mid-millisecond in a busy wait", 40, 377}};
    for (const uint32_t tickStart : {0u, 0xFFFFFC00u})
        for (const Start& start : starts)
            for (const uint32_t ms : {0u, 1u, 2u, 100u, 1000u})
                for (const bool spin : {true, false}) {
                    SimulatedMachine one;
                    SimulatedMachine reference;
                    platform::ForwardingMachine byReads(reference);
                    for (platform::Machine* machine : {static_cast<platform::Machine*>(&one), static_cast<platform::Machine*>(&byReads)}) {
                        auto& simulated = machine == &one ? one : reference;
                        simulated.Facts().tickStart = tickStart;
                        simulated.BeginDetection();
                        for (uint64_t i = 0; i < start.microsecondsIn; ++i) machine->QueryPerformanceCounter();
                        machine->ReadTsc();
                        for (int i = 0; i < start.readsBefore; ++i) machine->GetTickCount();
                        const uint32_t anchor = machine->GetTickCount();
                        if (spin)
                            platform::SpinUntilTicksPass(*machine, anchor, ms);
                        else
                            platform::YieldUntilTicksPass(*machine, anchor, ms);
                        machine->GetTickCount();  // a read after the wait sees the state it left
                        machine->GetTickCount();
                    }
                    EXPECT_EQ(one.Now(), reference.Now()) << start.name << ", " << ms << " ms, "
                                                          << (spin ? "busy" : "yielding") << ", tick start " << tickStart;
                }
}
