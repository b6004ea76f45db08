// Ordered rule tables. A row is a value: what it matches is a Match (conditions on named record
// facts, each a set of values; a fact without a condition is free), what it sets are the row's other
// fields. One function, FirstMatch, walks every table: the first row whose Match accepts the record
// is the one that applies.
//
//   {When().Model(8).L2(256).PlatformId(kOddPlatform), "Mobile Pentium III (Coppermine)", ...},
//   {When().Model(OneOf(12, 13)).L2(AtMost(1024)), ...},
//   {Always(), "Unknown CPU", ...},
//
// A predicate (And) is the exception, for a condition no fact can say; it only reads the record.
//
// Three kinds of subject: the record (CCpuInfo), which the facts up to HostArchitecture describe; a
// processor known from CPUID alone (CpuidFacts: the processor profile's tables), which only the maker,
// display family and model, stepping, brand string, cores per package and package type describe; and
// what the operating system reports about its processor (platform::SystemInfo), which only the Host
// facts describe. A condition on a fact that does not describe the subject (or that it leaves unknown)
// never holds.
#pragma once

#include <cstddef>
#include <climits>
#include <cstdint>
#include <type_traits>

#include "cpuinfo/codes.h"
#include "cpuinfo/cpu_models.h"

class CCpuInfo;
namespace platform {
struct SystemInfo;
}

// A processor known from CPUID alone.
struct CpuidFacts {
    Vendor vendor;       // the maker
    int32_t family;      // display family
    int32_t model;       // display model
    int32_t stepping;
    const char* brand;   // null: no brand string
    int32_t cores = -1;        // cores per package; negative when CPUID does not count them
    int32_t packageType = -1;  // AMD's package type (leaf 0x80000001 EBX bits 31:28); negative when none
};

// A set of numbers: every value between low and high (each bound included unless open), and when
// mask is not 0 only the integers low + i whose bit i is set. A single whole number or code converts
// to the set that holds just it.
struct Values {
    double low = 0;
    double high = 0;
    uint64_t mask = 0;
    bool lowOpen = false;
    bool highOpen = false;

    constexpr Values(double lowBound, double highBound, uint64_t bits = 0, bool openLow = false,
                     bool openHigh = false)
        : low(lowBound), high(highBound), mask(bits), lowOpen(openLow), highOpen(openHigh) {}
    template <typename T, typename = std::enable_if_t<std::is_integral<T>::value || std::is_enum<T>::value>>
    constexpr Values(T value)  // NOLINT: implicit, so that a row can say Model(5)
        : Values(static_cast<double>(static_cast<int64_t>(value)), static_cast<double>(static_cast<int64_t>(value))) {}

    // Not-a-number is in no set.
    constexpr bool Holds(double value) const {
        if (lowOpen ? !(value > low) : !(value >= low)) return false;
        if (highOpen ? !(value < high) : !(value <= high)) return false;
        if (mask == 0) return true;
        const double offset = value - low;
        const auto bit = static_cast<uint64_t>(offset);
        return static_cast<double>(bit) == offset && bit < 64 && ((mask >> bit) & 1u) != 0;
    }
};

constexpr double kNoBound = 1e300;

constexpr Values AtLeast(double low) { return {low, kNoBound}; }
constexpr Values AtMost(double high) { return {-kNoBound, high}; }
constexpr Values Above(double low) { return {low, kNoBound, 0, true, false}; }
constexpr Values Below(double high) { return {-kNoBound, high, 0, false, true}; }
constexpr Values Between(double low, double high) { return {low, high}; }
template <typename Code, typename = std::enable_if_t<std::is_enum<Code>::value>>
constexpr Values Between(Code low, Code high) {
    return {static_cast<double>(static_cast<int32_t>(low)), static_cast<double>(static_cast<int32_t>(high))};
}

namespace rules_detail {
void ValuesTooFarApart();  // not constexpr: calling it at compile time stops the build
template <typename T>
constexpr int32_t AsInt(T value) {
    return static_cast<int32_t>(value);
}
}  // namespace rules_detail

// A few integers (or codes) within 64 of each other.
template <typename... T>
constexpr Values OneOf(T... listed) {
    const int32_t values[] = {rules_detail::AsInt(listed)...};
    int32_t low = values[0];
    int32_t high = values[0];
    for (int32_t v : values) {
        if (v < low) low = v;
        if (v > high) high = v;
    }
    if (static_cast<int64_t>(high) - low >= 64) rules_detail::ValuesTooFarApart();
    uint64_t mask = 0;
    for (int32_t v : values) mask |= uint64_t{1} << static_cast<uint32_t>(v - low);
    return {static_cast<double>(low), static_cast<double>(high), mask};
}

