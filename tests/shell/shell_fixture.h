#pragma once
// What the shell's dialog tests share: a fresh program folder with its setup file and
// document indexes, the program's services put back as they were afterwards, HTTP clients
// that record what is done to them, and a logging URL opener.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "data/server_ports.h"
#include "data/server_requests.h"
#include "data/setup_file.h"
#include "data/shell_ports.h"
#include "framework/core/exception.h"
#include "framework/core/url_opener.h"
#include "support/temp_folder.h"

namespace shelltest {

// TALLIBAR_SERVER for the life of the object.
class ServerAddress {
public:
    explicit ServerAddress(const std::string& base) {
        const char* old = std::getenv("TALLIBAR_SERVER");
        had_ = old != nullptr;
        if (had_) old_ = old;
        setenv("TALLIBAR_SERVER", base.c_str(), 1);
        data::SelectServer();
    }
    ~ServerAddress() {
        if (had_) setenv("TALLIBAR_SERVER", old_.c_str(), 1);
        else unsetenv("TALLIBAR_SERVER");
    }

private:
    bool had_ = false;
    std::string old_;
};

// One program folder with TSETUP.TST open and the five indexes made.
class ShellScope {
public:
    ShellScope() {
        data::OpenSetupFile();
        data::CreateFileIndexes();
        data::GlobalSetup.FS = 1;
        data::SelectServer();
    }
    ~ShellScope() {
        data::SetupFile.reset();
        data::GlobalSetup = data::globalsetuptype{};
        data::UiPorts() = data::TUiPorts{};
        data::ShellPorts() = data::TShellPorts{};
        data::ResetStartupState();
        data::RegisterStatusClient(nullptr);
        data::SetHttpRequestFactory(nullptr);
        data::SelectServer();
    }
    testsupport::TempProgramFolder home;
};

// A client that records its proxy settings and aborts, and posts by a script: Wait runs
// while the post "waits" (as the real client runs the message loop then); an aborted post
// fails.
class RecordingClient : public data::IHttpRequest {
public:
    void Post(const std::string& url, const std::string& body) override {
        Url = url;
        Data = body;
        ++Posts;
        if (Wait) Wait(*this);
        if (Aborts > 0) throw fw::Exception("aborted");
    }
    void Abort() override { ++Aborts; }
    std::string Body() const override { return Reply; }
    int64_t BytesSent() const override { return Sent; }
    int64_t BytesRecvd() const override { return Recvd; }
    int64_t BytesTotal() const override { return Total; }

    std::string Url, Data, Reply;
    int Posts = 0, Aborts = 0;
    int64_t Sent = 0, Recvd = 0, Total = 0;
    std::function<void(RecordingClient&)> Wait;
};

// Every client the factory hands out is a RecordingClient kept here.
class RecordingFactory {
public:
    RecordingFactory() {
        data::SetHttpRequestFactory([this] {
            auto c = std::make_unique<RecordingClient>();
            Made.push_back(c.get());
            return c;
        });
    }
    ~RecordingFactory() { data::SetHttpRequestFactory(nullptr); }
    std::vector<RecordingClient*> Made;  // not owned
};

// Keeps the links the program opens instead of opening them.
class LoggingOpener : public fw::IUrlOpener {
public:
    LoggingOpener() { previous_ = fw::SetUrlOpener(this); }
    ~LoggingOpener() override { fw::SetUrlOpener(previous_); }
    bool OpenURL(const std::string& url) override {
        Opened.push_back(url);
        return true;
    }
    std::vector<std::string> Opened;

private:
    fw::IUrlOpener* previous_ = nullptr;
};

}  // namespace shelltest
