// The mouse cursor the data grid shows at a point: split cursors over resize zones, the three
// grid cursors (a mirrored arrow where a press starts a cell range, a thick arrow right over
// the row bar and down over a heading where a press selects), the I-beam over editable text,
// and the grid's own cursor elsewhere. The three cursors are made once, from pictures drawn
// here as two-colour masks.
#include <cstdlib>

#include "framework/widgets/forms.h"
#include "framework/widgets/messages.h"
#include "framework/widgets/window_api.h"
#include "grid/datagrid/data_grid.h"

namespace grid {

using namespace fw;

namespace {

// A 32 x 32 two-colour cursor from a picture: 'X' black, 'o' white, anything else clear.
HCURSOR CursorFromPicture(const std::vector<std::string>& rows, int hotX, int hotY) {
    uint8_t andMask[32 * 4], xorMask[32 * 4];
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            char c = y < static_cast<int>(rows.size()) && x < static_cast<int>(rows[y].size()) ? rows[y][x] : ' ';
            uint8_t bit = static_cast<uint8_t>(0x80 >> (x % 8));
            uint8_t& a = andMask[y * 4 + x / 8];
            uint8_t& v = xorMask[y * 4 + x / 8];
            if (x % 8 == 0) a = v = 0;
            if (c != 'X' && c != 'o') a |= bit;  // clear
            if (c == 'o') v |= bit;              // white
        }
    return CreateCursor(hotX, hotY, 32, 32, andMask, xorMask);
}

// A filled shape with a black outline: inside(x, y) tells the pixels of the shape.
template <class Inside>
std::vector<std::string> Outlined(Inside inside) {
    std::vector<std::string> rows(32, std::string(32, ' '));
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            if (!inside(x, y)) continue;
            bool edge = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
            rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = edge ? 'X' : 'o';
        }
    return rows;
}

struct TGridCursors {
    HCURSOR Range = 0, RowSelect = 0, ColSelect = 0;
    TGridCursors() {
        // The standard arrow mirrored: the tip at (13, 4), the head opening down and left,
        // the tail leaving down-left.
        Range = CursorFromPicture(Outlined([](int x, int y) {
                                      int dy = y - 4, dx = 13 - x;
                                      bool head = dy >= 0 && dy <= 12 && dx >= 0 && dx <= dy;
                                      bool tail = dy > 8 && dy <= 18 && dx - (dy - 8) >= 1 && dx - (dy - 8) <= 3 && dx <= 12;
                                      return head || tail;
                                  }),
                                  13, 4);
        // A thick arrow pointing right, its tip at (26, 16).
        auto right = [](int x, int y) {
            bool shaft = x >= 6 && x <= 18 && y >= 13 && y <= 19;
            bool head = x >= 18 && x <= 26 && std::abs(y - 16) <= 26 - x;
            return shaft || head;
        };
        RowSelect = CursorFromPicture(Outlined(right), 26, 16);
        // The same arrow turned to point down, its tip at (13, 26).
        ColSelect = CursorFromPicture(Outlined([right](int x, int y) { return right(y, x + 3); }), 13, 26);
    }
};

const TGridCursors& GridCursors() {
    static const TGridCursors cursors;
    return cursors;
}

}  // namespace

