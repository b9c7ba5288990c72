#include "framework/system/shell.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

#include "framework/core/dialogs.h"
#include "framework/graphics/qt_graphics.h"

namespace fw {

std::string EncodeURLForShell(const std::string& url) {
    if (!IsAllowedURL(url)) return {};
    QUrl u(Cp1252ToQString(url), QUrl::TolerantMode);
    if (!u.isValid()) return {};
    QString scheme = u.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https") && scheme != QLatin1String("mailto"))
        return {};
    return u.toEncoded().toStdString();
}

bool TDesktopUrlOpener::OpenURL(const std::string& url) {
    std::string encoded = EncodeURLForShell(url);
    if (encoded.empty()) return false;
    if (launcher_) return launcher_(encoded);
    return QDesktopServices::openUrl(QUrl::fromEncoded(QByteArray::fromStdString(encoded)));
}

bool SelectDirectory(const std::string& caption, const std::string& initialFolder, std::string& folder) {
    TFolderDialogRequest r;
    r.Title = caption;
    r.InitialFolder = initialFolder;
    if (!BrowseFolderDialog(r)) return false;
    folder = r.Folder;
    return true;
}

}  // namespace fw
