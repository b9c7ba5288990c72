// TLS over memory BIOs with OpenSSL.
#include "net/tls_session.h"

#include <arpa/inet.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

namespace net {

struct TTlsSession::Impl {
    SSL_CTX* ctx = nullptr;
    SSL* ssl = nullptr;
    BIO* in = nullptr;   // network to TLS, owned by ssl
    BIO* out = nullptr;  // TLS to network, owned by ssl
    ~Impl() {
        if (ssl) SSL_free(ssl);
        if (ctx) SSL_CTX_free(ctx);
    }
};

namespace {

std::string OpenSslErrors() {
    std::string text;
    while (unsigned long e = ERR_get_error()) {
        char buf[256];
        ERR_error_string_n(e, buf, sizeof buf);
        if (!text.empty()) text += "; ";
        text += buf;
    }
    return text;
}

bool IsAddress(const std::string& host) {
    in_addr a4{};
    in6_addr a6{};
    return inet_pton(AF_INET, host.c_str(), &a4) == 1 || inet_pton(AF_INET6, host.c_str(), &a6) == 1;
}

}  // namespace

TTlsSession::TTlsSession(const std::string& host, const std::string& caFile) : d_(std::make_unique<Impl>()) {
    d_->ctx = SSL_CTX_new(TLS_client_method());
    if (!d_->ctx) {
        error_ = "secure connections are not available (" + OpenSslErrors() + ")";
        return;
    }
    SSL_CTX_set_min_proto_version(d_->ctx, TLS1_2_VERSION);
    SSL_CTX_set_verify(d_->ctx, SSL_VERIFY_PEER, nullptr);
    bool trusted = caFile.empty() ? SSL_CTX_set_default_verify_paths(d_->ctx) == 1
                                  : SSL_CTX_load_verify_locations(d_->ctx, caFile.c_str(), nullptr) == 1;
    if (!trusted) {
        error_ = "the trusted certificates could not be loaded" + (caFile.empty() ? std::string() : " from " + caFile);
        return;
    }
    d_->ssl = SSL_new(d_->ctx);
    d_->in = BIO_new(BIO_s_mem());
    d_->out = BIO_new(BIO_s_mem());
    BIO_set_mem_eof_return(d_->in, -1);
    SSL_set_bio(d_->ssl, d_->in, d_->out);
    SSL_set_connect_state(d_->ssl);
    X509_VERIFY_PARAM* param = SSL_get0_param(d_->ssl);
    if (IsAddress(host)) {
        X509_VERIFY_PARAM_set1_ip_asc(param, host.c_str());
    } else {
        X509_VERIFY_PARAM_set_hostflags(param, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
        SSL_set1_host(d_->ssl, host.c_str());
        SSL_set_tlsext_host_name(d_->ssl, host.c_str());
    }
}

TTlsSession::~TTlsSession() = default;

void TTlsSession::Feed(const char* data, size_t len) {
    if (d_->in && len > 0) BIO_write(d_->in, data, static_cast<int>(len));
}

int TTlsSession::Handshake() {
    if (!d_->ssl) return -1;
    if (established_) return 1;
    ERR_clear_error();
    int r = SSL_do_handshake(d_->ssl);
    if (r == 1) {
        established_ = true;
        return 1;
    }
    int e = SSL_get_error(d_->ssl, r);
    if (e == SSL_ERROR_WANT_READ || e == SSL_ERROR_WANT_WRITE) return 0;
    long verify = SSL_get_verify_result(d_->ssl);
    if (verify != X509_V_OK) {
        error_ = std::string("the server's certificate could not be verified (") +
                 X509_verify_cert_error_string(verify) + ")";
    } else {
        std::string why = OpenSslErrors();
        error_ = "the secure handshake failed" + (why.empty() ? std::string() : " (" + why + ")");
    }
    return -1;
}

bool TTlsSession::Write(const char* data, size_t len) {
    if (!established_) return false;
    while (len > 0) {
        ERR_clear_error();
        int n = SSL_write(d_->ssl, data, static_cast<int>(std::min<size_t>(len, 1 << 30)));
        if (n <= 0) {
            error_ = "sending over the secure connection failed (" + OpenSslErrors() + ")";
            return false;
        }
        data += n;
        len -= static_cast<size_t>(n);
    }
    return true;
}

bool TTlsSession::Read(std::string& out) {
    if (!established_) return true;
    char buf[16384];
    for (;;) {
        ERR_clear_error();
        int n = SSL_read(d_->ssl, buf, sizeof buf);
        if (n > 0) {
            out.append(buf, static_cast<size_t>(n));
            continue;
        }
        int e = SSL_get_error(d_->ssl, n);
        if (e == SSL_ERROR_WANT_READ || e == SSL_ERROR_WANT_WRITE) return true;
        if (e == SSL_ERROR_ZERO_RETURN) {
            peerClosed_ = true;
            return true;
        }
        error_ = "receiving over the secure connection failed (" + OpenSslErrors() + ")";
        return false;
    }
}

std::string TTlsSession::TakeOutgoing() {
    std::string s;
    if (!d_->out) return s;
    char buf[16384];
    int n;
    while ((n = BIO_read(d_->out, buf, sizeof buf)) > 0) s.append(buf, static_cast<size_t>(n));
    return s;
}

}  // namespace net
