// Scratch checks of the report document, merge fields, renderer, HTML writer and message records.
#include <gtest/gtest.h>

#include <functional>

#include "data/class_fixture.h"
#include "data/ini_store.h"
#include "data/ports.h"
#include "data/setup_file.h"
#include "framework/core/clock.h"
#include "framework/core/datetime.h"
#include "framework/graphics/font.h"
#include "reports/email_records.h"
#include "reports/html_writer.h"
#include "reports/merge_fields.h"
#include "reports/report_document.h"
#include "render_fixture.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"
#include "reports/send_email_form.h"
#include "reports/reports_form.h"
#include "data/class_object.h"
#include "reports/reports_ports.h"
#include "data/class_file.h"
#include "data/program_paths.h"
#include "support/ui/form_driver.h"
#include "data/server_requests.h"
#include "framework/widgets/stdctrls.h"

namespace scratch_p1 {
namespace {
using namespace reports;
using testsupport::ReadFile;
using testsupport::WriteFile;

struct P1Doc : ::testing::Test {
    testsupport::TempProgramFolder home;
    ReportType report;
    fw::TFakeClock clock{fw::EncodeDate(2026, 3, 5) + 0.5};
    void SetUp() override {
        fw::SetClock(&clock);
        CreateReport(report);
        ReportName = SavedReportName = kReportNoName;
    }
    void TearDown() override { fw::SetClock(nullptr); }
    std::string Path() const { return home.File("P.RPT"); }
};

TEST_F(P1Doc, P101_1_CreateReportResets) {
    AddTextObject(report, "x");
    report.LoopMode = report.SavedLoopMode = 5;
    report.Term = report.SavedTerm = 2;
    CreateReport(report);
    EXPECT_EQ(ReportObjectCount(report), 0);
    EXPECT_EQ(report.SavedObjects.size(), 0u);
    EXPECT_EQ(report.LoopMode, 1);
    EXPECT_EQ(report.SavedLoopMode, 1);
    EXPECT_EQ(report.Term, 0);
    EXPECT_EQ(report.SavedTerm, 0);
    EXPECT_FALSE(IsReportModified(report));
}

TEST_F(P1Doc, P101_3_4_5_NewObjects) {
    testsupport::ScriptedDialogs dialogs;
    EXPECT_TRUE(AddLessonPlanObject(report));
    EXPECT_EQ(report.Objects[0].PlannerFile, "");
    EXPECT_EQ(report.Objects[0].StartDay, "03-05-2026");
    EXPECT_EQ(report.Objects[0].EndDay, "03-05-2026");
    AddStudentNotesObject(report);
    EXPECT_EQ(report.Objects[1].Kind, 8);
    EXPECT_EQ(report.Objects[1].NoneCaption, "No Comments");
    data::GlobalScales = data::ScaleSetType{};
    AddGradeScaleObject(report);
    EXPECT_EQ(report.Objects[2].GradeScale, "");
    data::GlobalScales.ScaleNames = {"First", "Second"};
    data::GlobalScales.ScaleOwners = {-1, -1};
    data::GlobalScales.Scales.resize(2);
    AddGradeScaleObject(report);
    EXPECT_EQ(report.Objects[3].GradeScale, "First");
    EXPECT_EQ(report.Objects[3].Kind, 5);
    data::GlobalScales = data::ScaleSetType{};
    // kind names
    const char* names[] = {"Text", "Line", "Grid", "Attendance", "Grade Scale", "Object", "Object", "Object", "Object"};
    CreateReport(report);
    for (int k = 1; k <= 9; ++k) {
        AddTextObject(report, "");
        report.Objects.back().Kind = k;
        EXPECT_EQ(ReportObjectKindName(report, k), names[k - 1]) << k;
    }
    // New object font: preview canvas face and size, no style, colour 0.
    EXPECT_EQ(report.Objects[0].Font.Name(), PreviewFontName);
    EXPECT_EQ(report.Objects[0].Font.Size(), PreviewFontSize);
    EXPECT_EQ(report.Objects[0].Font.Color(), 0);
    EXPECT_TRUE(report.Objects[0].Font.Style().Empty());
}

TEST_F(P1Doc, P101_6_7_8_SetAttendanceGridDelete) {
    SetAttendanceObject(report, -1, {"A", "B", "C"}, {false, true, true});
    EXPECT_EQ(report.Objects[0].Kind, 4);
    EXPECT_EQ(report.Objects[0].AttendanceCodes, (std::vector<std::string>{"B", "C"}));
    SetAttendanceObject(report, 1, {"A", "B", "C"}, {true, false, false});
    EXPECT_EQ(ReportObjectCount(report), 1);
    EXPECT_EQ(report.Objects[0].AttendanceCodes, (std::vector<std::string>{"A"}));

    SetGridObject(report, -1, 2, true, true, false, true, {"t1", "t2", "t3"}, {"h1", "h2", "h3"});
    ReportObject& g = report.Objects[1];
    EXPECT_EQ(g.Kind, 3);
    EXPECT_EQ(g.Lines, 0);
    EXPECT_TRUE(g.GradeBook);
    EXPECT_EQ(g.AttendanceDays, 0);
    EXPECT_FALSE(g.AddAttendanceCodes);
    EXPECT_EQ(g.IDMode, 0);
    EXPECT_EQ(g.ColumnWidths, (std::vector<int32_t>{-1, -1, -1}));
    EXPECT_EQ(g.RowSource, 2);
    EXPECT_TRUE(g.FinalTotals);
    EXPECT_FALSE(g.CategoryTotals);
    EXPECT_TRUE(g.TermTotals);
    g.Lines = 2;
    g.IDMode = 1;
    g.AttendanceDays = 3;
    g.AddAttendanceCodes = true;
    SetGridObject(report, 2, 1, false, false, true, false, {"x"}, {"X"});
    ReportObject& g2 = report.Objects[1];
    EXPECT_EQ(g2.Lines, 2);
    EXPECT_EQ(g2.IDMode, 1);
    EXPECT_EQ(g2.AttendanceDays, 3);
    EXPECT_TRUE(g2.AddAttendanceCodes);
    EXPECT_TRUE(g2.GradeBook) << "an existing object keeps its gradebook flag";
    EXPECT_EQ(g2.RowSource, 1);
    EXPECT_EQ(g2.ColumnHeadings, std::vector<std::string>{"X"});
    EXPECT_EQ(g2.ColumnWidths, std::vector<int32_t>{-1});
    EXPECT_TRUE(g2.CategoryTotals);
    EXPECT_FALSE(g2.FinalTotals);

    AddTextObject(report, "third");
    DeleteReportObject(report, 2);
    ASSERT_EQ(ReportObjectCount(report), 2);
    EXPECT_EQ(report.Objects[1].Content, "third");
    report.Objects[0].Kind = 3;
    report.Objects[0].ColumnWidths = {4, 5};
    report.Objects[1].Kind = 3;
    report.Objects[1].ColumnWidths = {6};
    ResetGridColumnWidths(report);
    EXPECT_EQ(report.Objects[0].ColumnWidths, (std::vector<int32_t>{-1, -1}));
    EXPECT_EQ(report.Objects[1].ColumnWidths, (std::vector<int32_t>{-1}));
}

TEST_F(P1Doc, P101_11_12_13_ChangeCheckTable) {
    struct Row {
        const char* what;
        std::function<void(ReportObject&)> change;
        bool modified;
    } rows[] = {
        {"kind", [](ReportObject& o) { o.Kind = 2; }, true},
        {"box", [](ReportObject& o) { o.Box = true; }, true},
        {"box caption", [](ReportObject& o) { o.BoxCaption = "c"; }, true},
        {"content", [](ReportObject& o) { o.Content = "c"; }, true},
        {"none caption", [](ReportObject& o) { o.NoneCaption = "c"; }, true},
        {"centred", [](ReportObject& o) { o.Centred = true; }, true},
        {"font face", [](ReportObject& o) { o.Font.SetName("Courier New"); }, true},
        {"font size", [](ReportObject& o) { o.Font.SetSize(31); }, true},
        {"font style", [](ReportObject& o) { o.Font.SetStyle(fw::TFontStyles{fw::TFontStyle::fsItalic}); }, true},
        {"font colour", [](ReportObject& o) { o.Font.SetColor(0x123456); }, true},
        {"row source", [](ReportObject& o) { o.RowSource = 2; }, true},
        {"term totals", [](ReportObject& o) { o.TermTotals = true; }, true},
        {"category totals", [](ReportObject& o) { o.CategoryTotals = true; }, true},
        {"attendance days", [](ReportObject& o) { o.AttendanceDays = 2; }, true},
        {"add codes", [](ReportObject& o) { o.AddAttendanceCodes = true; }, true},
        {"lines", [](ReportObject& o) { o.Lines = 1; }, true},
        {"id mode", [](ReportObject& o) { o.IDMode = 1; }, true},
        {"planner file", [](ReportObject& o) { o.PlannerFile = "p"; }, true},
        {"start day", [](ReportObject& o) { o.StartDay = "01-01-2020"; }, true},
        {"end day", [](ReportObject& o) { o.EndDay = "01-01-2020"; }, true},
        {"grade scale", [](ReportObject& o) { o.GradeScale = "g"; }, true},
        {"show percent", [](ReportObject& o) { o.ShowPercent = true; }, true},
        {"show points", [](ReportObject& o) { o.ShowPoints = true; }, true},
        {"horz", [](ReportObject& o) { o.HorizontalData = "h"; }, true},
        {"vert", [](ReportObject& o) { o.VerticalData = "v"; }, true},
        {"marks", [](ReportObject& o) { o.Marks = !o.Marks; }, true},
        {"chart type", [](ReportObject& o) { o.ChartType = 1; }, true},
        {"3d", [](ReportObject& o) { o.ThreeD = !o.ThreeD; }, true},
        {"names", [](ReportObject& o) { o.Names = !o.Names; }, true},
        {"final totals", [](ReportObject& o) { o.FinalTotals = true; }, true},
        {"headings", [](ReportObject& o) { o.ColumnHeadings = {"H"}; }, true},
        {"templates", [](ReportObject& o) { o.ColumnTemplates = {"T"}; }, true},
        {"codes", [](ReportObject& o) { o.AttendanceCodes = {"A"}; }, true},
        {"widths", [](ReportObject& o) { o.ColumnWidths = {5}; }, false},
        {"gradebook headings", [](ReportObject& o) { o.GradeBook = true; }, false},
    };
    for (const Row& r : rows) {
        CreateReport(report);
        AddTextObject(report, "");
        SnapshotReportObject(report, 0);
        ASSERT_FALSE(IsReportModified(report));
        if (std::string(r.what) == "gradebook headings") {
            report.Objects[0].GradeBook = report.SavedObjects[0].GradeBook = true;
            report.Objects[0].ColumnHeadings = {"X"};
            report.Objects[0].ColumnTemplates = {"Y"};
            report.Objects[0].AttendanceCodes = {"Z"};
        } else {
            r.change(report.Objects[0]);
        }
        EXPECT_EQ(IsReportModified(report), r.modified) << r.what;
    }
    // options' font and caption not compared; box is.
    CreateReport(report);
    report.Options.Font.SetSize(40);
    report.Options.BoxCaption = "cap";
    EXPECT_FALSE(IsReportModified(report));
    report.Options.Box = true;
    EXPECT_TRUE(IsReportModified(report));
    CreateReport(report);
    report.LoopMode = 3;
    EXPECT_TRUE(IsReportModified(report));
    CreateReport(report);
    report.Term = 1;
    EXPECT_TRUE(IsReportModified(report));
    CreateReport(report);
    AddTextObject(report, "");
    EXPECT_TRUE(IsReportModified(report)) << "object count";
    // case-sensitive codes
    CreateReport(report);
    SetAttendanceObject(report, -1, {"a"}, {true});
    SnapshotReportObject(report, 0);
    report.Objects[0].AttendanceCodes = {"A"};
    EXPECT_TRUE(IsReportModified(report));
    // snapshot's own font
    CreateReport(report);
    AddTextObject(report, "");
    SnapshotReportObject(report, 0);
    report.Objects[0].Font.SetSize(33);
    EXPECT_TRUE(IsReportModified(report));
    SnapshotReportObject(report, -1);
}

TEST_F(P1Doc, P101_15_20_FileKeysPerKind) {
    AddTextObject(report, "T");
    AddLineObject(report);
    SetGridObject(report, -1, 2, false, true, true, true, {"a"}, {"A"});
    SetAttendanceObject(report, -1, {"Absent"}, {true});
    data::GlobalScales = data::ScaleSetType{};
    AddGradeScaleObject(report);
    report.Objects.back().GradeScale = "Scale X";
    report.Objects.back().ShowPercent = true;
    AddChartObject(report);
    report.Objects.back().HorizontalData = "Class Exam";
    report.Objects.back().VerticalData = "Mean";
    report.LoopMode = 2;
    report.Term = 1;
    ASSERT_TRUE(SaveReportToFile(report, Path()));
    EXPECT_FALSE(IsReportModified(report));
    EXPECT_EQ(report.SavedLoopMode, 2);
    EXPECT_EQ(report.SavedTerm, 1);
    data::TMemIniFile ini(Path());
    auto has = [&](const std::string& s, const std::string& k) { return ini.ReadString(s, k, "\x01") != "\x01"; };
    EXPECT_EQ(ini.ReadString("RHEAD", "NumO", ""), "6");
    EXPECT_EQ(ini.ReadString("RHEAD", "LMode", ""), "2");
    EXPECT_EQ(ini.ReadString("RHEAD", "STerm", ""), "1");
    for (int i = 0; i <= 6; ++i) {
        const std::string s = "RHEAD" + std::to_string(i);
        EXPECT_TRUE(has(s, "ISGRBK")) << s;
        EXPECT_TRUE(has(s, "IDMODEN")) << s;
        EXPECT_EQ(has(s, "GLM"), i == 3) << s;
        EXPECT_EQ(has(s, "GCH"), i == 3) << s;
        EXPECT_EQ(has(s, "NUMAC"), i == 4) << s;
        EXPECT_EQ(has(s, "O5GS"), i == 5) << s;
        EXPECT_EQ(has(s, "O5SE"), i == 5) << s;
        EXPECT_EQ(has(s, "R7_G"), i == 6) << s;
        EXPECT_EQ(has(s, "SMARKS"), i == 6) << s;
    }
    EXPECT_EQ(ini.ReadString("RHEAD3", "STT", ""), "1");
    EXPECT_EQ(ini.ReadString("RHEAD5", "O5SE", ""), "1");
    EXPECT_EQ(ini.ReadString("RHEAD5", "O5GS", ""), "Scale X");
    EXPECT_EQ(ini.ReadString("RHEAD6", "VERTDATA", ""), "Mean");
    EXPECT_EQ(ini.ReadString("RHEAD1", "CEN", ""), "0");
}

TEST_F(P1Doc, P101_19_22_23_24_25_ReadDefaults) {
    WriteFile(Path(),
              "[RHEAD]\r\nNumO=2\r\n[RHEAD1]\r\nROT=9\r\nFN=\r\nGLM=x\r\n[RHEAD2]\r\nROT=3\r\nGLM=x\r\nGLINEM=2\r\n"
              "[RHEAD3]\r\nROT=1\r\nROC=beyond\r\n");
    ASSERT_TRUE(LoadReportFromFile(report, Path()));
    ASSERT_EQ(ReportObjectCount(report), 2);
    EXPECT_EQ(report.Objects[0].StartDay, "03-05-2026");
    EXPECT_EQ(report.Objects[0].EndDay, "03-05-2026");
    EXPECT_EQ(report.Objects[0].Font.Name(), PreviewFontName);
    EXPECT_EQ(report.Objects[0].Font.Size(), 8);
    EXPECT_EQ(report.Objects[0].Font.Color(), 0);
    EXPECT_EQ(report.Objects[1].RowSource, 0);
    EXPECT_EQ(report.Objects[1].Lines, 2);
    EXPECT_EQ(report.Term, 0);
    EXPECT_EQ(report.SavedTerm, 0);
    // A missing section reads as kind 0.
    WriteFile(Path(), "[RHEAD]\r\nNumO=2\r\n[RHEAD1]\r\nROT=1\r\n");
    ASSERT_TRUE(LoadReportFromFile(report, Path()));
    ASSERT_EQ(ReportObjectCount(report), 2);
    EXPECT_EQ(report.Objects[1].Kind, 0);
    // Styles and colour round-trip.
    CreateReport(report);
    AddTextObject(report, "s");
    report.Objects[0].Font.SetStyle(fw::TFontStyles{fw::TFontStyle::fsBold, fw::TFontStyle::fsStrikeOut});
    report.Objects[0].Font.SetColor(0x00A0B0C0);
    ASSERT_TRUE(SaveReportToFile(report, Path()));
    ReportType back;
    ASSERT_TRUE(LoadReportFromFile(back, Path()));
    EXPECT_EQ(back.Objects[0].Font.Color(), 0x00A0B0C0);
    EXPECT_TRUE(back.Objects[0].Font.Style().Contains(fw::TFontStyle::fsStrikeOut));
    EXPECT_TRUE(back.Objects[0].Font.Style().Contains(fw::TFontStyle::fsBold));
    EXPECT_FALSE(back.Objects[0].Font.Style().Contains(fw::TFontStyle::fsItalic));
}

// ---- merge fields ----
struct P1Merge : ::testing::Test {
    datatest::ClassFixture fx{{{"Tests", "60"}, {"Quizzes", "40"}}};
    TMergeEngine engine;
    ReportType report;
    fw::TFakeClock clock{fw::EncodeDate(2026, 3, 5) + 0.5};
    void SetUp() override {
        fw::SetClock(&clock);
        data::gradebooktype& c = *fx.cls;
        c.CLASSNAME = "Algebra 1";
        c.CLASSIDNAME = "ALG1";
        c.CLASSDESCR = "Period 3";
        c.TermNames = {"Fall", "Spring"};
        c.TermStartDates = {"09-01-2025", "01-12-2026"};
        c.TermEndDates = {"01-11-2026", "06-01-2026"};
        c.TI = 2;
        fx.Assignment("Quiz 1", "Quizzes", 10, "Normal", "09-01-2025");
        fx.Assignment("Midterm", "Tests", 50, "Fixed", "09-01-2025");
        data::studenttype& ann = fx.Student("Ann", {"9", "40"});
        ann.ParentPassword = "pp1";
        ann.ParentPasswordState = 2;
        fx.Student("Bob", {"7", "45"});
        c.TermPossiblePoints = {"70", "60", "10"};
        CreateReport(report);
        engine.Class = &c;
        engine.Report = &report;
    }
    void TearDown() override { fw::SetClock(nullptr); }
    std::string Tag(int kind, const std::string& tag, int term, int assignment, int student, int column = -1) {
        std::string out;
        engine.EvaluateMergeTag(kind, tag, out, column, "", term, -1, assignment, student);
        return out;
    }
};

TEST_F(P1Merge, P102_Tokens) {
    struct Row {
        const char* text;
        const char* token;
        const char* rest;
    } rows[] = {
        {"abc", "abc", ""},
        {"Hi <STUDF:Name>!", "Hi ", "<STUDF:Name>!"},
        {"<STUDF:Name>!", "<STUDF:Name>", "!"},
        {"<abc", "<abc", ""},
        {"<a>b>", "<a>", "b>"},
    };
    for (const Row& r : rows) {
        std::string text = r.text, token;
        data::NextMergeToken(text, token);
        EXPECT_EQ(token, r.token) << r.text;
        EXPECT_EQ(text, r.rest) << r.text;
    }
}

TEST_F(P1Merge, P102_TagTable) {
    data::GlobalSetup.FN = "Jane Roe";
    data::GlobalSetup.SCHN = "Hill School";
    struct Row {
        int kind;
        const char* tag;
        int term, assignment, student;
        const char* expected;
    } rows[] = {
        {mcText, "<STUDF:Parent Password>", -1, -1, 1, "pp1"},
        {mcText, "<STUDF:Name >", -1, -1, 1, "<STUDF:Name >"},
        {mcText, "<EXAMF:Bogus>", -1, 1, 1, "<EXAMF:Bogus>"},
        {mcText, "<EXAMF:Test Style>", -1, 2, 1, "Fixed"},
        {mcText, "<EXAMF:Category>", -1, 2, 1, "Tests"},
        {mcText, "<EXAMF:Name>", -1, 9, 1, ""},
        {mcText, "<EXAMF:Name>", 0, 1, 1, "Final Avg"},
        {mcText, "<EXAMF:Date>", 0, 1, 1, ""},
        {mcText, "<EXAMF:Date>", 1, 1, 1, "09-01-2025"},
        {mcText, "<EXAMF:Max Points>", 0, 1, 1, "70"},
        {mcText, "<EXAMF:Category>", 1, 1, 1, ""},
        {mcText, "<MISC:CLASS_DESCR>", -1, -1, 1, "Period 3"},
        {mcText, "<MISC:REG_NAME>", -1, -1, 1, "Jane Roe"},
        {mcText, "<MISC:REG_SCHOOLNAME>", -1, -1, 1, "Hill School"},
        {mcText, "<MISC:Bogus>", -1, -1, 1, "<MISC:Bogus>"},
        {mcText, "<MISC:Row#>", -1, 2, 1, ""},
        {mcAssignments, "<MISC:Row#>", -1, 2, 1, "2."},
        {mcText, "<DATE:0>", -1, -1, 1, "Thursday, March 5, 2026"},
        {mcText, "<DATE:5>", -1, -1, 1, "March 5"},
        {mcText, "<DATE:x>", -1, -1, 1, "<DATE:x>"},
        {mcText, "<STUDTF:Raw Score>", -1, 1, 1, "9"},
        {mcText, "<STUDTF:Bogus>", -1, 1, 1, "<STUDTF:Bogus>"},
        {mcText, "<TT1:EXAMF:Name>", -1, 1, 1, "Term 09-01-2025"},
        {mcText, "<TF:STUDF:Name>", -1, 1, 2, "Bob"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(Tag(r.kind, r.tag, r.term, r.assignment, r.student), r.expected) << r.tag << " t" << r.term;
}

TEST_F(P1Merge, P102_GradeScaleSteps) {
    const int scale = 1;
    ASSERT_FALSE(data::GlobalScales.Scales.empty());
    const data::GradeType& step = data::GlobalScales.Scales[0].Steps.at(0);
    EXPECT_EQ(Tag(mcGradeScale, "<GSCALE:Name>", -1, scale, 1), step.Symbol);
    const std::string perc = Tag(mcGradeScale, "<GSCALE:Perc>", -1, scale, 1);
    EXPECT_EQ(perc.substr(perc.size() - 2), " %") << perc;
    EXPECT_EQ(Tag(mcGradeScale, "<GSCALE:Other>", -1, scale, 1), "");
    EXPECT_EQ(Tag(mcGradeScale, "<GSCALE:Name>", -1, scale, 999), "");
}

// ---- renderer ----
struct P1Render : ::testing::Test, reportstest::RenderFixture {};

TEST_F(P1Render, P103_MarginsAndRects) {
    EXPECT_EQ(renderer.ReportX(0), 26);
    AddTextObject(Report(), "a");
    renderer.RenderReport();
    EXPECT_EQ(Object(0).Left, 26);
    EXPECT_EQ(Object(0).Top, 25);
    EXPECT_EQ(Object(0).Width, screen.Width() - 26 - 16);
    // boxed: content one line lower
    Object(0).Box = true;
    texts.clear();
    renderer.RenderReport();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0].Y, 25 + renderer.LineHeight);
    EXPECT_EQ(Object(0).Height, 2 * renderer.LineHeight);
}

TEST_F(P1Render, P103_HtmlCentredAndText) {
    AddTextObject(Report(), "a\r\nb");
    Object(0).Centred = true;
    renderer.HtmlMode = true;
    renderer.Html.Clear();
    renderer.RenderReport();
    renderer.HtmlMode = false;
    const std::string& b = renderer.Html.Buffer;
    EXPECT_NE(b.find("<center>"), std::string::npos) << b;
    EXPECT_NE(b.find("</center>"), std::string::npos) << b;
    EXPECT_NE(b.find("a<BR>"), std::string::npos) << b;
    EXPECT_LT(b.find("<center>"), b.find("a<BR>"));
}

TEST_F(P1Render, P103_WrapCarriesAfterLastBlank) {
    // Usable width fits a known number of characters; build a line that overflows at "ccc".
    const int32_t usable = screen.Width() - 16 - renderer.ReportX(0);
    std::string first = "aaa";
    renderer.RenderReport();
    while (screen.Canvas().TextWidth(first + " bbb") < usable) first += "a";
    // first + " bbb" is just too long: the line splits after the blank.
    AddTextObject(Report(), first + " bbb");
    texts.clear();
    renderer.RenderReport();
    EXPECT_EQ(Texts(), (std::vector<std::string>{first, "bbb"}));
}

TEST_F(P1Render, P103_WrapAfterATrailingBlank) {
    const int32_t usable = screen.Width() - 16 - renderer.ReportX(0);
    renderer.RenderReport();
    std::string first = "aaa";
    // "first bbb " fits, "first bbb c" does not
    while (!(screen.Canvas().TextWidth(first + " bbb ") <= usable && screen.Canvas().TextWidth(first + " bbb c") > usable))
        first += "a";
    AddTextObject(Report(), first + " bbb cd");
    texts.clear();
    renderer.RenderReport();
    EXPECT_EQ(Texts(), (std::vector<std::string>{first, "bbb cd"}));
}

TEST_F(P1Render, P103_PreviewBackground) {
    AddTextObject(Report(), "a");
    renderer.RenderReport();
    EXPECT_EQ(screen.Canvas().Pixels(2, 2), fw::TColor(160 | (160 << 8) | (164 << 16)));
    EXPECT_EQ(screen.Canvas().Pixels(100, 100), fw::TColor(0xFFFFFF));
}

TEST_F(P1Render, P103_PageCount) {
    fx.Student("A", {});
    fx.Student("B", {});
    Report().LoopMode = lmNone;
    EXPECT_EQ(renderer.PageCount(), 1);
    Report().LoopMode = lmStudents;
    EXPECT_EQ(renderer.PageCount(), 2);
}

// ---- HTML writer ----
TEST(P1Html, P105_Writer) {
    THtmlWriter w;
    w.HtmlWrite("x");
    EXPECT_EQ(w.Buffer, "x");
    w.Clear();
    w.HtmlWriteLine("x");
    EXPECT_EQ(w.Buffer, "x\r\n");
    w.Clear();
    w.HtmlLine("x");
    EXPECT_EQ(w.Buffer, "x<BR>\r\n");
    w.Clear();
    w.HtmlRule();
    EXPECT_EQ(w.Buffer, "<HR>\r\n");
    w.Clear();
    fw::TFont f;
    f.SetName("Arial");
    f.SetSize(11);
    f.SetColor(0x0000FF);
    f.SetStyle(fw::TFontStyles{fw::TFontStyle::fsBold, fw::TFontStyle::fsItalic});
    w.HtmlFontOpen(f);
    EXPECT_EQ(w.Buffer, "<b><i><font face=\"Arial\" size=\"3\" color=\"#FF0000\">");
    w.Clear();
    w.HtmlText(f, "a\rb\nc");
    EXPECT_EQ(w.Buffer, "<b><i><font face=\"Arial\" size=\"3\" color=\"#FF0000\">a<BR>b\nc</font></b></i>\r\n");
    EXPECT_EQ(HtmlColorText(0xAB3412), "#1234AB");
    struct Sz {
        int size;
        const char* code;
    } sizes[] = {{8, "1"}, {9, "2"}, {10, "2"}, {11, "3"}, {12, "3"}, {13, "4"}, {14, "4"}, {18, "5"}, {24, "6"}, {25, "7"}};
    f.SetStyle(fw::TFontStyles{});
    for (const Sz& s : sizes) {
        w.Clear();
        f.SetSize(s.size);
        w.HtmlFontOpen(f);
        EXPECT_NE(w.Buffer.find(std::string("size=\"") + s.code + "\""), std::string::npos) << s.size;
    }
    w.Clear();
    w.HtmlTableOpen("", -1);
    EXPECT_EQ(w.Buffer, "<table border=\"1\">\r\n<tr><td>\r\n");
    w.Clear();
    w.HtmlTableOpen("Cap", 600);
    EXPECT_EQ(w.Buffer,
              "<table border=\"1\" width=\"600\">\r\n<tr><td><center><b>Cap</b></center></td></tr>\r\n<tr><td>\r\n");
    w.Clear();
    w.HtmlTableClose();
    EXPECT_EQ(w.Buffer, "</tr></td>\r\n</table>\r\n");
    w.Clear();
    w.HtmlBeginPage("T");
    EXPECT_EQ(w.Buffer,
              "<html>\r\n<head>\r\n<meta http-equiv=\"Content-Language\" content=\"en-us\">\r\n"
              "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">\r\n<title>T</title>\r\n"
              "</head>\r\n<body>\r\n");
    w.Clear();
    w.HtmlEndPage();
    EXPECT_EQ(w.Buffer, "</body>\r\n</html>\r\n");
    EXPECT_EQ(HtmlCellText("ab  "), "ab");
    EXPECT_EQ(HtmlCellText("   "), "&nbsp;");
    EXPECT_EQ(HtmlCellText(""), "&nbsp;");
    struct Snap {
        int in, out;
    } snaps[] = {{7, 8}, {8, 8}, {9, 10}, {11, 12}, {13, 14}, {15, 18}, {20, 24}, {30, 36}, {36, 36}, {72, 36}};
    for (const Snap& s : snaps) {
        f.SetSize(s.in);
        SnapHtmlFontSize(f);
        EXPECT_EQ(f.Size(), s.out) << s.in;
    }
}

TEST_F(P1Merge, P102_TermPrefixes) {
    struct Row {
        const char* tag;
        const char* expected;
    } rows[] = {
        {"<TT:EXAMF:Name>", "<TT:EXAMF:Name>"},
        {"<TTx:EXAMF:Name>", "Final Avg"},
        {"<TT1:EXAMF:Date>", "09-01-2025"},
        {"<TT12:EXAMF:Name>", "Term "},
    };
    for (const Row& r : rows) EXPECT_EQ(Tag(mcText, r.tag, -1, 1, 1), r.expected) << r.tag;
}

TEST_F(P1Merge, P102_GridCellRows) {
    // rows: 1-2 assignments, 3-4 category rows, 5-6 term rows, 7 final row
    auto cell = [&](const std::string& tag, int row) {
        std::string out;
        engine.EvaluateGridCellTag(mcAssignments, tag, out, 3, 7, 5, row, 1);
        return out;
    };
    EXPECT_EQ(cell("<EXAMF:Name>", 2), "Midterm");
    EXPECT_EQ(cell("<EXAMF:Name>", 3), "Subtotal");
    EXPECT_EQ(cell("<EXAMF:Category>", 3), "Tests");
    EXPECT_EQ(cell("<EXAMF:Category>", 4), "Quizzes");
    EXPECT_EQ(cell("<EXAMF:Term>", 4), "Fall");
    EXPECT_EQ(cell("<EXAMF:Name>", 5), "Term 09-01-2025");
    EXPECT_EQ(cell("<EXAMF:Name>", 6), "Term 01-12-2026");
    EXPECT_EQ(cell("<EXAMF:Name>", 7), "Final Avg");
    report.Term = 2;
    EXPECT_EQ(cell("<EXAMF:Term>", 3), "Spring");
    EXPECT_EQ(cell("<EXAMF:Name>", 7), "Term 01-12-2026");
}

TEST_F(P1Render, P103_CentringBoxAndCaption) {
    AddTextObject(Report(), "Hi");
    Object(0).Centred = true;
    Object(0).Box = true;
    Object(0).BoxCaption = "Cap  ";
    texts.clear();
    boxes.clear();
    renderer.RenderReport();
    const int32_t w = screen.Canvas().TextWidth("Hi");
    const int32_t lh = renderer.LineHeight;
    int32_t hiX = -1, capX = -1, capY = -1;
    for (const auto& t : texts) {
        if (t.Text == "Hi") hiX = t.X;
        if (t.Text == "Cap") { capX = t.X; capY = t.Y; }
    }
    EXPECT_EQ(hiX, renderer.ReportX(((screen.Width() - 16) - renderer.ReportX(0)) / 2 - w / 2));
    ASSERT_GE(boxes.size(), 1u);
    const ReportObject& o = Object(0);
    EXPECT_EQ(boxes[0].Left, o.Left - 10);
    EXPECT_EQ(boxes[0].Right, o.Left - 10 + o.Width + 20);
    EXPECT_EQ(boxes[0].Top, o.Top + lh);
    EXPECT_EQ(boxes[0].Bottom, o.Top + o.Height - 1);
    EXPECT_EQ(boxes[0].Caption, "Cap");
    const int32_t cell = screen.Canvas().TextWidth("CapZZZZ");
    EXPECT_EQ(capX, (screen.Width() - 16) - cell + screen.Canvas().TextWidth("ZZ")) << "right-aligned at the right margin";
    EXPECT_EQ(capY, o.Top);
}

TEST_F(P1Render, P103_PrintedBoxHugsText) {
    AddTextObject(Report(), "Hi");
    Object(0).Box = true;
    reportstest::FakePrinterSurface page(800, 600);
    Print(page);
    const int32_t w = page.Canvas().TextWidth("Hi");
    EXPECT_EQ(Object(0).Left, renderer.ReportX(0));
    EXPECT_EQ(Object(0).Width, w);
}

TEST_F(P1Render, P103_PaintBoxHeightAndFrame) {
    AddTextObject(Report(), "a");
    Report().Options.Box = true;
    boxes.clear();
    renderer.RenderReport();
    const int32_t lh = renderer.LineHeight;
    // frame
    bool frame = false;
    for (const auto& b : boxes)
        if (b.Frame) {
            frame = true;
            EXPECT_EQ(b.Left, renderer.ReportX(0) - 10);
            EXPECT_EQ(b.Top, 25 - lh / 2 + lh);
        }
    EXPECT_TRUE(frame);
    EXPECT_EQ(screen.Height(), 300) << "at least the scroll box's height";
    std::string text;
    for (int i = 0; i < 40; ++i) text += "line\r\n";
    AddTextObject(Report(), text);
    renderer.RenderReport();
    const ReportObject& last = Object(1);
    const int32_t y = last.Top + last.Height + lh / 2 + 25;
    EXPECT_EQ(screen.Height(), y);
}

TEST(P1Mail, P106_UnreachedPostAndLongMessage) {
    datatest::ClassFixture fx;
    data::GlobalSetup.CLASSID = 4711;
    data::gradebooktype& c = *fx.cls;
    c.CLASSNAME = "Biology";
    c.IDNOC = 12;
    data::studenttype& s = fx.Student("Ann", {});
    s.FieldValues.resize(c.StudentFieldNames.size());
    s.FieldValues[size_t(data::StudentFieldIndex(c, "Student Email Address") - 1)] = "ann@school.org";
    const std::string path = data::ProgramFolder() + "GBOOKS/BIO.CSF";
    data::SaveClassFile(c, path);
    data::AddIndexEntry(data::GbooksIndex, path, "Biology", "");
    std::vector<std::string> posts;
    bool reach = false;
    ReportsPorts().PostEmailMessages = [&](const std::string& m, const std::string&, bool& posted) {
        posts.push_back(m);
        posted = reach;
        return reach;
    };
    testsupport::ScriptedDialogs dialogs;
    TSendEmailForm form(nullptr);
    TConfirm confirm(nullptr);
    Confirm = &confirm;
    form.BeginSendMessage(true);
    form.TickClasses({"Biology"});
    form.PeopleSelect->SetChecked(0, true);
    form.Subject->SetText("S");
    form.MsgMemo->SetText("M");
    testsupport::ModalScript modals;
    modals.Then([](testsupport::FormDriver& d) { d.Click("BitBtn1"); });
    dialogs.AnswerOk();
    form.SetModalResult(fw::mrOk);
    form.OkButtonClick(form.OkButton);
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(dialogs.Last().Text, "Error trying to send message.  Message not sent.");
    EXPECT_EQ(form.ModalResult(), fw::mrNone);
    // single student, a message of 49,500 characters
    reach = true;
    posts.clear();
    form.SetupForStudent(c.Students[0].get(), &c, 1);
    form.Subject->SetText("S");
    form.MsgMemo->SetText(std::string(49500, 'a'));
    form.SetModalResult(fw::mrOk);
    form.OkButtonClick(form.OkButton);
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0], "\x08---\rann@school.org\rS\r" + std::string(49000, 'a') + "\r");
    Confirm = nullptr;
    ReportsPorts().PostEmailMessages = nullptr;
}

