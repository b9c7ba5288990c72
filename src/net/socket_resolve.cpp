// Host, port and protocol resolution and the texts of the socket error numbers. Kept apart
// from the component because they are plain functions the SOCKS layer and the HTTP client
// call too.
#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <cerrno>

#include "framework/core/pascal.h"
#include "net/async_socket.h"

namespace net {

namespace {

bool StartsWithDigit(const std::string& s) { return !s.empty() && s[0] >= '0' && s[0] <= '9'; }

// Blanks skipped, then the digits up to the first non-digit.
uint32_t LeadingDigitsValue(const std::string& s) {
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    uint32_t v = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        v = v * 10 + static_cast<uint32_t>(s[i] - '0');
        if (v > 1000000) break;
    }
    return v;
}

}  // namespace

uint32_t SocketResolveHost(const std::string& host) {
    if (host.empty() || host.size() > 256) throw ESocketException("SocketResolveHost: '" + host + "' Invalid Hostname.");
    std::string name = fw::Trim(host);
    if (StartsWithDigit(name)) {
        in_addr a{};
        if (inet_pton(AF_INET, name.c_str(), &a) == 1) return a.s_addr;
        if (name == "255.255.255.255") return INADDR_NONE;
        // Digits and dots only is a mistyped address; anything else (a name such as
        // "3com.example") is looked up as a host name.
        if (name.find_first_not_of("0123456789.") == std::string::npos)
            throw ESocketException("SocketResolveHost: '" + host + "' Invalid IP address.");
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (name.empty() || getaddrinfo(name.c_str(), nullptr, &hints, &found) != 0 || !found) {
        throw ESocketException("SocketResolveHost: Cannot convert host address '" + host + "'");
    }
    uint32_t addr = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
    freeaddrinfo(found);
    return addr;
}

uint16_t SocketResolvePort(const std::string& port, const std::string& proto) {
    if (port.empty() || port.size() >= 32) throw ESocketException("SocketResolvePort: Invalid Port.");
    if (StartsWithDigit(port)) {
        uint32_t v = LeadingDigitsValue(port);
        if (v > 65535) throw ESocketException("SocketResolvePort: Cannot convert port '" + port + "'");
        return static_cast<uint16_t>(v);
    }
    std::string name = fw::Trim(port);
    std::string pr = fw::Trim(proto);
    servent result{};
    servent* found = nullptr;
    char buf[1024];
    getservbyname_r(name.c_str(), pr.empty() ? nullptr : pr.c_str(), &result, buf, sizeof buf, &found);
    if (found) return ntohs(static_cast<uint16_t>(found->s_port));
    // The two names the program's own addresses use, for systems without a services list.
    std::string lower = fw::LowerCase(name);
    if (lower == "http") return 80;
    if (lower == "https") return 443;
    throw ESocketException("SocketResolvePort: Cannot convert port '" + port + "'");
}

int SocketResolveProto(const std::string& proto) {
    if (proto.empty() || proto.size() >= 32) throw ESocketException("SocketResolveProto: Invalid Protocol.");
    if (StartsWithDigit(proto)) return static_cast<int>(LeadingDigitsValue(proto));
    std::string name = fw::Trim(proto);
    protoent result{};
    protoent* found = nullptr;
    char buf[1024];
    getprotobyname_r(name.c_str(), &result, buf, sizeof buf, &found);
    if (found) return found->p_proto;
    std::string lower = fw::LowerCase(name);
    if (lower == "tcp") return IPPROTO_TCP;
    if (lower == "udp") return IPPROTO_UDP;
    throw ESocketException("SocketResolveProto: Cannot convert protocol '" + proto + "'");
}

int WsaErrorFromErrno(int err) {
    switch (err) {
    case 0: return 0;
    case EINTR: return 10004;
    case EBADF: return 10009;
    case EACCES: return 10013;
    case EFAULT: return 10014;
    case EINVAL: return 10022;
    case EMFILE: return 10024;
    case EAGAIN: return 10035;
    case EINPROGRESS: return 10036;
    case EALREADY: return 10037;
    case ENOTSOCK: return 10038;
    case EDESTADDRREQ: return 10039;
    case EMSGSIZE: return 10040;
    case EPROTOTYPE: return 10041;
    case ENOPROTOOPT: return 10042;
    case EPROTONOSUPPORT: return 10043;
    case ESOCKTNOSUPPORT: return 10044;
    case EOPNOTSUPP: return 10045;
    case EPFNOSUPPORT: return 10046;
    case EAFNOSUPPORT: return 10047;
    case EADDRINUSE: return 10048;
    case EADDRNOTAVAIL: return 10049;
    case ENETDOWN: return 10050;
    case ENETUNREACH: return 10051;
    case ENETRESET: return 10052;
    case ECONNABORTED: return 10053;
    case EPIPE:
    case ECONNRESET: return 10054;
    case ENOBUFS: return 10055;
    case EISCONN: return 10056;
    case ENOTCONN: return 10057;
    case ESHUTDOWN: return 10058;
    case ETIMEDOUT: return 10060;
    case ECONNREFUSED: return 10061;
    case ENAMETOOLONG: return 10063;
    case EHOSTDOWN: return 10064;
    case EHOSTUNREACH: return 10065;
    default: return 10000 + err;
    }
}

std::string WinsockErrorText(int code) {
    switch (code) {
    case 0: return "No Error";
    case 10004: return "Interrupted system call";
    case 10009: return "Bad file number";
    case 10013: return "Permission denied";
    case 10014: return "Bad address";
    case 10022: return "Invalid argument";
    case 10024: return "Too many open files";
    case 10035: return "Operation would block";
    case 10036: return "Operation now in progress";
    case 10037: return "Operation already in progress";
    case 10038: return "Socket operation on non-socket";
    case 10039: return "Destination address required";
    case 10040: return "Message too long";
    case 10041: return "Protocol wrong type for socket";
    case 10042: return "Protocol not available";
    case 10043: return "Protocol not supported";
    case 10044: return "Socket type not supported";
    case 10045: return "Operation not supported on socket";
    case 10046: return "Protocol family not supported";
    case 10047: return "Address family not supported by protocol family";
    case 10048: return "Address already in use";
    case 10049: return "Address not available";
    case 10050: return "Network is down";
    case 10051: return "Network is unreachable";
    case 10052: return "Network dropped connection on reset";
    case 10053: return "Connection aborted";
    case 10054: return "Connection reset by peer";
    case 10055: return "No buffer space available";
    case 10056: return "Socket is already connected";
    case 10057: return "Socket is not connected";
    case 10058: return "Can't send after socket shutdown";
    case 10059: return "Too many references: can't splice";
    case 10060: return "Connection timed out";
    case 10061: return "Connection refused";
    case 10062: return "Too many levels of symbolic links";
    case 10063: return "File name too long";
    case 10064: return "Host is down";
    case 10065: return "No route to host";
    case 10066: return "Directory not empty";
    case 10067: return "Too many processes";
    case 10068: return "Too many users";
    case 10069: return "Disc quota exceeded";
    case 10070: return "Stale NFS file handle";
    case 10071: return "Too many levels of remote in path";
    case 10091: return "Network sub-system is unusable";
    case 10092: return "WinSock DLL cannot support this application";
    case 10093: return "WinSock not initialized";
    case 11001: return "Host not found";
    case 11002: return "Non-authoritative host not found";
    case 11003: return "Non-recoverable error";
    case 11004: return "No Data";
    default: return "Not a WinSock error";
    }
}

}  // namespace net
