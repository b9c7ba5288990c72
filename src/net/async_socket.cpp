// The socket component's own layer: properties, connect, listen, accept, the send buffer,
// receiving, look-ups, errors, and the turning of descriptor readiness into network events.
#include "net/async_socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <thread>

#include "framework/core/clock.h"
#include "framework/core/pascal.h"
#include "framework/widgets/application.h"
#include "framework/widgets/socket_notifier.h"

namespace net {

namespace {

constexpr int kDefaultBlockSize = 1514;

std::string Dotted(uint32_t addrNet) {
    in_addr a{};
    a.s_addr = addrNet;
    char buf[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &a, buf, sizeof buf);
    return buf;
}

}  // namespace

// ---- TBuffer ----

TBuffer::TBuffer(int size) : block_(static_cast<size_t>(size <= 0 ? kDefaultBlockSize : size)) {}

int TBuffer::Write(const uint8_t* data, int len) {
    int room = BufSize() - wrCount_;
    if (room <= 0 || len <= 0) return 0;
    int n = std::min(room, len);
    std::memcpy(block_.data() + wrCount_, data, static_cast<size_t>(n));
    wrCount_ += n;
    return n;
}

const uint8_t* TBuffer::Peek(int& len) const {
    len = wrCount_ - rdCount_;
    return len > 0 ? block_.data() + rdCount_ : nullptr;
}

void TBuffer::Remove(int n) {
    rdCount_ += std::min(n, wrCount_ - rdCount_);
    if (rdCount_ >= wrCount_) rdCount_ = wrCount_ = 0;
}

void TBuffer::SetBufSize(int size) {
    if (size <= 0) size = kDefaultBlockSize;
    std::vector<uint8_t> fresh(static_cast<size_t>(size));
    if (wrCount_ > 0) {
        int keep = std::min(wrCount_, size);
        std::memcpy(fresh.data(), block_.data(), static_cast<size_t>(keep));
        wrCount_ = keep;
        rdCount_ = std::min(rdCount_, wrCount_);
    }
    block_.swap(fresh);
}

// ---- look-ups ----

// A host look-up running on a helper thread; the thread signals the event descriptor when it
// is done. Shared by the thread and the socket, so a cancelled look-up ends harmlessly.
struct TCustomAsyncSocket::LookupJob {
    int eventFd = -1;
    bool byName = true;
    std::string query;
    int error = 0;
    std::vector<std::string> results;
    ~LookupJob() {
        if (eventFd >= 0) ::close(eventFd);
    }
};

void TCustomAsyncSocket::StartLookup(bool byName, const std::string& what) {
    auto job = std::make_shared<LookupJob>();
    job->byName = byName;
    job->query = what;
    job->eventFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (job->eventFd < 0) {
        lastError_ = WsaErrorFromErrno(errno);
        ReportError(what + ": can't start DNS lookup, error #" + fw::IntToStr(lastError_));
        return;
    }
    lookup_ = job;
    static uintptr_t nextHandle = 0;
    lookupHandle_ = ++nextHandle;
    lookupNotifier_ = std::make_unique<fw::TSocketNotifier>(job->eventFd, fw::TSocketNotifier::TKind::snRead,
                                                            [this, alive = std::weak_ptr<bool>(alive_), job] {
                                                                if (alive.expired() || lookup_ != job) return;
                                                                LookupFinished();
                                                            });
    std::thread([job] {
        if (job->byName) {
            addrinfo hints{};
            hints.ai_family = AF_INET;
            hints.ai_socktype = SOCK_STREAM;
            addrinfo* found = nullptr;
            int rc = getaddrinfo(job->query.c_str(), nullptr, &hints, &found);
            if (rc != 0 || !found) {
                job->error = rc == EAI_AGAIN ? 11002 : rc == EAI_NONAME || rc == EAI_NODATA ? WSAHOST_NOT_FOUND : 11003;
            } else {
                for (addrinfo* a = found; a; a = a->ai_next) {
                    std::string d = Dotted(reinterpret_cast<sockaddr_in*>(a->ai_addr)->sin_addr.s_addr);
                    if (std::find(job->results.begin(), job->results.end(), d) == job->results.end())
                        job->results.push_back(d);
                }
                freeaddrinfo(found);
            }
        } else {
            sockaddr_in sa{};
            sa.sin_family = AF_INET;
            inet_pton(AF_INET, job->query.c_str(), &sa.sin_addr);
            char host[NI_MAXHOST] = {};
            int rc = getnameinfo(reinterpret_cast<sockaddr*>(&sa), sizeof sa, host, sizeof host, nullptr, 0, NI_NAMEREQD);
            if (rc != 0) job->error = WSAHOST_NOT_FOUND;
            else job->results.push_back(host);
        }
        uint64_t one = 1;
        ssize_t ignored = ::write(job->eventFd, &one, sizeof one);
        (void)ignored;
    }).detach();
}

void TCustomAsyncSocket::LookupFinished() {
    auto job = lookup_;
    if (!job) return;
    uint64_t v = 0;
    ssize_t ignored = ::read(job->eventFd, &v, sizeof v);
    (void)ignored;
    fw::TMessage msg;
    msg.WParam = lookupHandle_;
    msg.LParam = static_cast<fw::LPARAM>(static_cast<uint32_t>(job->error) << 16);
    if (job->byName) HandleHostLookupDone(msg.WParam, msg.LParam);
    else HandleAddressLookupDone(msg.WParam, msg.LParam);
}

void TCustomAsyncSocket::HandleHostLookupDone(fw::WPARAM wParam, fw::LPARAM lParam) {
    if (!lookup_ || wParam != lookupHandle_) return;
    auto job = lookup_;
    lookup_.reset();
    lookupNotifier_.reset();
    lookupHandle_ = 0;
    int error = (static_cast<uint32_t>(lParam) >> 16) & 0xFFFF;
    if (error == 0) {
        for (const std::string& r : job->results) dnsResultList_.Add(r);
        if (!job->results.empty()) dnsResult_ = job->results.front();
    }
    FireDnsLookupDone(static_cast<uint16_t>(error));
}

void TCustomAsyncSocket::HandleAddressLookupDone(fw::WPARAM wParam, fw::LPARAM lParam) {
    if (!lookup_ || wParam != lookupHandle_) return;
    auto job = lookup_;
    lookup_.reset();
    lookupNotifier_.reset();
    lookupHandle_ = 0;
    int error = (static_cast<uint32_t>(lParam) >> 16) & 0xFFFF;
    if (error == 0 && !job->results.empty()) {
        dnsResult_ = job->results.front();
        dnsResultList_.Add(dnsResult_);
    }
    FireDnsLookupDone(static_cast<uint16_t>(error));
}

bool TCustomAsyncSocket::BeginLookup(const std::string& name) {
    if (name.empty()) {
        ReportError("DNS lookup: invalid host name.");
        FireDnsLookupDone(WSAEINVAL);
        return false;
    }
    CancelLookup();
    dnsResult_.clear();
    dnsResultList_.Clear();
    return true;
}

void TCustomAsyncSocket::LookupHost(const std::string& hostName) {
    if (!BeginLookup(hostName)) return;
    in_addr a{};
    if (inet_pton(AF_INET, hostName.c_str(), &a) == 1) {
        // Answered at once; the list stays for the addresses a name's look-up finds.
        dnsResult_ = Dotted(a.s_addr);
        FireDnsLookupDone(0);
        return;
    }
    StartLookup(true, hostName);
}

void TCustomAsyncSocket::LookupAddress(const std::string& hostAddr) {
    if (!BeginLookup(hostAddr)) return;
    StartLookup(false, hostAddr);
}

void TCustomAsyncSocket::CancelLookup() {
    if (!lookup_) return;
    lookup_.reset();
    lookupNotifier_.reset();
    lookupHandle_ = 0;
    if (!Closing()) FireDnsLookupDone(WSAEINTR);
}

// ---- construction ----

TCustomAsyncSocket::TCustomAsyncSocket(fw::TComponent* AOwner) : fw::TComponent(AOwner) {
    fw::EnsureApplication();
    window_ = fw::AllocateHWnd([this, alive = std::weak_ptr<bool>(alive_)](fw::TMessage& m) {
        if (alive.expired()) return;
        try {
            WndProc(m);
        } catch (const std::exception& e) {
            HandleHandlerException(e);
        }
    });
    ResetToDefaults();
}

TCustomAsyncSocket::~TCustomAsyncSocket() {
    destroying_ = true;
    try {
        CancelLookup();
    } catch (...) {
    }
    if (state_ != TSocketState::wsClosed) {
        try {
            CloseSocketAndNotify(true, 0);
        } catch (...) {
        }
    }
    DropNotifiers();
    if (hSocket_ != INVALID_SOCKET) ::close(hSocket_);
    alive_.reset();
    fw::DeallocateHWnd(window_);
}

void TCustomAsyncSocket::ResetToDefaults() {
    std::memset(&sin_, 0, sizeof sin_);
    sin_.sin_family = AF_INET;
    addrAssigned_ = portAssigned_ = false;
    protoStr_ = "tcp";
    proto_ = IPPROTO_TCP;
    datagram_ = false;
    protoAssigned_ = true;
    addrResolved_ = portResolved_ = protoResolved_ = localPortResolved_ = false;
    localPortStr_ = "0";
    lingerOnOff_ = TSocketLingerOnOff::wsLingerOn;
    lingerTimeout_ = 0;
    hSocket_ = INVALID_SOCKET;
    state_ = TSocketState::wsClosed;
    allSent_ = true;
    paused_ = false;
    readCount_ = 0;
    closeInvoked_ = false;
    flushTimeout_ = 60;
}

// ---- properties ----

bool TCustomAsyncSocket::ChangeAllowed(const std::string& property) {
    if (state_ == TSocketState::wsClosed) return true;
    ReportError("Cannot change " + property + " if not closed");
    return false;
}

void TCustomAsyncSocket::SetAddr(const std::string& v) {
    if (!ChangeAllowed("Addr")) return;
    addrStr_ = fw::Trim(v);
    addrAssigned_ = true;
    addrResolved_ = false;
}

void TCustomAsyncSocket::SetPort(const std::string& v) {
    if (!ChangeAllowed("Port")) return;
    portStr_ = fw::Trim(v);
    portAssigned_ = true;
    portResolved_ = false;
}

void TCustomAsyncSocket::SetProto(const std::string& v) {
    if (!ChangeAllowed("Proto")) return;
    protoStr_ = fw::Trim(v);
    protoAssigned_ = true;
    protoResolved_ = false;
}

void TCustomAsyncSocket::SetLocalPort(const std::string& v) {
    if (!ChangeAllowed("LocalPort")) return;
    localPortStr_ = v;
    localPortResolved_ = false;
}

TSocketSendFlags TCustomAsyncSocket::SendFlags() const {
    if (sendFlags_ == 0) return TSocketSendFlags::wsSendNormal;
    if (sendFlags_ == MSG_OOB) return TSocketSendFlags::wsSendUrgent;
    throw ESocketException("Invalid internal SendFlags");
}

void TCustomAsyncSocket::SetSendFlags(TSocketSendFlags v) {
    switch (v) {
    case TSocketSendFlags::wsSendNormal: sendFlags_ = 0; break;
    case TSocketSendFlags::wsSendUrgent: sendFlags_ = MSG_OOB; break;
    default: ReportError("Invalid SendFlags");
    }
}

int32_t TCustomAsyncSocket::GetRcvdCount() {
    // Without a handle nothing can be waiting: 0, and no error to report.
    if (hSocket_ == INVALID_SOCKET) return 0;
    int n = 0;
    if (::ioctl(hSocket_, FIONREAD, &n) < 0) {
        lastError_ = WsaErrorFromErrno(errno);
        SocketError("ioctlSocket");
        return -1;
    }
    return n;
}

bool TCustomAsyncSocket::PeerName(sockaddr_in& sa, const std::string& function) {
    if (state_ != TSocketState::wsConnected) return false;
    socklen_t len = sizeof sa;
    if (::getpeername(hSocket_, reinterpret_cast<sockaddr*>(&sa), &len) == 0) return true;
    lastError_ = WsaErrorFromErrno(errno);
    SocketError(function);
    return false;
}

std::string TCustomAsyncSocket::PeerAddr() {
    sockaddr_in sa{};
    return PeerName(sa, "GetPeerName") ? Dotted(sa.sin_addr.s_addr) : "error";
}

std::string TCustomAsyncSocket::PeerPort() {
    sockaddr_in sa{};
    return PeerName(sa, "GetPeerPort") ? fw::IntToStr(ntohs(sa.sin_port)) : "error";
}

int TCustomAsyncSocket::GetPeerSockAddr(sockaddr_in& addr) {
    if (state_ != TSocketState::wsConnected) return -1;
    socklen_t len = sizeof addr;
    int r = ::getpeername(hSocket_, reinterpret_cast<sockaddr*>(&addr), &len);
    if (r < 0) lastError_ = WsaErrorFromErrno(errno);
    return r;
}

int TCustomAsyncSocket::GetLocalSockAddr(sockaddr_in& addr) {
    socklen_t len = sizeof addr;
    int r = ::getsockname(hSocket_, reinterpret_cast<sockaddr*>(&addr), &len);
    if (r < 0) lastError_ = WsaErrorFromErrno(errno);
    return r;
}

std::string TCustomAsyncSocket::GetBoundPort() {
    if (state_ != TSocketState::wsBound && state_ != TSocketState::wsConnected && state_ != TSocketState::wsListening)
        return "error";
    sockaddr_in sa{};
    if (GetLocalSockAddr(sa) < 0) return "error";
    return fw::IntToStr(ntohs(sa.sin_port));
}

// ---- errors ----

void TCustomAsyncSocket::SocketError(const std::string& function) {
    int code = lastError_;
    std::string text = "Error " + fw::IntToStr(code) + " in function " + function + "\r\n" + WinsockErrorText(code);
    if (code == WSAECONNRESET || code == WSAENOTCONN) {
        DropNotifiers();
        if (hSocket_ != INVALID_SOCKET) ::close(hSocket_);
        hSocket_ = INVALID_SOCKET;
        ChangeState(TSocketState::wsClosed);
    }
    lastError_ = code;
    ReportError(text);
}

void TCustomAsyncSocket::ReportError(const std::string& text) {
    if (OnError) FireError();
    else throw ESocketException(text);
}

void TCustomAsyncSocket::HandleHandlerException(const std::exception& E) {
    bool canClose = true;
    if (OnBgException) {
        try {
            OnBgException(this, E, canClose);
        } catch (...) {
        }
    }
    if (canClose) {
        try {
            Abort();
        } catch (...) {
        }
    }
}

// ---- events ----

bool TCustomAsyncSocket::FireDataAvailable(uint16_t error) {
    if (!OnDataAvailable) return false;
    OnDataAvailable(this, error);
    return true;
}
void TCustomAsyncSocket::FireSessionAvailable(uint16_t error) {
    if (OnSessionAvailable) OnSessionAvailable(this, error);
}
void TCustomAsyncSocket::FireSessionConnected(uint16_t error) {
    if (OnSessionConnected) OnSessionConnected(this, error);
}
void TCustomAsyncSocket::FireSessionClosed(uint16_t error) {
    if (OnSessionClosed) OnSessionClosed(this, error);
}
void TCustomAsyncSocket::FireDataSent(uint16_t error) {
    if (OnDataSent) OnDataSent(this, error);
}
void TCustomAsyncSocket::FireChangeState(TSocketState oldState, TSocketState newState) {
    if (OnChangeState) OnChangeState(this, oldState, newState);
}
void TCustomAsyncSocket::FireDnsLookupDone(uint16_t error) {
    if (OnDnsLookupDone) OnDnsLookupDone(this, error);
}
void TCustomAsyncSocket::FireError() {
    if (OnError) OnError(this);
}

void TCustomAsyncSocket::ChangeState(TSocketState newState) {
    TSocketState old = state_;
    state_ = newState;
    FireChangeState(old, newState);
}

// ---- the message window and readiness ----

void TCustomAsyncSocket::WndProc(fw::TMessage& msg) {
    if (msg.Msg == WM_ASYNCSELECT) HandleSocketMessage(msg.WParam, msg.LParam);
    else if (msg.Msg == WM_ASYNCGETHOSTBYNAME) HandleHostLookupDone(msg.WParam, msg.LParam);
    else if (msg.Msg == WM_ASYNCGETHOSTBYADDR) HandleAddressLookupDone(msg.WParam, msg.LParam);
}

void TCustomAsyncSocket::CreateNotifiers() {
    DropNotifiers();
    std::weak_ptr<bool> alive = alive_;
    auto guard = [this, alive](void (TCustomAsyncSocket::*fn)()) {
        return [this, alive, fn] {
            if (alive.expired()) return;
            try {
                (this->*fn)();
            } catch (const std::exception& e) {
                if (!alive.expired()) HandleHandlerException(e);
            }
        };
    };
    readNotifier_ = std::make_unique<fw::TSocketNotifier>(hSocket_, fw::TSocketNotifier::TKind::snRead,
                                                          guard(&TCustomAsyncSocket::DescriptorReadable));
    writeNotifier_ = std::make_unique<fw::TSocketNotifier>(hSocket_, fw::TSocketNotifier::TKind::snWrite,
                                                           guard(&TCustomAsyncSocket::DescriptorWritable));
    readNotifier_->SetEnabled(false);
    writeNotifier_->SetEnabled(false);
}

void TCustomAsyncSocket::DropNotifiers() {
    readNotifier_.reset();
    writeNotifier_.reset();
}

void TCustomAsyncSocket::AsyncSelect(int mask) {
    selectMask_ = mask;
    if (!readNotifier_) return;
    bool connecting = state_ == TSocketState::wsConnecting;
    readNotifier_->SetEnabled(!paused_ && !connecting && (mask & (FD_READ | FD_ACCEPT | FD_CLOSE)) != 0);
    UpdateWriteNotifier();
}

void TCustomAsyncSocket::UpdateWriteNotifier() {
    if (!writeNotifier_) return;
    bool connecting = state_ == TSocketState::wsConnecting;
    bool want = connecting ? (selectMask_ & FD_CONNECT) != 0 : (selectMask_ & FD_WRITE) != 0 && !allSent_;
    writeNotifier_->SetEnabled(!paused_ && want);
}

void TCustomAsyncSocket::DescriptorWritable() {
    if (hSocket_ == INVALID_SOCKET) return;
    if (state_ == TSocketState::wsConnecting) {
        int err = 0;
        socklen_t len = sizeof err;
        ::getsockopt(hSocket_, SOL_SOCKET, SO_ERROR, &err, &len);
        fw::WPARAM h = static_cast<fw::WPARAM>(hSocket_);
        HandleSocketMessage(h, static_cast<fw::LPARAM>(FD_CONNECT | (WsaErrorFromErrno(err) << 16)));
        return;
    }
    HandleSocketMessage(static_cast<fw::WPARAM>(hSocket_), FD_WRITE);
    UpdateWriteNotifier();
}

void TCustomAsyncSocket::DescriptorReadable() {
    if (hSocket_ == INVALID_SOCKET) return;
    fw::WPARAM h = static_cast<fw::WPARAM>(hSocket_);
    if (state_ == TSocketState::wsListening) {
        HandleSocketMessage(h, FD_ACCEPT);
        return;
    }
    if (datagram_) {
        HandleSocketMessage(h, FD_READ);
        return;
    }
    uint8_t probe;
    ssize_t n = ::recv(hSocket_, &probe, 1, MSG_PEEK | MSG_DONTWAIT);
    if (n > 0) {
        HandleSocketMessage(h, FD_READ);
    } else if (n == 0) {
        HandleSocketMessage(h, FD_CLOSE);
    } else if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
        HandleSocketMessage(h, static_cast<fw::LPARAM>(FD_CLOSE | (WsaErrorFromErrno(errno) << 16)));
    }
}

