// The seating chart window on a class in memory and a fixed 1024 x 768 screen: making,
// deleting and laying out charts, dragging, resizing and banding seats with the mouse,
// reseating, the manual mode, seat codes, the layout dialog and printing to PDF.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QSize>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "controls/controller.h"
#include "controls/lookout_bar.h"
#include "controls/notebook.h"
#include "data/class_object.h"
#include "framework/core/random.h"
#include "framework/graphics/printer.h"
#include "framework/system/screen.h"
#include "framework/widgets/common_dialogs.h"
#include "framework/widgets/extctrls.h"
#include "framework/widgets/keys.h"
#include "framework/widgets/menus.h"
#include "framework/widgets/stdctrls.h"
#include "gradebook/schart_dialogs.h"
#include "gradebook/schart_form.h"
#include "small_class.h"
#include "support/commands.h"
#include "support/scripted_dialogs.h"
#include "support/ui/form_driver.h"

namespace schart_form_test {

using namespace gradebook;

namespace {

struct ChartWindow {
    gradebooktest::SmallClass t;
    fw::TFixedScreen screen{1024, 768};
    fw::IScreenService* oldScreen = nullptr;
    std::unique_ptr<TSChartLayout> layout;
    std::unique_ptr<TSChartOptions> options;
    std::unique_ptr<TSChartReseat> reseat;
    std::unique_ptr<TSChartForm> form;
    std::unique_ptr<testsupport::FormDriver> d;

    explicit ChartWindow(int students) : t(students) {
        oldScreen = fw::SetScreenService(&screen);
        fw::SetPrinterListProvider([] { return std::vector<std::string>{}; });
        layout = std::make_unique<TSChartLayout>(nullptr);
        options = std::make_unique<TSChartOptions>(nullptr);
        reseat = std::make_unique<TSChartReseat>(nullptr);
        SChartLayout = layout.get();
        SChartOptions = options.get();
        SChartReseat = reseat.get();
        form = std::make_unique<TSChartForm>(nullptr);
        form->SetBounds(0, 0, 800, 600);
        d = std::make_unique<testsupport::FormDriver>(*form);
    }
    ~ChartWindow() {
        if (form->Visible()) form->Hide();
        d.reset();
        form.reset();
        SChartLayout = nullptr;
        SChartOptions = nullptr;
        SChartReseat = nullptr;
        fw::SetScreenService(oldScreen);
        fw::SetPrinterListProvider(nullptr);
    }
    data::gradebooktype& c() { return *t.c; }

    // A chart in the class with every student seated in order, laid out as the default
    // layout would (square seats) at perSeat per seat; opened in the shown window.
    void OpenLaidOutChart(int perSeat, const std::string& name = "Room 1", int students = -1) {
        data::SChartType chart;
        chart.ChartName = name;
        chart.StudentsPerSeat = perSeat;
        const int n = students < 0 ? data::StudentCount(c()) : students;
        chart.ChartSeats = SeatsForStudents(n, perSeat);
        const TSeatSize size = FindSeatSize(n, perSeat, false, 1024, 768);
        PlaceSeats(chart.ChartSeats, size.Width, size.Width, size.Columns);
        c().SeatingCharts.push_back(chart);
        c().NUMSCHA = static_cast<int32_t>(c().SeatingCharts.size());
        form->BindClass(c());
        form->OpenChart(static_cast<int>(c().SeatingCharts.size()));
        d->Show();
    }
    // A chart of the seats given (the students in their slots) opened in the shown window.
    void OpenChartOf(const std::vector<data::Seats>& seats, int perSeat) {
        data::SChartType chart;
        chart.ChartName = "Room 1";
        chart.StudentsPerSeat = perSeat;
        chart.ChartSeats = seats;
        c().SeatingCharts.push_back(chart);
        c().NUMSCHA = static_cast<int32_t>(c().SeatingCharts.size());
        form->BindClass(c());
        form->OpenChart(static_cast<int>(c().SeatingCharts.size()));
        d->Show();
        d->ProcessMessages();
    }
    // The part of the drawing the scroll box shows, as the window system placed it.
    QSize Shown() const { return static_cast<QAbstractScrollArea*>(form->ScrollBox1->Widget())->viewport()->size(); }
    const data::Seats& SeatN(int s) const { return form->WorkingSeats()[size_t(s - 1)]; }
    void Press(int x, int y) { form->PaintBox1->MouseDown(fw::mbLeft, {}, x, y); }
    void MoveTo(int x, int y) { form->PaintBox1->MouseMove({}, x, y); }
    void Release(int x, int y) { form->PaintBox1->MouseUp(fw::mbLeft, {}, x, y); }
    void DragFromTo(int x1, int y1, int x2, int y2) {
        Press(x1, y1);
        MoveTo((x1 + x2) / 2, (y1 + y2) / 2);
        MoveTo(x2, y2);
        Release(x2, y2);
    }
};

}  // namespace

TEST(SeatingChartWindow, FirstChartOfAClassGetsTheDefaultLayoutAndReachesTheClass) {
    ChartWindow w(20);
    w.form->BindClass(w.c());
    testsupport::ModalScript modals;
    // Cancelling the name of the first chart leaves the class without one.
    modals.Then([](testsupport::FormDriver& o) {
        EXPECT_EQ(o.Form().Caption(), "Chart Options");
        EXPECT_FALSE(o.Find<fw::TCheckBox>("UseTeams").Enabled());
        o.Click("CancelButton");
    });
    EXPECT_EQ(w.form->RunForClass(w.c(), fw::Rect(10, 20, 810, 620)), -1);
    EXPECT_TRUE(w.c().SeatingCharts.empty());

    modals.Then([](testsupport::FormDriver& o) {
        o.Focus("CName");
        o.TypeKeys("Room 12");
        o.Click("OkButton");
    });
    modals.Then([&](testsupport::FormDriver& chart) {
        TSChartForm& f = dynamic_cast<TSChartForm&>(chart.Form());
        EXPECT_EQ(f.Width(), 800);
        ASSERT_EQ(f.WorkingSeats().size(), 20u);
        const int xs[] = {25, 150, 275, 400, 525, 650};
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(f.WorkingSeats()[size_t(i)].x, xs[i]);
            EXPECT_EQ(f.WorkingSeats()[size_t(i)].y, 85);
            EXPECT_EQ(f.WorkingSeats()[size_t(i)].width, 100);
            EXPECT_EQ(f.WorkingSeats()[size_t(i)].height, 100);
        }
        EXPECT_EQ(chart.TextOf("SChartLB"), "Room 12");
        // The surface reaches past the screen by a seat, so the room can grow.
        EXPECT_EQ(f.PaintBox1->Width(), 1124);
        EXPECT_EQ(f.PaintBox1->Height(), 868);
        testsupport::SaveSnapshot(f, testsupport::SnapshotFolder() + "/seating-chart-default.png");
        f.Exit1->Click();
    });
    w.c().Modified = false;
    EXPECT_EQ(w.form->RunForClass(w.c(), fw::Rect(10, 20, 810, 620)), -1);
    ASSERT_EQ(w.c().SeatingCharts.size(), 1u);
    EXPECT_EQ(w.c().NUMSCHA, 1);
    const data::SChartType& chart = w.c().SeatingCharts[0];
    EXPECT_EQ(chart.ChartName, "Room 12");
    EXPECT_EQ(chart.StudentsPerSeat, 1);
    ASSERT_EQ(chart.ChartSeats.size(), 20u);
    EXPECT_EQ(chart.ChartSeats[19].SeatSlots, std::vector<int32_t>{20});
    EXPECT_TRUE(w.c().Modified);
}

