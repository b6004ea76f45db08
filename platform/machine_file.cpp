// The machine-file loader. Each line is recognised by its shape: native CPUID/MSR/SET lines, the
// `name[i]=eax ebx ecx edx` lines and the `0xLLLLLLLL 0xSS: eax=...` lines; everything else is text of
// the dump and ignored. A malformed line of a recognised kind is an error; nothing is guessed.
#include "platform/machine_file.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cstdint>
#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string_view>
#include <vector>

#if !defined(_WIN32)
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace platform {
namespace {

// Real dumps are a few kilobytes; anything far larger is not a machine description.
constexpr size_t kMaxFileSize = 16 * 1024 * 1024;
// The largest machines have a few thousand logical processors; the bound keeps a file of many tiny
// blocks from taking gigabytes.
constexpr uint32_t kMaxProcessors = 8192;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The value of each character as a hexadecimal digit, or -1 for any other character: one load per
// character (the loader reads every digit of every register).
struct HexDigits {
    int8_t value[256];
    constexpr HexDigits() : value() {
        for (int c = 0; c < 256; ++c)
            value[c] = static_cast<int8_t>(c >= '0' && c <= '9'   ? c - '0'
                                           : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                           : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                                  : -1);
    }
};
constexpr HexDigits kHexDigits;

int HexDigit(char c) { return kHexDigits.value[static_cast<unsigned char>(c)]; }

// Text of the file quoted in a message, cut so that a message stays one short line.
std::string Shown(std::string_view text) {
    constexpr size_t kShown = 40;
    return text.size() <= kShown ? std::string(text) : std::string(text.substr(0, kShown)) + "...";
}

// Reads one line (a view into the file's text: lines are never copied).
class Cursor {
public:
    explicit Cursor(std::string_view text) : text_(text) {}
    void SkipBlanks() {
        while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
    }
    bool AtEnd() const { return pos_ >= text_.size(); }
    char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }
    bool Take(char c) {
        if (Peek() != c) return false;
        ++pos_;
        return true;
    }
    bool TakeWord(std::string_view word) {
        if (text_.substr(pos_, word.size()) != word) return false;
        pos_ += word.size();
        return true;
    }
    // minDigits to maxDigits hexadecimal digits.
    bool Hex(uint64_t& value, size_t maxDigits, size_t minDigits = 1) {
        const size_t start = pos_;
        const size_t stop = std::min(text_.size(), start + maxDigits);
        uint64_t sum = 0;
        size_t at = start;
        int digit = 0;
        while (at < stop && (digit = HexDigit(text_[at])) >= 0) {
            sum = sum * 16 + static_cast<uint64_t>(digit);
            ++at;
        }
        pos_ = at;
        value = sum;
        if (at - start < minDigits) return false;
        // More digits than a register holds is malformed, not cut.
        return at >= text_.size() || HexDigit(text_[at]) < 0;
    }
    // Exactly eight hexadecimal digits and no ninth, as Hex(value, 8, 8) reads them: a register as dumps
    // write it.
    bool Hex8(uint32_t& value) {
        if (!EightHexDigits(value)) {
            uint64_t wide = 0;
            const bool read = Hex(wide, 8, 8);
            value = static_cast<uint32_t>(wide);
            return read;
        }
        pos_ += 8;
        return AtEnd() || HexDigit(Peek()) < 0;
    }
    // True, and their value, when the next eight characters are hexadecimal digits; the position stays.
    bool EightHexDigits(uint32_t& value) const {
        if (text_.size() - pos_ < 8) return false;
        const char* digits = text_.data() + pos_;
        // Eight lookups with nothing between them that waits on another, joined pairwise.
        int d[8];
        for (int i = 0; i < 8; ++i) d[i] = HexDigit(digits[i]);
        const int invalid = ((d[0] | d[1]) | (d[2] | d[3])) | ((d[4] | d[5]) | (d[6] | d[7]));  // negative once any is not a digit
        if (invalid < 0) return false;
        const auto at = [&d](int i) { return static_cast<uint32_t>(d[i]) << (28 - 4 * i); };
        value = ((at(0) | at(1)) | (at(2) | at(3))) | ((at(4) | at(5)) | (at(6) | at(7)));
        return true;
    }
    bool Decimal(uint64_t& value) {
        size_t start = pos_;
        value = 0;
        while (pos_ < text_.size() && IsDigit(text_[pos_]) && pos_ - start < 12)
            value = value * 10 + static_cast<uint64_t>(text_[pos_++] - '0');
        return pos_ != start && !IsDigit(Peek());
    }
    size_t Position() const { return pos_; }
    std::string_view Rest() const { return AtEnd() ? std::string_view() : text_.substr(pos_); }

private:
    std::string_view text_;
    size_t pos_ = 0;
};

struct Loader {
    Loader(const std::string& fileName, SimulatedMachine& target, std::string& message)
        : name(fileName), machine(target), error(message) {
        pending.reserve(kLeavesOfAProcessor);
    }

    // Room for the leaves a processor lists as a rule, taken at once rather than grown line by line.
    static constexpr size_t kLeavesOfAProcessor = 64;

    const std::string& name;
    SimulatedMachine& machine;
    std::string& error;
    int lineNumber = 0;
    bool recognised = false;
    // Logical processors of the file in the order their blocks stand: the leaf lines before the first
    // header, or else the first header's block, are processor 0, whatever number the header gives;
    // each later header that follows leaf lines begins the next one. The text's processor 0 is the
    // machine's processor `base` (a folder of one file per processor loads each file at its place).
    uint32_t base = 0;
    bool headersBeginBlocks = true;  // false in a file of one processor's leaves
    uint32_t processor = 0;
    bool blockHasLeaves = false;
    // Each leaf of the processor so far with its next sub-leaf, in the order first seen, and the highest
    // leaf among them: dumps list leaves in ascending order, so a line's leaf is the latest one (a
    // sub-leaf repeated) or one above all before it (a new leaf), and only a leaf out of order is searched.
    std::vector<std::pair<uint32_t, uint32_t>> nextSubleaf;
    uint32_t highestLeaf = 0;
    // The leaf lines of the processor so far, in the order they stand (stored by StoreLeaves).
    std::vector<ProcessorLeaves::Leaf> pending;

    uint32_t NextSubleaf(uint32_t leaf) {
        if (!nextSubleaf.empty() && nextSubleaf.back().first == leaf) return nextSubleaf.back().second++;
        if (nextSubleaf.empty() || leaf > highestLeaf) {
            if (nextSubleaf.capacity() == 0) nextSubleaf.reserve(kLeavesOfAProcessor);  // only the formats without sub-leaf numbers
            highestLeaf = leaf;
            nextSubleaf.emplace_back(leaf, 1u);
            return 0;
        }
        for (auto it = nextSubleaf.rbegin(); it != nextSubleaf.rend(); ++it)
            if (it->first == leaf) return it->second++;
        nextSubleaf.emplace_back(leaf, 1u);
        return 0;
    }

    bool Fail(const std::string& message) {
        error = name + ":" + std::to_string(lineNumber) + ": " + message;
        return false;
    }

    // A leaf line's leaf, written field by field into its place among the processor's leaves (a whole
    // leaf built beforehand and copied there costs a stall on every line).
    void AddLeaf(uint32_t leaf, uint32_t subleaf, uint32_t eax, uint32_t ebx, uint32_t ecx, uint32_t edx) {
        ProcessorLeaves::Leaf& added = pending.emplace_back();
        added.first = {leaf, subleaf};
        added.second.eax = eax;
        added.second.ebx = ebx;
        added.second.ecx = ecx;
        added.second.edx = edx;
        LeafAdded();
    }
    void AddLeaf(uint32_t leaf, uint32_t subleaf, const CpuidRegs& regs) {
        AddLeaf(leaf, subleaf, regs.eax, regs.ebx, regs.ecx, regs.edx);
    }
    void LeafAdded() {
        recognised = true;
        blockHasLeaves = true;
    }

    bool ProcessorHeader() {
        if (!blockHasLeaves || !headersBeginBlocks) return true;  // before any leaf line, or an empty block
        if (base + processor + 1 >= kMaxProcessors)
            return Fail("more than " + std::to_string(kMaxProcessors) + " logical processors");
        StoreLeaves();
        ++processor;
        blockHasLeaves = false;
        nextSubleaf.clear();  // repeated lines count sub-leaves per processor
        return true;
    }

    // A value ends at a blank or at the end of the line; anything run on into it makes it malformed.
    static bool EndOfValue(const Cursor& cursor) { return cursor.AtEnd() || IsBlank(cursor.Peek()); }

    // Four 32-bit registers separated by '-' or blanks.
    bool Registers(Cursor& cursor, CpuidRegs& regs) {
        uint32_t* words[4] = {&regs.eax, &regs.ebx, &regs.ecx, &regs.edx};
        for (int i = 0; i < 4; ++i) {
            if (i > 0) {
                cursor.SkipBlanks();
                cursor.Take('-');
                cursor.SkipBlanks();
            }
            // Registers are written with all eight digits; fewer means a cut line (an interrupted save).
            if (!cursor.Hex8(*words[i])) return false;
        }
        return true;
    }

    bool NativeCpuid(Cursor& cursor) {
        uint64_t leaf = 0;
        cursor.SkipBlanks();
        if (!cursor.Hex(leaf, 8)) return Fail("bad leaf number in CPUID line");
        // Some dumps put blanks before the colon ("CPUID 00000000 :00000006-..." or " : ").
        cursor.SkipBlanks();
        cursor.Take(':');
        cursor.SkipBlanks();
        // The registers go straight into the leaf's place (a failed line ends the whole load).
        pending.emplace_back();
        if (!Registers(cursor, pending.back().second) || !EndOfValue(cursor))
            return Fail("CPUID line needs four registers of eight hexadecimal digits");
        cursor.SkipBlanks();
        uint32_t subleaf;
        if (cursor.TakeWord("[SL")) {
            uint64_t value = 0;
            cursor.SkipBlanks();
            if (!cursor.Hex(value, 8)) return Fail("bad sub-leaf in CPUID line");
            cursor.SkipBlanks();
            if (!cursor.Take(']')) return Fail("unterminated sub-leaf in CPUID line");
            subleaf = static_cast<uint32_t>(value);
        } else {
            subleaf = NextSubleaf(static_cast<uint32_t>(leaf));
        }
        // Whatever follows the registers and the sub-leaf is a note of the dump.
        pending.back().first = {static_cast<uint32_t>(leaf), subleaf};
        LeafAdded();
        return true;
    }

    bool Msr(Cursor& cursor) {
        uint64_t index = 0;
        cursor.SkipBlanks();
        if (!cursor.Hex(index, 8)) return Fail("bad register number in MSR line");
        cursor.Take(':');
        cursor.SkipBlanks();
        if (cursor.Take('<')) {
            // "< FAILED >": the dump could not read this register, so the machine does not deliver it.
            cursor.SkipBlanks();
            if (!cursor.TakeWord("FAILED")) return Fail("MSR line needs a value or '< FAILED >'");
            cursor.SkipBlanks();
            if (!cursor.Take('>')) return Fail("MSR line needs a value or '< FAILED >'");
            recognised = true;
            return true;
        }
        uint64_t value = 0;
        for (int i = 0; i < 4; ++i) {
            cursor.SkipBlanks();
            if (i > 0) {
                cursor.Take('-');
                cursor.SkipBlanks();
            }
            uint64_t group = 0;
            if (!cursor.Hex(group, 4)) return Fail("MSR line needs four groups of up to four hexadecimal digits");
            value = (value << 16) | group;
        }
        // A note may follow the value ("[PlatID = 7]"), but not digits run on into it.
        if (!EndOfValue(cursor)) return Fail("MSR line needs four groups of up to four hexadecimal digits");
        recognised = true;
        machine.SetMsr(static_cast<uint32_t>(index), value);
        return true;
    }

    // The text between first and last with the blanks at both ends left out, found in one pass from
    // each end (a value padded with a million blanks costs a million steps, not a million squared).
    static std::string Trimmed(const std::string& text, size_t first, size_t last) {
        while (first < last && IsBlank(text[first])) ++first;
        while (last > first && IsBlank(text[last - 1])) --last;
        return text.substr(first, last - first);
    }

    // Plain decimal: digits with at most one '.' between digits. No sign, exponent, hexadecimal, "inf"
    // or "nan", which the C library's conversion would also accept.
    static bool IsPlainDecimal(const std::string& value) {
        size_t digits = 0;
        size_t points = 0;
        for (size_t i = 0; i < value.size(); ++i) {
            if (std::isdigit(static_cast<unsigned char>(value[i])))
                ++digits;
            else if (value[i] == '.' && i > 0 && i + 1 < value.size())
                ++points;
            else
                return false;
        }
        return digits > 0 && points <= 1;
    }

    bool Set(Cursor& cursor) {
        cursor.SkipBlanks();
        const std::string rest(cursor.Rest());
        const size_t equals = rest.find('=');
        if (equals == std::string::npos) return Fail("SET line needs 'key = value'");
        const std::string key = Trimmed(rest, 0, equals);
        HostFacts& facts = machine.Facts();
        recognised = true;
        if (key == "CqDualWaitTime") {
            // The ini text as written: everything after "= ", carriage returns at the end left out.
            size_t first = equals + 1;
            if (first < rest.size() && rest[first] == ' ') ++first;
            size_t last = rest.size();
            while (last > first && rest[last - 1] == '\r') --last;
            facts.dualWaitTime = rest.substr(first, last - first);
            return true;
        }
        static const char* const kNumberKeys[] = {"processors", "architecture", "processor-type", "processor-level",
                                                  "nt",         "wow64",        "cpuid",          "tick-start",
                                                  "tsc-mhz",    "xcr0"};
        bool known = false;
        for (const char* numberKey : kNumberKeys) known = known || key == numberKey;
        if (!known) return Fail("unknown SET key '" + Shown(key) + "'");
        const std::string value = Trimmed(rest, equals + 1, rest.size());
        if (key == "tsc-mhz") {
            // Longer than any rate needs: refused before the conversion sees it.
            if (!IsPlainDecimal(value) || value.size() > 32) return Fail("tsc-mhz must be a decimal number of MHz");
            const double mhz = std::strtod(value.c_str(), nullptr);
            if (!std::isfinite(mhz) || mhz > 1e6) return Fail("tsc-mhz must be a decimal number of MHz up to 1000000");
            facts.tscMhz = mhz;
            facts.tscMhzGiven = true;
            return true;
        }
        if (key == "xcr0") {
            // The whole 64-bit register, in decimal like every other fact.
            char* end = nullptr;
            errno = 0;
            const unsigned long long parsed = std::strtoull(value.c_str(), &end, 10);
            if (value.empty() || *end != '\0' || errno != 0 || !std::isdigit(static_cast<unsigned char>(value[0])))
                return Fail("xcr0 must be a decimal number below 2^64");
            facts.xcr0 = static_cast<uint64_t>(parsed);
            return true;
        }
        Cursor number(value);
        uint64_t parsed = 0;
        if (!number.Decimal(parsed) || !number.AtEnd()) return Fail("SET " + key + " needs a decimal number");
        if (key == "processors") {
            if (parsed < 1 || parsed > 65535) return Fail("processors must be 1 to 65535");
            facts.processors = static_cast<uint32_t>(parsed);
            facts.processorsGiven = true;
        } else if (key == "architecture") {
            if (parsed > 0xFFFF) return Fail("architecture out of range");
            facts.architecture = static_cast<uint16_t>(parsed);
        } else if (key == "processor-type") {
            if (parsed > 0xFFFFFFFFu) return Fail("processor-type out of range");
            facts.processorType = static_cast<uint32_t>(parsed);
        } else if (key == "processor-level") {
            if (parsed > 0xFFFF) return Fail("processor-level out of range");
            facts.processorLevel = static_cast<uint16_t>(parsed);
        } else if (key == "nt" || key == "wow64" || key == "cpuid") {
            if (parsed > 1) return Fail(key + " must be 0 or 1");
            (key == "nt" ? facts.nt : key == "wow64" ? facts.wow64 : facts.cpuid) = parsed == 1;
        } else {  // tick-start
            if (parsed > 0xFFFFFFFFu) return Fail("tick-start out of range");
            facts.tickStart = static_cast<uint32_t>(parsed);
        }
        return true;
    }

    // The arrays of `name[i]=` lines: the index is a leaf after base, or a sub-leaf of leaf base.
    struct ArrayRow {
        const char* name;
        uint32_t base;
        bool indexIsSubleaf;
    };
    static constexpr ArrayRow kArrays[] = {
        {"basic_cpuid", 0x00000000u, false},    {"ext_cpuid", 0x80000000u, false},
        {"intel_fn4", 0x00000004u, true},       {"intel_fn11", 0x0000000Bu, true},
        {"intel_fn12h", 0x00000012u, true},     {"intel_fn14h", 0x00000014u, true},
        {"amd_fn8000001dh", 0x8000001Du, true},
    };

    // A line of one of kArrays; other arrays are ignored.
    bool NamedArray(std::string_view arrayName, Cursor& cursor) {
        uint64_t index = 0;
        if (!cursor.Decimal(index) || !cursor.Take(']') || !cursor.Take('='))
            return Fail("bad index in " + Shown(arrayName) + " line");
        const ArrayRow* row = nullptr;
        for (const ArrayRow& candidate : kArrays)
            if (arrayName == candidate.name) row = &candidate;
        if (row == nullptr) return true;
        if (index > 0xFFFF) return Fail("index out of range in " + std::string(arrayName) + " line");
        const uint32_t leaf = row->indexIsSubleaf ? row->base : row->base + static_cast<uint32_t>(index);
        const uint32_t subleaf = row->indexIsSubleaf ? static_cast<uint32_t>(index) : 0;
        CpuidRegs regs;
        cursor.SkipBlanks();
        if (!Registers(cursor, regs)) return Fail(std::string(arrayName) + " line needs four registers of eight hexadecimal digits");
        cursor.SkipBlanks();
        if (!cursor.AtEnd()) return Fail("unexpected text after the registers");
        AddLeaf(leaf, subleaf, regs);
        return true;
    }

    // 0xLLLLLLLL 0xSS: eax=0x... ebx=0x... ecx=0x... edx=0x...
    bool HexLeafLine(Cursor& cursor) {
        uint64_t leaf = 0;
        uint64_t subleaf = 0;
        if (!cursor.Hex(leaf, 8)) return Fail("bad leaf number");
        cursor.SkipBlanks();
        if (!cursor.TakeWord("0x") || !cursor.Hex(subleaf, 8) || !cursor.Take(':'))
            return Fail("bad sub-leaf number");
        CpuidRegs regs;
        const char* names[4] = {"eax=0x", "ebx=0x", "ecx=0x", "edx=0x"};
        uint32_t* words[4] = {&regs.eax, &regs.ebx, &regs.ecx, &regs.edx};
        for (int i = 0; i < 4; ++i) {
            cursor.SkipBlanks();
            uint64_t value = 0;
            if (!cursor.TakeWord(names[i]) || !cursor.Hex(value, 8))
                return Fail(std::string("missing or bad ") + std::string(names[i], 3));
            *words[i] = static_cast<uint32_t>(value);
        }
        AddLeaf(static_cast<uint32_t>(leaf), static_cast<uint32_t>(subleaf), regs);
        return true;
    }

    // One line of a per-processor file: `mask eax ebx ecx edx => eax ebx ecx edx`, hexadecimal without
    // 0x; the mask says which input registers were given (bit 2: ECX, so the sub-leaf).
    bool InputOutputLine(Cursor& cursor) {
        uint64_t inputs[5] = {};
        for (uint64_t& input : inputs) {
            cursor.SkipBlanks();
            if (!cursor.Hex(input, 8)) return Fail("bad input register in 'mask eax ebx ecx edx =>' line");
        }
        cursor.SkipBlanks();
        if (!cursor.TakeWord("=>")) return Fail("'=>' expected after the five input values");
        uint64_t outputs[4] = {};
        for (uint64_t& output : outputs) {
            cursor.SkipBlanks();
            if (!cursor.Hex(output, 8)) return Fail("'=>' needs four output registers in hexadecimal");
        }
        cursor.SkipBlanks();
        if (!cursor.AtEnd()) return Fail("unexpected text after the registers");
        const uint32_t subleaf = (inputs[0] & 4u) != 0 ? static_cast<uint32_t>(inputs[3]) : 0;
        AddLeaf(static_cast<uint32_t>(inputs[1]), subleaf, static_cast<uint32_t>(outputs[0]),
                static_cast<uint32_t>(outputs[1]), static_cast<uint32_t>(outputs[2]), static_cast<uint32_t>(outputs[3]));
        return true;
    }

    // A line that is nothing but `mask eax ebx ecx edx => eax ebx ecx edx` (blanks between, up to eight
    // digits each) is stored as InputOutputLine stores it, without the searches for the other kinds of
    // line: made of digits, blanks and "=>" alone, it can be no other kind. False, with nothing stored,
    // for any other line, which then goes the whole way.
    bool WholeInputOutputLine(std::string_view line) {
        const char* at = line.data();
        const char* const end = at + line.size();
        uint32_t values[9];
        for (int i = 0; i < 9; ++i) {
            while (at < end && IsBlank(*at)) ++at;
            if (i == 5) {
                if (end - at < 2 || at[0] != '=' || at[1] != '>') return false;
                at += 2;
                while (at < end && IsBlank(*at)) ++at;
            }
            const char* const first = at;
            const char* const stop = end - at > 8 ? at + 8 : end;
            uint32_t value = 0;
            int digit = 0;
            while (at < stop && (digit = HexDigit(*at)) >= 0) {
                value = value << 4 | static_cast<uint32_t>(digit);
                ++at;
            }
            if (at == first || (at < end && HexDigit(*at) >= 0)) return false;
            values[i] = value;
        }
        while (at < end && IsBlank(*at)) ++at;
        if (at != end) return false;
        AddLeaf(values[1], (values[0] & 4u) != 0 ? values[3] : 0, values[5], values[6], values[7], values[8]);
        return true;
    }

    // The end of the decimal digits at pos (any number of them), or npos when none stand there.
    static size_t DigitsEnd(std::string_view line, size_t pos) {
        size_t end = pos;
        while (end < line.size() && IsDigit(line[end])) ++end;
        return end == pos ? std::string_view::npos : end;
    }

    // A logical-processor header: "Logical CPU #n", "CPU n:", "CPU#n ... AffMask", whatever n is.
    static bool IsProcessorHeader(std::string_view line) {
        // Found by its '#', rarer in a dump's lines than the 'L' it begins with.
        constexpr std::string_view kLogical = "Logical CPU ";
        for (size_t hash = line.find('#', kLogical.size()); hash != std::string_view::npos; hash = line.find('#', hash + 1))
            if (line.compare(hash - kLogical.size(), kLogical.size(), kLogical) == 0)
                return DigitsEnd(line, hash + 1) != std::string_view::npos;
        if (line.substr(0, 4) == "CPU#")
            return DigitsEnd(line, 4) != std::string_view::npos && line.find("AffMask") != std::string_view::npos;
        if (line.substr(0, 4) == "CPU ") {
            size_t end = DigitsEnd(line, 4);
            return end != std::string_view::npos && end < line.size() && line[end] == ':';
        }
        return false;
    }

    // After the CPUID or MSR word: a register line when the next word is hexadecimal digits, or starts
    // with a decimal digit (then a malformed number is an error, not text). "CPU", "Manufacturer" are text.
    static bool LeafNumberFollows(std::string_view line, const Cursor& cursor) {
        const size_t start = cursor.Position();
        if (start >= line.size()) return false;
        if (IsDigit(line[start])) return true;
        size_t end = start;
        while (end < line.size() && !IsBlank(line[end]) && line[end] != ':') {
            if (HexDigit(line[end]) < 0) return false;
            ++end;
        }
        return true;
    }

    static bool IsDashLine(std::string_view line) {
        size_t dashes = 0;
        for (char c : line) {
            if (c == '-')
                ++dashes;
            else if (!IsBlank(c))
                return false;
        }
        return dashes >= 10;
    }

    static bool IsIdentifierChar(char c) {
        return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    }

    // One line, without its line feed.
    bool Line(std::string_view line) {
        size_t start = 0;
        while (start < line.size() && IsBlank(line[start])) ++start;
        line.remove_prefix(start);
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
        if (line.empty() || line[0] == '#' || line[0] == ';') return true;
        // Most lines of a per-processor folder: read at once when the whole line is one.
        if (line[0] >= '1' && line[0] <= '9' && WholeInputOutputLine(line)) return true;
        if (IsProcessorHeader(line)) return ProcessorHeader();
        Cursor cursor(line);
        if (cursor.TakeWord("CPUID") && IsBlank(cursor.Peek())) {
            cursor.SkipBlanks();
            if (LeafNumberFollows(line, cursor)) return NativeCpuid(cursor);
            return true;  // a title or header: "CPUID Registers ...", "CPUID CPU Name : ..."
        }
        Cursor msr(line);
        if (msr.TakeWord("MSR") && !msr.AtEnd() && IsBlank(msr.Peek())) {
            msr.SkipBlanks();
            if (LeafNumberFollows(line, msr)) return Msr(msr);
            return true;  // a title: "MSR Registers ..."
        }
        Cursor set(line);
        if (set.TakeWord("SET") && !set.AtEnd() && IsBlank(set.Peek())) return Set(set);
        const size_t bracket = line.find('[');
        if (bracket != std::string_view::npos && bracket > 0 && line.find("]=") != std::string_view::npos) {
            const std::string_view arrayName = line.substr(0, bracket);
            bool identifier = true;
            for (char c : arrayName) identifier = identifier && IsIdentifierChar(c);
            if (identifier) {
                Cursor array(line.substr(bracket + 1));
                return NamedArray(arrayName, array);
            }
        }
        Cursor hex(line);
        if (hex.TakeWord("0x") && line.find(": eax=") != std::string_view::npos) return HexLeafLine(hex);
        if (HexDigit(line[0]) >= 0 && line.find("=>") != std::string_view::npos) {
            Cursor io(line);
            return InputOutputLine(io);
        }
        return true;  // text of the dump
    }

    // The leaves of the processor so far into the machine: gathered and stored at once, so that a
    // processor's leaves cost one sort and no search per line.
    void StoreLeaves() {
        if (pending.empty()) return;
        machine.Processor(base + processor).SetLeaves(pending);
        pending.reserve(kLeavesOfAProcessor);
    }
};

// The lines of text into the machine, its first processor at base.
bool ParseInto(std::string_view text, const std::string& name, SimulatedMachine& machine, uint32_t base,
               bool headersBeginBlocks, std::string& error) {
    Loader loader(name, machine, error);
    loader.base = base;
    loader.headersBeginBlocks = headersBeginBlocks;
    // A UTF-8 byte-order mark before the first line is not part of it.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    // The first NUL byte, found in one scan of the whole text: the line that holds it is binary data.
    const void* nulAt = std::memchr(text.data(), '\0', text.size());
    const size_t firstNul = nulAt == nullptr ? text.size() : static_cast<size_t>(static_cast<const char*>(nulAt) - text.data());
    for (size_t at = 0; at < text.size();) {
        const void* feedAt = std::memchr(text.data() + at, '\n', text.size() - at);
        const size_t end = feedAt == nullptr ? text.size() : static_cast<size_t>(static_cast<const char*>(feedAt) - text.data());
        const std::string_view line = text.substr(at, end - at);
        at = end + 1;
        ++loader.lineNumber;
        if (firstNul < end) {
            error = name + ":" + std::to_string(loader.lineNumber) + ": binary data, not a machine description";
            return false;
        }
        if (Loader::IsDashLine(line)) break;
        if (!loader.Line(line)) return false;
    }
    if (!loader.recognised) {
        error = name + ": no CPUID, MSR or SET lines: not a machine description";
        return false;
    }
    loader.StoreLeaves();
    return true;
}

// Without leaf 0 there is no vendor and no maximum leaf: the detection would name an empty machine.
// Only a machine without CPUID (SET cpuid = 0) needs none.
bool CheckLeafZero(const SimulatedMachine& machine, const std::string& name, std::string& error) {
    if (!machine.Facts().cpuid) return true;
    bool anyLeafZero = false;
    for (size_t index = 0; index < machine.ProcessorCount() && !anyLeafZero; ++index)
        anyLeafZero = machine.Processor(index).HasLeaf(0, 0);
    if (!anyLeafZero) {
        error = name + ": no CPUID leaf 0 for any logical processor: not a machine description";
        return false;
    }
    if (!machine.Processor(0).HasLeaf(0, 0)) {
        error = name + ": the first logical processor of the file has no CPUID leaf 0";
        return false;
    }
    return true;
}

// Room for one more read of a file: doubling, up to one chunk past the largest file taken, so that a
// file too large is known as such. The room is kept from file to file, so reading does not clear it again.
constexpr size_t kChunk = 64 * 1024;
void MakeRoom(std::string& storage, size_t length) {
    if (storage.size() < length + kChunk)
        storage.resize(std::min(std::max(length + kChunk, storage.size() * 2), kMaxFileSize + kChunk));
}

// The checks once a file's bytes are in: not too large, not empty.
bool WholeFileRead(const std::string& path, const std::string& storage, size_t length, std::string_view& text,
                   std::string& error) {
    if (length > kMaxFileSize) {
        error = path + ": larger than 16 MiB, not a machine file";
        return false;
    }
    if (length == 0) {
        error = path + ": empty file";
        return false;
    }
    text = std::string_view(storage.data(), length);
    return true;
}

const char* const kNotRegular = ": not a regular file (a device, FIFO or socket), not a machine file";

// Room for the text of files, one per thread, kept from file to file; a large file's room is given
// back afterwards.
class TextBuffer {
public:
    TextBuffer() : storage_(ThreadStorage()) {}
    ~TextBuffer() {
        constexpr size_t kKept = 1024 * 1024;
        if (storage_.size() > kKept) std::string().swap(storage_);
    }
    TextBuffer(const TextBuffer&) = delete;
    TextBuffer& operator=(const TextBuffer&) = delete;
    std::string& storage() { return storage_; }
    std::string_view text;  // the file read last: its first bytes of storage

private:
    static std::string& ThreadStorage() {
        thread_local std::string storage;
        return storage;
    }
    std::string& storage_;
};

// The number n of a file named "pun" (up to six digits), or false for any other name.
bool ProcessorFileNumber(const std::string& fileName, uint32_t& number) {
    if (fileName.size() < 3 || fileName.size() > 8 || fileName.compare(0, 2, "pu") != 0) return false;
    number = 0;
    for (size_t i = 2; i < fileName.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(fileName[i]))) return false;
        number = number * 10 + static_cast<uint32_t>(fileName[i] - '0');
    }
    return true;
}

