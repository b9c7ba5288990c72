#pragma once
// Reading and writing documents: the writer walk and the buffered reader that every format
// builds on (and which are the plain-text "ANSI" writer and reader themselves), and
// TRtRTFTextIo, the document layer that loads and saves through registered readers and
// writers, chooses the format by name, extension or content, and copies documents.
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "framework/core/streams.h"
#include "framework/graphics/bitmap.h"
#include "richtext/document/rt_framework.h"
#include "richtext/document/rtf_text.h"
#include "richtext/document/text_metrics.h"

namespace richtext {

class TRtRTFTextIo;
class TRtNumberingField;

// Layout flags of the engine, and the editor's layout modes made of them.
enum : uint8_t {
    rtlfPages = 0x01, rtlfShadedDesk = 0x02, rtlfLeftMargin = 0x04, rtlfRightMargin = 0x08, rtlfHeader = 0x10,
    rtlfFooter = 0x20, rtlfPageGap = 0x40, rtlfPageFrame = 0x80
};
enum : uint8_t { rtlayNormal = 0, rtlayPageGap = 0x40, rtlayLayout = 0x8F, rtlayFullLayout = 0xBF };
// Paint modes of the engine (PaintMode).
constexpr uint32_t rtpmOutput = 0x2;  // printer or metafile: no selection, no screen-only marks
constexpr uint32_t rtpmKeepHorzScroll = 0x4, rtpmNoZoom = 0x8, rtpmNoCursor = 0x10, rtpmNoScroll = 0x20,
                   rtpmTransparent = 0x40, rtpmSuspended = 0x400, rtpmNoHorzOffset = 0x800,
                   rtpmNoSelection = 0x1000, rtpmNoCull = 0x4000, rtpmWhiteBackground = 0x8000,
                   rtpmNoFillRest = 0x10000, rtpmNoBackgroundImage = 0x1000000;
// Paint mode in which indents and cell geometry are ignored.
constexpr uint32_t rtpmNoIndents = 0x800000;
enum class TRtPrintHeaderFooter : uint8_t { rtrNever, rtrOnAllPages, rtrNotOnFirstPage, rtrOnlyOnFirstPage };
// Sender, page number, var page height, top and bottom margin (twips).
using TMeasurePageEvent = std::function<void(TRtRTFTextIo*, int pageNr, int32_t& pageH, int32_t& margT, int32_t& margB)>;

// Two characters of one written run: same font, size, colours and style (spelling marks aside).
bool SameRunAttr(const TAttr& a, const TAttr& b);

class TRtTextWriter : public TRtCustomTextWriter {
public:
    std::string ClassName() const override { return "TRtTextWriter"; }
    void WriteNumber(std::string& out, int32_t value) override;
    void WriteHexByte(std::string& out, uint8_t b) override;
    int WriteHexBlock(const void* data, int count) override;
    int Init() override;
    int WriteHeader(fw::TStream* stream) override;
    int WriteBody(fw::TStream* stream) override;
    int WriteFooter(fw::TStream* stream) override;
    std::string EscapeString(const std::string& text) override;

    virtual int WriteAttr() { return 0; }
    virtual int WriteUnusedHook() { return 0; }
    virtual int WriteChars(int count);
    virtual int WriteLineText(int from, int to);
    virtual int WriteLineEnd();
    virtual int WriteParagraphEnd();
    virtual int WriteLineStart() { return 0; }
    virtual int WriteParagraphStart() { return 0; }
    virtual int WriteObject(int id) { (void)id; return 0; }
    virtual bool WriteParagraphObjects(int parNumber);
    virtual int WriteFootnote(int id) { (void)id; return 0; }

    // Writes bytes to the output stream; 5 when the stream took fewer.
    int Out(const std::string& s);

