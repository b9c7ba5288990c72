#pragma once
// Printing whole pages of a rich-text document: TRtPrinterWrapper, the thin replaceable layer
// over the platform printer that every print job goes through, and TRtPrinterEngine, the
// editor's print parameters (published as PrintParameter) with the page loop, page ranges,
// page sides, copies, mirrored pages and header and footer texts. One print job runs at a
// time: the wrapper, the job nesting count and the page-started flag are shared.
//
// print_engine.cpp holds the wrapper, the ranges, the job and the normal-resolution page loop;
// print_render.cpp the 1/1440-inch page loop and RenderPage.
#include <cstdint>
#include <functional>
#include <string>

#include "framework/core/component.h"
#include "framework/core/set.h"
#include "richtext/editor/engine/paint_engine.h"

namespace fw {
class TCanvas;
class TPrinter;
}  // namespace fw

namespace richtext {

class TRtCustomRtfEditClass;

enum class TRtPageRange : uint8_t { rtrAllPages, rtrPageList };
enum class TRtPageSides : uint8_t { rtsAll, rtsEven, rtsOdd };
enum class TRtHeaderFooterKind : uint8_t { rtrHeader, rtrFooter };
using TRtPrintHeaderFooterOnLastPage = fw::TSet<TRtHeaderFooterKind, 2>;
// The print options as a set; bit n is the n-th option, as in the engine's option byte.
enum class TRtPrintOption : uint8_t { rtIgnoreBorders, rtIgnoreShading, rtIgnoreText, rtIgnoreGraphics };
using TRtPrintOptions = fw::TSet<TRtPrintOption, 4>;

// Sender, canvas, x, y, w, h, PageNumber, LineNumber.
using TRtPrintEvent =
    std::function<void(fw::TComponent*, fw::TCanvas&, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t)>;

// The device context of the wrapper: the printer whose capabilities are asked.
using TRtPrinterHandle = fw::TPrinter*;

class TRtPrinterWrapper {
public:
    virtual ~TRtPrinterWrapper() = default;
    virtual void SetTitle(const std::string& title);
    virtual std::string GetTitle();
    virtual fw::TCanvas* GetCanvas();
    virtual TRtPrinterHandle GetHandle();
    virtual int32_t GetNumCopies();
    virtual void SetNumCopies(int32_t n);
    // The current printer's name; this platform has no driver, port or device-mode memory.
    virtual void GetPrinter(std::string& device, std::string& driver, std::string& port, intptr_t& deviceMode);
    virtual void SetPrinter(const std::string& device, const std::string& driver, const std::string& port,
                            intptr_t deviceMode);
    virtual bool GetPrinting();
    virtual int32_t GetPageWidth();
    virtual int32_t GetPageHeight();
    virtual bool GetAborted();
    virtual void NewPage();
    virtual void BeginDoc();
    virtual void EndDoc();
};

// The wrapper all printing goes through (the default one unless replaced), and its
// replacement (nil restores the default). The caller keeps ownership of a replacement.
TRtPrinterWrapper& RtPrinterWrapper();
void SetRtPrinterWrapper(TRtPrinterWrapper* wrapper);

// One entry of the page-range table: from page and to page, 1-based; from 0 is an empty
// entry, to 0 a single page.
struct TRtPageRangeEntry {
    int32_t From = 0, To = 0;
};
constexpr int kMaxPageRanges = 20;

// Fills at most maximum entries from a list such as "1,3-5,9" (see the page loop).
void ParsePageList(const std::string& text, TRtPageRangeEntry* ranges, int maximum);

class TRtPrinterEngine : public fw::TPersistent {
public:
    explicit TRtPrinterEngine(TRtCustomRtfEditClass* editor = nullptr);
    std::string ClassName() const override { return "TRtPrinterEngine"; }
    void Assign(const fw::TPersistent& source) override;

