#pragma once
// TSendFileForm: the send-file window. The teacher names the receiving teacher (typed or
// picked from the recipient list) and that teacher's server, and may add a message.
#include <string>

#include "framework/widgets/extctrls.h"
#include "framework/widgets/forms.h"
#include "framework/widgets/stdctrls.h"

namespace controls {
class TUiSpeedButton;
}

namespace shell {

class TSendFileForm : public fw::TForm {
public:
    explicit TSendFileForm(fw::TComponent* owner = nullptr);
    std::string ClassName() const override { return "TSendFileForm"; }

    fw::TRadioGroup* ServerGroup = nullptr;
    fw::TComboBox* CNum = nullptr;
    fw::TMemo* MsgMemo = nullptr;
    controls::TUiSpeedButton* UiSpeedButton1 = nullptr;
    controls::TUiSpeedButton* UiSpeedButton2 = nullptr;

    // The combo's items: the recipients sorted by name, or the one item "No Names Currently in
    // Your Database".
    void FillRecipientList();
    // Send: the typed name (upper-cased, without trailing blanks) joins the recipient list with
    // the chosen server, and the window is confirmed.
    void SendClick();
    // A recipient's name typed or picked selects that recipient's server.
    void CNumChange();
};

extern TSendFileForm* SendFileForm;

}  // namespace shell