    // inputs from the I/O layer
    fw::TStream* Stream = nullptr;
    TRtRTFTextIo* Document = nullptr;
    TParagraph* StartPar = nullptr;
    TLine* StartLine = nullptr;
    int StartPos = 0;
    TParagraph* EndPar = nullptr;
    TLine* EndLine = nullptr;
    int EndPos = 0;
    bool NoTrailingNul = false;
    bool SkipHidden = false;
    bool WantsStatistics = false;
    bool EmptyText = false;
    bool OmitProtection = false;
    bool OmitInsertPoints = false;
    bool OmitAutomatic = false;
    bool SelectionInOneCell = false;
    bool CopyObjectsAsRTF = false;
    int WriteBitmapMode = 0;
    std::string BasePath;
    uint8_t MostFont = 0, MostSize = 10;
    // walk state
    TParagraph* CurPar = nullptr;
    TLine* CurLine = nullptr;
    TParagraph* PrevPar = nullptr;
    TLine* PrevLine = nullptr;
    int CharPos = 0;          // index of the character cursor in the current chunk
    const TAttr* AttrPtr = nullptr;  // attribute cursor (nil without attribute array)
    TAttr RunAttr;
    int64_t WrittenCount = 0, TotalCount = 0;
    int Consumed = 0;         // characters a WriteAttr wrote itself
    int ParIndex = 0;         // number of the current paragraph in its chain
    bool ObjectWritten = false;
    uint8_t Result = 0;
};

class TRtTextReader : public TRtCustomTextReader {
public:
    TRtTextReader();
    std::string ClassName() const override { return "TRtTextReader"; }
    int ReadSpecialChar(int c) override { return PutChar(c); }
    int ReadChar(int c) override;
    int PutChar(int c) override;
    void AttachStream(fw::TStream* stream) override;
    int Parse(fw::TStream* stream, TParagraph*& firstParagraph) override;

    int ReadByte();
    void UnreadByte();
    int64_t ReadPosition() const;
    void SyncPosition();
    static int HexByteAt(const char* text);
    // Checks the arguments, attaches the stream and takes (or makes) the paragraph to fill;
    // answers the progress step for the input's size.
    int BeginParse(fw::TStream* stream, TParagraph*& firstParagraph);
    // Hands every byte up to the end or a NUL to readOne (false stops), reporting progress
    // every step bytes; then ends the progress (also when readOne raises: result 3).
    void ReadAll(int step, const std::function<bool(int)>& readOne);
    // Ends the current paragraph and starts a new one with the template's formatting.
    virtual void NewParagraph();
    // Points the cursors at a paragraph's last chunk.
    void SetChunk(TParagraph* par, TLine* chunk);

    fw::TStream* Input = nullptr;
    uint8_t Buffer[1024];
    int BufCount = 0, BufIndex = 0;
    int64_t BufStart = 0;
    char EscapeChar = '\\';
    TParagraph* CurPar = nullptr;
    TLine* CurLine = nullptr;
    int64_t TotalCount = 0;
    int ChunkCapacity = 60;
    int64_t FormatState[16] = {};
    bool OwnsStreamForRead = false;
};

class TRtRTFTextIo : public TRtRTFText {
public:
    TRtRTFTextIo();
    ~TRtRTFTextIo() override;

    std::string TextLoadFormat = "AUTO";
    std::string TextSaveFormat = "AUTO";
    TRtCustomTextReader* AssignedReader = nullptr;
    TRtCustomTextWriter* AssignedWriter = nullptr;
    bool IgnoreAssignedIO = false;
    std::string HTMLFilePath;
    int HTMLStoreComment = 0;
    // The page background: loaded from a page's BODY BACKGROUND or an RTF background picture
    // when BackgroundLoadFromFile is on, and written back as the BODY's background with its
    // file name, and into RTF as the picture itself when BackgroundSaveToFile is on.
    bool BackgroundLoadFromFile = false;
    bool BackgroundSaveToFile = false;
    std::string BackgroundFileName;
    std::unique_ptr<fw::TBitmap> Background;
    bool HasBackgroundPicture() const override { return Background && !Background->Empty(); }
    // Tiles the background picture over rect; the tiles are aligned so that the picture
    // continues across rectangles painted at different places ((y + yOrigin) mod tile height).
    bool PaintBackground(fw::TCanvas* canvas, const TRtRect& rect, int yOrigin, int xOrigin) override;
    int WriteBitmapMode = 0;
    bool DontCopyProtectedAttribute = false, SelectionInOneCell = false;
    std::string CurrentFileExt;
    bool SavingToFile = false;
    std::string SaveFileName;
    std::string LastLoadFolder;
    uint8_t LastIOResult = 0;
    uint8_t InsertMark = 0;
    bool ClipboardInsert = false;
    bool PasteIntoCell = false;
    bool KeepCursorAfterLoad = false;
    bool InsertOnLoad = false;
    bool Copying = false;
    bool FormattedText = false;  // word-wrap information was read
    std::function<void(TRtRTFTextIo*, bool& accept, TParagraph* first)> BeforePasteHandler;
    std::function<void(TRtRTFTextIo*)> OnAfterLoad;
    // Asked by the HTML reader for the picture of a file name; a bitmap left null means none.
    std::function<void(TRtRTFTextIo*, const std::string& fileName, std::unique_ptr<fw::TBitmap>& bitmap)>
        OnHTMLBitmapRequest;
    // Selection (set by the editing layer); nil ends mean no selection.
    TParagraph* SelStartPar = nullptr;
    TLine* SelStartLine = nullptr;
    int SelStartPos = 0;
    TParagraph* SelEndPar = nullptr;
    TLine* SelEndLine = nullptr;
    int SelEndPos = 0;
    std::unique_ptr<TRtNumberingField> NumberingField;
    const TRtNumberStyleRec* CurrentNumberStyle = nullptr;

