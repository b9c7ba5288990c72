// The student page's note editor and its buttons.
#include "gradebook/student_page_notes.h"

#include <algorithm>
#include <memory>

#include "data/common_helpers.h"
#include "framework/widgets/menus.h"
#include "framework/widgets/stdctrls.h"
#include "gradebook/memos.h"
#include "gradebook/note_text.h"
#include "gradebook/student_editor.h"
#include "richtext/editor/component/form_values.h"
#include "richtext/editor/component/rich_text.h"

namespace gradebook {

TStudentPageNotes::TStudentPageNotes(TStudentEditor& editor, fw::TWinControl* page) : editor_(editor) {
    CommentsLabel = new fw::TLabel(&editor);
    CommentsLabel->SetName("CommentsLabel");
    CommentsLabel->SetParent(page);
    CommentsLabel->SetCaption("Student Custom Comments:");
    CommentsLabel->SetBounds(320, 200, 200, 14);
    PrevB = new fw::TButton(&editor);
    PrevB->SetName("PrevB");
    PrevB->SetParent(page);
    PrevB->SetCaption("<");
    PrevB->SetHint("Previous Question");
    PrevB->SetShowHint(true);
    PrevB->SetBounds(320, 216, 28, 22);
    NextB = new fw::TButton(&editor);
    NextB->SetName("NextB");
    NextB->SetParent(page);
    NextB->SetCaption(">");
    NextB->SetHint("Next Question");
    NextB->SetShowHint(true);
    NextB->SetBounds(352, 216, 28, 22);
    EditAddDel = new fw::TButton(&editor);
    EditAddDel->SetName("EditAddDel");
    EditAddDel->SetParent(page);
    EditAddDel->SetCaption("Add/Del/Edit");
    EditAddDel->SetBounds(388, 216, 90, 22);
    RtRichText1 = new richtext::TRtRichText(&editor);
    RtRichText1->SetName("RtRichText1");
    RtRichText1->SetParent(page);
    RtRichText1->SetBounds(320, 242, 440, 42);
    richtext::ApplyFormValues(*RtRichText1, {});
    RtRichText1->SetPopupMenu(editor.PopupMenu1);
    // The pop-up's "Cut", "Copy" and "Paste" act on the note editor.
    fw::TMenuItem* items = editor.PopupMenu1->Items();
    for (int i = 0; i < items->Count(); ++i) {
        fw::TMenuItem* item = items->Items(i);
        if (item->Caption() == "Cut") item->OnClick = [this](fw::TObject*) { RtRichText1->CutToClipboard(); };
        if (item->Caption() == "Copy") item->OnClick = [this](fw::TObject*) { RtRichText1->CopyToClipboard(); };
        if (item->Caption() == "Paste") item->OnClick = [this](fw::TObject*) { RtRichText1->PasteFromClipboard(); };
    }

    RtRichText1->OnExit = [this](fw::TObject*) { StoreStudentPageNote(); };
    PrevB->OnClick = [this](fw::TObject* s) { PrevBClick(s); };
    NextB->OnClick = [this](fw::TObject* s) { NextBClick(s); };
    EditAddDel->OnClick = [this](fw::TObject* s) { EditAddDelClick(s); };
}

void TStudentPageNotes::FitAbove(int bottom) {
    RtRichText1->SetBounds(RtRichText1->Left(), RtRichText1->Top(), RtRichText1->Width(),
                           std::max(bottom - RtRichText1->Top(), 30));
}

// A student without notes shows an empty editor: opening a class or turning to a student
// must not change the class, so the first note is made only when something is typed.
void TStudentPageNotes::ShowStudentPageNote(int n) {
    current_ = 1;
    data::gradebooktype* c = editor_.Class();
    data::studenttype* s = c ? data::StudentAt(*c, editor_.CurrentStudent()) : nullptr;
    if (!s) return;
    const int count = static_cast<int>(s->Notes.size());
    LoadNoteText(*RtRichText1, n >= 1 && n <= count ? s->Notes[size_t(n - 1)] : std::string());
    if (n >= 1 && n <= count) current_ = n;
    PrevB->SetVisible(n > 1);
    NextB->SetVisible(n < count);
}

void TStudentPageNotes::StoreStudentPageNote() {
    data::gradebooktype* c = editor_.Class();
    data::studenttype* s = c ? data::StudentAt(*c, editor_.CurrentStudent()) : nullptr;
    if (!s) return;
    if (s->Notes.empty()) {
        std::string plain = NotePlainTextOf(*RtRichText1);
        data::TrimTrailingBlanks(plain);
        if (plain.empty()) return;
        data::AddStudentNote(*c, *s, "");
    }
    const std::string text = NoteTextOf(*RtRichText1);
    if (current_ > static_cast<int>(s->Notes.size())) current_ = 1;
    std::string& stored = s->Notes[size_t(current_ - 1)];
    if (text == stored) return;
    data::MarkClassModified(*c);
    editor_.AutoSaveIfDue();
    stored = text;
}

void TStudentPageNotes::PrevBClick(fw::TObject*) {
    StoreStudentPageNote();
    ShowStudentPageNote(current_ - 1);
}

void TStudentPageNotes::NextBClick(fw::TObject*) {
    StoreStudentPageNote();
    ShowStudentPageNote(current_ + 1);
}

void TStudentPageNotes::EditAddDelClick(fw::TObject*) {
    data::gradebooktype* c = editor_.Class();
    const int n = editor_.CurrentStudent();
    if (!c || !data::StudentAt(*c, n)) return;
    StoreStudentPageNote();
    TEditMemos* memos = EditMemos;
    std::unique_ptr<TEditMemos> own;
    if (!memos) {
        own = std::make_unique<TEditMemos>(nullptr);
        memos = own.get();
    }
    memos->EditStudentNotes(*c, n, current_);
    memos->ShowModal();
    ShowStudentPageNote(memos->CurrentNote());
}

}  // namespace gradebook