bool NoProcessorFiles(const std::string& path, std::string& error) {
    error = path + ": is a directory without per-processor files (pu0, pu1, ...), not a machine";
    return false;
}

bool TooManyProcessorFiles(const std::string& path, std::string& error) {
    error = path + ": more than " + std::to_string(kMaxProcessors) + " logical processors";
    return false;
}

// LoadMachineFolder: a folder with one file per logical processor (pu0, pu1, ...), processor k of the
// machine the file with the k-th lowest number (numbers may have gaps, where the system had processors
// offline).
#if defined(_WIN32)

// The whole of a regular file at path into buffer.text. Only a regular file is read: a FIFO or a device
// could block or never end. known: the file's type when the caller found it already (from a folder's
// listing), so that it is not asked for again; none when not known.
bool ReadWholeFile(const std::string& path, std::filesystem::file_type known, TextBuffer& buffer, std::string& error) {
    buffer.text = std::string_view();
    if (known == std::filesystem::file_type::none) {
        std::error_code failure;
        known = std::filesystem::status(path, failure).type();
        if (failure) {
            error = path + ": " + failure.message();
            return false;
        }
    }
    if (known != std::filesystem::file_type::regular) {
        error = path + kNotRegular;
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        error = path + ": cannot be opened: " + std::strerror(errno);
        return false;
    }
    // Reads go straight into storage: no buffer of the C library (nor the call that sizes it).
    std::setvbuf(file, nullptr, _IONBF, 0);
    std::string& storage = buffer.storage();
    size_t length = 0;
    size_t got = 0;
    size_t asked = 0;
    do {
        MakeRoom(storage, length);
        asked = storage.size() - length;
        got = std::fread(&storage[length], 1, asked, file);
        length += got;
    } while (got == asked && length <= kMaxFileSize);
    // The reason of a failed read, taken before closing can change errno.
    const bool readFailed = std::ferror(file) != 0;
    const std::string reason = readFailed ? std::strerror(errno) : "";
    std::fclose(file);
    if (readFailed) {
        error = path + ": cannot be read: " + reason;
        return false;
    }
    return WholeFileRead(path, storage, length, buffer.text, error);
}

