// Fields keep to cp1252. Typed and composed letters are refused one by one where the input
// route turns them into WM_CHAR (control_bridge.cpp); what this file guards is the text Qt's
// own edit widgets take in by themselves: a paste (Ctrl+V, Shift+Insert, their context menu,
// the X selection), a drop, and an input method's commit that arrives with the next
// composition already begun.
//
// A plain-text editor never reads a paste or a drop description itself: it is handed a fresh
// one that holds only the text the field takes. Qt's own reading stumbles on what the window
// system may hand over: a clipboard whose owner has gone, or one that was cleared, comes as a
// description with no formats at all, and Qt 6.4's text control reads the first entry of that
// empty list (a crash); a picture or a format the program does not know has no text for a field.
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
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

// Ctrl+V or Shift+Insert in a line edit pastes what PastedText gives, as every other paste
// does: Qt's own paste would put the empty text of a clipboard without text over the
// selection (and so delete it), and take a text with a NUL whole.
class PasteKeysFilter : public QObject {
public:
    explicit PasteKeysFilter(QLineEdit* edit) : QObject(edit), edit_(edit) {}
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::KeyPress || !static_cast<QKeyEvent*>(e)->matches(QKeySequence::Paste))
            return QObject::eventFilter(watched, e);
        e->accept();
        if (edit_->isReadOnly()) return true;
        const QString text = PastedText(QGuiApplication::clipboard()->mimeData());
        // insert() replaces the selection and keeps to the validator and the length.
        if (!text.isEmpty() && FieldTakes(text)) edit_->insert(text);
        return true;
    }

private:
    QLineEdit* edit_;
};

class Cp1252PlainTextEdit : public QPlainTextEdit {
public:
    Cp1252PlainTextEdit() {
        connect(this, &QPlainTextEdit::textChanged, this, [this] { FitWrapToWords(this); });
    }

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override { return !PastedText(source).isEmpty(); }
    // Every paste (Ctrl+V, Shift+Insert, the context menu, the X selection's middle click) and
    // every drop comes through here.
    void insertFromMimeData(const QMimeData* source) override {
        const QString text = PastedText(source);
        if (text.isEmpty() || !FieldTakes(text)) return;
        QMimeData plain;
        plain.setText(text);
        PrepareWrapFor(this, text);
        QPlainTextEdit::insertFromMimeData(&plain);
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

QString PastedText(const QMimeData* source) {
    if (!source || source->formats().isEmpty() || !source->hasText()) return {};
    // Text on the clipboard ends at its first NUL.
    QString text = source->text();
    if (const qsizetype nul = text.indexOf(QChar(0)); nul >= 0) text.truncate(nul);
    return text;
}

bool FieldTakes(const QString& text) {
    if (FitsCp1252(text) && !text.contains(QChar(0))) return true;
    MessageBeep(0);
    return false;
}

void KeepToCp1252(QLineEdit* edit) {
    edit->setValidator(new Cp1252Validator(edit));
    auto* filter = new PasteKeysFilter(edit);
    edit->installEventFilter(filter);
    // A combo box hands the keys it gets straight to its edit part, past that part's filters.
    if (auto* combo = qobject_cast<QComboBox*>(edit->parentWidget())) combo->installEventFilter(filter);
}

QPlainTextEdit* NewCp1252PlainTextEdit() { return new Cp1252PlainTextEdit(); }

}  // namespace fw
