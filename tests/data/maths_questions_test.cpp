#include "data/maths_questions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "data/program_paths.h"
#include "data/server_ports.h"
#include "framework/core/pascal.h"
#include "framework/core/random.h"
#include "support/scripted_dialogs.h"

namespace maths_questions_test {

using namespace data;

namespace {

class MathsScope {
public:
    MathsScope() {
        Reset();
        fw::SetRandSeed(777);
    }
    ~MathsScope() {
        Reset();
        SetCrossWordObject(nullptr);
        UiPorts() = TUiPorts{};
    }
    static void Reset() {
        FreeTest(CurrentTest);
        FreeTest(SavedTestCopy);
        FreeTest(TestSnapshot);
        FreeTest(SavedTestSnapshot);
        SnapshotHeld = false;
        CurrentTestFile.clear();
    }
};

questionfields MathsQuestion(const std::string& expression, int versions, int variables) {
    questionfields q;
    q.MRO1 = 1;
    q.MRO3 = versions;
    q.MRO2 = expression;
    q.SetVariableCount(variables);
    for (int i = 0; i < variables; ++i) {
        q.MRO4A_[static_cast<size_t>(i)] = i + 1;
        q.MRO4B_[static_cast<size_t>(i)] = 1;
        q.MRO4C_[static_cast<size_t>(i)] = 9;
        q.MRO4D_[static_cast<size_t>(i)] = 1;
        q.MRO5D_[static_cast<size_t>(i)] = 0;
    }
    return q;
}

// A generator that places the words on the diagonal, or fails when asked to.
struct FakeGenerator : ICrossWordGenerator {
    bool fail = false;
    bool wordFind = false;
    std::vector<std::string> words;
    int gridColumns = 0;
    bool copied = false;
    void SetGridSize(int, int columns) override { gridColumns = columns; }
    void ResetGridSize() override { gridColumns = 25; }
    void BuildPuzzle(bool wf, const std::vector<std::string>& w, bool) override {
        wordFind = wf;
        words = w;
    }
    bool Failed() const override { return fail; }
    void TrimToWords(bool, int& width, int& height) override {
        width = 7;
        height = 6;
    }
    void CopyGridOut() override { copied = true; }
    std::vector<Placement> Placements() const override {
        std::vector<Placement> out;
        for (size_t i = 0; i < words.size(); ++i)
            out.push_back({static_cast<int32_t>(i + 1), static_cast<int32_t>(i + 2), 5, static_cast<int32_t>(i + 1), i % 2 == 0});
        return out;
    }
};

}  // namespace

TEST(MathsQuestions, RandomValueRanges) {
    MathsScope scope;
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(RandomValue(true, "", 5, 5), 5);
        EXPECT_EQ(RandomValue(true, "", 5, 2), 5);
        double v = RandomValue(false, "", 1, 2);
        EXPECT_GE(v, 1);
        EXPECT_LE(v, 2);
        EXPECT_NEAR(v * 100, std::round(v * 100), 1e-9);
        double w = RandomValue(true, "", -3, 3);
        EXPECT_EQ(w, std::round(w));
        EXPECT_GE(w, -3);
        EXPECT_LE(w, 3);
    }
    // Both ends of a whole range come up.
    std::set<double> seen;
    for (int i = 0; i < 500; ++i) seen.insert(RandomValue(true, "", 1, 3));
    EXPECT_EQ(seen, (std::set<double>{1, 2, 3}));
}

TEST(MathsQuestions, VersionAnswers) {
    MathsScope scope;
    struct Case {
        const char* expression;
        const char* answer;
    };
    const Case cases[] = {
        {"<RNUM 1> * <RNUM 2>", "12"},
        {"<RNUM1>*<RNUM2>", "12"},
        {"$<RNUM 1>,000 + 1  ", "3001"},
        {"<RNUM 1> + <RNUM 7>", "N/A"},
        {"", "{Answer is not defined}"},
        {"{Error: bad} + 1", "{Error bad} + 1"},
        {"<RNUM 1> / 0", "N/A"},
        {"<RNUM 2> * 10^5000", "Math Overflow trying to calculate Expr"},
        {"exp(<RNUM 1> * 1e5)", "Math Overflow trying to calculate Expr"},
    };
    for (const Case& c : cases) {
        questionfields q = MathsQuestion(c.expression, 2, 2);
        q.MRO4E_ = {1, 2, 3, 4};
        ComputeVersionAnswer(q, 2);
        EXPECT_EQ(q.QRANS_[1], c.answer) << c.expression;
    }
}

