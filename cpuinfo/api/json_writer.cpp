/*
 * Holds JsonWriter's out-of-line formatting and the fixed-size BufferSink. Texts are checked
 * against a constexpr table of bytes to escape and copied in runs between escapes, so a text with
 * nothing to escape reaches Raw in one call. Integers are built from the right, two digits at a
 * time, from a constexpr table of digit pairs. BufferSink counts every byte offered but copies
 * only what fits, so Finish can report the length a complete write would need.
 */
#include "cpuinfo/api/json_writer.h"

#include <cmath>
#include <cstdio>

namespace cputype {

namespace {

// The bytes a JSON text escapes: control characters, quote, backslash, and 0x7F up.
struct EscapeTable {
    bool escaped[256];
    constexpr EscapeTable() : escaped() {
        // This covers bytes 0x00 to 0x1F, 0x7F to 0xFF, '"' and '\\'. Byte 0 is included, which
        // lets the terminated Text find the terminator in the same test.
        for (int c = 0; c < 256; ++c) escaped[c] = c < 0x20 || c >= 0x7F || c == '"' || c == '\\';
    }
};
constexpr EscapeTable kEscape;

// "00" .. "99": two digits at a time.
struct DigitPairs {
    char text[200];
    constexpr DigitPairs() : text() {
        for (int i = 0; i < 100; ++i) {
            text[2 * i] = static_cast<char>('0' + i / 10);
            text[2 * i + 1] = static_cast<char>('0' + i % 10);
        }
    }
};
constexpr DigitPairs kDigitPairs;

}  // namespace

void JsonWriter::Escape(unsigned char c) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    if (c == '"' || c == '\\') {
        const char escaped[2] = {'\\', static_cast<char>(c)};
        Raw(escaped, 2);
    } else {
        const char escaped[6] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
        Raw(escaped, 6);
    }
}

void JsonWriter::Text(std::string_view text) {
    Raw("\"", 1);
    const char* run = text.data();  // the characters since the last escape, written together
    const char* end = text.data() + text.size();
    for (const char* at = run; at < end; ++at) {
        const unsigned char c = static_cast<unsigned char>(*at);
        // Plain bytes only extend the current run. At an escaped byte, the run before it is
        // written, then the escape, and the next run starts after it.
        if (!kEscape.escaped[c]) continue;
        Raw(run, static_cast<size_t>(at - run));
        Escape(c);
        run = at + 1;
    }
    Raw(run, static_cast<size_t>(end - run));
    Raw("\"", 1);
}

// One pass: the terminator is found while the text is scanned for what needs escaping.
void JsonWriter::Text(const char* text, size_t limit) {
    Raw("\"", 1);
    const char* run = text;
    const char* at = text;
    for (; static_cast<size_t>(at - text) < limit; ++at) {
        const unsigned char c = static_cast<unsigned char>(*at);
        if (!kEscape.escaped[c]) continue;
        // Byte 0 ends the text instead of being escaped. `at` then points at it, so the final run
        // stops just before it.
        if (c == 0) break;
        Raw(run, static_cast<size_t>(at - run));
        Escape(c);
        run = at + 1;
    }
    Raw(run, static_cast<size_t>(at - run));
    Raw("\"", 1);
}

void JsonWriter::Unsigned(uint64_t value) {
    char digits[24];
    size_t at = sizeof digits;
    // For 12345: pair 45 goes to digits[22..23] and leaves 123, then pair 23 goes to
    // digits[20..21] and leaves 1, and the single '1' goes to digits[19]. 24 bytes hold the 20
    // digits of the largest uint64_t.
    while (value >= 100) {
        const size_t pair = static_cast<size_t>(value % 100) * 2;
        value /= 100;
        at -= 2;
        digits[at] = kDigitPairs.text[pair];
        digits[at + 1] = kDigitPairs.text[pair + 1];
    }
    // A remainder of 10 to 99 takes one more pair. A remainder of 0 to 9 takes one digit, so zero
    // is written as "0".
    if (value >= 10) {
        const size_t pair = static_cast<size_t>(value) * 2;
        at -= 2;
        digits[at] = kDigitPairs.text[pair];
        digits[at + 1] = kDigitPairs.text[pair + 1];
    } else {
        digits[--at] = static_cast<char>('0' + value);
    }
    Raw(digits + at, sizeof digits - at);
}

