#pragma once
// What the data layer's server work and test routines need of the windows and of the
// network: the HTTP client (through a factory the program installs), the hidden test editor's
// event handlers and questions, the transfer-status box, the server-message window, the main
// window's labels and commands, the gradebook editor and the reports window. Each service is
// a std::function the windows set at start-up; an unset one does the harmless thing noted
// beside it, so the data routines run (and are tested) without any window.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace data {

// ---- the HTTP client of one request ----

// Why a post failed, as far as the client could tell, so the teacher is told in plain words.
enum class THttpFailure {
    hfNone,
    hfConnection,   // no connection could be made or it failed on the way out
    hfServerError,  // the server answered with an error status
    hfReplyCut,     // the connection was lost before the reply was complete
    hfNoReply,      // the server took the request and gave no answer (or none in time)
};

class IHttpRequest {
public:
    virtual ~IHttpRequest() = default;

    // Set before OnFailure is called.
    THttpFailure Failure = THttpFailure::hfNone;

    std::string ProxyHost;
    int ProxyPort = 0;
    int ReportLevel = 0;
    // Output file mode: Post's data is the path of the file whose bytes are sent.
    bool OutputFileMode = false;
    bool InputFileMode = false;

    std::function<void()> OnConnectionFailed;
    std::function<void(const std::string& command)> OnFailure;
    std::function<void(bool& handled)> OnInvalidHost;
    std::function<void(const std::string& text)> OnStatus;
    std::function<void()> OnPacketRecvd;
    std::function<void()> OnPacketSent;

    // Posts and waits (the program's messages keep running); raises an fw::Exception after
    // the matching event when the post fails.
    virtual void Post(const std::string& url, const std::string& data) = 0;
    virtual void Abort() = 0;
    virtual std::string Body() const = 0;
    virtual int64_t BytesSent() const = 0;
    virtual int64_t BytesRecvd() const = 0;
    virtual int64_t BytesTotal() const = 0;
};

using HttpRequestFactory = std::function<std::unique_ptr<IHttpRequest>()>;
// Installs the factory of HTTP clients (the program binds the framework's client).
void SetHttpRequestFactory(HttpRequestFactory factory);
// A new client. Without a factory the client cannot connect: its post reports a failed
// connection and raises.
std::unique_ptr<IHttpRequest> NewHttpRequest();

// ---- the server-message window ----

// One server-message window's contents: the link label (hidden until set) and the lines.
struct THTMLMessage {
    bool LinkVisible = false;
    std::string LinkCaption;
    std::string LinkURL;
    std::vector<std::string> Lines;

    void ResetMessage(const std::string& firstLine);
    void AddLine(const std::string& line);
    // The message as one text (link caption first when shown), lines joined by CR LF.
    std::string Text() const;
};

// ---- the main window's labels, kept here so the data routines can set them ----

struct TMainWindowLabels {
    std::string HomePageCaption;
    std::string HomePageURL;
    std::string OnlineAccess;
    std::string Label12;
    bool OldVersionVisible = false;
    std::string LatestVer;
    bool LatestVerVisible = false;
    int NotebookPage = 0;  // 1 Graded Exams, 2 Class/Gradebook
};
extern TMainWindowLabels MainWindowLabels;

