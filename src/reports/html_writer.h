#pragma once
// The HTML writer: the small operations through which the renderer writes a report page into
// an HTML buffer for posting. Every text that comes from the report or the class is escaped;
// the markup itself is written as it is. Lines end in CR LF, the bytes stay cp1252 (the page
// names windows-1252 as its character set).
#include <cstdint>
#include <string>

namespace fw {
class TFont;
}

namespace reports {

class THtmlWriter {
public:
    std::string Buffer;

    void Clear() { Buffer.clear(); }
    // Markup as it is.
    void HtmlWrite(const std::string& markup) { Buffer += markup; }
    void HtmlWriteLine(const std::string& markup) { Buffer += markup + "\r\n"; }
    // Escaped text followed by "<BR>", as a line.
    void HtmlLine(const std::string& text);
    void HtmlRule() { HtmlWriteLine("<HR>"); }
    void HtmlFontOpen(const fw::TFont& font);
    // Escaped text in the font; every CR becomes "<BR>".
    void HtmlText(const fw::TFont& font, const std::string& text);
    // width -1: no width attribute; the caption (escaped) heads the table when not empty.
    void HtmlTableOpen(const std::string& caption, int32_t width);
    void HtmlTableClose();
    // The page's head; its title is one line (each break in it as a blank).
    void HtmlBeginPage(const std::string& title);
    void HtmlEndPage();
};

// The font's colour as "#RRGGBB" (a system colour resolved first).
std::string HtmlColorText(int32_t color);
// A table cell's text, one line: each break in it as a blank, trailing blanks trimmed, escaped;
// "&nbsp;" when empty.
std::string HtmlCellText(const std::string& text);
// Snaps the font's size to the sizes HTML can show: 8, 10, 12, 14, 18, 24 or 36 points.
void SnapHtmlFontSize(fw::TFont& font);

}  // namespace reports
