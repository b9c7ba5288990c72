#pragma once
// The HTTP client: an HTTP/1.0 client on one owned TAsyncSocket, one request per connection
// (GET, POST or HEAD), directly, through an HTTP proxy or through a SOCKS proxy, over plain
// http or https. It sends basic and proxy authorization, cookies, ranges and
// If-Modified-Since, reads the answer's header line by line, hands the document to events and
// to a receive stream, follows up to ten redirects, and offers synchronous calls (Get, Post,
// Head) that run the message loop until the request ends.
//
// Failures raise EHttpException: a server answer of 400 or more, a host that cannot be found,
// a connection that cannot be made give "RA:" + the R-text with the status as code; failures
// of the transfer itself (busy, nothing to post, a line too long, time out, cancel, a document
// cut short, a bad header, too many redirects, a certificate that does not verify) carry their
// own codes below.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "framework/core/component.h"
#include "framework/core/exception.h"
#include "framework/core/streams.h"
#include "framework/core/string_list.h"
#include "framework/widgets/messages.h"
#include "net/async_socket.h"

namespace net {

class EHttpException : public fw::Exception {
public:
    EHttpException(std::string message, int code) : fw::Exception(std::move(message)), ErrorCode(code) {}
    int ErrorCode;
};

// Codes of EHttpException other than a status.
inline constexpr int httperrBusy = 1;
inline constexpr int httperrNoData = 2;
inline constexpr int httperrLineTooLong = 4;
inline constexpr int httperrTimeout = 5;
inline constexpr int httperrAborted = 6;
inline constexpr int httperrBrokenDocument = 7;
inline constexpr int httperrBadHeader = 8;
inline constexpr int httperrTooManyRedirects = 9;
inline constexpr int httperrSecure = 10;
// The status given to failures found before any answer (look-up, connection).
inline constexpr int httpStatusNoAnswer = 404;
// The socket error code of a transfer failure (RequestError).
inline constexpr uint16_t httpRequestFailed = 20100;

enum class THttpRequest { httpNone = 0, httpGET = 1, httpPOST = 2, httpHEAD = 3 };
enum class THttpState {
    httpReady = 0,
    httpStarting = 1,
    httpConnected = 2,
    httpDnsLookup = 3,
    httpConnecting = 4,
    httpWaitingHeader = 5,
    httpWaitingBody = 6
};

class THttpClient;
using THttpNotify = std::function<void(THttpClient* Sender)>;
using THttpDataEvent = std::function<void(THttpClient* Sender, const char* Buffer, int Len)>;

// The parts of a URL as the client splits it (all empty for an empty text).
struct TUrlParts {
    std::string Proto, User, Pass, Host, Port, Path;
};
TUrlParts SplitUrl(const std::string& url);
// "Tue, 05 Mar 2024 14:07:09" of a date-time, as it stands (no time-zone change).
std::string FormatHttpDate(double dateTime);
// The local date-time as UTC.
double LocalToUtc(double dateTime);
// Base64 with "+", "/" and "=" padding.
std::string EncodeBase64(const std::string& data);

// The process-wide cookie lists: received "set-cookie" values (emptied when more than 10 are
// held before a new one), and the values every request sends.
fw::TStringList& ReceivedCookies();
fw::TStringList& SentCookies();

class THttpClient : public fw::TComponent {
public:
    explicit THttpClient(fw::TComponent* AOwner = nullptr);
    ~THttpClient() override;
    std::string ClassName() const override { return "THttpClient"; }

    // Published properties.
    std::string URL;
    std::string Proxy;
    std::string ProxyPort = "80";
    std::string Sender;
    std::string Agent = "Mozilla/3.0 (compatible)";
    std::string Accept = "image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*";
    std::string Reference;
    std::string Username, Password;
    std::string ProxyUsername, ProxyPassword;
    bool NoCache = false;
    double ModifiedSince = 0;  // local date-time; sent in UTC
    std::string Cookie;
    std::string ContentTypePost = "application/x-www-form-urlencoded";
    std::string ContentRangeBegin, ContentRangeEnd;
    // A SOCKS proxy for the connection (empty server: none), with its level and credentials.
    std::string SocksServer, SocksPort = "1080", SocksLevel = "5", SocksUsercode, SocksPassword;
    // Trusted certificates for https instead of the system's store (a PEM file).
    std::string CAFile;
    // Milliseconds the synchronous calls wait without any progress (document bytes received
    // or body bytes sent) before the request is given up.
    uint32_t RequestTimeout = 35000;
    bool MultiThreaded() const { return multiThreaded_; }
    void SetMultiThreaded(bool v);
    // Not owned.
    fw::TStream* ReceiveStream = nullptr;
    fw::TStream* PostStream = nullptr;

    // Read-only state.
    THttpState State() const { return state_; }
    uint16_t RequestError() const { return requestError_; }
    int ResponseStatus() const { return responseStatus_; }
    const std::string& ResponseText() const { return responseText_; }
    // The status of the answer's status line (also below 400), 0 before one arrived.
    int StatusCode() const { return statusCode_; }
    int64_t DocumentLength() const { return documentLength_; }
    const std::string& DocumentType() const { return documentType_; }
    const std::string& DocumentName() const { return documentName_; }
    const std::string& CurrentLocation() const { return currentLocation_; }
    fw::TStringList& ReceivedHeader() { return receivedHeader_; }
    fw::TStringList& AuthenticateHeaders() { return authenticateHeaders_; }
    int64_t ReceivedBytes() const { return receivedBytes_; }
    int64_t SentBytes() const { return sentBytes_; }
    TAsyncSocket& CtrlSocket() { return *socket_; }

