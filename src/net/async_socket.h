#pragma once
// The asynchronous socket component: a TCP or UDP socket driven by the message loop. Every
// socket owns a hidden message window and descriptor notifiers; readiness of the descriptor
// becomes the classic network events (connect, read, write, accept, close) and those become
// component events. Nothing blocks the caller but the name-to-address conversions done while
// connecting. The class chain:
//   TCustomAsyncSocket   states, events, connect, listen, accept, send buffering, look-ups
//   TCustomSocksSocket   connecting through a SOCKS 4, 4A or 5 proxy (socks_socket.cpp)
//   TCustomLineSocket    line mode: one complete line per OnDataAvailable (line_socket.cpp)
//   TCustomSyncSocket    waiting for a flag while the message loop runs
//   TAsyncSocket         the published class
// Error codes keep the Windows Sockets numbers (10035 would block, 10054 reset, ...), since
// callers and messages compare and show them.
#include <netinet/in.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/component.h"
#include "framework/core/exception.h"
#include "framework/core/string_list.h"
#include "framework/widgets/messages.h"

namespace fw {
class TSocketNotifier;
}

namespace net {

class ESocketException : public fw::Exception {
public:
    using fw::Exception::Exception;
};

using TSocket = int;
inline constexpr TSocket INVALID_SOCKET = -1;

// Windows Sockets error numbers used by the component.
inline constexpr int WSAEINTR = 10004;
inline constexpr int WSAEINVAL = 10022;
inline constexpr int WSAEWOULDBLOCK = 10035;
inline constexpr int WSAENOTSOCK = 10038;
inline constexpr int WSAECONNABORTED = 10053;
inline constexpr int WSAECONNRESET = 10054;
inline constexpr int WSAENOTCONN = 10057;
inline constexpr int WSAETIMEDOUT = 10060;
inline constexpr int WSAECONNREFUSED = 10061;
inline constexpr int WSANOTINITIALISED = 10093;
inline constexpr int WSAHOST_NOT_FOUND = 11001;

// Network event bits of a socket notification (low word), the error in the high word.
inline constexpr int FD_READ = 1;
inline constexpr int FD_WRITE = 2;
inline constexpr int FD_OOB = 4;
inline constexpr int FD_ACCEPT = 8;
inline constexpr int FD_CONNECT = 16;
inline constexpr int FD_CLOSE = 32;

// Messages of the socket's hidden window.
inline constexpr fw::UINT WM_ASYNCSELECT = fw::WM_USER + 1;
inline constexpr fw::UINT WM_ASYNCGETHOSTBYNAME = fw::WM_USER + 2;
inline constexpr fw::UINT WM_ASYNCGETHOSTBYADDR = fw::WM_USER + 3;
inline constexpr fw::UINT WM_TRIGGER_DATA_AVAILABLE = fw::WM_USER + 20;

enum class TSocketState { wsInvalidState, wsOpened, wsBound, wsConnecting, wsConnected, wsAccepting, wsListening, wsClosed };
enum class TSocketSendFlags { wsSendNormal, wsSendUrgent };
enum class TSocketLingerOnOff { wsLingerOff, wsLingerOn, wsLingerNoSet };
enum class TSocksAuthentication { socksNoAuthentication, socksAuthenticateUsercode };

class TCustomAsyncSocket;
using TSessionEvent = std::function<void(TCustomAsyncSocket* Sender, uint16_t Error)>;
using TChangeStateEvent = std::function<void(TCustomAsyncSocket* Sender, TSocketState OldState, TSocketState NewState)>;
using TSocketNotifyEvent = std::function<void(TCustomAsyncSocket* Sender)>;
using TBgExceptionEvent = std::function<void(TCustomAsyncSocket* Sender, const std::exception& E, bool& CanClose)>;

// One block of the send buffer.
class TBuffer {
public:
    explicit TBuffer(int size);
    // Copies as much as fits; returns the count written (0 when full).
    int Write(const uint8_t* data, int len);
    // The unsent bytes; len 0 when none.
    const uint8_t* Peek(int& len) const;
    // Marks min(n, unsent) bytes sent; everything sent resets both counts.
    void Remove(int n);
    void SetBufSize(int size);
    int BufSize() const { return static_cast<int>(block_.size()); }
    int WriteCount() const { return wrCount_; }
    int ReadCount() const { return rdCount_; }

private:
    std::vector<uint8_t> block_;
    int wrCount_ = 0;
    int rdCount_ = 0;
};

// Resolution functions; raise ESocketException. Addresses and ports in network order.
uint32_t SocketResolveHost(const std::string& host);
uint16_t SocketResolvePort(const std::string& port, const std::string& proto);
int SocketResolveProto(const std::string& proto);
std::string WinsockErrorText(int code);
// The Windows Sockets number of a POSIX errno value.
int WsaErrorFromErrno(int err);

class TCustomAsyncSocket : public fw::TComponent {
public:
    explicit TCustomAsyncSocket(fw::TComponent* AOwner = nullptr);
    ~TCustomAsyncSocket() override;
    std::string ClassName() const override { return "TCustomAsyncSocket"; }