TEST(SeatingChartWindow, DraggingMovesInStepsOfFiveAndCornersResize) {
    ChartWindow w(20);
    w.OpenLaidOutChart(1);
    testsupport::ScriptedDialogs dialogs;
    // 6 pixels from the top-left corner the press drags the seat.
    w.DragFromTo(31, 91, -2000, -2000);
    EXPECT_EQ(w.SeatN(1).x, 2);
    EXPECT_EQ(w.SeatN(1).y, 60);
    EXPECT_EQ(w.SeatN(1).width, 100);
    EXPECT_EQ(w.form->SelectedSeat(), 1);
    // One pixel to the left of x = 2 lands on x = 5.
    w.DragFromTo(40, 100, 39, 100);
    EXPECT_EQ(w.SeatN(1).x, 5);
    EXPECT_EQ(w.SeatN(1).y, 60);

    // 5 pixels from seat 2's top-left corner the press resizes it, anchored at the bottom
    // right; answering No resizes that seat alone.
    dialogs.Answer(fw::IDNO);
    w.DragFromTo(155, 90, 201, 137);
    EXPECT_EQ(dialogs.Last().Text, "Would you like to resize all seats to this size?");
    EXPECT_EQ(w.SeatN(2).x, 205);
    EXPECT_EQ(w.SeatN(2).y, 140);
    EXPECT_EQ(w.SeatN(2).width, 49);
    EXPECT_EQ(w.SeatN(2).height, 48);
    EXPECT_EQ(w.SeatN(3).width, 100);
    // Resizing seat 3 from its bottom-right corner and answering Yes sizes every seat alike and
    // scales the positions by the size ratios.
    dialogs.Answer(fw::IDYES);
    w.DragFromTo(375, 185, 325, 135);
    for (const data::Seats& s : w.form->WorkingSeats()) {
        EXPECT_EQ(s.width, 50);
        EXPECT_EQ(s.height, 50);
    }
    EXPECT_EQ(w.SeatN(3).x, 140);  // round(275 / 2) = 138, rounded up to 140
    EXPECT_EQ(w.SeatN(3).y, 45);   // round(85 / 2) = 42, rounded up to 45
    EXPECT_EQ(w.SeatN(6).x, 325);  // 650 / 2
    // A press on a corner without a move changes nothing and asks nothing.
    const size_t asked = dialogs.Count();
    w.Press(w.SeatN(4).x + 2, w.SeatN(4).y + 2);
    w.Release(w.SeatN(4).x + 2, w.SeatN(4).y + 2);
    EXPECT_EQ(dialogs.Count(), asked);
    EXPECT_EQ(w.SeatN(4).width, 50);
    // Hovering over a corner shows the resize cursor; elsewhere the arrow returns.
    w.MoveTo(w.SeatN(5).x + 50, w.SeatN(5).y + 50);
    w.MoveTo(w.SeatN(5).x, w.SeatN(5).y);
    EXPECT_EQ(w.form->PaintBox1->Cursor(), fw::crSizeNWSE);
    w.MoveTo(w.SeatN(5).x + 50, w.SeatN(5).y);
    EXPECT_EQ(w.form->PaintBox1->Cursor(), fw::crSizeNESW);
    w.MoveTo(900, 700);
    EXPECT_EQ(w.form->PaintBox1->Cursor(), fw::crDefault);
}

