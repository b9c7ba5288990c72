// Files an installer leaves for the next start, end to end: the list of installed documents
// (TINSTALL.TST) and a test it installed, both ending without a line break as other programs
// often write them. The program starts, lists the test under its full name, marks it as not
// posted without emptying its last value, and the teacher opens it in the test editor with no
// word of damage.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_road.h"
#include "data/test_model.h"
#include "exams/edit_test.h"
#include "framework/core/files.h"
#include "framework/widgets/stdctrls.h"
#include "shell/main_window.h"
#include "support/temp_folder.h"

namespace installed_files_road_test {

using approad::AppRoad;
using shell::TheMainForm;

TEST_F(AppRoad, AnInstalledListAndTestWithoutAFinalLineBreakAreReadWhole) {
    Seed("gradebook");
    fw::ForceDirectories(Folder.File("GBOOKS"));
    testsupport::WriteFile(Folder.File("GBOOKS/ALGEBRA.CSF"),
                           testsupport::ReadFile(testsupport::FixturePath("gradebook/algebra.csf")));
    fw::ForceDirectories(Folder.File("TEST"));
    testsupport::WriteFile(Folder.File("TEST/CHEM.TST"),
                           "[Main]\r\nNumberSections=0\r\nTestCategory=Science\r\nTestName=Chemistry");
    testsupport::WriteFile(Folder.File("TINSTALL.TST"),
                           "[Tests]\r\nNT=1\r\n\r\n[TEST1]\r\nFN=C:\\setup\\CHEM.TST\r\nC=Unit 3\r\nN=Geometry");
    Run([&] {
        CancelAccountForm();
        FinishStartup();
        testsupport::FormDriver main = Drive(*TheMainForm);
        ClickTab(main, shell::kPageExams);
        EXPECT_EQ(Items(TheMainForm->SelectExamLB->Items()), std::vector<std::string>{"Geometry"});
        Screenshot(*TheMainForm, "installed-test-listed");
        const size_t told = Dialogs.Count();
        exams::TEditTest* editor = OpenTest(main, 0);
        ASSERT_NE(editor, nullptr);
        Advance(0);
        EXPECT_EQ(data::CurrentTest.TestName, "Chemistry");
        // Nothing said: the test reads sound.
        for (size_t i = told; i < Dialogs.Count(); ++i) ADD_FAILURE() << Dialogs.At(i).Text;
        Screenshot(*editor, "installed-test-opened");
        editor->Close();
        Advance(0);
        CloseMainWindow();
    });
    EXPECT_FALSE(fw::FileExists(Folder.File("TINSTALL.TST")));
    EXPECT_FALSE(fw::FileExists(Folder.File("TINSTALL.TST.DAMAGED")));
    EXPECT_FALSE(fw::FileExists(Folder.File("TEST/CHEM.TST.DAMAGED")));
    EXPECT_EQ(IniValues(Folder.File("TEST/CHEM.TST"), {"Main/TestName", "Main/TestCategory", "Main/PTOI"}),
              "Chemistry,Science,0");
}

}  // namespace installed_files_road_test
