// The report object editors and the shared file chooser.
#include "reports/object_editors.h"

#include <algorithm>

#include "data/class_object.h"
#include "data/common_helpers.h"
#include "data/date_routines.h"
#include "data/setup_file.h"
#include "framework/widgets/extctrls.h"
#include "framework/widgets/keys.h"
#include "framework/widgets/stdctrls.h"
#include "grid/datagrid/combo_grid.h"
#include "grid/datagrid/data_grid.h"
#include "reports/form_parts.h"
#include "reports/grid_cells.h"
#include "reports/merge_fields.h"
#include "reports/report_document.h"
#include "reports/reports_state.h"

namespace reports {

TSelectReport* SelectReport = nullptr;

namespace {
constexpr int kSelectFileHelpContext = 21;
}

const char* const kMiscTagNames[kMiscTagCount] = {
    "REG_NAME",  "REG_EMAILADDR", "REG_ADDR1",   "REG_ADDR2", "REG_ADDR3",   "REG_ADDR4",
    "REG_SCHOOLNAME", "REG_SCHOOLLOC", "CLASS_NAME", "CLASS_ID", "CLASS_DESCR", "TeamName",
    "NumTeams",  "NumStudents",   "MaxNumStudentsTeam", "MainURL", "Class Login Number"};

namespace {

std::vector<std::string> ClassStatistics() { return {std::begin(kClassStatisticNames), std::end(kClassStatisticNames)}; }
std::vector<std::string> StudentStatistics() {
    return {std::begin(kStudentStatisticNames), std::end(kStudentStatisticNames)};
}

fw::TButton* DialogButton(fw::TForm* form, const std::string& name, const std::string& caption, int l, int t,
                          fw::TModalResult result) {
    auto* b = Make<fw::TButton>(form, form, name, l, t, 80, 25);
    b->SetCaption(caption);
    b->SetModalResult(result);
    return b;
}

void Fill(fw::TStrings& items, const std::vector<std::string>& lines) {
    items.Clear();
    for (const std::string& l : lines) items.Add(l);
}

}  // namespace

std::string WithTotalMark(const std::string& tag) { return tag.empty() ? tag : "<TF:" + tag.substr(1); }

std::vector<std::string> PickListLines(TPickList list, const data::gradebooktype* c) {
    std::vector<std::string> lines;
    auto add = [&](const std::vector<std::string>& more) { lines.insert(lines.end(), more.begin(), more.end()); };
    switch (list) {
        case TPickList::Fields:
            if (c) add(c->StudentFieldNames);
            add({"Student Password", "Parent Password"});
            break;
        case TPickList::TestFields:
            lines.push_back("Name");
            if (c) add(c->HeaderFieldNames);
            add(ClassStatistics());
            break;
        case TPickList::StudTest: add(StudentStatistics()); break;
        case TPickList::TotalTests:
            lines.push_back("Name");
            if (c) add(c->HeaderFieldNames);
            add(ClassStatistics());
            add(StudentStatistics());
            break;
        case TPickList::Attnd:
            if (c) add(c->AttendanceCodeNames);
            break;
        case TPickList::TodaysDate: {
            const int32_t today = data::TodayDayNumber();
            for (const char* picture : kMergeDatePictures) lines.push_back(data::DayNumberToDateString(picture, today, true));
            const data::globalsetuptype& g = data::GlobalSetup;
            add({g.FN, g.EM, g.A1, g.A2, g.A3, g.A4, g.SCHN, g.SCHL});
            add({"Class Name", "Class ID", "Class Description", "TeamName", "NumTeams", "NumStudents",
                 "MaxNumStudentsTeam", "MainURL", "Class Login Number"});
            break;
        }
    }
    return lines;
}

std::string PickListTag(TPickList list, int line, const data::gradebooktype* c, int attndTerm) {
    const std::vector<std::string> lines = PickListLines(list, c);
    if (line < 0 || line >= static_cast<int>(lines.size())) return "";
    const std::string& text = lines[static_cast<size_t>(line)];
    const int headers = 1 + HeaderCount(c);
    switch (list) {
        case TPickList::Fields: return "<STUDF:" + text + ">";
        case TPickList::TestFields: return line < headers ? "<EXAMF:" + text + ">" : "<EXAMSF:" + text + ">";
        case TPickList::StudTest: return "<STUDTF:" + text + ">";
        case TPickList::TotalTests:
            if (line < headers) return WithTotalMark("<EXAMF:" + text + ">");
            if (line < headers + 5) return WithTotalMark("<EXAMSF:" + text + ">");
            return WithTotalMark("<STUDTF:" + text + ">");
        case TPickList::Attnd:
            if (attndTerm > 0) return "<TT" + std::to_string(attndTerm) + ":ATND:" + text + ">";
            return WithTotalMark("<ATND:" + text + ">");
        case TPickList::TodaysDate:
            if (line < 6) return "<DATE:" + std::to_string(line) + ">";
            return "<MISC:" + std::string(kMiscTagNames[line - 6]) + ">";
    }
    return "";
}

std::vector<TTemplateChoice> TemplateChoices(const data::gradebooktype* c) {
    std::vector<TTemplateChoice> rows;
    if (c)
        for (const std::string& f : c->StudentFieldNames) rows.push_back({"Student Field", f, "<STUDF:" + f + ">"});
    rows.push_back({"Test Field", "Name", "<EXAMF:Name>"});
    if (c)
        for (const std::string& f : c->HeaderFieldNames) rows.push_back({"Test Field", f, "<EXAMF:" + f + ">"});
    for (const std::string& s : ClassStatistics()) rows.push_back({"Test Stat", s, "<EXAMSF:" + s + ">"});
    for (const std::string& s : ClassStatistics())
        rows.push_back({"FINAL Test Stat", s, WithTotalMark("<EXAMSF:" + s + ">")});
    for (const std::string& s : StudentStatistics()) rows.push_back({"Student Test", s, "<STUDTF:" + s + ">"});
    for (const std::string& s : StudentStatistics())
        rows.push_back({"FINAL Student Test", s, WithTotalMark("<STUDTF:" + s + ">")});
    if (c)
        for (const std::string& a : c->AttendanceCodeNames) rows.push_back({"Attendance", a, "<ATND:" + a + ">"});
    rows.push_back({"Misc Field", "Row#", "<MISC:Row#>"});
    return rows;
}

void ApplyColumnCount(std::vector<std::string>& headings, std::vector<std::string>& templates, int n) {
    n = std::clamp(n, 1, 15);
    headings.resize(static_cast<size_t>(n));
    templates.resize(static_cast<size_t>(n));
}

// ---- Text object editor ----

TEditReportTextObject::TEditReportTextObject(fw::TComponent* owner) : fw::TForm(owner) {
    SetName("EditReportTextObject");
    SetCaption("Edit Text Object");
    SetClientWidth(600);
    SetClientHeight(430);
    SetPosition(fw::TPosition::poScreenCenter);
    MakeLabel(this, this, "Enter the text you would like to be displayed here:", 8, 6);
    EditText = Make<fw::TMemo>(this, this, "EditText", 8, 24, 584, 130);
    MakeLabel(this, this,
            "While editting click any of the following fields and they will be added at your current editting "
            "position:",
            8, 160);
    MakeLabel(this, this, "Student Fields:", 8, 180);
    FieldsLB = Make<fw::TListBox>(this, this, "FieldsLB", 8, 196, 140, 180);
    MakeLabel(this, this, "Current Test Fields:", 156, 180);
    TestFieldsLB = Make<fw::TListBox>(this, this, "TestFieldsLB", 156, 196, 140, 85);
    MakeLabel(this, this, "Students Stats for Current Test:", 156, 284);
    StudTestLB = Make<fw::TListBox>(this, this, "StudTestLB", 156, 300, 140, 76);
    MakeLabel(this, this, "Total of all tests:", 304, 180);
    TotalTestsLB = Make<fw::TListBox>(this, this, "TotalTestsLB", 304, 196, 140, 85);
    auto* group = Make<fw::TGroupBox>(this, this, "GroupBox1", 304, 284, 140, 92);
    group->SetCaption(" Attendance Field ");
    AttndTermCB = Make<fw::TComboBox>(this, group, "AttndTermCB", 6, 16, 128, 23);
    AttndTermCB->SetStyle(fw::TComboBoxStyle::csDropDownList);
    AttndTermCB->SetVisible(false);
    AttndLB = Make<fw::TListBox>(this, group, "AttndLB", 6, 18, 128, 68);
    MakeLabel(this, this, "Misc:", 452, 180);
    TodaysDateLB = Make<fw::TListBox>(this, this, "TodaysDateLB", 452, 196, 140, 180);
    OkButton = DialogButton(this, "OkButton", "&OK", 420, 395, fw::mrOk);
    OkButton->SetDefault(true);
    CancelButton = DialogButton(this, "CancelButton", "&Cancel", 510, 395, fw::mrCancel);
    FieldsLB->OnClick = [this](fw::TObject*) { InsertTag(TPickList::Fields, *FieldsLB); };
    TestFieldsLB->OnClick = [this](fw::TObject*) { InsertTag(TPickList::TestFields, *TestFieldsLB); };
    StudTestLB->OnClick = [this](fw::TObject*) { InsertTag(TPickList::StudTest, *StudTestLB); };
    TotalTestsLB->OnClick = [this](fw::TObject*) { InsertTag(TPickList::TotalTests, *TotalTestsLB); };
    AttndLB->OnClick = [this](fw::TObject*) { InsertTag(TPickList::Attnd, *AttndLB); };
    TodaysDateLB->OnClick = [this](fw::TObject*) { InsertTag(TPickList::TodaysDate, *TodaysDateLB); };
}

void TEditReportTextObject::FillPickLists() {
    Fill(FieldsLB->Items(), PickListLines(TPickList::Fields, ClassObject));
    Fill(TestFieldsLB->Items(), PickListLines(TPickList::TestFields, ClassObject));
    Fill(StudTestLB->Items(), PickListLines(TPickList::StudTest, ClassObject));
    Fill(TotalTestsLB->Items(), PickListLines(TPickList::TotalTests, ClassObject));
    Fill(AttndLB->Items(), PickListLines(TPickList::Attnd, ClassObject));
    Fill(TodaysDateLB->Items(), PickListLines(TPickList::TodaysDate, ClassObject));
    AttndTermCB->Items().Clear();
    AttndTermCB->Items().Add("Total");
    if (ClassObject)
        for (const std::string& start : ClassObject->TermStartDates) AttndTermCB->Items().Add("Term: " + start);
    AttndTermCB->SetItemIndex(0);
}

void TEditReportTextObject::InsertTag(TPickList list, fw::TListBox& box) {
    const std::string tag = PickListTag(list, box.ItemIndex(), ClassObject, std::max(0, AttndTermCB->ItemIndex()));
    if (!tag.empty()) EditText->SetSelText(tag);
    if (EditText->CanFocus()) EditText->SetFocus();
}

int TEditReportTextObject::BeginNew() {
    FillPickLists();
    EditText->SetText("");
    return ShowModal();
}

int TEditReportTextObject::BeginEdit(const std::string& text) {
    FillPickLists();
    EditText->SetText(text);
    return ShowModal();
}

std::string TEditReportTextObject::GetObjectText() const {
    std::string text = EditText->Text();
    if (text.size() > kMaxObjectText) text.resize(kMaxObjectText);
    return text;
}

// ---- Grid object editor ----

namespace {

// The editing grid's rows and the captions of its first column.
constexpr int kHeadingRow = 1, kTemplateRow = 2;
// The template drop-down: its visible rows and the room added to each column's widest text.
constexpr int kTemplateListRows = 10, kTemplateListMinText = 20, kTemplateListPadding = 25;

void SetUpEditorGrid(grid::TgdGrid& g) {
    g.SetHeadingOn(false);
    g.SetRowBarOn(false);
    g.SetStoreData(false);
    g.SetColMoving(false);
    g.SetRowMoving(false);
    g.SetColSelectMode(grid::TgdColSelectMode::csNone);
    g.SetRowSelectMode(grid::TgdRowSelectMode::rsNone);
    g.SetCellSelectMode(grid::TgdCellSelectMode::cmNone);
}

}  // namespace

std::string GridEditorCellText(const std::vector<std::string>& headings, const std::vector<std::string>& templates,
                               int col, int row) {
    if (col == 1) return row == kHeadingRow ? "Heading:" : row == kTemplateRow ? "Field Type:" : "";
    const size_t k = static_cast<size_t>(col - 2);
    if (col < 2) return "";
    if (row == kHeadingRow && k < headings.size()) return headings[k];
    if (row == kTemplateRow && k < templates.size()) return templates[k];
    return "";
}

bool GridEditorCellEdit(std::vector<std::string>& headings, std::vector<std::string>& templates, int col, int row,
                        const std::string& value) {
    if (col < 2) return false;
    const size_t k = static_cast<size_t>(col - 2);
    if (row == kHeadingRow && k < headings.size()) headings[k] = value;
    if (row != kTemplateRow || k >= templates.size()) return false;
    templates[k] = value;
    return true;
}

TEditReportGridObject::TEditReportGridObject(fw::TComponent* owner) : fw::TForm(owner) {
    SetName("EditReportGridObject");
    SetCaption("Edit Grid Object");
    SetClientWidth(560);
    SetClientHeight(420);
    SetPosition(fw::TPosition::poScreenCenter);
    MakeLabel(this, this, "Select Data That Rows Will Loop Through:", 8, 8);
    RowData = Make<fw::TComboBox>(this, this, "RowData", 8, 26, 150, 23);
    RowData->SetStyle(fw::TComboBoxStyle::csDropDownList);
    for (const char* s : {"Students", "Tests", "None"}) RowData->Items().Add(s);
    // The options stand right of the whole "Select Data..." caption.
    TestLoopOptions = Make<fw::TPanel>(this, this, "TestLoopOptions", 215, 4, 180, 70);
    CatTotals = Make<fw::TCheckBox>(this, TestLoopOptions, "CatTotals", 6, 4, 170, 20);
    CatTotals->SetCaption("Display Category Totals");
    TermTotals = Make<fw::TCheckBox>(this, TestLoopOptions, "TermTotals", 6, 24, 170, 20);
    TermTotals->SetCaption("Display Term Totals");
    FinalTermTotals = Make<fw::TCheckBox>(this, TestLoopOptions, "FinalTermTotals", 6, 44, 170, 20);
    FinalTermTotals->SetCaption("Display Final Average Totals");
    MakeLabel(this, this, "Number of Fields Selections:", 405, 8);
    NumberOfCols = Make<fw::TComboBox>(this, this, "NumberOfCols", 405, 26, 60, 23);
    NumberOfCols->SetStyle(fw::TComboBoxStyle::csDropDownList);
    for (int i = 1; i <= 15; ++i) NumberOfCols->Items().Add(std::to_string(i));
    MakeLabel(this, this, "Grid Settings:", 8, 84);
    Grid = Make<grid::TgdGrid>(this, this, "Grid", 8, 100, 544, 62);
    SetUpEditorGrid(*Grid);
    Grid->SetCols(2);
    Grid->SetRows(2);
    MakeLabel(this, this, "Preview Grid:", 8, 170);
    GridPreview = Make<grid::TgdGrid>(this, this, "GridPreview", 8, 186, 544, 190);
    SetUpEditorGrid(*GridPreview);
    GridPreview->SetGridMode(grid::TgdGridMode::gmBrowse);
    // Empty until the teacher asks for a preview.
    GridPreview->SetCols(0);
    GridPreview->SetRows(0);
    Button1 = Make<fw::TButton>(this, this, "Button1", 8, 385, 100, 25);
    Button1->SetCaption("CreatePreview");
    OkButton = DialogButton(this, "OkButton", "&OK", 380, 385, fw::mrOk);
    CancelButton = DialogButton(this, "CancelButton", "&Cancel", 470, 385, fw::mrCancel);

    NumberOfCols->OnChange = [this](fw::TObject*) { ApplyColumnCount(); };
    NumberOfCols->OnClick = [this](fw::TObject*) { ApplyColumnCount(); };
    const auto rowData = [this](fw::TObject*) {
        RowSource = RowData->ItemIndex() + 1;
        TestLoopOptions->SetVisible(RowSource == glmTests);
    };
    RowData->OnChange = rowData;
    RowData->OnClick = rowData;
    Grid->OnCellLoaded = [this](fw::TObject*, int32_t c, int32_t r, grid::TgdVariant& v) {
        v = grid::TgdVariant(GridEditorCellText(Headings, Templates, c, r));
    };
    Grid->OnCellEdit = [this](fw::TObject*, int32_t c, int32_t r, bool) {
        if (GridEditorCellEdit(Headings, Templates, c, r, EditedCellText(*Grid))) FitColumns();
    };
    Grid->OnComboInit = [this](fw::TObject*, grid::TgdComboGrid* combo, int32_t, int32_t) { GridComboInit(combo); };
    Grid->OnComboCellLoaded = [this](fw::TObject*, grid::TgdComboGrid*, int32_t c, int32_t r, grid::TgdVariant& v) {
        if (r < 1 || r > static_cast<int32_t>(choices_.size())) return;
        const TTemplateChoice& choice = choices_[static_cast<size_t>(r - 1)];
        v = grid::TgdVariant(c == 1 ? choice.Section : choice.Item);
    };
    Grid->OnComboGetValue = [this](fw::TObject*, grid::TgdComboGrid*, int32_t, int32_t, int32_t r, grid::TgdVariant& v) {
        if (r >= 1 && r <= static_cast<int32_t>(choices_.size())) v = grid::TgdVariant(choices_[static_cast<size_t>(r - 1)].Value);
    };
    GridPreview->OnCellLoaded = [this](fw::TObject*, int32_t c, int32_t r, grid::TgdVariant& v) {
        if (r < 1 || r > static_cast<int32_t>(preview_.size())) return;
        const std::vector<std::string>& cells = preview_[static_cast<size_t>(r - 1)];
        if (c >= 1 && c <= static_cast<int32_t>(cells.size())) v = grid::TgdVariant(cells[static_cast<size_t>(c - 1)]);
    };
    Button1->OnClick = [this](fw::TObject*) { BuildPreview(); };
}

bool TEditReportGridObject::CategoryTotalsOn() const { return CatTotals->Checked(); }
bool TEditReportGridObject::TermTotalsOn() const { return TermTotals->Checked(); }
bool TEditReportGridObject::FinalTotalsOn() const { return FinalTermTotals->Checked(); }

int TEditReportGridObject::TemplateChoiceCount() {
    choices_ = TemplateChoices(ClassObject);
    return static_cast<int>(choices_.size());
}

void TEditReportGridObject::GridComboInit(grid::TgdComboGrid* combo) {
    if (!combo) return;
    const int count = TemplateChoiceCount();
    combo->SetCols(2);
    combo->SetRows(count);
    combo->SetDropDownRows(kTemplateListRows);
    combo->SetDropDownCols(2);
    combo->SetDropDownStyle(grid::TgdDropDownStyle::ddDropDownList);
    int widths[2] = {kTemplateListMinText, kTemplateListMinText};
    for (const TTemplateChoice& c : choices_) {
        widths[0] = std::max(widths[0], TextWidthIn(*combo->Font(), c.Section));
        widths[1] = std::max(widths[1], TextWidthIn(*combo->Font(), c.Item));
    }
    for (int col = 1; col <= 2; ++col) combo->GetCol(col)->SetWidth(widths[col - 1] + kTemplateListPadding);
}

void TEditReportGridObject::ApplyColumnCount() {
    const int n = std::clamp(NumberOfCols->ItemIndex() + 1, 1, 15);
    reports::ApplyColumnCount(Headings, Templates, n);
    grid::TgdGrid& g = *Grid;
    g.CloseDropDown();
    g.ResetCellProperties(grid::AllPropertyKinds);
    g.SetCols(n + 1);
    g.SetRows(2);
    grid::TgdCol* captions = g.GetCol(1);
    captions->SetReadOnly(true);
    captions->SetColor(fw::clBtnFace);
    captions->SetWidth(TextWidthIn(*g.Font(), "Field Type:") + 8);
    for (int col = 2; col <= n + 1; ++col)
        g.ChangeCell(col, kTemplateRow, [](grid::TgdSettings& s) {
            s.ButtonType = grid::TgdButtonType::btCombo;
            s.DropDownStyle = grid::TgdDropDownStyle::ddDropDownList;
        });
    FitColumns();
    g.Invalidate();
}

void TEditReportGridObject::FitColumns() {
    grid::TgdGrid& g = *Grid;
    for (int col = 2; col <= g.Cols() && col - 2 < static_cast<int>(Templates.size()); ++col) {
        const std::string& t = Templates[static_cast<size_t>(col - 2)];
        if (t.empty()) continue;
        const int width = TextWidthIn(*g.Font(), t + "ZZZZZ");
        if (g.GetCol(col)->Width() != width) g.GetCol(col)->SetWidth(width);
    }
}

int TEditReportGridObject::BeginNew(bool show) {
    NumberOfCols->SetItemIndex(3);
    Headings.clear();
    Templates.clear();
    Grid->SetRows(2);
    ApplyColumnCount();
    RowData->SetItemIndex(0);
    RowSource = glmStudents;
    TermTotals->SetChecked(false);
    CatTotals->SetChecked(true);
    FinalTermTotals->SetChecked(false);
    TestLoopOptions->SetVisible(false);
    return show ? ShowModal() : fw::mrOk;
}

int TEditReportGridObject::BeginEdit(const ReportObject& o) {
    NumberOfCols->SetItemIndex(std::clamp(static_cast<int>(o.ColumnHeadings.size()), 1, 15) - 1);
    Headings = o.ColumnHeadings;
    Templates = o.ColumnTemplates;
    RowData->SetItemIndex(std::clamp(o.RowSource, 1, 3) - 1);
    Grid->SetRows(2);
    ApplyColumnCount();
    RowSource = o.RowSource;
    CatTotals->SetChecked(o.CategoryTotals);
    TermTotals->SetChecked(o.TermTotals);
    FinalTermTotals->SetChecked(o.FinalTotals);
    TestLoopOptions->SetVisible(RowSource == glmTests);
    return ShowModal();
}

std::vector<std::vector<std::string>> TEditReportGridObject::PreviewCells() const {
    std::vector<std::vector<std::string>> rows;
    rows.push_back(Headings);
    TMergeEngine merge;
    merge.Class = ClassObject;
    // A grid over no data shows one row, as the page does.
    int count = 1;
    if (RowSource == glmStudents) count = ClassObject ? data::StudentCount(*ClassObject) : 0;
    else if (RowSource == glmTests) count = ClassObject ? ClassObject->NE : 0;
    for (int r = 1; r <= count; ++r) {
        std::vector<std::string> cells;
        for (const std::string& t : Templates) {
            std::string v;
            if (RowSource == glmStudents) merge.EvaluateTagPlain(mcStudents, t, v, CurrentPage, r);
            else if (RowSource == glmTests) merge.EvaluateTagPlain(mcAssignments, t, v, r, CurrentPage);
            else merge.EvaluateTagPlain(mcText, t, v, CurrentPage, CurrentPage);
            cells.push_back(v);
        }
        rows.push_back(std::move(cells));
    }
    return rows;
}

void TEditReportGridObject::BuildPreview() {
    preview_ = PreviewCells();
    grid::TgdGrid& g = *GridPreview;
    g.SetCols(static_cast<int32_t>(Headings.size()));
    g.SetRows(static_cast<int32_t>(preview_.size()));
    for (int col = 1; col <= g.Cols(); ++col) {
        int width = 30;
        for (const auto& cells : preview_)
            if (static_cast<size_t>(col) <= cells.size())
                width = std::max(width, TextWidthIn(*g.Font(), cells[static_cast<size_t>(col - 1)]) + 8);
        g.GetCol(col)->SetWidth(width);
    }
    g.Invalidate();
}

// ---- attendance code dialog ----

TEditReportAttndObject::TEditReportAttndObject(fw::TComponent* owner) : fw::TForm(owner) {
    SetName("EditReportAttndObject");
    SetCaption("Attendance Object");
    SetClientWidth(260);
    SetClientHeight(260);
    SetPosition(fw::TPosition::poScreenCenter);
    MakeLabel(this, this, "Select Attendance Codes to Display:", 8, 8);
    AttndLB = Make<fw::TCheckListBox>(this, this, "AttndLB", 8, 26, 244, 190);
    DialogButton(this, "OkButton", "&OK", 80, 226, fw::mrOk);
    DialogButton(this, "CancelButton", "&Cancel", 170, 226, fw::mrCancel);
}

void TEditReportAttndObject::Fill(const std::vector<std::string>& codes, const std::vector<std::string>& ticked) {
    fw::TStrings& items = AttndLB->Items();
    items.Clear();
    for (size_t i = 0; i < codes.size(); ++i) {
        items.Add(codes[i]);
        AttndLB->SetChecked(static_cast<int>(i), std::find(ticked.begin(), ticked.end(), codes[i]) != ticked.end());
    }
}

std::vector<bool> TEditReportAttndObject::Ticked() const {
    std::vector<bool> out;
    for (int i = 0; i < AttndLB->Items().Count(); ++i) out.push_back(AttndLB->Checked(i));
    return out;
}

// ---- the chooser ----

namespace {
const char* const kSelectPrompt = "Make your selection and then click ok, or click NEW.";
}  // namespace

TSelectReport::TSelectReport(fw::TComponent* owner) : fw::TForm(owner) {
    SetName("SelectReport");
    SetCaption("Select File");
    SetClientWidth(300);
    SetClientHeight(300);
    SetPosition(fw::TPosition::poScreenCenter);
    Label1 = MakeLabel(this, this, kSelectPrompt, 8, 8);
    Label1->SetName("Label1");
    TestLB = Make<fw::TListBox>(this, this, "TestLB", 8, 26, 284, 228);
    OkButton = DialogButton(this, "OkButton", "&OK", 8, 264, fw::mrOk);
    CancelButton = DialogButton(this, "CancelButton", "&Cancel", 100, 264, fw::mrCancel);
    NewFile = DialogButton(this, "NewFile", "New File. . .", 192, 264, fw::mrYes);
    NewFile->SetWidth(100);
    SetHelpContext(kSelectFileHelpContext);
    // One click on a line chooses it.
    TestLB->OnClick = [this](fw::TObject*) {
        if (TestLB->ItemIndex() >= 0) SetModalResult(fw::mrOk);
    };
}

int TSelectReport::ShowModal(const std::string& caption, const std::vector<std::string>& names, bool showNewFile,
                             int& selectedLine) {
    const std::string oldCaption = Caption();
    SetCaption(caption);
    NewFile->SetVisible(showNewFile);
    // Without its New button the chooser does not ask for a click on it.
    Label1->SetCaption(showNewFile ? kSelectPrompt : "Make your selection and then click ok.");
    Fill(TestLB->Items(), names);
    const int result = fw::TForm::ShowModal();
    selectedLine = TestLB->ItemIndex();
    SetCaption(oldCaption);
    NewFile->SetVisible(true);
    Label1->SetCaption(kSelectPrompt);
    return result;
}

}  // namespace reports
