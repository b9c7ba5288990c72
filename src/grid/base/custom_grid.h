#pragma once
// TCustomGrid_gd, the base window of every grid: the geometry of fixed and scrolling columns
// and rows, top-left scrolling with the window scroll bars, a plain painting of lines and
// cells, the current cell and range selection moved by keys and mouse, and resizing and
// moving lines by dragging. The data grid derives from it and replaces painting and keys.
// The arithmetic lives in grid_layout.h; this class holds the state and talks to the window.
// Split by concern: custom_grid_geometry.cpp (counts, sizes, layout, scrolling),
// custom_grid_paint.cpp (painting and drag feedback), custom_grid_input.cpp (current cell,
// selection, keys, mouse).
#include <cstdint>

#include "framework/core/set.h"
#include "framework/widgets/controls.h"
#include "grid/base/common_routines.h"
#include "grid/base/grid_layout.h"

namespace grid {

class TInplaceEdit;

// Behaviour switches of the base grid.
enum class TGridOption_gd : uint8_t {
    boFixedVertLines, boFixedHorzLines, boVertLines, boHorzLines, boRangeSelect, boDrawFocusSelected,
    boRowSizing, boColSizing, boRowMoving, boColMoving, boEditing, boTabs, boRowSelect,
    boAlwaysShowEditor, boThumbTracking
};
using TGridOptions_gd = fw::TSet<TGridOption_gd, 15>;
constexpr bool HasOption(TGridOptions_gd s, TGridOption_gd o) { return s.Contains(o); }

enum class TGridTrackState_gd : uint8_t { gtNormal, gtSelecting, gtRowSizing, gtColSizing, gtRowMoving, gtColMoving };

// Cell states handed to PaintCell.
enum : uint8_t { cdSelected = 1, cdFocused = 2, cdFixed = 4 };
using TGridCellState_gd = uint8_t;

// Directions of automatic scrolling while dragging.
enum : uint8_t { sdLeft = 1, sdRight = 2, sdUp = 4, sdDown = 8 };

class TCustomGrid_gd : public fw::TCustomControl {
public:
    explicit TCustomGrid_gd(fw::TComponent* AOwner);
    ~TCustomGrid_gd() override;
    std::string ClassName() const override { return "TCustomGrid_gd"; }

    // ---- geometry ----
    int32_t ColCount() const { return colCount_; }
    void SetColCount(int32_t n);
    int32_t RowCount() const { return rowCount_; }
    void SetRowCount(int32_t n);
    int32_t FixedCols() const { return fixedCols_; }
    void SetFixedCols(int32_t n);
    int32_t FixedRows() const { return fixedRows_; }
    void SetFixedRows(int32_t n);
    int32_t DefaultColWidth() const { return defaultColWidth_; }
    void SetDefaultColWidth(int32_t w);
    int32_t DefaultRowHeight() const { return defaultRowHeight_; }
    void SetDefaultRowHeight(int32_t h);
    int32_t GetColWidth(int32_t i) const;
    void SetColWidth(int32_t i, int32_t w);
    int32_t GetRowHeight(int32_t i) const;
    void SetRowHeight(int32_t i, int32_t h);
    const TExtentTable& ColWidths() const { return colWidths_; }
    const TExtentTable& RowHeights() const { return rowHeights_; }
    int32_t GridLineWidth() const { return gridLineWidth_; }
    void SetGridLineWidth(int32_t w);
    TGridOptions_gd Options() const { return options_; }
    void SetOptions(TGridOptions_gd o);
    fw::TScrollStyle ScrollBars() const { return scrollBars_; }
    void SetScrollBars(fw::TScrollStyle s);
    fw::TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(fw::TBorderStyle s);
    fw::TColor FixedColor() const { return fixedColor_; }
    void SetFixedColor(fw::TColor c);
    bool DefaultDrawing() const { return defaultDrawing_; }
    void SetDefaultDrawing(bool v) { defaultDrawing_ = v; }
    bool SaveCellExtents() const { return saveCellExtents_; }
    void SetSaveCellExtents(bool v) { saveCellExtents_ = v; }

    int32_t LeftCol() const { return topLeft_.Col; }
    void SetLeftCol(int32_t c);
    int32_t TopRow() const { return topLeft_.Row; }
    void SetTopRow(int32_t r);
    TCellCoord_gd TopLeft() const { return topLeft_; }
    int32_t HorzPixelOffset() const { return horzPixelOffset_; }

