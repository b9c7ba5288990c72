#include "data/test_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace test_model_test {

using namespace data;

namespace {

// Builds CurrentTest from a compact description and empties it afterwards.
class TestScope {
public:
    TestScope() { Reset(); }
    ~TestScope() { Reset(); }

    static void Reset() {
        FreeTest(CurrentTest);
        FreeTest(SavedTestCopy);
        FreeTest(UndoTestCopy);
        UndoPosition = -1;
        ForceTestModified = 0;
    }

    static sectiontype& Section(const std::string& name, bool up = false, double p = 0) {
        sectionfields f;
        f.N = name;
        f.UP = up;
        f.P = p;
        AppendSection(f);
        return *SectionAt(SectionCount());
    }

    static questiontype& Question(int s, const std::string& text, double qp = 0, int qsp = 0) {
        questionfields q;
        q.QS = text;
        q.QP = qp;
        q.QSP = qsp;
        AppendQuestion(q, s);
        return *QuestionAt(s, SectionQuestionCount(s));
    }
};

// The question texts of every section, "|" between sections.
std::string Layout() {
    std::string out;
    for (sectiontype* s : SectionList(CurrentTest)) {
        if (!out.empty()) out += "|";
        out += s->N + ":";
        for (questiontype* q : QuestionList(*s)) out += q->QS;
    }
    return out;
}

}  // namespace

TEST(TestModel, EmptyTestCountsNothing) {
    TestScope scope;
    EXPECT_EQ(SectionCount(), 0);
    EXPECT_EQ(TotalQuestionCount(), 0);
    EXPECT_EQ(TestTotalPoints(), 0);
    EXPECT_EQ(SectionAt(1), nullptr);
    EXPECT_EQ(QuestionAt(1, 1), nullptr);
    EXPECT_EQ(SectionQuestionCount(1), 0);
    TQuestionFind f = FindQuestionByNumber(1);
    EXPECT_EQ(f.Question, nullptr);
    EXPECT_EQ(f.Number, -1);
    EXPECT_EQ(f.SectionNumber, -1);
}

TEST(TestModel, CountsAndFindsByTestWideNumber) {
    TestScope scope;
    TestScope::Section("A");
    TestScope::Question(1, "a1");
    TestScope::Question(1, "a2");
    TestScope::Section("B");
    TestScope::Section("C");
    TestScope::Question(3, "c1");
    EXPECT_EQ(SectionCount(), 3);
    EXPECT_EQ(TotalQuestionCount(), 3);
    EXPECT_EQ(SectionQuestionCount(2), 0);
    struct Case {
        int n;
        const char* text;
        int section;
    };
    for (Case c : {Case{1, "a1", 1}, Case{2, "a2", 1}, Case{3, "c1", 3}}) {
        TQuestionFind f = FindQuestionByNumber(c.n);
        ASSERT_NE(f.Question, nullptr) << c.n;
        EXPECT_EQ(f.Question->QS, c.text);
        EXPECT_EQ(f.SectionNumber, c.section);
        EXPECT_EQ(f.Section, SectionAt(c.section));
    }
    EXPECT_EQ(FindQuestionByNumber(4).Question, nullptr);
    EXPECT_EQ(FindQuestionByNumber(0).Question, nullptr);
}

TEST(TestModel, FindSelectedSectionBeforeItsQuestions) {
    TestScope scope;
    TestScope::Section("A");
    TestScope::Question(1, "a1");
    TestScope::Section("B");
    TestScope::Question(2, "b1");
    TestScope::Question(2, "b2").Selected = 1;
    TQuestionFind f = FindSelected();
    EXPECT_EQ(f.Question->QS, "b2");
    EXPECT_EQ(f.Number, 3);
    EXPECT_EQ(f.SectionNumber, 2);
    SectionAt(2)->Selected = 1;
    f = FindSelected();
    EXPECT_EQ(f.Question, nullptr);
    EXPECT_EQ(f.Section, SectionAt(2));
    EXPECT_EQ(f.Number, 1);  // questions before the section
    ResetSelectionFlags(false, false);
    EXPECT_EQ(FindSelected().Section, nullptr);
}

