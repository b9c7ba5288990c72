#include "shell/select_classes.h"

#include <algorithm>

#include "data/common_helpers.h"
#include "data/setup_file.h"
#include "framework/core/captions.h"

namespace shell {

namespace {
// Each radio item of the one-class list is given this many pixels of height.
constexpr int kRadioItemHeight = 15;
}  // namespace

TSelectClasses::TSelectClasses(fw::TComponent* owner) : fw::TForm(owner) {
    SetName("SelectClasses");
    SetCaption("Select Classes");
    SetBorderStyle(fw::TFormBorderStyle::bsDialog);
    SetPosition(fw::TPosition::poScreenCenter);
    SetClientWidth(322);
    SetClientHeight(316);

    Label1 = new fw::TLabel(this);
    Label1->SetName("Label1");
    Label1->SetParent(this);
    Label1->SetBounds(10, 8, 300, 16);
    Label1->SetCaption("Make your selection and then click ok.");

    ListLB = new fw::TCheckListBox(this);
    ListLB->SetName("ListLB");
    ListLB->SetParent(this);
    ListLB->SetBounds(10, 30, 302, 236);

    ScrollBox1 = new fw::TScrollBox(this);
    ScrollBox1->SetName("ScrollBox1");
    ScrollBox1->SetParent(this);
    ScrollBox1->SetBounds(10, 30, 302, 236);
    ScrollBox1->SetVisible(false);

    RList = new fw::TRadioGroup(this);
    RList->SetName("RList");
    RList->SetParent(ScrollBox1);
    RList->SetBounds(0, 0, 280, 100);
    RList->SetVisible(false);

    OkButton = new fw::TButton(this);
    OkButton->SetName("OkButton");
    OkButton->SetParent(this);
    OkButton->SetCaption("&OK");
    OkButton->SetModalResult(fw::mrOk);
    OkButton->SetDefault(true);
    OkButton->SetBounds(76, 278, 80, 27);

    CancelButton = new fw::TButton(this);
    CancelButton->SetName("CancelButton");
    CancelButton->SetParent(this);
    CancelButton->SetCaption("&Cancel");
    CancelButton->SetModalResult(fw::mrCancel);
    CancelButton->SetCancel(true);
    CancelButton->SetBounds(166, 278, 80, 27);
}

void TSelectClasses::FillClassList() {
    ListLB->Items().Clear();
    const int n = data::IndexEntryCount(data::GbooksIndex);
    for (int k = 1; k <= n; ++k) {
        std::string file, comment, name;
        data::GetIndexEntry(data::GbooksIndex, k, file, comment, name);
        ListLB->Items().Add(name);
    }
}

void TSelectClasses::UseMultipleChoice() {
    singleChoice_ = false;
    RList->SetVisible(false);
    ScrollBox1->SetVisible(false);
}

void TSelectClasses::UseSingleChoice() {
    singleChoice_ = true;
    RList->SetVisible(true);
    ScrollBox1->SetVisible(true);
    fw::TStringList items;
    items.Add("All Classes");
    const int n = data::IndexEntryCount(data::GbooksIndex);
    for (int k = 1; k <= n; ++k) {
        std::string file, comment, name;
        data::GetIndexEntry(data::GbooksIndex, k, file, comment, name);
        items.Add(fw::EscapeAccelerators(name));
    }
    RList->SetItems(items);
    RList->SetItemIndex(0);
    RList->SetHeight(std::max(kRadioItemHeight * items.Count(), RList->Height() + 5));
    ScrollBox1->UpdateScrollRange();
}

bool TSelectClasses::HasSelection() const {
    if (singleChoice_) return RList->ItemIndex() >= 0;
    for (int i = 0; i < ListLB->Count(); ++i)
        if (ListLB->Checked(i)) return true;
    return false;
}

}  // namespace shell
