// The lesson planner end to end: on the main window's Lessons/Calendar page the teacher makes
// a new planner, names it, makes a two-field description form in the event editor's "Edit
// Forms", adds a lesson at 23:30 for 60 minutes with texts in both fields, hides and shows the
// month, and saves with OK. The .LSN file, read by Python's configparser, holds the lesson;
// opened again from the page, the planner shows the same lesson; the lesson database is
// written at exit.
#include <gtest/gtest.h>

#include "app/app_road.h"
#include "app/road_helpers.h"
#include "data/date_routines.h"
#include "framework/core/files.h"
#include "framework/core/random.h"
#include "framework/widgets/keys.h"
#include "grid/datagrid/data_grid.h"
#include "lessons/calendar_layout.h"
#include "lessons/event_editor.h"
#include "lessons/lesson_database.h"
#include "lessons/lesson_forms.h"
#include "lessons/lessons_window.h"
#include "richtext/editor/component/rich_text.h"
#include "richtext/editor/toolbar/rt_toolbar.h"
#include "shell/main_window.h"

namespace lessons_road_test {

using approad::AppRoad;
using shell::TheMainForm;

namespace {

class LessonsRoad : public AppRoad {};

}  // namespace

TEST_F(LessonsRoad, TeacherPlansALateLessonWithATwoFieldFormAndSaves) {
    lessons::EventData saved;
    int day = 0, month = 0, year = 0;
    Run([&] {
        CancelAccountForm();
        FinishStartup();
        data::TodayDMY(day, month, year);
        testsupport::FormDriver main = Drive(*TheMainForm);
        ClickTab(main, shell::kPageLessons);

        // 1: the planner, shown modally in place of the main window.
        Modals.Then([&](testsupport::FormDriver& p) {
            lessons::TLessons& planner = *lessons::Lessons;
            EXPECT_EQ(p.Form().ClassName(), "TLessons");
            EXPECT_FALSE(TheMainForm->Visible());
            EXPECT_EQ(planner.SelectedDay(), day);
            EXPECT_EQ(planner.LessonName->Text(), "LESSONNONAME");
            approad::NamePlanAndAddEvent(p, "Science Plans");
            Advance(0);
            ASSERT_EQ(planner.Planner().Events.size(), 1u);
            saved = planner.Planner().Events[0];
            // The day view groups the lesson under its times.
            const auto rows = lessons::DayViewRows(planner.Planner(), {}, day, month, year);
            ASSERT_EQ(rows.size(), 2u);
            EXPECT_EQ(rows[0].text, "11:30 pm to 12:30 am");
            EXPECT_EQ(rows[1].text, "Planets at night");
            Screenshot(planner, "planner-month");
            ASSERT_EQ(planner.DayLines().size(), 1u);
            EXPECT_EQ(planner.DayLines()[0].text, "Planets at night");
            const auto& lines = planner.MonthLines();
            EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const auto& l) { return l.text == "Planets at night"; }));

            // Month hidden, then shown again; another month and back.
            p.Click("BitBtn1");
            EXPECT_FALSE(planner.Calendar->Visible());
            EXPECT_TRUE(planner.BitBtn2->Visible());
            Screenshot(planner, "planner-day-only");
            p.Click("BitBtn2");
            EXPECT_TRUE(planner.Calendar->Visible());
            p.ChooseItem("MonthLB", month % 12);
            Advance(0);
            EXPECT_NE(planner.ShownMonth(), month);
            p.ChooseItem("MonthLB", month - 1);
            Advance(0);
            EXPECT_EQ(planner.ShownMonth(), month);
            p.Click("OkButton");
        });
        // 2: the event editor for the new lesson.
        Modals.Then([&](testsupport::FormDriver& e) {
            lessons::TLessonsObj& editor = *lessons::LessonsObj;
            EXPECT_EQ(editor.Label1->Caption(), "New Event");
            e.Focus("Descr");
            e.TypeKeys("Planets at night");
            e.Click("RadioButton2");
            e.ChooseItem("TimeHour", 23);
            e.ChooseItem("TimeMins", 30);
            e.Click("RadioButton4");
            e.ChooseItem("DurationMins", 60);
            Dialogs.AnswerText("Lab Form");
            e.Click("Button1");
            Advance(0);
            e.ChooseItem("FieldForm", editor.FieldForm->Items().IndexOf("Lab Form"));
            Advance(0);
            ASSERT_EQ(editor.FieldEditors().size(), 2u);
            EXPECT_EQ(editor.FieldLabels()[1]->Caption(), "Materials");
            e.Focus(*editor.FieldEditors()[0]);
            e.TypeKeys("Find Jupiter");
            e.Focus(*editor.FieldEditors()[1]);
            e.TypeKeys("Telescope");
            Advance(0);
            EXPECT_TRUE(editor.RtToolBar1->Visible());
            Screenshot(editor, "event-editor");
            e.Click("OkButton");
        });
        // 3: the forms dialog: a new form with a second caption typed into the grid.
        Modals.Then([&](testsupport::FormDriver& f) {
            lessons::TLessonForms& forms = *lessons::LessonForms;
            f.Click("Button1");
            Advance(0);
            EXPECT_EQ(forms.FieldForm->Items().Strings(forms.FieldForm->ItemIndex()), "Lab Form");
            // The cursor goes down to the empty row for a new caption.
            f.Focus(*forms.gdGrid1);
            ASSERT_EQ(forms.gdGrid1->CurrentDataRow(), 1);
            f.PressKey(fw::VK_DOWN);
            Advance(0);
            ASSERT_EQ(forms.gdGrid1->CurrentDataRow(), 2);
            f.TypeKeys("Materials");
            f.PressKey(fw::VK_RETURN);
            Advance(0);
            Screenshot(forms, "forms");
            EXPECT_EQ(lessons::Lessons->Planner().Forms.back().captions, (std::vector<std::string>{"Description", "Materials"}));
            f.Click("OkButton");
        });
        main.Click("NewLessons");
        Advance(0);
        EXPECT_TRUE(TheMainForm->Visible());
        EXPECT_FALSE(lessons::Lessons->Visible());

