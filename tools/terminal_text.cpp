/*
 * Rewrites a string byte by byte so that control characters, DEL and, when chosen, bytes above
 * 0x7F appear as \xNN. A backslash can also be doubled, so an escape the string already held stays
 * distinguishable.
 */
#include "tools/terminal_text.h"

namespace tools {

std::string EscapedBytes(const std::string& text, const ByteEscapes& escapes) {
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '\\' && escapes.doubleBackslash) {
            out += "\\\\";
        } else if ((byte < 0x20 && !(byte == '\n' && escapes.keepLineFeeds)) || byte == 0x7F ||
                   (byte > 0x7F && escapes.highBytes)) {
            // The high nibble, then the low one; for example 0x1B gives 1 and 11, so it is written
            // "\x1b".
            out += "\\x";
            out += kDigits[byte >> 4];
            out += kDigits[byte & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}

// The default ByteEscapes escapes every high byte, doubles backslashes and escapes line feeds too.
std::string TerminalText(const std::string& text) { return EscapedBytes(text, ByteEscapes{}); }

}  // namespace tools
