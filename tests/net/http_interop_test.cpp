// The HTTP client against real programs on the loopback: Python's http.server, curl as the
// reference client, tinyproxy as the HTTP proxy, microsocks as the SOCKS 5 proxy, and a
// Python https server with certificates made by openssl for the test. Every program is
// started and stopped by its test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "framework/core/streams.h"
#include "net/http_client.h"
#include "net/net_test_util.h"
#include "support/commands.h"
#include "support/temp_folder.h"

namespace http_interop_test {

using namespace net;
namespace fs = std::filesystem;

namespace {

void WriteFile(const fs::path& p, const std::string& bytes) {
    std::ofstream f(p, std::ios::binary);
    f << bytes;
}

// Debian's interpreter when present (a shim on PATH may be slow to start).
std::string Python() { return fs::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3"; }

std::string SampleBytes() {
    std::string s;
    uint32_t x = 12345;
    for (int i = 0; i < 150000; ++i) {
        x = x * 1103515245u + 12345u;
        s += static_cast<char>(x >> 24);
    }
    return s;
}

class HttpInterop : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("net-interop-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_ / "www");
        sample_ = SampleBytes();
        WriteFile(dir_ / "www" / "data.bin", sample_);
        WriteFile(dir_ / "www" / "index.html", "<html><body>index</body></html>\n");
    }
    void TearDown() override {
        children_.clear();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // python3 -m http.server on a free loopback port; returns the port.
    int StartHttpServer() {
        int port = nettest::FreeLoopbackPort();
        Start({Python(), "-m", "http.server", std::to_string(port), "--bind", "127.0.0.1", "--directory",
               (dir_ / "www").string()});
        EXPECT_TRUE(nettest::WaitForPort(port));
        return port;
    }
    void Start(const std::vector<std::string>& argv) { children_.push_back(std::make_unique<nettest::ChildProcess>(argv)); }
    std::string Fetch(THttpClient& c, const std::string& url, std::string* error = nullptr) {
        fw::TMemoryStream body;
        c.URL = url;
        c.ReceiveStream = &body;
        try {
            c.Get();
        } catch (const EHttpException& e) {
            if (error) *error = e.Message;
            else ADD_FAILURE() << e.Message;
        }
        c.ReceiveStream = nullptr;
        return body.DataString();
    }

    fs::path dir_;
    std::string sample_;
    std::vector<std::unique_ptr<nettest::ChildProcess>> children_;
};

}  // namespace

TEST_F(HttpInterop, GetMatchesCurl) {
    SKIP_WITHOUT_PROGRAMS("python3", "curl");
    int port = StartHttpServer();
    std::string url = "http://127.0.0.1:" + std::to_string(port) + "/data.bin";
    THttpClient c;
    std::string ours = Fetch(c, url);
    std::string curls = testsupport::RunCapture("curl -s " + url);
    EXPECT_EQ(ours.size(), sample_.size());
    EXPECT_TRUE(ours == curls);
    EXPECT_TRUE(ours == sample_);
    EXPECT_EQ(c.DocumentLength(), static_cast<int64_t>(sample_.size()));
    EXPECT_EQ(c.DocumentType(), "application/octet-stream");

    std::string error;
    Fetch(c, "http://127.0.0.1:" + std::to_string(port) + "/missing", &error);
    EXPECT_EQ(error, "RA:R9: File not found");
    EXPECT_EQ(c.ResponseStatus(), 404);
}

TEST_F(HttpInterop, ThroughTinyproxy) {
    SKIP_WITHOUT_PROGRAMS("python3", "tinyproxy");
    int port = StartHttpServer();
    int proxyPort = nettest::FreeLoopbackPort();
    WriteFile(dir_ / "tinyproxy.conf", "Port " + std::to_string(proxyPort) +
                                           "\nListen 127.0.0.1\nAllow 127.0.0.1\nTimeout 30\nMaxClients 10\n");
    Start({"tinyproxy", "-d", "-c", (dir_ / "tinyproxy.conf").string()});
    ASSERT_TRUE(nettest::WaitForPort(proxyPort));
    THttpClient c;
    c.Proxy = "127.0.0.1";
    c.ProxyPort = std::to_string(proxyPort);
    std::vector<std::string> lines;
    c.OnCommand = [&](THttpClient*, std::string& s) { lines.push_back(s); };
    std::string url = "http://127.0.0.1:" + std::to_string(port) + "/data.bin";
    EXPECT_TRUE(Fetch(c, url) == sample_);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "GET " + url + " HTTP/1.0");
}

TEST_F(HttpInterop, ThroughMicrosocks) {
    SKIP_WITHOUT_PROGRAMS("python3", "microsocks");
    int port = StartHttpServer();
    int open = nettest::FreeLoopbackPort();
    Start({"microsocks", "-i", "127.0.0.1", "-p", std::to_string(open)});
    int guarded = nettest::FreeLoopbackPort();
    Start({"microsocks", "-i", "127.0.0.1", "-p", std::to_string(guarded), "-u", "teacher", "-P", "s3cret"});
    ASSERT_TRUE(nettest::WaitForPort(open));
    ASSERT_TRUE(nettest::WaitForPort(guarded));
    std::string url = "http://127.0.0.1:" + std::to_string(port) + "/data.bin";

    THttpClient c;
    c.SocksServer = "127.0.0.1";
    c.SocksPort = std::to_string(open);
    EXPECT_TRUE(Fetch(c, url) == sample_);

    c.SocksPort = std::to_string(guarded);
    c.SocksUsercode = "teacher";
    c.SocksPassword = "s3cret";
    EXPECT_TRUE(Fetch(c, url) == sample_);

    c.SocksPassword = "wrong";
    std::string error;
    Fetch(c, url, &error);
    EXPECT_EQ(error, "RA:R5: socks authentication failed (Error #20015)");
    EXPECT_EQ(c.RequestError(), 20015);
}

TEST_F(HttpInterop, HttpsWithVerifiedCertificates) {
    SKIP_WITHOUT_PROGRAMS("python3", "curl", "openssl", "tinyproxy");
    // A certificate for 127.0.0.1 the test trusts, and one for another name.
    auto makeCert = [&](const std::string& name, const std::string& san) {
        std::string cmd = "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -subj /CN=" + name + " -addext subjectAltName=" +
                          san + " -keyout " + (dir_ / (name + ".key")).string() + " -out " +
                          (dir_ / (name + ".pem")).string() + " 2>/dev/null && echo ok";
        return testsupport::RunCapture(cmd) == "ok\n";
    };
    ASSERT_TRUE(makeCert("127.0.0.1", "IP:127.0.0.1"));
    ASSERT_TRUE(makeCert("other.example", "DNS:other.example"));
    WriteFile(dir_ / "https_server.py",
              "import functools, http.server, ssl, sys\n"
              "port, cert, key, root = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]\n"
              "handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=root)\n"
              "server = http.server.HTTPServer(('127.0.0.1', port), handler)\n"
              "ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)\n"
              "ctx.load_cert_chain(cert, key)\n"
              "server.socket = ctx.wrap_socket(server.socket, server_side=True)\n"
              "server.serve_forever()\n");
    auto startHttps = [&](const std::string& name) {
        int port = nettest::FreeLoopbackPort();
        Start({Python(), (dir_ / "https_server.py").string(), std::to_string(port), (dir_ / (name + ".pem")).string(),
               (dir_ / (name + ".key")).string(), (dir_ / "www").string()});
        EXPECT_TRUE(nettest::WaitForPort(port));
        return port;
    };
    int good = startHttps("127.0.0.1");
    std::string url = "https://127.0.0.1:" + std::to_string(good) + "/data.bin";
    THttpClient c;
    c.CAFile = (dir_ / "127.0.0.1.pem").string();
    std::string ours = Fetch(c, url);
    std::string curls = testsupport::RunCapture("curl -s --cacert " + c.CAFile + " " + url);
    EXPECT_EQ(ours.size(), sample_.size());
    EXPECT_TRUE(ours == curls);
    EXPECT_TRUE(ours == sample_);

    // Through an HTTP proxy the secure connection is tunnelled.
    int proxyPort = nettest::FreeLoopbackPort();
    WriteFile(dir_ / "tinyproxy.conf", "Port " + std::to_string(proxyPort) +
                                           "\nListen 127.0.0.1\nAllow 127.0.0.1\nTimeout 30\nMaxClients 10\n");
    {
        Start({"tinyproxy", "-d", "-c", (dir_ / "tinyproxy.conf").string()});
        ASSERT_TRUE(nettest::WaitForPort(proxyPort));
        THttpClient viaProxy;
        viaProxy.CAFile = c.CAFile;
        viaProxy.Proxy = "127.0.0.1:" + std::to_string(proxyPort);
        EXPECT_TRUE(Fetch(viaProxy, url) == sample_);
    }

    // Not trusted: the system's store does not know the test's certificate.
    THttpClient untrusted;
    std::string error;
    std::string body = Fetch(untrusted, url, &error);
    EXPECT_TRUE(body.empty());
    EXPECT_EQ(error.rfind("The secure connection to 127.0.0.1 failed: the server's certificate could not be verified (", 0), 0u)
        << error;
    // Trusted, but made out for another name.
    int wrongName = startHttps("other.example");
    THttpClient mismatch;
    mismatch.CAFile = (dir_ / "other.example.pem").string();
    error.clear();
    Fetch(mismatch, "https://127.0.0.1:" + std::to_string(wrongName) + "/index.html", &error);
    EXPECT_NE(error.find("certificate could not be verified"), std::string::npos) << error;
}
}  // namespace http_interop_test
