#pragma once
// The HTML writer: a document or a range of it as HTML 3.2-style markup (one block element
// per paragraph, lists for numbered paragraphs, tables for table rows, B/I/U/SUP/SUB and FONT
// for character formatting, A for hyperlinks and bookmarks, named entities above 159).
// Texts that come from the document (words, names, link targets, comments) are escaped and
// their attribute values quoted, since the pages are posted to the web.
#include <cstdint>
#include <string>
#include <vector>

#include "richtext/document/text_io.h"

namespace richtext {

// The entity name of a character ("lt", "nbsp", "eacute"...), empty when it has none.
const char* HtmlEntityName(uint8_t c);
// The character of an entity name (names keep their letter case), -1 when unknown.
int HtmlEntityChar(const std::string& name);
// Text with & < > " as entities (for HTML text and attribute values).
std::string HtmlEscape(const std::string& text);
// HTML size number 1..7 of a size in points.
int HtmlSizeNumber(int points);

class TRtHTMLWriter : public TRtTextWriter {
public:
    std::string ClassName() const override { return "TRtHTMLWriter"; }
    int Init() override;
    int WriteHeader(fw::TStream* stream) override;
    int WriteFooter(fw::TStream* stream) override;
    int WriteAttr() override;
    int WriteChars(int count) override;
    int WriteLineEnd() override;
    int WriteParagraphEnd() override;
    int WriteParagraphStart() override;
    int WriteObject(int id) override;
    int WriteFootnote(int id) override;

    // Written in BASEFONT; the I/O layer puts the document's most frequent font and size here.
    int BaseFont() const { return baseFont_; }
    int BaseSize() const { return baseSize_; }

private:
    enum : uint8_t { kListItem = 1, kList = 2, kBlock = 4 };
    struct Block {
        uint8_t Kind = kBlock;
        std::string Closing;
        int RestoreLevel = 0;
        const TRtNumberStyleRec* RestoreStyle = nullptr;
        bool Heading = false;
        bool InCell = false;
    };
    // Output goes to the link buffer while a hyperlink's visible text is collected.
    int Emit(const std::string& s);
    void Push(uint8_t kind, const std::string& closing, bool heading = false);
    int PopBlock();
    int PopCharacters();
    int FlushLink();
    bool InnermostIsHeading() const { return !blocks_.empty() && blocks_.back().Heading; }
    std::string ColorHex(int index) const;
    std::string FontName(int font) const;
    std::string CellStart(TParagraph* p);

    std::vector<Block> blocks_;
    std::vector<std::string> chars_;
    int openLists_ = 0;
    int listLevel_ = 0;
    const TRtNumberStyleRec* numberStyle_ = nullptr;
    int baseFont_ = 0, baseSize_ = 10;
    int linkState_ = 0;  // 0 none, 1 collecting the visible text, 2 collecting the target
    std::string linkBuffer_, linkTarget_, bookmarkName_;
    bool bookmarkPending_ = false;
    int lastBookmark_ = 0;
    bool ruleWritten_ = false;
    bool onlyBody_ = false;
    bool elementsSkipped_ = false;  // the run writes no characters: no elements were opened
};

}  // namespace richtext
