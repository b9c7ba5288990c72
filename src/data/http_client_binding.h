#pragma once
// Binds the data layer's HTTP port to the framework's HTTP client component. Only the
// program (and tests that post for real) include this header, since it needs the framework's
// system library; the data library itself never links it.
//
//   data::InstallFrameworkHttpClient();   // once, before the first post
#include <memory>

#include "data/server_ports.h"
#include "framework/system/http_client.h"

namespace data {

class TFrameworkHttpRequest : public IHttpRequest {
public:
    TFrameworkHttpRequest() {
        client_.OnConnectionFailed = [this](fw::THttpClient*) {
            if (OnConnectionFailed) OnConnectionFailed();
        };
        client_.OnFailure = [this](fw::THttpClient*, const std::string& command) {
            if (OnFailure) OnFailure(command);
        };
        client_.OnInvalidHost = [this](fw::THttpClient*, bool& handled) {
            if (OnInvalidHost) OnInvalidHost(handled);
        };
        client_.OnStatus = [this](fw::THttpClient*, const std::string& text) {
            if (OnStatus) OnStatus(text);
        };
        client_.OnPacketRecvd = [this](fw::THttpClient*) {
            if (OnPacketRecvd) OnPacketRecvd();
        };
        client_.OnPacketSent = [this](fw::THttpClient*) {
            if (OnPacketSent) OnPacketSent();
        };
    }

    void Post(const std::string& url, const std::string& data) override {
        client_.ProxyHost = ProxyHost;
        client_.ProxyPort = ProxyPort;
        client_.ReportLevel = ReportLevel;
        client_.OutputFileMode = OutputFileMode;
        client_.InputFileMode = InputFileMode;
        client_.Post(url, data);
    }
    void Abort() override { client_.Abort(); }
    std::string Body() const override { return client_.Body(); }
    int64_t BytesSent() const override { return client_.BytesSent(); }
    int64_t BytesRecvd() const override { return client_.BytesRecvd(); }
    int64_t BytesTotal() const override { return client_.BytesTotal(); }

    fw::THttpClient& Client() { return client_; }

private:
    fw::THttpClient client_;
};

inline void InstallFrameworkHttpClient() {
    SetHttpRequestFactory([] { return std::make_unique<TFrameworkHttpRequest>(); });
}

}  // namespace data
