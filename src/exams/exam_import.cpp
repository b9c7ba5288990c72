// The exam import's marker matching and cutting.
#include "exams/exam_import.h"

#include <algorithm>

#include "data/test_model.h"
#include "exams/rich_text_services.h"
#include "framework/core/dialogs.h"
#include "framework/core/exception.h"
#include "framework/core/files.h"
#include "framework/core/pascal.h"
#include "framework/core/streams.h"
#include "framework/core/text_codec.h"
#include "richtext/document/text_io.h"
#include "richtext/editor/component/rich_text.h"

namespace exams {

namespace {

// The file is read in blocks of this size; each block counts up to its first zero byte.
constexpr size_t kReadBlock = 2039;
// An imported section's points, and the answer font of imported questions.
constexpr double kImportedSectionPoints = 100;
constexpr const char* kImportedAnswerFont = "Times New Roman";
constexpr int32_t kImportedAnswerSize = 10;

bool IsDigit(uint8_t x) { return x >= '0' && x <= '9'; }
bool IsLetter(uint8_t x) { return (x >= 'A' && x <= 'Z') || (x >= 'a' && x <= 'z'); }

}  // namespace

TMarkerPattern::TMarkerPattern(const std::string& typed) {
    const std::string text = fw::TrimRight(typed);
    for (size_t i = 0; i < text.size();) {
        if (text.compare(i, 3, "<#>") == 0) {
            pattern_.push_back(kDigit);
            i += 3;
        } else if (text.compare(i, 3, "<L>") == 0) {
            pattern_.push_back(kLetter);
            i += 3;
        } else {
            pattern_.push_back(static_cast<uint8_t>(text[i]));
            ++i;
        }
    }
}

bool TMarkerPattern::Offer(uint8_t x, int32_t offset) {
    if (pattern_.empty()) return false;
    const int e = pattern_[matched_];
    bool fits;
    if (e == kDigit) {
        fits = IsDigit(x);
    } else if (e == kLetter) {
        fits = IsLetter(x);
    } else {
        // Further digits of a number stay with the number code before them.
        if (matched_ > 0 && pattern_[matched_ - 1] == kDigit && IsDigit(x)) return false;
        fits = x == e;
    }
    if (!fits) {
        matched_ = 0;
        return false;
    }
    if (matched_ == 0) first_ = offset;
    if (++matched_ < pattern_.size()) return false;
    matched_ = 0;
    return true;
}

TExamImporter::TExamImporter(richtext::TRtCustomRichText& source, richtext::TRtCustomRichText& scratch,
                             const std::string& sectionMarker, const std::string& questionMarker,
                             const std::string& choiceMarker)
    : source_(source), scratch_(scratch), section_(sectionMarker), question_(questionMarker), choice_(choiceMarker) {}

void TExamImporter::Run() {
    // The whole formatted document, from which every piece is cut.
    const std::string before = source_.TextSaveFormat();
    source_.SetTextSaveFormat("RTF");
    fw::TMemoryStream stream;
    source_.SaveToStream(stream);
    source_.SetTextSaveFormat(before);
    documentRtf_ = stream.DataString();
    const size_t zero = documentRtf_.find('\0');
    if (zero != std::string::npos) documentRtf_.resize(zero);

    scratch_.Clear();
    state_ = TImportState::Section;
    questionCounter_ = 0;
    pieceStart_ = 0;
    chars_.clear();

    source_.SetCursorOffset(0);
    scratch_.SetCursorOffset(0);
    int32_t last = -1;
    do {
        const char* c = source_.CursorCharPtr();
        const int32_t offset = source_.GetCursorOffset();
        // The walk stops should the cursor ever fail to move on.
        if (offset <= last) break;
        last = offset;
        const char x = c ? *c : '\r';
        chars_.emplace_back(offset, x);
    } while (source_.CursorNextChar());
    documentEnd_ = last + 1;
    // The paragraph ends that close the document belong to no piece: the last choice of a
    // document ends with its last character, however the document was written.
    while (!chars_.empty() && chars_.back().second == '\r') chars_.pop_back();
    const int32_t textEnd = chars_.empty() ? 0 : chars_.back().first + 1;
    for (const auto& [offset, x] : chars_) ProcessChar(static_cast<uint8_t>(x), offset);
    FlushPiece(textEnd, documentEnd_);
}

void TExamImporter::ProcessChar(uint8_t x, int32_t offset) {
    TMarkerPattern* done = nullptr;
    TImportState next = state_;
    if ((state_ == TImportState::Question || state_ == TImportState::Choice) && choice_.Offer(x, offset)) {
        done = &choice_;
        next = TImportState::Choice;
    } else if (section_.Offer(x, offset)) {
        done = &section_;
        next = TImportState::Section;
    } else if (question_.Offer(x, offset)) {
        done = &question_;
        next = TImportState::Question;
    }
    if (!done) return;
    FlushPiece(done->FirstOffset(), documentEnd_);
    pieceStart_ = offset + 1;
    state_ = next;
    scratch_.Clear();
}

std::string TExamImporter::PieceRichText(int32_t start, int32_t end, int32_t documentEnd) {
    LoadEditorText(scratch_, documentRtf_);
    if (end < documentEnd) {
        scratch_.SelectRange(end, documentEnd - end);
        scratch_.SetSelText(nullptr);
    }
    if (start > 0) {
        scratch_.SelectRange(0, start);
        scratch_.SetSelText(nullptr);
    }
    scratch_.SetSelLength(0);
    return EditorText(scratch_);
}

std::string TExamImporter::PiecePlainText(int32_t start, int32_t end) const {
    std::string text;
    for (const auto& [offset, x] : chars_) {
        if (offset < start) continue;
        if (offset >= end || text.size() >= kMaxChoiceText) break;
        text += x;
    }
    return text;
}

void TExamImporter::FlushPiece(int32_t end, int32_t documentEnd) {
    const int32_t start = std::min(pieceStart_, end);
    switch (state_) {
    case TImportState::Section: {
        questionCounter_ = 0;
        data::sectionfields s;
        s.D = start < end ? PieceRichText(start, end, documentEnd) : std::string();
        s.UP = true;
        s.DB = true;
        s.P = kImportedSectionPoints;
        data::AppendSection(s);
        break;
    }
    case TImportState::Question: {
        ++questionCounter_;
        data::questionfields q;
        q.QT = data::qtMultipleChoice;
        q.QS = start < end ? PieceRichText(start, end, documentEnd) : std::string();
        q.TAFN = kImportedAnswerFont;
        q.TAFS = kImportedAnswerSize;
        data::AppendQuestion(q, data::SectionCount());
        break;
    }
    case TImportState::Choice: {
        data::questiontype* q = data::QuestionAt(data::SectionCount(), questionCounter_);
        if (!q || q->QC >= kMaxImportedChoices) break;
        ++q->QC;
        q->ANS[static_cast<size_t>(q->QC)] = PiecePlainText(start, end);
        break;
    }
    }
}

namespace {

bool ReadsItsOwnLetters(const std::string& text) {
    fw::TMemoryStream probe(text);
    const std::string format = richtext::TRtRTFTextIo::DetectFormat(probe);
    if (format == "RTF") return true;
    if (format != "HTML") return false;
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) return true;
    const std::string lower = fw::LowerCase(text);
    for (size_t at = lower.find("charset"); at != std::string::npos; at = lower.find("charset", at + 1)) {
        size_t i = at + 7;
        while (i < lower.size() && (lower[i] == ' ' || lower[i] == '=' || lower[i] == '"' || lower[i] == '\'')) ++i;
        if (lower.compare(i, 5, "utf-8") == 0 || lower.compare(i, 4, "utf8") == 0) return true;
    }
    return false;
}

}  // namespace

bool ReadImportDocument(const std::string& file, std::string& text) {
    text.clear();
    try {
        fw::TFileStream f(file, fw::fmOpenRead);
        char block[kReadBlock];
        int64_t got;
        while ((got = f.Read(block, static_cast<int64_t>(sizeof block))) > 0) {
            const char* end = std::find(block, block + got, '\0');
            text.append(block, static_cast<size_t>(end - block));
        }
    } catch (const fw::Exception&) {
        text.clear();
        fw::ShowMessage("Error trying to read " + file);
        return false;
    }
    // RTF names its letters in escapes, and a web page that says it is UTF-8 (a byte-order mark,
    // or its charset) is decoded by the page reader, which keeps a letter the code page lacks as
    // a numbered character; either is read as it stands.
    if (ReadsItsOwnLetters(text)) return true;
    // Any other document another program saved as UTF-8 text comes in as the program's code
    // page, or not at all.
    fw::TOutsideText read = fw::ReadOutsideText(text);
    if (!read.Taken) {
        text.clear();
        fw::ShowMessage(fw::OutsideTextRefusal(read, file));
        return false;
    }
    text = std::move(read.Text);
    return true;
}

}  // namespace exams
