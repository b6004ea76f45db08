// Text as a JSON string: quoted, with quotes and backslashes escaped and every control character and
// byte from 0x7F up written as \u00XX, so any bytes a processor reports stay valid JSON.
#pragma once

#include <cstddef>
#include <string>

std::string JsonString(const char* text);

// Text from the processor for a terminal: quoted like JsonString, with control characters and bytes from
// 0x7F up written as \xXX, so nothing a processor reports can move the cursor or change the colours.
std::string TerminalString(const char* text);

// A sink of the library's JSON writers that appends to the std::string its context points to.
void AppendToString(void* context, const char* text, size_t length);
