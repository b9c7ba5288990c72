#pragma once
// What the reports window needs of the windows beside it (main window, gradebook editor,
// lesson planner, class-selection dialog). The shell, which includes every window library,
// fills these at start-up; tests fill fakes. Each service left unset does the harmless thing
// noted beside it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace richtext {
class TRtCustomRichText;
}

namespace reports {

// One lesson of a planner as a Lesson Plan object prints it: its day, title and the label
// and text (rich or plain) of each description field.
struct TReportLesson {
    int Day = 0, Month = 0, Year = 0;
    std::string Title;
    std::vector<std::pair<std::string, std::string>> Fields;
};

// The hidden planner window the renderer reads planner files through.
class IReportPlanner {
public:
    virtual ~IReportPlanner() = default;
    // Loads a planner file quietly and orders its lessons by date; false when it cannot be read.
    virtual bool LoadPlanner(const std::string& path) = 0;
    virtual int LessonCount() const = 0;
    // Lesson index (from 0), in the planner's order.
    virtual TReportLesson Lesson(int index) const = 0;
    // The lesson's time text as the planner shows it; empty when it has none.
    virtual std::string LessonTimeText(int index) const = 0;
};

// The window the reports window stands in for while it is open.
enum class TReportsOpener { Main, Gradebook, Planner };

struct TReportsPorts {
    // The class-selection dialog in several-class mode: the GBOOKS entry numbers (from 1) the
    // teacher ticked, in list order; false when cancelled or nothing was ticked. Unset: false.
    std::function<bool(std::vector<int>& entries)> SelectClasses;
    // Shows the window the reports window replaced when it closes. Unset: nothing.
    std::function<void(TReportsOpener opener)> ShowOpener;
    // Whether the gradebook editor shows. Unset: false.
    std::function<bool()> GradebookVisible;
    // A hidden planner window for Lesson Plan objects. Unset: the objects find no planner.
    std::function<std::unique_ptr<IReportPlanner>()> CreatePlanner;
    // The word editor's text service: puts a rich or plain text into an editor. Unset: the
    // text is read as RTF when it starts so, else as plain text.
    std::function<void(richtext::TRtCustomRichText& editor, const std::string& text)> SetEditorText;
    // The test editor's post of message records and password records (SENDEMAILS); true when
    // the server answered with success, posted false when the post did not reach it. Unset:
    // nothing is posted (false, posted false).
    std::function<bool(const std::string& messages, const std::string& passwordUpdates, bool& posted)>
        PostEmailMessages;
};

TReportsPorts& ReportsPorts();

}  // namespace reports
