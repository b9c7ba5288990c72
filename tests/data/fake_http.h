#pragma once
// A scripted HTTP client for the data layer's server tests: every post is recorded (URL,
// data, the posted file's bytes in output file mode, the client's settings) and answered with
// the next queued reply, or fails as scripted.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "data/server_ports.h"
#include "framework/core/exception.h"
#include "framework/core/streams.h"

namespace datatest {

struct FakePost {
    std::string Url;
    std::string Data;
    std::string FileBytes;  // output file mode: the bytes of the file Data names
    bool OutputFileMode = false;
    std::string ProxyHost;
    int ProxyPort = 0;
    int ReportLevel = 0;
};

class FakeHttp {
public:
    enum class Outcome { Reply, ConnectionFailed, Failure };

    FakeHttp() {
        data::SetHttpRequestFactory([this] { return std::make_unique<Request>(*this); });
    }
    ~FakeHttp() { data::SetHttpRequestFactory(nullptr); }

    void Reply(const std::string& body) { script_.push_back({Outcome::Reply, body}); }
    void FailConnection() { script_.push_back({Outcome::ConnectionFailed, ""}); }
    void FailCommand() { script_.push_back({Outcome::Failure, ""}); }

    std::vector<FakePost> Posts;
    // The client of the last post (alive only while it posts).
    data::IHttpRequest* Active = nullptr;

private:
    struct Step {
        Outcome outcome;
        std::string body;
    };
    class Request : public data::IHttpRequest {
    public:
        explicit Request(FakeHttp& owner) : owner_(owner) {}
        void Post(const std::string& url, const std::string& data) override {
            FakePost p{url, data, "", OutputFileMode, ProxyHost, ProxyPort, ReportLevel};
            if (OutputFileMode) fw::ReadFileBytes(data, p.FileBytes);
            owner_.Posts.push_back(p);
            owner_.Active = this;
            Step step{Outcome::Reply, ""};
            if (!owner_.script_.empty()) {
                step = owner_.script_.front();
                owner_.script_.pop_front();
            }
            sent_ = static_cast<int64_t>(OutputFileMode ? p.FileBytes.size() : data.size());
            if (OnPacketSent) OnPacketSent();
            if (step.outcome == Outcome::ConnectionFailed) {
                if (OnConnectionFailed) OnConnectionFailed();
                throw fw::Exception("connection failed");
            }
            if (step.outcome == Outcome::Failure) {
                if (OnFailure) OnFailure("POST");
                throw fw::Exception("failed");
            }
            body_ = step.body;
            recvd_ = static_cast<int64_t>(body_.size());
            if (OnPacketRecvd) OnPacketRecvd();
        }
        void Abort() override {}
        std::string Body() const override { return body_; }
        int64_t BytesSent() const override { return sent_; }
        int64_t BytesRecvd() const override { return recvd_; }
        int64_t BytesTotal() const override { return recvd_; }

    private:
        FakeHttp& owner_;
        std::string body_;
        int64_t sent_ = 0, recvd_ = 0;
    };

    std::deque<Step> script_;
};

}  // namespace datatest
