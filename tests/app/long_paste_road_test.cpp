// A megabyte of text from another program pasted into a student's note, a rich-text editor on
// the gradebook's Student page: another program (xclip) holds the text on the X clipboard, the
// teacher presses Ctrl+V in the note, and the note takes all of it; words typed at its end,
// Home, End, Ctrl+End and Enter then work on it as on a short note. Once as one line of a
// megabyte, once as lines of 76 characters (what base64 writes); each time the text pasted
// before is selected and replaced. The road finishing is its check of the time: each key is
// answered while the road runs on.
#include <gtest/gtest.h>

#include <string>

#include "app/app_road.h"
#include "app/xclip_owner.h"
#include "app/year_gradebook_steps.h"
#include "framework/core/files.h"
#include "framework/widgets/keys.h"
#include "gradebook/student_editor.h"
#include "gradebook/student_page_notes.h"
#include "richtext/editor/component/rich_text.h"
#include "shell/main_window.h"
#include "support/temp_folder.h"

namespace long_paste_road_test {

namespace {

constexpr size_t kMegabyte = 1u << 20;

// A fixed megabyte of base64 letters, in lines of 76 characters or as one line.
std::string Megabyte(bool lines) {
    static const char kB64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string t;
    uint32_t seed = 2024;
    int column = 0;
    while (t.size() < kMegabyte) {
        seed = seed * 1103515245u + 12345u;
        t.push_back(kB64[(seed >> 16) % 64]);
        if (lines && ++column == 76) {
            t += "\n";
            column = 0;
        }
    }
    return t;
}

class LongPasteRoad : public approad::AppRoad {
protected:
    void SetUp() override {
        if (!approad::OnX() || !approad::XclipPresent())
            GTEST_SKIP() << "needs the X display of the roads and xclip";
    }
};

}  // namespace

TEST_F(LongPasteRoad, AMegabytePastedIntoAStudentsNoteIsTakenAndTypedAfter) {
    SeedAlgebra();
    fw::ForceDirectories(Folder.File("clip"));
    struct Paste {
        const char* what;
        bool lines;
        int paragraphs;  // the note's paragraphs after the paste
    };
    const Paste pastes[] = {
        {"one line of a megabyte", false, 1},
        {"a megabyte in lines of 76 characters", true, 13618},
    };
    Run([&] {
        gradebook::TStudentEditor* editor = OpenClassWithoutPlanner();
        ASSERT_NE(editor, nullptr);
        testsupport::FormDriver d = Drive(*editor);
        ASSERT_TRUE(yearroad::ClickGradebookPage(d, *editor, gradebook::kPageStudent));
        richtext::TRtRichText& note = *editor->StudentPageNotes().RtRichText1;
        richtext::TRtEditorEngine& e = note.Engine();
        for (const Paste& p : pastes) {
            SCOPED_TRACE(p.what);
            const std::string text = Megabyte(p.lines);
            const std::string file = Folder.File(std::string("clip/") + (p.lines ? "lines.txt" : "line.txt"));
            testsupport::WriteFile(file, text);
            approad::XclipOwner other("clipboard", "UTF8_STRING", file);
            ASSERT_TRUE(other.Owns());
            Advance(0);

            // whatever the note holds is selected and replaced by the paste
            d.Focus(note);
            d.PressKey(fw::VK_HOME, {fw::ssCtrl});
            d.PressKey(fw::VK_END, {fw::ssCtrl, fw::ssShift});
            d.PressKey('V', {fw::ssCtrl});
            Advance(0);
            ASSERT_EQ(e.ParagraphCount(), p.paragraphs);
            EXPECT_EQ(e.ParagraphText(0), text.substr(0, p.lines ? 76 : std::string::npos));
            const std::string lastLine = text.substr(text.rfind('\n') + 1);
            EXPECT_EQ(e.ParagraphText(p.paragraphs - 1), p.lines ? lastLine : text);
            Screenshot(*editor, std::string("student-note-after-pasting-") + (p.lines ? "lines" : "one-line"));
            // the cursor stands at the paste's end: words typed there, the line keys, Enter
            d.TypeKeys(" checked");
            d.PressKey(fw::VK_HOME);
            d.PressKey(fw::VK_END);
            d.PressKey(fw::VK_HOME, {fw::ssCtrl});
            d.PressKey(fw::VK_END, {fw::ssCtrl});
            d.TypeKeys(" by Ann");
            d.PressKey(fw::VK_RETURN);
            d.TypeKeys("Next line");
            Advance(0);
            ASSERT_EQ(e.ParagraphCount(), p.paragraphs + 1);
            const std::string last = e.ParagraphText(p.paragraphs - 1);
            EXPECT_EQ(last.substr(last.size() - 15), " checked by Ann");
            EXPECT_EQ(last.size(), (p.lines ? lastLine : text).size() + 15);
            EXPECT_EQ(e.ParagraphText(p.paragraphs), "Next line");
            Screenshot(*editor, std::string("student-note-typed-after-") + (p.lines ? "lines" : "one-line"));
        }
        // the teacher thinks better of it: the note is emptied before the class is closed
        d.PressKey(fw::VK_HOME, {fw::ssCtrl});
        d.PressKey(fw::VK_END, {fw::ssCtrl, fw::ssShift});
        d.PressKey(fw::VK_DELETE);
        Advance(0);
        EXPECT_EQ(e.PlainText(), "");
        Dialogs.SetAutoOk(true);
        d.Click("OkButton");
        Advance(0);
        CloseMainWindow();
    });
}

}  // namespace long_paste_road_test
