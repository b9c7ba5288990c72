#include "support/product_server.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

std::string TrimBlanks(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

bool SendAll(int fd, const char* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        ssize_t n = ::send(fd, data + done, size - done, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Waits for the socket to have data; false after 10 s of silence.
bool WaitReadable(int fd) {
    pollfd p{fd, POLLIN, 0};
    for (;;) {
        int r = ::poll(&p, 1, 10000);
        if (r > 0) return true;
        if (r == 0) return false;
        if (errno != EINTR) return false;
    }
}

std::string SafeModeName(const std::string& mode) {
    std::string out;
    for (char c : mode)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) out += c;
    return out.empty() ? "NOMODE" : out.substr(0, 40);
}

// A posted value as the server reads it: the program escapes "%", "+", "&" and "=" as %02 to
// %05, which the plain decoding gives as the bytes 2 to 5.
std::string ServerText(std::string value) {
    static const char kEscaped[] = {'%', '+', '&', '='};
    for (char& c : value)
        if (c >= 2 && c <= 5) c = kEscaped[c - 2];
    return value;
}

}  // namespace

std::string RecordedRequest::Field(const std::string& name) const {
    for (const auto& f : Fields)
        if (f.first == name) return f.second;
    return {};
}

bool RecordedRequest::HasField(const std::string& name) const {
    for (const auto& f : Fields)
        if (f.first == name) return true;
    return false;
}

std::string DecodeFormValue(const std::string& value) {
    std::string out;
    out.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '%' && i + 2 < value.size()) {
            int hi = HexValue(value[i + 1]), lo = HexValue(value[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out += static_cast<char>(hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        out += value[i];
    }
    return out;
}

std::vector<std::pair<std::string, std::string>> ParseFormFields(const std::string& body) {
    std::vector<std::pair<std::string, std::string>> fields;
    std::string text = body;
    // A body posted from a file ends with CR LF.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t amp = text.find('&', pos);
        std::string item = text.substr(pos, amp == std::string::npos ? std::string::npos : amp - pos);
        if (!item.empty()) {
            size_t eq = item.find('=');
            if (eq == std::string::npos)
                fields.emplace_back(DecodeFormValue(item), std::string());
            else
                fields.emplace_back(DecodeFormValue(item.substr(0, eq)), DecodeFormValue(item.substr(eq + 1)));
        }
        if (amp == std::string::npos) break;
        pos = amp + 1;
    }
    return fields;
}

std::string ReplyStatus(const std::string& word) { return "\t" + word + "\r\n\t"; }

std::string ReplyData(const std::vector<std::string>& lines) {
    std::string out = "\t";
    for (const auto& l : lines) out += l + "\r\n";
    return out + "\t";
}

std::string ReplyMessage(const std::vector<std::string>& lines) {
    std::string out = "\x07";
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) out += "\r\n";
        out += lines[i];
    }
    return out + "\x07";
}

std::string ReplyCommand(const std::string& name, const std::string& value) {
    return "\x06" + name + "\x07" + value + "\x07";
}

ProductServer::ProductServer(std::string folder, int port) : folder_(std::move(folder)), port_(port) {}

ProductServer::~ProductServer() { Stop(); }

std::string ProductServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

bool ProductServer::Start() {
    if (thread_.joinable()) return true;
    if (!folder_.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(folder_, ec);
        if (folder_.back() != '/') folder_ += '/';
    }
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0) return false;
    int one = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port_));
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listenFd_, 16) != 0) {
        ::close(listenFd_);
        listenFd_ = -1;
        return false;
    }
    socklen_t len = sizeof addr;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    if (::pipe2(wakeFds_, O_CLOEXEC) != 0) {
        ::close(listenFd_);
        listenFd_ = -1;
        return false;
    }
    thread_ = std::thread([this] { Serve(); });
    return true;
}

void ProductServer::Stop() {
    if (thread_.joinable()) {
        char c = 'x';
        (void)!::write(wakeFds_[1], &c, 1);
        thread_.join();
    }
    for (int* fd : {&listenFd_, &wakeFds_[0], &wakeFds_[1]}) {
        if (*fd >= 0) ::close(*fd);
        *fd = -1;
    }
}

void ProductServer::QueueReply(const std::string& body) {
    ScriptedReply r;
    r.Body = body;
    QueueReply(r);
}

void ProductServer::QueueReply(const ScriptedReply& reply) {
    std::lock_guard<std::mutex> lock(mutex_);
    queued_.push_back(reply);
}

void ProductServer::SetModeReply(const std::string& mode, const std::string& body) {
    std::lock_guard<std::mutex> lock(mutex_);
    modeReplies_[mode] = body;
}

void ProductServer::SetHandler(std::function<ScriptedReply(const RecordedRequest&)> handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    handler_ = std::move(handler);
}

std::vector<RecordedRequest> ProductServer::Requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

size_t ProductServer::RequestCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_.size();
}

RecordedRequest ProductServer::LastRequest() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_.empty() ? RecordedRequest{} : requests_.back();
}

RecordedRequest ProductServer::RequestAt(size_t i) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return i < requests_.size() ? requests_[i] : RecordedRequest{};
}

bool ProductServer::WaitForRequests(size_t n, int timeoutMs) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return requests_.size() >= n; });
}

