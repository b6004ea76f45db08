// Run-time dispatch with the cputype library: one function compiled twice - for any x86-64 processor
// and for AVX2 - and the AVX2 one called only where the processor has AVX2 and the operating system
// has enabled its registers. Also prints what the library knows of the machine: the microarchitecture
// and the cores by kind. Given a machine file (a recorded CPUID dump), it describes that machine instead
// (and still dispatches for this one).
//
//   avx2_dispatch              this computer
//   avx2_dispatch dump.txt     a recorded machine
#include <cputype/cputype.h>

#include <cstddef>
#include <cstdio>

namespace {

// The sum of squares, plain.
float SumOfSquaresPlain(const float* values, size_t count) {
    float sum = 0.0f;
    for (size_t i = 0; i < count; ++i) sum += values[i] * values[i];
    return sum;
}

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define HAVE_AVX2_PATH 1
// The same loop, which the compiler may vectorise with AVX2 and FMA instructions.
__attribute__((target("avx2,fma"))) float SumOfSquaresAvx2(const float* values, size_t count) {
    float sum = 0.0f;
    for (size_t i = 0; i < count; ++i) sum += values[i] * values[i];
    return sum;
}
#endif

using SumOfSquares = float (*)(const float*, size_t);

// Chosen once: cputype::has answers from a set built on its first call.
SumOfSquares ChooseSumOfSquares(const char** name) {
#ifdef HAVE_AVX2_PATH
    if (cputype::has(cputype::Feature::avx2) && cputype::has(cputype::Feature::fma)) {
        *name = "avx2";
        return SumOfSquaresAvx2;
    }
#endif
    *name = "plain";
    return SumOfSquaresPlain;
}

}  // namespace

int main(int argc, char** argv) {
    cputype::Processor cpu;
    char error[256] = "";
    const cputype::Status status = argc > 1 ? cputype::load(argv[1], cpu, error, sizeof error) : cputype::identify(cpu);
    if (status != cputype::Status::ok) {
        std::fprintf(stderr, "avx2_dispatch: %s\n", error[0] ? error : cputype::status_text(status));
        return 2;
    }
    const auto text = [](std::string_view view) { return view.empty() ? std::string_view("unknown") : view; };
    std::printf("Processor          %.*s\n", static_cast<int>(text(cpu.brand()).size()), text(cpu.brand()).data());
    std::printf("Microarchitecture  %.*s\n", static_cast<int>(text(cpu.microarchitecture()).size()),
                text(cpu.microarchitecture()).data());
    std::printf("Cores              %d", static_cast<int>(cpu.cores()));
    // Cores by kind: "14 (6 performance: Raptor Cove, 8 efficiency: Gracemont)"; one kind: "8 (Zen 3)".
    for (const cputype::CoreGroup& group : cpu.core_kinds()) {
        const char* kind = cputype::core_kind_name(group.type);
        std::printf("%s", &group == cpu.core_kinds().begin() ? " (" : ", ");
        if (kind) std::printf("%u %s%s", group.cores, kind, group.microarchitecture().empty() ? "" : ": ");
        std::printf("%.*s", static_cast<int>(group.microarchitecture().size()), group.microarchitecture().data());
    }
    std::printf("%s\n", cpu.core_kinds().empty() ? "" : ")");
    std::printf("AVX2 usable        %s\n", cpu.has(cputype::Feature::avx2) ? "yes" : "no");

    const char* path = nullptr;
    const SumOfSquares sum = ChooseSumOfSquares(&path);
    float values[1000];
    for (size_t i = 0; i < 1000; ++i) values[i] = static_cast<float>(i % 10) * 0.5f;
    std::printf("Code path here     %s (sum of squares %.1f)\n", path, static_cast<double>(sum(values, 1000)));
    return std::fflush(stdout) == 0 ? 0 : 1;
}
