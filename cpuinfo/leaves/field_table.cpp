// The field table: every defined field of the CPUID leaves, one row each, and the leaves' titles.
// The flags Linux shows in /proc/cpuinfo are not repeated here: they are the rows of the profile's
// feature table (cpuinfo/profile/feature_table.h), which the decoder walks together with these.
// Reserved bits have no row. Facts from the Intel SDM volume 2 (CPUID), the AMD APM volume 3
// (appendix E), the hypervisors' published interfaces (KVM, Hyper-V, Xen, VMware) and the Linux
// kernel's headers; names are ours.
#include "cpuinfo/leaves/field_table.h"

#include "cpuinfo/leaves/field_rows.h"
#include "cpuinfo/rule_tables.h"

namespace leaves {

using namespace rows;

namespace {

constexpr Dialects ANY = kAnyCpu;
constexpr Dialects NOT_INTEL = kAnyCpu & ~kIntel;
// AMD's copies of the leaf 1 EDX bits in leaf 0x80000001 EDX (Intel leaves them reserved).
constexpr Dialects MIRRORS = kAmd | kTransmeta | kOtherCpu;

const EnumName kProcessorTypeNames[] = {{0, "original OEM"}, {1, "OverDrive"}, {2, "dual processor"}};
const NameTable kProcessorType = Names(kProcessorTypeNames);

const EnumName kCacheTypeNames[] = {{0, "none"}, {1, "data"}, {2, "instruction"}, {3, "unified"}};
const NameTable kCacheType = Names(kCacheTypeNames);

const EnumName kLevelTypeNames[] = {{0, "invalid"}, {1, "SMT"},  {2, "core"},     {3, "module"},
                                    {4, "tile"},    {5, "die"}, {6, "die group"}};
const NameTable kLevelType = Names(kLevelTypeNames);

// XSAVE state components by bit (Intel SDM vol. 1 chapter 13; AMD APM vol. 2 for LWP and CET).
const EnumName kXsaveComponentNames[] = {
    {0, "x87"},           {1, "sse"},           {2, "avx"},             {3, "mpx_bndregs"},
    {4, "mpx_bndcsr"},    {5, "avx512_opmask"}, {6, "avx512_zmm_hi256"}, {7, "avx512_hi16_zmm"},
    {8, "pt"},            {9, "pkru"},          {10, "pasid"},           {11, "cet_user"},
    {12, "cet_supervisor"}, {13, "hdc"},        {14, "uintr"},           {15, "lbr"},
    {16, "hwp"},          {17, "amx_tilecfg"},  {18, "amx_tiledata"},    {19, "apx"},
    {62, "lwp"},
};
// The same components as the bits of EDX (bit 32 of the component mask is bit 0 of EDX).
const EnumName kXsaveHighComponentNames[] = {{30, "lwp"}};
const NameTable kXsaveHighComponents = Names(kXsaveHighComponentNames);

const EnumName kTlbTypeNames[] = {{0, "none"},    {1, "data"},      {2, "instruction"},
                                  {3, "unified"}, {4, "load only"}, {5, "store only"}};
const NameTable kTlbType = Names(kTlbTypeNames);

const EnumName kPageSizeNames[] = {{0, "4K"}, {1, "2M"}, {2, "4M"}, {3, "1G"}};
const NameTable kPageSizes = Names(kPageSizeNames);

const EnumName kPartitioningNames[] = {{0, "soft"}};
const NameTable kPartitioning = Names(kPartitioningNames);

const EnumName kCoreTypeNames[] = {{0x20, "efficiency (Atom)"}, {0x40, "performance (Core)"}};
const NameTable kCoreType = Names(kCoreTypeNames);

const EnumName kPconfigTypeNames[] = {{0, "invalid"}, {1, "target identifiers"}};
const NameTable kPconfigType = Names(kPconfigTypeNames);

const EnumName kLbrDepthNames[] = {{0, "8"},  {1, "16"}, {2, "24"}, {3, "32"},
                                   {4, "40"}, {5, "48"}, {6, "56"}, {7, "64"}};
const NameTable kLbrDepths = Names(kLbrDepthNames);

const EnumName kSgxSubleafTypeNames[] = {{0, "invalid"}, {1, "EPC section"}};
const NameTable kSgxSubleafType = Names(kSgxSubleafTypeNames);

const EnumName kEpcPropertyNames[] = {{0, "none"}, {1, "confidentiality, integrity and replay protected"}};
const NameTable kEpcProperty = Names(kEpcPropertyNames);

// Ways of the byte-wide associativity fields of leaf 0x80000005 (other values are the ways).
const EnumName kL1WaysNames[] = {{0, "reserved"}, {0xFF, "fully associative"}};
const NameTable kL1Ways = Names(kL1WaysNames);

// Ways of the four-bit associativity fields of leaves 0x80000006 and 0x80000019 (AMD APM).
const EnumName kAmdWaysNames[] = {
    {0, "disabled"}, {1, "direct mapped"}, {2, "2-way"},  {3, "3-way"},  {4, "4-way"},
    {5, "6-way"},    {6, "8-way"},         {8, "16-way"}, {9, "see leaf 0x8000001D"},
    {10, "32-way"},  {11, "48-way"},       {12, "64-way"}, {13, "96-way"}, {14, "128-way"},
    {15, "fully associative"},
};
const NameTable kAmdWays = Names(kAmdWaysNames);

// Intel's encoding of the same field of leaf 0x80000006 ECX.
const EnumName kIntelL2WaysNames[] = {
    {0, "disabled"}, {1, "direct mapped"},     {2, "2-way"},   {4, "4-way"},   {6, "8-way"},
    {7, "see leaf 4"}, {8, "16-way"},          {10, "32-way"}, {11, "48-way"}, {12, "64-way"},
    {13, "96-way"},  {14, "128-way"},          {15, "fully associative"},
};
const NameTable kIntelL2Ways = Names(kIntelL2WaysNames);

const EnumName kPerfTscNames[] = {{0, "40 bits"}, {1, "48 bits"}, {2, "56 bits"}, {3, "64 bits"}};
const NameTable kPerfTscSize = Names(kPerfTscNames);

const EnumName kAmdCoreTypeNames[] = {{0, "performance"}, {1, "efficiency"}};
const NameTable kAmdCoreType = Names(kAmdCoreTypeNames);

// Level types of leaf 0x80000026 (the kernel's topology code reads 3 as the core complex die).
const EnumName kAmdLevelTypeNames[] = {{0, "invalid"}, {1, "SMT"}, {2, "core"}, {3, "complex die"}, {4, "socket"}};
const NameTable kAmdLevelType = Names(kAmdLevelTypeNames);

// Field rows of a topology leaf (0xB, 0x1F): the same layout under two leaf numbers.
#define TOPOLOGY_ROWS(leaf)                                        \
    N(leaf, SAll, ANY, A, 0, 4, "id_shift", "bits"),               \
    N(leaf, SAll, ANY, B, 0, 15, "logical_processors"),            \
    N(leaf, SAll, ANY, C, 0, 7, "level"),                          \
    E(leaf, SAll, ANY, C, 8, 15, "level_type", &kLevelType),       \
    H(leaf, SAll, ANY, D, 0, 31, "x2apic_id")

// Field rows of a deterministic cache leaf (4, 0x8000001D), without leaf 4's core count and indexing.
#define CACHE_ROWS(leaf, dialects)                                                 \
    E(leaf, SAll, dialects, A, 0, 4, "type", &kCacheType),                         \
    N(leaf, SAll, dialects, A, 5, 7, "level"),                                     \
    F(leaf, SAll, dialects, A, 8, "self_initializing"),                            \
    F(leaf, SAll, dialects, A, 9, "fully_associative"),                            \
    N1(leaf, SAll, dialects, A, 14, 25, "sharing_ids"),                            \
    N1(leaf, SAll, dialects, B, 0, 11, "line_size", "bytes"),                      \
    N1(leaf, SAll, dialects, B, 12, 21, "partitions"),                             \
    N1(leaf, SAll, dialects, B, 22, 31, "ways"),                                   \
    N1(leaf, SAll, dialects, C, 0, 31, "sets"),                                    \
    F(leaf, SAll, dialects, D, 0, "wbinvd_not_inclusive"),                         \
    F(leaf, SAll, dialects, D, 1, "inclusive")

// The leaf 1 EDX bits that leaf 0x80000001 EDX repeats on AMD's processors.
#define MIRROR(bit, name) F(0x80000001, S0, MIRRORS, D, bit, name)

// The sixteen characters of one brand-string or information leaf.
#define TEXT16(leaf, dialects, name) T(leaf, S0, dialects, "abcd", name)

}  // namespace

const NameTable kXsaveComponents = Names(kXsaveComponentNames);

const FieldRow kFieldRows[] = {
    // 0: highest basic leaf and vendor.
    H(0x0, S0, ANY, A, 0, 31, "max_leaf"),
    T(0x0, S0, ANY, "bdc", "vendor"),

    // 1: signature, identifiers; the feature flags are the feature table's.
    N(0x1, S0, ANY, A, 0, 3, "stepping"),
    N(0x1, S0, ANY, A, 4, 7, "model"),
    N(0x1, S0, ANY, A, 8, 11, "family"),
    E(0x1, S0, ANY, A, 12, 13, "processor_type", &kProcessorType),
    N(0x1, S0, ANY, A, 16, 19, "extended_model"),
    N(0x1, S0, ANY, A, 20, 27, "extended_family"),
    N(0x1, S0, ANY, B, 0, 7, "brand_index"),
    N(0x1, S0, ANY, B, 8, 15, "clflush_line", "bytes", 8),
    N(0x1, S0, ANY, B, 16, 23, "logical_processor_ids"),
    H(0x1, S0, ANY, B, 24, 31, "initial_apic_id"),
    F(0x1, S0, ANY, C, 27, "osxsave"),

    // 2: descriptors (a register whose bit 31 is set holds none).
    N(0x2, SAll, ANY, A, 0, 7, "query_count"),
    Desc(A, 1, "descriptor_1"),  Desc(A, 2, "descriptor_2"),  Desc(A, 3, "descriptor_3"),
    Desc(B, 0, "descriptor_4"),  Desc(B, 1, "descriptor_5"),  Desc(B, 2, "descriptor_6"),
    Desc(B, 3, "descriptor_7"),  Desc(C, 0, "descriptor_8"),  Desc(C, 1, "descriptor_9"),
    Desc(C, 2, "descriptor_10"), Desc(C, 3, "descriptor_11"), Desc(D, 0, "descriptor_12"),
    Desc(D, 1, "descriptor_13"), Desc(D, 2, "descriptor_14"), Desc(D, 3, "descriptor_15"),

    // 3: the processor serial number's low 64 bits (its top 32 are leaf 1 EAX).
    H(0x3, S0, ANY, C, 0, 31, "serial_bits_0_31"),
    H(0x3, S0, ANY, D, 0, 31, "serial_bits_32_63"),

    // 4: deterministic cache parameters.
    CACHE_ROWS(0x4, ANY),
    N1(0x4, SAll, ANY, A, 26, 31, "core_ids"),
    F(0x4, SAll, ANY, D, 2, "complex_indexing"),

    // 5: MONITOR and MWAIT.
    N(0x5, S0, ANY, A, 0, 15, "smallest_monitor_line", "bytes"),
    N(0x5, S0, ANY, B, 0, 15, "largest_monitor_line", "bytes"),
    F(0x5, S0, ANY, C, 0, "mwait_extensions"),
    F(0x5, S0, ANY, C, 1, "interrupt_break_event"),
    N(0x5, S0, ANY, D, 0, 3, "c0_substates"),
    N(0x5, S0, ANY, D, 4, 7, "c1_substates"),
    N(0x5, S0, ANY, D, 8, 11, "c2_substates"),
    N(0x5, S0, ANY, D, 12, 15, "c3_substates"),
    N(0x5, S0, ANY, D, 16, 19, "c4_substates"),
    N(0x5, S0, ANY, D, 20, 23, "c5_substates"),
    N(0x5, S0, ANY, D, 24, 27, "c6_substates"),
    N(0x5, S0, ANY, D, 28, 31, "c7_substates"),

    // 6: thermal and power management.
    F(0x6, S0, ANY, A, 5, "clock_modulation_ext"),
    F(0x6, S0, ANY, A, 13, "hdc"),
    F(0x6, S0, ANY, A, 14, "turbo_boost_max_3"),
    F(0x6, S0, ANY, A, 15, "hwp_highest_change"),
    F(0x6, S0, ANY, A, 16, "hwp_peci_override"),
    F(0x6, S0, ANY, A, 17, "hwp_flexible"),
    F(0x6, S0, ANY, A, 18, "hwp_fast_request"),
    F(0x6, S0, ANY, A, 20, "hwp_ignore_idle"),
    F(0x6, S0, ANY, A, 23, "thread_director"),
    F(0x6, S0, ANY, A, 24, "therm_interrupt_bit25"),
    N(0x6, S0, ANY, B, 0, 3, "thermal_thresholds"),
    F(0x6, S0, ANY, C, 0, "aperfmperf"),
    N(0x6, S0, ANY, C, 8, 15, "thread_director_classes"),
    F(0x6, S0, ANY, D, 0, "performance_reporting"),
    F(0x6, S0, ANY, D, 1, "efficiency_reporting"),
    N1(0x6, S0, ANY, D, 8, 11, "feedback_table_pages"),
    H(0x6, S0, ANY, D, 16, 31, "feedback_table_row"),

    // 7.0: structured extended features.
    N(0x7, S0, ANY, A, 0, 31, "max_subleaf"),
    F(0x7, S0, ANY, B, 6, "fdp_excptn_only"),
    F(0x7, S0, ANY, B, 13, "fpu_cs_ds_deprecated"),
    F(0x7, S0, ANY, C, 0, "prefetchwt1"),
    F(0x7, S0, ANY, C, 7, "cet_ss"),
    N(0x7, S0, ANY, C, 17, 21, "mpx_address_adjust"),
    F(0x7, S0, ANY, C, 23, "key_locker"),
    F(0x7, S0, ANY, C, 31, "pks"),
    F(0x7, S0, ANY, D, 1, "sgx_keys"),
    F(0x7, S0, ANY, D, 5, "uintr"),
    F(0x7, S0, ANY, D, 9, "srbds_ctrl"),
    F(0x7, S0, ANY, D, 11, "rtm_always_abort"),
    F(0x7, S0, ANY, D, 13, "tsx_force_abort"),
    F(0x7, S0, ANY, D, 15, "hybrid"),
    F(0x7, S0, ANY, D, 26, "spec_ctrl"),
    F(0x7, S0, ANY, D, 27, "stibp"),
    F(0x7, S0, ANY, D, 30, "core_capabilities"),
    F(0x7, S0, ANY, D, 31, "ssbd"),
    // 7.1.
    F(0x7, S(1), ANY, A, 6, "lass"),
    F(0x7, S(1), ANY, A, 8, "arch_perfmon_ext"),
    F(0x7, S(1), ANY, A, 10, "fzrm"),
    F(0x7, S(1), ANY, A, 11, "fsrs"),
    F(0x7, S(1), ANY, A, 12, "fsrc"),
    F(0x7, S(1), ANY, A, 17, "fred"),
    F(0x7, S(1), ANY, A, 18, "lkgs"),
    F(0x7, S(1), ANY, A, 19, "wrmsrns"),
    F(0x7, S(1), ANY, A, 22, "hreset"),
    F(0x7, S(1), ANY, A, 26, "lam"),
    F(0x7, S(1), ANY, A, 27, "msrlist"),
    F(0x7, S(1), ANY, B, 0, "ppin"),
    F(0x7, S(1), ANY, D, 14, "prefetchi"),
    F(0x7, S(1), ANY, D, 15, "user_msr"),
    F(0x7, S(1), ANY, D, 18, "cet_sss"),
    F(0x7, S(1), ANY, D, 19, "avx10"),
    F(0x7, S(1), ANY, D, 21, "apx_f"),
    // 7.2.
    F(0x7, S(2), ANY, D, 0, "psfd"),
    F(0x7, S(2), ANY, D, 1, "ipred_ctrl"),
    F(0x7, S(2), ANY, D, 2, "rrsba_ctrl"),
    F(0x7, S(2), ANY, D, 3, "ddpd_u"),
    F(0x7, S(2), ANY, D, 4, "bhi_ctrl"),
    F(0x7, S(2), ANY, D, 5, "mcdt_no"),
    F(0x7, S(2), ANY, D, 6, "uc_lock_disable"),
    F(0x7, S(2), ANY, D, 7, "monitor_mitg_no"),

    // 9: direct cache access.
    H(0x9, S0, ANY, A, 0, 31, "platform_dca_cap"),

    // 0xA: architectural performance monitoring.
    N(0xA, S0, ANY, A, 0, 7, "version"),
    N(0xA, S0, ANY, A, 8, 15, "gp_counters"),
    N(0xA, S0, ANY, A, 16, 23, "gp_counter_width", "bits"),
    N(0xA, S0, ANY, A, 24, 31, "event_vector_length"),
    F(0xA, S0, ANY, B, 0, "no_core_cycles"),
    F(0xA, S0, ANY, B, 1, "no_instructions_retired"),
    F(0xA, S0, ANY, B, 2, "no_reference_cycles"),
    F(0xA, S0, ANY, B, 3, "no_llc_references"),
    F(0xA, S0, ANY, B, 4, "no_llc_misses"),
    F(0xA, S0, ANY, B, 5, "no_branches_retired"),
    F(0xA, S0, ANY, B, 6, "no_branch_misses_retired"),
    F(0xA, S0, ANY, B, 7, "no_topdown_slots"),
    H(0xA, S0, ANY, C, 0, 31, "fixed_counter_mask"),
    N(0xA, S0, ANY, D, 0, 4, "fixed_counters"),
    N(0xA, S0, ANY, D, 5, 12, "fixed_counter_width", "bits"),
    F(0xA, S0, ANY, D, 15, "anythread_deprecated"),

    // 0xB: extended topology.
    TOPOLOGY_ROWS(0xB),

    // 0xD: XSAVE state. Sub-leaf 0: user components; 1: instructions and supervisor components;
    // 2 to 63: one component each.
    M(0xD, S0, ANY, A, 0, 31, "xcr0_components", &kXsaveComponents),
    N(0xD, S0, ANY, B, 0, 31, "enabled_size", "bytes"),
    N(0xD, S0, ANY, C, 0, 31, "max_size", "bytes"),
    M(0xD, S0, ANY, D, 0, 31, "xcr0_components_high", &kXsaveHighComponents),
    F(0xD, S(1), ANY, A, 4, "xfd"),
    N(0xD, S(1), ANY, B, 0, 31, "enabled_size_with_xss", "bytes"),
    M(0xD, S(1), ANY, C, 0, 31, "xss_components", &kXsaveComponents),
    M(0xD, S(1), ANY, D, 0, 31, "xss_components_high", &kXsaveHighComponents),
    N(0xD, S(2, 63), ANY, A, 0, 31, "size", "bytes"),
    N(0xD, S(2, 63), ANY, B, 0, 31, "offset", "bytes"),
    F(0xD, S(2, 63), ANY, C, 0, "supervisor"),
    F(0xD, S(2, 63), ANY, C, 1, "aligned_64"),
    F(0xD, S(2, 63), ANY, C, 2, "xfd_faulting"),

    // 0xF: resource monitoring; sub-leaf 1 is the L3 cache.
    N(0xF, S0, ANY, B, 0, 31, "max_rmid"),
    N(0xF, S(1), ANY, A, 0, 7, "counter_width", "bits", 1, 24),
    F(0xF, S(1), ANY, A, 8, "overflow_bit"),
    N(0xF, S(1), ANY, B, 0, 31, "conversion_factor", "bytes"),
    N(0xF, S(1), ANY, C, 0, 31, "max_rmid"),

    // 0x10: resource allocation; sub-leaf 1 the L3 cache, 2 the L2 cache, 3 memory bandwidth.
    N1(0x10, S(1, 2), ANY, A, 0, 4, "mask_length", "bits"),
    H(0x10, S(1, 2), ANY, B, 0, 31, "shared_mask"),
    F(0x10, S(1, 2), ANY, C, 1, "infrequent_updates"),
    F(0x10, S(1, 2), ANY, C, 3, "noncontiguous_masks"),
    N(0x10, S(1, 2), ANY, D, 0, 15, "max_cos"),
    N1(0x10, S(3), ANY, A, 0, 11, "max_throttle"),
    F(0x10, S(3), ANY, C, 0, "per_thread_controls"),
    F(0x10, S(3), ANY, C, 2, "linear_delay"),
    N(0x10, S(3), ANY, D, 0, 15, "max_cos"),

    // 0x12: software guard extensions; sub-leaves from 2 are the EPC sections.
    F(0x12, S0, ANY, A, 0, "sgx1"),
    F(0x12, S0, ANY, A, 1, "sgx2"),
    F(0x12, S0, ANY, A, 5, "enclv"),
    F(0x12, S0, ANY, A, 6, "encls_c"),
    F(0x12, S0, ANY, A, 7, "everifyreport2"),
    F(0x12, S0, ANY, A, 10, "eupdatesvn"),
    F(0x12, S0, ANY, A, 11, "edeccssa"),
    F(0x12, S0, ANY, B, 0, "misc_exinfo"),
    F(0x12, S0, ANY, B, 1, "misc_cpinfo"),
    N(0x12, S0, ANY, D, 0, 7, "max_enclave_size_32_log2"),
    N(0x12, S0, ANY, D, 8, 15, "max_enclave_size_64_log2"),
    H(0x12, S(1), ANY, A, 0, 31, "attributes_0_31"),
    H(0x12, S(1), ANY, B, 0, 31, "attributes_32_63"),
    H(0x12, S(1), ANY, C, 0, 31, "xfrm_0_31"),
    H(0x12, S(1), ANY, D, 0, 31, "xfrm_32_63"),
    E(0x12, S(2, 63), ANY, A, 0, 3, "subleaf_type", &kSgxSubleafType),
    H(0x12, S(2, 63), ANY, A, 12, 31, "epc_base_0_31", 4096),
    H(0x12, S(2, 63), ANY, B, 0, 19, "epc_base_32_51"),
    E(0x12, S(2, 63), ANY, C, 0, 3, "epc_property", &kEpcProperty),
    H(0x12, S(2, 63), ANY, C, 12, 31, "epc_size_0_31", 4096),
    H(0x12, S(2, 63), ANY, D, 0, 19, "epc_size_32_51"),

    // 0x14: processor trace.
    N(0x14, S0, ANY, A, 0, 31, "max_subleaf"),
    F(0x14, S0, ANY, B, 0, "cr3_filtering"),
    F(0x14, S0, ANY, B, 1, "psb_cyc"),
    F(0x14, S0, ANY, B, 2, "ip_filtering"),
    F(0x14, S0, ANY, B, 3, "mtc"),
    F(0x14, S0, ANY, B, 4, "ptwrite"),
    F(0x14, S0, ANY, B, 5, "power_event_trace"),
    F(0x14, S0, ANY, B, 6, "psb_pmi_preserve"),
    F(0x14, S0, ANY, B, 7, "event_trace"),
    F(0x14, S0, ANY, B, 8, "tnt_disable"),
    F(0x14, S0, ANY, C, 0, "topa"),
    F(0x14, S0, ANY, C, 1, "topa_multiple_entries"),
    F(0x14, S0, ANY, C, 2, "single_range_output"),
    F(0x14, S0, ANY, C, 3, "trace_transport_output"),
    F(0x14, S0, ANY, C, 31, "lip"),
    N(0x14, S(1), ANY, A, 0, 2, "address_ranges"),
    H(0x14, S(1), ANY, A, 16, 31, "mtc_periods"),
    H(0x14, S(1), ANY, B, 0, 15, "cycle_thresholds"),
    H(0x14, S(1), ANY, B, 16, 31, "psb_frequencies"),

    // 0x15, 0x16: clocks.
    N(0x15, S0, ANY, A, 0, 31, "tsc_ratio_denominator"),
    N(0x15, S0, ANY, B, 0, 31, "tsc_ratio_numerator"),
    N(0x15, S0, ANY, C, 0, 31, "crystal_hz", "Hz"),
    N(0x16, S0, ANY, A, 0, 15, "base_mhz", "MHz"),
    N(0x16, S0, ANY, B, 0, 15, "max_mhz", "MHz"),
    N(0x16, S0, ANY, C, 0, 15, "bus_mhz", "MHz"),

    // 0x17: system-on-chip vendor.
    N(0x17, S0, ANY, A, 0, 31, "max_subleaf"),
    H(0x17, S0, ANY, B, 0, 15, "soc_vendor"),
    F(0x17, S0, ANY, B, 16, "industry_scheme"),
    H(0x17, S0, ANY, C, 0, 31, "project_id"),
    H(0x17, S0, ANY, D, 0, 31, "stepping_id"),
    T(0x17, S(1, 3), ANY, "abcd", "brand_part"),

    // 0x18: deterministic address translation.
    N(0x18, S0, ANY, A, 0, 31, "max_subleaf"),
    M(0x18, SAll, ANY, B, 0, 3, "page_sizes", &kPageSizes),
    E(0x18, SAll, ANY, B, 8, 10, "partitioning", &kPartitioning),
    N(0x18, SAll, ANY, B, 16, 31, "ways"),
    N(0x18, SAll, ANY, C, 0, 31, "sets"),
    E(0x18, SAll, ANY, D, 0, 4, "type", &kTlbType),
    N(0x18, SAll, ANY, D, 5, 7, "level"),
    F(0x18, SAll, ANY, D, 8, "fully_associative"),
    N1(0x18, SAll, ANY, D, 14, 25, "sharing_ids"),

    // 0x19: key locker.
    F(0x19, S0, ANY, A, 0, "cpl0_only"),
    F(0x19, S0, ANY, A, 1, "no_encrypt"),
    F(0x19, S0, ANY, A, 2, "no_decrypt"),
    F(0x19, S0, ANY, B, 0, "aeskle"),
    F(0x19, S0, ANY, B, 2, "wide_key_locker"),
    F(0x19, S0, ANY, B, 4, "iwkey_backup"),
    F(0x19, S0, ANY, C, 0, "loadiwkey_nobackup"),
    F(0x19, S0, ANY, C, 1, "random_iwkey"),

    // 0x1A: hybrid core type.
    H(0x1A, S0, ANY, A, 0, 23, "native_model_id"),
    E(0x1A, S0, ANY, A, 24, 31, "core_type", &kCoreType),

    // 0x1B: platform configuration.
    E(0x1B, SAll, ANY, A, 0, 11, "subleaf_type", &kPconfigType),
    H(0x1B, SAll, ANY, B, 0, 31, "target_1"),
    H(0x1B, SAll, ANY, C, 0, 31, "target_2"),
    H(0x1B, SAll, ANY, D, 0, 31, "target_3"),

    // 0x1C: architectural last branch records.
    M(0x1C, S0, ANY, A, 0, 7, "depths", &kLbrDepths),
    F(0x1C, S0, ANY, A, 30, "deep_c_state_reset"),
    F(0x1C, S0, ANY, A, 31, "lip"),
    F(0x1C, S0, ANY, B, 0, "cpl_filtering"),
    F(0x1C, S0, ANY, B, 1, "branch_filtering"),
    F(0x1C, S0, ANY, B, 2, "call_stack"),
    F(0x1C, S0, ANY, C, 0, "mispredict"),
    F(0x1C, S0, ANY, C, 1, "timed_lbr"),
    F(0x1C, S0, ANY, C, 2, "branch_type"),
    H(0x1C, S0, ANY, C, 16, 19, "event_logging_counters"),

    // 0x1D: AMX tile palettes; 0x1E: the tile multiply unit.
    N(0x1D, S0, ANY, A, 0, 31, "max_palette"),
    N(0x1D, S(1, 63), ANY, A, 0, 15, "total_tile_bytes", "bytes"),
    N(0x1D, S(1, 63), ANY, A, 16, 31, "bytes_per_tile", "bytes"),
    N(0x1D, S(1, 63), ANY, B, 0, 15, "bytes_per_row", "bytes"),
    N(0x1D, S(1, 63), ANY, B, 16, 31, "tile_registers"),
    N(0x1D, S(1, 63), ANY, C, 0, 15, "max_rows"),
    N(0x1E, S0, ANY, B, 0, 7, "tmul_maxk"),
    N(0x1E, S0, ANY, B, 8, 23, "tmul_maxn", "bytes"),

    // 0x1F: V2 extended topology.
    TOPOLOGY_ROWS(0x1F),

    // 0x20: history reset.
    N(0x20, S0, ANY, A, 0, 31, "max_subleaf"),
    F(0x20, S0, ANY, B, 0, "thread_director_reset"),

    // 0x21: trust domain guest.
    T(0x21, S0, ANY, "bdc", "vendor"),

    // 0x23: architectural performance monitoring extensions.
    H(0x23, S0, ANY, A, 0, 31, "subleaf_mask"),
    F(0x23, S0, ANY, B, 0, "unitmask2"),
    F(0x23, S0, ANY, B, 1, "eq_bit"),
    H(0x23, S(1), ANY, A, 0, 31, "gp_counter_mask"),
    H(0x23, S(1), ANY, B, 0, 31, "fixed_counter_mask"),
    F(0x23, S(3), ANY, A, 0, "core_cycles"),
    F(0x23, S(3), ANY, A, 1, "instructions_retired"),
    F(0x23, S(3), ANY, A, 2, "reference_cycles"),
    F(0x23, S(3), ANY, A, 3, "llc_references"),
    F(0x23, S(3), ANY, A, 4, "llc_misses"),
    F(0x23, S(3), ANY, A, 5, "branches_retired"),
    F(0x23, S(3), ANY, A, 6, "branch_misses_retired"),
    F(0x23, S(3), ANY, A, 7, "topdown_slots"),
    F(0x23, S(3), ANY, A, 8, "topdown_backend_bound"),
    F(0x23, S(3), ANY, A, 9, "topdown_bad_speculation"),
    F(0x23, S(3), ANY, A, 10, "topdown_frontend_bound"),
    F(0x23, S(3), ANY, A, 11, "topdown_retiring"),

    // 0x24: AVX10.
    N(0x24, S0, ANY, A, 0, 31, "max_subleaf"),
    N(0x24, S0, ANY, B, 0, 7, "avx10_version"),
    F(0x24, S0, ANY, B, 16, "vector_128"),
    F(0x24, S0, ANY, B, 17, "vector_256"),
    F(0x24, S0, ANY, B, 18, "vector_512"),

    // Hypervisor leaves, numbered from 0x40000000 whichever range they head.
    H(0x40000000, S0, kAnyHypervisor, A, 0, 31, "max_leaf"),
    T(0x40000000, S0, kAnyHypervisor, "bcd", "signature"),
    // KVM.
    F(0x40000001, S0, kKvm, A, 0, "clocksource"),
    F(0x40000001, S0, kKvm, A, 1, "nop_io_delay"),
    F(0x40000001, S0, kKvm, A, 2, "mmu_op"),
    F(0x40000001, S0, kKvm, A, 3, "clocksource2"),
    F(0x40000001, S0, kKvm, A, 4, "async_pf"),
    F(0x40000001, S0, kKvm, A, 5, "steal_time"),
    F(0x40000001, S0, kKvm, A, 6, "pv_eoi"),
    F(0x40000001, S0, kKvm, A, 7, "pv_unhalt"),
    F(0x40000001, S0, kKvm, A, 9, "pv_tlb_flush"),
    F(0x40000001, S0, kKvm, A, 10, "async_pf_vmexit"),
    F(0x40000001, S0, kKvm, A, 11, "pv_send_ipi"),
    F(0x40000001, S0, kKvm, A, 12, "poll_control"),
    F(0x40000001, S0, kKvm, A, 13, "pv_sched_yield"),
    F(0x40000001, S0, kKvm, A, 14, "async_pf_int"),
    F(0x40000001, S0, kKvm, A, 15, "msi_ext_dest_id"),
    F(0x40000001, S0, kKvm, A, 16, "hc_map_gpa_range"),
    F(0x40000001, S0, kKvm, A, 17, "migration_control"),
    F(0x40000001, S0, kKvm, A, 24, "clocksource_stable_bit"),
    F(0x40000001, S0, kKvm, D, 0, "hints_realtime"),
    // Hyper-V (Microsoft's hypervisor top-level functional specification).
    T(0x40000001, S0, kHyperV, "a", "interface"),
    N(0x40000002, S0, kHyperV, A, 0, 31, "build"),
    N(0x40000002, S0, kHyperV, B, 0, 15, "minor"),
    N(0x40000002, S0, kHyperV, B, 16, 31, "major"),
    N(0x40000002, S0, kHyperV, C, 0, 31, "service_pack"),
    N(0x40000002, S0, kHyperV, D, 0, 23, "service_number"),
    N(0x40000002, S0, kHyperV, D, 24, 31, "service_branch"),
    F(0x40000003, S0, kHyperV, A, 0, "vp_runtime_msr"),
    F(0x40000003, S0, kHyperV, A, 1, "partition_reference_counter"),
    F(0x40000003, S0, kHyperV, A, 2, "synic_msrs"),
    F(0x40000003, S0, kHyperV, A, 3, "synthetic_timer_msrs"),
    F(0x40000003, S0, kHyperV, A, 4, "apic_msrs"),
    F(0x40000003, S0, kHyperV, A, 5, "hypercall_msrs"),
    F(0x40000003, S0, kHyperV, A, 6, "vp_index_msr"),
    F(0x40000003, S0, kHyperV, A, 7, "reset_msr"),
    F(0x40000003, S0, kHyperV, A, 8, "stats_msrs"),
    F(0x40000003, S0, kHyperV, A, 9, "reference_tsc"),
    F(0x40000003, S0, kHyperV, A, 10, "guest_idle_msr"),
    F(0x40000003, S0, kHyperV, A, 11, "frequency_msrs"),
    F(0x40000003, S0, kHyperV, A, 12, "debug_msrs_access"),
    F(0x40000003, S0, kHyperV, A, 13, "reenlightenment_controls"),
    F(0x40000003, S0, kHyperV, B, 0, "create_partitions"),
    F(0x40000003, S0, kHyperV, B, 1, "access_partition_id"),
    F(0x40000003, S0, kHyperV, B, 2, "access_memory_pool"),
    F(0x40000003, S0, kHyperV, B, 4, "post_messages"),
    F(0x40000003, S0, kHyperV, B, 5, "signal_events"),
    F(0x40000003, S0, kHyperV, B, 6, "create_port"),
    F(0x40000003, S0, kHyperV, B, 7, "connect_port"),
    F(0x40000003, S0, kHyperV, B, 8, "access_stats"),
    F(0x40000003, S0, kHyperV, B, 11, "debugging"),
    F(0x40000003, S0, kHyperV, B, 12, "cpu_management"),
    N(0x40000003, S0, kHyperV, C, 0, 3, "max_power_state"),
    F(0x40000003, S0, kHyperV, D, 0, "mwait"),
    F(0x40000003, S0, kHyperV, D, 1, "guest_debugging"),
    F(0x40000003, S0, kHyperV, D, 2, "performance_monitor"),
    F(0x40000003, S0, kHyperV, D, 3, "dynamic_partitioning_events"),
    F(0x40000003, S0, kHyperV, D, 4, "xmm_hypercall_input"),
    F(0x40000003, S0, kHyperV, D, 5, "guest_idle_state"),
    F(0x40000003, S0, kHyperV, D, 6, "hypervisor_sleep_state"),
    F(0x40000003, S0, kHyperV, D, 7, "numa_distance_query"),
    F(0x40000003, S0, kHyperV, D, 8, "timer_frequencies"),
    F(0x40000003, S0, kHyperV, D, 9, "synthetic_machine_check"),
    F(0x40000003, S0, kHyperV, D, 10, "guest_crash_msrs"),
    F(0x40000003, S0, kHyperV, D, 11, "debug_msrs"),
    F(0x40000003, S0, kHyperV, D, 12, "npiep"),
    F(0x40000003, S0, kHyperV, D, 13, "disable_hypervisor"),
    F(0x40000003, S0, kHyperV, D, 14, "extended_gva_ranges_flush"),
    F(0x40000003, S0, kHyperV, D, 15, "xmm_hypercall_output"),
    F(0x40000003, S0, kHyperV, D, 17, "sint_polling_mode"),
    F(0x40000003, S0, kHyperV, D, 18, "hypercall_msr_lock"),
    F(0x40000003, S0, kHyperV, D, 19, "direct_synthetic_timers"),
    F(0x40000004, S0, kHyperV, A, 0, "hypercall_address_space_switch"),
    F(0x40000004, S0, kHyperV, A, 1, "hypercall_local_flush"),
    F(0x40000004, S0, kHyperV, A, 2, "hypercall_remote_flush"),
    F(0x40000004, S0, kHyperV, A, 3, "apic_msrs"),
    F(0x40000004, S0, kHyperV, A, 4, "reset_msr"),
    F(0x40000004, S0, kHyperV, A, 5, "relaxed_timing"),
    F(0x40000004, S0, kHyperV, A, 6, "dma_remapping"),
    F(0x40000004, S0, kHyperV, A, 7, "interrupt_remapping"),
    F(0x40000004, S0, kHyperV, A, 8, "x2apic_msrs"),
    F(0x40000004, S0, kHyperV, A, 9, "deprecate_auto_eoi"),
    F(0x40000004, S0, kHyperV, A, 10, "synthetic_cluster_ipi"),
    F(0x40000004, S0, kHyperV, A, 11, "ex_processor_masks"),
    F(0x40000004, S0, kHyperV, A, 12, "nested"),
    F(0x40000004, S0, kHyperV, A, 13, "int_for_mbec_syscalls"),
    F(0x40000004, S0, kHyperV, A, 14, "enlightened_vmcs"),
    H(0x40000004, S0, kHyperV, B, 0, 31, "spinlock_retries"),
    N(0x40000004, S0, kHyperV, C, 0, 6, "physical_address_bits", "bits"),
    N(0x40000005, S0, kHyperV, A, 0, 31, "max_virtual_processors"),
    N(0x40000005, S0, kHyperV, B, 0, 31, "max_logical_processors"),
    N(0x40000005, S0, kHyperV, C, 0, 31, "max_remapped_interrupt_vectors"),
    F(0x40000006, S0, kHyperV, A, 0, "apic_overlay_assist"),
    F(0x40000006, S0, kHyperV, A, 1, "msr_bitmaps"),
    F(0x40000006, S0, kHyperV, A, 2, "architectural_counters"),
    F(0x40000006, S0, kHyperV, A, 3, "slat"),
    F(0x40000006, S0, kHyperV, A, 4, "dma_remapping"),
    F(0x40000006, S0, kHyperV, A, 5, "interrupt_remapping"),
    F(0x40000006, S0, kHyperV, A, 6, "memory_patrol_scrubber"),
    F(0x40000006, S0, kHyperV, A, 7, "dma_protection"),
    F(0x40000006, S0, kHyperV, A, 8, "hpet"),
    F(0x40000006, S0, kHyperV, A, 9, "volatile_synthetic_timers"),
    N(0x4000000A, S0, kHyperV, A, 0, 7, "evmcs_version_low"),
    N(0x4000000A, S0, kHyperV, A, 8, 15, "evmcs_version_high"),
    F(0x4000000A, S0, kHyperV, A, 17, "direct_virtual_flush"),
    F(0x4000000A, S0, kHyperV, A, 18, "flush_guest_physical"),
    F(0x4000000A, S0, kHyperV, A, 19, "enlightened_msr_bitmap"),
    F(0x4000000A, S0, kHyperV, A, 20, "combine_virtualization_exceptions"),
    F(0x4000000A, S0, kHyperV, A, 22, "enlightened_tlb"),
    // Xen (its public header arch-x86/cpuid.h).
    N(0x40000001, S0, kXen, A, 0, 15, "minor"),
    N(0x40000001, S0, kXen, A, 16, 31, "major"),
    N(0x40000002, S0, kXen, A, 0, 31, "hypercall_pages"),
    H(0x40000002, S0, kXen, B, 0, 31, "hypercall_msr"),
    F(0x40000002, S0, kXen, C, 0, "mmu_pt_update_preserve_ad"),
    F(0x40000004, S0, kXen, A, 0, "apic_access_virtualization"),
    F(0x40000004, S0, kXen, A, 1, "x2apic_virtualization"),
    F(0x40000004, S0, kXen, A, 2, "iommu_mappings"),
    F(0x40000004, S0, kXen, A, 3, "vcpu_id_present"),
    F(0x40000004, S0, kXen, A, 4, "domain_id_present"),
    N(0x40000004, S0, kXen, B, 0, 31, "vcpu_id"),
    N(0x40000004, S0, kXen, C, 0, 31, "domain_id"),
    // The timing leaf VMware defined and KVM and others offer.
    N(0x40000010, S0, kVmware | kKvm | kOtherHypervisor, A, 0, 31, "tsc_khz", "kHz"),
    N(0x40000010, S0, kVmware | kKvm | kOtherHypervisor, B, 0, 31, "apic_bus_khz", "kHz"),

    // 0x80000000: highest extended leaf (and, on AMD's processors, the vendor).
    H(0x80000000, S0, ANY, A, 0, 31, "max_leaf"),
    T(0x80000000, S0, NOT_INTEL, "bdc", "vendor"),

    // 0x80000001: extended signature and features; the flags Linux names are the feature table's.
    N(0x80000001, S0, NOT_INTEL, A, 0, 3, "stepping"),
    N(0x80000001, S0, NOT_INTEL, A, 4, 7, "model"),
    N(0x80000001, S0, NOT_INTEL, A, 8, 11, "family"),
    N(0x80000001, S0, NOT_INTEL, A, 16, 19, "extended_model"),
    N(0x80000001, S0, NOT_INTEL, A, 20, 27, "extended_family"),
    H(0x80000001, S0, NOT_INTEL, B, 0, 15, "brand_id"),
    N(0x80000001, S0, NOT_INTEL, B, 28, 31, "package_type"),
    F(0x80000001, S0, ANY, C, 30, "addr_mask_ext"),
    MIRROR(0, "fpu"),   MIRROR(1, "vme"),    MIRROR(2, "de"),    MIRROR(3, "pse"),   MIRROR(4, "tsc"),
    MIRROR(5, "msr"),   MIRROR(6, "pae"),    MIRROR(7, "mce"),   MIRROR(8, "cx8"),   MIRROR(9, "apic"),
    MIRROR(12, "mtrr"), MIRROR(13, "pge"),   MIRROR(14, "mca"),  MIRROR(15, "cmov"), MIRROR(16, "pat"),
    MIRROR(17, "pse36"), MIRROR(23, "mmx"),  MIRROR(24, "fxsr"),

    // 0x80000002 to 0x80000004: the brand string.
    TEXT16(0x80000002, ANY, "brand_part"),
    TEXT16(0x80000003, ANY, "brand_part"),
    TEXT16(0x80000004, ANY, "brand_part"),

    // 0x80000005: level 1 caches and TLBs.
    N(0x80000005, S0, NOT_INTEL, A, 0, 7, "l1_itlb_2m_4m_entries"),
    E(0x80000005, S0, NOT_INTEL, A, 8, 15, "l1_itlb_2m_4m_ways", &kL1Ways),
    N(0x80000005, S0, NOT_INTEL, A, 16, 23, "l1_dtlb_2m_4m_entries"),
    E(0x80000005, S0, NOT_INTEL, A, 24, 31, "l1_dtlb_2m_4m_ways", &kL1Ways),
    N(0x80000005, S0, NOT_INTEL, B, 0, 7, "l1_itlb_4k_entries"),
    E(0x80000005, S0, NOT_INTEL, B, 8, 15, "l1_itlb_4k_ways", &kL1Ways),
    N(0x80000005, S0, NOT_INTEL, B, 16, 23, "l1_dtlb_4k_entries"),
    E(0x80000005, S0, NOT_INTEL, B, 24, 31, "l1_dtlb_4k_ways", &kL1Ways),
    N(0x80000005, S0, NOT_INTEL, C, 0, 7, "l1d_line_size", "bytes"),
    N(0x80000005, S0, NOT_INTEL, C, 8, 15, "l1d_lines_per_tag"),
    E(0x80000005, S0, NOT_INTEL, C, 16, 23, "l1d_ways", &kL1Ways),
    N(0x80000005, S0, NOT_INTEL, C, 24, 31, "l1d_size", "KiB"),
    N(0x80000005, S0, NOT_INTEL, D, 0, 7, "l1i_line_size", "bytes"),
    N(0x80000005, S0, NOT_INTEL, D, 8, 15, "l1i_lines_per_tag"),
    E(0x80000005, S0, NOT_INTEL, D, 16, 23, "l1i_ways", &kL1Ways),
    N(0x80000005, S0, NOT_INTEL, D, 24, 31, "l1i_size", "KiB"),

    // 0x80000006: level 2 TLBs, level 2 and 3 caches.
    N(0x80000006, S0, NOT_INTEL, A, 0, 11, "l2_itlb_2m_4m_entries"),
    E(0x80000006, S0, NOT_INTEL, A, 12, 15, "l2_itlb_2m_4m_ways", &kAmdWays),
    N(0x80000006, S0, NOT_INTEL, A, 16, 27, "l2_dtlb_2m_4m_entries"),
    E(0x80000006, S0, NOT_INTEL, A, 28, 31, "l2_dtlb_2m_4m_ways", &kAmdWays),
    N(0x80000006, S0, NOT_INTEL, B, 0, 11, "l2_itlb_4k_entries"),
    E(0x80000006, S0, NOT_INTEL, B, 12, 15, "l2_itlb_4k_ways", &kAmdWays),
    N(0x80000006, S0, NOT_INTEL, B, 16, 27, "l2_dtlb_4k_entries"),
    E(0x80000006, S0, NOT_INTEL, B, 28, 31, "l2_dtlb_4k_ways", &kAmdWays),
    N(0x80000006, S0, ANY, C, 0, 7, "l2_line_size", "bytes"),
    N(0x80000006, S0, NOT_INTEL, C, 8, 11, "l2_lines_per_tag"),
    E(0x80000006, S0, NOT_INTEL, C, 12, 15, "l2_ways", &kAmdWays),
    E(0x80000006, S0, kIntel, C, 12, 15, "l2_ways", &kIntelL2Ways),
    N(0x80000006, S0, ANY, C, 16, 31, "l2_size", "KiB"),
    N(0x80000006, S0, NOT_INTEL, D, 0, 7, "l3_line_size", "bytes"),
    N(0x80000006, S0, NOT_INTEL, D, 8, 11, "l3_lines_per_tag"),
    E(0x80000006, S0, NOT_INTEL, D, 12, 15, "l3_ways", &kAmdWays),
    N(0x80000006, S0, NOT_INTEL, D, 18, 31, "l3_size", "KiB", 512),

    // 0x80000007: reliability and power management.
    F(0x80000007, S0, ANY, B, 2, "hw_assert"),
    N(0x80000007, S0, ANY, C, 0, 31, "power_sample_ratio"),
    F(0x80000007, S0, ANY, D, 0, "temperature_sensor"),
    F(0x80000007, S0, ANY, D, 1, "frequency_id_control"),
    F(0x80000007, S0, ANY, D, 2, "voltage_id_control"),
    F(0x80000007, S0, ANY, D, 3, "thermal_trip"),
    F(0x80000007, S0, ANY, D, 4, "hw_thermal_control"),
    F(0x80000007, S0, ANY, D, 5, "sw_thermal_control"),
    F(0x80000007, S0, ANY, D, 6, "multiplier_100mhz_steps"),
    F(0x80000007, S0, ANY, D, 8, "invariant_tsc"),
    F(0x80000007, S0, ANY, D, 10, "effective_frequency_ro"),
    F(0x80000007, S0, ANY, D, 12, "power_reporting"),
    F(0x80000007, S0, ANY, D, 13, "connected_standby"),
    F(0x80000007, S0, ANY, D, 14, "rapl"),

    // 0x80000008: address sizes, more features, core counts.
    N(0x80000008, S0, ANY, A, 0, 7, "physical_address_bits", "bits"),
    N(0x80000008, S0, ANY, A, 8, 15, "linear_address_bits", "bits"),
    N(0x80000008, S0, ANY, A, 16, 23, "guest_physical_address_bits", "bits"),
    F(0x80000008, S0, ANY, B, 3, "invlpgb"),
    F(0x80000008, S0, ANY, B, 6, "mba"),
    F(0x80000008, S0, ANY, B, 8, "mcommit"),
    F(0x80000008, S0, ANY, B, 12, "ibpb"),
    F(0x80000008, S0, ANY, B, 13, "wbinvd_interruptible"),
    F(0x80000008, S0, ANY, B, 14, "ibrs"),
    F(0x80000008, S0, ANY, B, 15, "stibp"),
    F(0x80000008, S0, ANY, B, 16, "ibrs_always_on"),
    F(0x80000008, S0, ANY, B, 17, "stibp_always_on"),
    F(0x80000008, S0, ANY, B, 18, "ibrs_preferred"),
    F(0x80000008, S0, ANY, B, 19, "ibrs_same_mode"),
    F(0x80000008, S0, ANY, B, 20, "no_efer_lmsle"),
    F(0x80000008, S0, ANY, B, 21, "invlpgb_nested"),
    F(0x80000008, S0, ANY, B, 24, "ssbd"),
    F(0x80000008, S0, ANY, B, 25, "virt_ssbd"),
    F(0x80000008, S0, ANY, B, 26, "ssb_no"),
    F(0x80000008, S0, ANY, B, 28, "psfd"),
    F(0x80000008, S0, ANY, B, 29, "btc_no"),
    F(0x80000008, S0, ANY, B, 30, "ibpb_ret"),
    N1(0x80000008, S0, NOT_INTEL, C, 0, 7, "threads"),
    N(0x80000008, S0, NOT_INTEL, C, 12, 15, "apic_id_core_bits", "bits"),
    E(0x80000008, S0, NOT_INTEL, C, 16, 17, "perf_tsc_size", &kPerfTscSize),
    N(0x80000008, S0, NOT_INTEL, D, 0, 15, "invlpgb_max_pages"),
    N(0x80000008, S0, NOT_INTEL, D, 16, 31, "rdpru_max_register"),

    // 0x8000000A: secure virtual machine.
    N(0x8000000A, S0, ANY, A, 0, 7, "svm_revision"),
    N(0x8000000A, S0, ANY, B, 0, 31, "asids"),
    F(0x8000000A, S0, ANY, D, 17, "gmet"),
    F(0x8000000A, S0, ANY, D, 19, "sss_check"),
    F(0x8000000A, S0, ANY, D, 21, "ro_gpt"),
    F(0x8000000A, S0, ANY, D, 23, "host_mce_override"),
    F(0x8000000A, S0, ANY, D, 24, "tlbsync_intercept"),
    F(0x8000000A, S0, ANY, D, 26, "ibs_virtualization"),
    F(0x8000000A, S0, ANY, D, 27, "ext_lvt_offset_fault_change"),
    F(0x8000000A, S0, ANY, D, 28, "svme_addr_check"),

    // 0x80000019: 1 GiB page TLBs.
    N(0x80000019, S0, ANY, A, 0, 11, "l1_itlb_1g_entries"),
    E(0x80000019, S0, ANY, A, 12, 15, "l1_itlb_1g_ways", &kAmdWays),
    N(0x80000019, S0, ANY, A, 16, 27, "l1_dtlb_1g_entries"),
    E(0x80000019, S0, ANY, A, 28, 31, "l1_dtlb_1g_ways", &kAmdWays),
    N(0x80000019, S0, ANY, B, 0, 11, "l2_itlb_1g_entries"),
    E(0x80000019, S0, ANY, B, 12, 15, "l2_itlb_1g_ways", &kAmdWays),
    N(0x80000019, S0, ANY, B, 16, 27, "l2_dtlb_1g_entries"),
    E(0x80000019, S0, ANY, B, 28, 31, "l2_dtlb_1g_ways", &kAmdWays),

    // 0x8000001A: performance optimisation hints.
    F(0x8000001A, S0, ANY, A, 0, "fp128"),
    F(0x8000001A, S0, ANY, A, 1, "movu_preferred"),
    F(0x8000001A, S0, ANY, A, 2, "fp256"),

    // 0x8000001B: instruction-based sampling.
    F(0x8000001B, S0, ANY, A, 0, "ibs_flags_valid"),
    F(0x8000001B, S0, ANY, A, 1, "fetch_sampling"),
    F(0x8000001B, S0, ANY, A, 2, "op_sampling"),
    F(0x8000001B, S0, ANY, A, 3, "rdwr_op_counter"),
    F(0x8000001B, S0, ANY, A, 4, "op_counting"),
    F(0x8000001B, S0, ANY, A, 5, "branch_target"),
    F(0x8000001B, S0, ANY, A, 6, "op_counters_ext"),
    F(0x8000001B, S0, ANY, A, 7, "rip_invalid_check"),
    F(0x8000001B, S0, ANY, A, 8, "op_branch_fuse"),
    F(0x8000001B, S0, ANY, A, 9, "fetch_ctl_ext"),
    F(0x8000001B, S0, ANY, A, 10, "op_data_4"),
    F(0x8000001B, S0, ANY, A, 11, "l3_miss_filter"),

    // 0x8000001C: lightweight profiling (EAX what the system enabled, EDX what the processor has).
    F(0x8000001C, S0, ANY, A, 0, "lwp"),
    F(0x8000001C, S0, ANY, A, 1, "lwpval"),
    F(0x8000001C, S0, ANY, A, 2, "instructions_retired"),
    F(0x8000001C, S0, ANY, A, 3, "branches_retired"),
    F(0x8000001C, S0, ANY, A, 4, "dcache_misses"),
    F(0x8000001C, S0, ANY, A, 5, "core_clocks"),
    F(0x8000001C, S0, ANY, A, 6, "reference_clocks"),
    F(0x8000001C, S0, ANY, A, 29, "continuous_mode"),
    F(0x8000001C, S0, ANY, A, 30, "ptsc_in_records"),
    F(0x8000001C, S0, ANY, A, 31, "threshold_interrupt"),
    N(0x8000001C, S0, ANY, B, 0, 7, "control_block_quadwords"),
    N(0x8000001C, S0, ANY, B, 8, 15, "event_record_bytes", "bytes"),
    N(0x8000001C, S0, ANY, B, 16, 23, "max_event_id"),
    N(0x8000001C, S0, ANY, B, 24, 31, "event_offset"),
    N(0x8000001C, S0, ANY, C, 0, 4, "latency_counter_bits", "bits"),
    F(0x8000001C, S0, ANY, C, 5, "data_address"),
    N(0x8000001C, S0, ANY, C, 6, 8, "latency_rounding"),
    N(0x8000001C, S0, ANY, C, 9, 15, "lwp_version"),
    N(0x8000001C, S0, ANY, C, 16, 23, "min_buffer_size", "records", 32),
    F(0x8000001C, S0, ANY, C, 28, "branch_prediction_filter"),
    F(0x8000001C, S0, ANY, C, 29, "ip_filtering"),
    F(0x8000001C, S0, ANY, C, 30, "cache_level_filtering"),
    F(0x8000001C, S0, ANY, C, 31, "cache_latency_filtering"),
    F(0x8000001C, S0, ANY, D, 0, "lwp_supported"),
    F(0x8000001C, S0, ANY, D, 1, "lwpval_supported"),
    F(0x8000001C, S0, ANY, D, 2, "instructions_retired_supported"),
    F(0x8000001C, S0, ANY, D, 3, "branches_retired_supported"),
    F(0x8000001C, S0, ANY, D, 4, "dcache_misses_supported"),
    F(0x8000001C, S0, ANY, D, 5, "core_clocks_supported"),
    F(0x8000001C, S0, ANY, D, 6, "reference_clocks_supported"),
    F(0x8000001C, S0, ANY, D, 29, "continuous_mode_supported"),
    F(0x8000001C, S0, ANY, D, 30, "ptsc_in_records_supported"),
    F(0x8000001C, S0, ANY, D, 31, "threshold_interrupt_supported"),

    // 0x8000001D: cache topology.
    CACHE_ROWS(0x8000001D, ANY),

    // 0x8000001E: processor topology.
    H(0x8000001E, S0, ANY, A, 0, 31, "extended_apic_id"),
    N(0x8000001E, S0, ANY, B, 0, 7, "core_id"),
    N1(0x8000001E, S0, ANY, B, 8, 15, "threads_per_core"),
    N(0x8000001E, S0, ANY, C, 0, 7, "node_id"),
    N1(0x8000001E, S0, ANY, C, 8, 10, "nodes_per_package"),

    // 0x8000001F: memory encryption; the flags Linux names are the feature table's.
    F(0x8000001F, S0, ANY, A, 2, "page_flush_msr"),
    F(0x8000001F, S0, ANY, A, 5, "vmpl"),
    F(0x8000001F, S0, ANY, A, 6, "rmpquery"),
    F(0x8000001F, S0, ANY, A, 7, "vmpl_sss"),
    F(0x8000001F, S0, ANY, A, 8, "secure_tsc"),
    F(0x8000001F, S0, ANY, A, 9, "tsc_aux_virtualization"),
    F(0x8000001F, S0, ANY, A, 10, "hw_cache_coherency"),
    F(0x8000001F, S0, ANY, A, 11, "sev_64bit_host"),
    F(0x8000001F, S0, ANY, A, 12, "restricted_injection"),
    F(0x8000001F, S0, ANY, A, 13, "alternate_injection"),
    F(0x8000001F, S0, ANY, A, 14, "debug_swap"),
    F(0x8000001F, S0, ANY, A, 15, "prevent_host_ibs"),
    F(0x8000001F, S0, ANY, A, 16, "vte"),
    F(0x8000001F, S0, ANY, A, 17, "vmgexit_parameter"),
    F(0x8000001F, S0, ANY, A, 18, "virtual_tom_msr"),
    F(0x8000001F, S0, ANY, A, 19, "ibs_virtualization"),
    F(0x8000001F, S0, ANY, A, 24, "vmsa_register_protection"),
    F(0x8000001F, S0, ANY, A, 25, "smt_protection"),
    F(0x8000001F, S0, ANY, A, 28, "svsm_comm_page_msr"),
    F(0x8000001F, S0, ANY, A, 29, "nested_virt_snp_msr"),
    N(0x8000001F, S0, ANY, B, 0, 5, "c_bit_position"),
    N(0x8000001F, S0, ANY, B, 6, 11, "physical_address_reduction", "bits"),
    N(0x8000001F, S0, ANY, B, 12, 15, "vmpl_count"),
    N(0x8000001F, S0, ANY, C, 0, 31, "encrypted_guests"),
    N(0x8000001F, S0, ANY, D, 0, 31, "min_sev_no_es_asid"),

    // 0x80000020: platform quality of service; sub-leaves 1 to 3 detail the features of sub-leaf 0.
    F(0x80000020, S0, ANY, B, 1, "l3_bandwidth_enforcement"),
    F(0x80000020, S0, ANY, B, 2, "slow_memory_bandwidth_enforcement"),
    F(0x80000020, S0, ANY, B, 3, "bandwidth_monitoring_config"),
    F(0x80000020, S0, ANY, B, 4, "l3_range_reservation"),
    N(0x80000020, S(1, 2), ANY, A, 0, 31, "limit_bits", "bits"),
    N(0x80000020, S(1, 2), ANY, D, 0, 31, "max_cos"),
    N(0x80000020, S(3), ANY, B, 0, 7, "bandwidth_events"),
    F(0x80000020, S(3), ANY, C, 0, "local_reads"),
    F(0x80000020, S(3), ANY, C, 1, "remote_reads"),
    F(0x80000020, S(3), ANY, C, 2, "local_nontemporal_writes"),
    F(0x80000020, S(3), ANY, C, 3, "remote_nontemporal_writes"),
    F(0x80000020, S(3), ANY, C, 4, "local_slow_memory_reads"),
    F(0x80000020, S(3), ANY, C, 5, "remote_slow_memory_reads"),
    F(0x80000020, S(3), ANY, C, 6, "dirty_victims"),

    // 0x80000021: extended features 2.
    F(0x80000021, S0, ANY, A, 0, "no_nested_data_bp"),
    F(0x80000021, S0, ANY, A, 1, "fsgs_base_non_serializing"),
    F(0x80000021, S0, ANY, A, 2, "lfence_serializing"),
    F(0x80000021, S0, ANY, A, 3, "smm_page_config_lock"),
    F(0x80000021, S0, ANY, A, 6, "null_selector_clears_base"),
    F(0x80000021, S0, ANY, A, 7, "upper_address_ignore"),
    F(0x80000021, S0, ANY, A, 8, "automatic_ibrs"),
    F(0x80000021, S0, ANY, A, 9, "no_smm_ctl_msr"),
    F(0x80000021, S0, ANY, A, 10, "fsrs"),
    F(0x80000021, S0, ANY, A, 11, "fsrc"),
    F(0x80000021, S0, ANY, A, 13, "prefetch_ctl_msr"),
    F(0x80000021, S0, ANY, A, 17, "cpuid_user_disable"),
    F(0x80000021, S0, ANY, A, 18, "epsf"),
    F(0x80000021, S0, ANY, A, 27, "sbpb"),
    F(0x80000021, S0, ANY, A, 28, "ibpb_brtype"),
    F(0x80000021, S0, ANY, A, 29, "srso_no"),
    F(0x80000021, S0, ANY, A, 30, "srso_user_kernel_no"),
    N(0x80000021, S0, ANY, B, 0, 11, "microcode_patch_size", "bytes", 16),

    // 0x80000022: performance monitoring v2; the flags are the feature table's.
    N(0x80000022, S0, ANY, B, 0, 3, "core_counters"),
    N(0x80000022, S0, ANY, B, 4, 9, "lbr_stack_size"),
    N(0x80000022, S0, ANY, B, 10, 15, "northbridge_counters"),
    N(0x80000022, S0, ANY, B, 16, 21, "umc_counters"),
    H(0x80000022, S0, ANY, C, 0, 31, "active_umc_mask"),

    // 0x80000023: multi-key memory encryption.
    F(0x80000023, S0, ANY, A, 0, "mem_hmk"),
    N(0x80000023, S0, ANY, B, 0, 15, "encryption_keys"),

    // 0x80000026: extended topology with core types.
    N(0x80000026, SAll, ANY, A, 0, 4, "id_shift", "bits"),
    F(0x80000026, SAll, ANY, A, 29, "efficiency_ranking_available"),
    F(0x80000026, SAll, ANY, A, 30, "hybrid_domain"),
    F(0x80000026, SAll, ANY, A, 31, "asymmetric_cores"),
    N(0x80000026, SAll, ANY, B, 0, 15, "logical_processors"),
    N(0x80000026, SAll, ANY, B, 16, 23, "efficiency_ranking"),
    H(0x80000026, SAll, ANY, B, 24, 27, "native_model_id"),
    E(0x80000026, SAll, ANY, B, 28, 31, "core_type", &kAmdCoreType),
    N(0x80000026, SAll, ANY, C, 0, 7, "level"),
    E(0x80000026, SAll, ANY, C, 8, 15, "level_type", &kAmdLevelType),
    H(0x80000026, SAll, ANY, D, 0, 31, "x2apic_id"),

    // Transmeta's leaves (Linux arch/x86/kernel/cpu/transmeta.c).
    H(0x80860000, S0, ANY, A, 0, 31, "max_leaf"),
    T(0x80860000, S0, ANY, "bdc", "vendor"),
    N(0x80860001, S0, ANY, A, 0, 3, "stepping"),
    N(0x80860001, S0, ANY, A, 4, 7, "model"),
    N(0x80860001, S0, ANY, A, 8, 11, "family"),
    H(0x80860001, S0, ANY, B, 0, 31, "hardware_revision"),
    N(0x80860001, S0, ANY, C, 0, 31, "nominal_mhz", "MHz"),
    H(0x80860002, S0, ANY, A, 0, 31, "processor_revision"),
    H(0x80860002, S0, ANY, B, 0, 31, "cms_revision"),
    H(0x80860002, S0, ANY, C, 0, 31, "cms_revision_detail"),
    TEXT16(0x80860003, ANY, "information"),
    TEXT16(0x80860004, ANY, "information"),
    TEXT16(0x80860005, ANY, "information"),
    TEXT16(0x80860006, ANY, "information"),
    N(0x80860007, S0, ANY, A, 0, 31, "current_mhz", "MHz"),
    N(0x80860007, S0, ANY, B, 0, 31, "current_voltage", "mV"),
    N(0x80860007, S0, ANY, C, 0, 31, "current_performance", "%"),
    N(0x80860007, S0, ANY, D, 0, 31, "current_gate_delay", "fs"),

    // Centaur's leaves: the PadLock units beyond those Linux names.
    H(0xC0000000, S0, ANY, A, 0, 31, "max_leaf"),
    F(0xC0000001, S0, ANY, D, 0, "ais"),
    F(0xC0000001, S0, ANY, D, 1, "ais_enabled"),
    F(0xC0000001, S0, ANY, D, 4, "longhaul_msr"),
    F(0xC0000001, S0, ANY, D, 5, "femms"),
};

const size_t kFieldRowCount = sizeof kFieldRows / sizeof kFieldRows[0];

const LeafTitle kLeafTitles[] = {
    {0x0, 0, kAnySubleaf, kAnyCpu, "Highest basic leaf and vendor"},
    {0x1, 0, kAnySubleaf, kAnyCpu, "Signature and features"},
    {0x2, 0, kAnySubleaf, kAnyCpu, "Cache and TLB descriptors"},
    {0x3, 0, kAnySubleaf, kAnyCpu, "Processor serial number"},
    {0x4, 0, kAnySubleaf, kAnyCpu, "Deterministic cache parameters"},
    {0x5, 0, kAnySubleaf, kAnyCpu, "MONITOR and MWAIT"},
    {0x6, 0, kAnySubleaf, kAnyCpu, "Thermal and power management"},
    {0x7, 0, kAnySubleaf, kAnyCpu, "Structured extended features"},
    {0x9, 0, kAnySubleaf, kAnyCpu, "Direct cache access"},
    {0xA, 0, kAnySubleaf, kAnyCpu, "Architectural performance monitoring"},
    {0xB, 0, kAnySubleaf, kAnyCpu, "Extended topology"},
    {0xD, 0, 0, kAnyCpu, "XSAVE user state components"},
    {0xD, 1, 1, kAnyCpu, "XSAVE instructions and supervisor state components"},
    {0xD, 2, kAnySubleaf, kAnyCpu, "XSAVE state component"},
    {0xF, 0, 0, kAnyCpu, "Resource monitoring"},
    {0xF, 1, kAnySubleaf, kAnyCpu, "L3 cache resource monitoring"},
    {0x10, 0, 0, kAnyCpu, "Resource allocation"},
    {0x10, 1, 1, kAnyCpu, "L3 cache allocation"},
    {0x10, 2, 2, kAnyCpu, "L2 cache allocation"},
    {0x10, 3, 3, kAnyCpu, "Memory bandwidth allocation"},
    {0x10, 4, kAnySubleaf, kAnyCpu, "Resource allocation"},
    {0x12, 0, 0, kAnyCpu, "Software guard extensions"},
    {0x12, 1, 1, kAnyCpu, "Software guard extensions: enclave attributes"},
    {0x12, 2, kAnySubleaf, kAnyCpu, "Software guard extensions: EPC section"},
    {0x14, 0, kAnySubleaf, kAnyCpu, "Processor trace"},
    {0x15, 0, kAnySubleaf, kAnyCpu, "Time-stamp counter and crystal clock"},
    {0x16, 0, kAnySubleaf, kAnyCpu, "Processor frequencies"},
    {0x17, 0, kAnySubleaf, kAnyCpu, "System-on-chip vendor"},
    {0x18, 0, kAnySubleaf, kAnyCpu, "Deterministic address translation"},
    {0x19, 0, kAnySubleaf, kAnyCpu, "Key locker"},
    {0x1A, 0, kAnySubleaf, kAnyCpu, "Hybrid core type"},
    {0x1B, 0, kAnySubleaf, kAnyCpu, "Platform configuration"},
    {0x1C, 0, kAnySubleaf, kAnyCpu, "Architectural last branch records"},
    {0x1D, 0, kAnySubleaf, kAnyCpu, "AMX tile palettes"},
    {0x1E, 0, kAnySubleaf, kAnyCpu, "AMX tile multiply unit"},
    {0x1F, 0, kAnySubleaf, kAnyCpu, "V2 extended topology"},
    {0x20, 0, kAnySubleaf, kAnyCpu, "History reset"},
    {0x21, 0, kAnySubleaf, kAnyCpu, "Trust domain guest"},
    {0x23, 0, kAnySubleaf, kAnyCpu, "Architectural performance monitoring extensions"},
    {0x24, 0, kAnySubleaf, kAnyCpu, "AVX10 converged vector ISA"},
    {0x40000000, 0, kAnySubleaf, kAnyHypervisor, "Hypervisor signature and highest leaf"},
    {0x40000001, 0, kAnySubleaf, kKvm, "KVM features"},
    {0x40000001, 0, kAnySubleaf, kHyperV, "Hyper-V interface"},
    {0x40000002, 0, kAnySubleaf, kHyperV, "Hyper-V version"},
    {0x40000003, 0, kAnySubleaf, kHyperV, "Hyper-V features and privileges"},
    {0x40000004, 0, kAnySubleaf, kHyperV, "Hyper-V recommendations"},
    {0x40000005, 0, kAnySubleaf, kHyperV, "Hyper-V limits"},
    {0x40000006, 0, kAnySubleaf, kHyperV, "Hyper-V hardware features"},
    {0x40000007, 0, kAnySubleaf, kHyperV, "Hyper-V processor management features"},
    {0x40000008, 0, kAnySubleaf, kHyperV, "Hyper-V shared virtual memory features"},
    {0x40000009, 0, kAnySubleaf, kHyperV, "Hyper-V nested hypervisor features"},
    {0x4000000A, 0, kAnySubleaf, kHyperV, "Hyper-V nested virtualization optimizations"},
    {0x40000001, 0, kAnySubleaf, kXen, "Xen version"},
    {0x40000002, 0, kAnySubleaf, kXen, "Xen hypercall interface"},
    {0x40000003, 0, kAnySubleaf, kXen, "Xen time-stamp counter"},
    {0x40000004, 0, kAnySubleaf, kXen, "Xen HVM features"},
    {0x40000005, 0, kAnySubleaf, kXen, "Xen PV features"},
    {0x40000010, 0, kAnySubleaf, kVmware | kKvm | kOtherHypervisor, "Hypervisor timing"},
    {0x80000000, 0, kAnySubleaf, kAnyCpu, "Highest extended leaf"},
    {0x80000001, 0, kAnySubleaf, kAnyCpu, "Extended signature and features"},
    {0x80000002, 0, kAnySubleaf, kAnyCpu, "Brand string, part 1"},
    {0x80000003, 0, kAnySubleaf, kAnyCpu, "Brand string, part 2"},
    {0x80000004, 0, kAnySubleaf, kAnyCpu, "Brand string, part 3"},
    {0x80000005, 0, kAnySubleaf, kAnyCpu, "Level 1 caches and TLBs"},
    {0x80000006, 0, kAnySubleaf, kAnyCpu, "Level 2 and 3 caches and level 2 TLBs"},
    {0x80000007, 0, kAnySubleaf, kAnyCpu, "Reliability and power management"},
    {0x80000008, 0, kAnySubleaf, kAnyCpu, "Address sizes and extended features"},
    {0x8000000A, 0, kAnySubleaf, kAnyCpu, "Secure virtual machine"},
    {0x80000019, 0, kAnySubleaf, kAnyCpu, "1 GiB page TLBs"},
    {0x8000001A, 0, kAnySubleaf, kAnyCpu, "Performance optimisation hints"},
    {0x8000001B, 0, kAnySubleaf, kAnyCpu, "Instruction-based sampling"},
    {0x8000001C, 0, kAnySubleaf, kAnyCpu, "Lightweight profiling"},
    {0x8000001D, 0, kAnySubleaf, kAnyCpu, "Cache topology"},
    {0x8000001E, 0, kAnySubleaf, kAnyCpu, "Processor topology"},
    {0x8000001F, 0, kAnySubleaf, kAnyCpu, "Memory encryption"},
    {0x80000020, 0, kAnySubleaf, kAnyCpu, "Platform quality of service"},
    {0x80000021, 0, kAnySubleaf, kAnyCpu, "Extended features 2"},
    {0x80000022, 0, kAnySubleaf, kAnyCpu, "Performance monitoring v2"},
    {0x80000023, 0, kAnySubleaf, kAnyCpu, "Multi-key memory encryption"},
    {0x80000026, 0, kAnySubleaf, kAnyCpu, "Extended topology with core types"},
    {0x80860000, 0, kAnySubleaf, kAnyCpu, "Highest Transmeta leaf and vendor"},
    {0x80860001, 0, kAnySubleaf, kAnyCpu, "Transmeta signature and features"},
    {0x80860002, 0, kAnySubleaf, kAnyCpu, "Transmeta code morphing software revision"},
    {0x80860003, 0, kAnySubleaf, kAnyCpu, "Transmeta information string, part 1"},
    {0x80860004, 0, kAnySubleaf, kAnyCpu, "Transmeta information string, part 2"},
    {0x80860005, 0, kAnySubleaf, kAnyCpu, "Transmeta information string, part 3"},
    {0x80860006, 0, kAnySubleaf, kAnyCpu, "Transmeta information string, part 4"},
    {0x80860007, 0, kAnySubleaf, kAnyCpu, "Transmeta current clock, voltage and performance"},
    {0xC0000000, 0, kAnySubleaf, kAnyCpu, "Highest Centaur leaf"},
    {0xC0000001, 0, kAnySubleaf, kAnyCpu, "Centaur features"},
    // Centaur's and Zhaoxin's further leaves have no public description: named, shown raw.
    {0xC0000002, 0, kAnySubleaf, kAnyCpu, "Centaur vendor leaf (undocumented)"},
    {0xC0000003, 0, kAnySubleaf, kAnyCpu, "Centaur vendor leaf (undocumented)"},
    {0xC0000004, 0, kAnySubleaf, kAnyCpu, "Centaur vendor leaf (undocumented)"},
    {0xC0000005, 0, kAnySubleaf, kAnyCpu, "Centaur vendor leaf (undocumented)"},
    {0xC0000006, 0, kAnySubleaf, kAnyCpu, "Centaur vendor leaf (undocumented)"},
};

const size_t kLeafTitleCount = sizeof kLeafTitles / sizeof kLeafTitles[0];

const char* NameOf(const NameTable* table, uint32_t value) {
    if (!table) return nullptr;
    for (size_t i = 0; i < table->count; ++i)
        if (table->rows[i].value == value) return table->rows[i].name;
    return nullptr;
}

}  // namespace leaves

