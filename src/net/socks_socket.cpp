// Connecting through a SOCKS 4, 4A or 5 proxy. The handshake runs inside the socket's own
// events; the application sees OnSessionConnected only once the proxy has connected it.
#include <arpa/inet.h>

#include "framework/core/pascal.h"
#include "net/async_socket.h"

namespace net {

namespace {

// Names, user codes and passwords travel with a one-byte length (SOCKS 5) or as a
// zero-ended field (SOCKS 4); both are held to what one length byte can say.
constexpr size_t kMaxSocksField = 255;
// The reply buffer of the handshake.
constexpr size_t kSocksReplyBuffer = 128;

std::string SocksReplyText(int code) {
    switch (code) {
    case 1: return "general SOCKS server failure";
    case 2: return "connection not allowed by ruleset";
    case 3: return "network unreachable";
    case 4: return "host unreachable";
    case 5: return "connection refused";
    case 6: return "time to live expired";
    case 7: return "command not supported";
    case 8: return "address type not supported";
    default: return "unassigned error #" + fw::IntToStr(code);
    }
}

}  // namespace

TCustomSocksSocket::TCustomSocksSocket(fw::TComponent* AOwner) : TCustomAsyncSocket(AOwner) {}

void TCustomSocksSocket::ResetToDefaults() {
    TCustomAsyncSocket::ResetToDefaults();
    socksState_ = 0;
    socksServer_.clear();
    socksPort_.clear();
    socksLevel_ = "5";
    rcvBuf_.clear();
}

void TCustomSocksSocket::SetSocksLevel(const std::string& v) {
    if (state_ != TSocketState::wsClosed) {
        ReportError("Can't change socks level if not closed");
        return;
    }
    if (v != "4" && v != "5" && v != "4A" && v != "4a") {
        ReportError("Invalid socks level. Must be 4, 4A or 5.");
        return;
    }
    socksLevel_ = fw::UpperCase(v);
}

void TCustomSocksSocket::SetSocksServer(const std::string& v) {
    if (state_ != TSocketState::wsClosed) {
        ReportError("Can't change socks server if not closed");
        return;
    }
    socksServer_ = fw::Trim(v);
}

void TCustomSocksSocket::SetSocksPort(const std::string& v) {
    if (state_ != TSocketState::wsClosed) {
        ReportError("Can't change socks port if not closed");
        return;
    }
    socksPort_ = fw::Trim(v);
}

void TCustomSocksSocket::Connect() {
    if (socksServer_.empty()) {
        TCustomAsyncSocket::Connect();
        return;
    }
    if (fw::LowerCase(protoStr_) != "tcp") {
        ReportError("tcp is the only protocol supported thru socks server");
        return;
    }
    try {
        if (!portResolved_) {
            portNo_ = SocketResolvePort(socksPort_, protoStr_);
            sin_.sin_port = htons(portNo_);
            portResolved_ = true;
        }
        if (!addrResolved_) {
            addrNet_ = SocketResolveHost(socksServer_);
            sin_.sin_addr.s_addr = addrNet_;
            addrResolved_ = true;
        }
        destPortNo_ = SocketResolvePort(portStr_, protoStr_);
    } catch (const ESocketException& e) {
        ReportError("connect: " + e.Message);
        return;
    }
    socksState_ = 1;
    rcvBuf_.clear();
    TCustomAsyncSocket::Connect();
}

void TCustomSocksSocket::Listen() {
    if (!socksServer_.empty()) {
        ReportError("listening is not supported thru socks server");
        return;
    }
    TCustomAsyncSocket::Listen();
}

void TCustomSocksSocket::FireSocksConnected(uint16_t error) {
    if (OnSocksConnected) OnSocksConnected(this, error);
}

void TCustomSocksSocket::FireSocksError(int error, const std::string& msg) {
    if (OnSocksError) OnSocksError(this, error, msg);
}

void TCustomSocksSocket::SocksAuthState(int state) {
    if (OnSocksAuthState) OnSocksAuthState(this, state);
}

void TCustomSocksSocket::SocksError(int code, const std::string& msg) {
    std::weak_ptr<bool> alive = alive_;
    socksState_ = 0;
    FireSocksError(code, msg);
    if (alive.expired()) return;
    TCustomAsyncSocket::FireSessionConnected(static_cast<uint16_t>(code));
    if (alive.expired()) return;
    CloseSocketAndNotify(true, static_cast<uint16_t>(code));
}

void TCustomSocksSocket::FireSessionConnected(uint16_t error) {
    if (socksState_ != 1) {
        TCustomAsyncSocket::FireSessionConnected(error);
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    FireSocksConnected(error);
    if (alive.expired()) return;
    if (error != 0) {
        socksState_ = 0;
        TCustomAsyncSocket::FireSessionConnected(error);
        return;
    }
    if (socksLevel_[0] == '4') {
        SocksDoConnect();
        return;
    }
    authRequested_ = SocksAuthentication == TSocksAuthentication::socksAuthenticateUsercode;
    uint8_t offer[3] = {5, 1, static_cast<uint8_t>(authRequested_ ? 2 : 0)};
    rcvBuf_.clear();
    Send(offer, sizeof offer);
}

void TCustomSocksSocket::SocksDoConnect() {
    socksState_ = 3;
    rcvBuf_.clear();
    std::vector<uint8_t> req;
    if (socksLevel_[0] == '4') {
        if (SocksUsercode.size() > kMaxSocksField || (socksLevel_ == "4A" && addrStr_.size() > kMaxSocksField)) {
            SocksError(20014, "user code or host name longer than 255 bytes");
            return;
        }
        uint32_t dest = htonl(1);  // 0.0.0.1: the proxy resolves the name (4A)
        if (socksLevel_ == "4") {
            try {
                dest = SocketResolveHost(addrStr_);
            } catch (const ESocketException& e) {
                // Like every other failed handshake: the application hears that the
                // connection failed before the socket closes.
                SocksError(20017, "ESocketException " + e.Message);
                return;
            }
        }
        req = {4, 1, static_cast<uint8_t>(destPortNo_ >> 8), static_cast<uint8_t>(destPortNo_ & 0xFF)};
        const uint8_t* d = reinterpret_cast<const uint8_t*>(&dest);
        req.insert(req.end(), d, d + 4);
        req.insert(req.end(), SocksUsercode.begin(), SocksUsercode.end());
        req.push_back(0);
        if (socksLevel_ == "4A") {
            req.insert(req.end(), addrStr_.begin(), addrStr_.end());
            req.push_back(0);
        }
    } else {
        if (addrStr_.size() > kMaxSocksField) {
            SocksError(20014, "host name longer than 255 bytes");
            return;
        }
        req = {5, 1, 0, 3, static_cast<uint8_t>(addrStr_.size())};
        req.insert(req.end(), addrStr_.begin(), addrStr_.end());
        req.push_back(static_cast<uint8_t>(destPortNo_ >> 8));
        req.push_back(static_cast<uint8_t>(destPortNo_ & 0xFF));
    }
    try {
        Send(req.data(), static_cast<int>(req.size()));
    } catch (const ESocketException&) {
    }
}

void TCustomSocksSocket::SocksDoAuthenticate() {
    socksState_ = 2;
    rcvBuf_.clear();
    std::weak_ptr<bool> alive = alive_;
    SocksAuthState(0);
    if (alive.expired()) return;
    if (SocksUsercode.size() > kMaxSocksField || SocksPassword.size() > kMaxSocksField) {
        SocksAuthState(2);
        if (alive.expired()) return;
        SocksError(20014, "user code or password longer than 255 bytes");
        return;
    }
    std::vector<uint8_t> req = {1, static_cast<uint8_t>(SocksUsercode.size())};
    req.insert(req.end(), SocksUsercode.begin(), SocksUsercode.end());
    req.push_back(static_cast<uint8_t>(SocksPassword.size()));
    req.insert(req.end(), SocksPassword.begin(), SocksPassword.end());
    try {
        Send(req.data(), static_cast<int>(req.size()));
    } catch (const ESocketException&) {
    }
}

bool TCustomSocksSocket::ReadReply(size_t total) {
    while (rcvBuf_.size() < total) {
        uint8_t buf[512];
        size_t want = std::min(sizeof buf, total - rcvBuf_.size());
        int n = TCustomAsyncSocket::RecvRaw(buf, static_cast<int>(want), 0);
        if (n <= 0) return false;
        readCount_ += n;
        rcvBuf_.insert(rcvBuf_.end(), buf, buf + n);
    }
    return true;
}

void TCustomSocksSocket::ReadArrived() {
    if (rcvBuf_.size() >= kSocksReplyBuffer) return;
    uint8_t buf[kSocksReplyBuffer];
    const int n = TCustomAsyncSocket::RecvRaw(buf, static_cast<int>(kSocksReplyBuffer - rcvBuf_.size()), 0);
    if (n <= 0) return;
    readCount_ += n;
    rcvBuf_.insert(rcvBuf_.end(), buf, buf + n);
}

bool TCustomSocksSocket::FireDataAvailable(uint16_t error) {
    if (socksState_ == 0) return TCustomAsyncSocket::FireDataAvailable(error);
    std::weak_ptr<bool> alive = alive_;
    if (error != 0) {
        SocksError(error, "data receive error");
        return true;
    }
    if (socksState_ == 1) {
        if (!ReadReply(2)) return true;
        uint8_t version = rcvBuf_[0], method = rcvBuf_[1];
        rcvBuf_.clear();
        if (socksLevel_[0] == '4') {
            SocksError(20001, "TAsyncSocket logic error");
        } else if (version != 5) {
            SocksError(20002, "socks version error");
        } else if (method == 0) {
            if (authRequested_) {
                SocksAuthState(3);
                if (alive.expired()) return true;
            }
            SocksDoConnect();
        } else if (method == 2) {
            SocksDoAuthenticate();
        } else {
            SocksError(20003, "authentification method not acceptable");
        }
        return true;
    }
    if (socksState_ == 2) {
        ReadArrived();
        if (rcvBuf_.empty()) return true;
        if (rcvBuf_[0] != 1) {
            SocksAuthState(2);
            if (!alive.expired()) SocksError(20002, "socks version error");
            return true;
        }
        // The answer is two bytes: anything more is no answer of a proxy that follows the
        // protocol, and the handshake ends before the connect request is sent.
        if (rcvBuf_.size() > 2) {
            SocksAuthState(2);
            if (!alive.expired()) SocksError(20001, "too much data availaible");
            return true;
        }
        if (rcvBuf_.size() < 2) return true;
        if (rcvBuf_[1] != 0) {
            SocksAuthState(2);
            if (!alive.expired()) SocksError(20015, "socks authentication failed");
            return true;
        }
        rcvBuf_.clear();
        SocksAuthState(1);
        if (alive.expired()) return true;
        SocksDoConnect();
        return true;
    }
    if (socksState_ == 3 && socksLevel_[0] == '4') {
        if (!ReadReply(8)) return true;
        uint8_t version = rcvBuf_[0], code = rcvBuf_[1];
        rcvBuf_.clear();
        if (version != 0) {
            SocksError(20002, "socks version error");
        } else if (code == 90) {
            socksState_ = 0;
            TCustomAsyncSocket::FireSessionConnected(0);
            if (alive.expired() || hSocket_ == INVALID_SOCKET) return true;
            FireDataAvailable(0);
        } else if (code == 91) {
            SocksError(20016, "request rejected or failed");
        } else if (code == 92) {
            SocksError(20008, "connection refused");
        } else if (code == 93) {
            SocksError(20015, "authentification failed");
        } else {
            SocksError(20012, "unassigned error #" + fw::IntToStr(code));
        }
        return true;
    }
    if (socksState_ == 3) {
        if (!ReadReply(1)) return true;
        if (rcvBuf_[0] != 5) {
            SocksError(20002, "socks version error");
            return true;
        }
        if (!ReadReply(2)) return true;
        if (rcvBuf_[1] != 0) {
            int code = rcvBuf_[1];
            SocksError(code >= 1 && code <= 8 ? 20003 + code : 20012, SocksReplyText(code));
            return true;
        }
        if (!ReadReply(5)) return true;
        uint8_t type = rcvBuf_[3];
        size_t total = type == 1 ? 10 : type == 3 ? 7 + static_cast<size_t>(rcvBuf_[4]) : type == 4 ? 22 : 5;
        if (!ReadReply(total)) return true;
        if (type == 1) {
            boundAddr_ = fw::IntToStr(rcvBuf_[4]) + "." + fw::IntToStr(rcvBuf_[5]) + "." + fw::IntToStr(rcvBuf_[6]) +
                         "." + fw::IntToStr(rcvBuf_[7]);
        } else if (type == 3) {
            boundAddr_.assign(reinterpret_cast<const char*>(rcvBuf_.data()) + 5, rcvBuf_[4]);
        } else if (type == 4) {
            char text[INET6_ADDRSTRLEN] = {};
            inet_ntop(AF_INET6, rcvBuf_.data() + 4, text, sizeof text);
            boundAddr_ = text;
        } else {
            SocksError(20011, "address type not supported");
            return true;
        }
        boundPort_ = fw::IntToStr((rcvBuf_[total - 2] << 8) | rcvBuf_[total - 1]);
        rcvBuf_.clear();
        socksState_ = 0;
        TCustomAsyncSocket::FireSessionConnected(0);
        if (alive.expired() || hSocket_ == INVALID_SOCKET) return true;
        FireDataAvailable(0);
        return true;
    }
    SocksError(20013, "internal error");
    return true;
}

void TCustomSocksSocket::FireSessionClosed(uint16_t error) {
    if (socksState_ == 2) {
        std::weak_ptr<bool> alive = alive_;
        SocksAuthState(2);
        if (alive.expired()) return;
    }
    TCustomAsyncSocket::FireSessionClosed(error);
}

}  // namespace net
