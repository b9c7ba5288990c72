// Whatever another program leaves on the X clipboard, a paste never ends the program. Another
// program (xclip) puts a text on the clipboard and ends, or the clipboard is cleared, or it
// holds only a picture, or only a format the program does not know:
// Ctrl+V, Shift+Insert, the context menu's Paste and a middle click's selection into the
// E-Gift page's message and e-mail address, the "Email a Question" message, a student's name
// in the gradebook's grid and the student's note take nothing and keep what they held, and the
// program goes on: a text another program still offers is then pasted as ever.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/app_road.h"
#include "app/xclip_owner.h"
#include "app/year_gradebook_steps.h"
#include "framework/core/files.h"
#include "framework/widgets/keys.h"
#include "framework/widgets/stdctrls.h"
#include "gradebook/student_editor.h"
#include "gradebook/student_page_notes.h"
#include "grid/datagrid/data_grid.h"
#include "richtext/editor/component/rich_text.h"
#include "shell/main_window.h"
#include "support/temp_folder.h"
#include "support/ui/foreign_letters.h"

namespace clipboard_paste_road_test {

using shell::TheMainForm;
using approad::OnX;
using approad::XclipOwner;
using approad::XclipPresent;
using testsupport::BeepCount;

namespace {

// What the X clipboard (or the selection a middle click pastes) holds when the paste comes.
enum class Held { GoneOwner, Cleared, PictureOnly, UnknownOnly };
const char* HeldName(Held h) {
    switch (h) {
    case Held::GoneOwner: return "a text whose owner has ended";
    case Held::Cleared: return "a cleared clipboard";
    case Held::PictureOnly: return "a picture only";
    case Held::UnknownOnly: return "an unknown format only";
    }
    return "";
}
const Held kHelds[] = {Held::GoneOwner, Held::Cleared, Held::PictureOnly, Held::UnknownOnly};

enum class Way { CtrlV, ShiftInsert, ContextMenu, MiddleClick };
const char* WayName(Way w) {
    switch (w) {
    case Way::CtrlV: return "Ctrl+V";
    case Way::ShiftInsert: return "Shift+Insert";
    case Way::ContextMenu: return "the context menu's Paste";
    case Way::MiddleClick: return "a middle click";
    }
    return "";
}

class ClipboardPasteRoad : public approad::AppRoad {
protected:
    void SetUp() override {
        if (!OnX() || !XclipPresent()) GTEST_SKIP() << "needs the X display of the roads and xclip";
        fw::ForceDirectories(Folder.File("clip"));
        testsupport::WriteFile(Folder.File("clip/text.txt"), "Hello from another program");
        testsupport::WriteFile(Folder.File("clip/other.bin"), "Bo Kim");
        QImage picture(16, 16, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        ASSERT_TRUE(picture.save(QString::fromStdString(Folder.File("clip/picture.png")), "PNG"));
    }

    // Puts the holding on the clipboard (or the primary selection): an owner is left running
    // where the holding needs one (a picture, an unknown format).
    std::unique_ptr<XclipOwner> Hold(Held h, const std::string& selection) {
        std::unique_ptr<XclipOwner> owner;
        switch (h) {
        case Held::GoneOwner:
            owner = std::make_unique<XclipOwner>(selection, "UTF8_STRING", Folder.File("clip/text.txt"));
            EXPECT_TRUE(owner->Owns());
            Advance(0);
            owner->End();
            owner.reset();
            break;
        case Held::Cleared: QApplication::clipboard()->clear(selection == "primary" ? QClipboard::Selection : QClipboard::Clipboard); break;
        case Held::PictureOnly: owner = std::make_unique<XclipOwner>(selection, "image/png", Folder.File("clip/picture.png")); break;
        case Held::UnknownOnly:
            owner = std::make_unique<XclipOwner>(selection, "application/x-other-program", Folder.File("clip/other.bin"));
            break;
        }
        if (owner) {
            EXPECT_TRUE(owner->Owns());
        }
        Advance(0);
        return owner;
    }

    // The teacher pastes into the focused control the way given.
    void Paste(testsupport::FormDriver& d, fw::TControl& field, Way way) {
        switch (way) {
        case Way::CtrlV: d.PressKey('V', {fw::ssCtrl}); break;
        case Way::ShiftInsert: d.PressKey(fw::VK_INSERT, {fw::ssShift}); break;
        // Paste may be greyed out: then nothing is chosen, and nothing comes in either way.
        case Way::ContextMenu: d.ChooseFromContextMenu("Paste"); break;
        case Way::MiddleClick: d.ClickAt(field, field.Width() / 2, field.Height() / 2, fw::mbMiddle); break;
        }
        Advance(0);
    }

    // Every holding × every way into a field that holds `before`: the field keeps it (a
    // rich-text editor takes a picture, which reads as `picture`; `reset` then puts `before`
    // back). A text still offered by another program is then pasted with Ctrl+V.
    void EveryHoldingKeeps(testsupport::FormDriver& d, fw::TControl& field, const std::vector<Way>& ways,
                           const std::function<void()>& selectAll, const std::function<std::string()>& read,
                           const std::function<void()>& reset, const std::string& picture = "") {
        const std::string before = read();
        for (Way w : ways)
            for (Held h : kHelds) {
                SCOPED_TRACE(field.Name() + ", " + WayName(w) + ": " + HeldName(h));
                // Selected first: a selection the program makes becomes the X selection, which
                // the holding then replaces. A middle click pastes where it clicks, with nothing
                // selected.
                d.Focus(field);
                if (w == Way::MiddleClick) {
                    reset();
                    Advance(0);
                    // What the program selected before is no longer the X selection.
                    QApplication::clipboard()->clear(QClipboard::Selection);
                } else {
                    selectAll();
                }
                Advance(0);
                std::unique_ptr<XclipOwner> owner = Hold(h, w == Way::MiddleClick ? "primary" : "clipboard");
                Paste(d, field, w);
                const bool takesPicture = !picture.empty() && h == Held::PictureOnly && w != Way::MiddleClick;
                EXPECT_EQ(read(), takesPicture ? picture : before);
                reset();
                Advance(0);
            }
        // The program is still here, and a text another program offers now comes in.
        XclipOwner live("clipboard", "UTF8_STRING", Folder.File("clip/text.txt"));
        ASSERT_TRUE(live.Owns());
        Advance(0);
        d.Focus(field);
        selectAll();
        Paste(d, field, Way::CtrlV);
        EXPECT_EQ(read(), "Hello from another program");
    }
};

}  // namespace

TEST_F(ClipboardPasteRoad, TheMainWindowsFieldsTakeNothingFromAnEmptyOrForeignClipboard) {
    Run([&] {
        CancelAccountForm();
        FinishStartup();
        testsupport::FormDriver main = Drive(*TheMainForm);
        ClickTab(main, shell::kPageEGift);
        fw::TMemo& message = *TheMainForm->EMailMsg;
        message.SetText("Happy birthday!");
        EveryHoldingKeeps(main, message, {Way::CtrlV, Way::ShiftInsert, Way::ContextMenu, Way::MiddleClick},
                          [&] { message.SelectAll(); }, [&] { return message.Text(); },
                          [&] { message.SetText("Happy birthday!"); });
        Screenshot(*TheMainForm, "e-gift-message-pasted-after-empty-clipboards");

        fw::TEdit& address = *TheMainForm->EMailAddr;
        address.SetText("ann@example.com");
        EveryHoldingKeeps(main, address, {Way::CtrlV, Way::ShiftInsert, Way::ContextMenu, Way::MiddleClick},
                          [&] { address.SelectAll(); }, [&] { return address.Text(); },
                          [&] { address.SetText("ann@example.com"); });

        ClickTab(main, shell::kPageSupport);
        fw::TMemo& question = *TheMainForm->TextMemo;
        question.SetText("How do I print a seating chart?");
        EveryHoldingKeeps(main, question, {Way::CtrlV, Way::ShiftInsert, Way::MiddleClick},
                          [&] { question.SelectAll(); }, [&] { return question.Text(); },
                          [&] { question.SetText("How do I print a seating chart?"); });
        Screenshot(*TheMainForm, "question-message-pasted-after-empty-clipboards");
        CloseMainWindow();
    });
}

TEST_F(ClipboardPasteRoad, AStudentsNameAndNoteTakeNothingFromAnEmptyOrForeignClipboard) {
    Seed("gradebook");
    fw::ForceDirectories(Folder.File("GBOOKS"));
    testsupport::WriteFile(Folder.File("GBOOKS/ALGEBRA.CSF"),
                           testsupport::ReadFile(testsupport::FixturePath("gradebook/algebra.csf")));
    Run([&] {
        CancelAccountForm();
        FinishStartup();
        testsupport::FormDriver main = Drive(*TheMainForm);
        gradebook::TStudentEditor* editor = OpenFirstClass(main);
        ASSERT_NE(editor, nullptr);
        CloseClassPlanner(*editor);
        testsupport::FormDriver d = Drive(*editor);
        ASSERT_TRUE(yearroad::ClickGradebookPage(d, *editor, gradebook::kPageStudent));

        // Ann's name in the grid's cell editor.
        grid::TgdGrid& fields = *editor->FieldGrid;
        ASSERT_EQ(yearroad::CellValue(fields, 1, 1), "Name");
        auto selectName = [&] {
            yearroad::ClickCell(d, fields, 2, 1);
            d.PressKey(fw::VK_HOME);
            d.PressKey(fw::VK_END, {fw::ssShift});
            Advance(0);
        };
        selectName();
        ASSERT_EQ(fields.TextControl().Box().Text(), "Ann Lee");
        for (Held h : kHelds) {
            SCOPED_TRACE(std::string("name cell, Ctrl+V: ") + HeldName(h));
            selectName();
            std::unique_ptr<XclipOwner> owner = Hold(h, "clipboard");
            Paste(d, *editor->FieldGrid, Way::CtrlV);
            EXPECT_EQ(fields.TextControl().Box().Text(), "Ann Lee");
        }
        d.PressKey(fw::VK_ESCAPE);
        Advance(0);

        // The student's note, a rich-text editor.
        richtext::TRtRichText& note = *editor->StudentPageNotes().RtRichText1;
        auto noteText = [&] { return note.Engine().ParagraphText(0); };
        auto selectNote = [&] {
            d.Focus(note);
            d.PressKey(fw::VK_HOME, {fw::ssCtrl});
            d.PressKey(fw::VK_END, {fw::ssCtrl, fw::ssShift});
            Advance(0);
        };
        auto typeNote = [&] {
            selectNote();
            d.TypeKeys("Works well in groups");
            Advance(0);
        };
        typeNote();
        ASSERT_EQ(noteText(), "Works well in groups");
        // A picture goes into the note as an object of its own.
        EveryHoldingKeeps(d, note, {Way::CtrlV, Way::ShiftInsert, Way::MiddleClick}, selectNote, noteText, typeNote,
                          "\x01");
        Screenshot(*editor, "student-note-pasted-after-empty-clipboards");
        Dialogs.SetAutoOk(true);
        d.Click("OkButton");
        Advance(0);
        CloseMainWindow();
    });
}

}  // namespace clipboard_paste_road_test
