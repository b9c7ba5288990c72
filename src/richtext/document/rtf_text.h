#pragma once
// TRtRTFText: the in-memory rich-text document. It owns the paragraph chain of the body
// (paragraphs of line chunks with one attribute record per character), the page header with
// its font, colour and tab tables, the style, numbering, table-definition, insert-point,
// footnote and named-format lists, the header and footer texts, the text objects, the undo
// and progress stacks and the cursor. The layers above (I/O, layout, paint, input) derive
// from it and fill its virtual operations.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/set.h"
#include "richtext/document/rt_defs.h"
#include "richtext/document/rt_lists.h"
#include "richtext/document/text_header.h"

namespace fw {
class TCanvas;
}

namespace richtext {

class TRtObjectBase;
class TRtRTFText;

// Characters one line chunk holds at most (its 16-bit length and capacity bound it).
constexpr int kMaxChunkChars = 64000;

enum class TRtMemoryFormat : uint8_t { fmPlainText, fmRichText };
enum class TRtScreenResMode : uint8_t { rmNormal, rm1440 };

// Protection options (ProtectedProp).
enum class TRtProtectOption : uint8_t {
    ppParProtected, ppProtected, ppIsInsertpoint, ppAutomatic, ppHidden, ppIsInvisible, ppNoEditAfterProtection,
    ppInsertBetweenProtectedPar, ppDontCopyProtectedAttribute, ppDontUseAttrOfProtected, ppProtectSelectedTextToo
};
using TProtectProp = fw::TSet<TRtProtectOption, 11>;
using enum TRtProtectOption;

// Edit options (EditOptions, 16 bits), in their declared order: bit n is element n.
enum class TRtEditOption : uint8_t {
    rtTableResizing, rtTableOneCellResizing, rtTableColumnResizing, rtObjectMoving, rtObjectResizingWidth,
    rtObjectResizingHeight, rtObjectResizingKeepRatio, rtObjectSelecting, rtObjectDeletion,
    rtSpreadsheetCursorMovement, rtNoEditOutsideTable, rtActivateUndo, rtActivateUndoHotkey, rtAlwaysInsert,
    rtMoveCPOnPageUpDown
};
using TRtEditOptions = fw::TSet<TRtEditOption, 15>;
using enum TRtEditOption;
// The editor control's EditOptions on creation (stored by every form): integer value 23293.
inline constexpr TRtEditOptions rtDefaultEditOptions{
    rtTableResizing, rtTableColumnResizing, rtObjectMoving, rtObjectResizingWidth, rtObjectResizingHeight,
    rtObjectResizingKeepRatio, rtObjectSelecting, rtSpreadsheetCursorMovement, rtActivateUndo,
    rtActivateUndoHotkey, rtMoveCPOnPageUpDown};

// View options (ViewOptions, 16 bits), in their declared order.
enum class TRtViewOption : uint8_t {
    rtUseDoubleBuffer, rtGrayTables, rtShowGridlines, rtShowCR, rtShowSPC, rtShowTAB, rtHideObjectFrame,
    rtShowInvisibleText, rtShowPageNRinGap, rtDrawFineUnderlines, rtCenterLinesVertically, rtUseAbsoluteFontHeight
};
using TRtViewOptions = fw::TSet<TRtViewOption, 12>;
using enum TRtViewOption;

// Anchor record of an embedded object.
struct TTextObj {
    int32_t LayerValue = 0;
    char Text[61] = {};
    TRtObjectBase* Object = nullptr;
    uint8_t LayerByte1 = 0;
    int32_t Width = 0, Height = 0;  // twips
    uint8_t LayerByte2 = 0;
    int32_t X = -1000, Y = 0;
    int32_t PixelWidth = 0, PixelHeight = 0;
    bool Selected = false;
    uint16_t Id = 0;
    void* LayerPtr = nullptr;
    bool Placed = false;
    uint8_t Anchor = 0;  // 0 character, 1 paragraph, 2 page
    int32_t RelX = 0, RelY = 0;
    uint8_t Wrap = 0;
    int32_t Paragraph = 0;
    bool InUse = false;
    uint8_t Layer = 0;
    std::string GetText() const { return std::string(Text, strnlen(Text, 60)); }
    void SetText(const std::string& s) {
        std::memset(Text, 0, sizeof Text);
        std::memcpy(Text, s.data(), s.size() < 60 ? s.size() : 60);
    }
};
using PTTextObj = TTextObj*;

// A header or footer text: its own paragraph chain for a kind and page range.
class TRtSpecialTextProperty {
public:
    explicit TRtSpecialTextProperty(TRtRTFText* owner);
    ~TRtSpecialTextProperty();
    TRtSpecialTextProperty(const TRtSpecialTextProperty&) = delete;
    TRtSpecialTextProperty& operator=(const TRtSpecialTextProperty&) = delete;

