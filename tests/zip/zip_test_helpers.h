#pragma once
// Helpers of the zip tests: running the interop programs, making test data, and building
// small archives byte by byte where a test needs exact control of the records.
#include <cstdint>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "framework/core/crc32.h"
#include "support/temp_folder.h"

namespace ziptest {

// Runs a shell command; returns its exit status and stdout (stderr joined).
inline int Shell(const std::string& cmd, std::string* out = nullptr) {
    std::string full = cmd + " 2>&1";
    FILE* p = ::popen(full.c_str(), "r");
    if (!p) return -1;
    std::string text;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) text.append(buf, n);
    int st = ::pclose(p);
    if (out) *out = text;
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

inline std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) {
        if (c == '\'') q += "'\\''";
        else q += c;
    }
    return q + "'";
}

// Deterministic pseudo-random bytes (incompressible).
inline std::string RandomBytes(size_t n, uint32_t seed = 1) {
    std::string s(n, '\0');
    uint64_t x = seed * 0x9E3779B97F4A7C15ull + 1;
    for (size_t i = 0; i < n; ++i) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        s[i] = static_cast<char>(x >> 24);
    }
    return s;
}

// Text that looks like a class file: keys and values with repetition.
inline std::string ClassText(size_t n) {
    static const char* words[] = {"NAME", "Smith", "Johnson", "SCORE", "Quiz", "Homework", "Test", "Attendance",
                                  "Present", "Absent", "Term", "Category", "Weight", "Comment", "Good work"};
    std::string s;
    uint32_t x = 7;
    int line = 0;
    while (s.size() < n) {
        x = x * 134775813u + 1;
        s += "[STUDENT" + std::to_string(line % 40) + "]\r\n";
        s += std::string(words[x % 15]) + "=" + words[(x >> 8) % 15] + " " + std::to_string((x >> 16) % 101) + "\r\n";
        ++line;
    }
    s.resize(n);
    return s;
}

inline void Put16(std::string& b, uint16_t v) {
    b += static_cast<char>(v & 0xFF);
    b += static_cast<char>(v >> 8);
}
inline void Put32(std::string& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b += static_cast<char>((v >> (8 * i)) & 0xFF);
}
inline uint16_t Get16(const std::string& b, size_t p) { return static_cast<uint16_t>(uint8_t(b[p]) | uint8_t(b[p + 1]) << 8); }
inline uint32_t Get32(const std::string& b, size_t p) {
    return uint32_t(uint8_t(b[p])) | uint32_t(uint8_t(b[p + 1])) << 8 | uint32_t(uint8_t(b[p + 2])) << 16 | uint32_t(uint8_t(b[p + 3])) << 24;
}

struct RawMember {
    std::string name;
    std::string data;      // as stored (already compressed / encrypted)
    uint16_t method = 0;
    uint16_t flags = 0;
    uint32_t crc = 0;
    uint32_t size = 0;     // uncompressed
    uint16_t time = 0x6000, date = 0x5A8C;
    std::string localExtra, centralExtra;
    uint16_t versionNeeded = 10;
};

// A whole archive from members, with an optional comment.
inline std::string BuildZip(const std::vector<RawMember>& members, const std::string& comment = "") {
    std::string out, dir;
    for (const auto& m : members) {
        uint32_t offset = static_cast<uint32_t>(out.size());
        Put32(out, 0x04034B50);
        Put16(out, m.versionNeeded);
        Put16(out, m.flags);
        Put16(out, m.method);
        Put16(out, m.time);
        Put16(out, m.date);
        Put32(out, m.crc);
        Put32(out, static_cast<uint32_t>(m.data.size()));
        Put32(out, m.size);
        Put16(out, static_cast<uint16_t>(m.name.size()));
        Put16(out, static_cast<uint16_t>(m.localExtra.size()));
        out += m.name + m.localExtra + m.data;
        Put32(dir, 0x02014B50);
        Put16(dir, 20);
        Put16(dir, m.versionNeeded);
        Put16(dir, m.flags);
        Put16(dir, m.method);
        Put16(dir, m.time);
        Put16(dir, m.date);
        Put32(dir, m.crc);
        Put32(dir, static_cast<uint32_t>(m.data.size()));
        Put32(dir, m.size);
        Put16(dir, static_cast<uint16_t>(m.name.size()));
        Put16(dir, static_cast<uint16_t>(m.centralExtra.size()));
        Put16(dir, 0);
        Put16(dir, 0);
        Put16(dir, 0);
        Put32(dir, 0x20);
        Put32(dir, offset);
        dir += m.name + m.centralExtra;
    }
    uint32_t dirOffset = static_cast<uint32_t>(out.size());
    out += dir;
    Put32(out, 0x06054B50);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, static_cast<uint16_t>(members.size()));
    Put16(out, static_cast<uint16_t>(members.size()));
    Put32(out, static_cast<uint32_t>(dir.size()));
    Put32(out, dirOffset);
    Put16(out, static_cast<uint16_t>(comment.size()));
    out += comment;
    return out;
}

inline RawMember StoredMember(const std::string& name, const std::string& data) {
    RawMember m;
    m.name = name;
    m.data = data;
    m.crc = fw::Crc32(data.data(), data.size());
    m.size = static_cast<uint32_t>(data.size());
    return m;
}

}  // namespace ziptest