    // Properties.
    const std::string& Addr() const { return addrStr_; }
    void SetAddr(const std::string& v);
    const std::string& Port() const { return portStr_; }
    virtual void SetPort(const std::string& v);
    const std::string& Proto() const { return protoStr_; }
    virtual void SetProto(const std::string& v);
    const std::string& LocalPort() const { return localPortStr_; }
    void SetLocalPort(const std::string& v);
    virtual std::string PeerAddr();
    virtual std::string PeerPort();
    const std::string& DnsResult() const { return dnsResult_; }
    fw::TStringList& DnsResultList() { return dnsResultList_; }
    TSocketState State() const { return state_; }
    int32_t ReadCount() const { return readCount_; }
    int32_t RcvdCount() { return GetRcvdCount(); }
    int32_t LastError() const { return lastError_; }
    TSocket HSocket() const { return hSocket_; }
    bool MultiThreaded() const { return multiThreaded_; }
    void SetMultiThreaded(bool v) { multiThreaded_ = v; }
    TSocketSendFlags SendFlags() const;
    void SetSendFlags(TSocketSendFlags v);
    TSocketLingerOnOff LingerOnOff() const { return lingerOnOff_; }
    void SetLingerOnOff(TSocketLingerOnOff v) { lingerOnOff_ = v; }
    int32_t LingerTimeout() const { return lingerTimeout_; }
    void SetLingerTimeout(int32_t v) { lingerTimeout_ = v; }
    int32_t FlushTimeout() const { return flushTimeout_; }
    void SetFlushTimeout(int32_t v) { flushTimeout_ = v; }
    fw::HWND Handle() const { return window_; }
    // Block size of new send-buffer blocks.
    int BufSize() const { return bufSize_; }
    void SetBufSize(int v) { bufSize_ = v <= 0 ? 1514 : v; }
    // Send-buffer blocks and their unsent byte counts (for tests and progress).
    int SendBufferBlockCount() const { return static_cast<int>(bufList_.size()); }
    const TBuffer& SendBufferBlock(int i) const { return *bufList_[static_cast<size_t>(i)]; }
    bool AllSent() const { return allSent_; }

    // Events.
    TSessionEvent OnDataAvailable;
    TSessionEvent OnDataSent;
    TSessionEvent OnSessionClosed;
    TSessionEvent OnSessionAvailable;
    TSessionEvent OnSessionConnected;
    TChangeStateEvent OnChangeState;
    TSessionEvent OnDnsLookupDone;
    TSocketNotifyEvent OnError;
    TBgExceptionEvent OnBgException;
    TSocketNotifyEvent OnLineTooLong;  // never fired

    // Operations.
    virtual void Connect();
    virtual void Close();
    virtual void Abort();
    virtual void Flush();
    virtual void WaitUntilClosed();
    virtual void Listen();
    virtual TSocket Accept();
    virtual int Receive(void* buffer, int len);
    virtual std::string ReceiveText();
    virtual int ReceiveFrom(void* buffer, int len, sockaddr_in& from, int& fromLen);
    virtual int Send(const void* data, int len);
    virtual int SendTo(const sockaddr_in& dest, const void* data, int len, int flags);
    virtual int SendText(const std::string& s);
    virtual void LookupHost(const std::string& hostName);
    virtual void LookupAddress(const std::string& hostAddr);
    virtual void CancelLookup();
    virtual int GetPeerSockAddr(sockaddr_in& addr);
    virtual std::string GetBoundPort();
    virtual int GetLocalSockAddr(sockaddr_in& addr);
    virtual void Dup(TSocket newHSocket);
    virtual void Shutdown(int how);
    virtual void Pause();
    virtual void Resume();
    virtual void PumpMessages();

protected:
    friend struct SocketAccess;
    virtual void WndProc(fw::TMessage& msg);
    virtual void ResetToDefaults();
    virtual void CloseSocketAndNotify(bool shutdownFirst, uint16_t error);
    virtual int32_t GetRcvdCount();
    virtual void BindLocalPort();
    virtual int SendRaw(const void* data, int len);
    virtual void ReportErrorFmt(const std::string& text) { ReportError(text); }
    virtual void ReportError(const std::string& text);
    virtual void HandleHandlerException(const std::exception& E);
    virtual bool FireDataAvailable(uint16_t error);
    virtual void FireSessionAvailable(uint16_t error);
    virtual void FireSessionConnected(uint16_t error);
    virtual void FireSessionClosed(uint16_t error);
    virtual void FireDataSent(uint16_t error);
    virtual void FireChangeState(TSocketState oldState, TSocketState newState);
    virtual void FireDnsLookupDone(uint16_t error);
    virtual void FireError();
    virtual int RecvRaw(void* buffer, int len, int flags);
    virtual int RecvFromRaw(void* buffer, int len, int flags, sockaddr_in& from, int& fromLen);