    TRtRTFText* Owner;
    uint8_t Kind = 0;   // 1 header, 0 footer
    uint8_t Range = 4;  // 0 all pages, 1 odd, 2 even, 3 first page, 4 not assigned
    int32_t Height = 0;
    TChainLink<TParagraph> Paragraphs;  // owns the text's chain

    bool IsEmpty() const;
    void UpdateHeight();
    void FreeParagraphs();
    void SetParagraphs(std::unique_ptr<TParagraph> chain);
    bool Locked() const { return locked_; }
    void SetLocked(bool value);
    // The head of the chain the document showed before this text was lent to it.
    TParagraph* SavedHead() const { return savedLink_ ? savedLink_->get() : nullptr; }

private:
    bool locked_ = false;
    TChainLink<TParagraph>* savedLink_ = nullptr;
    TParagraph* savedCurPar_ = nullptr;
    TLine* savedCurLine_ = nullptr;
    int savedCurPos_ = 0;
};

struct TRtUndoRecord {
    // The stack owns each record through the one before it; records are popped one at a time,
    // so a long stack is never freed recursively.
    std::unique_ptr<TRtUndoRecord> Next;
    uint8_t Change = 0;
    uint8_t UndoKind = 0;
    int32_t Group = 0;
    int32_t ParNumber = 0;
    std::unique_ptr<TParagraph> Snapshot;
    uint8_t CellWidth = 0, CellStart = 0;
    int32_t TableId = 0;
    int16_t IndentFirst = 0, IndentLeft = 0, IndentRight = 0, SpaceBefore = 0, SpaceAfter = 0, SpaceBetween = 0;
    uint16_t Border = 0;
    uint8_t BorderWidth = 0, BorderColorLR = 0, BorderColor = 0, BorderSpace = 0;
    uint8_t Alignment = 0;
    TTabSet Tabs = 0;
    int32_t CursorPar = 0, CursorOffset = 0, ScrollY = 0;
};

struct TRtProgressNode {
    std::unique_ptr<TRtProgressNode> Next;
    int32_t End = 0, Current = 0, Share = 100, Total = 0, Last = 0;
    float PerItem = 0;
    int32_t Step = 0;
};

class TRtRTFText {
public:
    TRtRTFText();
    virtual ~TRtRTFText();
    TRtRTFText(const TRtRTFText&) = delete;
    TRtRTFText& operator=(const TRtRTFText&) = delete;

    // ---- virtual operations ----
    virtual void SetCharAttr(TLine* chunk, int position, const TAttr& attr);
    virtual void NotifyProtected(TParagraph* par, TLine* chunk, bool wholeParagraph, int position);
    virtual bool PaintBackground(fw::TCanvas* canvas, const TRtRect& rect, int yOrigin, int xOrigin);
    virtual bool GetNextChar(TAttr& attr, uint8_t& ch, TParagraph& props) = 0;
    virtual void AddChar(const TAttr& attr, uint8_t ch, const TParagraph& props) = 0;
    virtual std::string GetNumberingText(TParagraph* par);
    virtual void SetAttr(const TAttr& attr, uint32_t changeMask);
    virtual void Changed(int flag);
    virtual void Repaint() {}
    virtual void Clear();
    virtual bool DeleteSelectedText() { return false; }
    virtual void UpdatePageArea(int) {}
    virtual void SetLayoutMapMode(bool) {}
    virtual void ReplaceParagraphText(int index, const std::string& text, const TAttr* attr, int length);
    virtual void InsertString(TParagraph* par, TLine* chunk, const std::string& s, int countToReplace, int index);
    virtual void UpdateObjectDisplay(TRtObjectBase*) {}
    virtual void SelectTextObject(TTextObj*) {}
    // Forgets the text selection of the layers above (before chunks it points into are freed or
    // another text becomes the current one).
    virtual void DropSelection() {}
    virtual void SelectObjectChar(int) {}
    virtual bool GetObjectScreenRect(TRtObjectBase*) { return false; }
    virtual bool GetObjectLayoutRect(TRtObjectBase*) { return false; }
    virtual void NotifyStatus(int kind);
    // The background embedded objects fill themselves with: a picture when the document has one
    // (drawn by PaintBackground), else this colour (the paint layer gives its own).
    virtual bool HasBackgroundPicture() const { return false; }
    virtual int32_t DocumentColor() const { return int32_t(0x80000005); }  // clWindow
    // Objects are painted onto the canvas themselves (printing, pictures of the text) instead of
    // updating their controls.
    virtual bool PaintsObjectsDirectly() const { return Printing || DirectObjectPaint; }