TEST(TestModel, SectionRecordIsAViewThatOwnsNothing) {
    TestScope scope;
    TestScope::Section("A", true, 10);
    TestScope::Question(1, "a1");
    {
        sectionview view;
        GetSectionRecord(1, view);
        EXPECT_EQ(view.N, "A");
        EXPECT_TRUE(view.UP);
        ASSERT_EQ(view.Questions, QuestionAt(1, 1));
        sectionview none;
        GetSectionRecord(5, none);
        EXPECT_EQ(none.Questions, nullptr);
        sectionview copy;
        CopySectionFields(*SectionAt(1), copy, false);
        EXPECT_EQ(copy.Questions, nullptr);
        CopySectionFields(*SectionAt(1), copy, true);
        EXPECT_EQ(copy.Questions, QuestionAt(1, 1));
    }
    // The views are gone; the question still belongs to the test.
    EXPECT_EQ(QuestionAt(1, 1)->QS, "a1");
}

TEST(TestModel, SectionPointsShareAndExceed) {
    TestScope scope;
    // Total 10, two fixed questions of 3, two automatic ones.
    TestScope::Section("Shared", true, 10);
    TestScope::Question(1, "f1", 3, 0);
    TestScope::Question(1, "f2", 3, 0);
    TestScope::Question(1, "a1", 0, 1);
    TestScope::Question(1, "a2", 0, 1);
    // Fixed questions 6 and 5 exceed the total 10.
    TestScope::Section("Over", true, 10);
    TestScope::Question(2, "f1", 6, 0);
    TestScope::Question(2, "f2", 5, 0);
    TestScope::Question(2, "a1", 7, 1);
    // Only fixed questions.
    TestScope::Section("Fixed", true, 10);
    TestScope::Question(3, "f1", 4, 0);
    // No total: the sum of the questions.
    TestScope::Section("Plain");
    TestScope::Question(4, "p1", 1.5);
    TestScope::Question(4, "p2", 2);
    SectionAt(3)->AutoShare = 99;
    RecomputeTestPoints();

    EXPECT_DOUBLE_EQ(SectionAt(1)->AutoShare, 2);
    EXPECT_DOUBLE_EQ(QuestionAt(1, 3)->QP, 2);
    EXPECT_DOUBLE_EQ(QuestionAt(1, 4)->QP, 2);
    EXPECT_DOUBLE_EQ(SectionPoints(1), 10);

    TPointsExceeded e = SectionPointsExceeded(2);
    EXPECT_TRUE(e.Exceeded);
    EXPECT_DOUBLE_EQ(e.FixedSum, 11);
    EXPECT_DOUBLE_EQ(SectionPoints(2), 11);
    EXPECT_DOUBLE_EQ(QuestionAt(2, 3)->QP, 7);  // nothing shared

    EXPECT_DOUBLE_EQ(SectionAt(3)->AutoShare, 0);
    EXPECT_DOUBLE_EQ(SectionPoints(3), 10);

    EXPECT_DOUBLE_EQ(SectionAt(4)->P, 3.5);
    EXPECT_DOUBLE_EQ(SectionPoints(4), 3.5);
    EXPECT_DOUBLE_EQ(TestTotalPoints(), 10 + 11 + 10 + 3.5);

    EXPECT_DOUBLE_EQ(QuestionPoints(1, *QuestionAt(1, 3)), 2);
    EXPECT_DOUBLE_EQ(QuestionPoints(1, *QuestionAt(1, 1)), 3);
}

