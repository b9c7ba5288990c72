#pragma once
// What the reports window needs of the windows beside it (main window, gradebook editor,
// lesson planner, class-selection dialog). The shell, which includes every window library,
// fills these at start-up; tests fill fakes. Each service left unset does the harmless thing
// noted beside it.
#include <functional>
#include <string>
#include <vector>

namespace reports {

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
    // The test editor's post of message records and password records (SENDEMAILS); true when
    // the server answered with success, posted false when the post did not reach it. Unset:
    // nothing is posted (false, posted false).
    std::function<bool(const std::string& messages, const std::string& passwordUpdates, bool& posted)>
        PostEmailMessages;
};

TReportsPorts& ReportsPorts();

}  // namespace reports
