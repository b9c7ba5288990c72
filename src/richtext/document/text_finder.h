#pragma once
// The text finder: searches a document's paragraphs forwards or backwards for a pattern with
// an optional wildcard, whole words only, case-insensitively or not and with conditions on
// the characters' attributes, and replaces one match or all of them. It walks the paragraph
// and line-chunk chain in place and never moves the document's cursor; matches never cross a
// paragraph end.
#include <cstdint>
#include <string>
#include <vector>

#include "richtext/document/rtf_text.h"

namespace richtext {

// Attribute conditions of the finder (a character matches when every selected one holds).
enum : uint16_t {
    fcFont = 0x0001, fcSize = 0x0002, fcBold = 0x0004, fcUnderline = 0x0008, fcHidden = 0x0010,
    fcItalic = 0x0020, fcHyperLink = 0x0040, fcBookmark = 0x0080, fcTextColor = 0x0100,
    fcBackColor = 0x0200, fcObject = 0x0400, fcInsertpoint = 0x0800, fcFootnote = 0x1000,
};

class TRtTextFinder {
public:
    virtual ~TRtTextFinder() = default;

    TRtRTFText* Document = nullptr;
    TTextHeader* DocHeader = nullptr;
    TParagraph* FirstParagraph = nullptr;
    TParagraph* CurPar = nullptr;
    int32_t ParStart = 0, ParOffset = 0;
    bool Found = false;
    int32_t FoundPos = 0, FoundLen = 0;
    bool BackwardSearch = false;
    std::string SearchText, ReplacementText;
    TAttr MatchAttr;
    int32_t FoundTop = 0;
    int32_t Replacements = 0;
    bool KeepPosition = false;
    bool CaseSensitive = false;
    char WildcardChar = 0;
    char StopChar = 0;
    bool StopAtWordEnd = false;
    bool BlankOnlyDelimiters = false;
    bool SkipHiddenInWords = false;
    bool WordsOnly = false;
    uint16_t AttrMask = 0;
    TAttr ConditionAttr;
    int16_t ObjectTag = 0;

    virtual void Init();
    void Reset();
    virtual int32_t SetPosition(int32_t offset);
    int32_t MoveTo(int32_t offset) { return SetPosition(offset); }
    virtual bool FindNext(const std::string& pattern);
    virtual bool FindPrevious(const std::string& pattern);
    virtual void ReplaceAll(const std::string& pattern, const std::string& replacement);
    void ReplaceFound(const std::string& text);
    int32_t FoundPosition() const { return Found ? FoundPos : 0; }
    int32_t FoundLength() const { return Found ? FoundLen : 0; }
    std::string FoundText() const;

    virtual bool CharMatches(uint8_t textChar, uint8_t patternChar, const TAttr* attr, const TAttr* compare) const;
    virtual bool IsWordDelimiter(uint8_t ch) const;

protected:
    virtual void SearchForward(const std::string& pattern);
    virtual void SearchBackward(const std::string& pattern);

private:
    // One paragraph's characters read in place through its chunks.
    struct ParView {
        std::vector<TLine*> Chunks;
        std::vector<int> Starts;
        int Len = 0;
        mutable size_t Last = 0;
        void Load(const TParagraph* p);
        size_t ChunkOf(int i) const;
        uint8_t Ch(int i) const;
        const TAttr* Attr(int i) const;
    };
    struct Span {
        int Start = -1, End = -1;
        bool Ok() const { return Start >= 0; }
    };
    Span MatchPiece(const ParView& v, int pos, const std::string& piece, bool anchored) const;
    Span MatchBare(const ParView& v, int pos, bool anchored) const;
    Span MatchAt(const ParView& v, int pos, bool anchored) const;
    bool Hidden(const ParView& v, int i) const;
    void Split(const std::string& pattern);
    void Take(const ParView& v, const Span& s);

    std::string prefix_, suffix_;
    bool wildcard_ = false;
};

}  // namespace richtext
