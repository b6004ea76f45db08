// The features of the profile: the rows of the feature table and a fixed-size set of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "cpuinfo/profile/feature_table.h"

namespace profile {

enum class Register : uint8_t { Eax, Ebx, Ecx, Edx };

struct FeatureBit {
    uint32_t leaf;
    uint32_t subleaf;
    Register reg;
    uint8_t bit;
    const char* name;  // as Linux spells it in /proc/cpuinfo (or in its feature list, for unlisted rows)
};

#define PROFILE_COUNT_FEATURE(leaf, subleaf, reg, bit, id, name) +1
// The rows the report lists come first; the unlisted ones follow them.
constexpr size_t kListedFeatureCount = 0 PROFILE_FEATURES(PROFILE_COUNT_FEATURE);
constexpr size_t kFeatureCount = kListedFeatureCount PROFILE_UNLISTED_FEATURES(PROFILE_COUNT_FEATURE);
#undef PROFILE_COUNT_FEATURE

#define PROFILE_FEATURE_ROW(leaf, subleaf, reg, bit, id, name) FeatureBit{leaf, subleaf, Register::reg, bit, name},
// The feature table, in report order.
inline constexpr FeatureBit kFeatureBits[kFeatureCount] = {
    PROFILE_FEATURES(PROFILE_FEATURE_ROW) PROFILE_UNLISTED_FEATURES(PROFILE_FEATURE_ROW)};
#undef PROFILE_FEATURE_ROW

constexpr bool SameName(const char* a, const char* b) {
    while (*a && *a == *b) ++a, ++b;
    return *a == *b;
}

// True when a row's identifier spells its name (an underscore in front of a leading digit is allowed).
constexpr bool IdentifierSpells(const char* identifier, const char* name) {
    return SameName(identifier, name) || (identifier[0] == '_' && SameName(identifier + 1, name));
}
#define PROFILE_CHECK_IDENTIFIER(leaf, subleaf, reg, bit, id, name) \
    static_assert(IdentifierSpells(#id, name), "the identifier " #id " does not spell " name);
PROFILE_FEATURES(PROFILE_CHECK_IDENTIFIER)
PROFILE_UNLISTED_FEATURES(PROFILE_CHECK_IDENTIFIER)
#undef PROFILE_CHECK_IDENTIFIER

// The index of the named feature in the table, or kFeatureCount when there is none.
constexpr size_t FeatureIndex(const char* name) {
    if (!name) return kFeatureCount;
    for (size_t i = 0; i < kFeatureCount; ++i)
        if (SameName(kFeatureBits[i].name, name)) return i;
    return kFeatureCount;
}

// Which rows of the feature table the processor has. Sets can be built at compile time, so tables
// of required features are data.
class FeatureSet {
public:
    constexpr FeatureSet() = default;
    constexpr void Set(size_t index) {
        if (index < kFeatureCount) words_[index / 32] |= 1u << (index % 32);
    }
    constexpr bool Has(size_t index) const {
        return index < kFeatureCount && (words_[index / 32] >> (index % 32)) & 1u;
    }
    constexpr bool Has(const char* name) const { return Has(FeatureIndex(name)); }
    // Features 32 x word to 32 x word + 31 at once, one bit each: the feature reader builds them so.
    constexpr void SetWord(size_t word, uint32_t bits) {
        if (word < kWords) words_[word] = bits;
    }
    constexpr size_t Count() const {
        size_t count = 0;
        for (uint32_t word : words_) {
            // The set bits of a word, counted in parallel: pairs, nibbles, then the bytes summed.
            word = word - ((word >> 1) & 0x55555555u);
            word = (word & 0x33333333u) + ((word >> 2) & 0x33333333u);
            word = (word + (word >> 4)) & 0x0F0F0F0Fu;
            count += (word * 0x01010101u) >> 24;
        }
        return count;
    }

    // True when every feature of other is in this set.
    constexpr bool HasAll(const FeatureSet& other) const {
        for (size_t i = 0; i < kWords; ++i)
            if ((other.words_[i] & ~words_[i]) != 0) return false;
        return true;
    }
    // The features of this set that other lacks.
    constexpr FeatureSet Without(const FeatureSet& other) const {
        FeatureSet out = *this;
        for (size_t i = 0; i < kWords; ++i) out.words_[i] &= ~other.words_[i];
        return out;
    }
    constexpr FeatureSet operator|(const FeatureSet& other) const {
        FeatureSet out = *this;
        for (size_t i = 0; i < kWords; ++i) out.words_[i] |= other.words_[i];
        return out;
    }
    constexpr FeatureSet operator&(const FeatureSet& other) const {
        FeatureSet out = *this;
        for (size_t i = 0; i < kWords; ++i) out.words_[i] &= other.words_[i];
        return out;
    }
    constexpr bool Empty() const {
        for (uint32_t word : words_)
            if (word != 0) return false;
        return true;
    }
    constexpr bool operator==(const FeatureSet& other) const {
        for (size_t i = 0; i < kWords; ++i)
            if (words_[i] != other.words_[i]) return false;
        return true;
    }

private:
    static constexpr size_t kWords = (kFeatureCount + 31) / 32;
    uint32_t words_[kWords] = {};
};

// The features named, as a set. An unknown name stops the build where the set is a constant, so tables
// of features are checked when compiled.
constexpr FeatureSet FeaturesNamed(std::initializer_list<const char*> names) {
    FeatureSet set;
    for (const char* name : names) {
        const size_t index = FeatureIndex(name);
        if (index == kFeatureCount) throw "a named feature is not in the feature table";
        set.Set(index);
    }
    return set;
}

}  // namespace profile
