#pragma once
// The question editor's rules that need no window: the texts of the choice rows, the working
// arrays behind the five rows on screen and the scroll range over them, the blank choices a
// multiple-choice question drops, the remembered order of shuffled matching items, and the
// random-number placeholders found in a question's texts. The dialog (edit_question*.cpp)
// only moves these values between its controls and the question record.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/test_model.h"

namespace exams {

// Rows of choices shown at once.
inline constexpr int kChoiceRows = 5;
// Choices the count list offers; a loaded question with more keeps them all (the list grows
// to its count, up to the model's limit).
inline constexpr int kOfferedChoices = 50;

// "     A" for row 1; rows past 26 go on with the following character codes.
std::string ChoiceCheckCaption(int row);
// The letter of a choice row, as the blank-match warning lists it.
std::string ChoiceLetter(int row);
// "--> 1." for row 1.
std::string MatchLabelCaption(int row);
// The smallest choice count offered for a kind: 2 for multiple choice and matching, else 1.
int FirstChoiceCount(int kind);
// The highest scroll position over n choices; -1 when the five rows hold them all (no bar).
int ChoiceScrollMax(int count);
// Whether row (1..5) is shown with the page scrolled to position: row 1 always, row k while
// more than k - 1 choices remain from the position on.
bool ChoiceRowVisible(int row, int count, int position);

// The dialog's working arrays, one entry per choice (entry 0 is choice 1).
struct TChoiceWork {
    std::vector<int32_t> Marks;
    std::vector<std::string> Texts;
    std::vector<std::string> Matches;

    int Count() const { return static_cast<int>(Marks.size()); }
    // Grows to n entries (never shrinks); new ones are unmarked and empty.
    void Grow(int n);
    void Clear();
    // Reads entries 1..QC of a question.
    void LoadFrom(const data::questionfields& q);
    // Choice i (1-based) as stored: entries past the arrays read unmarked and empty.
    int32_t Mark(int i) const;
    std::string Text(int i) const;
    std::string Match(int i) const;
};

// Text of a word-find word as stored: every line break removed.
std::string OneLineWord(const std::string& text);

// Multiple choice: every choice text loses its trailing blanks, then, from the last choice to
// the first, an empty one is removed (later ones move up, QC falls) while more than two remain.
void RemoveBlankChoices(data::questionfields& q);

// The order of a shuffled question's matching items (RANDQ set: TA i is the position of choice
// i's item). The dialog shows and edits the question unshuffled and puts the order back when
// the kind and the number of choices are unchanged.
class TMatchOrder {
public:
    TMatchOrder() { Remembered.fill(-1); }
    // Unshuffles q in place (its rows are then in choice order) and remembers the order.
    void Unshuffle(data::questionfields& q);
    // Clears RANDQ; for a remembered order with the same kind and count, shuffles q again.
    void Reshuffle(data::questionfields& q) const;
    // Remembered entries before the first -1.
    int RememberedCount() const;
    void Reset();

    bool Shuffled = false;
    int32_t Kind = 0;
    std::array<int32_t, data::kMaxAnswers + 1> Remembered{};  // 1..100, -1 = none
};

// ---- random-number placeholders ----

// "<RNUM" + n + ">".
std::string PlaceholderText(int n);
// A variable row's first column: the placeholder, or "<BADANSWER>" for a negative number.
std::string VariableCaption(int n);
// The numbers of every "<RNUM..>" in text, appended to found when new (order of discovery).
void ScanPlaceholders(const std::string& text, std::vector<int>& found);
// The question text, each choice text, for matching and crosswords each match text, the
// answer information and the answer expression, scanned in that order; returns the highest
// number found (0 when none).
int UsedVariableNumbers(const data::questionfields& q, std::vector<int>& found);

// The sixteen answer pictures, "None" first.
extern const std::array<const char*, 16> kAnswerPictures;
// The word-count lists: 100 .. 2900 by 100, four-digit values with one thousands comma.
std::vector<std::string> WordCountItems();

}  // namespace exams
