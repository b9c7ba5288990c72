// The printer wrapper, page ranges, the print job and the page loop of the normal
// screen-resolution mode: the text is laid out once for the printer (its resolution, the
// page's text width), each chosen page is drawn line by line with its header and footer
// texts, and afterwards the text is laid out for the screen again.
#include "richtext/editor/print/print_engine.h"

#include <algorithm>
#include <exception>
#include <memory>

#include "framework/core/pascal.h"
#include "framework/graphics/canvas.h"
#include "framework/graphics/printer.h"
#include "richtext/document/rt_editor_base.h"

namespace richtext {

// ---------------- the wrapper ----------------

void TRtPrinterWrapper::SetTitle(const std::string& title) { fw::Printer().SetTitle(title); }
std::string TRtPrinterWrapper::GetTitle() { return fw::Printer().Title(); }
fw::TCanvas* TRtPrinterWrapper::GetCanvas() { return &fw::Printer().Canvas(); }
TRtPrinterHandle TRtPrinterWrapper::GetHandle() { return &fw::Printer(); }
int32_t TRtPrinterWrapper::GetNumCopies() { return fw::Printer().Copies(); }
void TRtPrinterWrapper::SetNumCopies(int32_t n) { fw::Printer().SetCopies(n); }

void TRtPrinterWrapper::GetPrinter(std::string& device, std::string& driver, std::string& port, intptr_t& deviceMode) {
    device = fw::Printer().PrinterName();
    driver.clear();
    port.clear();
    deviceMode = 0;
}

void TRtPrinterWrapper::SetPrinter(const std::string& device, const std::string&, const std::string&, intptr_t) {
    const auto names = fw::Printer().Printers();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == device) {
            fw::Printer().SetPrinterIndex(static_cast<int>(i));
            return;
        }
}

bool TRtPrinterWrapper::GetPrinting() { return fw::Printer().Printing(); }
int32_t TRtPrinterWrapper::GetPageWidth() { return fw::Printer().PageWidth(); }
int32_t TRtPrinterWrapper::GetPageHeight() { return fw::Printer().PageHeight(); }
bool TRtPrinterWrapper::GetAborted() { return fw::Printer().Aborted(); }
void TRtPrinterWrapper::NewPage() { fw::Printer().NewPage(); }
void TRtPrinterWrapper::BeginDoc() { fw::Printer().BeginDoc(); }
void TRtPrinterWrapper::EndDoc() { fw::Printer().EndDoc(); }

namespace {

TRtPrinterWrapper* currentWrapper = nullptr;
int printNesting = 0;
bool pageStarted = false;

TRtPrinterWrapper& DefaultWrapper() {
    static TRtPrinterWrapper wrapper;
    return wrapper;
}

// A number of at most 20 characters; false when the text is not one.
bool PageNumberOf(const std::string& text, int32_t& value) {
    std::string t = fw::Trim(text.substr(0, std::min<size_t>(text.size(), 20)));
    if (t.empty()) return false;
    int64_t v = 0;
    size_t i = 0;
    bool negative = false;
    if (t[0] == '+' || t[0] == '-') {
        negative = t[0] == '-';
        i = 1;
    }
    if (i >= t.size()) return false;
    for (; i < t.size(); ++i) {
        if (t[i] < '0' || t[i] > '9') return false;
        v = v * 10 + (t[i] - '0');
        if (v > INT32_MAX) return false;
    }
    value = static_cast<int32_t>(negative ? -v : v);
    return true;
}

}  // namespace

TRtPrinterWrapper& RtPrinterWrapper() { return currentWrapper ? *currentWrapper : DefaultWrapper(); }
void SetRtPrinterWrapper(TRtPrinterWrapper* wrapper) { currentWrapper = wrapper; }

int TRtPrinterEngine::PrintNesting() { return printNesting; }
bool TRtPrinterEngine::PageStarted() { return pageStarted; }
bool& TRtPrinterEngine::PageStartedFlag() { return pageStarted; }

// ---------------- page ranges ----------------

void ParsePageList(const std::string& text, TRtPageRangeEntry* ranges, int maximum) {
    for (int i = 0; i < maximum; ++i) ranges[i] = {};
    int filled = 0;
    size_t start = 0;
    while (start <= text.size() && filled < maximum) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        const std::string item = text.substr(start, comma - start);
        start = comma + 1;
        const size_t minus = item.find('-');
        if (minus != std::string::npos) {
            TRtPageRangeEntry& e = ranges[filled++];
            int32_t v;
            if (PageNumberOf(item.substr(0, minus), v)) e.From = v;
            if (PageNumberOf(item.substr(minus + 1), v)) e.To = v;
        } else {
            int32_t v;
            if (PageNumberOf(item, v)) ranges[filled++].From = v;
        }
        if (comma == text.size()) break;
    }
}

