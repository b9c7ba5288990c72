#include "data/server_ports.h"

#include "data/ports.h"
#include "data/program_paths.h"
#include "data/shell_ports.h"

#include "framework/core/dialogs.h"
#include "framework/core/exception.h"
#include "framework/core/files.h"
#include "framework/core/pascal.h"

namespace data {

TMainWindowLabels MainWindowLabels;

namespace {

HttpRequestFactory& Factory() {
    static HttpRequestFactory factory;
    return factory;
}

// The client used when the program has installed none: it cannot reach anything.
class TOfflineRequest : public IHttpRequest {
public:
    void Post(const std::string&, const std::string&) override {
        if (OnConnectionFailed) OnConnectionFailed();
        throw fw::Exception("No network service is installed.");
    }
    void Abort() override {}
    std::string Body() const override { return {}; }
    int64_t BytesSent() const override { return 0; }
    int64_t BytesRecvd() const override { return 0; }
    int64_t BytesTotal() const override { return 0; }
};

IHttpRequest* registeredClient = nullptr;

}  // namespace

void SetHttpRequestFactory(HttpRequestFactory factory) { Factory() = std::move(factory); }

std::unique_ptr<IHttpRequest> NewHttpRequest() {
    if (Factory()) {
        std::unique_ptr<IHttpRequest> client = Factory()();
        if (client) return client;
    }
    return std::make_unique<TOfflineRequest>();
}

void THTMLMessage::ResetMessage(const std::string& firstLine) {
    LinkVisible = false;
    LinkCaption.clear();
    LinkURL.clear();
    Lines.clear();
    Lines.push_back(firstLine);
}

void THTMLMessage::AddLine(const std::string& line) { Lines.push_back(line); }

std::string THTMLMessage::Text() const {
    std::string out;
    auto add = [&](const std::string& line) {
        if (!out.empty()) out += "\r\n";
        out += line;
    };
    if (LinkVisible) add(LinkCaption);
    for (const std::string& line : Lines)
        if (!line.empty()) add(line);
    return out;
}

TUiPorts& UiPorts() {
    static TUiPorts ports;
    return ports;
}

namespace {

bool Shown(const std::function<bool()>& f) { return f && f(); }

// Whether two names lead to the same file.
bool SameFile(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty()) return false;
    return fw::SameText(fw::ExpandFileName(fw::ResolvePathNoCase(a)), fw::ExpandFileName(fw::ResolvePathNoCase(b)));
}

}  // namespace

bool ClassOpenInGradebook(const std::string& file) {
    return Shown(UiPorts().GradebookHoldsClass) && SameFile(CurrentClassFile, file);
}

std::string WindowHoldingDocument(const std::string& file) {
    const TUiPorts& ui = UiPorts();
    if (ClassOpenInGradebook(file)) return "the gradebook";
    if (Shown(ui.TestEditorVisible) && SameFile(CurrentTestFile, file)) return "the test editor";
    if (Shown(ui.ReportsVisible) && SameFile(CurrentReportFile, file)) return "the reports window";
    ILessonPlanner* planner = LessonPlanner();
    if (planner && planner->PlannerOpen() && SameFile(planner->PlannerFile(), file)) return "the lesson planner";
    return {};
}

std::string OpenInWindowText(const std::string& what, const std::string& kind, const std::string& name,
                             const std::string& window, const std::string& again) {
    return "Could not " + what + "; the " + kind + " " + name + " is open in " + window + ".  Close " + window +
           " and " + again + ".";
}

std::string OpenInGradebookText(const std::string& what, const std::string& className, const std::string& again) {
    return OpenInWindowText(what, "class", className, "the gradebook", again);
}

IHttpRequest* StatusTransferClient() { return registeredClient; }

namespace {
void OfferProxy() {
    if (UiPorts().OfferProxySetup) UiPorts().OfferProxySetup();
}
}  // namespace

void TalkToWWW_AConnectionFailed() {
    // A registration post that cannot connect is remembered, so the account form can offer
    // the other server.
    if (RegistrationState == TRegistrationState::rsPosting) RegistrationState = TRegistrationState::rsConnectionFailed;
    fw::ShowMessage(kConnectionFailedText);
    OfferProxy();
}

void TalkToWWW_AFailure(const std::string& command) { TalkToWWW_AFailure(command, THttpFailure::hfConnection); }

void TalkToWWW_AFailure(const std::string& /*command*/, THttpFailure why) {
    // The server was reached in these three: a proxy would change nothing.
    switch (why) {
    case THttpFailure::hfServerError: fw::ShowMessage(kServerErrorText); return;
    case THttpFailure::hfReplyCut: fw::ShowMessage(kReplyCutText); return;
    case THttpFailure::hfNoReply: fw::ShowMessage(kNoReplyText); return;
    default: break;
    }
    fw::ShowMessage(kConnectionFailedText);
    OfferProxy();
}

void TalkToWWW_AInvalidHost(bool& handled) {
    handled = false;
    OfferProxy();
}

void TalkToWWW_AStatus(const std::string& text) {
    TUiPorts& ui = UiPorts();
    if (ui.StatusVisible && ui.StatusVisible()) {
        if (ui.SetStatusMessage) ui.SetStatusMessage(text);
    } else {
        ShowTransferProgress();
    }
}

void TalkToWWW_APacketRecvd() { ShowTransferProgress(); }

void ShowTransferProgress() {
    TUiPorts& ui = UiPorts();
    IHttpRequest* client = registeredClient;
    if (!client || !ui.StatusVisible || !ui.StatusVisible()) return;
    std::string text;
    int64_t sent = client->BytesSent(), recvd = client->BytesRecvd(), total = client->BytesTotal();
    if (sent > 0) text = fw::IntToStr(sent) + " bytes sent";
    if (recvd > 0 && (text.empty() || recvd > sent)) text = fw::IntToStr(recvd) + " bytes received";
    if (text.empty()) return;
    if (total > 0) text += " of " + fw::IntToStr(total) + " total";
    if (ui.SetStatusProgress) ui.SetStatusProgress(text);
}

// Registration of the status box's client goes through these two, which the request code
// calls; the window's own hooks are told as well.
void RegisterStatusClient(IHttpRequest* client) {
    registeredClient = client;
    if (UiPorts().SetTransfer) UiPorts().SetTransfer(client);
}

}  // namespace data
