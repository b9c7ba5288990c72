#pragma once
// TRtRTFTextPaint: the paint engine, third layer of the text engine. It binds a document to a
// framework canvas (the editor's back buffer, a printer page or a bitmap), keeps the device
// resolution, the zoom and the 1/1440-inch layout mode, measures characters with real fonts
// through a metrics cache, wraps paragraphs into display lines and paints them with
// everything around them (margins, page gaps, borders, bands and embedded objects).
//
// The engine is split by concern: paint_metrics.cpp (device, zoom, colours, font metrics),
// line_layout.cpp (measuring, word wrap, reformatting), paint_lines.cpp (the paint entry
// points and the text runs of a line), paint_frames.cpp (margins, gaps, frames, borders,
// header and footer in the gap, embedded objects). It reaches the screen and the printer only
// through fw::TCanvas and includes no widget.
#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "framework/graphics/geometry.h"
#include "richtext/document/text_io.h"

namespace fw {
class TCanvas;
class TBitmap;
}  // namespace fw

namespace richtext {

class TRtObject;
class TRtRTFTextPaint;
class TRtCustomRtfEditClass;

// Widths of the 256 codes, line height, base and charset of one (font, size, style), and the
// face the font number named when they were measured.
struct TRtFontMetrics {
    std::array<int32_t, 256> Widths{};
    int32_t Height = 16, Base = 13, Charset = 0;
    std::string Face;
};

// The engine's cache of measured fonts. A lookup is one hash probe; when the cache is full the
// entry filled longest ago is replaced. Fill stamps come from a 64-bit counter, so two entries
// never share one and the counter does not wrap.
class TRtMetricsCache {
public:
    explicit TRtMetricsCache(int capacity = 50) : capacity_(capacity < 1 ? 1 : capacity) {}
    // The key of an attribute: font, size and the style bits that change glyph metrics.
    static uint64_t KeyOf(const TAttr& a);
    // The entry of key, or nullptr.
    TRtFontMetrics* Find(uint64_t key);
    // A slot for key (a free one, or the one filled longest ago), stamped as filled now.
    TRtFontMetrics* Fill(uint64_t key);
    void Clear();
    int Count() const { return static_cast<int>(entries_.size()); }
    int Capacity() const { return capacity_; }
    void SetCapacity(int capacity);
    // Fill stamp of a key's entry (0 when absent); for tests of the replacement order.
    uint64_t StampOf(uint64_t key) const;

private:
    struct Entry {
        uint64_t Key = 0, Stamp = 0;
        TRtFontMetrics M;
    };
    int capacity_;
    uint64_t counter_ = 0;
    std::vector<Entry> entries_;
    std::unordered_map<uint64_t, int> index_;
};

// What the line painter knows about the line it paints.
struct TLinePaintRec {
    TRtRect Text;                 // x of the text start, top, x of the text end, bottom
    int32_t AlignOffset = 0;
    bool GreyText = false;
    int32_t BaseLineY = 0;
    TRtRect LeftIndent, RightIndent, LeftMargin, RightMargin, SpaceAbove, SpaceBelow, LeftFrame, RightFrame,
        GapTop, GapBottom, SpecialArea;
    uint16_t Valid = 0;
    int32_t GapLineStyle = 0;     // 0 none, 1 dotted, 2 dashed, 3 solid
    uint32_t ShadingColor = 0;
    bool WholeLine = false, SelInLine = false, SelPastEnd = false;
    int32_t SelStart = 0, SelEnd = 0;
    std::string NumberingText;
    int32_t BulletFont = -1;
    bool FirstRowOnPage = false, LastRowOnPage = false;
    bool TempAttrs = false;
};
// A 64-bit result brought back into the 32-bit range.
inline int32_t Clamp32(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// Validity bits of the rectangles of a TLinePaintRec.
enum : uint16_t {
    lprLeftMargin = 0x8, lprRightMargin = 0x10, lprSpaceAbove = 0x20, lprSpaceBelow = 0x40, lprLeftFrame = 0x80,
    lprRightFrame = 0x100, lprGapTop = 0x200, lprGapBottom = 0x400, lprShading = 0x800, lprSpecialText = 0x2000
};

// One entry of the object-rectangle cache: where an object was painted in this pass.
struct TRtObjectRectEntry {
    TTextObj* TextObj = nullptr;
    int32_t Y = 0, X = 0, Width = 0, Height = 0;
};

// Print options the printing layer sets on the engine.
enum : uint32_t { rtIgnoreBorders = 0x1, rtIgnoreShading = 0x2, rtIgnoreText = 0x4, rtIgnoreGraphics = 0x8 };

class TRtRTFTextPaint : public TRtRTFTextIo {
public:
    TRtRTFTextPaint();
    ~TRtRTFTextPaint() override;

    static constexpr const char* Version = "3.0.3";

    // ---- device, zoom and colours (paint_metrics.cpp) ----
    fw::TCanvas* Canvas() const { return canvas_; }
    void SetCanvas(fw::TCanvas* canvas);
    void InitCanvasMetrics();
    void UpdateResolution();
    void SetResolution(int32_t x, int32_t y);
    void SetLayoutMapMode(bool force) override;
    void SetLayoutMapModeOn(fw::TCanvas& canvas);
    void SetTextMapMode(fw::TCanvas& canvas);
    bool IsRm1440() const { return ScreenResMode == TRtScreenResMode::rm1440; }
    int32_t Zooming() const { return ZoomPercent; }
    void SetZooming(int32_t percent);
    int32_t Resizing = 100;
    int32_t WindowExtent = 1440;
    int32_t ZoomedScreenRes = 96;
    uint32_t BackgroundColor() const;
    // Objects that paint their own background fill with the colour the text is painted on.
    int32_t DocumentColor() const override { return static_cast<int32_t>(BackgroundColor()); }
    uint32_t PaletteColor(int index) const;
    // Font metrics of an attribute, through the cache; the current metrics afterwards.
    virtual void MeasureAttr(const TAttr& attr);
    const TRtFontMetrics& Current() const { return *current_; }
    // Sets the canvas font, brush and pen for an attribute (nil: the writing attribute).
    void SelectAttrFont(TAttr* attr, const TParagraph* par);
    void UpdatePageArea(int reformat) override;
    void UpdateClipMargins();
    void Clear() override;
    TRtMetricsCache& MetricsCache() { return cache_; }

    // ---- line layout (line_layout.cpp: measuring and reformatting; line_wrap.cpp: word wrap) ----
    void MeasureParagraph(TParagraph* par);
    int WrapParagraph(TParagraph* par, bool compare);
    // What an edit tells the layout about the paragraph it changed: since the paragraph was
    // last wrapped, its characters changed only in Chunk, from character From of it on, and
    // every other chunk is still the display line that wrap made. With it, measuring reads
    // that chunk only and wrapping starts at the first line whose end the change can move
    // and stops where the new lines meet the old ones again, so a key costs a few lines of
    // a long paragraph. The editing layer sets it around the layout of its own change; the
    // wrap of the paragraph uses it up. Ignored where it cannot be trusted (WrapHintFits).
    struct TWrapHint {
        TParagraph* Par = nullptr;
        TLine* Chunk = nullptr;
        int From = 0;
    };
    TWrapHint WrapHint;
    int RewrapParagraph(TParagraph* par) { return WrapParagraph(par, true); }
    void Changed(int mode) override;
    // What a change sets up before it lays out: the writing font measured, a current paragraph,
    // the page area's width and the tab order. False when no layout may run now (suspended, or
    // inside a layout).
    bool PrepareLayout();
    using TRtRTFTextIo::Reformat;
    int32_t Reformat(TParagraph* from) override;
    void ReformatAll();
    void ReformatText() { ReformatAll(); }
    void ReformatAllLayers();
    void ReformatChanged(bool remeasure);
    // Runs read (which loads a document) with the layout held, then sets up what the change
    // after reading would besides the layout (page area, tab order); the caller lays the text
    // out once afterwards (load_layout.cpp).
    void ReadWithoutLayout(const std::function<void()>& read);
    // Reads a document from bytes in the format ("RTF", "HTML", "ANSI", ...) and lays it out
    // once, as the load sites need it.
    void LoadLaidOut(const std::string& bytes, const std::string& format);
    void FormatHeaderFooters();
    int32_t FormatParagraphList(TParagraph* first);
    bool ReflowAroundObjects(TParagraph* par);
    // A key stacks the text at once down to a window below the window; what lies further down
    // is stacked when it is painted or read.
    int32_t LazyStackLimit() const override;
    void InsertString(TParagraph* par, TLine* chunk, const std::string& s, int countToReplace, int index) override;
    virtual int32_t NumberingIndent(TParagraph* par, TLine* line);
    // The cursor's empty numbered line keeps its number's room (set by Enter and Backspace on a
    // numbered paragraph, cleared by the next typed text), so the caret stands where the
    // item's text will.
    bool ShowEmptyNumber = false;
    int32_t LineTextWidth(const TLine* line);
    void MeasureFields(TParagraph* par, TLine* line);

    // ---- painting (paint_lines.cpp, paint_frames.cpp) ----
    // Lines were measured, wrapped or moved: the painter's index of where paragraphs reach is
    // filled again before the next paint.
    void LayoutMoved() { ++layoutStamp_; }
    virtual void PaintAll();
    void Repaint() override;
    // The ruler's indent line: a dotted vertical line across the window at a client x, shown
    // while an indent marker is dragged (the window is repainted with or without it).
    void ShowIndentLine(int32_t clientX, bool show);
    int32_t IndentLineX = 0;
    bool IndentLineShown = false;
    void PaintArea(int32_t x, int32_t y, int32_t height, int32_t width);
    void PaintRect(int32_t x, int32_t y, int32_t height, int32_t width);
    // The same, from paragraph start on (the lines of the paragraphs before it did not change).
    void PaintRectFrom(TParagraph* start, int32_t x, int32_t y, int32_t height, int32_t width);
    void PaintLine(TParagraph* par, TLine* line);
    void SetLineRects(TLinePaintRec& rec, int32_t xOffset, TLine* line, TParagraph* par, int32_t topY);
    void PaintLineContents(TParagraph* par, TLine* line, TLinePaintRec& rec);
    bool PaintBackground(fw::TCanvas* canvas, const TRtRect& rect, int x, int y) override;
    void PaintControlObjects();
    void PaintHeaderFooterInGap(int kind, TLinePaintRec& rec, TLine* line, TParagraph* par);
    void PaintPositionedObjects();
    void PaintObject(const TRtRect& rect, int32_t width, TTextObj* obj, int32_t height);
    bool GetObjectScreenRect(TRtObjectBase* object) override;
    bool GetObjectLayoutRect(TRtObjectBase* object) override;
    void UpdateObjectDisplay(TRtObjectBase* object) override;
    const std::vector<TRtObjectRectEntry>& ObjectRects() const { return objectRects_; }
    // The base line of a run: raised by a third of the run's base for superscript, lowered by a
    // fifth for subscript, when the run's base is smaller than the line's.
    static int32_t RunBaseLine(int32_t baseLineY, int32_t runBase, int32_t lineBase, bool super, bool sub);
    // The text of the gap below a page (page counts from 0).
    std::string PageGapText(int page);

    // ---- state ----
    bool WYSIWYG = false;
    bool WordWrap = false;
    bool ReadyToPaint = false;
    bool HideSelection = false;
    bool LazyLayout = false, NoReformat = false, Deferred = false, ReformatPending = false;
    bool KeepLineBreaks = false, KeepTextObjects = false, KeepDeviceMapping = false;
    bool SuppressCaret = false;
    int32_t ScreenPixelsPerInch = 96;
    uint32_t Color = 0x80000005, DeskColor = 0x80000010, HighlightColor = 0x8000000D,
             HighlightTextColor = 0x8000000E;
    int32_t DefaultBorderWidth = 15;  // twips
    int32_t BandFontSize = 11;
    int32_t XOffset = 0;              // the editor's page offset in the window (pixels)
    int32_t HorzScroll = 0;           // horizontal scroll offset (<= 0, layout units)
    int32_t OriginX = 0, OriginY = 0; // text-area origin in the window (pixels)
    int32_t WindowWidth = 0, WindowHeight = 0;  // client size in pixels
    int32_t LeftOffset = 0, RightOffset = 0;    // page-area offsets (pixels)
    int32_t TextWidthLayout = 0, TextWidthScreen = 0;
    TRtRect PageAreaMargins, PageAreaMarginsLayout;
    bool HasPageAreaMargins = false;
    int32_t FormattedTextHeight = 0, FormattedTextHeightPixels = 0;
    uint32_t PrintOptions = 0;
    int32_t PrintXOffset = 0;
    int32_t PrintFirstPar = -1, PrintLastPar = -1;
    int32_t MinTextHeight = 0;
    bool BackgroundScrolling = true;
    int32_t DefaultCharHeight = 0;
    // Run flags SelectAttrFont leaves for the painters.
    bool RunUnderline = false, RunDoubleUnderline = false, RunSub = false, RunSuper = false,
         RunMisspelled = false, RunBackgroundFromDisplay = false;
    int32_t RunFontPixels = 0;
    int32_t LastPaintedBottom = 0;
    bool HasClip = false;
    TRtRect ClipRectangle;

    // ---- caret, scrolling and positions (caret_positions.cpp, caret_scroll.cpp); selection by
    // offsets, attribute changes and table columns (selection_attrs.cpp) ----
    bool FindLineAt(TParagraph*& par, TLine*& line, int32_t x, int32_t y);
    int32_t XOfOffset(TParagraph* par, TLine* line, int offset);
    int32_t ScreenXOfOffset(TParagraph* par, TLine* line, int offset);
    int OffsetAtX(TParagraph* par, TLine* line, int32_t x);
    int OffsetBeforeX(TParagraph* par, TLine* line, int32_t x);
    int32_t LineFreeSpace(TParagraph* par, TLine* line);
    void UpdateCaretMetrics();
    void UpdateCaret();
    void ShowCursor();
    void SkipZeroWidth();
    virtual void MoveCursorToPoint(int32_t x, int32_t y, bool extend, bool scrollIntoView);
    void ScrollDown(int32_t pixels);
    void ScrollUp(int32_t pixels);
    void ScrollRight(int32_t pixels);
    void ScrollLeft(int32_t pixels);
    void VScroll(int command, int32_t value);
    void HScroll(int command, int32_t value);
    void RequestUpdate(uint32_t bits);
    void NotifySelection() { RequestUpdate(4); }
    // The editor reads and clears the pending bits when it handles the update message.
    uint32_t TakeUpdateBits();
    bool GetSelectionRange(int32_t& start, int32_t& length);
    void SetSelStart(int32_t offset);
    void SetSelLength(int32_t length);
    void SelectOffsets(int32_t start, int32_t length);
    void SetAttr(const TAttr& attr, uint32_t mask) override;
    virtual void SetCharAttr(TLine* line, int index, const TAttr& attr, uint32_t mask);
    using TRtRTFTextIo::SetCharAttr;
    void ChangeStyle(WrtStyle bits, bool set);
    void SelectObjectChar(int id) override;
    int32_t ResizeTableColumn(TParagraph* cell, int32_t newWidth, bool columnMode);
    // Moves the border after a cell so that it gets newWidth pixels; the units moved, 0 when refused.
    int ShiftCellBorder(TParagraph* cell, int32_t newWidth);
    void MarkTableColumn(TParagraph* par);
    void MarkTableRows(TParagraph* cell, int rows);
    // Seams of the edit-box modes and the as-you-type spelling marks, which fill them: the box
    // check answers true when the text overflowed the box.
    virtual bool CheckEditBox();
    virtual void CheckCursorParagraphSpelling();
    // ---- edit-box modes and as-you-type spelling marks (edit_box.cpp, edit_spelling.cpp) ----
    void UpdateEditBoxMode();
    // Answers whether a misspelled mark of the paragraph changed. With from and to (chunks of
    // the paragraph, from not after to) only the words that have a character in those chunks
    // are looked at: the words a rewrap of those lines may have changed.
    bool CheckParagraphSpelling(TParagraph* par, bool atCursor, TLine* from = nullptr, TLine* to = nullptr);
    // Sender, word, var res (bit 0 keep the marks, 1 misspelled, 2 hyphens given), var the eight
    // 1-based hyphen positions.
    std::function<void(TRtCustomRtfEditClass*, const std::string&, int&, uint8_t*)> OnSpellCheckWord;
    bool CheckHyperlinks = false;
    bool CursorWordPending = false, CheckLater = false, CheckingLocked = false;
    bool EditBoxActive = false, EditBoxCheckPending = false, EditBoxCheckSuppressed = false, TextPulled = false,
         EditBoxRestoring = false, EditBoxOverflow = false, EditBoxChecking = false;
    // The text as it was after the last check that fitted: what a refused edit goes back to.
    std::unique_ptr<TRtRTFTextIo> OverflowEngine;
    int32_t OverflowCursor = 0;
    TAttr OverflowWritingAttr;
    void TakeEditBoxCopy();
    // The editor window that owns the engine (nil for a bare engine); its edit-box modes and
    // events are read through it.
    TRtCustomRtfEditClass* Editor = nullptr;
    bool ReadOnly = false;
    // caret (layout units) and the positions last reported to OnXPosChanged / OnYPosChanged
    int32_t CaretHeight = 0, CaretWidth = 1;
    int32_t ReportedCaretX = INT32_MIN, ReportedCaretY = INT32_MIN;
    bool Dragging = false, Scrolling = false, PointerMoved = false;
    // the selection was made backwards (its end lies before its start)
    bool SelReversed = false;
    // the paragraph the last style change reported; set while table columns are resized
    TParagraph* StyleParagraph = nullptr;
    bool TableChanging = false;
    // The core's caret options: a caret one pixel wide, and the cursor may stand before characters
    // of zero width.
    bool FixedCaret = true, AllowZeroWidth = false;
    uint32_t PendingUpdateBits = 0;
    bool UpdateWithoutWindow = false;
    int32_t PendingSelStart = 0, PendingSelLength = 0;
    bool HasPendingSelStart = false, HasPendingSelLength = false;
    // Posts the update message (WM_USER + 5) to the editor window; false when there is none.
    std::function<bool(TRtRTFTextPaint*)> OnPostUpdate;
    std::function<void(TRtRTFTextPaint*)> OnXPosChanged, OnYPosChanged;
    // Moves pixels of the window (ScrollDC over the client rectangle, clipped to the page area) and
    // answers the exposed strip in window pixels; unassigned, every scroll repaints the window.
    std::function<bool(TRtRTFTextPaint*, int32_t dx, int32_t dy, fw::TRect& exposed)> OnScrollPixels;
    // Device technology of the canvas (DT_RASDISPLAY 1, DT_RASPRINTER 2, DT_METAFILE 5): set
    // from the canvas by SetCanvas; the printing layer says when it paints a printer.
    // Double-byte characters (the editor's DBCSMode): enabled, never under an ANSI font,
    // widths of a pair measured together, no line break at a blank.
    bool DBCSEnabled = false, DBCSOnlyNotANSIChar = false, DBCSCalcCharWidth = false, DBCSNoWordWrapAtSpace = false;
    // Whether a byte leads a double-byte character in the font of the current metrics.
    bool IsDBCSLeadByte(uint8_t byte) const;
    // The program's off-screen bitmap where a run over the background picture is composed
    // before it is copied onto the canvas (view option rtUseDoubleBuffer).
    static fw::TBitmap& RunBuffer();
    static constexpr int32_t DT_RASDISPLAY = 1, DT_RASPRINTER = 2, DT_METAFILE = 5;
    int32_t DeviceTechnology = DT_RASDISPLAY;

    // hooks of the owning editor
    std::function<void()> OnBeforePaint, OnAfterPaint, OnCaretMoved, OnHorzScrollBar;
    std::function<bool()> OnVertScrollBar;
    std::function<void(TRtRTFTextPaint*, TParagraph*)> OnParagraphChanged;
    std::function<void(TRtRTFTextPaint*)> OnChangeHook;
    // Text of the gap under page number page (counting from 1); the default is " " + number.
    std::function<void(TRtRTFTextPaint*, int page, std::string& text)> OnGetPageGapText;

private:
    // metrics adapter for the document-side layout
    class Metrics;
    friend class Metrics;
    int32_t Conv(int32_t twips, bool horizontal) const;
    int32_t LayoutPixel() const { return std::max(1, ScreenToLayout(1)); }
    int32_t HalfGap() const;
    // A background picture is set and this pass paints it.
    bool PictureShows() const;
    bool SelectRunBrush(const TAttr* attr, bool noShading, const TLinePaintRec& rec, int runIndex, int lineLen,
                        uint32_t& options);
    // index: the line offset the area stands for (INT_MIN: an area only a wholly selected line highlights)
    void FillRunRect(const TRtRect& r, bool noShading, const TLinePaintRec& rec, int index = INT32_MIN, int lineLen = 0);
    void TextInRect(const TRtRect& r, const std::string& text, const TLinePaintRec& rec);
    void PaintFrames(TParagraph* par, TLine* line, TLinePaintRec& rec);
    void PaintBorders(TParagraph* par, TLine* line, TLinePaintRec& rec);
    void ComputeSelection(TParagraph* par, TLine* line, TLinePaintRec& rec);
    void PlaceholderFrame(const TRtRect& r, const TTextObj* obj);
    void MeasureObjectChar(TParagraph* par, TLine* line, int index, TAttr& a, bool header);
    void PrepareSelection();

    fw::TCanvas* canvas_ = nullptr;
    TRtMetricsCache cache_;
    TRtFontMetrics defaultMetrics_;
    const TRtFontMetrics* current_ = &defaultMetrics_;
    std::unique_ptr<Metrics> metricsAdapter_;
    bool measuring_ = false, layoutRunning_ = false, specialText_ = false;
    std::vector<TRtObjectRectEntry> objectRects_;
    TRtObjectRectEntry overflowRect_;
    std::vector<TTextObj*> paintedCellObjects_;
    int32_t lastLayoutWidth_ = -1, lastScreenWidth_ = -1;
    // absolute offsets of the ordered selection (-1: none) and of the line being painted
    int32_t selA_ = -1, selB_ = -1, lineAbs_ = -1;
    // objects whose painting raised: painted as placeholders from then on (never dropped)
    std::unordered_set<const TRtObjectBase*> failedObjects_;
    // stored line breaks, double-byte characters, the screen's back bitmap, the paint notice
    bool StoredLinesFit(TParagraph* par);
    // The word wrap's parts (line_wrap.cpp): whether WrapHint may be used for a paragraph (it
    // is dropped when not), the wrap from the hinted line on (false: wrap the whole paragraph).
    bool WrapHintFits(TParagraph* par);
    bool WrapFromHint(TParagraph* par, bool compare, int& change);
    class LineBreaker;
    friend class LineBreaker;
    void NotifyObjectsBeforePaint();

    // Where the painter starts. For each paragraph in order, the lowest point any line of it or
    // of a paragraph before it reaches (Top + twice its height + the gap below, the extent
    // the painter tests a line against), so the first paragraph with a line at or below a y
    // is a binary search instead of a walk from the top of the text. Filled when a paint needs
    // it and the layout or the chain changed since (layoutStamp_, ParagraphRecordChanges).
    struct ParReach {
        TParagraph* Par;
        int32_t Reach;
    };
    std::vector<ParReach> reachIndex_;
    uint64_t layoutStamp_ = 1, reachStamp_ = 0, reachRecords_ = 0;
    TParagraph* reachFirst_ = nullptr;
    TParagraph* FirstParagraphReaching(int32_t y);
    TParagraph* ParagraphReachingNearCursor(int32_t y);
};

}  // namespace richtext
