#include "data/test_export.h"

#include <gtest/gtest.h>

#include <sstream>

#include "data/html_export.h"
#include "data/maths_questions.h"
#include "data/test_model.h"
#include "framework/core/random.h"
#include "support/temp_folder.h"

namespace test_export_test {

using namespace data;

namespace {

class ExportScope {
public:
    ExportScope() { Reset(); }
    ~ExportScope() { Reset(); }
    static void Reset() {
        FreeTest(CurrentTest);
        FreeTest(SavedTestCopy);
        PostedImagePaths.clear();
    }
};

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : text) {
        if (c == '\r') {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    EXPECT_EQ(cur, "") << "every line ends with CR";
    return out;
}

questiontype& AddQuestion(int s, int kind, const std::string& text, double points) {
    questionfields q;
    q.QT = kind;
    q.QS = text;
    q.QP = points;
    q.TAFN = "Arial";
    q.TAFS = 12;
    q.PVIEW1 = 1;
    q.PVIEW2 = true;
    AppendQuestion(q, s);
    return *QuestionAt(s, SectionQuestionCount(s));
}

// Expected lines as they are sent: "=" as byte 5 and "&" as byte 4.
std::vector<std::string> Masked(std::vector<std::string> lines) {
    for (std::string& l : lines)
        for (char& c : l) {
            if (c == '=') c = 5;
            if (c == '&') c = 4;
        }
    return lines;
}

// The lines of the block that holds the given line (the block after the n-th "EOD").
std::vector<std::string> Block(const std::vector<std::string>& lines, int n) {
    std::vector<std::string> block;
    int eods = 0;
    for (const std::string& l : lines) {
        if (eods == n) block.push_back(l);
        if (l == "EOD" && ++eods > n) break;
    }
    return block;
}

}  // namespace

TEST(TestExport, EmptyTestIsSevenHeaderLines) {
    ExportScope scope;
    CurrentTest.TestName = "Quiz 1";
    CurrentTest.TestHeader = "Name:\r\nDate:";
    std::string out = "old";
    HtmlPictureNumber = 7;  // left over from an earlier conversion
    ExportTestForPosting(out);
    EXPECT_EQ(HtmlPictureNumber, 1);
    EXPECT_EQ(Lines(out), (std::vector<std::string>{"-------------", "ISTEST:", "4", "Quiz 1", "0", "F",
                                                    "Name:<BR>Date:"}));
    CurrentTest.F = {"Name", "Period"};
    CurrentTest.GIVA = true;
    ExportTestForPosting(out);
    EXPECT_EQ(Lines(out), (std::vector<std::string>{"-------------", "ISTEST:", "6", "Quiz 1", "2", "Name", "Period",
                                                    "T", "Name:<BR>Date:"}));
}

TEST(TestExport, SectionAndQuestionBlocks) {
    ExportScope scope;
    sectionfields sec;
    sec.N = "Part=A&B";
    sec.D = "Read\r\ncarefully";
    sec.UP = true;
    sec.P = 10;
    AppendSection(sec);
    questiontype& mc = AddQuestion(1, qtMultipleChoice, "Pick <IMG SRC=\"/p/a.gif\">", 0);
    mc.QSP = 1;
    mc.QC = 3;
    mc.ANS[1] = "one";
    mc.ANS[2] = "two";
    mc.ANS[3] = "three";
    mc.TA[2] = 1;
    mc.TA[3] = 1;
    questiontype& fill = AddQuestion(1, qtFillIn, "The ____ of it", 4);
    fill.FILLINA = "HEART";
    AppendSection(sectionfields{});
    questiontype& essay = AddQuestion(2, qtEssay, "Why?", 2.5);
    essay.EOL = true;
    essay.EMW = 100;
    essay.ENR = 4;
    essay.EOL2 = true;
    essay.MRO2 = "6*7";

    std::string out;
    ExportTestForPosting(out);
    std::vector<std::string> lines = Lines(out);
    EXPECT_EQ(Block(lines, 0).back(), "EOD");  // first section block ends the header run
    std::vector<std::string> section = {"1", "Part\x05" "A\x04" "B", "Read<BR>carefully", "T", "10", "0", "0", "0", "EOD"};
    std::vector<std::string> first(lines.begin() + 7, lines.begin() + 16);
    EXPECT_EQ(first, section);
    EXPECT_EQ(Block(lines, 1), Masked({
                                   "2", "", "Pick <IMG SRC=\"$$FNAMEPATH$$1.gif\">", "F", "6", "0", "3", "2",
                                   "<font face=\"Arial,arial\" size=3>one</font>",
                                   "<font face=\"Arial,arial\" size=3>two</font>",
                                   "<font face=\"Arial,arial\" size=3>three</font>", "EV2:", "1", "T", "0", "F", "",
                                   "EOD"}));
    EXPECT_EQ(PostedImagePaths, (std::vector<std::string>{"/p/a.gif"}));
    EXPECT_EQ(Block(lines, 2), (std::vector<std::string>{"2", "", "The ____ of it", "F", "4", "3", "0", "0", "EV1:",
                                                         "T", "0", "1", "EV2:", "1", "T", "0", "T", "HEART", "EOD"}));
    std::vector<std::string> essayBlock = Block(lines, 4);
    ASSERT_GE(essayBlock.size(), 4u);
    EXPECT_EQ(essayBlock[4], "2.5");
    EXPECT_EQ(essayBlock[5], "3");
    std::vector<std::string> tail(essayBlock.begin() + 8, essayBlock.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"EV1:", "T", "100", "4", "EV2:", "1", "T", "0", "T", "42", "EOD"}));
}

