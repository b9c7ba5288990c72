// The import/export drivers end to end: from the main window's "Import/Export" folder the
// teacher defines a comma-separated driver in the driver editor, exports a class with it into
// a file Python's csv module reads (quoted by the default item's setup), then imports a CSV
// file into a new class, which is created and registered only once the import ran (a first
// try, given up at the file dialog, leaves nothing behind).
#include <gtest/gtest.h>

#include "app/app_road.h"
#include "app/road_helpers.h"
#include "controls/lookout_bar.h"
#include "data/program_paths.h"
#include "data/setup_file.h"
#include "framework/core/dialogs.h"
#include "framework/core/files.h"
#include "framework/widgets/stdctrls.h"
#include "gradebook/student_editor.h"
#include "reports/driver_setup.h"
#include "shell/main_window.h"
#include "support/commands.h"
#include "support/temp_folder.h"

namespace drivers_road_test {

using approad::AppRoad;
using shell::TheMainForm;

namespace {

using approad::BarPoint;

class DriversRoad : public AppRoad {
protected:
    // The teacher clicks an item of the "Import/Export" folder.
    void ClickImportExport(testsupport::FormDriver& main, int item) {
        controls::TUiLookOutBar& bar = *TheMainForm->UiLookOutBar1;
        int x = 0, y = 0;
        if (bar.ActiveFolder() != 1) {
            ASSERT_TRUE(BarPoint(bar, true, 1, x, y));
            main.ClickAt(bar, x, y);
            Advance(2000);  // the folder change may animate
            ASSERT_EQ(bar.ActiveFolder(), 1);
        }
        ASSERT_TRUE(BarPoint(bar, false, item, x, y));
        main.ClickAt(bar, x, y);
        Advance(0);
    }
    struct Item {
        int category, line, separator;
        bool quoted = true;  // a data item with a separator stands in double quotes
    };
    // The teacher defines a driver in the driver editor ("New File. . ." when drivers exist).
    void DefineDriver(testsupport::FormDriver& main, const std::string& name, const std::vector<Item>& items) {
        if (data::IndexEntryCount(data::DriversIndex) > 0)
            Modals.Then([](testsupport::FormDriver& f) { f.Click("NewFile"); });
        Modals.Then([=](testsupport::FormDriver& d) {
            EXPECT_EQ(d.Form().ClassName(), "TDriverSetup");
            for (const Item& k : items) approad::AddDriverItem(d, k.category, k.line, k.separator, k.quoted);
            approad::NameDriver(d, name, 3);
            d.Click("OkButton");
        });
        ClickImportExport(main, 2);
    }
    // Python's csv module writes the rows into a file.
    static void WriteCsv(const std::string& file, const std::string& rows) {
        int status = -1;
        testsupport::CommandOutput("python3 -c \"import csv,sys; csv.writer(open(sys.argv[1], 'w', newline=''))"
                                   ".writerows(" + rows + ")\" '" + file + "'",
                                   &status);
        ASSERT_EQ(status, 0) << rows;
    }
    // The rows Python's csv module reads from a file, a line each, fields joined by "|".
    static std::string ReadCsv(const std::string& file) {
        int status = -1;
        const std::string rows = testsupport::CommandOutput(
            "python3 -c \"import csv,sys; [print('|'.join(r)) for r in csv.reader(open(sys.argv[1], newline=''))]\" '" +
                file + "'",
            &status);
        EXPECT_EQ(status, 0);
        return rows;
    }
    // The shared chooser: the teacher clicks a line.
    void ChooseLine(const std::string& caption, const std::vector<std::string>& lines, int line) {
        Modals.Then([=, this](testsupport::FormDriver& f) {
            EXPECT_EQ(f.Form().ClassName(), "TSelectReport");
            EXPECT_EQ(f.Form().Caption(), caption);
            EXPECT_EQ(Items(f.Find<fw::TListBox>("TestLB").Items()), lines);
            // The class chooser offers no New button here, and does not ask for one.
            if (caption == "Select Class") {
                EXPECT_FALSE(f.Find<fw::TButton>("NewFile").Visible());
                EXPECT_EQ(f.Find<fw::TLabel>("Label1").Caption(), "Make your selection and then click ok.");
                Screenshot(f.Form(), "select-class");
            }
            f.ChooseItem("TestLB", line);
        });
    }
};

}  // namespace

TEST_F(DriversRoad, TeacherDefinesADriverExportsAClassAndImportsANewOne) {
    SKIP_WITHOUT_PROGRAMS("python3");
    Seed("drivers");
    const std::string out = Folder.File("room12.csv");
    const std::string in = Folder.File("newclass.csv");
    testsupport::WriteFile(in, "Eve,\"21\"\r\n\"Ng, Kim\",22\r\n\"Al \"\"Ace\"\"\",23\r\n");
    Run([&] {
        CancelAccountForm();
        FinishStartup();
        testsupport::FormDriver main = Drive(*TheMainForm);

        // The driver: a record loop of the quoted name and ID number, comma and line end. The
        // teacher first sets the quotes on the default item the editor opens on, so every item
        // added after it is quoted.
        Modals.Then([&](testsupport::FormDriver& d) {
            EXPECT_EQ(d.Form().ClassName(), "TDriverSetup");
            EXPECT_EQ(d.Form().Caption(), "Import/Export Class Data Driver Setup");
            d.Click("EncloseChar");
            d.ChooseItem("EncloseCharLB", 0);
            approad::AddDriverItem(d, 1, 2);            // Misc: Loop
            approad::AddDriverItem(d, 0, 0, 0, false);  // Student Fields: Name, ","
            approad::AddDriverItem(d, 0, 2, 1, false);  // Student Fields: ID Number, "CR/LF"
            approad::AddDriverItem(d, 1, 4);            // Misc: Next Student
            approad::AddDriverItem(d, 1, 3);            // Misc: End Loop
            approad::NameDriver(d, "CSV roster", 3);
            Screenshot(d.Form(), "driver-editor");
            d.Click("OkButton");
        });
        ClickImportExport(main, 2);
        EXPECT_EQ(data::IndexEntryCount(data::DriversIndex), 1);
        const std::string driverFile = data::CurrentDriverFile;
        EXPECT_EQ(IniValues(driverFile, {"Driver/NF", "Driver/DN", "Driver/FTYPE", "Driver4/FN", "Driver4/FF",
                                         "Driver4/EC"}),
                  "6,CSV roster,IMPORTEXPORT,Student Fields:ID Number,#13#10,\"");

        // The export of Room 12, read by Python's csv module.
        ChooseLine("Select File", {"CSV roster"}, 0);
        ChooseLine("Select Class", {"Room 12"}, 0);
        Dialogs.AnswerFile(out).AnswerOk();
        ClickImportExport(main, 1);
        EXPECT_EQ(Dialogs.Last().Text, "Done Exporting");
        EXPECT_EQ(ReadCsv(out), "Ann Lee|17\nDoe, \"Jo\"|18\nCy|19\n");

        // An import into a new class given up at the file dialog leaves no class behind.
        ChooseLine("Select File", {"CSV roster"}, 0);
        Dialogs.Answer(fw::IDYES).AnswerText("Room 12").AnswerOk().AnswerText("Room 14").Cancel();
        ClickImportExport(main, 0);
        EXPECT_EQ(Dialogs.At(Dialogs.Count() - 3).Text,
                  "The class name you selected is already in use.  Please type a new class name.");
        EXPECT_EQ(data::FindIndexEntryByName(data::GbooksIndex, "Room 14"), -1);
        EXPECT_FALSE(fw::FileExists(Folder.File("GBOOKS/ROOM14.CSF")));

        // The same import run to its end: the class is written and registered.
        ChooseLine("Select File", {"CSV roster"}, 0);
        Dialogs.Answer(fw::IDYES).AnswerText("Room 14").AnswerFile(in).AnswerOk();
        ClickImportExport(main, 0);
        EXPECT_EQ(Dialogs.Last().Text, "Done Importing");
        EXPECT_EQ(data::FindIndexEntryByName(data::GbooksIndex, "Room 14"), 2);
        ClickTab(main, shell::kPageGradebook);
        Screenshot(*TheMainForm, "gradebook-page-after-import");
        CloseMainWindow();
    });
    const std::string classFile = Folder.File("GBOOKS/ROOM14.CSF");
    ASSERT_TRUE(fw::FileExists(classFile));
    EXPECT_EQ(IniValues(classFile, {"ClassH/CLASSNAME", "ClassHeaderFields/NUMST", "STUD1/NF1", "STUD1/NF3",
                                    "STUD2/NF1", "STUD3/NF1", "STUD3/NF3"}),
              "Room 14,3,Eve,21,Ng, Kim,Al \"Ace\",23");
    EXPECT_EQ(IniValues(Folder.File("TSETUP.TST"), {"GBOOKS2/N"}), "Room 14");
}

// A student whose name was pasted over two lines ("Ben", CR LF, "Baker Jr") and one pasted
// with a word processor's manual line break go out on one line each of the program's own CSV
// export (a record loop of the name in double quotes and a comma, then the e-mail address and
// CR/LF), so Python's csv module reads one row a student; the same driver imports the file into
// a new class as one student each, with his or her own address. The class exported keeps the
// names as they were pasted.
TEST_F(DriversRoad, AStudentWithABreakInHisNameIsExportedAndImportedBackAsOneStudent) {
    SKIP_WITHOUT_PROGRAMS("python3");
    Seed("drivers");
    const std::string room12 = Folder.File("GBOOKS/ROOM12.CSF");
    std::string text = testsupport::ReadFile(room12);
    text = approad::Replaced(text, "NF1=Ann Lee\r\n", "NF1=Ben~!~@!a1~Baker Jr\r\nNF2=ben@school.example\r\n");
    text = approad::Replaced(text, "NF1=Doe, \"Jo\"\r\n", "NF1=Doe, \"Jo\"\r\nNF2=jo@school.example\r\n");
    text = approad::Replaced(text, "NF1=Cy\r\n", "NF1=Cy\x0b" "Dee\r\nNF2=cy@school.example\r\n");
    testsupport::WriteFile(room12, text);
    const std::string out = Folder.File("room12.csv");
    Run([&] {
        CancelAccountForm();
        FinishStartup();
        testsupport::FormDriver main = Drive(*TheMainForm);
        // Misc: 2 Loop, 3 End Loop, 4 Next Student; Student Fields: 0 Name, 1 Student Email
        // Address; separators: 0 ",", 1 CR/LF. The name in double quotes, the address not.
        DefineDriver(main, "CSV roster", {{1, 2, -1}, {0, 0, 0}, {0, 1, 1, false}, {1, 4, -1}, {1, 3, -1}});

        ChooseLine("Select File", {"CSV roster"}, 0);
        ChooseLine("Select Class", {"Room 12"}, 0);
        Dialogs.AnswerFile(out).AnswerOk();
        ClickImportExport(main, 1);
        EXPECT_EQ(Dialogs.Last().Text, "Done Exporting");

        ChooseLine("Select File", {"CSV roster"}, 0);
        Dialogs.Answer(fw::IDYES).AnswerText("Room 14").AnswerFile(out).AnswerOk();
        ClickImportExport(main, 0);
        EXPECT_EQ(Dialogs.Last().Text, "Done Importing");
        CloseMainWindow();
    });
    EXPECT_EQ(testsupport::ReadFile(out), "\"Ben Baker Jr\",ben@school.example\r\n"
                                          "\"Doe, \"\"Jo\"\"\",jo@school.example\r\n"
                                          "\"Cy Dee\",cy@school.example\r\n");
    EXPECT_EQ(ReadCsv(out), "Ben Baker Jr|ben@school.example\nDoe, \"Jo\"|jo@school.example\nCy Dee|cy@school.example\n");
    EXPECT_EQ(IniValues(Folder.File("GBOOKS/ROOM14.CSF"), {"ClassHeaderFields/NUMST", "STUD1/NF1", "STUD1/NF2",
                                                           "STUD2/NF1", "STUD2/NF2", "STUD3/NF1", "STUD3/NF2"}),
              "3,Ben Baker Jr,ben@school.example,Doe, \"Jo\",jo@school.example,Cy Dee,cy@school.example");
    const std::string kept = testsupport::ReadFile(room12);
    EXPECT_NE(kept.find("\r\nNF1=Ben~!~@!a1~Baker Jr\r\n"), std::string::npos);
    EXPECT_NE(kept.find("\r\nNF1=Cy\x0b" "Dee\r\n"), std::string::npos);
}

// Records that name both a student and an assignment, in either column order, each find their
// own (a student and an assignment the class lacks are added); an export with "Select Exam at
// run" writes the chosen assignment's score for every student, and a "Next Exam" loop writes
// every assignment.
TEST_F(DriversRoad, ImportsFindEachRecordsStudentAndAssignmentAndExportsKeepTheChosenOne) {
    SKIP_WITHOUT_PROGRAMS("python3");
    Seed("drivers");
    const std::string examFirst = Folder.File("exam-first.csv");
    const std::string studentFirst = Folder.File("student-first.csv");
    WriteCsv(examFirst, "[['Midterm', 'Cy', '38'], ['Quiz 9', 'Dee, Eve', '7'], ['quiz 2', 'Ann Lee', '16']]");
    WriteCsv(studentFirst,
             "[['Doe, \\\"Jo\\\"', 'Quiz 1', '10'], ['Dee, Eve', 'Midterm', '44'], ['Ann Lee', 'Quiz 9', '8']]");
    const std::string chosen = Folder.File("midterm.csv");
    const std::string exams = Folder.File("exams.csv");
    Run([&] {
        CancelAccountForm();
        FinishStartup();
        testsupport::FormDriver main = Drive(*TheMainForm);
        // Misc: 2 Loop, 3 End Loop, 4 Next Student, 5 Next Exam, 6 Select Exam at run; Test
        // Fields: 0 Name, 4 Max Points; separators: 0 ",", 1 CR/LF.
        DefineDriver(main, "Exam first", {{1, 2, -1}, {3, 0, 0}, {0, 0, 0}, {2, 0, 1}, {1, 4, -1}, {1, 3, -1}});
        DefineDriver(main, "Student first", {{1, 2, -1}, {0, 0, 0}, {3, 0, 0}, {2, 0, 1}, {1, 4, -1}, {1, 3, -1}});
        DefineDriver(main, "Chosen exam", {{1, 6, -1}, {1, 2, -1}, {0, 0, 0}, {2, 0, 1}, {1, 4, -1}, {1, 3, -1}});
        DefineDriver(main, "Every exam", {{1, 2, -1}, {3, 0, 0}, {3, 4, 1}, {1, 5, -1}, {1, 3, -1}});
        const std::vector<std::string> drivers{"Exam first", "Student first", "Chosen exam", "Every exam"};
        ASSERT_EQ(data::IndexEntryCount(data::DriversIndex), 4);

        // Both imports into Room 12.
        for (const auto& [line, file] : {std::pair{0, examFirst}, std::pair{1, studentFirst}}) {
            ChooseLine("Select File", drivers, line);
            ChooseLine("Select Class", {"Room 12"}, 0);
            Dialogs.Answer(fw::IDNO).AnswerFile(file).AnswerOk();
            ClickImportExport(main, 0);
            EXPECT_EQ(Dialogs.Last().Text, "Done Importing");
        }

        // The export with the third assignment chosen when the driver asks.
        ChooseLine("Select File", drivers, 2);
        ChooseLine("Select Class", {"Room 12"}, 0);
        Dialogs.AnswerFile(chosen).AnswerOk();
        ChooseLine("Select Test", {"Quiz 1", "Quiz 2", "Midterm", "Quiz 9"}, 2);
        ClickImportExport(main, 1);
        EXPECT_EQ(Dialogs.Last().Text, "Done Exporting");

        // The export of every assignment.
        ChooseLine("Select File", drivers, 3);
        ChooseLine("Select Class", {"Room 12"}, 0);
        Dialogs.AnswerFile(exams).AnswerOk();
        ClickImportExport(main, 1);
        EXPECT_EQ(Dialogs.Last().Text, "Done Exporting");

        // The class as the gradebook shows it: Dee's row and the Quiz 9 column.
        ClickTab(main, shell::kPageGradebook);
        main.ChooseItem("SelectGBookLB", 0);
        main.Click("BitBtn8");
        Advance(0);
        ASSERT_TRUE(gradebook::StudentEditor->Visible());
        Screenshot(*gradebook::StudentEditor, "gradebook-after-imports");
        Drive(*gradebook::StudentEditor).Click("OkButton");
        Advance(0);
        CloseMainWindow();
    });
    const std::string classFile = Folder.File("GBOOKS/ROOM12.CSF");
    // No name changed; Dee and Quiz 9 added; every score against its own student and assignment.
    EXPECT_EQ(IniValues(classFile, {"ClassHeaderFields/NUMST", "STUD1/NF1", "STUD2/NF1", "STUD3/NF1", "STUD4/NF1",
                                    "ClassH/NE", "ClassH/NE1", "ClassH/NE2", "ClassH/NE3", "ClassH/NE4"}),
              "4,Ann Lee,Doe, \"Jo\",Cy,Dee, Eve,4,Quiz 1,Quiz 2,Midterm,Quiz 9");
    EXPECT_EQ(IniValues(classFile, {"STUD1/ES1", "STUD1/ES2", "STUD1/ES3", "STUD1/ES4", "STUD2/ES1", "STUD2/ES2",
                                    "STUD2/ES3", "STUD3/ES1", "STUD3/ES3", "STUD4/ES3", "STUD4/ES4"}),
              "15,16,41,8,10,13,42,19,38,44,7");
    EXPECT_EQ(ReadCsv(chosen), "Ann Lee|41\nDoe, \"Jo\"|42\nCy|38\nDee, Eve|44\n");
    EXPECT_EQ(ReadCsv(exams), "Quiz 1|20\nQuiz 2|20\nMidterm|50\nQuiz 9|100\n");
}

// A class list a spreadsheet saved as "CSV UTF-8" (Python writes it as such a program does:
// the byte-order mark, then UTF-8) comes in through a record loop of the name, a comma, the ID
// number and CR/LF with its names as typed; the gradebook shows them, and the program's own
// export writes them in its code page. A list whose third line holds a Greek name is refused
// whole: the teacher is told which line, and no class is written or registered.
TEST_F(DriversRoad, AClassListSavedAsUtf8ComesInWithItsNamesAsTyped) {
    SKIP_WITHOUT_PROGRAMS("python3");
    Seed("drivers");
    const std::string list = Folder.File("spreadsheet.csv");
    const std::string greek = Folder.File("greek.csv");
    const std::string out = Folder.File("room14.csv");
    auto writeUtf8Csv = [](const std::string& file, const std::string& rows) {
        int status = -1;
        testsupport::CommandOutput("python3 -c \"import csv,sys; csv.writer(open(sys.argv[1], 'w', newline='', "
                                   "encoding='utf-8-sig')).writerows(" + rows + ")\" '" + file + "'",
                                   &status);
        ASSERT_EQ(status, 0) << rows;
    };
    writeUtf8Csv(list, "[['Zo\\u00eb M\\u00fcller', '21'], ['\\u00c9mile \\u201cEm\\u201d', '22'], ['Ann', '23']]");
    writeUtf8Csv(greek, "[['Ann', '31'], ['Zo\\u00eb', '32'], ['\\u0391nna', '33']]");
    ASSERT_EQ(testsupport::ReadFile(list).substr(0, 3), "\xEF\xBB\xBF");
    Run([&] {
        CancelAccountForm();
        FinishStartup();
        testsupport::FormDriver main = Drive(*TheMainForm);
        // Misc: 2 Loop, 3 End Loop, 4 Next Student; Student Fields: 0 Name, 2 ID Number;
        // separators: 0 ",", 1 CR/LF.
        DefineDriver(main, "Spreadsheet", {{1, 2, -1}, {0, 0, 0, false}, {0, 2, 1, false}, {1, 4, -1}, {1, 3, -1}});

        ChooseLine("Select File", {"Spreadsheet"}, 0);
        Dialogs.Answer(fw::IDYES).AnswerText("Room 14").AnswerFile(list).AnswerOk();
        ClickImportExport(main, 0);
        EXPECT_EQ(Dialogs.Last().Text, "Done Importing");

        ChooseLine("Select File", {"Spreadsheet"}, 0);
        Dialogs.Answer(fw::IDYES).AnswerText("Room 15").AnswerFile(greek).AnswerOk();
        ClickImportExport(main, 0);
        EXPECT_EQ(Dialogs.Last().Text,
                  "Line 3 of " + greek +
                      " holds a letter that the Western European character set (Windows-1252) has no place for. "
                      "Nothing was imported.");
        EXPECT_EQ(data::FindIndexEntryByName(data::GbooksIndex, "Room 15"), -1);

        // The program's own export of the class it imported.
        ChooseLine("Select File", {"Spreadsheet"}, 0);
        ChooseLine("Select Class", {"Room 12", "Room 14"}, 1);
        Dialogs.AnswerFile(out).AnswerOk();
        ClickImportExport(main, 1);
        EXPECT_EQ(Dialogs.Last().Text, "Done Exporting");

        // The class as the gradebook shows it.
        ClickTab(main, shell::kPageGradebook);
        auto& classes = main.Find<fw::TListBox>("SelectGBookLB");
        int room14 = -1;
        for (int i = 0; i < classes.Items().Count(); ++i)
            if (classes.Items()[i] == "Room 14") room14 = i;
        ASSERT_GE(room14, 0);
        main.ChooseItem("SelectGBookLB", room14);
        main.Click("BitBtn8");
        Advance(0);
        ASSERT_TRUE(gradebook::StudentEditor->Visible());
        Screenshot(*gradebook::StudentEditor, "gradebook-utf8-class-list");
        Drive(*gradebook::StudentEditor).Click("OkButton");
        Advance(0);
        CloseMainWindow();
    });
    // Python reads the class file in cp1252 and gives its values in UTF-8.
    EXPECT_EQ(IniValues(Folder.File("GBOOKS/ROOM14.CSF"),
                        {"ClassHeaderFields/NUMST", "STUD1/NF1", "STUD1/NF3", "STUD2/NF1", "STUD3/NF1"}),
              "3,Zo\xC3\xAB M\xC3\xBCller,21,\xC3\x89mile \xE2\x80\x9C" "Em\xE2\x80\x9D,Ann");
    const std::string stored = testsupport::ReadFile(Folder.File("GBOOKS/ROOM14.CSF"));
    EXPECT_NE(stored.find("\r\nNF1=Zo\xEB M\xFCller\r\n"), std::string::npos);
    EXPECT_FALSE(fw::FileExists(Folder.File("GBOOKS/ROOM15.CSF")));
    EXPECT_EQ(testsupport::ReadFile(out), "Zo\xEB M\xFCller,21\r\n\xC9mile \x93" "Em\x94,22\r\nAnn,23\r\n");
}

}  // namespace drivers_road_test
