// The inspector grid and the grid editor driven through the real grid control, offscreen: a
// choice from a row's drop-down list or a day from the date drop-down goes into the report
// object and draws the page; a typed text is drawn once the current cell moves; an edit in
// progress and the inspector's place survive a new rendering; the Font button's dialog; the
// grid editor's two-row editing grid, its template list, its totals and its preview; the
// designer's commands: objects added through their editors, moved and deleted, and the report
// made new, saved, saved under a name and opened.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "data/class_fixture.h"
#include "data/grade_computation.h"
#include "data/program_paths.h"
#include "data/ports.h"
#include "data/program_paths.h"
#include "data/setup_file.h"
#include "framework/core/clock.h"
#include "framework/core/datetime.h"
#include "framework/core/files.h"
#include "framework/graphics/colors.h"
#include "framework/widgets/extctrls.h"
#include "framework/widgets/keys.h"
#include "framework/widgets/stdctrls.h"
#include "grid/datagrid/combo_grid.h"
#include "grid/datagrid/data_grid.h"
#include "grid/datetime/date_time_component.h"
#include "grid/datetime/date_time_panel.h"
#include "reports/object_editors.h"
#include "reports/object_inspector.h"
#include "reports/report_document.h"
#include "reports/reports_form.h"
#include "support/temp_folder.h"
#include "reports/reports_ports.h"
#include "reports/report_renderer.h"
#include "support/scripted_dialogs.h"
#include "support/ui/form_driver.h"

namespace object_inspector_grid_test {

namespace {

using namespace reports;

// The reports window shown offscreen over a class of three students, with a Text, a
// GradeBook table and a Lesson Plan object; today is Tuesday 1 September 2026.
struct InspectorWindow : ::testing::Test {
    datatest::ClassFixture fx;
    fw::TFakeClock clock{fw::EncodeDate(2026, 9, 1) + 0.5};
    testsupport::ScriptedDialogs dialogs;
    std::unique_ptr<TReportsForm> form;
    std::unique_ptr<testsupport::FormDriver> driver;
    std::vector<TReportText> drawn;
    int renders = 0;

