// The renderer's hidden planner: lessons with their form's captions as field labels.
#include "lessons/report_planner.h"

#include "lessons/lessons_window.h"

namespace lessons {

TReportPlanner::TReportPlanner() : window_(std::make_unique<TLessons>()) { window_->NewPlanner(); }

TReportPlanner::~TReportPlanner() = default;

bool TReportPlanner::LoadPlanner(const std::string& path) {
    window_->NewPlanner();
    if (!window_->LoadPlanner(path, -1, false, true)) return false;
    window_->Planner().SortEventsByDate();
    return true;
}

int TReportPlanner::LessonCount() const { return static_cast<int>(window_->Planner().Events.size()); }

reports::TReportLesson TReportPlanner::Lesson(int index) const {
    const TPlannerData& planner = window_->Planner();
    const EventData& e = planner.Events.at(static_cast<size_t>(index));
    reports::TReportLesson lesson;
    lesson.Day = e.day;
    lesson.Month = e.month;
    lesson.Year = e.year;
    lesson.Title = e.description;
    // A lesson whose form is gone keeps its texts; they print without labels.
    const FieldData* form = e.formIndex >= 0 && static_cast<size_t>(e.formIndex) < planner.Forms.size()
                                ? &planner.Forms[static_cast<size_t>(e.formIndex)]
                                : nullptr;
    for (size_t j = 0; j < e.fieldTexts.size(); ++j) {
        const std::string label = form && j < form->captions.size() ? form->captions[j] : std::string();
        lesson.Fields.emplace_back(label, e.fieldTexts[j]);
    }
    return lesson;
}

std::string TReportPlanner::LessonTimeText(int index) const {
    int lines = 0;
    return window_->Planner().EventTimeText(index + 1, lines);
}

}  // namespace lessons
