// The driver editor and the choice before a run: the driver file it writes, its refusals,
// the field setup controls, the DRIVERS entries, which drivers a run lists, and a new class
// that an import fills (registered only once the import succeeded).
#include <gtest/gtest.h>

#include "data/class_fixture.h"
#include "data/ini_store.h"
#include "data/ports.h"
#include "data/program_paths.h"
#include "framework/core/dialogs.h"
#include "framework/core/files.h"
#include "framework/widgets/extctrls.h"
#include "framework/widgets/stdctrls.h"
#include "reports/driver_file.h"
#include "reports/driver_setup.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"
#include "support/ui/form_driver.h"

namespace driver_setup_test {

namespace {

using namespace reports;
using testsupport::FormDriver;

// The shared chooser, answered by script: records what it listed.
struct FakeChooser : data::ISelectReportDialog {
    FakeChooser() { data::SetSelectReportDialog(this); }
    ~FakeChooser() override { data::SetSelectReportDialog(nullptr); }
    struct Answer {
        int Result, Line;
    };
    std::vector<Answer> Answers;
    std::vector<std::vector<std::string>> Listed;
    std::vector<std::string> Captions;
    int ShowModal(const std::string& caption, const std::vector<std::string>& names, bool,
                  int& selectedLine) override {
        Captions.push_back(caption);
        Listed.push_back(names);
        if (Answers.empty()) return fw::mrCancel;
        const Answer a = Answers.front();
        Answers.erase(Answers.begin());
        selectedLine = a.Line;
        return a.Result;
    }
};

struct DriverEditor : ::testing::Test {
    datatest::ClassFixture fx;
    TDriverSetup form{nullptr};
    FakeChooser chooser;
    testsupport::ScriptedDialogs dialogs;
    testsupport::ModalScript modals;