// The answer a fill-in expects: what the teacher wrote, or for a random-number question whose
// fill-in answer is blank the version's computed answer, through the answer picture.
TEST(MathsQuestions, FillInAnswerRule) {
    MathsScope scope;
    struct Row {
        int random;  // MRO1
        const char* written;
        const char* picture;
        int version;
        const char* expected;
    };
    const Row rows[] = {
        {1, "", "", 1, "1357"},
        {1, "", "", 2, "42"},
        {1, "   ", "", 2, "42"},
        {1, "", "None", 1, "1357"},
        {1, "", "$######.##", 1, "$1357.00"},
        {1, "<ANSWER>", "", 2, "42"},
        {1, "<ANSWER> cm", "", 1, "1357 cm"},
        {1, "<RNUM1> x <RNUM2>", "", 2, "6 x 7"},
        {1, "seven", "", 1, "seven"},
        {0, "Paris", "", -1, "Paris"},
        {0, "", "", -1, ""},
        {0, "<ANSWER>", "", -1, "<ANSWER>"},
    };
    for (const Row& row : rows) {
        questionfields q = MathsQuestion("<RNUM1>*<RNUM2>", 2, 2);
        q.QT = qtFillIn;
        q.MRO1 = row.random;
        q.MRO2a = row.picture;
        q.FILLINA = row.written;
        q.MRO4E_ = {59, 23, 6, 7};
        q.QRANS_ = {"1357", "42"};
        EXPECT_EQ(FillInAnswerText(q, row.version), row.expected)
            << "MRO1 " << row.random << ", \"" << row.written << "\", " << row.picture << ", version " << row.version;
    }
}

TEST(MathsQuestions, GeneratedValuesAreDistinctFromEachOtherAndTheAnswer) {
    MathsScope scope;
    questionfields q = MathsQuestion("<RNUM 1> - <RNUM 2>", 5, 3);
    for (int i = 0; i < 3; ++i) {
        q.MRO5D_[static_cast<size_t>(i)] = 1;
        q.MRO4C_[static_cast<size_t>(i)] = 4;
    }
    GenerateMathValues(q);
    ASSERT_EQ(q.MRO4E_.size(), 15u);
    ASSERT_EQ(q.QRANS_.size(), 5u);
    for (int v = 0; v < 5; ++v) {
        double a = q.MRO4E_[static_cast<size_t>(v * 3)], b = q.MRO4E_[static_cast<size_t>(v * 3 + 1)],
               c = q.MRO4E_[static_cast<size_t>(v * 3 + 2)];
        EXPECT_NE(a, b);
        EXPECT_NE(a, c);
        EXPECT_NE(b, c);
        EXPECT_EQ(q.QRANS_[static_cast<size_t>(v)], fw::FloatToStr(a - b));
        double answer = a - b;
        EXPECT_NE(a, answer);
        EXPECT_NE(b, answer);
    }
    // No acceptable values: generation ends after its limits with what it has.
    questionfields stuck = MathsQuestion("<RNUM 1>", 1, 2);
    stuck.MRO4C_ = {1, 1};
    stuck.MRO5D_ = {1, 1};
    GenerateMathValues(stuck);
    EXPECT_EQ(stuck.MRO4E_, (std::vector<double>{1, 1}));
    // An answer that always equals a distinct value: the passes run out, and the answer is
    // still the one of the values the question shows.
    questionfields itself = MathsQuestion("<RNUM 1>", 3, 1);
    itself.MRO5D_ = {1};
    GenerateMathValues(itself);
    for (size_t v = 0; v < 3; ++v) EXPECT_EQ(itself.QRANS_[v], fw::FloatToStr(itself.MRO4E_[v])) << v;
    // Not a maths question: nothing drawn.
    questionfields plain;
    GenerateMathValues(plain);
    EXPECT_TRUE(plain.MRO4E_.empty());
}

TEST(MathsQuestions, MatchingShuffleKeepsPairs) {
    MathsScope scope;
    questionfields q;
    q.QT = qtMatching;
    q.QC = 6;
    for (int k = 1; k <= 6; ++k) {
        q.ANS[static_cast<size_t>(k)] = "left" + std::to_string(k);
        q.ANM[static_cast<size_t>(k)] = "right" + std::to_string(k);
        q.TA[static_cast<size_t>(k)] = k;
    }
    RandomizeAnswers(q, false);
    EXPECT_TRUE(q.RANDQ);
    EXPECT_TRUE(IsQuestionRandomized(q));
    bool moved = false;
    for (int k = 1; k <= 6; ++k) {
        int match = q.TA[static_cast<size_t>(k)];
        EXPECT_EQ(q.ANM[static_cast<size_t>(match)], "right" + std::to_string(k));
        EXPECT_EQ(q.ANS[static_cast<size_t>(k)], "left" + std::to_string(k));
        if (match != k) moved = true;
    }
    EXPECT_TRUE(moved);

    questionfields kept = q;
    kept.NORA = true;
    kept.RANDQ = false;
    questionfields before = kept;
    RandomizeAnswers(kept, true);
    EXPECT_EQ(kept.TA, before.TA);
    EXPECT_EQ(kept.ANM, before.ANM);
    EXPECT_FALSE(kept.RANDQ);
}