HCURSOR TgdBaseGrid::CursorAt(int32_t x, int32_t y, int32_t row, int32_t col) const {
    const HCURSOR own = Screen->Cursors(Cursor());
    // A resize in progress keeps the split cursor its zone showed (the same shape as below, so
    // the cursor does not turn when the press starts); a held spin button keeps whatever shows;
    // moving lines shows the drag cursor all the way.
    switch (mouseStatus_) {
        case msResizeRow: case msResizeHeading: return Screen->Cursors(crVSplit);
        case msResizeCol: case msResizeRowBar: return Screen->Cursors(crHSplit);
        case msCellPressed: return 0;
        case msMoveRows: case msMoveCols: return Screen->Cursors(DragCursor());
        default: break;
    }
    if (x >= ClientWidth() || y >= ClientHeight()) return Screen->Cursors(crDefault);
    int32_t line = 0, offset = 0;
    switch (ResizeZoneAt(x, y, line, offset)) {
        case msResizeRow: case msResizeHeading: return Screen->Cursors(crVSplit);
        case msResizeCol: case msResizeRowBar: return Screen->Cursors(crHSplit);
        default: break;
    }
    auto fixedSelected = [this](const TgdSelection& sel, int32_t fixed) {
        for (int32_t i = 1; i <= fixed; ++i)
            if (sel.IsSelected(i)) return true;
        return false;
    };
    const bool fixedColSelected = fixedSelected(colSel_, fixedColCount_);
    const bool fixedRowSelected = fixedSelected(rowSel_, fixedRowCount_);
    // A press on a selected heading or row-bar cell may start a move instead of a selection.
    const bool colMovePress = ColSelectMode() == TgdColSelectMode::csMulti && ColMoving() && !fixedColSelected;
    const bool rowMovePress = RowMoving() && !fixedRowSelected;
    HCURSOR base = own;
    if (SelectedAreaCursor() != crDefault && col >= 0 && row >= 0 && IsCellSelected(col, row) &&
        !(row == 0 && col > 0 && colMovePress) && !(col == 0 && row > 0 && rowMovePress))
        base = Screen->Cursors(SelectedAreaCursor());
    if (col < 0 || row < 0) return base;  // right of the last column or below the last row

    if (col > 0 && row == 0) {
        if (ColSelectMode() != TgdColSelectMode::csMulti) return base;
        bool selects = colSel_.Count() == 0 || !colSel_.IsSelected(col) || !ColMoving() || fixedColSelected;
        if (selects && SelectableLine(col, -1) && !PointOnHeadingButton(x, y, col) && !IsCellHeading(col))
            return GridCursors().ColSelect;
        return own;
    }
    if (col == 0 && row > 0) {
        if (RowSelectMode() == TgdRowSelectMode::rsSingle || RowSelectMode() == TgdRowSelectMode::rsMulti) {
            bool selects = !rowSel_.IsSelected(row) || status_ != 2 || !RowMoving() || fixedRowSelected;
            if (selects && SelectableLine(-1, row) && !IsInsertRow(row)) return GridCursors().RowSelect;
        }
        return base;
    }
    if (col == 0 && row == 0) return own;

    const TgdGridMode mode = GridMode();
    const TRect cell = CellBounds(col, row);
    if (x >= cell.Left && x < cell.Left + 3 && mode != TgdGridMode::gmListBox &&
        CellSelectMode() == TgdCellSelectMode::cmRange)
        return SelectableLine(col, row) && !IsInsertRow(row) ? GridCursors().Range : own;
    if (mode == TgdGridMode::gmListBox || mode == TgdGridMode::gmBrowse) return base;
    const int32_t dataCol = DisplayToDataCol(col), dataRow = DisplayToDataRow(row);
    // The blank insert row takes typing like a data row: its settings decide as theirs do.
    const bool insertRow = IsInsertRow(row);
    if (dataCol < 1 || dataCol > Cols() || dataRow < 1 || (dataRow > Rows() && !insertRow)) return own;
    if (insertRow ? EffectiveReadOnly(LevelsOf(dataCol, dataRow)) : IsCellReadOnlyAt(dataCol, dataRow)) return own;
    TgdDropDownStyle style = TgdDropDownStyle::ddDropDown;
    TgdButtonType button = EffectiveButtonType(LevelsOf(dataCol, dataRow), GridLevel(), &style);
    if ((button == TgdButtonType::btCombo || button == TgdButtonType::btDateTimeDropDown ||
         button == TgdButtonType::btDateTimePopup) &&
        style == TgdDropDownStyle::ddDropDownList)
        return own;
    switch (EffectiveControlType(LevelsOf(dataCol, dataRow))) {
        case TgdControlType::ctText:
            return AlwaysShowEditor() && ButtonPartAt(x, y, col, row) == TgdSpinButton::sbNone
                       ? Screen->Cursors(crIBeam)
                       : own;
        case TgdControlType::ctCheck: return own;
        default: return 0;
    }
}

HCURSOR GridRangeCursor() { return GridCursors().Range; }
HCURSOR GridRowSelectCursor() { return GridCursors().RowSelect; }
HCURSOR GridColSelectCursor() { return GridCursors().ColSelect; }

}  // namespace grid
