// Planner files (".LSN") and the description forms file FDATA.TST from outside (backups,
// shared files, older versions): the same bytes are read as the forms file and as a planner,
// then the planner is ordered, its time texts made and its posted texts written, which walks
// everything that was read.
#include <cstdint>
#include <string>

#include "data/setup_file.h"
#include "framework/core/exception.h"
#include "fuzz_support.h"
#include "lessons/planner_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    static const bool ready = [] {
        fuzzsupport::ProgramHome();
        data::OpenSetupFile();
        data::CreateFileIndexes();
        return true;
    }();
    (void)ready;
    const std::string input(reinterpret_cast<const char*>(bytes), size);
    const std::string home = fuzzsupport::ProgramHome();
    fuzzsupport::WriteWhole(home + "FDATA.TST", input);
    fuzzsupport::WriteWhole(home + "LESSONS/FUZZ.LSN", input);
    try {
        lessons::TPlannerData planner;
        planner.NewPlanner();
        if (planner.LoadPlanner(home + "LESSONS/FUZZ.LSN", -1, false, false)) {
            planner.AppendPlannerFile(home + "LESSONS/FUZZ.LSN");
            int lines = 0;
            for (size_t i = 1; i <= planner.Events.size(); ++i) (void)planner.EventTimeText(static_cast<int>(i), lines);
            (void)planner.SharedLessonsAsText();
            (void)planner.PlannerAsText();
            (void)planner.IsModified();
        }
    } catch (const fw::Exception&) {
    }
    return 0;
}
