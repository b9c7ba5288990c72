// A teacher's school year through the windows, in one run of the program from an empty
// program folder: the stages of year_road.h in order, then what they left on disk, read back
// by Python's configparser.
#include <gtest/gtest.h>

#include "app/year_road.h"
#include "shell/main_window.h"
#include "support/commands.h"

namespace yearroad {

TEST_F(TeacherYear, EveryRoadOfTheYearInOneRun) {
    SKIP_WITHOUT_PROGRAMS("python3");
    Run([&] {
        FirstStart();
        if (HasFatalFailure()) return;
        ThreeClasses();
        if (HasFatalFailure()) return;
        TheTerms();
        if (HasFatalFailure()) return;
        EXPECT_TRUE(shell::TheMainForm->Visible());
    });
}

}  // namespace yearroad
