// The picture of the machine with the text report beside it, as one standalone HTML page (no script,
// no external resource).
#pragma once

#include <string>

namespace tools {

// title: what the page describes (a file name, "this machine"); svg: the picture; report: the text
// report, shown as it is (escaped for HTML).
std::string HtmlReport(const std::string& title, const std::string& svg, const std::string& report);

// Text with &, <, > and quotes written as character references, and control characters other than
// line feeds (and bytes that are not printable ASCII) as \xNN, so any text is safe inside an XML or
// HTML document.
std::string XmlText(const std::string& text);

}  // namespace tools
