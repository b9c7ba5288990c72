#pragma once
// Basic records of the rich-text document: the per-character attribute, the paragraph and
// line-chunk records, the style bits and flags, the paragraph objects that hang on cells
// and bands, the paragraph description used to build paragraphs and table rows, and the
// small helpers (MulDiv, letter-case folding) the library uses everywhere.
#include <cstdint>
#include <cstring>
#include <string>

#include "framework/core/pascal.h"
#include "framework/graphics/geometry.h"
#include "framework/core/set.h"
#include "richtext/document/rt_chain.h"

namespace fw {
class TCanvas;
}

namespace richtext {

struct TRtRect;

// ---- style bits of TAttr::Style (WrtStyle) ----
// One element per style; bit n of the stored 32-bit integer form is the n-th element
// (afsBold 0x1, afsItalic 0x2, afsHyperLink 0x4, ... afsDBCSTwo 0x200000), as files, the undo
// stack and the clipboard keep it.
enum class TOneWrtStyle : uint8_t {
    afsBold, afsItalic, afsHyperLink, afsSuper, afsSub, afsProtected, afsIsFootnote, afsIsInsertpoint,
    afsAutomatic, afsUnderline, afsStrikeOut, afsHidden, afsIsRTFCode, afsDelete, afsUserdefined,
    afsBookmark, afsMisSpelled, afsIsObject, afsHyphen, afsWasChecked, afsDBCSOne, afsDBCSTwo,
};
using enum TOneWrtStyle;
using WrtStyle = fw::TSet<TOneWrtStyle, 22, uint32_t>;

// ---- paragraph flags ----
enum : uint32_t {
    parPageBreak = 0x1,
    parProtected = 0x2,
    parChanged = 0x4,
    parLineSpacingMultiple = 0x8,
    parJustifyLastLine = 0x10,
    parMarked = 0x20,
    parKeep = 0x40,
    parKeepNext = 0x80,
    parCellHasLeft = 0x100,
    parCellHasRight = 0x200,
    parIsCell = 0x400,
    parOutline = 0x800,
    parNoLines = 0x1000,
    parPreformatted = 0x2000,
    parHasFields = 0x4000,
    parBandStart = 0x8000,
    parBandEnd = 0x10000,
    parHidden = 0x20000,
};

// ---- line chunk flags ----
enum : uint8_t { lineChanged = 0x1, linePageBreak = 0x2, lineEndFromFile = 0x10 };

// ---- border flag word ----
enum : uint16_t {
    brdOn = 0x01, brdBlockEnd = 0x02, brdTop = 0x04, brdBottom = 0x08, brdLeft = 0x10,
    brdRight = 0x20, brdBox = 0x40, brdDouble = 0x80,
    brdDotted = 0x100, brdHairline = 0x200, brdBar = 0x400, brdTableLines = 0x4000,
};

enum class TParAlign : uint8_t { paralLeft = 0, paralCenter = 1, paralRight = 2, paralBlock = 3 };

// One record per character. Explicit padding keeps the record free of indeterminate bytes so
// records can be compared with memcmp.
struct TAttr {
    uint8_t Font = 0;
    uint8_t Size = 0;
    uint8_t Color = 0;  // low nibble text colour, high nibble background colour
    uint8_t Pad = 0;
    WrtStyle Style;
    uint16_t Width = 0;
    uint16_t Height = 0;
    int16_t Base = 0;
    int16_t ObjectId = 0;
};
static_assert(sizeof(WrtStyle) == 4 && sizeof(TAttr) == 16, "the attribute record is stored as 16 bytes");
inline bool SameAttr(const TAttr& a, const TAttr& b) { return std::memcmp(&a, &b, sizeof(TAttr)) == 0; }

// A 64-bit set of tab-table entries: bit i of word i div 16 is bit i of the value.
using TTabSet = uint64_t;
inline bool TabInSet(TTabSet s, int i) { return i >= 0 && i < 64 && ((s >> i) & 1u); }
inline void IncludeTab(TTabSet& s, int i) { if (i >= 0 && i < 64) s |= (TTabSet(1) << i); }

// A line chunk. The chunk before it (or its paragraph's FirstLine) owns it; it owns its
// character and attribute buffers.
struct TLine {
    TLine() = default;
    ~TLine() {
        DrainChain(Next);
        delete[] Chars;
        delete[] Attrs;
    }
    TLine(const TLine&) = delete;
    TLine& operator=(const TLine&) = delete;

