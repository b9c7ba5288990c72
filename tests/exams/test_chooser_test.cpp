// The test chooser's list and the test options' rules over a TEST index in a fresh program
// folder: the category filter, the 999 limit, the category lists, margins and free names.
#include <gtest/gtest.h>

#include "data/setup_file.h"
#include "exams/test_chooser.h"
#include "framework/core/pascal.h"
#include "support/temp_folder.h"

namespace test_chooser_test {

namespace {

using namespace exams;

class TestChooser : public ::testing::Test {
protected:
    void SetUp() override {
        data::OpenSetupFile();
        data::CreateFileIndexes();
    }
    void TearDown() override { data::SetupFile.reset(); }
    void Add(const std::string& file, const std::string& name, const std::string& comment) {
        data::AddIndexEntry(data::TestIndex, file.empty() ? file : home.File("TEST/" + file), name, comment);
    }
    static std::vector<std::string> Names(const std::vector<TListedTest>& listed) {
        std::vector<std::string> names;
        for (const TListedTest& t : listed) names.push_back(t.Name);
        return names;
    }
    testsupport::TempProgramFolder home;
};

TEST_F(TestChooser, FilterListsTheCategoryInAnyCase) {
    Add("A.TST", "Fractions", "Quiz");
    Add("B.TST", "Decimals", "QUIZ");
    Add("C.TST", "Midterm", "Midterm Exam");
    Add("", "Lost", "Quiz");  // no file: never listed
    Add("D.TST", "Spelling", "quiz");
    Add("E.TST", "Quizzes", "Quiz ");
    struct Case {
        const char* filter;
        std::vector<std::string> names;
    };
    for (const Case& c : {Case{"Quiz", {"Fractions", "Decimals", "Spelling"}},
                          Case{"All", {"Fractions", "Decimals", "Midterm", "Spelling", "Quizzes"}},
                          Case{"all", {"Fractions", "Decimals", "Midterm", "Spelling", "Quizzes"}},
                          Case{"", {"Fractions", "Decimals", "Midterm", "Spelling", "Quizzes"}},
                          Case{"Homework", {}}})
        EXPECT_EQ(Names(ListTests(c.filter)), c.names) << c.filter;
    // The list position leads back to the index entry.
    const std::vector<TListedTest> quizzes = ListTests("Quiz");
    EXPECT_EQ(quizzes[2].Entry, 5);
}

TEST_F(TestChooser, ListsTheFirst999) {
    for (int i = 1; i <= 1200; ++i) Add("T" + fw::IntToStr(i) + ".TST", "Test " + fw::IntToStr(i), "Test");
    const std::vector<TListedTest> listed = ListTests("All");
    ASSERT_EQ(listed.size(), 999u);
    EXPECT_EQ(listed.front().Name, "Test 1");
    EXPECT_EQ(listed.back().Name, "Test 999");
    EXPECT_EQ(listed.back().Entry, 999);
}

TEST_F(TestChooser, CategoryLists) {
    Add("A.TST", "One", "Quiz");
    Add("B.TST", "Two", "Unit Test");
    Add("C.TST", "Three", "quiz ");
    Add("D.TST", "Four", "All");
    EXPECT_EQ(IndexCategories(), (std::vector<std::string>{"All", "Quiz", "Unit Test"}));
    EXPECT_EQ(TestTypeItems(), (std::vector<std::string>{"Quiz", "Unit Test", "Final Exam", "Homework", "Lab",
                                                         "Midterm Exam", "Papers", "Test"}));
}

TEST_F(TestChooser, MarginTexts) {
    const std::vector<std::string> items = MarginItems();
    ASSERT_EQ(items.size(), 80u);
    EXPECT_EQ(items[0], "0.00\"");
    EXPECT_EQ(items[1], "0.05\"");
    EXPECT_EQ(items[15], "0.75\"");
    EXPECT_EQ(items[20], "1.00\"");
    EXPECT_EQ(items[79], "3.95\"");
    struct Case {
        double inches;
        const char* text;
    };
    for (const Case& c : {Case{0.757, "0.75\""}, Case{0.75, "0.75\""}, Case{1, "1.00\""}, Case{0.999, "0.99\""},
                          Case{0, "0.00\""}})
        EXPECT_EQ(MarginText(c.inches), c.text) << c.inches;
    struct Back {
        const char* text;
        double inches;
    };
    for (const Back& b : {Back{"0.75\"", 0.75}, Back{" 1.5\"", 1.5}, Back{"2", 2}, Back{"abc", 0}, Back{"", 0},
                          Back{"0.5 inch", 0.5}})
        EXPECT_DOUBLE_EQ(MarginInches(b.text), b.inches) << b.text;
    EXPECT_DOUBLE_EQ(MarginInches(MarginText(0.757)), 0.75);
}

TEST_F(TestChooser, FreeNameTakesTheFirstUnusedVersion) {
    Add("A.TST", "Chapter 1", "Quiz");
    EXPECT_EQ(FreeTestName("Chapter 1"), "Chapter 1 version 1");
    Add("B.TST", "chapter 1 VERSION 1 ", "Quiz");
    Add("C.TST", "Chapter 1 version 2", "Quiz");
    EXPECT_EQ(FreeTestName("Chapter 1"), "Chapter 1 version 3");
}

}  // namespace
}  // namespace test_chooser_test
