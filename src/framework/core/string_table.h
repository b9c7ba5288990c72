#pragma once
// String tables in the "STR0" layout, stored as named raw-data resources of the program.
//
// Layout (little-endian): "STR0", int32 count N, N entries of (int32 id, int32 byte offset of
// the text from the start of the resource, int32 length in UTF-16 units) sorted by id, then
// the texts in UTF-16LE one after another.
//
// Tables are generated at build time from "id=text" sources (tallibar_string_table() in
// CMake) into objects that register themselves here by name. Each component family keeps
// its own tables and a reader class of its own over TStringTableReader, whose failures raise
// the family's EStringResourceError with texts from the family's reader-message table.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "framework/core/exception.h"

namespace fw {

// Module handle of the program: every handle maps to the one module holding the resources.
using HINSTANCE = uintptr_t;
constexpr HINSTANCE HInstance = 0;

// --- the resource store ---
struct TResourceData {
    const uint8_t* Data = nullptr;
    size_t Size = 0;
};
// Registers a raw-data resource (the bytes must outlive the registration). A name already
// registered is replaced. Names compare without regard to the case of a-z.
void RegisterResource(const std::string& name, const uint8_t* data, size_t size);
void UnregisterResource(const std::string& name);
// nullptr when no resource of that name exists.
const TResourceData* FindResource(HINSTANCE module, const std::string& name);

// The store behind the functions above. It is defined inline here so that a generated table
// object registers itself without needing anything else from the library at link time.
namespace detail {
struct TResourceStore {
    std::mutex Lock;
    std::map<std::string, TResourceData> ByName;  // key: the name with a-z upper-cased
};
inline TResourceStore& ResourceStore() {
    static TResourceStore store;
    return store;
}
inline std::string ResourceKey(const std::string& name) {
    std::string key = name;
    for (char& c : key)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return key;
}
}  // namespace detail

// Static registration object used by the generated table sources.
struct TResourceRegistration {
    TResourceRegistration(const char* name, const uint8_t* data, size_t size) {
        detail::TResourceStore& s = detail::ResourceStore();
        std::lock_guard<std::mutex> guard(s.Lock);
        s.ByName[detail::ResourceKey(name)] = TResourceData{data, size};
    }
};

// Builds the bytes of a table from (id, UTF-16 text) pairs; used by the generator and tests.
std::string BuildStringTable(const std::vector<std::pair<int32_t, std::u16string>>& entries);

// --- the core's reader exception and its message ids ---
class EStringResourceError : public Exception {
public:
    using Exception::Exception;
};

enum : int32_t {
    SRM_STRING_NOT_FOUND = 1,    // "String not found: %d"
    SRM_CANNOT_LOCK = 2,         // "Cannot lock resource"
    SRM_RESOURCE_NOT_FOUND = 3,  // "String resource not found: %s"
    SRM_CANNOT_OPEN = 4,         // "Unable to open string resource: %s"
    SRM_INVALID = 5,             // "Invalid string resource"
};

// The shared reader. A family's reader derives from it and passes the name of its own
// message table and how to raise its exception class.
class TStringTableReader {
public:
    using TRaise = std::function<void(const std::string& message)>;  // must throw

    // Opens resourceName (an empty name leaves the reader closed).
    TStringTableReader(HINSTANCE module, const std::string& resourceName,
                       std::string messageTableName, TRaise raise);
    ~TStringTableReader();
    TStringTableReader(const TStringTableReader&) = delete;
    TStringTableReader& operator=(const TStringTableReader&) = delete;

    // Closes the current table, then opens the named one unless the name is empty.
    void SwitchTable(HINSTANCE module, const std::string& resourceName);
    // The text of id in cp1252 (characters outside it become '?'); empty when absent or
    // when the reader is closed.
    std::string GetString(int32_t id) const;
    // Copies the text into buffer of size bytes, NUL-terminated, at most size-1 characters;
    // an absent id gives an empty, NUL-terminated buffer. Nothing is written when size <= 0.
    void GetAsciiZ(int32_t id, char* buffer, int32_t size) const;

    bool ReportMissing() const { return reportMissing_; }
    void SetReportMissing(bool value) { reportMissing_ = value; }
    bool IsOpen() const { return resource_ != nullptr; }
    const std::string& ResourceName() const { return resourceName_; }

private:
    void Open(HINSTANCE module, const std::string& name);
    void Close();
    const uint8_t* Lock() const;
    void Unlock() const;
    // UTF-16 units of id; false when absent.
    bool Lookup(int32_t id, std::u16string& text) const;
    [[noreturn]] void Fail(int32_t messageId, const std::string& arg) const;

    bool reportMissing_ = false;
    const TResourceData* resource_ = nullptr;
    // Lookups may come from several threads at once; the pointer itself is the only shared state.
    mutable std::atomic<const uint8_t*> locked_{nullptr};
    std::string resourceName_;
    std::string messageTableName_;
    TRaise raise_;
};

// The utility routines' reader: its own messages on "UTSRMGR_STRINGS", raising
// fw::EStringResourceError.
class TUtStringResource : public TStringTableReader {
public:
    TUtStringResource(HINSTANCE module, const std::string& resourceName);
};

// The utility routines' global readers, created on first use and kept for the whole run:
// the reader's own message table and the utility library's message table
// ("KIRNWELL_STRINGS_ENGLISH").
TUtStringResource& UtReaderMessages();
TUtStringResource& UtMessageTable();

}  // namespace fw
