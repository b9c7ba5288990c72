// The import/export drivers end to end: from the main window's "Import/Export" folder the
// teacher defines a comma-separated driver in the driver editor, exports a class with it into
// a file Python's csv module reads, then imports a CSV file into a new class, which is created
// and registered only once the import ran (a first try, given up at the file dialog, leaves
// nothing behind).
#include <gtest/gtest.h>

#include "app/app_road.h"
#include "app/road_helpers.h"
#include "controls/lookout_bar.h"
#include "data/program_paths.h"
#include "data/setup_file.h"
#include "framework/core/dialogs.h"
#include "framework/core/files.h"
#include "framework/widgets/stdctrls.h"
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
    // The shared chooser: the teacher clicks a line.
    void ChooseLine(const std::string& caption, const std::vector<std::string>& lines, int line) {
        Modals.Then([=](testsupport::FormDriver& f) {
            EXPECT_EQ(f.Form().ClassName(), "TSelectReport");
            EXPECT_EQ(f.Form().Caption(), caption);
            EXPECT_EQ(Items(f.Find<fw::TListBox>("TestLB").Items()), lines);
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

        // The driver: a record loop of the quoted name and ID number, comma and line end.
        Modals.Then([&](testsupport::FormDriver& d) {
            EXPECT_EQ(d.Form().ClassName(), "TDriverSetup");
            EXPECT_EQ(d.Form().Caption(), "Import/Export Class Data Driver Setup");
            approad::AddDriverItem(d, 1, 2);     // Misc: Loop
            approad::AddDriverItem(d, 0, 0, 0);  // Student Fields: Name, ","
            approad::AddDriverItem(d, 0, 2, 1);  // Student Fields: ID Number, "CR/LF"
            approad::AddDriverItem(d, 1, 4);     // Misc: Next Student
            approad::AddDriverItem(d, 1, 3);     // Misc: End Loop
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
        int status = -1;
        const std::string rows = testsupport::CommandOutput(
            "python3 -c \"import csv,sys; [print('|'.join(r)) for r in csv.reader(open(sys.argv[1], newline=''))]\" '" +
                out + "'",
            &status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(rows, "Ann Lee|17\nDoe, \"Jo\"|18\nCy|19\n");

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
}  // namespace drivers_road_test
