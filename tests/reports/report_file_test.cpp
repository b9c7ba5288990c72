// The report document and its ".RPT" file: limits, the change check, the file's keys and
// defaults, refusal of damaged files, and Python's configparser reading and writing the form.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "data/ini_store.h"
#include "data/setup_file.h"
#include "reports/report_document.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace report_file_test {

namespace {

using namespace reports;
using testsupport::ReadFile;
using testsupport::WriteFile;

struct ReportFile : ::testing::Test {
    testsupport::TempProgramFolder home;
    ReportType report;
    void SetUp() override {
        CreateReport(report);
        ReportName = SavedReportName = kReportNoName;
    }
    std::string Path() const { return home.File("R.RPT"); }
};

TEST_F(ReportFile, ChartAndLessonPlanLimits) {
    testsupport::ScriptedDialogs dialogs;
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(AddChartObject(report));
    EXPECT_EQ(dialogs.Count(), 0u);
    dialogs.AnswerOk();
    EXPECT_FALSE(AddChartObject(report));
    EXPECT_EQ(dialogs.Last().Text, "Sorry, you currently have the most number of Bar Charts allowed on one report.");
    EXPECT_TRUE(AddLessonPlanObject(report));
    dialogs.AnswerOk();
    EXPECT_FALSE(AddLessonPlanObject(report));
    EXPECT_EQ(dialogs.Last().Text,
              "You already have a lesson object.  Currently you can only have one lesson object per report.");
    EXPECT_EQ(ReportObjectCount(report), 5);
    EXPECT_EQ(ReportObjectKindName(report, 5), "Object");
}

TEST_F(ReportFile, GridWidthsAreCountedNotStored) {
    SetGridObject(report, -1, glmStudents, false, false, false, false, {"a", "b", "c", "d", "e"},
                  {"A", "B", "C", "D", "E"});
    report.Objects[0].ColumnWidths = {10, 20, 30, 40, 50};
    ASSERT_TRUE(SaveReportToFile(report, Path()));
    const std::string text = ReadFile(Path());
    EXPECT_NE(text.find("GCW=5\r\n"), std::string::npos);
    EXPECT_EQ(text.find("GCW1"), std::string::npos);
    EXPECT_NE(text.find("GCH5=E\r\n"), std::string::npos);
    ReportType back;
    ASSERT_TRUE(LoadReportFromFile(back, Path()));
    ASSERT_EQ(back.Objects.size(), 1u);
    EXPECT_EQ(back.Objects[0].ColumnWidths, std::vector<int32_t>(5, -1));
    EXPECT_EQ(back.Objects[0].ColumnTemplates, report.Objects[0].ColumnTemplates);
    EXPECT_FALSE(IsReportModified(back));
}

TEST_F(ReportFile, TextWithLineBreaksRoundTrips) {
    AddTextObject(report, "Dear <STUDF:Name>,\r\nyour grade\r\n\r\nis in.");
    report.Objects[0].Font.SetStyle(fw::TFontStyles{fw::TFontStyle::fsBold, fw::TFontStyle::fsUnderline});
    report.Objects[0].Font.SetColor(0x0000FF);
    ASSERT_TRUE(SaveReportToFile(report, Path()));
    EXPECT_NE(ReadFile(Path()).find("ROC=Dear <STUDF:Name>,~!~@!a1~your grade~!~@!a1~~!~@!a1~is in.\r\n"),
              std::string::npos);
    ReportType back;
    ASSERT_TRUE(LoadReportFromFile(back, Path()));
    EXPECT_EQ(back.Objects[0].Content, report.Objects[0].Content);
    EXPECT_TRUE(back.Objects[0].Font.Style().Contains(fw::TFontStyle::fsUnderline));
    EXPECT_EQ(back.Objects[0].Font.Color(), 0x0000FF);
}

TEST_F(ReportFile, MissingKeysTakeTheirDefaults) {
    WriteFile(Path(), "[RHEAD]\r\nNumO=2\r\n[RHEAD1]\r\nROT=7\r\n[RHEAD2]\r\nROT=3\r\nGCH=2\r\nGCH1=X\r\n");
    ASSERT_TRUE(LoadReportFromFile(report, Path()));
    ASSERT_EQ(ReportObjectCount(report), 2);
    const ReportObject& chart = report.Objects[0];
    EXPECT_FALSE(chart.Names);
    EXPECT_TRUE(chart.Marks);
    EXPECT_TRUE(chart.ThreeD);
    EXPECT_EQ(chart.ChartType, 0);
    EXPECT_EQ(chart.Font.Size(), 8);
    EXPECT_EQ(report.LoopMode, lmStudents);
    EXPECT_EQ(report.Objects[1].ColumnHeadings, (std::vector<std::string>{"X", ""}));
    EXPECT_TRUE(report.Objects[1].ColumnWidths.empty());

    WriteFile(Path(), "[RHEAD]\r\nNumO=0\r\nLMode=3\r\n[RHEAD0]\r\nROB=1\r\n");
    ASSERT_TRUE(LoadReportFromFile(report, Path()));
    EXPECT_EQ(ReportObjectCount(report), 0);
    EXPECT_TRUE(report.Options.Box);
    EXPECT_EQ(report.LoopMode, lmNone);
    EXPECT_FALSE(IsReportModified(report));
}

TEST_F(ReportFile, ChangeCheck) {
    SetGridObject(report, -1, glmTests, true, false, false, false, {"<EXAMF:Name>"}, {"Name"});
    SetGridObject(report, -1, glmTests, false, false, false, false, {"<EXAMF:Name>"}, {"Name"});
    AddTextObject(report, "x");
    ASSERT_TRUE(SaveReportToFile(report, Path()));
    EXPECT_FALSE(IsReportModified(report));
    report.Objects[0].ColumnHeadings[0] = "Exam";  // a GradeBook table
    EXPECT_FALSE(IsReportModified(report));
    report.Objects[1].ColumnHeadings[0] = "Exam";
    EXPECT_TRUE(IsReportModified(report));
    report.Objects[1].ColumnHeadings[0] = "Name";
    report.Objects[2].ColumnWidths = {7};  // widths are not compared
    EXPECT_FALSE(IsReportModified(report));
    report.Objects[2].Font.SetSize(14);
    EXPECT_TRUE(IsReportModified(report));
    SnapshotReportObject(report, 2);
    EXPECT_FALSE(IsReportModified(report));
    ReportName = "Progress";
    EXPECT_TRUE(IsReportModified(report));
}

// Every field the change check compares marks the report changed on its own; the column
// widths, and a GradeBook table's headings, templates and codes, do not.
TEST_F(ReportFile, EveryComparedFieldMarksTheReportChanged) {
    struct Row {
        const char* what;
        std::function<void(ReportObject&)> change;
        bool modified;
    } rows[] = {
        {"kind", [](ReportObject& o) { o.Kind = rkLine; }, true},
        {"box", [](ReportObject& o) { o.Box = true; }, true},
        {"box caption", [](ReportObject& o) { o.BoxCaption = "c"; }, true},
        {"content", [](ReportObject& o) { o.Content = "c"; }, true},
        {"none caption", [](ReportObject& o) { o.NoneCaption = "c"; }, true},
        {"centred", [](ReportObject& o) { o.Centred = true; }, true},
        {"font face", [](ReportObject& o) { o.Font.SetName("Courier New"); }, true},
        {"font size", [](ReportObject& o) { o.Font.SetSize(31); }, true},
        {"font style", [](ReportObject& o) { o.Font.SetStyle(fw::TFontStyles{fw::TFontStyle::fsItalic}); }, true},
        {"font colour", [](ReportObject& o) { o.Font.SetColor(0x123456); }, true},
        {"row source", [](ReportObject& o) { o.RowSource = glmTests; }, true},
        {"term totals", [](ReportObject& o) { o.TermTotals = true; }, true},
        {"category totals", [](ReportObject& o) { o.CategoryTotals = true; }, true},
        {"final totals", [](ReportObject& o) { o.FinalTotals = true; }, true},
        {"attendance days", [](ReportObject& o) { o.AttendanceDays = 2; }, true},
        {"add attendance codes", [](ReportObject& o) { o.AddAttendanceCodes = true; }, true},
        {"lines", [](ReportObject& o) { o.Lines = 1; }, true},
        {"ID mode", [](ReportObject& o) { o.IDMode = 1; }, true},
        {"planner file", [](ReportObject& o) { o.PlannerFile = "p"; }, true},
        {"start day", [](ReportObject& o) { o.StartDay = "01-01-2020"; }, true},
        {"end day", [](ReportObject& o) { o.EndDay = "01-01-2020"; }, true},
        {"grade scale", [](ReportObject& o) { o.GradeScale = "g"; }, true},
        {"show percent", [](ReportObject& o) { o.ShowPercent = true; }, true},
        {"show points", [](ReportObject& o) { o.ShowPoints = true; }, true},
        {"horizontal data", [](ReportObject& o) { o.HorizontalData = "Class Exam"; }, true},
        {"vertical data", [](ReportObject& o) { o.VerticalData = "Mean"; }, true},
        {"marks", [](ReportObject& o) { o.Marks = !o.Marks; }, true},
        {"chart type", [](ReportObject& o) { o.ChartType = 1; }, true},
        {"3D", [](ReportObject& o) { o.ThreeD = !o.ThreeD; }, true},
        {"names", [](ReportObject& o) { o.Names = !o.Names; }, true},
        {"headings", [](ReportObject& o) { o.ColumnHeadings = {"H"}; }, true},
        {"templates", [](ReportObject& o) { o.ColumnTemplates = {"T"}; }, true},
        {"codes, by case", [](ReportObject& o) { o.AttendanceCodes = {"ABSENT"}; }, true},
        {"widths", [](ReportObject& o) { o.ColumnWidths = {5}; }, false},
        {"a GradeBook table's lists", [](ReportObject& o) {
             o.ColumnHeadings = {"H"};
             o.ColumnTemplates = {"T"};
             o.AttendanceCodes = {"A"};
         }, false},
    };
    for (const Row& r : rows) {
        CreateReport(report);
        AddTextObject(report, "");
        report.Objects[0].AttendanceCodes = {"Absent"};
        report.Objects[0].GradeBook = std::string(r.what) == "a GradeBook table's lists";
        SnapshotReportObject(report, 0);
        ASSERT_FALSE(IsReportModified(report)) << r.what;
        r.change(report.Objects[0]);
        EXPECT_EQ(IsReportModified(report), r.modified) << r.what;
    }
    // Of the options only the page frame counts, beside the page loop and the term.
    CreateReport(report);
    report.Options.Font.SetSize(40);
    report.Options.BoxCaption = "Term report";
    EXPECT_FALSE(IsReportModified(report));
    report.Options.Box = true;
    EXPECT_TRUE(IsReportModified(report));
}

// The save updates the file in place: a deleted object stays past NumO, which alone bounds the
// reading, and keys an object no longer has are not read for its kind.
TEST_F(ReportFile, SavingLeavesRemovedObjectsPastTheCountUnread) {
    AddTextObject(report, "one");
    AddChartObject(report);
    SetAttendanceObject(report, -1, {"Absent", "Tardy", "Excused"}, {true, false, true});
    EXPECT_EQ(report.Objects[2].AttendanceCodes, (std::vector<std::string>{"Absent", "Excused"}));
    ASSERT_TRUE(SaveReportToFile(report, Path()));
    EXPECT_NE(ReadFile(Path()).find("[RHEAD3]"), std::string::npos);
    report.Objects[1].Kind = rkText;  // the chart becomes text
    DeleteReportObject(report, 3);
    ASSERT_TRUE(SaveReportToFile(report, Path()));
    const std::string text = ReadFile(Path());
    EXPECT_NE(text.find("NumO=2\r\n"), std::string::npos);
    EXPECT_NE(text.find("[RHEAD3]"), std::string::npos);
    EXPECT_NE(text.find("NUMAC2=Excused"), std::string::npos);
    testsupport::ScriptedDialogs dialogs;
    ReportType back;
    ASSERT_TRUE(LoadReportFromFile(back, Path()));
    EXPECT_EQ(dialogs.Count(), 0u);
    ASSERT_EQ(ReportObjectCount(back), 2);
    EXPECT_EQ(back.Objects[1].Kind, rkText);
    EXPECT_TRUE(back.Objects[1].AttendanceCodes.empty());
}

// Sound files the program or a teacher's deletions make: nothing is said of any of them.
TEST_F(ReportFile, SoundFilesOfFewPartsOpenWithNothingSaid) {
    struct Case {
        const char* name;
        std::string file;
        int objects;
    } cases[] = {
        // An empty file holds nothing to lose: it opens as a new report.
        {"empty", "", 0},
        // Every object deleted: only the options.
        {"NumO 0 with an old object", "[RHEAD]\r\nNumO=0\r\nLMode=1\r\n[RHEAD0]\r\nROT=0\r\n[RHEAD1]\r\nROT=1\r\nROC=old\r\n", 0},
        // A missing section reads as an object of kind 0, the options among them.
        {"no options section", "[RHEAD]\r\nNumO=1\r\nLMode=3\r\n[RHEAD1]\r\nROT=1\r\nROC=Hello\r\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CreateReport(report);
        AddTextObject(report, "open before");
        WriteFile(Path(), c.file);
        testsupport::ScriptedDialogs dialogs;
        ASSERT_TRUE(LoadReportFromFile(report, Path()));
        EXPECT_EQ(dialogs.Count(), 0u) << dialogs.Last().Text;
        EXPECT_EQ(ReportObjectCount(report), c.objects);
        EXPECT_EQ(report.Options.Kind, 0);
        EXPECT_FALSE(report.Original.Held());
        EXPECT_EQ(ReadFile(Path()), c.file);
    }
}

// A count past its bound or a chart type that is no number is damage in a file that is still
// a report: it opens with every object and item present (the value read as its default),
// says why, and opening writes nothing.
TEST_F(ReportFile, DamagedValuesOpenWithWhatWasRead) {
    struct Case {
        const char* name;
        std::string file;
        const char* says;
        int objects;
    } cases[] = {
        {"chart type not a number", "[RHEAD]\r\nNumO=1\r\n[RHEAD0]\r\nROT=0\r\n[RHEAD1]\r\nROT=7\r\nR7_G=bar\r\n",
         "R7_G", 1},
        {"too many objects", "[RHEAD]\r\nNumO=2000000000\r\n[RHEAD0]\r\nROT=0\r\n", "fewer report objects", 0},
        {"too many headings",
         "[RHEAD]\r\nNumO=1\r\n[RHEAD0]\r\nROT=0\r\n[RHEAD1]\r\nROT=3\r\nGCH=99999999\r\nGCH1=Name\r\n", "GCH", 1},
        {"too many templates", "[RHEAD]\r\nNumO=1\r\n[RHEAD0]\r\nROT=0\r\n[RHEAD1]\r\nROT=3\r\nGCV=5000\r\n", "GCV", 1},
        {"too many widths", "[RHEAD]\r\nNumO=1\r\n[RHEAD0]\r\nROT=0\r\n[RHEAD1]\r\nROT=3\r\nGCW=1001\r\n", "GCW", 1},
        {"too many codes", "[RHEAD]\r\nNumO=1\r\n[RHEAD0]\r\nROT=0\r\n[RHEAD1]\r\nROT=4\r\nNUMAC=123456\r\n", "NUMAC",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CreateReport(report);
        AddTextObject(report, "kept");
        WriteFile(Path(), c.file);
        testsupport::ScriptedDialogs dialogs;
        dialogs.AnswerOk();
        ASSERT_TRUE(LoadReportFromFile(report, Path()));
        EXPECT_EQ(dialogs.Last().Text.find("The report file " + Path() + " is damaged: "), 0u) << dialogs.Last().Text;
        EXPECT_NE(dialogs.Last().Text.find(c.says), std::string::npos) << dialogs.Last().Text;
        EXPECT_EQ(ReportObjectCount(report), c.objects);
        EXPECT_EQ(ReadFile(Path()), c.file);
        EXPECT_FALSE(std::filesystem::exists(Path() + ".DAMAGED"));
    }
    // The heading present beside a count that could not be taken is read.
    {
        WriteFile(Path(), cases[2].file);
        testsupport::ScriptedDialogs dialogs;
        dialogs.AnswerOk();
        ASSERT_TRUE(LoadReportFromFile(report, Path()));
        EXPECT_EQ(report.Objects[0].ColumnHeadings, std::vector<std::string>{"Name"});
    }
    // A chart type that is a number in the strict form loads.
    WriteFile(Path(), "[RHEAD]\r\nNumO=1\r\n[RHEAD0]\r\nROT=0\r\n[RHEAD1]\r\nROT=7\r\nR7_G=1\r\n");
    testsupport::ScriptedDialogs quiet;
    EXPECT_TRUE(LoadReportFromFile(report, Path()));
    EXPECT_EQ(report.Objects[0].ChartType, 1);
    EXPECT_EQ(quiet.Count(), 0u);
}

// What holds no report section at all cannot be read as a report: it is refused with a
// message, the open report stays and the file is not written.
TEST_F(ReportFile, FilesHoldingNoReportAreRefused) {
    struct Case {
        const char* name;
        std::string file;
        const char* says;
    } cases[] = {
        {"a web page", "<html><body>Service unavailable</body></html>\r\n", "it is not a report file"},
        {"garbage", std::string("\x9c\x01\xff\x00[\x13Q\x80\r\n\x02\xfe", 12), "it holds bytes that are not text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CreateReport(report);
        AddTextObject(report, "kept");
        WriteFile(Path(), c.file);
        testsupport::ScriptedDialogs dialogs;
        dialogs.AnswerOk();
        EXPECT_FALSE(LoadReportFromFile(report, Path()));
        EXPECT_EQ(dialogs.Last().Text,
                  "The report file " + Path() + " is damaged and was not opened: " + c.says + ".");
        ASSERT_EQ(ReportObjectCount(report), 1);
        EXPECT_EQ(report.Objects[0].Content, "kept");
        EXPECT_EQ(ReadFile(Path()), c.file);
    }
}

using ReportFileInterop = ReportFile;

TEST_F(ReportFileInterop, ConfigParserReadsWhatWeWriteAndWeReadWhatItWrites) {
    AddTextObject(report, "Hello <STUDF:Name>\r\nsecond line");
    SetGridObject(report, -1, glmStudents, false, true, false, false, {"<STUDF:Name>", "<TF:STUDTF:Grades>"},
                  {"Student", "Grade"});
    AddChartObject(report);
    report.Objects[2].VerticalData = "Mean";
    report.LoopMode = lmExams;
    ASSERT_TRUE(SaveReportToFile(report, Path()));
    const std::string script = home.File("read.py");
    WriteFile(script,
              "import configparser,sys\n"
              "c=configparser.ConfigParser(interpolation=None)\n"
              "c.optionxform=str\n"
              "c.read(sys.argv[1],encoding='cp1252')\n"
              "print(c['RHEAD']['NumO'],c['RHEAD']['LMode'],c['RHEAD1']['ROC'],c['RHEAD2']['GCV2'],"
              "c['RHEAD2']['GCW'],c['RHEAD3']['VERTDATA'],c['RHEAD3']['R7_3D'],sep='|')\n");
    EXPECT_EQ(testsupport::RunCapture("python3 " + script + " " + Path()),
              "3|2|Hello <STUDF:Name>~!~@!a1~second line|<TF:STUDTF:Grades>|2|Mean|0\n");

    const std::string written = home.File("PY.RPT");
    WriteFile(script,
              "import configparser,sys\n"
              "c=configparser.ConfigParser(interpolation=None)\n"
              "c.optionxform=str\n"
              "c['RHEAD']={'NumO':'2','LMode':'3','STerm':'1'}\n"
              "c['RHEAD0']={'ROT':'0','ROB':'1'}\n"
              "c['RHEAD1']={'ROT':'1','ROC':'Line one~!~@!a1~Line two','FN':'Arial','FS':'12','FNBON':'1'}\n"
              "c['RHEAD2']={'ROT':'4','NUMAC':'2','NUMAC1':'Absent','NUMAC2':'Tardy'}\n"
              "with open(sys.argv[1],'w',encoding='cp1252') as f: c.write(f,space_around_delimiters=False)\n");
    testsupport::RunCapture("python3 " + script + " " + written);
    ReportType back;
    ASSERT_TRUE(LoadReportFromFile(back, written));
    EXPECT_EQ(back.LoopMode, lmNone);
    EXPECT_EQ(back.Term, 1);
    EXPECT_TRUE(back.Options.Box);
    ASSERT_EQ(ReportObjectCount(back), 2);
    EXPECT_EQ(back.Objects[0].Content, "Line one\r\nLine two");
    EXPECT_EQ(back.Objects[0].Font.Name(), "Arial");
    EXPECT_EQ(back.Objects[0].Font.Size(), 12);
    EXPECT_TRUE(back.Objects[0].Font.Style().Contains(fw::TFontStyle::fsBold));
    EXPECT_EQ(back.Objects[1].AttendanceCodes, (std::vector<std::string>{"Absent", "Tardy"}));
}

}  // namespace
}  // namespace report_file_test
