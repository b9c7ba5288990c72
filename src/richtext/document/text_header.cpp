#include "richtext/document/text_header.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "framework/graphics/colors.h"

namespace richtext {

const TRtPageDef RtPageDefs[8] = {
    {-1, true, 21.0f, 29.0f, "Custom"},  {1, false, 8.5f, 11.0f, "Letter"},
    {5, false, 8.5f, 14.0f, "Legal"},    {7, false, 7.25f, 10.5f, "Executive"},
    {8, true, 29.7f, 42.0f, "DIN A3"},   {9, true, 21.0f, 29.7f, "DIN A4"},
    {11, true, 14.8f, 21.0f, "DIN A5"},  {70, true, 10.5f, 14.8f, "DIN A6"},
};

const uint32_t RtStandardColors[16] = {
    0x000000, 0x0000FF, 0x008000, 0xFF0000, 0x00FFFF, 0xFF00FF, 0x800080, 0x000080,
    0x00FF00, 0xFFFF00, 0x808000, 0x800000, 0xFFFFFF, 0xC0C0C0, 0x808080, 0x000000,
};

int32_t CmToTwips(double cm) { return RoundEven(cm * 566.929); }
int32_t InchToTwips(double inches) { return RoundEven(inches * 1440.0); }
double TwipsToCm(int32_t twips) { return twips / 566.929; }

static void PageDefTwips(int i, int32_t& w, int32_t& h) {
    const TRtPageDef& d = RtPageDefs[i];
    if (d.Metric) { w = CmToTwips(d.Width); h = CmToTwips(d.Height); }
    else { w = InchToTwips(d.Width); h = InchToTwips(d.Height); }
}

int32_t FindStandardPaperSize(int32_t width, int32_t height, int& index) {
    for (int i = 7; i >= 1; --i) {
        int32_t w, h;
        PageDefTwips(i, w, h);
        if (std::abs(w - width) <= 29 && std::abs(h - height) <= 29) {
            index = i;
            return RtPageDefs[i].PaperCode;
        }
    }
    index = 0;
    return -1;
}

TTextHeader::TTextHeader() {
    for (int i = 0; i < 64; ++i) TabOrder[i] = i;
    Reset();
}

TTextHeader::~TTextHeader() { ClearTabTable(); }

void TTextHeader::Reset() {
    for (int i = 1; i <= 98; ++i) { FontNames[i].clear(); FontValues[i] = 0; FontCharsets[i] = 0; }
    for (int i = 0; i < 64; ++i) TabOrder[i] = i;
    if (DefaultPageWidth < DefaultLeftMargin + DefaultRightMargin + 100)
        DefaultPageWidth = DefaultLeftMargin + DefaultRightMargin + 100;
    if (DefaultPageHeight < DefaultTopMargin + DefaultBottomMargin + 100)
        DefaultPageHeight = DefaultTopMargin + DefaultBottomMargin + 100;
    landscape_ = false;
    LayWidth = DefaultPageWidth;
    LayHeight = DefaultPageHeight;
    LayLeft = DefaultLeftMargin;
    LayRight = DefaultRightMargin;
    LayTop = DefaultTopMargin;
    LayBottom = DefaultBottomMargin;
    marginHeader_ = DefaultMarginHeader;
    marginFooter_ = DefaultMarginFooter;
    if (DefaultLandscape) ToggleLandscape();
    UpdatePageMetrics();
    for (int i = 0; i < 16; ++i) { Colors[i] = RtStandardColors[i]; ColorUsed[i] = false; }
    if (defaultTabstop_ == 0) defaultTabstop_ = UsedUnit == TRtUnit::UnitCm ? 254 : 360;
    DefaultTabKind = 0;
}

void TTextHeader::SetPageWidth(int32_t v) {
    if (landscape_) LayHeight = v; else LayWidth = v;
    defaultPageSize_ = TRtPageSettings::rt_Custom;
    Changed();
}

void TTextHeader::SetPageHeight(int32_t v) {
    if (landscape_) LayWidth = v; else LayHeight = v;
    defaultPageSize_ = TRtPageSettings::rt_Custom;
    Changed();
}

void TTextHeader::SetLandscape(bool v) {
    if (v == landscape_) return;
    ToggleLandscape();
    Changed();
}

void TTextHeader::ToggleLandscape() {
    std::swap(LayWidth, LayHeight);
    landscape_ = !landscape_;
    UpdatePageMetrics();
}

void TTextHeader::SetDefaultTabstop(int32_t v) {
    defaultTabstop_ = v;
    DevDefaultTab = MulDiv(v, HorzRes, 1440);
    Changed();
}

void TTextHeader::SetDefaultPageSize(TRtPageSettings v) {
    if (v != TRtPageSettings::rt_Custom) PageDefTwips(static_cast<int>(v), DefaultPageWidth, DefaultPageHeight);
    defaultPageSize_ = v;
}

void TTextHeader::SetPageSize(TRtPageSettings v) {
    if (v != TRtPageSettings::rt_Custom) {
        int32_t w, h;
        PageDefTwips(static_cast<int>(v), w, h);
        SetPageWidth(w);
        SetPageHeight(h);
    }
    pageSize_ = v;
}

void TTextHeader::Changed() {
    if (updateLock_) return;
    UpdatePageMetrics();
    if (OnChange) OnChange(this, 1);
}

void TTextHeader::UpdatePageMetrics() {
    int32_t wres = HorzRes, hres = VertRes;
    if (landscape_) std::swap(wres, hres);
    DevPageWidth = MulDiv(LayWidth, wres, 1440);
    DevPageHeight = MulDiv(LayHeight, hres, 1440);
    DevLeft = MulDiv(LayLeft, wres, 1440);
    DevRight = MulDiv(LayRight, wres, 1440);
    DevTop = MulDiv(LayTop, hres, 1440);
    DevBottom = MulDiv(LayBottom, hres, 1440);
    if (marginHeader_ < 254) marginHeader_ = 254;
    if (marginFooter_ < 254) marginFooter_ = 254;
    DevMarginHeader = MulDiv(marginHeader_, hres, 1440);
    DevMarginFooter = MulDiv(marginFooter_, hres, 1440);
    DevTextWidth = DevPageWidth - DevLeft - DevRight;
    DevTextHeight = DevPageHeight - DevTop - DevBottom;
}

void TTextHeader::UpdateTabMetrics() {
    DevDefaultTab = MulDiv(defaultTabstop_, HorzRes, 1440);
    for (int i = 0; i < 64; ++i) TabDevPos[i] = MulDiv(TabPos[i], HorzRes, 1440);
    DevTextWidth = MulDiv(LayWidth - LayLeft - LayRight, HorzRes, 1440);
    DevTextHeight = MulDiv(LayHeight - LayTop - LayBottom, VertRes, 1440);
}

int32_t TTextHeader::RoundTabPosition(int32_t position) const {
    if (!RoundTabs || HorzRes <= 0) return position;
    int32_t d = UsedUnit == TRtUnit::UnitCm ? RoundTabsDivForCm : RoundTabsDivForInch;
    if (d <= 0) return position;
    // Half a step is added and the sum rounded down (towards minus infinity, also for the
    // negative first indent of a hanging list item). A position within half a step of the
    // largest one rounds down to the last whole step there, and one whose step lies below the
    // smallest int rounds up to the first whole step above it.
    const int64_t p = std::min<int64_t>(position, std::numeric_limits<int32_t>::max() - d / 2) + d / 2;
    int64_t r = p - ((p % d) + d) % d;
    if (r < std::numeric_limits<int32_t>::min()) r += d;
    return static_cast<int32_t>(r);
}

int TTextHeader::FindTabStop(int32_t& position, int kind) const {
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < 64; ++i)
            if (TabPos[i] != 0 && TabPos[i] == position && (kind == 4 || TabKind[i] == kind)) return i;
        if (pass == 0) position = RoundTabPosition(position);
    }
    return -1;
}