void TCustomAsyncSocket::HandleSocketMessage(fw::WPARAM wParam, fw::LPARAM lParam) {
    if (hSocket_ == INVALID_SOCKET || wParam != static_cast<fw::WPARAM>(hSocket_) || paused_) return;
    int events = static_cast<int>(static_cast<uint32_t>(lParam) & 0xFFFF);
    uint16_t error = static_cast<uint16_t>((static_cast<uint32_t>(lParam) >> 16) & 0xFFFF);
    std::weak_ptr<bool> alive = alive_;
    auto gone = [&] { return alive.expired() || hSocket_ == INVALID_SOCKET || wParam != static_cast<fw::WPARAM>(hSocket_); };
    if (events & FD_CONNECT) {
        ChangeState(TSocketState::wsConnected);
        AsyncSelect(selectMask_);
        FireSessionConnected(error);
        if (alive.expired()) return;
        if (error != 0 && state_ != TSocketState::wsClosed) CloseSocketAndNotify(false, 0);
        if (gone()) return;
    }
    if (events & FD_READ) {
        ReadPendingData(error);
        if (gone()) return;
    }
    if (events & FD_WRITE) {
        TryToSend();
        if (gone()) return;
        if (allSent_) FireDataSent(error);
        if (gone()) return;
    }
    if (events & FD_ACCEPT) {
        FireSessionAvailable(error);
        if (gone()) return;
    }
    if (events & FD_CLOSE) {
        if (state_ == TSocketState::wsConnecting) return;
        ReadPendingData(0);
        if (gone()) return;
        if (OnSessionClosed && !closeInvoked_) {
            closeInvoked_ = true;
            FireSessionClosed(error);
            if (alive.expired()) return;
        }
        if (state_ != TSocketState::wsClosed) CloseSocketAndNotify(false, error);
    }
}