void TRtPrinterEngine::PreparePageRanges(int32_t first, int32_t last) {
    if (PageRange == TRtPageRange::rtrPageList) ParsePageList(PageList, Ranges, kMaxPageRanges);
    else {
        for (auto& r : Ranges) r = {};
        Ranges[0] = {first, last};
    }
    for (auto& r : Ranges) {
        if (r.From != 0 && r.To != 0) {
            if (r.To < r.From) std::swap(r.From, r.To);
            if (r.From <= last && last < r.To) r.To = last;
            if (r.From < first && first <= r.To) r.From = first;
        } else if (r.From != 0 && (r.From < first || r.From > last)) {
            r.From = 0;
        }
    }
}

void TRtPrinterEngine::RunPageLoop(const std::function<TPageResult(int32_t)>& print) {
    TRtPrinterWrapper& w = RtPrinterWrapper();
    for (const auto& r : Ranges) {
        if (r.From == 0) continue;
        // A range reaching beyond the text ends at the text's last page.
        const int32_t to = r.To == 0 ? r.From : r.To;
        for (int32_t p = r.From; p <= to && p > 0; ++p) {
            if (PageSides == TRtPageSides::rtsEven && p % 2 != 0) continue;
            if (PageSides == TRtPageSides::rtsOdd && p % 2 == 0) continue;
            if (w.GetAborted()) return;
            if (print(p) != TPageResult::prPrinted) break;
        }
    }
}

// ---------------- the print job ----------------

TRtPrinterEngine::TRtPrinterEngine(TRtCustomRtfEditClass* editor) : Editor(editor) {}

void TRtPrinterEngine::Assign(const fw::TPersistent& source) {
    if (auto* s = dynamic_cast<const TRtPrinterEngine*>(&source)) {
        NumberOfCopies = s->NumberOfCopies;
        PageRange = s->PageRange;
        PageList = s->PageList;
        PageSides = s->PageSides;
        PageMirror = s->PageMirror;
        PrintTitle = s->PrintTitle;
        return;
    }
    fw::TPersistent::Assign(source);
}

TRtPrintHeaderFooter TRtPrinterEngine::PrintHeaderFooter() const {
    return Engine ? Engine->PrintHeaderFooter : TRtPrintHeaderFooter::rtrNever;
}

void TRtPrinterEngine::SetPrintHeaderFooter(TRtPrintHeaderFooter value) {
    if (!Engine) return;
    Engine->PrintHeaderFooter = value;
    Engine->Reformat(nullptr);
    LayoutChanged = true;
}

TRtPrintOptions TRtPrinterEngine::PrintOptions() const {
    return Engine ? TRtPrintOptions::FromBits(Engine->PrintOptions & 0xF) : TRtPrintOptions{};
}

void TRtPrinterEngine::SetPrintOptions(TRtPrintOptions options) {
    if (Engine) Engine->PrintOptions = static_cast<uint32_t>(options.Bits());
}

void TRtPrinterEngine::BeginPrint(int32_t) {
    ++printNesting;
    if (printNesting > 1) return;
    TRtPrinterWrapper& w = RtPrinterWrapper();
    try {
        if (!w.GetPrinting()) {
            if (NumberOfCopies > 0) {
                savedCopies_ = w.GetNumCopies();
                w.SetNumCopies(NumberOfCopies);
            }
            w.BeginDoc();
        }
    } catch (...) {
        // The job did not open: nothing is left counted.
        printNesting = 0;
        if (NumberOfCopies > 0) w.SetNumCopies(savedCopies_);
        throw;
    }
    printNesting = 1;
    pageStarted = false;
}

void TRtPrinterEngine::EndPrint() {
    if (printNesting <= 0) return;
    --printNesting;
    if (printNesting != 0) return;
    TRtPrinterWrapper& w = RtPrinterWrapper();
    try {
        if (w.GetPrinting()) w.EndDoc();
    } catch (...) {
        if (NumberOfCopies > 0) w.SetNumCopies(savedCopies_);
        throw;
    }
    if (NumberOfCopies > 0) w.SetNumCopies(savedCopies_);
}

