#include "cpuinfo/rules.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "cpuinfo/cpu_info.h"
#include "cpuinfo/cpuid/signature.h"
#include "platform/machine.h"

namespace {

double Flag(int32_t value) { return value != 0 ? 1.0 : 0.0; }

constexpr double kNotAFact = std::numeric_limits<double>::quiet_NaN();

double ValueOf(const CCpuInfo& r, Field field) {
    switch (field) {
        case Field::Vendor: return static_cast<int32_t>(r.VendorId);
        case Field::Core: return static_cast<int32_t>(r.CoreCode);
        case Field::Family: return r.Family;
        case Field::Model: return r.Model;
        case Field::Stepping: return r.Stepping;
        case Field::ProcessorType: return r.ProcessorType;
        case Field::ExtFamily: return r.ExtFamily;
        case Field::ExtModel: return r.ExtModel;
        case Field::FullFamily: return r.FullFamily;
        case Field::ExtLeafModel: return r.ExtLeafModel;
        case Field::DisplayFamily: return cpuid::DecodeSignature(r.Std1Eax).displayFamily;
        case Field::DisplayModel: return cpuid::DecodeSignature(r.Std1Eax).displayModel;
        case Field::BrandId: return r.BrandId;
        case Field::PackageType: return r.PackageType;
        case Field::Cores: return r.CoresPerPackage;
        case Field::LogicalPerCore: return r.LogicalPerCore;
        case Field::Processors: return r.ProcessorCount;
        case Field::PlatformId: return r.PlatformId;
        case Field::L2Size: return r.L2Size;
        case Field::L3Size: return r.L3Size;
        case Field::MaxFid: return r.MaxFid;
        case Field::BusClock: return r.BusClock;
        case Field::MeasuredBusClock: return r.MeasuredBusClock;
        case Field::Multiplier: return r.Multiplier;
        case Field::MaxMultiplier: return r.MaxMultiplier;
        case Field::PowerNow: return Flag(r.HasPowerNow);
        case Field::MultiProcessor: return Flag(r.MultiProcessor);
        case Field::MpCapable: return Flag(static_cast<int32_t>((r.Ext1Edx >> 19) & 1u));
        case Field::Svm: return Flag(r.HasSvm);
        case Field::LongMode: return Flag(r.HasLongMode);
        case Field::Sse3: return Flag(r.HasSse3);
        case Field::Sempron: return Flag(r.IsSempron);
        case Field::HostArchitecture:
        case Field::HostProcessorType:
        case Field::HostProcessorLevel: return kNotAFact;
        case Field::BrandContains:
        case Field::BrandLacks: break;
    }
    return 0.0;
}

double ValueOf(const CpuidFacts& facts, Field field) {
    switch (field) {
        case Field::Vendor: return static_cast<int32_t>(facts.vendor);
        case Field::DisplayFamily: return facts.family;
        case Field::DisplayModel: return facts.model;
        case Field::Stepping: return facts.stepping;
        case Field::Cores: return facts.cores < 0 ? kNotAFact : facts.cores;
        case Field::PackageType: return facts.packageType < 0 ? kNotAFact : facts.packageType;
        default: return kNotAFact;
    }
}

double ValueOf(const platform::SystemInfo& host, Field field) {
    switch (field) {
        case Field::HostArchitecture: return host.architecture;
        case Field::HostProcessorType: return host.processorType;
        case Field::HostProcessorLevel: return host.processorLevel;
        default: return kNotAFact;
    }
}

bool Contains(const char* text, const Condition& c) {
    if (c.digitWildcard) return ContainsPattern(text, c.text);
    return text && std::strstr(text, c.text) != nullptr;
}

// True when every text that contains `inner` contains `outer` too, as far as the texts show: outer is
// found in inner, a '#' of outer standing for a digit or a '#' of inner.
bool TextWithin(const char* inner, const char* outer) {
    for (const char* start = inner; ; ++start) {
        const char* t = start;
        const char* o = outer;
        while (*o && *t && (*o == '#' ? ((*t >= '0' && *t <= '9') || *t == '#') : *o == *t)) {
            ++o;
            ++t;
        }
        if (!*o) return true;
        if (!*start) return false;
    }
}

bool TakesFractions(Field field) {
    return field == Field::BusClock || field == Field::MeasuredBusClock || field == Field::Multiplier ||
           field == Field::MaxMultiplier;
}

// The closed integer bounds of a set of whole numbers.
struct IntegerBounds {
    double low;
    double high;
};
IntegerBounds WholeBounds(const Values& v) {
    double low = v.lowOpen ? std::floor(v.low) + 1 : std::ceil(v.low);
    double high = v.highOpen ? std::ceil(v.high) - 1 : std::floor(v.high);
    return {low, high};
}

bool LowWithin(const Values& outer, const Values& inner) {
    if (inner.low > outer.low) return true;
    if (inner.low < outer.low) return false;
    return !outer.lowOpen || inner.lowOpen;
}
bool HighWithin(const Values& outer, const Values& inner) {
    if (inner.high < outer.high) return true;
    if (inner.high > outer.high) return false;
    return !outer.highOpen || inner.highOpen;
}

// True when every value of `inner` is in `outer`.
bool Within(Field field, const Values& outer, const Values& inner) {
    if (inner.mask != 0) {
        for (uint32_t bit = 0; bit < 64; ++bit) {
            const double value = inner.low + bit;
            if (((inner.mask >> bit) & 1u) != 0 && inner.Holds(value) && !outer.Holds(value)) return false;
        }
        return true;
    }
    if (TakesFractions(field)) return outer.mask == 0 && LowWithin(outer, inner) && HighWithin(outer, inner);
    const IntegerBounds whole = WholeBounds(inner);
    if (whole.low > whole.high) return true;  // no whole number at all
    if (whole.high - whole.low < 64) {
        for (double value = whole.low; value <= whole.high; value += 1)
            if (!outer.Holds(value)) return false;
        return true;
    }
    if (outer.mask != 0) return false;
    const IntegerBounds bounds = WholeBounds(outer);
    return bounds.low <= whole.low && whole.high <= bounds.high;
}

bool Implies(const Condition& later, const Condition& earlier) {
    if (later.field != earlier.field) return false;
    switch (earlier.field) {
        // A text that contains the later row's text contains the earlier's.
        case Field::BrandContains: return TextWithin(later.text, earlier.text);
        // A text without the later row's text is without every text that contains it.
        case Field::BrandLacks: return std::strstr(earlier.text, later.text) != nullptr;
        default: return Within(earlier.field, earlier.values, later.values);
    }
}

}  // namespace

