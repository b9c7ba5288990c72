// cp1252 <-> Qt string conversion for the widgets. The bytes 0x80-0x9F are the cp1252
// punctuation and letters, not the Latin-1 control characters; the five bytes cp1252 leaves
// undefined map to themselves so nothing is lost on a round trip.
#include "framework/widgets/qt_bridge.h"

namespace fw {

namespace {
const char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
}  // namespace

QString ToQString(const std::string& cp1252) {
    QString out;
    out.reserve(static_cast<qsizetype>(cp1252.size()));
    for (unsigned char b : cp1252) {
        if (b >= 0x80 && b < 0xA0)
            out.append(QChar(kHigh[b - 0x80]));
        else
            out.append(QChar(static_cast<char16_t>(b)));
    }
    return out;
}

QString WindowTitleToQt(const std::string& title) {
    QString out = ToQString(title);
    out.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    return out;
}

char CharToCp1252(QChar c) {
    char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return static_cast<char>(u);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == u) return static_cast<char>(0x80 + i);
    return '?';
}

bool TryCharToCp1252(char32_t u, char& out) {
    if (u > 0xFFFF) return false;
    char c = CharToCp1252(QChar(static_cast<char16_t>(u)));
    if (c == '?' && u != U'?') return false;
    out = c;
    return true;
}

bool FitsCp1252(const QString& text) {
    // A character past the 16-bit range comes as a surrogate pair, and no half has a byte.
    char c = 0;
    for (QChar q : text)
        if (!TryCharToCp1252(q.unicode(), c)) return false;
    return true;
}

std::string FromQString(const QString& text) {
    std::string out;
    out.reserve(static_cast<size_t>(text.size()));
    for (QChar c : text) out.push_back(CharToCp1252(c));
    return out;
}

}  // namespace fw
