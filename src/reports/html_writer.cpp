#include "reports/html_writer.h"

#include "data/common_helpers.h"
#include "framework/core/line_breaks.h"
#include "framework/graphics/colors.h"
#include "framework/graphics/font.h"
#include "richtext/document/html_writer.h"

namespace reports {

namespace {

const char kHexDigits[] = "0123456789ABCDEF";

void AppendHex(std::string& out, uint32_t byte) {
    out += kHexDigits[(byte >> 4) & 15];
    out += kHexDigits[byte & 15];
}

}  // namespace

std::string HtmlColorText(int32_t color) {
    const uint32_t rgb = static_cast<uint32_t>(fw::ColorToRGB(color));
    std::string out = "#";
    AppendHex(out, rgb & 0xFF);
    AppendHex(out, (rgb >> 8) & 0xFF);
    AppendHex(out, (rgb >> 16) & 0xFF);
    return out;
}

std::string HtmlCellText(const std::string& text) {
    std::string t = fw::LineBreaksAsBlanks(text);
    data::TrimTrailingBlanks(t);
    return t.empty() ? std::string("&nbsp;") : richtext::HtmlEscape(t);
}

void SnapHtmlFontSize(fw::TFont& font) {
    static const int kSizes[] = {8, 10, 12, 14, 18, 24};
    const int size = font.Size();
    for (int s : kSizes)
        if (size <= s) {
            font.SetSize(s);
            return;
        }
    font.SetSize(36);
}

void THtmlWriter::HtmlLine(const std::string& text) { HtmlWriteLine(richtext::HtmlEscape(text) + "<BR>"); }

void THtmlWriter::HtmlFontOpen(const fw::TFont& font) {
    if (font.Style().Contains(fw::TFontStyle::fsBold)) Buffer += "<b>";
    if (font.Style().Contains(fw::TFontStyle::fsItalic)) Buffer += "<i>";
    Buffer += "<font face=\"" + richtext::HtmlEscape(font.Name()) + "\" size=\"" +
              std::to_string(richtext::HtmlSizeNumber(font.Size())) + "\" color=\"" + HtmlColorText(font.Color()) +
              "\">";
}

void THtmlWriter::HtmlText(const fw::TFont& font, const std::string& text) {
    std::string escaped = richtext::HtmlEscape(text);
    std::string body;
    for (char c : escaped) {
        if (c == '\r') body += "<BR>";
        else body += c;
    }
    HtmlFontOpen(font);
    Buffer += body;
    // Closed in the reverse order of opening, so bold italic text nests properly.
    std::string close = "</font>";
    if (font.Style().Contains(fw::TFontStyle::fsItalic)) close += "</i>";
    if (font.Style().Contains(fw::TFontStyle::fsBold)) close += "</b>";
    HtmlWriteLine(close);
}

void THtmlWriter::HtmlTableOpen(const std::string& caption, int32_t width) {
    HtmlWriteLine(width == -1 ? std::string("<table border=\"1\">")
                              : "<table border=\"1\" width=\"" + std::to_string(width) + "\">");
    if (!caption.empty())
        HtmlWriteLine("<tr><td><center><b>" + richtext::HtmlEscape(caption) + "</b></center></td></tr>");
    HtmlWriteLine("<tr><td>");
}

void THtmlWriter::HtmlTableClose() {
    // The cell closes before its row, so the page nests properly.
    HtmlWriteLine("</td></tr>");
    HtmlWriteLine("</table>");
}

void THtmlWriter::HtmlBeginPage(const std::string& title) {
    HtmlWriteLine("<html>");
    HtmlWriteLine("<head>");
    HtmlWriteLine("<meta http-equiv=\"Content-Language\" content=\"en-us\">");
    HtmlWriteLine("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">");
    HtmlWriteLine("<title>" + richtext::HtmlEscape(fw::LineBreaksAsBlanks(title)) + "</title>");
    HtmlWriteLine("</head>");
    HtmlWriteLine("<body>");
}

void THtmlWriter::HtmlEndPage() {
    HtmlWriteLine("</body>");
    HtmlWriteLine("</html>");
}

}  // namespace reports
