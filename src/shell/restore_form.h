#pragma once
// TRestoreForm: the restore window. Its first page lists the categories of a backup (exams,
// gradebooks, reports, lessons, import/export drivers, grade scales) with check marks; each
// checked category shows a page of its own listing the category's items, so single files can
// be left out. The lists come from the backup's manifest (LoadRestoreLists); "Restore Files
// Now" restores the checked items, "Cancel" empties the TRANSFER folder.
#include <string>

#include "framework/widgets/forms.h"
#include "framework/widgets/stdctrls.h"

namespace controls {
class TUiNotebook;
}

namespace shell {

class TRestoreForm : public fw::TForm {
public:
    explicit TRestoreForm(fw::TComponent* owner = nullptr);
    std::string ClassName() const override { return "TRestoreForm"; }

    controls::TUiNotebook* NoteBook = nullptr;
    fw::TCheckListBox* CategoryLB = nullptr;
    fw::TCheckListBox* LB[7] = {};  // LB[1] .. LB[6]
    fw::TButton* Button1 = nullptr;
    fw::TButton* Button2 = nullptr;

    // Fills the category list and the six item lists from the restore lists.
    void FillFromLists();
    // Shows the page of each checked category (category item i shows page i + 1).
    void ShowCategoryPages();
    // The All and None buttons: tag 0 or 100 the category list, 1..6 or 101..106 an item list.
    void CheckAllOrNone(int tag);
    void RestoreNowClick();
    void CancelClick();

private:
    fw::TCheckListBox* ListOfTag(int tag) const;
    void StoreChecks();
};

extern TRestoreForm* RestoreForm;

}  // namespace shell
