#include "data/text_utils.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "framework/core/pascal.h"

namespace data {

std::string TrimRightBlanks(const std::string& s) {
    size_t n = s.size();
    while (n > 0 && s[n - 1] == ' ') --n;
    return s.substr(0, n);
}

std::string TrimLeftBlanks(const std::string& s) {
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    return s.substr(i);
}

bool TryParseInt32(const std::string& s, int32_t& value) {
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    bool neg = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        neg = s[i] == '-';
        ++i;
    }
    if (i >= s.size()) return false;
    int base = 10;
    if (s[i] == '$') {
        base = 16;
        ++i;
        if (i >= s.size()) return false;
    }
    uint64_t acc = 0;
    for (; i < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else return false;
        acc = acc * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
        if (acc > 0xFFFFFFFFull) return false;
    }
    if (base == 16) {
        // Hexadecimal texts cover the whole 32-bit pattern, as the platform reads them.
        int32_t v = static_cast<int32_t>(static_cast<uint32_t>(acc));
        value = neg ? static_cast<int32_t>(0u - static_cast<uint32_t>(v)) : v;
        return true;
    }
    if (neg) {
        if (acc > 2147483648ull) return false;
        value = static_cast<int32_t>(-static_cast<int64_t>(acc));
    } else {
        if (acc > 2147483647ull) return false;
        value = static_cast<int32_t>(acc);
    }
    return true;
}

bool TryParseFloat(const std::string& s, double& value) {
    if (s.empty()) return false;
    const char* b = s.data();
    const char* e = b + s.size();
    if (*b == '+') ++b;
    if (b == e) return false;
    // from_chars has no leading "+" and accepts no ".5"; both are fine here.
    std::string buf;
    const char* p = b;
    bool neg = false;
    if (*p == '-') {
        neg = true;
        ++p;
    }
    if (p == e || *p == '+' || *p == '-') return false;
    if (*p == '.') buf = "0";
    buf.append(p, e);
    if (!buf.empty() && buf.back() == '.') buf += '0';
    for (char c : buf)
        if (!((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-')) return false;
    double v = 0;
    auto r = std::from_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::general);
    if (r.ec != std::errc() || r.ptr != buf.data() + buf.size()) return false;
    value = neg ? -v : v;
    return std::isfinite(value);
}

// The number texts are the framework's Pascal routines, so every subsystem writes the same
// digits (15 significant digits, halves rounded away from zero).


}  // namespace data