void ProductServer::Serve() {
    for (;;) {
        pollfd p[2] = {{listenFd_, POLLIN, 0}, {wakeFds_[0], POLLIN, 0}};
        int r = ::poll(p, 2, -1);
        if (r < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (p[1].revents) return;
        if (p[0].revents & POLLIN) {
            int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            HandleConnection(fd);
            ::close(fd);
        }
    }
}

bool ProductServer::PostedClassReply(const RecordedRequest& request, ScriptedReply& reply) const {
    if (request.Mode != "GETGBOOK") return false;
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = postedClasses_.find(request.Field("GNUM"));
    if (it == postedClasses_.end()) return false;
    reply = ScriptedReply{};
    reply.Body = "\t" + it->second + "\t";
    return true;
}

ScriptedReply ProductServer::ReplyFor(const RecordedRequest& request) {
    std::function<ScriptedReply(const RecordedRequest&)> handler;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A class posted is kept as posted, under its number.
        if ((request.Mode == "SENDGINFO" || request.Mode == "SENDGBOOK") && request.HasField("GBOOKDATA"))
            postedClasses_[request.Field("CIDNUM")] = ServerText(request.Field("GBOOKDATA"));
        if (!queued_.empty()) {
            ScriptedReply r = queued_.front();
            queued_.pop_front();
            return r;
        }
        handler = handler_;
        if (!handler) {
            auto it = modeReplies_.find(request.Mode);
            ScriptedReply r;
            if (it != modeReplies_.end()) {
                r.Body = it->second;
                return r;
            }
        }
    }
    if (handler) return handler(request);
    ScriptedReply r;
    if (!PostedClassReply(request, r)) r.Body = ReplyStatus("SUCCESS");
    return r;
}

void ProductServer::HandleConnection(int fd) {
    std::string raw;
    char block[65536];
    size_t headerEnd = std::string::npos;
    while (headerEnd == std::string::npos) {
        if (!WaitReadable(fd)) return;
        ssize_t n = ::recv(fd, block, sizeof block, 0);
        if (n <= 0) return;
        raw.append(block, static_cast<size_t>(n));
        headerEnd = raw.find("\r\n\r\n");
        if (raw.size() > 1024 * 1024 && headerEnd == std::string::npos) return;
    }
    RecordedRequest req;
    req.Header = raw.substr(0, headerEnd);
    std::string body = raw.substr(headerEnd + 4);
    size_t eol = req.Header.find("\r\n");
    std::string first = req.Header.substr(0, eol);
    size_t sp1 = first.find(' ');
    size_t sp2 = first.find(' ', sp1 == std::string::npos ? 0 : sp1 + 1);
    req.Method = first.substr(0, sp1);
    if (sp1 != std::string::npos) req.Target = first.substr(sp1 + 1, sp2 == std::string::npos ? std::string::npos : sp2 - sp1 - 1);
    int64_t length = 0;
    bool expectContinue = false;
    for (size_t pos = eol == std::string::npos ? req.Header.size() : eol + 2; pos < req.Header.size();) {
        size_t e = req.Header.find("\r\n", pos);
        std::string line = req.Header.substr(pos, e == std::string::npos ? std::string::npos : e - pos);
        pos = e == std::string::npos ? req.Header.size() : e + 2;
        size_t colon = line.find(':');
        if (colon != std::string::npos && Lower(TrimBlanks(line.substr(0, colon))) == "content-length")
            length = std::strtoll(TrimBlanks(line.substr(colon + 1)).c_str(), nullptr, 10);
        if (colon != std::string::npos && Lower(TrimBlanks(line.substr(0, colon))) == "expect" &&
            Lower(TrimBlanks(line.substr(colon + 1))) == "100-continue")
            expectContinue = true;
    }
    if (length < 0 || length > kMaxBody) {
        const char* tooLarge = "HTTP/1.0 413 Payload Too Large\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        SendAll(fd, tooLarge, std::strlen(tooLarge));
        return;
    }
    // Clients that wait for leave to send a large body (curl does) get it at once.
    if (expectContinue && static_cast<int64_t>(body.size()) < length) {
        const char* go = "HTTP/1.1 100 Continue\r\n\r\n";
        SendAll(fd, go, std::strlen(go));
    }
    // The stated length is only a claim; memory grows with the bytes that really arrive.
    body.reserve(static_cast<size_t>(std::min<int64_t>(length, 64LL * 1024 * 1024)));
    while (static_cast<int64_t>(body.size()) < length) {
        if (!WaitReadable(fd)) return;
        ssize_t n = ::recv(fd, block, sizeof block, 0);
        if (n <= 0) return;
        body.append(block, static_cast<size_t>(n));
    }
    if (static_cast<int64_t>(body.size()) > length) body.resize(static_cast<size_t>(length));
    req.Body = std::move(body);
    size_t q = req.Target.find('?');
    req.Fields = ParseFormFields(req.Method == "GET" ? (q == std::string::npos ? std::string() : req.Target.substr(q + 1))
                                                    : req.Body);
    req.Mode = req.Field("FORMMODE");

    size_t number = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        number = requests_.size() + 1;
    }
    if (!folder_.empty()) {
        req.SavedFile = folder_ + std::to_string(number) + "-" + SafeModeName(req.Mode) + ".txt";
        std::ofstream out(req.SavedFile, std::ios::binary);
        out.write(req.Body.data(), static_cast<std::streamsize>(req.Body.size()));
    }

    ScriptedReply reply = ReplyFor(req);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back(req);
    }
    changed_.notify_all();
    if (reply.Drop) return;
    std::string head = "HTTP/1.0 " + std::to_string(reply.Status) + (reply.Status == 200 ? " OK" : " Error") +
                       "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(reply.Body.size()) +
                       "\r\nConnection: close\r\n\r\n";
    if (!SendAll(fd, head.data(), head.size())) return;
    size_t send = reply.Body.size();
    if (reply.CutAfter >= 0 && static_cast<size_t>(reply.CutAfter) < send) send = static_cast<size_t>(reply.CutAfter);
    SendAll(fd, reply.Body.data(), send);
    ::shutdown(fd, SHUT_WR);
}

}  // namespace testsupport