void TCustomAsyncSocket::ReadPendingData(uint16_t error) {
    std::weak_ptr<bool> alive = alive_;
    for (;;) {
        lastError_ = 0;
        int32_t readBefore = readCount_;
        bool handled = FireDataAvailable(error);
        if (alive.expired() || hSocket_ == INVALID_SOCKET) return;
        if (!handled) {
            uint8_t junk[1024];
            int n = Receive(junk, sizeof junk);
            if (n < 0 && lastError_ == WSAEWOULDBLOCK) {
                lastError_ = 0;
                return;
            }
            if (n <= 0) return;
        }
        if (lastError_ != 0) return;
        // A handler that read nothing is called again by the loop's next readiness report
        // rather than here, so that it cannot hold the loop.
        if (handled && readCount_ == readBefore) return;
        int waiting = 0;
        if (::ioctl(hSocket_, FIONREAD, &waiting) < 0) {
            lastError_ = WsaErrorFromErrno(errno);
            return;
        }
        if (waiting <= 0) return;
    }
}

// ---- sending ----

void TCustomAsyncSocket::DeleteBufferedData() {
    bufList_.clear();
    allSent_ = true;
}

void TCustomAsyncSocket::AppendToSendBuffer(const uint8_t* data, int len) {
    if (len < 1) return;
    if (bufList_.empty()) bufList_.push_back(std::make_unique<TBuffer>(bufSize_));
    int done = bufList_.back()->Write(data, len);
    while (done < len) {
        bufList_.push_back(std::make_unique<TBuffer>(bufSize_));
        done += bufList_.back()->Write(data + done, len - done);
    }
    allSent_ = false;
}