int TTextHeader::FindTabStopInSet(int32_t position, int kind, TTabSet set) const {
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < 64; ++i)
            if (TabInSet(set, i) && TabPos[i] != 0 && TabPos[i] == position && (kind == 4 || TabKind[i] == kind))
                return i;
        if (pass == 0) position = RoundTabPosition(position);
    }
    return -1;
}

int TTextHeader::AddTabStop(int32_t position, int kind) {
    CurrentTabSet = 0;
    if (position <= 0) return -1;
    int found = FindTabStop(position, kind);
    if (found >= 0) {
        IncludeTab(CurrentTabSet, found);
        return found;
    }
    // A stop that rounds to the left edge is no tab stop, as one given there is not. Stored, its
    // position 0 would mark the entry free while a paragraph still names it, and the next stop
    // added would take the entry over and move that paragraph's tab.
    if (position <= 0) return -1;
    for (int attempt = 0; attempt < 2; ++attempt) {
        for (int i = 0; i < 64; ++i) {
            if (TabPos[i] == 0) {
                TabPos[i] = position;
                TabDevPos[i] = MulDiv(position, HorzRes, 1440);
                TabKind[i] = static_cast<uint8_t>(kind == 4 ? DefaultTabKind : kind);
                CurrentTabSet = 0;
                IncludeTab(CurrentTabSet, i);
                SortTabStops();
                return i;
            }
        }
        if (attempt == 0) {
            if (!OnTabTableFull) break;
            OnTabTableFull();
        }
    }
    CurrentTabSet = 0;
    return -1;
}

