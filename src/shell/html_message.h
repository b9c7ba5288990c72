#pragma once
// THTMLMessage: the window that shows the message lines of a server reply, with the first
// line as a link above the OK button. The reply reader fills one window per reply with
// messages; it is shown modally and freed afterwards. A link opens only a web address
// (http or https): a server message cannot make the program open a file or another program.
#include <string>

#include "data/server_ports.h"
#include "controls/url_label.h"
#include "framework/widgets/forms.h"
#include "framework/widgets/stdctrls.h"

namespace shell {

class THTMLMessage : public fw::TForm {
public:
    explicit THTMLMessage(fw::TComponent* owner = nullptr);
    std::string ClassName() const override { return "THTMLMessage"; }

    // Hides the link and makes text the memo's only line (an empty text leaves one empty line).
    void ResetMessage(const std::string& text);
    void AddLine(const std::string& text);
    // Shows the link with its caption; the target is kept only when it is a web address.
    void SetLink(const std::string& caption, const std::string& url);
    void Button1Click(fw::TObject* sender);

    // Fills the window from a reply's messages.
    void Fill(const data::THTMLMessage& message);
    // A new window with the reply's messages, shown modally and freed.
    static void ShowServerMessage(const data::THTMLMessage& message);
    // Makes the data layer's reply reader show its messages in this window.
    static void BindUiPorts();

    fw::TMemo* Memo1 = nullptr;
    controls::TUiURL* UiURL1 = nullptr;
    fw::TButton* Button1 = nullptr;
};

}  // namespace shell