const RuleTableList& LeafFieldTables() {
    static constexpr RuleTable kTables[] = {
        CPUINFO_KEY_TABLE_BY(leaves::kProcessorTypeNames, &leaves::EnumName::value),
        CPUINFO_KEY_TABLE_BY(leaves::kCacheTypeNames, &leaves::EnumName::value),
        CPUINFO_KEY_TABLE_BY(leaves::kLevelTypeNames, &leaves::EnumName::value),
        CPUINFO_KEY_TABLE_BY(leaves::kXsaveComponentNames, &leaves::EnumName::value),
        CPUINFO_KEY_TABLE_BY(leaves::kXsaveHighComponentNames, &leaves::EnumName::value),
        CPUINFO_KEY_TABLE_BY(leaves::kTlbTypeNames, &leaves::EnumName::value),
        CPUINFO_KEY_TABLE_BY(leaves::kPageSizeNames, &leaves::EnumName::value),
        CPUINFO_KEY_TABLE_BY(leaves::kPartitioningNames, &leaves::EnumName::value),
        CPUINFO_KEY_TABLE_BY(leaves::kCoreTypeNames, &leaves::EnumName::value),
        CPUINFO_KEY_TABLE_BY(leaves::kPconfigTypeNames, &leaves::EnumName::value),
        CPUINFO_KEY_TABLE_BY(leaves::kLbrDepthNames, &leaves::EnumName::value),
        CPUINFO_KEY_TABLE_BY(leaves::kSgxSubleafTypeNames, &leaves::EnumName::value),
        CPUINFO_KEY_TABLE_BY(leaves::kEpcPropertyNames, &leaves::EnumName::value),
        CPUINFO_KEY_TABLE_BY(leaves::kL1WaysNames, &leaves::EnumName::value),
        CPUINFO_KEY_TABLE_BY(leaves::kAmdWaysNames, &leaves::EnumName::value),
        CPUINFO_KEY_TABLE_BY(leaves::kIntelL2WaysNames, &leaves::EnumName::value),
        CPUINFO_KEY_TABLE_BY(leaves::kPerfTscNames, &leaves::EnumName::value),
        CPUINFO_KEY_TABLE_BY(leaves::kAmdCoreTypeNames, &leaves::EnumName::value),
        CPUINFO_KEY_TABLE_BY(leaves::kAmdLevelTypeNames, &leaves::EnumName::value),
        CPUINFO_INDEXED_TABLE(leaves::kFieldRows),
        CPUINFO_INDEXED_TABLE(leaves::kLeafTitles),
    };
    static constexpr RuleTableList kList = CPUINFO_RULE_TABLE_LIST(kTables);
    return kList;
}