TEST(P1Mail, P106_CloseLeavesModes) {
    datatest::ClassFixture fx;
    fx.Student("Ann", {});
    TSendEmailForm form(nullptr);
    form.SetupForStudent(fx.cls->Students[0].get(), fx.cls.get(), 1);
    EXPECT_EQ(form.Classes->Caption(), "Ann");
    EXPECT_FALSE(form.SelectClassLB->Visible());
    EXPECT_TRUE(form.PeopleSelect->Checked(0));
    form.Show();
    form.Close();
    EXPECT_EQ(form.Classes->Caption(), "Classes");
    EXPECT_TRUE(form.SelectClassLB->Visible());
    EXPECT_FALSE(form.SingleStudentMode);
    form.SetupGradesMessage(fx.cls.get());
    form.Show();
    form.Close();
    EXPECT_FALSE(form.GradesMode);
    EXPECT_EQ(form.Classes->Caption(), "Classes");
}

TEST(P1Mail, P106_CaretWhenOpened) {
    datatest::ClassFixture fx;
    fx.Student("Ann", {});
    TSendEmailForm form(nullptr);
    testsupport::ModalScript modals;
    std::string active;
    auto look = [&](testsupport::FormDriver& d) {
        fw::TWinControl* c = d.Form().ActiveControl();
        active = c ? c->Name() : "none";
        d.Click("CancelButton");
    };
    modals.Then(look);
    form.SetupForStudent(fx.cls->Students[0].get(), fx.cls.get(), 1);
    form.ShowModal();
    EXPECT_TRUE(active == "Subject" || active == "MsgMemo") << "single student: " << active;
    modals.Then(look);
    form.SetupAttendanceMessage(fx.cls.get());
    form.ShowModal();
    EXPECT_TRUE(active == "Subject" || active == "MsgMemo") << "attendance: " << active;
    modals.Then(look);
    form.SetupGradesMessage(fx.cls.get());
    form.ShowModal();
    EXPECT_EQ(active, "SelectClassLB") << "grades";
}