    // character stream pair
    bool GetNextChar(TAttr& attr, uint8_t& ch, TParagraph& props) override;
    void AddChar(const TAttr& attr, uint8_t ch, const TParagraph& props) override;
    std::string GetNumberingText(TParagraph* par) override;
    void Clear() override;
    void DropSelection() override;

    // loading and saving
    virtual void LoadFromStream(fw::TStream& stream);
    virtual void SaveToStream(fw::TStream& stream);
    virtual void SaveSelectionToStream(fw::TStream& stream);
    void SaveRangeToStream(const std::string& format, TParagraph* sPar, TParagraph* ePar, TLine* sLine,
                           TLine* eLine, int sPos, int ePos, fw::TStream& stream);
    virtual void LoadFromFile(const std::string& fileName);
    virtual void SaveToFile(const std::string& fileName);
    virtual uint8_t ReadFromStream(fw::TStream& stream, TRtCustomTextReader* reader);
    virtual uint8_t WriteText(fw::TStream& stream, TRtCustomTextWriter* writer);
    virtual uint8_t WriteSelection(fw::TStream& stream, TRtCustomTextWriter* writer);
    // The form property "Data": RTF followed by four zero bytes (empty documents store nothing).
    bool HasStoredData() const { return !IsEmpty(); }
    virtual void WriteRTF(fw::TStream& stream);
    virtual void LoadRTFFromStream(fw::TStream& stream);
    void Assign(const TRtRTFTextIo& source);
    // Header and footer texts as separate documents. A kind of -1 names the body; otherwise
    // kind (1 header, 0 footer) and range (0 all, 1 odd, 2 even, 3 first page) name the text.
    void CopyRangeTo(int kind, int range, TRtRTFTextIo& target) const;
    void MergeFrom(int kind, int range, const TRtRTFTextIo* source);
    void SaveParagraphsToStream(int kind, int range, fw::TStream& stream) const;
    void InsertStreamAt(int kind, int range, fw::TStream& stream);
    void AppendParagraphsFrom(const TRtRTFTextIo* source, TParagraph* first, TLine* onlyChunk);
    virtual void Reformat() { RenumberParagraphs(); }