void JsonWriter::Real(double value) {
    // Written as !(value > 0) so that NaN fails too. Zero, negatives and NaN all give null.
    if (!(value > 0)) {
        Raw("null");
        return;
    }
    char digits[48];
    const int n = std::snprintf(digits, sizeof digits, "%.3f", value);
    // A negative n, an encoding error, writes nothing. A cut result keeps only the sizeof digits -
    // 1 characters snprintf stored.
    Raw(digits, n > 0 ? static_cast<size_t>(n) < sizeof digits ? static_cast<size_t>(n) : sizeof digits - 1 : 0);
}

void JsonWriter::Exact(double value) {
    if (!std::isfinite(value)) {
        Raw("null");
        return;
    }
    // A whole number below 10^17 is its digits in that format (most fields are 0 or whole); -0 keeps its sign.
    if (value == std::floor(value) && std::fabs(value) < 1e17 && !(value == 0 && std::signbit(value))) {
        Signed(static_cast<int64_t>(value));
        return;
    }
    char digits[40];
    const int n = std::snprintf(digits, sizeof digits, "%.17g", value);
    Raw(digits, n > 0 ? static_cast<size_t>(n) < sizeof digits ? static_cast<size_t>(n) : sizeof digits - 1 : 0);
}

void CacheGeometryJson(JsonWriter& w, uint32_t level, const char* type, uint32_t sizeKib, int32_t ways,
                       int32_t line, int32_t sharedBy) {
    w.Raw("\"level\": ");
    w.Unsigned(level);
    w.Raw(", \"type\": ");
    w.Text(type);
    w.Raw(", \"size_kib\": ");
    // A size of 0 is written as null. Ways, line and shared_by go through Number, so only negative
    // values of theirs are null.
    w.Number(sizeKib ? static_cast<int64_t>(sizeKib) : -1);
    w.Raw(", \"ways\": ");
    w.Number(ways);
    w.Raw(", \"line\": ");
    w.Number(line);
    w.Raw(", \"shared_by\": ");
    w.Number(sharedBy);
}

void TopologyCountsJson(JsonWriter& w, bool wholeMachine, int64_t packages, int64_t dies, int64_t modules,
                        int64_t cores, int64_t threads) {
    w.Raw("{\"whole_machine\": ");
    w.Flag(wholeMachine);
    w.Raw(", \"packages\": ");
    w.Number(packages);
    w.Raw(", \"dies\": ");
    w.Number(dies);
    w.Raw(", \"modules\": ");
    w.Number(modules);
    w.Raw(", \"cores\": ");
    w.Number(cores);
    w.Raw(", \"threads\": ");
    w.Number(threads);
}

void BufferSink::Put(void* context, const char* text, size_t length) {
    BufferSink& b = *static_cast<BufferSink*>(context);
    // One byte always stays free for the terminator. With size 8, a write of 5 bytes copies all 5,
    // and a second write of 5 finds room for 2 and copies those. length then reads 10.
    if (b.size > 0 && b.length < b.size - 1) {
        const size_t room = b.size - 1 - b.length;
        std::memcpy(b.data + b.length, text, length < room ? length : room);
    }
    b.length += length;
}

size_t BufferSink::Finish() {
    // In that example the terminator lands at data[7], and Finish returns 10, not the 7 bytes
    // kept.
    if (size > 0) data[length < size - 1 ? length : size - 1] = '\0';
    return length;
}

}  // namespace cputype
