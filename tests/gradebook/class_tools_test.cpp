// The class tools driven offscreen: team management with its new-team dialog, the general
// comments form, the note editor, and the student page's notes.
#include <gtest/gtest.h>

#include <map>

#include "controls/notebook.h"
#include "data/class_file.h"
#include "framework/core/clock.h"
#include "framework/core/datetime.h"
#include "framework/core/random.h"
#include "framework/widgets/extctrls.h"
#include "framework/widgets/keys.h"
#include "framework/widgets/stdctrls.h"
#include "gradebook/gen_notes_form.h"
#include "gradebook/gradebook_ports.h"
#include "gradebook/memos.h"
#include "gradebook/student_editor.h"
#include "gradebook/student_page_notes.h"
#include "gradebook/team_mgm.h"
#include "small_class.h"
#include "grid/datagrid/data_grid.h"
#include "richtext/document/rt_framework.h"
#include "richtext/editor/component/rich_text.h"
#include "support/scripted_dialogs.h"
#include "support/toolbar_rows.h"
#include "support/ui/form_driver.h"

namespace class_tools_test {

using namespace gradebook;

namespace {

using ToolsClass = gradebooktest::SmallClass;

std::string Plain(richtext::TRtRichText& editor) { return editor.Engine().PlainText(); }

}  // namespace

TEST(TeamManagement, NewTeamsEditsAndDeletion) {
    ToolsClass t(10);
    data::AddAssignment(*t.c, "Poster", 10, 0, "");
    TTeamMgm window(nullptr);
    testsupport::FormDriver d(window);
    window.OpenTeamManagement(*t.c);
    d.Show();
    EXPECT_FALSE(window.TeamGrid->Visible());
    EXPECT_FALSE(window.Button2->Visible());

    // "Create New Teams" with at most 4 per team.
    testsupport::ModalScript modals;
    modals.Then([](testsupport::FormDriver& dialog) {
        EXPECT_EQ(dialog.Form().Caption(), "Set Team Members");
        EXPECT_EQ(dialog.Find<fw::TComboBox>("NumStuds").Items().Count(), 19);
        EXPECT_EQ(dialog.Find<fw::TRadioGroup>("CreateMethod").Items()[0], "Random");
        dialog.ChooseItem("NumStuds", 2);
        dialog.Click("OkButton");
    });
    fw::SetRandSeed(9);
    d.Click("Button1");
    EXPECT_TRUE(t.c->Modified);
    ASSERT_EQ(t.c->TeamSetNames, std::vector<std::string>{"Team Project 1"});
    EXPECT_TRUE(window.TeamGrid->Visible());
    EXPECT_EQ(window.TeamList->Items()[window.TeamList->ItemIndex()], "Team Project 1");
    grid::TgdGrid& g = *window.TeamGrid;
    EXPECT_EQ(g.GetCol(1)->Heading(), "Student");
    EXPECT_EQ(g.GetCol(2)->Heading(), "Assigned Team");
    std::map<std::string, int> sizes;
    for (int row = 1; row <= 10; ++row) ++sizes[fw::VarToStr(g.GetCellValue(2, row).Value())];
    EXPECT_EQ(sizes, (std::map<std::string, int>{{"1", 4}, {"2", 3}, {"3", 3}}));
    EXPECT_EQ(fw::VarToStr(g.GetCellValue(1, 3).Value()), "Student 3");

    // Typed team numbers: too large is refused, an emptied cell keeps the number.
    testsupport::ScriptedDialogs dialogs;
    const int f = data::StudentFieldIndex(*t.c, "Team Project 1");
    auto type = [&](int row, const std::string& text) {
        d.Focus(g);
        g.SetCurrentDataCol(2);
        g.SetCurrentDataRow(row);
        // The first key replaces the cell's text; a blank alone reads as an empty entry.
        d.TypeKeys(text.empty() ? " " : text);
        g.EndCellEdit(true);
        d.ProcessMessages();
    };
    type(1, "07");
    EXPECT_EQ(data::GetStudentField(*t.c, f, 1), "7");
    const std::string second = data::GetStudentField(*t.c, f, 2);
    type(2, "");
    EXPECT_EQ(data::GetStudentField(*t.c, f, 2), second);
    const std::string before = data::GetStudentField(*t.c, f, 3);
    dialogs.AnswerOk();
    type(3, "1000");
    EXPECT_EQ(dialogs.Last().Text, "Sorry, valid team numbers are 1 to 999.");
    EXPECT_EQ(data::GetStudentField(*t.c, f, 3), before);
    g.SetCurrentDataRow(4);
    d.ProcessMessages();
    EXPECT_EQ(fw::VarToStr(g.GetCellValue(2, 3).Value()), before);
    EXPECT_EQ(dialogs.Pending(), 0u);

    // Deleting the set after the question; its project turns "Normal".
    data::SetAssignmentField(*t.c, t.c->NE, "Test Style", "Team Project 1");
    dialogs.Answer(fw::IDYES).SetAutoOk(true);
    d.Click("Button2");
    EXPECT_TRUE(t.c->TeamSetNames.empty());
    EXPECT_EQ(data::StudentFieldIndex(*t.c, "Team Project 1"), -1);
    EXPECT_EQ(data::GetAssignmentField(*t.c, t.c->NE, "Test Style"), "Normal");
    EXPECT_FALSE(window.TeamGrid->Visible());
    window.Hide();
}

TEST(TeamManagement, CancelledNewTeamsLeaveTheClassUnchanged) {
    ToolsClass t(4);
    TTeamMgm window(nullptr);
    window.OpenTeamManagement(*t.c);
    testsupport::FormDriver d(window);
    d.Show();
    testsupport::ModalScript modals;
    modals.Then([](testsupport::FormDriver& dialog) { dialog.Click("CancelButton"); });
    const size_t fields = t.c->StudentFieldNames.size();
    d.Click("Button1");
    EXPECT_TRUE(t.c->TeamSetNames.empty());
    EXPECT_EQ(t.c->StudentFieldNames.size(), fields);
    // The command marks the class changed before the dialog, whatever the answer.
    EXPECT_TRUE(t.c->Modified);
    window.Hide();
}

TEST(GeneralCommentsForm, TicksFollowTheStudentsListAndAreStoredAscending) {
    ToolsClass t(2);
    t.c->GeneralComments = {"Works hard.", std::string(300, 'x'), "{\\rtf1\\ansi Hands work in late.\\par}"};
    t.c->NGENN = 3;
    const int f = data::StudentFieldIndex(*t.c, "General Notes");
    ASSERT_GT(f, 0);
    data::SetStudentField(*t.c, f, 1, "3,1");
    TGenNotesForm form(nullptr);
    testsupport::FormDriver d(form);
    d.Show();
    form.ShowCommentsForStudent(*t.c, 1);
    ASSERT_EQ(form.GenLB->Count(), 3);
    EXPECT_EQ(form.GenLB->Items()[0], "1.  Works hard.");
    EXPECT_EQ(form.GenLB->Items()[1], "2.  " + std::string(255, 'x'));
    EXPECT_EQ(form.GenLB->Items()[2], "3.  Hands work in late.");
    EXPECT_TRUE(form.GenLB->Checked(0));
    EXPECT_FALSE(form.GenLB->Checked(1));
    EXPECT_TRUE(form.GenLB->Checked(2));
    d.Click("OkButton");
    EXPECT_EQ(data::GetStudentField(*t.c, f, 1), "1,3");
    EXPECT_TRUE(t.c->Modified);
    // Unchanged ticks keep the class as it was.
    t.c->Modified = false;
    form.ShowCommentsForStudent(*t.c, 1);
    d.Click("OkButton");
    EXPECT_FALSE(t.c->Modified);
    // None ticked stores an empty list.
    form.GenLB->SetChecked(0, false);
    form.GenLB->SetChecked(2, false);
    d.Click("OkButton");
    EXPECT_EQ(data::GetStudentField(*t.c, f, 1), "");
    form.Hide();
}

TEST(NoteEditor, StudentNotesAreMadeStoredAndDeleted) {
    ToolsClass t(1);
    TEditMemos memos(nullptr);
    testsupport::FormDriver d(memos);
    d.Show();
    data::studenttype& s = *data::StudentAt(*t.c, 1);
    // A student without notes gets one empty note.
    memos.EditStudentNotes(*t.c, 1, 1);
    ASSERT_EQ(s.Notes.size(), 1u);
    EXPECT_EQ(memos.CurrentNote(), 1);
    EXPECT_FALSE(memos.PrevB->Visible());
    EXPECT_FALSE(memos.NextB->Visible());
    d.Focus(*memos.NoteEditor);
    d.TypeKeys("Needs glasses");
    t.c->Modified = false;
    // "Create A New Note" keeps the first and shows the second.
    d.Click("Button1");
    ASSERT_EQ(s.Notes.size(), 2u);
    EXPECT_EQ(s.Notes[0].compare(0, 6, "{\\rtf1"), 0);
    EXPECT_NE(s.Notes[0].find("Needs glasses"), std::string::npos);
    EXPECT_TRUE(t.c->Modified);
    EXPECT_EQ(memos.CurrentNote(), 2);
    EXPECT_TRUE(memos.PrevB->Visible());
    d.Click("PrevB");
    EXPECT_EQ(memos.CurrentNote(), 1);
    EXPECT_NE(Plain(*memos.NoteEditor).find("Needs glasses"), std::string::npos);
    // Deleting the first after the question shows the one left.
    testsupport::ScriptedDialogs dialogs;
    dialogs.Answer(fw::IDYES);
    d.Click("Button2");
    EXPECT_EQ(dialogs.Last().Text, "Are you sure you would like to delete this note?");
    ASSERT_EQ(s.Notes.size(), 1u);
    EXPECT_EQ(memos.CurrentNote(), 1);
    // Deleting the last one makes a new empty note.
    dialogs.Answer(fw::IDYES);
    d.Click("Button2");
    EXPECT_EQ(s.Notes.size(), 1u);
    memos.Hide();
}

TEST(NoteEditor, ToolbarShowsTheFontListsAndFiveIconsInOneRow) {
    ToolsClass t(1);
    TEditMemos memos(nullptr);
    testsupport::FormDriver d(memos);
    d.Show();
    memos.EditStudentNotes(*t.c, 1, 1);
    EXPECT_EQ(testsupport::ToolbarRows(*memos.RtToolBar1), testsupport::SmallEditorToolbarRows());
    EXPECT_EQ(memos.NoteEditor->Top(), memos.RtToolBar1->Top() + memos.RtToolBar1->Height() + 25);
    memos.Hide();
}

TEST(NoteEditor, CommentsModeOpensTheChosenComment) {
    ToolsClass t(1);
    t.c->GeneralComments = {"First", "Second"};
    TEditMemos memos(nullptr);
    memos.EditGeneralComments(*t.c, 1, 1);
    EXPECT_TRUE(memos.CommentsMode());
    EXPECT_EQ(memos.CurrentNote(), 2);
    EXPECT_NE(Plain(*memos.NoteEditor).find("Second"), std::string::npos);
    memos.EditGeneralComments(*t.c, 1, 7);
    EXPECT_EQ(memos.CurrentNote(), 1);
    // Deleting a comment renumbers the students' lists and shows the one that took its place.
    t.c->GeneralComments = {"A", "B", "C"};
    const int f = data::StudentFieldIndex(*t.c, "General Notes");
    data::SetStudentField(*t.c, f, 1, "1,3");
    memos.EditGeneralComments(*t.c, 1, 1);
    testsupport::ScriptedDialogs dialogs;
    dialogs.Answer(fw::IDYES);
    memos.Button2Click(nullptr);
    EXPECT_EQ(t.c->GeneralComments.size(), 2u);
    EXPECT_EQ(data::GetStudentField(*t.c, f, 1), "1,2");
    EXPECT_EQ(memos.CurrentNote(), 2);
    EXPECT_NE(Plain(*memos.NoteEditor).find("C"), std::string::npos);
    // A class without comments gets an empty one.
    t.c->GeneralComments.clear();
    memos.EditGeneralComments(*t.c, 1, 0);
    EXPECT_EQ(t.c->GeneralComments.size(), 1u);
}

// Prepared before it shows, as the student page and the general comments prepare it, the
// dialog comes up with its editor focused: the first keys the teacher types are the note's.
TEST(NoteEditor, TheEditorTakesTheFirstKeysWhenTheDialogComesUp) {
    const struct {
        const char* mode;
        bool comments;
    } rows[] = {{"a student's notes", false}, {"the general comments", true}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.mode);
        ToolsClass t(1);
        t.c->GeneralComments = {"Kind"};
        data::AddStudentNote(*t.c, *data::StudentAt(*t.c, 1), "Tall");
        TEditMemos memos(nullptr);
        if (r.comments) memos.EditGeneralComments(*t.c, 1, 0);
        else memos.EditStudentNotes(*t.c, 1, 1);
        testsupport::FormDriver d(memos);
        d.Show();
        EXPECT_EQ(static_cast<fw::TControl*>(memos.ActiveControl()), static_cast<fw::TControl*>(memos.NoteEditor));
        d.TypeKeys("Very ");
        d.Click("OkButton");
        const std::string& stored = r.comments ? t.c->GeneralComments[0] : data::StudentAt(*t.c, 1)->Notes[0];
        EXPECT_NE(stored.find("Very "), std::string::npos) << stored;
        memos.Hide();
    }
}