    // ---- chunk and paragraph memory ----
    static void MoveAttrs(TAttr* dest, int destIndex, const TAttr* src, int count, int srcIndex);
    static int ChunkCapacityFor(int n) { return n > 7 ? n + 4 : 8; }
    // Nodes are made detached and owned by the caller until a chain takes them.
    static std::unique_ptr<TParagraph> AllocParagraph() { return std::make_unique<TParagraph>(); }
    static std::unique_ptr<TLine> AllocLine() { return std::make_unique<TLine>(); }
    void AllocLineChars(TLine* chunk, int capacity);
    void AllocLineAttrs(TLine* chunk, int capacity);
    // A detached chunk with room for length characters (and attributes in rich-text memory).
    std::unique_ptr<TLine> NewLine(int length);
    // Adds a new chunk after chunk (which must be in a paragraph) and sets chunk to it.
    void InsertLineAfter(TLine*& chunk, int length);
    void ResizeLine(TLine* chunk, int capacity);
    static void FreeLineBuffers(TLine* chunk);
    void DeleteLine(TParagraph* par, TLine* chunk);
    void FreeParObjects(TParagraph* par);
    // Frees a detached paragraph (or chain) and forgets the cell data it held.
    void FreeParagraph(std::unique_ptr<TParagraph> par);
    TParagraph* DeleteParagraph(TParagraph*& par);
    void FreeParagraphList(std::unique_ptr<TParagraph> first);
    // A detached paragraph with one empty chunk that continues model (nil: default fields).
    std::unique_ptr<TParagraph> NewParagraphAfter(const TParagraph* model, int capacity);
    // Adds a new paragraph after par (which must be in a chain) and sets par to it.
    void InsertParagraphAfter(TParagraph*& par, int capacity);
    // The link that owns par: its predecessor's Next, or the head link of its text.
    TChainLink<TParagraph>& ParagraphLink(TParagraph* par);
    TParObjectTable* GetParObjectTable(TParagraph* par);
    static TParObjectTable* FindParObjectTable(const TParagraph* par);
    TParBandObject* GetParBandObject(TParagraph* par) const;
    // Copies a paragraph record with all its characters into one new chunk (no neighbours).
    std::unique_ptr<TParagraph> CopyParagraph(const TParagraph* par);

