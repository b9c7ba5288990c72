#pragma once
// A stand-in for the system registry, which Linux does not have: keys are folders under the
// program folder ("registry/<ROOT>/<key path>/"), and each value is one file named after the
// value, whose first byte gives its type. Values are replaced atomically, so a failed write
// leaves the value it replaced. Key paths use "\" (or "/") between names; "." and ".." are
// refused, so nothing is written outside the registry folder.
#include <string>

#include "framework/core/exception.h"

namespace fw {

FW_DECLARE_EXCEPTION(ERegistryException, Exception)

enum class TRegDataType { rdUnknown, rdString, rdBinary };

class TRegistry {
public:
    // root: "HKEY_CURRENT_USER" and the like.
    explicit TRegistry(std::string root = "HKEY_CURRENT_USER") : root_(std::move(root)) {}
    const std::string& RootKey() const { return root_; }
    // Opens the key (creating it when asked); false when it does not exist and may not be
    // made, or the path is not a valid key path.
    bool OpenKey(const std::string& key, bool canCreate);
    void CloseKey() { current_.clear(); }
    bool KeyExists(const std::string& key) const;
    TRegDataType GetDataType(const std::string& name) const;
    bool ValueExists(const std::string& name) const { return GetDataType(name) != TRegDataType::rdUnknown; }
    // Raise ERegistryException when no key is open or the value cannot be written.
    void WriteString(const std::string& name, const std::string& value);
    void WriteBinaryData(const std::string& name, const std::string& bytes);
    // Raise ERegistryException when the value is missing or of another type.
    std::string ReadString(const std::string& name) const;
    std::string ReadBinaryData(const std::string& name) const;

private:
    // The folder of a key; empty for an invalid path.
    std::string KeyFolder(const std::string& key) const;
    std::string ValueFile(const std::string& name) const;
    void WriteValue(const std::string& name, char type, const std::string& bytes);
    bool ReadValue(const std::string& name, char& type, std::string& bytes) const;
    std::string root_;
    std::string current_;  // the open key's folder, ending in "/"
};

}  // namespace fw
