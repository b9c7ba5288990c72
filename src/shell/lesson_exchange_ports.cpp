// The planner's internet commands. The post asks for the classes through the shared class
// selection in its one-class mode, its label set for the call and put back afterwards.
#include "shell/lesson_exchange_ports.h"

#include "lessons/lesson_exchange.h"
#include "lessons/lessons_ports.h"
#include "shell/program_main.h"
#include "shell/select_classes.h"

namespace shell {

namespace {

// The chosen item (0 all classes, k the k-th class), or -1 when nothing was chosen.
int ChoosePlannerClass() {
    if (!SelectClasses) return -1;
    TSelectClasses& dialog = *SelectClasses;
    const std::string previous = dialog.Label1->Caption();
    dialog.Label1->SetCaption("Select Classes to have access to Lesson Plan or All");
    dialog.FillClassList();
    dialog.UseSingleChoice();
    int choice = -1;
    if (dialog.ShowModal() == fw::mrOk && dialog.HasSelection()) choice = dialog.RList->ItemIndex();
    dialog.Label1->SetCaption(previous);
    dialog.UseMultipleChoice();
    return choice;
}

}  // namespace

void BindLessonExchangePorts() {
    lessons::TLessonPorts& ports = lessons::LessonPorts();
    ports.ImportLesson = [] { lessons::ImportLessonFromPartnerSite(); };
    ports.PublishLesson = [] { lessons::PublishLessonToPartnerSite(); };
    ports.PostPlanner = [] { lessons::PostPlannerToServer(ChoosePlannerClass()); };
}

}  // namespace shell
