// The instruction-set and platform features the profile reports: one row per CPUID bit, named as Linux
// names it in /proc/cpuinfo. Only bits Linux shows as read from that leaf and register are listed; flags
// the kernel synthesizes, keeps hidden or drops in favour of another bit (virt_ssbd) are left out, so
// every name here means "this CPUID bit is set". Rows are in Linux's word order, the report's order.
// Sources: Linux arch/x86/include/asm/cpufeatures.h and arch/x86/kernel/cpu/scattered.c.
//
//   F(leaf, sub-leaf, register, bit, identifier, name)
//
// The identifier is the name as a C++ name (the public Feature enumeration is made of them): the
// same text, with an underscore in front where the name starts with a digit.
#pragma once

#define PROFILE_FEATURES(F)                                  \
    /* Leaf 1 EDX. */                                        \
    F(0x00000001, 0, Edx, 0, fpu, "fpu")                     \
    F(0x00000001, 0, Edx, 1, vme, "vme")                     \
    F(0x00000001, 0, Edx, 2, de, "de")                       \
    F(0x00000001, 0, Edx, 3, pse, "pse")                     \
    F(0x00000001, 0, Edx, 4, tsc, "tsc")                     \
    F(0x00000001, 0, Edx, 5, msr, "msr")                     \
    F(0x00000001, 0, Edx, 6, pae, "pae")                     \
    F(0x00000001, 0, Edx, 7, mce, "mce")                     \
    F(0x00000001, 0, Edx, 8, cx8, "cx8")                     \
    F(0x00000001, 0, Edx, 9, apic, "apic")                   \
    F(0x00000001, 0, Edx, 11, sep, "sep")                    \
    F(0x00000001, 0, Edx, 12, mtrr, "mtrr")                  \
    F(0x00000001, 0, Edx, 13, pge, "pge")                    \
    F(0x00000001, 0, Edx, 14, mca, "mca")                    \
    F(0x00000001, 0, Edx, 15, cmov, "cmov")                  \
    F(0x00000001, 0, Edx, 16, pat, "pat")                    \
    F(0x00000001, 0, Edx, 17, pse36, "pse36")                \
    F(0x00000001, 0, Edx, 18, pn, "pn")                      \
    F(0x00000001, 0, Edx, 19, clflush, "clflush")            \
    F(0x00000001, 0, Edx, 21, dts, "dts")                    \
    F(0x00000001, 0, Edx, 22, acpi, "acpi")                  \
    F(0x00000001, 0, Edx, 23, mmx, "mmx")                    \
    F(0x00000001, 0, Edx, 24, fxsr, "fxsr")                  \
    F(0x00000001, 0, Edx, 25, sse, "sse")                    \
    F(0x00000001, 0, Edx, 26, sse2, "sse2")                  \
    F(0x00000001, 0, Edx, 27, ss, "ss")                      \
    F(0x00000001, 0, Edx, 28, ht, "ht")                      \
    F(0x00000001, 0, Edx, 29, tm, "tm")                      \
    F(0x00000001, 0, Edx, 30, ia64, "ia64")                  \
    F(0x00000001, 0, Edx, 31, pbe, "pbe")                    \
    /* Leaf 0x80000001 EDX: the bits not already in leaf 1. */ \
    F(0x80000001, 0, Edx, 11, syscall, "syscall")            \
    F(0x80000001, 0, Edx, 19, mp, "mp")                      \
    F(0x80000001, 0, Edx, 20, nx, "nx")                      \
    F(0x80000001, 0, Edx, 22, mmxext, "mmxext")              \
    F(0x80000001, 0, Edx, 25, fxsr_opt, "fxsr_opt")          \
    F(0x80000001, 0, Edx, 26, pdpe1gb, "pdpe1gb")            \
    F(0x80000001, 0, Edx, 27, rdtscp, "rdtscp")              \
    F(0x80000001, 0, Edx, 29, lm, "lm")                      \
    F(0x80000001, 0, Edx, 30, _3dnowext, "3dnowext")         \
    F(0x80000001, 0, Edx, 31, _3dnow, "3dnow")               \
    /* Transmeta leaf 0x80860001 EDX. */                     \
    F(0x80860001, 0, Edx, 0, recovery, "recovery")           \
    F(0x80860001, 0, Edx, 1, longrun, "longrun")             \
    F(0x80860001, 0, Edx, 3, lrti, "lrti")                   \
    /* Leaf 1 ECX. */                                        \
    F(0x00000001, 0, Ecx, 0, pni, "pni")                     \
    F(0x00000001, 0, Ecx, 1, pclmulqdq, "pclmulqdq")         \
    F(0x00000001, 0, Ecx, 2, dtes64, "dtes64")               \
    F(0x00000001, 0, Ecx, 3, monitor, "monitor")             \
    F(0x00000001, 0, Ecx, 4, ds_cpl, "ds_cpl")               \
    F(0x00000001, 0, Ecx, 5, vmx, "vmx")                     \
    F(0x00000001, 0, Ecx, 6, smx, "smx")                     \
    F(0x00000001, 0, Ecx, 7, est, "est")                     \
    F(0x00000001, 0, Ecx, 8, tm2, "tm2")                     \
    F(0x00000001, 0, Ecx, 9, ssse3, "ssse3")                 \
    F(0x00000001, 0, Ecx, 10, cid, "cid")                    \
    F(0x00000001, 0, Ecx, 11, sdbg, "sdbg")                  \
    F(0x00000001, 0, Ecx, 12, fma, "fma")                    \
    F(0x00000001, 0, Ecx, 13, cx16, "cx16")                  \
    F(0x00000001, 0, Ecx, 14, xtpr, "xtpr")                  \
    F(0x00000001, 0, Ecx, 15, pdcm, "pdcm")                  \
    F(0x00000001, 0, Ecx, 17, pcid, "pcid")                  \
    F(0x00000001, 0, Ecx, 18, dca, "dca")                    \
    F(0x00000001, 0, Ecx, 19, sse4_1, "sse4_1")              \
    F(0x00000001, 0, Ecx, 20, sse4_2, "sse4_2")              \
    F(0x00000001, 0, Ecx, 21, x2apic, "x2apic")              \
    F(0x00000001, 0, Ecx, 22, movbe, "movbe")                \
    F(0x00000001, 0, Ecx, 23, popcnt, "popcnt")              \
    F(0x00000001, 0, Ecx, 24, tsc_deadline_timer, "tsc_deadline_timer") \
    F(0x00000001, 0, Ecx, 25, aes, "aes")                    \
    F(0x00000001, 0, Ecx, 26, xsave, "xsave")                \
    F(0x00000001, 0, Ecx, 28, avx, "avx")                    \
    F(0x00000001, 0, Ecx, 29, f16c, "f16c")                  \
    F(0x00000001, 0, Ecx, 30, rdrand, "rdrand")              \
    F(0x00000001, 0, Ecx, 31, hypervisor, "hypervisor")      \
    /* VIA/Zhaoxin leaf 0xC0000001 EDX: the PadLock units. */ \
    F(0xC0000001, 0, Edx, 2, rng, "rng")                     \
    F(0xC0000001, 0, Edx, 3, rng_en, "rng_en")               \
    F(0xC0000001, 0, Edx, 6, ace, "ace")                     \
    F(0xC0000001, 0, Edx, 7, ace_en, "ace_en")               \
    F(0xC0000001, 0, Edx, 8, ace2, "ace2")                   \
    F(0xC0000001, 0, Edx, 9, ace2_en, "ace2_en")             \
    F(0xC0000001, 0, Edx, 10, phe, "phe")                    \
    F(0xC0000001, 0, Edx, 11, phe_en, "phe_en")              \
    F(0xC0000001, 0, Edx, 12, pmm, "pmm")                    \
    F(0xC0000001, 0, Edx, 13, pmm_en, "pmm_en")              \
    /* Leaf 0x80000001 ECX. */                               \
    F(0x80000001, 0, Ecx, 0, lahf_lm, "lahf_lm")             \
    F(0x80000001, 0, Ecx, 1, cmp_legacy, "cmp_legacy")       \
    F(0x80000001, 0, Ecx, 2, svm, "svm")                     \
    F(0x80000001, 0, Ecx, 3, extapic, "extapic")             \
    F(0x80000001, 0, Ecx, 4, cr8_legacy, "cr8_legacy")       \
    F(0x80000001, 0, Ecx, 5, abm, "abm")                     \
    F(0x80000001, 0, Ecx, 6, sse4a, "sse4a")                 \
    F(0x80000001, 0, Ecx, 7, misalignsse, "misalignsse")     \
    F(0x80000001, 0, Ecx, 8, _3dnowprefetch, "3dnowprefetch") \
    F(0x80000001, 0, Ecx, 9, osvw, "osvw")                   \
    F(0x80000001, 0, Ecx, 10, ibs, "ibs")                    \
    F(0x80000001, 0, Ecx, 11, xop, "xop")                    \
    F(0x80000001, 0, Ecx, 12, skinit, "skinit")              \
    F(0x80000001, 0, Ecx, 13, wdt, "wdt")                    \
    F(0x80000001, 0, Ecx, 15, lwp, "lwp")                    \
    F(0x80000001, 0, Ecx, 16, fma4, "fma4")                  \
    F(0x80000001, 0, Ecx, 17, tce, "tce")                    \
    F(0x80000001, 0, Ecx, 19, nodeid_msr, "nodeid_msr")      \
    F(0x80000001, 0, Ecx, 21, tbm, "tbm")                    \
    F(0x80000001, 0, Ecx, 22, topoext, "topoext")            \
    F(0x80000001, 0, Ecx, 23, perfctr_core, "perfctr_core")  \
    F(0x80000001, 0, Ecx, 24, perfctr_nb, "perfctr_nb")      \
    F(0x80000001, 0, Ecx, 26, bpext, "bpext")                \
    F(0x80000001, 0, Ecx, 27, ptsc, "ptsc")                  \
    F(0x80000001, 0, Ecx, 28, perfctr_llc, "perfctr_llc")    \
    F(0x80000001, 0, Ecx, 29, mwaitx, "mwaitx")              \
    /* Scattered bits: AMD boost and P-states, energy bias, resource director allocation. */ \
    F(0x80000007, 0, Edx, 7, hw_pstate, "hw_pstate")         \
    F(0x80000007, 0, Edx, 9, cpb, "cpb")                     \
    F(0x80000007, 0, Edx, 11, proc_feedback, "proc_feedback") \
    F(0x00000006, 0, Ecx, 3, epb, "epb")                     \
    F(0x00000010, 0, Ebx, 1, cat_l3, "cat_l3")               \
    F(0x00000010, 0, Ebx, 2, cat_l2, "cat_l2")               \
    F(0x00000010, 1, Ecx, 2, cdp_l3, "cdp_l3")               \
    F(0x00000010, 2, Ecx, 2, cdp_l2, "cdp_l2")               \
    F(0x00000010, 0, Ebx, 3, mba, "mba")                     \
    /* Leaf 7 sub-leaf 0 EBX. */                             \
    F(0x00000007, 0, Ebx, 0, fsgsbase, "fsgsbase")           \
    F(0x00000007, 0, Ebx, 1, tsc_adjust, "tsc_adjust")       \
    F(0x00000007, 0, Ebx, 2, sgx, "sgx")                     \
    F(0x00000007, 0, Ebx, 3, bmi1, "bmi1")                   \
    F(0x00000007, 0, Ebx, 4, hle, "hle")                     \
    F(0x00000007, 0, Ebx, 5, avx2, "avx2")                   \
    F(0x00000007, 0, Ebx, 7, smep, "smep")                   \
    F(0x00000007, 0, Ebx, 8, bmi2, "bmi2")                   \
    F(0x00000007, 0, Ebx, 9, erms, "erms")                   \
    F(0x00000007, 0, Ebx, 10, invpcid, "invpcid")            \
    F(0x00000007, 0, Ebx, 11, rtm, "rtm")                    \
    F(0x00000007, 0, Ebx, 12, cqm, "cqm")                    \
    F(0x00000007, 0, Ebx, 14, mpx, "mpx")                    \
    F(0x00000007, 0, Ebx, 15, rdt_a, "rdt_a")                \
    F(0x00000007, 0, Ebx, 16, avx512f, "avx512f")            \
    F(0x00000007, 0, Ebx, 17, avx512dq, "avx512dq")          \
    F(0x00000007, 0, Ebx, 18, rdseed, "rdseed")              \
    F(0x00000007, 0, Ebx, 19, adx, "adx")                    \
    F(0x00000007, 0, Ebx, 20, smap, "smap")                  \
    F(0x00000007, 0, Ebx, 21, avx512ifma, "avx512ifma")      \
    F(0x00000007, 0, Ebx, 23, clflushopt, "clflushopt")      \
    F(0x00000007, 0, Ebx, 24, clwb, "clwb")                  \
    F(0x00000007, 0, Ebx, 25, intel_pt, "intel_pt")          \
    F(0x00000007, 0, Ebx, 26, avx512pf, "avx512pf")          \
    F(0x00000007, 0, Ebx, 27, avx512er, "avx512er")          \
    F(0x00000007, 0, Ebx, 28, avx512cd, "avx512cd")          \
    F(0x00000007, 0, Ebx, 29, sha_ni, "sha_ni")              \
    F(0x00000007, 0, Ebx, 30, avx512bw, "avx512bw")          \
    F(0x00000007, 0, Ebx, 31, avx512vl, "avx512vl")          \
    /* Leaf 0xD sub-leaf 1 EAX. */                           \
    F(0x0000000D, 1, Eax, 0, xsaveopt, "xsaveopt")           \
    F(0x0000000D, 1, Eax, 1, xsavec, "xsavec")               \
    F(0x0000000D, 1, Eax, 2, xgetbv1, "xgetbv1")             \
    F(0x0000000D, 1, Eax, 3, xsaves, "xsaves")               \
    /* Leaf 0xF: cache quality-of-service monitoring. */     \
    F(0x0000000F, 0, Edx, 1, cqm_llc, "cqm_llc")             \
    F(0x0000000F, 1, Edx, 0, cqm_occup_llc, "cqm_occup_llc") \
    F(0x0000000F, 1, Edx, 1, cqm_mbm_total, "cqm_mbm_total") \
    F(0x0000000F, 1, Edx, 2, cqm_mbm_local, "cqm_mbm_local") \
    /* Leaf 7 sub-leaf 1 EAX. */                             \
    F(0x00000007, 1, Eax, 4, avx_vnni, "avx_vnni")           \
    F(0x00000007, 1, Eax, 5, avx512_bf16, "avx512_bf16")     \
    /* Leaf 0x80000008 EBX. */                               \
    F(0x80000008, 0, Ebx, 0, clzero, "clzero")               \
    F(0x80000008, 0, Ebx, 1, irperf, "irperf")               \
    F(0x80000008, 0, Ebx, 2, xsaveerptr, "xsaveerptr")       \
    F(0x80000008, 0, Ebx, 4, rdpru, "rdpru")                 \
    F(0x80000008, 0, Ebx, 9, wbnoinvd, "wbnoinvd")           \
    F(0x80000008, 0, Ebx, 23, amd_ppin, "amd_ppin")          \
    F(0x80000008, 0, Ebx, 27, cppc, "cppc")                  \
    F(0x80000008, 0, Ebx, 31, brs, "brs")                    \
    /* Leaf 6 EAX: thermal and power management. */          \
    F(0x00000006, 0, Eax, 0, dtherm, "dtherm")               \
    F(0x00000006, 0, Eax, 1, ida, "ida")                     \
    F(0x00000006, 0, Eax, 2, arat, "arat")                   \
    F(0x00000006, 0, Eax, 4, pln, "pln")                     \
    F(0x00000006, 0, Eax, 6, pts, "pts")                     \
    F(0x00000006, 0, Eax, 7, hwp, "hwp")                     \
    F(0x00000006, 0, Eax, 8, hwp_notify, "hwp_notify")       \
    F(0x00000006, 0, Eax, 9, hwp_act_window, "hwp_act_window") \
    F(0x00000006, 0, Eax, 10, hwp_epp, "hwp_epp")            \
    F(0x00000006, 0, Eax, 11, hwp_pkg_req, "hwp_pkg_req")    \
    F(0x00000006, 0, Eax, 19, hfi, "hfi")                    \
    /* Leaf 0x8000000A EDX: secure virtual machine features. */ \
    F(0x8000000A, 0, Edx, 0, npt, "npt")                     \
    F(0x8000000A, 0, Edx, 1, lbrv, "lbrv")                   \
    F(0x8000000A, 0, Edx, 2, svm_lock, "svm_lock")           \
    F(0x8000000A, 0, Edx, 3, nrip_save, "nrip_save")         \
    F(0x8000000A, 0, Edx, 4, tsc_scale, "tsc_scale")         \
    F(0x8000000A, 0, Edx, 5, vmcb_clean, "vmcb_clean")       \
    F(0x8000000A, 0, Edx, 6, flushbyasid, "flushbyasid")     \
    F(0x8000000A, 0, Edx, 7, decodeassists, "decodeassists") \
    F(0x8000000A, 0, Edx, 10, pausefilter, "pausefilter")    \
    F(0x8000000A, 0, Edx, 12, pfthreshold, "pfthreshold")    \
    F(0x8000000A, 0, Edx, 13, avic, "avic")                  \
    F(0x8000000A, 0, Edx, 15, v_vmsave_vmload, "v_vmsave_vmload") \
    F(0x8000000A, 0, Edx, 16, vgif, "vgif")                  \
    F(0x8000000A, 0, Edx, 18, x2avic, "x2avic")              \
    F(0x8000000A, 0, Edx, 20, v_spec_ctrl, "v_spec_ctrl")    \
    F(0x8000000A, 0, Edx, 25, vnmi, "vnmi")                  \
    /* Leaf 7 sub-leaf 0 ECX. */                             \
    F(0x00000007, 0, Ecx, 1, avx512vbmi, "avx512vbmi")       \
    F(0x00000007, 0, Ecx, 2, umip, "umip")                   \
    F(0x00000007, 0, Ecx, 3, pku, "pku")                     \
    F(0x00000007, 0, Ecx, 4, ospke, "ospke")                 \
    F(0x00000007, 0, Ecx, 5, waitpkg, "waitpkg")             \
    F(0x00000007, 0, Ecx, 6, avx512_vbmi2, "avx512_vbmi2")   \
    F(0x00000007, 0, Ecx, 8, gfni, "gfni")                   \
    F(0x00000007, 0, Ecx, 9, vaes, "vaes")                   \
    F(0x00000007, 0, Ecx, 10, vpclmulqdq, "vpclmulqdq")      \
    F(0x00000007, 0, Ecx, 11, avx512_vnni, "avx512_vnni")    \
    F(0x00000007, 0, Ecx, 12, avx512_bitalg, "avx512_bitalg") \
    F(0x00000007, 0, Ecx, 13, tme, "tme")                    \
    F(0x00000007, 0, Ecx, 14, avx512_vpopcntdq, "avx512_vpopcntdq") \
    F(0x00000007, 0, Ecx, 16, la57, "la57")                  \
    F(0x00000007, 0, Ecx, 22, rdpid, "rdpid")                \
    F(0x00000007, 0, Ecx, 24, bus_lock_detect, "bus_lock_detect") \
    F(0x00000007, 0, Ecx, 25, cldemote, "cldemote")          \
    F(0x00000007, 0, Ecx, 27, movdiri, "movdiri")            \
    F(0x00000007, 0, Ecx, 28, movdir64b, "movdir64b")        \
    F(0x00000007, 0, Ecx, 29, enqcmd, "enqcmd")              \
    F(0x00000007, 0, Ecx, 30, sgx_lc, "sgx_lc")              \
    /* Leaf 0x80000007 EBX: machine-check recovery. */       \
    F(0x80000007, 0, Ebx, 0, overflow_recov, "overflow_recov") \
    F(0x80000007, 0, Ebx, 1, succor, "succor")               \
    F(0x80000007, 0, Ebx, 3, smca, "smca")                   \
    /* Leaf 7 sub-leaf 0 EDX. */                             \
    F(0x00000007, 0, Edx, 2, avx512_4vnniw, "avx512_4vnniw") \
    F(0x00000007, 0, Edx, 3, avx512_4fmaps, "avx512_4fmaps") \
    F(0x00000007, 0, Edx, 4, fsrm, "fsrm")                   \
    F(0x00000007, 0, Edx, 8, avx512_vp2intersect, "avx512_vp2intersect") \
    F(0x00000007, 0, Edx, 10, md_clear, "md_clear")          \
    F(0x00000007, 0, Edx, 14, serialize, "serialize")        \
    F(0x00000007, 0, Edx, 16, tsxldtrk, "tsxldtrk")          \
    F(0x00000007, 0, Edx, 18, pconfig, "pconfig")            \
    F(0x00000007, 0, Edx, 19, arch_lbr, "arch_lbr")          \
    F(0x00000007, 0, Edx, 20, ibt, "ibt")                    \
    F(0x00000007, 0, Edx, 22, amx_bf16, "amx_bf16")          \
    F(0x00000007, 0, Edx, 23, avx512_fp16, "avx512_fp16")    \
    F(0x00000007, 0, Edx, 24, amx_tile, "amx_tile")          \
    F(0x00000007, 0, Edx, 25, amx_int8, "amx_int8")          \
    F(0x00000007, 0, Edx, 28, flush_l1d, "flush_l1d")        \
    F(0x00000007, 0, Edx, 29, arch_capabilities, "arch_capabilities") \
    /* Leaf 0x8000001F EAX: memory encryption. */            \
    F(0x8000001F, 0, Eax, 0, sme, "sme")                     \
    F(0x8000001F, 0, Eax, 1, sev, "sev")                     \
    F(0x8000001F, 0, Eax, 3, sev_es, "sev_es")               \
    F(0x8000001F, 0, Eax, 4, sev_snp, "sev_snp")             \
    /* Leaf 0x80000022 EAX: AMD performance monitoring. */   \
    F(0x80000022, 0, Eax, 0, perfmon_v2, "perfmon_v2")       \
    F(0x80000022, 0, Eax, 1, amd_lbr_v2, "amd_lbr_v2")       \
    F(0x80000022, 0, Eax, 2, amd_lbr_pmc_freeze, "amd_lbr_pmc_freeze")