    // ---- document-side layout (text_layout.cpp) ----
    // Lays out from a paragraph (nil: the whole text); returns the bottom of the laid-out text.
    virtual int32_t Reformat(TParagraph* from);
    // The stacking of chunks into a column and pages, one paragraph at a time.
    struct TStackState;
    // Restacks the text below OnlyParagraphChanged from where the last pass left it, down to
    // LazyStackLimit, leaving the rest for later; false where the whole text must be stacked
    // again. bottom is the laid-out text's bottom.
    bool RestackAfterKey(TParagraph* changed, int32_t& bottom);
    // How far down (layout units) a key stacks the text at once; the paint layer answers a
    // little below its window, this layer everything.
    virtual int32_t LazyStackLimit() const { return INT32_MAX; }
    // Stacks what a key left for later: all of it, down to where the last paragraph stacked
    // starts below y, or down to a paragraph. Every reader of chunk positions, page marks,
    // page numbers or paragraph numbers below the window calls one of these first.
    void SettleLayout() const override;
    void SettleLayoutTo(int32_t y) const;
    void SettleLayoutThrough(const TParagraph* par) const override;
    int32_t LayoutPageCount() const override;
    // Whether a key left part of the text unstacked.
    bool LayoutUnsettled() const { return tail_ != nullptr; }
    // A paragraph marked as the first one a key left unstacked is being freed.
    void FrontierFreed(const TParagraph* par);
    bool MeasureChunk(TParagraph* par, TLine* chunk);
    // A chunk's height and base before spacing and borders; true when an empty paragraph mark
    // was measured.
    bool NaturalChunkHeight(TParagraph* par, TLine* chunk, int32_t& height, int32_t& base);
    // The height that line spacing adds to a chunk (0 where it shrinks the line or a stored
    // line height replaces it): a line that fits the page without it stays on the page.
    int32_t SpacingAdded(TParagraph* par, TLine* chunk);
    static bool HeightFromCharacters(const TLine* chunk);
    int32_t LineSpacing(TParagraph* par, int32_t& height, int32_t& base);
    void ComputeTabsAndJustify(TParagraph* par);
    int32_t NextTabStop(TParagraph* par, TLine* chunk, int index, int32_t x);
    int32_t LeftIndentPixels(const TParagraph* par, const TLine* chunk) const;
    int32_t RightIndentPixels(const TParagraph* par) const;
    int32_t ParagraphLeft(const TParagraph* par, bool noInset) const;
    int32_t ParagraphRight(const TParagraph* par, bool noInset) const;
    void CellExtent(const TParagraph* par, int32_t& x, int32_t& width) const;
    int32_t ObjectIndent(const TParagraph* par, const TLine* chunk);
    bool WrapAroundObjects(const TParagraph* par, int32_t y, int32_t height, int32_t& leftIndent, int32_t& rightLimit);
    int32_t ParagraphTop(int32_t number) const;
    int32_t FirstTabPosition(const TParagraph* par) const;
    int32_t FormattedHeight() const;
    uint32_t ShadedColor(int colorIndex, int percent) const;
    int FindPageStart(int page, TParagraph*& par, TLine*& chunk) const;
    int CursorPage() const;
    // Width, height and base of each character of a paragraph from the metrics.
    void MeasureParagraphChars(TParagraph* par);
    // Metrics the layout measures with (not owned); the fixed default when nil.
    TRtLayoutMetrics* LayoutMetrics = nullptr;
    uint8_t LayoutFlags = 0;
    uint32_t PaintMode = 0;
    int32_t TextLeft = 0, PageOffset = 0;      // layout units
    // Width of the text area in twips as the paint engine sets it (the window's width when it
    // wraps at the window); 0 means the page's width between its margins.
    int32_t TextWidthTwips = 0;
    int32_t TextAreaTwips() const;
    int32_t EmptyCellLineHeight = 16;
    int32_t BandMarkerHeight = 283, CellInset = 25;  // twips
    bool StoredLineHeights = false, LayoutLock = false, FirstPassOnly = false, KeepPageMarks = false;
    // Set by an edit that changed this one paragraph's characters and nothing else since the
    // last layout (typing a character): the whole text is stacked again, but the lines of the
    // other paragraphs (except its neighbours, whose borders may join it, table cells, whose
    // height the row sets, and paragraphs marked changed) keep the heights they were measured
    // with, which measuring them again would give anyway.
    TParagraph* OnlyParagraphChanged = nullptr;
    // Set with OnlyParagraphChanged when the wrap just before measured every line of that
    // paragraph (a rewrap measures the lines it makes, and the lines it keeps are as it
    // measured them before): its lines keep those heights too.
    bool OnlyParagraphMeasured = false;
    // Characters the layout has read since the engine was made (measuring, wrapping, line
    // heights, spelling marks): what a key costs, for the tests that a key in a long paragraph
    // reads a few lines of it and not all of it.
    mutable uint64_t LayoutCharsRead = 0;
    int LastTabKind = 0;
    TRtPrintHeaderFooter PrintHeaderFooter = TRtPrintHeaderFooter::rtrOnAllPages;
    TMeasurePageEvent OnMeasurePage;

    // Positions: absolute offsets count every character and one place per paragraph end.
    int32_t CursorOffset() const;
    void PositionInfo(int32_t& absolute, int32_t& chunkNumber, int32_t& parNumber, int32_t& parOffset,
                      const TParagraph* par, const TLine* chunk, int offset) const;
    virtual void CursorInfo(int32_t& absolute, int32_t& chunkNumber, int32_t& parNumber, int32_t& parOffset);
    virtual void MoveCursorTo(int32_t absolute, int32_t chunkNumber, int32_t parNumber, int32_t parOffset);
    bool HasSelection() const;

    // ---- hooks the paint and input layers fill ----
    // Pixels reserved in front of a line for its bullet or number; this layer reserves none.
    virtual int32_t NumberingIndent(TParagraph* par, TLine* line) { (void)par; (void)line; return 0; }
    // Called before the metrics of an attribute are read, so that a layer with a font cache
    // selects the attribute's font; this layer measures through LayoutMetrics alone.
    virtual void MeasureAttr(const TAttr& attr) { (void)attr; }
    // Sets the selection's start point (extend false; no chunk drops the selection) or moves
    // its end point (extend true). This layer keeps only the two points; the input layer also
    // marks and repaints the selected chunks.
    virtual void SetCursor(TParagraph* par, TLine* chunk, int offset, bool extend, bool repaint);
    // Deletes the selected range (or clears the marked cells) with undo; false when there is
    // no selection or a protected character stops it (the cursor then stands on it).
    bool DeleteSelectedText() override;
    bool NoBlockMarking = false;
    bool DeletingSelection = false;
    // Clears a block of marked cells (the editor's ClearMarked); the marked text is emptied
    // here when it is not set.
    std::function<void(TRtRTFTextIo*)> OnClearMarked;