// A named path: a folder (isFolder, nothing read) or a machine file read into buffer.
bool ReadNamedPath(const std::string& path, bool listedAsFile, TextBuffer& buffer, bool& isFolder, std::string& error) {
    isFolder = false;
    if (listedAsFile) return ReadWholeFile(path, std::filesystem::file_type::regular, buffer, error);
    std::error_code failure;
    const std::filesystem::file_status status = std::filesystem::status(path, failure);
    if (failure) {
        error = path + ": " + failure.message();
        return false;
    }
    isFolder = status.type() == std::filesystem::file_type::directory;
    return isFolder || ReadWholeFile(path, status.type(), buffer, error);
}

// The files of a per-processor folder, by number, each with its path and its type as the listing gave it.
bool LoadMachineFolder(const std::string& path, SimulatedMachine& machine, std::string& error) {
    std::map<uint32_t, std::pair<std::string, std::filesystem::file_type>> files;
    std::error_code failure;
    for (std::filesystem::directory_iterator entry(path, failure), end; !failure && entry != end;
         entry.increment(failure)) {
        uint32_t number = 0;
        if (ProcessorFileNumber(entry->path().filename().string(), number)) {
            std::error_code unknown;
            files[number] = {entry->path().string(), entry->is_regular_file(unknown)
                                                         ? std::filesystem::file_type::regular
                                                         : std::filesystem::file_type::none};
        }
        if (files.size() > kMaxProcessors) return TooManyProcessorFiles(path, error);
    }
    if (failure) {
        error = path + ": " + failure.message();
        return false;
    }
    if (files.empty()) return NoProcessorFiles(path, error);
    machine.ReserveProcessors(files.size());
    TextBuffer buffer;
    uint32_t index = 0;
    for (const auto& file : files) {
        const std::string& name = file.second.first;
        if (!ReadWholeFile(name, file.second.second, buffer, error) ||
            !ParseInto(buffer.text, name, machine, index, false, error))
            return false;
        ++index;
    }
    return CheckLeafZero(machine, path, error);
}

