#include "shell/send_file_form.h"
#include "shell/shell_commands.h"

#include "controls/controller.h"
#include "controls/speed_button.h"
#include "data/text_utils.h"
#include "framework/core/pascal.h"
#include "framework/core/string_list.h"
#include "shell/file_sharing.h"

namespace shell {

TSendFileForm* SendFileForm = nullptr;

TSendFileForm::TSendFileForm(fw::TComponent* owner) : fw::TForm(owner) {
    SetName("SendFileForm");
    SetCaption("Send File to Another Teacher!!!!");
    SetBorderStyle(fw::TFormBorderStyle::bsDialog);
    SetPosition(fw::TPosition::poScreenCenter);
    SetClientWidth(440);
    SetClientHeight(330);
    // The notebook and speed buttons of this library work through a controller on the form.
    new controls::TUiController(this);

    ServerGroup = PlaceControl<fw::TRadioGroup>(this, this, "ServerGroup",
                                         " Select the server that the teacher's class is located: ", 8, 8, 424, 52);
    ServerGroup->SetColumns(2);
    fw::TStringList hosts;
    hosts.Add(ShareServerHost(0));
    hosts.Add(ShareServerHost(1));
    ServerGroup->SetItems(hosts);
    ServerGroup->SetItemIndex(0);

    auto* who = PlaceControl<fw::TGroupBox>(this, this, "GroupBox1",
                                     " Please identify the teacher to whom the file should be sent: ", 8, 68, 424, 56);
    PlaceControl<fw::TLabel>(this, who, "", "Teacher's Name: ", 12, 26, 100, 16);
    CNum = PlaceControl<fw::TComboBox>(this, who, "CNum", "", 116, 22, 290, 21);
    CNum->SetStyle(fw::TComboBoxStyle::csDropDown);
    CNum->OnChange = [this](fw::TObject*) { CNumChange(); };
    CNum->OnKeyPress = [this](fw::TObject*, char& key) {
        if (key == '\r' || key == '\n') {
            key = 0;
            SendClick();
        }
    };

    auto* msg = PlaceControl<fw::TGroupBox>(this, this, "GroupBox2", " Optional: Include a message for the teacher ", 8, 132,
                                     424, 150);
    MsgMemo = PlaceControl<fw::TMemo>(this, msg, "MsgMemo", "", 10, 20, 404, 120);

    UiSpeedButton1 = PlaceControl<controls::TUiSpeedButton>(this, this, "UiSpeedButton1", "Send the File Now To Selected Class!",
                                                     8, 292, 250, 28);
    UiSpeedButton1->OnClick = [this](fw::TObject*) { SendClick(); };
    UiSpeedButton2 = PlaceControl<controls::TUiSpeedButton>(this, this, "UiSpeedButton2", "Cancel", 342, 292, 90, 28);
    UiSpeedButton2->OnClick = [this](fw::TObject*) { SetModalResult(fw::mrCancel); };
}

void TSendFileForm::FillRecipientList() {
    CNum->Items().Clear();
    const auto recipients = SortedRecipients();
    if (recipients.empty()) {
        CNum->Items().Add("No Names Currently in Your Database");
        return;
    }
    for (const auto& r : recipients) CNum->Items().Add(r.first);
}

void TSendFileForm::SendClick() {
    const std::string name = data::TrimRightBlanks(fw::UpperCase(CNum->Text()));
    const int item = ServerGroup->ItemIndex();
    AddRecipient(name, item >= 0 ? ShareServerHost(item) : std::string());
    SetModalResult(fw::mrOk);
}

void TSendFileForm::CNumChange() {
    for (const auto& r : SortedRecipients()) {
        if (r.first != CNum->Text()) continue;
        if (r.second == ShareServerHost(0)) ServerGroup->SetItemIndex(0);
        else if (r.second == ShareServerHost(1)) ServerGroup->SetItemIndex(1);
        return;
    }
}

}  // namespace shell
