// The note and comment editor.
#include "gradebook/memos.h"

#include "data/common_helpers.h"
#include "framework/core/dialogs.h"
#include "framework/widgets/menus.h"
#include "framework/widgets/stdctrls.h"
#include "gradebook/grid_cells.h"
#include "gradebook/page_controls.h"
#include "gradebook/note_text.h"
#include "richtext/editor/component/form_values.h"
#include "richtext/editor/component/rich_text.h"
#include "richtext/editor/toolbar/toolbar_form_values.h"

namespace gradebook {

TEditMemos* EditMemos = nullptr;

namespace {

constexpr int kToolBarTop = 40, kToolBarHeight = 25, kEditorGap = 25;

}  // namespace

TEditMemos::TEditMemos(fw::TComponent* owner) : fw::TForm(owner) {
    SetName("EditMemos");
    SetCaption("EditMemos");
    SetPosition(fw::TPosition::poScreenCenter);
    SetClientWidth(560);
    SetClientHeight(420);
    PrevB = Place<fw::TButton>(this, this, "PrevB", "<", 8, 8, 28, 25);
    PrevB->SetHint("Previous Question");
    PrevB->SetShowHint(true);
    NextB = Place<fw::TButton>(this, this, "NextB", ">", 40, 8, 28, 25);
    NextB->SetHint("Next Question");
    NextB->SetShowHint(true);
    Button1 = Place<fw::TButton>(this, this, "Button1", "Create A New Note", 80, 8, 130, 25);
    Button2 = Place<fw::TButton>(this, this, "Button2", "Delete Current Note", 216, 8, 130, 25);
    OkButton = Place<fw::TButton>(this, this, "OkButton", "&OK", 472, 8, 80, 25);
    OkButton->SetModalResult(fw::mrOk);
    NoteList = Place<fw::TListBox>(this, this, "NoteList", "", 360, 8, 100, 25);
    NoteList->SetVisible(false);

    RtToolBar1 = Place<richtext::TRtToolBar>(this, this, "RtToolBar1", "", 0, kToolBarTop, 560, kToolBarHeight);
    richtext::ApplyFormValues(*RtToolBar1, {});
    NoteEditor = Place<richtext::TRtRichText>(this, this, "NoteEditor", "", 8, kToolBarTop + kToolBarHeight + kEditorGap, 544, 420 - (kToolBarTop + kToolBarHeight + kEditorGap) - 8);
    NoteEditor->SetRtToolBar(RtToolBar1);
    richtext::ApplyFormValues(*NoteEditor, {.ScrollBars = fw::TScrollStyle::ssVertical});

    PopupMenu1 = new fw::TPopupMenu(this);
    PopupMenu1->SetName("PopupMenu1");
    auto item = [this](const char* caption, std::function<void()> action) {
        auto* m = new fw::TMenuItem(PopupMenu1);
        m->SetCaption(caption);
        m->OnClick = [action](fw::TObject*) { action(); };
        PopupMenu1->Items()->Add(m);
    };
    item("Cut", [this] { NoteEditor->CutToClipboard(); });
    item("Copy", [this] { NoteEditor->CopyToClipboard(); });
    item("Paste", [this] { NoteEditor->PasteFromClipboard(); });
    NoteEditor->SetPopupMenu(PopupMenu1);

    NoteEditor->OnExit = [this](fw::TObject*) { StoreNote(); };
    PrevB->OnClick = [this](fw::TObject* s) { PrevBClick(s); };
    NextB->OnClick = [this](fw::TObject* s) { NextBClick(s); };
    Button1->OnClick = [this](fw::TObject* s) { Button1Click(s); };
    Button2->OnClick = [this](fw::TObject* s) { Button2Click(s); };
}

void TEditMemos::Open(data::gradebooktype& c, int s, bool comments) {
    class_ = &c;
    student_ = s;
    comments_ = comments;
    NoteList->SetVisible(false);
    RtToolBar1->SetTop(kToolBarTop);
    NoteEditor->SetTop(RtToolBar1->Top() + RtToolBar1->Height() + kEditorGap);
}

void TEditMemos::EditStudentNotes(data::gradebooktype& c, int s, int n) {
    Open(c, s, false);
    ShowNote(n);
}

void TEditMemos::EditGeneralComments(data::gradebooktype& c, int s, int n) {
    Open(c, s, true);
    ShowNote(n >= 0 && n < static_cast<int>(c.GeneralComments.size()) ? n + 1 : 1);
}

int TEditMemos::Count() const {
    if (!class_) return 0;
    if (comments_) return static_cast<int>(class_->GeneralComments.size());
    const data::studenttype* s = data::StudentAt(*class_, student_);
    return s ? static_cast<int>(s->Notes.size()) : 0;
}

std::string* TEditMemos::Text(int k) {
    if (!class_ || k < 1 || k > Count()) return nullptr;
    if (comments_) return &class_->GeneralComments[size_t(k - 1)];
    return &data::StudentAt(*class_, student_)->Notes[size_t(k - 1)];
}

void TEditMemos::ShowNote(int n) {
    current_ = 1;
    if (!class_) return;
    if (Count() == 0) {
        if (comments_) {
            data::AddGeneralComment(*class_, "");
        } else if (data::studenttype* s = data::StudentAt(*class_, student_)) {
            data::AddStudentNote(*class_, *s, "");
        }
    }
    if (std::string* text = Text(n)) {
        current_ = n;
        LoadNoteText(*NoteEditor, *text);
    } else {
        LoadNoteText(*NoteEditor, "");
    }
    PrevB->SetVisible(current_ > 1);
    NextB->SetVisible(current_ < Count());
    // The editor takes the focus; prepared before the dialog shows, it is the control the
    // dialog gives the focus to when it comes up, so the first keys typed are the note's.
    if (NoteEditor->CanFocus()) NoteEditor->SetFocus();
    else if (!Visible()) SetActiveControl(NoteEditor);
}

void TEditMemos::StoreNote() {
    std::string* stored = Text(current_);
    if (!stored) return;
    const std::string text = NoteTextOf(*NoteEditor);
    if (text != *stored) data::MarkClassModified(*class_);
    *stored = text;
}

void TEditMemos::PrevBClick(fw::TObject*) {
    StoreNote();
    ShowNote(current_ - 1);
}

void TEditMemos::NextBClick(fw::TObject*) {
    StoreNote();
    ShowNote(current_ + 1);
}

void TEditMemos::Button1Click(fw::TObject*) {
    if (!class_) return;
    StoreNote();
    if (comments_) {
        data::AddGeneralComment(*class_, "");
    } else if (data::studenttype* s = data::StudentAt(*class_, student_)) {
        data::AddStudentNote(*class_, *s, "");
    }
    ShowNote(Count());
    if (NoteEditor->CanFocus()) NoteEditor->SetFocus();
}

void TEditMemos::Button2Click(fw::TObject*) {
    if (!class_ || !Text(current_)) return;
    if (!data::AskYesNo("Are you sure you would like to delete this note?")) return;
    if (comments_) {
        data::DeleteGeneralComment(*class_, current_);
    } else if (data::studenttype* s = data::StudentAt(*class_, student_)) {
        data::DeleteStudentNote(*class_, *s, current_);
    }
    data::MarkClassModified(*class_);
    if (Count() == 0) {
        Button1Click(Button1);
        return;
    }
    ShowNote(current_ > 1 && current_ > Count() ? current_ - 1 : current_);
}

// Closing through OK or the title bar keeps what the teacher typed.
void TEditMemos::DoClose(fw::TCloseAction& action) {
    StoreNote();
    fw::TForm::DoClose(action);
}

}  // namespace gradebook
