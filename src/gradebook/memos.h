#pragma once
// `TEditMemos`: the note editor of the gradebook. In student mode it pages through one
// student's rich-text notes, in comments mode through the class's general comments; it adds
// and deletes them and stores the shown text when the teacher leaves it or turns the page.
// It works on the open class while it is shown modally.
#include <string>

#include "data/class_object.h"
#include "framework/widgets/forms.h"

namespace fw {
class TButton;
class TListBox;
class TPopupMenu;
}  // namespace fw
namespace richtext {
class TRtRichText;
class TRtToolBar;
}  // namespace richtext

namespace gradebook {

class TEditMemos : public fw::TForm {
public:
    explicit TEditMemos(fw::TComponent* owner);
    std::string ClassName() const override { return "TEditMemos"; }

    // Student mode on note n of student s.
    void EditStudentNotes(data::gradebooktype& c, int s, int n);
    // Comments mode: comment n + 1 when n is a 0-based comment position, else comment 1.
    void EditGeneralComments(data::gradebooktype& c, int s, int n);
    void ShowNote(int n);
    // Stores the shown text into the current note or comment (marking the class modified when
    // it changed).
    void StoreNote();
    int CurrentNote() const { return current_; }
    bool CommentsMode() const { return comments_; }

    void PrevBClick(fw::TObject* Sender);
    void NextBClick(fw::TObject* Sender);
    void Button1Click(fw::TObject* Sender);  // "Create A New Note"
    void Button2Click(fw::TObject* Sender);  // "Delete Current Note"

    richtext::TRtRichText* NoteEditor = nullptr;
    richtext::TRtToolBar* RtToolBar1 = nullptr;
    fw::TButton* PrevB = nullptr;
    fw::TButton* NextB = nullptr;
    fw::TButton* Button1 = nullptr;
    fw::TButton* Button2 = nullptr;
    fw::TButton* OkButton = nullptr;
    fw::TListBox* NoteList = nullptr;
    fw::TPopupMenu* PopupMenu1 = nullptr;

protected:
    void DoClose(fw::TCloseAction& action) override;

private:
    void Open(data::gradebooktype& c, int s, bool comments);
    int Count() const;
    std::string* Text(int k);

    data::gradebooktype* class_ = nullptr;
    int student_ = 0;
    bool comments_ = false;
    int current_ = 1;
};

extern TEditMemos* EditMemos;

}  // namespace gradebook