TEST(SeatingChartWindow, BandsSelectGroupsThatMoveAndDeleteTogether) {
    ChartWindow w(20);
    w.OpenLaidOutChart(1);
    // A band touching no seat selects nothing.
    w.DragFromTo(900, 70, 1000, 200);
    EXPECT_EQ(w.form->SelectedSeat(), kNoSeat);
    // A band over seats 2, 3 and 4 selects them as a group.
    w.DragFromTo(430, 200, 140, 70);
    EXPECT_EQ(w.form->SelectedSeat(), kGroupSelected);
    EXPECT_EQ(w.form->Group(), (std::vector<int>{2, 3, 4}));
    // Pressing on one of them moves the whole group.
    w.Press(300, 100);
    EXPECT_EQ(w.form->SelectedSeat(), kGroupMoving);
    w.MoveTo(303, 300);
    w.Release(303, 300);
    EXPECT_EQ(w.form->SelectedSeat(), kGroupSelected);
    EXPECT_EQ(w.SeatN(2).x, 155);
    EXPECT_EQ(w.SeatN(2).y, 285);
    EXPECT_EQ(w.SeatN(4).x, 405);
    EXPECT_EQ(w.SeatN(1).y, 85);
    // A group keeps no minimum: dragged far up and left, its seats go past the room's edge
    // (one seat dragged alone stops at x = 2, y = 60).
    w.Press(300, 320);
    w.MoveTo(0, 0);
    w.Release(0, 0);
    EXPECT_EQ(w.SeatN(2).x, -145);
    EXPECT_EQ(w.SeatN(2).y, -35);
    w.Press(5, 5);
    w.MoveTo(305, 325);
    w.Release(305, 325);
    EXPECT_EQ(w.SeatN(2).x, 155);
    EXPECT_EQ(w.SeatN(2).y, 285);
    // The Delete key removes the group; later seats move down.
    w.d->Focus("SChartLB");
    w.d->PressKey(fw::VK_DELETE);
    ASSERT_EQ(w.form->WorkingSeats().size(), 17u);
    EXPECT_EQ(w.SeatN(2).SeatSlots, std::vector<int32_t>{5});
    EXPECT_EQ(w.form->SelectedSeat(), kNoSeat);
    // Another group, then a press outside it clears the selection without selecting.
    w.DragFromTo(20, 70, 300, 200);
    EXPECT_EQ(w.form->SelectedSeat(), kGroupSelected);
    EXPECT_EQ(w.form->Group(), std::vector<int>{1});
    w.Press(900, 700);
    w.Release(900, 700);
    EXPECT_EQ(w.form->SelectedSeat(), kNoSeat);
    EXPECT_TRUE(w.form->Group().empty());
}