    TChainLink<TLine> Next;
    TLine* Prev = nullptr;
    char* Chars = nullptr;   // Capacity + 1 bytes, zero-terminated
    TAttr* Attrs = nullptr;  // Capacity records; nil in plain-text memory format
    int32_t Top = 0;
    uint16_t Len = 0;
    uint16_t Height = 0;
    uint16_t Base = 0;
    uint16_t JustFirst = 0, JustWidth = 0, JustExtra = 0;
    uint16_t Capacity = 0;
    uint16_t PageNumber = 0, GapAbove = 0, GapBelow = 0, StoredHeight = 0;
    int16_t HeightCarry = 0;
    uint8_t Flags = 0;
    // What the line showed when it was last wrapped (its characters and their widths, hashed),
    // so that a rewrap tells which lines changed although edits change the line in place.
    uint32_t Shown = 0;
    // How many characters after its end the wrap that made this line read to decide where it
    // ends (the word that did not fit); kWrapReadsOn when the decision may depend on any later
    // character (a tab stop measures the text after it). A key after that reach leaves the
    // line as it is.
    uint16_t WrapLookahead = 0;
    static constexpr uint16_t kWrapReadsOn = 0xFFFF;
    uint8_t Ch(int i) const { return static_cast<uint8_t>(Chars[i]); }
};

// Bits of TLine::Flags that layout and painting keep: the line holds an object; the selection
// covers part of it, or all of it.
enum : uint8_t { lineHasObject = 0x8, linePartlySelected = 0x20, lineWhollySelected = 0x40 };
// The chunk is a display line as the last wrap of its paragraph made it (with its
// WrapLookahead); chunks made any other way (readers, copies, splits) do not carry it.
enum : uint8_t { lineWrapped = 0x80 };

class TParObject;

// The fields of a paragraph without the links of its chain: what a paragraph record copies,
// a style keeps and a reader's state carries.
struct TParagraphFields {
    int16_t IndentFirst = 0;
    int16_t IndentLeft = 0;
    int16_t IndentRight = 0;
    int16_t SpaceBefore = 0;
    int16_t SpaceAfter = 0;
    int16_t SpaceBetween = 0;
    uint16_t Border = 0;
    uint8_t BorderWidth = 0;
    uint8_t BorderColorLR = 0;
    uint8_t BorderColor = 0;
    uint8_t BorderSpace = 0;
    uint8_t Alignment = 0;
    uint8_t ParId = 0;
    uint8_t NumberStyle = 0;
    uint8_t NumberLevel = 0;
    uint8_t LayoutByte = 0;
    uint8_t ShadingColors = 0;  // high nibble ParColor, low nibble pattern colour
    uint8_t ParShading = 0;
    TTabSet Tabs = 0;
    uint32_t Flags = 0;
    // List number. Wider than a byte so that long lists keep counting.
    uint32_t Number = 0;
    TAttr ParAttr;
    int32_t ParNumber = 0;
    uint8_t LayoutA = 0, LayoutB = 0;
    int16_t LayoutC = 0;
    uint8_t ParColor() const { return ShadingColors >> 4; }
};
// A paragraph of a chain. The paragraph before it (or the chain's head link) owns it; it owns
// its line chunks and its paragraph objects. Copying a paragraph copies its fields only: the
// links belong to the chain (a copy is detached, an assignment keeps the target's links).
// Counts the paragraph records made and freed on this thread. Caches that hold paragraph
// pointers between passes (the painter's index of where paragraphs reach) compare it to know
// that a chain may have gained or lost a paragraph since they were filled.
inline uint64_t& ParagraphRecordChanges() {
    thread_local uint64_t changes = 0;
    return changes;
}

struct TParagraph : TParagraphFields {
    TParagraph() { ++ParagraphRecordChanges(); }
    ~TParagraph();
    TParagraph(const TParagraph& other) : TParagraphFields(other) { ++ParagraphRecordChanges(); }
    TParagraph& operator=(const TParagraph& other) {
        TParagraphFields::operator=(other);
        return *this;
    }
    TParagraph& operator=(const TParagraphFields& fields) {
        TParagraphFields::operator=(fields);
        return *this;
    }

