// The import/export engine as rows of data: character values, exported lines, fixed and
// limited fields, quoting, imported records finding or adding students and assignments,
// record loops, skipped lines, and loops that would never end.
#include <gtest/gtest.h>

#include "data/class_fixture.h"
#include "reports/driver_engine.h"
#include "reports/driver_file.h"
#include "support/commands.h"
#include "support/pasted_breaks.h"
#include "support/temp_folder.h"

namespace driver_engine_test {

namespace {

using namespace reports;

FieldR Misc(const std::string& name) {
    FieldR f;
    f.FN = "Misc:" + name;
    return f;
}
FieldR Tagged(const std::string& category, const std::string& prefix, const std::string& name,
              const std::string& separator) {
    FieldR f;
    f.FN = category + ":" + name;
    f.KEY = "<" + prefix + ":" + name + ">";
    f.UFF = !separator.empty();
    f.FF = separator;
    f.TFC = " ";
    return f;
}
FieldR Stud(const std::string& field, const std::string& separator = "") {
    return Tagged("Student Fields", "STUDF", field, separator);
}
FieldR Stat(const std::string& name, const std::string& separator = "") {
    return Tagged("Current Stud/Current Test", "STUDTF", name, separator);
}
FieldR Exam(const std::string& name, const std::string& separator = "") {
    return Tagged("Test Fields", "EXAMF", name, separator);
}
FieldR Quoted(FieldR f) {
    f.UEC = true;
    f.EC = "\"";
    return f;
}
FieldR SkipLine(int lines) {
    FieldR f = Misc("Skip Line");
    f.SL = lines;
    return f;
}
std::vector<FieldR> Driver(std::initializer_list<FieldR> items) {
    std::vector<FieldR> fields{DefaultDriverItem()};
    fields.insert(fields.end(), items);
    return fields;
}
// The record loop most drivers are built around: one line per student.
std::vector<FieldR> StudentLoop(std::initializer_list<FieldR> record) {
    std::vector<FieldR> fields = Driver({Misc("Loop")});
    fields.insert(fields.end(), record);
    fields.push_back(Misc("Next Student"));
    fields.push_back(Misc("End Loop"));
    return fields;
}

struct EngineClass : ::testing::Test {
    datatest::ClassFixture fx;
    data::gradebooktype& c = *fx.cls;
    void AddStudent(const std::string& name, const std::string& id, const std::vector<std::string>& scores = {}) {
        fx.Student(name, scores);
        data::SetStudentField(c, 3, data::StudentCount(c), id);
    }
    std::string Export(const std::vector<FieldR>& fields) { return TDriverEngine(c, fields).Export(); }
    void Import(const std::vector<FieldR>& fields, const std::string& bytes) {
        TDriverEngine(c, fields).Import(bytes);
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (int n = 1; n <= data::StudentCount(c); ++n) names.push_back(data::GetStudentField(c, 1, n));
        return names;
    }
    std::string Score(int student, int assignment) const {
        return data::StudentAt(c, student)->RawScores.at(static_cast<size_t>(assignment - 1));
    }
};

TEST(DriverChars, CharacterValuesDecodeAndWrite) {
    struct Case {
        std::string text;
        int decoded;
        std::string written;
    } cases[] = {
        {",", ',', ","},          {"#9", 9, "\t"},       {"#0", 0, std::string(1, '\0')},
        {"#13#10", -1, "\r\n"},   {"", ' ', ""},         {";;", ';', ";;"},
        {"#34", '"', "\""},       {"#300", -1, ""},      {"#13", 13, "\r"},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(DecodeDriverChar(k.text), k.decoded) << k.text;
        EXPECT_EQ(DriverSeparatorText(k.text), k.written) << k.text;
    }
}

TEST_F(EngineClass, ExportWritesOneLinePerStudent) {
    AddStudent("Ann", "17");
    AddStudent("Bob", "18");
    EXPECT_EQ(Export(StudentLoop({Stud("Name", ","), Stud("ID Number", "#13#10")})), "Ann,17\r\nBob,18\r\n");
    // No line ends but from separators and skipped lines.
    EXPECT_EQ(Export(StudentLoop({Stud("Name", "#9")})), "Ann\tBob\t");
    EXPECT_EQ(Export(Driver({Stud("Name", ","), SkipLine(2), Stud("ID Number")})), "Ann,\r\n\r\n17");
}

TEST_F(EngineClass, FixedAndLimitedFieldsCutAndFill) {
    struct Case {
        std::string name;
        bool fixed, limited;
        int size;
        std::string fill, expected;
    } cases[] = {
        {"abc", true, false, 5, "#0", std::string("abc\0\0", 5)},
        {"abcdefg", true, false, 5, "#0", "abcde"},
        {"ab", true, false, 4, " ", "ab  "},
        {"ab", true, false, 4, "", "ab  "},
        {"ab", true, false, 3, "*", "ab*"},
        {"abc", true, false, 0, "#0", ""},
        {"abcdefg", false, true, 3, " ", "abc"},
        {"ab", false, true, 3, " ", "ab"},
        {"abcdefg", false, false, 3, " ", "abcdefg"},
    };
    AddStudent("", "1");
    for (const Case& k : cases) {
        data::SetStudentField(c, 1, 1, k.name);
        FieldR name = Stud("Name");
        name.FFF = k.fixed;
        name.UMS = k.limited;
        name.MS = k.size;
        name.TFC = k.fill;
        EXPECT_EQ(Export(Driver({name})), k.expected) << k.name << " " << k.size;
    }
}

TEST_F(EngineClass, EnclosingCharactersInsideDelimitedValuesAreDoubled) {
    AddStudent("Doe, Ann \"Jo\"", "7");
    AddStudent("Bob", "8");
    EXPECT_EQ(Export(StudentLoop({Quoted(Stud("Name", ",")), Stud("ID Number", "#13#10")})),
              "\"Doe, Ann \"\"Jo\"\"\",7\r\n\"Bob\",8\r\n");
}

// A name pasted with a break keeps its one line of the exported file: in every field, enclosed
// or not, each break (a CR LF pair, a lone CR, a lone LF, a vertical tab, a form feed, a tab)
// goes out as one blank, before a fixed field is cut and filled.
TEST_F(EngineClass, ABreakInAFieldGoesOutAsOneBlankEnclosedOrNot) {
    AddStudent("", "17");
    for (const testsupport::PastedBreak& k : testsupport::PastedBreaks()) {
        SCOPED_TRACE(testing::PrintToString(k.Break));
        const std::string name = std::string("Ben") + k.Break + "Baker Jr";
        const std::string folded = std::string("Ben") + k.Blank + "Baker Jr";
        data::SetStudentField(c, 1, 1, name);
        EXPECT_EQ(Export(StudentLoop({Stud("Name", ","), Stud("ID Number", "#13#10")})), folded + ",17\r\n");
        FieldR fixed = Stud("Name");
        fixed.FFF = true;
        fixed.MS = 13;
        EXPECT_EQ(Export(Driver({fixed, Stud("ID Number")})), (folded + " ").substr(0, 13) + "17");
        EXPECT_EQ(Export(StudentLoop({Quoted(Stud("Name", ",")), Stud("ID Number", "#13#10")})),
                  "\"" + folded + "\",17\r\n");
    }
}

// The program's own export read back by its own import with the same driver (a record loop of
// the name in double quotes followed by a comma, and the e-mail address ended by CR LF): a
// student whose name was pasted with a break stays one student, with his address, and the
// student after him keeps hers.
TEST_F(EngineClass, AStudentWithABreakInHisNameComesBackAsOneStudent) {
    const auto driver = StudentLoop({Quoted(Stud("Name", ",")), Stud("Student Email Address", "#13#10")});
    for (const testsupport::PastedBreak& k : testsupport::PastedBreaks()) {
        SCOPED_TRACE(testing::PrintToString(k.Break));
        c.Students.clear();
        fx.Student(std::string("Ben") + k.Break + "Baker Jr", {});
        data::SetStudentField(c, 2, 1, "ben@school.test");
        fx.Student("Ann Lee", {});
        data::SetStudentField(c, 2, 2, "ann@school.test");
        const std::string file = Export(driver);
        c.Students.clear();
        Import(driver, file);
        EXPECT_EQ(Names(), (std::vector<std::string>{"Ben" + k.Blank + "Baker Jr", "Ann Lee"})) << file;
        ASSERT_EQ(data::StudentCount(c), 2) << file;
        EXPECT_EQ(data::GetStudentField(c, 2, 1), "ben@school.test");
        EXPECT_EQ(data::GetStudentField(c, 2, 2), "ann@school.test");
    }
}

TEST_F(EngineClass, FixedEnclosedFieldsKeepTheirWidthBothWays) {
    AddStudent("ab\"cd", "42");
    FieldR name = Quoted(Stud("Name"));
    name.FFF = true;
    name.MS = 5;
    const auto driver = Driver({name, Stud("ID Number")});
    const std::string written = Export(driver);
    EXPECT_EQ(written, "\"ab\"cd\"42");
    c.Students.clear();
    Import(driver, written + "\r\n");
    ASSERT_EQ(data::StudentCount(c), 1);
    EXPECT_EQ(data::GetStudentField(c, 1, 1), "ab\"cd");
    EXPECT_EQ(data::GetStudentField(c, 3, 1), "42");
}

TEST_F(EngineClass, StudentStatisticsWalkSuccessiveAssignments) {
    fx.Assignment("Quiz 1", "Default", 10);
    fx.Assignment("Quiz 2", "Default", 10);
    fx.Assignment("Quiz 3", "Default", 10);
    AddStudent("Ann", "1", {"7", "8", "9"});
    AddStudent("Bob", "2", {"4", "5", "6"});
    EXPECT_EQ(Export(StudentLoop({Stud("Name", ","), Stat("Raw Score", ","), Stat("Raw Score", "#13#10")})),
              "Ann,7,8\r\nBob,4,5\r\n");
    // A run longer than the assignments stays on the last one.
    EXPECT_EQ(Export(StudentLoop({Stud("Name", ","), Stat("Raw Score", ","), Stat("Raw Score", ","),
                                  Stat("Raw Score", ","), Stat("Raw Score", "#13#10")})),
              "Ann,7,8,9,9\r\nBob,4,5,6,6\r\n");
    // So does "Next Exam" inside a record; the next student's record starts on the first again.
    EXPECT_EQ(Export(StudentLoop({Stud("Name", ","), Stat("Raw Score", ","), Misc("Next Exam"),
                                  Stat("Raw Score", "#13#10")})),
              "Ann,7,8\r\nBob,4,5\r\n");
    // "All Scores" writes every score, the last one ending the line.
    FieldR all = Tagged("Student Fields", "STUDF", "All Scores", ";");
    EXPECT_EQ(Export(StudentLoop({Stud("Name", ";"), all})), "Ann;7;8;9\r\nBob;4;5;6\r\n");
    // A loop over the assignments: "Next Exam" after the last one wraps and leaves the loop.
    FieldR name = Exam("Name", ",");
    EXPECT_EQ(Export(Driver({Misc("Loop"), name, Misc("Next Exam"), name, Misc("Next Exam"), name, Misc("Next Exam"),
                             Misc("End Loop"), Stud("Name")})),
              "Quiz 1,Quiz 2,Quiz 3,Ann");
}

// An ignored field writes only its separator and reads a value it drops; a tag the merge
// engine does not know is written as it stands; a value for a tag that takes none is dropped.
TEST_F(EngineClass, IgnoredFieldsUnknownTagsAndStatisticsCarryNoValueIn) {
    fx.Assignment("Quiz 1", "Default", 10);
    AddStudent("Ann", "1", {"7"});
    FieldR ignore = Misc("Ignore Field");
    ignore.UFF = true;
    ignore.FF = ",";
    FieldR unknown = Tagged("Test Fields", "FOO", "x", "");
    EXPECT_EQ(Export(Driver({ignore, Stud("Name", ","), unknown})), ",Ann,<FOO:x>");
    Import(StudentLoop({ignore, Stud("Name", ","), Tagged("Test Fields", "EXAMSF", "Mean", ",")}), "Ann,Bob,3\n");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Ann", "Bob"}));
    EXPECT_EQ(Score(2, 1), "");
    EXPECT_EQ(data::GetAssignmentField(c, 1, "Max Points"), "10");
}

TEST_F(EngineClass, ImportFindsOrAddsStudentsAndStoresScores) {
    fx.Assignment("Quiz 1", "Default", 20);
    AddStudent("ANN", "1");
    const auto driver = StudentLoop({Stud("Name", ","), Stat("Raw Score")});
    for (const std::string& file : {std::string("Ann,17\r\nCy,12\r\n"), std::string("Ann,17\nCy,12")}) {
        c.Students.resize(1);
        Import(driver, file);
        EXPECT_EQ(Names(), (std::vector<std::string>{"ANN", "Cy"}));
        EXPECT_EQ(Score(1, 1), "17");
        EXPECT_EQ(Score(2, 1), "12");
    }
}

TEST_F(EngineClass, ImportCutsValuesBySizeEncloseAndSeparator) {
    struct Case {
        std::vector<FieldR> record;
        std::string line, name, id;
    } cases[] = {
        // "#13#10" runs to the end of the line, commas and all
        {{Stud("Name", "#13#10")}, "Doe, Ann", "Doe, Ann", ""},
        {{Stud("Name", ","), Stud("ID Number", "#13#10")}, "Ann,7,8", "Ann", "7,8"},
        // a quoted value keeps its comma and its doubled quotes; the comma after it is consumed
        {{Quoted(Stud("Name", ",")), Stud("ID Number")}, "\"Doe, Ann \"\"Jo\"\"\",42", "Doe, Ann \"Jo\"", "42"},
        // a value written without quotes is read as it stands
        {{Quoted(Stud("Name", ",")), Stud("ID Number")}, "Ann,42", "Ann", "42"},
        // a short line leaves later fields empty
        {{Stud("Name", ","), Stud("ID Number", ",")}, "Ann", "Ann", ""},
        {{Stud("Name", "#9"), Stud("ID Number")}, "Ann\t\t9", "Ann", "\t9"},
        // fixed fields: exactly the size; limited fields skip the rest of the value
        {{[] { FieldR f = Stud("Name"); f.FFF = true; f.MS = 3; return f; }(), Stud("ID Number")}, "Bobby5", "Bob",
         "by5"},
        {{[] { FieldR f = Stud("Name", ","); f.UMS = true; f.MS = 3; return f; }(), Stud("ID Number")}, "Bobby,5",
         "Bob", "5"},
        // with neither separator nor enclosing character nothing is skipped: the rest is the next field's
        {{[] { FieldR f = Stud("Name"); f.UMS = true; f.MS = 3; return f; }(), Stud("ID Number")}, "Bob5", "Bob",
         "5"},
    };
    for (const Case& k : cases) {
        c.Students.clear();
        std::vector<FieldR> fields = StudentLoop({});
        fields.insert(fields.begin() + 2, k.record.begin(), k.record.end());
        Import(fields, k.line + "\r\n");
        ASSERT_EQ(data::StudentCount(c), 1) << k.line;
        EXPECT_EQ(data::GetStudentField(c, 1, 1), k.name) << k.line;
        EXPECT_EQ(data::GetStudentField(c, 3, 1), k.id) << k.line;
    }
}

TEST_F(EngineClass, ImportLocatesByNameOrIdIgnoringCase) {
    fx.Assignment("Quiz 1", "Default", 20);
    AddStudent("Ann Lee", "A7");
    AddStudent("Bob", "B8");
    Import(StudentLoop({Stud("ID Number", ","), Stat("Raw Score")}), "b8,15\na7 ,16\n");
    EXPECT_EQ(data::StudentCount(c), 2);
    EXPECT_EQ(Score(1, 1), "16");
    EXPECT_EQ(Score(2, 1), "15");
    // The e-mail field identifies nobody: every record adds a student.
    Import(StudentLoop({Stud("Student Email Address")}), "x@y\nx@y\n");
    EXPECT_EQ(data::StudentCount(c), 4);
}

TEST_F(EngineClass, ImportFindsOrAddsAssignments) {
    fx.Assignment("Quiz 1", "Default", 20);
    AddStudent("Ann", "1");
    // One record per assignment: its name, then its maximum points.
    Import(Driver({Misc("Loop"), Exam("Name", ","), Exam("Max Points"), Misc("Next Exam"), Misc("End Loop")}),
           "quiz 1 ,25\nQuiz 2\nQuiz 3,30\n");
    ASSERT_EQ(c.NE, 3);
    EXPECT_EQ(c.AssignmentNames, (std::vector<std::string>{"Quiz 1", "Quiz 2", "Quiz 3"}));
    EXPECT_EQ(data::GetAssignmentField(c, 1, "Max Points"), "25");
    EXPECT_EQ(data::GetAssignmentField(c, 2, "Max Points"), "100");
    EXPECT_EQ(data::GetAssignmentField(c, 3, "Max Points"), "30");
    // A header field other than the name finds the last assignment holding the value.
    Import(Driver({Misc("Loop"), Exam("Max Points", ","), Exam("Test Style"), Misc("Next Exam"), Misc("End Loop")}),
           "30,Extra Credit\n");
    EXPECT_EQ(c.NE, 3);
    EXPECT_EQ(data::GetAssignmentField(c, 3, "Test Style"), "Extra Credit");
    EXPECT_EQ(data::StudentAt(c, 1)->RawScores.size(), 3u);
}

TEST_F(EngineClass, AllScoresImportsEveryScoreOfTheLine) {
    fx.Assignment("Quiz 1", "Default", 20);
    fx.Assignment("Quiz 2", "Default", 20);
    Import(StudentLoop({Stud("Name", ","), Tagged("Student Fields", "STUDF", "All Scores", ",")}),
           "Ann,5,6\nBob,7,8\n");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Ann", "Bob"}));
    EXPECT_EQ(Score(2, 1), "7");
    EXPECT_EQ(Score(2, 2), "8");
    EXPECT_EQ(data::StudentFieldIndex(c, "All Scores"), static_cast<int>(c.StudentFieldNames.size()));
}

TEST_F(EngineClass, EmptyLineEndsTheRecordLoopUntilTheNextLoop) {
    fx.Assignment("Quiz 1", "Default", 20);
    const auto loop = StudentLoop({Stud("Name", ","), Stat("Raw Score")});
    Import(loop, "Ann,1\n\nBob,2\n");
    EXPECT_EQ(Names(), std::vector<std::string>{"Ann"});
    // A second loop after the first goes on with the records after the empty line.
    std::vector<FieldR> twice = loop;
    twice.insert(twice.end(), loop.begin() + 1, loop.end());
    c.Students.clear();
    Import(twice, "Ann,1\n\nBob,2\nCy,3\n");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Ann", "Bob", "Cy"}));
    EXPECT_EQ(Score(3, 1), "3");
}

TEST_F(EngineClass, SkipLineDropsWholeLines) {
    std::vector<FieldR> fields = StudentLoop({Stud("Name", ",")});
    fields.insert(fields.begin() + 1, SkipLine(1));
    struct Case {
        std::string file;
    } cases[] = {
        {"Header one\nHeader two\nAnn,\nBob,\n"},
        // the dropped line is longer than the first: the next field still reads the third line
        {"Grades\nName,Score,Remarks\nAnn,\nBob,\n"},
        {"A very long first heading line\nB\nAnn,\nBob,\n"},
    };
    for (const Case& k : cases) {
        c.Students.clear();
        Import(fields, k.file);
        EXPECT_EQ(Names(), (std::vector<std::string>{"Ann", "Bob"})) << k.file;
    }
    // The rest of a line is dropped however long it is.
    c.Students.clear();
    Import(Driver({Stud("Name", ","), SkipLine(0), Stud("ID Number")}), "Ann," + std::string(1500, 'x') + "\n42\n");
    EXPECT_EQ(Names(), std::vector<std::string>{"Ann"});
    EXPECT_EQ(data::GetStudentField(c, 3, 1), "42");
}

TEST_F(EngineClass, LoopsWithoutProgressStop) {
    AddStudent("Ann", "1");
    AddStudent("Bob", "2");
    // No next student: one pass, not a file without end.
    EXPECT_EQ(Export(Driver({Misc("Loop"), Stud("Name", ","), Misc("End Loop"), Stud("ID Number")})), "Ann,1");
    // A loop over the assignments writes each of them once and ends after the last one.
    fx.Assignment("Quiz 1", "Default", 10);
    fx.Assignment("Quiz 2", "Default", 10);
    fx.Assignment("Quiz 3", "Default", 10);
    EXPECT_EQ(Export(Driver({Misc("Loop"), Exam("Name", ","), Misc("Next Exam"), Misc("End Loop"), Stud("Name")})),
              "Quiz 1,Quiz 2,Quiz 3,Ann");
    // An import loop that reads nothing ends instead of waiting for an end of file.
    Import(Driver({Misc("Loop"), Misc("Next Student"), Misc("End Loop")}), "Cy\nDee\n");
    Import(Driver({Misc("Loop"), SkipLine(0), Misc("End Loop")}), "");
    EXPECT_EQ(data::StudentCount(c), 2);
}

TEST_F(EngineClass, SelectExamAtRunChoosesTheAssignment) {
    fx.Assignment("Quiz 1", "Default", 10);
    fx.Assignment("Quiz 2", "Default", 10);
    AddStudent("Ann", "1", {"3", "4"});
    TDriverEngine engine(c, Driver({Misc("Select Exam at run"), Stud("Name", ","), Stat("Raw Score")}));
    int asked = 0;
    engine.SelectExamAtRun = [&](int current) {
        ++asked;
        EXPECT_EQ(current, 1);
        return 2;
    };
    EXPECT_EQ(engine.Export(), "Ann,4");
    EXPECT_EQ(asked, 1);
}

TEST_F(EngineClass, SelectedAssignmentHoldsForEveryRecord) {
    fx.Assignment("Quiz 1", "Default", 10);
    fx.Assignment("Quiz 2", "Default", 10);
    fx.Assignment("Midterm", "Default", 50);
    AddStudent("Ann", "1", {"1", "2", "31"});
    AddStudent("Bob", "2", {"4", "5", "32"});
    AddStudent("Cy", "3", {"7", "8", "33"});
    std::vector<FieldR> loop = StudentLoop({Stud("Name", ","), Stat("Raw Score", "#13#10")});
    loop.insert(loop.begin() + 1, Misc("Select Exam at run"));
    int asked = 0;
    auto chooseMidterm = [&](int) {
        ++asked;
        return 3;
    };
    TDriverEngine out(c, loop);
    out.SelectExamAtRun = chooseMidterm;
    EXPECT_EQ(out.Export(), "Ann,31\r\nBob,32\r\nCy,33\r\n");
    EXPECT_EQ(asked, 1);

    TDriverEngine in(c, loop);
    in.SelectExamAtRun = chooseMidterm;
    in.Import("Cy,43\nAnn,41\nBob,42\n");
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(Score(n, 1), std::to_string(3 * n - 2)) << n;
        EXPECT_EQ(Score(n, 2), std::to_string(3 * n - 1)) << n;
        EXPECT_EQ(Score(n, 3), std::to_string(40 + n)) << n;
    }
    // A loop over the assignments starts on the chosen one and still ends after the last.
    std::vector<FieldR> exams = Driver({Misc("Select Exam at run"), Misc("Loop"), Exam("Name", ","),
                                        Misc("Next Exam"), Misc("End Loop"), Stat("Raw Score")});
    TDriverEngine from(c, exams);
    from.SelectExamAtRun = [](int) { return 2; };
    // After the loop the run is back on the chosen assignment.
    EXPECT_EQ(from.Export(), "Quiz 2,Midterm,2");
}

TEST_F(EngineClass, AssignmentNamedAboveTheRecordsHoldsForThem) {
    fx.Assignment("Quiz 1", "Default", 10);
    fx.Assignment("Quiz 2", "Default", 10);
    AddStudent("Ann", "1", {"1", "2"});
    AddStudent("Bob", "2", {"3", "4"});
    std::vector<FieldR> fields = StudentLoop({Stud("Name", ","), Stat("Raw Score")});
    fields.insert(fields.begin() + 1, Exam("Name", "#13#10"));
    Import(fields, "Quiz 2\nBob,14\nAnn,12\n");
    EXPECT_EQ(Score(1, 1), "1");
    EXPECT_EQ(Score(1, 2), "12");
    EXPECT_EQ(Score(2, 1), "3");
    EXPECT_EQ(Score(2, 2), "14");
}

// Each imported record names its student and its assignment, in either order: every score
// lands on its own student and assignment, students and assignments the class lacks are
// added, and no name is written over.
TEST_F(EngineClass, ImportRecordsFindTheirStudentAndAssignmentInEitherColumnOrder) {
    struct Case {
        bool studentFirst;
        std::string file;
    } cases[] = {
        {false, "Quiz 2,Ann,5\nQuiz 9,Bob,6\nquiz 1,Cy,7\nQuiz 2,Dee,8\nQuiz 9,Ann,9\n"},
        {true, "Ann,Quiz 2,5\nBob,Quiz 9,6\nCy,quiz 1,7\nDee,Quiz 2,8\nAnn,Quiz 9,9\n"},
    };
    for (const Case& k : cases) {
        datatest::ClassFixture own;
        data::gradebooktype& cls = *own.cls;
        own.Assignment("Quiz 1", "Default", 10);
        own.Assignment("Quiz 2", "Default", 10);
        for (const char* name : {"Ann", "Bob", "Cy"}) own.Student(name, {"", ""});
        const std::vector<FieldR> record =
            k.studentFirst ? std::vector<FieldR>{Stud("Name", ","), Exam("Name", ","), Stat("Raw Score")}
                           : std::vector<FieldR>{Exam("Name", ","), Stud("Name", ","), Stat("Raw Score")};
        std::vector<FieldR> fields = StudentLoop({});
        fields.insert(fields.begin() + 2, record.begin(), record.end());
        TDriverEngine(cls, fields).Import(k.file);
        const std::string order = k.studentFirst ? "student first" : "assignment first";
        std::vector<std::string> names;
        for (int n = 1; n <= data::StudentCount(cls); ++n) names.push_back(data::GetStudentField(cls, 1, n));
        EXPECT_EQ(names, (std::vector<std::string>{"Ann", "Bob", "Cy", "Dee"})) << order;
        EXPECT_EQ(cls.AssignmentNames, (std::vector<std::string>{"Quiz 1", "Quiz 2", "Quiz 9"})) << order;
        const std::vector<std::vector<std::string>> expected = {
            {"", "5", "9"}, {"", "", "6"}, {"7", "", ""}, {"", "8", ""}};
        for (int n = 1; n <= 4; ++n) {
            std::vector<std::string> scores = data::StudentAt(cls, n)->RawScores;
            scores.resize(3);
            EXPECT_EQ(scores, expected[static_cast<size_t>(n - 1)]) << order << ", student " << n;
        }
    }
}

}  // namespace

