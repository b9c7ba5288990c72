#include "shell/restore_form.h"

#include "controls/controller.h"
#include "controls/notebook.h"
#include "shell/backup_engine.h"

namespace shell {

TRestoreForm* RestoreForm = nullptr;

namespace {

const char* const kPageCaptions[] = {"Files",   "Exams", "Gradebook", "Reports", "Lessons", "Import/Export Drivers",
                                     "Grade Scales"};

fw::TButton* MakeButton(fw::TComponent* owner, fw::TWinControl* parent, const std::string& name,
                        const std::string& caption, int x, int y, int w) {
    auto* b = new fw::TButton(owner);
    b->SetName(name);
    b->SetParent(parent);
    b->SetCaption(caption);
    b->SetBounds(x, y, w, 25);
    return b;
}

}  // namespace

TRestoreForm::TRestoreForm(fw::TComponent* owner) : fw::TForm(owner) {
    SetName("RestoreForm");
    SetCaption("Transfer Files From Server");
    SetBorderStyle(fw::TFormBorderStyle::bsDialog);
    SetPosition(fw::TPosition::poScreenCenter);
    SetClientWidth(460);
    SetClientHeight(372);
    // The notebook and speed buttons of this library work through a controller on the form.
    new controls::TUiController(this);

    NoteBook = new controls::TUiNotebook(this);
    NoteBook->SetName("NoteBook");
    NoteBook->SetParent(this);
    NoteBook->SetBounds(8, 8, 444, 316);
    for (const char* caption : kPageCaptions) NoteBook->AddPage(caption);
    // The tabs run along the bottom edge, above the Restore and Cancel buttons.
    NoteBook->SetTabOrientation(controls::TUiTabOrientation::toBottom);

    fw::TWinControl* files = NoteBook->GetPage(0);
    auto* l1 = new fw::TLabel(this);
    l1->SetParent(files);
    l1->SetBounds(10, 8, 300, 16);
    l1->SetCaption("Select the categories of files to transfer.");
    auto* l2 = new fw::TLabel(this);
    l2->SetParent(files);
    l2->SetAutoSize(false);
    l2->SetWordWrap(true);
    l2->SetBounds(10, 26, 300, 36);
    l2->SetCaption("You can click the tab to select individual files.  By default all new files are automatically "
                   "selected.");
    CategoryLB = new fw::TCheckListBox(this);
    CategoryLB->SetName("CategoryLB");
    CategoryLB->SetParent(files);
    CategoryLB->SetBounds(10, 64, 300, 200);
    CategoryLB->OnClickCheck = [this](fw::TObject*) { ShowCategoryPages(); };

    for (int p = 0; p <= 6; ++p) {
        fw::TWinControl* page = NoteBook->GetPage(p);
        if (p > 0) {
            LB[p] = new fw::TCheckListBox(this);
            LB[p]->SetName("LB" + std::to_string(p));
            LB[p]->SetParent(page);
            LB[p]->SetBounds(10, 10, 300, 254);
        }
        fw::TButton* none = MakeButton(this, page, "NoneButton" + std::to_string(p), "&None", 324, 10, 90);
        none->SetTag(100 + p);
        none->OnClick = [this, p](fw::TObject*) { CheckAllOrNone(100 + p); };
        fw::TButton* all = MakeButton(this, page, "AllButton" + std::to_string(p), "&All", 324, 42, 90);
        all->SetTag(p);
        all->OnClick = [this, p](fw::TObject*) { CheckAllOrNone(p); };
    }

    Button1 = MakeButton(this, this, "Button1", "Restore Files Now", 120, 336, 130);
    Button1->SetDefault(true);
    Button1->OnClick = [this](fw::TObject*) { RestoreNowClick(); };
    Button2 = MakeButton(this, this, "Button2", "Cancel", 262, 336, 90);
    Button2->OnClick = [this](fw::TObject*) { CancelClick(); };
}

fw::TCheckListBox* TRestoreForm::ListOfTag(int tag) const {
    const int n = tag >= 100 ? tag - 100 : tag;
    if (n == 0) return CategoryLB;
    return n >= 1 && n <= 6 ? LB[n] : nullptr;
}

void TRestoreForm::FillFromLists() {
    CategoryLB->Items().Clear();
    for (int c = 1; c <= kRestoreCategories; ++c) {
        fw::TCheckListBox& list = *LB[c];
        list.Items().Clear();
        const std::vector<TRestoreItem>& items = RestoreLists.Of(c);
        for (size_t i = 0; i < items.size(); ++i) {
            list.Items().Add(items[i].Name);
            list.SetChecked(static_cast<int>(i), items[i].Checked);
        }
        CategoryLB->Items().Add(RestoreCategoryCaption(c));
        CategoryLB->SetChecked(c - 1, RestoreLists.AnyChecked(c));
    }
    NoteBook->SetPageIndex(0);
    ShowCategoryPages();
}

void TRestoreForm::ShowCategoryPages() {
    for (int i = 0; i < kRestoreCategories; ++i)
        NoteBook->GetPage(i + 1)->SetPageVisible(i < CategoryLB->Count() && CategoryLB->Checked(i));
}

void TRestoreForm::CheckAllOrNone(int tag) {
    fw::TCheckListBox* list = ListOfTag(tag);
    if (!list) return;
    for (int i = 0; i < list->Count(); ++i) list->SetChecked(i, tag < 100);
    ShowCategoryPages();
}

void TRestoreForm::StoreChecks() {
    for (int c = 1; c <= kRestoreCategories; ++c) {
        std::vector<TRestoreItem>& items = RestoreLists.Of(c);
        const bool category = c - 1 < CategoryLB->Count() && CategoryLB->Checked(c - 1);
        for (size_t i = 0; i < items.size(); ++i)
            items[i].Checked = category && static_cast<int>(i) < LB[c]->Count() && LB[c]->Checked(static_cast<int>(i));
    }
}

void TRestoreForm::RestoreNowClick() {
    StoreChecks();
    RunRestore(false);
    SetModalResult(fw::mrOk);
}

void TRestoreForm::CancelClick() {
    EmptyTransferFolder();
    SetModalResult(fw::mrCancel);
}

}  // namespace shell
