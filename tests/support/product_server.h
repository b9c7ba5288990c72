#pragma once
// A stand-in for the product server: a small HTTP server on a loopback port that takes the
// program's form posts, records them (and keeps each body as a file in its folder), and
// answers with replies in the server's own format: status words and data between TABs,
// message lines between 0x07 marks and commands as 0x06 NAME 0x07 VALUE 0x07. Tests script
// the next replies, the reply for a FORMMODE, or a handler; unscripted requests get the
// reply of their mode's default (SUCCESS). As the server does, it keeps each class posted
// (SENDGINFO, SENDGBOOK) by its class number and hands it back, in the text form it was
// posted in, to a GETGBOOK of that number. Plain C++ and POSIX sockets, so it runs in any
// test program and standalone as tools/product-server.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

struct RecordedRequest {
    std::string Method;      // "POST", "GET"
    std::string Target;      // path and query as sent
    std::string Header;      // the request header lines
    std::string Body;        // the raw body bytes
    // The body's (or for a GET the query's) fields, values with their %XX escapes decoded.
    std::vector<std::pair<std::string, std::string>> Fields;
    std::string Mode;        // the FORMMODE field, "" when absent
    std::string SavedFile;   // where the body was kept ("" without a folder)

    // The decoded value of a field, "" when absent.
    std::string Field(const std::string& name) const;
    bool HasField(const std::string& name) const;
};

// What the server sends back for one request.
struct ScriptedReply {
    std::string Body;
    int Status = 200;
    // When set, the connection is closed after this many bytes of the body, with the full
    // length announced: a reply cut off on the way.
    int64_t CutAfter = -1;
    // When true the server takes the request and closes without any answer.
    bool Drop = false;
};

class ProductServer {
public:
    // folder: where posted bodies are kept ("" keeps none). port 0 takes a free one.
    explicit ProductServer(std::string folder = "", int port = 0);
    ~ProductServer();
    ProductServer(const ProductServer&) = delete;
    ProductServer& operator=(const ProductServer&) = delete;

    // Listens on 127.0.0.1; false when the port cannot be had.
    bool Start();
    void Stop();
    int Port() const { return port_; }
    // "http://127.0.0.1:<port>"
    std::string BaseUrl() const;

    // The next request (whatever its mode) gets this reply; queued replies go first.
    void QueueReply(const std::string& body);
    void QueueReply(const ScriptedReply& reply);
    // Every request of this FORMMODE gets this reply (when nothing is queued).
    void SetModeReply(const std::string& mode, const std::string& body);
    // The reply to a GETGBOOK of a class posted before (the class as posted, between TAB marks);
    // false when no class of that number was posted. Unscripted GETGBOOKs get it.
    bool PostedClassReply(const RecordedRequest& request, ScriptedReply& reply) const;
    // A handler asked for every request that has no queued reply; its answer wins over the
    // mode replies.
    void SetHandler(std::function<ScriptedReply(const RecordedRequest&)> handler);

    std::vector<RecordedRequest> Requests() const;
    size_t RequestCount() const;
    RecordedRequest LastRequest() const;
    // Request i (0-based) without copying the others; empty when there is none.
    RecordedRequest RequestAt(size_t i) const;
    // Waits until at least n requests were taken (false after timeoutMs).
    bool WaitForRequests(size_t n, int timeoutMs) const;

    // Largest body taken (larger posts are answered 413).
    static constexpr int64_t kMaxBody = 512LL * 1024 * 1024;

private:
    void Serve();
    void HandleConnection(int fd);
    ScriptedReply ReplyFor(const RecordedRequest& request);

    std::string folder_;
    int port_ = 0;
    int listenFd_ = -1;
    int wakeFds_[2] = {-1, -1};
    std::thread thread_;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::deque<ScriptedReply> queued_;
    std::map<std::string, std::string> modeReplies_;
    std::map<std::string, std::string> postedClasses_;  // class number -> the class text posted
    std::function<ScriptedReply(const RecordedRequest&)> handler_;
    std::vector<RecordedRequest> requests_;
};

// Decodes "%XX" escapes (upper or lower case digits); "+" stays as it is.
std::string DecodeFormValue(const std::string& value);
// Splits "a=1&b=2" into decoded name/value pairs.
std::vector<std::pair<std::string, std::string>> ParseFormFields(const std::string& body);

// Reply pieces in the server's format.
std::string ReplyStatus(const std::string& word);                        // TAB word CR LF TAB
std::string ReplyData(const std::vector<std::string>& lines);             // TAB lines CR LF... TAB
std::string ReplyMessage(const std::vector<std::string>& lines);          // 0x07 lines 0x07
std::string ReplyCommand(const std::string& name, const std::string& value);  // 0x06 name 0x07 value 0x07

}  // namespace testsupport
