#pragma once
// Another program owning an X selection, for the roads that paste what it offers: xclip, in the
// foreground, serving a file's bytes under a MIME type until it is ended.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <string>

namespace approad {

// xclip owning the selection ("clipboard" or "primary") with a file's bytes.
class XclipOwner {
public:
    XclipOwner(const std::string& selection, const std::string& type, const std::string& file)
        : mode_(selection == "primary" ? QClipboard::Selection : QClipboard::Clipboard) {
        proc_.setProcessChannelMode(QProcess::MergedChannels);
        proc_.start(QStringLiteral("xclip"), {QStringLiteral("-selection"), QString::fromStdString(selection),
                                              QStringLiteral("-t"), QString::fromStdString(type), QStringLiteral("-quiet"),
                                              QStringLiteral("-i"), QString::fromStdString(file)});
        // xclip says so once it owns the selection.
        QByteArray said;
        while (!said.contains("Waiting for selection") && proc_.waitForReadyRead(10000)) said += proc_.readAll();
        owns_ = said.contains("Waiting for selection") && QTest::qWaitFor([this] { return !Formats().isEmpty(); }, 10000);
    }
    ~XclipOwner() { End(); }
    bool Owns() const { return owns_; }
    // The program ends (as when the teacher closes it): the selection has no owner any more.
    void End() {
        if (proc_.state() == QProcess::NotRunning) return;
        proc_.terminate();
        proc_.waitForFinished(10000);
        // The window system tells the program that the selection has no owner any more.
        EXPECT_TRUE(QTest::qWaitFor([this] { return Formats().isEmpty(); }, 10000));
    }
    // The formats the program sees offered on the selection.
    QStringList Formats() const {
        const QMimeData* m = QApplication::clipboard()->mimeData(mode_);
        return m ? m->formats() : QStringList();
    }

private:
    QClipboard::Mode mode_;
    QProcess proc_;
    bool owns_ = false;
};

inline bool XclipPresent() { return !QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty(); }
inline bool OnX() { return QGuiApplication::platformName() == QStringLiteral("xcb"); }

}  // namespace approad