TEST(TestExport, MatchingAndPuzzleBlocks) {
    ExportScope scope;
    AppendSection(sectionfields{});
    questiontype& m = AddQuestion(1, qtMatching, "Match", 2);
    m.QC = 2;
    m.ANS[1] = "cat";
    m.ANS[2] = "dog";
    m.ANM[1] = "barks";
    m.ANM[2] = "meows";
    m.TA[1] = 2;
    m.TA[2] = 1;
    questiontype& cw = AddQuestion(1, qtCrossword, "Crossword", 4);
    cw.QC = 3;
    cw.ANS[1] = "Not wet";
    cw.ANM[1] = "DRY";
    cw.ANM[2] = "DEW";
    cw.ANM[3] = "YES";
    cw.CR_CCW = true;
    cw.CR_NR = 5;
    cw.CR_NC = 4;
    // Across and down from the same cell share a clue number.
    cw.Placements = {{3, 1, 0, 0, 3, false}, {1, 1, 0, 0, 1, true}, {1, 1, 0, 0, 2, false}};
    std::string out;
    ExportTestForPosting(out);
    std::vector<std::string> lines = Lines(out);
    std::vector<std::string> matching = Block(lines, 1);
    std::vector<std::string> answers(matching.begin() + 8, matching.begin() + 14);
    EXPECT_EQ(answers, Masked({"<font face=\"Arial,arial\" size=3>cat</font>",
                                                 "<font face=\"Arial,arial\" size=3>dog</font>",
                                                 "<font face=\"Arial,arial\" size=3>barks</font>",
                                                 "<font face=\"Arial,arial\" size=3>meows</font>", "2", "1"}));
    std::vector<std::string> puzzle = Block(lines, 2);
    std::vector<std::string> layout(puzzle.begin() + 11, puzzle.begin() + 14 + 18);
    EXPECT_EQ(layout, (std::vector<std::string>{"5", "4", "3",
                                                "1", "1", "0", "1", "DRY", "1",
                                                "1", "1", "1", "2", "DEW", "1",
                                                "3", "1", "1", "3", "YES", "2"}));
    EXPECT_TRUE(QuestionAt(1, 2)->SortedPlacements.empty());
}

TEST(TestExport, RandomVersionsAreBlocksOfTheirOwn) {
    ExportScope scope;
    AppendSection(sectionfields{});
    questiontype& q = AddQuestion(1, qtMultipleChoice, "What is <RNUM 1> + <RNUM 2>?", 6);
    q.QC = 2;
    q.ANS[1] = "<RNUM 1>";
    q.ANS[2] = "none";
    q.TA[1] = 1;
    q.MRO1 = 1;
    q.MRO3 = 3;
    q.MRO2 = "<RNUM 1> + <RNUM 2>";
    q.SetVariableCount(2);
    q.MRO4A_ = {1, 2};
    q.MRO4B_ = {1, 1};
    q.MRO4C_ = {9, 9};
    q.MRO4D_ = {1, 1};
    q.MRO5D_ = {0, 0};
    q.MRO4E_ = {1, 2, 3, 4, 5, 6};
    std::string out;
    ExportTestForPosting(out);
    std::vector<std::string> lines = Lines(out);
    for (int v = 1; v <= 3; ++v) {
        std::vector<std::string> block = Block(lines, v);
        ASSERT_GT(block.size(), 9u);
        EXPECT_EQ(block[2], "What is " + std::to_string(2 * v - 1) + " + " + std::to_string(2 * v) + "?");
        EXPECT_EQ(block[4], "2");  // a third of the points
        EXPECT_EQ(block[8], Masked({"<font face=\"Arial,arial\" size=3>" + std::to_string(2 * v - 1) + "</font>"})[0]);
    }
    EXPECT_EQ(Block(lines, 4).size(), 0u);
    q.MRO3 = 0;
    ExportTestForPosting(out);
    EXPECT_EQ(Block(Lines(out), 1).size(), 0u);  // no versions, no block
}

TEST(TestExport, SeededMathsQuestionMatchesGoldenText) {
    ExportScope scope;
    CurrentTest.TestName = "Maths Check";
    CurrentTest.F = {"Name"};
    sectionfields sec;
    sec.N = "Arithmetic";
    sec.UP = true;
    sec.P = 12;
    AppendSection(sec);
    questiontype& q = AddQuestion(1, qtEssay, "Multiply <RNUM 1> by <RNUM 2>.", 0);
    q.QSP = 1;
    q.EOL = true;
    q.EOL2 = true;
    q.EMW = 5;
    q.ENR = 1;
    q.MRO1 = 1;
    q.MRO3 = 2;
    q.MRO2 = "<RNUM 1> * <RNUM 2>";
    q.SetVariableCount(2);
    q.MRO4A_ = {1, 2};
    q.MRO4B_ = {2, 0.5};
    q.MRO4C_ = {12, 3};
    q.MRO4D_ = {1, 0};
    q.MRO5D_ = {1, 1};
    q.MRO6F_ = {"", "0.00"};
    fw::SetRandSeed(20261212);
    GenerateMathValues(q);
    std::string out;
    ExportTestForPosting(out);
    const std::string golden = testsupport::ReadFile(testsupport::FixturePath("data/maths_export.txt"));
    EXPECT_EQ(out, golden);
}
}  // namespace test_export_test
