// Planner files (".LSN"), the description forms file FDATA.TST and the lesson database
// LESSONS.DB from outside (backups, shared files, older versions): the same bytes are read as
// the forms file, as a planner and as the lesson database, then the planner is ordered, its
// time texts, day views and posted texts made, which walks everything that was read.
#include <cstdint>
#include <string>

#include "data/setup_file.h"
#include "framework/core/exception.h"
#include "fuzz_support.h"
#include "lessons/calendar_layout.h"
#include "lessons/lesson_database.h"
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
    fuzzsupport::WriteWhole(home + "LESSONS.DB", input);
    try {
        lessons::LessonDatabase() = {};
        lessons::LoadLessonDatabase();
        for (const auto& plan : lessons::LessonDatabase().Plans)
            (void)lessons::FindFormWithCaptions({}, plan.captions);
    } catch (const fw::Exception&) {
    }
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
            for (const auto& e : planner.Events) (void)lessons::DayViewRows(planner, planner.Events, e.day, e.month, e.year);
        }
    } catch (const fw::Exception&) {
    }
    return 0;
}
