// A megabyte in a field: every kind of field (edit box, masked edit, memo, combo box with an
// edit part) takes a megabyte pasted or set by code, as much of it as its length limit or mask
// allows (a memo has none), shows it, and takes a key typed at its end, for one word of letters
// with no blank in it and for words and lines as prose has them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QListWidget>
#include <QWidget>
#include <string>

#include "framework/widgets/clipboard.h"
#include "framework/widgets/forms.h"
#include "framework/widgets/keys.h"
#include "framework/widgets/stdctrls.h"
#include "field_kinds.h"
#include "support/ui/form_driver.h"

namespace long_text_test {

using namespace fw;
using testsupport::FormDriver;

namespace {

constexpr size_t kMegabyte = 1 << 20;
// What an edit box (and a combo box's edit part) holds at most without a length limit.
constexpr size_t kEditLimit = 32767;

using fieldkinds::Kind;
using fieldkinds::KindName;

// A megabyte of letters (one word), or of words and lines.
std::string Megabyte(bool words) {
    std::string s;
    s.reserve(kMegabyte);
    for (size_t i = 0; s.size() < kMegabyte; ++i) {
        s += static_cast<char>('a' + i * 7 % 26);
        if (words && i % 9 == 8) s += i % 90 == 89 ? "\r\n" : " ";
    }
    s.resize(kMegabyte);
    return s;
}

struct FieldForm {
    TForm form{nullptr};
    FormDriver driver{form};
    TWinControl* field = nullptr;
    explicit FieldForm(Kind kind) {
        form.SetBounds(0, 0, 320, 160);
        field = fieldkinds::NewField(form, kind, 280, 90);
        driver.Show();
        driver.Focus(*field);
        driver.ProcessMessages();
    }
    // Pixels of the field not in its background colour.
    int Ink() {
        const QImage shot = field->Widget()->grab().toImage();
        const QRgb back = shot.pixel(shot.width() / 2, shot.height() - 3);
        int ink = 0;
        for (int y = 3; y < shot.height() - 3; ++y)
            for (int x = 3; x < shot.width() - 3; ++x)
                if (shot.pixel(x, y) != back) ++ink;
        return ink;
    }
};

}  // namespace

TEST(LongText, EveryFieldTakesAMegabyteShowsItAndTakesAKeyAtItsEnd) {
    for (Kind kind : {Kind::Edit, Kind::MaskEdit, Kind::Memo, Kind::Combo})
        for (bool words : {false, true})
            for (bool pasted : {false, true}) {
                SCOPED_TRACE(std::string(KindName(kind)) + (words ? ", words" : ", one word") +
                             (pasted ? ", pasted" : ", set by code"));
                const std::string text = Megabyte(words);
                FieldForm f(kind);
                if (pasted) {
                    Clipboard().SetAsText(text);
                    f.driver.ProcessMessages();
                    f.driver.PressKey('V', {ssCtrl});
                } else {
                    f.field->SetText(text);
                }
                f.driver.ProcessMessages();
                // A one-line field keeps what its limit allows (its line breaks may become
                // blanks); the memo keeps it all.
                const size_t limit = kind == Kind::Memo ? kMegabyte : kind == Kind::MaskEdit ? 24 : kEditLimit;
                std::string held = f.field->Text();
                if (kind == Kind::MaskEdit) held.resize(held.find_last_not_of(' ') + 1);
                ASSERT_LE(held.size(), limit);
                ASSERT_GT(held.size(), limit / 2);
                if (kind == Kind::Memo || !words) {
                    EXPECT_EQ(held, text.substr(0, limit));
                }
                EXPECT_GT(f.Ink(), 100) << "the field shows its text";
                // A masked edit's keys are its mask's.
                if (kind == Kind::MaskEdit) continue;
                f.driver.PressKey(VK_END, {ssCtrl});
                f.driver.TypeKeys("Z");
                f.driver.ProcessMessages();
                if (kind == Kind::Memo) {
                    EXPECT_EQ(f.field->Text(), text + "Z");
                } else if (held.size() < limit) {
                    EXPECT_EQ(f.field->Text().substr(0, held.size() + 1), held + "Z");
                } else {
                    EXPECT_EQ(f.field->Text().substr(0, held.size()), held) << "a full field takes no more";
                }
            }
}

// An item of a megabyte in a list box or a combo box is kept whole and chosen by its text; the
// line shown holds what an edit box would (more never fits on a screen), so painting it and
// dropping its list down lay out no more than that.
TEST(LongText, AListsItemOfAMegabyteIsKeptWholeAndShownAsItsBeginning) {
    const std::string item = Megabyte(true);
    // The line shown: each CR LF one blank, cut to what an edit box holds.
    std::string shown;
    for (size_t i = 0; shown.size() < kEditLimit; ++i) {
        if (item[i] == '\n' && item[i - 1] == '\r') continue;
        shown += item[i] == '\r' || item[i] == '\n' ? ' ' : item[i];
    }
    for (TComboBoxStyle style : {TComboBoxStyle::csDropDownList, TComboBoxStyle::csDropDown}) {
        const bool listOnly = style == TComboBoxStyle::csDropDownList;
        SCOPED_TRACE(listOnly ? "list-only combo box" : "combo box with an edit part");
        TForm form(nullptr);
        FormDriver d(form);
        auto* combo = new TComboBox(&form);
        combo->SetParent(&form);
        combo->SetStyle(style);
        combo->Items().Add("Ann Lee");
        combo->Items().Add(item);
        d.Show();
        combo->SetItemIndex(1);
        EXPECT_EQ(combo->Items().Get(1), item);
        auto* q = static_cast<QComboBox*>(combo->Widget());
        EXPECT_EQ(q->itemText(1), QString::fromLatin1(listOnly ? shown : item.substr(0, kEditLimit)));
        // A list-only box's text is its item, and its text chooses it; an edit part holds what
        // it can of it.
        EXPECT_EQ(combo->Text(), listOnly ? item : item.substr(0, kEditLimit));
        combo->SetItemIndex(0);
        combo->SetText(item);
        EXPECT_EQ(combo->ItemIndex(), listOnly ? 1 : -1);
        combo->SetDroppedDown(true);
        d.ProcessMessages();
        EXPECT_TRUE(combo->DroppedDown());
        combo->SetDroppedDown(false);
        d.ProcessMessages();
    }
    TForm form(nullptr);
    FormDriver d(form);
    auto* list = new TListBox(&form);
    list->SetParent(&form);
    list->SetBounds(10, 10, 200, 100);
    list->Items().Add(item);
    list->Items().Add("Ann Lee");
    d.Show();
    EXPECT_EQ(list->Items().Get(0), item);
    EXPECT_EQ(static_cast<QListWidget*>(list->Widget())->item(0)->text(), QString::fromLatin1(shown));
}

}  // namespace long_text_test
