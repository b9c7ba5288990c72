#pragma once
// One TLS client session over memory buffers: the caller carries the encrypted bytes over
// its own socket (directly, through a SOCKS proxy or an HTTP proxy tunnel) and this class
// only turns them into plain bytes and back. The server's certificate is verified against
// the system's certificate store (or a given CA file) and must name the host asked for.
#include <memory>
#include <string>

namespace net {

class TTlsSession {
public:
    // host: the name or dotted address the certificate must carry. caFile: a PEM file of
    // trusted certificates instead of the system's store (empty: the system's store).
    TTlsSession(const std::string& host, const std::string& caFile);
    ~TTlsSession();
    TTlsSession(const TTlsSession&) = delete;
    TTlsSession& operator=(const TTlsSession&) = delete;

    // Encrypted bytes received from the server.
    void Feed(const char* data, size_t len);
    // Advances the handshake: 1 done, 0 waiting for the server, -1 failed (see ErrorText).
    int Handshake();
    bool Established() const { return established_; }
    // Encrypts plain bytes for the server; false on failure.
    bool Write(const char* data, size_t len);
    // Appends every plain byte that can be decrypted now; false on a fatal error.
    bool Read(std::string& out);
    // The server ended the session properly (close_notify).
    bool PeerClosed() const { return peerClosed_; }
    // Encrypted bytes to send to the server, taken out.
    std::string TakeOutgoing();
    // Why the handshake or a transfer failed, in words.
    const std::string& ErrorText() const { return error_; }

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
    bool established_ = false;
    bool peerClosed_ = false;
    std::string error_;
};

}  // namespace net
