// Text for a terminal: a string that comes from a dump or from the processor (brand, vendor, hypervisor
// signature, file contents quoted in a message) may hold escape sequences, carriage returns or line
// feeds that would retitle, recolour or overwrite the terminal, or break the report's rows. Every such
// string the text report prints goes through TerminalText first.
#pragma once

#include <string>

namespace tools {

// The text with every control character (below 0x20, and 0x7F) and every byte from 0x80 up written as
// \xNN (two lower-case hexadecimal digits), and a backslash doubled, so that the escaped form cannot be
// mistaken for text the string held. Printable ASCII stays as it is.
std::string TerminalText(const std::string& text);

// The same escaping with a choice: which bytes become \xNN, and whether backslashes are doubled.
struct ByteEscapes {
    bool highBytes = true;         // bytes from 0x7F up, besides the control characters
    bool doubleBackslash = true;   // so that the escaped form cannot be mistaken for text the string held
    bool keepLineFeeds = false;    // line feeds stay as they are (multi-line text)
};
std::string EscapedBytes(const std::string& text, const ByteEscapes& escapes);

}  // namespace tools
