#include "data/text_utils.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace data {

std::string UpperCaseAscii(const std::string& s) {
    std::string r = s;
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return r;
}

bool SameTextAscii(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
        if (x != y) return false;
    }
    return true;
}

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

std::string TrimControl(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
    return s.substr(b, e - b);
}

std::string IntText(int64_t n) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, n);
    return std::string(buf, r.ptr);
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

namespace {

// Decimal digits and exponent of |x| rounded to `sig` significant digits:
// x = 0.d1d2d3... * 10^exp. digits has no trailing zeros (empty for 0).
void DecimalDigits(double x, int sig, std::string& digits, int& exp) {
    digits.clear();
    exp = 0;
    x = std::fabs(x);
    if (x == 0) return;
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, sig - 1);
    std::string t(buf, r.ptr);
    size_t ePos = t.find('e');
    std::string mant = t.substr(0, ePos);
    int e10 = 0;
    std::from_chars(t.data() + ePos + 1 + (t[ePos + 1] == '+' ? 1 : 0), t.data() + t.size(), e10);
    for (char c : mant)
        if (c != '.') digits += c;
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    exp = e10 + 1;
}

}  // namespace

std::string GeneralFloatText(double x) {
    if (std::isnan(x)) return "NAN";
    if (std::isinf(x)) return x > 0 ? "INF" : "-INF";
    std::string digits;
    int exp;
    DecimalDigits(x, 15, digits, exp);
    if (digits.empty()) return "0";
    std::string out = x < 0 ? "-" : "";
    if (exp > 15 || exp < -3) {
        out += digits[0];
        if (digits.size() > 1) out.append(1, '.').append(digits, 1, std::string::npos);
        out.append(1, 'E').append(IntText(exp - 1));
        return out;
    }
    if (exp <= 0) {
        out += "0." + std::string(static_cast<size_t>(-exp), '0') + digits;
        return out;
    }
    if (static_cast<int>(digits.size()) <= exp) {
        out += digits + std::string(static_cast<size_t>(exp) - digits.size(), '0');
    } else {
        out += digits.substr(0, static_cast<size_t>(exp)) + "." + digits.substr(static_cast<size_t>(exp));
    }
    return out;
}

std::string FormatPicture(const std::string& picture, double x) {
    size_t dot = picture.find('.');
    std::string intPart = picture.substr(0, dot);
    std::string decPart = dot == std::string::npos ? "" : picture.substr(dot + 1);
    bool thousands = intPart.find(',') != std::string::npos;
    int minInt = 0;
    for (char c : intPart)
        if (c == '0') ++minInt;
    int reqDec = 0, maxDec = 0;
    for (char c : decPart) {
        if (c == '0') reqDec = ++maxDec;
        else if (c == '#') ++maxDec;
    }
    if (std::isnan(x) || std::isinf(x)) return GeneralFloatText(x);
    // Round half away from zero on the 15-significant-digit decimal form.
    std::string digits;
    int exp;
    DecimalDigits(x, 15, digits, exp);
    // Integer digits and fractional digits as decimal strings.
    std::string ip, fp;
    if (!digits.empty()) {
        if (exp > 0) {
            if (static_cast<int>(digits.size()) <= exp) {
                ip = digits + std::string(static_cast<size_t>(exp) - digits.size(), '0');
            } else {
                ip = digits.substr(0, static_cast<size_t>(exp));
                fp = digits.substr(static_cast<size_t>(exp));
            }
        } else {
            fp = std::string(static_cast<size_t>(-exp), '0') + digits;
        }
    }
    bool roundUp = static_cast<int>(fp.size()) > maxDec && fp[static_cast<size_t>(maxDec)] >= '5';
    fp = fp.substr(0, std::min(fp.size(), static_cast<size_t>(maxDec)));
    fp.resize(static_cast<size_t>(maxDec), '0');
    std::string all = ip + fp;
    if (roundUp) {
        int i = static_cast<int>(all.size()) - 1;
        while (i >= 0 && all[static_cast<size_t>(i)] == '9') all[static_cast<size_t>(i--)] = '0';
        if (i < 0) {
            all.insert(all.begin(), '1');
        } else {
            ++all[static_cast<size_t>(i)];
        }
    }
    ip = all.substr(0, all.size() - static_cast<size_t>(maxDec));
    fp = all.substr(all.size() - static_cast<size_t>(maxDec));
    size_t lead = 0;
    while (lead < ip.size() && ip[lead] == '0') ++lead;
    ip = ip.substr(lead);
    while (static_cast<int>(fp.size()) > reqDec && fp.back() == '0') fp.pop_back();
    bool isZero = ip.empty() && fp.find_first_not_of('0') == std::string::npos;
    while (static_cast<int>(ip.size()) < minInt) ip.insert(ip.begin(), '0');
    if (thousands && ip.size() > 3) {
        std::string g;
        int cnt = 0;
        for (size_t i = ip.size(); i-- > 0;) {
            g.insert(g.begin(), ip[i]);
            if (++cnt % 3 == 0 && i > 0) g.insert(g.begin(), ',');
        }
        ip = g;
    }
    std::string out = ip;
    if (!fp.empty()) out += "." + fp;
    if (x < 0 && !isZero) out = "-" + out;
    return out;
}

}  // namespace data