int TCustomAsyncSocket::SendRaw(const void* data, int len) {
    ssize_t r;
    if (datagram_) {
        r = ::sendto(hSocket_, data, static_cast<size_t>(len), sendFlags_ | MSG_NOSIGNAL,
                     reinterpret_cast<const sockaddr*>(&sin_), sizeof sin_);
    } else {
        r = ::send(hSocket_, data, static_cast<size_t>(len), sendFlags_ | MSG_NOSIGNAL);
    }
    if (r < 0) lastError_ = WsaErrorFromErrno(errno);
    return static_cast<int>(r);
}

void TCustomAsyncSocket::TryToSend() {
    if (hSocket_ == INVALID_SOCKET || bufList_.empty()) return;
    while (!bufList_.empty()) {
        TBuffer& b = *bufList_.front();
        int len = 0;
        const uint8_t* p = b.Peek(len);
        if (len > 0) {
            int sent = SendRaw(p, len);
            if (sent < 0) {
                int err = lastError_;
                if (err == WSAECONNRESET || err == WSAENOTSOCK || err == WSAENOTCONN || err == WSAEINVAL ||
                    err == WSAECONNABORTED) {
                    closeInvoked_ = true;
                    DeleteBufferedData();
                    CloseSocketAndNotify(false, static_cast<uint16_t>(err));
                    FireSessionClosed(static_cast<uint16_t>(err));
                } else if (err != WSAEWOULDBLOCK) {
                    SocketError("TryToSend failed");
                }
                break;
            }
            if (sent == 0) break;
            b.Remove(sent);
            if (sent < len) break;
            continue;
        }
        if (bufList_.size() > 1) {
            bufList_.erase(bufList_.begin());
            continue;
        }
        allSent_ = true;
        break;
    }
    UpdateWriteNotifier();
}

