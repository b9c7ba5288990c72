#include "shell/proxy_dialog.h"

#include <memory>

#include "data/common_helpers.h"
#include "data/server_ports.h"
#include "data/setup_file.h"
#include "exams/edit_test.h"

namespace shell {

namespace {

fw::TLabel* AddLabel(fw::TForm* form, const std::string& name, const std::string& caption, int left, int top) {
    auto* label = new fw::TLabel(form);
    label->SetName(name);
    label->SetParent(form);
    label->SetCaption(caption);
    label->SetLeft(left);
    label->SetTop(top);
    return label;
}

}  // namespace

TProxyForm::TProxyForm(fw::TComponent* owner) : fw::TForm(owner) {
    SetName("ProxyForm");
    SetCaption("Proxy Configuration");
    SetBorderStyle(fw::TFormBorderStyle::bsDialog);
    SetPosition(fw::TPosition::poScreenCenter);
    SetClientWidth(420);
    SetClientHeight(212);

    AddLabel(this, "Label1", "Please enter the name or IP Address of a Proxy server:", 14, 12);
    AddLabel(this, "Label2", "Example: proxy.myschool.org or 192.168.0.1", 14, 30);
    ProxyIP = new fw::TEdit(this);
    ProxyIP->SetName("ProxyIP");
    ProxyIP->SetParent(this);
    ProxyIP->SetBounds(14, 50, 390, 23);

    AddLabel(this, "Label3", "Please enter the port number of a Proxy server to connect to:", 14, 88);
    AddLabel(this, "Label4", "Example: 80", 14, 106);
    ProxyPort = new fw::TEdit(this);
    ProxyPort->SetName("ProxyPort");
    ProxyPort->SetParent(this);
    ProxyPort->SetBounds(14, 126, 120, 23);

    OkButton = new fw::TButton(this);
    OkButton->SetName("OkButton");
    OkButton->SetParent(this);
    OkButton->SetCaption("&OK");
    OkButton->SetDefault(true);
    OkButton->SetModalResult(fw::mrOk);
    OkButton->SetBounds(124, 172, 80, 27);

    CancelButton = new fw::TButton(this);
    CancelButton->SetName("CancelButton");
    CancelButton->SetParent(this);
    CancelButton->SetCaption("&Cancel");
    CancelButton->SetCancel(true);
    CancelButton->SetModalResult(fw::mrCancel);
    CancelButton->SetBounds(216, 172, 80, 27);
}

void EditProxySettings() {
    data::globalsetuptype& g = data::GlobalSetup;
    auto form = std::make_unique<TProxyForm>(nullptr);
    form->ProxyIP->SetText(g.PROXYIP);
    form->ProxyPort->SetText(g.PROXYPORT);
    if (form->ShowModal() != fw::mrOk) return;
    g.PROXYIP = form->ProxyIP->Text();
    g.PROXYPORT = form->ProxyPort->Text();
    data::TrimTrailingBlanks(g.PROXYIP);
    data::TrimTrailingBlanks(g.PROXYPORT);
    data::FlushGlobalSettings();
    exams::TEditTest* carrier = exams::EditTest;
    if (!carrier) return;
    // Both entries go onto the components as they are, so that empty ones take the proxy away.
    const int32_t port = data::SafeStrToInt(g.PROXYPORT);
    for (data::IHttpRequest* c : {carrier->TalkToWWW_A.get(), carrier->TalkToWWW2_A.get(), carrier->InitialTalk.get()}) {
        if (!c) continue;
        c->ProxyHost = g.PROXYIP;
        c->ProxyPort = port;
    }
    carrier->ApplyProxySettings();
}

void OfferProxySetup() {
    const data::globalsetuptype& g = data::GlobalSetup;
    const bool proxySet = !g.PROXYIP.empty() && !g.PROXYPORT.empty();
    const char* question =
        proxySet ? "Sorry, could not connect to the Internet.  You have a proxy port setup.  Would you like to edit "
                   "your proxy settings?"
                 : "Sorry, could not connect to the Internet.  Make sure you are connected. If you are connected, are "
                   "you using a proxy server (ie: you are using a firewall software)?";
    if (data::AskYesNo(question)) EditProxySettings();
}

void BindProxyPorts() { data::UiPorts().OfferProxySetup = [] { OfferProxySetup(); }; }

}  // namespace shell