    void SetUp() override {
        fw::SetClock(&clock);
        fx.cls->TermNames = {"Fall", "Spring"};
        fx.cls->TermStartDates = {"09-01-2026", "01-11-2027"};
        fx.cls->TI = 2;
        for (const char* name : {"Ann", "Bo", "Cy"}) fx.Student(name, {});
        // A registered class for the new report to start on; the class built above replaces it.
        const std::string room = fx.home.File("GBOOKS/ROOM5.CSF");
        testsupport::WriteFile(room, "[ClassH]\r\nCLASSNAME=Room 5\r\n");
        data::AddIndexEntry(data::GbooksIndex, room, "Room 5", "");
        data::GlobalSetup.LCLL = room;
        form = std::make_unique<TReportsForm>(nullptr);
        form->PrepareNewReport();
        form->SetClass(std::move(fx.cls));
        form->FillPageList();
        ReportType& report = form->State.Report;
        AddTextObject(report, "Dear <STUDF:Name>");
        SetGridObject(report, -1, glmStudents, true, false, true, false, {"", "", "", ""}, {"", "", "", ""});
        AddLessonPlanObject(report);
        form->FillObjectList();
        form->Renderer.Trace = &drawn;
        const auto before = form->Renderer.OnBeforeRender;
        form->Renderer.OnBeforeRender = [this, before] {
            ++renders;
            drawn.clear();
            if (before) before();
        };
        driver = std::make_unique<testsupport::FormDriver>(*form);
        driver->Show();
        driver->ProcessMessages();
    }
    void TearDown() override {
        driver.reset();
        form.reset();
        ReportName = SavedReportName = kReportNoName;
        fw::SetClock(nullptr);
    }
    TObjectInspector& Grid() { return *form->ObjGrid; }
    ReportObject& Object(int i) { return form->State.Report.Objects[static_cast<size_t>(i)]; }
    void Select(int i) {
        form->SelectObject(i);
        driver->ProcessMessages();
    }
    // The teacher puts the inspector's current cell on the value of a row.
    void GoToRow(const std::string& name) {
        const int row = Grid().RowOf(name);
        ASSERT_GT(row, 0) << name;
        driver->Focus(Grid());
        Grid().SetCurrentDataCol(2);
        Grid().SetCurrentDataRow(row);
        driver->ProcessMessages();
    }
    // Opens the row's list and picks the line with that text by keys, as the teacher would.
    void Choose(const std::string& row, const std::string& line) {
        GoToRow(row);
        const std::vector<std::string> lines =
            InspectorChoices(form->State.Report, form->SelectedIndex(), form->Class(), row);
        const auto at = std::find(lines.begin(), lines.end(), line);
        ASSERT_NE(at, lines.end()) << line;
        Grid().DropDownCombo();
        driver->ProcessMessages();
        ASSERT_TRUE(Grid().ComboDroppedDown()) << row;
        for (size_t k = 0; k < lines.size(); ++k) driver->PressKey(fw::VK_UP);
        for (auto k = lines.begin(); k != at; ++k) driver->PressKey(fw::VK_DOWN);
        driver->PressKey(fw::VK_RETURN);
        driver->ProcessMessages();
    }
    std::string Shown(const std::string& row) {
        return fw::VarToStr(Grid().GetCellValue(2, Grid().RowOf(row)).Value());
    }
    bool Drew(const std::string& text) const {
        return std::any_of(drawn.begin(), drawn.end(), [&](const TReportText& t) { return t.Text == text; });
    }
};

TEST_F(InspectorWindow, ChoicesFromTheRowsListsGoIntoTheObjectAndDrawThePage) {
    Select(1);
    ASSERT_EQ(Grid().Heading(), "Grid");
    EXPECT_EQ(Grid().GetCol(1)->Heading(), "Grid");
    EXPECT_EQ(Grid().Rows(), 9) << "a GradeBook table has the ID row";
    struct Case {
        std::string row, line;
        std::function<bool(const ReportObject&)> stored;
    } cases[] = {
        {"Lines", "vert", [](const ReportObject& o) { return o.Lines == 3; }},
        {"Box", "True", [](const ReportObject& o) { return o.Box; }},
        {"Attnd Days:", "Week", [](const ReportObject& o) { return o.AttendanceDays == 2; }},
        {"ID", "Number", [](const ReportObject& o) { return o.IDMode == 1; }},
        {"Center", "True", [](const ReportObject& o) { return o.Centred; }},
    };
    for (const Case& c : cases) {
        const int before = renders;
        Choose(c.row, c.line);
        EXPECT_TRUE(c.stored(Object(1))) << c.row;
        EXPECT_EQ(renders, before + 1) << c.row << " draws the page once";
        EXPECT_EQ(Shown(c.row), c.line);
        EXPECT_EQ(Grid().Heading(), "Grid");
    }
    // The report's options: the term list offers the class's terms.
    Select(-1);
    ASSERT_EQ(Grid().Heading(), "Report Options");
    Choose("Term", "Spring");
    EXPECT_EQ(form->State.Report.Term, 2);
    Choose("Data/Page", "None");
    EXPECT_EQ(form->State.Report.LoopMode, lmNone);
    EXPECT_FALSE(form->ViewStudent->Visible());
    EXPECT_TRUE(testsupport::SaveSnapshot(*form, testsupport::SnapshotFolder() + "reports_inspector_options.png"));
}

TEST_F(InspectorWindow, ADayChosenFromTheDateDropDownIsStored) {
    Select(2);
    ASSERT_EQ(Grid().RowOf("Starting Day"), 2);
    GoToRow("Starting Day");
    driver->PressKey(fw::VK_F4);
    ASSERT_TRUE(Grid().DateTimeDropDownOpen());
    grid::TgdDateTime& panel = *static_cast<grid::TgdDateTimeDef*>(Grid().DateTimeCopy())->Panel();
    EXPECT_EQ(panel.Calendar().ChosenDate, fw::EncodeDate(2026, 9, 1)) << "an empty day starts on today";
    int32_t row = 0, col = 0;
    ASSERT_TRUE(panel.Calendar().FindCell(fw::EncodeDate(2026, 9, 17), row, col));
    const fw::TRect cell = panel.DayGrid()->CellBounds(col, row);
    const int before = renders;
    driver->ClickAt(*panel.DayGrid(), (cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2);
    driver->ProcessMessages();
    EXPECT_FALSE(Grid().DateTimeDropDownOpen());
    EXPECT_EQ(Object(2).StartDay, "09-17-2026");
    EXPECT_GT(renders, before);
    EXPECT_EQ(Shown("Starting Day"), "9/17/2026");
    // Opened again, the calendar starts on the stored day.
    driver->PressKey(fw::VK_F4);
    ASSERT_TRUE(Grid().DateTimeDropDownOpen());
    EXPECT_EQ(panel.Calendar().ChosenDate, fw::EncodeDate(2026, 9, 17));
    driver->PressKey(fw::VK_ESCAPE);
    EXPECT_EQ(Object(2).StartDay, "09-17-2026");
}

TEST_F(InspectorWindow, TypedTextIsDrawnOnceTheCellMovesAndSurvivesARendering) {
    Object(0).Box = true;
    Select(0);
    ASSERT_EQ(Grid().Heading(), "Text");
    GoToRow("Box Caption");
    const int row = Grid().CurrentDataRow();
    const int before = renders;
    driver->TypeKeys("Ma");
    EXPECT_EQ(Object(0).BoxCaption, "Ma") << "stored at once";
    EXPECT_EQ(renders, before) << "but not drawn";
    EXPECT_TRUE(form->PendingRender);

    // The page is drawn again meanwhile (a repaint): the edit goes on where it was.
    form->RenderReport();
    driver->ProcessMessages();
    EXPECT_TRUE(Grid().CellIsEdited());
    EXPECT_EQ(Grid().CurrentDataRow(), row);
    driver->TypeKeys("rks");
    EXPECT_EQ(Object(0).BoxCaption, "Marks");
    EXPECT_EQ(fw::VarToStr(Grid().EditValue().Value()), "Marks");

    // Moving on draws the page once.
    const int typed = renders;
    driver->PressKey(fw::VK_DOWN);
    driver->ProcessMessages();
    EXPECT_EQ(renders, typed + 1);
    EXPECT_FALSE(form->PendingRender);
    EXPECT_TRUE(Drew("Marks"));

    // Another object chosen while the teacher types: the text stays with its own object and
    // the rows follow the selection.
    GoToRow("Box Caption");
    driver->TypeKeys("Term marks");
    Select(1);
    EXPECT_EQ(Grid().Heading(), "Grid");
    EXPECT_FALSE(Grid().CellIsEdited());
    EXPECT_EQ(Object(0).BoxCaption, "Term marks");
    EXPECT_EQ(Object(1).BoxCaption, "");
    EXPECT_EQ(Shown("Box Caption"), "");
}

TEST_F(InspectorWindow, ANameTypedForTheReportShowsInTheCaptionAndTheObjectList) {
    Select(-1);
    ASSERT_EQ(Grid().Heading(), "Report Options");
    ASSERT_EQ(form->ObjList->Items()[0], kReportNoName);
    GoToRow("Name");
    driver->TypeKeys("Term Marks");
    driver->PressKey(fw::VK_DOWN);
    driver->ProcessMessages();
    EXPECT_EQ(form->Caption(), "Report - Term Marks");
    EXPECT_EQ(form->ObjList->Items()[0], "Term Marks");
    EXPECT_EQ(form->ObjList->ItemIndex(), 0);
    EXPECT_EQ(form->ObjList->Items().Count(), 4);
    // Chosen again, the object's line stays with its object.
    Select(1);
    EXPECT_EQ(form->ObjList->ItemIndex(), 2);
    EXPECT_EQ(form->ObjList->Items()[0], "Term Marks");
}

TEST_F(InspectorWindow, TheInspectorKeepsItsPlaceWhenItIsRebuilt) {
    // The window at its smallest height, so the rows do not all fit.
    form->SetClientHeight(form->FontScale().Y(473));
    driver->ProcessMessages();
    Select(1);
    GoToRow("ID");
    Grid().SetTopRow(3);
    driver->ProcessMessages();
    const int top = Grid().TopRow();
    ASSERT_GT(top, 1) << "the rows must not all fit for this test";
    Choose("ID", "Number");
    EXPECT_EQ(Object(1).IDMode, 1);
    EXPECT_EQ(Grid().TopRow(), top);
    EXPECT_EQ(Grid().CurrentDataRow(), Grid().RowOf("ID"));
    EXPECT_EQ(fw::VarToStr(Grid().CurrentEditControl().GetValue().Value()), "Number") << "the editor shows the choice";
    EXPECT_TRUE(testsupport::SaveSnapshot(*form, testsupport::SnapshotFolder() + "reports_inspector_scrolled.png"));
}

TEST_F(InspectorWindow, TheFontButtonSetsFaceStyleSizeAndColour) {
    Select(0);
    const int row = Grid().RowOf("Font");
    ASSERT_GT(row, 0);
    GoToRow("Box");
    Grid().SetTopRow(std::min(row, Grid().MaxTopRow()));
    driver->ProcessMessages();
    const fw::TRect button = Grid().CellButtonRect(Grid().DataToDisplayCol(2), Grid().DataToDisplayRow(row));
    ASSERT_FALSE(button.Right <= button.Left) << "the Font row shows a button";
    fw::TFontDialogRequest font;
    font.Name = "Times New Roman";
    font.Size = 14;
    font.Color = fw::clRed;
    font.Italic = true;
    dialogs.AnswerFont(font);
    const int before = renders;
    driver->ClickAt(Grid(), (button.Left + button.Right) / 2, (button.Top + button.Bottom) / 2);
    driver->ProcessMessages();
    ASSERT_EQ(dialogs.Count(), 1u);
    const fw::TFont& f = Object(0).Font;
    EXPECT_EQ(f.Name(), "Times New Roman");
    EXPECT_EQ(f.Size(), 14);
    EXPECT_EQ(f.Color(), fw::clRed);
    EXPECT_TRUE(f.Style().Contains(fw::TFontStyle::fsItalic));
    EXPECT_EQ(renders, before + 1);
}

// The grid editor on the same class, shown offscreen with a new grid's defaults.
struct GridEditorWindow : InspectorWindow {
    std::unique_ptr<TEditReportGridObject> editor;
    std::unique_ptr<testsupport::FormDriver> editorDriver;
    void SetUp() override {
        InspectorWindow::SetUp();
        editor = std::make_unique<TEditReportGridObject>(nullptr);
        editor->ClassObject = form->Class();
        editor->BeginNew(false);
        editorDriver = std::make_unique<testsupport::FormDriver>(*editor);
        editorDriver->Show();
        editorDriver->ProcessMessages();
    }
    void TearDown() override {
        editorDriver.reset();
        editor.reset();
        InspectorWindow::TearDown();
    }
    grid::TgdGrid& EditGrid() { return *editor->Grid; }
    std::string Cell(grid::TgdGrid& g, int col, int row) { return fw::VarToStr(g.GetCellValue(col, row).Value()); }
};

TEST_F(GridEditorWindow, HeadingsAndTemplatesAreEditedInTheTwoRowGrid) {
    grid::TgdGrid& g = EditGrid();
    EXPECT_FALSE(g.HeadingOn());
    EXPECT_EQ(g.Rows(), 2);
    EXPECT_EQ(g.Cols(), 5) << "four columns after the captions";
    EXPECT_EQ(Cell(g, 1, 1), "Heading:");
    EXPECT_EQ(Cell(g, 1, 2), "Field Type:");
    EXPECT_TRUE(g.IsCellReadOnly(1, 1));

    // A heading typed into row 1.
    editorDriver->Focus(g);
    g.SetCurrentDataCol(3);
    g.SetCurrentDataRow(1);
    editorDriver->TypeKeys("Score");
    EXPECT_EQ(editor->Headings[1], "Score");

    // The template of the same column from its list: every section, two columns of text.
    const int width = g.GetCol(3)->Width();
    editorDriver->PressKey(fw::VK_DOWN);
    ASSERT_EQ(g.CurrentDataRow(), 2);
    g.DropDownCombo();
    editorDriver->ProcessMessages();
    ASSERT_TRUE(g.ComboDroppedDown());
    grid::TgdComboGrid& list = *g.ActiveCombo()->ListGrid();
    EXPECT_EQ(list.Rows(), editor->TemplateChoiceCount());
    EXPECT_EQ(list.Cols(), 2);
    EXPECT_EQ(list.DropDownRows(), 10);
    const auto choices = TemplateChoices(form->Class());
    const auto raw = std::find_if(choices.begin(), choices.end(), [](const TTemplateChoice& c) {
        return c.Section == "Student Test" && c.Item == "Raw Score";
    });
    ASSERT_NE(raw, choices.end());
    const int line = static_cast<int>(raw - choices.begin()) + 1;
    EXPECT_EQ(fw::VarToStr(list.GetCellValue(1, line).Value()), "Student Test");
    EXPECT_EQ(fw::VarToStr(list.GetCellValue(2, line).Value()), "Raw Score");
    for (int k = 1; k < line; ++k) editorDriver->PressKey(fw::VK_DOWN);
    editorDriver->PressKey(fw::VK_RETURN);
    editorDriver->ProcessMessages();
    EXPECT_FALSE(g.ComboDroppedDown());
    EXPECT_EQ(editor->Templates[1], "<STUDTF:Raw Score>");
    EXPECT_EQ(Cell(g, 3, 2), "<STUDTF:Raw Score>");
    EXPECT_GT(g.GetCol(3)->Width(), width) << "the column fits its template";

    // Two columns drop the last two; the grid follows.
    editorDriver->ChooseItem("NumberOfCols", 1);
    EXPECT_EQ(g.Cols(), 3);
    EXPECT_EQ(editor->Headings, (std::vector<std::string>{"", "Score"}));
    EXPECT_EQ(editor->Templates, (std::vector<std::string>{"", "<STUDTF:Raw Score>"}));

    // The preview: the headings, then one row per student.
    editor->Templates[0] = "<STUDF:Name>";
    editorDriver->Click("Button1");
    grid::TgdGrid& p = *editor->GridPreview;
    EXPECT_EQ(p.Cols(), 2);
    ASSERT_EQ(p.Rows(), 4);
    EXPECT_EQ(Cell(p, 2, 1), "Score");
    EXPECT_EQ(Cell(p, 1, 2), "Ann");
    EXPECT_EQ(Cell(p, 1, 4), "Cy");
    EXPECT_TRUE(testsupport::SaveSnapshot(*editor, testsupport::SnapshotFolder() + "reports_grid_editor.png"));
}

TEST_F(GridEditorWindow, TheRowSourceShowsTheTotalsForTests) {
    EXPECT_FALSE(editor->TestLoopOptions->Visible());
    editorDriver->ChooseItem("RowData", 1);
    EXPECT_EQ(editor->RowSource, glmTests);
    EXPECT_TRUE(editor->TestLoopOptions->Visible());
    // A new grid totals its categories only; each box is the teacher's to change.
    struct Box {
        const char* name;
        const char* caption;
        bool (TEditReportGridObject::*on)() const;
        bool first;
    } boxes[] = {{"CatTotals", "Display Category Totals", &TEditReportGridObject::CategoryTotalsOn, true},
                 {"TermTotals", "Display Term Totals", &TEditReportGridObject::TermTotalsOn, false},
                 {"FinalTermTotals", "Display Final Average Totals", &TEditReportGridObject::FinalTotalsOn, false}};
    for (const Box& b : boxes) {
        auto& box = editorDriver->Find<fw::TCheckBox>(b.name);
        EXPECT_EQ(box.Caption(), b.caption);
        EXPECT_TRUE(box.Visible()) << b.name;
        EXPECT_EQ((editor.get()->*b.on)(), b.first) << b.name;
        editorDriver->Click(b.name);
        EXPECT_EQ((editor.get()->*b.on)(), !b.first) << b.name;
    }
    editorDriver->ChooseItem("RowData", 2);
    EXPECT_EQ(editor->RowSource, glmNone);
    EXPECT_FALSE(editor->TestLoopOptions->Visible());
    // Over no data the preview shows the headings and one row, as the page does.
    editorDriver->Click("Button1");
    EXPECT_EQ(editor->GridPreview->Rows(), 2);
}

// ---- the designer's commands: objects added through their editors, moved, deleted; the
// report made new, saved, saved under a name and opened again ----

TEST_F(InspectorWindow, AGridOverTheTestsDrawsTheTotalsTickedInItsEditor) {
    data::gradebooktype& c = *form->Class();
    data::AddAssignment(c, "Quiz 1", 10, 0, "");
    data::SetAssignmentField(c, 1, "Term", "09-01-2026");
    data::AddAssignment(c, "Quiz 2", 10, 0, "");
    data::SetAssignmentField(c, 2, "Term", "01-11-2027");
    data::ComputeClassGrades(c);
    testsupport::ModalScript modal;
    modal.Then([](testsupport::FormDriver& d) {
        auto& editor = dynamic_cast<TEditReportGridObject&>(d.Form());
        d.ChooseItem("RowData", 1);
        d.Click("CatTotals");  // off
        d.Click("TermTotals");
        d.Click("FinalTermTotals");
        d.ChooseItem("NumberOfCols", 0);
        editor.Headings = {"Assignment"};
        editor.Templates = {"<EXAMF:Name>"};
        d.Click("OkButton");
    });
    driver->ChooseItem("ObjectsCB", form->ObjectsCB->Items().IndexOf("Grid"));
    driver->Click("AddObject");
    EXPECT_EQ(modal.FormsShown(), std::vector<std::string>{"TEditReportGridObject"});
    ASSERT_EQ(ReportObjectCount(form->State.Report), 4);
    const ReportObject& grid = Object(3);
    EXPECT_EQ(grid.RowSource, glmTests);
    EXPECT_FALSE(grid.CategoryTotals);
    EXPECT_TRUE(grid.TermTotals);
    EXPECT_TRUE(grid.FinalTotals);
    EXPECT_EQ(form->ObjList->ItemIndex(), 4) << "the new object is selected";
    form->RenderReport();
    for (const char* text : {"Assignment", "Quiz 1", "Quiz 2", "Term 09-01-2026", "Term 01-11-2027", "Final Avg"})
        EXPECT_TRUE(Drew(text)) << text;
    EXPECT_FALSE(Drew("Subtotal"));
}

// The Text object editor opens on its memo; a pick-list click puts its tag at the caret in
// place of the selection and gives the memo the caret back, so the teacher types on.
TEST_F(InspectorWindow, TheTextEditorOpensOnItsMemoAndPickListsInsertAtTheCaret) {
    data::GlobalSetup.EM = "me@school.example";
    testsupport::ModalScript modal;
    modal.Then([&](testsupport::FormDriver& d) {
        auto& editor = dynamic_cast<TEditReportTextObject&>(d.Form());
        EXPECT_EQ(d.Form().ActiveControl(), editor.EditText);
        d.TypeKeys("Dear ");
        d.ChooseItem("FieldsLB", 0);
        EXPECT_EQ(d.Form().ActiveControl(), editor.EditText);
        d.TypeKeys("!");
        EXPECT_EQ(editor.EditText->Text(), "Dear <STUDF:Name>!");
        editor.EditText->SetSelStart(0);
        editor.EditText->SetSelLength(4);
        d.ChooseItem("TodaysDateLB", 7);  // the teacher's e-mail address
        EXPECT_FALSE(editor.AttndTermCB->Visible());
        d.Click("OkButton");
    });
    driver->ChooseItem("ObjectsCB", form->ObjectsCB->Items().IndexOf("Text"));
    driver->Click("AddObject");
    ASSERT_EQ(ReportObjectCount(form->State.Report), 4);
    EXPECT_EQ(Object(3).Content, "<MISC:REG_EMAILADDR> <STUDF:Name>!");
    // Cancel adds nothing.
    modal.Then([](testsupport::FormDriver& d) { d.Click("CancelButton"); });
    driver->Click("AddObject");
    EXPECT_EQ(ReportObjectCount(form->State.Report), 4);
}

TEST_F(InspectorWindow, AnAttendanceObjectShowsTheCodesTickedInItsEditor) {
    const std::vector<std::string> codes = form->Class()->AttendanceCodeNames;
    ASSERT_GE(codes.size(), 3u);
    testsupport::ModalScript modal;
    modal.Then([&](testsupport::FormDriver& d) {
        EXPECT_EQ(d.Form().Caption(), "Attendance Object");
        auto& list = d.Find<fw::TCheckListBox>("AttndLB");
        ASSERT_EQ(list.Items().Count(), static_cast<int>(codes.size()));
        for (int i = 0; i < list.Items().Count(); ++i) {
            EXPECT_EQ(list.Items()[i], codes[static_cast<size_t>(i)]);
            EXPECT_FALSE(list.Checked(i));
        }
        list.SetChecked(1, true);
        d.Click("OkButton");
    });
    driver->ChooseItem("ObjectsCB", form->ObjectsCB->Items().IndexOf("Attendance"));
    driver->Click("AddObject");
    ASSERT_EQ(ReportObjectCount(form->State.Report), 4);
    EXPECT_EQ(Object(3).Kind, rkAttendance);
    EXPECT_EQ(Object(3).AttendanceCodes, std::vector<std::string>{codes[1]});
    EXPECT_TRUE(Object(3).Selected);

    // A click on the selected object opens its editor again with its codes ticked: one more
    // ticked and OK keeps both; Cancel changes nothing.
    form->RenderReport();
    driver->ProcessMessages();
    auto clickObject = [&] {
        const ReportObject& o = Object(3);
        driver->ClickAt(*form->PaintBox1, o.Left + o.Width / 2, o.Top + o.Height / 2);
        driver->ProcessMessages();
    };
    modal.Then([&](testsupport::FormDriver& d) {
        auto& list = d.Find<fw::TCheckListBox>("AttndLB");
        EXPECT_FALSE(list.Checked(0));
        EXPECT_TRUE(list.Checked(1));
        list.SetChecked(2, true);
        d.Click("OkButton");
    });
    clickObject();
    EXPECT_EQ(Object(3).AttendanceCodes, (std::vector<std::string>{codes[1], codes[2]}));
    modal.Then([&](testsupport::FormDriver& d) {
        d.Find<fw::TCheckListBox>("AttndLB").SetChecked(1, false);
        d.Click("CancelButton");
    });
    clickObject();
    EXPECT_EQ(Object(3).AttendanceCodes, (std::vector<std::string>{codes[1], codes[2]}));
    EXPECT_EQ(modal.FormsShown().size(), 3u);
}

// A planner that counts the files it reads and holds no lessons.
class CountingPlanner : public IReportPlanner {
public:
    explicit CountingPlanner(int* loads) : loads_(loads) {}
    bool LoadPlanner(const std::string&) override {
        ++*loads_;
        return true;
    }
    int LessonCount() const override { return 0; }
    TReportLesson Lesson(int) const override { return {}; }
    std::string LessonTimeText(int) const override { return ""; }

private:
    int* loads_;
};

// The lesson plan is read once while the window stays open; once the window was closed, the
// next showing reads the planner file again (the teacher may have changed it meanwhile).
TEST_F(InspectorWindow, ClosingTheWindowReadsTheLessonPlanAgainNextTime) {
    int loads = 0;
    ReportsPorts().CreatePlanner = [&loads] { return std::make_unique<CountingPlanner>(&loads); };
    const std::string plan = fx.home.File("PLAN1.LSN");
    testsupport::WriteFile(plan, "[LESSON]\r\nNumL=0\r\n");
    Object(2).PlannerFile = std::string("Science") + kPlanMarker + plan;
    form->RenderReport();
    form->RenderReport();
    EXPECT_EQ(loads, 1);
    if (IsReportModified(form->State.Report)) dialogs.Answer(fw::mrNo);
    form->Close();
    driver->ProcessMessages();
    ASSERT_FALSE(form->Visible());
    driver->Show();
    driver->ProcessMessages();
    form->RenderReport();
    EXPECT_EQ(loads, 2);
    ReportsPorts().CreatePlanner = nullptr;
}

TEST_F(InspectorWindow, MoveUpMoveDownAndDeleteWorkOnTheSelectedObject) {
    auto order = [&] {
        std::vector<std::string> kinds;
        for (int i = 1; i < form->ObjList->Items().Count(); ++i) kinds.push_back(form->ObjList->Items()[i]);
        return kinds;
    };
    auto kinds = [&] {
        std::vector<int> out;
        for (const ReportObject& o : form->State.Report.Objects) out.push_back(o.Kind);
        return out;
    };
    const int text = Object(0).Kind, grid = Object(1).Kind, plan = Object(2).Kind;
    Select(0);
    driver->Click("MoveDown");
    EXPECT_EQ(kinds(), (std::vector<int>{grid, text, plan}));
    EXPECT_EQ(form->SelectedIndex(), 1) << "the moved object stays selected";
    EXPECT_EQ(order()[1], "Text");
    driver->Click("MoveDown");
    driver->Click("MoveDown");  // already last
    EXPECT_EQ(kinds(), (std::vector<int>{grid, plan, text}));
    EXPECT_EQ(form->SelectedIndex(), 2);
    driver->Click("MoveUp");
    EXPECT_EQ(kinds(), (std::vector<int>{grid, text, plan}));
    // The page draws the objects in their new order: the table before the letter.
    EXPECT_TRUE(Drew("Dear Ann"));
    driver->Click("DeleteSelObject");
    EXPECT_EQ(kinds(), (std::vector<int>{grid, plan}));
    EXPECT_EQ(order(), (std::vector<std::string>{"Grid", ReportObjectKindName(form->State.Report, 2)}));
    EXPECT_FALSE(Drew("Dear Ann")) << "the deleted letter leaves the page";
    // With nothing selected the buttons do nothing.
    Select(-1);
    driver->Click("MoveUp");
    driver->Click("DeleteSelObject");
    EXPECT_EQ(kinds(), (std::vector<int>{grid, plan}));
}

TEST_F(InspectorWindow, NewSaveSaveAsAndOpen) {
    // Save: an unnamed report gets a unique file in the reports folder and an index entry.
    const int entries = data::IndexEntryCount(data::ReportsIndex);
    ReportName = "Letters";
    form->Save1Click(nullptr);
    ASSERT_EQ(data::IndexEntryCount(data::ReportsIndex), entries + 1);
    const std::string saved = data::CurrentReportFile;
    EXPECT_NE(saved, kReportNoName);
    EXPECT_TRUE(fw::FileExists(saved));
    EXPECT_EQ(form->ReportEntry, entries + 1);
    EXPECT_FALSE(IsReportModified(form->State.Report));

    // Save As: the reserved name is refused, an existing file kept on No, then a new name.
    const std::string other = fw::ExtractFilePath(saved) + "COPY.RPT";
    dialogs.AnswerFile(fw::ExtractFilePath(saved) + "reportnoname");
    dialogs.AnswerOk();
    dialogs.AnswerFile(saved);
    dialogs.Answer(fw::mrNo);
    dialogs.AnswerFile(other + "  ");
    const size_t shown = dialogs.Count();
    EXPECT_TRUE(form->SaveReportAs());
    ASSERT_EQ(dialogs.Count(), shown + 5);
    EXPECT_EQ(dialogs.At(shown + 1).Text,
              "Please name your report other than REPORTNONAME.  This name is reserved for temporary storage.");
    EXPECT_EQ(dialogs.At(shown + 3).Text, "Are you sure you want to overwrite an existing file " + saved + "?");
    EXPECT_EQ(data::CurrentReportFile, other);
    EXPECT_TRUE(fw::FileExists(other));
    dialogs.Cancel();
    EXPECT_FALSE(form->SaveReportAs()) << "cancelled";

    // New: the changed report's save question (No), then an empty report.
    DeleteReportObject(form->State.Report, 1);
    ASSERT_TRUE(IsReportModified(form->State.Report));
    dialogs.Answer(fw::mrNo);
    form->FileNewClick(nullptr);
    EXPECT_EQ(dialogs.Last().Text, "Do you want to save the changes you made to Letters?");
    EXPECT_EQ(ReportObjectCount(form->State.Report), 0);
    EXPECT_EQ(data::CurrentReportFile, kReportNoName);

    // Open: the chooser lists the registered reports; the one saved comes back whole.
    TSelectReport chooser(nullptr);
    data::SetSelectReportDialog(&chooser);
    testsupport::ModalScript modal;
    modal.Then([&](testsupport::FormDriver& d) {
        auto& list = d.Find<fw::TListBox>("TestLB");
        ASSERT_EQ(list.Items().Count(), entries + 1);
        EXPECT_EQ(list.Items()[entries], "Letters");
        list.SetItemIndex(entries);
        d.Click("OkButton");
    });
    EXPECT_TRUE(form->ChooseAndOpenReport());
    data::SetSelectReportDialog(nullptr);
    EXPECT_EQ(ReportName, "Letters");
    EXPECT_EQ(form->ReportEntry, entries + 1);
    ASSERT_EQ(ReportObjectCount(form->State.Report), 3);
    EXPECT_EQ(Object(0).Content, "Dear <STUDF:Name>");
    // On the page (the new report let go of the class, which no index lists, so the letter
    // has no student to greet).
    EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(), [](const TReportText& t) { return t.Text.rfind("Dear ", 0) == 0; }));
}

// In "Printer Settings" view the page is wider than the preview; scrolled right and down, the
// preview goes back to the page's top left corner when a report is chosen from the chooser,
// and stays where it was when the chooser is cancelled or gives the new file.
TEST_F(InspectorWindow, ChoosingAReportShowsItsTopLeftCorner) {
    ReportName = "Letters";
    form->Save1Click(nullptr);
    const int entry = data::IndexEntryCount(data::ReportsIndex);
    ASSERT_GE(entry, 1);
    // A window of the least height the form allows, so that the page scrolls both ways.
    form->SetClientHeight(1);
    form->ViewPage->SetItemIndex(1);
    form->ViewPageClick(form->ViewPage);
    driver->ProcessMessages();
    ASSERT_EQ(data::GlobalSetup.REPV, 1);
    fw::TScrollBox& box = *form->ScrollBox1;
    ASSERT_GT(form->PaintBox1->Width(), box.PaneWidth() + 40) << "the page is wider than the preview";
    ASSERT_GT(form->PaintBox1->Height(), box.Height() + 60) << "the page is taller than the preview";
    TSelectReport chooser(nullptr);
    data::SetSelectReportDialog(&chooser);
    struct Case {
        const char* button;  // how the chooser is left
        int across, down;    // the preview's place afterwards
    } cases[] = {
        {"CancelButton", 40, 60},
        {"NewFile", 40, 60},
        {"OkButton", 0, 0},
    };
    for (const Case& k : cases) {
        box.HorzScrollBar().SetPosition(40);
        box.VertScrollBar().SetPosition(60);
        driver->ProcessMessages();
        ASSERT_EQ(box.HorzScrollBar().Position(), 40);
        ASSERT_EQ(box.VertScrollBar().Position(), 60);
        testsupport::ModalScript modal;
        modal.Then([&](testsupport::FormDriver& d) {
            d.Find<fw::TListBox>("TestLB").SetItemIndex(entry - 1);
            d.Click(k.button);
        });
        form->ChooseAndOpenReport();
        driver->ProcessMessages();
        EXPECT_EQ(box.HorzScrollBar().Position(), k.across) << k.button;
        EXPECT_EQ(box.VertScrollBar().Position(), k.down) << k.button;
    }
    data::SetSelectReportDialog(nullptr);
    EXPECT_EQ(form->ReportEntry, entry);
    data::GlobalSetup.REPV = 0;
}

// A new report starts on the class last used for reports. With no class registered at all the
// teacher is told so and the designer stays closed; a class file named by the setting is
// still read when no index lists it.
TEST(ReportDesignerStart, ANewReportNeedsAClass) {
    struct Case {
        const char* name;
        bool lastClassExists;  // the setting names a class file on disk (registered nowhere)
        const char* message;   // "" when nothing is said
        bool closed;
        const char* className;
    } cases[] = {
        {"no class at all", false, "There are currently no classes.  Please select GradeBook to create one first.", true, ""},
        {"an unregistered last class", true, "", false, "Room 7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        datatest::ClassFixture fx;
        testsupport::ScriptedDialogs dialogs;
        if (c.lastClassExists) {
            data::GlobalSetup.LCLL = fx.home.File("ROOM7.CSF");
            testsupport::WriteFile(data::GlobalSetup.LCLL, "[ClassH]\r\nCLASSNAME=Room 7\r\n");
        }
        if (*c.message) dialogs.AnswerOk();
        TReportsForm form(nullptr);
        form.PrepareNewReport();
        EXPECT_EQ(form.CloseOnShow, c.closed);
        if (*c.message) EXPECT_EQ(dialogs.Last().Text, c.message);
        else EXPECT_EQ(dialogs.Count(), 0u);
        if (!c.closed) EXPECT_EQ(form.Class()->CLASSNAME, c.className);
        ReportName = SavedReportName = kReportNoName;
    }
}

}  // namespace
}  // namespace object_inspector_grid_test