void TRtPrinterEngine::ReadPhysicalOffsets() {
    fw::TPrinter* dc = RtPrinterWrapper().GetHandle();
    if (!dc) return;
    const int32_t lx = std::max(1, dc->GetDeviceCaps(fw::LOGPIXELSX)), ly = std::max(1, dc->GetDeviceCaps(fw::LOGPIXELSY));
    PhysicalOffsetX = MulDiv(dc->GetDeviceCaps(fw::PHYSICALOFFSETX), 1440, lx);
    PhysicalOffsetY = MulDiv(dc->GetDeviceCaps(fw::PHYSICALOFFSETY), 1440, ly);
}

// ---------------- the page loop in normal resolution ----------------

namespace {

// Everything a print run changes on the text engine, put back at the end.
struct TEngineState {
    explicit TEngineState(TRtRTFTextPaint& e)
        : PaintMode(e.PaintMode), WordWrap(e.WordWrap), ScrollY(e.ScrollY), HorzScroll(e.HorzScroll),
          Canvas(e.Canvas()), WindowWidth(e.WindowWidth), WindowHeight(e.WindowHeight), Zoom(e.ZoomPercent),
          ReformatPending(e.ReformatPending), OriginX(e.OriginX), OriginY(e.OriginY), LayoutFlags(e.LayoutFlags),
          CurrentPage(e.CurrentPage), PrintPageCount(e.PrintPageCount), NoReformat(e.NoReformat) {}
    uint32_t PaintMode;
    bool WordWrap;
    int32_t ScrollY, HorzScroll;
    fw::TCanvas* Canvas;
    int32_t WindowWidth, WindowHeight, Zoom;
    bool ReformatPending;
    int32_t OriginX, OriginY;
    uint8_t LayoutFlags;
    int32_t CurrentPage, PrintPageCount;
    bool NoReformat;
};

// The page's first line and whether the page is the last one.
bool IsLastPage(TParagraph* par, TLine* line) {
    for (TLine* l = line->Next; l; l = l->Next)
        if (l->Flags & linePageBreak) return false;
    for (TParagraph* p = par->Next; p; p = p->Next) {
        if (p->Flags & parPageBreak) return false;
        for (TLine* l = p->FirstLine; l; l = l->Next)
            if (l->Flags & linePageBreak) return false;
    }
    return true;
}

int32_t LastLineBottom(TParagraph* first) {
    if (!first) return 0;
    TParagraph* last = first;
    while (last->Next) last = last->Next;
    const TLine* l = TRtRTFText::LastChunk(last);
    return l ? l->Top + l->Height : 0;
}

}  // namespace

void TRtPrinterEngine::PrintPages(int32_t first, int32_t last) {
    if (!Engine) return;
    TRtRTFTextPaint& e = *Engine;
    TRtPrinterWrapper& w = RtPrinterWrapper();
    e.SettleLayout();
    e.Printing = true;
    PreparePageRanges(first, last);
    const TEngineState saved(e);
    e.InitDefaultMetrics();
    e.Busy = true;
    if (e.WYSIWYG)
        for (TParagraph* p = e.Paragraphs; p; p = p->Next) p->Flags |= parChanged;
    bool begun = false;
    // Puts the engine back and lays the text out for the screen; closes the job it opened.
    // After a failure the job is closed quietly and the first error goes on to the caller.
    auto restore = [&](bool endJob, bool report) {
        e.Printing = false;
        e.Busy = false;
        e.NoReformat = saved.NoReformat;
        e.PaintMode = rtpmSuspended;
        e.SetCanvas(saved.Canvas);
        e.WordWrap = saved.WordWrap;
        e.ZoomPercent = saved.Zoom;
        e.WindowWidth = saved.WindowWidth;
        e.WindowHeight = saved.WindowHeight;
        e.OriginX = saved.OriginX;
        e.OriginY = saved.OriginY;
        e.LayoutFlags = saved.LayoutFlags;
        e.CurrentPage = saved.CurrentPage;
        e.PrintPageCount = saved.PrintPageCount;
        e.ReformatPending = saved.ReformatPending;
        e.PaintMode = saved.PaintMode;
        PhysicalOffsetX = PhysicalOffsetY = 0;
        std::exception_ptr failed;
        if (endJob) {
            try {
                EndPrint();
            } catch (...) {
                failed = std::current_exception();
            }
        }
        if (e.Canvas()) e.InitCanvasMetrics();
        e.ScrollY = saved.ScrollY;
        e.HorzScroll = saved.HorzScroll;
        if (Editor) Editor->UpdateClientSize();
        e.Repaint();
        if (failed && report) std::rethrow_exception(failed);
    };
    try {
        w.SetTitle(PrintTitle);
        BeginPrint(first);
        begun = true;
        if (RespectPhysicalMargins) ReadPhysicalOffsets();
        fw::TCanvas* pc = w.GetCanvas();
        fw::TPrinter* dc = w.GetHandle();
        const int32_t ppiY = dc ? dc->GetDeviceCaps(fw::LOGPIXELSY) : pc->PixelsPerInch();
        pc->Font().SetPixelsPerInch(ppiY);
        // The printer becomes the measuring device; one layout for all pages follows below.
        e.NoReformat = true;
        e.PaintMode = rtpmSuspended | rtpmOutput;
        e.SetCanvas(pc);
        e.WordWrap = false;
        e.ZoomPercent = 100;
        e.PaintMode = 0x100D03E;
        // Printed pages have no gaps between them: line positions count from the page's top.
        e.LayoutFlags = 0;
        e.UpdateResolution();
        const int32_t hres = e.Header->HorzRes, vres = e.Header->VertRes;
        const TTextHeader& h = *e.Header;
        e.OriginX = MulDiv(h.LeftMargin() - PhysicalOffsetX, hres, 1440);
        e.OriginY = MulDiv(h.TopMargin() - PhysicalOffsetY, vres, 1440);
        const int32_t textH = MulDiv(h.PageHeight() - h.TopMargin() - h.BottomMargin(), vres, 1440);
        const int32_t textW = MulDiv(h.PageWidth() - h.RightMargin() - h.LeftMargin(), hres, 1440);
        e.WindowHeight = textH;
        e.WindowWidth = textW;
        PageRect = {0, 0, MulDiv(h.PageWidth(), hres, 1440), MulDiv(h.PageHeight(), vres, 1440)};
        e.UpdatePageArea(0);
        e.Busy = false;
        e.ReformatPending = false;
        e.NoReformat = false;
        e.ReformatAll();
        e.ScrollY = 0;
        pageCount_ = e.PageCount();
        e.PrintPageCount = pageCount_;
        const TPageGeometry g = NormalGeometry();
        fw::TCanvas& canvas = *pc;
        RunPageLoop([&](int32_t p) { return PrintPageEx(p - 1, g, canvas, true); });
    } catch (...) {
        restore(begun, false);
        throw;
    }
    restore(begun, true);
}

