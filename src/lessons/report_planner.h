#pragma once
// The hidden planner window the report renderer reads Lesson Plan objects' planner files
// through: a planner window of its own, never shown, loading quietly and ordering its
// lessons by date as the planner does before printing.
#include <memory>

#include "reports/reports_ports.h"

namespace lessons {

class TLessons;

class TReportPlanner : public reports::IReportPlanner {
public:
    TReportPlanner();
    ~TReportPlanner() override;
    bool LoadPlanner(const std::string& path) override;
    int LessonCount() const override;
    reports::TReportLesson Lesson(int index) const override;
    std::string LessonTimeText(int index) const override;

private:
    std::unique_ptr<TLessons> window_;
};

}  // namespace lessons
