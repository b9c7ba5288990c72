// The icon table of the toolbar and the icons' pictures. The pictures are drawn here in code,
// 16 x 16 pixels on a see-through background (the button treats the bottom-left pixel's
// colour as see-through), so the toolbar needs no picture files.
#include <cctype>
#include <vector>

#include "framework/core/pascal.h"
#include "richtext/editor/toolbar/rt_toolbar.h"

namespace richtext {

namespace {

// Set kinds of the table: status, action, database, edit, table, outline.
constexpr int S = 0, A = 1, D = 2, E = 3, T = 4, O = 5;

const std::array<TTbBtnSty, 67> kIcons = {{
    {"RTI_NORMAL", 0x100, 1, S, 0},      {"RTI_BOLD", 0x100, 2, S, 1},         {"RTI_ITALIC", 0x100, 3, S, 2},
    {"RTI_UNDER", 0x100, 4, S, 3},       {"RTI_SUPER", 0x100, 7, S, 6},        {"RTI_SUB", 0x100, 8, S, 7},
    {"RTI_STRIKEOUT", 0x100, 6, S, 5},   {"RTI_HYPERLINK", 0x100, 5, S, 4},    {"RTI_HIDDEN", 0x100, 9, S, 8},
    {"RTI_PROTECTED", 0x100, 11, S, 9},  {"RTI_RTFCODE", 0x100, 10, S, 10},    {"RTI_LEFT", 0x200, 1, S, 11},
    {"RTI_CENTER", 0x200, 4, S, 14},     {"RTI_JUSTIFIED", 0x200, 3, S, 13},   {"RTI_RIGHT", 0x200, 2, S, 12},
    {"RTI_New", 0x400, 2, A, 1},         {"RTI_OPEN", 0x400, 3, A, 2},         {"RTI_SAVE", 0x400, 4, A, 3},
    {"RTI_CLOSE", 0x400, 5, A, 4},       {"RTI_EXIT", 0x400, 1, A, 0},         {"RTI_FITWIDTH", 0x500, 3, A, 7},
    {"RTI_FITHEIGHT", 0x500, 4, A, 8},   {"RTI_ZOOMOUT", 0x500, 6, A, 10},     {"RTI_ZOOMIN", 0x500, 5, A, 9},
    {"RTI_PRIORPAGE", 0x500, 8, A, 12},  {"RTI_NEXTPAGE", 0x500, 7, A, 11},    {"RTI_PRINT", 0x500, 1, A, 5},
    {"RTI_PRINTSETUP", 0x500, 2, A, 6},  {"RTI_TOSTART", 0x600, 7, D, 0},      {"RTI_PREV", 0x600, 2, D, 2},
    {"RTI_NEXT", 0x600, 1, D, 1},        {"RTI_TOEND", 0x600, 8, D, 3},        {"RTI_ADD", 0x600, 3, D, 5},
    {"RTI_DEL", 0x600, 4, D, 6},         {"RTI_EDIT", 0x600, 5, D, 4},         {"RTI_CANCEL", 0x600, 6, D, 7},
    {"RTI_POST", 0x600, 9, D, 8},        {"RTI_UNDO", 0x300, 9, E, 0},         {"RTI_SelAll", 0x300, 4, E, 4},
    {"RTI_HideSel", 0x300, 5, E, 5},     {"RTI_CUT", 0x300, 2, E, 2},          {"RTI_COPY", 0x300, 1, E, 1},
    {"RTI_PASTE", 0x300, 3, E, 3},       {"RTI_FIND", 0x300, 6, E, 6},         {"RTI_REPLACE", 0x300, 7, E, 7},
    {"RTI_SPELL", 0x300, 8, E, 8},       {"RTI_CREATETABLE", 0x800, 1, T, 0},  {"RTI_SELROW", 0x800, 7, T, 1},
    {"RTI_INSROW", 0x800, 8, T, 2},      {"RTI_DELROW", 0x800, 9, T, 3},       {"RTI_SELCOL", 0x800, 10, T, 4},
    {"RTI_SPLITCELL", 0x800, 11, T, 5},  {"RTI_COMBINECELL", 0x800, 12, T, 6}, {"RTI_BOFF", 0x800, 2, T, 7},
    {"RTI_BON", 0x800, 13, T, 8},        {"RTI_BINNER", 0x800, 14, T, 9},      {"RTI_BOUTER", 0x800, 15, T, 10},
    {"RTI_BLEFT", 0x800, 3, T, 11},      {"RTI_BRIGHT", 0x800, 6, T, 12},      {"RTI_BTOP", 0x800, 4, T, 13},
    {"RTI_BBOTTOM", 0x800, 5, T, 14},    {"RTI_BULLETS", 0x900, 1, O, 0},      {"RTI_NUMBERS", 0x900, 2, O, 1},
    {"RTI_INCINDENT", 0x900, 3, O, 2},   {"RTI_DECINDENT", 0x900, 4, O, 3},    {"RTI_PARPROTECT", 0x700, 1, O, 4},
    {"RTI_PARKEEP", 0x700, 2, O, 5},
}};

constexpr fw::TColor kBack = 0x808000;  // see-through (the bottom-left pixel keeps it)
constexpr fw::TColor kInk = fw::clBlack;
constexpr fw::TColor kGrey = 0x808080;
constexpr fw::TColor kBlue = 0x800000;

void Line(fw::TCanvas& c, int x1, int y1, int x2, int y2, fw::TColor col = kInk) {
    c.Pen().SetColor(col);
    c.MoveTo(x1, y1);
    c.LineTo(x2, y2);
}

void Letter(fw::TCanvas& c, const std::string& text, fw::TFontStyles style, fw::TColor col, int height = -13,
            int x = -1, int y = 0) {
    c.Font().SetName("Liberation Serif");
    c.Font().SetHeight(height);
    c.Font().SetStyle(style);
    c.Font().SetColor(col);
    c.Brush().SetStyle(fw::TBrushStyle::bsClear);
    int w = c.TextWidth(text);
    c.TextOut(x < 0 ? (16 - w) / 2 : x, y, text);
    c.Brush().SetStyle(fw::TBrushStyle::bsSolid);
}

// Text lines of an alignment icon: kind 0 left, 1 centre, 2 right, 3 justified.
void AlignLines(fw::TCanvas& c, int kind) {
    for (int i = 0; i < 6; ++i) {
        int y = 2 + 2 * i;
        int len = (i % 2 == 0 || kind == 3) ? 12 : 8;
        int x = kind == 0 || kind == 3 ? 2 : kind == 1 ? 2 + (12 - len) / 2 : 14 - len;
        Line(c, x, y, x + len, y);
    }
}

// A 3 x 3 table grid from (2, 2) to (13, 13) with the named edges drawn thick.
void Grid(fw::TCanvas& c, bool left, bool top, bool right, bool bottom, bool inner, bool outerLight = true) {
    if (outerLight) {
        for (int i = 0; i <= 3; ++i) {
            Line(c, 2 + i * 4 - (i == 3), 2, 2 + i * 4 - (i == 3), 14, kGrey);
            Line(c, 2, 2 + i * 4 - (i == 3), 14, 2 + i * 4 - (i == 3), kGrey);
        }
    }
    if (left) Line(c, 2, 2, 2, 14), Line(c, 3, 2, 3, 14);
    if (right) Line(c, 13, 2, 13, 14), Line(c, 12, 2, 12, 14);
    if (top) Line(c, 2, 2, 14, 2), Line(c, 2, 3, 14, 3);
    if (bottom) Line(c, 2, 13, 14, 13), Line(c, 2, 12, 14, 12);
    if (inner) {
        Line(c, 6, 2, 6, 14), Line(c, 10, 2, 10, 14);
        Line(c, 2, 6, 14, 6), Line(c, 2, 10, 14, 10);
    }
}

// A page with a folded corner.
void Page(fw::TCanvas& c, fw::TColor fill = fw::clWhite) {
    c.Brush().SetColor(fill);
    c.Pen().SetColor(kInk);
    c.Polygon({{3, 1}, {10, 1}, {13, 4}, {13, 14}, {3, 14}});
    Line(c, 10, 1, 10, 4);
    Line(c, 10, 4, 13, 4);
}

// An arrow head pointing left (dir -1) or right (1) at x, with an optional bar.
void Arrow(fw::TCanvas& c, int x, int dir, fw::TColor col = kInk) {
    c.Brush().SetColor(col);
    c.Pen().SetColor(col);
    c.Polygon({{x, 8}, {x - 4 * dir, 4}, {x - 4 * dir, 12}});
}

}  // namespace

const std::array<TTbBtnSty, 67>& RtIconTable() { return kIcons; }

std::unique_ptr<fw::TBitmap> RtIconGlyph(const std::string& name) {
    auto bmp = std::make_unique<fw::TBitmap>();
    std::string n = fw::UpperCase(name);
    if (n.rfind("RTI_", 0) != 0) return bmp;
    n = n.substr(4);
    bmp->SetPixelFormat(fw::TPixelFormat::pf24bit);
    bmp->SetSize(16, 16);
    fw::TCanvas& c = bmp->Canvas();
    c.Brush().SetColor(kBack);
    c.FillRect(fw::Rect(0, 0, 16, 16));
    using FS = fw::TFontStyle;
    const fw::TFontStyles none;
    if (n == "NORMAL") Letter(c, "N", none, kInk);
    else if (n == "BOLD") Letter(c, "B", {FS::fsBold}, kInk);
    else if (n == "ITALIC") Letter(c, "I", {FS::fsBold, FS::fsItalic}, kInk);
    else if (n == "UNDER") Letter(c, "U", {FS::fsBold, FS::fsUnderline}, kInk);
    else if (n == "STRIKEOUT") Letter(c, "S", {FS::fsBold, FS::fsStrikeOut}, kInk);
    else if (n == "SUPER") Letter(c, "x", none, kInk, -13, 1, 2), Letter(c, "2", none, kBlue, -9, 9, 0);
    else if (n == "SUB") Letter(c, "x", none, kInk, -13, 1, 0), Letter(c, "2", none, kBlue, -9, 9, 6);
    else if (n == "HYPERLINK") Letter(c, "A", {FS::fsUnderline}, kBlue);
    else if (n == "HIDDEN") Letter(c, "H", none, kGrey);
    else if (n == "RTFCODE") Letter(c, "{}", {FS::fsBold}, kInk);
    else if (n == "PROTECTED" || n == "PARPROTECT") {
        // A padlock.
        c.Brush().SetColor(0x00C0C0);
        c.Pen().SetColor(kInk);
        c.Rectangle(3, 7, 13, 14);
        Line(c, 5, 7, 5, 3), Line(c, 5, 3, 7, 1), Line(c, 7, 1, 9, 1), Line(c, 9, 1, 11, 3), Line(c, 11, 3, 11, 7);
        if (n == "PARPROTECT") Line(c, 1, 15, 1, 15);
    } else if (n == "LEFT") AlignLines(c, 0);
    else if (n == "CENTER") AlignLines(c, 1);
    else if (n == "RIGHT") AlignLines(c, 2);
    else if (n == "JUSTIFIED") AlignLines(c, 3);
    else if (n == "NEW") Page(c);
    else if (n == "OPEN") {
        c.Brush().SetColor(0x00FFFF);
        c.Pen().SetColor(kInk);
        c.Polygon({{1, 4}, {5, 4}, {6, 5}, {13, 5}, {13, 13}, {1, 13}});
    } else if (n == "SAVE") {
        c.Brush().SetColor(kBlue);
        c.Pen().SetColor(kInk);
        c.Rectangle(2, 2, 14, 14);
        c.Brush().SetColor(fw::clWhite);
        c.Rectangle(4, 2, 12, 7);
    } else if (n == "CLOSE") Page(c), Line(c, 5, 7, 11, 13), Line(c, 11, 7, 5, 13);
    else if (n == "EXIT") {
        c.Brush().SetColor(fw::clWhite);
        c.Pen().SetColor(kInk);
        c.Rectangle(2, 1, 9, 15);
        Arrow(c, 14, 1, 0x0000C0), Line(c, 6, 8, 11, 8, 0x0000C0);
    } else if (n == "FITWIDTH") Page(c), Line(c, 1, 8, 15, 8, kBlue), Arrow(c, 5, -1, kBlue), Arrow(c, 11, 1, kBlue);
    else if (n == "FITHEIGHT") Page(c), Line(c, 8, 1, 8, 15, kBlue);
    else if (n == "ZOOMIN" || n == "ZOOMOUT") {
        c.Brush().SetColor(fw::clWhite);
        c.Pen().SetColor(kInk);
        c.Ellipse(1, 1, 11, 11);
        Line(c, 9, 9, 14, 14), Line(c, 10, 9, 15, 14);
        Line(c, 3, 6, 9, 6);
        if (n == "ZOOMIN") Line(c, 6, 3, 6, 9);
    } else if (n == "PRIORPAGE") Page(c), Arrow(c, 5, -1, kBlue);
    else if (n == "NEXTPAGE") Page(c), Arrow(c, 11, 1, kBlue);
    else if (n == "PRINT" || n == "PRINTSETUP") {
        c.Brush().SetColor(fw::clSilver);
        c.Pen().SetColor(kInk);
        c.Rectangle(1, 6, 15, 12);
        c.Brush().SetColor(fw::clWhite);
        c.Rectangle(4, 2, 12, 6);
        c.Rectangle(4, 12, 12, 15);
        if (n == "PRINTSETUP") Line(c, 3, 9, 13, 9, kBlue);
    } else if (n == "TOSTART") Line(c, 3, 4, 3, 12), Arrow(c, 4, -1);
    else if (n == "PREV") Arrow(c, 6, -1);
    else if (n == "NEXT") Arrow(c, 10, 1);
    else if (n == "TOEND") Line(c, 12, 4, 12, 12), Arrow(c, 11, 1);
    else if (n == "ADD") Line(c, 8, 3, 8, 14), Line(c, 3, 8, 14, 8), Line(c, 7, 3, 7, 14), Line(c, 3, 7, 14, 7);
    else if (n == "DEL") Line(c, 3, 8, 14, 8), Line(c, 3, 7, 14, 7);
    else if (n == "EDIT") Line(c, 3, 13, 12, 4, kBlue), Line(c, 4, 13, 13, 4, kBlue);
    else if (n == "CANCEL") Line(c, 3, 3, 13, 13, 0x0000C0), Line(c, 13, 3, 3, 13, 0x0000C0);
    else if (n == "POST") Line(c, 3, 8, 7, 12, 0x008000), Line(c, 7, 12, 13, 4, 0x008000);
    else if (n == "UNDO") {
        c.Pen().SetColor(kBlue);
        c.Arc(3, 3, 14, 13, 14, 8, 3, 8);
        Arrow(c, 2, -1, kBlue);
    } else if (n == "SELALL") Page(c), c.Brush().SetColor(kBlue), c.FillRect(fw::Rect(5, 6, 12, 12));
    else if (n == "HIDESEL") Page(c), Line(c, 5, 8, 12, 8, kGrey);
    else if (n == "CUT") {
        c.Brush().SetStyle(fw::TBrushStyle::bsClear);
        c.Pen().SetColor(kInk);
        c.Ellipse(1, 10, 6, 15), c.Ellipse(10, 10, 15, 15);
        Line(c, 5, 10, 11, 1), Line(c, 11, 10, 5, 1);
        c.Brush().SetStyle(fw::TBrushStyle::bsSolid);
    } else if (n == "COPY") {
        c.Brush().SetColor(fw::clWhite);
        c.Pen().SetColor(kInk);
        c.Rectangle(1, 1, 9, 11), c.Rectangle(6, 5, 14, 15);
    } else if (n == "PASTE") {
        c.Brush().SetColor(0x0080C0);
        c.Pen().SetColor(kInk);
        c.Rectangle(1, 2, 11, 15);
        c.Brush().SetColor(fw::clWhite);
        c.Rectangle(6, 6, 15, 15);
    } else if (n == "FIND" || n == "FINDAGAIN") {
        c.Brush().SetColor(fw::clWhite);
        c.Pen().SetColor(kInk);
        c.Ellipse(1, 1, 10, 10);
        Line(c, 8, 8, 14, 14), Line(c, 9, 8, 15, 14);
    } else if (n == "REPLACE") Letter(c, "a", none, kInk, -11, 1, 0), Letter(c, "b", none, kBlue, -11, 8, 5);
    else if (n == "SPELL") Letter(c, "abc", none, kInk, -9, 0, 0), Line(c, 4, 11, 7, 14, 0x008000),
        Line(c, 7, 14, 13, 7, 0x008000);
    else if (n == "CREATETABLE") Grid(c, true, true, true, true, true, false);
    else if (n == "SELROW") Grid(c, false, false, false, false, true), c.Brush().SetColor(kBlue),
        c.FillRect(fw::Rect(2, 6, 14, 10));
    else if (n == "SELCOL") Grid(c, false, false, false, false, true), c.Brush().SetColor(kBlue),
        c.FillRect(fw::Rect(6, 2, 10, 14));
    else if (n == "INSROW") Grid(c, false, false, false, false, true), Line(c, 1, 8, 15, 8, 0x008000);
    else if (n == "DELROW") Grid(c, false, false, false, false, true), Line(c, 1, 8, 15, 8, 0x0000C0);
    else if (n == "SPLITCELL") Grid(c, true, true, true, true, false, false), Line(c, 8, 2, 8, 14);
    else if (n == "COMBINECELL") Grid(c, true, true, true, true, false, false), Line(c, 8, 2, 8, 14, kGrey);
    else if (n == "BOFF") Grid(c, false, false, false, false, false);
    else if (n == "BON") Grid(c, true, true, true, true, true);
    else if (n == "BINNER") Grid(c, false, false, false, false, true);
    else if (n == "BOUTER") Grid(c, true, true, true, true, false);
    else if (n == "BLEFT") Grid(c, true, false, false, false, false);
    else if (n == "BRIGHT") Grid(c, false, false, true, false, false);
    else if (n == "BTOP") Grid(c, false, true, false, false, false);
    else if (n == "BBOTTOM") Grid(c, false, false, false, true, false);
    else if (n == "BULLETS") {
        c.Brush().SetColor(kInk);
        for (int i = 0; i < 3; ++i) c.FillRect(fw::Rect(2, 3 + 4 * i, 4, 5 + 4 * i)), Line(c, 6, 4 + 4 * i, 14, 4 + 4 * i);
    } else if (n == "NUMBERS") {
        for (int i = 0; i < 3; ++i) Letter(c, std::string(1, char('1' + i)), none, kInk, -6, 1, 1 + 4 * i),
            Line(c, 6, 4 + 4 * i, 14, 4 + 4 * i);
    } else if (n == "INCINDENT" || n == "INDENT") AlignLines(c, 0), Arrow(c, 6, 1, kBlue);
    else if (n == "DECINDENT" || n == "UNINDENT") AlignLines(c, 0), Arrow(c, 2, -1, kBlue);
    else if (n == "PARKEEP") Line(c, 2, 3, 14, 3), Line(c, 2, 6, 14, 6), Line(c, 2, 10, 14, 10, kBlue),
        Line(c, 2, 13, 14, 13, kBlue), Line(c, 8, 6, 8, 10, kBlue);
    else {
        bmp = std::make_unique<fw::TBitmap>();
        return bmp;
    }
    // The see-through colour stays in the bottom-left pixel, whatever the drawing reached.
    c.SetPixel(0, 15, kBack);
    return bmp;
}

}  // namespace richtext
