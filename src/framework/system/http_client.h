#pragma once
// The HTTP client component: posts a form body to a URL, either from memory or from a file,
// directly or through an HTTP proxy, and keeps the reply. A post blocks its caller but keeps
// the program's messages running while it waits (timers, clicks and the status box's Cancel
// are handled meanwhile), so the caller sees a plain synchronous call. Progress and trouble
// are reported through events: status texts, packets sent and received with byte counters,
// connection failed, invalid host, and failure of the command. Every failure also raises an
// EHttpError after its event, which callers catch.
//
// Plain http only (the product server speaks http); an https URL fails with a clear message.
#include <cstdint>
#include <functional>
#include <string>

#include "framework/core/component.h"
#include "framework/core/exception.h"

namespace fw {

FW_DECLARE_EXCEPTION(EHttpError, Exception)
FW_DECLARE_EXCEPTION(EHttpConnectionFailed, EHttpError)
FW_DECLARE_EXCEPTION(EHttpInvalidHost, EHttpError)
FW_DECLARE_EXCEPTION(EHttpAborted, EHttpError)
FW_DECLARE_EXCEPTION(EHttpTimeout, EHttpError)

// The parts of an "http://host[:port]/path?query" address; false when it is not one.
struct THttpUrl {
    std::string Scheme;  // lower case
    std::string Host;
    int Port = 80;
    bool ExplicitPort = false;  // the address named its port
    std::string Path = "/";  // path and query, always starting with "/"
};
bool ParseHttpUrl(const std::string& url, THttpUrl& out);

class THttpClient : public TComponent {
public:
    explicit THttpClient(TComponent* owner = nullptr);
    ~THttpClient() override;
    std::string ClassName() const override { return "THttpClient"; }

    // Proxy: used when both are set (host not empty, port above 0).
    std::string ProxyHost;
    int ProxyPort = 0;
    // The port used when the URL names none.
    int Port = 80;
    // How much the status event says: 0 nothing, 1 the main steps, 2 also the transfer steps.
    int ReportLevel = 0;
    // Output file mode: the data given to Post is the path of a file whose bytes are the body.
    bool OutputFileMode = false;
    // Input file mode: the reply's header and body are also written to these files.
    bool InputFileMode = false;
    std::string HeaderFileName;
    std::string BodyFileName;
    // Milliseconds without any progress after which the post gives up (0: never).
    int TimeoutMs = 60000;
    // The value of the Content-Type header of a post.
    std::string ContentType = "application/x-www-form-urlencoded";

    // Events; each is called only when assigned.
    std::function<void(THttpClient* sender, const std::string& text)> OnStatus;
    std::function<void(THttpClient* sender)> OnPacketSent;
    std::function<void(THttpClient* sender)> OnPacketRecvd;
    std::function<void(THttpClient* sender)> OnConnectionFailed;
    // Handled set by the handler keeps the client from raising its invalid-host error.
    std::function<void(THttpClient* sender, bool& handled)> OnInvalidHost;
    std::function<void(THttpClient* sender, const std::string& command)> OnFailure;
    // Called while the post waits; defaults to the message pump below.
    std::function<void()> OnIdle;

    // How every client lets the program's messages run while it waits. The program installs
    // its application's ProcessMessages (so window timers fire too); without one the Qt event
    // queue is processed when a Qt application exists.
    static void SetMessagePump(std::function<void()> pump);

    // Posts data (or the file it names in output file mode) to url and waits for the reply.
    // Raises EHttpError (or one of its kinds) after the matching event on failure.
    void Post(const std::string& url, const std::string& data);
    // Ends a running post; Post then raises EHttpAborted. Safe to call from an event or
    // from a handler that runs while the post waits.
    void Abort();
    bool Busy() const { return busy_; }

    // The reply of the last post.
    const std::string& Body() const { return body_; }
    const std::string& Header() const { return header_; }
    int StatusCode() const { return statusCode_; }
    const std::string& StatusText() const { return statusText_; }

    // Counters of the running or last post.
    int64_t BytesSent() const { return bytesSent_; }
    int64_t BytesRecvd() const { return bytesRecvd_; }
    // The length of the reply body when the server gave it, else 0.
    int64_t BytesTotal() const { return bytesTotal_; }

private:
    void Status(int level, const std::string& text);
    [[noreturn]] void Fail(const std::string& command, const std::string& message);
    void WaitReady(int fd, bool forWrite);
    void SendAll(int fd, const char* data, size_t size, bool countAsBody);
    void ReadReply(int fd);
    void ParseHeader();
    void WriteInputFiles();

    bool busy_ = false;
    bool aborted_ = false;
    std::string body_;
    std::string header_;
    int statusCode_ = 0;
    std::string statusText_;
    int64_t bytesSent_ = 0;
    int64_t bytesRecvd_ = 0;
    int64_t bytesTotal_ = 0;
};

}  // namespace fw
