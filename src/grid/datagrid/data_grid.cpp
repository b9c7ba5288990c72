// The data grid's construction, counts, fixed lines, heading row and row bar, and the
// published settings that are more than stored values.
#include <iterator>

#include "grid/datagrid/data_grid.h"

#include "grid/datagrid/combo_grid.h"
#include "grid/datagrid/grid_links.h"
#include "grid/datagrid/grid_streaming.h"

#include "framework/core/pascal.h"

namespace grid {

using namespace fw;

TgdBaseGrid::TgdBaseGrid(TComponent* AOwner) : TCustomGrid_gd(AOwner) {
    RegisterDataGridProperties();
    SetOptions({});
    SetGridLineWidth(0);
    SetDefaultDrawing(false);
    SetSaveCellExtents(false);
    TCustomGrid_gd::SetDefaultRowHeight(14);
    TCustomGrid_gd::SetDefaultColWidth(64);
    colMap_.SetCount(ColCount());
    rowMap_.SetCount(RowCount());
    cols_.SetCount(ColCount(), DefaultColWidth());
    rows_.SetCount(RowCount());
    visibleCols_.SetVisibleCount(Cols(), 1);
    visibleRows_.SetVisibleCount(Rows(), 1);
    SetColWidth(0, rowBarWidth_);
    cols_.Col(0)->SetWidth(rowBarWidth_);
    SetRowHeight(0, headingHeight_);
    rows_.Row(0)->SetHeight(headingHeight_);
    headingFont_.AssignQuietly(*Font());
    headingFont_.OnChange = [this](fw::TPersistent*) { HeadingFontChanged(); };
    headingFont_.OnAssigning = [this] { headingParentFont_ = false; };
    cellProps_.OnChanged = [this](int32_t col, int32_t row) {
        // A sheet laid out under the paint lock changes many cells, and is painted whole after.
        if (IsPaintLocked() || paintSettingsOnly_) return;
        InvalidateCell(DataToDisplayCol(col), DataToDisplayRow(row));
        if (col == CurrentDataCol() && row == CurrentDataRow()) CurrentSettingsChanged();
    };
    colSel_.SetSize(ColCount());
    rowSel_.SetSize(RowCount());
    CreateEditors();
    notifiedDataCol_ = CurrentDataCol();
    notifiedDataRow_ = CurrentDataRow();
    constructing_ = false;
    SyncScrollRanges();
}

TgdBaseGrid::~TgdBaseGrid() {
    StopTimer(hoverTimer_);
    StopTimer(spinTimer_);
    DestroyCombos();
}

namespace {

// Counts the grid's own work on its lines, during which a move of the top-left cell is the
// grid's and not the owner's.
struct TLinesLaidOut {
    int32_t& depth;
    explicit TLinesLaidOut(int32_t& d) : depth(d) { ++depth; }
    ~TLinesLaidOut() { --depth; }
    TLinesLaidOut(const TLinesLaidOut&) = delete;
    TLinesLaidOut& operator=(const TLinesLaidOut&) = delete;
};

}  // namespace

void TgdBaseGrid::SetCols(int32_t n) {
    if (deletingLines_ > 0) return;
    const TLinesLaidOut layingOut(layingOutLines_);
    // An owner setting its counts under the paint lock is laying the grid out again.
    CurrentPlaceRelaid();
    if (n < 0) n = 0;
    if (n == Cols()) return;
    // Removing the current column first ends its edit; a refusal keeps the count.
    if (n < CurrentDataCol() && !CanMoveTo(0, CurrentDataRow(), false)) return;
    const bool grows = n > Cols();
    const int32_t row = Row(), anchorRow = anchor_.Row;
    const int32_t curData = CurrentDataCol(), curDisplay = Col();
    const bool currentGone = !grows && curData > n;
    // The columns past the new count go as a deletion takes them (without its events): out
    // of the selection and the cell range, with their cell settings.
    if (!grows && !constructing_) {
        std::vector<int32_t> gone;
        for (int32_t c = n + 1; c <= Cols(); ++c) gone.push_back(c);
        MoveColsBehind(gone);
        // A kept current column stands where its column stands now.
        if (!currentGone && curData > 0) current_.Col = anchor_.Col = colMap_.DataToDisplay(curData);
    }
    SetColCount(n + 1);
    // The last column going takes the base grid's fixed column with it, which puts the
    // current cell back to the first row; the rows keep their current one.
    if (Row() != row && row < RowCount()) {
        current_.Row = row;
        anchor_.Row = std::min(anchorRow, RowCount() - 1);
    }
    ApplyFixedCounts();
    RebuildVisibleCols();
    if (!IsPaintLocked()) NotifyTopLeft(false);
    if (currentGone && !constructing_) {
        // The current column went: the nearest that may hold the current cell, from its place.
        editValueHeld_ = false;
        editorCell_ = {-1, -1};
        RecheckCurrentCol(std::min(curDisplay, ColCount()));
    } else if (Col() > ColCount() - 1 || (Col() > 0 && GetColWidth(Col()) == 0)) {
        int32_t c = NextCurrentCol(std::min(Col(), ColCount()), -1);
        if (c > 0) SetCurrentCell(c, Row(), true, true);
    } else if (Col() != curDisplay && !constructing_) {
        RefreshEditor(false);
    }
    // Columns after none: the first that may hold the current cell becomes current; so does
    // one of the new columns when the current column is hidden (it was the only one left).
    if (grows && Col() <= 0 && !constructing_) RecheckCurrentCol(0);
    else if (grows && !constructing_ && Col() > 0 && !ColObject(DisplayToDataCol(Col()))->Visible())
        RecheckCurrentCol(Col());
    if (constructing_) return;
    FinishCountChange();
}

// After a column or row count changed: the editor stands over the current cell where the new
// count leaves it, or out of sight with no cell left to stand over or the cell out of view
// (keeping what was typed); a cell being typed into that stays in view keeps its editor as it
// is. Then the change events, the list box rule and the selection reports.
void TgdBaseGrid::FinishCountChange() {
    if (editorShown_ && (!cellEdited_ || !CurrentCellInView())) ShowEditor();
    FireCellChangeEvents();
    ApplyListBoxRule(true);
    FireSelectChanged(false);
    NotifyGridStatus();
}

void TgdBaseGrid::SetRows(int32_t n) {
    if (deletingLines_ > 0) return;
    const TLinesLaidOut layingOut(layingOutLines_);
    CurrentPlaceRelaid();
    if (n < 0) n = 0;
    if (n == Rows()) return;
    if (n < CurrentDataRow() && !undoing_ && !CanMoveTo(CurrentDataCol(), -1, false)) return;
    // The program's count makes every row a data row: in gmEditInsert a fresh insert row
    // follows them, also when the current cell stands on a row that was the insert row.
    const bool fromNone = Rows() == 0;
    const int32_t col = Col(), anchorCol = anchor_.Col;
    rowAppended_ = false;
    if (GridMode() == TgdGridMode::gmEditInsert) ChangeInsertRow(true);
    const int32_t curData = CurrentDataRow(), curDisplay = Row();
    const bool shrinks = n < Rows();
    const bool currentGone = shrinks && curData > n && curData <= Rows();
    // The rows past the new count go as a deletion takes them (without its events); the
    // insert row closes up behind the rows that stay.
    if (shrinks && !constructing_) {
        std::vector<int32_t> gone;
        for (int32_t r = n + 1; r <= Rows(); ++r) gone.push_back(r);
        MoveRowsBehind(gone);
        if (!currentGone && curData > 0) {
            const int32_t kept = curData > n ? curData - static_cast<int32_t>(gone.size()) : curData;
            current_.Row = anchor_.Row = rowMap_.DataToDisplay(kept);
        }
    }
    const int32_t row = Row(), anchorRow = anchor_.Row;
    SetRowCount(n + 1 + insertRowCount_);
    // The last row going takes the base grid's fixed row with it, which puts the current
    // cell back to the first column; the columns keep their current one. Fewer rows than
    // the fixed ones ask for put it back to the first scrolling row: a kept row stays current.
    if (Col() != col && col < ColCount()) {
        current_.Col = col;
        anchor_.Col = std::min(anchorCol, ColCount() - 1);
    }
    if (!currentGone && Row() != row && row < RowCount()) {
        current_.Row = row;
        anchor_.Row = std::min(anchorRow, RowCount() - 1);
    }
    if (changedRows_.size() > static_cast<size_t>(RowCount())) changedRows_.resize(static_cast<size_t>(RowCount()));
    ApplyFixedCounts();
    RebuildVisibleRows();
    if (currentGone && !constructing_) {
        // The current row went: the nearest that may hold the current cell, from its place
        // (never the insert row).
        editValueHeld_ = false;
        editorCell_ = {-1, -1};
        RecheckCurrentRow(std::min(curDisplay, RowCount()));
    } else if (Row() != curDisplay && !constructing_) {
        RefreshEditor(false);
    }
    // Rows after none: the first that may hold the current cell becomes current; so does one
    // of the new rows when the current row is hidden (it was the only one left).
    if (fromNone && n > 0 && !constructing_) RecheckCurrentRow(0);
    else if (!shrinks && !constructing_ && Row() > 0 && Row() <= Rows() && !RowVisible(DisplayToDataRow(Row())))
        RecheckCurrentRow(Row());
    if (!IsPaintLocked()) NotifyTopLeft(false);
    if (constructing_) return;
    FinishCountChange();
}

namespace {
// How many positions stay shown when the lines go from oldCount to newCount: the new lines
// come shown, and of the lines that go only the shown ones leave the count (the hidden ones
// among them were never in it).
int32_t ShownAfterCount(const TgdVisibleItems& shown, int32_t oldCount, int32_t newCount) {
    if (!shown.Materialized()) return newCount - 1;
    if (newCount >= oldCount) return shown.VisibleCount() + (newCount - oldCount);
    int32_t kept = 0;
    while (kept < shown.Count() && shown.Item(kept + 1) < newCount) ++kept;
    return kept;
}
}  // namespace

void TgdBaseGrid::CountsChanged(int32_t oldColCount, int32_t oldRowCount) {
    if (store_) store_->SetSizeHints(Rows() > 256 ? std::min(Cols(), 256) : Cols(), Rows());
    colSel_.SetSize(ColCount());
    rowSel_.SetSize(RowCount());
    if (ColCount() != oldColCount) {
        colMap_.SetCount(ColCount());
        cols_.SetCount(ColCount(), DefaultColWidth());
        visibleCols_.SetVisibleCount(ShownAfterCount(visibleCols_, oldColCount, ColCount()), oldColCount);
        if (store_ && ColCount() < oldColCount) store_->DeleteColumns(ColCount(), oldColCount - 1);
        if (!constructing_) DoColCountChanged(oldColCount - 1, ColCount() - 1);
    }
    if (RowCount() != oldRowCount) {
        rowMap_.SetCount(RowCount());
        rows_.SetCount(RowCount());
        visibleRows_.SetVisibleCount(ShownAfterCount(visibleRows_, oldRowCount, RowCount()), oldRowCount);
        if (store_ && RowCount() < oldRowCount) store_->DeleteRows(RowCount(), oldRowCount - 1);
        if (!constructing_ && !silentRowCount_)
            DoRowCountChanged(oldRowCount - 1 - insertRowCount_, Rows());
    }
    // The base grid synchronised its bars before the visible lists followed the new counts.
    SyncScrollRanges();
}

// The base grid's fixed lines: the row bar (heading) and the fixed data lines, as many as
// fit; the published counts keep what was set, so fixed lines come back as lines are added.
void TgdBaseGrid::ApplyFixedCounts() {
    int32_t cols = ColCount() > 1 ? std::min(ColCount() - 1, fixedColCount_ + 1) : 0;
    int32_t rows = RowCount() > 1 ? std::min(RowCount() - 1, fixedRowCount_ + 1) : 0;
    if (cols == FixedCols() && rows == FixedRows()) return;
    const TLinesLaidOut layingOut(layingOutLines_);
    // The base grid puts the current cell and the top-left cell back to the first scrolling
    // cell; the data grid keeps its current cell and only re-clamps the top-left cell.
    TCellCoord_gd current = current_, anchor = anchor_, topLeft = topLeft_;
    if (cols != FixedCols()) SetFixedCols(cols);
    if (rows != FixedRows()) SetFixedRows(rows);
    current_ = current;
    anchor_ = anchor;
    SetTopLeft(std::max(topLeft.Col, FixedCols()), std::max(topLeft.Row, FixedRows()));
    // A list box keeps the cell off fixed lines, on a hidden line when nothing else is shown:
    // lines that stop being fixed may take it now.
    if (!constructing_ && GridMode() == TgdGridMode::gmListBox && !SelectFixed()) {
        if (Col() > 0 && Col() < ColCount() && !ColObject(DisplayToDataCol(Col()))->Visible()) RecheckCurrentCol(Col());
        if (Row() > 0 && Row() <= Rows() && !RowVisible(DisplayToDataRow(Row()))) RecheckCurrentRow(Row());
    }
    // The current cell stands elsewhere on screen now: the editor follows it.
    if (editorShown_) RefreshEditor(false);
    if (!IsPaintLocked()) NotifyTopLeft(false);
}

void TgdBaseGrid::SetFixedColCount(int32_t n) {
    if (n < 0 || n == fixedColCount_) return;
    fixedColCount_ = n;
    ApplyFixedCounts();
}

void TgdBaseGrid::SetFixedRowCount(int32_t n) {
    if (n < 0 || n == fixedRowCount_) return;
    fixedRowCount_ = n;
    ApplyFixedCounts();
}

// The heading is row 0 and the row bar column 0: their Visible and these switches are one
// setting, whichever side sets it.
void TgdBaseGrid::SetHeadingOn(bool v) {
    if (v == headingOn_) return;
    headingOn_ = v;
    if (TgdRow* heading = rows_.Row(0)) heading->SetVisible(v);
    SetDisplayRowHeight(0, v ? headingHeight_ : 0);
    FireRowResized(-1);
}

void TgdBaseGrid::SetHeadingHeight(int32_t h) {
    if (h == headingHeight_) return;
    headingHeight_ = h;
    rows_.Row(0)->SetHeight(h);
}

void TgdBaseGrid::SetRowBarOn(bool v) {
    if (v == rowBarOn_) return;
    rowBarOn_ = v;
    if (TgdCol* bar = cols_.Col(0)) bar->SetVisible(v);
    SetDisplayColWidth(0, v ? rowBarWidth_ : 0);
    FireColResized(-1);
}

void TgdBaseGrid::SetRowBarWidth(int32_t w) {
    if (w == rowBarWidth_) return;
    rowBarWidth_ = w;
    cols_.Col(0)->SetWidth(w);
}

void TgdBaseGrid::SetDefaultColWidth(int32_t w) {
    // The base grid drops its widths and the columns take the new one over; the program set
    // it, so it is also every column's design width.
    TCustomGrid_gd::SetDefaultColWidth(w);
    for (int32_t c = 1; c < cols_.Count(); ++c) cols_.Col(c)->TakeOverWidth(cols_.Col(c)->Width(), !silentResize_);
}

void TgdBaseGrid::SetDefaultRowHeight(int32_t h) {
    TCustomGrid_gd::SetDefaultRowHeight(h);
    for (int32_t r = 1; r < rows_.Count(); ++r)
        if (TgdRow* row = rows_.Row(r)) {
            row->TakeOverHeight(row->Height(), !silentResize_);
            rows_.DropIfDefault(r);
        }
}

void TgdBaseGrid::SetDrawOverlap(TgdDrawOverlap o) {
    if (o == drawOverlap_) return;
    drawOverlap_ = o;
    RepaintWithEditor();
    // Another level may decide the cells' control types now: stored values that no longer
    // suit their cell go.
    ValidateStoredData(0, 0);
}

void TgdBaseGrid::SetCheckBoxValues(const std::string& v) {
    if (v == checkBoxValues_) return;
    if (!IsValidCheckValues(v)) RaiseError(SInvalidCheckBoxValues);
    checkBoxValues_ = v;
    // The check box over the current cell shows the texts at once (a column's own texts
    // still win over the grid's).
    const int32_t col = CurrentDataCol(), row = CurrentDataRow();
    checkControl_->SetCheckBoxValues(col > 0 && row > 0 && col <= Cols() && row <= Rows()
                                         ? EffectiveCheckBoxValues(LevelsOf(col, row), GridLevel())
                                         : v);
    Invalidate();
}

void TgdBaseGrid::PictureOptionsChanged() {
    Invalidate();
    if (painting_) return;
    currentCell_.StretchPicture = StretchPicture();
    currentCell_.ShrinkPicture = ShrinkPicture();
    currentCell_.CenterPicture = CenterPicture();
    currentCell_.KeepAspectRatio = KeepAspectRatio();
    currentCell_.TransparentColor = TransparentColor();
}

void TgdBaseGrid::SetStoreData(bool v) {
    if (v == StoreData()) return;
    if (v) {
        store_ = std::make_unique<Tgd2DStorage>(0, 0);
    } else {
        // The image list names only served the stored picture cells.
        store_.reset();
        imageListIds_.Clear();
    }
    Invalidate();
}

void TgdBaseGrid::SetThumbTracking(bool v) {
    TGridOptions_gd o = Options();
    o.Set(TGridOption_gd::boThumbTracking, v);
    SetOptions(o);
}

bool TgdBaseGrid::CheckIndex(int kind, int32_t index, int32_t upper, int32_t lower) const {
    if (index >= lower && index <= upper) return true;
    // With error reporting off a bad index only answers false: the caller does nothing.
    if (ErrorReporting()) RaiseError(std::string(kind == 0 ? "Row" : "Column") + " index " + IntToStr(index) + " out of range");
    return false;
}

}  // namespace grid