int TCustomAsyncSocket::Send(const void* data, int len) {
    if (state_ != TSocketState::wsConnected) {
        lastError_ = WSAENOTCONN;
        SocketError("Send");
        return -1;
    }
    if (len <= 0) return 0;
    AppendToSendBuffer(static_cast<const uint8_t*>(data), len);
    TryToSend();
    if (allSent_ && hSocket_ != INVALID_SOCKET) {
        fw::PostMessage(window_, WM_ASYNCSELECT, static_cast<fw::WPARAM>(hSocket_), FD_WRITE);
    }
    return len;
}

int TCustomAsyncSocket::SendText(const std::string& s) { return Send(s.data(), static_cast<int>(s.size())); }

int TCustomAsyncSocket::SendTo(const sockaddr_in& dest, const void* data, int len, int flags) {
    ssize_t r = ::sendto(hSocket_, data, static_cast<size_t>(len), flags | MSG_NOSIGNAL,
                         reinterpret_cast<const sockaddr*>(&dest), sizeof dest);
    if (r < 0) lastError_ = WsaErrorFromErrno(errno);
    return static_cast<int>(r);
}

// ---- receiving ----

int TCustomAsyncSocket::RecvRaw(void* buffer, int len, int flags) {
    if (hSocket_ == INVALID_SOCKET) {
        lastError_ = WSAENOTCONN;
        return -1;
    }
    ssize_t r = ::recv(hSocket_, buffer, static_cast<size_t>(len), flags | MSG_DONTWAIT);
    if (r < 0) lastError_ = WsaErrorFromErrno(errno);
    return static_cast<int>(r);
}