TEST(SeatingChartWindow, InsertingAndDeletingSeats) {
    ChartWindow w(3);
    w.OpenLaidOutChart(2);
    testsupport::ScriptedDialogs dialogs;
    ASSERT_EQ(w.form->WorkingSeats().size(), 2u);
    dialogs.AnswerOk();
    w.form->DeleteDesk1->Click();
    EXPECT_EQ(dialogs.Last().Text, "Please select a seat first.");
    w.form->InsertSeat1->Click();
    ASSERT_EQ(w.form->WorkingSeats().size(), 3u);
    EXPECT_EQ(w.form->SelectedSeat(), 3);
    EXPECT_EQ(w.SeatN(3).SeatSlots, (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(w.SeatN(3).width, w.SeatN(1).width);
    EXPECT_EQ(w.SeatN(3).x, 0);
    EXPECT_EQ(w.SeatN(3).y, 0);
    // The pop-up follows the selection; its "Insert Seat" uses the right-click point.
    EXPECT_EQ(w.form->PopupMenu(), w.form->SeatPopup);
    w.form->PaintBox1->MouseDown(fw::mbRight, {}, 600, 500);
    w.form->InsertSeat2->Click();
    EXPECT_EQ(w.SeatN(4).x, 600);
    EXPECT_EQ(w.SeatN(4).y, 500);
    w.form->DeleteSeat2->Click();
    EXPECT_EQ(w.form->WorkingSeats().size(), 3u);
    EXPECT_EQ(w.form->PopupMenu(), w.form->NoSeatPopup);
    // A chart whose seats are all gone gets a 50 x 50 seat.
    while (!w.form->WorkingSeats().empty()) {
        w.form->SelectSeat(1);
        w.form->DeleteDesk1->Click();
    }
    w.form->InsertSeat3->Click();
    EXPECT_EQ(w.SeatN(1).width, 50);
    EXPECT_EQ(w.SeatN(1).height, 50);
}

TEST(SeatingChartWindow, ReseatingAlphabeticallyInOrderAndAtRandom) {
    ChartWindow w(25);
    // Names run backwards through the alphabet: student 25 is "A Pupil".
    for (int n = 1; n <= 25; ++n)
        data::SetStudentField(w.c(), 1, n, std::string(1, static_cast<char>('A' + 25 - n)) + " Pupil");
    w.OpenLaidOutChart(2, "Lab", 24);
    ASSERT_EQ(w.form->WorkingSeats().size(), 12u);
    EXPECT_EQ(StudentPositionNumber(w.form->WorkingSeats(), 25), 0);
    testsupport::ModalScript modals;
    auto choose = [&](int choice) {
        modals.Then([choice](testsupport::FormDriver& r) {
            EXPECT_EQ(r.Form().Caption(), "Change Seating Positions");
            r.Click(*r.Find<fw::TRadioGroup>("TType").Buttons(choice));
            testsupport::SaveSnapshot(r.Form(), testsupport::SnapshotFolder() + "seating-chart-reseat.png");
            r.Click("OkButton");
        });
        w.form->ReseatAll1->Click();
    };
    const TSeatList layout = w.form->WorkingSeats();
    EXPECT_EQ(w.reseat->TType->ItemIndex(), TSChartReseat::kGradeSheetOrder);
    choose(TSChartReseat::kAlphabetically);
    EXPECT_EQ(w.SeatN(1).SeatSlots, (std::vector<int32_t>{25, 24}));
    EXPECT_EQ(w.SeatN(12).SeatSlots, (std::vector<int32_t>{3, 2}));
    EXPECT_EQ(StudentPositionNumber(w.form->WorkingSeats(), 1), 0);
    EXPECT_EQ(data::GetStudentField(w.c(), 1, 1), "Y Pupil");  // the class's order is kept
    choose(TSChartReseat::kGradeSheetOrder);
    for (int n = 1; n <= 24; ++n) EXPECT_EQ(StudentPositionNumber(w.form->WorkingSeats(), n), n);
    EXPECT_EQ(StudentPositionNumber(w.form->WorkingSeats(), 25), 0);
    fw::SetRandSeed(4);
    choose(TSChartReseat::kRandomly);
    std::vector<int32_t> seated;
    for (const data::Seats& s : w.form->WorkingSeats()) seated.insert(seated.end(), s.SeatSlots.begin(), s.SeatSlots.end());
    std::vector<int32_t> sorted = seated;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end());
    EXPECT_EQ(seated.size(), 24u);
    // The layout is unchanged by reseating.
    for (size_t s = 0; s < layout.size(); ++s) {
        EXPECT_EQ(w.form->WorkingSeats()[s].x, layout[s].x);
        EXPECT_EQ(w.form->WorkingSeats()[s].y, layout[s].y);
    }
}

TEST(SeatingChartWindow, ReseatingNeedsTwoStudents) {
    ChartWindow w(1);
    w.OpenLaidOutChart(1);
    testsupport::ScriptedDialogs dialogs;
    dialogs.AnswerOk();
    w.form->ReseatAll1->Click();
    EXPECT_EQ(dialogs.Last().Text, "You need to have at least 2 students to use this function.");
}

TEST(SeatingChartWindow, ManualSeatingRunsThroughEverySlotAndSwaps) {
    ChartWindow w(6);
    w.OpenLaidOutChart(2);
    ASSERT_EQ(w.form->WorkingSeats().size(), 3u);
    testsupport::ModalScript modals;
    testsupport::ScriptedDialogs dialogs;
    dialogs.AnswerOk();
    modals.Then([](testsupport::FormDriver& r) {
        r.Click(*r.Find<fw::TRadioGroup>("TType").Buttons(TSChartReseat::kManually));
        r.Click("OkButton");
    });
    w.form->ReseatAll1->Click();
    EXPECT_EQ(dialogs.Last().Text,
              "Please select the student you would like for each seat using the student list on the top of the screen.");
    EXPECT_EQ(w.form->ManualMode(), 1);
    EXPECT_EQ(w.form->Menu(), w.form->BlankMenu);
    EXPECT_EQ(w.form->Panel1->Height(), kManualPanelHeight);
    EXPECT_TRUE(w.form->Okbut->Visible());
    EXPECT_EQ(w.form->SetNameLabel->Caption(), "Select the student name and click ok to replace Student 1");
    // The current student first, then the others in class order.
    fw::TComboBox& list = *w.form->SChartLB;
    ASSERT_EQ(list.Items().Count(), 6);
    EXPECT_EQ(list.Items()[0], "Student 1");
    EXPECT_EQ(list.Items()[1], "Student 2");
    // Clicks on the drawing only beep.
    int beeps = 0;
    fw::TBeepHandler old = fw::SetBeepHandler([&](uint32_t) { ++beeps; });
    w.Press(50, 120);
    fw::SetBeepHandler(old);
    EXPECT_EQ(beeps, 1);
    // Student 5 into position 1: student 1 takes student 5's place.
    w.d->ChooseItem("SChartLB", 4);
    int positions = 0;
    while (w.form->ManualMode() != 0 && positions < 10) {
        ++positions;
        EXPECT_EQ(w.form->ManualPosition(), positions);
        w.d->Click("Okbut");
    }
    EXPECT_EQ(positions, 6);
    EXPECT_EQ(w.SeatN(1).SeatSlots, (std::vector<int32_t>{5, 2}));
    EXPECT_EQ(w.SeatN(3).SeatSlots, (std::vector<int32_t>{1, 6}));
    EXPECT_EQ(w.form->Menu(), w.form->MainMenu1);
    EXPECT_EQ(w.form->Panel1->Height(), kChartPanelHeight);
    EXPECT_FALSE(w.form->Okbut->Visible());
    EXPECT_EQ(list.Items()[0], "Room 1");

    // "Change Student on Current Seat" runs through the slots of that seat only.
    dialogs.AnswerOk();
    w.form->ChangeStudent1->Click();
    EXPECT_EQ(dialogs.Last().Text, "Please select a seat first.");
    w.form->SelectSeat(2);
    w.form->ChangeStudent1->Click();
    EXPECT_EQ(w.form->ManualMode(), 2);
    EXPECT_EQ(w.form->ManualPosition(), 3);
    w.d->Click("Okbut");
    EXPECT_EQ(w.form->ManualPosition(), 4);
    w.d->Click("Okbut");
    EXPECT_EQ(w.form->ManualMode(), 0);
    // "&Ok" with no student chosen ends as "&Stop" does.
    w.form->SelectSeat(2);
    w.form->ChangeStudent1->Click();
    ASSERT_EQ(w.form->ManualMode(), 2);
    w.form->SChartLB->SetItemIndex(-1);
    w.d->Click("Okbut");
    EXPECT_EQ(w.form->ManualMode(), 0);
    // "&Stop" ends at once.
    w.form->SelectSeat(1);
    w.form->ChangeStudent2->Click();
    w.d->Click("Stopbut");
    EXPECT_EQ(w.form->ManualMode(), 0);
    EXPECT_EQ(w.SeatN(1).SeatSlots, (std::vector<int32_t>{5, 2}));
}

// Seats far out of the pane are scrolled into view as manual seating reaches them: across, the
// seat's right edge and 5 pixels more stand at the pane's right edge; down, the same with its
// bottom; back to the left, the pane starts 5 pixels before the seat. "Change Student on
// Current Seat" does the same.
TEST(SeatingChartWindow, ManualSeatingScrollsEachSeatIntoTheVisiblePane) {
    ChartWindow w(4);
    w.OpenChartOf({data::Seats{{1, 2}, 3000, 100, 100, 100}, data::Seats{{3, 4}, 300, 3000, 100, 100}}, 2);
    const QSize shown = w.Shown();
    ASSERT_LT(shown.width(), 3000);
    ASSERT_LT(shown.height(), 3000);
    fw::TControlScrollBar& across = w.form->ScrollBox1->HorzScrollBar();
    fw::TControlScrollBar& down = w.form->ScrollBox1->VertScrollBar();
    testsupport::ModalScript modals;
    testsupport::ScriptedDialogs dialogs;
    dialogs.AnswerOk();
    modals.Then([](testsupport::FormDriver& r) {
        r.Click(*r.Find<fw::TRadioGroup>("TType").Buttons(TSChartReseat::kManually));
        r.Click("OkButton");
    });
    w.form->ReseatAll1->Click();
    ASSERT_EQ(w.form->ManualPosition(), 1);
    EXPECT_EQ(across.Position(), 3000 + 100 + 5 - shown.width());
    EXPECT_EQ(down.Position(), 0);
    w.d->Click("Okbut");
    ASSERT_EQ(w.form->ManualPosition(), 2);
    EXPECT_EQ(across.Position(), 3000 + 100 + 5 - shown.width()) << "the same seat stays where it is";
    w.d->Click("Okbut");
    ASSERT_EQ(w.form->ManualPosition(), 3);
    EXPECT_EQ(across.Position(), 300 - 5);
    EXPECT_EQ(down.Position(), 3000 + 100 + 5 - shown.height());
    w.d->Click("Stopbut");
    EXPECT_EQ(across.Position(), 0);
    EXPECT_EQ(down.Position(), 0);

    w.form->SelectSeat(1);
    w.form->ChangeStudent1->Click();
    ASSERT_EQ(w.form->ManualMode(), 2);
    EXPECT_EQ(across.Position(), 3000 + 100 + 5 - shown.width());
    EXPECT_EQ(down.Position(), 0);
    w.d->Click("Stopbut");
}

// "Insert Seat" looks for a free place along the rows of the pane the teacher sees: past the
// pane's right edge it goes back to x = 0 one seat lower, where the new seat can be seen.
TEST(SeatingChartWindow, InsertSeatWrapsAtTheVisiblePanesWidth) {
    ChartWindow w(13);
    std::vector<data::Seats> row;
    for (int i = 0; i < 13; ++i) row.push_back(data::Seats{{i + 1}, i * 80, 0, 80, 60});
    w.OpenChartOf(row, 1);
    ASSERT_LT(w.Shown().width(), 13 * 80) << "the row of seats reaches past the pane";
    w.form->InsertSeat1->Click();
    ASSERT_EQ(w.form->WorkingSeats().size(), 14u);
    EXPECT_EQ(w.SeatN(14).x, 0);
    EXPECT_EQ(w.SeatN(14).y, 60);
    EXPECT_EQ(w.form->SelectedSeat(), 14);
}

TEST(SeatingChartWindow, ChartsAreMadeRenamedDeletedAndSavedOnSwitching) {
    ChartWindow w(4);
    w.OpenLaidOutChart(1, "First");
    w.OpenLaidOutChart(1, "Second");
    w.OpenLaidOutChart(1, "Third");
    testsupport::ScriptedDialogs dialogs;
    // Switching charts keeps the edits of the one left.
    w.d->ChooseItem("SChartLB", 0);
    ASSERT_EQ(w.form->OpenChartNumber(), 1);
    w.DragFromTo(130, 130, 630, 430);
    w.d->ChooseItem("SChartLB", 1);
    EXPECT_EQ(w.c().SeatingCharts[0].ChartSeats[0].x, 560);
    EXPECT_EQ(w.c().SeatingCharts[0].ChartSeats[0].y, 420);
    EXPECT_EQ(w.form->OpenChartNumber(), 2);
    // Renaming.
    testsupport::ModalScript modals;
    modals.Then([](testsupport::FormDriver& o) {
        EXPECT_EQ(o.TextOf("CName"), "Second");
        EXPECT_EQ(o.TextOf("UseTeams"), "Re-do currently layout for a team project");
        o.Find<fw::TEdit>("CName").SetText("Back Room");
        o.Click("OkButton");
    });
    w.form->RenameChart1->Click();
    EXPECT_EQ(w.c().SeatingCharts[1].ChartName, "Back Room");
    EXPECT_EQ(w.form->SChartLB->Items()[1], "Back Room");
    // Deleting the first of three leaves the former second and third as charts 1 and 2.
    w.d->ChooseItem("SChartLB", 0);
    dialogs.Answer(fw::IDNO);
    w.form->DeleteChart1->Click();
    EXPECT_EQ(dialogs.Last().Text, "Are you sure you want to delete First?");
    EXPECT_EQ(w.c().SeatingCharts.size(), 3u);
    dialogs.Answer(fw::IDYES);
    w.form->DeleteChart1->Click();
    ASSERT_EQ(w.c().SeatingCharts.size(), 2u);
    EXPECT_EQ(w.c().SeatingCharts[0].ChartName, "Back Room");
    EXPECT_EQ(w.c().SeatingCharts[1].ChartName, "Third");
    EXPECT_EQ(w.c().NUMSCHA, 2);
    EXPECT_EQ(w.form->OpenChartNumber(), 1);
    // A team layout without team sets is refused.
    dialogs.AnswerOk();
    w.form->TeamLayout1->Click();
    EXPECT_EQ(dialogs.Last().Text, "Your class does not currently have any teams.");
    // The last chart deleted closes the window.
    dialogs.Answer(fw::IDYES).Answer(fw::IDYES);
    w.form->DeleteChart1->Click();
    w.form->DeleteChart1->Click();
    EXPECT_TRUE(w.c().SeatingCharts.empty());
    EXPECT_FALSE(w.form->Visible());
}

// "New Chart" takes the name typed at once; cancelled, it adds nothing; named, the layout
// dialog follows, whose Cancel keeps the new chart's default layout. With team sets,
// "Automatically Layout a Chart for a Team" offers the first set ticked and seats each team at
// the desk of its number; printing leaves no seat selected.
TEST(SeatingChartWindow, NewChartAndTeamLayoutFromTheMenus) {
    ChartWindow w(3);
    data::AddStudentField(w.c(), "Team Project 1");
    const int team = data::StudentFieldIndex(w.c(), "Team Project 1");
    const char* teams[] = {"2", "1", "2"};
    for (int n = 1; n <= 3; ++n) data::SetStudentField(w.c(), team, n, teams[n - 1]);
    w.c().TeamSetNames = {"Team Project 1"};
    w.c().TEM = 1;
    w.OpenLaidOutChart(1);
    testsupport::ModalScript modals;
    modals.Then([](testsupport::FormDriver& o) {
        o.ProcessMessages();
        EXPECT_TRUE(o.Find<fw::TEdit>("CName").Focused());
        EXPECT_EQ(o.TextOf("UseTeams"), "This seating chart is for a team project");
        EXPECT_FALSE(o.Find<fw::TCheckBox>("UseTeams").Checked());
        o.Click("CancelButton");
    });
    w.form->NewChart1->Click();
    EXPECT_EQ(w.c().SeatingCharts.size(), 1u);
    modals.Then([](testsupport::FormDriver& o) {
        o.ProcessMessages();
        o.TypeKeys("Lab");
        o.Click("OkButton");
    });
    modals.Then([](testsupport::FormDriver& l) {
        EXPECT_EQ(l.Form().Caption(), "Seating Chart Layout");
        l.Click("CancelButton");
    });
    w.form->NewChart1->Click();
    ASSERT_EQ(w.c().SeatingCharts.size(), 2u);
    EXPECT_EQ(w.c().SeatingCharts[1].ChartName, "Lab");
    EXPECT_EQ(w.form->OpenChartNumber(), 2);
    ASSERT_EQ(w.form->WorkingSeats().size(), 3u);
    EXPECT_EQ(w.SeatN(3).SeatSlots, std::vector<int32_t>{3});

    modals.Then([](testsupport::FormDriver& o) {
        EXPECT_EQ(o.TextOf("CName"), "Lab");
        EXPECT_TRUE(o.Find<fw::TCheckBox>("UseTeams").Checked());
        EXPECT_TRUE(o.Find<fw::TListBox>("TeamsLB").Enabled());
        EXPECT_EQ(o.Find<fw::TListBox>("TeamsLB").ItemIndex(), 0);
        o.Click("OkButton");
    });
    w.form->TeamLayout1->Click();
    ASSERT_EQ(w.form->WorkingSeats().size(), 2u);
    EXPECT_EQ(w.form->StudentsPerSeat(), 2);
    EXPECT_EQ(w.SeatN(1).SeatSlots, (std::vector<int32_t>{2, 0}));
    EXPECT_EQ(w.SeatN(2).SeatSlots, (std::vector<int32_t>{1, 3}));
    EXPECT_TRUE(w.c().SeatingCharts[1].TeamChart);

    w.form->SelectSeat(1);
    fw::Printer().SetFileName(w.t.home.home.File("team-chart.pdf"));
    testsupport::ScriptedDialogs dialogs;
    dialogs.AnswerPrint({});
    w.form->Print1->Click();
    EXPECT_EQ(w.form->SelectedSeat(), kNoSeat);
}

TEST(SeatingChartWindow, OpeningRepairsTheChart) {
    ChartWindow w(3);
    data::SChartType chart;
    chart.ChartName = "Old";
    chart.StudentsPerSeat = 2;
    chart.ChartSeats = {data::Seats{{9, 0}, 25, 85, 100, 100}, data::Seats{{2, 0}, 150, 85, 100, 100},
                        data::Seats{{0, 0}, 275, 85, 100, 100}};
    w.c().SeatingCharts.push_back(chart);
    w.form->BindClass(w.c());
    w.form->OpenChart(1);
    ASSERT_EQ(w.form->WorkingSeats().size(), 2u);
    EXPECT_EQ(w.SeatN(1).SeatSlots, (std::vector<int32_t>{1, 3}));
    EXPECT_EQ(w.SeatN(2).SeatSlots, (std::vector<int32_t>{2, 0}));
}

TEST(SeatingChartWindow, LayoutDialogKeepsItsValuesLinked) {
    ChartWindow w(20);
    testsupport::FormDriver ld(*w.layout);
    w.layout->Prepare(20);
    ld.Show();
    EXPECT_EQ(w.layout->NumRows->Items().Count(), 20);
    EXPECT_EQ(w.layout->Rows(), 4);
    EXPECT_EQ(w.layout->SeatsPerRow(), 5);
    EXPECT_EQ(w.layout->PerSeat(), 1);
    ld.ChooseItem("NumPerSeat", 2);  // 3 per seat
    EXPECT_EQ(w.layout->PerSeat(), 3);
    EXPECT_EQ(w.layout->SeatsPerRow(), 3);
    EXPECT_EQ(w.layout->Rows(), 2);
    testsupport::ScriptedDialogs dialogs;
    dialogs.AnswerOk();
    ld.ChooseItem("NumRows", 9);  // 10 rows cannot hold 3 per seat
    EXPECT_EQ(dialogs.Last().Text, "Could not fit number of specified seats in each row given the number per seat.  "
                                   "Change number of seats per row first.");
    EXPECT_EQ(w.layout->PerSeat(), 1);
    ld.Click("Button1");
    testsupport::SaveSnapshot(*w.layout, testsupport::SnapshotFolder() + "seating-chart-layout.png");
    EXPECT_EQ(w.layout->Rows(), 4);
    EXPECT_EQ(w.layout->SeatsPerRow(), 5);
    w.layout->Hide();

    // "New Layout for Current Chart" with 4 seats of 2 per row.
    w.OpenLaidOutChart(1);
    testsupport::ModalScript modals;
    modals.Then([](testsupport::FormDriver& l) {
        l.ChooseItem("NumPerSeat", 1);
        l.ChooseItem("NumSeatsRow", 3);
        l.Click("OkButton");
    });
    w.form->NewLayout1->Click();
    ASSERT_EQ(w.form->WorkingSeats().size(), 10u);
    EXPECT_EQ(w.form->StudentsPerSeat(), 2);
    EXPECT_EQ(w.SeatN(5).y, w.SeatN(1).y + w.SeatN(1).height + SeatGap(w.SeatN(1).width));
    EXPECT_EQ(w.SeatN(1).width, 2 * w.SeatN(1).height);
    EXPECT_EQ(w.SeatN(10).SeatSlots, (std::vector<int32_t>{19, 20}));
}

// The layout dialog carries a controller of its own, so that the family's windowed controls
// placed on it bind to it.
TEST(SeatingChartWindow, LayoutDialogCarriesAController) {
    TSChartLayout layout(nullptr);
    controls::TUiController* controller = controls::FindController(&layout);
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->Name(), "UiController1");
    EXPECT_EQ(controller->Owner(), &layout);
    auto* pages = new controls::TUiNotebook(&layout);
    pages->SetParent(&layout);
    EXPECT_EQ(pages->Controller(), controller);
    EXPECT_TRUE(pages->WindowCreated());
}