#else

// The whole of the open regular file fd (size bytes when its status was taken) into buffer.text, and
// fd closed. A read short of what was asked that reaches that size is the end of the file: no further
// read is made to see it.
bool ReadOpenFile(int fd, uint64_t size, const std::string& path, TextBuffer& buffer, std::string& error) {
    buffer.text = std::string_view();
    std::string& storage = buffer.storage();
    size_t length = 0;
    for (;;) {
        MakeRoom(storage, length);
        const size_t asked = storage.size() - length;
        const ssize_t got = ::read(fd, &storage[length], asked);
        if (got < 0) {
            if (errno == EINTR) continue;
            error = path + ": cannot be read: " + std::strerror(errno);
            ::close(fd);
            return false;
        }
        length += static_cast<size_t>(got);
        if (got == 0 || length > kMaxFileSize) break;
        if (static_cast<size_t>(got) < asked && length == size) break;
    }
    ::close(fd);
    return WholeFileRead(path, storage, length, buffer.text, error);
}

// Opens name in the folder dir (AT_FDCWD: the current folder) and reads it, when it is a regular file.
// Only a regular file is opened: a FIFO or a device could block or never end. known: the file's status
// when the caller took it already, else null.
bool ReadRegularFile(int dir, const char* name, const std::string& path, const struct stat* known, TextBuffer& buffer,
                     std::string& error) {
    const int fd = ::openat(dir, name, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = path + ": cannot be opened: " + std::strerror(errno);
        return false;
    }
    struct stat status;
    if (known) status = *known;
    if ((!known && ::fstat(fd, &status) != 0) || !S_ISREG(status.st_mode)) {
        error = path + kNotRegular;
        ::close(fd);
        return false;
    }
    return ReadOpenFile(fd, static_cast<uint64_t>(status.st_size), path, buffer, error);
}

