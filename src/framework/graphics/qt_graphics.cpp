// Colours, fonts and text between the graphics classes and Qt.
#include "framework/graphics/qt_graphics.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>

#include <algorithm>
#include <cmath>

#include "framework/core/exception.h"
#include "framework/core/text_codec.h"
#include "framework/core/pascal.h"

namespace fw {

QColor ToQColor(TColor color) {
    uint32_t rgb = ColorToDeviceRGB(color);
    return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

TColor FromQColor(const QColor& c) {
    return RGB(static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()), static_cast<uint8_t>(c.blue()));
}

namespace {

// The system's font names drawn with an installed face of the same design: the metric twins
// among the Liberation fonts, and DejaVu faces for the other fixed-pitch and serif designs.
struct FontAlias {
    const char* name;
    const char* family;
};
constexpr FontAlias kFontAliases[] = {
    {"Arial", "Liberation Sans"},
    {"Helvetica", "Liberation Sans"},
    {"MS Sans Serif", "Liberation Sans"},
    {"Microsoft Sans Serif", "Liberation Sans"},
    {"Arial Narrow", "Liberation Sans"},
    {"Tahoma", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"Times", "Liberation Serif"},
    {"Tms Rmn", "Liberation Serif"},
    {"MS Serif", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
    {"Courier", "Liberation Mono"},
    {"Fixedsys", "DejaVu Sans Mono"},
    {"Terminal", "DejaVu Sans Mono"},
    {"Lucida Console", "DejaVu Sans Mono"},
    {"Consolas", "DejaVu Sans Mono"},
    {"Georgia", "DejaVu Serif"},
    {"Garamond", "DejaVu Serif"},
    {"Book Antiqua", "DejaVu Serif"},
    {"Century Schoolbook", "DejaVu Serif"},
    {"Bookman Old Style", "DejaVu Serif"},
    {"Palatino Linotype", "DejaVu Serif"},
};

}  // namespace

QString MapFontName(const std::string& name) {
    const std::string key = LowerCase(name);
    for (const FontAlias& a : kFontAliases)
        if (key == LowerCase(a.name)) return QString::fromLatin1(a.family);
    return QStringLiteral("DejaVu Sans");
}

std::vector<std::string> ScreenFontNames() {
    EnsureGuiApplication();
    std::vector<std::string> names;
    for (const QString& family : QFontDatabase::families()) names.push_back(QStringToCp1252(family));
    for (const FontAlias& a : kFontAliases) names.push_back(a.name);
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

namespace {

// Em size in pixels of a face whose cell (ascent + descent) is cellHeight pixels.
int PixelSizeForCell(const QFont& base, int cellHeight) {
    static QHash<QString, double> ratios;  // cell height per pixel of em, by family and style
    QString key = base.family() + QLatin1Char('/') + QString::number(base.weight()) + (base.italic() ? QStringLiteral("i") : QString());
    auto it = ratios.find(key);
    if (it == ratios.end()) {
        QFont probe(base);
        probe.setPixelSize(200);
        QFontMetricsF fm(probe);
        double r = (fm.ascent() + fm.descent()) / 200.0;
        if (r <= 0.1) r = 1.0;
        it = ratios.insert(key, r);
    }
    int px = static_cast<int>(std::lround(cellHeight / it.value()));
    return px < 1 ? 1 : px;
}

}  // namespace

QFont ToQFont(const TFont& font) {
    QFont f(MapFontName(font.Name()));
    f.setWeight(font.Style().Contains(TFontStyle::fsBold) ? QFont::Bold : QFont::Normal);
    f.setItalic(font.Style().Contains(TFontStyle::fsItalic));
    f.setUnderline(font.Style().Contains(TFontStyle::fsUnderline));
    f.setStrikeOut(font.Style().Contains(TFontStyle::fsStrikeOut));
    // The same advances and glyphs on every platform: design metrics without hinting, no
    // kerning (the device does not kern), grey rather than coloured edges.
    f.setKerning(false);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::NoSubpixelAntialias);
    if (font.Pitch() == TFontPitch::fpFixed) {
        f.setFixedPitch(true);
        f.setStyleHint(QFont::TypeWriter);
    }
    int h = font.Height();
    if (h < 0) f.setPixelSize(-h);
    else if (h > 0) f.setPixelSize(PixelSizeForCell(f, h));
    else f.setPixelSize(std::max(1, 12 * font.PixelsPerInch() / 96));
    return f;
}

void EnsureGuiApplication() {
    QCoreApplication* app = QCoreApplication::instance();
    if (app) {
        if (!qobject_cast<QGuiApplication*>(app))
            throw EInvalidOperation("Text cannot be measured without the graphical application object");
        return;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "tallibar";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);  // lives as long as the process
}

QString Cp1252ToQString(const std::string& text) {
    QString s;
    s.reserve(static_cast<qsizetype>(text.size()));
    for (char ch : text) {
        char32_t u = Cp1252ToUnicode(Byte(ch));
        s.append(QChar(static_cast<char16_t>(u)));
    }
    return s;
}

std::string QStringToCp1252(const QString& text) {
    return Utf16ToCp1252(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size())));
}

}  // namespace fw