TEST(StudentPageNotes, FirstNoteIsMadeOnlyWhenSomethingIsTyped) {
    gradebooktest::GradebookHome home;
    fw::TFakeClock clock{46279.0 + 10.0 / 24};
    fw::SetClock(&clock);
    richtext::InitializeRichTextDocument();
    const std::string file = home.PlaceFixture("algebra.csf", "ALGEBRA.CSF", "Algebra");
    {
        TStudentEditor editor(nullptr);
        editor.SetBounds(0, 0, 900, 600);
        testsupport::FormDriver d(editor);
        editor.OpenClass(file);
        d.ProcessMessages();
        // Opening the class and showing its first student changes nothing.
        EXPECT_FALSE(editor.Class()->Modified);
        data::studenttype& ann = *data::StudentAt(*editor.Class(), 1);
        EXPECT_TRUE(ann.Notes.empty());
        TStudentPageNotes& notes = editor.StudentPageNotes();
        notes.StoreStudentPageNote();
        EXPECT_TRUE(ann.Notes.empty());
        EXPECT_FALSE(editor.Class()->Modified);
        // Typed text becomes the first note.
        editor.NBControl->SetPageIndex(kPageStudent);
        d.Focus(*notes.RtRichText1);
        d.TypeKeys("Sits by the window");
        notes.StoreStudentPageNote();
        ASSERT_EQ(ann.Notes.size(), 1u);
        EXPECT_NE(ann.Notes[0].find("Sits by the window"), std::string::npos);
        EXPECT_TRUE(editor.Class()->Modified);
        EXPECT_FALSE(notes.PrevB->Visible());
        editor.Class()->Modified = false;
        editor.Hide();
    }
    GradebookPorts() = TGradebookPorts{};
    fw::SetClock(nullptr);
}
}  // namespace class_tools_test