TRtPrinterEngine::TPageGeometry TRtPrinterEngine::NormalGeometry() const {
    const TTextHeader& h = *Engine->Header;
    const int32_t hres = h.HorzRes, vres = h.VertRes;
    TPageGeometry g;
    g.OriginX = MulDiv(h.LeftMargin() - PhysicalOffsetX, hres, 1440);
    g.MirrorOriginX = MulDiv(h.RightMargin() - PhysicalOffsetX, hres, 1440);
    g.OriginY = MulDiv(h.TopMargin() - PhysicalOffsetY, vres, 1440);
    g.TextH = MulDiv(h.PageHeight() - h.TopMargin() - h.BottomMargin(), vres, 1440);
    g.TextW = MulDiv(h.PageWidth() - h.RightMargin() - h.LeftMargin(), hres, 1440);
    g.EventX = g.OriginX;
    g.EventMirrorX = g.MirrorOriginX;
    g.EventW = g.TextW;
    g.HeaderH = MulDiv(h.TopMargin(), vres, 1440);
    g.FooterY = g.OriginY + g.TextH;
    g.FooterH = MulDiv(h.BottomMargin(), vres, 1440);
    return g;
}

bool TRtPrinterEngine::PrintPageOnPrinter(int32_t page) {
    if (!Engine) return false;
    return PrintPageEx(page, NormalGeometry(), *RtPrinterWrapper().GetCanvas(), true) == TPageResult::prPrinted;
}

bool TRtPrinterEngine::HeaderFooterPrinted(int kind, int n, bool lastPage) {
    TRtRTFTextPaint& e = *Engine;
    const TRtPrintHeaderFooter rule = e.PrintHeaderFooter;
    const bool wanted = rule == TRtPrintHeaderFooter::rtrOnAllPages ||
                        (rule == TRtPrintHeaderFooter::rtrNotOnFirstPage && n > 0) ||
                        (rule == TRtPrintHeaderFooter::rtrOnlyOnFirstPage && n == 0);
    if (!wanted || e.CurrentLayer() != 0 || e.LentText) return false;
    if (lastPage && !PrintHeaderFooterOnLastPage.Contains(kind == 1 ? TRtHeaderFooterKind::rtrHeader
                                                                    : TRtHeaderFooterKind::rtrFooter))
        return false;
    TRtSpecialTextProperty* t = e.FindHeaderFooter(n, kind);
    return t && t->Paragraphs && !t->IsEmpty();
}