namespace grid {

void TgdBaseGrid::SetHeadingHorzAlignment(TgdHorzAlignment a) {
    if (a == headingHorzAlignment_) return;
    headingHorzAlignment_ = a;
    legacyHeadingAlignment_ = a == TgdHorzAlignment::htaRight ? 1 : a == TgdHorzAlignment::htaCenter ? 2 : 0;
    RepaintHeadingRow();
}

void TgdBaseGrid::SetLegacyHeadingAlignment(uint8_t alignment) {
    if (alignment == legacyHeadingAlignment_) return;
    legacyHeadingAlignment_ = alignment;
    headingHorzAlignment_ = alignment == 1 ? TgdHorzAlignment::htaRight
                            : alignment == 2 ? TgdHorzAlignment::htaCenter
                                             : TgdHorzAlignment::htaDefault;
    RepaintHeadingRow();
}

void TgdBaseGrid::RefreshShownEditor() {
    if (editorShown_) RefreshEditor(true);
}

void TgdBaseGrid::RepaintButtons() {
    // The buttons read these settings when painted: the cells showing them and the editor
    // standing beside one take the new look.
    Invalidate();
    RefreshShownEditor();
}

void TgdBaseGrid::DropButtonObjects(std::initializer_list<TgdButtonType> kinds) {
    for (TgdButtonType t : kinds)
        if (!(t == TgdButtonType::btCombo && comboButtonOwn_)) buttons_[static_cast<size_t>(t)].reset();
    RepaintButtons();
}

void TgdBaseGrid::ResizeDropDownButtons() { DropButtonObjects({TgdButtonType::btCombo, TgdButtonType::btNormal}); }

void TgdBaseGrid::ResizeSpinButtons() { DropButtonObjects({TgdButtonType::btVertSpin, TgdButtonType::btHorzSpin}); }

}  // namespace grid
