#include "data/maths_questions.h"

#include <algorithm>
#include <cmath>

#include "data/common_helpers.h"
#include "data/html_export.h"
#include "data/ports.h"
#include "data/program_paths.h"
#include "data/server_ports.h"
#include "data/util_library.h"
#include "framework/core/dialogs.h"
#include "framework/core/pascal.h"
#include "framework/core/random.h"

namespace data {

bool SnapshotHeld = false;
std::string SnapshotTestFile;
testtype TestSnapshot;
testtype SavedTestSnapshot;

namespace {
ICrossWordGenerator* crossWord = nullptr;
using fw::U;
}  // namespace

void SetCrossWordObject(ICrossWordGenerator* generator) { crossWord = generator; }
ICrossWordGenerator* CrossWordObject() { return crossWord; }

double RandomValue(bool wholeOnly, const std::string& /*format*/, double minimum, double maximum) {
    if (minimum > maximum) maximum = minimum;
    if (wholeOnly && minimum == maximum) return minimum;
    if (wholeOnly) {
        int64_t span = fw::Round(maximum - minimum) + 1;
        return static_cast<double>(fw::Round(minimum) + fw::Random(static_cast<int32_t>(std::clamp<int64_t>(span, 0, INT32_MAX))));
    }
    int64_t low = fw::Round(minimum * 100);
    int64_t span = fw::Round(maximum * 100 - minimum * 100) + 1;
    return static_cast<double>(low + fw::Random(static_cast<int32_t>(std::clamp<int64_t>(span, 0, INT32_MAX)))) / 100;
}

void ComputeVersionAnswer(questionfields& question, int v) {
    if (v < 1) return;
    if (static_cast<int>(question.QRANS_.size()) < v) question.QRANS_.resize(U(v));
    std::string t = question.MRO2;
    const int vars = question.VariableCount();
    if (t.find('>') != std::string::npos) {
        std::string rest = t, rebuilt, token;
        while (!rest.empty()) {
            NextMergeToken(rest, token);
            size_t at = token.find("<RNUM");
            if (at != std::string::npos) {
                std::string tag = token.substr(at);
                size_t close = tag.find('>');
                if (close != std::string::npos) {
                    tag.resize(close);
                    int n = SafeStrToInt(tag.substr(5, 20));
                    for (int i = 0; i < vars; ++i) {
                        if (question.MRO4A_[U(i)] != n) continue;
                        token = "N/A";
                        size_t k = U((v - 1) * vars + i);
                        if (k < question.MRO4E_.size()) token = fw::FloatToStr(question.MRO4E_[k]);
                    }
                }
            }
            rebuilt += token;
        }
        t = rebuilt;
    }
    t = StripExpressionChars(t);
    TrimTrailingBlanks(t);
    std::string& answer = question.QRANS_[U(v - 1)];
    if (t.empty()) {
        answer = "{Answer is not defined}";
    } else if (t.find("{Error") != std::string::npos) {
        answer = t;
    } else {
        try {
            answer = EvaluateExpressionText(t);
        } catch (const EOverflow&) {
            // The key shows this fixed text in place of a number too large for a real.
            answer = "Math Overflow trying to calculate Expr";
        }
    }
}

void GenerateMathValues(questionfields& question) {
    if (question.MRO1 != 1) return;
    const int m = question.VariableCount();
    const int r = std::max(0, question.MRO3);
    question.MRO4E_.resize(U(m * r), 0.0);
    question.QRANS_.resize(U(r));
    auto draw = [&](int v, int i) {
        question.MRO4E_[U((v - 1) * m + i)] =
            RandomValue(question.MRO4D_[U(i)] != 0, question.MRO6F_[U(i)], question.MRO4B_[U(i)], question.MRO4C_[U(i)]);
    };
    for (int v = 1; v <= r; ++v) {
        for (int i = 0; i < m; ++i) draw(v, i);
        bool redrawn = false;
        for (int pass = 0; pass < 101; ++pass) {
            ComputeVersionAnswer(question, v);
            redrawn = false;
            for (int i = 0; i < m; ++i) {
                if (!question.MRO5D_[U(i)]) continue;
                auto clashes = [&] {
                    double value = question.MRO4E_[U((v - 1) * m + i)];
                    if (value == SafeStrToFloat(question.QRANS_[U(v - 1)])) return true;
                    for (int j = 0; j < m; ++j)
                        if (j != i && question.MRO4E_[U((v - 1) * m + j)] == value) return true;
                    return false;
                };
                for (int tries = 0; tries < 100 && clashes(); ++tries) {
                    draw(v, i);
                    redrawn = true;
                }
            }
            if (!redrawn) break;
        }
        // The passes ran out with values drawn after the answer was computed: the key must
        // give the answer of the values the question prints.
        if (redrawn) ComputeVersionAnswer(question, v);
    }
}

std::string FillInAnswerText(const questionfields& question, int version) {
    if (question.MRO1 != 1) return question.FILLINA;
    // The answer box is hidden while the random options show, so a blank one stands for the
    // computed answer rather than for an empty answer no student could give.
    const std::string answer = fw::Trim(question.FILLINA).empty() ? std::string("<ANSWER>") : question.FILLINA;
    return ExpandRandomValues(answer, question, version);
}

void RandomizeAnswers(questionfields& q, bool shuffleChoices) {
    if (q.NORA) return;
    const int count = std::clamp(q.QC, 0, kMaxAnswers);
    if (q.QT == qtCrossword || q.QT == qtWordFind) {
        CreateWordPuzzle(q);
        return;
    }
    if (q.QT == qtMatching) {
        q.RANDQ = true;
        int swaps = fw::Random(100) + 20;
        for (int n = 0; n < swaps; ++n) {
            int i = fw::Random(count) + 1, j = fw::Random(count) + 1;
            if (i == j) continue;
            int ki = 0, kj = 0;
            for (int k = 1; k <= count; ++k) {
                if (q.TA[U(k)] == i) ki = k;
                if (q.TA[U(k)] == j) kj = k;
            }
            if (ki && kj) {
                std::swap(q.ANM[U(i)], q.ANM[U(j)]);
                std::swap(q.TA[U(ki)], q.TA[U(kj)]);
            }
        }
        return;
    }
    if (q.QT == qtMultipleChoice && shuffleChoices) {
        q.RANDQ = true;
        for (std::string& s : q.ANM) s.clear();
        int swaps = fw::Random(100) + 20;
        for (int n = 0; n < swaps; ++n) {
            int i = fw::Random(count) + 1, j = fw::Random(count) + 1;
            if (i == j) continue;
            std::swap(q.TA[U(i)], q.TA[U(j)]);
            std::swap(q.ANS[U(i)], q.ANS[U(j)]);
        }
    }
}

void RaiseWordFindSize(questionfields& q) {
    size_t longest = 0;
    for (int k = 1; k <= std::clamp(q.QC, 0, kMaxAnswers); ++k) longest = std::max(longest, q.ANS[U(k)].size());
    const int32_t needed = static_cast<int32_t>(std::min<size_t>(longest, static_cast<size_t>(kMaxPuzzleSide)));
    if (q.MWAC < needed) q.MWAC = needed;
}

void CreateWordPuzzle(questionfields& q) {
    if (!q.CR_CCW) return;
    questionfields copy = q;
    TUiPorts& ui = UiPorts();
    if (ui.ShowStatus)
        ui.ShowStatus(q.QT == qtWordFind ? "Randomizing/Creating Word Find" : "Randomizing/Creating Crossword",
                      "Please wait...");
    q.CR_CER = false;
    try {
        ICrossWordGenerator* gen = CrossWordObject();
        if (!gen) {
            q = copy;
        } else {
            const bool wordFind = q.QT == qtWordFind;
            if (wordFind) {
                RaiseWordFindSize(q);
                gen->SetGridSize(q.MWAC, q.MWAC);
            } else {
                gen->ResetGridSize();
            }
            std::vector<std::string> words;
            for (int k = 1; k <= std::clamp(q.QC, 0, kMaxAnswers); ++k)
                words.push_back(wordFind ? q.ANS[U(k)] : q.ANM[U(k)]);
            gen->BuildPuzzle(wordFind, words, false);
            if (gen->Failed()) {
                q = copy;
            } else {
                int width = q.MWAC, height = q.MWAC;
                if (!wordFind) gen->TrimToWords(false, width, height);
                gen->CopyGridOut();
                q.CR_NR = height;
                q.CR_NC = width;
                std::vector<ICrossWordGenerator::Placement> placed = gen->Placements();
                std::vector<TWordPlacement> fresh;
                for (size_t i = 0; i < placed.size(); ++i) {
                    TWordPlacement p;
                    p.WS1 = placed[i].Column;
                    p.WS2 = placed[i].Row;
                    p.Direction = placed[i].Direction;
                    p.WS4 = placed[i].Answer;
                    p.WS5 = placed[i].Across;
                    p.WS3 = i < q.Placements.size() ? q.Placements[i].WS3 : 0;
                    fresh.push_back(p);
                }
                q.Placements = std::move(fresh);
                q.PuzzleFlag = 0;
            }
        }
    } catch (const std::exception&) {
        fw::ShowMessage("Could not create crossword...");
        q.CR_CCW = false;
    }
    bool printing = ui.TestEditorPrinting && ui.TestEditorPrinting();
    if (printing) {
        if (ui.ShowStatus) ui.ShowStatus("Printing", "Please wait...");
    } else if (ui.HideStatus) {
        ui.HideStatus();
    }
}

void RandomizeMathQuestions(bool shuffleChoices) {
    for (sectiontype* s : SectionList(CurrentTest)) {
        for (questiontype* q : QuestionList(*s)) {
            RandomizeAnswers(*q, shuffleChoices);
            if (q->MRO1 != 1) continue;
            const int L = static_cast<int>(q->Versions.size());
            SetAnswerVersionCount(*q, L + 1);
            CopyAnswerVersion(*q, 0, L + 1);
            for (int v = 1; v <= L; ++v) {
                CopyAnswerVersion(*q, v, 0);
                RandomizeAnswers(*q, shuffleChoices);
                CopyAnswerVersion(*q, 0, v);
            }
            CopyAnswerVersion(*q, L + 1, 0);
            SetAnswerVersionCount(*q, L);
            GenerateMathValues(*q);
        }
    }
}

void SwapSections(int a, int b) {
    sectiontype* x = SectionAt(a);
    sectiontype* y = SectionAt(b);
    if (!x || !y || x == y) return;
    std::swap(static_cast<sectionfields&>(*x), static_cast<sectionfields&>(*y));
    std::swap(x->Questions, y->Questions);
}

void SwapQuestions(int s, int a, int b) {
    questiontype* x = QuestionAt(s, a);
    questiontype* y = QuestionAt(s, b);
    if (!x || !y || x == y) return;
    std::swap(static_cast<questionfields&>(*x), static_cast<questionfields&>(*y));
}

void ShuffleSections() {
    int n = SectionCount();
    if (n <= 1) return;
    int swaps = n + fw::Random(n + 99);
    for (int i = 0; i < swaps; ++i) {
        int c = fw::Random(n), d = fw::Random(n);
        if (c != d) SwapSections(c + 1, d + 1);
    }
}

void ShuffleQuestions() {
    int n = SectionCount();
    for (int s = 1; s <= n; ++s) {
        int q = SectionQuestionCount(s);
        if (q <= 0) continue;
        int swaps = q + fw::Random(q + 99);
        for (int i = 0; i < swaps; ++i) {
            int a = fw::Random(q) + 1, b = fw::Random(q) + 1;
            if (a != b) SwapQuestions(s, a, b);
        }
    }
}

bool IsQuestionRandomized(const questionfields& question) { return question.RANDQ; }

void SnapshotTest() {
    SnapshotHeld = true;
    SnapshotTestFile = CurrentTestFile;
    CopyTest(CurrentTest, TestSnapshot, true);
    CopyTest(SavedTestCopy, SavedTestSnapshot, true);
}

void RestoreTestSnapshot() {
    SnapshotHeld = false;
    CurrentTestFile = SnapshotTestFile;
    CopyTest(TestSnapshot, CurrentTest, true);
    CopyTest(SavedTestSnapshot, SavedTestCopy, true);
    FreeTest(TestSnapshot);
    FreeTest(SavedTestSnapshot);
}

}  // namespace data
