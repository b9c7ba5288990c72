// The lesson planner end to end: on the main window's Lessons/Calendar page the teacher makes
// a new planner, names it, makes a two-field description form in the event editor's "Edit
// Forms", adds a lesson at 23:30 for 60 minutes with texts in both fields, hides and shows the
// month, and saves with OK. The .LSN file, read by Python's configparser, holds the lesson;
// opened again from the page, the planner shows the same lesson; the lesson database is
// written at exit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>

#include "app/app_road.h"
#include "app/road_helpers.h"
#include "data/date_routines.h"
#include "data/ini_store.h"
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

// The cell of a day as the month view shows it: the box of the calendar's points on that day.
fw::TRect DayCellOnScreen(lessons::TLessons& planner, int day) {
    fw::TRect r = fw::Rect(planner.Calendar->Width(), planner.Calendar->Height(), -1, -1);
    for (int y = 0; y < planner.Calendar->Height(); y += 2)
        for (int x = 0; x < planner.Calendar->Width(); x += 2)
            if (planner.DayAtPoint(x, y) == day) {
                r.Left = std::min(r.Left, x);
                r.Top = std::min(r.Top, y);
                r.Right = std::max(r.Right, x + 1);
                r.Bottom = std::max(r.Bottom, y + 1);
            }
    return r;
}

