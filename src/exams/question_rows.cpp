// The question editor's window-free rules: row captions, working arrays, the scroll range,
// blank-choice removal, the shuffled match order and the placeholder scan.
#include "exams/question_rows.h"

#include <algorithm>
#include <utility>

#include "data/common_helpers.h"
#include "framework/core/pascal.h"

namespace exams {

namespace {
// The placeholder's opening letters and the most characters read for its number.
constexpr const char* kPlaceholderStart = "<RNUM";
constexpr size_t kPlaceholderStartLength = 5;
constexpr size_t kPlaceholderNumberMax = 20;
}  // namespace

std::string ChoiceLetter(int row) { return std::string(1, static_cast<char>(64 + row)); }

std::string ChoiceCheckCaption(int row) { return "     " + ChoiceLetter(row); }

std::string MatchLabelCaption(int row) { return "--> " + fw::IntToStr(row) + "."; }

int FirstChoiceCount(int kind) { return kind == data::qtMultipleChoice || kind == data::qtMatching ? 2 : 1; }

int ChoiceScrollMax(int count) { return count < kChoiceRows + 1 ? -1 : count - kChoiceRows; }

bool ChoiceRowVisible(int row, int count, int position) { return row == 1 || count - position > row - 1; }

// ---- working arrays ----

void TChoiceWork::Grow(int n) {
    if (n <= Count()) return;
    Marks.resize(static_cast<size_t>(n), 0);
    Texts.resize(static_cast<size_t>(n));
    Matches.resize(static_cast<size_t>(n));
}

void TChoiceWork::Clear() {
    Marks.clear();
    Texts.clear();
    Matches.clear();
}

void TChoiceWork::LoadFrom(const data::questionfields& q) {
    Clear();
    const int n = std::clamp(q.QC, 0, data::kMaxAnswers);
    Grow(n);
    for (int i = 1; i <= n; ++i) {
        Marks[static_cast<size_t>(i - 1)] = q.TA[static_cast<size_t>(i)];
        Texts[static_cast<size_t>(i - 1)] = q.ANS[static_cast<size_t>(i)];
        Matches[static_cast<size_t>(i - 1)] = q.ANM[static_cast<size_t>(i)];
    }
}

int32_t TChoiceWork::Mark(int i) const { return i >= 1 && i <= Count() ? Marks[static_cast<size_t>(i - 1)] : 0; }

std::string TChoiceWork::Text(int i) const { return i >= 1 && i <= Count() ? Texts[static_cast<size_t>(i - 1)] : ""; }

std::string TChoiceWork::Match(int i) const {
    return i >= 1 && i <= Count() ? Matches[static_cast<size_t>(i - 1)] : "";
}

std::string OneLineWord(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != '\r' && c != '\n') out += c;
    return out;
}

void RemoveBlankChoices(data::questionfields& q) {
    const int n = std::clamp(q.QC, 0, data::kMaxAnswers);
    for (int i = 1; i <= n; ++i) data::TrimTrailingBlanks(q.ANS[static_cast<size_t>(i)]);
    for (int i = n; i >= 1; --i) {
        if (q.QC <= 2) break;
        if (!q.ANS[static_cast<size_t>(i)].empty()) continue;
        for (int k = i; k < q.QC; ++k) {
            q.ANS[static_cast<size_t>(k)] = q.ANS[static_cast<size_t>(k + 1)];
            q.ANM[static_cast<size_t>(k)] = q.ANM[static_cast<size_t>(k + 1)];
            q.TA[static_cast<size_t>(k)] = q.TA[static_cast<size_t>(k + 1)];
        }
        q.ANS[static_cast<size_t>(q.QC)].clear();
        q.ANM[static_cast<size_t>(q.QC)].clear();
        q.TA[static_cast<size_t>(q.QC)] = 0;
        --q.QC;
    }
}

// ---- match order ----

void TMatchOrder::Reset() {
    Shuffled = false;
    Kind = 0;
    Remembered.fill(-1);
}

int TMatchOrder::RememberedCount() const {
    int n = 0;
    for (size_t i = 1; i < Remembered.size() && Remembered[i] != -1; ++i) ++n;
    return n;
}

