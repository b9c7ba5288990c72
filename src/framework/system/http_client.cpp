#include "framework/system/http_client.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "framework/core/pascal.h"
#include "framework/core/streams.h"

namespace fw {

namespace {

// Closes the socket however the post ends.
struct SocketGuard {
    int fd = -1;
    ~SocketGuard() {
        if (fd >= 0) ::close(fd);
    }
};

// Clears the busy flag however the post ends.
struct BusyGuard {
    bool& flag;
    explicit BusyGuard(bool& f) : flag(f) { flag = true; }
    ~BusyGuard() { flag = false; }
};

using Clock = std::chrono::steady_clock;

std::function<void()>& MessagePump() {
    static std::function<void()> pump;
    return pump;
}

constexpr size_t kBlock = 64 * 1024;
// Headers beyond this size are not an HTTP reply worth reading.
constexpr size_t kMaxHeader = 256 * 1024;

}  // namespace

bool ParseHttpUrl(const std::string& url, THttpUrl& out) {
    out = THttpUrl{};
    size_t sep = url.find("://");
    if (sep == std::string::npos || sep == 0) return false;
    out.Scheme = LowerCase(url.substr(0, sep));
    if (out.Scheme == "https") out.Port = 443;
    std::string rest = url.substr(sep + 3);
    size_t slash = rest.find_first_of("/?");
    std::string authority = rest.substr(0, slash);
    if (slash != std::string::npos) {
        out.Path = rest.substr(slash);
        if (out.Path[0] == '?') out.Path = "/" + out.Path;
    }
    // Drop any user information.
    size_t at = authority.rfind('@');
    if (at != std::string::npos) authority = authority.substr(at + 1);
    if (!authority.empty() && authority[0] == '[') {
        size_t close = authority.find(']');
        if (close == std::string::npos) return false;
        out.Host = authority.substr(1, close - 1);
        authority = authority.substr(close + 1);
        if (!authority.empty()) {
            if (authority[0] != ':') return false;
            int port = 0;
            if (!TryStrToInt(authority.substr(1), port) || port <= 0 || port > 65535) return false;
            out.Port = port;
            out.ExplicitPort = true;
        }
    } else {
        size_t colon = authority.rfind(':');
        if (colon != std::string::npos) {
            int port = 0;
            if (!TryStrToInt(authority.substr(colon + 1), port) || port <= 0 || port > 65535) return false;
            out.Port = port;
            out.ExplicitPort = true;
            authority = authority.substr(0, colon);
        }
        out.Host = authority;
    }
    return !out.Host.empty();
}

THttpClient::THttpClient(TComponent* owner) : TComponent(owner) {}

void THttpClient::SetMessagePump(std::function<void()> pump) { MessagePump() = std::move(pump); }

THttpClient::~THttpClient() { aborted_ = true; }

void THttpClient::Status(int level, const std::string& text) {
    if (ReportLevel >= level && OnStatus) OnStatus(this, text);
}

void THttpClient::Fail(const std::string& command, const std::string& message) {
    body_.clear();
    if (OnFailure) OnFailure(this, command);
    throw EHttpError(message);
}

void THttpClient::Abort() { aborted_ = true; }

// Waits until the socket can be read or written, letting the program's messages run and
// watching for Abort and the timeout.
void THttpClient::WaitReady(int fd, bool forWrite) {
    auto started = Clock::now();
    for (;;) {
        if (aborted_) {
            body_.clear();
            throw EHttpAborted("The transfer was cancelled.");
        }
        pollfd p{fd, static_cast<short>(forWrite ? POLLOUT : POLLIN), 0};
        int r = ::poll(&p, 1, 10);
        if (r > 0) return;
        if (r < 0 && errno != EINTR) return;  // the following call reports the error
        if (OnIdle) {
            OnIdle();
        } else if (MessagePump()) {
            MessagePump()();
        } else if (QCoreApplication::instance()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        if (TimeoutMs > 0 &&
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started).count() > TimeoutMs) {
            body_.clear();
            if (OnFailure) OnFailure(this, "POST");
            throw EHttpTimeout("The server did not answer in time.");
        }
    }
}

void THttpClient::SendAll(int fd, const char* data, size_t size, bool countAsBody) {
    size_t done = 0;
    while (done < size) {
        WaitReady(fd, true);
        ssize_t n = ::send(fd, data + done, size - done, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
            Fail("POST", std::string("Sending to the server failed: ") + std::strerror(errno));
        }
        done += static_cast<size_t>(n);
        if (countAsBody) {
            bytesSent_ += n;
            if (OnPacketSent) OnPacketSent(this);
        }
    }
}

void THttpClient::Post(const std::string& url, const std::string& data) {
    if (busy_) throw EHttpError("The HTTP client is busy with another request.");
    BusyGuard busy(busy_);
    aborted_ = false;
    body_.clear();
    header_.clear();
    statusCode_ = 0;
    statusText_.clear();
    bytesSent_ = bytesRecvd_ = bytesTotal_ = 0;

    THttpUrl target;
    if (!ParseHttpUrl(url, target)) Fail("POST", "Not a web address: " + url);
    if (target.Scheme != "http") Fail("POST", "Only http addresses can be posted to: " + url);
    if (!target.ExplicitPort) target.Port = Port;

    // The body: from memory, or the bytes of the named file.
    TFileStream* file = nullptr;
    std::unique_ptr<TFileStream> fileOwner;
    int64_t bodySize = static_cast<int64_t>(data.size());
    if (OutputFileMode) {
        try {
            fileOwner = std::make_unique<TFileStream>(data, fmOpenRead | fmShareDenyNone);
        } catch (const Exception&) {
            Fail("POST", "Could not read the file to send: " + data);
        }
        file = fileOwner.get();
        bodySize = file->Size();
    }

    bool viaProxy = !Trim(ProxyHost).empty() && ProxyPort > 0;
    std::string connectHost = viaProxy ? Trim(ProxyHost) : target.Host;
    int connectPort = viaProxy ? ProxyPort : target.Port;

    Status(1, "Resolving " + connectHost);
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    std::string portText = IntToStr(connectPort);
    // A name that no host can have is refused before anything is asked of the resolver.
    bool plausible = !connectHost.empty() && connectHost.size() <= 253;
    for (char c : connectHost)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
              c == '_' || c == ':'))
            plausible = false;
    if (!plausible || ::getaddrinfo(connectHost.c_str(), portText.c_str(), &hints, &found) != 0 || !found) {
        bool handled = false;
        if (OnInvalidHost) OnInvalidHost(this, handled);
        body_.clear();
        if (handled) return;
        throw EHttpInvalidHost("Unknown host: " + connectHost);
    }

    Status(1, "Connecting to " + connectHost);
    SocketGuard sock;
    int lastError = 0;
    for (addrinfo* a = found; a && sock.fd < 0; a = a->ai_next) {
        int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) {
            lastError = errno;
            continue;
        }
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        int r = ::connect(fd, a->ai_addr, a->ai_addrlen);
        if (r < 0 && errno == EINPROGRESS) {
            SocketGuard pending{fd};
            try {
                WaitReady(fd, true);
            } catch (...) {
                ::freeaddrinfo(found);
                throw;
            }
            pending.fd = -1;
            int err = 0;
            socklen_t len = sizeof err;
            ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len);
            r = err == 0 ? 0 : -1;
            errno = err;
        }
        if (r == 0) {
            sock.fd = fd;
        } else {
            lastError = errno;
            ::close(fd);
        }
    }
    ::freeaddrinfo(found);
    if (sock.fd < 0) {
        body_.clear();
        if (OnConnectionFailed) OnConnectionFailed(this);
        throw EHttpConnectionFailed("Could not connect to " + connectHost + ": " + std::strerror(lastError));
    }
    Status(1, "Connected");

    std::string hostHeader = target.Host.find(':') != std::string::npos ? "[" + target.Host + "]" : target.Host;
    if (target.Port != 80) hostHeader += ":" + IntToStr(target.Port);
    std::string requestTarget = viaProxy ? "http://" + hostHeader + target.Path : target.Path;
    std::string head = "POST " + requestTarget + " HTTP/1.0\r\n";
    head += "Host: " + hostHeader + "\r\n";
    head += "User-Agent: Tallibar\r\n";
    head += "Accept: */*\r\n";
    head += "Content-Type: " + ContentType + "\r\n";
    head += "Content-Length: " + IntToStr(bodySize) + "\r\n";
    head += "Connection: close\r\n\r\n";
    Status(2, "Sending request");
    SendAll(sock.fd, head.data(), head.size(), false);
    if (file) {
        std::string block(kBlock, '\0');
        int64_t left = bodySize;
        while (left > 0) {
            int64_t want = std::min<int64_t>(left, static_cast<int64_t>(kBlock));
            int64_t got = file->Read(block.data(), want);
            if (got <= 0) Fail("POST", "Could not read the file to send: " + data);
            SendAll(sock.fd, block.data(), static_cast<size_t>(got), true);
            left -= got;
        }
    } else {
        SendAll(sock.fd, data.data(), data.size(), true);
    }
    Status(2, "Request sent");
    ReadReply(sock.fd);
    Status(1, "Done");
    if (statusCode_ < 200 || statusCode_ >= 300)
        Fail("POST", "The server answered " + IntToStr(statusCode_) + " " + statusText_);
    if (InputFileMode) WriteInputFiles();
}

