// The seating chart end to end on a 1024 x 768 screen: the teacher opens a class of twenty from
// the Class/Gradebook page, chooses "Seating Chart", names the first chart, drags a seat to the
// top left, reseats the class alphabetically and prints the chart to PDF; pdftotext finds the
// title and the names, and after the gradebook's OK the class file holds the chart.
#include <QAbstractScrollArea>
#include <QPoint>
#include <QTest>
#include <gtest/gtest.h>

#include "app/app_road.h"
#include "controls/lookout_bar.h"
#include "data/class_object.h"
#include "framework/core/pascal.h"
#include "framework/graphics/printer.h"
#include "framework/system/screen.h"
#include "framework/widgets/extctrls.h"
#include "framework/widgets/menus.h"
#include "gradebook/schart_dialogs.h"
#include "gradebook/schart_form.h"
#include "gradebook/student_editor.h"
#include "lessons/lessons_window.h"
#include "shell/main_window.h"
#include "support/commands.h"
#include "support/temp_folder.h"

namespace seating_chart_road_test {

using approad::AppRoad;
using shell::TheMainForm;

namespace {

// Presses the left button on the control's widget at from, moves in a few steps to to and
// lets go there, through the window system's mouse events.
void DragOn(fw::TControl& c, QPoint from, QPoint to) {
    QWidget* w = c.Widget();
    ASSERT_NE(w, nullptr);
    QTest::mousePress(w, Qt::LeftButton, {}, from);
    for (int i = 1; i <= 4; ++i) QTest::mouseMove(w, from + (to - from) * i / 4);
    QTest::mouseRelease(w, Qt::LeftButton, {}, to);
}

// The part of the drawing the chart window's scroll box shows, as the window system placed it.
QSize ShownPane(gradebook::TSChartForm& f) {
    return static_cast<QAbstractScrollArea*>(f.ScrollBox1->Widget())->viewport()->size();
}

// Two charts written into the class as the program writes them: "Gym" with the first student's
// desk far to the right (3000, 100) and the second's far down (300, 3000), both 100 x 100;
// "Lab" with a row of thirteen desks of 80 x 60 along the top, from x 0 to 960.
std::string WithTwoCharts(const std::string& classText) {
    std::string charts = "NUMSCHA=2\r\n";
    auto seat = [&](const std::string& p, int n, int x, int y, int w, int h) {
        const std::string q = p + "_" + std::to_string(n);
        charts += q + "_x=" + std::to_string(x) + "\r\n" + q + "_y=" + std::to_string(y) + "\r\n" + q + "_w=" +
                  std::to_string(w) + "\r\n" + q + "_h=" + std::to_string(h) + "\r\n";
    };
    charts += "SCHART0_N=Gym\r\nSCHART0_TL=0\r\nSCHART0_NS=2\r\nSCHART0_NPS=1\r\n";
    seat("SCHART0", 1, 3000, 100, 100, 100);
    seat("SCHART0", 2, 300, 3000, 100, 100);
    charts += "SCHART0_1_sn0=1\r\nSCHART0_2_sn0=2\r\n";
    charts += "SCHART1_N=Lab\r\nSCHART1_TL=0\r\nSCHART1_NS=13\r\nSCHART1_NPS=1\r\n";
    for (int n = 1; n <= 13; ++n) seat("SCHART1", n, (n - 1) * 80, 0, 80, 60);
    for (int n = 1; n <= 13; ++n) charts += "SCHART1_" + std::to_string(n) + "_sn0=" + std::to_string(n) + "\r\n";
    std::string text = classText;
    const std::string head = "[ClassH]\r\n";
    EXPECT_EQ(text.rfind(head, 0), 0u);
    return text.insert(head.size(), charts);
}

}  // namespace

// The teacher seats a class by hand on a chart whose desks lie far outside the window: each
// desk comes into the visible pane as its turn comes. On another chart, "Insert Seat" puts the
// new desk on the next row, where the teacher sees it, once the free places of the top row run
// past the pane's right edge.
TEST_F(AppRoad, SeatingByHandScrollsEachDeskIntoViewAndAnInsertedDeskIsInSight) {
    Seed("seating");
    fw::TFixedScreen screen(1024, 768);
    fw::IScreenService* oldScreen = fw::SetScreenService(&screen);
    const std::string classFile = Folder.File("GBOOKS/ROOM20.CSF");
    testsupport::WriteFile(classFile, WithTwoCharts(testsupport::ReadFile(classFile)));
    Run([&] {
        CancelAccountForm();
        FinishStartup();
        Dialogs.SetAutoOk(true);
        testsupport::FormDriver main = Drive(*TheMainForm);
        gradebook::TStudentEditor* opened = OpenFirstClass(main);
        ASSERT_NE(opened, nullptr);
        gradebook::TStudentEditor& editor = *opened;
        CloseClassPlanner(editor);
        ASSERT_EQ(editor.Class()->SeatingCharts.size(), 2u);

        Modals.Then([&](testsupport::FormDriver& chart) {
            gradebook::TSChartForm& f = dynamic_cast<gradebook::TSChartForm&>(chart.Form());
            chart.ProcessMessages();
            ASSERT_EQ(f.SChartLB->Text(), "Gym");
            const QSize pane = ShownPane(f);
            ASSERT_LT(pane.width(), 3000);
            ASSERT_LT(pane.height(), 3000);
            fw::TControlScrollBar& across = f.ScrollBox1->HorzScrollBar();
            fw::TControlScrollBar& down = f.ScrollBox1->VertScrollBar();

            // "Manually": the first desk, far to the right, comes in at the pane's right edge.
            Modals.Then([](testsupport::FormDriver& reseat) {
                reseat.Click(*reseat.Find<fw::TRadioGroup>("TType").Buttons(gradebook::TSChartReseat::kManually));
                reseat.Click("OkButton");
            });
            f.ReseatAll1->Click();
            chart.ProcessMessages();
            ASSERT_EQ(f.ManualMode(), 1);
            EXPECT_EQ(across.Position(), 3000 + 100 + 5 - pane.width());
            EXPECT_EQ(down.Position(), 0);
            Screenshot(f, "seating-by-hand-desk-far-right");
            // The second, far down: the pane goes back left to 5 pixels before it and down to it.
            chart.Click("Okbut");
            chart.ProcessMessages();
            ASSERT_EQ(f.ManualPosition(), 2);
            EXPECT_EQ(across.Position(), 300 - 5);
            EXPECT_EQ(down.Position(), 3000 + 100 + 5 - pane.height());
            Screenshot(f, "seating-by-hand-desk-far-down");
            chart.Click("Okbut");
            chart.ProcessMessages();
            EXPECT_EQ(f.ManualMode(), 0);

            // "Change Student on Current Seat" on the first desk brings it in again.
            f.SelectSeat(1);
            f.ChangeStudent1->Click();
            chart.ProcessMessages();
            ASSERT_EQ(f.ManualMode(), 2);
            EXPECT_EQ(across.Position(), 3000 + 100 + 5 - pane.width());
            chart.Click("Stopbut");

            // The "Lab" chart: a desk inserted goes to the next row, in sight.
            chart.ChooseItem("SChartLB", 1);
            chart.ProcessMessages();
            ASSERT_EQ(f.WorkingSeats().size(), 13u);
            ASSERT_LT(ShownPane(f).width(), 13 * 80);
            f.InsertSeat1->Click();
            chart.ProcessMessages();
            ASSERT_EQ(f.WorkingSeats().size(), 14u);
            EXPECT_EQ(f.WorkingSeats()[13].x, 0);
            EXPECT_EQ(f.WorkingSeats()[13].y, 60);
            EXPECT_EQ(across.Position(), 0);
            Screenshot(f, "seating-inserted-desk");
            f.Exit1->Click();
        });
        editor.LBar->SetActiveFolder(0);
        editor.LBar->OnItemClick(editor.LBar, fw::mbLeft, {}, 2);
        Advance(0);
        EXPECT_FALSE(gradebook::SChartForm->Visible());

        testsupport::FormDriver d = Drive(editor);
        d.Click("OkButton");
        Advance(0);
        EXPECT_FALSE(editor.Visible());
        CloseMainWindow();
    });
    fw::SetScreenService(oldScreen);
    EXPECT_EQ(IniValues(classFile, {"ClassH/SCHART1_NS", "ClassH/SCHART1_14_x", "ClassH/SCHART1_14_y"}), "14,0,60");
}

TEST_F(AppRoad, SeatingChartIsMadeDraggedReseatedPrintedAndSaved) {
    Seed("seating");
    fw::TFixedScreen screen(1024, 768);
    fw::IScreenService* oldScreen = fw::SetScreenService(&screen);
    const std::string classFile = Folder.File("GBOOKS/ROOM20.CSF");
    const std::string pdf = Folder.File("chart.pdf");
    std::string screenshot, seatOne;
    Run([&] {
        CancelAccountForm();
        FinishStartup();
        fw::Printer().SetFileName(pdf);
        testsupport::FormDriver main = Drive(*TheMainForm);
        gradebook::TStudentEditor* opened = OpenFirstClass(main);
        ASSERT_NE(opened, nullptr);
        gradebook::TStudentEditor& editor = *opened;
        CloseClassPlanner(editor);
        ASSERT_EQ(data::StudentCount(*editor.Class()), 20);

        // The first chart of the class is named, then the chart window opens on it.
        Modals.Then([&](testsupport::FormDriver& options) {
            EXPECT_EQ(options.Form().Caption(), "Chart Options");
            options.TypeKeys("Front Room");
            Screenshot(options.Form(), "seating-chart-options");
            options.Click("OkButton");
        });
        Modals.Then([&](testsupport::FormDriver& chart) {
            gradebook::TSChartForm& f = dynamic_cast<gradebook::TSChartForm&>(chart.Form());
            EXPECT_EQ(f.Caption(), "Seating Chart");
            ASSERT_EQ(f.WorkingSeats().size(), 20u);
            EXPECT_EQ(f.WorkingSeats()[5].x, 650);
            EXPECT_EQ(f.WorkingSeats()[5].y, 85);
            // Seat 1 dragged up and left as far as it goes.
            DragOn(*f.PaintBox1, QPoint(75, 135), QPoint(40, 100));
            chart.ProcessMessages();
            EXPECT_EQ(f.WorkingSeats()[0].x, 2);
            EXPECT_EQ(f.WorkingSeats()[0].y, 60);
            // Everyone reseated alphabetically.
            Modals.Then([this](testsupport::FormDriver& reseat) {
                EXPECT_EQ(reseat.Form().Caption(), "Change Seating Positions");
                // The first choice sits inside its group's frame, below the frame's line.
                auto& group = reseat.Find<fw::TRadioGroup>("TType");
                EXPECT_GE(group.Buttons(gradebook::TSChartReseat::kManually)->Top(), 16);
                Screenshot(reseat.Form(), "seating-reseat");
                reseat.Click(*reseat.Find<fw::TRadioGroup>("TType").Buttons(gradebook::TSChartReseat::kAlphabetically));
                reseat.Click("OkButton");
            });
            f.ReseatAll1->Click();
            chart.ProcessMessages();
            EXPECT_EQ(f.WorkingSeats()[0].SeatSlots, std::vector<int32_t>{5});   // Ava Nguyen
            EXPECT_EQ(f.WorkingSeats()[19].SeatSlots, std::vector<int32_t>{3});  // Zoe Park
            screenshot = Screenshot(f, "seating-chart");
            Dialogs.AnswerPrint({});
            f.Print1->Click();
            chart.ProcessMessages();
            // Seat 1 dropped half over seat 2 is drawn on top of it: its frame shows across
            // seat 2's white inside.
            {
                const data::Seats one = f.WorkingSeats()[0], two = f.WorkingSeats()[1];
                const QPoint grab(one.x + one.width / 2, one.y + one.height / 2);
                DragOn(*f.PaintBox1, grab,
                       grab + QPoint(two.x + two.width / 2 - one.x, two.y + two.height / 2 - one.y));
                chart.ProcessMessages();
                const data::Seats moved = f.WorkingSeats()[0];
                ASSERT_GT(moved.x, two.x);
                ASSERT_LT(moved.x, two.x + two.width);
                int frame = 0;
                for (int y = std::max(moved.y, two.y) + 2; y < std::min(moved.y + moved.height, two.y + two.height) - 2; ++y)
                    if ((f.PaintBox1->Canvas().Pixels(moved.x, y) & 0xFFFFFF) != 0xFFFFFF) ++frame;
                EXPECT_GT(frame, 4);
                seatOne = fw::IntToStr(moved.x) + "," + fw::IntToStr(moved.y);
                Screenshot(f, "seating-chart-dropped-on-a-desk");
            }
            f.Exit1->Click();
        });
        editor.LBar->SetActiveFolder(0);
        editor.LBar->OnItemClick(editor.LBar, fw::mbLeft, {}, 2);
        Advance(0);
        EXPECT_FALSE(gradebook::SChartForm->Visible());
        ASSERT_EQ(editor.Class()->SeatingCharts.size(), 1u);

        testsupport::FormDriver d = Drive(editor);
        d.Click("OkButton");
        Advance(0);
        EXPECT_FALSE(editor.Visible());
        CloseMainWindow();
    });
    fw::SetScreenService(oldScreen);

    ASSERT_TRUE(testsupport::FileExists(pdf));
    if (PdfToolsPresent()) {
        const std::string text = PdfText(pdf);
        EXPECT_NE(text.find("Room 20: Front Room"), std::string::npos) << text;
        for (const char* name : {"Ava", "Nguyen", "Zoe", "Park", "Gus", "Irwin", "Ms. Rivera"})
            EXPECT_NE(text.find(name), std::string::npos) << name << "\n" << text;
    }
    EXPECT_EQ(IniValues(classFile, {"ClassH/NUMSCHA", "ClassH/SCHART0_N", "ClassH/SCHART0_NS", "ClassH/SCHART0_NPS",
                                    "ClassH/SCHART0_1_x", "ClassH/SCHART0_1_y", "ClassH/SCHART0_1_sn0",
                                    "ClassH/SCHART0_20_sn0", "ClassH/SCHART0_6_x"}),
              "1,Front Room,20,1," + seatOne + ",5,3,650");
    EXPECT_FALSE(screenshot.empty());
}
}  // namespace seating_chart_road_test