TEST(SeatingChartWindow, SeatCodesAndEditStudent) {
    ChartWindow w(6);
    w.OpenLaidOutChart(1);
    w.form->ExamCodes1->Click();
    EXPECT_TRUE(w.form->CodesShown());
    ASSERT_EQ(w.form->SeatCodes().size(), 6u);
    EXPECT_NE(w.form->SeatCodes()[0], w.form->SeatCodes()[1]);
    testsupport::SaveSnapshot(*w.form, testsupport::SnapshotFolder() + "/seating-chart-codes.png");
    w.form->PrintOrder1->Click();
    EXPECT_EQ(w.form->SeatCodes()[0], 1);
    w.form->OpenChart(1);
    EXPECT_FALSE(w.form->CodesShown());
    // "Edit Student" returns the first student of the chosen seat and closes.
    w.Press(w.SeatN(2).x + 60, w.SeatN(2).y + 60);
    w.Release(w.SeatN(2).x + 60, w.SeatN(2).y + 60);
    ASSERT_EQ(w.form->SelectedSeat(), 2);
    w.form->EditStudent2->Click();
    EXPECT_EQ(w.form->ReturnedStudent(), 2);
    EXPECT_FALSE(w.form->Visible());
}

TEST(SeatingChartWindow, TeamSetWithoutTeamsGivesAnEmptyChartThatPrints) {
    SKIP_WITHOUT_PROGRAMS("pdftotext");
    ChartWindow w(4);
    w.c().CLASSNAME = "Biology";
    data::AddStudentField(w.c(), "Team Project 1");
    w.c().TeamSetNames = {"Team Project 1"};
    w.c().TEM = 1;
    w.OpenLaidOutChart(1);
    testsupport::ModalScript modals;
    modals.Then([](testsupport::FormDriver& o) {
        o.Find<fw::TEdit>("CName").SetText("Projects");
        fw::TCheckBox& box = o.Find<fw::TCheckBox>("UseTeams");
        ASSERT_TRUE(box.Enabled());
        o.Click(box);
        EXPECT_TRUE(o.Find<fw::TListBox>("TeamsLB").Enabled());
        EXPECT_EQ(o.Find<fw::TListBox>("TeamsLB").ItemIndex(), 0);
        o.Click("OkButton");
    });
    w.form->NewChart1->Click();
    ASSERT_EQ(w.c().SeatingCharts.size(), 2u);
    EXPECT_EQ(w.form->OpenChartNumber(), 2);
    EXPECT_TRUE(w.c().SeatingCharts[1].TeamChart);
    EXPECT_TRUE(w.form->WorkingSeats().empty());

    // Printed into this run's own program folder (the program runs alone and again in the
    // shuffled pass, and the two may run at once).
    const std::string pdf = w.t.home.home.File("seating-chart.pdf");
    fw::Printer().SetFileName(pdf);
    testsupport::ScriptedDialogs dialogs;
    dialogs.AnswerPrint({});
    w.form->Print1->Click();
    ASSERT_TRUE(testsupport::FileExists(pdf));
    EXPECT_NE(testsupport::CommandOutput("pdftotext " + pdf + " -").find("Biology: Projects"), std::string::npos);

    // A chart with seats prints its names, scaled to the page, and the screen keeps its sizes.
    w.d->ChooseItem("SChartLB", 0);
    const data::Seats before = w.SeatN(1);
    fw::Printer().SetFileName(pdf);
    dialogs.AnswerPrint({});
    w.form->Print1->Click();
    EXPECT_EQ(w.SeatN(1).x, before.x);
    EXPECT_EQ(w.SeatN(1).width, before.width);
    const std::string text = testsupport::CommandOutput("pdftotext " + pdf + " -");
    EXPECT_NE(text.find("Biology: Room 1"), std::string::npos) << text;
    EXPECT_NE(text.find("Student"), std::string::npos) << text;
    EXPECT_NE(text.find("Teacher"), std::string::npos) << text;
    // A copy beside the snapshots, so a person can look at the printed page; it is put there
    // in one rename, so a run at the same time never sees half a file.
    const std::string kept = testsupport::SnapshotFolder() + "seating-chart.pdf";
    const std::string part = kept + "." + std::to_string(getpid());
    std::error_code error;
    std::filesystem::copy_file(pdf, part, std::filesystem::copy_options::overwrite_existing, error);
    if (!error) std::filesystem::rename(part, kept, error);
}

