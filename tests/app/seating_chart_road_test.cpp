// The seating chart end to end on a 1024 x 768 screen: the teacher opens a class of twenty from
// the Class/Gradebook page, chooses "Seating Chart", names the first chart, drags a seat to the
// top left, reseats the class alphabetically and prints the chart to PDF; pdftotext finds the
// title and the names, and after the gradebook's OK the class file holds the chart.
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

}  // namespace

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
