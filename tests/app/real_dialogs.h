#pragma once
// The program's real Qt dialogs in a road: while a RealDialogs lives, the Qt dialog service is
// the program's and each Qt dialog that shows runs the next queued step, as a teacher answers it.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "framework/core/dialogs.h"
#include "framework/widgets/qt_dialog_service.h"

namespace approad {

// The program's Qt dialogs, answered as a teacher answers them: while this lives the Qt dialog
// service is the program's, and every Qt dialog that shows runs the next queued step from
// inside its own loop. A dialog with no step left fails the road and is cancelled.
class RealDialogs : public QObject {
public:
    // How long a dialog may take to show and get the keys on a loaded machine.
    static constexpr int kDialogWait = 60000;
    using Step = std::function<void(QDialog&)>;
    RealDialogs() {
        previous_ = fw::SetDialogService(&service_);
        qApp->installEventFilter(this);
    }
    ~RealDialogs() override {
        qApp->removeEventFilter(this);
        fw::SetDialogService(previous_);
        EXPECT_TRUE(steps_.empty()) << steps_.size() << " dialog steps were not used";
    }
    RealDialogs& Then(Step step) {
        steps_.push_back(std::move(step));
        return *this;
    }
    // A step for the dialog the running step is about to open, before those queued.
    RealDialogs& Next(Step step) {
        steps_.push_front(std::move(step));
        return *this;
    }
    const std::vector<std::string>& Shown() const { return shown_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show || !watched->isWidgetType()) return false;
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (!dialog || !dialog->isWindow() || dialog->property("roadSeen").toBool()) return false;
        dialog->setProperty("roadSeen", true);
        shown_.push_back(std::string(dialog->metaObject()->className()) + ": " + dialog->windowTitle().toStdString());
        if (auto* box = qobject_cast<QMessageBox*>(dialog)) shown_.back() += ": " + box->text().toStdString();
        if (steps_.empty()) {
            ADD_FAILURE() << "no step for " << shown_.back();
            QTimer::singleShot(0, dialog, [dialog] { dialog->reject(); });
            return false;
        }
        Step step = std::move(steps_.front());
        steps_.pop_front();
        QTimer::singleShot(0, dialog, [dialog, step] {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog, kDialogWait));
            // The X server hands a new window the focus some rounds after it shows, later still
            // on a busy machine; a teacher types once the dialog has the keys. Keys sent before
            // reach a line edit without the focus, and a file dialog then puts the name of the
            // file its list selects in place of the typed path.
            EXPECT_TRUE(QTest::qWaitFor([dialog] { return dialog->isActiveWindow(); }, kDialogWait))
                << dialog->windowTitle().toStdString() << " never got the keys";
            step(*dialog);
            // a step that failed half way leaves no dialog waiting for a teacher
            if (dialog->isVisible()) {
                std::string typed;
                if (auto* name = dialog->findChild<QLineEdit*>("fileNameEdit")) {
                    typed = " with \"" + name->text().toStdString() + "\" typed";
                }
                ADD_FAILURE() << "the step left " << dialog->windowTitle().toStdString() << " open" << typed;
                dialog->reject();
            }
        });
        return false;
    }

private:
    fw::TQtDialogService service_;
    fw::IDialogService* previous_ = nullptr;
    std::deque<Step> steps_;
    std::vector<std::string> shown_;
};

inline QAbstractButton* ButtonOf(QDialog& d, const QString& text) {
    for (QAbstractButton* b : d.findChildren<QAbstractButton*>())
        if (b->text().remove('&') == text && b->isEnabled()) return b;
    ADD_FAILURE() << "no button " << text.toStdString() << " on " << d.windowTitle().toStdString();
    return nullptr;
}

inline void Press(QDialog& d, const QString& text) {
    if (QAbstractButton* b = ButtonOf(d, text)) QTest::mouseClick(b, Qt::LeftButton);
}

}  // namespace approad
