#pragma once
// The exam import from a rich-text document: the document is walked character by character
// and cut at three typed marker texts into sections, questions and choices. Sections and
// questions keep their formatting (each piece is cut out of a copy of the whole document and
// kept as RTF); choices keep their plain characters.
//
// TMarkerPattern is the matcher of one marker and needs no window; TExamImporter does the
// cutting on two rich-text controls: the one holding the document and a scratch one.
#include <cstdint>
#include <string>
#include <vector>

namespace richtext {
class TRtCustomRichText;
}

namespace exams {

// The markers' defaults: a section, a number with a point, a letter with a point.
inline constexpr const char* kDefaultSectionMarker = "$S$";
inline constexpr const char* kDefaultQuestionMarker = "<#>.";
inline constexpr const char* kDefaultChoiceMarker = "<L>.";
// A question takes at most this many choices; a choice text at most this many characters.
inline constexpr int kMaxImportedChoices = 100;
inline constexpr size_t kMaxChoiceText = 10000;

// One marker: the typed text without trailing blanks, "<#>" standing for any number and
// "<L>" for one letter (A..Z, a..z); other characters match exactly, case included.
class TMarkerPattern {
public:
    explicit TMarkerPattern(const std::string& typed = std::string());
    // Offers the next character at offset; true when it completes the marker, which then
    // covers FirstOffset() up to offset. A character that does not fit empties the partial
    // match and is not tried as the start of a new one.
    bool Offer(uint8_t x, int32_t offset);
    void Reset() { matched_ = 0; }
    int32_t FirstOffset() const { return first_; }
    bool Empty() const { return pattern_.empty(); }

private:
    static constexpr int kDigit = -1, kLetter = -2;
    std::vector<int> pattern_;
    size_t matched_ = 0;
    int32_t first_ = 0;
};

enum class TImportState { Section = 1, Question = 2, Choice = 3 };

class TExamImporter {
public:
    // source holds the document; scratch is emptied and used to cut pieces out.
    TExamImporter(richtext::TRtCustomRichText& source, richtext::TRtCustomRichText& scratch,
                  const std::string& sectionMarker, const std::string& questionMarker,
                  const std::string& choiceMarker);
    // Cuts the whole document into the current test (which the caller has started afresh).
    void Run();

private:
    void ProcessChar(uint8_t x, int32_t offset);
    // The piece from after the last piece end up to (not including) end, stored as state says.
    void FlushPiece(int32_t end, int32_t documentEnd);
    std::string PieceRichText(int32_t start, int32_t end, int32_t documentEnd);
    std::string PiecePlainText(int32_t start, int32_t end) const;

    richtext::TRtCustomRichText& source_;
    richtext::TRtCustomRichText& scratch_;
    TMarkerPattern section_, question_, choice_;
    TImportState state_ = TImportState::Section;
    int questionCounter_ = 0;
    int32_t pieceStart_ = 0;
    int32_t documentEnd_ = 0;
    std::string documentRtf_;
    // The walked characters with their offsets, for the choices' plain texts.
    std::vector<std::pair<int32_t, char>> chars_;
};

// Reads file as raw bytes up to its first zero byte, a file in UTF-8 turned into the program's
// code page (fw::ReadOutsideText); false (after "Error trying to read " + file) when it cannot
// be read, or (after saying which line) when it holds a letter the code page has no place for.
bool ReadImportDocument(const std::string& file, std::string& text);

}  // namespace exams