    void SocketError(const std::string& function);
    void ChangeState(TSocketState newState);
    void HandleSocketMessage(fw::WPARAM wParam, fw::LPARAM lParam);
    void ReadPendingData(uint16_t error);
    void AppendToSendBuffer(const uint8_t* data, int len);
    void DeleteBufferedData();
    void TryToSend();
    void ApplyLingerOption();
    // Asks the loop for the events of mask (FD_* bits); 0 stops them.
    void AsyncSelect(int mask);
    // The descriptor became ready; turns readiness into network events.
    void DescriptorReadable();
    void DescriptorWritable();
    void UpdateWriteNotifier();
    // Refuses a property change unless the socket is closed.
    bool ChangeAllowed(const std::string& property);
    // Resolves protocol, port, (local port) and address where not done yet; a failure is
    // reported with the prefix and gives false.
    bool ResolveEndpoints(bool localPortToo, const std::string& reportPrefix);
    // Resolves the endpoints and makes the socket handle (state wsOpened); false, with the
    // error reported, when either fails.
    bool OpenHandle(bool localPortToo, const char* resolveContext, const char* failure);
    // Starts a look-up of name: false (reported, with the look-up event) when it is empty;
    // else any running look-up is cancelled and the results are cleared.
    bool BeginLookup(const std::string& name);
    bool PeerName(sockaddr_in& sa, const std::string& function);
    bool Closing() const { return Destroying() || destroying_; }

    // Raw socket primitives (POSIX), returning -1 and a Windows Sockets error in lastError_.
    int WsaLastError() const { return lastError_; }

    fw::HWND window_ = 0;
    TSocket hSocket_ = INVALID_SOCKET;
    TSocketState state_ = TSocketState::wsClosed;
    std::string addrStr_, portStr_, protoStr_ = "tcp", localPortStr_ = "0";
    bool addrAssigned_ = false, portAssigned_ = false, protoAssigned_ = false;
    bool addrResolved_ = false, portResolved_ = false, protoResolved_ = false, localPortResolved_ = false;
    uint16_t portNo_ = 0;  // host order
    uint32_t addrNet_ = 0;  // network order
    int proto_ = 6;
    bool datagram_ = false;
    uint16_t localPortNo_ = 0;
    sockaddr_in sin_{};
    std::vector<std::unique_ptr<TBuffer>> bufList_;
    int bufSize_ = 1514;
    bool allSent_ = true;
    std::string dnsResult_;
    fw::TStringList dnsResultList_;
    int32_t lastError_ = 0;
    int32_t readCount_ = 0;
    bool paused_ = false;
    bool closeInvoked_ = false;
    bool terminated_ = false;
    bool multiThreaded_ = false;
    int sendFlags_ = 0;
    TSocketLingerOnOff lingerOnOff_ = TSocketLingerOnOff::wsLingerOn;
    int32_t lingerTimeout_ = 0;
    int32_t flushTimeout_ = 60;
    bool destroying_ = false;
    int selectMask_ = 0;
    std::unique_ptr<fw::TSocketNotifier> readNotifier_;
    std::unique_ptr<fw::TSocketNotifier> writeNotifier_;
    // The running asynchronous look-up (0 none) and its kind.
    struct LookupJob;
    std::shared_ptr<LookupJob> lookup_;
    std::unique_ptr<fw::TSocketNotifier> lookupNotifier_;
    uintptr_t lookupHandle_ = 0;
    // Shared with posted messages and callbacks so that they see a destroyed socket.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

private:
    void StartLookup(bool byName, const std::string& what);
    void LookupFinished();
    void HandleHostLookupDone(fw::WPARAM wParam, fw::LPARAM lParam);
    void HandleAddressLookupDone(fw::WPARAM wParam, fw::LPARAM lParam);
    void CreateNotifiers();
    void DropNotifiers();
};

// SOCKS 4, 4A and 5 (socks_socket.cpp).
class TCustomSocksSocket : public TCustomAsyncSocket {
public:
    explicit TCustomSocksSocket(fw::TComponent* AOwner = nullptr);
    std::string ClassName() const override { return "TCustomSocksSocket"; }