    TChainLink<TLine> FirstLine;
    TChainLink<TParagraph> Next;
    TParagraph* Prev = nullptr;
    TChainLink<TParObject> ParObjects;
    // The first paragraph that a key left unstacked below the window: freeing it tells the
    // engine waiting to stack it. Not copied with the fields.
    bool StackFrontier = false;
};
using PTParagraph = TParagraph*;

// ---- paragraph objects ----
// Objects hang on a paragraph in a singly linked chain: each owns the next one.
class TParObject {
public:
    TParObject() = default;
    TParObject(const TParObject& other) : Value(other.Value) {}  // a copy is not in a chain
    TParObject& operator=(const TParObject& other) {
        Value = other.Value;
        return *this;
    }
    virtual ~TParObject() { DrainChain(Next); }
    int32_t Value = 0;
    TChainLink<TParObject> Next;
};

// Tells the engine whose unstacked text starts at par that par is being freed.
void ForgetStackFrontier(const TParagraph* par);

inline TParagraph::~TParagraph() {
    ++ParagraphRecordChanges();
    if (StackFrontier) ForgetStackFrontier(this);
    DrainChain(Next);
}

// Whether a paragraph is (nil-safe) a table cell's.
inline bool IsCellPar(const TParagraph* p) { return p && (p->Flags & parIsCell); }
// Whether a paragraph (nil-safe) starts or ends a band.
inline bool IsBand(const TParagraph* p) { return p && (p->Flags & (parBandStart | parBandEnd)); }

class TParBandObject : public TParObject {
public:
    virtual void BandPrepare() {}
    virtual std::string GetMergeParText() const = 0;
    virtual void BandFinish() {}
    // Paints the band's labelled strip into rect (the engine has filled it and set a black
    // font); by default the merge text at the left, centred vertically.
    virtual void PaintStrip(fw::TCanvas* canvas, const TRtRect& rect, TParagraph* par) const;
};

struct TRtRect { int32_t Left = 0, Top = 0, Right = 0, Bottom = 0; };

// A rectangle of the document model as a framework rectangle, and whether it is empty.
inline fw::TRect ToRect(const TRtRect& r) { return fw::TRect{r.Left, r.Top, r.Right, r.Bottom}; }
inline bool IsEmptyRect(const TRtRect& r) { return r.Right <= r.Left || r.Bottom <= r.Top; }

class TParRectObject : public TParObject {
public:
    TRtRect Rect;
    int32_t LayoutValues[4] = {0, 0, 0, 0};
};

class TParObjectTable : public TParRectObject {
public:
    uint8_t CellWidth = 0;  // 1/255 of the text width between the table indents
    uint8_t CellStart = 0;
    uint8_t Span = 0;       // low nibble columns spanned, high nibble rows (15 = covered)
    uint8_t Reserved = 0;
    std::string CellName;
    std::string CellCommand;
    int32_t CellFormat = 0;
    int32_t LayoutBytes = 0;
    int32_t TableId = 0;
};

// ---- numbering styles ----
enum class TRtNumberStyle : uint8_t { rt_none = 0, rt_bullet, rt_lg_a, rt_a, rt_lg_i, rt_i, rt_1 };

// Fixed-size record so that styles can be matched by memory compare.
struct TRtNumberStyleRec {
    char TextBefore[30] = {};
    char TextAfter[30] = {};
    uint8_t BulletFont = 0;
    TRtNumberStyle Style = TRtNumberStyle::rt_none;
    int16_t Indent = 0;
    std::string Before() const { return std::string(TextBefore, strnlen(TextBefore, 29)); }
    std::string After() const { return std::string(TextAfter, strnlen(TextAfter, 29)); }
    void SetBefore(const std::string& s) { std::memset(TextBefore, 0, sizeof TextBefore); std::memcpy(TextBefore, s.data(), s.size() < 29 ? s.size() : 29); }
    void SetAfter(const std::string& s) { std::memset(TextAfter, 0, sizeof TextAfter); std::memcpy(TextAfter, s.data(), s.size() < 29 ? s.size() : 29); }
};
inline bool SameNumberStyle(const TRtNumberStyleRec& a, const TRtNumberStyleRec& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Text of list number n in a numbering style: letters, roman numbers or digits.
std::string FormatNumberingText(uint32_t n, TRtNumberStyle style);

struct TTextObj;

// Describes a paragraph or a table cell for AddParagraph, AddTableRow and ApplyParProps.
struct TParProps {
    uint8_t Mask0 = 0, Mask1 = 0, Mask2 = 0;
    int32_t IndentFirst = 0, IndentLeft = 0, IndentRight = 0;
    int32_t SpaceBefore = 0, SpaceAfter = 0, SpaceBetween = 0;
    uint16_t Border = 0;
    uint8_t BorderWidth = 0, BorderColorLR = 0;
    uint8_t BorderColor = 0, BorderSpace = 0;
    uint8_t Pattern = 0, ParShading = 0, Alignment = 0;
    int32_t TabPos[6] = {0, 0, 0, 0, 0, 0};
    uint8_t TabKind[6] = {0, 0, 0, 0, 0, 0};
    TTabSet TabSet = 0;
    bool Protect = false;
    TAttr Attribute;
    std::string Text;
    const char* TextPtr = nullptr;
    const TAttr* Attributes = nullptr;
    TTextObj* Object = nullptr;
    int32_t CellWidth = 0;
    bool PageBreak = false;
    std::string CellName, CellCommand;
    int32_t CellFormat = 0;
};

// ---- helpers ----
// MulDiv of the platform: 64-bit product, rounded half away from zero, -1 for a zero divisor.
using fw::MulDiv;
// Round half to even.
int32_t RoundEven(double v);

}  // namespace richtext
