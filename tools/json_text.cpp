#include "tools/json_text.h"

#include <cstdio>

namespace {

// Text in quotes, with quotes and backslashes escaped and every control character and byte from 0x7F
// up written as \u00XX (JSON) or \xXX (a terminal).
std::string Quoted(const char* text, bool json) {
    std::string out = "\"";
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        if (*p == '"' || *p == '\\') {
            out += '\\';
            out += static_cast<char>(*p);
        } else if (*p < 0x20 || *p >= 0x7F) {
            char escaped[8];
            if (json)
                std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(*p));
            else
                std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned>(*p));
            out += escaped;
        } else {
            out += static_cast<char>(*p);
        }
    }
    return out + "\"";
}

}  // namespace

std::string JsonString(const char* text) { return Quoted(text, true); }

std::string TerminalString(const char* text) { return Quoted(text, false); }

void AppendToString(void* context, const char* text, size_t length) {
    static_cast<std::string*>(context)->append(text, length);
}