    const std::string& SocksLevel() const { return socksLevel_; }
    void SetSocksLevel(const std::string& v);
    const std::string& SocksServer() const { return socksServer_; }
    virtual void SetSocksServer(const std::string& v);
    const std::string& SocksPort() const { return socksPort_; }
    virtual void SetSocksPort(const std::string& v);
    std::string SocksUsercode;
    std::string SocksPassword;
    TSocksAuthentication SocksAuthentication = TSocksAuthentication::socksNoAuthentication;
    // What the SOCKS 5 proxy reported as bound.
    const std::string& BoundAddr() const { return boundAddr_; }
    const std::string& BoundPort() const { return boundPort_; }

    std::function<void(TCustomAsyncSocket* Sender, uint16_t Error)> OnSocksConnected;
    std::function<void(TCustomAsyncSocket* Sender, int Error, const std::string& Msg)> OnSocksError;
    std::function<void(TCustomAsyncSocket* Sender, int AuthState)> OnSocksAuthState;

    void Connect() override;
    void Listen() override;

protected:
    virtual void FireSocksConnected(uint16_t error);
    virtual void FireSocksError(int error, const std::string& msg);
    void ResetToDefaults() override;
    bool FireDataAvailable(uint16_t error) override;
    void FireSessionConnected(uint16_t error) override;
    void FireSessionClosed(uint16_t error) override;
    // A proxy handshake is running: received bytes belong to it, not to the application.
    bool SocksHandshaking() const { return socksState_ != 0; }

private:
    void SocksDoConnect();
    void SocksDoAuthenticate();
    void SocksError(int code, const std::string& msg);
    void SocksAuthState(int state);
    // Reads from the socket until the reply buffer holds total bytes; false while short.
    // Replies are read exactly, so bytes the proxy sends after its answer stay waiting in
    // the socket for the application.
    bool ReadReply(size_t total);
    // Reads what has arrived, up to the reply buffer's free space: an answer that must be
    // exactly so long is seen with any bytes the proxy sent after it.
    void ReadArrived();

    std::string socksLevel_ = "5";
    std::string socksServer_, socksPort_;
    int socksState_ = 0;
    std::vector<uint8_t> rcvBuf_;
    bool authRequested_ = false;
    uint16_t destPortNo_ = 0;
    std::string boundAddr_, boundPort_;
};

// Line mode (line_socket.cpp).
class TCustomLineSocket : public TCustomSocksSocket {
public:
    explicit TCustomLineSocket(fw::TComponent* AOwner = nullptr);
    std::string ClassName() const override { return "TCustomLineSocket"; }

    bool LineMode() const { return lineMode_; }
    virtual void SetLineMode(bool v);
    std::string LineEnd = "\r\n";
    bool LineEcho = false;
    bool LineEdit = false;

protected:
    void WndProc(fw::TMessage& msg) override;
    int32_t GetRcvdCount() override;
    bool FireDataAvailable(uint16_t error) override;
    void FireSessionClosed(uint16_t error) override;
    int RecvRaw(void* buffer, int len, int flags) override;
    virtual void EditLine(int newStart, int& len);

private:
    bool lineMode_ = false;
    std::vector<uint8_t> rcvdPtr_;  // buffered bytes (used part first)
    int rcvdCnt_ = 0;
    int lineLength_ = 0;  // length of the complete line at the start (0 none)
    int lineRead_ = 0;    // bytes of that line already read
};

class TCustomSyncSocket : public TCustomLineSocket {
public:
    explicit TCustomSyncSocket(fw::TComponent* AOwner = nullptr) : TCustomLineSocket(AOwner) {}
    std::string ClassName() const override { return "TCustomSyncSocket"; }
    // Seconds WaitForFlag waits (0: no limit).
    int Timeout = 0;
    // 0 once the flag is set; 12001 when the time ran out, the program is ending or the loop quit.
    virtual int WaitForFlag(const bool& flag);
    virtual int RunAndWait(bool& flag, const std::function<void()>& proc);
};

class TAsyncSocket : public TCustomSyncSocket {
public:
    explicit TAsyncSocket(fw::TComponent* AOwner = nullptr) : TCustomSyncSocket(AOwner) {}
    std::string ClassName() const override { return "TAsyncSocket"; }
};

}  // namespace net
