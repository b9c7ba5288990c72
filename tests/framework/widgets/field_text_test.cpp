// What the teacher puts into a field stays what was typed: every kind of field (edit box,
// masked edit, memo, combo box with an edit part, the input box) takes a letter typed,
// composed or pasted that cp1252 holds, and refuses with a beep, keeping its text as it was,
// a letter cp1252 has no place for. A paste holding any such letter is refused whole.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QInputDialog>
#include <QLineEdit>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "framework/core/dialogs.h"
#include "framework/core/pascal.h"
#include "framework/widgets/clipboard.h"
#include "framework/widgets/forms.h"
#include "framework/widgets/messages.h"
#include "framework/widgets/qt_dialog_service.h"
#include "framework/widgets/stdctrls.h"
#include "framework/widgets/window_api.h"
#include "support/ui/foreign_letters.h"
#include "field_kinds.h"
#include "support/ui/form_driver.h"

namespace field_text_test {

using namespace fw;
using testsupport::BeepCount;
using testsupport::LetterCase;
using testsupport::LetterCases;
using testsupport::LetterWay;
using testsupport::FormDriver;
using testsupport::kCp1252Extras;
using testsupport::kCp1252ExtrasBytes;
using testsupport::kGreekName;
using testsupport::kLatinName;
using testsupport::kLatinNameCp1252;

namespace {

QString Utf8(const char* s) { return QString::fromUtf8(s); }

using fieldkinds::Kind;
using fieldkinds::KindName;

// A shown form with one field of a kind, holding "Ann Lee" all selected, with the focus.
struct FieldForm {
    TForm form{nullptr};
    FormDriver driver{form};
    TWinControl* field = nullptr;
    int changes = 0;
    explicit FieldForm(Kind kind) {
        form.SetBounds(0, 0, 320, 160);
        field = fieldkinds::NewField(form, kind, 280, 60, "Bo Kim");
        field->SetText("Ann Lee");
        if (auto* e = dynamic_cast<TCustomEdit*>(field)) e->OnChange = [this](TObject*) { ++changes; };
        if (auto* c = dynamic_cast<TComboBox*>(field)) c->OnChange = [this](TObject*) { ++changes; };
        driver.Show();
        driver.Focus(*field);
        if (auto* e = dynamic_cast<TCustomEdit*>(field)) e->SelectAll();
        if (auto* c = dynamic_cast<TComboBox*>(field)) c->SelectAll();
        driver.ProcessMessages();
    }
    // The field's text (a masked edit's blanks past the name left out).
    std::string Text() const { return TrimRight(field->Text()); }
};

// How the text goes in.
enum class Way { Typed, Composed, ComposedWhileComposing, CtrlV, ShiftInsert, ContextMenu, PasteMessage };
const char* WayName(Way w) {
    switch (w) {
    case Way::Typed: return "typed";
    case Way::Composed: return "composed";
    case Way::ComposedWhileComposing: return "composed, the next composition begun";
    case Way::CtrlV: return "Ctrl+V";
    case Way::ShiftInsert: return "Shift+Insert";
    case Way::ContextMenu: return "the context menu's Paste";
    case Way::PasteMessage: return "WM_PASTE";
    }
    return "";
}
bool IsPaste(Way w) { return w == Way::CtrlV || w == Way::ShiftInsert || w == Way::ContextMenu || w == Way::PasteMessage; }

void PutIn(FieldForm& f, Way way, const char* utf8) {
    if (IsPaste(way)) {
        QApplication::clipboard()->setText(Utf8(utf8));
        f.driver.ProcessMessages();
    }
    switch (way) {
    case Way::Typed: f.driver.TypeText(utf8); break;
    case Way::Composed: f.driver.SendInputMethodCommit(utf8); break;
    case Way::ComposedWhileComposing: f.driver.SendInputMethodCommit(utf8, "x"); break;
    case Way::CtrlV: f.driver.PressKey('V', {ssCtrl}); break;
    case Way::ShiftInsert: f.driver.PressKey(VK_INSERT, {ssShift}); break;
    case Way::ContextMenu: EXPECT_TRUE(f.driver.ChooseFromContextMenu("Paste")); break;
    case Way::PasteMessage:
        SendMessage(f.field->Handle(), WM_PASTE, 0, 0);
        f.driver.ProcessMessages();
        break;
    }
}

struct Row {
    Kind kind;
    Way way;
    const char* utf8;      // what the teacher types or pastes
    std::string expected;  // the field's text after it ("Ann Lee" when refused)
    int beeps;             // one a refused letter typed or composed, one a refused paste
};

std::vector<Row> Rows() {
    std::vector<Row> rows;
    const Kind kinds[] = {Kind::Edit, Kind::MaskEdit, Kind::Memo, Kind::Combo};
    const Way ways[] = {Way::Typed,  Way::Composed,    Way::ComposedWhileComposing, Way::CtrlV,
                        Way::ShiftInsert, Way::ContextMenu, Way::PasteMessage};
    for (Kind k : kinds)
        for (Way w : ways) {
            // A combo box takes no paste message of its own.
            if (k == Kind::Combo && w == Way::PasteMessage) continue;
            const LetterWay letters = w == Way::Typed ? LetterWay::Typed : IsPaste(w) ? LetterWay::Pasted : LetterWay::Composed;
            for (const LetterCase& l : LetterCases(letters)) rows.push_back({k, w, l.utf8, l.kept, l.beeps});
        }
    return rows;
}

}  // namespace

// Every kind of field × every way in × kept and refused letters.
TEST(FieldText, EveryFieldTakesCp1252LettersAndRefusesOthersWithABeep) {
    for (const Row& r : Rows()) {
        SCOPED_TRACE(std::string(KindName(r.kind)) + ", " + WayName(r.way) + ": " + r.utf8);
        FieldForm f(r.kind);
        BeepCount count;
        PutIn(f, r.way, r.utf8);
        EXPECT_EQ(f.Text(), r.expected);
        EXPECT_EQ(count.Beeps(), r.beeps);
        EXPECT_EQ(f.changes > 0, r.expected != "Ann Lee") << "a refused letter changes nothing";
        EXPECT_EQ(f.field->Text().find('?'), std::string::npos);
    }
}

// The edit's own Paste (as a popup menu's entry calls it) refuses the same paste whole.
TEST(FieldText, AnEditsPasteFromClipboardRefusesWhatItCannotHold) {
    const struct Case {
        const char* utf8;
        std::string expected;
        int beeps;
    } cases[] = {{kGreekName, "Ann Lee", 1}, {"Ann \xCE\x94. Lee", "Ann Lee", 1}, {kLatinName, kLatinNameCp1252, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        FieldForm f(Kind::Memo);
        BeepCount count;
        QApplication::clipboard()->setText(Utf8(c.utf8));
        static_cast<TMemo*>(f.field)->PasteFromClipboard();
        EXPECT_EQ(f.Text(), c.expected);
        EXPECT_EQ(count.Beeps(), c.beeps);
    }
}

// The clipboard's text for a paste: in cp1252 with CR LF when it all fits, else refused with
// a beep; a clipboard with no text gives an empty paste without a beep.
TEST(FieldText, TheClipboardGivesAPasteOnlyWhenItAllFits) {
    const struct Case {
        const char* utf8;  // nullptr: no text on the clipboard
        bool taken;
        std::string text;
    } cases[] = {
        {kLatinName, true, kLatinNameCp1252},
        {kCp1252Extras, true, kCp1252ExtrasBytes},
        {"a\nb", true, "a\r\nb"},
        {kGreekName, false, ""},
        {"\xE4\xB8\xAD", false, ""},          // a Chinese letter
        {"\xF0\x9F\x98\x80", false, ""},      // an emoji, outside the 16-bit range
        {"?", true, "?"},
        {nullptr, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8 ? c.utf8 : "(no text)");
        if (c.utf8)
            QApplication::clipboard()->setText(Utf8(c.utf8));
        else
            QApplication::clipboard()->clear();
        BeepCount count;
        std::string text = "old";
        EXPECT_EQ(Clipboard().TextToPaste(text), c.taken);
        if (c.taken) {
            EXPECT_EQ(text, c.text);
        }
        EXPECT_EQ(count.Beeps(), c.taken ? 0 : 1);
    }
}

// The program's own input box (the real dialog) refuses a pasted Greek name and takes a
// Latin one.
TEST(FieldText, TheInputBoxRefusesAPasteItCannotHold) {
    const struct Case {
        const char* utf8;
        std::string value;
        int beeps;
    } cases[] = {{kGreekName, "Ann Lee", 1}, {kLatinName, kLatinNameCp1252, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        TQtDialogService qt;
        IDialogService* oldService = SetDialogService(&qt);
        BeepCount count;
        QApplication::clipboard()->setText(Utf8(c.utf8));
        bool seen = false;
        // Inside the box's own loop, once it shows: everything selected, pasted over, and OK.
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QInputDialog*>(w);
                if (!box || !box->isVisible()) continue;
                seen = true;
                if (auto* e = box->findChild<QLineEdit*>()) {
                    e->selectAll();
                    e->paste();
                }
                box->accept();
            }
            // Any other dialog in its place is closed, so the test goes on.
            if (!seen)
                if (auto* other = qobject_cast<QDialog*>(QApplication::activeModalWidget())) other->reject();
        });
        std::string value = "Ann Lee";
        EXPECT_TRUE(InputQuery("Student", "Name:", value));
        SetDialogService(oldService);
        EXPECT_TRUE(seen);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(count.Beeps(), c.beeps);
    }
}

}  // namespace field_text_test