TEST(SeatingChartWindow, GradebookShowsTheStudentTheChartReturns) {
    gradebooktest::EditorWindow w(46279.5, 900, 600);
    w.Open();
    controls::TUiLookOutBar& bar = *w.editor->LBar;
    // The chart's "Edit Student" answer: the gradebook goes to that student's page; 0 (an
    // empty seat) and -1 (none) leave the page as it was.
    const struct {
        int returned, page, student;
    } rows[] = {{0, kPageGradeSheet, 0}, {-1, kPageGradeSheet, 0}, {2, kPageStudent, 2}};
    for (const auto& r : rows) {
        w.editor->NBControl->SetPageIndex(kPageGradeSheet);
        int calls = 0;
        GradebookPorts().SeatingChart = [&](data::gradebooktype& cls) {
            EXPECT_EQ(&cls, w.editor->Class());
            ++calls;
            return r.returned;
        };
        bar.SetActiveFolder(0);
        bar.OnItemClick(&bar, fw::mbLeft, {}, 2);
        w.driver->ProcessMessages();
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(w.editor->NBControl->PageIndex(), r.page) << r.returned;
        if (r.student > 0) {
            EXPECT_EQ(w.editor->CurrentStudent(), r.student);
        }
    }
}
// A student's name with "&" shows as typed in the re-seating line above the chart.
TEST(SChartForm, AStudentNameWithAnAmpersandShowsAsTypedWhenReseating) {
    ChartWindow w(3);
    data::SetStudentField(w.c(), 1, 1, "Ann & Bo");
    w.OpenLaidOutChart(2);
    testsupport::ModalScript modals;
    testsupport::ScriptedDialogs dialogs;
    dialogs.AnswerOk();
    modals.Then([](testsupport::FormDriver& r) {
        r.Click(*r.Find<fw::TRadioGroup>("TType").Buttons(TSChartReseat::kManually));
        r.Click("OkButton");
    });
    w.form->ReseatAll1->Click();
    const fw::TLabel& line = *w.form->SetNameLabel;
    EXPECT_EQ(line.DisplayText(), "Select the student name and click ok to replace Ann & Bo");
    EXPECT_FALSE(line.IsAccel(' ')) << line.Caption();
}

}  // namespace schart_form_test