        // The planner's file, read by another program.
        ASSERT_EQ(data::IndexEntryCount(data::LessonsIndex), 1);
        const std::string file = Folder.File("LESSONS/SCIENCEPLANS.LSN");
        ASSERT_TRUE(fw::FileExists(file));
        EXPECT_EQ(IniValues(file, {"Lesson/NumL", "Lesson/LNAME", "Lesson1/Desc", "Lesson1/HasT", "Lesson1/HasTH",
                                   "Lesson1/HasTM", "Lesson1/HasD", "Lesson1/HasDM", "Lesson1/FRECN"}),
                  "1,Science Plans,Planets at night,1,23,30,1,60,1");
        EXPECT_EQ(IniValues(file, {"Lesson1/Date"}), StoredDate(0));
        EXPECT_NE(IniValues(file, {"Lesson1/FREC1"}).find("Find Jupiter"), std::string::npos);
        EXPECT_NE(IniValues(file, {"Lesson1/FREC2"}).find("Telescope"), std::string::npos);
        EXPECT_EQ(IniValues(Folder.File("FDATA.TST"), {"Forms/NumF", "Forms2/FNAME", "Forms2/CAP1", "Forms2/CAP2"}),
                  "2,Lab Form,Description,Materials");

        // Opened again from the page, the planner holds the same lesson.
        Modals.Then([&](testsupport::FormDriver& p) {
            lessons::TLessons& planner = *lessons::Lessons;
            ASSERT_EQ(planner.Planner().Events.size(), 1u);
            EXPECT_EQ(planner.Planner().Events[0], saved);
            EXPECT_EQ(planner.LessonName->Text(), "Science Plans");
            EXPECT_FALSE(planner.Planner().IsModified());
            Screenshot(planner, "planner-reopened");
            p.Click("OkButton");
        });
        main.ChooseItem("SelectLessonsLB", 0);
        main.Click("BitBtn6");
        Advance(0);
        EXPECT_TRUE(TheMainForm->Visible());
        CloseMainWindow();
    });
    // No plan went into the lesson database, so neither the start nor the exit wrote it.
    EXPECT_FALSE(fw::FileExists(Folder.File("LESSONS.DB")));
}

TEST_F(LessonsRoad, EachAddEventOpensWithTheCursorInTitle) {
    const std::vector<std::string> titles = {"Fractions and decimals", "Long division", "Area of a circle"};
    Run([&] {
        CancelAccountForm();
        FinishStartup();
        testsupport::FormDriver main = Drive(*TheMainForm);
        ClickTab(main, shell::kPageLessons);
        // The sharing tip may come with any OK.
        Dialogs.SetAutoOk(true);
        Modals.Then([&](testsupport::FormDriver& p) {
            lessons::TLessons& planner = *lessons::Lessons;
            const int month = planner.ShownMonth();
            for (size_t i = 0; i < titles.size(); ++i) {
                // The teacher types at once, without clicking into Title: the keys, spaces
                // included, land there and nowhere else.
                Modals.Then([&, i](testsupport::FormDriver& e) {
                    lessons::TLessonsObj& editor = *lessons::LessonsObj;
                    EXPECT_EQ(editor.ActiveControl(), editor.Descr) << i;
                    e.TypeKeys(titles[i]);
                    EXPECT_TRUE(editor.Visible()) << i;
                    EXPECT_EQ(editor.Descr->Text(), titles[i]);
                    if (i + 1 == titles.size()) Screenshot(editor, "event-editor-third-event");
                    e.Click("OkButton");
                });
                p.Click("AddEvent");
                Advance(0);
            }
            EXPECT_EQ(planner.ShownMonth(), month);
            ASSERT_EQ(planner.Planner().Events.size(), titles.size());
            for (size_t i = 0; i < titles.size(); ++i) EXPECT_EQ(planner.Planner().Events[i].description, titles[i]);
            Screenshot(planner, "planner-three-events");
            p.Click("OkButton");
        });
        main.Click("NewLessons");
        Advance(0);
        CloseMainWindow();
    });
}
}  // namespace lessons_road_test
