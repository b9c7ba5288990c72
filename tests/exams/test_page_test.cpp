// The test page pass: points texts, the number column, keep-with-next on paper, the click
// waiting for a pass, and the page's size on screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "data/class_object.h"
#include "data/graded_exams.h"
#include "exams/test_page.h"
#include "page_fixture.h"
#include "reports/page_margins.h"
#include "framework/graphics/printer.h"
#include "support/commands.h"
#include "support/temp_folder.h"
#include "support/ui/form_driver.h"

namespace test_page_test {

namespace {

using namespace exams;
using namespace examstest;

struct TestPage : ::testing::Test {
    testsupport::TempProgramFolder home;
    TScreenSurface screen{640, 900};
    TTestPage page;
    std::vector<TDrawnText> trace;
    void SetUp() override {
        ClearCurrentTest();
        data::CurrentTest.TestName = "Chapter 3 Quiz";
        page.SetSurface(&screen);
        page.ResetPageFont();
        page.Trace = &trace;
    }
    void TearDown() override { ClearCurrentTest(); }
    const TDrawnText* Find(const std::string& text) const {
        auto it = std::find_if(trace.begin(), trace.end(), [&](const TDrawnText& t) { return t.Text == text; });
        return it == trace.end() ? nullptr : &*it;
    }
    void Redraw() {
        trace.clear();
        page.RedrawTest();
    }
};

TEST_F(TestPage, PointsTexts) {
    EXPECT_EQ(TTestPage::QuestionPointsText(1), "(1 pt)");
    EXPECT_EQ(TTestPage::QuestionPointsText(0.5), "(0.5 pts)");
    EXPECT_EQ(TTestPage::QuestionPointsText(2.25), "(2.25 pts)");
    AddSection("Part A", 5, data::qtMultipleChoice, 2);
    AddSection("Part B", 1, data::qtMultipleChoice, 1);
    AddSection("Part C", 2, data::qtEssay, 1);
    data::QuestionAt(3, 2)->QP = 3;
    EXPECT_EQ(TTestPage::SectionPointsText(1), "(2 points each; 10 points total)");
    EXPECT_EQ(TTestPage::SectionPointsText(2), "(1 point each; 1 point total)");
    EXPECT_EQ(TTestPage::SectionPointsText(3), "(4 points)");
    AddSection("Empty", 0);
    EXPECT_EQ(TTestPage::SectionPointsText(4), "(0 points)");
    std::string total;
    page.OnTotalPoints = [&](const std::string& text) { total = text; };
    Redraw();
    EXPECT_EQ(total, "Test Points: 15");
    EXPECT_NE(Find("(2 points each; 10 points total)"), nullptr);
    EXPECT_NE(Find("(2 pts)"), nullptr);
}

// Up to 9 questions number in a column one "Z" wide; from 10 on in two, and one-digit
// numbers end where two-digit ones do; a long test's column keeps its questions on the page.
TEST_F(TestPage, QuestionNumbersEndAtOneColumn) {
    AddSection("Part A", 9);
    const int32_t one = page.NumberColumn();
    EXPECT_EQ(one, page.TextWidthOf(std::string("Z.") + kAnswerBlank + "  "));
    AddSection("Part B", 3);
    const int32_t two = page.NumberColumn();
    EXPECT_EQ(two, page.TextWidthOf(std::string("ZZ.") + kAnswerBlank + "  "));
    Redraw();
    const TDrawnText* n3 = Find("3.");
    const TDrawnText* n12 = Find("12.");
    ASSERT_TRUE(n3 && n12);
    EXPECT_EQ(n3->X + page.TextWidthOf("3."), page.PageX(two));
    EXPECT_EQ(n12->X + page.TextWidthOf("12."), page.PageX(two));
    // The blank starts every question's first line at the left of the page.
    EXPECT_EQ(Find(kAnswerBlank)->X, page.PageX(0));
    EXPECT_EQ(n3->Y, Find("Part A question 3")->Y);

    // A long test's column stops at two thirds of the usable width: its questions stay on the
    // page, each number ending there.
    AddSection("Part C", 488, data::qtTrueFalse);
    const int32_t capped = page.NumberColumn();
    ASSERT_LT(capped, page.TextWidthOf(std::string(51, 'Z') + "." + kAnswerBlank + "  "));
    EXPECT_EQ(capped, page.UsableWidth() * 2 / 3);
    Redraw();
    const TDrawnText* n500 = Find("500.");
    const TDrawnText* q488 = Find("Part C question 488");
    ASSERT_TRUE(n500 && q488);
    EXPECT_EQ(n500->X + page.TextWidthOf("500."), page.PageX(capped));
    EXPECT_EQ(q488->Y, n500->Y);
    EXPECT_LT(q488->X + page.TextWidthOf("Part C question 488"), screen.Width());
}

TEST_F(TestPage, EveryKindDrawsItsParts) {
    AddSection("Kinds", 0);
    for (int kind : {data::qtMultipleChoice, data::qtTrueFalse, data::qtMatching, data::qtEssay, data::qtFillIn})
        data::AppendQuestion(Question(kind, "Kind " + std::to_string(kind), 1), 1);
    data::CurrentTest.F = {"Name"};
    // A matching item whose right-column entry was left blank still has its numbered line.
    data::questiontype& matching = *data::QuestionAt(1, 3);
    matching.QC = 3;
    matching.ANS[3] = "Cow";
    matching.TA[3] = 3;
    Redraw();
    for (const char* text : {"Chapter 3 Quiz", "Name:", "Kind 0", "A.     ", "B.     ", "Paris", "True.  ",
                             "False. ", "Dog", " 1.    ", "Woof", " 3.    ", "Answer: seven", "Kind 3", "5."})
        EXPECT_NE(Find(text), nullptr) << text;
    // On screen the correct choice is bold and blue; a student copy shows neither the fill-in
    // answer nor which choice is right.
    EXPECT_TRUE(Find("B.     ")->Bold);
    EXPECT_EQ(Find("B.     ")->Color, kCorrectColor);
    EXPECT_FALSE(Find("A.     ")->Bold);
}

TEST_F(TestPage, StudentCopiesAndAnswerKeys) {
    AddSection("Kinds", 0);
    for (int kind : {data::qtMultipleChoice, data::qtFillIn, data::qtEssay})
        data::AppendQuestion(Question(kind, "Kind " + std::to_string(kind), 1), 1);
    data::QuestionAt(1, 3)->EPL = false;
    data::QuestionAt(1, 1)->QAM = "Paris is the capital.";
    FakePrinterSurface printer(600, 2000);
    page.SetSurface(&printer);
    page.PrinterOutput = page.PrintedCopy = true;
    Redraw();
    // A student copy: blanks, no fill-in answer, no correct choice marked.
    EXPECT_EQ(Find("Answer: seven"), nullptr);
    EXPECT_FALSE(Find("B.     ")->Bold);
    EXPECT_EQ(Find("Paris is the capital."), nullptr);
    const int32_t essayTop = Find("Kind 3")->Y;
    // An essay of three rows without rules leaves four spacings of 0.346 inch on paper.
    const int32_t spacing = static_cast<int32_t>(std::lround(0.346 * printer.PixelsPerInch()));
    EXPECT_EQ(printer.Canvas().Pixels(page.PageX(100), essayTop + page.LineHeight + spacing), fw::clWhite);
    page.AnswerKeyMode = page.ShowAnswerKeyTitle = true;
    Redraw();
    ASSERT_NE(Find("ANSWER KEY"), nullptr);
    EXPECT_TRUE(Find("ANSWER KEY")->Bold);
    // The letter of the correct choice replaces the blank; correct choices are bold but black.
    auto letter = std::find_if(trace.begin(), trace.end(), [](const TDrawnText& t) {
        return t.Text.find('B') != std::string::npos && t.Text.find_first_not_of(" B") == std::string::npos;
    });
    ASSERT_NE(letter, trace.end());
    EXPECT_EQ(letter->X, page.PageX(0));
    EXPECT_TRUE(letter->Bold);
    // Padded with blanks on both sides to at least the blank's width.
    EXPECT_GE(page.TextWidthOf(letter->Text), page.TextWidthOf(kAnswerBlank));
    EXPECT_TRUE(Find("B.     ")->Bold);
    EXPECT_EQ(Find("B.     ")->Color, fw::clBlack);
    EXPECT_NE(Find("Answer: seven"), nullptr);
    EXPECT_NE(Find("Paris is the capital."), nullptr);
}

// A copy printed for a student carries the student's name on the "Name" field line only.
TEST_F(TestPage, PrintedCopyCarriesTheStudentsName) {
    auto cls = data::NewClassObject();
    cls->StudentFieldNames = {"Name"};
    data::AddStudent(*cls, true);
    data::SetStudentField(*cls, 1, 1, "Ann Lee");
    data::CurrentTest.F = {"Name", "Date"};
    AddSection("Part A", 1);
    FakePrinterSurface printer(600, 2000);
    page.SetSurface(&printer);
    page.PrinterOutput = page.PrintedCopy = page.PrintStudentName = true;
    page.PrintClass = cls.get();
    page.PrintStudent = 1;
    Redraw();
    page.ResetPageFont();  // the header's font (bold), measured as it was drawn
    page.SetBold(true);
    auto line = std::find_if(trace.begin(), trace.end(), [](const TDrawnText& t) { return t.Text.rfind("_Ann Lee_", 0) == 0; });
    ASSERT_NE(line, trace.end());
    // 15 pixels right of the field's name, filled with "_" until it reaches 25 pixels short of
    // the usable width: one "_" fewer would stop short of it.
    const TDrawnText* name = Find("Name:");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(line->X, name->X + page.TextWidthOf("Name:") + 15);
    EXPECT_EQ(line->Y, name->Y);
    EXPECT_GE(line->X + page.TextWidthOf(line->Text) + 25, page.PageX(page.UsableWidth()));
    EXPECT_LT(line->X + page.TextWidthOf(line->Text.substr(0, line->Text.size() - 1)) + 25,
              page.PageX(page.UsableWidth()));
    const TDrawnText* date = Find("Date:");
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(std::count_if(trace.begin(), trace.end(),
                            [](const TDrawnText& t) { return t.Text.find("Ann Lee") != std::string::npos; }),
              1);
}

// Each field line of the header, from 15 pixels right of its name, is filled with "_" until
// its width + its x + 25 reaches the usable width (on the 640-pixel page, 608), whatever the
// length of the name.
TEST_F(TestPage, FieldLinesReachTheUsableWidth) {
    data::CurrentTest.F = {"Name", "Period", "Date", "Student ID Number", "I"};
    Redraw();
    page.ResetPageFont();  // the header's font (bold), measured as it was drawn
    page.SetBold(true);
    const int32_t usable = page.PageX(page.UsableWidth());
    for (const std::string& field : data::CurrentTest.F) {
        const TDrawnText* name = Find(field + ":");
        ASSERT_NE(name, nullptr) << field;
        auto line = std::find_if(trace.begin(), trace.end(), [&](const TDrawnText& t) {
            return t.Y == name->Y && t.X > name->X && !t.Text.empty() &&
                   t.Text.find_first_not_of('_') == std::string::npos;
        });
        ASSERT_NE(line, trace.end()) << field;
        EXPECT_EQ(line->X, name->X + page.TextWidthOf(field + ":") + 15) << field;
        const int32_t reach = line->X + page.TextWidthOf(line->Text) + 25;
        const int32_t shorter = line->X + page.TextWidthOf(line->Text.substr(1)) + 25;
        EXPECT_GE(reach, usable) << field << " reaches " << reach - page.PageX(0);
        EXPECT_LT(shorter, usable) << field;
    }
}

TEST_F(TestPage, ClickSelectsThenOpensTheEditor) {
    AddSection("Part A", 3);
    Redraw();
    const TDrawnText* second = Find("Part A question 2");
    ASSERT_NE(second, nullptr);
    int edits = 0, editedQuestion = 0;
    page.OnEditQuestion = [&](int s, int q) {
        ++edits;
        editedQuestion = s * 10 + q;
    };
    page.BeginClick(second->X, second->Y + 2);
    Redraw();
    EXPECT_EQ(data::QuestionAt(1, 2)->Selected, 1);
    EXPECT_EQ(edits, 0);
    EXPECT_FALSE(page.ClickWaiting());
    EXPECT_EQ(Find("Part A question 2")->Color, kSelectedColor);
    EXPECT_GT(page.SelectedBottom, page.SelectedTop);
    page.BeginClick(second->X, second->Y + 2);
    Redraw();
    EXPECT_EQ(edits, 1);
    EXPECT_EQ(editedQuestion, 12);
    // A click on empty page space clears the selection.
    page.BeginClick(20, screen.Height() - 5);  // below the last question
    Redraw();
    EXPECT_EQ(data::FindSelected().Question, nullptr);
    // The header clicked twice opens the test options; in the picker it never does.
    int options = 0;
    page.OnTestOptions = [&] { ++options; };
    const TDrawnText* name = Find("Chapter 3 Quiz");
    page.BeginClick(name->X, name->Y + 1);
    Redraw();
    page.BeginClick(name->X, name->Y + 1);
    Redraw();
    EXPECT_EQ(options, 1);
    page.PickerMode = true;
    page.BeginClick(name->X, name->Y + 1);
    Redraw();
    page.BeginClick(name->X, name->Y + 1);
    Redraw();
    EXPECT_EQ(options, 1);

    // In the grading view, a student's exam shown or the grade summary, a click on the test's
    // header or a section's selects nothing; in the summary a question is selected, and
    // clicked again opens nothing, as no student's exam is shown.
    page.PickerMode = false;
    page.GradingView = true;
    int sections = 0;
    page.OnEditSection = [&](int) { ++sections; };
    data::examresulttype exam;
    exam.ExamTestName = "Chapter 3 Quiz";
    for (bool summary : {false, true}) {
        page.StatisticsView = summary;
        data::ViewedExam = summary ? nullptr : &exam;
        data::ResetSelectionFlags(false, false);
        Redraw();
        for (const char* text : {"Chapter 3 Quiz", "Part A"}) {
            const TDrawnText* at = Find(text);
            ASSERT_NE(at, nullptr) << text;
            const int32_t x = at->X, y = at->Y;
            for (int click = 0; click < 2; ++click) {
                page.BeginClick(x, y + 1);
                Redraw();
            }
            const TDrawnText* after = Find(text);
            ASSERT_NE(after, nullptr) << text << summary;
            EXPECT_EQ(after->Color, fw::clBlack) << text << summary;
            EXPECT_EQ(data::FindSelected().Section, nullptr) << text << summary;
        }
    }
    data::ViewedExam = nullptr;
    EXPECT_EQ(options + sections, 1);
    const TDrawnText* third = Find("Part A question 3");
    ASSERT_NE(third, nullptr);
    const int32_t tx = third->X, ty = third->Y;
    page.BeginClick(tx, ty + 2);
    Redraw();
    EXPECT_EQ(data::QuestionAt(1, 3)->Selected, 1);
    page.BeginClick(tx, ty + 2);
    Redraw();
    EXPECT_EQ(data::QuestionAt(1, 3)->Selected, 1);
    EXPECT_EQ(edits, 1);
}

// On paper a section's header never ends a sheet without its first question.
TEST_F(TestPage, SectionHeaderKeepsWithItsFirstQuestion) {
    for (int s = 1; s <= 6; ++s) AddSection("Section " + std::to_string(s), 2, data::qtEssay, 1);
    FakePrinterSurface printer(600, 330);
    page.SetSurface(&printer);
    page.PrinterOutput = page.PrintedCopy = true;
    Redraw();
    ASSERT_GT(printer.Sheets, 2);
    for (int s = 1; s <= 6; ++s) {
        const TDrawnText* header = Find("Section " + std::to_string(s));
        const TDrawnText* first = Find("Section " + std::to_string(s) + " question 1");
        ASSERT_TRUE(header && first) << s;
        EXPECT_EQ(header->Sheet, first->Sheet) << s;
    }
    // Nothing is drawn below the bottom margin.
    for (const TDrawnText& t : trace) EXPECT_LE(t.Y + page.LineHeight, 330 - reports::PageMargins.Bottom) << t.Text;
}

// Whatever the sheet height, every sheet started holds something: the blank line closing the
// last question, when it falls past the bottom margin, asks for a sheet that never gets any
// text, and none is started for it.
TEST_F(TestPage, NoSheetIsLeftEmpty) {
    AddSection("Part A", 4, data::qtMultipleChoice, 2);
    data::QuestionAt(1, 4)->QAM = "Rome is the capital of Italy.";
    int trailingBreaks = 0;
    for (int32_t height = 200; height <= 700; ++height) {
        FakePrinterSurface printer(600, height);
        page.SetSurface(&printer);
        page.PrinterOutput = page.PrintedCopy = true;
        page.AnswerKeyMode = page.ShowAnswerKeyTitle = true;
        page.Sheet = 1;
        Redraw();
        std::vector<int> texts(static_cast<size_t>(printer.Sheets) + 1, 0);
        for (const TDrawnText& t : trace) {
            ASSERT_GE(t.Sheet, 1) << t.Text;
            ASSERT_LE(t.Sheet, printer.Sheets) << "height " << height << ": " << t.Text;
            ++texts[static_cast<size_t>(t.Sheet)];
        }
        for (int sheet = 1; sheet <= printer.Sheets; ++sheet)
            EXPECT_GT(texts[static_cast<size_t>(sheet)], 0) << "height " << height << ", sheet " << sheet;
        // The pass asked for one sheet more than it started: the case this test is about.
        if (page.Sheet == printer.Sheets + 1) ++trailingBreaks;
        else EXPECT_EQ(page.Sheet, printer.Sheets) << height;
    }
    EXPECT_GT(trailingBreaks, 0);
}

// A random-number fill-in whose fill-in answer is blank shows each version's computed answer
// on the key and on screen, as "<ANSWER>" would; a student copy shows none.
TEST_F(TestPage, RandomFillInKeyShowsEachVersionsValue) {
    AddSection("Numbers", 0);
    data::AppendQuestion(RandomProductQuestion("What is <RNUM1> times <RNUM2>?", ""), 1);
    struct Row {
        bool printed, key;
        bool answers;
    };
    for (const Row row : {Row{false, false, true}, Row{true, true, true}, Row{true, false, false}}) {
        SCOPED_TRACE(std::string(row.printed ? "printed " : "screen ") + (row.key ? "key" : "copy"));
        FakePrinterSurface printer(800, 1100);
        if (row.printed) page.SetSurface(&printer);
        page.PrinterOutput = page.PrintedCopy = row.printed;
        page.AnswerKeyMode = row.key;
        page.Sheet = 1;
        Redraw();
        EXPECT_NE(Find("What is 59 times 23?"), nullptr);
        EXPECT_NE(Find("What is 6 times 7?"), nullptr);
        EXPECT_EQ(Find("Answer: 1357") != nullptr, row.answers);
        EXPECT_EQ(Find("Answer: 42") != nullptr, row.answers);
        EXPECT_EQ(Find("Answer: "), nullptr);
        page.SetSurface(&screen);
    }
    page.PrinterOutput = page.PrintedCopy = page.AnswerKeyMode = false;
}

// The versions of a random-number question written in rich text are set side by side by the
// width their text really takes: on a student copy (nothing else on their lines) each version's
// question still reads on one line, not one letter a line.
TEST_F(TestPage, RichTextVersionsKeepTheirWidthInColumns) {
    AddSection("Numbers", 0);
    data::questionfields q = RandomProductQuestion(
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs20 What is <RNUM1> times <RNUM2>?\\par}", "");
    q.EPL = false;
    q.PVIEW1 = -1;  // automatic columns
    data::AppendQuestion(q, 1);
    FakePrinterSurface printer(800, 1100);
    page.SetSurface(&printer);
    page.PrinterOutput = page.PrintedCopy = true;
    page.Sheet = 1;
    Redraw();
    std::vector<const TDrawnText*> texts;
    for (const TDrawnText& t : trace)
        if (t.Text == "{rich text}") texts.push_back(&t);
    ASSERT_EQ(texts.size(), 2u);
    // Side by side, the two no taller than one version alone and the blank line after it.
    EXPECT_EQ(texts[0]->Y, texts[1]->Y);
    data::questiontype& stored = *data::QuestionAt(1, 1);
    const int32_t both = page.MeasureQuestion(stored, 1);
    stored.MRO3 = 1;
    EXPECT_LE(both, page.MeasureQuestion(stored, 1) + page.LineHeight);
    page.PrinterOutput = page.PrintedCopy = false;
    page.SetSurface(&screen);
}

TEST_F(TestPage, RandomVersionsInColumns) {
    AddSection("Maths", 0);
    data::questionfields q = Question(data::qtEssay, "<RNUM1> + 1 =", 1);
    q.MRO1 = 1;
    q.MRO3 = 6;
    q.PVIEW1 = -1;
    q.ENR = 0;
    q.EPL = false;
    q.SetVariableCount(1);
    q.MRO4A_ = {1};
    q.MRO4E_ = {1, 2, 3, 4, 5, 6};
    data::SetAnswerVersionCount(q, 6);
    data::AppendQuestion(q, 1);
    Redraw();
    const TDrawnText* v1 = Find("1 + 1 =");
    const TDrawnText* v2 = Find("2 + 1 =");
    const TDrawnText* v6 = Find("6 + 1 =");
    ASSERT_TRUE(v1 && v2 && v6);
    EXPECT_EQ(v1->Y, v2->Y);  // narrow versions side by side
    EXPECT_GT(v2->X, v1->X);
    EXPECT_EQ(Find("6.")->Y, v6->Y);
    // In the picker every version has a line of its own.
    page.PickerMode = true;
    Redraw();
    EXPECT_GT(Find("2 + 1 =")->Y, Find("1 + 1 =")->Y);
}

// A random-number essay with a word limit, in three columns and in automatic columns, printed
// to a PDF: no two words' boxes overlap, as pdftotext reads them back.
TEST_F(TestPage, PrintedRandomVersionsNeverOverlap) {
    SKIP_WITHOUT_PROGRAMS("pdftotext");
    struct Word {
        std::string text;
        double x0, y0, x1, y1;
    };
    for (int columns : {3, -1}) {
        ClearCurrentTest();
        AddSection("Maths", 0);
        data::questionfields q = Question(data::qtEssay, "Explain <RNUM1>.", 1);
        q.MRO1 = 1;
        q.MRO3 = 6;
        q.PVIEW1 = columns;
        q.ESW = 300;
        q.ENR = 2;
        q.SetVariableCount(1);
        q.MRO4A_ = {1};
        q.MRO4E_ = {1, 2, 3, 4, 5, 6};
        data::SetAnswerVersionCount(q, 6);
        data::AppendQuestion(q, 1);
        fw::TPrinter printer;
        const std::string pdf = home.File("versions" + std::to_string(columns + 1) + ".pdf");
        printer.SetFileName(pdf);
        TPrinterSurface paper(printer);
        page.SetSurface(&paper);
        page.PrinterOutput = page.PrintedCopy = true;
        printer.BeginDoc();
        page.ResetPageFont();
        Redraw();
        printer.EndDoc();
        page.SetSurface(&screen);
        page.PrinterOutput = page.PrintedCopy = false;
        testsupport::CommandOutput("pdftoppm -png -r 60 -f 1 -l 1 '" + pdf + "' '" + testsupport::SnapshotFolder() +
                                   "/exams-random-versions-" + (columns < 0 ? std::string("auto") : std::to_string(columns)) +
                                   "'");
        const std::string html = testsupport::CommandOutput("pdftotext -bbox '" + pdf + "' -");
        std::vector<Word> words;
        for (size_t at = html.find("<word "); at != std::string::npos; at = html.find("<word ", at + 1)) {
            Word w;
            ASSERT_EQ(std::sscanf(html.c_str() + at, "<word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\"", &w.x0,
                                  &w.y0, &w.x1, &w.y1),
                      4);
            const size_t open = html.find('>', at) + 1;
            w.text = html.substr(open, html.find('<', open) - open);
            words.push_back(w);
        }
        ASSERT_GT(words.size(), 20u) << html;
        EXPECT_NE(html.find(">maximum)<"), std::string::npos);
        for (size_t i = 0; i < words.size(); ++i)
            for (size_t j = i + 1; j < words.size(); ++j) {
                const Word& a = words[i];
                const Word& b = words[j];
                const bool overlap = a.x0 < b.x1 - 0.5 && b.x0 < a.x1 - 0.5 && a.y0 < b.y1 - 0.5 && b.y0 < a.y1 - 0.5;
                EXPECT_FALSE(overlap) << "columns " << columns << ": \"" << a.text << "\" and \"" << b.text << "\"";
            }
        // Wherever they fit the versions still stand side by side.
        const TDrawnText* v1 = Find("Explain 1.");
        const TDrawnText* v2 = Find("Explain 2.");
        ASSERT_TRUE(v1 && v2);
        EXPECT_EQ(v1->Y, v2->Y) << columns;
    }
}

// Right alignment ends every wrapped line of a version where its widest line ends; centring
// puts each line in the middle of the page.
TEST_F(TestPage, RandomVersionsAlignRightOrCentre) {
    AddSection("Maths", 0);
    data::questionfields q = Question(data::qtMultipleChoice, "Pick <RNUM1>", 1);
    q.ANS[1] = "x";
    q.ANS[2] = "a much longer choice text";
    q.ANS[3] = "mid length";
    q.MRO1 = 1;
    q.MRO3 = 1;
    q.PVIEW1 = 1;
    q.PVIEW3 = 2;
    q.SetVariableCount(1);
    q.MRO4A_ = {1};
    q.MRO4E_ = {7};
    data::SetAnswerVersionCount(q, 1);
    q.Versions[0].ANS = q.ANS;
    data::AppendQuestion(q, 1);
    Redraw();
    auto right = [&](const char* text) {
        const TDrawnText* t = Find(text);
        EXPECT_NE(t, nullptr) << text;
        return t ? t->X + page.TextWidthOf(t->Text) : -1;
    };
    EXPECT_EQ(right("x"), right("a much longer choice text"));
    EXPECT_EQ(right("mid length"), right("a much longer choice text"));
    EXPECT_EQ(right("Pick 7"), right("a much longer choice text"));
    data::QuestionAt(1, 1)->PVIEW3 = 1;
    Redraw();
    const TDrawnText* mid = Find("mid length");
    ASSERT_NE(mid, nullptr);
    EXPECT_EQ(mid->X, page.PageX(page.UsableWidth() / 2 - page.TextWidthOf("mid length") / 2));
}

TEST_F(TestPage, ScreenPageGrowsWithTheTest) {
    page.ScrollBoxWidth = 500;
    page.ScrollBoxHeight = 400;
    page.SizingPassNeeded = true;
    std::pair<int32_t, int32_t> size;
    page.OnPageSize = [&](int32_t w, int32_t h) { size = {w, h}; };
    AddSection("Long", 30, data::qtEssay, 1);
    Redraw();
    EXPECT_EQ(screen.Width(), 485);
    EXPECT_GT(screen.Height(), 2000);
    EXPECT_EQ(size.second, screen.Height());
    EXPECT_FALSE(page.SizingPassNeeded);
    EXPECT_FALSE(page.DrawingNow);
    // The last answer lines lie on the page.
    EXPECT_LT(trace.back().Y, screen.Height());
}

}  // namespace
}  // namespace test_page_test
