// cpureport's processor-profile section and the "processor" object of its JSON, from a processor profile.
#pragma once

#include <cstddef>
#include <string>

#include "cpuinfo/profile/profile.h"
#include "tools/whole_machine.h"

// The titles of the report's two sections: the profile, then the classic identification. The second
// is what cputype prints, so its title says so; the two may name one processor differently.
constexpr char kProfileTitle[] = "Processor profile - decoded from CPUID, for any x86 processor of any year";
constexpr char kClassicTitle[] =
    "Classic identification - the classic tables, what cputype prints (processors up to about 2008)";

// The longest label of the profile's section.
constexpr size_t kProfileLabelWidth = 32;

// The labelled profile section of the text report, under its title and ending with a blank line;
// labels are padded to labelWidth characters.
std::string ProfileText(const profile::ProcessorProfile& p, int labelWidth = 44);
// The same with the whole machine: its topology and logical processors, and each cache with its instances.
std::string ProfileText(const profile::ProcessorProfile& p, const tools::WholeMachine* whole, int labelWidth);

// The "processor" object as the library writes it: {"vendor", "vendor_string", "brand", ..., "caches",
// "address_bits", "tlbs", "xsave", ..., "hypervisor", ...}, the same fields as the text section in the
// same order; unknown values are null. Nested lines are indented by indent spaces.
std::string ProfileJson(const profile::ProcessorProfile& p, int indent);
// The same with the whole machine: "topology", "instances" and "core_type" on each cache, and
// "logical_processors".
std::string ProfileJson(const profile::ProcessorProfile& p, const tools::WholeMachine* whole, int indent);

// True when the text section has lines for the profile line of that key (each line the library lists
// as Shape::Custom needs them).
bool HasCustomText(const char* key);
