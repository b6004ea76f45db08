/*
 * Builds one self-contained HTML page from a title, an SVG picture and a text report. XmlText
 * escapes the title and the report. The SVG goes in as markup with any leading XML declaration
 * removed. Inline CSS lays the figure and the preformatted report side by side, and wraps them
 * when the page is narrow.
 */
#include "tools/html_report.h"

#include "tools/terminal_text.h"

namespace tools {

std::string XmlText(const std::string& text) {
    std::string out;
    // Bytes are escaped first and entities replaced after, so the five markup characters are
    // replaced in whatever EscapedBytes returns. For example, a<b & "c" becomes a&lt;b &amp;
    // &quot;c&quot;.
    for (const char c : EscapedBytes(text, ByteEscapes{true, false, true})) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string HtmlReport(const std::string& title, const std::string& svg, const std::string& report) {
    // The SVG's own XML declaration does not belong inside an HTML page.
    std::string picture = svg;
    // The text is cut through its first line feed, and only when it starts with the declaration.
    if (picture.rfind("<?xml", 0) == 0) picture.erase(0, picture.find('\n') + 1);
    std::string out =
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>cpureport: " + XmlText(title) +
        "</title>\n<style>\nbody { font-family: sans-serif; margin: 16px; color: #1a1a1a; background: #fff; }\n"
        "h1 { font-size: 18px; }\n"
        "main { display: flex; flex-wrap: wrap; gap: 24px; align-items: flex-start; }\n"
        "figure { margin: 0; flex: 0 1 auto; max-width: 100%; overflow: auto; }\n"
        "figure svg { max-width: 100%; height: auto; }\n"
        "pre { margin: 0; flex: 1 1 40em; font-size: 12px; line-height: 1.35; overflow: auto; }\n"
        "</style>\n</head>\n<body>\n<h1>" +
        XmlText(title) + "</h1>\n<main>\n<figure>\n" + picture + "</figure>\n<pre>" + XmlText(report) +
        "</pre>\n</main>\n</body>\n</html>\n";
    return out;
}

}  // namespace tools
