// Exam printing: the order of keys and copies with their exam codes for every way of making
// versions, the warning about fewer copies than versions, classes printed per student (with
// names, class names in the codes, seating charts), the abort messages, a failing printer,
// and the test and the puzzle size put back after every job.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "data/class_file.h"
#include "data/class_object.h"
#include "data/data_startup.h"
#include "data/server_ports.h"
#include "data/setup_file.h"
#include "data/test_file.h"
#include "data/test_model.h"
#include "exams/crossword_object.h"
#include "exams/exam_printing.h"
#include "exams/test_page.h"
#include "framework/core/exception.h"
#include "framework/core/files.h"
#include "framework/core/random.h"
#include "framework/graphics/printer.h"
#include "page_fixture.h"
#include "reports/page_margins.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace exam_printing_test {

namespace {

using namespace exams;
using namespace examstest;
using TForms = TPrintChoices::TForms;

// One page a job printed: answer key or copy, its exam code, the name on it.
struct Printed {
    bool Key = false;
    std::string Code;
    std::string Name;
    // The question stems and answer texts of the page in the order drawn (not compared).
    std::string Body;
    bool operator==(const Printed& o) const { return Key == o.Key && Code == o.Code && Name == o.Name; }
};
std::ostream& operator<<(std::ostream& os, const Printed& p) {
    return os << (p.Key ? "key " : "copy ") << '"' << p.Code << '"' << (p.Name.empty() ? "" : " " + p.Name);
}

// Sections, questions and answers in order: what a job must leave as it found it.
std::string TestText() {
    std::string text;
    for (data::sectiontype* s : data::SectionList(data::CurrentTest)) {
        text += "[" + s->N + "]";
        for (data::questiontype* q : data::QuestionList(*s)) {
            text += "{" + q->QS;
            for (int g = 1; g <= q->QC; ++g) text += "|" + q->ANS[size_t(g)] + "=" + std::to_string(q->TA[size_t(g)]) + q->ANM[size_t(g)];
            for (const data::TWordPlacement& p : q->Placements)
                text += "@" + std::to_string(p.WS1) + "," + std::to_string(p.WS2) + "," + std::to_string(p.WS4);
            text += "}";
        }
    }
    return text;
}

struct ExamPrinting : ::testing::Test {
    testsupport::TempProgramFolder home;
    testsupport::ScriptedDialogs dialogs;
    TScreenSurface screen{640, 900};
    TTestPage page;
    fw::TPrinter printer;
    std::vector<TDrawnText> trace;
    TExamPrintJob job{page, printer};
    TPrintChoices choices;
    std::vector<int> classes;
    int gradebookOffers = 0;

    void SetUp() override {
        data::OpenSetupFile();
        data::CreateFileIndexes();
        ClearCurrentTest();
        fw::SetRandSeed(20261213);
        data::CurrentTest.TestName = "Unit Quiz";
        data::CurrentTest.TM = data::CurrentTest.BM = data::CurrentTest.LM = data::CurrentTest.RM = 0.75;
        data::CurrentTest.F = {"Name"};
        AddSection("Part One", 0);
        for (int kind : {data::qtMultipleChoice, data::qtTrueFalse, data::qtMatching})
            data::AppendQuestion(Question(kind, "Question kind " + std::to_string(kind), 1), 1);
        data::QuestionAt(1, 3)->NORA = false;
        AddSection("Part Two", 2, data::qtMultipleChoice, 2);
        data::CopyTest(data::CurrentTest, data::SavedTestCopy, true);
        page.SetSurface(&screen);
        page.ResetPageFont();
        page.Trace = &trace;
        printer.SetFileName(home.File("print.pdf"));
        // The set-up dialog proposes a file of the program's printer: in the test's folder, not
        // in the documents folder of whoever runs the tests.
        fw::Printer().SetOutputFolder(home.Path());
        job.Services.AskOptions = [this](TPrintChoices& c) {
            c = choices;
            return true;
        };
        job.Services.SelectClasses = [this](const std::string& label, std::vector<int>& entries) {
            EXPECT_EQ(label, "Select Classes to print exams for...");
            entries = classes;
            return !classes.empty();
        };
        job.Services.OfferAddToGradebook = [this] { ++gradebookOffers; };
    }
    void TearDown() override {
        fw::Printer().SetOutputFolder("");
        ClearCurrentTest();
        data::SetupFile.reset();
    }

