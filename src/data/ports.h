#pragma once
// Services of windows built on top of the data layer, declared here so the data routines can
// call them; the windows register their implementations at start-up, tests register fakes.
// Without a registration each call does the harmless thing noted beside it.
#include <string>
#include <vector>

namespace data {

// The shared file chooser of the reports windows (one list of display names, OK, Cancel and
// an optional "New File. . ." button).
class ISelectReportDialog {
public:
    virtual ~ISelectReportDialog() = default;
    // Shows the list modally with the given caption; returns the modal result (1 OK, 2 Cancel,
    // 6 "New File. . .") and the selected line (0-based, -1 for none).
    virtual int ShowModal(const std::string& caption, const std::vector<std::string>& names, bool showNewFile,
                          int& selectedLine) = 0;
};
void SetSelectReportDialog(ISelectReportDialog* dialog);
ISelectReportDialog* SelectReportDialog();  // nullptr: the chooser answers Cancel

// The lesson planner window: its open planner file and the lesson database start-up.
class ILessonPlanner {
public:
    virtual ~ILessonPlanner() = default;
    virtual std::string PlannerFile() = 0;
    // Whether the planner window is open on PlannerFile(), which its next save writes.
    virtual bool PlannerOpen() { return false; }
    virtual void LoadLessonDatabase() = 0;
    // Writes the lesson database back at program exit.
    virtual void SaveLessonDatabase() {}
};
void SetLessonPlanner(ILessonPlanner* planner);
ILessonPlanner* LessonPlanner();  // nullptr: no planner file, nothing to load

// The screen's installed fonts (exact names). Unset: every font counts as installed.
class IFontList {
public:
    virtual ~IFontList() = default;
    virtual bool Contains(const std::string& name) = 0;
};
void SetFontList(IFontList* fonts);
IFontList* FontList();

// Splits the next merge token off text: the text before a "<" that is not its first
// character, or a "<...>" tag through its first ">", or else the whole text.
void NextMergeToken(std::string& text, std::string& token);

}  // namespace data