    TGridLayout ComputeLayout() const;
    // The layout for a client area of the given size.
    TGridLayout LayoutFor(int32_t width, int32_t height) const;
    TCellCoord_gd CellAtPoint(int32_t x, int32_t y) const;
    fw::TRect RangeRect(int32_t left, int32_t top, int32_t right, int32_t bottom) const;
    fw::TRect CellBounds(int32_t col, int32_t row) const { return RangeRect(col, row, col, row); }
    void InvalidateCell(int32_t col, int32_t row);
    void InvalidateRange(const TCellRange_gd& r);
    // While true every cell and range invalidation is dropped (a descendant batches changes
    // into one repaint).
    virtual bool IsPaintLocked() const { return false; }
    void InvalidateAll() { Invalidate(); }
    int32_t VisibleRowCount() const;
    int32_t VisibleColCount() const;
    // The largest useful top-left (the last page).
    TCellCoord_gd MaxTopLeft() const;
    void ScrollData(int32_t dx, int32_t dy);
    virtual void SyncScrollRanges();
    virtual void SyncScrollPositions();
    // The reaction to a scroll-bar message (bar SB_HORZ or SB_VERT).
    virtual void ScrollByCode(int bar, int code, int pos);

    // ---- current cell and selection ----
    int32_t Col() const { return current_.Col; }
    int32_t Row() const { return current_.Row; }
    TCellCoord_gd Current() const { return current_; }
    TCellCoord_gd Anchor() const { return anchor_; }
    TCellRange_gd GetSelection() const;
    void SetCurrentCell(int32_t col, int32_t row, bool moveAnchor, bool show);
    void GoToCell(int32_t col, int32_t row, bool moveAnchor);
    void ExtendSelectionTo(const TCellCoord_gd& cell);
    void ScrollIntoView(const TCellCoord_gd& cell);
    void MoveColumn(int32_t from, int32_t to);
    void MoveRow(int32_t from, int32_t to);
    TGridTrackState_gd TrackState() const { return trackState_; }

    // ---- the in-place editor (boEditing) ----
    TInplaceEdit* InplaceEditor() const { return editor_; }
    bool EditorMode() const { return editorMode_; }
    void SetEditorMode(bool v);
    int32_t EditorCol() const { return editorCol_; }
    int32_t EditorRow() const { return editorRow_; }
    // Creates, loads and places the editor over the current cell when editing is allowed.
    void SyncEditor();
    // Stores the editor's text and hides it.
    void HideEditorWindow();
    void FlushEditorText();
    bool IsOnSizingLine(int32_t x, int32_t y) const;
    // Inserts (amount > 0) or deletes lines at position on one axis.
    void AdjustLines(int32_t position, int32_t amount, bool rows);

    // Drag feedback as overlay state, drawn at the end of each paint.
    bool SizingLineShown() const { return sizingLineShown_; }
    int32_t SizingLinePos() const { return sizingLinePos_; }
    bool MoveLineShown() const { return moveLineShown_; }
    int32_t MoveTo() const { return moveTo_; }

    // Scroll-bar and timer messages.
    void WndProc(fw::TMessage& Message) override;
    void Resize() override;

protected:
    virtual void SetTopLeft(int32_t left, int32_t top);
    // Limits a top-left cell the grid is about to scroll to (a grid with hidden lines keeps it
    // on shown ones within its last page); the base grid takes it as it is.
    virtual void FitTopLeft(int32_t& /*left*/, int32_t& /*top*/) const {}
    virtual void ScrollCellArea(int32_t dx, int32_t dy, const TGridLayout& layout);
    virtual void AfterTopLeftMove(const TCellCoord_gd& old);
    virtual void PaintCell(int32_t col, int32_t row, const fw::TRect& rect, TGridCellState_gd state);
    virtual bool CanSelectCell(int32_t col, int32_t row);
    virtual bool GridAcceptsKey(uint16_t key, fw::TShiftState shift);
    virtual void AfterColumnMove(int32_t from, int32_t to);
    virtual void AfterRowMove(int32_t from, int32_t to);
    virtual void CountsChanged(int32_t oldColCount, int32_t oldRowCount);
    virtual void TopLeftNotify();
    // Editor hooks: what the editor shows and where its text goes.
    virtual bool EditorAcceptsChar(char ch);
    virtual bool EditAllowed() const { return editModifiable_; }
    virtual std::string GetEditorText(int32_t col, int32_t row);
    virtual void StoreEditorText(int32_t col, int32_t row, const std::string& text);
    virtual std::string GetEditorMask(int32_t col, int32_t row);
    // 0 no limit, -1 read-only text.
    virtual int32_t GetEditorLimit();
    virtual bool EditorAllowed() const;
    virtual TInplaceEdit* NewEditor();
    void BeginEditorMode();
    void EndEditorMode();
    void BeginEditorWithChar(char ch);
    void KeyPress(char& Key) override;
    // The framework's double-click message reaches a grid only as a button-down with ssDouble:
    // the grid's own press handling fires the double click (FireDblClick), once.
    void DblClick() override {}
    void FireDblClick() { fw::TCustomControl::DblClick(); }
    virtual void AutoScrollStep(uint8_t directions);
    virtual void ColumnWidthsChanged();
    virtual void RowHeightsChanged();
    // Whether the grid or a window inside it has the focus.
    virtual bool HasFocusWithin() const;

