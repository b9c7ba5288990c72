// The grids of the reports window and of its grid editor as the windows set them up: each
// shows the window's values (nothing kept in the grid) and has no masks or pictures; the
// inspector's names are read-only and each value cell has the editor of its row's kind.
#include <gtest/gtest.h>

#include <memory>

#include "data/class_fixture.h"
#include "data/program_paths.h"
#include "data/setup_file.h"
#include "framework/core/clock.h"
#include "framework/core/datetime.h"
#include "grid/datagrid/data_grid.h"
#include "grid/datetime/date_time_component.h"
#include "grid/model/grid_settings.h"
#include "reports/object_editors.h"
#include "reports/object_inspector.h"
#include "reports/report_document.h"
#include "reports/reports_form.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"
#include "support/ui/form_driver.h"

namespace reports_window_grids_test {

namespace {

using namespace reports;
using grid::TgdButtonType;
using grid::TgdDropDownStyle;

void ExpectRunOnTheWindowsValues(const grid::TgdGrid& g) {
    SCOPED_TRACE(g.Name());
    EXPECT_FALSE(g.StoreData());
    EXPECT_EQ(g.MaskDefs(), nullptr);
    EXPECT_EQ(g.ImageList(), nullptr);
}

}  // namespace

TEST(ReportWindowGrids, InspectorRowsAndTheGridEditor) {
    datatest::ClassFixture fx;
    fw::TFakeClock clock{fw::EncodeDate(2026, 9, 1) + 0.5};
    fw::SetClock(&clock);
    testsupport::ScriptedDialogs dialogs;
    for (const char* name : {"Ann", "Bo"}) fx.Student(name, {});
    // A registered class for the new report to start on; the class built above replaces it.
    const std::string room = fx.home.File("GBOOKS/ROOM5.CSF");
    testsupport::WriteFile(room, "[ClassH]\r\nCLASSNAME=Room 5\r\n");
    data::AddIndexEntry(data::GbooksIndex, room, "Room 5", "");
    data::GlobalSetup.LCLL = room;
    {
        TReportsForm form(nullptr);
        form.PrepareNewReport();
        form.SetClass(std::move(fx.cls));
        form.FillPageList();
        AddTextObject(form.State.Report, "Dear <STUDF:Name>");
        AddLessonPlanObject(form.State.Report);
        form.FillObjectList();
        testsupport::FormDriver driver(form);
        driver.Show();
        driver.ProcessMessages();
        TObjectInspector& g = *form.ObjGrid;
        ExpectRunOnTheWindowsValues(g);
        const TgdButtonType list = TgdButtonType::btCombo, date = TgdButtonType::btDateTimeDropDown,
                            button = TgdButtonType::btNormal, text = TgdButtonType::btNone;
        const struct {
            int selection;  // -1: none, the report's options
            const char* heading;
            const char* row;
            TgdButtonType kind;
        } cases[] = {
            {-1, "Report Options", "Name", text},   {-1, "Report Options", "Box", list},
            {-1, "Report Options", "Term", list},   {0, "Text", "Box Caption", text},
            {0, "Text", "Center", list},            {0, "Text", "Edit!", button},
            {0, "Text", "Font", button},            {1, "Object", "Select Plan", list},
            {1, "Object", "Starting Day", date},    {1, "Object", "Ending Day", date},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.heading) + " " + c.row);
            form.SelectObject(c.selection);
            driver.ProcessMessages();
            ASSERT_EQ(g.Cols(), 2);
            EXPECT_EQ(g.GetCol(1)->Heading(), c.heading);
            const int row = g.RowOf(c.row);
            ASSERT_GT(row, 0);
            EXPECT_TRUE(g.IsCellReadOnly(1, row));
            const grid::TgdCellLevels levels = g.LevelsOf(2, row);
            TgdDropDownStyle style = TgdDropDownStyle::ddDropDown;
            EXPECT_EQ(grid::EffectiveButtonType(levels, g.GridLevel(), &style), c.kind);
            if (c.kind == list) {
                EXPECT_EQ(style, TgdDropDownStyle::ddDropDownList);
            }
            if (c.kind == date) {
                EXPECT_EQ(grid::EffectiveDateTimeDef(levels, g.GridLevel()), static_cast<grid::TgdDateTimeDefComponent*>(g.gdDateTime));
            }
        }

        TEditReportGridObject editor(nullptr);
        editor.ClassObject = form.Class();
        editor.BeginNew(false);
        ExpectRunOnTheWindowsValues(*editor.Grid);
        ExpectRunOnTheWindowsValues(*editor.GridPreview);
        EXPECT_FALSE(editor.GridPreview->HeadingOn());
        for (int col = 2; col <= editor.Grid->Cols(); ++col) {
            TgdDropDownStyle style = TgdDropDownStyle::ddDropDown;
            EXPECT_EQ(grid::EffectiveButtonType(editor.Grid->LevelsOf(col, 2), editor.Grid->GridLevel(), &style),
                      TgdButtonType::btCombo);
            EXPECT_EQ(style, TgdDropDownStyle::ddDropDownList);
        }
    }
    ReportName = SavedReportName = kReportNoName;
    fw::SetClock(nullptr);
}

}  // namespace reports_window_grids_test