struct TUiPorts {
    // Test editor (the hidden second window).
    std::function<bool()> TestEditorVisible;              // unset: false
    std::function<bool()> TestEditorPrinting;             // unset: false
    std::function<void(bool& cancel)> AskSaveChanges;     // unset: the built-in question
    std::function<bool()> SaveTestAs;                     // unset: cancelled (false)
    std::function<void()> OfferProxySetup;                // unset: nothing
    // Transfer-status box.
    std::function<void(const std::string& message)> BeginTransfer;
    std::function<void(IHttpRequest* client)> SetTransfer;
    std::function<void(const std::string& caption, const std::string& message)> ShowStatus;
    std::function<void()> HideStatus;
    std::function<bool()> StatusVisible;                  // unset: false
    std::function<void(const std::string& text)> SetStatusMessage;
    std::function<void(const std::string& title)> SetStatusTitle;
    std::function<void(const std::string& text)> SetStatusProgress;
    // Server-message window, shown modally. Unset: a message box with the text.
    std::function<void(const THTMLMessage& message)> ShowServerMessage;
    // Main window.
    std::function<bool()> MainWindowVisible;              // unset: false
    std::function<void()> MainLabelsChanged;              // the labels above changed
    std::function<void()> RetrieveSharedFiles;
    std::function<void()> StartBackup;
    std::function<void()> RetrieveAdminList;
    std::function<void()> CheckEnrolments;
    std::function<void()> RetrieveHandedInExams;
    // On-line account check; unset: registered exactly when WR is set.
    std::function<bool()> EnsureRegistered;
    // Gradebook editor and reports window.
    std::function<bool()> GradebookEditorVisible;         // unset: false
    // Whether the gradebook window holds its class (CurrentClassFile), which its next save
    // writes: from its show until it closes, also while it is hidden behind a window it
    // opened, but not while it hands its saved class to the password mail on its way out.
    // Unset: false.
    std::function<bool()> GradebookHoldsClass;
    std::function<void(const std::string& file, const std::string& name)> RetrieveGradebook;
    std::function<bool()> ReportsVisible;                 // unset: false
    // The shared word editor's rich text to HTML conversion (prepare, load the text, write
    // HTML). Unset: the text is taken as plain text.
    std::function<std::string(const std::string& richText)> RichTextToHtml;
    // The test editor's grading of the exam record on view (exam, showScore). Unset: the
    // data layer's own grading.
    std::function<void(void* exam, bool showScore)> GradeExamAnswers;
    // Whether the system knows a printer. Unset: true (printing falls back to PDF files).
    std::function<bool()> PrinterInstalled;
};
TUiPorts& UiPorts();

// Whether file is the class the gradebook window holds: a command that writes a class file
// behind the gradebook refuses that one, since the gradebook's next save would write its own
// copy over whatever the command wrote.
bool ClassOpenInGradebook(const std::string& file);
// The window that has file open as its document, which its next save writes: "the gradebook"
// (its class), "the test editor", "the reports window" or "the lesson planner"; empty when
// none has. A command that writes documents behind the windows refuses such a file.
std::string WindowHoldingDocument(const std::string& file);
// How such a command says it: "Could not " + what + "; the " + kind + " " + name + " is open in
// " + window + ".  Close " + window + " and " + again + ".".
std::string OpenInWindowText(const std::string& what, const std::string& kind, const std::string& name,
                             const std::string& window, const std::string& again);
// The same for the class open in the gradebook.
std::string OpenInGradebookText(const std::string& what, const std::string& className, const std::string& again);

// The test editor's handlers of every request's client events.
void TalkToWWW_AConnectionFailed();
void TalkToWWW_AFailure(const std::string& command);
// The failure told in the teacher's words: what the server or the connection did.
void TalkToWWW_AFailure(const std::string& command, THttpFailure why);
void TalkToWWW_AInvalidHost(bool& handled);
void TalkToWWW_AStatus(const std::string& text);
void TalkToWWW_APacketRecvd();
// The transfer progress of the status box's registered client.
void ShowTransferProgress();
// The status box's registered client (nullptr when none), whose byte counts the progress line
// shows and whose post Cancel aborts.
IHttpRequest* StatusTransferClient();
void RegisterStatusClient(IHttpRequest* client);

inline constexpr const char* kConnectionFailedText =
    "Sorry, connection failed to the internet.  Be sure you are connected to the Internet first.";
inline constexpr const char* kServerErrorText =
    "The server answered with an error and could not carry out your request.  Please try again later.";
inline constexpr const char* kReplyCutText =
    "The connection to the server was lost before its reply was complete.  Please try again.";
inline constexpr const char* kNoReplyText = "The server did not answer your request.  Please try again later.";
inline constexpr const char* kUnreadableReplyText =
    "The server's reply could not be read.  Nothing was taken from it.  Please try again later.";

}  // namespace data