// The weekdays of December 2026 (1 December is a Tuesday; the Thursdays are 3, 10, 17, 24, 31).
const std::vector<int> kDecemberWeekdays = {1,  2,  3,  4,  7,  8,  9,  10, 11, 14, 15, 16,
                                            17, 18, 21, 22, 23, 24, 25, 28, 29, 30, 31};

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
// A month of lessons at a brisk pace, then lessons opened from both views after a post: on a
// planner that holds a lesson on 17 December, the teacher adds a lesson to every weekday of
// December 2026, each by a click on the day in the month view, "Add Event", its title and
// overview typed and OK, with no pause between the days beyond what the clicks take. Every day
// gets its own lesson on screen. "Post To Internet" orders the lessons by date; a click on a
// lesson's line afterwards, in the month view and in the day view, opens that lesson, so the
// title typed there lands on it and on no other day's lesson. The planner file holds every
// lesson on its date with its title and overview.
TEST_F(LessonsRoad, AMonthOfLessonsLandsEachOnItsDayAndEachLineOpensItsOwnLesson) {
    constexpr int kMonth = 12, kYear = 2026;
    auto title = [](int day) { return "Plan for day " + std::to_string(day) + "."; };
    auto overview = [](int day) { return "Overview for day " + std::to_string(day) + "."; };
    // A registered teacher, so the planner can be posted.
    Setting("WR", "1");
    Setting("WN", "JOHN DOE");
    Setting("WP", "SECRET");
    Setting("CLASSID", "17");
    Setting("LBAKUD", StoredDate(0));
    Run([&] {
        FinishStartup();
        // The sharing tip may come with any OK.
        Dialogs.SetAutoOk(true);
        testsupport::FormDriver main = Drive(*TheMainForm);
        ClickTab(main, shell::kPageLessons);
        Modals.Then([&](testsupport::FormDriver& p) {
            lessons::TLessons& planner = *lessons::Lessons;
            planner.LessonName->SetText("");
            approad::TypeInto(p, "LessonName", "December");
            approad::ChooseText(p, "YearLB", std::to_string(kYear));
            p.ChooseItem("MonthLB", kMonth - 1);
            Advance(0);
            ASSERT_EQ(planner.ShownMonth(), kMonth);
            ASSERT_EQ(planner.ShownYear(), kYear);
            // A click on the day already chosen adds a lesson at once: the walk starts elsewhere.
            auto chooseDay = [&](int day) {
                const fw::TRect cell = DayCellOnScreen(planner, day);
                ASSERT_LT(cell.Left, cell.Right) << day;
                // Bottom right, below the day's lines: the click only chooses the day.
                p.ClickAt(*planner.Calendar, cell.Right - 3, cell.Bottom - 3);
                EXPECT_EQ(planner.SelectedDay(), day);
            };
            if (planner.SelectedDay() == 17) chooseDay(6);
            // "Thursday, December 10th": the weekday, the month and the day with its suffix.
            auto expectDate = [](lessons::TLessonsObj& editor, int day) {
                static const char* const names[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                    "Thursday", "Friday", "Saturday"};
                const std::string date = std::string(names[(day + 1) % 7]) + ", December " + std::to_string(day);
                const std::string shown = editor.DateEvent->Caption();
                EXPECT_TRUE(shown.size() == date.size() + 2 && shown.compare(0, date.size(), date) == 0)
                    << shown << " for day " << day;
            };
            // The teacher clicks the day's cell where it shows and adds a lesson to it.
            auto addLesson = [&](int day, const std::string& lessonTitle, const std::string& lessonOverview) {
                const fw::TRect cell = DayCellOnScreen(planner, day);
                ASSERT_LT(cell.Left, cell.Right) << day;
                p.ClickAt(*planner.Calendar, (cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2);
                Modals.Then([&, day, lessonTitle, lessonOverview](testsupport::FormDriver& e) {
                    lessons::TLessonsObj& editor = *lessons::LessonsObj;
                    EXPECT_EQ(editor.Label1->Caption(), "New Event") << day;
                    expectDate(editor, day);
                    e.TypeKeys(lessonTitle);
                    ASSERT_FALSE(editor.FieldEditors().empty());
                    e.Focus(*editor.FieldEditors()[0]);
                    e.TypeKeys(lessonOverview);
                    e.Click("OkButton");
                });
                p.Click("AddEvent");
            };
            // The teacher opens a lesson by its line and gives it a new title.
            auto retitle = [&](fw::TControl& view, const lessons::DisplayedEvents& line, int day,
                               const std::string& newTitle) {
                Modals.Then([&, day, line, newTitle](testsupport::FormDriver& e) {
                    lessons::TLessonsObj& editor = *lessons::LessonsObj;
                    EXPECT_EQ(editor.Label1->Caption(), "Edit Event");
                    EXPECT_EQ(editor.Descr->Text(), line.text);
                    expectDate(editor, day);
                    editor.Descr->SetText("");
                    approad::TypeInto(e, "Descr", newTitle);
                    e.Click("OkButton");
                });
                p.ClickAt(view, line.rect.Left + 4, (line.rect.Top + line.rect.Bottom) / 2);
                Advance(0);
            };
            // "Post To Internet": the changes saved on Yes, all classes, the server's success.
            auto post = [&] {
                Dialogs.Answer(fw::mrYes).AnswerOk();
                Modals.Then([](testsupport::FormDriver& s) { s.Click("OkButton"); });
                p.Click("PostToNet");
            };
            auto lineIn = [&](const std::vector<lessons::DisplayedEvents>& lines, const std::string& text) {
                const auto at = std::find_if(lines.begin(), lines.end(), [&](const auto& l) { return l.text == text; });
                EXPECT_NE(at, lines.end()) << text;
                return at == lines.end() ? lessons::DisplayedEvents{} : *at;
            };

            addLesson(17, "Winter concert", "Songs for the concert.");
            for (int day : kDecemberWeekdays) addLesson(day, title(day), overview(day));
            Advance(0);
            Screenshot(planner, "planner-december-weekdays");

            // On screen: each day's cell holds its title, and so does its day view.
            ASSERT_EQ(planner.Planner().Events.size(), kDecemberWeekdays.size() + 1);
            auto cellTexts = [&](int day) {
                std::vector<std::string> texts;
                for (const lessons::DisplayedEvents& line : planner.MonthLines())
                    if (planner.DayAtPoint(line.rect.Left, line.rect.Top) == day) texts.push_back(line.text);
                return texts;
            };
            for (int day : kDecemberWeekdays) {
                const std::vector<std::string> expected =
                    day == 17 ? std::vector<std::string>{"Winter concert", title(day)} : std::vector<std::string>{title(day)};
                EXPECT_EQ(cellTexts(day), expected) << day;
            }
            for (int day : {3, 17, 10}) {
                chooseDay(day);
                Advance(0);
                std::vector<std::string> lines;
                for (const lessons::DisplayedEvents& line : planner.DayLines()) lines.push_back(line.text);
                const std::vector<std::string> expected =
                    day == 17 ? std::vector<std::string>{"Winter concert", title(day)} : std::vector<std::string>{title(day)};
                EXPECT_EQ(lines, expected) << day;
            }
            Screenshot(planner, "planner-december-thursday");

            // The post orders the lessons by date; the 17 December lesson's line still opens it.
            post();
            retitle(*planner.Calendar, lineIn(planner.MonthLines(), "Winter concert"), 17, "Winter concert rehearsal");
            EXPECT_EQ(cellTexts(17), (std::vector<std::string>{"Winter concert rehearsal", title(17)}));

            // A lesson added on 2 December goes to the end until the next post orders it; the
            // day view of 10 December, shown since before that post, opens its own lesson.
            addLesson(2, "Assembly", "Hall at nine.");
            chooseDay(10);
            Advance(0);
            post();
            retitle(*planner.DayCalendar, lineIn(planner.DayLines(), title(10)), 10, "Fractions for day 10.");
            Screenshot(planner, "planner-december-after-post");
            EXPECT_EQ(cellTexts(10), std::vector<std::string>{"Fractions for day 10."});
            EXPECT_EQ(cellTexts(2), (std::vector<std::string>{title(2), "Assembly"}));
            p.Click("OkButton");
        });
        main.Click("NewLessons");
        Advance(0);

        // In the planner file, read by another program: each lesson on its date with its title;
        // its overview (the first field) read through the data layer.
        const std::string file = Folder.File("LESSONS/DECEMBER.LSN");
        ASSERT_TRUE(fw::FileExists(file));
        const size_t count = kDecemberWeekdays.size() + 2;
        ASSERT_EQ(IniValues(file, {"Lesson/NumL"}), std::to_string(count));
        std::vector<std::string> names;
        for (size_t i = 1; i <= count; ++i) {
            names.push_back("Lesson" + std::to_string(i) + "/Date");
            names.push_back("Lesson" + std::to_string(i) + "/Desc");
        }
        std::map<std::string, std::vector<std::string>> titlesOn;
        std::map<std::string, size_t> sectionOf;
        {
            std::stringstream values(IniValues(file, names));
            std::string date, desc;
            for (size_t i = 1; std::getline(values, date, ',') && std::getline(values, desc, ','); ++i) {
                titlesOn[date].push_back(desc);
                sectionOf[desc] = i;
            }
        }
        data::TMemIniFile store(file);
        auto overviewOf = [&](const std::string& lessonTitle) {
            const auto at = sectionOf.find(lessonTitle);
            if (at == sectionOf.end()) return std::string("(no lesson)");
            return data::ReadEscapedString(store, "Lesson" + std::to_string(at->second), "FREC1", "");
        };
        struct Expected {
            int day;
            std::vector<std::string> titles;  // in the order the day holds them
            std::vector<std::string> overviews;
        };
        std::vector<Expected> expected;
        for (int day : kDecemberWeekdays) expected.push_back({day, {title(day)}, {overview(day)}});
        for (Expected& e : expected) {
            if (e.day == 2) {
                e.titles.push_back("Assembly");
                e.overviews.push_back("Hall at nine.");
            } else if (e.day == 10) {
                e.titles = {"Fractions for day 10."};
            } else if (e.day == 17) {
                e.titles.insert(e.titles.begin(), "Winter concert rehearsal");
                e.overviews.insert(e.overviews.begin(), "Songs for the concert.");
            }
        }
        for (const Expected& e : expected) {
            char date[16];
            std::snprintf(date, sizeof date, "%02d-%02d-%04d", kMonth, e.day, kYear);
            EXPECT_EQ(titlesOn[date], e.titles) << date;
            for (size_t k = 0; k < e.titles.size(); ++k)
                EXPECT_NE(overviewOf(e.titles[k]).find(e.overviews[k]), std::string::npos) << date << " " << e.titles[k];
        }
        CloseMainWindow();
    });
}
}  // namespace lessons_road_test
