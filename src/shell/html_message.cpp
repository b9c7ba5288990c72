#include "shell/html_message.h"

#include <memory>

#include "data/server_replies.h"
#include "framework/graphics/font.h"

namespace shell {

THTMLMessage::THTMLMessage(fw::TComponent* owner) : fw::TForm(owner) {
    SetName("HTMLMessage");
    SetCaption("Message");
    SetBorderStyle(fw::TFormBorderStyle::bsDialog);
    SetPosition(fw::TPosition::poScreenCenter);
    SetClientWidth(482);
    SetClientHeight(285);

    Memo1 = new fw::TMemo(this);
    Memo1->SetName("Memo1");
    Memo1->SetParent(this);
    Memo1->SetBounds(28, 8, 425, 207);
    Memo1->SetReadOnly(true);
    Memo1->SetScrollBars(fw::TScrollStyle::ssVertical);

    UiURL1 = new controls::TUiURL(this);
    UiURL1->SetName("UiURL1");
    UiURL1->SetParent(this);
    UiURL1->SetBounds(28, 222, 425, 16);
    UiURL1->Font()->SetColor(fw::clBlue);
    UiURL1->Font()->SetStyle(fw::TFontStyles{fw::TFontStyle::fsUnderline});
    UiURL1->SetHighlightColor(fw::clRed);
    UiURL1->SetUseVisitedColor(false);
    UiURL1->SetVisible(false);

    Button1 = new fw::TButton(this);
    Button1->SetName("Button1");
    Button1->SetParent(this);
    Button1->SetCaption("&OK");
    Button1->SetDefault(true);
    Button1->SetBounds(201, 248, 80, 27);
    Button1->OnClick = [this](fw::TObject* sender) { Button1Click(sender); };
}

void THTMLMessage::ResetMessage(const std::string& text) {
    UiURL1->SetVisible(false);
    Memo1->Lines().Clear();
    Memo1->Lines().Add(text);
}

void THTMLMessage::AddLine(const std::string& text) { Memo1->Lines().Add(text); }

void THTMLMessage::SetLink(const std::string& caption, const std::string& url) {
    UiURL1->SetURL(data::IsWebUrl(url) ? url : std::string());
    UiURL1->SetCaption(caption);
    UiURL1->SetVisible(true);
}

void THTMLMessage::Button1Click(fw::TObject*) { Close(); }

void THTMLMessage::Fill(const data::THTMLMessage& message) {
    ResetMessage(message.Lines.empty() ? std::string() : message.Lines.front());
    for (size_t i = 1; i < message.Lines.size(); ++i) AddLine(message.Lines[i]);
    if (message.LinkVisible) SetLink(message.LinkCaption, message.LinkURL);
}

void THTMLMessage::ShowServerMessage(const data::THTMLMessage& message) {
    auto window = std::make_unique<THTMLMessage>(nullptr);
    window->Fill(message);
    window->ShowModal();
}

void THTMLMessage::BindUiPorts() {
    data::UiPorts().ShowServerMessage = [](const data::THTMLMessage& message) { ShowServerMessage(message); };
}

}  // namespace shell
