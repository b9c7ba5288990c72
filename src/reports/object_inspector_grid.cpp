// The inspector grid ObjGrid of the reports window: its rows laid out for the selection, the
// cell events that fetch values and store edits through the inspector's rules, the drop-down
// lists, the Font and Edit! buttons, and the rebuild queued after each rendering.
#include <algorithm>

#include "framework/core/datetime.h"
#include "framework/graphics/bitmap.h"
#include "framework/widgets/common_dialogs.h"
#include "framework/widgets/messages.h"
#include "grid/base/text_output.h"
#include "grid/datagrid/combo_grid.h"
#include "grid/datagrid/edited_cell.h"
#include "grid/datetime/date_time_component.h"
#include "reports/grid_cells.h"
#include "reports/object_inspector.h"
#include "reports/report_document.h"
#include "reports/reports_form.h"

namespace reports {

namespace {

constexpr fw::UINT kRebuildMessage = fw::WM_USER + 64;
// Where the grid reports a click: on a data cell.
constexpr int32_t kClickOnDataCell = 3;

bool SameRows(const std::vector<TInspectorRow>& a, const std::vector<TInspectorRow>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].Name != b[i].Name || a[i].Kind != b[i].Kind) return false;
    return true;
}

}  // namespace

TObjectInspector::TObjectInspector(fw::TComponent* owner, TReportsForm& form) : grid::TgdGrid(owner), form_(form) {
    SetRowBarOn(false);
    SetStoreData(false);
    SetColMoving(false);
    SetRowMoving(false);
    SetColSelectMode(grid::TgdColSelectMode::csNone);
    SetRowSelectMode(grid::TgdRowSelectMode::rsNone);
    SetCellSelectMode(grid::TgdCellSelectMode::cmNone);
    SetResizeRows(grid::TgdResizeRows::rrNone);
    SetCols(2);
    SetRows(0);
    // The dialog and the calendar belong to the window, which frees them before this grid.
    FontDialog = new fw::TFontDialog(&form);
    FontDialog->SetName("FontDialog");
    gdDateTime = new grid::TgdDateTimeDef(&form);
    gdDateTime->SetName("gdDateTime");
    grid::TgdDateTimeProps& props = gdDateTime->DateTimeProps();
    props.SetMinDate(fw::EncodeDate(1900, 1, 1));
    props.SetMaxDate(fw::EncodeDate(2099, 12, 31));
    props.SetCaption("Date");
    props.SetOkCaption("&OK");
    props.SetCancelCaption("&Cancel");

    OnCellLoaded = [this](fw::TObject*, int32_t c, int32_t r, grid::TgdVariant& v) { ObjGridCellLoaded(c, r, v); };
    OnCellEdit = [this](fw::TObject*, int32_t c, int32_t r, bool) { ObjGridCellEdit(c, r); };
    OnComboInit = [this](fw::TObject*, grid::TgdComboGrid* combo, int32_t c, int32_t r) { ObjGridComboInit(combo, c, r); };
    OnComboCellLoaded = [this](fw::TObject*, grid::TgdComboGrid*, int32_t, int32_t r, grid::TgdVariant& v) {
        ObjGridComboCellLoaded(r, v);
    };
    OnCellChanged = [this](fw::TObject*, int32_t, int32_t, int32_t, int32_t) { ObjGridCellChanged(); };
    OnClickCell = [this](fw::TObject*, int32_t c, int32_t r, int32_t, int32_t, int32_t pos, int32_t) {
        ObjGridClickCell(c, r, pos);
    };
    OnButtonClick = [this](fw::TObject*, int32_t c, int32_t r) { ObjGridButtonClick(c, r); };
    // A rebuild that waited for the edit to end runs once it has.
    OnEndCellEdit = [this](fw::TObject*, int32_t, int32_t, bool&) {
        if (waiting_) Rebuild();
    };
}

int TObjectInspector::RowOf(const std::string& name) const {
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].Name == name) return static_cast<int>(i) + 1;
    return 0;
}

std::string TObjectInspector::RowName(int32_t row) const {
    return row >= 1 && row <= static_cast<int32_t>(rows_.size()) ? rows_[static_cast<size_t>(row - 1)].Name : "";
}

// ---- rebuilding ----

void TObjectInspector::Rebuild() {
    if (queued_) return;
    queued_ = true;
    if (!fw::PostMessage(Handle(), kRebuildMessage)) {
        queued_ = false;
        BuildInspector();
    }
}