    // ---- published ----
    int32_t NumberOfCopies = 1;
    std::string PrintTitle;
    bool PageMirror = false;
    TRtPageRange PageRange = TRtPageRange::rtrAllPages;
    std::string PageList;
    TRtPageSides PageSides = TRtPageSides::rtsAll;
    TRtPrintHeaderFooterOnLastPage PrintHeaderFooterOnLastPage{TRtHeaderFooterKind::rtrHeader,
                                                               TRtHeaderFooterKind::rtrFooter};
    bool RespectPhysicalMargins = true;
    // Kept in the bound text engine: rtrNever (and no change) without one.
    TRtPrintHeaderFooter PrintHeaderFooter() const;
    void SetPrintHeaderFooter(TRtPrintHeaderFooter value);
    TRtPrintOptions PrintOptions() const;
    void SetPrintOptions(TRtPrintOptions options);

    // ---- unpublished ----
    TRtRTFTextPaint* Engine = nullptr;       // the bound text engine (not owned)
    TRtCustomRtfEditClass* Editor = nullptr;  // the owning editor (sender of the events)
    TRtPrintEvent PrintHeader, PrintFooter;
    TMeasurePageEvent OnMeasurePage;
    int32_t PhysicalOffsetX = 0, PhysicalOffsetY = 0;  // twips
    TRtPageRangeEntry Ranges[kMaxPageRanges];
    bool PageFormatLock = true;
    // Set when PrintHeaderFooter changed the layout (the editor window reads and clears it).
    bool LayoutChanged = false;
    int32_t LastZoom = 100, LastPageWidth = 0, LastPageHeight = 0;
    fw::TRect PageRect;

    // Prints the pages first..last (1-based; all pages: 1 and 16777215) in the normal or the
    // 1/1440-inch layout mode.
    void PrintPages(int32_t first, int32_t last);
    void PrintPages1440(int32_t first, int32_t last);
    void PreparePageRanges(int32_t first, int32_t last);
    void BeginPrint(int32_t firstPage);
    void EndPrint();
    void ReadPhysicalOffsets();
    // One page (index from 0) on the printer; false when the page does not exist or the text
    // ended on it.
    bool PrintPageOnPrinter(int32_t page);
    // One page onto a canvas in 1/1440 mode; flags: 0x1 whole page with margins, 0x2 dotted
    // frame round the text area, 0x4 fit width, 0x8 fit height, 0x10 no selection, 0x20 gap,
    // 0x40 fire PrintHeader/PrintFooter.
    bool RenderPage(fw::TCanvas* canvas, const fw::TRect& rect, int32_t page, uint32_t flags, int32_t zoom);

    // Shared by all engines: open jobs and whether a page has been printed in this job.
    static int PrintNesting();
    static bool PageStarted();

    // What one page print did.
    enum class TPageResult : uint8_t { prMissing, prPrinted, prPrintedLast };

private:
    // The pages of the range table, in table order, filtered by PageSides; print(p) answers
    // what happened to page p (1-based). A missing page or the last page of the text ends the
    // entry it belongs to, and the loop goes on with the next entry; an aborted job ends all.
    void RunPageLoop(const std::function<TPageResult(int32_t)>& print);
    // Where a page goes: the text-area origin in the engine's window units (normal and, for
    // mirrored even pages, by the right margin), the text area in layout units, and what the
    // header and footer events report.
    struct TPageGeometry {
        int32_t OriginX = 0, MirrorOriginX = 0, OriginY = 0, TextW = 0, TextH = 0;
        int32_t EventX = 0, EventMirrorX = 0, EventW = 0, HeaderH = 0, FooterY = 0, FooterH = 0;
        bool Events = true;
    };
    TPageGeometry NormalGeometry() const;
    // Draws page p (from 0) on canvas; onPrinter: a new printer page first when one was
    // printed before, and the page-started flag afterwards.
    TPageResult PrintPageEx(int32_t page, const TPageGeometry& g, fw::TCanvas& canvas, bool onPrinter);
    // Draws one page's header or footer text (kind 1 header, 0 footer) and answers its height.
    bool HeaderFooterPrinted(int kind, int pageNumber, bool lastPage);
    static bool& PageStartedFlag();
    int32_t savedCopies_ = 1;
    int32_t pageCount_ = 0;
};

}  // namespace richtext