    // Table cells and the rectangular block of marked cells.
    TParagraph* FirstCellOfPriorRow(TParagraph* cell) const;
    TParagraph* FirstCellOfNextRow(TParagraph* cell) const;
    TParagraph* CellOfRow(TParagraph* cell, int index) const;
    int CellIndexInRow(const TParagraph* cell) const;
    bool MoveToCellAboveBelow(bool up);
    bool MarkCellBlock(TParagraph* a, TParagraph* b);
    void UnmarkParagraphs();
    bool DeleteMarkedSelection();
    void ClearMarkedText();
    void SplitSelectedCells();
    void CombineSelectedCells();
    // Each argument: 0 unchanged, 1 on, 2 off.
    void SetCellBorders(int left, int top, int right, int bottom, int inner);
    int MarkedCount = 0;
    // Inserts after the cell's row an empty row of the same cells (widths, names, borders,
    // shading, alignment, tabs, protection and paragraph-mark attribute).
    void InsertRowCopy(TParagraph* cell);

    // ---- text objects and attributes (text_attr_objects.cpp) ----
    void SelectTextObject(TTextObj* object) override;
    // Applies a character-attribute change with a change mask; measures the character when one
    // is given (nil for none).
    void ApplyAttrChange(TLine* line, TAttr& attribute, const uint8_t* character, const TAttr& source, uint32_t mask);
    std::function<void(TRtRTFTextIo*, TTextObj*)> OnTextObjectSelect;
    int SelectedObjectId = 0;
    bool TypingIntoInsertPoint = false;  // the input layer types into an insert point

    // Format chosen for a stream's content: "RTF", "HTML" or "ANSI". The position is kept.
    static std::string DetectFormat(fw::TStream& stream);
    // Text convenience: the whole document in a format (tools and tests).
    std::string SaveToString(const std::string& format);
    void LoadFromString(const std::string& bytes, const std::string& format);

protected:
    TRtCustomTextWriter* CreateWriter(const std::string& className);
    TRtCustomTextReader* CreateReader(const std::string& className);
    std::string ChooseWriterClass(const std::string& format, bool useExtension);
    void SplitCell(TParagraph* p);
    // The selection in document order.
    struct TextRange {
        TParagraph* SPar;
        TLine* SLine;
        int SPos;
        TParagraph* EPar;
        TLine* ELine;
        int EPos;
    };
    bool SelectionProtected(const TextRange& r);
    void DeleteRangeOfSelection(const TextRange& r, int32_t sParNo, int32_t eParNo);
    void RemoveChunkChars(TLine* chunk, int from, int count);
    void EmptyChunk(TLine* chunk);
    void JoinChunkWithNext(TParagraph* par, TLine* chunk);
    void DeleteChunkOf(TParagraph* par, TLine* chunk);
    void CombineCell(TParagraph* p);
    uint8_t RunWriter(fw::TStream& stream, TRtCustomTextWriter* writer, bool selection, TParagraph* sPar,
                      TLine* sLine, int sPos, TParagraph* ePar, TLine* eLine, int ePos);
    int fontMap_[100];
    int tabMap_[64];
    const TRtRTFTextIo* copySource_ = nullptr;

private:
    // What a key left unstacked below the window (text_stack_tail.cpp).
    struct TStackTail;
    std::unique_ptr<TStackTail> TakeTail();
    void DropTail();
    void KeepTail(std::unique_ptr<TStackTail> tail);
    void StackTailParagraph(TStackTail& t);
    int32_t FinishTail(const TStackTail& t);
    int32_t StackedBottom();
    void StackTailWhile(const std::function<bool(const TStackTail&)>& more) const;
    std::unique_ptr<TStackTail> tail_;
    // Freeing paragraphs lost the tail: the next pass stacks the whole body.
    bool tailBroken_ = false;
    bool settling_ = false;
    // Where the body's text ends as last stacked whole (known after a whole pass).
    bool stackedBottomKnown_ = false;
    int32_t stackedBottom_ = 0;
};

}  // namespace richtext
