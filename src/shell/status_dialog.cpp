#include "shell/status_dialog.h"

#include <chrono>
#include <thread>

#include "framework/core/dialogs.h"
#include "framework/widgets/application.h"
#include "exams/edit_test.h"

namespace shell {

TStatusDialog::TStatusDialog(fw::TComponent* owner) : fw::TForm(owner) {
    SetName("StatusDialog");
    SetCaption("");
    SetBorderStyle(fw::TFormBorderStyle::bsDialog);
    SetFormStyle(fw::TFormStyle::fsStayOnTop);
    SetPosition(fw::TPosition::poScreenCenter);
    SetClientWidth(353);
    SetClientHeight(60);

    StatusCaption = new fw::TLabel(this);
    StatusCaption->SetName("StatusCaption");
    StatusCaption->SetParent(this);
    StatusCaption->SetAutoSize(false);
    StatusCaption->SetBounds(10, 8, 250, 18);
    StatusCaption->SetCaption("");

    Progress = new fw::TLabel(this);
    Progress->SetName("Progress");
    Progress->SetParent(this);
    Progress->SetAutoSize(false);
    Progress->SetBounds(10, 34, 250, 18);
    Progress->SetCaption("");

    BitBtn1 = new fw::TBitBtn(this);
    BitBtn1->SetName("BitBtn1");
    BitBtn1->SetParent(this);
    BitBtn1->SetKind(fw::TBitBtnKind::bkCancel);
    BitBtn1->SetBounds(268, 18, 75, 25);
    BitBtn1->OnClick = [this](fw::TObject* sender) { BitBtn1Click(sender); };

    // Over a modal dialog that runs a post the box must stay in view: when it loses the
    // activation while shown, it comes back to the front; a question or message asked while
    // it shows keeps the front and the keys.
    OnDeactivate = [this](fw::TObject*) {
        if (Visible() && !fw::ServiceDialogShowing()) BringToFront();
    };
}

TStatusDialog::~TStatusDialog() {
    if (boundPorts_) {
        data::TUiPorts& ui = data::UiPorts();
        ui.BeginTransfer = nullptr;
        ui.ShowStatus = nullptr;
        ui.HideStatus = nullptr;
        ui.StatusVisible = nullptr;
        ui.SetStatusMessage = nullptr;
        ui.SetStatusTitle = nullptr;
        ui.SetStatusProgress = nullptr;
    }
}

void TStatusDialog::ShowStatus(const std::string& caption, const std::string& message) {
    SetCaption(caption);
    StatusCaption->SetCaption(message);
    Progress->SetCaption("");
    BitBtn1->Hide();
    Show();
    PumpMessages();
}

void TStatusDialog::BeginTransfer(const std::string& message) {
    data::RegisterStatusClient(nullptr);
    Progress->SetCaption("");
    SetCaption("Processing Post...");
    ShowStatusText(message);
    Progress->SetCaption("Processing Request...");
    Progress->Show();
    BitBtn1->Show();
}

void TStatusDialog::SetTransfer(data::IHttpRequest* client) { data::RegisterStatusClient(client); }

data::IHttpRequest* TStatusDialog::TransferClient() const { return data::StatusTransferClient(); }

void TStatusDialog::ShowStatusText(const std::string& message) {
    Progress->SetCaption("");
    BitBtn1->Hide();
    Progress->Hide();
    StatusCaption->SetCaption(message);
    Show();
    PumpMessages();
}

void TStatusDialog::PumpMessages() {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    fw::EnsureApplication()->ProcessMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

void TStatusDialog::BitBtn1Click(fw::TObject*) {
    data::IHttpRequest* client = TransferClient();
    if (!client && exams::EditTest) client = exams::EditTest->TalkToWWW_A.get();
    if (!client) return;
    // The aborted post fails in its caller, which drops the exception and hides the box; an
    // abort that raises changes nothing more.
    try {
        client->Abort();
    } catch (...) {
    }
}

void TStatusDialog::BindUiPorts() {
    data::TUiPorts& ui = data::UiPorts();
    ui.BeginTransfer = [this](const std::string& message) { BeginTransfer(message); };
    ui.ShowStatus = [this](const std::string& caption, const std::string& message) { ShowStatus(caption, message); };
    ui.HideStatus = [this] { Hide(); };
    ui.StatusVisible = [this] { return Visible(); };
    ui.SetStatusMessage = [this](const std::string& text) { StatusCaption->SetCaption(text); };
    ui.SetStatusTitle = [this](const std::string& title) { SetCaption(title); };
    ui.SetStatusProgress = [this](const std::string& text) { Progress->SetCaption(text); };
    boundPorts_ = true;
}

}  // namespace shell
