#pragma once
// TShareFilesForm: the files other teachers sent, waiting on the server. The teacher ticks
// files and fetches them into the document folders (each registered in its index), or has
// the server delete them.
#include <string>
#include <vector>

#include "framework/widgets/forms.h"
#include "framework/widgets/stdctrls.h"
#include "shell/file_sharing.h"

namespace controls {
class TUiSpeedButton;
}

namespace shell {

class TShareFilesForm : public fw::TForm {
public:
    explicit TShareFilesForm(fw::TComponent* owner = nullptr);
    std::string ClassName() const override { return "TShareFilesForm"; }

    fw::TCheckListBox* FLB = nullptr;
    fw::TGroupBox* InfoGroup = nullptr;
    fw::TLabel* FNAME = nullptr;
    fw::TMemo* TheMsg = nullptr;
    fw::TLabel* FTYPE = nullptr;
    controls::TUiSpeedButton* UiSpeedButton1 = nullptr;
    controls::TUiSpeedButton* UiSpeedButton2 = nullptr;
    controls::TUiSpeedButton* UiSpeedButton3 = nullptr;
    controls::TUiSpeedButton* UiSpeedButton4 = nullptr;

    // The waiting files, position i being item i of FLB; the server numbers them from 1.
    std::vector<TSharedFile> Files;

    void SetFiles(std::vector<TSharedFile> files);
    void ShowSelectedInfo();
    void RetrieveClick();
    void DeleteAllClick();
    void DeleteSelectedClick();
    // GETSHFILE into file, registered in the kind's index under title; false when it failed.
    bool RetrieveSharedFile(const std::string& file, const std::string& title, int kind, int number);
};

extern TShareFilesForm* ShareFilesForm;

}  // namespace shell