    // ---- queries and state ----
    bool IsEmpty() const;
    int ParagraphCount() const;
    int ParagraphLength(int index) const;
    static int ParLength(const TParagraph* par);
    int GetParagraphText(int index, char* buffer, int size) const;
    std::string ParagraphText(int index) const;
    static std::string ParText(const TParagraph* par);
    int GetParagraphChars(const TParagraph* par, int offset, char* buffer, int count) const;
    int CountParagraphsUpTo(const TParagraph* first, const TParagraph* par) const;
    // The steps from paragraph to paragraph taken since the document was made to number
    // paragraphs (CountParagraphsUpTo) or to find them by their numbers (undo): what numbering
    // costs, for the tests that a paste numbering each paragraph it adds, and its undo finding
    // them again, step over each paragraph about once.
    mutable uint64_t ParagraphStepsCounted = 0;
    static TLine* LastChunk(const TParagraph* par);
    TParagraph* ParagraphAt(int index) const;
    TParagraph* LastParagraph() const;
    int PageCount() const;
    int CursorPosition() const;
    void MoveCursorToOffset(int offset);
    bool MarkParagraphsWithStyle(uint32_t mask, int objectFilter = 0);
    void ResetPendingAttr();
    void SetMemoryFormat(TRtMemoryFormat format);
    TRtMemoryFormat MemoryFormat() const { return memoryFormat_; }
    void SelectTextLayer(int layer);
    int CurrentLayer() const { return layer_; }
    int32_t ScreenToLayout(int32_t v) const;
    int32_t LayoutToScreen(int32_t v) const;
    void InitDefaultMetrics();
    void SetMetricsCapacity(int count);
    void CompactTabTable();
    // Gives every paragraph its running number (ParNumber) and every numbered paragraph its
    // list number, counted per outline level.
    void RenumberParagraphs();
    std::string PlainText() const;  // paragraphs joined with CR LF (tests and tools)

    // ---- document-wide tables: table definitions, footnotes, paragraph formats, outlines ----
    int32_t AddTableDef(const std::string& name, int32_t left, int32_t right, int32_t third);
    void SetTableDef(int32_t number, const std::string& name, int32_t left, int32_t right, int32_t third);
    TRtFootnote* AddFootnote(uint8_t kind, int32_t number, const std::string& text);
    TRtFootnote* FindFootnote(int id) const;
    void ClearFootnotes();
    int32_t FindOrAddParFormat(const TParProps& props, const std::string& name);
    const TParProps* GetParFormat(std::string& name, int32_t& number) const;
    void ClearParFormats();
    void InitOutlineStyles();

    // ---- undo, progress, status ----
    void SaveUndo(TParagraph* par, int change, int undoKind);
    void Undo();
    void NextUndoGroup();
    int UndoKind() const { return undo_ ? undo_->UndoKind : 0; }
    void ClearUndo();
    int UndoRecordCount() const;
    int BeginProgress(int32_t total);
    void SetProgressShare(int32_t percent);
    void StepProgress(int32_t position);
    void EndProgress();
    void ClearProgress();
    std::string StatusText(int kind) const;

    // ---- text objects ----
    TTextObj* AddTextObject(TRtObjectBase* object);
    TTextObj* FindTextObject(int id) const;
    TTextObj* FindTextObjectByName(const std::string& name) const;
    TRtObjectBase* FindObjectByName(const std::string& name) const;
    bool DeleteTextObject(int id);
    void ReleaseObject(TRtObjectBase* object);
    void ClearTextObjects();
    void ClearTextObjectMarks();
    void PurgeUnusedTextObjects();
    void DeleteParAnchoredObjects(int parNumber);
    void ShiftParAnchors(int parNumber, bool insert);
    void UpdateTextObjectSize(TTextObj* rec);
    void CheckTextObjectProperties();
    const std::vector<std::unique_ptr<TTextObj>>& TextObjects() const { return textObjects_; }

    // ---- header and footer texts ----
    int HeaderFooterCount() const { return static_cast<int>(specialTexts_.size()); }
    TRtSpecialTextProperty* GetHeaderFooter(int index) const;
    TRtSpecialTextProperty* AddHeaderFooter();
    TRtSpecialTextProperty* HeaderFooterFor(int range, int kind);
    TRtSpecialTextProperty* FindHeaderFooterExact(int range, int kind) const;
    TRtSpecialTextProperty* FindHeaderFooter(int pageIndex, int kind) const;
    void ClearHeaderFooterTexts();
    // Frees one header or footer text of this document.
    void RemoveHeaderFooter(TRtSpecialTextProperty* text);

