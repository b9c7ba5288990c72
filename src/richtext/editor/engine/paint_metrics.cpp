// The paint engine's device side: binding to a canvas, resolution and zoom, the layout
// mapping of the 1/1440-inch mode, colours, the page area, and the font metrics of character
// attributes with their cache.
#include <algorithm>
#include <cstdlib>

#include "framework/core/pascal.h"
#include "framework/graphics/canvas.h"
#include "framework/graphics/metafile.h"
#include "richtext/editor/engine/paint_engine.h"

namespace richtext {

// ---------------- metrics cache ----------------

uint64_t TRtMetricsCache::KeyOf(const TAttr& a) {
    // Underline, strike-out, hidden, RTF code, delete, user-defined, misspelled, object,
    // hyphen, was-checked and the DBCS bits do not change the glyphs' metrics.
    const uint32_t style = a.Style.Bits() & 0xFFC081FFu;
    return (uint64_t(a.Font) << 40) | (uint64_t(a.Size) << 32) | style;
}

TRtFontMetrics* TRtMetricsCache::Find(uint64_t key) {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[static_cast<size_t>(it->second)].M;
}

TRtFontMetrics* TRtMetricsCache::Fill(uint64_t key) {
    if (auto it = index_.find(key); it != index_.end()) {
        Entry& e = entries_[static_cast<size_t>(it->second)];
        e.Stamp = ++counter_;
        return &e.M;
    }
    size_t slot;
    if (static_cast<int>(entries_.size()) < capacity_) {
        slot = entries_.size();
        entries_.emplace_back();
    } else {
        // Replacement only happens on a miss of a full cache: one scan of its entries then.
        slot = 0;
        for (size_t i = 1; i < entries_.size(); ++i)
            if (entries_[i].Stamp < entries_[slot].Stamp) slot = i;
        index_.erase(entries_[slot].Key);
    }
    Entry& e = entries_[slot];
    e.Key = key;
    e.Stamp = ++counter_;
    e.M = TRtFontMetrics{};
    index_[key] = static_cast<int>(slot);
    return &e.M;
}

void TRtMetricsCache::Clear() {
    entries_.clear();
    index_.clear();
}

void TRtMetricsCache::SetCapacity(int capacity) {
    capacity_ = std::max(1, capacity);
    Clear();
}

uint64_t TRtMetricsCache::StampOf(uint64_t key) const {
    auto it = index_.find(key);
    return it == index_.end() ? 0 : entries_[static_cast<size_t>(it->second)].Stamp;
}

// ---------------- metrics for the document-side layout ----------------

class TRtRTFTextPaint::Metrics : public TRtLayoutMetrics {
public:
    explicit Metrics(TRtRTFTextPaint& e) : e_(e) {}
    int32_t CharWidth(const TAttr& attr, uint8_t ch) override {
        e_.MeasureAttr(attr);
        return e_.Current().Widths[ch];
    }
    void LineMetrics(const TAttr& attr, int32_t& height, int32_t& base) override {
        e_.MeasureAttr(attr);
        height = e_.Current().Height;
        base = e_.Current().Base;
    }

private:
    TRtRTFTextPaint& e_;
};

// ---------------- construction ----------------

TRtRTFTextPaint::TRtRTFTextPaint() : cache_(MetricsCapacity) {
    PaintMode = rtpmSuspended;
    metricsAdapter_ = std::make_unique<Metrics>(*this);
    LayoutMetrics = metricsAdapter_.get();
    for (int i = 0; i < 256; ++i) defaultMetrics_.Widths[static_cast<size_t>(i)] = 8;
    defaultMetrics_.Height = 16;
    defaultMetrics_.Base = 13;
    ScreenPixelsPerInch = ScreenRes;
    ZoomedScreenRes = ScreenRes;
    Header->OnChange = [this](TTextHeader*, int) { UpdatePageArea(0); };
}

TRtRTFTextPaint::~TRtRTFTextPaint() {
    Header->OnChange = nullptr;
    LayoutMetrics = nullptr;
}

void TRtRTFTextPaint::SetCanvas(fw::TCanvas* canvas) {
    if (canvas == canvas_) return;
    canvas_ = canvas;
    DeviceTechnology = dynamic_cast<fw::TMetafileCanvas*>(canvas) ? DT_METAFILE : DT_RASDISPLAY;
    if (canvas) InitCanvasMetrics();
    else PaintMode = rtpmSuspended;
}

void TRtRTFTextPaint::InitCanvasMetrics() {
    cache_.Clear();
    current_ = &defaultMetrics_;
    if (!canvas_ || (PaintMode & rtpmSuspended)) return;
    UpdateResolution();
    const int32_t zoom = ZoomPercent;
    ZoomPercent = 100;
    TAttr a;
    a.Size = 10;
    MeasureAttr(a);
    DefaultCharHeight = canvas_->TextHeight("A");
    ZoomPercent = zoom;
    cache_.Clear();  // the entry above was measured without the zoom
    current_ = &defaultMetrics_;
    // A new canvas lays the text out again with its fonts.
    ReformatAll();
}

void TRtRTFTextPaint::SetZooming(int32_t percent) {
    ZoomPercent = percent;
    cache_.Clear();
    current_ = &defaultMetrics_;
    if (canvas_ && !(PaintMode & rtpmSuspended)) UpdateResolution();
}

void TRtRTFTextPaint::UpdateResolution() {
    if (IsRm1440()) {
        if (ZoomPercent <= 0) ZoomPercent = 1;
        WindowExtent = (PaintMode & rtpmNoZoom) ? 1440 : MulDiv(1440, 100, ZoomPercent);
        SetResolution(WindowExtent, WindowExtent);
    } else {
        const int32_t ppi = canvas_ ? canvas_->PixelsPerInch() : ScreenRes;
        SetResolution(ppi, ppi);
    }
    ZoomedScreenRes = ZoomPercent <= 0 ? ScreenRes : MulDiv(ScreenRes, ZoomPercent, 100);
}

void TRtRTFTextPaint::SetResolution(int32_t x, int32_t y) {
    if (x == 0) x = IsRm1440() ? 1440 : ScreenRes;
    if (y == 0) y = IsRm1440() ? 1440 : ScreenRes;
    if (!(PaintMode & rtpmNoZoom) && !IsRm1440()) {
        x = MulDiv(x, ZoomPercent, 100);
        y = MulDiv(y, ZoomPercent, 100);
    }
    if (IsRm1440()) x = y = 1440;
    x = std::max(1, x);
    y = std::max(1, y);
    const bool changed = Header->HorzRes != x || Header->VertRes != y;
    Header->HorzRes = x;
    Header->VertRes = y;
    WindowExtent = IsRm1440() ? ((PaintMode & rtpmNoZoom) ? 1440 : MulDiv(1440, 100, std::max(1, ZoomPercent))) : 1440;
    if (canvas_ && !KeepDeviceMapping) canvas_->Font().SetPixelsPerInch(y);
    if (changed) cache_.Clear(), current_ = &defaultMetrics_;
    if (PaintMode & rtpmSuspended) return;
    Header->UpdateTabMetrics();
    Header->UpdatePageMetrics();
    UpdatePageArea(0);
    if (changed && !layoutRunning_ && !IsRm1440()) ReformatAll();
}

void TRtRTFTextPaint::SetLayoutMapMode(bool force) {
    if (!IsRm1440() || !canvas_) return;
    if (canvas_->MapMode() == fw::MM_ISOTROPIC && !force) return;
    SetLayoutMapModeOn(*canvas_);
}

void TRtRTFTextPaint::SetLayoutMapModeOn(fw::TCanvas& c) {
    c.SetMapMode(fw::MM_ISOTROPIC);
    c.SetWindowExt(WindowExtent, WindowExtent);
    c.SetWindowOrg(0, 0);
    c.SetViewportExt(c.PixelsPerInch(), c.PixelsPerInch());
    c.SetViewportOrg(0, 0);
}

void TRtRTFTextPaint::SetTextMapMode(fw::TCanvas& c) {
    if (IsRm1440() && !KeepDeviceMapping) c.SetMapMode(fw::MM_TEXT);
}

uint32_t TRtRTFTextPaint::BackgroundColor() const { return (PaintMode & rtpmOutput) ? 0xFFFFFFu : Color; }

uint32_t TRtRTFTextPaint::PaletteColor(int index) const {
    if (index < 0 || index > 14) return 0;
    return Header->Colors[index];
}

int32_t TRtRTFTextPaint::Conv(int32_t twips, bool horizontal) const {
    return MulDiv(twips, horizontal ? Header->HorzRes : Header->VertRes, 1440);
}

// ---------------- font metrics ----------------

void TRtRTFTextPaint::MeasureAttr(const TAttr& attrIn) {
    TAttr attr = attrIn;
    const uint64_t key = TRtMetricsCache::KeyOf(attr);
    // The cache is keyed by font number, and a text read or cleared numbers its fonts anew: an
    // entry measured while its number named another face is measured again.
    static const std::string kNoFace;
    const std::string& face = attr.Font < 100 ? Header->FontNames[attr.Font] : kNoFace;
    if (TRtFontMetrics* hit = cache_.Find(key); hit && hit->Face == face) {
        current_ = hit;
        return;
    }
    if (!canvas_) {
        current_ = &defaultMetrics_;
        return;
    }
    TRtFontMetrics* m = cache_.Fill(key);
    m->Face = face;
    current_ = m;
    fw::TCanvas& c = *canvas_;
    if (attr.Font < 100 && Header->FontCharsets[attr.Font] < 0) {
        // The charset of a font not yet asked: what the face answers for the default charset.
        fw::TFont saved(c.Font());
        c.Font().SetName(Header->FontNames[attr.Font].empty() ? "Arial" : Header->FontNames[attr.Font]);
        c.Font().SetHeight(10);
        c.Font().SetCharset(fw::DEFAULT_CHARSET);
        Header->FontCharsets[attr.Font] = c.TextMetrics().tmCharSet;
        c.Font().Assign(saved);
        c.Font().SetName("Arial");
    }
    m->Charset = attr.Font < 100 ? std::max(0, Header->FontCharsets[attr.Font]) : 0;
    SelectAttrFont(&attr, nullptr);
    const TPrinterReference& printer = PrinterReference();
    if (WYSIWYG && !printer.NoPrinter && printer.LogPixelsX > 0 && printer.LogPixelsY > 0) {
        // Measured as the reference printer sets the font, scaled to the layout resolution.
        fw::TCanvas probe;
        probe.Font().Assign(c.Font());
        probe.Font().SetHeight(MulDiv(c.Font().Height(), printer.LogPixelsY, Header->VertRes));
        for (int i = 0; i < 256; ++i)
            m->Widths[static_cast<size_t>(i)] =
                i == 0 ? 0 : MulDiv(probe.CharWidth(static_cast<uint8_t>(i)), Header->HorzRes, printer.LogPixelsX);
        const fw::TTextMetric tm = probe.TextMetrics();
        m->Height = MulDiv(tm.tmHeight + tm.tmExternalLeading, Header->VertRes, printer.LogPixelsY);
        m->Base = MulDiv(tm.tmAscent + tm.tmExternalLeading, Header->VertRes, printer.LogPixelsY);
    } else {
        for (int i = 0; i < 256; ++i) m->Widths[static_cast<size_t>(i)] = c.CharWidth(static_cast<uint8_t>(i));
        const fw::TTextMetric tm = c.TextMetrics();
        m->Height = tm.tmHeight + tm.tmExternalLeading;
        m->Base = tm.tmAscent + tm.tmExternalLeading;
        if (m->Height <= 0) {
            m->Height = m->Widths[65];
            m->Base = MulDiv(m->Height, 2, 5);
        }
    }
    if (ViewOptions.Contains(rtUseAbsoluteFontHeight)) {
        const int32_t size = attr.Size ? attr.Size : 10;
        m->Height = MulDiv(size * 24, Header->VertRes, 1440);
    }
    if (attr.Style.Contains(afsItalic)) m->Widths[39] = MulDiv(m->Widths[39], 5, 4);
    m->Widths[128] = m->Widths[67];
}

void TRtRTFTextPaint::SelectAttrFont(TAttr* attrIn, const TParagraph* par) {
    if (!canvas_) return;
    if (IsRm1440()) SetLayoutMapMode(false);
    TAttr& attr = attrIn ? *attrIn : WritingAttr;
    fw::TCanvas& c = *canvas_;
    const bool band = par && (par->Flags & (parBandStart | parBandEnd));
    const TCharacterAttr* display = nullptr;
    if (attr.Style.Contains(afsHidden)) display = &HiddenTextAttr;
    else if (attr.Style.Contains(afsIsInsertpoint)) display = &InsertPointAttr;
    else if (attr.Style.Contains(afsHyperLink)) display = &HyperlinkTextAttr;
    else if (attr.Style.Contains(afsAutomatic)) display = &AutomaticTextAttr;
    else if (attr.Style.Contains(afsProtected)) display = &ProtectedTextAttr;
    else if (attr.Style.Contains(afsBookmark)) display = &BookmarkTextAttr;
    if (attr.Font >= 100) {
        // An invalid font number: repaired to the default attribute.
        attr.Font = 0;
        attr.Size = 10;
        attr.Color = 0;
        attr.Style = {};
        return;
    }
    const int fore = attr.Color & 15, back = attr.Color >> 4;
    Header->ColorUsed[fore] = true;
    uint32_t fontColor = Header->Colors[fore];
    if (display && display->UseTextColor()) fontColor = static_cast<uint32_t>(display->TextColor());
    RunBackgroundFromDisplay = false;
    if (back != 0) {
        Header->ColorUsed[back] = true;
        c.Brush().SetStyle(fw::TBrushStyle::bsSolid);
        c.Brush().SetColor(static_cast<fw::TColor>(Header->Colors[back]));
    } else if (PaintMode & (rtpmNoFillRest | rtpmOutput)) {
        c.Brush().SetStyle(fw::TBrushStyle::bsClear);
    } else {
        c.Brush().SetColor(static_cast<fw::TColor>((PaintMode & rtpmWhiteBackground) ? 0xFFFFFFu : BackgroundColor()));
        c.Brush().SetStyle(fw::TBrushStyle::bsSolid);
    }
    if (display && display->UseBackgroundColor()) {
        c.Brush().SetColor(display->BackgroundColor());
        c.Brush().SetStyle(fw::TBrushStyle::bsSolid);
        RunBackgroundFromDisplay = true;
    }
    const std::string& name = Header->FontNames[attr.Font];
    if (!name.empty()) {
        const int32_t cs = Header->FontCharsets[attr.Font];
        const auto charset = cs < 0 ? fw::DEFAULT_CHARSET : static_cast<fw::TFontCharset>(cs);
        // Two fonts of one name may differ in charset (a Western and a Japanese "Arial"):
        // the charset follows the font even when the name stays.
        if (!fw::SameText(name, c.Font().Name())) {
            c.Font().SetName(name);
            c.Font().SetCharset(charset);
        } else if (cs >= 0 && c.Font().Charset() != charset) {
            c.Font().SetCharset(charset);
        }
    }
    RunUnderline = RunDoubleUnderline = RunSub = RunSuper = RunMisspelled = false;
    fw::TFontStyles style;
    int32_t size;
    uint32_t penColor = fontColor;
    if (band) {
        size = BandFontSize;
    } else {
        if (attr.Style.Contains(afsBold)) style.Include(fw::TFontStyle::fsBold);
        if (attr.Style.Contains(afsItalic)) style.Include(fw::TFontStyle::fsItalic);
        if (attr.Style.Contains(afsStrikeOut)) style.Include(fw::TFontStyle::fsStrikeOut);
        RunUnderline = attr.Style.Contains(afsUnderline);
        if (attr.Style.ContainsAny({afsSuper, afsIsFootnote})) RunSuper = true;
        else if (attr.Style.Contains(afsSub)) RunSub = true;
        if (attr.Style.Contains(afsMisSpelled)) {
            RunMisspelled = true;
            penColor = 0x0000FF;
        }
        if (display) {
            auto apply = [&](TThreeState v, fw::TFontStyle s) {
                if (v == TThreeState::gdTRUE) style.Include(s);
                else if (v == TThreeState::gdFALSE) style.Exclude(s);
            };
            apply(display->Bold(), fw::TFontStyle::fsBold);
            apply(display->Italic(), fw::TFontStyle::fsItalic);
            apply(display->StrikeOut(), fw::TFontStyle::fsStrikeOut);
            if (display->Underline() == TThreeState::gdFALSE) RunUnderline = false;
            else if (display->Underline() == TThreeState::gdTRUE) {
                RunUnderline = true;
                RunDoubleUnderline = display->DoubleUnderline();
            }
            if (display->SuperScript() == TThreeState::gdTRUE) RunSuper = true;
            else if (display->SuperScript() == TThreeState::gdFALSE) RunSuper = false;
            if (display->SubScript() == TThreeState::gdTRUE) RunSub = true;
            else if (display->SubScript() == TThreeState::gdFALSE) RunSub = false;
            if (RunSuper && RunSub) RunSub = false;
            if (display->UseUnderlineColor()) penColor = static_cast<uint32_t>(display->UnderlineColor());
        }
        size = attr.Size ? attr.Size : 10;
    }
    if (c.Font().Style() != style) c.Font().SetStyle(style);
    c.Font().SetColor(static_cast<fw::TColor>(fontColor));
    c.Pen().SetColor(static_cast<fw::TColor>(penColor));
    int32_t px = IsRm1440() ? MulDiv(size, 1440, 72) : MulDiv(size, Header->VertRes, 72);
    if ((RunSub || RunSuper) && px > 1) px = MulDiv(px, 2, 3);
    if (Resizing != 100) px = MulDiv(px, Resizing, 100);
    if (c.Font().Height() != -px) c.Font().SetHeight(-px);
    RunFontPixels = px;
}

// ---------------- page area ----------------

void TRtRTFTextPaint::UpdatePageArea(int reformat) {
    const int32_t ppiZoom = ScreenPixelsPerInch * std::max(1, ZoomPercent);
    auto side = [&](uint8_t flag, int32_t marginTw) {
        if (PaintMode & rtpmOutput) return 0;
        if (!(LayoutFlags & flag)) return XOffset;
        if (WordWrap) return 2 * XOffset;
        return MulDiv(marginTw, ppiZoom, 144000) + XOffset;
    };
    LeftOffset = side(rtlfLeftMargin, Header->LeftMargin());
    RightOffset = side(rtlfRightMargin, Header->RightMargin());
    int32_t layoutWidth, twips;
    if (WordWrap) {
        layoutWidth = ScreenToLayout(WindowWidth) - ScreenToLayout(LeftOffset + RightOffset);
        if (layoutWidth < 16) layoutWidth = 16;
        twips = MulDiv(layoutWidth, 1440, Header->VertRes);
        TextWidthTwips = twips;
    } else {
        twips = Header->PageWidth() - Header->LeftMargin() - Header->RightMargin();
        layoutWidth = MulDiv(twips, Header->HorzRes, 1440) - 2 * LayoutPixel();
        TextWidthTwips = 0;
    }
    PageOffset = ScreenToLayout(LeftOffset);
    const int32_t screenWidth = IsRm1440() ? LayoutToScreen(twips) : layoutWidth;
    if (layoutWidth != lastLayoutWidth_ || screenWidth != lastScreenWidth_) {
        lastLayoutWidth_ = layoutWidth;
        lastScreenWidth_ = screenWidth;
        TextWidthLayout = layoutWidth;
        TextWidthScreen = screenWidth;
        if (!(PaintMode & rtpmSuspended)) ReformatAll();
    }
    UpdateClipMargins();
    if (reformat) {
        const bool keep = KeepTextObjects;
        KeepTextObjects = true;
        ReformatAll();
        KeepTextObjects = keep;
    }
}

void TRtRTFTextPaint::UpdateClipMargins() {
    HasPageAreaMargins = PageAreaMargins.Left != 0 || PageAreaMargins.Top != 0;
    auto c = [&](int32_t v) { return IsRm1440() ? ScreenToLayout(v) : v; };
    PageAreaMarginsLayout = {c(PageAreaMargins.Left), c(PageAreaMargins.Top), c(PageAreaMargins.Right),
                             c(PageAreaMargins.Bottom)};
}

void TRtRTFTextPaint::Clear() {
    LayoutMoved();
    WritingAttr = TAttr();
    objectRects_.clear();
    paintedCellObjects_.clear();
    failedObjects_.clear();
    TRtRTFTextIo::Clear();
    if (OnChangeHook) OnChangeHook(this);
}

}  // namespace richtext
