// The test editor's "Add this exam to Gradebook" into a class that holds a column of the
// test's name already, end to end: the class keeps its own column where the teacher filed it
// and gains the exam as a column of its own, under the test's category.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_road.h"
#include "app/road_helpers.h"
#include "exams/edit_test.h"
#include "framework/core/files.h"
#include "framework/widgets/menus.h"
#include "shell/main_window.h"
#include "support/temp_folder.h"

namespace exam_into_gradebook_road_test {

using approad::AppRoad;
using shell::TheMainForm;

TEST_F(AppRoad, AddingAnExamBesideAColumnOfItsNameLeavesThatColumnInItsCategory) {
    Seed("gradebook");
    // Algebra with the teacher's own "Algebra Quiz" filed under Essays (a category of the class
    // beside Quiz).
    std::string algebra = testsupport::ReadFile(testsupport::FixturePath("gradebook/algebra.csf"));
    algebra = approad::Replaced(algebra, "NE=3\r\n", "NE=4\r\n");
    algebra = approad::Replaced(algebra, "NE3=Quiz\r\n", "NE3=Quiz\r\nNE4=Algebra Quiz\r\n");
    algebra = approad::Replaced(algebra, "NEFV1_3=Tests\r\n", "NEFV1_3=Tests\r\nNEFV1_4=Essays\r\n");
    algebra = approad::Replaced(algebra, "NEFV4_3=20\r\n", "NEFV4_3=20\r\nNEFV4_4=15\r\n");
    algebra = approad::Replaced(algebra, "CN=2\r\n", "CN=4\r\n");
    algebra = approad::Replaced(algebra, "CND2=0\r\n",
                                "CND2=0\r\nCNN3=Essays\r\nCNW3=0\r\nCGS3=Default GradeScale\r\nCND3=0\r\n"
                                "CNN4=Quiz\r\nCNW4=0\r\nCGS4=Default GradeScale\r\nCND4=0\r\n");
    fw::ForceDirectories(Folder.File("GBOOKS"));
    const std::string classFile = Folder.File("GBOOKS/ALGEBRA.CSF");
    testsupport::WriteFile(classFile, algebra);
    ASSERT_EQ(IniValues(classFile, {"ClassH/NE4", "ClassH/NEFV1_4", "ClassH/CNN3", "ClassH/CNN4"}),
              "Algebra Quiz,Essays,Essays,Quiz");
    // The test "Algebra Quiz" of the category Quiz on the Exams page.
    fw::ForceDirectories(Folder.File("TEST"));
    std::string test = testsupport::ReadFile(testsupport::FixturePath("app/online_exams/TEST/PLANETS.TST"));
    test = approad::Replaced(test, "TestName=Planet Quiz\r\n", "TestName=Algebra Quiz\r\n");
    test = approad::Replaced(test, "TestCategory=Science\r\n", "TestCategory=Quiz\r\n");
    testsupport::WriteFile(Folder.File("TEST/ALGQUIZ.TST"), test);
    testsupport::WriteFile(Folder.File("TSETUP.TST"), testsupport::ReadFile(Folder.File("TSETUP.TST")) +
                                                          "\r\n[TESTs]\r\nNT=1\r\n\r\n[TEST1]\r\nFN=" +
                                                          Folder.File("TEST/ALGQUIZ.TST") +
                                                          "\r\nN=Algebra Quiz\r\nC=\r\n");
    Run([&] {
        CancelAccountForm();
        FinishStartup();
        Dialogs.SetAutoOk(true);
        testsupport::FormDriver main = Drive(*TheMainForm);
        ClickTab(main, shell::kPageExams);
        exams::TEditTest* tests = OpenTest(main, 0);
        ASSERT_NE(tests, nullptr);
        Advance(0);
        const size_t told = Dialogs.Count();
        TickClasses({0});
        tests->AddthisexamtoGradebook1->Click();
        Advance(0);
        ASSERT_GT(Dialogs.Count(), told);
        EXPECT_EQ(Dialogs.Last().Text, "Done adding exam to gradebooks.");
        Screenshot(*tests, "exam-added-beside-its-namesake");
        tests->Close();
        Advance(0);
        CloseMainWindow();
    });
    // Two columns of the name: the teacher's own still under Essays with its points, the exam's
    // under Quiz with the test's.
    EXPECT_EQ(IniValues(classFile, {"ClassH/NE", "ClassH/NE4", "ClassH/NEFV1_4", "ClassH/NEFV4_4", "ClassH/NE5",
                                    "ClassH/NEFV1_5", "ClassH/NEFV4_5"}),
              "5,Algebra Quiz,Essays,15,Algebra Quiz,Quiz,9");
    EXPECT_EQ(IniValues(classFile, {"ClassH/NEFV1_1", "ClassH/NEFV1_2", "ClassH/NEFV1_3"}), "Tests,Homework,Tests");
}

}  // namespace exam_into_gradebook_road_test
