#pragma once
// Binds the data layer's HTTP port to the program's one HTTP client (net::THttpClient). The
// data layer posts its forms through this adapter; the client runs the message loop while it
// waits, so timers, clicks and the status box's Cancel keep working. Only the program entry
// (and tests that post for real) include this header: the data library never links net.
//
// Credentials must not travel in clear: plain http is accepted only for a server on this
// machine (the local stand-in); every other address must be https.
//
//   app::InstallHttpClient();   // once, before the first post
#include <algorithm>
#include <memory>

#include "data/server_ports.h"
#include "framework/core/pascal.h"
#include "framework/core/streams.h"
#include "net/http_client.h"

namespace app {

// True for addresses of this machine, where a plain http stand-in may listen.
inline bool IsLoopbackHost(const std::string& host) {
    std::string h = fw::LowerCase(host);
    return h == "localhost" || h.rfind("127.", 0) == 0 || h == "[::1]" || h == "::1";
}

class TNetHttpRequest : public data::IHttpRequest {
public:
    TNetHttpRequest() {
        client_.OnStateChange = [this](net::THttpClient* c) {
            if (c->State() == net::THttpState::httpDnsLookup) Status(1, "Resolving " + host_);
            else if (c->State() == net::THttpState::httpConnecting) Status(1, "Connecting to " + host_);
        };
        client_.OnSessionConnected = [this](net::THttpClient*) { Status(1, "Connected"); };
        client_.OnRequestHeaderBegin = [this](net::THttpClient*) { Status(2, "Sending request"); };
        client_.OnSendEnd = [this](net::THttpClient*) { Status(2, "Request sent"); };
        client_.OnSendData = [this](net::THttpClient*, const char*, int) {
            if (OnPacketSent) OnPacketSent();
        };
        client_.OnDocData = [this](net::THttpClient*, const char*, int) {
            if (OnPacketRecvd) OnPacketRecvd();
        };
        // The product server may take its time over a large backup; a minute without any
        // byte moving is what gives up.
        client_.RequestTimeout = 60000;
    }

    void Post(const std::string& url, const std::string& data) override {
        body_.clear();
        Failure = data::THttpFailure::hfConnection;
        net::TUrlParts u = net::SplitUrl(url);
        host_ = u.Host;
        std::string scheme = fw::LowerCase(u.Proto);
        if (scheme != "https" && !(scheme == "http" && IsLoopbackHost(u.Host)))
            Fail("Only secure (https) server addresses can be used: " + url, net::httperrSecure);
        std::string proxy = fw::Trim(ProxyHost);
        client_.Proxy = ProxyPort > 0 ? proxy : std::string();
        client_.ProxyPort = fw::IntToStr(ProxyPort);
        if (!client_.Proxy.empty()) host_ = client_.Proxy;

        std::unique_ptr<fw::TStream> body;
        if (OutputFileMode) {
            try {
                body = std::make_unique<fw::TFileStream>(data, fw::fmOpenRead | fw::fmShareDenyNone);
            } catch (const fw::Exception&) {
                Fail("Could not read the file to send: " + data, net::httperrNoData);
            }
        } else {
            body = std::make_unique<fw::TMemoryStream>(data);
        }
        fw::TMemoryStream reply;
        client_.URL = url;
        client_.PostStream = body.get();
        client_.ReceiveStream = &reply;
        try {
            client_.Post();
        } catch (const net::EHttpException& e) {
            client_.PostStream = nullptr;
            client_.ReceiveStream = nullptr;
            if (e.Message.rfind("RA:R3:", 0) == 0) {
                bool handled = false;
                if (OnInvalidHost) OnInvalidHost(handled);
                if (handled) return;
                throw;
            }
            if (e.Message.rfind("RA:R4:", 0) == 0 || e.Message.rfind("RA:R5:", 0) == 0) {
                Failure = data::THttpFailure::hfConnection;
                if (OnConnectionFailed) OnConnectionFailed();
                throw;
            }
            Failure = FailureOf(e);
            if (OnFailure) OnFailure("POST");
            throw;
        }
        client_.PostStream = nullptr;
        client_.ReceiveStream = nullptr;
        if (client_.StatusCode() < 200 || client_.StatusCode() >= 300) {
            Failure = data::THttpFailure::hfServerError;
            Fail("The server answered " + fw::IntToStr(client_.StatusCode()), client_.StatusCode());
        }
        body_ = reply.DataString();
        Status(1, "Done");
    }
    void Abort() override { client_.Abort(); }
    std::string Body() const override { return body_; }
    int64_t BytesSent() const override { return client_.SentBytes(); }
    int64_t BytesRecvd() const override { return client_.ReceivedBytes(); }
    int64_t BytesTotal() const override { return std::max<int64_t>(0, client_.DocumentLength()); }

    net::THttpClient& Client() { return client_; }

private:
    // What a failed request met: an error status, a reply cut off, no reply at all.
    data::THttpFailure FailureOf(const net::EHttpException& e) const {
        if (e.ErrorCode >= 400) return data::THttpFailure::hfServerError;
        if (e.ErrorCode == net::httperrTimeout) return data::THttpFailure::hfNoReply;
        if (e.ErrorCode == net::httperrBrokenDocument)
            return e.Message.find("without an answer") != std::string::npos ? data::THttpFailure::hfNoReply
                                                                               : data::THttpFailure::hfReplyCut;
        return data::THttpFailure::hfConnection;
    }
    void Status(int level, const std::string& text) {
        if (ReportLevel >= level && OnStatus) OnStatus(text);
    }
    [[noreturn]] void Fail(const std::string& message, int code) {
        body_.clear();
        if (OnFailure) OnFailure("POST");
        throw net::EHttpException(message, code);
    }

    net::THttpClient client_;
    std::string body_;
    std::string host_;
};

inline void InstallHttpClient() {
    data::SetHttpRequestFactory([] { return std::make_unique<TNetHttpRequest>(); });
}

}  // namespace app
