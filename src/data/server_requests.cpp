#include "data/server_requests.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "data/common_helpers.h"
#include "data/damaged_documents.h"
#include "data/program_paths.h"
#include "data/server_replies.h"
#include "data/setup_file.h"
#include "framework/core/dialogs.h"
#include "framework/core/exception.h"
#include "framework/core/files.h"
#include "framework/core/pascal.h"
#include "framework/core/streams.h"

namespace data {

namespace {

constexpr const char* kProductServer = "https://www.tallibar.com";
constexpr const char* kAlternateServer = "https://www2.tallibar.com";
constexpr const char* kProductScript = "/cgibin/zo2.cgi";
constexpr const char* kAlternateScript = "/cgi-bin/zo2.cgi";
constexpr const char* kPartnerSite = "https://lessons.tallibar.com";

std::string ServerOverride() {
    const char* env = std::getenv("TALLIBAR_SERVER");
    if (!env || !*env) return {};
    std::string base = env;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base;
}

int tempPostCounter = 0;
bool selecting = false;

bool IsAlnum(uint8_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

const char kHex[] = "0123456789ABCDEF";

}  // namespace

std::string ProductServerBase() {
    std::string o = ServerOverride();
    return o.empty() ? kProductServer : o;
}

std::string AlternateServerBase() {
    std::string o = ServerOverride();
    return o.empty() ? kAlternateServer : o;
}

std::string ProductSiteAddress() { return kProductServer; }

std::string PartnerSiteAddress() {
    const char* env = std::getenv("TALLIBAR_PARTNER_SITE");
    std::string base = env && *env ? env : kPartnerSite;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base;
}

std::string ServerBase = ProductServerBase();
std::string ServerScriptPath = kProductScript;
std::string ServerUrl = ServerBase + ServerScriptPath;

void SelectServer() {
    if (selecting) return;
    selecting = true;
    try {
        if (GlobalSetup.FS == 1) {
            ServerBase = ProductServerBase();
            ServerScriptPath = kProductScript;
        } else {
            ServerBase = AlternateServerBase();
            ServerScriptPath = kAlternateScript;
        }
        ServerUrl = ServerBase + ServerScriptPath;
        MainWindowLabels.HomePageCaption = ServerBase;
        MainWindowLabels.HomePageURL = ServerBase;
        MainWindowLabels.OnlineAccess = "Access on-line at " + ServerBase;
        MainWindowLabels.Label12 = "Student/Teacher Logon Server At " + ServerBase;
        if (UiPorts().MainLabelsChanged) UiPorts().MainLabelsChanged();
    } catch (...) {
        selecting = false;
        throw;
    }
    selecting = false;
}

void InitHttpClient(IHttpRequest& client) { ConfigureHttpClient(client); }

void ConfigureHttpClient(IHttpRequest& client) {
    TrimTrailingBlanks(GlobalSetup.PROXYIP);
    TrimTrailingBlanks(GlobalSetup.PROXYPORT);
    if (!GlobalSetup.PROXYIP.empty() && !GlobalSetup.PROXYPORT.empty()) {
        client.ProxyHost = GlobalSetup.PROXYIP;
        client.ProxyPort = SafeStrToInt(GlobalSetup.PROXYPORT);
    }
    client.ReportLevel = 2;
    client.OnConnectionFailed = [] { TalkToWWW_AConnectionFailed(); };
    IHttpRequest* failing = &client;
    client.OnFailure = [failing](const std::string& command) { TalkToWWW_AFailure(command, failing->Failure); };
    client.OnInvalidHost = [](bool& handled) { TalkToWWW_AInvalidHost(handled); };
    client.OnStatus = [](const std::string& text) { TalkToWWW_AStatus(text); };
    client.OnPacketRecvd = [] { TalkToWWW_APacketRecvd(); };
    client.OnPacketSent = [] { TalkToWWW_APacketRecvd(); };
}

std::string MaskCredentialChars(const std::string& text) {
    std::string out = text;
    for (char& c : out) {
        if (c == '=') c = 5;
        else if (c == '&') c = 4;
    }
    return out;
}

std::string HexEscapeByte(uint8_t b) {
    std::string out = "%";
    out += kHex[b >> 4];
    out += kHex[b & 15];
    return out;
}

std::string EncodeFormText(const std::string& text) {
    std::string out;
    out.reserve(text.size() * 3);
    for (char ch : text) {
        uint8_t c = static_cast<uint8_t>(ch);
        if (IsAlnum(c)) out += ch;
        else if (c == '%') out += "%02";
        else if (c == '+') out += "%03";
        else if (c == '&') out += "%04";
        else if (c == '=') out += "%05";
        else out += HexEscapeByte(c);
    }
    return out;
}

std::string EscapeFormValue(const std::string& text) { return EncodeFormText(text); }

std::string ServerAuthFields() {
    return "VER=1.72&WWWNAME=" + EscapeFormValue(MaskCredentialChars(GlobalSetup.WN)) +
           "&WWWPASSWORD=" + EscapeFormValue(MaskCredentialChars(GlobalSetup.WP)) +
           "&CLASSI=" + EscapeFormValue(fw::IntToStr(GlobalSetup.CLASSID));
}

namespace {

// The written form of each byte in a posted file: at most three characters.
struct TFileByteCode {
    char Text[3];
    uint8_t Length;
};

std::string FileByteText(uint8_t c) {
    if (IsAlnum(c)) return std::string(1, static_cast<char>(c));
    switch (c) {
    case 0: return "\\0";
    case '%': return "\\2";
    case '+': return "\\3";
    case '&': return "\\4";
    case '=': return "\\5";
    case 26: return "\\6";
    case '\\': return "\\\\";
    default: break;
    }
    if (c >= 1 && c <= 25) return {'\\', static_cast<char>(c + 96)};
    if (c >= 27 && c <= 31) return {'\\', static_cast<char>('A' + (c - 27))};
    return HexEscapeByte(c);
}

const std::array<TFileByteCode, 256>& FileByteCodes() {
    static const std::array<TFileByteCode, 256> codes = [] {
        std::array<TFileByteCode, 256> t{};
        for (int b = 0; b < 256; ++b) {
            const std::string text = FileByteText(static_cast<uint8_t>(b));
            TFileByteCode& code = t[static_cast<size_t>(b)];
            code.Length = static_cast<uint8_t>(text.size());
            std::copy(text.begin(), text.end(), code.Text);
        }
        return t;
    }();
    return codes;
}

}  // namespace

std::string EncodeFileForPost(const std::string& path, bool* ok) {
    if (ok) *ok = false;
    std::unique_ptr<fw::TFileStream> file;
    try {
        file = std::make_unique<fw::TFileStream>(path, fw::fmOpenRead | fw::fmShareDenyNone);
    } catch (const fw::Exception&) {
        return {};
    }
    const std::array<TFileByteCode, 256>& codes = FileByteCodes();
    std::string out;
    std::string block(64 * 1024, '\0');
    char piece[3 * 64 * 1024];
    for (;;) {
        int64_t n = 0;
        try {
            n = file->Read(block.data(), static_cast<int64_t>(block.size()));
        } catch (const fw::Exception&) {
            return {};
        }
        if (n <= 0) break;
        char* dest = piece;
        for (int64_t i = 0; i < n; ++i) {
            const TFileByteCode& code = codes[static_cast<uint8_t>(block[static_cast<size_t>(i)])];
            dest[0] = code.Text[0];
            dest[1] = code.Text[1];
            dest[2] = code.Text[2];
            dest += code.Length;
        }
        out.append(piece, static_cast<size_t>(dest - piece));
    }
    if (ok) *ok = true;
    return out;
}

int NextTempPostNumber() { return tempPostCounter % 20 + 1; }

void ResetTempPostNumbering() { tempPostCounter = 0; }

bool WriteTempPostFile(std::string& body) {
    int n = NextTempPostNumber();
    tempPostCounter = n;
    std::string path = ProgramFolder() + "SDATA" + fw::IntToStr(n);
    // Written beside the old one and renamed over it: a failed write leaves the old file.
    if (!fw::WriteFileAtomic(path, body + "\r\n")) {
        fw::ShowMessage("Warning: Could not create [" + path + "]");
        return false;
    }
    body = path;
    return true;
}

std::string DecodePercentText(const char* buffer, size_t size) {
    auto value = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return 0;
    };
    std::string out;
    out.reserve(size);
    for (size_t i = 0; i < size; ++i) {
        if (buffer[i] == '%') {
            if (i + 2 >= size) break;
            out += static_cast<char>(16 * value(buffer[i + 1]) + value(buffer[i + 2]));
            i += 2;
        } else {
            out += buffer[i];
        }
    }
    return out;
}

bool IsServerReplyText(const std::string& reply) {
    if (reply.empty()) return true;
    // A field may hold any other control byte (a pasted manual line break in an answer), as
    // every document does; only a byte that is not text, or no mark at all, is not the server's.
    if (HoldsNotText(reply)) return false;
    return reply.find_first_of("\t\x06\x07") != std::string::npos;
}

std::string PostRequest(const std::string& body, const std::string& statusMessage, bool fromFile, bool* posted) {
    bool reached = false;
    std::string reply = PostRequestTo(ServerUrl, body, statusMessage, fromFile, &reached);
    // A reply that is not in the server's form is told as such and never handed on: its bytes
    // are neither shown nor stored.
    if (reached && !IsServerReplyText(reply)) {
        fw::ShowMessage(kUnreadableReplyText);
        reached = false;
        reply.clear();
    }
    if (posted) *posted = reached;
    return reply;
}

std::string PostRequestTo(const std::string& url, const std::string& body, const std::string& statusMessage,
                          bool fromFile, bool* posted, const std::string* title) {
    if (posted) *posted = false;
    std::string data = body;
    if (fromFile && !WriteTempPostFile(data)) return {};
    std::unique_ptr<IHttpRequest> client = NewHttpRequest();
    InitHttpClient(*client);
    client->OutputFileMode = fromFile;
    TUiPorts& ui = UiPorts();
    RegisterStatusClient(nullptr);
    if (ui.BeginTransfer) ui.BeginTransfer(statusMessage);
    if (title && ui.SetStatusTitle) ui.SetStatusTitle(*title);
    RegisterStatusClient(client.get());
    std::string reply;
    try {
        client->Post(url, data);
        reply = client->Body();
        if (posted) *posted = true;
    } catch (const fw::Exception&) {
        // The client's event handlers have told the teacher.
        reply.clear();
    }
    client->OutputFileMode = false;
    // The request's body file has served its post.
    if (fromFile) fw::DeleteFile(data);
    RegisterStatusClient(nullptr);
    if (ui.HideStatus) ui.HideStatus();
    return reply;
}

void PostToServer(const std::string& mode, const std::string& text) {
    std::string body = "FORMMODE=" + mode + "&" + ServerAuthFields() + "&ToSend=" + EscapeFormValue(text);
    std::string reply = PostRequest(body, "Sending to Server", false);
    ShowServerReply(reply);
}

std::string ServerPageUrl(const std::string& mode) {
    return ServerUrl + "?FORMMODE=" + mode + "&" + ServerAuthFields();
}

}  // namespace data
