// The texts of the HTTP client: splitting URLs, HTTP dates and Base64.
#include <ctime>

#include "framework/core/datetime.h"
#include "framework/core/pascal.h"
#include "net/http_client.h"

namespace net {

TUrlParts SplitUrl(const std::string& url) {
    TUrlParts r;
    if (url.empty()) return r;
    std::string rest;
    size_t sep = url.find("://");
    if (sep != std::string::npos) {
        r.Proto = url.substr(0, sep);
        rest = url.substr(sep + 3);
    } else if (url[0] == '/') {
        r.Proto = "http";
        if (url.size() < 2 || url[1] != '/') {
            r.Path = url;
            return r;
        }
        rest = url.substr(2);
    } else if (fw::StartsText("http:", url)) {
        r.Proto = "http";
        if (url.size() < 7 || url[6] != '/') {
            r.Path = url.substr(5);
            return r;
        }
        rest = url.substr(7);
    } else if (fw::StartsText("mailto:", url)) {
        r.Proto = "mailto";
        rest = url.substr(7);
    } else {
        rest = url;
    }
    size_t slash = rest.find_first_of("/?");
    std::string authority = rest.substr(0, slash);
    if (slash != std::string::npos) r.Path = rest[slash] == '?' ? "/" + rest.substr(slash) : rest.substr(slash);
    size_t at = authority.rfind('@');
    size_t colon = authority.rfind(':');
    size_t hostStart = at == std::string::npos ? 0 : at + 1;
    if (colon != std::string::npos && (at == std::string::npos || colon > at)) {
        r.Port = authority.substr(colon + 1);
        r.Host = authority.substr(hostStart, colon - hostStart);
    } else {
        r.Host = authority.substr(hostStart);
    }
    if (at != std::string::npos) {
        std::string user = authority.substr(0, at);
        size_t c = user.find(':');
        r.User = user.substr(0, c);
        if (c != std::string::npos) r.Pass = user.substr(c + 1);
    }
    return r;
}

std::string FormatHttpDate(double dateTime) {
    static const char kDays[] = "MonTueWedThuFriSatSun";
    static const char kMonths[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
    uint16_t y, mo, d, h, mi, s, ms;
    fw::DecodeDateTime(dateTime, y, mo, d, h, mi, s, ms);
    int64_t days = static_cast<int64_t>(dateTime);
    int dow = static_cast<int>(((days - 2) % 7 + 7) % 7);
    auto two = [](int v) { return std::string(1, static_cast<char>('0' + v / 10 % 10)) + static_cast<char>('0' + v % 10); };
    std::string year = fw::IntToStr(y);
    while (year.size() < 4) year = "0" + year;
    return std::string(kDays + dow * 3, 3) + ", " + two(d) + " " + std::string(kMonths + (mo - 1) * 3, 3) + " " + year +
           " " + two(h) + ":" + two(mi) + ":" + two(s);
}

double LocalToUtc(double dateTime) {
    uint16_t y, mo, d, h, mi, s, ms;
    fw::DecodeDateTime(dateTime, y, mo, d, h, mi, s, ms);
    std::tm local{};
    local.tm_year = y - 1900;
    local.tm_mon = mo - 1;
    local.tm_mday = d;
    local.tm_hour = h;
    local.tm_min = mi;
    local.tm_sec = s;
    local.tm_isdst = -1;
    std::time_t t = std::mktime(&local);
    if (t == static_cast<std::time_t>(-1)) return dateTime;
    std::tm utc{};
    gmtime_r(&t, &utc);
    return fw::EncodeDateTime(static_cast<uint16_t>(utc.tm_year + 1900), static_cast<uint16_t>(utc.tm_mon + 1),
                              static_cast<uint16_t>(utc.tm_mday), static_cast<uint16_t>(utc.tm_hour),
                              static_cast<uint16_t>(utc.tm_min), static_cast<uint16_t>(utc.tm_sec), ms);
}

std::string EncodeBase64(const std::string& data) {
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((data.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < data.size(); i += 3) {
        uint32_t v = (static_cast<uint8_t>(data[i]) << 16) | (static_cast<uint8_t>(data[i + 1]) << 8) |
                     static_cast<uint8_t>(data[i + 2]);
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    if (i < data.size()) {
        uint32_t v = static_cast<uint8_t>(data[i]) << 16;
        if (i + 1 < data.size()) v |= static_cast<uint8_t>(data[i + 1]) << 8;
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += i + 1 < data.size() ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

}  // namespace net
