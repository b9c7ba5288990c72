#include "data/class_file.h"

#include <gtest/gtest.h>

#include "class_fixture.h"
#include "framework/core/streams.h"

namespace class_file_test {

using namespace data;
using datatest::ClassFixture;

namespace {

// A class with something in every part of the file.
void FillClass(ClassFixture& f) {
    gradebooktype& c = *f.cls;
    c.CLASSNAME = "Period 2 Biology";
    c.CLASSDESCR = "Cells and more";
    c.GROUPNUM = 3;
    c.ClassStatistics = {"Mean", "Median"};
    c.StudentStatistics = {"Raw Score", "Rank"};
    c.TermStartDates = {"09-01-2026", "01-10-2027"};
    c.TermEndDates = {"01-09-2027", "06-01-2027"};
    c.TermNames = {"Fall", "Spring"};
    c.TI = 2;
    c.ATTNDS = "09-01-2026";
    c.Holidays.assign(120, 0);
    c.Holidays[3] = 1;
    c.CategoryDrops[0] = 1;
    c.TeamSetNames = {"Team Project 1"};
    AddStudentField(c, "Team Project 1");
    c.GeneralComments.push_back("Two\r\nlines");
    c.AAEMPN = 1;
    c.PendingNoticeNames = {"Ann"};
    c.PendingNoticeDates = {"09-02-2026"};
    c.PendingNoticeParentEmails = {"mom@example.org"};
    f.Assignment("Quiz 1", "Tests", 20, "Normal", "09-01-2026");
    f.Assignment("Essay", "Homework", 50, "Team Project 1", "01-10-2027");
    data::studenttype& a = f.Student("Ann Lee", {"A", "45"});
    a.Notes = {"Good\r\nwork"};
    a.NoteCount = 1;
    a.DayCodes.assign(120, 1);
    a.DayCodes[100] = 3;
    f.Student("Bo Chan", {"12", ""});
    SChartType chart;
    chart.ChartName = "Lab";
    chart.StudentsPerSeat = 2;
    chart.ChartSeats = {Seats{{1, 0}, 0, 0, 50, 40}, Seats{{2, 0}, 60, 0, 50, 40}};
    c.SeatingCharts = {chart};
    ComputeClassGrades(c);
}

std::string SaveToText(gradebooktype& c) {
    TMemIniFile store("");
    SaveClassToIni(c, store);
    return store.FileText();
}

}  // namespace

TEST(ClassFile, SaveLoadSaveGivesIdenticalBytes) {
    ClassFixture f(datatest::Cats{{"Tests", "60"}, {"Homework", "40"}});
    FillClass(f);
    const std::string first = SaveToText(*f.cls);
    TMemIniFile store("");
    store.LoadFromText(first);
    auto back = NewClassObject();
    LoadClassFile(*back, store);
    EXPECT_FALSE(back->Modified);
    EXPECT_EQ(SaveToText(*back), first);

    EXPECT_EQ(back->CLASSNAME, "Period 2 Biology");
    EXPECT_EQ(back->GeneralComments[2], "Two\r\nlines");
    ASSERT_EQ(StudentCount(*back), 2);
    const studenttype& a = *StudentAt(*back, 1);
    EXPECT_EQ(a.Notes, std::vector<std::string>{"Good\r\nwork"});
    EXPECT_EQ(a.RawScores, (std::vector<std::string>{"A", "45"}));
    EXPECT_EQ(a.DayCodes[100], 3);
    EXPECT_EQ(a.LoginId, StudentAt(*f.cls, 1)->LoginId);
    EXPECT_EQ(a.StudentPassword, StudentAt(*f.cls, 1)->StudentPassword);
    EXPECT_EQ(StudentAt(*back, 2)->RawScores[1], "");
    EXPECT_EQ(back->SeatingCharts[0].ChartSeats[1].SeatSlots, (std::vector<int32_t>{2, 0}));
    EXPECT_EQ(back->PendingNoticeParentEmails, std::vector<std::string>{"mom@example.org"});
    EXPECT_EQ(GetAssignmentField(*back, 2, "Test Style"), "Team Project 1");
    EXPECT_EQ(back->Holidays[3], 1);
    EXPECT_TRUE(back->STEAM);
}

// The keys of each section in the order they are written: the layout other copies of the
// program and the product server read.
TEST(ClassFile, TheWriterKeepsTheKeyOrder) {
    ClassFixture f;
    gradebooktype& c = *f.cls;
    c.ClassStatistics = {"Mean"};
    c.StudentStatistics = {"Rank"};
    c.AAEMPN = 1;
    c.PendingNoticeNames = {"Ann"};
    c.PendingNoticeDates = {"09-02-2026"};
    c.PendingNoticeParentEmails = {"m@x"};
    c.TeamSetNames = {"T1"};
    AddStudentField(c, "T1");
    f.Assignment("Q", "Default", 10);
    f.Student("Ann", {"5"});
    SChartType chart;
    chart.ChartName = "Lab";
    chart.StudentsPerSeat = 2;
    chart.ChartSeats = {Seats{{1, 0}, 0, 0, 50, 40}, Seats{{0, 0}, 60, 0, 50, 40}};
    c.SeatingCharts = {chart};
    TMemIniFile store("");
    SaveClassToIni(c, store);
    auto keysOf = [&](const std::string& section) {
        std::vector<std::string> keys;
        store.ReadSection(section, keys);
        return keys;
    };
    std::vector<std::string> classH = {"SYNCHRO", "CLASSNAME", "LFILEN", "CLASSIDNAME", "CLASSDESCR", "FGRADMETH", "AMOVE",
                                       "STEAM", "RANDID", "POPUPL", "SMETHOD", "IDNOC", "HDNOC", "VOVT", "APOSTI", "NE", "NE1",
                                       "NEF"};
    for (int i = 1; i <= 7; ++i) {
        classH.push_back("NEF" + std::to_string(i));
        classH.push_back("NEFV" + std::to_string(i) + "_1");
    }
    for (const char* k : {"NUMSSTAT", "NUMSSTAT1", "NUMSTUDSTAT", "NUMSTUDSTAT1", "GROUPNUM", "ATTNDS", "ATTNDVD", "ATTNDVD1",
                          "ATTNDCD0", "ATTNDCD1", "ATTNDCD2", "ATTNDCD3", "ATTNDCD4", "ATTNDCD5", "ATTNDCD6", "ATTNDCN"})
        classH.push_back(k);
    for (int i = 1; i <= 4; ++i)
        for (const char* p : {"ATTNDCN", "ATTNDCL", "ATTNDVI", "ATTNDPT", "ATTNDEM"}) classH.push_back(p + std::to_string(i));
    for (const char* k : {"ATTNDSVD", "AATOG", "AATOGM", "AAEMPN", "AAEMPSN1", "AAEMPSD1", "AAEMPSNP1", "CN", "CNN1", "CNW1",
                          "CGS1", "CND1", "TI", "TIND1", "TISD1", "TIED1", "TEM", "TEMN1", "NGENN", "NGENN1", "NGENN2",
                          "NUMSCHA", "SCHART0_N", "SCHART0_TL", "SCHART0_NS", "SCHART0_NPS", "SCHART0_1_x", "SCHART0_1_y",
                          "SCHART0_1_w", "SCHART0_1_h", "SCHART0_2_x", "SCHART0_2_y", "SCHART0_2_w", "SCHART0_2_h",
                          "SCHART0_1_sn0", "SCHART0_1_sn1", "SCHART0_2_sn0", "SCHART0_2_sn1"})
        classH.push_back(k);
    EXPECT_EQ(keysOf("ClassH"), classH);
    std::vector<std::string> fields;
    for (int i = 1; i <= 16; ++i) fields.push_back("F" + std::to_string(i));
    fields.insert(fields.end(), {"NF", "NUMST"});
    EXPECT_EQ(keysOf("ClassHeaderFields"), fields);
    std::vector<std::string> student = {"NF"};
    for (int i = 1; i <= 16; ++i) student.push_back("NF" + std::to_string(i));
    student.insert(student.end(), {"NNOT", "ES1", "PSDIN_1", "STWP", "STWPB", "PRWP", "PRWPB", "SQURL"});
    EXPECT_EQ(keysOf("STUD1"), student);
    std::vector<std::string> sections;
    store.ReadSections(sections);
    EXPECT_EQ(sections, (std::vector<std::string>{"ClassH", "ClassHeaderFields", "STUD1"}));
}

// An attendance start written in another form stays as written: loading and saving the class
// changes no byte, and the attendance counts as it does from the earliest term start.
TEST(ClassFile, AnAttendanceStartInAnotherFormIsKeptAsWritten) {
    ClassFixture f(datatest::Cats{{"Tests", "60"}, {"Homework", "40"}});
    FillClass(f);
    const std::string exact = SaveToText(*f.cls);
    const std::string line = "ATTNDS=09-01-2026\r\n";
    ASSERT_NE(exact.find(line), std::string::npos);
    for (const char* form : {"9/1/2026", "9-1-2026", "09-01-2026 ", "September 1, 2026", ""}) {
        SCOPED_TRACE(form);
        std::string text = exact;
        text.replace(text.find(line), line.size(), std::string("ATTNDS=") + form + "\r\n");
        TMemIniFile store("");
        store.LoadFromText(text);
        auto back = NewClassObject();
        LoadClassFile(*back, store);
        EXPECT_FALSE(back->Modified);
        EXPECT_EQ(back->ATTNDS, form);
        EXPECT_EQ(AttendanceStartDay(*back), AttendanceStartDay(*f.cls));
        EXPECT_EQ(SaveToText(*back), text);
    }
}

TEST(ClassFile, SavingWritesAtomicallyAndKeepsTheOldFileOnFailure) {
    ClassFixture f(datatest::Cats{{"Tests", "60"}, {"Homework", "40"}});
    FillClass(f);
    const std::string path = f.home.File("GBOOKS/BIO.CSF");
    testsupport::WriteFile(path, "[ClassH]\r\nCLASSNAME=Old\r\nSTALE=1\r\n");
    SaveClassFile(*f.cls, path);
    const std::string written = testsupport::ReadFile(path);
    EXPECT_EQ(written.find("STALE"), std::string::npos);  // a fresh file, no leftovers
    EXPECT_EQ(written, SaveToText(*f.cls));
    EXPECT_THROW(SaveClassFile(*f.cls, f.home.File("missing/BIO.CSF")), fw::EWriteError);
    EXPECT_EQ(testsupport::ReadFile(path), written);
}

TEST(ClassFile, OnlyClassNameLoadsTheDefaults) {
    ClassFixture f;
    TMemIniFile store("");
    store.LoadFromText("[ClassH]\r\nCLASSNAME=Algebra\r\n");
    auto c = NewClassObject();
    LoadClassFile(*c, store);
    EXPECT_EQ(c->CLASSNAME, "Algebra");
    EXPECT_EQ(c->StudentFieldNames.size(), 15u);
    EXPECT_EQ(StudentCount(*c), 1);
    EXPECT_EQ(c->AttendanceCodeNames, (std::vector<std::string>{"Present", "Absent", "Excused", "Tardy"}));
    EXPECT_EQ(c->AttendanceCodeColors, (std::vector<int32_t>{65535, 255, 16711680, 32768}));
    EXPECT_EQ(c->AttendanceCodeVisible, (std::vector<bool>{false, true, true, true}));
    EXPECT_EQ(c->AttendanceCodeEmail, (std::vector<bool>{false, true, true, true}));
    EXPECT_EQ(c->StudentFieldNames[4], "General Notes");
    EXPECT_EQ(c->StudentFieldNames[10], "Address-1 ");
    EXPECT_TRUE(c->ATTNDSVD);
    EXPECT_EQ(c->AATOGM, 1);
    EXPECT_EQ(c->GeneralComments,
              (std::vector<std::string>{"Need to spend more time on homework.", "Has shown improvement."}));
    EXPECT_EQ(c->CategoryNames, std::vector<std::string>{"Default"});
    EXPECT_EQ(c->CategoryScales, std::vector<std::string>{"Default GradeScale"});
    EXPECT_EQ(c->TermStartDates, std::vector<std::string>{""});
    EXPECT_EQ(c->GeneralComments.size(), 2u);
    EXPECT_EQ(c->StudentStatistics, std::vector<std::string>{"Raw Score"});
    EXPECT_EQ(c->FGRADMETH, "Default GradeScale");
    EXPECT_EQ(c->AMOVE, "Down");
    EXPECT_TRUE(c->POPUPL);
    EXPECT_EQ(c->SMETHOD, -1);
    EXPECT_GT(c->IDNOC, 0);  // a new number was handed out
    EXPECT_EQ(c->HeaderFieldNames.size(), 7u);
    EXPECT_EQ(c->SchoolWeekdays[0] + c->SchoolWeekdays[6], 0);
    EXPECT_EQ(c->SchoolWeekdays[3], 1);
}

TEST(ClassFile, ReadingRules) {
    ClassFixture f;
    struct {
        const char* lines;
        void (*check)(const gradebooktype&);
    } cases[] = {
        {"NE=2\r\nNE1=a\r\nNE2=b\r\n[ClassHeaderFields]\r\nNUMST=1\r\n[STUD1]\r\nNF=3\r\nES2=\r\n",
         [](const gradebooktype& c) {
             const studenttype& s = *StudentAt(c, 1);
             EXPECT_EQ(s.FieldValues.size(), 15u);
             EXPECT_EQ(s.RawScores, (std::vector<std::string>{"0.0", ""}));
         }},
        {"AAEMPN=12000\r\n", [](const gradebooktype& c) { EXPECT_EQ(c.AAEMPN, 9999); }},
        {"AAEMPN=-5\r\n", [](const gradebooktype& c) { EXPECT_EQ(c.AAEMPN, 0); }},
        {"AAEMPN=10000\r\n", [](const gradebooktype& c) { EXPECT_EQ(c.AAEMPN, 9999); }},
        {"NGENN=0\r\n", [](const gradebooktype& c) { EXPECT_TRUE(c.GeneralComments.empty()); }},
        {"NGENN=-3\r\n", [](const gradebooktype& c) { EXPECT_EQ(c.GeneralComments.size(), 2u); }},
        {"STEAM=0\r\n", [](const gradebooktype& c) { EXPECT_TRUE(c.STEAM); }},
        {"ATTNDCN=5\r\nATTNDCN5=Late\r\nATTNDPT5=1.5\r\n",
         [](const gradebooktype& c) {
             // Codes after the fourth: no colour, shown and mailed unless the file says otherwise.
             ASSERT_EQ(c.AttendanceCodeNames.size(), 5u);
             EXPECT_EQ(c.AttendanceCodeNames[0], "");
             EXPECT_EQ(c.AttendanceCodeNames[4], "Late");
             EXPECT_EQ(c.AttendanceCodeColors, (std::vector<int32_t>{65535, 255, 16711680, 32768, 0}));
             EXPECT_EQ(c.AttendanceCodeVisible, (std::vector<bool>{false, true, true, true, true}));
             EXPECT_EQ(c.AttendanceCodeEmail, (std::vector<bool>{false, true, true, true, true}));
             EXPECT_EQ(c.AttendanceCodePoints, (std::vector<double>{0, 0, 0, 0, 1.5}));
         }},
        {"NUMSCHA=1\r\nSCHART0_NS=1\r\nSCHART0_1_x=5\r\n",
         [](const gradebooktype& c) {
             ASSERT_EQ(c.SeatingCharts.size(), 1u);
             EXPECT_EQ(c.SeatingCharts[0].ChartName, "Seating Chart");
             ASSERT_EQ(c.SeatingCharts[0].ChartSeats.size(), 1u);
             EXPECT_EQ(c.SeatingCharts[0].ChartSeats[0].x, 5);
             EXPECT_EQ(c.SeatingCharts[0].ChartSeats[0].height, 0);
         }},
        {"SMETHOD=x1\r\n", [](const gradebooktype& c) { EXPECT_EQ(c.SMETHOD, -1); }},
        {"SMETHOD=3\r\nFGRADMETH=Nope\r\n",
         [](const gradebooktype& c) {
             EXPECT_EQ(c.SMETHOD, 3);
             EXPECT_EQ(c.FGRADMETH, "Default GradeScale");
         }},
        {"TEM=2\r\nTEMN1=Red\r\n",
         [](const gradebooktype& c) { EXPECT_EQ(c.TeamSetNames, (std::vector<std::string>{"Red", "Team 2"})); }},
        {"TI=2\r\nTISD1=09-01-2026\r\nTISD2=01-01-2027\r\nTIND2=Spring\r\n",
         [](const gradebooktype& c) {
             EXPECT_EQ(c.TermNames, (std::vector<std::string>{"09-01-2026", "Spring"}));
             EXPECT_EQ(c.ATTNDS, "09-01-2026");  // moved to the earliest term
         }},
        {"ATTNDCN=0\r\n", [](const gradebooktype& c) { EXPECT_EQ(c.AttendanceCodeNames.size(), 4u); }},
        {"CN=1\r\nCNN1=Labs\r\nCGS1=Gone Scale\r\n",
         [](const gradebooktype& c) {
             EXPECT_EQ(c.CategoryScales, std::vector<std::string>{"Default GradeScale"});
             EXPECT_TRUE(c.Modified);  // the repair is a change to save
         }},
        {"ATTNDVD=3\r\nATTNDVD1=300\r\nATTNDVD2=1\r\nATTNDCD0=9999\r\n[ClassHeaderFields]\r\nNUMST=1\r\n[STUD1]\r\nPSDIN_1=B@\r\n",
         [](const gradebooktype& c) {
             // The three days stated: a day's flag the file leaves out is an ordinary day.
             EXPECT_EQ(c.Holidays, (std::vector<uint8_t>{0, 1, 0}));
             EXPECT_EQ(c.SchoolWeekdays[0], 0);
             EXPECT_EQ(StudentAt(c, 1)->DayCodes, (std::vector<uint8_t>{1, 0, 0}));
         }},
        {"TEM=1\r\nTEMN1=Red\r\n[ClassHeaderFields]\r\nNF=6\r\nF1=Name\r\nF2=Student Email Address\r\nF3=ID Number\r\n"
         "F4=Parent Email Address\r\nF5=Phone Number\r\nF6=Red\r\nNUMST=2\r\n[STUD1]\r\nNF=6\r\nNF1=A\r\nNF5=555\r\nNF6=3\r\n"
         "[STUD2]\r\nNF=6\r\nNF6=5\r\n",
         [](const gradebooktype& c) {
             // A class without "General Notes" gets it as its fifth field, the values moving along.
             EXPECT_EQ(c.StudentFieldNames[4], "General Notes");
             EXPECT_EQ(GetStudentField(c, 6, 1), "555");
             EXPECT_EQ(GetStudentField(c, 7, 2), "5");
             EXPECT_EQ(StudentAt(c, 1)->FieldCount, 7);
             EXPECT_EQ(c.HighestTeamNumber, 5);
         }},
        {"ATTNDVD=55\r\n[ClassHeaderFields]\r\nNUMST=1\r\n[STUD1]\r\nPSDIN_1=AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA\r\nPSDIN_2=ABABB\r\n",
         [](const gradebooktype& c) {
             // No day flag at all: 55 ordinary days, and the student's letters for each of them.
             EXPECT_EQ(c.Holidays, std::vector<uint8_t>(55, 0));
             ASSERT_EQ(StudentAt(c, 1)->DayCodes.size(), 55u);
             EXPECT_EQ(StudentAt(c, 1)->DayCodes[51], 1);
             EXPECT_EQ(StudentAt(c, 1)->DayCodes[54], 1);
         }},
    };
    for (const auto& cs : cases) {
        TMemIniFile store("");
        store.LoadFromText(std::string("[ClassH]\r\n") + cs.lines);
        auto c = NewClassObject();
        TDocumentCheck check;
        LoadClassFile(*c, store, &check);
        SCOPED_TRACE(cs.lines);
        // Each is a sound file: what it leaves out reads as its default.
        EXPECT_FALSE(check.Damaged()) << check.Why;
        cs.check(*c);
    }
}

TEST(ClassFile, DamagedCountsAreBounded) {
    ClassFixture f;
    TMemIniFile store("");
    store.LoadFromText(
        "[ClassH]\r\nNE=2000000000\r\nNEF=2000000000\r\nATTNDVD=999999999\r\nATTNDCN=99999999\r\nNUMSCHA=5\r\n"
        "SCHART0_NS=99999999\r\nSCHART0_NPS=99999999\r\n[ClassHeaderFields]\r\nNF=abc\r\nNUMST=2\r\n");
    auto c = NewClassObject();
    LoadClassFile(*c, store);
    EXPECT_LE(static_cast<int64_t>(c->NE) * c->NEF, 1000000);
    EXPECT_LE(c->AttendanceCodeNames.size(), 190u);
    // No student section: a class keeps one (blank) student, none is made up from NUMST.
    EXPECT_EQ(StudentCount(*c), 1);
    EXPECT_EQ(c->StudentFieldNames.size(), 15u);
}

TEST(ClassFile, DamagedCountsStopAtTheItemsPresent) {
    // Each count is far larger than the items the file holds; the class gets exactly the
    // items present (all above the margin up to which a stated count is trusted).
    ClassFixture f;
    auto numbered = [](const std::string& prefix, int from, int to, const std::string& suffix = "",
                       const std::string& value = "1") {
        std::string lines;
        for (int i = from; i <= to; ++i) lines += prefix + std::to_string(i) + suffix + "=" + value + "\r\n";
        return lines;
    };
    std::string text = "[ClassH]\r\nNE=4000\r\n" + numbered("NE", 1, 25) + "NEF=150\r\n" + numbered("NEF", 1, 22) +
                       "ATTNDVD=3000\r\n" + numbered("ATTNDVD", 1, 400) + "ATTNDCN=150\r\n" +
                       numbered("ATTNDCN", 1, 30) + "CN=90\r\n" + numbered("CNN", 1, 25) + "TI=80\r\n" +
                       numbered("TISD", 1, 14, "", "01-05-2026") + "ATTNDS=01-05-2026\r\n" + "NUMSCHA=90\r\n" + numbered("SCHART", 0, 10, "_N") +
                       "SCHART0_NS=900\r\nSCHART0_NPS=90\r\n" + numbered("SCHART0_", 1, 65, "_x") +
                       numbered("SCHART0_1_sn", 0, 9) + "SCHART1_NS=0\r\nSCHART1_NPS=90\r\n" +
                       "[ClassHeaderFields]\r\nNUMST=999999999\r\n";
    for (int n = 1; n <= 12; ++n) {
        text += "[STUD" + std::to_string(n) + "]\r\n";
        if (n == 12) text += "NF=150\r\n" + numbered("NF", 1, 25) + "NNOT=9000\r\n" + numbered("NNOT", 1, 22);
    }
    TMemIniFile store("");
    store.LoadFromText(text);
    auto c = NewClassObject();
    LoadClassFile(*c, store);
    EXPECT_EQ(c->NE, 25);
    EXPECT_EQ(c->HeaderFieldNames.size(), 22u + 7u);  // the standard fields are added
    EXPECT_EQ(c->Holidays.size(), 3000u);  // the days stated, each flag missing an ordinary day
    EXPECT_EQ(c->AttendanceCodeNames.size(), 30u);
    EXPECT_EQ(c->CategoryNames.size(), 25u);
    EXPECT_EQ(c->TermStartDates.size(), 14u);
    ASSERT_EQ(c->SeatingCharts.size(), 11u);
    EXPECT_EQ(c->SeatingCharts[0].ChartSeats.size(), 65u);
    EXPECT_EQ(c->SeatingCharts[0].StudentsPerSeat, 10);
    EXPECT_EQ(c->SeatingCharts[1].StudentsPerSeat, 90);  // no seats: the stated number stays
    ASSERT_EQ(StudentCount(*c), 12);
    EXPECT_EQ(StudentAt(*c, 12)->FieldValues.size(), 25u);
    EXPECT_EQ(StudentAt(*c, 12)->Notes.size(), 22u);
    EXPECT_EQ(StudentAt(*c, 1)->Notes.size(), 0u);

    // A count whose last item is present is taken as written, gaps read as defaults; the
    // students are the sections present.
    TMemIniFile gaps("");
    gaps.LoadFromText("[ClassH]\r\nNE=40\r\nNE40=Last\r\n[ClassHeaderFields]\r\nNUMST=30\r\n[stud30]\r\nNF1=Zed\r\n");
    auto g = NewClassObject();
    TDocumentCheck check;
    LoadClassFile(*g, gaps, &check);
    ASSERT_EQ(g->NE, 40);
    EXPECT_EQ(g->AssignmentNames[39], "Last");
    EXPECT_EQ(g->AssignmentNames[0], "");
    ASSERT_EQ(StudentCount(*g), 1);
    EXPECT_EQ(GetStudentField(*g, 1, 1), "Zed");
    EXPECT_EQ(check.Why, "it holds fewer students than it says");
    EXPECT_EQ(check.WhatWasRead, "1 of 30 students");
}

TEST(ClassFile, ClassesBeyondTheReadersFixedBoundsReloadWhole) {
    // Each case grows one list of a class one item past the bound up to which the reader
    // trusts a stated count without looking; a class the program wrote reloads whole.
    using Grow = void (*)(gradebooktype&);
    using Measure = size_t (*)(const gradebooktype&);
    struct Case {
        const char* what;
        Grow grow;
        Measure measure;
    };
    const Case cases[] = {
        {"assignments",
         [](gradebooktype& c) {
             AddAssignment(c, "A1", 10, 0, "Default");
             // The rest are copies: recomputing the grades after each one would only slow the test.
             for (int i = 2; i <= 5001; ++i) {
                 c.AssignmentNames.push_back("A" + std::to_string(i));
                 c.HeaderValues.push_back(c.HeaderValues[0]);
             }
             c.NE = 5001;
         },
         [](const gradebooktype& c) { return c.AssignmentNames.size() + c.HeaderValues.size(); }},
        {"students",
         [](gradebooktype& c) {
             // Built directly: handing out web passwords one by one would only slow the test.
             for (int i = 1; i <= 20001; ++i) {
                 c.Students.push_back(std::make_unique<studenttype>());
                 c.Students.back()->FieldValues.assign(c.StudentFieldNames.size(), "S" + std::to_string(i));
             }
         },
         [](const gradebooktype& c) { return c.Students.size(); }},
        {"days",
         [](gradebooktype& c) {
             c.Holidays.assign(3701, 0);
             c.Holidays.back() = 1;
             AddStudent(c, true);
             c.Students[0]->DayCodes.assign(3701, 2);
         },
         [](const gradebooktype& c) { return c.Holidays.size() + c.Students[0]->DayCodes.size() + c.Holidays.back(); }},
        {"categories",
         [](gradebooktype& c) {
             for (int i = 2; i <= 101; ++i) {
                 c.CategoryNames.push_back("C" + std::to_string(i));
                 c.CategoryWeights.push_back("1");
                 c.CategoryScales.push_back("Default GradeScale");
                 c.CategoryDrops.push_back(0);
             }
             c.CN = 101;
         },
         [](const gradebooktype& c) { return c.CategoryNames.size(); }},
        {"terms",
         [](gradebooktype& c) {
             c.TermStartDates.resize(101);
             c.TermEndDates.resize(101);
             c.TermNames.resize(101, "T");
             c.TI = 101;
         },
         [](const gradebooktype& c) { return c.TermStartDates.size() + c.TermNames.size(); }},
        {"team sets", [](gradebooktype& c) { c.TeamSetNames.assign(101, "Team"); },
         [](const gradebooktype& c) { return c.TeamSetNames.size(); }},
        {"statistics",
         [](gradebooktype& c) {
             c.ClassStatistics.assign(101, "Mean");
             c.StudentStatistics.assign(101, "Rank");
         },
         [](const gradebooktype& c) { return c.ClassStatistics.size() + c.StudentStatistics.size(); }},
        {"comments",
         [](gradebooktype& c) {
             for (int i = 0; i < 10001; ++i) AddGeneralComment(c, "Well done");
         },
         [](const gradebooktype& c) { return c.GeneralComments.size(); }},
        {"notes",
         [](gradebooktype& c) {
             AddStudent(c, true);
             for (int i = 0; i < 10001; ++i) AddStudentNote(c, *c.Students[0], "Note");
         },
         [](const gradebooktype& c) { return c.Students[0]->Notes.size(); }},
        {"fields",
         [](gradebooktype& c) {
             for (int i = 1; i <= 201; ++i) AddStudentField(c, "Field " + std::to_string(i));
             for (int i = 1; i <= 201; ++i) AddHeaderFieldName(c, "Column " + std::to_string(i));
             AddStudent(c, true);
         },
         [](const gradebooktype& c) {
             return c.StudentFieldNames.size() + c.Students[0]->FieldValues.size() + c.HeaderFieldNames.size();
         }},
        {"charts and seats",
         [](gradebooktype& c) {
             SChartType many;
             many.StudentsPerSeat = 1;
             many.ChartSeats.assign(1001, Seats{{0}, 1, 1, 1, 1});
             SChartType wide;
             wide.StudentsPerSeat = 101;
             wide.ChartSeats.assign(1, Seats{std::vector<int32_t>(101, 0), 1, 1, 1, 1});
             c.SeatingCharts = {many, wide};
             c.SeatingCharts.resize(101, wide);
         },
         [](const gradebooktype& c) {
             return c.SeatingCharts.size() + c.SeatingCharts[0].ChartSeats.size() +
                    c.SeatingCharts[1].ChartSeats[0].SeatSlots.size();
         }},
    };
    for (const Case& cs : cases) {
        ClassFixture f;
        cs.grow(*f.cls);
        const size_t expected = cs.measure(*f.cls);
        TMemIniFile store("");
        SaveClassToIni(*f.cls, store);
        auto back = NewClassObject();
        LoadClassFile(*back, store);
        EXPECT_EQ(cs.measure(*back), expected) << cs.what;
    }
}

// A first term's start typed two days late and then put right: the days before the late start
// are neither shown nor counted meanwhile, the class file written then keeps them, and once
// the start is right again every code and holiday is back on its day and counted.
TEST(ClassFile, AttendanceBeforeALateFirstTermIsKeptAndComesBack) {
    ClassFixture f;
    gradebooktype& c = *f.cls;
    c.TermStartDates = {"09-07-2026"};  // a Monday
    c.TermEndDates = {"10-30-2026"};
    c.TermNames = {"Fall"};
    c.TI = 1;
    c.ATTNDS = "09-07-2026";
    c.Holidays.assign(14, 0);
    c.Holidays[1] = 1;  // Tuesday 09-08
    const std::vector<uint8_t> flags = c.Holidays;
    studenttype& ann = f.Student("Ann", {});
    ann.DayCodes.assign(14, 0);
    ann.DayCodes[0] = 1;   // Monday absent
    ann.DayCodes[2] = 3;   // Wednesday tardy
    ann.DayCodes[3] = 2;   // Thursday excused
    studenttype& bo = f.Student("Bo", {});
    bo.DayCodes.assign(14, 0);
    bo.DayCodes[2] = 1;    // Wednesday absent
    const std::vector<uint8_t> annCodes = ann.DayCodes, boCodes = bo.DayCodes;
    const size_t C = c.AttendanceCodeNames.size();
    auto counts = [&](const gradebooktype& cls, int n) {
        const studenttype& s = *StudentAt(cls, n);
        return std::vector<std::string>{s.AttendanceCounts[C + 1], s.AttendanceCounts[C + 2], s.AttendanceCounts[C + 3]};
    };
    using Counts = std::vector<std::string>;
    ComputeClassGrades(c);
    ASSERT_EQ(counts(c, 1), (Counts{"1", "1", "1"}));  // absent, excused, tardy
    ASSERT_EQ(counts(c, 2), (Counts{"1", "0", "0"}));
    const std::string before = SaveToText(c);

    c.TermStartDates = {"09-10-2026"};  // Thursday, mistyped
    AlignAttendanceStart(c);
    ComputeClassGrades(c);
    EXPECT_EQ(c.ATTNDS, "09-10-2026");
    EXPECT_EQ(ann.DayCodes.size(), 11u);
    EXPECT_EQ(counts(c, 1), (Counts{"0", "1", "0"}));
    EXPECT_EQ(counts(c, 2), (Counts{"0", "0", "0"}));

    // Saved and opened again while the start is late.
    const std::string late = SaveToText(c);
    TMemIniFile store("");
    store.LoadFromText(late);
    EXPECT_EQ(store.ReadString("ClassH", "ATTNDS", ""), "09-07-2026");
    EXPECT_EQ(store.ReadString("ClassH", "ATTNDVD", ""), "14");
    EXPECT_EQ(store.ReadString("STUD1", "PSDIN_1", ""), "BADCAAAAAAAAAA");
    auto reopened = NewClassObject();
    LoadClassFile(*reopened, store);
    EXPECT_EQ(reopened->ATTNDS, "09-10-2026");
    EXPECT_EQ(StudentAt(*reopened, 1)->DayCodes, ann.DayCodes);
    EXPECT_EQ(counts(*reopened, 1), (Counts{"0", "1", "0"}));
    EXPECT_EQ(counts(*reopened, 2), (Counts{"0", "0", "0"}));
    EXPECT_EQ(SaveToText(*reopened), late);

    // The start put right, in the class as it was and in the one opened again.
    for (gradebooktype* cls : {&c, reopened.get()}) {
        cls->TermStartDates = {"09-07-2026"};
        AlignAttendanceStart(*cls);
        ComputeClassGrades(*cls);
        EXPECT_EQ(cls->ATTNDS, "09-07-2026");
        EXPECT_EQ(cls->Holidays, flags);
        EXPECT_EQ(StudentAt(*cls, 1)->DayCodes, annCodes);
        EXPECT_EQ(StudentAt(*cls, 2)->DayCodes, boCodes);
        EXPECT_EQ(counts(*cls, 1), (Counts{"1", "1", "1"}));
        EXPECT_EQ(counts(*cls, 2), (Counts{"1", "0", "0"}));
        EXPECT_EQ(SaveToText(*cls), before);
    }
}

// A value pasted with line breaks in it (a name, a description, a score) is saved on its own
// line and reads back whole; what follows a break never becomes a line of its own, so a
// pasted "STWP=..." cannot stand in for the student's password.
TEST(ClassFile, ValuesWithLineBreaksReadBackWhole) {
    using Set = void (*)(gradebooktype&, const std::string&);
    using Get = std::string (*)(const gradebooktype&);
    const struct {
        const char* what;
        Set set;
        Get get;
    } cases[] = {
        {"class name", [](gradebooktype& c, const std::string& v) { c.CLASSNAME = v; },
         [](const gradebooktype& c) { return c.CLASSNAME; }},
        {"description", [](gradebooktype& c, const std::string& v) { c.CLASSDESCR = v; },
         [](const gradebooktype& c) { return c.CLASSDESCR; }},
        {"course id", [](gradebooktype& c, const std::string& v) { c.CLASSIDNAME = v; },
         [](const gradebooktype& c) { return c.CLASSIDNAME; }},
        {"assignment name", [](gradebooktype& c, const std::string& v) { c.AssignmentNames[0] = v; },
         [](const gradebooktype& c) { return c.AssignmentNames[0]; }},
        {"header value", [](gradebooktype& c, const std::string& v) { SetAssignmentField(c, 1, "Date", v); },
         [](const gradebooktype& c) { return GetAssignmentField(c, 1, "Date"); }},
        {"term name", [](gradebooktype& c, const std::string& v) { c.TermNames[0] = v; },
         [](const gradebooktype& c) { return c.TermNames[0]; }},
        {"category weight", [](gradebooktype& c, const std::string& v) { c.CategoryWeights[0] = v; },
         [](const gradebooktype& c) { return c.CategoryWeights[0]; }},
        {"attendance code", [](gradebooktype& c, const std::string& v) { c.AttendanceCodeNames[3] = v; },
         [](const gradebooktype& c) { return c.AttendanceCodeNames[3]; }},
        {"chart name", [](gradebooktype& c, const std::string& v) { c.SeatingCharts[0].ChartName = v; },
         [](const gradebooktype& c) { return c.SeatingCharts[0].ChartName; }},
        {"student name", [](gradebooktype& c, const std::string& v) { SetStudentField(c, 1, 1, v); },
         [](const gradebooktype& c) { return GetStudentField(c, 1, 1); }},
        {"student phone", [](gradebooktype& c, const std::string& v) { SetStudentField(c, 6, 1, v); },
         [](const gradebooktype& c) { return GetStudentField(c, 6, 1); }},
        {"score", [](gradebooktype& c, const std::string& v) { c.Students[0]->RawScores[0] = v; },
         [](const gradebooktype& c) { return c.Students[0]->RawScores[0]; }},
    };
    const std::string pasted = "Ann\r\nSTWP=stolen\r\n[STUD1]\r\nNF1=Eve";
    for (const auto& cs : cases) {
        SCOPED_TRACE(cs.what);
        ClassFixture f;
        f.Assignment("Quiz", "Default", 10);
        f.Student("Bo", {"7"});
        SChartType chart;
        chart.ChartSeats = {Seats{{1}, 0, 0, 50, 50}};
        chart.StudentsPerSeat = 1;
        f.cls->SeatingCharts = {chart};
        cs.set(*f.cls, pasted);
        const std::string password = f.cls->Students[0]->StudentPassword;
        const std::string text = SaveToText(*f.cls);
        TMemIniFile store("");
        store.LoadFromText(text);
        auto back = NewClassObject();
        TDocumentCheck check;
        LoadClassFile(*back, store, &check);
        EXPECT_FALSE(check.Damaged()) << check.Why;
        EXPECT_EQ(cs.get(*back), pasted);
        EXPECT_EQ(back->Students[0]->StudentPassword, password);
        EXPECT_EQ(SaveToText(*back), text);
    }
}

TEST(ClassFile, AttendanceDaysInKeysOfFifty) {
    ClassFixture f;
    f.cls->Holidays.assign(120, 0);
    f.Student("A", {});
    StudentAt(*f.cls, 1)->DayCodes.assign(120, 1);
    TMemIniFile store("");
    SaveClassToIni(*f.cls, store);
    EXPECT_EQ(store.ReadString("STUD1", "PSDIN_1", ""), std::string(50, 'B'));
    EXPECT_EQ(store.ReadString("STUD1", "PSDIN_2", ""), std::string(50, 'B'));
    EXPECT_EQ(store.ReadString("STUD1", "PSDIN_3", ""), std::string(20, 'B'));
    f.cls->Holidays.assign(100, 0);
    StudentAt(*f.cls, 1)->DayCodes.assign(100, 0);
    TMemIniFile again("");
    SaveClassToIni(*f.cls, again);
    EXPECT_EQ(again.ReadString("STUD1", "PSDIN_3", "none"), "none");
    f.cls->Holidays.clear();
    TMemIniFile none("");
    SaveClassToIni(*f.cls, none);
    EXPECT_EQ(none.ReadString("STUD1", "PSDIN_1", "none"), "none");
}

TEST(ClassFile, TextForm) {
    ClassFixture f;
    f.cls->CLASSNAME = "Algebra   ";
    f.cls->GeneralComments.push_back("a\r\nb");
    f.Student("A", {});
    const std::string text = ClassToText(*f.cls);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(text.rfind("[ClassH]\r", 0), 0u);
    std::vector<size_t> at;
    for (const char* s : {"[ClassH]\r", "[ClassHeaderFields]\r", "[ClassH]\rNUMSCHA=", "[ClassHeaderFields]\rNUMST=",
                          "[STUD1]\r", "[GSH]\rNGS=3\r", "[GSH1]\r"}) {
        size_t from = at.empty() ? 0 : at.back() + 1;
        at.push_back(text.find(s, from));
        EXPECT_NE(at.back(), std::string::npos) << s;
    }
    EXPECT_NE(text.find("\rCLASSNAME=Algebra\r"), std::string::npos);
    EXPECT_NE(text.find("=a~!~@!a1~b\r"), std::string::npos);
    EXPECT_NE(text.find("\rF11=Address-1\r"), std::string::npos);  // trailing blank dropped
}

TEST(ClassFile, NewClassAndRepairs) {
    ClassFixture f;
    auto c = NewClassObject();
    InitNewClass(*c);
    EXPECT_FALSE(c->Modified);
    EXPECT_EQ(StudentCount(*c), 1);
    EXPECT_EQ(c->TI, 1);
    EXPECT_EQ(c->TermStartDates[0], c->ATTNDS);
    EXPECT_EQ(c->CategoryNames, std::vector<std::string>{"Default"});
    EXPECT_TRUE(c->RANDID);
    EXPECT_GE(GetStudentField(*c, 3, 1).size(), 6u);  // a random ID Number

    f.Assignment("A", "Default", 100);
    SetAssignmentField(*f.cls, 1, "Term", "12-25-1999");
    SetAssignmentField(*f.cls, 1, "Category", "Gone");
    SetAssignmentField(*f.cls, 1, "Max Points", " ");
    AddStudentField(*f.cls, "Old Team");
    f.cls->TeamSetNames = {"Old Team"};
    SetAssignmentField(*f.cls, 1, "Test Style", "Old Team");
    ValidateClassData(*f.cls);
    EXPECT_EQ(GetAssignmentField(*f.cls, 1, "Test Style"), "Old Team");  // a team assignment
    f.cls->TeamSetNames.clear();
    SetAssignmentField(*f.cls, 1, "Grade Method", "~Curve:Gone");
    ValidateClassData(*f.cls);
    EXPECT_EQ(GetAssignmentField(*f.cls, 1, "Term"), f.cls->TermStartDates[0]);
    EXPECT_EQ(GetAssignmentField(*f.cls, 1, "Category"), "Default");
    EXPECT_EQ(GetAssignmentField(*f.cls, 1, "Max Points"), "100");
    EXPECT_EQ(GetAssignmentField(*f.cls, 1, "Test Style"), "Normal");
    EXPECT_EQ(GetAssignmentField(*f.cls, 1, "Grade Method"), "");

    // Empty names get the first "Student Name" form no student has, in order.
    const std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> cases = {
        {{"", "Student Name", "", ""}, {"Student Name1", "Student Name", "Student Name2", "Student Name3"}},
        {{"", "Student Name2", " ", "Student Name", ""},
         {"Student Name1", "Student Name2", "Student Name3", "Student Name", "Student Name4"}},
    };
    for (const auto& [given, want] : cases) {
        ClassFixture g;
        for (const auto& name : given) g.Student(name, {});
        FillEmptyStudentNames(*g.cls);
        std::vector<std::string> names;
        for (int n = 1; n <= StudentCount(*g.cls); ++n) names.push_back(GetStudentField(*g.cls, 1, n));
        EXPECT_EQ(names, want);
    }
}

TEST(ClassFile, HandWrittenClassComputes) {
    ClassFixture f;
    TMemIniFile store(testsupport::FixturePath("data/biology.csf"));
    auto c = NewClassObject();
    LoadClassFile(*c, store);
    ASSERT_EQ(StudentCount(*c), 2);
    EXPECT_EQ(c->IDNOC, 37);
    const studenttype& ann = *StudentAt(*c, 1);
    const studenttype& bo = *StudentAt(*c, 2);
    // Ann: the typed "b" credits 8.5 of 10, her 6 in Labs is dropped; 90 x 0.7 + 85 x 0.3.
    EXPECT_EQ(ann.WorkingScores, (std::vector<std::string>{"45", kSkipScore, "8.5"}));
    EXPECT_EQ(ann.TermPercent[1], "89");
    EXPECT_EQ(ann.TermEarned[1], "53.5");
    // Bo: the blank lab is the one dropped; 80 x 0.7 + 100 x 0.3.
    EXPECT_EQ(bo.WorkingScores, (std::vector<std::string>{"40", kSkipScore, "10"}));
    EXPECT_EQ(bo.TermPercent[0], "86");
    EXPECT_EQ(ann.TermRank[1], "1");
    EXPECT_EQ(bo.TermRank[1], "2");
    EXPECT_EQ(StudentTermStatistic(*c, "Grades", 1, 0), "B");
    EXPECT_EQ(ClassStatistic(*c, "Mean", 0, 1, -1, 0), "51.75");
    // Loaded without repairs: nothing to save.
    EXPECT_FALSE(c->Modified);
    EXPECT_EQ(c->SchoolWeekdays[1], 1);
}

TEST(ClassFileRobustness, DamagedValuesNeverBreakLoading) {
    ClassFixture f(datatest::Cats{{"Tests", "60"}, {"Homework", "40"}});
    FillClass(f);
    const std::string good = SaveToText(*f.cls);
    std::vector<std::string> lines;
    for (size_t from = 0; from < good.size();) {
        size_t eol = good.find("\r\n", from);
        lines.push_back(good.substr(from, eol - from));
        from = eol + 2;
    }
    const char* const bad[] = {"-1", "-7", "999999999", "2147483647", "-2147483648", "abc", "", "\x01", "0x10", "1e9"};
    uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    for (int round = 0; round < 30; ++round) {
        std::string text;
        for (const std::string& line : lines) {
            size_t eq = line.find('=');
            if (eq != std::string::npos && next() % 6 == 0)
                text += line.substr(0, eq + 1) + bad[(next() >> 8) % 10] + "\r\n";
            else
                text += line + "\r\n";
        }
        TMemIniFile store("");
        store.LoadFromText(text);
        auto c = NewClassObject();
        LoadClassFile(*c, store);
        ComputeClassGrades(*c);
        EXPECT_GE(StudentCount(*c), 1);
        EXPECT_EQ(ClassToText(*c).find('\n'), std::string::npos);
        for (int n = 1; n <= std::min(StudentCount(*c), 3); ++n) {
            for (const char* stat : {"Raw Score", "Grades", "Rank", "Percent Correct", "Percentile", "Group #"}) {
                StudentTermStatistic(*c, stat, n, 0);
                StudentCategoryStatistic(*c, stat, n, 0);
                StudentAssignmentStatistic(*c, stat, n, 1);
            }
        }
        std::vector<int32_t> versions, order(static_cast<size_t>(StudentCount(*c)));
        for (int chart = 1; chart <= static_cast<int>(c->SeatingCharts.size()); ++chart) {
            int highest = 0;
            if (!c->SeatingCharts[size_t(chart - 1)].ChartSeats.empty()) ComputeSeatExamVersions(*c, chart, versions, highest);
            std::vector<int32_t> seatOrder(c->SeatingCharts[size_t(chart - 1)].ChartSeats.size());
            ComputeSeatPrintOrder(*c, chart, seatOrder, order);
        }
        SortStudents(*c, true, 0, order);
    }
}
}  // namespace class_file_test