// The record facts a row can match. Flags (PowerNow ... Sempron) are 1 when the record's value is
// not 0, and 0 otherwise.
enum class Field : uint8_t {
    Vendor,
    Core,
    Family,          // base family of leaf 1
    Model,           // base model of leaf 1
    Stepping,
    ProcessorType,
    ExtFamily,
    ExtModel,
    FullFamily,
    ExtLeafModel,    // model of the extended signature, extended model included
    DisplayFamily,   // family as Linux shows it: the extended family added to family 15
    DisplayModel,    // model as Linux shows it: the extended model included from family 6 on
    BrandId,
    PackageType,
    Cores,           // cores per package
    LogicalPerCore,
    Processors,      // processors the operating system reports
    PlatformId,
    L2Size,
    L3Size,
    MaxFid,
    BusClock,
    MeasuredBusClock,
    Multiplier,
    MaxMultiplier,
    PowerNow,        // frequency and voltage control
    MultiProcessor,
    MpCapable,       // CPUID 0x80000001 EDX bit 19
    Svm,
    LongMode,
    Sse3,
    Sempron,
    HostArchitecture,    // the operating system's processor-architecture code
    HostProcessorType,   // its processor type (x86: 386, 486, 586, ...)
    HostProcessorLevel,  // its processor level (the other architectures: the model)
    BrandContains,   // the brand string contains the condition's text ('#' stands for any digit)
    BrandLacks,      // the brand string does not contain it
};

constexpr size_t kFieldCount = static_cast<size_t>(Field::BrandLacks) + 1;
static_assert(kFieldCount <= 64, "one bit per fact");

// The facts of one subject as the rows of a table ask for them: each is worked out once per table walk.
class SubjectFacts {
public:
    explicit SubjectFacts(const CCpuInfo& record);
    explicit SubjectFacts(const CpuidFacts& facts);
    explicit SubjectFacts(const platform::SystemInfo& host);

    double Value(Field field) const {
        const auto index = static_cast<size_t>(field);
        if (((known_ >> index) & 1u) == 0) {
            values_[index] = compute_(subject_, field);
            known_ |= uint64_t{1} << index;
        }
        return values_[index];
    }
    const char* Brand() const { return brand_; }
    const CCpuInfo* Record() const { return record_; }  // null for the other subjects

private:
    const void* subject_;
    double (*compute_)(const void* subject, Field field);
    const char* brand_;
    const CCpuInfo* record_ = nullptr;
    mutable uint64_t known_ = 0;
    mutable double values_[kFieldCount];
};

struct Condition {
    Field field = Field::Vendor;
    Values values = {0.0, 0.0};
    const char* text = nullptr;  // BrandContains and BrandLacks only
    bool digitWildcard = false;  // the text holds '#', which stands for any decimal digit
};

// True when text contains pattern, '#' in the pattern matching any decimal digit. A null pattern is
// found in every text, a null text contains no pattern but the empty one.
bool ContainsPattern(const char* text, const char* pattern);

namespace rules_detail {
constexpr bool HasDigitWildcard(const char* text) {
    for (; text && *text; ++text)
        if (*text == '#') return true;
    return false;
}
}  // namespace rules_detail

namespace rules_detail {
void TooManyConditions();  // not constexpr: calling it at compile time stops the build
}

// Whether a brand condition (BrandContains, BrandLacks) holds for the brand string (null: none).
bool BrandConditionHolds(const Condition& condition, const char* brand);

class Match {
public:
    static constexpr size_t kMaxConditions = 6;
    using Predicate = bool (*)(const CCpuInfo&);

    constexpr Match() = default;

