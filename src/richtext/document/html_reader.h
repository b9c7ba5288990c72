#pragma once
// The HTML reader: a tag-driven reader (not a full HTML parser) that turns HTML into a
// rich-text document. Each tag is looked up in a fixed table and changes the current
// attribute, the current paragraph, or the list and table state; text between tags is added
// with white space collapsed; entities are decoded; comments become footnote records so the
// writers can write them back; form elements and images become embedded objects when their
// classes are registered. CR, LF and CR LF all end a line (files from any server).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "richtext/document/text_io.h"

namespace richtext {

class TRtObject;

// What the reader does with HTML comments.
enum class TStoreHTMLComment : uint8_t { shcFootnote, shcHiddenFootnote, shcOFF };

class TRtHTMLReader : public TRtTextReader {
public:
    std::string ClassName() const override { return "TRtHTMLReader"; }
    int Parse(fw::TStream* stream, TParagraph*& firstParagraph) override;
    int PutChar(int c) override;
    void NewParagraph() override;
    // The value of the named attribute of the tag being handled (names without letter case);
    // empty when the tag has none.
    std::string GetTagValue(const std::string& name) override;
    bool HasTagValue(const std::string& name) const;
    // The picture of a file named in the page: the document's OnHTMLBitmapRequest when it has
    // one; else the file as named, or in the page's folder; null when none loads.
    virtual void RequestBitmap(std::unique_ptr<fw::TBitmap>& bitmap, const std::string& fileName);

    // Points of the HTML font sizes 1..7 (below 1: 8, above 7: 36).
    static int FontSizeOf(int htmlSize);
    // Number of an attribute value: digits up to the first blank, others passed over; the
    // default when there is none.
    static int ValueNumber(const std::string& value, int defaultValue);

    // Gathers the bytes of one UTF-8 character and adds what they complete to a cp1252 text: the
    // character, its numeric form when cp1252 has no place for it, or bytes that were not UTF-8.
    struct TUtf8Gather {
        std::string Pending;
        int Need = 0;
        void Add(uint8_t b, std::string& out);
        void Flush(std::string& out);
    };

private:
    struct TagAttr {
        std::string Name, Value;
    };
    struct ListLevel {
        int Kind = 0;  // 0 division, 1 bullets, 2..6 the numbering style
        int32_t Indent = 0, FirstIndent = 0;
        int TabBit = -1;
    };
    static constexpr int kMaxColumns = 50;

    void Reset();
    void AddText(int c);
    void AddPendingSpace();
    void SoftLineBreak();
    void ReadEntity();
    void ReadTag();
    void ReadComment();
    // Passes over a script's content up to its end tag: nothing of it is text or tags.
    void SkipScript();
    // A meta element that names the page's character set.
    void MetaTag();
    // Adds a text byte, as UTF-8 in a UTF-8 page.
    void AddPageByte(int c);
    void FlushUtf8();
    void HandleTag(const std::string& name, bool closing);
    void ParagraphTag(int subtype, int value, bool closing);
    void CharacterTag(int subtype, bool closing);
    void ListTag(int subtype, bool closing);
    void TableTag(int subtype, bool closing);
    void CellTag();
    void AnchorTag(bool closing);
    void RuleTag();
    void ObjectTag(const std::string& name);
    void ApplyAlign();
    int ColorIndexOf(const std::string& value);
    void MakeCell(int columns, bool placeholder);
    void FillRow();
    void ScanTableColumns();
    // Stops at the first chunk with characters, so long paragraphs cost nothing extra.
    bool HoldsText() const {
        for (const TLine* l = CurPar->FirstLine; l; l = l->Next)
            if (l->Len > 0) return true;
        return false;
    }
    int32_t LevelIndent() const { return level_ > 0 ? levels_[level_].Indent : 0; }

    // tag being handled
    std::string rawTag_;
    std::vector<TagAttr> attrs_;
    // text state
    int pendingSpaces_ = 0;
    bool atLineStart_ = true, inPre_ = false, inTitle_ = false, inStyle_ = false, preStart_ = false;
    bool fresh_ = true, pendingPar_ = false, parInItem_ = false;
    std::vector<TAttr> attrStack_;
    // headings
    TAttr headingAttr_;
    TParagraph headingPar_;
    bool inHeading_ = false, headingClosed_ = false;
    // lists
    ListLevel levels_[16];
    int level_ = 0;
    int baseSizeIndex_ = 2;
    int colorCount_ = 0;
    // tables
    bool inTable_ = false, bordered_ = false;
    int columns_ = 0, columnWidth_ = 0, cellIndex_ = 0, runStart_ = 0, padding_ = 0, depth_ = 0;
    int rowSpans_[kMaxColumns + 1] = {};
    int64_t scanBudget_ = -1;  // bytes the table look-ahead may still read (-1: not set yet)
    // objects, links, comments
    TRtObject* object_ = nullptr;
    bool objectTakesContent_ = false;
    std::string linkTarget_, linkName_;
    int commentCount_ = 0;
    // the page's character set
    bool utf8_ = false;
    TUtf8Gather utf8Gather_;
};

}  // namespace richtext