    // The pages in print order, read from what the page pass drew.
    std::vector<Printed> Pages() const {
        std::vector<Printed> pages;
        Printed next;
        for (const TDrawnText& t : trace) {
            if (t.Text == "ANSWER KEY") {
                next.Key = true;
            } else if (t.Text.rfind("Exam Code: ", 0) == 0) {
                next.Code = t.Text.substr(11);
            } else if (t.Text == "Unit Quiz") {
                pages.push_back(next);
                next = Printed{};
            } else if (!pages.empty() && (t.Text.find("uestion") != std::string::npos || t.Text == "Paris" ||
                                          t.Text == "Rome" || t.Text == "Oslo" || t.Text == "Dog" || t.Text == "Cat")) {
                pages.back().Body += t.Text + "|";
            } else if (t.Text.size() > 1 && t.Text[0] == '_' && t.Text[1] != '_' && !pages.empty()) {
                std::string name = t.Text.substr(1);
                name.erase(name.find_last_not_of('_') + 1);
                pages.back().Name = name;
            }
        }
        return pages;
    }
    void Copies(int n) {
        fw::TPrintDialogRequest print;
        print.Copies = n;
        print.Collate = true;
        dialogs.AnswerPrint(print);
    }
    // The printer set-up is the first dialog of every job; the job prints to the file named
    // for it.
    void Start(const std::string& file = "print.pdf") {
        dialogs.AnswerPrinterSetup({});
        printer.SetFileName(home.File(file));
    }
    void Run() { job.RunPrintJob(); }
    // A class in the GBOOKS index with the students named, and its seating charts.
    void AddClass(const std::string& name, const std::vector<std::string>& students,
                  const std::vector<data::SChartType>& charts = {}) {
        auto c = data::NewClassObject();
        data::InitNewClass(*c);
        while (data::StudentCount(*c) > 0) data::DeleteStudent(*c, 1);
        for (const std::string& s : students) {
            data::AddStudent(*c, true);
            data::SetStudentField(*c, 1, data::StudentCount(*c), s);
        }
        c->SeatingCharts = charts;
        const std::string file = home.File("GBOOKS/" + name + ".CSF");
        data::SaveClassFile(*c, file);
        data::AddIndexEntry(data::GbooksIndex, file, name, "");
    }
};

Printed Key(const std::string& code) { return {true, code, "", {}}; }
Printed Copy(const std::string& code, const std::string& name = "") { return {false, code, name, {}}; }

TEST_F(ExamPrinting, CopiesAndKeysInEveryVersionMode) {
    struct Row {
        const char* name;
        TForms forms;
        int versions;
        bool keys;
        int copies;
        std::vector<Printed> pages;
    };
    const Row rows[] = {
        {"three versions, keys", TForms::RandomCount, 3, true, 5,
         {Key("A"), Key("B"), Key("C"), Copy("A"), Copy("B"), Copy("C"), Copy("A"), Copy("B")}},
        {"three versions, no keys", TForms::RandomCount, 3, false, 4, {Copy("A"), Copy("B"), Copy("C"), Copy("A")}},
        {"each test, keys", TForms::EachTest, 2, true, 3,
         {Key("1"), Copy("1"), Key("2"), Copy("2"), Key("3"), Copy("3")}},
        {"each test, no keys", TForms::EachTest, 2, false, 3, {Copy("1"), Copy("2"), Copy("3")}},
        {"same exam, key", TForms::SameExam, 2, true, 2, {Key(""), Copy(""), Copy("")}},
        {"same exam", TForms::SameExam, 2, false, 1, {Copy("")}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        trace.clear();
        choices = TPrintChoices{};
        choices.Forms = row.forms;
        choices.Versions = row.versions;
        choices.WithKeys = row.keys;
        choices.VaryQuestions = choices.VarySections = true;
        const std::string before = TestText();
        TheCrossWordObject().SetConfiguredSize(7, 9);
        Start();
        if (row.forms == TForms::SameExam) dialogs.Answer(fw::IDNO);  // no randomising first
        Copies(row.copies);
        Run();
        EXPECT_EQ(Pages(), row.pages);
        EXPECT_EQ(job.TestsPrinted(), row.copies);
        EXPECT_EQ(printer.PageNumber(), 0);
        EXPECT_FALSE(printer.Printing());
        EXPECT_TRUE(fw::FileExists(home.File("print.pdf")));
        // Versions, shuffles and scrambles never reach the test, the page or the margins.
        EXPECT_EQ(TestText(), before);
        EXPECT_FALSE(data::IsTestModified());
        EXPECT_EQ(page.Surface(), &screen);
        EXPECT_FALSE(page.PrinterOutput || page.PrintedCopy || page.AnswerKeyMode || page.ShowExamCode);
        EXPECT_EQ(reports::PageMargins.Top, reports::kScreenPageMargins.Top);
        EXPECT_EQ(reports::PageMargins.Left, reports::kScreenPageMargins.Left);
        // The puzzle size set for paper stays, so puzzles built later fit the paper.
        if (data::PrinterInstalled) {
            EXPECT_EQ(TheCrossWordObject().ConfiguredRows(), 25);
            EXPECT_GE(TheCrossWordObject().ConfiguredColumns(), 15);
            EXPECT_LE(TheCrossWordObject().ConfiguredColumns(), 25);
        } else {
            EXPECT_EQ(TheCrossWordObject().ConfiguredRows(), 20);
            EXPECT_EQ(TheCrossWordObject().ConfiguredColumns(), 20);
        }
        fw::DeleteFile(home.File("print.pdf"));
    }
    EXPECT_EQ(gradebookOffers, 6);
}

TEST_F(ExamPrinting, EveryCopyPrintsTheQuestionsOfItsVersion) {
    choices.Forms = TForms::RandomCount;
    choices.Versions = 3;
    choices.WithKeys = true;
    choices.VaryQuestions = choices.VarySections = true;
    Start();
    Copies(6);
    Run();
    const std::vector<Printed> pages = Pages();
    ASSERT_EQ(pages.size(), 9u);
    std::map<std::string, std::string> keyBodies;
    for (const Printed& p : pages)
        if (p.Key) keyBodies[p.Code] = p.Body;
    ASSERT_EQ(keyBodies.size(), 3u);
    for (const auto& [code, body] : keyBodies) EXPECT_FALSE(body.empty()) << code;
    // The versions differ, so a copy printing another version's questions shows.
    EXPECT_NE(keyBodies["A"], keyBodies["B"]);
    EXPECT_NE(keyBodies["B"], keyBodies["C"]);
    // Each copy prints the questions, in the order and with the answers, its key shows.
    for (const Printed& p : pages)
        if (!p.Key) {
            EXPECT_EQ(p.Body, keyBodies[p.Code]) << "copy " << p.Code;
        }
}

TEST_F(ExamPrinting, FewerCopiesThanVersionsAsksFirst) {
    EXPECT_EQ(FewerCopiesWarning(5, 7),
              "Warning: You selected to only print 5 exams, yet on the printer options screen you selected to create 7 "
              "random exams.  Are you sure you want to continue?");
    EXPECT_EQ(FewerCopiesWarning(1, 2),
              "Warning: You selected to only print 1 exam, yet on the printer options screen you selected to create 2 "
              "random exams.  Are you sure you want to continue?");
    choices.Forms = TForms::RandomCount;
    choices.Versions = 7;
    // No: nothing is printed and the gradebooks are not offered.
    Start();
    Copies(5);
    dialogs.Answer(fw::IDNO);
    Run();
    EXPECT_EQ(dialogs.At(dialogs.Count() - 1).Text, FewerCopiesWarning(5, 7));
    EXPECT_EQ(job.PagesStarted(), 0);
    EXPECT_TRUE(trace.empty());
    EXPECT_FALSE(fw::FileExists(home.File("print.pdf")));
    EXPECT_EQ(gradebookOffers, 0);
    // Yes: seven versions made, five copies printed.
    Start();
    Copies(5);
    dialogs.Answer(fw::IDYES);
    Run();
    EXPECT_EQ(Pages(), (std::vector<Printed>{Copy("A"), Copy("B"), Copy("C"), Copy("D"), Copy("E")}));
    EXPECT_EQ(gradebookOffers, 1);
    // As many copies as versions: no question.
    trace.clear();
    const size_t boxes = dialogs.Count();
    choices.Versions = 2;
    Start();
    Copies(2);
    Run();
    EXPECT_EQ(dialogs.Count(), boxes + 2);  // printer set-up and print dialog only
    EXPECT_EQ(Pages(), (std::vector<Printed>{Copy("A"), Copy("B")}));
}

TEST_F(ExamPrinting, CancelledDialogsPrintNothing) {
    // Printer set-up cancelled: nothing else is asked.
    dialogs.Cancel();
    job.RunPrintJob();
    EXPECT_EQ(dialogs.Count(), 1u);
    // Options cancelled.
    job.Services.AskOptions = [](TPrintChoices&) { return false; };
    Start();
    Run();
    EXPECT_EQ(dialogs.Count(), 2u);
    EXPECT_EQ(gradebookOffers, 0);
    // Print dialog cancelled: no pages, the gradebooks are offered all the same.
    job.Services.AskOptions = [this](TPrintChoices& c) {
        c = choices;
        return true;
    };
    choices.Forms = TForms::RandomCount;
    choices.Versions = 3;
    dialogs.AnswerPrinterSetup({}).Cancel();
    job.RunPrintJob();
    EXPECT_EQ(job.PagesStarted(), 0);
    EXPECT_FALSE(fw::FileExists(home.File("print.pdf")));
    EXPECT_EQ(gradebookOffers, 1);
    // Classes asked for and none chosen.
    choices.ClassMode = true;
    Start();
    Run();
    EXPECT_EQ(job.PagesStarted(), 0);
    EXPECT_EQ(gradebookOffers, 1);
}

TEST_F(ExamPrinting, EachClassGetsItsKeyAndACopyPerStudent) {
    AddClass("Period 1", {"Ann Lee", "Bo Diaz"});
    AddClass("Period 2", {"Cy Young"});
    classes = {1, 2};
    choices.ClassMode = true;
    choices.Forms = TForms::EachClass;
    choices.WithKeys = true;
    choices.PrintNames = true;
    Start();
    Run();
    EXPECT_EQ(Pages(), (std::vector<Printed>{Key("Period 1"), Copy("Period 1", "Ann Lee"), Copy("Period 1", "Bo Diaz"),
                                             Key("Period 2"), Copy("Period 2", "Cy Young")}));
    // The print dialog is not shown per class; only the printer set-up was.
    ASSERT_EQ(dialogs.Count(), 1u);
    EXPECT_EQ(dialogs.At(0).Kind, testsupport::DialogKind::PrinterSetup);

    // Random versions per class: the version letter and then the class name.
    trace.clear();
    choices.Forms = TForms::RandomCount;
    choices.Versions = 2;
    choices.WithKeys = false;
    choices.PrintNames = false;
    classes = {2, 1};
    Start();
    Run();
    EXPECT_EQ(Pages(), (std::vector<Printed>{Copy("A Period 2"), Copy("B Period 1"), Copy("A Period 1")}));
}

// Printing per class: one key for the same exam before any class, a key before each student's
// own exam, the keys of the random versions first and without a class name.
TEST_F(ExamPrinting, PerClassKeysComeWhereEachFormMakesThem) {
    AddClass("Period 1", {"Ann Lee", "Bo Diaz"});
    classes = {1};
    choices.ClassMode = true;
    choices.WithKeys = true;
    struct Row { const char* name; TForms forms; std::vector<Printed> pages; };
    const Row rows[] = {
        {"same", TForms::SameExam, {Key(""), Copy("Period 1"), Copy("Period 1")}},
        {"each test", TForms::EachTest, {Key("1 Period 1"), Copy("1 Period 1"), Key("2 Period 1"), Copy("2 Period 1")}},
        {"random", TForms::RandomCount, {Key("A"), Key("B"), Copy("A Period 1"), Copy("B Period 1")}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        trace.clear();
        choices.Forms = row.forms;
        Start();
        if (row.forms == TForms::SameExam) dialogs.Answer(fw::IDNO);
        Run();
        EXPECT_EQ(Pages(), row.pages);
    }
}

// The status box counts keys and copies together.
TEST_F(ExamPrinting, StatusNamesEachPageAsItPrints) {
    std::vector<std::string> shown;
    int hidden = 0;
    data::UiPorts().ShowStatus = [&](const std::string& caption, const std::string& text) {
        shown.push_back(caption + "/" + text);
    };
    data::UiPorts().HideStatus = [&] { ++hidden; };
    choices.WithKeys = true;
    Start();
    dialogs.Answer(fw::IDNO);
    Copies(2);
    Run();
    data::UiPorts().ShowStatus = nullptr;
    data::UiPorts().HideStatus = nullptr;
    EXPECT_EQ(shown, (std::vector<std::string>{"Printing/Please wait...",
                                               "Printing/Printing Answer Key; Exam # 1 Please wait...",
                                               "Printing/Printing Test; Exam # 2 Please wait...",
                                               "Printing/Printing Test; Exam # 3 Please wait..."}));
    EXPECT_GE(hidden, 1);
}

TEST_F(ExamPrinting, MissingClassesAbortTheJob) {
    data::AddIndexEntry(data::GbooksIndex, home.File("GBOOKS/GONE.CSF"), "Gone", "");
    classes = {1};
    choices.ClassMode = true;
    Start();
    dialogs.Answer(fw::IDNO).AnswerOk().AnswerOk();
    Run();
    const std::vector<testsupport::DialogRecord>& boxes = dialogs.Records();
    ASSERT_GE(boxes.size(), 2u);
    EXPECT_EQ(boxes[boxes.size() - 2].Text, "Could not load class file " + home.File("GBOOKS/GONE.CSF"));
    EXPECT_EQ(boxes.back().Text, "Print Job Aborted (No Tests to Print)");
    EXPECT_FALSE(fw::FileExists(home.File("print.pdf")));
    EXPECT_FALSE(printer.Printing());
}

TEST_F(ExamPrinting, SeatingChartsGiveNeighboursDifferentVersions) {
    // Two seats side by side and one far away; a second class has no chart, a third two.
    data::SChartType chart;
    chart.ChartName = "Rows";
    chart.StudentsPerSeat = 1;
    chart.ChartSeats = {{{2}, 10, 10, 40, 40}, {{1}, 52, 10, 40, 40}, {{3}, 400, 300, 40, 40}};
    data::SChartType other = chart;
    other.ChartName = "Lab";
    AddClass("Period 1", {"Ann Lee", "Bo Diaz", "Cy Young"}, {chart});
    AddClass("Period 2", {"Di Moss"});
    AddClass("Period 3", {"Ed Park"}, {chart, other});
    classes = {1, 2, 3};
    choices.ClassMode = true;
    choices.Forms = TForms::SeatingCharts;
    choices.PrintNames = true;
    std::vector<std::string> asked;
    job.Services.ChooseSeatingChart = [&](const std::string& name, const std::vector<std::string>& charts) {
        asked.push_back(name + ":" + charts[0] + "," + charts[1]);
        return 0;  // cancelled: skipped
    };
    Start();
    dialogs.AnswerOk().AnswerOk();
    Run();
    EXPECT_EQ(asked, (std::vector<std::string>{"Period 3:Rows,Lab"}));
    const std::vector<testsupport::DialogRecord>& boxes = dialogs.Records();
    ASSERT_GE(boxes.size(), 3u);
    EXPECT_EQ(boxes[1].Text, "Period 2 does not have a seating chart.  This class will be skipped.");
    EXPECT_EQ(boxes[2].Text, "Period 3 will be skipped.");
    const std::vector<Printed> pages = Pages();
    ASSERT_EQ(pages.size(), 3u);
    // Seat order: left to right; the two neighbours differ.
    EXPECT_EQ(pages[0].Name, "Bo Diaz");
    EXPECT_EQ(pages[1].Name, "Ann Lee");
    EXPECT_EQ(pages[2].Name, "Cy Young");
    EXPECT_NE(pages[0].Code, pages[1].Code);
    for (const Printed& p : pages) EXPECT_TRUE(p.Code == "A Period 1" || p.Code == "B Period 1") << p;
}

TEST_F(ExamPrinting, SeatVersions) {
    auto c = data::NewClassObject();
    data::SChartType chart;
    chart.ChartSeats = {{{4, 2}, 0, 0, 1, 1}, {{7}, 0, 0, 1, 1}, {{2}, 0, 0, 1, 1}};
    c->SeatingCharts = {chart};
    struct Row {
        int chart, student;
        std::vector<int32_t> versions;
        int expected;
    };
    const Row rows[] = {
        {1, 2, {3, 2, 1}, 3},  // the first seat holding the student
        {1, 7, {3, 2, 1}, 2},
        {1, 9, {3, 2, 1}, 1},  // not seated
        {2, 7, {3, 2, 1}, 1},  // no such chart
        {0, 7, {3, 2, 1}, 1},
        {1, 7, {3}, 1},        // the seat has no version
        {1, 7, {3, 0}, 1},
    };
    for (const Row& r : rows)
        EXPECT_EQ(SeatVersionForStudent(*c, r.chart, r.versions, r.student), r.expected) << r.chart << "/" << r.student;
    EXPECT_EQ(InchesToPrinterPixels(0.75, 300), 225);
    EXPECT_EQ(InchesToPrinterPixels(0.5, 96), 48);
    EXPECT_EQ(InchesToPrinterPixels(0.5, 5), 2);  // ties to even
    EXPECT_EQ(InchesToPrinterPixels(0, 600), 0);
}

TEST_F(ExamPrinting, AFailingJobAbortsAndPutsEverythingBack) {
    const std::string before = TestText();
    auto putBack = [&] {
        EXPECT_EQ(dialogs.Last().Text, "Error trying to print...");
        EXPECT_FALSE(printer.Printing());
        EXPECT_EQ(TestText(), before);
        EXPECT_FALSE(page.PrinterOutput);
        EXPECT_EQ(page.Surface(), &screen);
        EXPECT_EQ(reports::PageMargins.Right, reports::kScreenPageMargins.Right);
    };
    // The document cannot be started.
    choices.Forms = TForms::RandomCount;
    choices.Versions = 2;
    choices.WithKeys = true;
    Start("no such folder/print.pdf");
    Copies(2);
    dialogs.AnswerOk();
    Run();
    putBack();
    // A failure half way through: the printer's job is aborted, so no partial file is left.
    AddClass("Period 1", {"Ann Lee"}, {data::SChartType{}, data::SChartType{}});
    classes = {1};
    choices.ClassMode = true;
    choices.Forms = TForms::SeatingCharts;
    job.Services.ChooseSeatingChart = [](const std::string&, const std::vector<std::string>&) -> int {
        throw fw::Exception("chooser failed");
    };
    Start();
    dialogs.AnswerOk();
    Run();
    putBack();
    EXPECT_TRUE(printer.Aborted());
    EXPECT_FALSE(fw::FileExists(home.File("print.pdf")));
    EXPECT_EQ(gradebookOffers, 2);
}

TEST_F(ExamPrinting, SameExamOffersToRandomizeMatchingFirst) {
    int randomized = 0, saved = 0;
    job.Services.RandomizeTest = [&] { ++randomized; };
    job.Services.SaveWithoutAsking = [&] { ++saved; };
    choices.Forms = TForms::SameExam;
    Start();
    dialogs.Answer(fw::IDYES);
    Copies(1);
    Run();
    EXPECT_EQ(dialogs.At(1).Text,
              "You have matching questions whose answers have not been randomized.  Would you like to randomize this "
              "exam before printing?");
    EXPECT_EQ(randomized, 1);
    EXPECT_EQ(saved, 1);
    // Random versions never ask.
    choices.Forms = TForms::RandomCount;
    Start();
    Copies(2);
    Run();
    EXPECT_EQ(randomized, 1);
}

}  // namespace
}  // namespace exam_printing_test
