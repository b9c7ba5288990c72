#pragma once
// What several fuzz targets share: a program folder for the whole run (for parsers that read
// files from it) and whole-file writes. Header only, so each target stays one source file.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzzsupport {

// A fresh temporary folder set as TALLIBAR_HOME on first use, removed at exit; ends in "/".
inline const std::string& ProgramHome() {
    static const std::string home = [] {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/tallibar-fuzz-XXXXXX";
        if (!::mkdtemp(pattern.data())) std::abort();
        ::setenv("TALLIBAR_HOME", pattern.c_str(), 1);
        static std::string removeAtExit;
        removeAtExit = pattern;
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(removeAtExit, ec);
        });
        return pattern + "/";
    }();
    return home;
}

// Empties the program folder, so one input never sees files an earlier one left.
inline void ClearHome() {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(ProgramHome(), ec)) std::filesystem::remove_all(e.path(), ec);
}

inline void WriteWhole(const std::string& path, const std::string& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) std::abort();
    std::fclose(f);
}

inline void RemoveFile(const std::string& path) { std::remove(path.c_str()); }

// Splits the input at the first occurrence of a separator line: the part before and after.
// Targets that take two texts (a picture and a value) use it; without a separator the whole
// input is the first part.
inline std::pair<std::string, std::string> SplitAt(const std::string& bytes, const std::string& separator) {
    size_t at = bytes.find(separator);
    if (at == std::string::npos) return {bytes, std::string()};
    return {bytes.substr(0, at), bytes.substr(at + separator.size())};
}

}  // namespace fuzzsupport