// Bits Linux names in its feature list but does not show in /proc/cpuinfo. The profile reads them
// because compiler targets require them (the instruction sets of recent Intel cores); the report's
// feature list leaves them out, so that list stays exactly what the kernel shows.
#define PROFILE_UNLISTED_FEATURES(F)                         \
    /* Leaf 7 sub-leaf 1 EAX. */                             \
    F(0x00000007, 1, Eax, 0, sha512, "sha512")               \
    F(0x00000007, 1, Eax, 1, sm3, "sm3")                     \
    F(0x00000007, 1, Eax, 2, sm4, "sm4")                     \
    F(0x00000007, 1, Eax, 7, cmpccxadd, "cmpccxadd")         \
    F(0x00000007, 1, Eax, 21, amx_fp16, "amx_fp16")          \
    F(0x00000007, 1, Eax, 23, avx_ifma, "avx_ifma")          \
    /* Leaf 7 sub-leaf 1 EDX. */                             \
    F(0x00000007, 1, Edx, 4, avx_vnni_int8, "avx_vnni_int8") \
    F(0x00000007, 1, Edx, 5, avx_ne_convert, "avx_ne_convert") \
    F(0x00000007, 1, Edx, 8, amx_complex, "amx_complex")     \
    F(0x00000007, 1, Edx, 10, avx_vnni_int16, "avx_vnni_int16")
