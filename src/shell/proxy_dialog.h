#pragma once
// The proxy settings: the dialog TProxyForm (created for each use and freed after it), the
// editing of PROXYIP and PROXYPORT onto the hidden test editor's three HTTP components, and
// the offer to set a proxy up after a connection failure. Clients made for single requests
// take the same settings when they are configured.
#include <string>

#include "framework/widgets/forms.h"
#include "framework/widgets/stdctrls.h"

namespace shell {

class TProxyForm : public fw::TForm {
public:
    explicit TProxyForm(fw::TComponent* owner = nullptr);
    std::string ClassName() const override { return "TProxyForm"; }

    fw::TEdit* ProxyIP = nullptr;
    fw::TEdit* ProxyPort = nullptr;
    fw::TButton* OkButton = nullptr;
    fw::TButton* CancelButton = nullptr;
};

// Shows the proxy dialog. OK stores both entries (without trailing blanks), saves the
// settings and gives them to the three components, so that empty entries remove the proxy.
void EditProxySettings();
// Asks whether to edit the proxy settings (the question depends on whether a proxy is set);
// Yes opens EditProxySettings.
void OfferProxySetup();
// The data layer's connection-failure handlers offer the proxy dialog through this.
void BindProxyPorts();

}  // namespace shell
