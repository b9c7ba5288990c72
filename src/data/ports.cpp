#include "data/ports.h"

namespace data {

namespace {
ISelectReportDialog* selectReport = nullptr;
ILessonPlanner* lessonPlanner = nullptr;
IFontList* fontList = nullptr;
}  // namespace

void SetSelectReportDialog(ISelectReportDialog* dialog) { selectReport = dialog; }
ISelectReportDialog* SelectReportDialog() { return selectReport; }
void SetLessonPlanner(ILessonPlanner* planner) { lessonPlanner = planner; }
ILessonPlanner* LessonPlanner() { return lessonPlanner; }
void SetFontList(IFontList* fonts) { fontList = fonts; }
IFontList* FontList() { return fontList; }

void NextMergeToken(std::string& text, std::string& token) {
    size_t lt = text.size() > 1 ? text.find('<', 1) : std::string::npos;
    if (lt != std::string::npos) {
        token = text.substr(0, lt);
        text.erase(0, lt);
        return;
    }
    size_t gt = text.find('>');
    if (!text.empty() && text[0] == '<' && gt != std::string::npos) {
        token = text.substr(0, gt + 1);
        text.erase(0, gt + 1);
        return;
    }
    token = text;
    text.clear();
}

}  // namespace data
