#pragma once
// What the roads through the backups on the server share: a posted file field back to its
// bytes, and bytes escaped as the server's replies carry them.
#include <cctype>
#include <string>

namespace approad {

// A posted file field back to its bytes (the program writes each byte as itself, as a
// backslash code or as %XX, which the stand-in has decoded already).
inline std::string DecodePostedFile(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 >= text.size()) {
            out += text[i];
            continue;
        }
        const char c = text[++i];
        switch (c) {
            case '0': out += '\0'; break;
            case '2': out += '%'; break;
            case '3': out += '+'; break;
            case '4': out += '&'; break;
            case '5': out += '='; break;
            case '6': out += static_cast<char>(26); break;
            case '\\': out += '\\'; break;
            default:
                if (c >= 'a' && c <= 'y') out += static_cast<char>(c - 96);
                else if (c >= 'A' && c <= 'E') out += static_cast<char>(27 + (c - 'A'));
                else out += c;
        }
    }
    return out;
}

inline std::string Percent(const std::string& bytes) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        if (std::isalnum(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace approad
