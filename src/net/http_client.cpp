// The HTTP client's request cycle: preparing the target, look-up, connect (through a proxy
// tunnel and TLS for https), the request header, the answer's header lines, the document,
// redirects and the synchronous wait. The URL, date and Base64 helpers are in http_text.cpp.
#include "net/http_client.h"

#include <algorithm>

#include "framework/core/clock.h"
#include "framework/core/pascal.h"
#include "framework/widgets/application.h"
#include "framework/widgets/socket_notifier.h"
#include "net/tls_session.h"

namespace net {

namespace {

constexpr fw::UINT WM_HTTP_REQUEST_DONE = fw::WM_USER + 1;
constexpr fw::UINT WM_HTTP_SET_READY = fw::WM_USER + 2;
constexpr fw::UINT WM_HTTP_LOGIN = fw::WM_USER + 3;  // restart after a redirect

constexpr size_t kLineBufSize = 8192;
constexpr int kMaxRedirects = 10;
constexpr int kPostBlock = 8193;

std::string DefaultPort(const std::string& scheme) { return fw::LowerCase(scheme) == "https" ? "443" : "80"; }

// Strictly decimal, not negative; false for anything else.
bool ParseLength(const std::string& text, int64_t& value) {
    std::string t = fw::Trim(text);
    if (t.empty() || t.size() > 18 || t.find_first_not_of("0123456789") != std::string::npos) return false;
    value = 0;
    for (char c : t) value = value * 10 + (c - '0');
    return true;
}

}  // namespace

fw::TStringList& ReceivedCookies() {
    static fw::TStringList list;
    return list;
}

fw::TStringList& SentCookies() {
    static fw::TStringList list;
    return list;
}

THttpClient::THttpClient(fw::TComponent* AOwner) : fw::TComponent(AOwner), socket_(std::make_unique<TAsyncSocket>()) {
    window_ = fw::AllocateHWnd([this, alive = std::weak_ptr<bool>(alive_)](fw::TMessage& m) {
        if (!alive.expired()) WndProc(m);
    });
    socket_->OnSessionClosed = [this](TCustomAsyncSocket* s, uint16_t e) { HandleSessionClosed(s, e); };
    socket_->OnDataAvailable = [this](TCustomAsyncSocket* s, uint16_t e) { HandleDataAvailable(s, e); };
    socket_->OnSessionConnected = [this](TCustomAsyncSocket* s, uint16_t e) { HandleSessionConnected(s, e); };
    socket_->OnDataSent = [this](TCustomAsyncSocket* s, uint16_t e) { HandleDataSent(s, e); };
    socket_->OnDnsLookupDone = [this](TCustomAsyncSocket* s, uint16_t e) { HandleLookupDone(s, e); };
    socket_->OnSocksError = [this](TCustomAsyncSocket*, int, const std::string& msg) { responseText_ = msg; };
    // An exception inside the socket's events ends the request as a transfer failure.
    socket_->OnBgException = [this](TCustomAsyncSocket*, const std::exception& e, bool& canClose) {
        canClose = true;
        if (failCode_ == 0) {
            auto* he = dynamic_cast<const EHttpException*>(&e);
            failCode_ = he ? he->ErrorCode : httperrBadHeader;
            failMessage_ = e.what();
        }
    };
}

THttpClient::~THttpClient() {
    alive_.reset();
    socket_->OnSessionClosed = nullptr;
    socket_->OnDnsLookupDone = nullptr;
    socket_.reset();
    fw::DeallocateHWnd(window_);
}

void THttpClient::SetMultiThreaded(bool v) {
    multiThreaded_ = v;
    socket_->SetMultiThreaded(v);
}

void THttpClient::SetState(THttpState s) {
    if (state_ == s) return;
    state_ = s;
    if (OnStateChange) OnStateChange(this);
    if (s == THttpState::httpReady) fw::PostMessage(window_, WM_HTTP_REQUEST_DONE);
}

void THttpClient::WndProc(fw::TMessage& msg) {
    switch (msg.Msg) {
    case WM_HTTP_REQUEST_DONE:
        if (OnRequestDone) OnRequestDone(this, requestType_, requestError_);
        break;
    case WM_HTTP_SET_READY: SetState(THttpState::httpReady); break;
    case WM_HTTP_LOGIN:
        // A request aborted while its redirect was pending (from OnLocationChange, say) is
        // over: it must not start again behind its caller's back.
        if (!aborted_) StartRequest();
        break;
    default: break;
    }
}

// ---- events ----

void THttpClient::FireCookie(const std::string& data, bool& accept) {
    if (ReceivedCookies().Count() > 10) ReceivedCookies().Clear();
    ReceivedCookies().Add(data);
    if (OnCookie) OnCookie(this, data, accept);
}
void THttpClient::FireSessionConnected() {
    if (OnSessionConnected) OnSessionConnected(this);
}
void THttpClient::FireRequestHeaderBegin() {
    if (OnRequestHeaderBegin) OnRequestHeaderBegin(this);
}
void THttpClient::FireRequestHeaderEnd() {
    if (OnRequestHeaderEnd) OnRequestHeaderEnd(this);
}
void THttpClient::FireHeaderBegin() {
    if (OnHeaderBegin) OnHeaderBegin(this);
}
void THttpClient::FireHeaderEnd() {
    if (OnHeaderEnd) OnHeaderEnd(this);
}
void THttpClient::FireDocBegin() {
    if (OnDocBegin) OnDocBegin(this);
}
void THttpClient::FireDocData(const char* buffer, int len) {
    if (OnDocData) OnDocData(this, buffer, len);
}
void THttpClient::FireDocEnd() {
    if (OnDocEnd) OnDocEnd(this);
}
void THttpClient::FireSendBegin() {
    if (OnSendBegin) OnSendBegin(this);
}
void THttpClient::FireSendData(const char* buffer, int len) {
    if (OnSendData) OnSendData(this, buffer, len);
}
void THttpClient::FireSendEnd() {
    if (OnSendEnd) OnSendEnd(this);
}

// ---- preparing ----

void THttpClient::PrepareRequest(THttpRequest kind) {
    if (state_ != THttpState::httpReady) throw EHttpException("HTTP component is busy", httperrBusy);
    if (kind == THttpRequest::httpPOST && !PostStream)
        throw EHttpException("HTTP component has nothing to post", httperrNoData);
    receivedHeader_.Clear();
    authenticateHeaders_.Clear();
    requestType_ = kind;
    requestError_ = 0;
    socket_->OnSessionClosed = [this](TCustomAsyncSocket* s, uint16_t e) { HandleSessionClosed(s, e); };
    SetState(THttpState::httpStarting);
    documentName_.clear();
    documentType_.clear();
    responseStatus_ = 0;
    responseText_.clear();
    statusCode_ = 0;
    receivedBytes_ = sentBytes_ = 0;
    documentLength_ = -1;
    sending_ = false;
    currentLocation_ = URL;
    failCode_ = 0;
    failMessage_.clear();
    aborted_ = false;
    redirects_ = 0;
    tls_.reset();
    tunnel_ = false;

    TUrlParts u = SplitUrl(URL);
    scheme_ = u.Proto.empty() ? "http" : fw::LowerCase(u.Proto);
    authUser_ = Username;
    authPass_ = Password;
    if (!u.User.empty() || !u.Pass.empty()) {
        authUser_ = u.User;
        authPass_ = u.Pass;
    }
    targetHost_ = u.Host;
    targetPort_ = u.Port.empty() ? DefaultPort(scheme_) : u.Port;
    hostHeader_ = u.Host + (targetPort_ != DefaultPort(scheme_) ? ":" + targetPort_ : "");
    firstHost_ = fw::LowerCase(targetHost_);
    firstPort_ = targetPort_;
    viaProxy_ = !fw::Trim(Proxy).empty();
    if (viaProxy_) {
        // Plain http goes to the proxy with the absolute URL; https is tunnelled through it.
        path_ = scheme_ == "https" ? u.Path : scheme_ + "://" + u.Host + (u.Port.empty() ? "" : ":" + u.Port) + u.Path;
        TUrlParts p = SplitUrl(fw::Trim(Proxy));
        connHost_ = p.Host;
        connPort_ = p.Port.empty() ? ProxyPort : p.Port;
    } else {
        path_ = u.Path;
        connHost_ = u.Host;
        connPort_ = targetPort_;
    }
    if (path_.empty()) path_ = "/";
    if (!u.Path.empty() && u.Path != "/") {
        std::string p = u.Path;
        if (p.back() == '/') p.pop_back();
        std::string name = p.substr(p.rfind('/') + 1);
        if (name.size() > 255) name.resize(255);
        documentName_ = name.substr(0, name.find('?'));
    } else {
        documentName_ = "document.htm";
    }
    StartRequest();
}

void THttpClient::StartRequest() {
    lineBuf_.clear();
    headerLines_ = 0;
    bodyBlocks_ = 0;
    bodyLimit_ = -1;
    chunked_ = false;
    chunkStep_ = TChunkStep::Size;
    chunkLeft_ = 0;
    chunkLine_.clear();
    tls_.reset();
    tunnel_ = viaProxy_ && scheme_ == "https";
    SetState(THttpState::httpDnsLookup);
    if (connHost_.empty()) {
        HandleLookupDone(socket_.get(), WSAHOST_NOT_FOUND);
        return;
    }
    socket_->LookupHost(connHost_);
}

void THttpClient::HandleLookupDone(TCustomAsyncSocket*, uint16_t error) {
    if (state_ != THttpState::httpDnsLookup) return;
    if (error != 0) {
        requestError_ = error;
        responseStatus_ = httpStatusNoAnswer;
        responseText_ = "R3: can't resolve hostname to IP address";
        HandleSessionClosed(socket_.get(), error);
        return;
    }
    SetState(THttpState::httpConnecting);
    try {
        socket_->SetAddr(socket_->DnsResult());
        socket_->SetPort(connPort_);
        socket_->SetProto("tcp");
        if (!SocksServer.empty()) {
            socket_->SetSocksServer(SocksServer);
            socket_->SetSocksPort(SocksPort);
            socket_->SetSocksLevel(SocksLevel);
            socket_->SocksUsercode = SocksUsercode;
            socket_->SocksPassword = SocksPassword;
            socket_->SocksAuthentication = SocksUsercode.empty() ? TSocksAuthentication::socksNoAuthentication
                                                                 : TSocksAuthentication::socksAuthenticateUsercode;
            // The proxy is asked for the host by name.
            socket_->SetAddr(connHost_);
        }
        socket_->Connect();
    } catch (const ESocketException&) {
        requestError_ = static_cast<uint16_t>(socket_->LastError());
        responseStatus_ = httpStatusNoAnswer;
        responseText_ = "R4: can't connect: " + WinsockErrorText(socket_->LastError()) + " (Error #" +
                        fw::IntToStr(socket_->LastError()) + ")";
        socket_->Close();
        HandleSessionClosed(socket_.get(), requestError_);
    }
}

void THttpClient::HandleSessionConnected(TCustomAsyncSocket*, uint16_t error) {
    if (error != 0) {
        requestError_ = error;
        responseStatus_ = httpStatusNoAnswer;
        std::string why = error >= 20000 && !responseText_.empty() ? responseText_ : WinsockErrorText(error);
        responseText_ = "R5: " + why + " (Error #" + fw::IntToStr(error) + ")";
        HandleSessionClosed(socket_.get(), error);
        return;
    }
    connected_ = true;
    SetState(THttpState::httpConnected);
    FireSessionConnected();
    try {
        if (tunnel_) {
            std::string hostPort = targetHost_ + ":" + targetPort_;
            std::string req = "CONNECT " + hostPort + " HTTP/1.0\r\nHost: " + hostPort + "\r\n";
            if (!ProxyUsername.empty())
                req += "Proxy-Authorization: Basic " + EncodeBase64(ProxyUsername + ":" + ProxyPassword) + "\r\n";
            req += "\r\n";
            tunnelStatus_ = 0;
            socket_->SendText(req);
            return;
        }
        if (scheme_ == "https") {
            StartTls();
            return;
        }
        BeginRequest();
    } catch (const std::exception&) {
        CloseConnection();
    }
}

void THttpClient::StartTls() {
    tls_ = std::make_unique<TTlsSession>(targetHost_, CAFile);
    ContinueTls();
}

void THttpClient::ContinueTls() {
    int r = tls_->Handshake();
    std::string out = tls_->TakeOutgoing();
    if (!out.empty()) socket_->SendText(out);
    if (r < 0) {
        Fail(httperrSecure, "The secure connection to " + targetHost_ + " failed: " + tls_->ErrorText() + ".");
        return;
    }
    if (r == 1) BeginRequest();
}

void THttpClient::BeginRequest() {
    SetState(THttpState::httpWaitingHeader);
    static const char* const kMethods[] = {"", "GET", "POST", "HEAD"};
    SendRequestHeader(kMethods[static_cast<int>(requestType_)], "1.0");
    if (requestType_ == THttpRequest::httpPOST) {
        FireSendBegin();
        PostStream->Seek(0, fw::TSeekOrigin::soBeginning);
        sending_ = true;
        HandleDataSent(socket_.get(), 0);
    }
}

void THttpClient::SendBytes(const char* data, size_t len) {
    if (len == 0) return;
    if (tls_) {
        if (!tls_->Write(data, len)) {
            Fail(httperrSecure, "The secure connection to " + targetHost_ + " failed: " + tls_->ErrorText() + ".");
            return;
        }
        std::string out = tls_->TakeOutgoing();
        socket_->SendText(out);
        return;
    }
    socket_->Send(data, static_cast<int>(len));
}

void THttpClient::SendHeaderLine(const std::string& line) {
    std::string s = line;
    if (OnCommand) OnCommand(this, s);
    headerStream_.Write(s.data(), static_cast<int64_t>(s.size()));
    headerStream_.Write("\r\n", 2);
}

void THttpClient::SendRequestHeader(const std::string& method, const std::string& version) {
    headerStream_.Clear();
    FireRequestHeaderBegin();
    SendHeaderLine(method + " " + path_ + " HTTP/" + version);
    if (!Sender.empty()) SendHeaderLine("From: " + Sender);
    if (!Accept.empty()) SendHeaderLine("Accept: " + Accept);
    if (!Reference.empty()) SendHeaderLine("Referer: " + Reference);
    if (requestType_ == THttpRequest::httpPOST && !ContentTypePost.empty())
        SendHeaderLine("Content-Type: " + ContentTypePost);
    if (!Agent.empty()) SendHeaderLine("User-Agent: " + Agent);
    SendHeaderLine("Host: " + hostHeader_);
    if (NoCache) SendHeaderLine("Pragma: no-cache");
    if (requestType_ == THttpRequest::httpPOST) SendHeaderLine("Content-Length: " + fw::IntToStr(PostStream->Size()));
    if (ModifiedSince != 0) SendHeaderLine("If-Modified-Since: " + FormatHttpDate(LocalToUtc(ModifiedSince)) + " GMT");
    // The credentials go only to the host and port they were given for.
    if (!authUser_.empty() && SameOrigin())
        SendHeaderLine("Authorization: Basic " + EncodeBase64(authUser_ + ":" + authPass_));
    if (viaProxy_ && !tunnel_ && scheme_ != "https" && !ProxyUsername.empty())
        SendHeaderLine("Proxy-Authorization: Basic " + EncodeBase64(ProxyUsername + ":" + ProxyPassword));
    for (int i = 0; i < SentCookies().Count(); ++i) SendHeaderLine("Cookie: " + SentCookies().Strings(i));
    if (!Cookie.empty()) SendHeaderLine("Cookie: " + Cookie);
    if (!ContentRangeBegin.empty() || !ContentRangeEnd.empty()) {
        SendHeaderLine("Range: bytes=" + ContentRangeBegin + "-" + ContentRangeEnd);
        ContentRangeBegin.clear();
        ContentRangeEnd.clear();
    }
    FireRequestHeaderEnd();
    SendHeaderLine("");
    std::string head = headerStream_.DataString();
    headerStream_.Clear();
    SendBytes(head.data(), head.size());
}

bool THttpClient::SameOrigin() const {
    return fw::LowerCase(targetHost_) == firstHost_ && targetPort_ == firstPort_;
}

void THttpClient::HandleDataSent(TCustomAsyncSocket*, uint16_t) {
    if (!sending_ || !PostStream) return;
    char block[kPostBlock];
    int64_t n = PostStream->Read(block, kPostBlock);
    if (n <= 0) {
        sending_ = false;
        FireSendEnd();
        return;
    }
    sentBytes_ += n;
    lastProgress_ = fw::Clock().TickCount64();
    FireSendData(block, static_cast<int>(n));
    SendBytes(block, static_cast<size_t>(n));
}

// ---- receiving ----

void THttpClient::HandleDataAvailable(TCustomAsyncSocket*, uint16_t) {
    char buf[kLineBufSize];
    int n = socket_->Receive(buf, sizeof buf);
    if (n <= 0 || requestType_ == THttpRequest::httpNone) return;
    if (!tls_) {
        ProcessIncoming(buf, static_cast<size_t>(n));
        return;
    }
    tls_->Feed(buf, static_cast<size_t>(n));
    if (!tls_->Established()) {
        ContinueTls();
        if (!tls_ || !tls_->Established()) return;
    }
    std::string plain;
    bool ok = tls_->Read(plain);
    std::string out = tls_->TakeOutgoing();
    if (!out.empty()) socket_->SendText(out);
    if (!plain.empty()) ProcessIncoming(plain.data(), plain.size());
    if (!ok && failCode_ == 0)
        Fail(httperrSecure, "The secure connection to " + targetHost_ + " failed: " + tls_->ErrorText() + ".");
}

void THttpClient::ProcessIncoming(const char* data, size_t len) {
    std::weak_ptr<bool> alive = alive_;
    lastProgress_ = fw::Clock().TickCount64();
    if (state_ == THttpState::httpWaitingBody) {
        HandleBodyChunk(data, len);
        return;
    }
    lineBuf_.append(data, len);
    while (!lineBuf_.empty() && !alive.expired() && failCode_ == 0 && socket_->State() == TSocketState::wsConnected) {
        if (state_ == THttpState::httpWaitingBody) {
            std::string rest;
            rest.swap(lineBuf_);
            HandleBodyChunk(rest.data(), rest.size());
            return;
        }
        size_t lf = lineBuf_.find('\n');
        if (lf == std::string::npos) {
            if (lineBuf_.size() >= kLineBufSize) Fail(httperrLineTooLong, "HTTP line too long");
            return;
        }
        if (lf >= kLineBufSize) {
            Fail(httperrLineTooLong, "HTTP line too long");
            return;
        }
        const bool crlf = lf > 0 && lineBuf_[lf - 1] == '\r';
        std::string line = lineBuf_.substr(0, crlf ? lf - 1 : lf);
        lineBuf_.erase(0, lf + 1);
        if (tunnel_) HandleTunnelLine(line);
        else if (state_ == THttpState::httpWaitingHeader) HandleHeaderLine(line, crlf ? "\r\n" : "\n");
    }
}

void THttpClient::HandleTunnelLine(const std::string& line) {
    if (tunnelStatus_ == 0) {
        int code = 0;
        if (line.size() >= 12 && line.compare(0, 5, "HTTP/") == 0 && fw::TryStrToInt(line.substr(9, 3), code)) {
            tunnelStatus_ = code;
            if (code >= 300) {
                responseStatus_ = code;
                responseText_ = "R9: " + (line.size() > 13 ? line.substr(13) : std::string());
            }
        } else {
            Fail(httperrBadHeader, "The proxy's answer is not HTTP: " + line.substr(0, 80));
        }
        return;
    }
    if (!line.empty()) return;
    if (tunnelStatus_ != 200) {
        CloseConnection();
        return;
    }
    tunnel_ = false;
    if (!lineBuf_.empty()) {
        Fail(httperrBadHeader, "The proxy sent bytes before the secure connection began");
        return;
    }
    StartTls();
}

void THttpClient::HandleHeaderLine(const std::string& line, const char* lineEnd) {
    if (headerLines_ == 0) FireHeaderBegin();
    ++headerLines_;
    if (line.size() >= 6 && fw::SameText(line.substr(0, 6), "<HTML>")) {
        // A server that sends no header: the document starts here, this line with the end
        // it came with, so the document arrives byte for byte as sent.
        if (documentType_.empty()) documentType_ = "text/html";
        SetState(THttpState::httpWaitingBody);
        FireHeaderEnd();
        std::string block = line + lineEnd;
        HandleBodyChunk(block.data(), block.size());
        return;
    }
    if (line.empty()) {
        if (locationChange_) {
            FireHeaderEnd();
            lineBuf_.clear();
            headerLines_ = 0;
            bodyBlocks_ = 0;
            if (++redirects_ > kMaxRedirects) {
                locationChange_ = false;
                Fail(httperrTooManyRedirects, "HTTP too many redirects (more than " + fw::IntToStr(kMaxRedirects) + ")");
                return;
            }
            socket_->OnSessionClosed = [this](TCustomAsyncSocket* s, uint16_t e) { RedirectSessionClosed(s, e); };
            socket_->Close();
            return;
        }
        if (documentName_.size() > 4 && fw::SameText(documentName_.substr(documentName_.size() - 4), ".exe") &&
            documentType_ == "text/html")
            documentName_ = documentName_.substr(0, documentName_.size() - 3) + "htm";
        // A HEAD answer, and one that says so, carries no document.
        bodyLimit_ = requestType_ == THttpRequest::httpHEAD || statusCode_ == 204 || statusCode_ == 304 ? 0 : documentLength_;
        // A chunked body carries its own framing; a length beside it does not count.
        if (chunked_ && bodyLimit_ != 0) bodyLimit_ = -1;
        else chunked_ = false;
        SetState(THttpState::httpWaitingBody);
        FireHeaderEnd();
        if (bodyLimit_ == 0) CloseConnection();
        return;
    }
    receivedHeader_.Add(line);
    if (line.compare(0, 8, "HTTP/1.0") == 0 || line.compare(0, 8, "HTTP/1.1") == 0) {
        int code = 0;
        if (line.size() < 12 || !fw::TryStrToInt(line.substr(9, 3), code) || code < 100) {
            Fail(httperrBadHeader, "HTTP bad status line: " + line.substr(0, 80));
            return;
        }
        statusCode_ = code;
        if (code >= 400) {
            responseStatus_ = code;
            responseText_ = "R9: " + (line.size() > 13 ? line.substr(13) : std::string());
        }
    } else if (size_t p = line.find(':'); p != std::string::npos) {
        std::string name = fw::LowerCase(line.substr(0, p));
        std::string value = fw::TrimLeft(line.substr(p + 1));
        if (name == "location") {
            locationChange_ = true;
            SetRedirectTarget(value);
            currentLocation_ = viaProxy_ && scheme_ != "https" ? path_ : scheme_ + "://" + hostHeader_ + path_;
        } else if (name == "content-length") {
            int64_t v = 0;
            if (!ParseLength(value, v)) {
                Fail(httperrBadHeader, "HTTP bad Content-Length: " + value.substr(0, 80));
                return;
            }
            documentLength_ = v;
        } else if (name == "transfer-encoding") {
            // Servers answer chunked even to an HTTP/1.0 request; the framing is taken off.
            if (fw::LowerCase(value).find("chunked") != std::string::npos) chunked_ = true;
        } else if (name == "content-range") {
            size_t dash = value.find('-');
            size_t slash = value.find('/');
            if (value.size() > 6 && dash != std::string::npos) {
                ContentRangeBegin = value.substr(6, dash - 6);
                ContentRangeEnd = value.substr(dash + 1, slash == std::string::npos ? std::string::npos : slash - dash - 1);
            }
        } else if (name == "content-type") {
            documentType_ = fw::LowerCase(value);
        } else if (name == "www-authenticate") {
            authenticateHeaders_.Add(value);
        } else if (name == "set-cookie") {
            bool accept = true;
            FireCookie(value, accept);
        }
    }
    if (OnHeaderData) OnHeaderData(this);
    if (responseStatus_ >= 400) CloseConnection();
}

void THttpClient::SetRedirectTarget(const std::string& value) {
    auto absolute = [this] { return scheme_ + "://" + hostHeader_ + path_; };
    if (!value.empty() && value[0] == '/' && (value.size() < 2 || value[1] != '/')) {
        // Same host and port.
        path_ = value;
        if (viaProxy_ && scheme_ != "https") path_ = absolute();
        return;
    }
    TUrlParts u = SplitUrl(value);
    bool hasScheme = value.find("://") != std::string::npos || (value.size() > 1 && value[0] == '/' && value[1] == '/');
    if (!hasScheme) {
        // A name relative to the current document's folder.
        std::string base = path_;
        if (viaProxy_ && scheme_ != "https") {
            TUrlParts cur = SplitUrl(path_);
            base = cur.Path.empty() ? "/" : cur.Path;
        }
        base = base.substr(0, base.find('?'));
        path_ = base.substr(0, base.rfind('/') + 1) + value;
        if (viaProxy_ && scheme_ != "https") path_ = absolute();
        return;
    }
    if (!u.Proto.empty() && value.find("://") != std::string::npos) scheme_ = fw::LowerCase(u.Proto);
    targetHost_ = u.Host;
    targetPort_ = u.Port.empty() ? DefaultPort(scheme_) : u.Port;
    hostHeader_ = u.Host + (targetPort_ != DefaultPort(scheme_) ? ":" + targetPort_ : "");
    path_ = u.Path.empty() ? "/" : u.Path;
    if (viaProxy_) {
        if (scheme_ != "https") path_ = absolute();
    } else {
        connHost_ = targetHost_;
        connPort_ = targetPort_;
    }
}

void THttpClient::RedirectSessionClosed(TCustomAsyncSocket*, uint16_t) {
    connected_ = false;
    locationChange_ = false;
    socket_->OnSessionClosed = [this](TCustomAsyncSocket* s, uint16_t e) { HandleSessionClosed(s, e); };
    if (OnLocationChange) OnLocationChange(this);
    fw::PostMessage(window_, WM_HTTP_LOGIN);
}

void THttpClient::HandleBodyChunk(const char* data, size_t len) {
    if (chunked_) DecodeChunked(data, len);
    else DeliverBody(data, len);
}

void THttpClient::DecodeChunked(const char* data, size_t len) {
    std::weak_ptr<bool> alive = alive_;
    size_t at = 0;
    while (at < len && !alive.expired() && failCode_ == 0 && chunkStep_ != TChunkStep::Done) {
        if (chunkStep_ == TChunkStep::Data) {
            const size_t n = size_t(std::min<int64_t>(chunkLeft_, int64_t(len - at)));
            DeliverBody(data + at, n);
            at += n;
            chunkLeft_ -= int64_t(n);
            if (chunkLeft_ == 0) chunkStep_ = TChunkStep::DataEnd;
            continue;
        }
        // Size, end-of-data and trailer lines, gathered up to their line feed.
        const char c = data[at++];
        if (c != '\n') {
            if (chunkLine_.size() >= kLineBufSize) {
                Fail(httperrLineTooLong, "HTTP line too long");
                return;
            }
            chunkLine_ += c;
            continue;
        }
        std::string line;
        line.swap(chunkLine_);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (chunkStep_ == TChunkStep::DataEnd) {
            if (!line.empty()) {
                Fail(httperrBrokenDocument, "HTTP chunk longer than its size");
                return;
            }
            chunkStep_ = TChunkStep::Size;
        } else if (chunkStep_ == TChunkStep::Trailer) {
            if (line.empty()) chunkStep_ = TChunkStep::Done;
        } else {
            // The size in hexadecimal, then perhaps ";" and extensions that are not used.
            const std::string digits = fw::Trim(line.substr(0, line.find(';')));
            int64_t size = 0;
            // At most 15 digits, so the size stays below 2^60: a longer line is refused before
            // any digit is taken in.
            bool ok = !digits.empty() && digits.size() <= 15;
            for (size_t i = 0; ok && i < digits.size(); ++i) {
                const char d = digits[i];
                const int v = d >= '0' && d <= '9' ? d - '0' : d >= 'a' && d <= 'f' ? d - 'a' + 10
                            : d >= 'A' && d <= 'F' ? d - 'A' + 10 : -1;
                if (v < 0) ok = false;
                else size = size * 16 + v;
            }
            if (!ok) {
                Fail(httperrBrokenDocument, "HTTP bad chunk size: " + line.substr(0, 80));
                return;
            }
            chunkLeft_ = size;
            chunkStep_ = size == 0 ? TChunkStep::Trailer : TChunkStep::Data;
        }
    }
    // The last chunk and its trailer are here: no need to wait for the server to close.
    if (!alive.expired() && failCode_ == 0 && chunkStep_ == TChunkStep::Done) CloseConnection();
}

void THttpClient::DeliverBody(const char* data, size_t len) {
    if (bodyLimit_ == 0 || len == 0) return;
    if (bodyLimit_ > 0 && static_cast<int64_t>(len) > bodyLimit_) len = static_cast<size_t>(bodyLimit_);
    if (bodyBlocks_ == 0) FireDocBegin();
    ++bodyBlocks_;
    receivedBytes_ += static_cast<int64_t>(len);
    FireDocData(data, static_cast<int>(len));
    if (ReceiveStream) ReceiveStream->Write(data, static_cast<int64_t>(len));
    if (bodyLimit_ > 0) {
        bodyLimit_ -= static_cast<int64_t>(len);
        // The whole document is here: no need to wait for the server to close.
        if (bodyLimit_ == 0) CloseConnection();
    }
}

void THttpClient::CloseConnection() { socket_->Close(); }

void THttpClient::Fail(int code, const std::string& message) {
    if (failCode_ == 0) {
        failCode_ = code;
        failMessage_ = message;
        if (requestError_ == 0) requestError_ = httpRequestFailed;
    }
    if (socket_->State() != TSocketState::wsClosed) socket_->Abort();
    else if (state_ != THttpState::httpReady) HandleSessionClosed(socket_.get(), 0);
}

void THttpClient::HandleSessionClosed(TCustomAsyncSocket*, uint16_t error) {
    bool wasConnected = connected_;
    connected_ = false;
    if (state_ == THttpState::httpReady) return;
    if (failCode_ == 0 && responseStatus_ < 400 && !aborted_ && wasConnected) {
        // A transfer that ends early is a failure, never a document.
        if (error != 0) {
            requestError_ = error;
            Fail(httperrBrokenDocument, "HTTP connection lost before the document was complete: " +
                                            WinsockErrorText(error) + " (Error #" + fw::IntToStr(error) + ")");
        } else if (tunnel_ && tunnelStatus_ < 300) {
            Fail(httperrBadHeader, "The proxy closed the connection without an answer");
        } else if (state_ != THttpState::httpWaitingBody && state_ != THttpState::httpReady) {
            Fail(httperrBrokenDocument, "The server closed the connection without an answer");
        } else if (chunked_ && chunkStep_ != TChunkStep::Done) {
            Fail(httperrBrokenDocument, "HTTP connection closed before the last chunk of the document");
        } else if (bodyLimit_ > 0) {
            Fail(httperrBrokenDocument, "HTTP document shorter than its length (" + fw::IntToStr(receivedBytes_) +
                                            " of " + fw::IntToStr(documentLength_) + " bytes)");
        }
    }
    if (bodyBlocks_ > 0) {
        bodyBlocks_ = 0;
        FireDocEnd();
    }
    fw::PostMessage(window_, WM_HTTP_SET_READY);
}

void THttpClient::Abort() {
    if (state_ == THttpState::httpReady) return;
    aborted_ = true;
    if (failCode_ == 0) {
        failCode_ = httperrAborted;
        failMessage_ = "HTTP request aborted";
        requestError_ = WSAEINTR;
    }
    socket_->CancelLookup();
    if (socket_->State() != TSocketState::wsClosed) socket_->Abort();
    else HandleSessionClosed(socket_.get(), 0);
}

// ---- the synchronous calls ----

void THttpClient::RunRequest(THttpRequest kind) {
    lastProgress_ = fw::Clock().TickCount64();
    PrepareRequest(kind);
    std::weak_ptr<bool> alive = alive_;
    while (!alive.expired() && state_ != THttpState::httpReady) {
        if (fw::Clock().TickCount64() - lastProgress_ > RequestTimeout) {
            // The request is given up, not left running behind the caller's back.
            failCode_ = httperrTimeout;
            failMessage_ = "HTTP request timed out";
            requestError_ = WSAETIMEDOUT;
            aborted_ = true;
            socket_->CancelLookup();
            if (socket_->State() != TSocketState::wsClosed) socket_->Abort();
            SetState(THttpState::httpReady);
            break;
        }
        fw::WaitAndProcessMessages(250);
    }
    if (alive.expired()) return;
    fw::EnsureApplication()->ProcessMessages();
    if (failCode_ != 0) throw EHttpException(failMessage_, failCode_);
    if (responseStatus_ >= 400) throw EHttpException("RA:" + responseText_, responseStatus_);
}

void THttpClient::Get() { RunRequest(THttpRequest::httpGET); }
void THttpClient::Post() { RunRequest(THttpRequest::httpPOST); }
void THttpClient::Head() { RunRequest(THttpRequest::httpHEAD); }

}  // namespace net
