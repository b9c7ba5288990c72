#pragma once
// The student page's custom comments: the current student's notes shown one at a time in a
// rich-text editor (`RtRichText1`) with previous and next buttons, stored when the editor is
// left, and "Add/Del/Edit" opening the note editor. The controls belong to the gradebook form
// and stand on its student page.
#include <string>
#include "framework/widgets/controls.h"

namespace fw {
class TButton;
class TLabel;
class TWinControl;
}  // namespace fw
namespace richtext {
class TRtRichText;
}

namespace gradebook {

class TStudentEditor;

class TStudentPageNotes {
public:
    TStudentPageNotes(TStudentEditor& editor, fw::TWinControl* page);

    // Shows note n of the current student (an empty editor when there is no such note).
    void ShowStudentPageNote(int n);
    // Stores the shown text: a student without notes gets a first note only when something
    // was typed.
    void StoreStudentPageNote();
    int CurrentNote() const { return current_; }
    // The note editor reaches down to bottom (the top of the grade row's label, less a gap).
    void FitAbove(int bottom);

    void PrevBClick(fw::TObject* Sender);
    void NextBClick(fw::TObject* Sender);
    void EditAddDelClick(fw::TObject* Sender);

    fw::TLabel* CommentsLabel = nullptr;
    richtext::TRtRichText* RtRichText1 = nullptr;
    fw::TButton* PrevB = nullptr;
    fw::TButton* NextB = nullptr;
    fw::TButton* EditAddDel = nullptr;

private:
    TStudentEditor& editor_;
    int current_ = 1;
};

}  // namespace gradebook