    constexpr Match Vendor(Values v) const { return With(Field::Vendor, v); }
    constexpr Match Core(Values v) const { return With(Field::Core, v); }
    constexpr Match Family(Values v) const { return With(Field::Family, v); }
    constexpr Match Model(Values v) const { return With(Field::Model, v); }
    constexpr Match Stepping(Values v) const { return With(Field::Stepping, v); }
    constexpr Match ProcessorType(Values v) const { return With(Field::ProcessorType, v); }
    constexpr Match ExtFamily(Values v) const { return With(Field::ExtFamily, v); }
    constexpr Match ExtModel(Values v) const { return With(Field::ExtModel, v); }
    constexpr Match FullFamily(Values v) const { return With(Field::FullFamily, v); }
    constexpr Match ExtLeafModel(Values v) const { return With(Field::ExtLeafModel, v); }
    constexpr Match DisplayFamily(Values v) const { return With(Field::DisplayFamily, v); }
    constexpr Match DisplayModel(Values v) const { return With(Field::DisplayModel, v); }
    // One named model: its display model (first: it tells most rows apart), display family and vendor.
    constexpr Match Is(CpuModel m) const { return DisplayModel(m.model).DisplayFamily(m.family).Vendor(m.vendor); }
    constexpr Match BrandId(Values v) const { return With(Field::BrandId, v); }
    constexpr Match PackageType(Values v) const { return With(Field::PackageType, v); }
    constexpr Match Cores(Values v) const { return With(Field::Cores, v); }
    constexpr Match LogicalPerCore(Values v) const { return With(Field::LogicalPerCore, v); }
    constexpr Match Processors(Values v) const { return With(Field::Processors, v); }
    constexpr Match PlatformId(Values v) const { return With(Field::PlatformId, v); }
    constexpr Match L2(Values v) const { return With(Field::L2Size, v); }
    constexpr Match L3(Values v) const { return With(Field::L3Size, v); }
    constexpr Match MaxFid(Values v) const { return With(Field::MaxFid, v); }
    constexpr Match BusClock(Values v) const { return With(Field::BusClock, v); }
    constexpr Match MeasuredBusClock(Values v) const { return With(Field::MeasuredBusClock, v); }
    constexpr Match Multiplier(Values v) const { return With(Field::Multiplier, v); }
    constexpr Match MaxMultiplier(Values v) const { return With(Field::MaxMultiplier, v); }
    constexpr Match PowerNow(bool on) const { return With(Field::PowerNow, on ? 1 : 0); }
    constexpr Match MultiProcessor(bool on) const { return With(Field::MultiProcessor, on ? 1 : 0); }
    constexpr Match MpCapable(bool on) const { return With(Field::MpCapable, on ? 1 : 0); }
    constexpr Match Svm(bool on) const { return With(Field::Svm, on ? 1 : 0); }
    constexpr Match LongMode(bool on) const { return With(Field::LongMode, on ? 1 : 0); }
    constexpr Match Sse3(bool on) const { return With(Field::Sse3, on ? 1 : 0); }
    constexpr Match Sempron(bool on) const { return With(Field::Sempron, on ? 1 : 0); }
    constexpr Match HostArchitecture(Values v) const { return With(Field::HostArchitecture, v); }
    constexpr Match HostProcessorType(Values v) const { return With(Field::HostProcessorType, v); }
    constexpr Match HostProcessorLevel(Values v) const { return With(Field::HostProcessorLevel, v); }
    constexpr Match Brand(const char* text) const {
        Match next = With(Field::BrandContains, 0, text);
        next.conditions_[next.count_ - 1].digitWildcard = rules_detail::HasDigitWildcard(text);
        return next;
    }
    constexpr Match BrandLacks(const char* text) const { return With(Field::BrandLacks, 0, text); }
    constexpr Match And(Predicate predicate) const {
        Match next = *this;
        next.predicate_ = predicate;
        return next;
    }

    // Inline: table walks call it for every row they pass. The numbers are compared first and the
    // brand searched only when they all hold: most rows a walk passes fail on the model.
    bool Accepts(const SubjectFacts& facts) const {
        bool brandConditions = false;
        for (size_t i = 0; i < count_; ++i) {
            const Condition& c = conditions_[i];
            if (c.field >= Field::BrandContains) {
                brandConditions = true;
            } else if (!c.values.Holds(facts.Value(c.field))) {
                return false;
            }
        }
        for (size_t i = 0; brandConditions && i < count_; ++i) {
            const Condition& c = conditions_[i];
            if (c.field >= Field::BrandContains && !BrandConditionHolds(c, facts.Brand())) return false;
        }
        // A predicate reads the record; the other subjects have none.
        return !predicate_ || (facts.Record() && predicate_(*facts.Record()));
    }
    bool Accepts(const CCpuInfo& record) const;
    // A predicate never holds for the other subjects.
    bool Accepts(const CpuidFacts& facts) const;
    bool Accepts(const platform::SystemInfo& host) const;

    // What the row says, for tests that reason about whole tables.
    constexpr size_t ConditionCount() const { return count_; }
    constexpr const Condition& ConditionAt(size_t i) const { return conditions_[i]; }
    constexpr bool HasPredicate() const { return predicate_ != nullptr; }

private:
    constexpr Match With(Field field, Values values, const char* text = nullptr) const {
        if (count_ == kMaxConditions) rules_detail::TooManyConditions();
        Match next = *this;
        next.conditions_[next.count_] = Condition{field, values, text};
        ++next.count_;
        return next;
    }

