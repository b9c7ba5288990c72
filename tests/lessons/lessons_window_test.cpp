// The planner window driven offscreen: lessons added, replaced and deleted through the event
// editor, the month view's lines and "More...", Esc and the import button, printing's checks,
// the planner beside a gradebook, and a planner file that is gone.
#include <gtest/gtest.h>

#include "data/class_file.h"
#include "data/class_object.h"
#include "data/ini_store.h"
#include "data/server_ports.h"
#include "data/setup_file.h"
#include "framework/graphics/canvas.h"
#include "framework/widgets/keys.h"
#include "planner_windows_fixture.h"
#include "support/scripted_dialogs.h"

namespace lessons_window_test {

using lessons::EventData;
using lessons::kMoreLine;
using plannertest::PlannerWindows;

namespace {

EventData Lesson(int day, const std::string& title) {
    EventData e;
    e.month = 3;
    e.day = day;
    e.year = 2027;
    e.date = "03-" + std::string(day < 10 ? "0" : "") + std::to_string(day) + "-2027";
    e.description = title;
    e.fieldTexts.assign(11, "");
    return e;
}

// Paints both views now.
void Paint(lessons::TLessons& p) {
    p.Calendar->PaintBuffer();
    p.DayCalendar->PaintBuffer();
    p.DayCalendar->PaintBuffer();
}

}  // namespace

TEST(PlannerWindow, NewPlannerShowsTodayAndTheClassList) {
    PlannerWindows w;
    data::AddIndexEntry(data::GbooksIndex, w.home.File("GBOOKS/A.CSF"), "Algebra", "");
    w.planner->NewPlanner();
    EXPECT_EQ(w.planner->ShownMonth(), 3);
    EXPECT_EQ(w.planner->ShownYear(), 2027);
    EXPECT_EQ(w.planner->SelectedDay(), 22);
    EXPECT_EQ(w.planner->LessonName->Text(), "LESSONNONAME");
    EXPECT_EQ(w.planner->MonthLB->ItemIndex(), 2);
    EXPECT_EQ(w.planner->MonthLB->Text(), "March");
    EXPECT_EQ(w.planner->YearLB->Items().Count(), 21);
    EXPECT_EQ(w.planner->YearLB->Items().Strings(0), "2017");
    EXPECT_EQ(w.planner->YearLB->Items().Strings(20), "2037");
    EXPECT_EQ(w.planner->YearLB->Items().Strings(w.planner->YearLB->ItemIndex()), "2027");
    EXPECT_EQ(w.planner->ClassNameList->Items().Count(), 2);
    EXPECT_EQ(w.planner->ClassNameList->Items().Strings(1), "Algebra");
    EXPECT_FALSE(w.planner->ClassNameList->Visible());
    EXPECT_FALSE(w.planner->Planner().IsModified());
}

TEST(PlannerWindow, LessonsAreAddedEditedAndDeletedThroughTheEditor) {
    PlannerWindows w;
    testsupport::FormDriver d(*w.planner);
    testsupport::ModalScript modals;
    modals.Then([](testsupport::FormDriver& e) {
        e.Focus("Descr");
        e.TypeKeys("Fractions");
        e.Click("RadioButton2");
        e.ChooseItem("TimeHour", 9);
        e.Click("OkButton");
    });
    w.planner->NewEvent();
    ASSERT_EQ(w.planner->Planner().Events.size(), 1u);
    EventData added = w.planner->Planner().Events[0];
    EXPECT_EQ(added.description, "Fractions");
    EXPECT_EQ(added.date, "03-22-2027");
    EXPECT_TRUE(added.hasTime);
    EXPECT_EQ(added.hour, 9);
    EXPECT_TRUE(w.planner->Planner().IsModified());

    // Cancel changes nothing; OK replaces; Delete with Yes removes (modal result 3).
    modals.Then([](testsupport::FormDriver& e) {
        e.Focus("Descr");
        e.TypeKeys(" and decimals");
        e.Click("CancelButton");
    });
    w.planner->EditEvent(0);
    EXPECT_EQ(w.planner->Planner().Events[0], added);
    modals.Then([](testsupport::FormDriver& e) {
        e.Focus("Descr");
        e.PressKey(fw::VK_END);
        e.TypeKeys(" II");
        e.Click("OkButton");
    });
    w.planner->EditEvent(0);
    EXPECT_EQ(w.planner->Planner().Events[0].description, "Fractions II");
    testsupport::ScriptedDialogs dialogs;
    dialogs.Answer(fw::mrYes);
    modals.Then([](testsupport::FormDriver& e) { e.Click("DeleteEventButton"); });
    w.planner->EditEvent(0);
    EXPECT_EQ(dialogs.Last().Text, "Are you sure you want to delete this event?");
    EXPECT_TRUE(w.planner->Planner().Events.empty());
}

// In the month view a click selects a day, a second click on the selected day adds a lesson
// there, a click on a lesson's line edits it and a click beside the days does nothing; in the
// day view a lesson's line edits it and anywhere else adds one.
TEST(PlannerWindow, ClicksSelectADayAddThereAndEditALesson) {
    PlannerWindows w;
    w.planner->Planner().Events.push_back(Lesson(22, "Volcanoes"));
    testsupport::FormDriver d(*w.planner);
    d.Show();
    Paint(*w.planner);
    // A point inside the cell of a day of March 2027.
    auto pointIn = [&](int day) {
        for (int py = 0; py < w.planner->Calendar->Height(); ++py)
            for (int px = 0; px < w.planner->Calendar->Width(); ++px)
                if (w.planner->DayAtPoint(px, py) == day) return std::make_pair(px + 20, py + 40);
        return std::make_pair(-1, -1);
    };
    const auto [x, y] = pointIn(10);
    ASSERT_EQ(w.planner->DayAtPoint(x, y), 10);
    // The empty cell before March 1, a Monday, is no day.
    const int emptyY = pointIn(1).second;
    ASSERT_EQ(w.planner->DayAtPoint(5, emptyY), 0);
    testsupport::ModalScript modals;
    std::vector<std::string> opened;
    auto note = [&](testsupport::FormDriver& e) {
        opened.push_back(w.editor->Label1->Caption() + " " + w.editor->DateEvent->Caption() + " " +
                         w.editor->Descr->Text());
        e.Click("CancelButton");
    };
    d.ClickAt(*w.planner->Calendar, x, y);
    d.ProcessMessages();
    EXPECT_EQ(w.planner->SelectedDay(), 10);
    EXPECT_TRUE(opened.empty());
    modals.Then(note);
    d.ClickAt(*w.planner->Calendar, x, y);
    d.ProcessMessages();
    d.ClickAt(*w.planner->Calendar, 5, emptyY);
    d.ProcessMessages();
    EXPECT_EQ(w.planner->SelectedDay(), 10);

    Paint(*w.planner);
    ASSERT_EQ(w.planner->MonthLines().size(), 1u);
    const fw::TRect line = w.planner->MonthLines()[0].rect;
    modals.Then(note);
    d.ClickAt(*w.planner->Calendar, line.Left + 3, line.Top + 3);
    d.ProcessMessages();
    EXPECT_EQ(w.planner->SelectedDay(), 22);

    Paint(*w.planner);
    ASSERT_EQ(w.planner->DayLines().size(), 1u);
    const fw::TRect dayLine = w.planner->DayLines()[0].rect;
    modals.Then(note).Then(note);
    d.ClickAt(*w.planner->DayCalendar, dayLine.Left + 3, dayLine.Top + 3);
    d.ProcessMessages();
    d.ClickAt(*w.planner->DayCalendar, 5, w.planner->DayCalendar->Height() - 5);
    d.ProcessMessages();
    EXPECT_EQ(opened, (std::vector<std::string>{"New Event Wednesday, March 10th ", "Edit Event Monday, March 22nd Volcanoes",
                                                "Edit Event Monday, March 22nd Volcanoes", "New Event Monday, March 22nd "}));
    w.planner->Hide();
}

TEST(PlannerWindow, AMonthCellShowsOnlyWholeGlyphsOfALongTitle) {
    fw::TCanvas measure;
    measure.Font().SetName("Times New Roman");
    measure.Font().SetSize(8);
    // The characters of text that fit whole into width, in the month lines' font.
    auto fitting = [&](std::string text, int width) {
        while (!text.empty() && measure.TextWidth(text) > width) text.pop_back();
        return text;
    };
    for (const std::string title : {"Photosynthesis and respiration", "Measuring the speed of light",
                                    "Fractions with unlike denominators", "Volcanoes and earthquakes"}) {
        PlannerWindows w;
        w.planner->Planner().Events.push_back(Lesson(11, title));
        testsupport::FormDriver d(*w.planner);
        d.Show();
        Paint(*w.planner);
        const auto& lines = w.planner->MonthLines();
        ASSERT_EQ(lines.size(), 1u);
        const fw::TRect r = lines[0].rect;
        const std::string shown = fitting(title, r.Width());
        ASSERT_LT(shown.size(), title.size()) << "the title must be too long for its cell";
        ASSERT_FALSE(shown.empty());
        const auto picture = testsupport::Snapshot(*w.planner->Calendar);
        fw::TCanvas& c = picture->Canvas();
        const fw::TColor background = c.Pixels(r.Right - 1, r.Bottom - 1);
        // Nothing of the next character shows in the room left after the last whole one.
        const int end = r.Left + measure.TextWidth(shown);
        int partial = 0;
        for (int x = end + 1; x < r.Right; ++x)
            for (int y = r.Top; y < r.Bottom; ++y) partial += c.Pixels(x, y) != background;
        EXPECT_EQ(partial, 0) << title << ": " << shown;
        testsupport::SaveSnapshot(*w.planner->Calendar, testsupport::SnapshotFolder() + "planner-month-long-title.png");
    }
}

// A lesson titled with a megabyte shows in its month cell as its first few hundred characters
// do.
TEST(PlannerWindow, AMonthCellShowsAMegabyteTitleAsItsBeginning) {
    std::string title;
    while (title.size() < (1u << 20)) title += "Photosynthesis and respiration ";
    std::vector<std::vector<fw::TColor>> pictures;
    for (const std::string& t : {title, title.substr(0, 300)}) {
        PlannerWindows w;
        w.planner->Planner().Events.push_back(Lesson(11, t));
        testsupport::FormDriver d(*w.planner);
        d.Show();
        Paint(*w.planner);
        ASSERT_EQ(w.planner->MonthLines().size(), 1u);
        const auto picture = testsupport::Snapshot(*w.planner->Calendar);
        std::vector<fw::TColor> pixels;
        for (int y = 0; y < picture->Height(); ++y)
            for (int x = 0; x < picture->Width(); ++x) pixels.push_back(picture->PixelColor(x, y));
        pictures.push_back(pixels);
    }
    EXPECT_TRUE(pictures[0] == pictures[1]);
}

TEST(PlannerWindow, FullDayShowsMoreWhichPointsToTheDayFrame) {
    PlannerWindows w;
    for (int i = 0; i < 12; ++i) w.planner->Planner().Events.push_back(Lesson(10, "Lesson " + std::to_string(i)));
    w.planner->Planner().Events.push_back(Lesson(11, "Single"));
    testsupport::FormDriver d(*w.planner);
    d.Show();
    Paint(*w.planner);
    const auto& lines = w.planner->MonthLines();
    const auto more = std::find_if(lines.begin(), lines.end(), [](const auto& l) { return l.index == kMoreLine; });
    ASSERT_NE(more, lines.end());
    EXPECT_EQ(more->text, "More...");
    const auto single = std::find_if(lines.begin(), lines.end(), [](const auto& l) { return l.text == "Single"; });
    ASSERT_NE(single, lines.end());
    EXPECT_EQ(single->index, 12);
    EXPECT_EQ(w.planner->DayAtPoint(more->rect.Left + 2, more->rect.Top + 2), 10);

    // The first click selects the day; on "More..." it also sends the teacher to the day frame.
    testsupport::ScriptedDialogs dialogs;
    dialogs.AnswerOk();
    d.ClickAt(*w.planner->Calendar, more->rect.Left + 3, more->rect.Top + 3);
    d.ProcessMessages();
    EXPECT_EQ(w.planner->SelectedDay(), 10);
    EXPECT_EQ(dialogs.Last().Text, "Please use the day frame on the right side of this screen to edit other events.");

    // The day view lists all twelve under "No Time", each clickable.
    Paint(*w.planner);
    ASSERT_EQ(w.planner->DayLines().size(), 12u);
    EXPECT_EQ(w.planner->DayLines()[11].text, "Lesson 11");

    // Another month: day 1 selected.
    d.ChooseItem("MonthLB", 3);
    d.ProcessMessages();
    EXPECT_EQ(w.planner->ShownMonth(), 4);
    EXPECT_EQ(w.planner->SelectedDay(), 1);
    w.planner->Hide();
}

TEST(PlannerWindow, EscapeDoesNotPressTheImportButton) {
    PlannerWindows w;
    int imports = 0;
    lessons::LessonPorts().ImportLesson = [&] { ++imports; };
    testsupport::FormDriver d(*w.planner);
    d.Show();
    d.Focus("LessonName");
    d.PressKey(fw::VK_ESCAPE);
    d.ProcessMessages();
    EXPECT_EQ(imports, 0);
    EXPECT_TRUE(w.planner->Visible());
    d.Click("CancelButton");
    EXPECT_EQ(imports, 1);
    w.planner->Hide();
}

TEST(PlannerWindow, PrintingNeedsTheLessonPlanReportAndHandsOverTheMonth) {
    PlannerWindows w;
    std::vector<lessons::TPlannerPrintRequest> printed;
    lessons::LessonPorts().PrintLessonPlan = [&](const lessons::TPlannerPrintRequest& r) { printed.push_back(r); };
    w.planner->LessonName->SetText("Science");
    testsupport::ScriptedDialogs dialogs;
    data::UiPorts().ReportsVisible = [] { return true; };
    dialogs.AnswerOk();
    w.planner->PrintPlanner(true);
    EXPECT_EQ(dialogs.Last().Text, "You already have a reports form window open.  Please close that first.");
    EXPECT_TRUE(w.urls.Opened.empty());
    data::UiPorts().ReportsVisible = nullptr;
    dialogs.AnswerOk();
    w.planner->PrintPlanner(true);
    EXPECT_EQ(dialogs.Last().Text,
              "The lesson plan engine requires the \"Lesson Plan\" report to print.  Please download Tallibar again.  "
              "Remember not to delete the Lesson Plan.");
    ASSERT_EQ(w.urls.Opened.size(), 1u);
    EXPECT_NE(w.urls.Opened[0].find("/dl.htm"), std::string::npos);
    // The planner was saved first.
    EXPECT_EQ(w.planner->Planner().FilePath, w.home.File("LESSONS/SCIENCE.LSN"));

    const std::string report = w.home.File("REPORTS/LESSON.RPT");
    data::AddIndexEntry(data::ReportsIndex, report, "lesson plan  ", "");
    dialogs.AnswerOk().AnswerOk();
    w.planner->PrintPlanner(false);
    EXPECT_EQ(dialogs.At(dialogs.Count() - 2).Text, "Could not find [" + report + "] on your disk...");
    EXPECT_TRUE(printed.empty());

    testsupport::WriteFile(report, "[RHEAD]\r\n");
    w.planner->PrintPlanner(true);
    w.planner->PrintPlanner(false);
    ASSERT_EQ(printed.size(), 2u);
    EXPECT_EQ(printed[0].HandOver, "Science           |||" + w.home.File("LESSONS/SCIENCE.LSN"));
    EXPECT_EQ(printed[0].ReportFile, report);
    EXPECT_EQ(std::make_tuple(printed[0].StartDay, printed[0].EndDay, printed[0].StartMonth, printed[0].EndYear),
              std::make_tuple(1, 31, 3, 2027));
    EXPECT_EQ(std::make_tuple(printed[1].StartDay, printed[1].EndDay), std::make_tuple(22, 22));
}

TEST(PlannerWindow, BesideAGradebookItFindsTheClassPlannerAndCanBeSwitchedOff) {
    PlannerWindows w;
    const std::string file = w.home.File("LESSONS/ALG.LSN");
    testsupport::WriteFile(file,
                           "[Lesson]\r\nNumL=1\r\nCNAME=ALGEBRA\r\nLNAME=Algebra plans\r\n[Lesson1]\r\nDate=03-23-2027\r\n"
                           "Desc=Slopes\r\n");
    data::AddIndexEntry(data::LessonsIndex, w.home.File("LESSONS/MISSING.LSN"), "Gone", "");
    data::AddIndexEntry(data::LessonsIndex, file, "Algebra plans", "");
    auto cls = data::NewClassObject();
    cls->CLASSNAME = "Algebra";
    cls->POPUPL = true;
    cls->Modified = false;
    w.planner->ShowForClass(*cls);
    EXPECT_TRUE(w.planner->Visible());
    EXPECT_EQ(w.planner->Caption(), "Lesson Planner - Algebra");
    EXPECT_EQ(w.planner->Planner().FilePath, file);
    EXPECT_EQ(w.planner->Planner().IndexEntry, 2);
    EXPECT_FALSE(w.planner->MonthVisible());
    EXPECT_FALSE(w.planner->Calendar->Visible());
    EXPECT_FALSE(w.planner->PrintMonth->Visible());
    EXPECT_TRUE(w.planner->BitBtn2->Visible());
    EXPECT_TRUE(w.planner->DoNotShow->Visible());
    EXPECT_EQ(w.planner->AttachedClass(), cls.get());
    // The month shown beside a gradebook: printing and posting stay with the gradebook.
    w.planner->BitBtn2->Click();
    EXPECT_TRUE(w.planner->Calendar->Visible());
    EXPECT_FALSE(w.planner->DoNotShow->Visible());
    EXPECT_FALSE(w.planner->PrintDay->Visible());
    EXPECT_FALSE(w.planner->PostToNet->Visible());
    w.planner->BitBtn1->Click();
    EXPECT_FALSE(w.planner->Calendar->Visible());

    w.planner->DoNotShow->SetChecked(true);
    EXPECT_FALSE(cls->POPUPL);
    EXPECT_TRUE(cls->Modified);
    EXPECT_FALSE(w.planner->Visible());
    EXPECT_EQ(w.planner->AttachedClass(), nullptr);
    EXPECT_EQ(w.planner->Caption(), "Lesson Planner");
    EXPECT_TRUE(w.planner->PrintMonth->Visible());

    // A class without a planner gets a new one named after it.
    cls->CLASSNAME = "Biology";
    w.planner->ShowForClass(*cls);
    EXPECT_EQ(w.planner->LessonName->Text(), "Planner for Biology");
    EXPECT_EQ(w.planner->Planner().FilePath, "LESSONNONAME");
    w.planner->Close();
    // Closed unsaved, the new planner was written without asking.
    EXPECT_EQ(data::IndexEntryCount(data::LessonsIndex), 3);
}

TEST(PlannerWindow, LoadedWithItsClassThePlannerGreysTheClassesDaysOff) {
    PlannerWindows w;
    data::AddIndexEntry(data::GbooksIndex, w.home.File("GBOOKS/ART.CSF"), "Art", "");
    auto cls = data::NewClassObject();
    cls->CLASSNAME = "Art";
    for (int d = 1; d <= 5; ++d) cls->SchoolWeekdays[d] = 1;
    cls->TermStartDates = {"03-01-2027"};
    cls->TermEndDates = {"03-26-2027"};
    cls->TermNames = {"Spring"};
    data::SaveClassFile(*cls, w.home.File("GBOOKS/ART.CSF"));
    testsupport::WriteFile(w.home.File("LESSONS/ART.LSN"), "[Lesson]\r\nNumL=0\r\nCNAME=Art\r\nLNAME=Art plans\r\n");
    w.planner->NewPlanner();
    EXPECT_FALSE(w.planner->IsNonSchoolDay(2027, 3, 6));
    ASSERT_TRUE(w.planner->LoadPlanner(w.home.File("LESSONS/ART.LSN"), 1, true, false));
    ASSERT_NE(w.planner->AttachedClass(), nullptr);
    EXPECT_EQ(w.planner->LessonName->Text(), "Art plans");
    EXPECT_TRUE(w.planner->IsNonSchoolDay(2027, 3, 6));    // Saturday
    EXPECT_FALSE(w.planner->IsNonSchoolDay(2027, 3, 8));   // Monday of the term
    EXPECT_TRUE(w.planner->IsNonSchoolDay(2027, 3, 29));   // after the term
}

TEST(PlannerWindow, MissingPlannerFileIsReportedAndNothingIsSavedOnClose) {
    PlannerWindows w;
    testsupport::ScriptedDialogs dialogs;
    dialogs.AnswerOk();
    const std::string path = w.home.File("LESSONS/NONE.LSN");
    EXPECT_FALSE(w.planner->LoadPlanner(path, 1, true, false));
    EXPECT_EQ(dialogs.Last().Text, "Could not find file on disk [" + path + "]");
    w.planner->LessonName->SetText("Changed");
    bool canClose = false;
    w.planner->FormCloseQuery(canClose);
    EXPECT_TRUE(canClose);
    EXPECT_EQ(data::IndexEntryCount(data::LessonsIndex), 0);
}
}  // namespace lessons_window_test
