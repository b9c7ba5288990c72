// The clipboard over Qt's.
#include "framework/widgets/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <map>

#include "framework/graphics/bitmap.h"
#include "framework/graphics/qt_graphics.h"
#include "framework/widgets/qt_bridge.h"
#include "framework/core/pascal.h"

namespace fw {

namespace {

// A registered format by its upper-cased name (names match without regard to case): its number
// and its name as first registered, which is the name the format goes by.
struct TRegisteredFormat {
    uint32_t Id;
    std::string Name;
};
std::map<std::string, TRegisteredFormat>& FormatNames() {
    static std::map<std::string, TRegisteredFormat> names;
    return names;
}

// The MIME types a format goes by; the first is the one written and read first.
QStringList MimeTypes(uint32_t format) {
    if (format == CF_TEXT || format == CF_UNICODETEXT) return {QStringLiteral("text/plain")};
    std::string name = ClipboardFormatName(format);
    if (UpperCase(name) == "RICH TEXT FORMAT")
        return {QStringLiteral("text/rtf"), QStringLiteral("text/richtext"),
                QStringLiteral("application/x-qt-windows-mime;value=\"Rich Text Format\"")};
    if (!name.empty())
        return {QStringLiteral("application/x-qt-windows-mime;value=\"") + ToQString(name) + QStringLiteral("\"")};
    return {};
}

// A picture another program offers only as an image file's bytes (PNG, BMP).
QByteArray EncodedImage(const QMimeData& m) {
    for (const char* type : {"image/png", "image/bmp", "image/x-bmp"})
        if (m.hasFormat(QString::fromLatin1(type))) return m.data(QString::fromLatin1(type));
    return {};
}

std::string Bytes(const QByteArray& a) { return std::string(a.constData(), static_cast<size_t>(a.size())); }

std::string CrLf(const std::string& s) {
    std::string r;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\n' && (i == 0 || s[i - 1] != '\r')) r += '\r';
        r += s[i];
    }
    return r;
}

}  // namespace

uint32_t RegisterClipboardFormat(const std::string& name) {
    auto& names = FormatNames();
    std::string key = UpperCase(name);
    auto it = names.find(key);
    if (it != names.end()) return it->second.Id;
    uint32_t id = 0xC000 + static_cast<uint32_t>(names.size());
    names[key] = TRegisteredFormat{id, name};
    return id;
}

std::string ClipboardFormatName(uint32_t format) {
    for (const auto& [key, registered] : FormatNames())
        if (registered.Id == format) return registered.Name;
    return {};
}

TClipboard& Clipboard() {
    static TClipboard clipboard;
    return clipboard;
}

void TClipboard::Open() {
    if (openCount_++ == 0) pending_ = new QMimeData();
}

void TClipboard::Close() {
    if (openCount_ == 0) return;
    if (--openCount_ == 0) {
        QGuiApplication::clipboard()->setMimeData(pending_);
        pending_ = nullptr;
    }
}

void TClipboard::Clear() {
    if (pending_) {
        pending_->clear();
        return;
    }
    QGuiApplication::clipboard()->clear();
}

bool TClipboard::HasFormat(uint32_t format) const {
    const QMimeData* m = pending_ ? pending_ : QGuiApplication::clipboard()->mimeData();
    if (!m) return false;
    if (format == CF_BITMAP || format == CF_DIB) return m->hasImage() || !EncodedImage(*m).isEmpty();
    for (const QString& t : MimeTypes(format))
        if (m->hasFormat(t)) return true;
    return false;
}

std::string TClipboard::AsText() const {
    const QMimeData* m = pending_ ? pending_ : QGuiApplication::clipboard()->mimeData();
    return CrLf(FromQString(PastedText(m)));
}

bool TClipboard::TextToPaste(std::string& text) const {
    text.clear();
    const QMimeData* m = pending_ ? pending_ : QGuiApplication::clipboard()->mimeData();
    const QString t = PastedText(m);
    if (t.isEmpty()) return true;
    if (!FieldTakes(t)) return false;
    text = CrLf(FromQString(t));
    return true;
}

void TClipboard::SetAsText(const std::string& text) {
    QString t = ToQString(text);
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (pending_) {
        pending_->setText(t);
        return;
    }
    auto* m = new QMimeData();
    m->setText(t);
    QGuiApplication::clipboard()->setMimeData(m);
}

std::string TClipboard::AsRtf() const { return GetFormatData(RegisterClipboardFormat("Rich Text Format")); }

void TClipboard::SetAsRtf(const std::string& rtf) { SetFormatData(RegisterClipboardFormat("Rich Text Format"), rtf); }

void TClipboard::SetFormatData(uint32_t format, const std::string& bytes) {
    if (format == CF_TEXT || format == CF_UNICODETEXT) {
        SetAsText(bytes);
        return;
    }
    QByteArray data(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QMimeData* m = pending_ ? pending_ : new QMimeData();
    for (const QString& t : MimeTypes(format)) m->setData(t, data);
    if (!pending_) QGuiApplication::clipboard()->setMimeData(m);
}

std::string TClipboard::GetFormatData(uint32_t format) const {
    const QMimeData* m = pending_ ? pending_ : QGuiApplication::clipboard()->mimeData();
    if (!m) return {};
    if (format == CF_TEXT || format == CF_UNICODETEXT) return AsText();
    for (const QString& t : MimeTypes(format))
        if (m->hasFormat(t)) return Bytes(m->data(t));
    return {};
}

void TClipboard::Assign(const TBitmap& bitmap) {
    QImage img = BitmapImage(bitmap).copy();
    QMimeData* m = pending_ ? pending_ : new QMimeData();
    m->setImageData(img);
    if (!pending_) QGuiApplication::clipboard()->setMimeData(m);
}

bool TClipboard::GetBitmap(TBitmap& bitmap) const {
    const QMimeData* m = pending_ ? pending_ : QGuiApplication::clipboard()->mimeData();
    if (!m) return false;
    QImage img;
    if (m->hasImage()) img = qvariant_cast<QImage>(m->imageData());
    if (img.isNull()) img = QImage::fromData(EncodedImage(*m));
    if (img.isNull()) return false;
    SetBitmapImage(bitmap, img);
    return true;
}

}  // namespace fw
