// The lesson database's pick dialog.
#include "lessons/lessons_import.h"

#include "framework/core/dialogs.h"
#include "lessons/lesson_database.h"

namespace lessons {

TLessonsImport* LessonsImport = nullptr;

TLessonsImport::TLessonsImport(fw::TComponent* owner) : fw::TForm(owner) {
    SetName("LessonsImport");
    SetCaption("");
    SetBorderStyle(fw::TFormBorderStyle::bsDialog);
    SetPosition(fw::TPosition::poScreenCenter);
    SetClientWidth(340);
    SetClientHeight(330);
    SetVisible(false);

    GroupBox1 = new fw::TGroupBox(this);
    GroupBox1->SetName("GroupBox1");
    GroupBox1->SetParent(this);
    GroupBox1->SetCaption(" Import a lesson plan from your database! ");
    GroupBox1->SetBounds(8, 6, 324, 278);
    Label1 = new fw::TLabel(this);
    Label1->SetName("Label1");
    Label1->SetParent(GroupBox1);
    Label1->SetCaption("Double click lesson plan to import.");
    Label1->SetBounds(10, 20, 300, 16);
    ListBox1 = new fw::TListBox(this);
    ListBox1->SetName("ListBox1");
    ListBox1->SetParent(GroupBox1);
    ListBox1->SetBounds(10, 40, 304, 228);
    ListBox1->OnDblClick = [this](fw::TObject*) { ListBox1DblClick(); };

    DeleteExam = new fw::TButton(this);
    DeleteExam->SetName("DeleteExam");
    DeleteExam->SetParent(this);
    DeleteExam->SetCaption("&Delete");
    DeleteExam->SetBounds(80, 294, 80, 27);
    DeleteExam->OnClick = [this](fw::TObject*) { DeleteExamClick(); };
    BitBtn1 = new fw::TButton(this);
    BitBtn1->SetName("BitBtn1");
    BitBtn1->SetParent(this);
    BitBtn1->SetCaption("&Cancel");
    BitBtn1->SetModalResult(fw::mrCancel);
    BitBtn1->SetCancel(true);
    BitBtn1->SetBounds(180, 294, 80, 27);
}

TLessonsImport::~TLessonsImport() {
    if (LessonsImport == this) LessonsImport = nullptr;
}

void TLessonsImport::FillList() {
    ListBox1->Items().Clear();
    for (const LessonDBData& plan : LessonDatabase().Plans) ListBox1->Items().Add(plan.name);
}

void TLessonsImport::ListBox1DblClick() { SetModalResult(fw::mrOk); }

void TLessonsImport::DeleteExamClick() {
    const int selected = ListBox1->ItemIndex();
    if (selected < 0) {
        fw::ShowMessage("Please select a lesson plan to delete first.");
        return;
    }
    DeleteLessonFromDatabase(selected);
    if (LessonDatabase().Plans.empty()) {
        SetModalResult(fw::mrCancel);
        return;
    }
    FillList();
    ListBox1->SetItemIndex(-1);
}

int PickLessonFromDatabase() {
    if (!LessonsImport) return -1;
    TLessonsImport& dialog = *LessonsImport;
    dialog.FillList();
    if (dialog.ListBox1->Items().Count() > 0) dialog.ListBox1->SetItemIndex(0);
    if (dialog.ShowModal() != fw::mrOk) return -1;
    return dialog.ListBox1->ItemIndex();
}

}  // namespace lessons