TRtPrinterEngine::TPageResult TRtPrinterEngine::PrintPageEx(int32_t p, const TPageGeometry& g, fw::TCanvas& pc,
                                                            bool onPrinter) {
    TRtRTFTextPaint& e = *Engine;
    TRtPrinterWrapper& w = RtPrinterWrapper();
    const TTextHeader& h = *e.Header;
    const int32_t vres = h.VertRes;
    auto V = [&](int32_t tw) { return MulDiv(tw, vres, 1440); };
    e.CurrentPage = p + 1;
    e.PrintPageCount = pageCount_;
    const bool mirrored = PageMirror && p % 2 == 1;
    e.OriginX = mirrored ? g.MirrorOriginX : g.OriginX;
    e.OriginY = g.OriginY;
    const int32_t eventX = mirrored ? g.EventMirrorX : g.EventX;
    TParagraph* par;
    TLine* line;
    int32_t running = e.FindPageStart(p, par, line);
    if (!par || !line) return TPageResult::prMissing;
    const bool last = IsLastPage(par, line);
    if (onPrinter && pageStarted) {
        w.NewPage();
        pageStarted = false;
    }
    const int32_t textH = g.TextH;
    if (PrintHeader && g.Events) {
        pc.SetTextAlign(0);
        pc.Brush().SetStyle(fw::TBrushStyle::bsSolid);
        pc.Brush().SetColor(fw::clWhite);
        PrintHeader(Editor, pc, eventX, 0, g.EventW, g.HeaderH, p + 1, running);
    }
    const int n = line->PageNumber;
    // Header text.
    int32_t push = 0;
    if (HeaderFooterPrinted(1, n, last)) {
        TRtSpecialTextProperty* t = e.FindHeaderFooter(n, 1);
        e.FormatParagraphList(t->Paragraphs);
        const int32_t H = LastLineBottom(t->Paragraphs);
        const int32_t inMargin = V(h.TopMargin() - h.MarginHeader());
        e.ScrollY = h.PrintHeaderFooterInPageMargins ? std::min(inMargin, H) : 0;
        for (TParagraph* q = t->Paragraphs; q; q = q->Next)
            for (TLine* l = q->FirstLine; l; l = l->Next) e.PaintLine(q, l);
        push = h.PrintHeaderFooterInPageMargins ? std::max(0, H - inMargin) : H + V(h.MarginHeader());
    }
    // Body.
    e.ScrollY = line->Top - push;
    TRtPrinterEngine::TPageResult result = last ? TPageResult::prPrintedLast : TPageResult::prPrinted;
    int32_t firstPar = par->ParNumber, lastPar = par->ParNumber;
    {
        TParagraph* q = par;
        TLine* l = line;
        bool firstLine = true;
        while (q) {
            if (!firstLine && ((l == q->FirstLine && (q->Flags & parPageBreak)) || (l->Flags & linePageBreak))) break;
            firstLine = false;
            e.PaintLine(q, l);
            lastPar = q->ParNumber;
            ++running;
            l = l->Next;
            if (!l) {
                q = q->Next;
                l = q ? q->FirstLine.get() : nullptr;
                while (q && !l) {
                    q = q->Next;
                    l = q ? q->FirstLine.get() : nullptr;
                }
            }
        }
        if (!q) result = TPageResult::prPrintedLast;
    }
    // Objects placed on the page.
    e.PrintFirstPar = firstPar;
    e.PrintLastPar = lastPar;
    e.PaintPositionedObjects();
    e.PrintFirstPar = e.PrintLastPar = -1;
    // Footer text.
    if (HeaderFooterPrinted(0, n, last)) {
        TRtSpecialTextProperty* t = e.FindHeaderFooter(n, 0);
        e.FormatParagraphList(t->Paragraphs);
        int32_t F = LastLineBottom(t->Paragraphs);
        if (h.PrintHeaderFooterInPageMargins) F = std::max(0, F - V(h.BottomMargin() - h.MarginFooter()));
        e.ScrollY = F - textH;
        for (TParagraph* q = t->Paragraphs; q; q = q->Next)
            for (TLine* l = q->FirstLine; l; l = l->Next) e.PaintLine(q, l);
    }
    if (PrintFooter && g.Events) {
        pc.SetTextAlign(0);
        pc.Brush().SetStyle(fw::TBrushStyle::bsSolid);
        pc.Brush().SetColor(fw::clWhite);
        PrintFooter(Editor, pc, eventX, g.FooterY, g.EventW, g.FooterH, n + 1, running);
    }
    e.OriginX = g.OriginX;
    if (onPrinter) pageStarted = true;
    return result;
}

}  // namespace richtext
