// Whatever the clipboard or a drag holds, a paste or a drop into a field never brings the
// program down: each kind of field takes the text it can keep or takes nothing. The window
// system hands over odd descriptions: one with no formats at all (the clipboard's owner has
// gone, or the clipboard was cleared), a picture only, formats the program does not know,
// text with a NUL byte, a megabyte of text.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <functional>
#include <memory>
#include <string>

#include "framework/core/pascal.h"
#include "framework/graphics/bitmap.h"
#include "framework/widgets/clipboard.h"
#include "framework/widgets/forms.h"
#include "framework/widgets/messages.h"
#include "framework/widgets/stdctrls.h"
#include "framework/widgets/window_api.h"
#include "support/ui/foreign_letters.h"
#include "field_kinds.h"
#include "support/ui/form_driver.h"

namespace paste_sources_test {

using namespace fw;
using testsupport::BeepCount;
using testsupport::FormDriver;

namespace {

// A megabyte of text in lines of 64 letters.
QString Megabyte() {
    const QString line = QStringLiteral("Ann Lee 0123456789 abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQR\n");
    QString s;
    s.reserve(1 << 20);
    while (s.size() < (1 << 20)) s += line;
    return s;
}

enum class Held { NoFormats, PictureOnly, UnknownOnly, TextWithNul, Megabyte };
const char* HeldName(Held h) {
    switch (h) {
    case Held::NoFormats: return "a description with no formats";
    case Held::PictureOnly: return "a picture only";
    case Held::UnknownOnly: return "an unknown format only";
    case Held::TextWithNul: return "text with a NUL byte";
    case Held::Megabyte: return "a megabyte of text";
    }
    return "";
}

std::unique_ptr<QMimeData> Description(Held h) {
    auto m = std::make_unique<QMimeData>();
    switch (h) {
    case Held::NoFormats: break;
    case Held::PictureOnly: {
        QImage img(8, 8, QImage::Format_RGB32);
        img.fill(Qt::red);
        m->setImageData(img);
        break;
    }
    case Held::UnknownOnly: m->setData(QStringLiteral("application/x-other-program"), QByteArray("Bo Kim")); break;
    case Held::TextWithNul: m->setText(QString::fromUtf8("Bo\0Kim", 6)); break;
    case Held::Megabyte: m->setText(Megabyte()); break;
    }
    return m;
}

using fieldkinds::Kind;
using fieldkinds::KindName;

enum class Way { CtrlV, ShiftInsert, ContextMenu, PasteMessage, Drop };
const char* WayName(Way w) {
    switch (w) {
    case Way::CtrlV: return "Ctrl+V";
    case Way::ShiftInsert: return "Shift+Insert";
    case Way::ContextMenu: return "the context menu's Paste";
    case Way::PasteMessage: return "WM_PASTE";
    case Way::Drop: return "a drop";
    }
    return "";
}

// A shown form with one field of a kind holding "Ann Lee" all selected, with the focus.
struct FieldForm {
    TForm form{nullptr};
    FormDriver driver{form};
    TWinControl* field = nullptr;
    explicit FieldForm(Kind kind) {
        form.SetBounds(0, 0, 320, 160);
        field = fieldkinds::NewField(form, kind, 280, 60, "Bo Kim");
        field->SetText("Ann Lee");
        driver.Show();
        driver.Focus(*field);
        if (auto* e = dynamic_cast<TCustomEdit*>(field)) e->SelectAll();
        if (auto* c = dynamic_cast<TComboBox*>(field)) c->SelectAll();
        driver.ProcessMessages();
    }
    std::string Text() const { return TrimRight(field->Text()); }
};

// Another program drags its data over the field and drops it in the middle, through
// the widget that takes drops (a memo's viewport, a combo box's edit part).
void DropOn(FieldForm& f, const QMimeData& mime) {
    QWidget* w = f.field->Widget();
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) w = area->viewport();
    if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->lineEdit()) w = combo->lineEdit();
    const QPoint at = w->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(w, &enter);
    if (enter.isAccepted()) {
        QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(w, &move);
        if (move.isAccepted()) {
            QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, {});
            QApplication::sendEvent(w, &drop);
        }
    }
    f.driver.ProcessMessages();
}

void PutIn(FieldForm& f, Way way, Held held) {
    if (way == Way::Drop) {
        DropOn(f, *Description(held));
        return;
    }
    QApplication::clipboard()->setMimeData(Description(held).release());
    f.driver.ProcessMessages();
    switch (way) {
    case Way::CtrlV: f.driver.PressKey('V', {ssCtrl}); break;
    case Way::ShiftInsert: f.driver.PressKey(VK_INSERT, {ssShift}); break;
    // Paste may well be greyed out: then nothing is chosen and nothing comes in.
    case Way::ContextMenu: f.driver.ChooseFromContextMenu("Paste"); break;
    case Way::PasteMessage:
        SendMessage(f.field->Handle(), WM_PASTE, 0, 0);
        f.driver.ProcessMessages();
        break;
    case Way::Drop: break;
    }
}

