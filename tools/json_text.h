// Text as a JSON string: quoted, with quotes and backslashes escaped and every control character and
// byte from 0x7F up written as \u00XX, so any bytes a processor reports stay valid JSON.
#pragma once

#include <string>

std::string JsonString(const char* text);

// Text from the processor for a terminal: quoted like JsonString, with control characters and bytes from
// 0x7F up written as \xXX, so nothing a processor reports can move the cursor or change the colours.
std::string TerminalString(const char* text);

// JSON text on one line: every line break removed with the indentation after it, so a multi-line
// document becomes one JSON Lines record. The JSON must hold no line break inside a string (JsonString
// escapes them).
std::string JsonOneLine(const std::string& json);