TEST(MathsQuestions, MultipleChoiceShuffleOnRequestOnly) {
    MathsScope scope;
    questionfields q;
    q.QT = qtMultipleChoice;
    q.QC = 5;
    for (int k = 1; k <= 5; ++k) q.ANS[static_cast<size_t>(k)] = "choice" + std::to_string(k);
    q.TA[3] = 1;
    q.ANM[7] = "stale";
    RandomizeAnswers(q, false);
    EXPECT_EQ(q.ANS[1], "choice1");
    EXPECT_FALSE(q.RANDQ);
    RandomizeAnswers(q, true);
    EXPECT_TRUE(q.RANDQ);
    EXPECT_EQ(q.ANM[7], "");
    int correct = 0;
    std::set<std::string> texts;
    for (int k = 1; k <= 5; ++k) {
        texts.insert(q.ANS[static_cast<size_t>(k)]);
        if (q.TA[static_cast<size_t>(k)] == 1) {
            ++correct;
            EXPECT_EQ(q.ANS[static_cast<size_t>(k)], "choice3");
        }
    }
    EXPECT_EQ(correct, 1);
    EXPECT_EQ(texts.size(), 5u);
}

TEST(MathsQuestions, PuzzleRegeneratedThroughTheGenerator) {
    MathsScope scope;
    FakeGenerator gen;
    SetCrossWordObject(&gen);
    std::vector<std::string> status;
    UiPorts().ShowStatus = [&](const std::string& c, const std::string& m) { status.push_back(c + "|" + m); };
    UiPorts().HideStatus = [&] { status.push_back("hide"); };
    questionfields q;
    q.QT = qtCrossword;
    q.QC = 2;
    q.ANS[1] = "clue one";
    q.ANM[1] = "ONE";
    q.ANM[2] = "TWO";
    q.CR_CCW = true;
    q.CR_CER = true;
    q.Placements = {{9, 9, 0, 44, 1, true}};
    RandomizeAnswers(q, false);
    EXPECT_FALSE(gen.wordFind);
    EXPECT_EQ(gen.words, (std::vector<std::string>{"ONE", "TWO"}));
    EXPECT_EQ(gen.gridColumns, 25);
    EXPECT_TRUE(gen.copied);
    EXPECT_EQ(q.CR_NR, 6);
    EXPECT_EQ(q.CR_NC, 7);
    EXPECT_FALSE(q.CR_CER);
    ASSERT_EQ(q.Placements.size(), 2u);
    EXPECT_EQ(q.Placements[0], (TWordPlacement{1, 2, 5, 44, 1, true}));
    EXPECT_EQ(q.Placements[1], (TWordPlacement{2, 3, 5, 0, 2, false}));
    EXPECT_EQ(status, (std::vector<std::string>{"Randomizing/Creating Crossword|Please wait...", "hide"}));

    // A word find uses its own grid size and the choice texts; a failure changes nothing.
    q.QT = qtWordFind;
    q.MWAC = 12;
    gen.fail = true;
    q.CR_CER = true;
    questionfields before = q;
    status.clear();
    UiPorts().TestEditorPrinting = [] { return true; };
    RandomizeAnswers(q, false);
    EXPECT_TRUE(gen.wordFind);
    EXPECT_EQ(gen.gridColumns, 12);
    EXPECT_EQ(gen.words[0], "clue one");
    EXPECT_EQ(q.Placements, before.Placements);
    EXPECT_TRUE(q.CR_CER);  // restored from the copy
    EXPECT_EQ(status.back(), "Printing|Please wait...");

    // Without a layout nothing is generated.
    gen.fail = false;
    gen.words.clear();
    q.CR_CCW = false;
    CreateWordPuzzle(q);
    EXPECT_TRUE(gen.words.empty());
}