// A named path: a folder (isFolder, nothing read) or a machine file read into buffer. Its status is
// taken before it is opened, so that a FIFO or a device is refused without opening it (a file a listing
// found regular is opened at once; its status, taken then, still refuses any other kind).
bool ReadNamedPath(const std::string& path, bool listedAsFile, TextBuffer& buffer, bool& isFolder, std::string& error) {
    isFolder = false;
    if (listedAsFile) return ReadRegularFile(AT_FDCWD, path.c_str(), path, nullptr, buffer, error);
    struct stat status;
    if (::stat(path.c_str(), &status) != 0) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    isFolder = S_ISDIR(status.st_mode);
    if (isFolder) return true;
    if (!S_ISREG(status.st_mode)) {
        error = path + kNotRegular;
        return false;
    }
    return ReadRegularFile(AT_FDCWD, path.c_str(), path, &status, buffer, error);
}

// The folder's files are opened relative to the open folder: the path to it is not walked again for
// each of them (a machine of hundreds of processors has hundreds of files).
bool LoadMachineFolder(const std::string& path, SimulatedMachine& machine, std::string& error) {
    const int dir = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* listing = dir < 0 ? nullptr : ::fdopendir(dir);
    if (listing == nullptr) {
        error = path + ": " + std::strerror(errno);
        if (dir >= 0) ::close(dir);
        return false;
    }
    struct Closer {
        DIR* listing;
        ~Closer() { ::closedir(listing); }
    } closer{listing};
    // Each file's name, by number, and whether the listing said it is a regular file (a link or an
    // unknown type is asked about before it is opened).
    std::map<uint32_t, std::pair<std::string, unsigned char>> files;
    errno = 0;
    while (const dirent* entry = ::readdir(listing)) {
        uint32_t number = 0;
        const std::string name = entry->d_name;
        if (ProcessorFileNumber(name, number)) files[number] = {name, entry->d_type};
        if (files.size() > kMaxProcessors) return TooManyProcessorFiles(path, error);
    }
    if (errno != 0) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    if (files.empty()) return NoProcessorFiles(path, error);
    const std::string folder = !path.empty() && path.back() == '/' ? path : path + '/';
    machine.ReserveProcessors(files.size());
    TextBuffer buffer;
    uint32_t index = 0;
    std::string name;  // each file's path, in one string's room
    for (const auto& file : files) {
        name.assign(folder).append(file.second.first);
        unsigned char type = file.second.second;
        struct stat status;
        if (type == DT_LNK || type == DT_UNKNOWN)
            type = ::fstatat(::dirfd(listing), file.second.first.c_str(), &status, 0) == 0 && S_ISREG(status.st_mode)
                       ? DT_REG
                       : DT_UNKNOWN;
        if (type != DT_REG) {
            error = name + kNotRegular;
            return false;
        }
        if (!ReadRegularFile(::dirfd(listing), file.second.first.c_str(), name, nullptr, buffer, error) ||
            !ParseInto(buffer.text, name, machine, index, false, error))
            return false;
        ++index;
    }
    return CheckLeafZero(machine, path, error);
}

#endif
}  // namespace

bool ParseMachineText(const std::string& text, const std::string& name, SimulatedMachine& machine,
                      std::string& error) {
    return ParseInto(text, name, machine, 0, true, error) && CheckLeafZero(machine, name, error);
}

bool LoadMachineFile(const std::string& path, SimulatedMachine& machine, std::string& error) {
    return LoadMachineFile(path, machine, error, false);
}

bool LoadMachineFile(const std::string& path, SimulatedMachine& machine, std::string& error, bool listedAsFile) {
    TextBuffer buffer;
    bool isFolder = false;
    if (!ReadNamedPath(path, listedAsFile, buffer, isFolder, error)) return false;
    if (isFolder) return LoadMachineFolder(path, machine, error);
    return ParseInto(buffer.text, path, machine, 0, true, error) && CheckLeafZero(machine, path, error);
}

}  // namespace platform
