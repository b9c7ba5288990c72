// The account form's window: its controls, filling it from the settings, the account check
// every internet command makes, Cancel and closing, and its place in the program's services.
// The OK button's registration steps are in online_registration.cpp.
#include "shell/online_options.h"

#include "data/common_helpers.h"
#include "data/server_ports.h"
#include "data/server_requests.h"
#include "data/setup_file.h"
#include "data/shell_ports.h"
#include "framework/core/dialogs.h"
#include "framework/core/pascal.h"
#include "framework/graphics/font.h"
#include "shell/proxy_dialog.h"

namespace shell {

TOnlineOptions* OnlineOptions = nullptr;

namespace {

constexpr int kEditLeft = 160;
constexpr int kEditHeight = 23;

// The host of a server address, as the server items show it.
std::string HostOf(const std::string& base) {
    const size_t scheme = base.find("://");
    return scheme == std::string::npos ? base : base.substr(scheme + 3);
}

fw::TLabel* AddLabel(fw::TForm* form, fw::TWinControl* parent, const std::string& name, const std::string& caption,
                     int left, int top) {
    auto* label = new fw::TLabel(form);
    label->SetName(name);
    label->SetParent(parent);
    label->SetCaption(caption);
    label->SetLeft(left);
    label->SetTop(top);
    return label;
}

fw::TEdit* AddEdit(fw::TForm* form, fw::TWinControl* parent, const std::string& name, int top, int width) {
    auto* edit = new fw::TEdit(form);
    edit->SetName(name);
    edit->SetParent(parent);
    edit->SetBounds(kEditLeft, top, width, kEditHeight);
    return edit;
}

}  // namespace

TOnlineOptions::TOnlineOptions(fw::TComponent* owner) : fw::TForm(owner) {
    if (!OnlineOptions) OnlineOptions = this;
    SetName("OnlineOptions");
    SetCaption("Registration");
    SetBorderStyle(fw::TFormBorderStyle::bsDialog);
    SetPosition(fw::TPosition::poScreenCenter);
    SetClientWidth(548);
    SetClientHeight(590);

    Panel1 = new fw::TPanel(this);
    Panel1->SetName("Panel1");
    Panel1->SetParent(this);
    Panel1->SetAlign(fw::TAlign::alTop);
    Panel1->SetHeight(162);
    Panel1->SetCaption("");
    RegCaption = AddLabel(this, Panel1, "RegCaption", "You are not yet registered on-line!", 10, 8);
    RegCaption->Font()->SetStyle(fw::TFontStyles{fw::TFontStyle::fsBold});
    AddLabel(this, Panel1, "NameLabel", "Name:", 10, 38);
    WWWName = AddEdit(this, Panel1, "WWWName", 34, 220);
    AddLabel(this, Panel1, "PasswordLabel", "Password:", 10, 66);
    WWWPassword = AddEdit(this, Panel1, "WWWPassword", 62, 220);
    WWWPassword->SetPasswordChar('*');
    AddLabel(this, Panel1, "ReenterLabel", "Please re-enter", 10, 88);
    AddLabel(this, Panel1, "ValidateLabel", "Password to Validate:", 10, 102);
    WWWPassword2 = AddEdit(this, Panel1, "WWWPassword2", 92, 220);
    WWWPassword2->SetPasswordChar('*');
    AddLabel(this, Panel1, "NoteLabel1",
             "You can use the same account on multiple computers.  Just be sure to use the same EXACT", 10, 124);
    AddLabel(this, Panel1, "NoteLabel2",
             "name and password on each computer.  Use the \"server\" tab to move files between computers!", 10, 140);

    constexpr int kTop = 172, kStep = 28, kWide = 370;
    AddLabel(this, this, "FullNameLabel", "Your full name:", 10, kTop + 4);
    FullName = AddEdit(this, this, "FullName", kTop, kWide);
    AddLabel(this, this, "EmailLabel", "Your E-Mail address:", 10, kTop + kStep + 4);
    EmailAddr = AddEdit(this, this, "EmailAddr", kTop + kStep, kWide);
    AddLabel(this, this, "AddressLabel", "Address:", 10, kTop + 2 * kStep + 4);
    Addr1 = AddEdit(this, this, "Addr1", kTop + 2 * kStep, kWide);
    Addr2 = AddEdit(this, this, "Addr2", kTop + 3 * kStep, kWide);
    AddLabel(this, this, "CityLabel", "City, State, Zip:", 10, kTop + 4 * kStep + 4);
    Addr3 = AddEdit(this, this, "Addr3", kTop + 4 * kStep, kWide);
    AddLabel(this, this, "CountryLabel", "Country:", 10, kTop + 5 * kStep + 4);
    Addr4 = AddEdit(this, this, "Addr4", kTop + 5 * kStep, kWide);
    AddLabel(this, this, "SchoolNameLabel", "School Name:", 10, kTop + 6 * kStep + 4);
    SchoolName = AddEdit(this, this, "SchoolName", kTop + 6 * kStep, kWide);
    AddLabel(this, this, "SchoolLocationLabel", "School Location:", 10, kTop + 7 * kStep + 4);
    SchoolLocation = AddEdit(this, this, "SchoolLocation", kTop + 7 * kStep, kWide);

    constexpr int kVerTop = kTop + 8 * kStep + 6;
    fw::TLabel* why = AddLabel(this, this, "VerifyLabel",
                               "In case you forget your password, enter a question along with an answer that can be "
                               "used to verify you.",
                               10, kVerTop);
    why->SetAutoSize(false);
    why->SetWordWrap(true);
    why->SetBounds(10, kVerTop, 528, 32);
    AddLabel(this, this, "QuestionLabel", "Question:", 10, kVerTop + 40);
    QuestionEdit = AddEdit(this, this, "QuestionEdit", kVerTop + 36, kWide);
    AddLabel(this, this, "AnswerLabel", "Answer:", 10, kVerTop + 40 + kStep);
    AnswerEdit = AddEdit(this, this, "AnswerEdit", kVerTop + 36 + kStep, kWide);

    ServerGroup = new fw::TRadioGroup(this);
    ServerGroup->SetName("ServerGroup");
    ServerGroup->SetParent(this);
    ServerGroup->SetCaption(" Select the server to use for on-line access:  (Ketvo is faster) ");
    ServerGroup->SetBounds(10, kVerTop + 36 + 2 * kStep + 4, 528, 50);
    ServerGroup->SetColumns(2);
    fw::TStringList servers;
    servers.Add(HostOf(data::AlternateServerBase()));
    servers.Add(HostOf(data::ProductServerBase()));
    ServerGroup->SetItems(servers);
    ServerGroup->SetItemIndex(0);

    const int buttonTop = 590 - 38;
    Button1 = new fw::TButton(this);
    Button1->SetName("Button1");
    Button1->SetParent(this);
    Button1->SetCaption("Click here if you are using a PROXY SERVER");
    Button1->SetBounds(10, buttonTop, 290, 27);
    Button1->OnClick = [this](fw::TObject* s) { Button1Click(s); };

    OkButton = new fw::TButton(this);
    OkButton->SetName("OkButton");
    OkButton->SetParent(this);
    OkButton->SetCaption("OK, Register Now");
    OkButton->SetDefault(true);
    OkButton->SetBounds(310, buttonTop, 130, 27);
    OkButton->OnClick = [this](fw::TObject* s) { OkButtonClick(s); };

    CancelButton = new fw::TButton(this);
    CancelButton->SetName("CancelButton");
    CancelButton->SetParent(this);
    CancelButton->SetCaption("&Cancel");
    CancelButton->SetCancel(true);
    CancelButton->SetBounds(448, buttonTop, 90, 27);
    CancelButton->OnClick = [this](fw::TObject* s) { CancelButtonClick(s); };

    OnShow = [this](fw::TObject*) { SetActiveControl(WWWName); };
    // Closed any other way than through its buttons, the form asks first.
    OnCloseQuery = [this](fw::TObject*, bool& canClose) {
        if (!closeAllowed_) canClose = data::AskYesNo("Are you sure you want to cancel?");
    };
}

TOnlineOptions::~TOnlineOptions() {
    if (OnlineOptions == this) OnlineOptions = nullptr;
    if (boundPorts_) {
        data::UiPorts().EnsureRegistered = nullptr;
        data::ShellPorts().ShowAccountForm = nullptr;
    }
}

bool TOnlineOptions::EnsureRegistered() {
    if (data::GlobalSetup.WR) return true;
    fw::ShowMessage(
        "Before you can use this internet command, you need to send your registration information to the server.");
    LoadAccountFields();
    ShowModal();
    return data::GlobalSetup.WR;
}

void TOnlineOptions::LoadAccountFields() {
    const data::globalsetuptype& g = data::GlobalSetup;
    closeAllowed_ = false;
    ServerGroup->SetItemIndex(g.FS == 0 || g.FS == 1 ? g.FS : 0);
    WWWName->SetText(g.WN);
    WWWPassword->SetText(g.WP);
    WWWPassword2->SetText(g.WP);
    RegCaption->SetCaption(g.WR ? "Welcome, you are registered as class id # " + fw::IntToStr(g.CLASSID)
                                : "You are not yet registered on-line!");
    FullName->SetText(g.FN);
    EmailAddr->SetText(g.EM);
    Addr1->SetText(g.A1);
    Addr2->SetText(g.A2);
    Addr3->SetText(g.A3);
    Addr4->SetText(g.A4);
    SchoolName->SetText(g.SCHN);
    SchoolLocation->SetText(g.SCHL);
    QuestionEdit->SetText(g.VERQ);
    AnswerEdit->SetText(g.VERA);
}

void TOnlineOptions::CancelButtonClick(fw::TObject*) {
    closeAllowed_ = true;
    Close();
}

void TOnlineOptions::Button1Click(fw::TObject*) { EditProxySettings(); }

void TOnlineOptions::BindUiPorts() {
    data::UiPorts().EnsureRegistered = [this] { return EnsureRegistered(); };
    data::ShellPorts().ShowAccountForm = [this] {
        LoadAccountFields();
        ShowModal();
    };
    boundPorts_ = true;
}

}  // namespace shell