    void Paint() override;
    void KeyDown(uint16_t& Key, fw::TShiftState Shift) override;
    void MouseDown(fw::TMouseButton Button, fw::TShiftState Shift, int X, int Y) override;
    void MouseMove(fw::TShiftState Shift, int X, int Y) override;
    void MouseUp(fw::TMouseButton Button, fw::TShiftState Shift, int X, int Y) override;
    void DoEnter() override;
    void DoExit() override;

    void ResetPositions();
    // The pixel offset of a single column, clamped to what the column overhangs the window.
    void ScrollPixelsTo(int32_t offset);
    void ResizeGrid(int32_t newCols, int32_t newRows);
    void InvalidateSelectionChange(const TCellRange_gd& old);
    int32_t LineWidthOf(bool horz) const;
    // Sizing-line hit test: the state it would start and the line (-1 none).
    TGridTrackState_gd SizingLineAt(int32_t x, int32_t y, int32_t& line, int32_t& linePos, int32_t& offset) const;
    void TrackMoveLine(int32_t coord, int32_t hit, bool rows);
    void OnAutoScrollTimer();
    void DrawOverlay(fw::TCanvas& canvas);

    TCellCoord_gd anchor_{1, 1};
    TCellCoord_gd current_{1, 1};
    TCellCoord_gd topLeft_{1, 1};
    int32_t colCount_ = 5;
    int32_t rowCount_ = 5;
    int32_t fixedCols_ = 1;
    int32_t fixedRows_ = 1;
    int32_t defaultColWidth_ = 64;
    int32_t defaultRowHeight_ = 24;
    int32_t gridLineWidth_ = 1;
    TExtentTable colWidths_;
    TExtentTable rowHeights_;
    TExtentTable tabStops_;
    TGridOptions_gd options_;
    fw::TScrollStyle scrollBars_ = fw::TScrollStyle::ssBoth;
    fw::TBorderStyle borderStyle_ = fw::TBorderStyle::bsSingle;
    fw::TColor fixedColor_;
    bool defaultDrawing_ = true;
    bool saveCellExtents_ = true;
    int32_t horzPixelOffset_ = 0;
    TGridTrackState_gd trackState_ = TGridTrackState_gd::gtNormal;
    int32_t sizingLine_ = -1, sizingLinePos_ = 0, sizingOffset_ = 0;
    bool sizingLineShown_ = false;
    int32_t moveFrom_ = -1, moveTo_ = -1;
    bool moveLineShown_ = false;
    bool autoScrolling_ = false;
    bool syncingRanges_ = false;
    TInplaceEdit* editor_ = nullptr;
    int32_t editorCol_ = -1, editorRow_ = -1;
    bool editorMode_ = false;
    bool editModifiable_ = true;
    bool focusToEditor_ = false;  // the focus is being handed to the editor, not leaving
    fw::TPoint lastHitPoint_{-1, -1};  // client point of the last hit test, for the cursor

    friend class TInplaceEdit;
};

// Registers the base grid's published properties and its "ColWidths" and "RowHeights" for the
// component stream; done by the first grid created.
void RegisterCustomGridProperties();
}  // namespace grid
namespace fw {
class TReader;
}
namespace grid {
// Reads a "ColWidths" ("RowHeights") list into the grid's widths (heights); entries past the
// grid's count are read and ignored.
void ReadExtentList(fw::TReader& reader, TCustomGrid_gd& grid, bool rows);

// The timer id of automatic scrolling while dragging.
inline constexpr uintptr_t kAutoScrollTimer = 1;

}  // namespace grid