int TCustomAsyncSocket::RecvFromRaw(void* buffer, int len, int flags, sockaddr_in& from, int& fromLen) {
    socklen_t l = static_cast<socklen_t>(fromLen);
    ssize_t r = ::recvfrom(hSocket_, buffer, static_cast<size_t>(len), flags | MSG_DONTWAIT,
                           reinterpret_cast<sockaddr*>(&from), &l);
    fromLen = static_cast<int>(l);
    if (r < 0) lastError_ = WsaErrorFromErrno(errno);
    return static_cast<int>(r);
}

int TCustomAsyncSocket::Receive(void* buffer, int len) {
    int n = RecvRaw(buffer, len, 0);
    if (n >= 0) readCount_ += n;
    return n;
}

std::string TCustomAsyncSocket::ReceiveText() {
    int n = GetRcvdCount();
    if (n <= 0) return {};
    std::string s(static_cast<size_t>(n), '\0');
    int got = Receive(s.data(), n);
    if (got <= 0) return {};
    s.resize(static_cast<size_t>(got));
    return s;
}

int TCustomAsyncSocket::ReceiveFrom(void* buffer, int len, sockaddr_in& from, int& fromLen) {
    int n = RecvFromRaw(buffer, len, 0, from, fromLen);
    if (n >= 0) readCount_ += n;
    return n;
}

// ---- connect, listen, accept ----

void TCustomAsyncSocket::ApplyLingerOption() {
    if (lingerOnOff_ == TSocketLingerOnOff::wsLingerNoSet) return;
    if (hSocket_ == INVALID_SOCKET) {
        ReportError("Cannot set linger option at this time");
        return;
    }
    // Lingering on with no time would end every close with a reset and could lose the last
    // bytes sent; the system's own graceful close is used instead.
    if (lingerOnOff_ == TSocketLingerOnOff::wsLingerOn && lingerTimeout_ == 0) return;
    linger l{};
    l.l_onoff = lingerOnOff_ == TSocketLingerOnOff::wsLingerOn ? 1 : 0;
    l.l_linger = std::clamp(lingerTimeout_, 0, 65535);
    if (::setsockopt(hSocket_, SOL_SOCKET, SO_LINGER, &l, sizeof l) < 0) {
        lastError_ = WsaErrorFromErrno(errno);
        SocketError("setsockopt(SO_LINGER)");
    }
}

void TCustomAsyncSocket::BindLocalPort() {
    if (!localPortResolved_) {
        localPortNo_ = SocketResolvePort(localPortStr_, protoStr_);
        localPortResolved_ = true;
    }
    sockaddr_in la{};
    la.sin_family = AF_INET;
    la.sin_addr.s_addr = INADDR_ANY;
    la.sin_port = htons(localPortNo_);
    if (::bind(hSocket_, reinterpret_cast<sockaddr*>(&la), sizeof la) < 0) {
        lastError_ = WsaErrorFromErrno(errno);
        throw ESocketException("winsock.bind failed, error #" + fw::IntToStr(lastError_));
    }
    socklen_t len = sizeof la;
    if (::getsockname(hSocket_, reinterpret_cast<sockaddr*>(&la), &len) < 0) {
        lastError_ = WsaErrorFromErrno(errno);
        throw ESocketException("winsock.getsockname failed, error #" + fw::IntToStr(lastError_));
    }
    localPortNo_ = ntohs(la.sin_port);
    localPortStr_ = fw::IntToStr(localPortNo_);
}