void TObjectInspector::WndProc(fw::TMessage& message) {
    if (message.Msg == kRebuildMessage) {
        queued_ = false;
        BuildInspector();
        return;
    }
    grid::TgdGrid::WndProc(message);
}

void TObjectInspector::BuildInspector() {
    const int selected = form_.SelectedIndex();
    std::string heading;
    std::vector<TInspectorRow> rows = InspectorRows(form_.State.Report, selected, heading);
    // The same rows for the same selection: only the values may have changed. The grid keeps
    // its place, its current cell and the editor's text.
    if (selected == builtFor_ && heading == heading_ && SameRows(rows, rows_)) {
        waiting_ = false;
        FitRowHeights();
        Invalidate();
        return;
    }
    // Other rows, or the rows of another object: an edit still open on the old ones ends first
    // with the object it was typed for (its text is stored already), and the grid then shows
    // the new rows' values; should the edit refuse to end, the rows wait for it.
    const bool built = grid::ChangeShownRecord({this}, [&] {
        waiting_ = false;
        builtFor_ = selected;
        heading_ = heading;
        rows_ = std::move(rows);
        LayOutRows();
    });
    if (!built) {
        waiting_ = true;
        Invalidate();
    }
}

void TObjectInspector::LayOutRows() {
    CloseDropDown();
    ResetCellProperties(grid::AllPropertyKinds);
    SetCols(2);
    SetRows(static_cast<int32_t>(rows_.size()));
    grid::TgdCol* names = GetCol(1);
    names->SetHeading(heading_);
    names->SetReadOnly(true);
    names->SetColor(fw::clBtnFace);
    GetCol(2)->SetHeading("");
    for (size_t i = 0; i < rows_.size(); ++i) {
        const int32_t row = static_cast<int32_t>(i) + 1;
        const TInspectorRowKind kind = rows_[i].Kind;
        ChangeCell(2, row, [kind](grid::TgdSettings& s) {
            switch (kind) {
                case TInspectorRowKind::List:
                    s.ButtonType = grid::TgdButtonType::btCombo;
                    s.DropDownStyle = grid::TgdDropDownStyle::ddDropDownList;
                    break;
                case TInspectorRowKind::Date:
                    s.ButtonType = grid::TgdButtonType::btDateTimeDropDown;
                    s.DropDownStyle = grid::TgdDropDownStyle::ddDropDownList;
                    break;
                case TInspectorRowKind::Button:
                    s.ButtonType = grid::TgdButtonType::btNormal;
                    s.CellReadOnly = grid::TgdReadOnly::roOn;
                    s.WordWrap = grid::TgdWordWrap::wwOn;
                    break;
                case TInspectorRowKind::Text:
                    s.ButtonType = grid::TgdButtonType::btNone;
                    s.WordWrap = grid::TgdWordWrap::wwOn;
                    break;
            }
        });
        if (kind == TInspectorRowKind::Date) SetCellDateTimeDef(2, row, gdDateTime);
    }
    FitColumns();
    if (Rows() > 0) {
        SetTopRow(1);
        SetCurrentDataCol(2);
        SetCurrentDataRow(1);
    }
    Invalidate();
}

void TObjectInspector::FitColumns() {
    int names = TextWidthIn(*Font(), heading_);
    for (const TInspectorRow& r : rows_) names = std::max(names, TextWidthIn(*Font(), r.Name));
    // A heading's text starts 3 pixels in; the cell's line and its edge take 2 more.
    names += 5;
    const int values = std::max(40, ClientWidth() - names - 1);
    if (GetCol(1)->Width() != names) GetCol(1)->SetWidth(names);
    if (GetCol(2)->Width() != values) GetCol(2)->SetWidth(values);
    FitRowHeights();
}

void TObjectInspector::FitRowHeights() {
    if (Cols() != 2 || rows_.empty()) return;
    fw::TBitmap bitmap(1, 1, fw::TPixelFormat::pf24bit);
    bitmap.Canvas().Font().Assign(*Font());
    const grid::TgdCanvasMeasure measure(bitmap.Canvas());
    const int32_t one = DefaultRowHeight();
    const int32_t padding = std::max(0, one - measure.LineHeight());
    for (size_t i = 0; i < rows_.size(); ++i) {
        const int32_t row = static_cast<int32_t>(i) + 1;
        const TInspectorRowKind kind = rows_[i].Kind;
        int32_t height = one;
        if (kind == TInspectorRowKind::Text || kind == TInspectorRowKind::Button) {
            // The text runs from 3 past the cell's left edge to the cell's button, if any.
            const int32_t width =
                GetCol(2)->Width() - 5 - (kind == TInspectorRowKind::Button ? DefaultButtonWidth() + 2 : 0);
            const std::string value =
                InspectorValue(form_.State.Report, builtFor_, form_.Class(), ReportName, rows_[i].Name);
            int32_t lines = 1;
            if (!value.empty() && width > 0)
                grid::MeasureTextHeight(measure, value, width, true, grid::TgdHorzAlignment::htaLeft, &lines);
            height = std::max(one, std::max(1, lines) * measure.LineHeight() + padding);
        }
        if (RowHeight(row) != height) SetRowHeightOf(row, height);
    }
}

