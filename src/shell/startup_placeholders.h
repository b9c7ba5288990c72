#pragma once
// The start-up windows whose contents come with later parts of the program. Each is created
// at start-up in its place of the start-up order, under its own class name and caption, and
// lives until the program ends, so the order, the names and the window list are those of the
// finished program; a command that reaches one of them opens it empty. When a window is built
// for real, its class replaces the line here.
#include <string>

#include "framework/widgets/forms.h"

namespace shell {

class TPlaceholderForm : public fw::TForm {
public:
    TPlaceholderForm(fw::TComponent* owner, const char* className, const char* caption);
    std::string ClassName() const override { return className_; }

private:
    std::string className_;
};

#define TALLIBAR_PLACEHOLDER_FORM(Class, Var, CaptionText)                                            \
    class Class : public TPlaceholderForm {                                                           \
    public:                                                                                           \
        explicit Class(fw::TComponent* owner) : TPlaceholderForm(owner, #Class, CaptionText) {}       \
    };                                                                                                \
    extern Class* Var;

TALLIBAR_PLACEHOLDER_FORM(TImportSections, ImportSections, "Import Sections")
TALLIBAR_PLACEHOLDER_FORM(TSelectExam, SelectExam, "Select EXAM To Review Grades")
TALLIBAR_PLACEHOLDER_FORM(TEditExam, EditExam, "Grade Exam Question")
TALLIBAR_PLACEHOLDER_FORM(TRandomizeForm, RandomizeForm, "Randomize Questions")
TALLIBAR_PLACEHOLDER_FORM(TPostExams, PostExams, "Post Exams")
TALLIBAR_PLACEHOLDER_FORM(TPostExamsResults, PostExamsResults, "Result of Posting Exam")
TALLIBAR_PLACEHOLDER_FORM(TImportRTF, ImportRTF, "Import a Rich-Text Document")
TALLIBAR_PLACEHOLDER_FORM(TQuestionsNotGraded, QuestionsNotGraded, "Questions Not Graded Yet")

#undef TALLIBAR_PLACEHOLDER_FORM

}  // namespace shell