std::string CrLf(const std::string& s) {
    std::string r;
    for (char c : s) {
        if (c == '\n') r += '\r';
        r += c;
    }
    return r;
}

// What the field holds after the holding came in over its "Ann Lee" (all selected): a paste
// replaces the selection, a drop goes in where it lands (the end of the text, in a masked
// edit its last place), each up to the field's length; a paste message brings line breaks
// as CR LF. Anything else leaves "Ann Lee".
std::string Expected(Kind kind, Way way, Held held) {
    const bool drop = way == Way::Drop;
    if (held == Held::TextWithNul) {
        // The text up to its NUL: "Bo". A line edit's own context menu and drop read the whole
        // text and refuse it (a masked edit's mask leaves the NUL out, and its last place
        // takes the "B").
        if (kind == Kind::Memo) return drop ? "Ann LeeBo" : "Bo";
        if (kind == Kind::MaskEdit && drop) return "Ann Lee                B";
        return drop || way == Way::ContextMenu ? "Ann Lee" : "Bo";
    }
    if (held != Held::Megabyte) return "Ann Lee";
    const std::string all = Megabyte().toStdString();
    switch (kind) {
    case Kind::Memo: return TrimRight((drop ? "Ann Lee" : "") + CrLf(all));
    case Kind::MaskEdit: return drop ? "Ann Lee                A" : all.substr(0, 24);
    case Kind::Edit:
    case Kind::Combo:
        return TrimRight((drop ? "Ann Lee" + all : way == Way::PasteMessage ? CrLf(all) : all).substr(0, 32767));
    }
    return {};
}

}  // namespace

// Every kind of field × every way in × every odd holding: no crash, and the field takes what it
// can keep (the megabyte, up to its length; a text up to its NUL) or nothing (it keeps "Ann
// Lee"). A NUL never reaches a field.
TEST(PasteSources, EveryFieldTakesWhatItCanFromWhateverTheClipboardOrADragHolds) {
    const Kind kinds[] = {Kind::Edit, Kind::MaskEdit, Kind::Memo, Kind::Combo};
    const Way ways[] = {Way::CtrlV, Way::ShiftInsert, Way::ContextMenu, Way::PasteMessage, Way::Drop};
    const Held helds[] = {Held::NoFormats, Held::PictureOnly, Held::UnknownOnly, Held::TextWithNul, Held::Megabyte};
    for (Kind k : kinds)
        for (Way w : ways)
            for (Held h : helds) {
                // A combo box takes no paste message of its own.
                if (k == Kind::Combo && w == Way::PasteMessage) continue;
                SCOPED_TRACE(std::string(KindName(k)) + ", " + WayName(w) + ": " + HeldName(h));
                FieldForm f(k);
                BeepCount count;
                PutIn(f, w, h);
                EXPECT_EQ(f.Text(), Expected(k, w, h));
                // a refused paste beeps
                const bool refused = h == Held::TextWithNul && Expected(k, w, h) == "Ann Lee";
                EXPECT_EQ(count.Beeps(), refused ? 1 : 0);
                EXPECT_EQ(f.field->Text().find('\0'), std::string::npos);
            }
}

// The program's clipboard reads the same holdings: a description with no formats, a picture or
// an unknown format gives no text and an empty paste; a text with a NUL ends there.
TEST(PasteSources, TheClipboardReadsEveryHoldingWithoutText) {
    const struct Case {
        Held held;
        bool hasText, hasPicture;
        std::string text;
    } cases[] = {
        {Held::NoFormats, false, false, ""},
        {Held::PictureOnly, false, true, ""},
        {Held::UnknownOnly, false, false, ""},
        {Held::TextWithNul, true, false, "Bo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(HeldName(c.held));
        QApplication::clipboard()->setMimeData(Description(c.held).release());
        TClipboard& cb = Clipboard();
        EXPECT_EQ(cb.HasFormat(CF_TEXT), c.hasText);
        EXPECT_EQ(cb.HasFormat(CF_BITMAP), c.hasPicture);
        EXPECT_EQ(cb.AsRtf(), "");
        TBitmap bmp;
        EXPECT_EQ(cb.GetBitmap(bmp), c.hasPicture);
        BeepCount count;
        std::string text = "old";
        EXPECT_TRUE(cb.TextToPaste(text));
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(cb.AsText(), c.text);
        EXPECT_EQ(count.Beeps(), 0);
    }
}

}  // namespace paste_sources_test