    // ---- editing primitives ----
    bool InsertChar(TParagraph* par, TLine* chunk, uint8_t ch, int position);
    bool DeleteChar(TParagraph* par, TLine* chunk, int position);
    bool SplitParagraph(TParagraph* par, TLine* chunk, int position);
    void DeleteRange(TParagraph* sPar, TLine* sLine, int sPos, TParagraph* ePar, TLine* eLine, int ePos);
    void InsertTextRun(const std::string& text, const TAttr& attr);
    void InsertTextInParagraph(TParagraph* par, int offset, const TAttr* attr, const std::string& text);
    void DeleteCharsInParagraph(TParagraph* par, int offset, int count);
    int ReplaceChars(TParagraph* par, TLine* chunk, const TAttr* attr, int newCount, const char* text, int oldCount, int index);
    bool InsertParagraphList(TParagraph*& par, TLine*& chunk, std::unique_ptr<TParagraph> list, int& offset);
    void AddParagraph(TParagraph*& par, const TParProps& props);
    bool AddTableRow(TParagraph*& par, int count, const TParProps* cells);
    void ApplyParProps(TParagraph* par, const TParProps& props);
    void InsertParagraphText(int index, const std::string& text, const TAttr* attr, int length);
    void DeleteParagraphNumber(int index);
    bool IsProtectedAt(TParagraph* par, TLine* chunk, int offset);

    // ---- state ----
    // Head of the current layer's chain (the body, or a header or footer text); the chain is
    // owned by the body link or by its text.
    TChainHeadView<TParagraph> Paragraphs{&body_};
    TParagraph* CurPar = nullptr;
    TLine* CurLine = nullptr;
    int CurPos = 0;
    TAttr WritingAttr;
    TAttr DefaultAttr;
    TAttr NewParAttr;
    std::unique_ptr<TTextHeader> Header;
    TRtList TableDefs{12};
    TRtList InsertPoints{0};
    TRtList Bookmarks{0};
    TRtStyleList Styles;
    TRtNumberStyleList NumberStyles;
    TRtNumberStyleRec OutlineStyles[10];  // 1..9
    int32_t OutlineIndents[10] = {};
    std::vector<std::unique_ptr<TRtFootnote>> Footnotes;
    std::vector<std::unique_ptr<TRtParFormat>> ParFormats;
    TCharacterAttr InsertPointAttr, HiddenTextAttr, AutomaticTextAttr, HyperlinkTextAttr,
        ProtectedTextAttr, BookmarkTextAttr;
    TProtectProp ProtectedProp;
    TRtEditOptions EditOptions{rtActivateUndo};
    TRtViewOptions ViewOptions;
    // Paragraph numbers of outline levels are written as legal numbers ("1.2.3").
    bool LegalNumbering = false;
    bool InsertMode = true;
    TRtScreenResMode ScreenResMode = TRtScreenResMode::rmNormal;
    std::function<bool(TRtRTFText*, TParagraph*, TLine*, int)> ProtectionHook;
    bool ProtectionOff = false;
    bool InternalDeleting = false;
    bool ShowHiddenParagraphs = false;
    bool SuppressProtectNotify = false;
    bool Busy = false;
    bool KeepSpecialTexts = false;
    bool LayerSupport = true;
    bool ProportionalLayout = true;
    bool Quiet = false;
    bool Loading = false;
    bool RowUndo = false;
    bool KeepCellWidths = false;
    bool BuildingTableRow = false;
    int UndoLock = 0;
    int32_t CurrentRange = 0;
    int32_t CurrentPage = 1, PageNumberOffset = 0, PrintPageCount = 0;  // CurrentPage counts from 1
    // Pages the last layout counted, in every layout mode (the NUMPAGES field shows it).
    virtual int32_t LayoutPageCount() const { return layoutPageCount_; }
    // Brings the layout of the whole text up to date where a key left part of it for later.
    virtual void SettleLayout() const {}
    // ... down to a paragraph (its chunks' positions, page marks and numbers).
    virtual void SettleLayoutThrough(const TParagraph* par) const { (void)par; }
    bool Printing = false;
    bool DirectObjectPaint = false;       // set by the paint layer while it paints a picture
    bool PaintObjectsUnselected = false;  // selected objects are painted without their frame
    int32_t ScrollY = 0;
    int32_t CaretX = 0, CaretY = 0;
    std::string FileName;
    int32_t ScreenRes = 96;
    int32_t LayoutRes = 1440;
    int32_t ZoomPercent = 100;
    int32_t DefaultLineHeight = 16;
    int32_t CurrentTableId = 0;
    TParObjectTable* CurrentCellData = nullptr;
    std::vector<std::vector<int32_t>> Metrics;
    int MetricsCapacity = 50;
    struct PendingAttr {
        TAttr Attr;
        uint32_t ChangeMask = 0;
        int16_t ParValues[6] = {0, 0, 0, 0, 0, 0};
    } Pending;
    TRtSpecialTextProperty* LentText = nullptr;  // header/footer text lent as the body
    TTextObj* SelectedObject = nullptr;
    int ObjectsPaintedInPass = 0;

