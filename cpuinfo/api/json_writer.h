// JSON written piece by piece to a sink: no heap, no limit on the length. Texts escape quotes,
// backslashes, control characters and bytes from 0x7F up (\u00XX), so the output is ASCII. In one-line
// mode a line break and the indentation after it are left out, so a document becomes one JSON Lines record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "cpuinfo/api/cputype.h"

namespace cputype {

class JsonWriter {
public:
    // The text reaches the sink in pieces of up to kBuffer bytes; the last when the writer ends.
    JsonWriter(Sink sink, void* context, bool oneLine = false) : sink_(sink), context_(context), oneLine_(oneLine) {}
    ~JsonWriter() { Flush(); }
    JsonWriter(const JsonWriter&) = delete;
    JsonWriter& operator=(const JsonWriter&) = delete;

    void Raw(const char* text) { Raw(text, std::strlen(text)); }
    void Raw(const char* text, size_t length) {
        if (length == 0) return;
        if (length > kBuffer - used_) {
            Flush();
            if (length >= kBuffer) return sink_(context_, text, length);
        }
        std::memcpy(buffer_ + used_, text, length);
        used_ += length;
    }
    void Flush() {
        if (used_) sink_(context_, buffer_, used_);
        used_ = 0;
    }
    // A line break and `indent` blanks; nothing in one-line mode.
    void Break(size_t indent) {
        if (oneLine_) return;
        static constexpr char kBlanks[] = "\n                                ";
        Raw(kBlanks, 1 + (indent < sizeof kBlanks - 2 ? indent : sizeof kBlanks - 2));
    }
    // Text up to its terminator or `limit` characters, whichever comes first, in quotes.
    void Text(const char* text, size_t limit);
    void Text(const char* text) { Text(text, SIZE_MAX); }
    void Text(std::string_view text);
    void TextOrNull(std::string_view text) {
        if (text.empty())
            Raw("null");
        else
            Text(text);
    }
    void TextOrNull(const char* text) { TextOrNull(std::string_view(text ? text : "")); }
    void Unsigned(uint64_t value);
    void Signed(int64_t value) {
        if (value < 0) {
            Raw("-");
            Unsigned(0 - static_cast<uint64_t>(value));
        } else {
            Unsigned(static_cast<uint64_t>(value));
        }
    }
    // A count or figure; negative values are unknown (null).
    void Number(int64_t value) {
        if (value < 0)
            Raw("null");
        else
            Unsigned(static_cast<uint64_t>(value));
    }
    // A figure whose unknown marker is `unknown`; any other value, negative too, as it is.
    void Stated(int64_t value, int64_t unknown) {
        if (value == unknown)
            Raw("null");
        else
            Signed(value);
    }
    // With three decimals; null unless positive.
    void Real(double value);
    // Shortest text that reads back to the same double (17 significant digits); null when not finite.
    void Exact(double value);
    void Flag(bool value) { Raw(value ? "true" : "false"); }

private:
    void Escape(unsigned char c);
    static constexpr size_t kBuffer = 2048;
    Sink sink_;
    void* context_;
    bool oneLine_;
    size_t used_ = 0;
    char buffer_[kBuffer];
};

// The pieces the public value's JSON and the report's share, so that the two spell them alike.
// A cache's geometry after its "{": "level", "type", "size_kib", "ways", "line", "shared_by" (a size of
// 0 and negative counts as null).
void CacheGeometryJson(JsonWriter& w, uint32_t level, const char* type, uint32_t sizeKib, int32_t ways,
                       int32_t line, int32_t sharedBy);
// A topology's start: "{" with "whole_machine" and the counts of packages, dies, modules, cores and
// threads (negative: null).
void TopologyCountsJson(JsonWriter& w, bool wholeMachine, int64_t packages, int64_t dies, int64_t modules,
                        int64_t cores, int64_t threads);

// A sink into a buffer of fixed size: counts every byte, keeps what fits and leaves room for the terminator.
struct BufferSink {
    char* data;
    size_t size;
    size_t length = 0;
    static void Put(void* context, const char* text, size_t length);
    // Terminates what was kept; returns the length of the whole text.
    size_t Finish();
};

}  // namespace cputype