bool TCustomAsyncSocket::ResolveEndpoints(bool localPortToo, const std::string& reportPrefix) {
    try {
        if (!protoResolved_) {
            proto_ = SocketResolveProto(protoStr_);
            datagram_ = proto_ == IPPROTO_UDP;
            protoResolved_ = true;
        }
        if (!portResolved_) {
            portNo_ = SocketResolvePort(portStr_, protoStr_);
            sin_.sin_port = htons(portNo_);
            portResolved_ = true;
        }
        if (localPortToo && !localPortResolved_) {
            localPortNo_ = SocketResolvePort(localPortStr_, protoStr_);
            localPortResolved_ = true;
        }
        if (!addrResolved_) {
            addrNet_ = SocketResolveHost(addrStr_);
            sin_.sin_addr.s_addr = addrNet_;
            addrResolved_ = true;
        }
    } catch (const ESocketException& e) {
        ReportError(reportPrefix + e.Message);
        return false;
    }
    return true;
}

bool TCustomAsyncSocket::OpenHandle(bool localPortToo, const char* resolveContext, const char* failure) {
    if (!ResolveEndpoints(localPortToo, resolveContext)) return false;
    sin_.sin_family = AF_INET;
    DeleteBufferedData();
    hSocket_ = ::socket(AF_INET, (datagram_ ? SOCK_DGRAM : SOCK_STREAM) | SOCK_NONBLOCK | SOCK_CLOEXEC, proto_);
    if (hSocket_ < 0) {
        hSocket_ = INVALID_SOCKET;
        lastError_ = WsaErrorFromErrno(errno);
        SocketError(failure);
        return false;
    }
    ChangeState(TSocketState::wsOpened);
    return true;
}

void TCustomAsyncSocket::Connect() {
    if (hSocket_ != INVALID_SOCKET && state_ != TSocketState::wsClosed) {
        ReportError("Connect: Socket already in use");
        return;
    }
    if (!portAssigned_) {
        ReportError("Connect: No Port Specified");
        return;
    }
    if (!addrAssigned_) {
        ReportError("Connect: No IP Address Specified");
        return;
    }
    if (!protoAssigned_) {
        ReportError("Connect: No Protocol Specified");
        return;
    }
    if (!OpenHandle(true, "connect: ", "Connect (socket)")) return;
    int on = 1;
    if (datagram_) {
        BindLocalPort();
        if (addrNet_ == INADDR_NONE && ::setsockopt(hSocket_, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) < 0) {
            lastError_ = WsaErrorFromErrno(errno);
            SocketError("setsockopt(SO_BROADCAST)");
            return;
        }
    } else {
        if (localPortNo_ != 0) BindLocalPort();
        ApplyLingerOption();
        if (::setsockopt(hSocket_, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on) < 0) {
            lastError_ = WsaErrorFromErrno(errno);
            SocketError("setsockopt(SO_KEEPALIVE)");
            return;
        }
        if (::setsockopt(hSocket_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) < 0) {
            lastError_ = WsaErrorFromErrno(errno);
            SocketError("setsockopt(SO_REUSEADDR)");
            return;
        }
    }
    CreateNotifiers();
    if (datagram_) {
        AsyncSelect(FD_READ | FD_WRITE | FD_ACCEPT | FD_CONNECT | FD_CLOSE);
        ChangeState(TSocketState::wsConnected);
        AsyncSelect(selectMask_);
        FireSessionConnected(0);
        return;
    }
    int r = ::connect(hSocket_, reinterpret_cast<sockaddr*>(&sin_), sizeof sin_);
    if (r == 0 || errno == EINPROGRESS || errno == EAGAIN) {
        ChangeState(TSocketState::wsConnecting);
        AsyncSelect(FD_READ | FD_WRITE | FD_ACCEPT | FD_CONNECT | FD_CLOSE);
        return;
    }
    lastError_ = WsaErrorFromErrno(errno);
    SocketError("Connect");
}