    // events (sender first)
    std::function<void(TRtRTFText*, const std::string& text, int tag)> OnProtectedChange;
    std::function<void(TRtRTFText*, int kind)> OnUNDOKindChanged;
    std::function<void(TRtRTFText*, int value)> OnSetGaugeValue;
    std::function<void(TRtRTFText*, int kind, const std::string& text, const std::string& value)> OnSetStatusString;
    std::function<void(TRtRTFText*, TRtObjectBase*)> OnTextObjectDestroying;
    std::function<void(TRtObjectBase*, bool& callAgain)> OnTextObjectCheckProperties;
    std::function<void(TRtRTFText*, int code)> OnNotify;
    std::function<void()> OnBeep;
    // Set by the object unit: answers the text of a field object (editor, field, text, done).
    std::function<void(TRtRTFText*, TRtObjectBase* field, std::string& text, bool& done)> OnTextFieldGetText;
    std::function<void(TRtRTFText*, TRtObjectBase* field, int& width, int& height, int& base)> OnTextFieldGetBounds;

    friend class TRtSpecialTextProperty;

protected:
    std::unique_ptr<TParagraph> NewEmptyParagraph(int capacity);
    // Where the records of one undo step find their paragraphs: the paragraph count and the
    // last paragraph found with its number, kept as records take paragraphs away and bring
    // them back, so that a step of many records (a long paste taken back) walks from the last
    // place and not from the top for each record.
    struct UndoPlaces {
        int Count = 0;
        TParagraph* At = nullptr;
        int AtNo = 0;
        TParagraph* Find(TParagraph* head, int n, uint64_t& steps);
    };
    // Restores one record; false when its paragraph is no longer in the text (nothing done).
    bool RestoreUndo(TRtUndoRecord* rec, UndoPlaces& places);
    void FreeUndoRecord(std::unique_ptr<TRtUndoRecord> rec);
    void ObjectLeftText(const TLine* chunk);
    void FreeChunkChain(std::unique_ptr<TLine> first, bool objectsLeave);
    bool TestAttrProtected(TParagraph* par, TLine* chunk, int offset, bool allowNext);
    TParagraph* CellRowEnd(TParagraph* par) const;
    void ApplyProps(TParagraph* par, const TParProps& props, bool forCell);

    TRtMemoryFormat memoryFormat_ = TRtMemoryFormat::fmRichText;
    int32_t layoutPageCount_ = 0;
    int layer_ = 0;
    TChainLink<TParagraph> body_;  // owns the body's chain
    TParagraph* bodyCurPar_ = nullptr;
    TLine* bodyCurLine_ = nullptr;
    int bodyCurPos_ = 0;
    bool marking_ = false;
    std::unique_ptr<TRtUndoRecord> undo_;
    int32_t undoGroup_ = 0;
    std::unique_ptr<TRtProgressNode> progress_;
    std::vector<std::unique_ptr<TTextObj>> textObjects_;
    std::vector<std::unique_ptr<TRtSpecialTextProperty>> specialTexts_;
    std::vector<TRtObjectBase*> checkedObjects_;
    // The last answers of CountParagraphsUpTo and the chain-change count they hold for: the
    // next question is answered by walking from the nearest of them (a paste that records its
    // paragraphs one after the other for undo asks for neighbours, between questions about the
    // cursor's paragraph).
    struct CountCache {
        static constexpr int kAnchors = 2;
        uint64_t Stamp = ~uint64_t(0);
        const TParagraph* First = nullptr;
        const TParagraph* Par[kAnchors] = {};
        int Count[kAnchors] = {};
    };
    mutable CountCache countCache_;
};

}  // namespace richtext
