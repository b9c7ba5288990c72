#pragma once
// The RTF reader: parser (bytes, groups, control words, destinations), the keyword table,
// fonts, colours, the style sheet, character, paragraph and page formatting, document
// information, simple tables and the library's own control words. Unknown control words
// and destinations are skipped.
#include <cstdint>
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "richtext/document/rt_data_objects.h"
#include "richtext/document/text_io.h"

namespace richtext {

class TRtRtfReader : public TRtTextReader {
public:
    TRtRtfReader();
    std::string ClassName() const override { return "TRtRtfReader"; }
    int Parse(fw::TStream* stream, TParagraph*& firstParagraph) override;

    // Deepest group nesting accepted; deeper input ends the read as a failure.
    static constexpr int kMaxDepth = 1000;

    virtual void ReadFinished(TParagraph*) {}
    virtual void BeginHookDestination(int) {}
    virtual void EndHookDestination() {}
    virtual void HookDestinationChar(int) {}

    // Creates the embedded object for the picture just read, the object stream or a file
    // name, adds its text-object record and, for a character anchor, its object character.
    void InsertPicture(const std::string& fileName);
    // The picture and OLE object properties of the picture or object being read.
    const TRtRtfPictureProps& PictureProps() const { return pict_; }
    const TRtRtfObjectProps& ObjectProps() const { return ole_; }

    struct Group {
        TAttr Attr;
        TParagraph State;
        int Dest = 0;
        int HexMode = 0;
        bool TabStarted = false;
        bool InRowDef = false;
        bool InTable = false;
        bool Skip = false;
        int SpecialText = 0;  // header/footer text lent while this group is open
        int Uc = 1;           // fallback characters after a "\u" character ("\uc")
    };

protected:
    int BeginGroup();
    int EndGroup();
    int ReadControl();
    void SkipControl();
    int TakeChar(int c);
    // A "\\u" character the code page has no byte for, in the text: counted in LettersLost when
    // its fallback keeps nothing of it.
    void NoteUnkeptLetter();
    int HandleKeyword(const std::string& name, int32_t param, bool hasParam);
    int AddTextChar(int c);
    int EndDestination(int dest);
    int HandleProperty(int code, int32_t value, bool hasParam);
    int BeginDestination(int code, int32_t value);
    int HandleSpecial(int code, int32_t value);
    void EndParagraph(bool asCell);
    void EndBorderBlockBefore(TParagraph* p);
    void ApplyParState(TParagraph* p);
    void SetParField(void (*set)(TParagraph*, int32_t), int32_t v);
    void CompleteColor();
    void CompleteFont();
    void FinishRow();
    void NumberParagraph(TParagraph* p);
    // pictures, OLE objects, lists and fields (rtf_reader_objects.cpp)
    bool BeginObjectDestination(int code);
    bool EndObjectDestination(int dest);
    bool ObjectProperty(int code, int32_t v);
    void HandleFieldInstruction(const std::string& word, const std::string& inst, const std::string& rest);
    void ApplyList();
    void AddPendingSymbol();
    // The address of a hyperlink field follows its visible text as hidden text.
    void AddLinkTarget();
    std::string* HexTarget();

