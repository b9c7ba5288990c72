// The event editor's lesson database buttons: keep the lesson shown as a plan, and fill the
// editor from a stored plan (finding, or adding, the description form with its captions).
#include <algorithm>

#include "data/common_helpers.h"
#include "framework/core/dialogs.h"
#include "framework/core/exception.h"
#include "lessons/event_editor.h"
#include "lessons/lesson_database.h"
#include "lessons/lessons_import.h"
#include "lessons/lessons_window.h"

namespace lessons {

namespace {

bool TitleTyped(TLessonsObj& editor) {
    std::string title = editor.Descr->Text();
    data::TrimTrailingBlanks(title);
    if (!title.empty()) return true;
    fw::ShowMessage("Please enter a description of your lesson plan first.");
    if (editor.Visible() && editor.Descr->CanFocus()) editor.Descr->SetFocus();
    return false;
}

}  // namespace

void TLessonsObj::UiSpeedButton1Click() {
    if (!TitleTyped(*this)) return;
    AddLessonToDatabase(GetEvent(), PlannerForms());
    // The plan is on disk before the teacher is told it is saved.
    try {
        if (!WriteLessonDatabase()) return;
    } catch (const fw::Exception& e) {
        fw::ShowMessage(e.Message);
        return;
    }
    fw::ShowMessage("Lesson Plan has been saved!");
}

void TLessonsObj::UiSpeedButton2Click() {
    if (LessonDatabase().Plans.empty()) {
        fw::ShowMessage("Sorry, you do not have any lesson plans in your database.");
        return;
    }
    const int picked = PickLessonFromDatabase();
    if (picked < 0 || picked >= static_cast<int>(LessonDatabase().Plans.size())) return;
    if (!data::AskYesNo("Are you sure you want to overwrite the current lesson plan with the one from your database?"))
        return;
    const LessonDBData plan = LessonDatabase().Plans[size_t(picked)];
    Descr->SetText(plan.name);

    int form = FindFormWithCaptions(PlannerForms(), plan.captions);
    if (form < 0 && Lessons) {
        TPlannerData& planner = Lessons->Planner();
        planner.Forms.push_back({"Custom Form", plan.captions});
        planner.SaveForms();
        planner.LoadForms();
        form = FindFormWithCaptions(planner.Forms, plan.captions);
    }
    if (form < 0) return;
    formIndex_ = form;
    FillFormList();
    FieldForm->SetItemIndex(form);
    BuildFieldEditors(false);
    for (size_t j = 0; j < FieldEditors().size() && j < plan.fieldTexts.size(); ++j) SetFieldText(j, plan.fieldTexts[j]);
    ShowTimes(plan.hasTime, plan.hour, plan.minute, plan.hasDuration, plan.duration);
}

}  // namespace lessons
