// A save that fails because the disk is full says so, in the words of each document's own
// failure message followed by the reason: the class in the gradebook, a test and a planner.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "data/class_file.h"
#include "data/class_object.h"
#include "data/grade_scales.h"
#include "data/program_paths.h"
#include "data/setup_file.h"
#include "data/test_file.h"
#include "data/test_model.h"
#include "file_faults.h"
#include "framework/core/exception.h"
#include "framework/core/files.h"
#include "gradebook/class_session.h"
#include "lessons/planner_data.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace save_failure_messages_test {

using testsupport::TempProgramFolder;

namespace {

constexpr const char* kNoSpace = "There is no space left on the disk.";

struct Home {
    TempProgramFolder folder;
    Home() {
        data::GlobalScales = data::ScaleSetType{};
        data::SetBuiltInGradeScales(data::GlobalScales);
        data::OpenSetupFile();
        data::CreateFileIndexes();
        data::LoadGlobalSettings();
    }
    ~Home() {
        saves::Disarm();
        saves::WatchFolder("");
        data::SetupFile.reset();
        data::GlobalSetup = data::globalsetuptype{};
        data::GlobalScales = data::ScaleSetType{};
        data::CurrentClassFile = data::kUnnamedClass;
        data::FreeTest(data::CurrentTest);
        data::FreeTest(data::SavedTestCopy);
        data::CurrentTestFile.clear();
    }
    // Saves with the disk full from the first byte in folder; what the teacher was told (the
    // dialogs' texts and a raised message).
    std::string SaveOnAFullDisk(const std::string& folder, const std::function<void()>& save) {
        testsupport::ScriptedDialogs dialogs;
        dialogs.SetAutoOk(true);
        std::string told;
        saves::WatchFolder(folder);
        saves::Arm(saves::FaultPlan{saves::FaultKind::FailAtByte, 0});
        try {
            save();
        } catch (const fw::Exception& e) {
            told = e.Message;
        }
        saves::Disarm();
        saves::WatchFolder("");
        for (const auto& r : dialogs.Records()) told += (told.empty() ? "" : "|") + r.Text;
        return told;
    }
};

}  // namespace

TEST(SaveFailureMessages, AFullDiskIsNamed) {
    {
        Home home;
        gradebook::TClassSession session;
        session.Load("");
        data::CurrentClassFile = home.folder.File("GBOOKS/ALGEBRA.CSF");
        session.Class()->CLASSNAME = "Algebra";
        EXPECT_EQ(home.SaveOnAFullDisk(home.folder.File("GBOOKS/"), [&] { session.Save(); }),
                  "Could not access file: [" + data::CurrentClassFile + "]  " + kNoSpace);
    }
    {
        Home home;
        data::CurrentTestFile = home.folder.File("TEST/QUIZ.TST");
        data::CurrentTest.TestName = "Quiz";
        EXPECT_EQ(home.SaveOnAFullDisk(home.folder.File("TEST/"), [] { data::SaveTestFile(); }),
                  "Could not save the test to " + data::CurrentTestFile + ": " + kNoSpace);
    }
    {
        Home home;
        lessons::TPlannerData planner;
        planner.NewPlanner();
        planner.LessonName = "Spring";
        EXPECT_EQ(home.SaveOnAFullDisk(home.folder.File("LESSONS/"), [&] { planner.SavePlanner(); }),
                  "Could not save the lesson planner to " + home.folder.File("LESSONS/SPRING.LSN") + ".  " + kNoSpace);
    }
    {
        // The description forms are written first, into the program folder (FDATA.TST, there
        // since an earlier save): a full disk there leaves the planner unsaved too, and says so.
        Home home;
        testsupport::WriteFile(home.folder.File("FDATA.TST"), "[Forms]\r\nNumF=1\r\n");
        lessons::TPlannerData planner;
        planner.NewPlanner();
        planner.LessonName = "Spring";
        EXPECT_EQ(home.SaveOnAFullDisk(home.folder.Path(), [&] { planner.SavePlanner(); }),
                  "The lesson planner was not saved, because its description forms could not be written to " +
                      home.folder.File("FDATA.TST") + ".  " + kNoSpace);
        EXPECT_FALSE(fw::FileExists(home.folder.File("LESSONS/SPRING.LSN")));
    }
}

}  // namespace save_failure_messages_test
