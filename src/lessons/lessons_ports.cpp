// The planner's services from the windows beside it, and the planner's own service to the
// data layer (the open planner's file, the lesson database at start-up and exit).
#include "lessons/lessons_ports.h"

#include "data/ports.h"
#include "lessons/lesson_database.h"
#include "lessons/lessons_startup.h"
#include "lessons/lessons_window.h"

namespace lessons {

TLessonPorts& LessonPorts() {
    static TLessonPorts ports;
    return ports;
}

namespace {

class TLessonPlannerPort : public data::ILessonPlanner {
public:
    std::string PlannerFile() override { return Lessons ? Lessons->Planner().FilePath : std::string(); }
    bool PlannerOpen() override { return Lessons && Lessons->Visible(); }
    void LoadLessonDatabase() override { lessons::LoadLessonDatabase(); }
    void SaveLessonDatabase() override { lessons::SaveLessonDatabase(); }
};

}  // namespace

void RegisterLessonPlanner() {
    static TLessonPlannerPort port;
    data::SetLessonPlanner(&port);
}

}  // namespace lessons