// A word find's stored size below its longest word (0 from a damaged file) is raised to that
// word's length before the generator runs, so its grid always has cells; sizes that reach the
// longest word stay, and the raise never passes the largest grid.
TEST(MathsQuestions, WordFindSizeBelowTheLongestWordIsRaised) {
    struct Case {
        const char* what;
        int32_t stored;
        std::vector<std::string> words;
        int32_t raised;
    } cases[] = {
        {"stored 0", 0, {"SUN", "MOON"}, 4},
        {"negative", -7, {"SUN"}, 3},
        {"below the longest word", 10, {"ASTRONOMERS", "SUN"}, 11},
        {"as long as the longest word", 10, {"ABCDEFGHIJ"}, 10},
        {"larger", 25, {"SUN"}, 25},
        {"no words", 0, {}, 0},
        {"longer than the largest grid", 12, {std::string(400, 'A')}, kMaxPuzzleSide},
    };
    for (const Case& c : cases) {
        questionfields q;
        q.QT = qtWordFind;
        q.MWAC = c.stored;
        q.QC = static_cast<int32_t>(c.words.size());
        for (size_t k = 0; k < c.words.size(); ++k) q.ANS[k + 1] = c.words[k];
        q.ANS[c.words.size() + 1] = "A WORD PAST QC";  // not one of the question's words
        RaiseWordFindSize(q);
        EXPECT_EQ(q.MWAC, c.raised) << c.what;
    }

    // The data layer's puzzle step builds at the raised size and keeps it with the layout.
    MathsScope scope;
    FakeGenerator gen;
    SetCrossWordObject(&gen);
    questionfields q;
    q.QT = qtWordFind;
    q.QC = 2;
    q.ANS[1] = "SUN";
    q.ANS[2] = "MOON";
    q.MWAC = 0;
    q.CR_CCW = true;
    CreateWordPuzzle(q);
    EXPECT_EQ(gen.gridColumns, 4);
    EXPECT_EQ(q.MWAC, 4);
    EXPECT_EQ(q.CR_NR, 4);
    EXPECT_EQ(q.CR_NC, 4);
}

TEST(MathsQuestions, RandomizeTestDrawsEveryVersion) {
    MathsScope scope;
    AppendSection(sectionfields{});
    questionfields q = MathsQuestion("<RNUM 1> + 1", 3, 1);
    q.QT = qtMatching;
    q.QC = 2;
    q.ANM[1] = "a";
    q.ANM[2] = "b";
    q.TA[1] = 1;
    q.TA[2] = 2;
    SetAnswerVersionCount(q, 3);
    for (int v = 1; v <= 3; ++v) CopyAnswerVersion(q, 0, v);
    AppendQuestion(q, 1);
    RandomizeMathQuestions(false);
    questiontype* r = QuestionAt(1, 1);
    EXPECT_EQ(r->Versions.size(), 3u);
    ASSERT_EQ(r->QRANS_.size(), 3u);
    for (int v = 0; v < 3; ++v) EXPECT_EQ(r->QRANS_[static_cast<size_t>(v)], fw::FloatToStr(r->MRO4E_[static_cast<size_t>(v)] + 1));
    for (const DupeQuestionType& d : r->Versions) EXPECT_EQ(d.ANM[static_cast<size_t>(d.TA[1])], "a");
}

TEST(MathsQuestions, ShufflesKeepEveryItem) {
    MathsScope scope;
    for (int s = 1; s <= 4; ++s) {
        sectionfields f;
        f.N = "S" + std::to_string(s);
        AppendSection(f);
        for (int q = 1; q <= s; ++q) {
            questionfields qf;
            qf.QS = f.N + "Q" + std::to_string(q);
            AppendQuestion(qf, s);
        }
    }
    ShuffleSections();
    ShuffleQuestions();
    std::set<std::string> names;
    for (int s = 1; s <= 4; ++s) {
        sectiontype* sec = SectionAt(s);
        for (questiontype* q : QuestionList(*sec)) {
            EXPECT_EQ(q->QS.substr(0, 2), sec->N);  // questions travel with their section
            names.insert(q->QS);
        }
    }
    EXPECT_EQ(names.size(), 10u);
    SwapSections(1, 1);
    SwapQuestions(1, 1, 5);  // out of range: nothing
    EXPECT_EQ(TotalQuestionCount(), 10);
}

TEST(MathsQuestions, SnapshotLendsTheTestAndGivesItBack) {
    MathsScope scope;
    CurrentTestFile = "/tests/EDITED.TST";
    CurrentTest.TestName = "Being edited";
    AppendSection(sectionfields{});
    CopyTest(CurrentTest, SavedTestCopy, true);
    CurrentTest.TestName = "Being edited*";
    SnapshotTest();
    EXPECT_TRUE(SnapshotHeld);
    CurrentTestFile = "/tests/OTHER.TST";
    FreeTest(CurrentTest);
    CurrentTest.TestName = "Borrowed";
    RestoreTestSnapshot();
    EXPECT_FALSE(SnapshotHeld);
    EXPECT_EQ(CurrentTestFile, "/tests/EDITED.TST");
    EXPECT_EQ(CurrentTest.TestName, "Being edited*");
    EXPECT_EQ(SavedTestCopy.TestName, "Being edited");
    EXPECT_EQ(SectionCount(), 1);
    EXPECT_EQ(TestSnapshot.Sections, nullptr);
}
}  // namespace maths_questions_test
