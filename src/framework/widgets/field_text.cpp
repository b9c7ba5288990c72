// Fields keep to cp1252. Typed and composed letters are refused one by one where the input
// route turns them into WM_CHAR (control_bridge.cpp); what this file guards is the text Qt's
// own edit widgets take in by themselves: a paste (Ctrl+V, Shift+Insert, their context menu,
// the X selection), a drop, and an input method's commit that arrives with the next
// composition already begun.
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QValidator>

#include "framework/widgets/common_dialogs.h"
#include "framework/widgets/qt_bridge.h"

namespace fw {

namespace {

// A line edit asks its validator after every change the teacher makes and takes the change
// back when the answer is Invalid, so one validator covers every way text comes in. Text set
// by code always fits (it comes from cp1252), so only a refused change ever beeps.
class Cp1252Validator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override { return FieldTakes(input) ? Acceptable : Invalid; }
};

class Cp1252PlainTextEdit : public QPlainTextEdit {
protected:
    void insertFromMimeData(const QMimeData* source) override {
        if (source && source->hasText() && !FieldTakes(source->text())) return;
        QPlainTextEdit::insertFromMimeData(source);
    }
    void inputMethodEvent(QInputMethodEvent* e) override {
        // A refused commit changes nothing, not even the selection the next composition would
        // replace: that composition shows with the input method's next word.
        if (!e->commitString().isEmpty() && !FieldTakes(e->commitString())) {
            e->accept();
            return;
        }
        QPlainTextEdit::inputMethodEvent(e);
    }
};

}  // namespace

bool FieldTakes(const QString& text) {
    if (FitsCp1252(text)) return true;
    MessageBeep(0);
    return false;
}

void KeepToCp1252(QLineEdit* edit) { edit->setValidator(new Cp1252Validator(edit)); }

QPlainTextEdit* NewCp1252PlainTextEdit() { return new Cp1252PlainTextEdit(); }

}  // namespace fw