TEST(P1Teams, P104_TeamsLoopPagesAndText) {
    datatest::ClassFixture fx;
    data::gradebooktype& c = *fx.cls;
    fx.Student("Ann", {});
    fx.Student("Bo", {});
    data::AddStudentField(c, "Set A");
    data::AddStudentField(c, "Set B");
    c.TeamSetNames = {"Set A", "Set B"};
    c.TEM = 2;
    TReportsForm form(nullptr);
    form.SetClass(std::move(fx.cls));
    form.State.Report.LoopMode = lmTeams;
    AddTextObject(form.State.Report, "Team <MISC:TeamName>");
    form.FillPageList();
    EXPECT_EQ(form.PageCount(), 2);
    ASSERT_EQ(form.ViewStudent->Items().Count(), 2);
    EXPECT_EQ(form.ViewStudent->Items()[1], "Set B");
    EXPECT_TRUE(form.ViewStudent->Visible());
    std::vector<TReportText> texts;
    form.Renderer.Trace = &texts;
    form.Renderer.WindowVisible = true;
    form.GoToPage(2);
    form.Renderer.RenderReport();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0].Text, "Team Set B");
}

TEST(P1Mail, P106_SetupTexts) {
    datatest::ClassFixture fx;
    data::GlobalSetup.FN = "Jane Roe";
    data::GlobalSetup.EM = "jane@x.org";
    TSendEmailForm form(nullptr);
    form.BeginSendMessage(true);
    EXPECT_EQ(form.Caption(), "Send a Message");
    EXPECT_EQ(form.Subject->Text(), "");
    EXPECT_EQ(form.MsgMemo->Text(), "");
    EXPECT_FALSE(form.CreateNewPassAll->Visible());
    EXPECT_EQ(form.TeacherEMailLabel->Caption(), "jane@x.org");
    ASSERT_EQ(form.PeopleSelect->Items().Count(), 2);
    EXPECT_EQ(form.PeopleSelect->Items()[0], "Students");
    EXPECT_EQ(form.PeopleSelect->Items()[1], "Parents");
    std::vector<std::string> fields;
    for (int i = 0; i < form.FieldsLB->Items().Count(); ++i) fields.push_back(form.FieldsLB->Items()[i]);
    EXPECT_EQ(fields, (std::vector<std::string>{"Name", "Student Email Address", "ID Number", "Parent Email Address",
                                                "General Notes"}));
    form.SetupPasswordBroadcast();
    EXPECT_EQ(form.Caption(), "Broadcast (new) Passwords");
    EXPECT_EQ(form.FieldsLB->Items()[form.FieldsLB->Items().Count() - 1], "Password");
    EXPECT_EQ(form.Subject->Text(), "New password for <MISC:ClassName>");
    const std::string base = data::ProductServerBase();
    EXPECT_EQ(form.MsgMemo->Text(),
              "<STUDF:Name>,\r\n\r\nYour teacher has created an account for you to take exams and check your grades.\r\n"
              "You can login at " + base + " \r\n\r\nYour access code for on-line access to <MISC:ClassName> is: \r\n"
              "Class Code #: <MISC:Class Id>\r\nName: <STUDF:Name>\r\nPassword: <STUDF:Password>\r\n\r\n"
              "Additionally, you can use the following URL for instant access: \r\n<MISC:InstantURL> \r\n\r\nJane Roe");
    form.SetupGradesMessage(fx.cls.get());
    EXPECT_EQ(form.Caption(), "EMail Grades for Assignments");
    EXPECT_EQ(form.Classes->Caption(), "Select Assignments:");
    EXPECT_EQ(form.Subject->Text(), "Graded Assignment");
    EXPECT_EQ(form.MsgMemo->Text(), "Your grade for the assignment is enclosed.\r\n\r\nAdditionally, you can use the "
                                    "following URL to access your account: \r\n<MISC:InstantURL> ");
    form.SetupAttendanceMessage(fx.cls.get());
    EXPECT_EQ(form.Caption(), "EMail Parents About Student's Attendance");
    EXPECT_EQ(form.Subject->Text(), "Student Attendance");
    EXPECT_EQ(form.Classes->Caption(), "");
    EXPECT_FALSE(form.SelectClassLB->Visible());
    EXPECT_TRUE(form.PeopleSelect->Checked(1));
    EXPECT_EQ(form.MsgMemo->Text(), "To guardian of <STUDF:Name>:\r\n\r\nI just wanted to let you know that your "
                                    "daughter was <ATYPE> on <ADATE>.\r\n\r\n");
}

}  // namespace
}  // namespace scratch_p1