    void SetUp() override {
        data::CurrentDriverFile = data::kUnnamedDriver;
        auto cls = data::NewClassObject();
        data::InitNewClass(*cls);
        form.SetClassObject(std::move(cls));
    }
    // A driver registered under name and type, written with the given items.
    void Register(const std::string& name, const std::string& type, std::vector<FieldR> items = {}) {
        const std::string file = fx.home.File("DRIVERS/" + name + ".IO");
        fw::ForceDirectories(fx.home.File("DRIVERS"));
        auto store = data::TMemIniFile2::Create(file);
        TDriverFile d;
        d.DN = name;
        d.FTYPE = type;
        d.Fields = {DefaultDriverItem()};
        d.Fields.insert(d.Fields.end(), items.begin(), items.end());
        WriteDriverFile(*store, d);
        data::TMemIniFile2::SaveAndFree(store);
        data::AddIndexEntry(data::DriversIndex, file, name, type);
    }
    std::vector<std::string> DriverNames() const {
        std::vector<std::string> names;
        for (int i = 1; i <= data::IndexEntryCount(data::DriversIndex); ++i) {
            std::string file, comment, name;
            data::GetIndexEntry(data::DriversIndex, i, file, comment, name);
            names.push_back(name + "|" + comment);
        }
        return names;
    }
    // The teacher adds line of the category in the editor.
    static void Add(FormDriver& d, int category, int line) {
        d.ChooseItem("DataCategories", category);
        d.ChooseItem("DataLB", line);
        d.Click("AddDataType");
    }
};

TEST(DriverFileRules, ChoicesAsShownAndAsStored) {
    struct Case {
        std::string shown, stored;
    } separators[] = {{"CR/LF", "#13#10"}, {"CR", "#13"}, {"LF", "#10"}, {"Tab", "#9"}, {",", ","}, {";", ";"}};
    for (const Case& c : separators) {
        EXPECT_EQ(StoreSeparatorChoice(c.shown + "  "), c.stored) << c.shown;
        EXPECT_EQ(ShowSeparatorChoice(c.stored), c.shown) << c.shown;
    }
    EXPECT_EQ(StoreFillChoice("Space"), " ");
    EXPECT_EQ(StoreFillChoice("Null"), "#0");
    EXPECT_EQ(ShowSeparatorChoice("#0"), "Null");
    EXPECT_EQ(ShowSeparatorChoice("#32"), "Space");
    struct Listing {
        std::string type;
        bool onExport, onImport;
    } listings[] = {{"IMPORT", false, true}, {"EXPORT", true, false}, {"IMPORTEXPORT", true, true}, {"", true, true},
                    {"OTHER", false, false}};
    for (const Listing& l : listings) {
        EXPECT_EQ(DriverListedFor(l.type, true), l.onExport) << l.type;
        EXPECT_EQ(DriverListedFor(l.type, false), l.onImport) << l.type;
    }
}

TEST(DriverFileRules, CategoriesOfferTheClassFieldsWithTheirTags) {
    datatest::ClassFixture fx;
    data::gradebooktype& c = *fx.cls;
    const auto students = DriverCategoryItems(0, &c);
    EXPECT_EQ(students.front(), "Name");
    EXPECT_EQ(students.back(), "All Scores");
    EXPECT_EQ(DriverItemTag(0, static_cast<int>(students.size()) - 1, &c), "<STUDF:All Scores>");
    EXPECT_EQ(DriverCategoryItems(1, &c).size(), 7u);
    EXPECT_EQ(DriverItemTag(1, 2, &c), "");
    EXPECT_EQ(DriverItemTag(2, 0, &c), "<STUDTF:" + DriverCategoryItems(2, &c)[0] + ">");
    const auto tests = DriverCategoryItems(3, &c);
    const int headers = static_cast<int>(c.HeaderFieldNames.size());
    EXPECT_EQ(DriverItemTag(3, 0, &c), "<EXAMF:Name>");
    EXPECT_EQ(DriverItemTag(3, headers, &c), "<EXAMF:" + c.HeaderFieldNames.back() + ">");
    EXPECT_EQ(DriverItemTag(3, headers + 1, &c), "<EXAMSF:" + tests[static_cast<size_t>(headers) + 1] + ">");
    EXPECT_EQ(DriverItemLine("Misc:Loop"), "Loop");
    EXPECT_EQ(DriverItemCategory("Current Stud/Current Test:Raw Score"), "Current Stud/Current Test");
    EXPECT_EQ(DriverItemLine("Default Setting"), "Default Setting");
}

TEST_F(DriverEditor, NewDriverWithOneItemIsWrittenAndRegistered) {
    modals.Then([&](FormDriver& d) {
        EXPECT_EQ(d.Form().Caption(), "Import/Export Class Data Driver Setup");
        EXPECT_EQ(form.FileLB->Items().Count(), 1);
        EXPECT_EQ(form.FileLB->Items()[0], "Default Setting");
        EXPECT_EQ(form.DriverType->ItemIndex(), 2);
        EXPECT_TRUE(form.AddNewStudField->Visible());
        Add(d, 0, 0);
        EXPECT_EQ(form.FileLB->Items()[1], "Name");
        EXPECT_EQ(form.Label8->Caption(), "Student Fields");
        d.Click("FollowField");
        d.ChooseItem("FollowFieldLB", 4);  // "Tab"
        d.Focus("NameOfDriver");
        d.TypeKeys("Class list");
        d.Click("OkButton");
    });
    EXPECT_EQ(form.EditDrivers(), fw::mrOk);
    EXPECT_EQ(DriverNames(), std::vector<std::string>{"Class list|IMPORTEXPORT"});
    const std::string text = testsupport::ReadFile(data::CurrentDriverFile);
    EXPECT_EQ(fw::ExtractFileName(data::CurrentDriverFile), "CLASSLIST.IO");
    EXPECT_NE(text.find("NF=2\r\n"), std::string::npos);
    EXPECT_NE(text.find("[Driver1]\r\nFN=Default Setting\r\n"), std::string::npos);
    EXPECT_NE(text.find("[Driver2]\r\nFN=Student Fields:Name\r\nKEY=<STUDF:Name>\r\n"), std::string::npos);
    EXPECT_NE(text.find("UFF=1\r\nFF=#9\r\n"), std::string::npos);
    EXPECT_EQ(text.find("[Driver3]"), std::string::npos);

    // Edited again it shows "Tab" and keeps its one entry.
    chooser.Answers = {{fw::mrOk, 0}};
    modals.Then([&](FormDriver& d) {
        EXPECT_EQ(form.NameOfDriver->Text(), "Class list");
        d.ChooseItem("FileLB", 1);
        EXPECT_EQ(form.FollowFieldLB->Text(), "Tab");
        d.Click(*form.DriverType->Buttons(1));
        d.Click("OkButton");
    });
    EXPECT_EQ(form.EditDrivers(), fw::mrOk);
    EXPECT_EQ(DriverNames(), std::vector<std::string>{"Class list|EXPORT"});

    // A second new driver: its own entry and file; the first one's name is refused.
    chooser.Answers = {{fw::mrYes, -1}};
    dialogs.AnswerOk();
    modals.Then([&](FormDriver& d) {
        d.Focus("NameOfDriver");
        d.TypeKeys("Class list");
        d.Click("OkButton");
        EXPECT_EQ(dialogs.Last().Text,
                  "The driver name you selected is already in use.  Please change the driver name.");
        d.Focus("NameOfDriver");
        d.PressKey(fw::VK_END);
        d.TypeKeys(" 2");
        d.Click("OkButton");
    });
    EXPECT_EQ(form.EditDrivers(), fw::mrOk);
    EXPECT_EQ(DriverNames(), (std::vector<std::string>{"Class list|EXPORT", "Class list 2|IMPORTEXPORT"}));
    EXPECT_TRUE(fw::FileExists(fx.home.File("DRIVERS/CLASSLIST.IO")));
    EXPECT_TRUE(fw::FileExists(fx.home.File("DRIVERS/CLASSLIST2.IO")));
}

TEST_F(DriverEditor, RefusalsStayInTheEditorAndCancelReturnsCancel) {
    for (int i = 0; i < 5; ++i) dialogs.AnswerOk();
    dialogs.Answer(fw::IDNO);
    modals.Then([&](FormDriver& d) {
        d.ChooseItem("FileLB", 0);
        d.Click("RemoveDataType");
        EXPECT_EQ(dialogs.Last().Text, "Sorry, you may not remove the default settings field");
        Add(d, 1, 2);  // Loop
        Add(d, 1, 4);  // Next Student
        EXPECT_FALSE(form.FieldSetup->Visible());
        EXPECT_FALSE(form.Options->Visible());
        d.Click("MoveFieldLBDown");
        EXPECT_EQ(dialogs.Last().Text, "Sorry, cannot move below.");
        d.ChooseItem("FileLB", 1);
        d.Click("MoveFieldLBUp");
        EXPECT_EQ(dialogs.Last().Text, "Sorry, cannot move above default settings.");
        d.Click("MoveFieldLBDown");
        EXPECT_EQ(form.FileLB->Items()[1], "Next Student");
        EXPECT_EQ(form.Fields[2].FN, "Misc:Loop");
        d.Click("OkButton");
        EXPECT_EQ(dialogs.Last().Text, "Please give the driver a name.");
        form.FileLB->SetItemIndex(-1);
        d.Click("RemoveDataType");
        EXPECT_EQ(dialogs.Last().Text, "No file structure item selected.");
        // Closed by the window's frame: the question, and No keeps it open.
        EXPECT_FALSE(form.CloseQuery());
        EXPECT_EQ(dialogs.Last().Text, "Are you sure you want to abort any changes made to this file?");
        d.Click("CancelButton");
    });
    EXPECT_EQ(form.EditDrivers(), fw::mrCancel);
    EXPECT_EQ(data::IndexEntryCount(data::DriversIndex), 0);
    // A driver choice cancelled shows no editor.
    Register("Grades", "IMPORT");
    EXPECT_EQ(form.EditDrivers(), fw::mrCancel);
}

TEST_F(DriverEditor, FieldSetupControlsFollowTheTicks) {
    modals.Then([&](FormDriver& d) {
        Add(d, 0, 0);
        d.Click("MaxSize");
        EXPECT_TRUE(form.MaxSizeLB->Enabled());
        d.Click("FixedField");
        EXPECT_FALSE(form.MaxSize->Visible());
        EXPECT_EQ(form.MaxSizeLB->Top(), form.FixedField->Top());
        EXPECT_FALSE(form.EncloseCharLB->Enabled());
        d.Click("EncloseChar");
        EXPECT_TRUE(form.EncloseCharLB->Enabled());
        Add(d, 1, 0);  // Skip Line: only the options show
        EXPECT_FALSE(form.FieldSetup->Visible());
        EXPECT_TRUE(form.Options->Visible());
        d.Click("CancelButton");
    });
    form.EditDrivers();
    ASSERT_EQ(form.Fields.size(), 3u);
    EXPECT_TRUE(form.Fields[1].FFF);
    EXPECT_FALSE(form.Fields[1].UMS);  // fixed turns the maximum size off
    EXPECT_TRUE(form.Fields[1].UEC);
    EXPECT_EQ(form.Fields[2].FN, "Misc:Skip Line");
}

// The default item shown when the editor opens, and again after a removal, takes the
// teacher's changes at once: an item added next copies them, and the file keeps them.
TEST_F(DriverEditor, ChangesToTheShownDefaultItemCountBeforeAnyClick) {
    modals.Then([&](FormDriver& d) {
        ASSERT_EQ(form.FileLB->ItemIndex(), 0);
        d.Click("FollowField");
        d.ChooseItem("FollowFieldLB", 0);  // ","
        Add(d, 0, 0);                      // Name, a copy of the default item
        EXPECT_EQ(form.Fields[0].FF, ",");
        EXPECT_EQ(form.Fields[1].FF, ",");
        EXPECT_TRUE(form.Fields[1].UFF);
        Add(d, 0, 2);  // ID Number
        d.Click("RemoveDataType");
        ASSERT_EQ(form.FileLB->ItemIndex(), 0);
        d.Click("EncloseChar");
        d.ChooseItem("EncloseCharLB", 0);
        d.Focus("NameOfDriver");
        d.TypeKeys("Commas");
        d.Click("OkButton");
    });
    ASSERT_EQ(form.EditDrivers(), fw::mrOk);
    const std::string text = testsupport::ReadFile(data::CurrentDriverFile);
    EXPECT_NE(text.find("[Driver1]\r\nFN=Default Setting\r\nKEY=\r\nFFF=0\r\nUMS=0\r\nMS=0\r\nJ=0\r\nUEC=1\r\nEC=\"\r\n"
                        "UFF=1\r\nFF=,\r\n"),
              std::string::npos)
        << text;
}

// The note is written escaped on one line, read through the memo's buffer (48,999 characters
// at most), and shown again when the driver is edited.
TEST_F(DriverEditor, TheNoteIsEscapedCutToTheMemoBufferAndShownAgain) {
    struct Case {
        std::string typed, written;
    } cases[] = {
        {"Pick the class first.\r\nThen the file.", "Pick the class first.~!~@!a1~Then the file."},
        {std::string(50000, 'n'), std::string(48999, 'n')},
    };
    for (const Case& k : cases) {
        if (data::IndexEntryCount(data::DriversIndex) > 0) chooser.Answers = {{6, -1}};  // "New File. . ."
        const std::string name = "Noted " + std::to_string(k.typed.size());
        modals.Then([&](FormDriver& d) {
            d.Click("TellUser");
            form.TellUserMemo->SetText(k.typed);
            d.Focus("NameOfDriver");
            d.TypeKeys(name);
            d.Click("OkButton");
        });
        ASSERT_EQ(form.EditDrivers(), fw::mrOk);
        const std::string text = testsupport::ReadFile(data::CurrentDriverFile);
        EXPECT_NE(text.find("TUSER=1\r\nTUSERM=" + k.written + "\r\nFTYPE="), std::string::npos) << name;
    }
    chooser.Answers = {{fw::mrOk, 0}};
    modals.Then([&](FormDriver& d) {
        EXPECT_TRUE(form.TellUser->Checked());
        EXPECT_EQ(form.TellUserMemo->Text(), cases[0].typed);
        d.Click("CancelButton");
    });
    form.EditDrivers();
}

TEST_F(DriverEditor, LoadingAddsTheStudentFieldsTheClassLacks) {
    FieldR f;
    f.FN = "Student Fields:Locker";
    f.KEY = "<STUDF:Locker>";
    Register("Lockers", "", {f});
    data::CurrentDriverFile = fx.home.File("DRIVERS/Lockers.IO");
    form.LoadDriver();
    EXPECT_EQ(form.DriverName, "Lockers");
    ASSERT_EQ(form.Fields.size(), 2u);
    EXPECT_EQ(form.FileLB->Items()[1], "Locker");
    EXPECT_GE(data::StudentFieldIndex(*form.ClassObject(), "Locker"), 1);
}

TEST_F(DriverEditor, RunsListDriversOfTheirType) {
    // None at all: the offer to make one, and No runs nothing.
    dialogs.Answer(fw::IDNO);
    std::string none;
    EXPECT_FALSE(form.ChooseDriverAndClass(true, none));
    EXPECT_EQ(dialogs.Last().Text,
              "Sorry, There are currently no import/export drivers. Would you like to create one?");
    EXPECT_TRUE(chooser.Listed.empty());
    Register("In", "IMPORT");
    Register("Out", "EXPORT");
    Register("Both", "IMPORTEXPORT");
    Register("Old", "");
    std::string classFile;
    EXPECT_FALSE(form.ChooseDriverAndClass(true, classFile));
    EXPECT_FALSE(form.ChooseDriverAndClass(false, classFile));
    ASSERT_EQ(chooser.Listed.size(), 2u);
    EXPECT_EQ(chooser.Listed[0], (std::vector<std::string>{"Out", "Both", "Old"}));
    EXPECT_EQ(chooser.Listed[1], (std::vector<std::string>{"In", "Both", "Old"}));
}

TEST_F(DriverEditor, NewClassIsRegisteredOnlyAfterTheImportSucceeded) {
    FieldR loop, name, next, end;
    loop.FN = "Misc:Loop";
    name.FN = "Student Fields:Name";
    name.KEY = "<STUDF:Name>";
    next.FN = "Misc:Next Student";
    end.FN = "Misc:End Loop";
    Register("Roster", "IMPORT", {loop, name, next, end});
    data::AddIndexEntry(data::GbooksIndex, fx.home.File("GBOOKS/TAKEN.CSF"), "Taken", "");
    const std::string source = fx.home.File("roster.txt");
    testsupport::WriteFile(source, "Ann\r\nBob\r\n");

    // A failed run (the file is not there) leaves neither a file nor an entry.
    chooser.Answers = {{fw::mrOk, 0}};
    dialogs.Answer(fw::IDYES).AnswerText("Room 9").AnswerFile(fx.home.File("missing.txt")).AnswerOk();
    std::string classFile;
    ASSERT_TRUE(form.ChooseDriverAndClass(false, classFile));
    EXPECT_FALSE(form.RunImport());
    EXPECT_EQ(dialogs.Last().Text, fx.home.File("missing.txt") + " not found.");
    EXPECT_FALSE(fw::FileExists(classFile));
    EXPECT_EQ(data::IndexEntryCount(data::GbooksIndex), 1);

    // A name in use is asked again; the class comes into being with the import.
    chooser.Answers = {{fw::mrOk, 0}};
    dialogs.Answer(fw::IDYES).AnswerText("Taken").AnswerOk().AnswerText("Room 9").AnswerFile(source).AnswerOk();
    ASSERT_TRUE(form.ChooseDriverAndClass(false, classFile));
    EXPECT_EQ(dialogs.At(dialogs.Count() - 2).Text,
              "The class name you selected is already in use.  Please type a new class name.");
    EXPECT_EQ(fw::ExtractFileName(classFile), "ROOM9.CSF");
    ASSERT_TRUE(form.RunImport());
    EXPECT_EQ(dialogs.Last().Text, "Done Importing");
    EXPECT_FALSE(fw::FileExists(classFile));
    ASSERT_TRUE(form.SaveImportedClass(classFile));
    ASSERT_TRUE(fw::FileExists(classFile));
    EXPECT_EQ(data::FindIndexEntryByName(data::GbooksIndex, "Room 9"), 2);
    const std::string text = testsupport::ReadFile(classFile);
    EXPECT_NE(text.find("CLASSNAME=Room 9\r\n"), std::string::npos);
    EXPECT_NE(text.find("NUMST=2\r\n"), std::string::npos);
    EXPECT_LT(text.find("[STUD1]"), text.find("NF1=Ann\r\n"));
    EXPECT_LT(text.find("[STUD2]"), text.find("NF1=Bob\r\n"));
    EXPECT_EQ(text.find("[STUD3]"), std::string::npos);
}


// A class list another program wrote: read as UTF-8 when it is, byte for byte when it is in the
// program's code page, and refused whole, with its line named, when a name holds a letter the
// code page has no place for.
TEST_F(DriverEditor, AClassListInUtf8ComesInAsTheProgramsLetters) {
    FieldR loop, name, id, next, end;
    loop.FN = "Misc:Loop";
    name.FN = "Student Fields:Name";
    name.KEY = "<STUDF:Name>";
    name.UFF = true;
    name.FF = ",";
    id.FN = "Student Fields:ID Number";
    id.KEY = "<STUDF:ID Number>";
    id.UFF = true;
    id.FF = "#13#10";
    next.FN = "Misc:Next Student";
    end.FN = "Misc:End Loop";
    Register("Roster", "IMPORT", {loop, name, id, next, end});
    struct Case {
        const char* what;
        std::string file;
        std::vector<std::string> names;  // stored, in cp1252; none when refused
        std::string refusal;             // what the teacher is told after "Line n of <file>"
    };
    const std::string lacks =
        " holds a letter that the Western European character set (Windows-1252) has no place for. Nothing was "
        "imported.";
    const Case cases[] = {
        {"a spreadsheet's CSV UTF-8", "\xEF\xBB\xBFZo\xC3\xAB M\xC3\xBCller,1\r\nAnn,2\r\n", {"Zo\xEB M\xFCller", "Ann"}, ""},
        {"UTF-8 without its mark", "Ann,1\r\n\xC3\x89mile \xE2\x80\x9C" "Em\xE2\x80\x9D,2\r\n",
         {"Ann", "\xC9mile \x93" "Em\x94"}, ""},
        {"the program's own code page", "Zo\xEB M\xFCller,1\r\n\xC9mile,2\r\n", {"Zo\xEB M\xFCller", "\xC9mile"}, ""},
        {"a Greek name on line 3", "\xEF\xBB\xBFZo\xC3\xAB,1\r\nAnn,2\r\n\xCE\x91nna,3\r\n", {}, "Line 3 of "},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string source = fx.home.File("list" + std::to_string(++n) + ".csv");
        testsupport::WriteFile(source, c.file);
        chooser.Answers = {{fw::mrOk, 0}};
        dialogs.Answer(fw::IDYES).AnswerText("Room " + std::to_string(n)).AnswerFile(source).AnswerOk();
        std::string classFile;
        ASSERT_TRUE(form.ChooseDriverAndClass(false, classFile));
        const bool done = form.RunImport();
        std::vector<std::string> names;
        for (const auto& st : form.ClassObject()->Students) names.push_back(st->FieldValues.at(0));
        if (c.refusal.empty()) {
            EXPECT_TRUE(done);
            EXPECT_EQ(dialogs.Last().Text, "Done Importing");
            EXPECT_EQ(names, c.names);
        } else {
            EXPECT_FALSE(done);
            EXPECT_EQ(dialogs.Last().Text, c.refusal + source + lacks);
            EXPECT_EQ(names, std::vector<std::string>{}) << "a refused file adds nobody";
        }
    }
}

}  // namespace
}  // namespace driver_setup_test
