#pragma once
// What the lesson planner needs of the windows beside it (the word editor's text service, the
// reports window, the on-line account and the lesson exchange). The shell, which includes
// every window library, fills these at start-up; tests fill fakes. Each service left unset
// does the harmless thing noted beside it.
#include <functional>
#include <string>

namespace richtext {
class TRtCustomRichText;
}

namespace lessons {

// A day or a month of the open planner handed to the reports window for printing through
// the "Lesson Plan" report.
struct TPlannerPrintRequest {
    // Planner name + eleven blanks + "|||" + planner file.
    std::string HandOver;
    std::string ReportFile;
    int ReportEntry = -1;
    int StartDay = 0, StartMonth = 0, StartYear = 0;
    int EndDay = 0, EndMonth = 0, EndYear = 0;
};

struct TLessonPorts {
    // A field editor's text in and out (RTF kept as RTF, plain text in the plain-text font;
    // an editor without visible text gives ""). Unset: the editor's own load and save.
    std::function<void(richtext::TRtCustomRichText& editor, const std::string& text)> SetEditorText;
    std::function<std::string(richtext::TRtCustomRichText& editor)> GetEditorText;
    // The reports window takes the hand-over, opens the report and prints the planner's days.
    // Unset: nothing is printed.
    std::function<void(const TPlannerPrintRequest& request)> PrintLessonPlan;
    // Whether the teacher has an on-line account (asks for one when not). Unset: false.
    std::function<bool()> EnsureRegistered;
    // The open planner posted to the product server. Unset: nothing is sent.
    std::function<void()> PostPlanner;
    // A lesson fetched from the partner site by its number. Unset: nothing.
    std::function<void()> ImportLesson;
    // The lesson in the event editor published on the partner site. Unset: nothing.
    std::function<void()> PublishLesson;
};

TLessonPorts& LessonPorts();

}  // namespace lessons
