#pragma once
// TStatusDialog: the transfer-status box shown while a request to a server runs. It stays on
// top (also over a modal dialog that started the post), shows a message line and a progress
// line, and its Cancel aborts the request's client. It pumps the program's messages when it
// shows, so it paints and its Cancel works while the caller goes on on the same thread.
//
// A request runs as: BeginTransfer(text), SetTransfer(client), post, Hide().
#include <string>

#include "data/server_ports.h"
#include "framework/widgets/forms.h"
#include "framework/widgets/stdctrls.h"

namespace shell {

class TStatusDialog : public fw::TForm {
public:
    explicit TStatusDialog(fw::TComponent* owner = nullptr);
    ~TStatusDialog() override;
    std::string ClassName() const override { return "TStatusDialog"; }

    // Caption and message line; progress line empty, Cancel hidden; shows and pumps.
    void ShowStatus(const std::string& caption, const std::string& message);
    void StartStatus(const std::string& caption, const std::string& message) { ShowStatus(caption, message); }
    // Forgets the registered client and shows "Processing Post..." with the message, the
    // progress line "Processing Request..." and Cancel.
    void BeginTransfer(const std::string& message);
    // The client whose post Cancel aborts and whose byte counts the progress line shows.
    void SetTransfer(data::IHttpRequest* client);
    data::IHttpRequest* TransferClient() const;
    // Message line only (progress line and Cancel hidden); shows and pumps.
    void ShowStatusText(const std::string& message);
    // Lets the box paint and take clicks while the caller keeps the thread.
    void PumpMessages();
    // Cancel: aborts the registered client, or TalkToWWW_A when none is registered.
    void BitBtn1Click(fw::TObject* sender);

    // Makes this box the one the data layer's requests show (status, progress, hide).
    void BindUiPorts();

    fw::TLabel* StatusCaption = nullptr;
    fw::TLabel* Progress = nullptr;
    fw::TBitBtn* BitBtn1 = nullptr;

private:
    bool boundPorts_ = false;
};

}  // namespace shell