    // Events.
    THttpNotify OnTrace;  // never fired
    THttpNotify OnSessionConnected;
    THttpNotify OnHeaderData;
    std::function<void(THttpClient* Sender, std::string& S)> OnCommand;
    THttpNotify OnHeaderBegin, OnHeaderEnd;
    THttpNotify OnRequestHeaderBegin, OnRequestHeaderEnd;
    THttpNotify OnDocBegin;
    THttpDataEvent OnDocData;
    THttpNotify OnDocEnd;
    THttpNotify OnSendBegin;
    THttpDataEvent OnSendData;
    THttpNotify OnSendEnd;
    THttpNotify OnStateChange;
    std::function<void(THttpClient* Sender, THttpRequest RqType, uint16_t Error)> OnRequestDone;
    THttpNotify OnLocationChange;
    std::function<void(THttpClient* Sender, const std::string& Data, bool& Accept)> OnCookie;

    // Synchronous requests; raise EHttpException.
    void Get();
    void Post();
    void Head();
    // Ends the running request; the waiting call raises "HTTP request aborted".
    void Abort();

protected:
    virtual void SendHeaderLine(const std::string& line);
    virtual void StartRequest();
    virtual void CloseConnection();
    virtual void RedirectSessionClosed(TCustomAsyncSocket* sock, uint16_t error);
    virtual void FireCookie(const std::string& data, bool& accept);
    virtual void FireSessionConnected();
    virtual void FireRequestHeaderBegin();
    virtual void FireRequestHeaderEnd();
    virtual void FireHeaderBegin();
    virtual void FireHeaderEnd();
    virtual void FireDocBegin();
    virtual void FireDocData(const char* buffer, int len);
    virtual void FireDocEnd();
    virtual void FireSendBegin();
    virtual void FireSendData(const char* buffer, int len);
    virtual void FireSendEnd();

private:
    struct Target;
    void RunRequest(THttpRequest kind);
    void PrepareRequest(THttpRequest kind);
    void SetState(THttpState s);
    void WndProc(fw::TMessage& msg);
    void HandleLookupDone(TCustomAsyncSocket* sock, uint16_t error);
    void HandleSessionConnected(TCustomAsyncSocket* sock, uint16_t error);
    void HandleSessionClosed(TCustomAsyncSocket* sock, uint16_t error);
    void HandleDataAvailable(TCustomAsyncSocket* sock, uint16_t error);
    void HandleDataSent(TCustomAsyncSocket* sock, uint16_t error);
    void BeginRequest();
    void SendRequestHeader(const std::string& method, const std::string& version);
    void SendBytes(const char* data, size_t len);
    void ProcessIncoming(const char* data, size_t len);
    // lineEnd: the bytes that ended the line (CR LF or LF).
    void HandleHeaderLine(const std::string& line, const char* lineEnd);
    void HandleTunnelLine(const std::string& line);
    void HandleBodyChunk(const char* data, size_t len);
    // Takes the chunk framing off a body sent with "Transfer-Encoding: chunked".
    void DecodeChunked(const char* data, size_t len);
    void DeliverBody(const char* data, size_t len);
    void StartTls();
    void ContinueTls();
    void SetRedirectTarget(const std::string& value);
    // Ends the request with a transfer failure raised by the waiting call.
    void Fail(int code, const std::string& message);
    bool SameOrigin() const;

    std::unique_ptr<TAsyncSocket> socket_;
    fw::HWND window_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool multiThreaded_ = false;
    THttpRequest requestType_ = THttpRequest::httpNone;
    THttpState state_ = THttpState::httpReady;
    uint16_t requestError_ = 0;
    int responseStatus_ = 0;
    std::string responseText_;
    int statusCode_ = 0;
    int64_t documentLength_ = -1;
    std::string documentType_, documentName_, currentLocation_;
    fw::TStringList receivedHeader_, authenticateHeaders_;
    int64_t receivedBytes_ = 0, sentBytes_ = 0;
    // Where the request goes.
    std::string scheme_;        // "http" or "https" of the document
    std::string hostHeader_;    // the "Host:" value
    std::string targetHost_;    // the document's host (certificate name, tunnel target)
    std::string targetPort_;    // the document's port
    std::string connHost_, connPort_;
    std::string path_;          // the request target
    std::string firstHost_;     // the host of the first request, whose credentials are sent
    std::string firstPort_;
    std::string authUser_, authPass_;
    bool viaProxy_ = false;
    // Progress of the running request.
    std::string lineBuf_;
    bool connected_ = false;
    bool locationChange_ = false;
    bool sending_ = false;
    bool tunnel_ = false;        // waiting for the proxy's answer to CONNECT
    int tunnelStatus_ = 0;
    std::unique_ptr<class TTlsSession> tls_;
    int headerLines_ = 0;
    int bodyBlocks_ = 0;
    int redirects_ = 0;
    int64_t bodyLimit_ = -1;     // bytes of document still accepted (-1: until the close)
    // A chunked body: where the decoder stands, the bytes left of the current chunk and the
    // size or trailer line being gathered.
    enum class TChunkStep : uint8_t { Size, Data, DataEnd, Trailer, Done };
    bool chunked_ = false;
    TChunkStep chunkStep_ = TChunkStep::Size;
    int64_t chunkLeft_ = 0;
    std::string chunkLine_;
    fw::TMemoryStream headerStream_;
    // A transfer failure waiting to be raised.
    int failCode_ = 0;
    std::string failMessage_;
    bool aborted_ = false;
    uint64_t lastProgress_ = 0;  // tick count of the last bytes that moved
};

}  // namespace net