    Condition conditions_[kMaxConditions] = {};
    size_t count_ = 0;
    Predicate predicate_ = nullptr;
};

// The start of a row's conditions, and the match of a row without any.
constexpr Match When() { return Match(); }
constexpr Match Always() { return Match(); }

// True when every record that `later` accepts is accepted by `earlier` too, as far as the conditions
// show (a predicate on `earlier` makes it false): a row with `later` after a row with `earlier` can
// never be chosen.
bool Covers(const Match& earlier, const Match& later);

// The display models a row can accept, from its display-model conditions (a range that holds every
// model a condition admits; no condition: every model).
struct ModelSpan {
    int32_t low = INT32_MIN;
    int32_t high = INT32_MAX;
};

// One span per row of a table, worked out when the program is built: a walk over a long table reads
// these few bytes for a row of another model instead of the row itself.
template <size_t N>
struct ModelSpans {
    ModelSpan span[N];
};

template <typename Row, size_t N>
constexpr ModelSpans<N> ModelSpansOf(const Row (&rows)[N]) {
    ModelSpans<N> spans{};
    for (size_t i = 0; i < N; ++i) {
        const Match& match = rows[i].match;
        double low = -2e9, high = 2e9;
        for (size_t c = 0; c < match.ConditionCount(); ++c) {
            const Condition& condition = match.ConditionAt(c);
            if (condition.field != Field::DisplayModel) continue;
            if (condition.values.low > low) low = condition.values.low;
            if (condition.values.high < high) high = condition.values.high;
        }
        // Bounds rounded outwards, so the span never leaves out a model the conditions hold.
        spans.span[i].low = low > -2e9 ? static_cast<int32_t>(low) - 1 : INT32_MIN;
        spans.span[i].high = high < 2e9 ? static_cast<int32_t>(high) + 1 : INT32_MAX;
    }
    return spans;
}

// A table as a range of rows, so that a row can name another table; with the rows' model spans where
// the table has them.
template <typename Row>
struct Rows {
    const Row* first = nullptr;
    size_t count = 0;
    const ModelSpan* models = nullptr;  // one per row, or null

    constexpr Rows() = default;
    template <size_t N>
    constexpr Rows(const Row (&rows)[N]) : first(rows), count(N) {}  // NOLINT: implicit by design
    template <size_t N>
    constexpr Rows(const Row (&rows)[N], const ModelSpans<N>& spans) : first(rows), count(N), models(spans.span) {}

    constexpr const Row* begin() const { return first; }
    constexpr const Row* end() const { return first + count; }
};

// A row of a table of tables: which rows apply to the processors the match accepts.
template <typename Row>
struct TableChoice {
    Match match;
    Rows<Row> rows;  // empty: no row applies
};

template <typename Row, typename Subject>
const Row* FirstMatch(Rows<Row> rows, const Subject& subject) {
    const SubjectFacts facts(subject);
    if (rows.models) {
        // An unknown model (not a number) is outside no span: those rows are asked in full.
        const double model = facts.Value(Field::DisplayModel);
        for (size_t i = 0; i < rows.count; ++i) {
            if (model < rows.models[i].low || model > rows.models[i].high) continue;
            if (rows.first[i].match.Accepts(facts)) return rows.first + i;
        }
        return nullptr;
    }
    for (const Row& row : rows)
        if (row.match.Accepts(facts)) return &row;
    return nullptr;
}

template <typename Row, size_t N, typename Subject>
const Row* FirstMatch(const Row (&rows)[N], const Subject& subject) {
    return FirstMatch(Rows<Row>(rows), subject);
}

// The first row of the first table whose choice accepts the record.
template <typename Row, size_t N, typename Subject>
const Row* FirstMatchIn(const TableChoice<Row> (&choices)[N], const Subject& subject) {
    const TableChoice<Row>* choice = FirstMatch(choices, subject);
    return choice ? FirstMatch(choice->rows, subject) : nullptr;
}

// Adds item to the first count items, kept in the order `before` gives (after the items it does not
// come before, so equal items keep their order); the caller has room for one more.
template <typename T, typename Before>
void InsertInOrder(T* items, size_t& count, const T& item, Before before) {
    size_t at = count++;
    while (at > 0 && before(item, items[at - 1])) {
        items[at] = items[at - 1];
        --at;
    }
    items[at] = item;
}

// Keyed lookups: the row whose `key` equals the key, or null.
template <typename Row, size_t N, typename Key>
const Row* FindByKey(const Row (&rows)[N], const Key& key) {
    for (const Row& row : rows)
        if (row.key == key) return &row;
    return nullptr;
}
