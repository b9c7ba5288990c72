// The registry stand-in over files in the program folder.
#include "framework/core/registry.h"

#include <filesystem>

#include "framework/core/program_folder.h"
#include "framework/core/streams.h"

namespace fw {

namespace {

// A name as a file name: letters and digits stay, every other byte becomes "%XX", so any
// value or key name (blanks, dots, separators) maps to one safe file name.
std::string Escaped(const std::string& name) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : name) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

}  // namespace

std::string TRegistry::KeyFolder(const std::string& key) const {
    std::string folder = ProgramFolder() + "registry/" + Escaped(root_) + "/";
    size_t start = 0;
    while (start <= key.size()) {
        size_t end = key.find_first_of("\\/", start);
        if (end == std::string::npos) end = key.size();
        std::string part = key.substr(start, end - start);
        if (part == "." || part == "..") return {};
        if (!part.empty()) folder += Escaped(part) + "/";
        start = end + 1;
    }
    return folder;
}

bool TRegistry::KeyExists(const std::string& key) const {
    std::string folder = KeyFolder(key);
    std::error_code ec;
    return !folder.empty() && std::filesystem::is_directory(folder, ec);
}

bool TRegistry::OpenKey(const std::string& key, bool canCreate) {
    std::string folder = KeyFolder(key);
    if (folder.empty()) return false;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        if (!canCreate) return false;
        std::filesystem::create_directories(folder, ec);
        if (ec || !std::filesystem::is_directory(folder, ec)) return false;
    }
    current_ = folder;
    return true;
}

std::string TRegistry::ValueFile(const std::string& name) const {
    return current_ + (name.empty() ? std::string("@default") : "@" + Escaped(name));
}

void TRegistry::WriteValue(const std::string& name, char type, const std::string& bytes) {
    if (current_.empty()) throw ERegistryException("No registry key is open");
    if (!WriteFileAtomic(ValueFile(name), std::string(1, type) + bytes))
        throw ERegistryException("Failed to set data for '" + name + "'");
}

bool TRegistry::ReadValue(const std::string& name, char& type, std::string& bytes) const {
    if (current_.empty()) return false;
    std::string all;
    if (!ReadFileBytes(ValueFile(name), all) || all.empty()) return false;
    type = all[0];
    bytes = all.substr(1);
    return type == 'S' || type == 'B';
}

TRegDataType TRegistry::GetDataType(const std::string& name) const {
    char type = 0;
    std::string bytes;
    if (!ReadValue(name, type, bytes)) return TRegDataType::rdUnknown;
    return type == 'S' ? TRegDataType::rdString : TRegDataType::rdBinary;
}

void TRegistry::WriteString(const std::string& name, const std::string& value) { WriteValue(name, 'S', value); }
void TRegistry::WriteBinaryData(const std::string& name, const std::string& bytes) { WriteValue(name, 'B', bytes); }

std::string TRegistry::ReadString(const std::string& name) const {
    char type = 0;
    std::string bytes;
    if (!ReadValue(name, type, bytes) || type != 'S') throw ERegistryException("Invalid data type for '" + name + "'");
    return bytes;
}

std::string TRegistry::ReadBinaryData(const std::string& name) const {
    char type = 0;
    std::string bytes;
    if (!ReadValue(name, type, bytes) || type != 'B') throw ERegistryException("Invalid data type for '" + name + "'");
    return bytes;
}

}  // namespace fw