void TCustomAsyncSocket::Listen() {
    if (!portAssigned_) {
        lastError_ = WSAEINVAL;
        ReportError("listen: port not assigned");
        return;
    }
    if (!protoAssigned_) {
        lastError_ = WSAEINVAL;
        ReportError("listen: protocol not assigned");
        return;
    }
    if (!addrAssigned_) {
        lastError_ = WSAEINVAL;
        ReportError("listen: address not assigned");
        return;
    }
    if (!OpenHandle(false, "listen: ", "socket")) return;
    int on = 1;
    ::setsockopt(hSocket_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (::bind(hSocket_, reinterpret_cast<sockaddr*>(&sin_), sizeof sin_) < 0) {
        lastError_ = WsaErrorFromErrno(errno);
        int err = lastError_;
        ::close(hSocket_);
        hSocket_ = INVALID_SOCKET;
        ChangeState(TSocketState::wsClosed);
        lastError_ = err;
        SocketError("Bind");
        return;
    }
    ChangeState(TSocketState::wsBound);
    CreateNotifiers();
    if (datagram_) {
        ChangeState(TSocketState::wsListening);
        ChangeState(TSocketState::wsConnected);
        AsyncSelect(FD_READ | FD_WRITE | FD_ACCEPT | FD_CLOSE);
        FireSessionConnected(0);
        return;
    }
    if (::listen(hSocket_, 5) < 0) {
        lastError_ = WsaErrorFromErrno(errno);
        SocketError("Listen");
        return;
    }
    ChangeState(TSocketState::wsListening);
    AsyncSelect(FD_READ | FD_WRITE | FD_ACCEPT | FD_CLOSE);
}

TSocket TCustomAsyncSocket::Accept() {
    if (state_ != TSocketState::wsListening) {
        lastError_ = WSAEINVAL;
        ReportError("not a listening socket");
        return -1;
    }
    socklen_t len = sizeof sin_;
    int h = ::accept4(hSocket_, reinterpret_cast<sockaddr*>(&sin_), &len, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (h < 0) {
        lastError_ = WsaErrorFromErrno(errno);
        SocketError("Accept");
        return -1;
    }
    return h;
}

void TCustomAsyncSocket::Dup(TSocket newHSocket) {
    if (newHSocket == 0 || newHSocket == INVALID_SOCKET) {
        lastError_ = WSAEINVAL;
        SocketError("Dup");
        return;
    }
    if (state_ != TSocketState::wsClosed) {
        DropNotifiers();
        if (::close(hSocket_) < 0) {
            lastError_ = WsaErrorFromErrno(errno);
            SocketError("Dup (closesocket)");
            return;
        }
        hSocket_ = INVALID_SOCKET;
        ChangeState(TSocketState::wsClosed);
    }
    hSocket_ = newHSocket;
    ::fcntl(hSocket_, F_SETFL, ::fcntl(hSocket_, F_GETFL) | O_NONBLOCK);
    ApplyLingerOption();
    CreateNotifiers();
    ChangeState(TSocketState::wsConnected);
    AsyncSelect(FD_READ | FD_WRITE | FD_CONNECT | FD_CLOSE);
}

// ---- closing ----

void TCustomAsyncSocket::CloseSocketAndNotify(bool shutdownFirst, uint16_t error) {
    if (hSocket_ == INVALID_SOCKET) {
        if (state_ != TSocketState::wsClosed) {
            ChangeState(TSocketState::wsClosed);
            ResetToDefaults();
        }
        return;
    }
    if (state_ == TSocketState::wsClosed) return;
    if (shutdownFirst) ::shutdown(hSocket_, SHUT_WR);
    DropNotifiers();
    ::close(hSocket_);
    hSocket_ = INVALID_SOCKET;
    ChangeState(TSocketState::wsClosed);
    if (!Closing() && !closeInvoked_ && OnSessionClosed) {
        closeInvoked_ = true;
        std::weak_ptr<bool> alive = alive_;
        FireSessionClosed(error);
        if (alive.expired()) return;
    }
    try {
        ResetToDefaults();
    } catch (...) {
    }
}

void TCustomAsyncSocket::Close() { CloseSocketAndNotify(true, 0); }

void TCustomAsyncSocket::Abort() {
    CancelLookup();
    DeleteBufferedData();
    if (state_ == TSocketState::wsConnected && !datagram_ && hSocket_ != INVALID_SOCKET) {
        lingerOnOff_ = TSocketLingerOnOff::wsLingerOff;
        ApplyLingerOption();
    }
    CloseSocketAndNotify(false, 0);
}

void TCustomAsyncSocket::Shutdown(int how) {
    if (hSocket_ != INVALID_SOCKET) ::shutdown(hSocket_, how);
}

void TCustomAsyncSocket::Flush() {
    while (hSocket_ != INVALID_SOCKET && !allSent_) {
        TryToSend();
        if (allSent_) break;
        fw::WaitAndProcessMessages(100);
    }
}

void TCustomAsyncSocket::WaitUntilClosed() {
    std::weak_ptr<bool> alive = alive_;
    while (!alive.expired() && hSocket_ != INVALID_SOCKET && state_ != TSocketState::wsClosed) {
        fw::WaitAndProcessMessages(100);
        if (alive.expired() || hSocket_ == INVALID_SOCKET) break;
        if (GetRcvdCount() > 0) FireDataAvailable(0);
        if (alive.expired() || hSocket_ == INVALID_SOCKET) break;
        char c;
        ssize_t r = ::recv(hSocket_, &c, 0, MSG_DONTWAIT);
        if (r < 0 && errno != EAGAIN && errno != EWOULDBLOCK) break;
    }
}

void TCustomAsyncSocket::Pause() {
    paused_ = true;
    AsyncSelect(0);
}

void TCustomAsyncSocket::Resume() {
    paused_ = false;
    AsyncSelect(FD_READ | FD_WRITE | FD_CONNECT | FD_CLOSE);
}

void TCustomAsyncSocket::PumpMessages() { fw::EnsureApplication()->ProcessMessages(); }

// ---- waiting ----

int TCustomSyncSocket::WaitForFlag(const bool& flag) {
    uint64_t start = fw::Clock().TickCount64();
    uint64_t limit = static_cast<uint64_t>(Timeout) * 1000;
    std::weak_ptr<bool> alive = alive_;
    while (!flag) {
        if (alive.expired()) return 12001;
        if (limit > 0 && fw::Clock().TickCount64() - start > limit) return 12001;
        if (fw::EnsureApplication()->Terminated() || terminated_) return 12001;
        // Waits for the next event instead of spinning; the limit only bounds one wait.
        fw::WaitAndProcessMessages(100);
    }
    return 0;
}

int TCustomSyncSocket::RunAndWait(bool& flag, const std::function<void()>& proc) {
    flag = false;
    if (proc) proc();
    return WaitForFlag(flag);
}

}  // namespace net