TEST(TestModel, PointsVaryDecidesOnePointsLine) {
    TestScope scope;
    TestScope::Section("Same", true, 6);
    TestScope::Question(1, "a", 0, 1);
    TestScope::Question(1, "b", 0, 1);
    TestScope::Section("Plain");
    TestScope::Question(2, "a", 2);
    TestScope::Question(2, "b", 3);
    TestScope::Section("Random");
    questiontype& r = TestScope::Question(3, "r", 2);
    r.MRO1 = 1;
    r.MRO3 = 2;
    RecomputeTestPoints();
    TPointsVary v = SectionPointsVary(1);
    EXPECT_FALSE(v.Varies);
    EXPECT_DOUBLE_EQ(v.Common, 3);
    v = SectionPointsVary(2);
    EXPECT_TRUE(v.Varies);
    EXPECT_DOUBLE_EQ(v.Common, 3);
    EXPECT_TRUE(SectionPointsVary(3).Varies);
}

TEST(TestModel, PreviewCountsTheEditedQuestionOnce) {
    TestScope scope;
    TestScope::Section("S", true, 12);
    TestScope::Question(1, "a", 0, 1);
    questiontype& edited = TestScope::Question(1, "b", 0, 1);
    RecomputeTestPoints();
    EXPECT_DOUBLE_EQ(SectionAt(1)->AutoShare, 6);
    edited.Selected = 1;
    questionfields added = edited;
    added.QSP = 0;
    added.QP = 4;
    // The edited question becomes fixed at 4: 8 left for the one automatic question.
    PreviewSectionPoints(1, true, true, added, edited);
    EXPECT_DOUBLE_EQ(SectionAt(1)->AutoShare, 8);
    // A new automatic question in addition to the two.
    PreviewSectionPoints(1, false, true, questionfields{edited}, edited);
    EXPECT_DOUBLE_EQ(SectionAt(1)->AutoShare, 4);
}

TEST(TestModel, RandomQuestionSplitsIntoVersions) {
    TestScope scope;
    TestScope::Section("S");
    TestScope::Question(1, "before", 1);
    questiontype& q = TestScope::Question(1, "What is <RNUM 1>?", 6);
    TestScope::Question(1, "after", 1);
    q.MRO1 = 1;
    q.MRO3 = 3;
    q.QC = 2;
    q.SetVariableCount(2);
    q.MRO4E_ = {1, 2, 3, 4, 5, 6};
    q.QRANS_ = {"v1", "v2", "v3"};
    SetAnswerVersionCount(q, 3);
    for (int v = 1; v <= 3; ++v) {
        q.Versions[static_cast<size_t>(v - 1)].ANS[1] = "ans" + std::to_string(v);
        q.Versions[static_cast<size_t>(v - 1)].TA[1] = v;
    }
    CopyAnswerVersion(q, 1, 0);
    EXPECT_DOUBLE_EQ(QuestionPoints(1, q), 2);

    SplitRandomQuestions();
    ASSERT_EQ(SectionQuestionCount(1), 5);
    EXPECT_EQ(QuestionAt(1, 1)->QS, "before");
    EXPECT_EQ(QuestionAt(1, 5)->QS, "after");
    for (int v = 1; v <= 3; ++v) {
        questiontype* part = QuestionAt(1, v + 1);
        SCOPED_TRACE(v);
        EXPECT_EQ(part->QS, "What is <RNUM 1>?");
        EXPECT_EQ(part->MRO3, 1);
        EXPECT_DOUBLE_EQ(part->QP, 2);
        EXPECT_DOUBLE_EQ(QuestionPoints(1, *part), 2);
        EXPECT_EQ(part->ANS[1], "ans" + std::to_string(v));
        EXPECT_EQ(part->TA[1], v);
        ASSERT_EQ(part->MRO4E_.size(), 2u);
        EXPECT_DOUBLE_EQ(part->MRO4E_[0], 2 * v - 1);
        EXPECT_DOUBLE_EQ(part->MRO4E_[1], 2 * v);
        ASSERT_EQ(part->QRANS_.size(), 1u);
        EXPECT_EQ(part->QRANS_[0], "v" + std::to_string(v));
    }
    EXPECT_DOUBLE_EQ(SectionAt(1)->P, 8);
}