namespace {

// Python's csv module on the other side: what it reads from an export, and what it writes
// for an import.
struct DriverCsvInterop : EngineClass {
    std::vector<FieldR> CsvDriver() {
        return StudentLoop({Quoted(Stud("Name", ",")), Quoted(Stud("ID Number", "#13#10"))});
    }
};

TEST_F(DriverCsvInterop, PythonReadsExportedNamesWithCommasAndQuotes) {
    SKIP_WITHOUT_PROGRAMS("python3");
    AddStudent("Doe, Ann", "A \"1\"");
    AddStudent("O'Neil \"Bo\"", "7,8");
    AddStudent("Cy", "");
    const std::string file = fx.home.File("out.csv");
    testsupport::WriteFile(file, Export(CsvDriver()));
    int status = -1;
    const std::string rows = testsupport::CommandOutput(
        "python3 -c \"import csv,sys,json; print(json.dumps(list(csv.reader(open(sys.argv[1], newline='')))))\" '" +
            file + "'",
        &status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(rows, "[[\"Doe, Ann\", \"A \\\"1\\\"\"], [\"O'Neil \\\"Bo\\\"\", \"7,8\"], [\"Cy\", \"\"]]\n");
}

TEST_F(DriverCsvInterop, PythonWrittenFileImportsWithItsCommasKept) {
    SKIP_WITHOUT_PROGRAMS("python3");
    const std::string file = fx.home.File("in.csv");
    int status = -1;
    testsupport::CommandOutput(
        "python3 -c \"import csv,sys; w=csv.writer(open(sys.argv[1], 'w', newline='')); "
        "w.writerows([['Doe, Ann', 'A\\\"1'], ['Bob', '12'], ['Lee \\\"Jo\\\", Kim', '']])\" '" +
            file + "'",
        &status);
    ASSERT_EQ(status, 0);
    Import(CsvDriver(), testsupport::ReadFile(file));
    EXPECT_EQ(Names(), (std::vector<std::string>{"Doe, Ann", "Bob", "Lee \"Jo\", Kim"}));
    EXPECT_EQ(data::GetStudentField(c, 3, 1), "A\"1");
    EXPECT_EQ(data::GetStudentField(c, 3, 2), "12");
}

}  // namespace
}  // namespace driver_engine_test
