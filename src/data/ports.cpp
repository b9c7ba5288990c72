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
    // A literal run ends at the next "<"; a tag runs from its "<" through the first ">", so a
    // tag followed by text and another tag gives three tokens.
    const size_t lt = text.find('<');
    if (lt != std::string::npos && lt > 0) {
        token = text.substr(0, lt);
        text.erase(0, lt);
        return;
    }
    const size_t gt = text.find('>');
    if (lt == 0 && gt != std::string::npos) {
        token = text.substr(0, gt + 1);
        text.erase(0, gt + 1);
        return;
    }
    token = text;
    text.clear();
}

}  // namespace data