// Split for grading, every version keeps the points the printed test gives it, and every other
// question keeps its own: the section is not shared again over the versions.
TEST(TestModel, SplitVersionsKeepThePointsOfThePrintedTest) {
    struct Shape {
        double points;
        int automatic;  // QSP
        int versions;   // 1: no random versions
    };
    struct Row {
        const char* name;
        bool total;
        double p;
        std::vector<Shape> questions;
        std::vector<double> printed;  // one entry per version, in page order
    };
    const double sixth = 50.0 / 6;
    const Row rows[] = {
        {"100 points, a plain and a six-version question, both shared", true, 100, {{0, 1, 1}, {0, 1, 6}},
         {50, sixth, sixth, sixth, sixth, sixth, sixth}},
        {"10 points: 4 fixed, a shared plain and a shared three-version question", true, 10,
         {{4, 0, 1}, {0, 1, 1}, {0, 1, 3}}, {4, 3, 1, 1, 1}},
        {"10 points: a fixed three-version question of 6 and a shared one", true, 10, {{6, 0, 3}, {0, 1, 1}},
         {2, 2, 2, 4}},
        {"two random questions sharing 12 points", true, 12, {{0, 1, 2}, {0, 1, 3}}, {3, 3, 2, 2, 2}},
        {"no total: a three-version question of 6 marked shared", false, 0, {{6, 1, 3}, {1, 0, 1}}, {2, 2, 2, 1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TestScope scope;
        TestScope::Section("S", row.total, row.p);
        for (const Shape& shape : row.questions) {
            questiontype& q = TestScope::Question(1, "q", shape.points, shape.automatic);
            if (shape.versions > 1) {
                q.MRO1 = 1;
                q.MRO3 = shape.versions;
                SetAnswerVersionCount(q, shape.versions);
            }
        }
        RecomputeTestPoints();
        std::vector<double> printed;
        for (questiontype* q : QuestionList(*SectionAt(1)))
            for (int v = 1; v <= std::max(1, q->MRO3); ++v) printed.push_back(QuestionPoints(1, *q));
        ASSERT_EQ(printed.size(), row.printed.size());
        for (size_t i = 0; i < printed.size(); ++i) EXPECT_DOUBLE_EQ(printed[i], row.printed[i]) << i;
        const double section = SectionPoints(1);

        SplitRandomQuestions();
        std::vector<questiontype*> split = QuestionList(*SectionAt(1));
        ASSERT_EQ(split.size(), printed.size());
        for (size_t i = 0; i < split.size(); ++i) {
            EXPECT_DOUBLE_EQ(split[i]->QP, printed[i]) << i;
            EXPECT_DOUBLE_EQ(QuestionPoints(1, *split[i]), printed[i]) << i;
        }
        // Grading the page again (its points recomputed) changes nothing.
        RecomputeTestPoints();
        for (size_t i = 0; i < split.size(); ++i) EXPECT_DOUBLE_EQ(split[i]->QP, printed[i]) << i;
        EXPECT_DOUBLE_EQ(SectionPoints(1), section);
    }
}

TEST(TestModel, CopyAnswerVersionBetweenWorkingSetAndVersions) {
    questionfields q;
    q.QC = 2;
    q.ANS[1] = "w1";
    q.ANS[2] = "w2";
    q.ANS[3] = "beyond QC";
    q.TA[2] = 1;
    SetAnswerVersionCount(q, 2);
    CopyAnswerVersion(q, 0, 2);
    EXPECT_EQ(q.Versions[1].ANS[2], "w2");
    EXPECT_EQ(q.Versions[1].TA[2], 1);
    EXPECT_EQ(q.Versions[1].ANS[3], "");
    CopyAnswerVersion(q, 2, 1);
    EXPECT_EQ(q.Versions[0].ANS[1], "w1");
    q.Versions[0].ANM[1] = "m";
    CopyAnswerVersion(q, 1, 0);
    EXPECT_EQ(q.ANM[1], "m");
    // Versions that do not exist change nothing.
    CopyAnswerVersion(q, 5, 0);
    EXPECT_EQ(q.ANS[1], "w1");
}

TEST(TestModel, MovingQuestionsAndSections) {
    TestScope scope;
    TestScope::Section("A");
    TestScope::Question(1, "1");
    TestScope::Section("B");
    TestScope::Question(2, "2");
    TestScope::Question(2, "3");

    QuestionAt(1, 1)->Selected = 1;
    MoveSelectedUp();  // first question of the first section stays
    EXPECT_EQ(Layout(), "A:1|B:23");
    MoveSelectedDown();  // last of its section: first of the next
    EXPECT_EQ(Layout(), "A:|B:123");
    MoveSelectedDown();
    EXPECT_EQ(Layout(), "A:|B:213");
    MoveSelectedUp();
    MoveSelectedUp();  // first of its section: appended to the previous one
    EXPECT_EQ(Layout(), "A:1|B:23");
    ResetSelectionFlags(false, false);

    QuestionAt(2, 2)->Selected = 1;
    MoveSelectedDown();  // last question of the last section stays
    EXPECT_EQ(Layout(), "A:1|B:23");
    ResetSelectionFlags(false, false);

    SectionAt(2)->Selected = 1;
    MoveSelectedDown();
    EXPECT_EQ(Layout(), "A:1|B:23");
    MoveSelectedUp();
    EXPECT_EQ(Layout(), "B:23|A:1");
    MoveSelectedUp();
    EXPECT_EQ(Layout(), "B:23|A:1");
    MoveSelectedDown();
    EXPECT_EQ(Layout(), "A:1|B:23");
}

TEST(TestModel, DeleteKeepsOneStepUndo) {
    TestScope scope;
    TestScope::Section("A");
    TestScope::Question(1, "1");
    TestScope::Question(1, "2");
    TestScope::Section("B");
    TestScope::Question(2, "3");

    QuestionAt(1, 2)->Selected = 1;
    DeleteSelected(false);
    EXPECT_EQ(Layout(), "A:1|B:3");
    EXPECT_EQ(UndoPosition, 2);
    EXPECT_EQ(SectionQuestionCount(1), 1);

    QuestionAt(2, 1)->Selected = 1;
    DeleteSelected(false);
    EXPECT_EQ(Layout(), "A:1|B:");
    EXPECT_EQ(UndoPosition, 2);
    // The undo copy is the test before the second deletion only.
    ASSERT_NE(UndoTestCopy.Sections, nullptr);
    std::vector<sectiontype*> undo = SectionList(UndoTestCopy);
    ASSERT_EQ(undo.size(), 2u);
    EXPECT_EQ(QuestionList(*undo[0]).size(), 1u);
    EXPECT_EQ(QuestionList(*undo[1]).size(), 1u);

    DiscardUndoCopy();
    EXPECT_EQ(UndoPosition, -1);
    EXPECT_EQ(UndoTestCopy.Sections, nullptr);
}

TEST(TestModel, DeletingASectionNeedsPermission) {
    TestScope scope;
    TestScope::Section("A");
    TestScope::Question(1, "1");
    TestScope::Section("B");
    TestScope::Question(2, "2");
    SectionAt(2)->Selected = 1;
    QuestionAt(2, 1)->Selected = 1;
    DeleteSelected(false);  // the section is passed over, its selected question goes
    EXPECT_EQ(Layout(), "A:1|B:");
    DeleteSelected(true);
    EXPECT_EQ(Layout(), "A:1");
    EXPECT_EQ(UndoPosition, 1);  // questions before the deleted section
}

TEST(TestModel, StoreEditedQuestionInPlaceOrMoved) {
    TestScope scope;
    TestScope::Section("A");
    TestScope::Question(1, "1");
    TestScope::Question(1, "2").Checked = 1;
    TestScope::Section("B");
    QuestionAt(1, 2)->Selected = 1;

    questionfields edited;
    edited.QS = "2b";
    StoreEditedQuestion(edited, 1);
    EXPECT_EQ(Layout(), "A:12b|B:");
    EXPECT_EQ(QuestionAt(1, 2)->Checked, 1);
    EXPECT_EQ(QuestionAt(1, 2)->Selected, 1);

    edited.QS = "moved";
    StoreEditedQuestion(edited, 2);
    EXPECT_EQ(Layout(), "A:1|B:moved");
}

TEST(TestModel, ResetSelectionFlagsTurnsSelectionIntoChecks) {
    TestScope scope;
    TestScope::Section("A").Selected = 1;
    TestScope::Question(1, "1").Selected = 1;
    TestScope::Question(1, "2").Checked = 1;
    ResetSelectionFlags(true, false);
    EXPECT_EQ(SectionAt(1)->Checked, 1);
    EXPECT_EQ(QuestionAt(1, 1)->Checked, 1);
    EXPECT_EQ(QuestionAt(1, 2)->Checked, 0);
    EXPECT_EQ(QuestionAt(1, 1)->Selected, 0);
    QuestionAt(1, 2)->Selected = 1;
    ResetSelectionFlags(false, true);  // checks kept as they are
    EXPECT_EQ(QuestionAt(1, 1)->Checked, 1);
    EXPECT_EQ(QuestionAt(1, 2)->Selected, 0);
}

TEST(TestModel, CopyTestIsDeepAndLeavesHeaderFlags) {
    TestScope scope;
    CurrentTest.TestName = "Quiz";
    CurrentTest.F = {"Name"};
    CurrentTest.TM = 1.25;
    CurrentTest.Selected = 1;
    TestScope::Section("A").Checked = 1;
    questiontype& q = TestScope::Question(1, "1");
    q.Checked = 1;
    q.Placements.push_back({2, 3, 5, 0, 1, true});
    testtype copy;
    CopyTest(CurrentTest, copy, true);
    EXPECT_EQ(copy.TestName, "Quiz");
    EXPECT_EQ(copy.F, CurrentTest.F);
    EXPECT_EQ(copy.TM, 1.25);
    EXPECT_EQ(copy.Selected, 0);
    std::vector<sectiontype*> sections = SectionList(copy);
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_EQ(sections[0]->Checked, 0);
    questiontype* cq = sections[0]->Questions.get();
    ASSERT_NE(cq, QuestionAt(1, 1));
    EXPECT_EQ(cq->Checked, 1);
    EXPECT_EQ(cq->Placements, q.Placements);
    cq->QS = "changed";
    EXPECT_EQ(QuestionAt(1, 1)->QS, "1");
}

TEST(TestModel, AppendSectionToTestCopiesCheckedQuestions) {
    TestScope scope;
    TestScope::Section("A");
    TestScope::Question(1, "1").Checked = 1;
    TestScope::Question(1, "2");
    TestScope::Question(1, "3").Checked = 1;
    testtype other;
    AppendSectionToTest(other, *SectionAt(1), true);
    AppendSectionToTest(other, *SectionAt(1), false);
    std::vector<sectiontype*> s = SectionList(other);
    ASSERT_EQ(s.size(), 2u);
    std::string texts;
    for (questiontype* q : QuestionList(*s[0])) texts += q->QS;
    EXPECT_EQ(texts, "13");
    EXPECT_EQ(QuestionList(*s[1]).size(), 3u);
}

TEST(TestModel, SortPuzzleWordsRowThenColumnKeepingTies) {
    questionfields q;
    q.Placements = {{5, 2, 0, 0, 1, true}, {1, 1, 0, 0, 2, true}, {3, 2, 0, 0, 3, false},
                    {1, 1, 0, 0, 4, false}, {4, 1, 0, 0, 5, false}};
    SortPuzzleWords(q);
    std::vector<int> order;
    for (const TWordPlacement& p : q.SortedPlacements) order.push_back(p.WS4);
    EXPECT_EQ(order, (std::vector<int>{2, 4, 5, 3, 1}));
    EXPECT_EQ(q.Placements.size(), 5u);  // the placements themselves stay
}
}  // namespace test_model_test