    std::vector<Group> stack_;
    Group g_;  // the current group values
    int depth_ = 0;
    bool skipUnknown_ = false;
    bool rtfCode_ = false;
    std::string held_;  // bytes of a partial "\wprtf0" marker
    int hexHigh_ = -1;
    int64_t binSkip_ = 0;
    bool finished_ = false;
    // page values
    int32_t paperW_ = 0, paperH_ = 0, margL_ = 0, margR_ = 0, margT_ = 0, margB_ = 0;
    bool landscape_ = false;
    bool pageSeen_ = false;
    int32_t rememberedFirst_ = 0;
    bool haveRememberedFirst_ = false;
    int fontMap_[99];
    int fontNo_ = 0, fontCharset_ = -1;
    std::string fontName_;
    int colorCount_ = 0, red_ = 0, green_ = 0, blue_ = 0;
    int colorMap_[16];
    uint32_t colorVals_[16] = {};
    int tabKind_ = 0;
    // style sheet
    int styleNesting_ = 0;
    std::string styleName_;
    int32_t styleNo_ = 0, styleBasedOn_ = 0, styleNext_ = 0;
    bool suppress_ = false;
    // tables
    std::vector<int32_t> cellX_;
    int32_t trLeft_ = 0, trGaph_ = 0;
    int32_t pendingTableDef_ = 0;  // from the last "{\*\wptable ...}" group
    int32_t autoTableDef_ = 0;     // made for rows with a left offset and no definition
    std::string tableDefName_;
    int32_t tblLeft_ = 0, tblRight_ = 0;
    TParagraph* rowFirst_ = nullptr;
    int cellIndex_ = 0;
    TParagraph* first_ = nullptr;
    int rtfCodeMatch_ = 0;
    bool specialOpen_ = false;
    int specialLayer_ = 0;  // 1 while a header text is read, 2 while a footer text is read
    TParagraph* rowEndPar_ = nullptr;
    // fields and embedded objects
    std::string fieldInst_;
    int32_t pendingInsertPoint_ = 0;
    int fieldDepth_ = 0;          // depth of the open "{\field" group, 0 when none
    int32_t mergeResultNo_ = 0;   // merge field whose result is being read
    bool mergeFirstSeen_ = false; // its insert-point character has been read
    std::string pendingField_, pendingFieldMask_;
    int pendingObjectId_ = 0;
    std::string objectHex_;
    int objAnchor_ = 0, objRelX_ = 0, objRelY_ = 0, objWrap_ = 0;
    struct NumberingDef {
        bool Section = false;
        int32_t Level = 0;
        TRtNumberStyle Style = TRtNumberStyle::rt_1;
        int Font = 0;
        int16_t Indent = 0;
        std::string Before, After;
    } numDef_;
    int32_t pendingNumberStyle_ = 0, pendingNumberLevel_ = 0;
    // footnotes and bookmarks
    std::string footnoteText_;
    int32_t footnoteNumber_ = 0;
    bool footnoteOpen_ = false;
    TLine* chftnLine_ = nullptr;  // where a "\chftn" mark was added, until its footnote
    int chftnPos_ = 0;
    int ucSkip_ = 0;              // fallback characters still to pass over
    bool fallbackDue_ = false;    // a "\\u" letter the code page lacks waits for its fallback
    std::string bookmarkName_;
    int32_t openBookmarkNo_ = 0;
    bool bookmarkClosed_ = false;
    int64_t bookmarkStart_ = 0;     // characters read when the open bookmark started
    bool bookmarkOneChar_ = false;  // an empty bookmark waits for the next character
    // borders and shading of paragraphs and of the cells of a row definition
    struct CellDef {
        uint16_t Border = 0;
        uint8_t Width = 0, Color = 0, ColorLR = 0, ShadeColor = 0, Shading = 0;
        uint8_t PatColor = 0;  // "\\clcfpat": the pattern colour, low half of the shading colours
        bool ShadingGiven = false;  // "\clshdng" named the shading value
        uint8_t Merge = 0;   // "\clmrg": cells merged into this one
        uint8_t VMerge = 0;  // 1 first of a vertical merge, 2 covered
    };
    bool mergeNext_ = false;  // the cell being defined merges into the previous one
    int mergeUsed_ = 0;       // "\cell"s of the current cell passed over
    // pictures and OLE objects
    TRtRtfPictureProps pict_;
    TRtRtfObjectProps ole_;
    bool inOle_ = false, objectRead_ = false;
    int oleObjectId_ = 0;
    // lists of word processors: levels by list id, list ids by override number
    struct ListLevel {
        TRtNumberStyle Style = TRtNumberStyle::rt_1;
        std::string Before, After;
        int Font = 0;
        int16_t Indent = 0;
    };
    std::map<int32_t, std::array<ListLevel, 9>> lists_;
    std::map<int32_t, int32_t> listOverrides_;
    std::array<ListLevel, 9> listLevels_{};
    int listLevelCount_ = 0;
    ListLevel level_;
    std::string levelText_;
    int32_t listId_ = 0, overrideLs_ = 0;
    int32_t ls_ = 0, ilvl_ = 0;
    // fields
    bool refField_ = false;
    std::string refName_;
    size_t refUsed_ = 0;
    int pendingSymbol_ = -1, pendingSymbolFont_ = 0;
    // a hyperlink field: its address and the depth of its field group while its result is read
    std::string linkTarget_;
    int linkDepth_ = 0;
    bool linkTextSeen_ = false;
    CellDef cellDef_;
    std::vector<CellDef> cellDefs_;
    int32_t borderSide_ = 0;
    int32_t colourSide_ = 0;  // the paragraph side a "\\brdrcf" colours: 0 top, 1 bottom, 2 left, 3 right
    bool newBorderSet_ = false;
    bool borderBetween_ = false;  // "\\brdrbtw" in this paragraph: "\\box" is the box of a block
    TParagraph* savedPar_ = nullptr;
    TLine* savedLine_ = nullptr;
};

}  // namespace richtext
