#pragma once
// TSelectClasses: the class-selection dialog. In several-class mode the teacher ticks classes
// in a check list; in one-class mode he or she picks one class, or "All Classes", from a radio
// list. The lists hold the display names of the GBOOKS index in index order. Callers fill the
// list, choose the mode, show the dialog modally, test modal result 1 and HasSelection, and
// read the ticked positions of ListLB (position k-1 is index entry k) or the index of RList
// (0 all classes, k entry k). The dialog keeps its mode between uses.
#include <string>

#include "framework/widgets/extctrls.h"
#include "framework/widgets/forms.h"
#include "framework/widgets/stdctrls.h"

namespace shell {

class TSelectClasses : public fw::TForm {
public:
    explicit TSelectClasses(fw::TComponent* owner = nullptr);
    std::string ClassName() const override { return "TSelectClasses"; }

    // ListLB := the display names of every GBOOKS entry, entry 1 first.
    void FillClassList();
    void UseMultipleChoice();
    // RList := "All Classes" and every GBOOKS entry, "All Classes" selected.
    void UseSingleChoice();
    bool SingleChoice() const { return singleChoice_; }
    bool HasSelection() const;

    fw::TLabel* Label1 = nullptr;
    fw::TCheckListBox* ListLB = nullptr;
    fw::TScrollBox* ScrollBox1 = nullptr;
    fw::TRadioGroup* RList = nullptr;
    fw::TButton* OkButton = nullptr;
    fw::TButton* CancelButton = nullptr;

private:
    bool singleChoice_ = false;
};

}  // namespace shell
