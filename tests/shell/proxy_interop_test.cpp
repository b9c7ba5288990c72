// A registration posted through a real HTTP proxy (tinyproxy on the loopback, started for the
// test): with PROXYIP and PROXYPORT set, the proxy receives the post with the absolute
// address of the server's script and passes it on to the stand-in.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "app/http_client_binding.h"
#include "shell/online_options.h"
#include "shell/status_dialog.h"
#include "shell_fixture.h"
#include "support/commands.h"
#include "support/product_server.h"
#include "support/scripted_dialogs.h"

extern char** environ;

namespace proxy_interop_test {

namespace {

// A loopback port nothing listens on now.
int FreePort() {
    testsupport::ProductServer s;
    EXPECT_TRUE(s.Start());
    const int port = s.Port();
    s.Stop();
    return port;
}

bool Accepts(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return false;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(fd);
    return ok;
}

// tinyproxy in the foreground with its own configuration and log; stopped with the object.
class TinyProxy {
public:
    TinyProxy(const std::string& folder, int port) : log_(folder + "tinyproxy.log") {
        const std::string conf = folder + "tinyproxy.conf";
        testsupport::WriteFile(conf, "Port " + std::to_string(port) +
                                         "\nListen 127.0.0.1\nTimeout 30\nLogFile \"" + log_ +
                                         "\"\nLogLevel Info\nMaxClients 5\nAllow 127.0.0.1\n");
        std::string program = "tinyproxy";
        char* argv[] = {program.data(), const_cast<char*>("-d"), const_cast<char*>("-c"), const_cast<char*>(conf.c_str()),
                        nullptr};
        if (posix_spawnp(&pid_, "tinyproxy", nullptr, nullptr, argv, environ) != 0) pid_ = -1;
        // Ready once it takes connections; a proxy that never comes up fails the test below.
        for (int i = 0; pid_ > 0 && i < 500 && !Accepts(port); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ~TinyProxy() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    bool Started() const { return pid_ > 0; }
    std::string Log() const { return testsupport::FileExists(log_) ? testsupport::ReadFile(log_) : std::string(); }

private:
    pid_t pid_ = -1;
    std::string log_;
};

}  // namespace

TEST(OnlineOptionsInterop, RegistrationGoesThroughTheProxyWithTheAbsoluteAddress) {
    SKIP_WITHOUT_PROGRAMS("tinyproxy");
    shelltest::ShellScope scope;
    testsupport::ProductServer server;
    server.SetModeReply("REGUSER", testsupport::ReplyStatus("SUCCESS"));
    ASSERT_TRUE(server.Start());
    shelltest::ServerAddress address(server.BaseUrl());
    app::InstallHttpClient();
    shell::TStatusDialog status(nullptr);
    status.BindUiPorts();
    testsupport::ScriptedDialogs dialogs;
    dialogs.SetAutoOk(true);

    const int proxyPort = FreePort();
    TinyProxy proxy(scope.home.Path(), proxyPort);
    ASSERT_TRUE(proxy.Started());
    ASSERT_TRUE(Accepts(proxyPort)) << "tinyproxy did not start";

    data::GlobalSetup.WN = "JANE ROE";
    data::GlobalSetup.WP = "PW";
    data::GlobalSetup.PROXYIP = "127.0.0.1  ";
    data::GlobalSetup.PROXYPORT = std::to_string(proxyPort);
    shell::TOnlineOptions form(nullptr);
    form.SendRegistration();

    ASSERT_EQ(server.RequestCount(), 1u);
    EXPECT_EQ(server.LastRequest().Mode, "REGUSER");
    EXPECT_TRUE(data::GlobalSetup.WR);
    const std::string log = proxy.Log();
    EXPECT_NE(log.find("POST " + server.BaseUrl() + "/cgibin/zo2.cgi HTTP/1."), std::string::npos) << log;
}
}  // namespace proxy_interop_test