void THttpClient::ReadReply(int fd) {
    std::string raw;
    std::string block(kBlock, '\0');
    bool headerDone = false;
    size_t headerEnd = 0;
    int64_t contentLength = -1;
    for (;;) {
        WaitReady(fd, false);
        ssize_t n = ::recv(fd, block.data(), block.size(), 0);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
            Fail("POST", std::string("Reading the reply failed: ") + std::strerror(errno));
        }
        if (n == 0) break;
        raw.append(block.data(), static_cast<size_t>(n));
        if (!headerDone) {
            size_t end = raw.find("\r\n\r\n");
            size_t skip = 4;
            if (end == std::string::npos) {
                end = raw.find("\n\n");
                skip = 2;
            }
            if (end == std::string::npos) {
                if (raw.size() > kMaxHeader) Fail("POST", "The server's reply has no valid header.");
                continue;
            }
            headerDone = true;
            headerEnd = end + skip;
            header_ = raw.substr(0, end);
            ParseHeader();
            for (size_t pos = 0; pos < header_.size();) {
                size_t eol = header_.find('\n', pos);
                std::string line = header_.substr(pos, eol == std::string::npos ? std::string::npos : eol - pos);
                pos = eol == std::string::npos ? header_.size() : eol + 1;
                size_t colon = line.find(':');
                if (colon == std::string::npos) continue;
                if (LowerCase(Trim(line.substr(0, colon))) == "content-length") {
                    int64_t v = 0;
                    if (TryStrToInt64(Trim(line.substr(colon + 1)), v) && v >= 0) contentLength = v;
                }
            }
            if (contentLength >= 0) bytesTotal_ = contentLength;
            raw.erase(0, headerEnd);
            bytesRecvd_ = static_cast<int64_t>(raw.size());
        } else {
            bytesRecvd_ += n;
        }
        if (headerDone) {
            if (OnPacketRecvd) OnPacketRecvd(this);
            if (contentLength >= 0 && static_cast<int64_t>(raw.size()) >= contentLength) break;
        }
    }
    if (!headerDone) Fail("POST", "The server closed the connection without an answer.");
    if (contentLength >= 0) {
        if (static_cast<int64_t>(raw.size()) < contentLength) Fail("POST", "The server's reply was cut off.");
        raw.resize(static_cast<size_t>(contentLength));
    }
    // A chunked reply is joined back into one body.
    std::string lowerHeader = LowerCase(header_);
    if (lowerHeader.find("transfer-encoding: chunked") != std::string::npos) {
        std::string joined;
        size_t pos = 0;
        for (;;) {
            size_t eol = raw.find("\r\n", pos);
            if (eol == std::string::npos) Fail("POST", "The server's reply was cut off.");
            std::string sizeText = raw.substr(pos, eol - pos);
            size_t semi = sizeText.find(';');
            if (semi != std::string::npos) sizeText.resize(semi);
            size_t chunk = 0;
            try {
                chunk = std::stoul(Trim(sizeText), nullptr, 16);
            } catch (...) {
                Fail("POST", "The server's reply is damaged.");
            }
            pos = eol + 2;
            if (chunk == 0) break;
            if (chunk > raw.size() - pos) Fail("POST", "The server's reply was cut off.");
            joined.append(raw, pos, chunk);
            pos += chunk + 2;
        }
        raw.swap(joined);
    }
    body_.swap(raw);
}

void THttpClient::ParseHeader() {
    size_t eol = header_.find('\n');
    std::string first = header_.substr(0, eol);
    if (!first.empty() && first.back() == '\r') first.pop_back();
    // "HTTP/1.1 200 OK"
    size_t sp = first.find(' ');
    if (first.compare(0, 5, "HTTP/") != 0 || sp == std::string::npos) Fail("POST", "The server's reply has no valid header.");
    std::string rest = first.substr(sp + 1);
    size_t sp2 = rest.find(' ');
    int code = 0;
    if (!TryStrToInt(rest.substr(0, sp2), code)) Fail("POST", "The server's reply has no valid header.");
    statusCode_ = code;
    statusText_ = sp2 == std::string::npos ? std::string() : rest.substr(sp2 + 1);
}

void THttpClient::WriteInputFiles() {
    if (!HeaderFileName.empty() && !WriteFileAtomic(HeaderFileName, header_))
        Fail("POST", "Could not write " + HeaderFileName);
    if (!BodyFileName.empty() && !WriteFileAtomic(BodyFileName, body_))
        Fail("POST", "Could not write " + BodyFileName);
}

}  // namespace fw