void TObjectInspector::Resize() {
    grid::TgdGrid::Resize();
    if (Cols() == 2) FitColumns();
}

// ---- cells ----

void TObjectInspector::ObjGridCellLoaded(int32_t col, int32_t row, grid::TgdVariant& value) {
    const std::string name = RowName(row);
    if (name.empty()) return;
    if (col == 1) {
        value = grid::TgdVariant(name);
        return;
    }
    value = grid::TgdVariant(InspectorValue(form_.State.Report, builtFor_, form_.Class(), ReportName, name));
}

void TObjectInspector::ObjGridCellEdit(int32_t col, int32_t row) {
    const std::string name = RowName(row);
    if (col != 2 || name.empty()) return;
    ReportType& report = form_.State.Report;
    // The rows belong to the object they were built for; gone, it takes no edits.
    if (builtFor_ >= static_cast<int>(report.Objects.size())) return;
    const TInspectorEffect effect =
        InspectorEdit(report, builtFor_, form_.Class(), ReportName, name, EditedCellText(*this));
    switch (effect) {
        case TInspectorEffect::None: break;
        case TInspectorEffect::Caption:
            form_.UpdateCaption();
            form_.PendingRender = true;
            break;
        case TInspectorEffect::PendingRender: form_.PendingRender = true; break;
        case TInspectorEffect::PageList:
            form_.FillPageList();
            form_.RenderReport();
            break;
        case TInspectorEffect::InspectorAndRender:
            Invalidate();
            form_.RenderReport();
            break;
        case TInspectorEffect::Render: form_.RenderReport(); break;
    }
}

void TObjectInspector::ObjGridComboInit(grid::TgdComboGrid* combo, int32_t, int32_t row) {
    comboItems_.clear();
    const std::string name = RowName(row);
    if (!combo || name.empty()) return;
    comboItems_ = InspectorChoices(form_.State.Report, builtFor_, form_.Class(), name);
    combo->SetCols(1);
    combo->SetRows(static_cast<int32_t>(comboItems_.size()));
    combo->SetDropDownRows(InspectorDropDownRows(name));
    combo->SetDropDownStyle(grid::TgdDropDownStyle::ddDropDownList);
    combo->GetCol(1)->SetWidth(TextWidthIn(*Font(), InspectorDropDownWidthText(name)));
}

void TObjectInspector::ObjGridComboCellLoaded(int32_t row, grid::TgdVariant& value) {
    if (row >= 1 && row <= static_cast<int32_t>(comboItems_.size()))
        value = grid::TgdVariant(comboItems_[static_cast<size_t>(row - 1)]);
}

void TObjectInspector::ObjGridCellChanged() {
    // A typed text is drawn once the teacher moves on.
    if (!form_.PendingRender) return;
    form_.PendingRender = false;
    form_.RenderReport();
}

void TObjectInspector::ObjGridClickCell(int32_t col, int32_t row, int32_t position) {
    const int selected = form_.SelectedIndex();
    const std::string name = RowName(row);
    if (position != kClickOnDataCell || col < 1 || selected < 0 || selected != builtFor_ || name.empty()) return;
    ReportType& report = form_.State.Report;
    if (name == "Font") {
        FontDialog->Font().Assign(report.Objects[static_cast<size_t>(selected)].Font);
        if (!FontDialog->Execute()) return;
        fw::TFont& font = report.Objects[static_cast<size_t>(selected)].Font;
        font.SetName(FontDialog->Font().Name());
        font.SetStyle(FontDialog->Font().Style());
        font.SetColor(FontDialog->Font().Color());
        font.SetSize(FontDialog->Font().Size());
        ResetGridColumnWidths(report);
        form_.RenderReport();
    } else if (name == "Edit!") {
        form_.EditReportObject(selected);
        form_.RenderReport();
    }
}

void TObjectInspector::ObjGridButtonClick(int32_t col, int32_t row) { ObjGridClickCell(col, row, kClickOnDataCell); }

}  // namespace reports
