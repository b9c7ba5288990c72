// The formatting toolbar over each rich-text editor a teacher writes in: the section and
// question dialogs and the word editor of a new test, a student's note, and a lesson's
// description field. In each the teacher types a few words, selects the last one, clicks Bold
// on the toolbar and sees the word turn bold; a picture of every toolbar is kept, and every
// list and icon lies whole inside its toolbar.
#include <gtest/gtest.h>

#include <string>

#include "app/app_road.h"
#include "app/road_helpers.h"
#include "controls/notebook.h"
#include "exams/edit_question.h"
#include "exams/edit_section.h"
#include "exams/edit_test.h"
#include "exams/exam_dialogs.h"
#include "framework/core/dialogs.h"
#include "framework/core/files.h"
#include "framework/widgets/keys.h"
#include "gradebook/student_editor.h"
#include "gradebook/memos.h"
#include "lessons/event_editor.h"
#include "lessons/lessons_window.h"
#include "richtext/editor/component/rich_text.h"
#include "richtext/editor/toolbar/rt_toolbar.h"
#include "richtext/editor/toolbar/tool_state.h"
#include "shell/main_window.h"
#include "shell/word_edit.h"
#include "support/temp_folder.h"

namespace formatting_toolbars_road_test {

using approad::AppRoad;
using approad::BoldLetters;
using shell::TheMainForm;

namespace {

class FormattingToolbarsRoad : public AppRoad {
protected:
    // The teacher types words at the end of the editor's text and selects the last word with
    // Shift+Left (or, with nothing typed, selects the whole text), clicks Bold on the toolbar,
    // and the letters of the text that are bold are then bold. Every list and icon lies whole
    // inside the toolbar; the toolbar's picture is kept.
    void ClickBold(testsupport::FormDriver& d, richtext::TRtCustomRichText& editor, richtext::TRtToolBar& bar,
                   const std::string& typed, const std::string& boldLetters, const std::string& picture) {
        d.Focus(editor);
        d.PressKey(fw::VK_END, {fw::ssCtrl});
        d.TypeKeys(typed);
        if (typed.empty())
            d.PressKey(fw::VK_HOME, {fw::ssCtrl, fw::ssShift});
        else
            for (int i = 0; i < 5; ++i) d.PressKey(fw::VK_LEFT, {fw::ssShift});
        Advance(0);
        ASSERT_TRUE(bar.Visible());
        for (int i = 0; i < bar.ControlCount(); ++i) {
            fw::TControl& c = *bar.Controls(i);
            EXPECT_TRUE(c.Left() >= 0 && c.Top() >= 0 && c.Left() + c.Width() <= bar.Width() &&
                        c.Top() + c.Height() <= bar.Height())
                << picture << ": control " << i << " at " << c.Left() << "," << c.Top() << " outside " << bar.Width()
                << "x" << bar.Height();
        }
        richtext::TRtSpeedButton* bold = bar.FindIconButton(0, richtext::rtgStyle, 2);
        ASSERT_NE(bold, nullptr) << picture;
        d.Click(*bold);
        Advance(0);
        EXPECT_EQ(BoldLetters(editor), boldLetters) << picture;
        EXPECT_TRUE(bold->Down()) << picture;
        Screenshot(bar, picture);
    }
};

}  // namespace

TEST_F(FormattingToolbarsRoad, SectionQuestionAndWordEditorToolbarsMakeAWordBold) {
    Seed("five_kinds");
    Run([&] {
        CancelAccountForm();
        FinishStartup();
        testsupport::FormDriver d = Drive(*TheMainForm);
        exams::TEditTest* opened = OpenTest(d, 0);
        ASSERT_NE(opened, nullptr);
        exams::TEditTest& editor = *opened;
        testsupport::FormDriver e = Drive(editor);
        Modals.Then([&](testsupport::FormDriver& c) { c.Click("NewTestButton"); });
        Modals.Then([&](testsupport::FormDriver& o) {
            approad::TypeInto(o, "TestName", "Toolbar Test");
            o.Click("OkButton");
        });
        ASSERT_EQ(exams::ShowTestChooser(), fw::mrOk);

        Modals.Then([&](testsupport::FormDriver& s) {
            auto& section = static_cast<exams::TEditSection&>(s.Form());
            s.TypeKeys("Animals");
            ClickBold(s, *section.SectionGUI, *section.RtToolBar1, "Read this twice", "twice", "section-toolbar");
            s.Click("OkButton");
        });
        e.Click("AddSection");
        ASSERT_EQ(data::SectionCount(), 1);

        Modals.Then([&](testsupport::FormDriver& q) {
            auto& question = static_cast<exams::TEditQuestion&>(q.Form());
            ClickBold(q, *question.QuestionEditor, *question.RtToolBar1, "Read this twice", "twice", "question-toolbar");
            // The word editor opens on the question's text; the teacher makes all of it bold.
            Modals.Then([&](testsupport::FormDriver& w) {
                auto& words = static_cast<shell::TWordEdit&>(w.Form());
                EXPECT_EQ(words.Caption(), "Word Edit");
                ClickBold(w, *words.RtRichText1, *words.RtToolBar1, "", "Read this twice", "word-editor-toolbar");
                Screenshot(w.Form(), "word-editor");
                w.Form().Close();
            });
            q.Click("EditTextButton");
            Screenshot(q.Form(), "question");
            q.Click("CancelButton");
        });
        e.Click("AddQuestion");
        Dialogs.Answer(fw::IDNO);  // the test is not saved
        editor.Close();
        Advance(0);
        CloseMainWindow();
    });
}

TEST_F(FormattingToolbarsRoad, NoteAndLessonFieldToolbarsMakeAWordBold) {
    Seed("gradebook");
    fw::ForceDirectories(Folder.File("GBOOKS"));
    testsupport::WriteFile(Folder.File("GBOOKS/ALGEBRA.CSF"),
                           approad::AlgebraClassNearToday([this](int days) { return StoredDate(days); }));
    Run([&] {
        CancelAccountForm();
        FinishStartup();
        testsupport::FormDriver main = Drive(*TheMainForm);
        gradebook::TStudentEditor* opened = OpenFirstClass(main);
        ASSERT_NE(opened, nullptr);
        gradebook::TStudentEditor& editor = *opened;
        CloseClassPlanner(editor);
        testsupport::FormDriver g = Drive(editor);
        controls::TUiNotebook& pages = *editor.NBControl;
        ClickTab(g, pages, gradebook::kPageStudent);
        Advance(0);
        ASSERT_EQ(pages.PageIndex(), gradebook::kPageStudent);
        Modals.Then([&](testsupport::FormDriver& n) {
            auto& memos = static_cast<gradebook::TEditMemos&>(n.Form());
            ClickBold(n, *memos.NoteEditor, *memos.RtToolBar1, "Read this twice", "twice", "note-toolbar");
            Screenshot(n.Form(), "note");
            n.Click("OkButton");
        });
        g.Click("EditAddDel");
        Advance(0);
        g.Click("OkButton");  // saves the class and closes the gradebook
        Advance(0);
        ASSERT_FALSE(editor.Visible());

        ClickTab(main, shell::kPageLessons);
        Dialogs.SetAutoOk(true);
        Modals.Then([&](testsupport::FormDriver& p) {
            Modals.Then([&](testsupport::FormDriver& l) {
                lessons::TLessonsObj& lesson = *lessons::LessonsObj;
                l.TypeKeys("Fractions");
                ASSERT_FALSE(lesson.FieldEditors().empty());
                ClickBold(l, *lesson.FieldEditors()[0], *lesson.RtToolBar1, "Read this twice", "twice", "lesson-field-toolbar");
                Screenshot(l.Form(), "lesson");
                l.Click("OkButton");
            });
            p.Click("AddEvent");
            Advance(0);
            p.Click("OkButton");
        });
        main.Click("NewLessons");
        Advance(0);
        CloseMainWindow();
    });
}

}  // namespace formatting_toolbars_road_test
