#include "framework/core/string_table.h"

#include <cstring>
#include <map>
#include <mutex>

#include "framework/core/pascal.h"
#include "framework/core/text_codec.h"

namespace fw {

namespace {

int32_t ReadInt32(const uint8_t* p) {
    uint32_t v = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                 (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
    return static_cast<int32_t>(v);
}

void AppendInt32(std::string& out, int32_t value) {
    auto v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// The texts the readers' own tables hold, used when a family's message table is missing
// from the program so that a failure still says what happened.
std::string BuiltInReaderMessage(int32_t id) {
    switch (id) {
        case SRM_STRING_NOT_FOUND: return "String not found: %d";
        case SRM_CANNOT_LOCK: return "Cannot lock resource";
        case SRM_RESOURCE_NOT_FOUND: return "String resource not found: %s";
        case SRM_CANNOT_OPEN: return "Unable to open string resource: %s";
        case SRM_INVALID: return "Invalid string resource";
        default: return {};
    }
}

}  // namespace

void RegisterResource(const std::string& name, const uint8_t* data, size_t size) {
    TResourceRegistration(name.c_str(), data, size);
}

void UnregisterResource(const std::string& name) {
    detail::TResourceStore& s = detail::ResourceStore();
    std::lock_guard<std::mutex> guard(s.Lock);
    s.ByName.erase(detail::ResourceKey(name));
}

const TResourceData* FindResource(HINSTANCE, const std::string& name) {
    detail::TResourceStore& s = detail::ResourceStore();
    std::lock_guard<std::mutex> guard(s.Lock);
    auto it = s.ByName.find(detail::ResourceKey(name));
    return it == s.ByName.end() ? nullptr : &it->second;  // map nodes stay put
}

std::string BuildStringTable(const std::vector<std::pair<int32_t, std::u16string>>& entries) {
    std::map<int32_t, std::u16string> sorted;
    for (const auto& [id, text] : entries) sorted[id] = text;  // the last text of an id wins
    std::string out = "STR0";
    AppendInt32(out, static_cast<int32_t>(sorted.size()));
    int64_t offset = 8 + 12 * static_cast<int64_t>(sorted.size());
    for (const auto& [id, text] : sorted) {
        AppendInt32(out, id);
        AppendInt32(out, static_cast<int32_t>(offset));
        AppendInt32(out, static_cast<int32_t>(text.size()));
        offset += 2 * static_cast<int64_t>(text.size());
    }
    for (const auto& [id, text] : sorted) {
        for (char16_t c : text) {
            out += static_cast<char>(c & 0xFF);
            out += static_cast<char>((c >> 8) & 0xFF);
        }
    }
    return out;
}

// ---------------------------------------------------------------- TStringTableReader

TStringTableReader::TStringTableReader(HINSTANCE module, const std::string& resourceName,
                                       std::string messageTableName, TRaise raise)
    : messageTableName_(std::move(messageTableName)), raise_(std::move(raise)) {
    if (!resourceName.empty()) Open(module, resourceName);
}

TStringTableReader::~TStringTableReader() { Close(); }

void TStringTableReader::SwitchTable(HINSTANCE module, const std::string& resourceName) {
    Close();
    if (!resourceName.empty()) Open(module, resourceName);
}

void TStringTableReader::Fail(int32_t messageId, const std::string& arg) const {
    // The message comes from the family's own reader table, read directly so that a damaged
    // or missing message table cannot recurse into another failure.
    std::string text;
    bool found = false;
    if (const TResourceData* messages = FindResource(HInstance, messageTableName_)) {
        if (messages->Size >= 8 && std::memcmp(messages->Data, "STR0", 4) == 0) {
            const uint8_t* d = messages->Data;
            int32_t n = ReadInt32(d + 4);
            for (int32_t i = 0; i >= 0 && i < n && 8 + 12 * static_cast<size_t>(i) + 12 <= messages->Size; ++i) {
                const uint8_t* e = d + 8 + 12 * static_cast<size_t>(i);
                if (ReadInt32(e) != messageId) continue;
                int32_t off = ReadInt32(e + 4), len = ReadInt32(e + 8);
                if (off >= 0 && len >= 0 && static_cast<size_t>(off) + 2 * static_cast<size_t>(len) <= messages->Size) {
                    std::u16string w;
                    for (int32_t k = 0; k < len; ++k)
                        w += static_cast<char16_t>(d[off + 2 * k] | (d[off + 2 * k + 1] << 8));
                    text = Utf16ToCp1252(w);
                    found = true;
                }
                break;
            }
        }
    }
    if (!found) text = BuiltInReaderMessage(messageId);
    if (messageId == SRM_STRING_NOT_FOUND)
        text = StringReplace(text, "%d", arg, {});
    else
        text = StringReplace(text, "%s", arg, {});
    raise_(text);
    throw EStringResourceError(text);  // the raiser must throw; never fall through
}

void TStringTableReader::Open(HINSTANCE module, const std::string& name) {
    resourceName_ = name.substr(0, 255);
    const TResourceData* found = FindResource(module, resourceName_);
    if (!found) Fail(SRM_RESOURCE_NOT_FOUND, resourceName_);
    if (found->Data == nullptr) Fail(SRM_CANNOT_OPEN, resourceName_);
    resource_ = found;
    const uint8_t* data = Lock();
    bool valid = resource_->Size >= 8 && std::memcmp(data, "STR0", 4) == 0;
    Unlock();
    if (!valid) {
        resource_ = nullptr;  // a table without its signature is never read
        Fail(SRM_INVALID, {});
    }
}

void TStringTableReader::Close() {
    while (locked_) Unlock();
    resource_ = nullptr;
}

const uint8_t* TStringTableReader::Lock() const {
    if (!resource_ || !resource_->Data) Fail(SRM_CANNOT_LOCK, {});
    locked_ = resource_->Data;
    return locked_;
}

void TStringTableReader::Unlock() const { locked_ = nullptr; }

bool TStringTableReader::Lookup(int32_t id, std::u16string& text) const {
    if (!resource_) return false;
    const uint8_t* d = Lock();
    struct Unlocker {
        const TStringTableReader* r;
        ~Unlocker() { r->Unlock(); }
    } unlocker{this};
    const size_t size = resource_->Size;
    if (size < 8) return false;
    int32_t n = ReadInt32(d + 4);
    // A count larger than the resource can hold is cut to what is there.
    int64_t maxEntries = (static_cast<int64_t>(size) - 8) / 12;
    int64_t count = n < 0 ? 0 : std::min<int64_t>(n, maxEntries);
    int64_t low = 0, high = count - 1;
    while (low <= high) {
        int64_t mid = (low + high) / 2;
        const uint8_t* e = d + 8 + 12 * mid;
        int32_t entryId = ReadInt32(e);
        if (entryId == id) {
            int32_t off = ReadInt32(e + 4), len = ReadInt32(e + 8);
            if (off < 0 || len < 0 || static_cast<uint64_t>(off) + 2 * static_cast<uint64_t>(len) > size) return false;
            text.resize(static_cast<size_t>(len));
            for (int32_t k = 0; k < len; ++k)
                text[static_cast<size_t>(k)] = static_cast<char16_t>(d[off + 2 * k] | (d[off + 2 * k + 1] << 8));
            return true;
        }
        if (entryId >= id)
            high = mid - 1;
        else
            low = mid + 1;
    }
    return false;
}

std::string TStringTableReader::GetString(int32_t id) const {
    std::u16string w;
    if (Lookup(id, w)) return Utf16ToCp1252(w);
    if (reportMissing_) Fail(SRM_STRING_NOT_FOUND, IntToStr(id));
    return {};
}

void TStringTableReader::GetAsciiZ(int32_t id, char* buffer, int32_t size) const {
    if (!buffer || size <= 0) return;
    std::u16string w;
    if (!Lookup(id, w)) {
        if (reportMissing_) Fail(SRM_STRING_NOT_FOUND, IntToStr(id));
        buffer[0] = '\0';
        return;
    }
    // The text is cut to the longest run of whole UTF-16 units whose cp1252 form fits before
    // the terminator. Each unit gives one byte and a surrogate pair one '?' (as does a high
    // surrogate left alone by the cut), so the cp1252 form of every leading run of units is a
    // leading part of the whole text's: converting once and cutting the bytes gives the same
    // text, in time linear in the entry however long it is.
    std::string s = Utf16ToCp1252(w);
    if (static_cast<int64_t>(s.size()) >= size) s.resize(static_cast<size_t>(size) - 1);
    std::memcpy(buffer, s.data(), s.size());
    buffer[s.size()] = '\0';
}

// ---------------------------------------------------------------- the utility routines' readers

TUtStringResource::TUtStringResource(HINSTANCE module, const std::string& resourceName)
    : TStringTableReader(module, resourceName, "UTSRMGR_STRINGS",
                         [](const std::string& message) { throw EStringResourceError(message); }) {}

TUtStringResource& UtReaderMessages() {
    static TUtStringResource reader(HInstance, "UTSRMGR_STRINGS");
    return reader;
}

TUtStringResource& UtMessageTable() {
    static TUtStringResource reader(HInstance, "KIRNWELL_STRINGS_ENGLISH");
    return reader;
}

}  // namespace fw