bool ContainsPattern(const char* text, const char* pattern) {
    if (!pattern || !*pattern) return true;
    if (!text) return false;
    const size_t textLength = std::strlen(text), patternLength = std::strlen(pattern);
    if (patternLength > textLength) return false;
    // The first character that is not a wildcard anchors the search: only the places where it occurs
    // are compared in full.
    const size_t anchor = std::strspn(pattern, "#");
    const size_t lastStart = textLength - patternLength;
    for (size_t start = 0; start <= lastStart; ++start) {
        if (anchor < patternLength) {
            const void* found = std::memchr(text + start + anchor, pattern[anchor], lastStart - start + 1);
            if (!found) return false;
            start = static_cast<size_t>(static_cast<const char*>(found) - text) - anchor;
        }
        size_t i = 0;
        while (i < patternLength &&
               (pattern[i] == '#' ? (text[start + i] >= '0' && text[start + i] <= '9') : pattern[i] == text[start + i]))
            ++i;
        if (i == patternLength) return true;
    }
    return false;
}

SubjectFacts::SubjectFacts(const CCpuInfo& record)
    : subject_(&record),
      compute_([](const void* subject, Field field) { return ValueOf(*static_cast<const CCpuInfo*>(subject), field); }),
      brand_(record.BrandString),
      record_(&record) {}

SubjectFacts::SubjectFacts(const CpuidFacts& facts)
    : subject_(&facts),
      compute_([](const void* subject, Field field) { return ValueOf(*static_cast<const CpuidFacts*>(subject), field); }),
      brand_(facts.brand) {}

SubjectFacts::SubjectFacts(const platform::SystemInfo& host)
    : subject_(&host),
      compute_([](const void* subject, Field field) {
          return ValueOf(*static_cast<const platform::SystemInfo*>(subject), field);
      }),
      brand_(nullptr) {}

bool BrandConditionHolds(const Condition& c, const char* brand) {
    const bool contains = Contains(brand, c);
    return c.field == Field::BrandLacks ? !contains : contains;
}

bool Match::Accepts(const CCpuInfo& record) const { return Accepts(SubjectFacts(record)); }
bool Match::Accepts(const CpuidFacts& facts) const { return Accepts(SubjectFacts(facts)); }
bool Match::Accepts(const platform::SystemInfo& host) const { return Accepts(SubjectFacts(host)); }

bool Covers(const Match& earlier, const Match& later) {
    if (earlier.HasPredicate()) return false;
    for (size_t i = 0; i < earlier.ConditionCount(); ++i) {
        bool implied = false;
        for (size_t j = 0; j < later.ConditionCount() && !implied; ++j)
            implied = Implies(later.ConditionAt(j), earlier.ConditionAt(i));
        if (!implied) return false;
    }
    return true;
}


// Reached only when a table is built at run time with a bad row; in a constant table the call stops
// the build instead.
void rules_detail::ValuesTooFarApart() { std::abort(); }
void rules_detail::TooManyConditions() { std::abort(); }