void TMatchOrder::Unshuffle(data::questionfields& q) {
    Reset();
    Shuffled = q.RANDQ;
    Kind = q.QT;
    if (!q.RANDQ) return;
    q.RANDQ = false;
    const int n = std::clamp(q.QC, 0, data::kMaxAnswers);
    for (int i = 1; i <= n; ++i) Remembered[static_cast<size_t>(i)] = q.TA[static_cast<size_t>(i)];
    auto valid = [n](int32_t position) { return position >= 1 && position <= n; };
    for (int i = 1; i <= n; ++i) {
        int j = 0;
        for (int k = n; k >= 1; --k)
            if (k != i && q.TA[static_cast<size_t>(k)] == i) {
                j = k;
                break;
            }
        if (j == 0) continue;
        const int32_t ti = q.TA[static_cast<size_t>(i)], tj = q.TA[static_cast<size_t>(j)];
        if (ti <= 0 || tj <= 0) continue;
        std::swap(q.TA[static_cast<size_t>(i)], q.TA[static_cast<size_t>(j)]);
        // Positions outside the choices hold no item of this question: only the order moves.
        if (valid(ti) && valid(tj)) std::swap(q.ANM[static_cast<size_t>(ti)], q.ANM[static_cast<size_t>(tj)]);
    }
}

void TMatchOrder::Reshuffle(data::questionfields& q) const {
    q.RANDQ = false;
    if (!Shuffled || q.QT != Kind || q.QC != RememberedCount()) return;
    q.RANDQ = true;
    const int n = std::clamp(q.QC, 0, data::kMaxAnswers);
    auto valid = [n](int32_t position) { return position >= 1 && position <= n; };
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            if (q.TA[static_cast<size_t>(j)] != Remembered[static_cast<size_t>(i)]) continue;
            const int32_t ti = q.TA[static_cast<size_t>(i)], tj = q.TA[static_cast<size_t>(j)];
            if (ti <= 0 || tj <= 0) continue;
            std::swap(q.TA[static_cast<size_t>(i)], q.TA[static_cast<size_t>(j)]);
            if (valid(ti) && valid(tj)) std::swap(q.ANM[static_cast<size_t>(ti)], q.ANM[static_cast<size_t>(tj)]);
        }
    }
}

// ---- placeholders ----

std::string PlaceholderText(int n) { return kPlaceholderStart + fw::IntToStr(n) + ">"; }

std::string VariableCaption(int n) { return n < 0 ? std::string("<BADANSWER>") : PlaceholderText(n); }

void ScanPlaceholders(const std::string& text, std::vector<int>& found) {
    size_t pos = text.find(kPlaceholderStart);
    while (pos != std::string::npos) {
        const size_t start = pos + kPlaceholderStartLength;
        const size_t close = text.find('>', start);
        if (close == std::string::npos) return;
        const int n = data::SafeStrToInt(text.substr(start, std::min(close - start, kPlaceholderNumberMax)));
        if (std::find(found.begin(), found.end(), n) == found.end()) found.push_back(n);
        pos = text.find(kPlaceholderStart, start);
    }
}

int UsedVariableNumbers(const data::questionfields& q, std::vector<int>& found) {
    found.clear();
    ScanPlaceholders(q.QS, found);
    const int n = std::clamp(q.QC, 0, data::kMaxAnswers);
    for (int i = 1; i <= n; ++i) ScanPlaceholders(q.ANS[static_cast<size_t>(i)], found);
    if (q.QT == data::qtMatching || q.QT == data::qtCrossword)
        for (int i = 1; i <= n; ++i) ScanPlaceholders(q.ANM[static_cast<size_t>(i)], found);
    ScanPlaceholders(q.QAM, found);
    ScanPlaceholders(q.MRO2, found);
    int highest = 0;
    for (int v : found) highest = std::max(highest, v);
    return highest;
}

const std::array<const char*, 16> kAnswerPictures = {
    "None",      "######",      "######.#",     "######.##",     "######.###",  "###,###.#",
    "###,###.##", "###,###.###", "$######",      "$######.#",     "$######.##",  "$######.###",
    "$###,###.#", "$###,###.##", "$###,###.###", "$###,###"};

std::vector<std::string> WordCountItems() {
    std::vector<std::string> items;
    for (int n = 100; n <= 2900; n += 100) items.push_back(data::InsertThousandsComma(n));
    return items;
}

}  // namespace exams
