/* The cputype library from C: identify this computer (or a recorded CPUID dump) into storage on the
 * stack, print the microarchitecture, the cores by kind and whether AVX2 is usable, and the JSON's length.
 *
 *   processor_c              this computer
 *   processor_c dump.txt     a recorded machine */
#include <cputype/cputype_c.h>

#include <stdio.h>

int main(int argc, char** argv) {
    cputype_storage storage;
    cputype_processor* cpu = NULL;
    char error[256] = "";
    const int result = argc > 1 ? cputype_load(argv[1], &storage, sizeof storage, 0, &cpu, error, sizeof error)
                                : cputype_identify(&storage, sizeof storage, 0, &cpu);
    if (result != CPUTYPE_OK) {
        fprintf(stderr, "processor_c: %s\n", error[0] ? error : cputype_status_text(result));
        return 2;
    }
    printf("Processor          %s\n", cputype_text(cpu, CPUTYPE_BRAND));
    printf("Microarchitecture  %s\n", cputype_text(cpu, CPUTYPE_MICROARCHITECTURE));
    printf("Cores              %lld", cputype_number(cpu, CPUTYPE_CORES));
    const long long kinds = cputype_number(cpu, CPUTYPE_CORE_KIND_COUNT);
    for (long long k = 0; k < kinds; ++k) {
        const char* type = "";
        const char* microarchitecture = "";
        unsigned cores = 0;
        cputype_core_kind(cpu, (size_t)k, &type, &microarchitecture, &cores, NULL);
        printf("%s", k == 0 ? " (" : ", ");
        if (type[0]) printf("%u %s%s", cores, type, microarchitecture[0] ? ": " : "");
        printf("%s", microarchitecture);
    }
    printf("%s\n", kinds > 0 ? ")" : "");
    printf("AVX2 usable        %s\n", cputype_has(cpu, "avx2") == 1 ? "yes" : "no");
    printf("JSON               %zu bytes\n", cputype_json(cpu, NULL, 0));
    cputype_release(cpu);
    return fflush(stdout) == 0 ? 0 : 1;
}
