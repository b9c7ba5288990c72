#include "shell/startup_placeholders.h"

namespace shell {

TPlaceholderForm::TPlaceholderForm(fw::TComponent* owner, const char* className, const char* caption)
    : fw::TForm(owner), className_(className) {
    // The component name is the window's variable name: the class name without its "T".
    SetName(className_.substr(1));
    SetCaption(caption);
    SetBounds(0, 0, 480, 320);
    SetPosition(fw::TPosition::poScreenCenter);
    SetVisible(false);
}

TImportSections* ImportSections = nullptr;
TSelectExam* SelectExam = nullptr;
TEditExam* EditExam = nullptr;
TRandomizeForm* RandomizeForm = nullptr;
TPostExams* PostExams = nullptr;
TPostExamsResults* PostExamsResults = nullptr;
TImportRTF* ImportRTF = nullptr;
TQuestionsNotGraded* QuestionsNotGraded = nullptr;

}  // namespace shell
