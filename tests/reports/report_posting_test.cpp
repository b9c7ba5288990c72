// Posting a report as web pages: the records of a Students report for a class of three, the
// font size codes, escaped texts, and every page checked by tidy and html5lib.
#include <gtest/gtest.h>

#include "data/class_fixture.h"
#include "data/class_file.h"
#include "data/class_object.h"
#include "data/fake_http.h"
#include "data/ini_store.h"
#include "data/server_ports.h"
#include "data/setup_file.h"
#include "framework/graphics/font.h"
#include "framework/widgets/stdctrls.h"
#include "posted_report.h"
#include "reports/html_writer.h"
#include "reports/report_posting.h"
#include "reports/reports_form.h"
#include "support/commands.h"
#include "support/pasted_breaks.h"
#include "support/scripted_dialogs.h"

namespace report_posting_test {

namespace {

using namespace reports;

TEST(HtmlWriter, FontSizeCodesAndColours) {
    struct Case {
        int points;
        const char* code;
    } cases[] = {{8, "1"}, {9, "2"}, {10, "2"}, {11, "3"}, {12, "3"}, {14, "4"}, {18, "5"}, {24, "6"}, {25, "7"}};
    for (const Case& c : cases) {
        THtmlWriter w;
        fw::TFont f;
        f.SetName("Arial");
        f.SetSize(c.points);
        f.SetColor(fw::RGB(0x12, 0xAB, 0xF0));
        w.HtmlFontOpen(f);
        EXPECT_EQ(w.Buffer, std::string("<font face=\"Arial\" size=\"") + c.code + "\" color=\"#12ABF0\">") << c.points;
    }
    struct Snap {
        int in, out;
    } snaps[] = {{6, 8}, {9, 10}, {11, 12}, {13, 14}, {16, 18}, {20, 24}, {30, 36}};
    for (const Snap& s : snaps) {
        fw::TFont f;
        f.SetSize(s.in);
        SnapHtmlFontSize(f);
        EXPECT_EQ(f.Size(), s.out) << s.in;
    }
}

TEST(HtmlWriter, CellsTablesAndPagesAreEscapedAndNested) {
    EXPECT_EQ(HtmlCellText("   "), "&nbsp;");
    EXPECT_EQ(HtmlCellText("A<B  "), "A&lt;B");
    THtmlWriter w;
    w.HtmlTableOpen("Marks & more", 600);
    w.HtmlTableClose();
    EXPECT_EQ(w.Buffer,
              "<table border=\"1\" width=\"600\">\r\n<tr><td><center><b>Marks &amp; more</b></center></td></tr>\r\n"
              "<tr><td>\r\n</td></tr>\r\n</table>\r\n");
    THtmlWriter page;
    page.HtmlBeginPage("Q&A");
    EXPECT_NE(page.Buffer.find("charset=windows-1252"), std::string::npos);
    EXPECT_NE(page.Buffer.find("<title>Q&amp;A</title>"), std::string::npos);
    fw::TFont bi;
    bi.SetStyle(fw::TFontStyles{fw::TFontStyle::fsBold, fw::TFontStyle::fsItalic});
    THtmlWriter text;
    text.HtmlText(bi, "x");
    EXPECT_EQ(text.Buffer.substr(0, 6), "<b><i>");
    EXPECT_EQ(text.Buffer.substr(text.Buffer.size() - 17), "</font></i></b>\r\n");
}

struct ReportPosting : ::testing::Test {
    datatest::ClassFixture fx;
    datatest::FakeHttp http;
    testsupport::ScriptedDialogs dialogs;
    std::unique_ptr<TReportsForm> form;