int32_t TTextHeader::TabPositionInOrder(int orderIndex) const {
    if (orderIndex < 0) return 0;
    if (orderIndex > 63) return 0xFFFFFF;
    int32_t p = TabPos[TabOrder[orderIndex]];
    return p == 0 ? 0xFFFFFF : p;
}

void TTextHeader::SortTabStops() {
    for (int i = 0; i < 64; ++i) TabOrder[i] = i;
    bool swapped = true;
    while (swapped) {
        swapped = false;
        for (int i = 0; i < 63; ++i)
            if (TabPositionInOrder(i) > TabPositionInOrder(i + 1)) {
                std::swap(TabOrder[i], TabOrder[i + 1]);
                swapped = true;
            }
    }
}

void TTextHeader::ClearTabTable() {
    for (int i = 0; i < 64; ++i) { TabPos[i] = 0; TabDevPos[i] = 0; TabKind[i] = 0; TabOrder[i] = i; }
}

bool TTextHeader::HasOneDecimalTab(TTabSet set, int32_t contextSecondValue) const {
    if (contextSecondValue != 0) return false;
    int n = 0;
    for (int i = 0; i < 64; ++i)
        if (TabDevPos[i] != 0 && TabInSet(set, i) && TabKind[i] == 3) ++n;
    return n == 1;
}

void TTextHeader::AssignPageLayout(const TTextHeader& s) {
    for (int i = 0; i < 16; ++i) Colors[i] = s.Colors[i];
    LayWidth = s.LayWidth; LayHeight = s.LayHeight;
    LayLeft = s.LayLeft; LayRight = s.LayRight; LayTop = s.LayTop; LayBottom = s.LayBottom;
    defaultTabstop_ = s.defaultTabstop_;
    marginHeader_ = s.marginHeader_; marginFooter_ = s.marginFooter_;
    landscape_ = s.landscape_;
    DefaultPageWidth = s.DefaultPageWidth; DefaultPageHeight = s.DefaultPageHeight;
    DefaultTopMargin = s.DefaultTopMargin; DefaultBottomMargin = s.DefaultBottomMargin;
    DefaultLeftMargin = s.DefaultLeftMargin; DefaultRightMargin = s.DefaultRightMargin;
    DefaultMarginHeader = s.DefaultMarginHeader; DefaultMarginFooter = s.DefaultMarginFooter;
    PrintHeaderFooterInPageMargins = s.PrintHeaderFooterInPageMargins;
    DevDefaultTab = MulDiv(defaultTabstop_, HorzRes, 1440);
    Changed();
}

void TTextHeader::Assign(const fw::TPersistent& source) {
    auto* s = dynamic_cast<const TTextHeader*>(&source);
    if (!s) { TPersistent::Assign(source); return; }
    Reset();
    for (int i = 0; i <= 98; ++i)
        if (!s->FontNames[i].empty()) {
            FontNames[i] = s->FontNames[i];
            FontValues[i] = s->FontValues[i];
            FontCharsets[i] = s->FontCharsets[i];
        }
    for (int i = 0; i < 64; ++i) {
        TabPos[i] = s->TabPos[i]; TabDevPos[i] = s->TabDevPos[i];
        TabKind[i] = s->TabKind[i]; TabOrder[i] = s->TabOrder[i];
    }
    AssignPageLayout(*s);
}

int TTextHeader::AddFontName(const std::string& name) {
    for (int i = 0; i <= 98; ++i) {
        if (FontNames[i].empty()) {
            FontNames[i] = name;
            FontValues[i] = 0;
            FontCharsets[i] = (fw::SameText(name, "wingdings") || fw::SameText(name, "webdings") ||
                               fw::SameText(name, "symbol")) ? 2 : -1;
            return i;
        }
        if (fw::SameText(FontNames[i], name)) return i;
    }
    return 99;
}

