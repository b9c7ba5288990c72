// The question editor's window-free rules as rows of data: row captions, the scroll range,
// blank multiple-choice answers, the shuffled match order (every permutation up to six items)
// and the placeholder scan.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "exams/question_rows.h"

namespace question_rows_test {

namespace {

using namespace exams;

TEST(QuestionRows, CaptionsFollowTheRowNumber) {
    struct Row {
        int row;
        const char* check;
        const char* match;
    };
    for (const Row& r : {Row{1, "     A", "--> 1."}, Row{5, "     E", "--> 5."}, Row{26, "     Z", "--> 26."},
                         Row{27, "     [", "--> 27."}}) {
        EXPECT_EQ(ChoiceCheckCaption(r.row), r.check);
        EXPECT_EQ(MatchLabelCaption(r.row), r.match);
    }
    EXPECT_EQ(FirstChoiceCount(data::qtMultipleChoice), 2);
    EXPECT_EQ(FirstChoiceCount(data::qtMatching), 2);
    EXPECT_EQ(FirstChoiceCount(data::qtWordFind), 1);
}

TEST(QuestionRows, ScrollRangeAndVisibleRows) {
    struct Case {
        int count, scrollMax;
    };
    for (const Case& c : {Case{1, -1}, Case{5, -1}, Case{6, 1}, Case{12, 7}, Case{50, 45}, Case{100, 95}})
        EXPECT_EQ(ChoiceScrollMax(c.count), c.scrollMax) << c.count;
    // Three choices: rows 1 to 3 show; at position 0 of 12 all five.
    std::vector<bool> shown;
    for (int row = 1; row <= kChoiceRows; ++row) shown.push_back(ChoiceRowVisible(row, 3, 0));
    EXPECT_EQ(shown, (std::vector<bool>{true, true, true, false, false}));
    for (int row = 1; row <= kChoiceRows; ++row) EXPECT_TRUE(ChoiceRowVisible(row, 12, 7));
    EXPECT_TRUE(ChoiceRowVisible(1, 0, 0));
}

TEST(QuestionRows, WorkingArraysReadPastTheirEndAsEmpty) {
    TChoiceWork work;
    work.Grow(2);
    work.Marks[1] = 1;
    work.Texts[1] = "b";
    work.Grow(1);  // never shrinks
    EXPECT_EQ(work.Count(), 2);
    EXPECT_EQ(work.Mark(2), 1);
    EXPECT_EQ(work.Text(2), "b");
    EXPECT_EQ(work.Mark(3), 0);
    EXPECT_EQ(work.Text(3), "");
    EXPECT_EQ(work.Match(0), "");
    EXPECT_EQ(OneLineWord("ele\r\nphant\n"), "elephant");
}

data::questionfields Choices(const std::vector<std::string>& texts, const std::vector<int>& marks) {
    data::questionfields q;
    q.QT = data::qtMultipleChoice;
    q.QC = static_cast<int>(texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        q.ANS[i + 1] = texts[i];
        q.TA[i + 1] = marks[i];
    }
    return q;
}

TEST(QuestionRows, BlankMultipleChoicesGoFromTheLastWhileMoreThanTwoRemain) {
    struct Case {
        std::vector<std::string> texts;
        std::vector<int> marks;
        std::vector<std::string> kept;
        std::vector<int> keptMarks;
    };
    const Case cases[] = {
        {{"Paris", "", "  ", "Rome"}, {0, 0, 0, 1}, {"Paris", "Rome"}, {0, 1}},
        {{"Paris", ""}, {1, 0}, {"Paris", ""}, {1, 0}},
        {{"", "", "", ""}, {1, 0, 0, 0}, {"", ""}, {1, 0}},
        {{"a  ", "b", "", "c", ""}, {0, 1, 0, 0, 0}, {"a", "b", "c"}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        data::questionfields q = Choices(c.texts, c.marks);
        RemoveBlankChoices(q);
        ASSERT_EQ(q.QC, static_cast<int>(c.kept.size()));
        for (size_t i = 0; i < c.kept.size(); ++i) {
            EXPECT_EQ(q.ANS[i + 1], c.kept[i]);
            EXPECT_EQ(q.TA[i + 1], c.keptMarks[i]);
        }
        EXPECT_EQ(q.ANS[c.kept.size() + 1], "");
        EXPECT_EQ(q.TA[c.kept.size() + 1], 0);
    }
}

// A matching question shuffled by the permutation: TA i is where choice i's item stands.
data::questionfields Shuffled(const std::vector<int>& positions) {
    data::questionfields q;
    q.QT = data::qtMatching;
    q.QC = static_cast<int>(positions.size());
    q.RANDQ = true;
    for (size_t i = 0; i < positions.size(); ++i) {
        q.ANS[i + 1] = "choice " + std::to_string(i + 1);
        q.TA[i + 1] = positions[i];
        q.ANM[static_cast<size_t>(positions[i])] = "item of " + std::to_string(i + 1);
    }
    return q;
}

TEST(QuestionRows, UnshuffleThenReshuffleRestoresEveryPermutation) {
    int checked = 0;
    for (int n = 1; n <= 6; ++n) {
        std::vector<int> positions(static_cast<size_t>(n));
        std::iota(positions.begin(), positions.end(), 1);
        do {
            const data::questionfields original = Shuffled(positions);
            data::questionfields q = original;
            TMatchOrder order;
            order.Unshuffle(q);
            EXPECT_FALSE(q.RANDQ);
            EXPECT_EQ(order.RememberedCount(), n);
            // Unshuffled: every choice faces its own item.
            for (int i = 1; i <= n; ++i) {
                EXPECT_EQ(q.TA[static_cast<size_t>(i)], i);
                EXPECT_EQ(q.ANM[static_cast<size_t>(i)], "item of " + std::to_string(i));
            }
            order.Reshuffle(q);
            EXPECT_TRUE(q.RANDQ);
            for (int i = 1; i <= n; ++i) {
                EXPECT_EQ(q.TA[static_cast<size_t>(i)], original.TA[static_cast<size_t>(i)]);
                EXPECT_EQ(q.ANM[static_cast<size_t>(i)], original.ANM[static_cast<size_t>(i)]);
                EXPECT_EQ(q.ANS[static_cast<size_t>(i)], original.ANS[static_cast<size_t>(i)]);
            }
            ++checked;
        } while (std::next_permutation(positions.begin(), positions.end()));
    }
    EXPECT_EQ(checked, 1 + 2 + 6 + 24 + 120 + 720);
}

TEST(QuestionRows, ChangedKindOrCountStoresUnshuffled) {
    const data::questionfields original = Shuffled({3, 1, 2});
    TMatchOrder order;
    data::questionfields q = original;
    order.Unshuffle(q);
    data::questionfields otherCount = q;
    otherCount.QC = 4;
    order.Reshuffle(otherCount);
    EXPECT_FALSE(otherCount.RANDQ);
    EXPECT_EQ(otherCount.TA[1], 1);
    data::questionfields otherKind = q;
    otherKind.QT = data::qtCrossword;
    order.Reshuffle(otherKind);
    EXPECT_FALSE(otherKind.RANDQ);
    // A question that was never shuffled stays as it is.
    data::questionfields plain = Shuffled({1, 2});
    plain.RANDQ = false;
    TMatchOrder none;
    none.Unshuffle(plain);
    none.Reshuffle(plain);
    EXPECT_FALSE(plain.RANDQ);
    EXPECT_EQ(plain.ANM[1], "item of 1");
}

TEST(QuestionRows, PlaceholderScan) {
    struct Case {
        const char* text;
        std::vector<int> found;
    };
    const Case cases[] = {
        {"", {}},
        {"<RNUM1> + <RNUM3> = ?", {1, 3}},
        {"<RNUM3><RNUM1><RNUM3>", {3, 1}},
        {"<RNUM12", {}},
        {"<RNUMx> and <RNUM 7>", {0, 7}},
        {"{\\rtf1 What is <RNUM2> times <RNUM10>?\\par}", {2, 10}},
        {"<rnum4>", {}},
    };
    for (const Case& c : cases) {
        std::vector<int> found;
        ScanPlaceholders(c.text, found);
        EXPECT_EQ(found, c.found) << c.text;
    }
}

TEST(QuestionRows, UsedVariableNumbersScansEveryTextOfTheQuestion) {
    data::questionfields q;
    q.QT = data::qtMultipleChoice;
    q.QS = "What is <RNUM3> plus <RNUM1>?";
    q.QC = 2;
    q.ANS[1] = "<RNUM5>";
    q.ANM[2] = "<RNUM9>";  // not a matching question: its items are not read
    q.QAM = "<RNUM2>";
    q.MRO2 = "<RNUM3>+<RNUM1>";
    std::vector<int> found;
    EXPECT_EQ(UsedVariableNumbers(q, found), 5);
    EXPECT_EQ(found, (std::vector<int>{3, 1, 5, 2}));
    q.QT = data::qtMatching;
    EXPECT_EQ(UsedVariableNumbers(q, found), 9);
    data::questionfields none;
    EXPECT_EQ(UsedVariableNumbers(none, found), 0);
    EXPECT_TRUE(found.empty());
    EXPECT_EQ(VariableCaption(4), "<RNUM4>");
    EXPECT_EQ(VariableCaption(-1), "<BADANSWER>");
}

TEST(QuestionRows, WordCountItems) {
    const std::vector<std::string> items = WordCountItems();
    ASSERT_EQ(items.size(), 29u);
    EXPECT_EQ(items.front(), "100");
    EXPECT_EQ(items[8], "900");
    EXPECT_EQ(items[9], "1,000");
    EXPECT_EQ(items.back(), "2,900");
}

}  // namespace
}  // namespace question_rows_test