    void SetUp() override {
        data::gradebooktype& c = *fx.cls;
        c.CLASSNAME = "Algebra";
        for (const char* name : {"Ann", "Bo", "Cy"}) fx.Student(name, {});
        data::studenttype& ann = *c.Students[0];
        ann.StudentPassword = "S123";
        ann.StudentPasswordState = 2;
        ann.ParentPassword = "P456";
        ann.ParentPasswordState = 2;
        // Bo's and Cy's web passwords were never made.
        for (size_t i = 1; i < 3; ++i) {
            c.Students[i]->StudentPassword.clear();
            c.Students[i]->StudentPasswordState = 0;
            c.Students[i]->ParentPassword.clear();
            c.Students[i]->ParentPasswordState = 0;
        }
        const std::string file = fx.home.File("GBOOKS/ALGEBRA.CSF");
        data::SaveClassFile(c, file);
        data::AddIndexEntry(data::GbooksIndex, file, "Algebra", "");
        data::UiPorts().EnsureRegistered = [] { return true; };
        ReportsPorts().SelectClasses = [](std::vector<int>& entries) {
            entries = {1};
            return true;
        };
        form = std::make_unique<TReportsForm>(nullptr);
        ReportName = "Progress <Fall>";
    }
    // The POSTREPORT value of the first post, decoded; empty, with a failure, when it has none.
    std::string PostedReport() const {
        const std::string& body = http.Posts.at(0).FileBytes;
        const size_t field = body.find("&POSTREPORT=");
        EXPECT_NE(field, std::string::npos);
        if (field == std::string::npos) return {};
        std::string value = body.substr(field + 12);
        while (!value.empty() && (value.back() == '\n' || value.back() == '\r')) value.pop_back();
        return reportstest::DecodePostedValue(value);
    }
    void TearDown() override {
        form.reset();
        ReportName = SavedReportName = kReportNoName;
        data::UiPorts().EnsureRegistered = nullptr;
        ReportsPorts() = TReportsPorts{};
    }
};

TEST_F(ReportPosting, StudentsReportPostsOneRecordPerStudent) {
    SKIP_WITHOUT_PROGRAMS("tidy");
    if (!reportstest::HaveHtml5lib()) GTEST_SKIP() << "python3-html5lib not installed (`scripts/install-deps test`)";
    ReportType& report = form->State.Report;
    AddTextObject(report, "Dear <STUDF:Name> & family");
    report.Objects.back().Font.SetSize(25);
    SetGridObject(report, -1, glmStudents, false, false, false, false, {"<STUDF:Name>", ""}, {"Name", "Empty"});
    report.Options.Box = true;
    report.Options.BoxCaption = "Report card";
    dialogs.AnswerOk().AnswerOk().AnswerOk();  // students and parents without passwords; the reply
    http.Reply("\tSUCCESS\r\n\t");
    form->PostReports();
    ASSERT_EQ(dialogs.Count(), 3u);
    EXPECT_EQ(dialogs.At(0).Text.rfind("Some students in Algebra have not been assigned a password.", 0), 0u);
    EXPECT_EQ(dialogs.At(1).Text.rfind("Some PARENTS in Algebra have not been assigned a password.", 0), 0u);
    ASSERT_EQ(http.Posts.size(), 1u);
    const std::string& body = http.Posts[0].FileBytes;
    ASSERT_EQ(body.rfind("FORMMODE=POSTHTML&", 0), 0u) << body.substr(0, 60);
    const std::string posted = PostedReport();
    const auto records = reportstest::SplitPostedReport(posted);
    ASSERT_EQ(records.size(), 3u);
    const std::vector<std::vector<std::string>> heads = {{"Ann", "S123", "P456", "Progress <Fall>"},
                                                         {"Bo", "", "", "Progress <Fall>"},
                                                         {"Cy", "", "", "Progress <Fall>"}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(records[i].Lines, heads[i]);
        const std::string& page = records[i].Page;
        EXPECT_NE(page.find("<title>Progress &lt;Fall&gt;</title>"), std::string::npos);
        EXPECT_NE(page.find("size=\"7\""), std::string::npos);
        EXPECT_NE(page.find("Dear " + heads[i][0] + " &amp; family"), std::string::npos);
        EXPECT_NE(page.find("<td>&nbsp;</td>"), std::string::npos);
        EXPECT_NE(page.find("</td></tr>"), std::string::npos);
        EXPECT_EQ(page.find("</tr></td>"), std::string::npos);
        EXPECT_EQ(reportstest::CheckPostedPage(page, fx.home.Path()), "") << page;
    }
    EXPECT_FALSE(form->Renderer.HtmlMode);
    EXPECT_TRUE(form->Renderer.Html.Buffer.empty());
    EXPECT_TRUE(report.Options.Box);
}

TEST_F(ReportPosting, OtherPageLoopsNameTheClassAndAnExamsTitleNamesTheAssignment) {
    fx.Assignment("Quiz 1", "Default", 10);
    data::gradebooktype& c = *fx.cls;
    c.IDNOC = 4711;
    ReportType report;
    CreateReport(report);
    report.LoopMode = lmExams;
    EXPECT_EQ(PageRecord(report, c, 1, "Scores"), "\x08---\r\n\x07---\r\n4711\r\nScores: Quiz 1\r\n");
    report.LoopMode = lmNone;
    EXPECT_EQ(PageTitle(report, c, 1, "Scores"), "Scores");
}

// A name pasted with a line break, or an assignment named with one, keeps its one line of the
// page record: each break (a CR LF pair, a lone CR, a lone LF) goes out as one blank, so the
// passwords and the title stay on their lines.
TEST_F(ReportPosting, ALineBreakInANameOrTitleGoesOutAsOneBlank) {
    data::gradebooktype& c = *fx.cls;
    fx.Assignment("Quiz", "Default", 10);
    c.IDNOC = 4711;
    for (const testsupport::PastedBreak& k : testsupport::PastedBreaks()) {
        SCOPED_TRACE(testing::PrintToString(k.Break));
        data::SetStudentField(c, 1, 1, std::string("Ben") + k.Break + "Baker Jr");
        c.AssignmentNames[0] = std::string("Quiz") + k.Break + "1";
        ReportType report;
        CreateReport(report);
        report.LoopMode = lmStudents;
        EXPECT_EQ(PageRecord(report, c, 1, std::string("Progress") + k.Break + "report"),
                  "\x08---\r\nBen" + k.Blank + "Baker Jr\r\nS123\r\nP456\r\nProgress" + k.Blank +
                      "report\r\n");
        report.LoopMode = lmExams;
        EXPECT_EQ(PageRecord(report, c, 1, "Scores"),
                  "\x08---\r\n\x07---\r\n4711\r\nScores: Quiz" + k.Blank + "1\r\n");
    }
}

// A name pasted with a break, in a report named with one, goes out on one line wherever the
// posted page holds it as one: the page record, the page's title and the table's cell, each
// break (a CR LF pair, a lone CR or LF, a vertical tab, a form feed, a tab) as one blank.
TEST_F(ReportPosting, ABreakInANameGoesOutAsOneBlankInThePagesTitleAndCell) {
    ReportType& report = form->State.Report;
    SetGridObject(report, -1, glmStudents, false, false, false, false, {"<STUDF:Name>"}, {"Name"});
    for (const testsupport::PastedBreak& k : testsupport::PastedBreaks()) {
        SCOPED_TRACE(testing::PrintToString(k.Break));
        data::SetStudentField(*fx.cls, 1, 1, "Ben" + k.Break + "Baker Jr");
        data::SaveClassFile(*fx.cls, fx.home.File("GBOOKS/ALGEBRA.CSF"));
        ReportName = "Progress" + k.Break + "report";
        dialogs.ClearRecords();
        dialogs.AnswerOk().AnswerOk().AnswerOk();  // students and parents without passwords; the reply
        http.Posts.clear();
        http.Reply("\tSUCCESS\r\n\t");
        form->PostReports();
        ASSERT_EQ(http.Posts.size(), 1u);
        const auto records = reportstest::SplitPostedReport(PostedReport());
        ASSERT_EQ(records.size(), 3u);
        const std::string name = "Ben" + k.Blank + "Baker Jr", title = "Progress" + k.Blank + "report";
        EXPECT_EQ(records[0].Lines, (std::vector<std::string>{name, "S123", "P456", title}));
        const std::string& page = records[0].Page;
        EXPECT_NE(page.find("<title>" + title + "</title>"), std::string::npos) << page;
        EXPECT_NE(page.find("<td>" + name + "</td>"), std::string::npos) << page;
    }
}

// A page loop over records the class does not have posts no page for it: a Teams report of a
// class without team sets, a Students report of a class without students.
TEST_F(ReportPosting, AClassWithoutRecordsOfThePageLoopPostsNoPage) {
    ReportType& report = form->State.Report;
    AddTextObject(report, "Team <MISC:TeamName>");
    report.LoopMode = lmTeams;
    dialogs.AnswerOk();  // the reply
    http.Reply("\tSUCCESS\r\n\t");
    form->PostReports();
    ASSERT_EQ(http.Posts.size(), 1u);
    EXPECT_EQ(PostedReport(), "");
}

// A Teams report has one page per team set, listed by name, and posts one record each.
TEST_F(ReportPosting, ATeamsReportPagesAndPostsOnePagePerTeamSet) {
    data::gradebooktype& c = *fx.cls;
    data::AddStudentField(c, "Lab groups");
    data::AddStudentField(c, "Reading groups");
    c.TeamSetNames = {"Lab groups", "Reading groups"};
    c.TEM = 2;
    c.IDNOC = 4711;
    data::SaveClassFile(c, fx.home.File("GBOOKS/ALGEBRA.CSF"));
    auto onView = data::NewClassObject();
    data::TMemIniFile store(fx.home.File("GBOOKS/ALGEBRA.CSF"));
    data::LoadClassFile(*onView, store);
    form->SetClass(std::move(onView));
    ReportType& report = form->State.Report;
    AddTextObject(report, "Team <MISC:TeamName>");
    report.LoopMode = lmTeams;
    form->FillPageList();
    EXPECT_EQ(form->PageCount(), 2);
    ASSERT_EQ(form->ViewStudent->Items().Count(), 2);
    EXPECT_EQ(form->ViewStudent->Items()[1], "Reading groups");
    dialogs.AnswerOk();  // the reply
    http.Reply("\tSUCCESS\r\n\t");
    form->PostReports();
    ASSERT_EQ(http.Posts.size(), 1u);
    const auto records = reportstest::SplitPostedReport(PostedReport());
    ASSERT_EQ(records.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(records[i].Lines, (std::vector<std::string>{"\x07---", "4711", "Progress <Fall>"}));
        EXPECT_NE(records[i].Page.find("Team " + c.TeamSetNames[i]), std::string::npos) << records[i].Page;
    }
}

// Charts are not drawn into web pages: the teacher is warned first and the rest of the report
// is posted, one record per student.
TEST_F(ReportPosting, ChartsAreLeftOutWithAWarningAndTheRestIsPosted) {
    ReportType& report = form->State.Report;
    AddTextObject(report, "Hi <STUDF:Name>");
    AddChartObject(report);
    dialogs.AnswerOk().AnswerOk().AnswerOk().AnswerOk();  // chart, students, parents, the reply
    http.Reply("\tSUCCESS\r\n\t");
    form->PostReports();
    ASSERT_GE(dialogs.Count(), 3u);
    EXPECT_EQ(dialogs.At(0).Text, "Please be aware that this version does not yet send CHARTS to the web.");
    EXPECT_EQ(dialogs.At(1).Text,
              "Some students in Algebra have not been assigned a password.  You need to email passwords first "
              "before posting a report. They will not be able to access the report.");
    ASSERT_EQ(http.Posts.size(), 1u);
    const std::string posted = PostedReport();
    EXPECT_EQ(posted.rfind("\x08---\r\nAnn\r\nS123\r\nP456\r\nProgress <Fall>\r\n<html>\r\n<head>\r\n", 0), 0u)
        << posted.substr(0, 200);
    // A password never created is an empty line; records follow one another directly.
    EXPECT_NE(posted.find("</html>\r\n\x08---\r\nBo\r\n\r\n\r\nProgress <Fall>\r\n<html>"), std::string::npos);
    EXPECT_NE(posted.find("Hi Cy"), std::string::npos);
}

// Without the teacher's on-line account nothing happens; with no class ticked nothing is sent.
TEST_F(ReportPosting, WithoutAnAccountOrAClassNothingIsSent) {
    data::UiPorts().EnsureRegistered = [] { return false; };
    AddChartObject(form->State.Report);
    form->PostReports();
    EXPECT_EQ(dialogs.Count(), 0u);
    EXPECT_TRUE(http.Posts.empty());
    data::UiPorts().EnsureRegistered = [] { return true; };
    ReportsPorts().SelectClasses = [](std::vector<int>& entries) {
        entries.clear();
        return true;
    };
    dialogs.AnswerOk().AnswerOk();
    form->PostReports();
    EXPECT_EQ(dialogs.Last().Text, "Posting of report aborted.");
    EXPECT_TRUE(http.Posts.empty());
}

TEST_F(ReportPosting, CancelledClassChoiceSendsNothing) {
    ReportsPorts().SelectClasses = [](std::vector<int>&) { return false; };
    dialogs.AnswerOk();
    form->PostReports();
    EXPECT_EQ(dialogs.Last().Text, "Posting of report aborted.");
    EXPECT_TRUE(http.Posts.empty());
}

}  // namespace

namespace {

TEST(PostedPageCheck, FindsMisnestedMarkup) {
    SKIP_WITHOUT_PROGRAMS("tidy");
    if (!reportstest::HaveHtml5lib()) GTEST_SKIP() << "python3-html5lib not installed";
    testsupport::TempProgramFolder tmp;
    const std::string bad = "<html>\r\n<head><title>x</title></head>\r\n<body>\r\n<table><tr><td>a</tr></td>\r\n"
                            "</table>\r\n</body>\r\n</html>\r\n";
    EXPECT_NE(reportstest::CheckPostedPage(bad, tmp.Path()), "");
}

}  // namespace
}  // namespace report_posting_test
