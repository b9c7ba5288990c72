#pragma once
// The RTF writer: a document or a range of it as Rich Text Format with font and colour
// tables, page format, document information, outline numbering, character and paragraph
// formatting, tables, fields, embedded objects, footnotes, header and footer texts and the
// library's own control words.
#include <cstdint>
#include <string>
#include <vector>

#include "richtext/document/text_io.h"

namespace richtext {

enum class TRtWriteObjectMode : uint8_t { wobStandard, wobRTF, wobStandardAndRTF, wobDependingOnObject };

class TRtRTFWriter : public TRtTextWriter {
public:
    std::string ClassName() const override { return "TRtRTFWriter"; }
    int Init() override;
    int WriteHeader(fw::TStream* stream) override;
    int WriteBody(fw::TStream* stream) override;
    int WriteFooter(fw::TStream* stream) override;
    int WriteAttr() override;
    int WriteChars(int count) override;
    int WriteLineEnd() override;
    int WriteParagraphEnd() override;
    int WriteParagraphStart() override;
    int WriteObject(int id) override;
    int WriteFootnote(int id) override;
    virtual void ResetAutomaticFlag() { automaticOn_ = false; }
    virtual void AfterParagraphReset() {}

    // Each object chooses: its object stream, its own RTF (pictures) or both.
    TRtWriteObjectMode WriteObjectMode = TRtWriteObjectMode::wobDependingOnObject;
    // Index written for pattern colours; the white entry after the palette.
    int WhiteIndex() const { return whiteIndex_; }

private:
    struct GroupState {
        uint8_t Kind = 0;
        uint16_t Border = 0;
        TTabSet Tabs = 0;
        bool InTable = false;
    };
    struct RowCell {
        uint16_t Border = 0;
        uint8_t BorderWidth = 0, BorderColor = 0, BorderColorLR = 0;
        uint8_t Width = 0;
        uint8_t Rows = 0;  // vertical merge: high nibble of the cell's span
        int16_t SpaceBefore = 0, SpaceBetween = 0;
        uint8_t Shading = 0, ShadingValue = 0;
        bool operator==(const RowCell&) const = default;
    };
    void OpenGroup(uint8_t kind, std::string& out);
    void CloseTo(uint8_t kind, std::string& out);
    GroupState Top() const { return groups_.empty() ? GroupState() : groups_.back(); }
    std::string TabStops(TTabSet tabs);
    std::string BorderStyle(uint16_t border) const;
    std::string NameEscape(const std::string& s) const;
    RowCell CellOf(const TParagraph* p) const;
    std::string RowDefinition(TParagraph* first);
    int WriteSpecialTexts();
    int CloseMergeField(std::string& out);
    // A hyperlink whose visible text starts at the attribute cursor and is followed by hidden
    // text (its address) inside the range written: the address and its length in characters.
    bool FindLinkTarget(std::string& target, int& length) const;

    std::vector<GroupState> groups_;
    bool rtfCodeOpen_ = false, hiddenRun_ = false, mergeFieldOpen_ = false, insertPointOpen_ = false,
         automaticOn_ = false;
    std::string openBookmark_;
    int32_t openBookmarkNo_ = 0;
    uint8_t shadingWritten_ = 0;
    bool numberingOpen_ = false;
    int lastNumberKey_ = -1;
    int32_t lastTableDef_ = 0;
    std::vector<RowCell> rowMemory_;
    int32_t usableWidth_ = 0;
    int whiteIndex_ = -1, paletteWhite_ = -1;
    bool inHeaderFooter_ = false;
    bool lastEndedWithClosing_ = false;
    bool pardWritten_ = false;
    bool superSubRun_ = false;
    bool linkOpen_ = false;  // a HYPERLINK field's result is being written
    int linkSkip_ = 0;       // characters of its hidden address still to pass over
    TAttr lastAttr_;              // attribute of the last run written in this paragraph
    bool lastAttrValid_ = false;  // the last run written was raised or lowered  // the last paragraph end wrote "\pard " already
};

}  // namespace richtext