bool TTextHeader::ColorIndex(int32_t color, int& index) {
    if (ColorTableOff) { index = -1; return false; }
    // A system colour is matched as the colour the classic scheme gives it.
    uint32_t rgb = color < 0 ? fw::GetSysColor(color & 0x7FFFFFFF) : static_cast<uint32_t>(color) & 0xFFFFFF;
    if (rgb == 0) { index = 0; return true; }
    for (int i = 0; i < 16; ++i)
        if (Colors[i] == rgb) { ColorUsed[i] = true; index = i; return true; }
    for (int i = 1; i < 16; ++i)
        if (!ColorUsed[i]) { Colors[i] = rgb; ColorUsed[i] = true; index = i; return true; }
    auto dist = [&](int i) {
        double dr = double(Colors[i] & 0xFF) - double(rgb & 0xFF);
        double dg = double((Colors[i] >> 8) & 0xFF) - double((rgb >> 8) & 0xFF);
        double db = double((Colors[i] >> 16) & 0xFF) - double((rgb >> 16) & 0xFF);
        return std::sqrt(dr * dr + dg * dg + db * db);
    };
    double best = 0;
    for (int i = 0; i < 16; ++i) best = std::max(best, dist(i));
    index = -1;
    for (int i = 0; i < 16; ++i)
        if (ColorUsed[i] && dist(i) < best) { best = dist(i); index = i; }
    return false;
}

// ---- TCharacterAttr ----
void TCharacterAttr::SetDoubleUnderline(bool v) {
    if (v == doubleUnderline_) return;
    doubleUnderline_ = v;
    if (v) underline_ = TThreeState::gdTRUE;
    Notify(0);
}
void TCharacterAttr::SetUseUnderlineColor(bool v) {
    if (v == useUnderlineColor_) return;
    useUnderlineColor_ = v;
    if (underline_ == TThreeState::gdTRUE) Notify(0);
}
void TCharacterAttr::SetUnderlineColor(int32_t v) {
    if (v == underlineColor_ && useUnderlineColor_) return;
    underlineColor_ = v; useUnderlineColor_ = true; Notify(0);
}
void TCharacterAttr::SetTextColor(int32_t v) {
    if (v == textColor_ && useTextColor_) return;
    textColor_ = v; useTextColor_ = true; Notify(0);
}
void TCharacterAttr::SetBackgroundColor(int32_t v) {
    if (v == backgroundColor_ && useBackgroundColor_) return;
    backgroundColor_ = v; useBackgroundColor_ = true; Notify(0);
}
void TCharacterAttr::Assign(const fw::TPersistent& source) {
    auto* s = dynamic_cast<const TCharacterAttr*>(&source);
    if (!s) { TPersistent::Assign(source); return; }
    bold_ = s->bold_; italic_ = s->italic_; underline_ = s->underline_;
    doubleUnderline_ = s->doubleUnderline_; strikeOut_ = s->strikeOut_;
    superScript_ = s->superScript_; subScript_ = s->subScript_; hidden_ = s->hidden_;
    useUnderlineColor_ = s->useUnderlineColor_; useTextColor_ = s->useTextColor_;
    useBackgroundColor_ = s->useBackgroundColor_; underlineColor_ = s->underlineColor_;
    textColor_ = s->textColor_; backgroundColor_ = s->backgroundColor_;
}

// ---- printer reference ----
namespace {
TPrinterListPort defaultPrinterPort;
TPrinterListPort* printerPort = &defaultPrinterPort;
TPrinterReference printerRef;
}  // namespace

void SetPrinterListPort(TPrinterListPort* port) { printerPort = port ? port : &defaultPrinterPort; }
const TPrinterReference& PrinterReference() { return printerRef; }

void ReleasePrinterDC() {
    printerRef.Selected = false;
    printerRef.Name.clear();
    printerRef.LogPixelsX = printerRef.LogPixelsY = 0;
}

void SelectPrinterDC(const std::string& name) {
    try {
        auto list = printerPort->Printers();
        printerRef.NoPrinter = list.empty();
        if (printerRef.NoPrinter) return;
        if (printerRef.Selected) ReleasePrinterDC();
        if (fw::SameText(name, "none")) return;
        std::string device = name.empty() ? printerPort->DefaultPrinter() : std::string();
        if (!name.empty())
            for (auto& p : list)
                if (p == name) device = p;
        if (device.empty() || printerPort->IsCharacterDevice(device)) return;
        printerRef.LogPixelsX = printerPort->LogPixelsX(device);
        printerRef.LogPixelsY = printerPort->LogPixelsY(device);
        printerRef.Name = device;
        printerRef.Selected = true;
    } catch (...) {
        printerRef.NoPrinter = true;
        printerRef.Selected = false;
    }
}

void SelectDefaultPrinterDC() { SelectPrinterDC(std::string()); }

}  // namespace richtext
