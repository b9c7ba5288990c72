#pragma once
// `TGenNotesForm` ("General Comments"): ticks, for one student, which of the class's general
// comments apply; the student's "General Notes" field keeps their numbers ("1,3,5"). "Edit"
// opens the comments themselves in the note editor. The list texts and the stored value are
// made by the plain functions below, tested as rows of data.
#include <string>
#include <vector>

#include "data/class_object.h"
#include "framework/widgets/forms.h"

namespace fw {
class TButton;
class TCheckListBox;
}  // namespace fw
namespace richtext {
class TRtRichText;
}

namespace gradebook {

// The list line of comment i (1-based) from its plain text: i + ".  " + its first 255
// characters.
std::string CommentListLine(int i, const std::string& plainText);
// Which of count lines the listed numbers tick (numbers outside 1..count are ignored).
std::vector<bool> TickedComments(const std::vector<int32_t>& numbers, int count);
// The stored value of the ticked lines: their numbers ascending, joined by ",".
std::string CommentNumbersText(const std::vector<bool>& ticked);

class TGenNotesForm : public fw::TForm {
public:
    explicit TGenNotesForm(fw::TComponent* owner);
    std::string ClassName() const override { return "TGenNotesForm"; }

    // Binds class and student n and fills the list; the caller shows the form modally.
    void ShowCommentsForStudent(data::gradebooktype& c, int n);
    void FillCommentList();
    void OkButtonClick(fw::TObject* Sender);
    void Button1Click(fw::TObject* Sender);  // "Edit"

    fw::TCheckListBox* GenLB = nullptr;
    fw::TButton* OkButton = nullptr;
    fw::TButton* Button1 = nullptr;

private:
    std::string PlainTextOf(const std::string& comment);

    data::gradebooktype* class_ = nullptr;
    int student_ = 0;
    bool editMark_ = false;
    // Turns stored comments into plain text for the list; never shown.
    richtext::TRtRichText* converter_ = nullptr;
};

extern TGenNotesForm* GenNotesForm;

}  // namespace gradebook
