#pragma once
// The data grid: TgdBaseGrid holds columns, rows and cells addressed by data position over the
// base grid's display positions, the published settings with their defaults, and the indexed
// column, row and cell accessors with their range checks; TgdGrid is the class forms place.
// Split by concern: data_grid.cpp (construction, counts, published settings),
// data_grid_lines.cpp (columns and rows: lookups, moves, hiding, widths), data_grid_cells.cpp
// (cell settings and effective settings).
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>

#include "framework/core/streams.h"
#include "framework/core/string_list.h"
#include "framework/core/variant.h"
#include "grid/base/cell_storage.h"
#include "grid/base/custom_grid.h"
#include "grid/datagrid/current_cell.h"
#include "grid/datetime/date_time_def.h"
#include "grid/editors/grid_adapters.h"
#include "grid/editors/grid_buttons.h"
#include "grid/model/cell_props.h"
#include "grid/model/display_order.h"
#include "grid/model/lines.h"
#include "grid/model/selection.h"

namespace grid {

class TgdCombo;
class TgdComboGrid;
class TgdDropDownForm;
class TgdGridImageLink;
class TgdGridMaskLink;

// What a selection change concerns, as OnSelectChanged reports it (TgdSelectType).
enum : int32_t { stRows = 0, stCols = 1, stRange = 2 };
enum class TgdGridMode : uint8_t { gmListBox, gmEdit, gmEditInsert, gmBrowse };
// The part of a cell button under the mouse: none, the up (or right) half, the down (or left)
// half of a spin button, or the whole of another button.
enum class TgdSpinButton : uint8_t { sbNone, sbUp, sbDown, sbButton };
enum class TgdCellSelectMode : uint8_t { cmNone, cmRange };
enum class TgdColSelectMode : uint8_t { csNone, csMulti };
enum class TgdRowSelectMode : uint8_t { rsNone, rsSingle, rsMulti };
enum class TgdResizeCols : uint8_t { rcNone, rcSingle, rcAll };
enum class TgdResizeRows : uint8_t { rrNone, rrSingle, rrAll };
enum class TgdRowChangedIndicator : uint8_t { riOn, riOff, riAutoReset };
enum class TgdScrollSpeed : uint8_t { spHigh, spLow, spVariable };
enum class TgdGridLines : uint8_t { glNone, glVertLines, glHorzLines, glBoth };
enum class TgdHeadingButton : uint8_t { hbCell, hbButton, hbNone };
enum class TgdSelectionType : uint8_t { sltDefault, sltInvert, sltColor };
enum class TgdFocusBorder : uint8_t { fbNone, fbDot, fbSingle, fbDouble };
enum class TgdInactiveButtonState : uint8_t { ibsBackGround, ibsPicture, ibsNone };

// The state of a cell handed to OnPaintCell: a set of these bits.
enum : uint8_t { pcsCurrent = 1, pcsSelected = 2, pcsFixed = 4 };
using TgdPaintCellState = uint8_t;

// The appearance of a data cell that OnGetDrawInfo may change before the cell is drawn.
struct TgdDrawInfo {
    fw::TFont* Font = nullptr;
    fw::TColor Color = fw::clNone;
    TgdWordWrap WordWrap = TgdWordWrap::wwDefault;
    fw::TColor TransparentColor = fw::clNone;
    TgdVertAlignment VertAlignment = TgdVertAlignment::vtaDefault;
    TgdHorzAlignment HorzAlignment = TgdHorzAlignment::htaDefault;
};

// A published setting that only stores its value and repaints; its behaviour belongs to the
// parts of the grid that read it.
#define GD_STORED_PROPERTY(Type, Name, Default)        \
public:                                                \
    Type Name() const { return Name##_; }              \
    void Set##Name(Type v) {                           \
        if (v == Name##_) return;                      \
        Name##_ = v;                                   \
        Invalidate();                                  \
    }                                                  \
                                                       \
private:                                               \
    Type Name##_ = Default;

// An appearance setting whose change repaints only the part of the grid it shows in.
#define GD_APPEARANCE_PROPERTY(Type, Name, Default, Repaint) \
public:                                                      \
    Type Name() const { return Name##_; }                    \
    void Set##Name(Type v) {                                 \
        if (v == Name##_) return;                            \
        Name##_ = v;                                         \
        Repaint();                                           \
    }                                                        \
                                                             \
private:                                                     \
    Type Name##_ = Default;

// The window timers of the data grid (the base grid's automatic scrolling uses id 1 too,
// only while it drags, when no cell button is hot).
inline constexpr uintptr_t kHoverTimer = 1;
inline constexpr uintptr_t kSpinTimer = 2;
// Posted to the grid to take the focus back after a refused exit.
inline constexpr fw::UINT kRefocusMessage = fw::WM_USER + 0x31;

class TgdBaseGrid;

// The grid's watch on the date-time definitions it uses: a definition that goes away is
// dropped from the grid, its columns, rows and cells.
class TgdGridDateTimeLink : public TgdDateTimeLink {
public:
    explicit TgdGridDateTimeLink(TgdBaseGrid& grid) : grid_(grid) {}
    std::string ClassName() const override { return "TgdGridDateTimeLink"; }
    void DateTimeDefDestroyed(TgdDateTimeDefComponent* def) override;

private:
    TgdBaseGrid& grid_;
};

// The grid's heading font. A font assigned into it from outside is a heading font of the
// grid's own: the grid hears of it before the copy (HeadingParentFont goes off). The grid's
// own copies of its parent's font go through AssignQuietly; a change of one attribute (a
// stream read setting the name, height, style one by one) is no assignment.
class TgdHeadingFont : public fw::TFont {
public:
    void Assign(const fw::TPersistent& source) override {
        if (&source == this) return;
        if (OnAssigning) OnAssigning();
        fw::TFont::Assign(source);
    }
    void AssignQuietly(const fw::TFont& source) { fw::TFont::Assign(source); }
    std::function<void()> OnAssigning;
};

// The mouse status: what a press started, until the button goes up.
enum : uint8_t {
    msNone = 0, msRows = 1, msCols = 2, msRange = 3, msAllRows = 4, msResizeRow = 5, msResizeCol = 6,
    msResizeHeading = 7, msResizeRowBar = 8, msMoveRows = 9, msMoveCols = 10, msCellPressed = 11,
    msHeadingPressed = 12
};
// Where a click was: 0 heading, 1 row bar, 2 the top-left corner, 3 a data cell, 4 outside.
int32_t ClickPosition(int32_t dataCol, int32_t dataRow);

// The variable scroll delay: slow until the pointer is half the reference distance (at most
// 30 pixels) outside, then fast.
int32_t VariableScrollDelay(int32_t distance, int32_t reference, int32_t slowDelay, int32_t fastDelay);

// The parts of a grid that a save carries: its own published settings, its columns, its rows
// and its cells.
enum class TgdPropKind : uint8_t { pkGrid, pkCols, pkRows, pkCells };
using TgdPropKinds = fw::TSet<TgdPropKind, 4>;
inline constexpr TgdPropKinds AllPropKinds{TgdPropKind::pkGrid, TgdPropKind::pkCols, TgdPropKind::pkRows,
                                           TgdPropKind::pkCells};

class TgdBaseGrid : public TCustomGrid_gd, public TgdLineOwner {
public:
    explicit TgdBaseGrid(fw::TComponent* AOwner);
    ~TgdBaseGrid() override;
    std::string ClassName() const override { return "TgdBaseGrid"; }

    // ---- size and layout ----
    int32_t Cols() const { return ColCount() - 1; }
    void SetCols(int32_t n);
    // Data rows: the blank insert row of gmEditInsert is not one of them.
    int32_t Rows() const { return RowCount() - 1 - insertRowCount_; }
    void SetRows(int32_t n);
    int32_t FixedColCount() const { return fixedColCount_; }
    void SetFixedColCount(int32_t n);
    int32_t FixedRowCount() const { return fixedRowCount_; }
    void SetFixedRowCount(int32_t n);
    bool HeadingOn() const { return headingOn_; }
    void SetHeadingOn(bool v);
    int32_t HeadingHeight() const { return headingHeight_; }
    void SetHeadingHeight(int32_t h);
    bool RowBarOn() const { return rowBarOn_; }
    void SetRowBarOn(bool v);
    int32_t RowBarWidth() const { return rowBarWidth_; }
    void SetRowBarWidth(int32_t w);
    void SetDefaultColWidth(int32_t w);
    void SetDefaultRowHeight(int32_t h);
    TgdDrawOverlap DrawOverlap() const { return drawOverlap_; }
    void SetDrawOverlap(TgdDrawOverlap o);
    const std::string& CheckBoxValues() const { return checkBoxValues_; }
    void SetCheckBoxValues(const std::string& v);
    TgdGridMode GridMode() const { return gridMode_; }
    void SetGridMode(TgdGridMode mode);
    bool StoreData() const { return store_ != nullptr; }
    void SetStoreData(bool v);
    Tgd2DStorage* Store() const { return store_.get(); }
    bool ThumbTracking() const { return HasOption(Options(), TGridOption_gd::boThumbTracking); }
    void SetThumbTracking(bool v);
    std::string Version() const { return "2.0"; }
    void SetVersion(const std::string&) {}
    const fw::TFont& HeadingFont() const { return headingFont_; }
    fw::TFont& HeadingFont() { return headingFont_; }
    // Copies f into the heading font (nothing for none or the heading font itself): the
    // heading then keeps its own font, whatever happens to the parent's.
    void SetHeadingFont(const fw::TFont* f);
    // The heading alignment, with the alignment of older streams kept beside it (0 left,
    // 1 right, 2 centre); an older stream's alignment equal to the kept one changes nothing.
    TgdHorzAlignment HeadingHorzAlignment() const { return headingHorzAlignment_; }
    void SetHeadingHorzAlignment(TgdHorzAlignment a);
    void SetLegacyHeadingAlignment(uint8_t alignment);
    uint8_t LegacyHeadingAlignment() const { return legacyHeadingAlignment_; }
    // The repaints of the appearance settings: the heading row (while shown, or always), the
    // row bar, the cells with buttons and the editor; the spin delays repaint nothing.
    void RepaintHeadingRow() {
        if (HeadingOn()) InvalidateRow(0);
    }
    void RepaintHeadingRowAlways() { InvalidateRow(0); }
    void RepaintRowBar() { InvalidateCol(0); }
    void RepaintButtons();
    // The combo and ellipsis buttons (unless the combo has a picture of its own), or the spin
    // buttons, are made again at their next use, at the new size; the others keep theirs.
    void ResizeDropDownButtons();
    void ResizeSpinButtons();
    void DropButtonObjects(std::initializer_list<TgdButtonType> kinds);
    void KeepsItsValue() {}
    // Settings the editor shows as well: it is laid over its cell afresh.
    void RepaintWithEditor() {
        Invalidate();
        RefreshShownEditor();
    }
    void RefreshShownEditor();
    // The picture options repaint the cells and reach the copies the current cell holds.
    void PictureOptionsChanged();

    GD_STORED_PROPERTY(TgdCellSelectMode, CellSelectMode, TgdCellSelectMode::cmRange)
    GD_STORED_PROPERTY(TgdColSelectMode, ColSelectMode, TgdColSelectMode::csMulti)
    GD_STORED_PROPERTY(bool, ColMoving, true)
    GD_STORED_PROPERTY(bool, RowMoving, true)
    GD_STORED_PROPERTY(TgdResizeCols, ResizeCols, TgdResizeCols::rcSingle)
    GD_STORED_PROPERTY(TgdResizeRows, ResizeRows, TgdResizeRows::rrAll)
    GD_STORED_PROPERTY(bool, ResizeColsInGrid, false)
    GD_STORED_PROPERTY(bool, ResizeRowsInGrid, false)

public:
    // The focus indication shows also while the grid has no focus; the editor learns it at once.
    bool AlwaysShowFocus() const { return alwaysShowFocus_; }
    void SetAlwaysShowFocus(bool v);

public:
    // The current cell passes over read-only lines; a change puts it on a column that may hold
    // it at once.
    bool SkipReadOnly() const { return SkipReadOnly_; }
    void SetSkipReadOnly(bool v);

private:
    bool SkipReadOnly_ = true;

public:
    bool WantTabs() const { return WantTabs_; }
    // Also passed to the editor in use.
    void SetWantTabs(bool v);

private:
    bool WantTabs_ = true;
    GD_STORED_PROPERTY(bool, TabRowWrap, true)
    GD_STORED_PROPERTY(bool, CheckMouseFocus, true)

public:
    // Switching to riOff or riAutoReset forgets the changed marks of ended row edits.
    TgdRowChangedIndicator RowChangedIndicator() const { return rowChangedIndicator_; }
    void SetRowChangedIndicator(TgdRowChangedIndicator v);

    // The bars it names stay shown (disabled when nothing scrolls); a change shows at once
    // and resizes an open drop-down list to the list grid.
    fw::TScrollStyle AlwaysShowScrollBar() const { return alwaysShowScrollBar_; }
    void SetAlwaysShowScrollBar(fw::TScrollStyle v);

private:
    fw::TScrollStyle alwaysShowScrollBar_ = fw::TScrollStyle::ssNone;

public:
    GD_STORED_PROPERTY(TgdScrollSpeed, ScrollSpeed, TgdScrollSpeed::spVariable)
public:
    // A combo list grid has none of its own: it reads its owner grid's (TgdComboGrid).
    virtual bool AutoScale() const { return autoScale_; }
    virtual void SetAutoScale(bool v) {
        if (v == autoScale_) return;
        autoScale_ = v;
        Invalidate();
    }

private:
    bool autoScale_ = false;

public:
    GD_APPEARANCE_PROPERTY(TgdGridLines, GridLines, TgdGridLines::glBoth, RepaintWithEditor)
    GD_STORED_PROPERTY(fw::TColor, LineColor, fw::clSilver)
    GD_STORED_PROPERTY(fw::TColor, FixedLineColor, 0)
    GD_APPEARANCE_PROPERTY(bool, Is3D, false, RepaintWithEditor)
    GD_STORED_PROPERTY(fw::TColor, HeadingColor, fw::clBtnFace)
    GD_STORED_PROPERTY(bool, Heading3D, true)

public:
    // The heading takes the parent's font (not the grid's own) while this is on.
    bool HeadingParentFont() const { return headingParentFont_; }
    void SetHeadingParentFont(bool v);

    GD_APPEARANCE_PROPERTY(TgdVertAlignment, HeadingVertAlignment, TgdVertAlignment::vtaDefault, RepaintHeadingRow)
    GD_APPEARANCE_PROPERTY(TgdWordWrap, HeadingWordWrap, TgdWordWrap::wwDefault, RepaintHeadingRow)
    GD_APPEARANCE_PROPERTY(TgdHeadingButton, HeadingButton, TgdHeadingButton::hbNone, RepaintHeadingRowAlways)
    GD_APPEARANCE_PROPERTY(TgdHorzAlignment, HorzAlignment, TgdHorzAlignment::htaDefault, RepaintWithEditor)
    GD_APPEARANCE_PROPERTY(TgdVertAlignment, VertAlignment, TgdVertAlignment::vtaDefault, RepaintWithEditor)
    GD_APPEARANCE_PROPERTY(TgdWordWrap, WordWrap, TgdWordWrap::wwDefault, RepaintWithEditor)
    GD_APPEARANCE_PROPERTY(TgdVertAlignment, RowBarAlignment, TgdVertAlignment::vtaDefault, RepaintRowBar)
    GD_STORED_PROPERTY(bool, RowBarIndicator, true)
    GD_APPEARANCE_PROPERTY(fw::TColor, EditColor, fw::clNone, RefreshShownEditor)
    GD_APPEARANCE_PROPERTY(fw::TColor, EditFontColor, fw::clNone, RefreshShownEditor)
    GD_STORED_PROPERTY(fw::TColor, SelectionColor, fw::clHighlight)
    GD_STORED_PROPERTY(fw::TColor, SelectionFontColor, fw::clHighlightText)
    GD_STORED_PROPERTY(TgdSelectionType, SelectionType, TgdSelectionType::sltDefault)
    GD_STORED_PROPERTY(TgdFocusBorder, FocusBorder, TgdFocusBorder::fbDot)
    GD_STORED_PROPERTY(fw::TColor, FocusColor, fw::clNone)
    GD_STORED_PROPERTY(fw::TColor, FocusFontColor, fw::clNone)
    GD_STORED_PROPERTY(fw::TCursor, SelectedAreaCursor, fw::crDefault)
    GD_APPEARANCE_PROPERTY(int32_t, ButtonEdgeWidth, 2, RepaintButtons)
    GD_APPEARANCE_PROPERTY(int32_t, DefaultButtonWidth, 11, ResizeDropDownButtons)
    GD_APPEARANCE_PROPERTY(int32_t, DefaultButtonHeight, 9, ResizeDropDownButtons)
    GD_APPEARANCE_PROPERTY(int32_t, SpinButtonWidth, 11, ResizeSpinButtons)
    GD_APPEARANCE_PROPERTY(int32_t, SpinButtonHeight, 9, ResizeSpinButtons)
    GD_APPEARANCE_PROPERTY(int32_t, SpinStartDelay, 500, KeepsItsValue)
    GD_APPEARANCE_PROPERTY(int32_t, SpinRepeatDelay, 80, KeepsItsValue)
    GD_STORED_PROPERTY(bool, FlatButtons, true)
    GD_APPEARANCE_PROPERTY(TgdInactiveButtonState, InactiveButtonState, TgdInactiveButtonState::ibsBackGround, RepaintButtons)
    GD_APPEARANCE_PROPERTY(bool, ReadOnlyButton, true, RepaintWithEditor)
    GD_APPEARANCE_PROPERTY(TgdCheckBoxStyle, CheckBoxStyle, TgdCheckBoxStyle::stCheck, RepaintWithEditor)
    GD_APPEARANCE_PROPERTY(bool, StretchPicture, true, PictureOptionsChanged)
    GD_APPEARANCE_PROPERTY(bool, ShrinkPicture, true, PictureOptionsChanged)
    GD_APPEARANCE_PROPERTY(bool, CenterPicture, true, PictureOptionsChanged)
    GD_APPEARANCE_PROPERTY(bool, KeepAspectRatio, false, PictureOptionsChanged)
    GD_APPEARANCE_PROPERTY(fw::TColor, TransparentColor, fw::clNone, PictureOptionsChanged)

public:
    // ---- widths and heights kept in step with the column and row objects ----
    // The base sizes become the current sizes of the column (row) objects shown there; the
    // row bar and heading follow RowBarOn/HeadingOn; hidden lines get 0. LastChanged is the
    // last width (height) that changed, 0 when none did.
    void TakeOverColWidths(int32_t& lastChanged);
    void TakeOverRowHeights(int32_t& lastChanged);
    // One base size set on behalf of a column (row) object, without taking all sizes over.
    void SetDisplayColWidth(int32_t displayCol, int32_t width);
    void SetDisplayRowHeight(int32_t displayRow, int32_t height);
    void ColumnWidthChanged(int32_t displayCol);
    void DisplayRowHeightChanged(int32_t displayRow);
    // OnColResized (OnRowResized) with -1 and the scroll bars brought up to date.
    virtual void FireColResized(int32_t dataCol);
    virtual void FireRowResized(int32_t dataRow);
    // The last DefaultColWidth (DefaultRowHeight) the program set, not the user's resizing.
    int32_t DesignedDefaultColWidth() const { return designedDefaultColWidth_; }
    int32_t DesignedDefaultRowHeight() const { return designedDefaultRowHeight_; }
    // True while the grid is read from (written to) a stream.
    bool IsReadingGrid() const { return readingGrid_ > 0; }
    bool IsWritingGrid() const { return writingGrid_ > 0; }

    // ---- streaming, copying and saving ----
    // While suspended (counted) the collections and the stored data are not written.
    void SuspendStreaming(bool on) {
        if (on)
            ++streamingSuspended_;
        else if (streamingSuspended_ > 0)
            --streamingSuspended_;
    }
    bool StreamingSuspended() const { return streamingSuspended_ > 0; }
    // Saves the chosen parts, of the property kinds of the mask (AllPropertyKinds: all), with
    // the stored data when asked; loads them back. With keepFieldState off a load matches
    // columns by field name instead of data column.
    void SaveToStream(fw::TStream& stream, TgdPropKinds kinds, bool saveData, TgdPropertyKinds propertyMask);
    void SaveToStreamAll(fw::TStream& stream, bool saveData) {
        SaveToStream(stream, AllPropKinds, saveData, AllPropertyKinds);
    }
    void LoadFromStream(fw::TStream& stream, bool keepFieldState);
    // The file is replaced atomically: a failed save leaves the old one whole.
    void SaveToFile(const std::string& fileName, TgdPropKinds kinds, bool saveData, TgdPropertyKinds propertyMask);
    void LoadFromFile(const std::string& fileName, bool keepFieldState);
    // In the registry stand-in: as a binary value, or (with a file name) in that file whose
    // full path the value holds. Loading answers false when the key or a usable value is missing.
    void SaveToRegistry(const std::string& keyPath, const std::string& valueName, bool saveData,
                        TgdPropertyKinds propertyMask, TgdPropKinds kinds, const std::string& fileName);
    void SaveToRegistryAll(const std::string& keyPath, const std::string& valueName, bool saveData,
                           const std::string& fileName) {
        SaveToRegistry(keyPath, valueName, saveData, AllPropertyKinds, AllPropKinds, fileName);
    }
    bool LoadFromRegistry(const std::string& keyPath, const std::string& valueName, bool keepFieldState);
    // Copies a whole grid (a grid only: anything else raises "Cannot assign %s to %s").
    void Assign(const fw::TPersistent& source) override;
    // Copies the chosen parts of another grid (and its stored data when asked).
    void AssignGrid(const TgdBaseGrid& source, TgdPropKinds kinds, bool copyData);
    // Copies the published settings but the excluded ones (names split at ";").
    void CopyProperties(const TgdBaseGrid& source, const std::string& excluded);
    // Takes the source's StoreData and, when on, its stored values.
    void CopyData(const TgdBaseGrid& source);
    void AssignData(const TgdBaseGrid& source);
    // Puts the chosen parts back to the settings of a new grid (the stored data stays).
    void ResetProperties(TgdPropKinds kinds);
    void ResetAllProperties() { ResetProperties(AllPropKinds); }
    bool Copying() const { return copying_; }
    // Whether a load by data column (true) or by field name is running.
    bool FieldState() const { return fieldState_; }
    // The reading and writing marks, counted (the stream component and the form reader).
    void SetReadingGrid(bool on) { readingGrid_ += on ? 1 : (readingGrid_ > 0 ? -1 : 0); }
    void SetWritingGrid(bool on) { writingGrid_ += on ? 1 : (writingGrid_ > 0 ? -1 : 0); }

    // ---- linked components ----
    // The names of the image lists whose pictures the stored data names (kept, copied with
    // the data and streamed as "ImageListIds").
    fw::TStringList& ImageListIds() { return imageListIds_; }
    const fw::TStringList& ImageListIds() const { return imageListIds_; }
    // The image list whose pictures picture cells may name; the mask definitions the text
    // editor takes its masks from. The grid repaints when the image list changes or goes.
    TgdImageListComponent* ImageList() const;
    void SetImageList(TgdImageListComponent* list);
    TgdMaskDefsComponent* MaskDefs() const;
    void SetMaskDefs(TgdMaskDefsComponent* defs);
    // The picture name after (forward) or before the current one in the image list, with the
    // list's name prefix; empty without a list, for a value that is no name, or at the end.
    std::string NextPictureName(const TgdVariant& current, bool forward) const;

    // ---- cursors ----
    // The cursor for a client point over a display cell (-1, -1 outside the cells); 0 leaves
    // the choice to the window's own cursor handling.
    virtual fw::HCURSOR CursorAt(int32_t x, int32_t y, int32_t displayRow, int32_t displayCol) const;

    // ---- columns and rows by data position ----
    // The column of a data column 1..Cols ("Column index %d out of range" otherwise), by
    // field name ("Unknown field name '%s'"), or none for any other kind of value.
    TgdCol* GetCol(const fw::Variant& index);
    TgdCol* GetCol(int32_t dataCol) { return GetCol(fw::Variant(dataCol)); }
    TgdCol* GetCol(const char* fieldName) { return GetCol(fw::Variant(fieldName)); }
    // The column object of any data column, the row bar (0) included; none outside.
    TgdCol* ColObject(int32_t dataCol) const { return cols_.Col(dataCol); }
    // The first data column whose field name matches, ignoring case; none without a match.
    TgdCol* ColByFieldName(const std::string& name) const { return cols_.ColByFieldName(name); }
    // The row object of a data row, made when it has none.
    TgdRow& EnsureRowObject(int32_t dataRow) {
        CheckIndex(0, dataRow, Rows(), 1);
        return rows_.EnsureRow(dataRow);
    }
    // While column settings are read by field name: entry k-1 is the data column that took
    // the settings streamed for column k (0 when none matched).
    std::vector<int32_t>& LoadedColMap() { return loadedColMap_; }
    // Reads the stored-data stream form into the store (turning StoreData on): through the
    // column map of a load by field name when there is one; cells outside the grid's columns
    // and rows, and cells of streamed columns no column took, are dropped.
    void ReadStoredData(fw::TStream& stream);
    TgdRow* RowObject(int32_t dataRow) const { return rows_.Row(dataRow); }
    // Frees a row object that holds only defaults (never the heading row's).
    void DropRowIfDefault(int32_t dataRow) { rows_.DropIfDefault(dataRow); }
    // Puts the kinds of settings of every cell back to their defaults; resetting the selected
    // kind also lets go of a selected cell range.
    void ResetCellProperties(TgdPropertyKinds kinds);
    int32_t DisplayToDataCol(int32_t displayCol) const { return colMap_.DisplayToData(displayCol); }
    int32_t DataToDisplayCol(int32_t dataCol) const { return colMap_.DataToDisplay(dataCol); }
    int32_t DisplayToDataRow(int32_t displayRow) const { return rowMap_.DisplayToData(displayRow); }
    int32_t DataToDisplayRow(int32_t dataRow) const { return rowMap_.DataToDisplay(dataRow); }
    const TgdVisibleItems& VisibleCols() const { return visibleCols_; }
    const TgdVisibleItems& VisibleRows() const { return visibleRows_; }
    // Row settings through sparse row objects.
    fw::TColor RowColor(int32_t dataRow) const;
    void SetRowColor(int32_t dataRow, fw::TColor c);
    bool RowReadOnly(int32_t dataRow) const;
    void SetRowReadOnly(int32_t dataRow, bool v);
    bool RowVisible(int32_t dataRow) const;
    void SetRowVisible(int32_t dataRow, bool v);
    int32_t RowHeight(int32_t dataRow) const;
    void SetRowHeightOf(int32_t dataRow, int32_t h);
    void SetRowDisplayRow(int32_t dataRow, int32_t to) { MoveRowTo(dataRow, to); }
    void SetColDisplayCol(int32_t dataCol, int32_t to) { MoveColTo(dataCol, to); }
    // Where a data row (column) stands on screen; -1 for a position outside the grid, where
    // DataToDisplayRow (Col) answers the heading row (the row bar).
    int32_t GetRowDisplayRow(int32_t dataRow) const {
        return dataRow < 0 || dataRow >= RowCount() ? -1 : DataToDisplayRow(dataRow);
    }
    int32_t GetColDisplayCol(int32_t dataCol) const {
        return dataCol < 0 || dataCol >= ColCount() ? -1 : DataToDisplayCol(dataCol);
    }
    // Row fonts through the sparse row objects.
    void SetRowFont(int32_t dataRow, const fw::TFont* f);
    bool RowParentFont(int32_t dataRow) const {
        return !CheckIndex(0, dataRow, Rows(), 1) || !RowObject(dataRow) || RowObject(dataRow)->ParentFont();
    }
    void SetRowParentFont(int32_t dataRow, bool v);
    void SetRowKeepParentFontCopy(int32_t dataRow, bool v);
    // Copies another row's settings into a data row (moving it to the source's place first).
    void AssignRow(int32_t dataRow, const TgdRow& source);
    // Deleting data rows and columns by range (clipped to the data) or the selected ones;
    // OnDeleteRow / OnDeleteCol fire for each, highest first, then the count changes once.
    void DeleteRows(int32_t first, int32_t last);
    void DeleteCols(int32_t first, int32_t last);
    void DeleteSelectedRows();
    void DeleteSelectedCols();
    void DeleteRowSet(const std::vector<int32_t>& dataRows);
    void DeleteColSet(const std::vector<int32_t>& dataCols);
    // Gathers the selected columns (rows) into one block at the target display position (the
    // single line at origin when none is selected); OnColMoved (first, count, true).
    void MoveSelectedCols(int32_t origin, int32_t target);
    void MoveSelectedRows(int32_t origin, int32_t target);
    // A drag-move's target lies inside the block being moved (every shown line from where the
    // drag began to the target is selected): dropping there moves nothing.
    bool MoveTargetInBlock(bool rows) const;
    // Paints what a drag shows over the cells: the resize line, or a move's insertion bar.
    void DrawDragMarks(fw::TCanvas& c);
    // Puts the columns (which 0), rows (1), both (2) or neither (3) back in data order, and
    // scrolls back to the first column (scrollBack 0), row (1), both (2) or not (3).
    void ResetDisplayOrder(int which, int scrollBack);

    // ---- cells ----
    const TgdCellPropSet& CellProps() const { return cellProps_; }
    fw::TColor CellColor(int32_t dataCol, int32_t dataRow) const { return cellProps_.SettingsOf(dataCol, dataRow).Color; }
    void SetCellColor(int32_t dataCol, int32_t dataRow, fw::TColor c);
    TgdReadOnly CellReadOnly(int32_t dataCol, int32_t dataRow) const {
        return cellProps_.SettingsOf(dataCol, dataRow).CellReadOnly;
    }
    void SetCellReadOnly(int32_t dataCol, int32_t dataRow, TgdReadOnly v);
    TgdControlType CellControlType(int32_t dataCol, int32_t dataRow) const {
        return cellProps_.SettingsOf(dataCol, dataRow).ControlType;
    }
    void SetCellControlType(int32_t dataCol, int32_t dataRow, TgdControlType t);
    void SetCellButtonType(int32_t dataCol, int32_t dataRow, TgdButtonType b);
    void SetCellDateTimeDef(int32_t dataCol, int32_t dataRow, TgdDateTimeDefComponent* def);
    TgdDateTimeDefComponent* CellDateTimeDef(int32_t dataCol, int32_t dataRow) const {
        return cellProps_.SettingsOf(dataCol, dataRow).DateTimeDef;
    }
    // ---- indexed settings by data position ----
    // Row getters give the default for a row without settings of its own; getters and
    // setters range-check ("Row index %d out of range"; RowReadOnly and RowVisible answer
    // outside without an error) and setters keep a row object
    // only while it differs from the defaults. Alignment and Align are the pair of older
    // streams; setting either recomputes HorzAlignment.
    fw::TFont* RowFont(int32_t dataRow) const;
    bool RowKeepParentFontCopy(int32_t dataRow) const;
    uint8_t RowAlignment(int32_t dataRow) const { return RowSettings(dataRow).Alignment; }
    void SetRowAlignment(int32_t dataRow, uint8_t alignment);
    bool RowAlign(int32_t dataRow) const { return RowSettings(dataRow).Align; }
    void SetRowAlign(int32_t dataRow, bool align);
    TgdHorzAlignment RowHorzAlignment(int32_t dataRow) const { return RowSettings(dataRow).HorzAlignment; }
    void SetRowHorzAlignment(int32_t dataRow, TgdHorzAlignment a);
    TgdVertAlignment RowVertAlignment(int32_t dataRow) const { return RowSettings(dataRow).VertAlignment; }
    void SetRowVertAlignment(int32_t dataRow, TgdVertAlignment a);
    bool RowIs3D(int32_t dataRow) const { return RowSettings(dataRow).Is3D; }
    void SetRowIs3D(int32_t dataRow, bool v);
    TgdButtonType RowButtonType(int32_t dataRow) const { return RowSettings(dataRow).ButtonType; }
    TgdWordWrap RowWordWrap(int32_t dataRow) const { return RowSettings(dataRow).WordWrap; }
    std::string RowMaskName(int32_t dataRow) const { return RowSettings(dataRow).MaskName; }
    TgdDrawOption RowStretchPicture(int32_t dataRow) const { return RowSettings(dataRow).PictureOptions[poStretch]; }
    TgdDrawOption RowShrinkPicture(int32_t dataRow) const { return RowSettings(dataRow).PictureOptions[poShrink]; }
    TgdDrawOption RowCenterPicture(int32_t dataRow) const { return RowSettings(dataRow).PictureOptions[poCenter]; }
    TgdDrawOption RowKeepAspectRatio(int32_t dataRow) const {
        return RowSettings(dataRow).PictureOptions[poKeepAspect];
    }
    TgdControlType RowControlType(int32_t dataRow) const { return RowSettings(dataRow).ControlType; }
    TgdSpinOptions RowSpinOptions(int32_t dataRow) const { return RowSettings(dataRow).SpinOptions; }
    double RowSpinIncrement(int32_t dataRow) const { return RowSettings(dataRow).SpinIncrement; }
    TgdDropDownStyle RowDropDownStyle(int32_t dataRow) const { return RowSettings(dataRow).DropDownStyle; }
    // Whether a data row is selected: RowSelected range-checks, RowIsSelected answers false
    // outside. SetRowSelected selects or deselects that one row as a row selection does.
    bool RowSelected(int32_t dataRow) const;
    bool RowIsSelected(int32_t dataRow) const;
    void SetRowSelected(int32_t dataRow, bool selected);
    // Sequence numbers identify rows and columns across moves and deletions; -1 when absent.
    int32_t RowSequence(int32_t dataRow) const;
    int32_t RowOfSequence(int32_t sequence) const;
    int32_t ColOfSequence(int32_t sequence) const;
    // Cell getters give the default for a cell without settings; setters range-check.
    uint8_t CellAlignment(int32_t dataCol, int32_t dataRow) const { return cellProps_.SettingsOf(dataCol, dataRow).Alignment; }
    void SetCellAlignment(int32_t dataCol, int32_t dataRow, uint8_t alignment);
    bool CellAlign(int32_t dataCol, int32_t dataRow) const { return cellProps_.SettingsOf(dataCol, dataRow).Align; }
    void SetCellAlign(int32_t dataCol, int32_t dataRow, bool align);
    TgdHorzAlignment CellHorzAlignment(int32_t dataCol, int32_t dataRow) const {
        return cellProps_.SettingsOf(dataCol, dataRow).HorzAlignment;
    }
    void SetCellHorzAlignment(int32_t dataCol, int32_t dataRow, TgdHorzAlignment a);
    TgdVertAlignment CellVertAlignment(int32_t dataCol, int32_t dataRow) const {
        return cellProps_.SettingsOf(dataCol, dataRow).VertAlignment;
    }
    void SetCellVertAlignment(int32_t dataCol, int32_t dataRow, TgdVertAlignment a);
    bool CellIs3D(int32_t dataCol, int32_t dataRow) const { return cellProps_.SettingsOf(dataCol, dataRow).Is3D; }
    void SetCellIs3D(int32_t dataCol, int32_t dataRow, bool v);
    TgdWordWrap CellWordWrap(int32_t dataCol, int32_t dataRow) const { return cellProps_.SettingsOf(dataCol, dataRow).WordWrap; }
    void SetCellWordWrap(int32_t dataCol, int32_t dataRow, TgdWordWrap w);
    TgdButtonType CellButtonType(int32_t dataCol, int32_t dataRow) const {
        return cellProps_.SettingsOf(dataCol, dataRow).ButtonType;
    }
    TgdDropDownStyle CellDropDownStyle(int32_t dataCol, int32_t dataRow) const {
        return cellProps_.SettingsOf(dataCol, dataRow).DropDownStyle;
    }
    void SetCellDropDownStyle(int32_t dataCol, int32_t dataRow, TgdDropDownStyle style);
    std::string CellMaskName(int32_t dataCol, int32_t dataRow) const { return cellProps_.SettingsOf(dataCol, dataRow).MaskName; }
    void SetCellMaskName(int32_t dataCol, int32_t dataRow, const std::string& name);
    // The four picture options share one setting kind, told apart by poStretch..poKeepAspect.
    TgdDrawOption CellPictureOption(int32_t dataCol, int32_t dataRow, uint8_t option) const {
        return cellProps_.SettingsOf(dataCol, dataRow).PictureOptions[option & 3];
    }
    void SetCellPictureOption(int32_t dataCol, int32_t dataRow, uint8_t option, TgdDrawOption v);
    TgdDrawOption CellStretchPicture(int32_t c, int32_t r) const { return CellPictureOption(c, r, poStretch); }
    void SetCellStretchPicture(int32_t c, int32_t r, TgdDrawOption v) { SetCellPictureOption(c, r, poStretch, v); }
    TgdDrawOption CellShrinkPicture(int32_t c, int32_t r) const { return CellPictureOption(c, r, poShrink); }
    void SetCellShrinkPicture(int32_t c, int32_t r, TgdDrawOption v) { SetCellPictureOption(c, r, poShrink, v); }
    TgdDrawOption CellCenterPicture(int32_t c, int32_t r) const { return CellPictureOption(c, r, poCenter); }
    void SetCellCenterPicture(int32_t c, int32_t r, TgdDrawOption v) { SetCellPictureOption(c, r, poCenter, v); }
    TgdDrawOption CellKeepAspectRatio(int32_t c, int32_t r) const { return CellPictureOption(c, r, poKeepAspect); }
    void SetCellKeepAspectRatio(int32_t c, int32_t r, TgdDrawOption v) { SetCellPictureOption(c, r, poKeepAspect, v); }
    TgdSpinOptions CellSpinOptions(int32_t dataCol, int32_t dataRow) const {
        return cellProps_.SettingsOf(dataCol, dataRow).SpinOptions;
    }
    void SetCellSpinOptions(int32_t dataCol, int32_t dataRow, TgdSpinOptions options);
    double CellSpinIncrement(int32_t dataCol, int32_t dataRow) const {
        return cellProps_.SettingsOf(dataCol, dataRow).SpinIncrement;
    }
    void SetCellSpinIncrement(int32_t dataCol, int32_t dataRow, double increment);
    // The owner's value of a cell changed: the current cell's editor shows it afresh.
    void CellValueChanged(int32_t dataCol, int32_t dataRow);
    // A text cell's text laid out in its cell as painted: the height (measured + 1) and the
    // line count (at least 1); 0 and 0 for any other control type. Range-checked.
    int32_t CellTextExtent(int32_t dataCol, int32_t dataRow, int32_t* lineCount);
    int32_t CellTextHeight(int32_t dataCol, int32_t dataRow) { return CellTextExtent(dataCol, dataRow, nullptr); }
    int32_t CellTextLines(int32_t dataCol, int32_t dataRow) {
        int32_t lines = 0;
        CellTextExtent(dataCol, dataRow, &lines);
        return lines;
    }
    // The kind a value is stored under in a cell of the control type, and whether a stored
    // kind suits it.
    static uint8_t StoredKindOf(TgdControlType type, const TgdVariant& value);
    static bool StoredKindFits(TgdControlType type, uint8_t kind);
    // Clears the stored values that no longer suit their cell's control type: of one cell, of
    // one column (row below 1), of one row (column below 1), or of all (both below 1).
    void ValidateStoredData(int32_t dataCol, int32_t dataRow);
    void LineControlTypeChanged(bool row, int32_t index) override;

    // ---- date-time definitions of the grid, its rows (columns: TgdCol) and cells ----
    // Each place that names a definition counts one use in the grid's link; a destroyed
    // definition is cleared from every place.
    TgdDateTimeDefComponent* DateTimeDef() const { return dateTimeDef_; }
    void SetDateTimeDef(TgdDateTimeDefComponent* def);
    TgdDateTimeDefComponent* RowDateTimeDef(int32_t dataRow) const;
    void SetRowDateTimeDef(int32_t dataRow, TgdDateTimeDefComponent* def);
    void LinkDateTimeDef(TgdDateTimeDefComponent* def) { dateTimeLink_.Attach(def); }
    void UnlinkDateTimeDef(TgdDateTimeDefComponent* def) { dateTimeLink_.Detach(def); }
    const TgdGridDateTimeLink& DateTimeLink() const { return dateTimeLink_; }
    void DateTimeDefRemoved(TgdDateTimeDefComponent* def);
    // The drop-down's memory of the definition it last copied: forgotten when any definition
    // or button type changes, or when that definition goes.
    void ResetDateTimeState();
    void DateTimeDefGone(TgdDateTimeDefComponent* def);
    void ForgetDateTimeDef(TgdDateTimeDefComponent* def);
    TgdDateTimeDefComponent* LastDateTimeDef() const { return lastDateTimeDef_; }
    void LineDateTimeDefChanged(bool row, int32_t index, TgdDateTimeDefComponent* oldDef,
                                TgdDateTimeDefComponent* newDef) override;
    // Range-checks the cell, then changes its settings through the sparse cell set.
    void ChangeCell(int32_t dataCol, int32_t dataRow, const std::function<void(TgdSettings&)>& change);
    // The levels that decide a data cell's settings, and the grid level below them.
    TgdCellLevels LevelsOf(int32_t dataCol, int32_t dataRow) const;
    TgdGridLevel GridLevel() const;
    fw::TColor EffectiveCellColor(int32_t dataCol, int32_t dataRow) const { return EffectiveColor(LevelsOf(dataCol, dataRow), GridLevel()); }
    bool IsCellReadOnly(int32_t dataCol, int32_t dataRow) const { return EffectiveReadOnly(LevelsOf(dataCol, dataRow)); }

    // Raises EInvalidGridOperation "<name>: <text>".
    [[noreturn]] void RaiseError(const std::string& text) const { RaiseGridError(text); }
    // Range check of a data column (kind 1) or data row (kind 0).
    bool CheckIndex(int kind, int32_t index, int32_t upper, int32_t lower) const;

    // ---- TgdLineOwner ----
    std::string GridName() const override { return Name(); }
    void ColChanged(int32_t dataCol, bool headingOnly) override;
    void RowChanged(int32_t dataRow) override;
    void LineReadOnlyChanged(bool row, int32_t index) override;
    void ColMaxLengthChanged(int32_t dataCol) override;
    bool ColSelected(int32_t dataCol) const override {
        return dataCol > 0 && colSel_.IsSelected(DataToDisplayCol(dataCol));
    }
    void SelectCol(int32_t dataCol, bool select) override {
        if (dataCol <= 0 || dataCol > Cols()) return;
        const int32_t d = DataToDisplayCol(dataCol);
        SelectColRange(d, d, select);
    }
    void MoveColTo(int32_t dataCol, int32_t to) override;
    void MoveRowTo(int32_t dataRow, int32_t to) override;
    bool LineMayHide(bool row, int32_t index) override;
    void ColVisibilityChanged(int32_t dataCol, bool visible) override;
    void RowVisibilityChanged(int32_t dataRow, bool visible) override;
    void ColWidthChanged(int32_t dataCol) override;
    void RowHeightChanged(int32_t dataRow) override;
    int32_t DisplayColOf(int32_t dataCol) const override { return GetColDisplayCol(dataCol); }
    int32_t DisplayRowOf(int32_t dataRow) const override { return GetRowDisplayRow(dataRow); }
    int32_t DefaultRowHeightValue() const override { return DefaultRowHeight(); }
    int32_t DefaultColWidthValue() const override { return DefaultColWidth(); }
    const fw::TFont& LineParentFont() const override { return *Font(); }
    const fw::TFont& LineParentHeadingFont() const override { return headingFont_; }
    void KeepFontCopyChanged(bool row, int32_t index, bool keep) override;
    void CopyLineCombo(bool row, int32_t to, const TgdLineOwner& source, int32_t from) override;
    bool LinesTakeButtons() const override { return !IsDropDownListGrid(); }
    void LineDropDownStyleChanged(bool row, int32_t index, TgdDropDownStyle style) override;
    // The grid's font (heading font) changed: the lines that keep a copy follow.
    void CellFontCopiesChanged();
    void HeadingFontChanged();
    // Cell fonts: a cell's own font (none while it uses the font of its row, column or grid);
    // with KeepParentFontCopy the cell keeps a copy of the grid's font meanwhile, which each
    // font change of its column, row or the grid makes a copy of the font the cell shows.
    fw::TFont* CellFont(int32_t dataCol, int32_t dataRow);
    void SetCellFont(int32_t dataCol, int32_t dataRow, const fw::TFont* f);
    // Changes the cell's settings and gives it the font f, as ChangeCell and SetCellFont one
    // after the other do, in one change of the cell (a sheet that gives every cell a look of
    // its own sets each cell once); an empty change gives the font alone, as SetCellFont does.
    void ChangeCellWithFont(int32_t dataCol, int32_t dataRow, const fw::TFont* f,
                            const std::function<void(TgdSettings&)>& change);
    bool CellParentFont(int32_t dataCol, int32_t dataRow) const { return cellProps_.SettingsOf(dataCol, dataRow).ParentFont; }
    void SetCellParentFont(int32_t dataCol, int32_t dataRow, bool v);
    void SetCellKeepParentFontCopy(int32_t dataCol, int32_t dataRow, bool v);
    const std::vector<std::pair<int32_t, int32_t>>& FontCopyCells() const { return fontCopyCells_; }
    // Data columns (rows) that keep a live copy of the grid's fonts.
    std::vector<int32_t> FontCopyCols() const;
    std::vector<int32_t> FontCopyRows() const;

    // ---- painting and values ----
    // The message for a value that does not suit the control type; empty when it suits.
    static std::string CellValueError(TgdControlType type, const TgdVariant& value);
    // Loads a data cell's value: the stored value (StoreData) or none, then OnRowLoaded when
    // the row differs from the last load, then OnCellLoaded, then the value check (raises).
    TgdVariant LoadCellValue(int32_t dataCol, int32_t dataRow, TgdControlType type);
    bool InCellLoaded() const { return cellLoading_; }
    // One cell's value from outside the painter: the current cell's held value, else the
    // stored value passed through the load events (every call asks the owner again).
    // Unassigned outside the data cells; inside OnCellLoaded it raises.
    TgdVariant GetCellValue(int32_t dataCol, int32_t dataRow);
    // Writes one cell: stored (StoreData) and repainted later, or painted at once (a grid
    // that keeps no values shows it until the cell is painted again). Inside the load of the
    // same cell it answers that load instead.
    void SetCellValue(int32_t dataCol, int32_t dataRow, const TgdVariant& value);
    // A value as a cell of the control type keeps it: text cells take numbers as text.
    static TgdVariant NormalizeCellValue(TgdControlType type, const TgdVariant& value);
    // True while the grid draws (Paint, or a cell painted on its own).
    bool Painting() const { return painting_; }
    TgdPaintCellState GetPaintCellState(int32_t displayCol, int32_t displayRow, bool selected) const;
    // Selected cells are painted in SelectionColor (else they are inverted).
    bool SelectionInColor() const;
    // The current cell shows its focus indication (frame or colours).
    bool FocusShownAt(int32_t displayCol, int32_t displayRow) const;
    // Row-bar pictures: drawn at once into the grid's canvas when the row is on screen and the
    // grid may paint now, else the row-bar cell is invalidated.
    void DrawRowIndicator(int32_t displayRow, const fw::TBitmap& picture, fw::TCopyMode rop);
    void DrawCurrentRowIndicator(int32_t displayRow);
    void DrawSelectedRowIndicator(int32_t displayRow);
    bool RowInDataArea(int32_t displayRow) const;
    // Heading kinds: a button at the heading's end, or the whole heading acting as a button.
    bool IsButtonHeading(int32_t displayCol) const;
    // How a column's heading text is aligned as painted.
    TgdHorzAlignment HeadingAlignmentOf(int32_t displayCol) const;
    bool IsCellHeading(int32_t displayCol) const;
    // The heading being pressed by the mouse (data column, -1 none) and whether it shows down.
    void SetPressedHeading(int32_t dataCol, bool down);
    int32_t PressedHeading() const { return pressedHeading_; }

    // ---- locks and invalidation ----
    // The paint lock batches changes into one repaint: invalidations are dropped and top-left
    // work is queued until the last lock is released, which repaints the whole grid once.
    void SetPaintLock(bool lock);
    bool IsPaintLocked() const override { return paintLockCount_ > 0; }
    // The layout lock keeps the grid from painting at once (it invalidates instead).
    void SetLayoutLock(bool lock);
    bool CanPaintNow() const { return layoutLockCount_ == 0; }
    void Invalidate() override;
    // The visible part of a display row (column), with its row-bar (heading) cell.
    void InvalidateRow(int32_t displayRow);
    void InvalidateCol(int32_t displayCol);
    // From the line's leading edge to the window's edge; the whole grid when it lies left of
    // (above) the scrolled area.
    void InvalidateFromDataCol(int32_t dataCol);
    void InvalidateFromDataRow(int32_t dataRow);
    bool InvalidateCellIfIdle(int32_t displayCol, int32_t displayRow);
    bool InvalidateRowIfIdle(int32_t displayRow);
    bool InvalidateColIfIdle(int32_t displayCol);
    // The current cell's focus area; a single or double frame reaches one pixel left and up.
    void InvalidateFocus(int32_t displayCol, int32_t displayRow, bool force);
    std::function<void(fw::TObject* Sender, int32_t DataCol, int32_t DataRow, const fw::TRect& ARect,
                       TgdPaintCellState State, bool& Cancel)>
        OnPaintCell;
    std::function<void(fw::TObject* Sender, int32_t DataCol, int32_t DataRow, TgdDrawInfo& DrawInfo)> OnGetDrawInfo;

    // ---- scrolling (counted in shown lines, scaled into 0..32767) ----
    struct TgdScrollRange {
        int32_t Range = 0, Max = 0, Count = 0, First = 1;
        bool Scaled = false;
    };
    TgdScrollRange GetScrollRange(bool vertical) const;
    // The largest list position (and display position) that may stand at the top or left.
    int32_t MaxTopRowPos() const { return MaxFirstPos(true); }
    int32_t MaxLeftColPos() const { return MaxFirstPos(false); }
    int32_t MaxTopRow() const;
    int32_t MaxLeftCol() const;
    int32_t ThumbPos(bool vertical) const;
    int32_t PageSize(bool vertical) const;
    // Whether the shown lines after the fixed ones need a bar in the given room.
    bool ScrollBarNeededFor(bool vertical, int32_t available) const;
    // Clamps the top-left cell, then shows, hides and fills the scroll bars (UpdateScrollBars).
    void SyncScrollRanges() override;
    void SyncScrollPositions() override;
    // Scrolls while the current cell leaves its cell: mode 1 (keys) keeps that cell out of the
    // pixel move, mode 2 (a mouse drag carrying the current row) keeps its row out; 0 moves all.
    void SetTopLeftWithMode(int32_t col, int32_t row, uint8_t mode);
    uint8_t ScrollMode() const { return scrollMode_; }
    void ScrollByCode(int bar, int code, int pos) override;
    // The wait before the next automatic scroll step while the mouse is held outside the
    // data area (direction 0 across, 1 down, 2 both): true once it elapsed, false as soon as
    // a mouse message or Escape waits (the wait then goes on at the next call).
    bool ScrollDelayElapsed(int32_t screenX, int32_t screenY, int direction);
    // The delay in milliseconds that ScrollSpeed asks for at that point.
    int32_t ScrollDelayFor(int32_t screenX, int32_t screenY, int direction) const;
    std::function<void(fw::TObject* Sender, int32_t OldCol, int32_t OldRow, int32_t NewCol, int32_t NewRow, bool ByUser)>
        OnTopLeftChanged;

    // ---- selection: whole columns, whole rows or one cell range, never two kinds ----
    // TgdGridStatus: 0 nothing, 1 columns, 2 rows, 3 a cell range.
    int32_t GridStatus() const { return status_; }
    const TgdSelection& ColSelection() const { return colSel_; }
    const TgdSelection& RowSelection() const { return rowSel_; }
    const TCellRange_gd& CellRange() const { return range_; }
    bool IsCellSelected(int32_t displayCol, int32_t displayRow) const;
    // Changing the row select mode trims the row selection: single rows keep only the current
    // row's, no rows keep none. Turning SelectFixed off deselects the fixed data rows.
    TgdRowSelectMode RowSelectMode() const { return rowSelectMode_; }
    void SetRowSelectMode(TgdRowSelectMode mode);
    bool SelectFixed() const { return selectFixed_; }
    void SetSelectFixed(bool v);
    // A list box that selects single rows: its current row is always the one selected row,
    // restored by ApplyListBoxRule after moves, count and mode changes.
    bool IsListBoxSingle() const;
    void ApplyListBoxRule(bool deferred);
    void FinishCountChange();
    void SelectOnlyRowAt(int32_t displayRow, bool deferred);
    bool IsCurrentRowSelected() const;
    void SelectCurrentRow();
    // Back to the selection the mode starts with: nothing, or a list box's current row.
    void ResetSelection();
    // A hidden column (row) at an edge of the cell range moves that edge inward; an empty
    // range is dropped.
    void RangeLineHidden(bool rows, int32_t displayPosition);
    void SelectColRange(int32_t first, int32_t last, bool select);
    void SelectRowRange(int32_t first, int32_t last, bool byUser, bool select);
    // Kinds: bit 0 rows, bit 1 columns, bit 2 the cell range; 0 names every kind.
    void ClearSelection(uint8_t kinds);
    // Starts a cell range at a cell, and spans it from there to another cell.
    void StartRange(int32_t displayCol, int32_t displayRow);
    void ExtendRange(int32_t displayCol, int32_t displayRow);
    // Presses of the mouse that select: on a row-bar cell, on a heading, on a data cell
    // (a cell range); Shift extends from the current line, Ctrl toggles one line, both give
    // the lines up to the pressed one the current line's state.
    // A plain left press on a selected row (column), or any press while rows (columns) cannot
    // be selected, starts moving them instead (RowMoving, ColMoving): true then, also when the
    // form began a drag of its own in its place.
    bool RowBarPress(fw::TShiftState shift, int32_t displayRow);
    bool HeadingPress(fw::TShiftState shift, int32_t displayCol);
    void RangePress(fw::TShiftState shift, int32_t displayCol, int32_t displayRow);
    // Lines that fit on one page counted from the top (left) line down (right), or from the
    // line before it up (left); 0 when none.
    int32_t RowsPerPageDown() const;
    int32_t RowsPerPageUp() const;
    int32_t ColsPerPageRight() const;
    int32_t ColsPerPageLeft() const;
    std::function<void(fw::TObject* Sender, int32_t SelectType, bool ByUser)> OnSelectChanged;
    std::function<void(fw::TObject* Sender, int32_t OldStatus, int32_t NewStatus)> OnGridStatusChanged;

    // ---- current cell and edit state ----
    int32_t CurrentDataCol() const;
    int32_t CurrentDataRow() const;
    void SetCurrentDataCol(int32_t dataCol);
    void SetCurrentDataRow(int32_t dataRow);
    // Moves the current cell to a display position after ending the edits the move needs;
    // false when a handler kept the cell where it is.
    bool MoveCurrentCell(int32_t displayCol, int32_t displayRow, bool byUser = false);
    // Moves the current cell onto the blank insert row of gmEditInsert, in the column of the
    // data column given; false when there is no insert row to go to, a selection is active,
    // the column is out of range (raised while the grid reports errors) or the edit of the
    // current cell cannot end.
    bool GoToInsertRow(int32_t dataCol);
    bool CanMoveTo(int32_t newDataCol, int32_t newDataRow, bool byUser);
    bool BeginEdit();
    // The question BeginEdit asks (an editing mode, nothing selected, an editable cell, and
    // OnStartCellEdit and OnStartRowEdit where due), without marking anything as edited.
    bool StartEditAllowed();
    bool EndCellEdit(bool byUser);
    // The current text cell's edited text passes its mask's check of whole texts (true when
    // the cell has no such mask).
    bool CellTextFitsMask() const;
    bool EndRowEdit(bool byUser);
    bool EndCellAndRowEdit(bool byUser);
    bool UndoEdit(bool rowToo, bool byUser);
    // An owner that shows one record at a time in the cells (one student's fields, one grade
    // scale's steps) changes the record under the current cell in two steps. Before: the open
    // cell and row edits end as a move to another row ends them, so what was typed goes to the
    // record it belongs to, and an open list or calendar closes; false when an edit refused to
    // end (the owner keeps its record then). After: the current cell and its editor let go of
    // what they held of the old record (an edit left open is dropped without events) and show
    // the new one's value, its text prepared as on arriving at the cell. ChangeShownRecord
    // (edited_cell.h) runs both around the change.
    bool EndEditsBeforeRecordChange();
    void RecordChanged();
    bool CanEdit() const;
    bool IsCellEditable(int32_t dataCol, int32_t dataRow) const;
    bool CellIsEdited() const { return cellEdited_; }
    bool RowIsEdited() const { return rowEdited_; }
    bool RowChangedMark(int32_t dataRow) const;
    // Sets or clears a data row's changed mark; clearing the current row's mark also ends its
    // row edit state (a pending cell edit stays).
    void SetRowChanged(int32_t dataRow, bool changed);
    // The changed mark of a data row; false outside the rows.
    bool GetRowChanged(int32_t dataRow) const { return RowChangedMark(dataRow); }
    // Put the chosen kinds of setting of every column (row) back to their defaults; with
    // rcAll (rrAll) the widths (heights) all go back to the program's default size at once.
    void ResetColProps(TgdPropertyKinds kinds);
    void ResetRowProps(TgdPropertyKinds kinds);
    // The value of the current cell while it is being edited.
    const TgdVariant& EditValue() const { return editValue_; }
    bool EditValueHeld() const { return editValueHeld_; }
    // The focused cell's value handle.
    TgdCurrentCell& CurrentCell() { return currentCell_; }
    // A current cell exists in the editing and browsing modes with nothing selected and at
    // least one data column and row; it can be edited in the editing modes.
    bool HasCurrentCell() const;
    bool CanEditCurrentCell() const;
    // Whether refused values raise (else they only answer false).
    bool ErrorReporting() const { return errorReporting_; }
    void SetErrorReporting(bool v) { errorReporting_ = v; }
    // Height of a text value laid out in the current cell as painted; the line count through
    // lineCount.
    int32_t MeasureCurrentText(const TgdVariant& value, int32_t* lineCount);

    // ---- combo lists ----
    // A list grid of a combo answers true.
    virtual bool IsDropDownListGrid() const { return false; }
    // The pop-up window of this grid's lists, created on first use.
    TgdDropDownForm* DropDownForm();
    // Make a combo of this grid and a list grid for it: a grid that can hold combos
    // (TgdCustomGrid) implements them; here they raise "Cannot create combo box. ...".
    virtual TgdCombo* CreateCombo();
    virtual TgdComboGrid* CreateComboGrid();
    // The grid's own combo, created on first use.
    TgdCombo* Combo();
    // A column's (row's) own combo: asking for it gives the line combo settings of its own
    // (ParentCombo false); setting ParentCombo back frees them.
    TgdCombo* ColCombo(int32_t dataCol);
    // One of the grid's combos changed its drop-down style: a column, row or cell that owns it
    // takes the style as its own, and the editor follows.
    void ComboDropDownStyleChanged(const TgdCombo* combo, TgdDropDownStyle style);
    bool ColParentCombo(int32_t dataCol) const;
    void SetColParentCombo(int32_t dataCol, bool v);
    TgdCombo* RowCombo(int32_t dataRow);
    bool RowParentCombo(int32_t dataRow) const;
    void SetRowParentCombo(int32_t dataRow, bool v);
    // A cell's own combo, the same way.
    TgdCombo* CellCombo(int32_t dataCol, int32_t dataRow);
    bool CellParentCombo(int32_t dataCol, int32_t dataRow) const;
    void SetCellParentCombo(int32_t dataCol, int32_t dataRow, bool v);
    // The combo settings of their own that apply to a cell: those of the cell when it has a
    // combo button of its own, else of its row or column as DrawOverlap puts them on top (the
    // one with a combo button); none when that level defers to the grid's.
    TgdCombo* LineComboOf(int32_t dataCol, int32_t dataRow) const;
    // Gives a new list grid the grid's look and the behaviour of a list box.
    virtual void SetupComboGrid(TgdComboGrid& list);
    // The row height a new list grid takes.
    int32_t ComboRowHeight() const { return comboRowHeight_; }
    void SetComboRowHeight(int32_t h) { comboRowHeight_ = h; }
    // Opens the current cell's list below it (a combo cell that may be edited); closes it.
    void DropDownCombo();
    void CloseDropDown();
    bool ComboDroppedDown() const { return droppedCol_ >= 0; }
    int32_t DroppedDataCol() const { return droppedCol_; }
    int32_t DroppedDataRow() const { return droppedRow_; }
    // The combo whose list is shown now.
    TgdCombo* ActiveCombo() const { return activeCombo_; }
    // Sizes the open list from its settings and places it below the dropped cell.
    void PlaceDropDown();
    // Where a list or calendar stands against its cell: the cell as painted, without its
    // trailing grid lines, within the client area.
    fw::TRect DropDownAnchorRect(int32_t displayCol, int32_t displayRow) const;
    // The list's current row becomes the current cell's value; the list closes.
    void TakeComboValue();
    // Whether a mouse press on the window belongs to this grid (the grid, its list, its editor).
    bool OwnsWindow(fw::HWND target) const;
    std::function<void(fw::TObject* Sender, TgdComboGrid* Combo, int32_t DataCol, int32_t DataRow)> OnComboInit;
    std::function<void(fw::TObject* Sender, TgdComboGrid* Combo, int32_t DataCol, int32_t DataRow)> OnComboDropDown;
    std::function<void(fw::TObject* Sender, TgdComboGrid* Combo, int32_t DataCol, int32_t DataRow)> OnComboRollUp;
    std::function<void(fw::TObject* Sender, TgdComboGrid* Combo, int32_t DataCol, int32_t DataRow, TgdVariant& Value)>
        OnComboCellLoaded;
    std::function<void(fw::TObject* Sender, TgdComboGrid* Combo, int32_t GridDataCol, int32_t GridDataRow,
                       int32_t ComboDataRow, TgdVariant& Value)>
        OnComboGetValue;
    // ---- the date-time drop-down ----
    // The definition a cell's calendar uses: the cell's, then row or column by DrawOverlap,
    // then the grid's; none outside the data cells.
    virtual TgdDateTimeDefComponent* GetCellDateTimeDef(int32_t dataCol, int32_t dataRow) const;
    // A date-time button, not read-only, an editing mode and a definition.
    bool CanDropDateTime(int32_t dataCol, int32_t dataRow) const;
    // Closes the cell's open calendar, or opens it for the current cell; false when neither.
    bool ToggleDateTimeDropDown(int32_t dataCol, int32_t dataRow);
    // F4 and Alt+Up/Down: the current cell's list or calendar; true when one opened.
    bool DropDownCurrent();
    void DropDownDateTime(int32_t dataCol, int32_t dataRow);
    bool DateTimeDropDownOpen() const;
    bool AnyDropDownOpen() const;
    bool InDateTimePanel(fw::HWND target) const;
    // The current cell's value as a date (empty when it holds none).
    virtual TgdVariant GetCellDateTimeValue();
    // The calendar's value after OnDateTimeGetValue, dates and times as text.
    TgdVariant GetDateTimeValue(int32_t dataCol, int32_t dataRow);
    void AcceptDateTime();
    void CancelDateTime();
    void RequestAcceptDateTime();
    void RequestCancelDateTime();
    bool CloseDateTimeDropDown(bool refocusForm, bool update);
    void CloseDropDowns(bool refocusForm);
    // The grid's private calendar definition and its window (none before the first drop).
    TgdDateTimeDefComponent* DateTimeCopy() const { return dateTimeCopy_; }
    TgdDropDownForm* DateTimeForm();
    int32_t DateTimeDropDownCol() const { return dtDropCol_; }
    int32_t DateTimeDropDownRow() const { return dtDropRow_; }
    void CentreOnScreen(fw::TPoint& position, int32_t width, int32_t height) const;
    // ---- type-ahead in combo cells ----
    // The list of the current cell's combo (its own settings or the grid's).
    TgdComboGrid* CurrentComboList();
    // The list's comparison of a list text a with a typed text b over len characters.
    int32_t CompareComboText(const std::string& a, const std::string& b, int32_t len);
    bool SameLengthMatch(const std::string& a, const std::string& b);
    std::string ComboRowText(int32_t listRow);
    // The best list row for a text (prefix: all of it must match); found tells a match.
    int32_t FindComboRow(const std::string& text, bool prefix, bool& found);
    int32_t FindNextByFirstLetter(char letter, bool& found);
    // The list's current row becomes listRow, scrolled by AutoSearch.
    void PositionDropDown(int32_t listRow);
    virtual void SyncListToCell();
    // A letter typed into a pick-only combo cell: the value of the row it finds (empty none).
    virtual TgdVariant ComboKeySearch(char key);
    // Completes the typed text of an editable combo cell from the list; true when it did.
    virtual bool ComboAutoFill(bool atEnd);
    void FinishAutoFill();
    bool ClearTypeAhead();
    void ClearTypeAheadIfStale();
    const std::string& TypeAheadText() const { return typeAheadText_; }
    // A new value for the current cell from its editor (text typed, a check box toggled).
    void CurrentValueChanged(const TgdVariant& value, bool byUser);

    // ---- the in-cell editor over the current cell ----
    // The adapters: text, check box, picture cells, cells without a control.
    TgdEditGridControl& TextControl() const { return *textControl_; }
    TgdCheckGridControl& CheckControl() const { return *checkControl_; }
    TgdCustomGridControl& CurrentEditControl() const { return *currentEditControl_; }
    TgdCustomGridControl& EditControlFor(TgdControlType type) const;
    bool EditorShown() const { return editorShown_; }
    bool Editing() const { return editing_; }
    void ShowEditor();
    void HideEditor(bool repaintCell);
    void SuppressEditor(bool repaintCell);
    bool HideEditorIfShown(bool force);
    void RefreshEditor(bool force);
    void PlaceEditor(TgdCustomGridControl& adapter);
    // After lines or the window changed size: a shown editor follows its cell, or stands out
    // of sight while the cell is out of view.
    void ReplaceShownEditor();
    // Gives the editor in use the colour, font, alignments and word wrap a paint of the current
    // cell took from OnGetDrawInfo, where they differ from what it shows.
    void ApplyDrawInfoToEditor(const TgdDrawInfo& info);
    void SelectEditControl(TgdControlType type);
    void SetEditing(bool editing, bool show, uint8_t editStart);
    // The editor stays over the current cell (in edit state) while this is on.
    bool AlwaysShowEditor() const { return alwaysShowEditor_; }
    void SetAlwaysShowEditor(bool v);
    // OnShowEditor for the current cell: false when a handler cancelled.
    bool ShowEditorAllowed();
    // The caret after the editor's last character, nothing selected.
    void CaretToTextEnd();
    bool StartEditing(uint8_t editStart, bool update);
    bool CanStartEditing(bool update);
    bool StopEditing();
    void SuspendKeyboard(bool lock);
    // Whether the editor may stand over the current cell now.
    bool EditorAllowed() const;
    bool EditorUsable() const;
    bool EditModeActive() const;
    // The grid's own key navigation (keys the editor leaves over come here too).
    virtual void HandleKey(uint16_t& Key, fw::TShiftState Shift);
    // Keys move cell by cell in edit mode, or with a focus highlight outside gmListBox while
    // nothing is selected; without it Up and Down move a row cursor (carrying a row selection)
    // and Left and Right scroll.
    bool CellNavigation() const;
    // The navigation commands of the keys. NextCell and PrevCell: false when there is no cell
    // to go to (Enter on the last cell then ends the edit).
    virtual void PrevRow();
    virtual void PrevRowCursor();
    virtual void NextRow();
    virtual void NextRowCursor();
    virtual void PageUp();
    virtual void PageDown();
    virtual void FirstRow();
    virtual void LastRow();
    virtual void FirstCell();
    virtual void LastCell();
    virtual bool NextCell(uint16_t key);
    virtual bool PrevCell();
    // False for a cell past the last line shown while the fixed lines fill the window.
    virtual bool CellInReach(int32_t displayCol, int32_t displayRow) const;
    void FirstColInRow();
    void LastColInRow();
    // Brings the view to a cell as a key move does (directions: 1 across, 2 down, 3 both;
    // placement 2 or 3 shows the columns before a column that comes from the left, 1 or 3 the
    // rows above a row that comes from above), then makes it current when asked.
    void MoveToCell(int32_t displayCol, int32_t displayRow, int directions, bool moveCurrent, int placement);
    void ScrollCurrentIntoView(bool cols, bool rows);
    bool EscapeKey();
    bool CopyCell();
    bool CutCell();
    bool PasteCell();
    // The blank row below the last data row in gmEditInsert (0 or 1).
    int32_t InsertRowCount() const { return insertRowCount_; }
    bool IsInsertRow(int32_t displayRow) const { return insertRowCount_ > 0 && displayRow == RowCount() - 1; }
    // The current cell stands on the insert row, or on the blank row that stepping onto it made
    // while nothing typed there is kept.
    bool OnBlankInsertRow() const;
    void EnsureInsertRow();
    void MaterializeInsertRow();
    std::function<void(fw::TObject* Sender, int32_t DataCol, int32_t DataRow, bool& Cancel)> OnShowEditor;
    std::function<void(fw::TObject* Sender, bool ByUser)> OnEditTextResized;
    std::function<void(fw::TObject* Sender, const std::string& Keys, int32_t DataCol, int32_t DataRow, bool& Accept)>
        OnInvalidMaskEdit;
    // A text cell with an edit mask is left with a text the mask does not take: Accept lets it pass.
    std::function<void(fw::TObject* Sender, int32_t DataCol, int32_t DataRow, bool& Accept)> OnInvalidMaskValue;

    // ---- the in-cell editor windows report here ----
    // Every event of an editor window reaches the grid through one of these virtual
    // operations (the reporting window first, points in that window's client space), so that a
    // descendant grid can override each.
    // Refuse: a flagged action is refused while the grid is in its ordinary state and
    // AllowCellAction says no for the current column.
    virtual void CtlQueryRefuse(fw::TObject* Sender, bool Flag, bool& Refuse);
    // A hook for descendants: whether an action may run on a column (this grid allows all).
    virtual bool AllowCellAction(int32_t DataCol, int32_t Action);
    // The editor's value changed (Changed), by the user or by code, from a typed key or not.
    virtual void CtlValueChanged(fw::TObject* Sender, bool Changed, bool ByUser, bool TypedKey);
    virtual void CtlClick(fw::TObject* Sender);
    virtual void CtlDblClick(fw::TObject* Sender);
    virtual void CtlDragDrop(fw::TObject* Sender, fw::TObject* Source, int X, int Y);
    // Without an OnDragOver handler the drop is refused.
    virtual void CtlDragOver(fw::TObject* Sender, fw::TObject* Source, int X, int Y, fw::TDragState State,
                             bool& Accept);
    // Whether the edit of the current cell may start (OnStartCellEdit, OnStartRowEdit).
    virtual void CtlCanStartEdit(fw::TObject* Sender, bool& Cancel);
    virtual void CtlEndDrag(fw::TObject* Sender, fw::TObject* Target, int X, int Y);
    // A key the editor left over: the grid's navigation.
    virtual void CtlNavigateKey(fw::TObject* Sender, uint16_t& Key, fw::TShiftState Shift);
    // A character for a pick-only combo cell: Esc drops the typed search text, anything else
    // searches the list and the row found becomes the cell's value.
    virtual void CtlComboKey(fw::TObject* Sender, char& Key);
    // The editor's keys reach the grid's key events first, with the navigation held back.
    virtual void CtlKeyDown(fw::TObject* Sender, uint16_t& Key, fw::TShiftState Shift);
    virtual void CtlKeyPress(fw::TObject* Sender, char& Key);
    virtual void CtlKeyUp(fw::TObject* Sender, uint16_t& Key, fw::TShiftState Shift);
    virtual void CtlMouseDown(fw::TObject* Sender, fw::TMouseButton Button, fw::TShiftState Shift, int X, int Y);
    virtual void CtlMouseMove(fw::TObject* Sender, fw::TShiftState Shift, int X, int Y);
    virtual void CtlMouseUp(fw::TObject* Sender, fw::TMouseButton Button, fw::TShiftState Shift, int X, int Y);
    // The editor's text (TakeValue: and value) changed.
    virtual void CtlTextChanged(fw::TObject* Sender, bool TakeValue);
    virtual void CtlStartDrag(fw::TObject* Sender);
    // Esc in the editor: an open drop-down closes (Handled); else the cell edit is undone and
    // Handled tells the window not to restore its own text.
    virtual void CtlUndo(fw::TObject* Sender, bool ByUser, bool& Handled);
    // Whether the editor wants a key; Esc only when there is something to cancel.
    virtual void CtlWantsKey(fw::TObject* Sender, uint16_t Key, bool& Wanted);
    virtual void CtlInvalidMaskKeysText(fw::TObject* Sender, const std::string& Keys, bool& Accept);
    virtual void CtlEditTextResized(fw::TObject* Sender, bool ByUser);
    // The editor asks whether the current cell is read-only, and tells that it lost the focus.
    virtual void CtlReadOnly(fw::TObject* Sender, bool& ReadOnly);
    virtual void CtlExit(fw::TObject* Sender);

    // ---- window messages, timers and scaling ----
    // Scaling in parts: sizes (row heights, column widths and their defaults), the own fonts
    // of rows, columns and cells (fonts that follow their parent are left alone), and the lists
    // of own combos; ScaleRows (ScaleCols) of two arguments does sizes and fonts.
    void ScaleRows(int32_t m, int32_t d, bool sizes, bool fonts);
    void ScaleCols(int32_t m, int32_t d, bool sizes, bool fonts);
    void ScaleCells(int32_t m, int32_t d, bool fonts = true);
    // Heading accelerators: the data column whose heading underlines ch (0 none); pressing it
    // with Alt clicks that heading.
    int32_t AcceleratedCol(char ch) const;
    bool IsAccel(char ch) const override;
    bool DialogChar(char ch) override;
    std::function<void(fw::TObject* Sender, int32_t DataCol)> OnHeadingClick;
    // A heading acting as a button: pressed, and released (then clicked when over it).
    std::function<void(fw::TObject* Sender, int32_t DataCol)> OnHeadingDown;
    std::function<void(fw::TObject* Sender, int32_t DataCol)> OnHeadingUp;
    // The button of a button heading as painted (at most 14 pixels high) is under the point.
    bool PointOnHeadingButton(int32_t X, int32_t Y, int32_t DisplayCol) const;
    // A left press at the point presses the heading: no heading is pressed yet, the column's
    // heading is not selected, and the point is on its button (button heading) or anywhere on
    // it (cell heading).
    bool HeadingPressApplies(int32_t X, int32_t Y, int32_t DisplayCol) const;
    fw::LRESULT DialogCode() const override;
    void WndProc(fw::TMessage& Message) override;
    void Resize() override;
    // Window timers: hover check of cell buttons (50 ms) and the repeat of a held spin
    // button (SpinStartDelay first, then SpinRepeatDelay).
    void StartHoverTimer();
    void StartSpinTimer(bool first);
    void SwitchSpinTimer();
    void StopSpinTimer();
    bool HoverTimerRunning() const { return hoverTimer_ != 0; }
    bool SpinTimerRunning() const { return spinTimer_ != 0; }

    // ---- cell buttons ----
    // The button a data cell shows (btNone when none), its size and its rectangle (empty
    // when none); which part of it a point is on (from just inside its left edge over its right and bottom edges).
    TgdButtonType ShownButtonType(int32_t displayCol, int32_t displayRow) const;
    // The descriptor of a button kind (none for btNone and btDefault), made on first use with
    // the grid's button sizes; SetComboButtonBitmap gives the combo button a picture and size
    // of its own, kept until it is set again.
    TgdCustomButton* ButtonObject(TgdButtonType t) const;
    void SetComboButtonBitmap(const fw::TBitmap* glyph, int32_t height, int32_t width);
    int32_t ButtonTotalWidth(TgdButtonType t) const;
    int32_t ButtonTotalHeight(TgdButtonType t) const;
    fw::TRect CellButtonRect(int32_t displayCol, int32_t displayRow) const;
    TgdSpinButton ButtonPartAt(int32_t x, int32_t y, int32_t displayCol, int32_t displayRow) const;
    bool ButtonPressed() const { return buttonPressing_; }
    uint8_t MouseStatus() const { return mouseStatus_; }
    // The resize zone under a point: the status it starts (0 none), the line and the offset
    // from the point to the line's last pixel.
    uint8_t ResizeZoneAt(int32_t x, int32_t y, int32_t& line, int32_t& offset) const;
    std::function<void(fw::TObject* Sender, int32_t DataColDown, int32_t DataRowDown, int32_t DataColUp,
                       int32_t DataRowUp, int32_t DownPos, int32_t UpPos)>
        OnClickCell;
    std::function<void(fw::TObject* Sender, int32_t DataCol, int32_t DataRow, int32_t Pos)> OnDblClickCell;
    std::function<void(fw::TObject* Sender, int32_t OldStatus, int32_t NewStatus)> OnMouseStatusChanged;
    // Before a press starts moving the selected columns or rows: a handler that begins a drag
    // of the grid (BeginDrag) takes the press over.
    fw::TNotifyEvent OnCanStartDrag;
    TCellCoord_gd HotButton() const { return hotButton_; }
    std::function<void(fw::TObject* Sender, int32_t DataCol, int32_t DataRow)> OnButtonDown;
    std::function<void(fw::TObject* Sender, int32_t DataCol, int32_t DataRow)> OnButtonClick;
    std::function<void(fw::TObject* Sender, int32_t DataCol, int32_t DataRow)> OnButtonUp;
    std::function<void(fw::TObject* Sender, int32_t DataCol, int32_t DataRow, TgdSpinButton SpinButton)> OnSpinButtonDown;
    std::function<void(fw::TObject* Sender, int32_t DataCol, int32_t DataRow, int32_t Count, TgdSpinButton SpinButton)>
        OnSpinRepeat;
    std::function<void(fw::TObject* Sender, int32_t DataCol, int32_t DataRow, TgdSpinButton SpinButton)> OnSpinButtonClick;
    std::function<void(fw::TObject* Sender, int32_t DataCol, int32_t DataRow, TgdSpinButton SpinButton)> OnSpinButtonUp;
    std::function<void(fw::TObject* Sender, int32_t DataCol, int32_t DataRow, TgdSpinButton SpinButton, TgdVariant& Value,
                       int32_t& Pos, int32_t& Len, bool& Accept)>
        OnSpinIncrement;
    // One spin step on the current text cell: the number at the caret goes up (sbUp) or down
    // by the cell's SpinIncrement (with spoAutoIncrement), as a user edit.
    virtual void SpinIncrementCell(int32_t dataCol, int32_t dataRow, TgdSpinButton part);
    // The spin step of a picture cell: the next or previous picture name of the image list.
    void SpinPictureCell(int32_t dataCol, int32_t dataRow, TgdSpinButton part);
    // A stepped text fitted to the cell's edit mask when the mask checks texts: the number
    // padded to its old width, tried as partial and complete entries; empty when the mask
    // takes none. length becomes the padded number's.
    std::string FitToCellMask(int32_t dataCol, int32_t dataRow, const std::string& before, const std::string& stepped,
                              int32_t start, int32_t& length);
    // Scaling by m/d: row heights, column widths and their defaults (ScaleGrid only with
    // AutoScale).
    void ScaleRows(int32_t m, int32_t d);
    void ScaleCols(int32_t m, int32_t d);
    void ScaleGrid(int32_t m, int32_t d);

    std::function<void(fw::TObject* Sender, int32_t DataCol, int32_t DataRow, bool& Cancel)> OnStartCellEdit;
    std::function<void(fw::TObject* Sender, int32_t DataRow, bool& Cancel)> OnStartRowEdit;
    std::function<void(fw::TObject* Sender, int32_t DataCol, int32_t DataRow, bool ByUser)> OnCellEdit;
    std::function<void(fw::TObject* Sender, int32_t DataCol, int32_t DataRow, bool& Cancel)> OnEndCellEdit;
    std::function<void(fw::TObject* Sender, int32_t DataRow, bool& Cancel)> OnEndRowEdit;
    std::function<void(fw::TObject* Sender, int32_t DataCol, int32_t DataRow, bool ByUser, bool& Cancel)> OnUndoCellEdit;
    std::function<void(fw::TObject* Sender, int32_t DataRow, bool ByUser, bool& Cancel)> OnUndoRowEdit;
    std::function<void(fw::TObject* Sender, int32_t OldCol, int32_t NewCol)> OnColChanged;
    std::function<void(fw::TObject* Sender, int32_t OldRow, int32_t NewRow)> OnRowChanged;
    std::function<void(fw::TObject* Sender, int32_t OldCol, int32_t NewCol, int32_t OldRow, int32_t NewRow)> OnCellChanged;

    // The events this part fires.
    std::function<void(fw::TObject* Sender, int32_t DataCol, int32_t DataRow, TgdVariant& Value)> OnCellLoaded;
    std::function<void(fw::TObject* Sender, int32_t DataRow)> OnRowLoaded;
    fw::TNotifyEvent OnPaint;
    std::function<void(fw::TObject* Sender, int32_t ToDisplayCol, int32_t Count, bool ByUser)> OnColMoved;
    std::function<void(fw::TObject* Sender, int32_t ToDisplayRow, int32_t Count, bool ByUser)> OnRowMoved;
    std::function<void(fw::TObject* Sender, int32_t RowColnr)> OnColResized;
    std::function<void(fw::TObject* Sender, int32_t OldCount, int32_t NewCount)> OnColCountChanged;
    std::function<void(fw::TObject* Sender, int32_t OldCount, int32_t NewCount)> OnRowCountChanged;
    std::function<void(fw::TObject* Sender, int32_t RowColnr)> OnRowResized;
    // Lines added and removed: OnInsertRow when the insert row became a data row,
    // OnDeleteRow and OnDeleteCol after a line was removed; OnInsertCol is published and
    // never fired.
    std::function<void(fw::TObject* Sender, int32_t DataCol, bool ByUser)> OnInsertCol;
    std::function<void(fw::TObject* Sender, int32_t DataCol, bool ByUser)> OnDeleteCol;
    std::function<void(fw::TObject* Sender, int32_t DataRow, bool ByUser)> OnInsertRow;
    std::function<void(fw::TObject* Sender, int32_t DataRow, bool ByUser)> OnDeleteRow;
    // Type-ahead in a combo list with its own comparison: CompareRes < 0, 0 or > 0.
    std::function<void(fw::TObject* Sender, const std::string& ComboString, const std::string& CurrentCellString,
                       int32_t& CompareRes)>
        OnComboCompareValue;
    std::function<void(fw::TObject* Sender, const std::string& ComboString, const std::string& CurrentCellString,
                       int32_t Len, int32_t& CompareRes)>
        OnComboLCompareValue;
    // The date-time drop-down of a cell.
    std::function<void(fw::TObject* Sender, TgdDateTimeDefComponent* DateTimeDef, int32_t DataCol, int32_t DataRow)>
        OnDateTimeInit;
    std::function<void(fw::TObject* Sender, TgdDateTimeDefComponent* DateTimeDef, int32_t DataCol, int32_t DataRow)>
        OnDateTimeDropDown;
    std::function<void(fw::TObject* Sender, TgdDateTimeDefComponent* DateTimeDef, int32_t DataCol, int32_t DataRow)>
        OnDateTimeRollUp;
    std::function<void(fw::TObject* Sender, TgdDateTimeDefComponent* DateTimeDef, int32_t DataCol, int32_t DataRow,
                       TgdVariant& Value)>
        OnDateTimeGetValue;

    // ---- event dispatchers: one virtual firing operation per event, each firing only when a
    // handler is assigned (a descendant may override them); DoClickCell answers whether
    // OnClickCell is assigned. The current cell's mask events fire for the current data cell.
    virtual bool DoClickCell(int32_t DataColDown, int32_t DataRowDown, int32_t DataColUp, int32_t DataRowUp, int32_t DownPos, int32_t UpPos);
    virtual void DoButtonClick(int32_t DataCol, int32_t DataRow);
    virtual void DoButtonDown(int32_t DataCol, int32_t DataRow);
    virtual void DoButtonUp(int32_t DataCol, int32_t DataRow);
    virtual void DoSpinButtonClick(int32_t DataCol, int32_t DataRow, TgdSpinButton SpinButton);
    virtual void DoSpinButtonDown(int32_t DataCol, int32_t DataRow, TgdSpinButton SpinButton);
    virtual void DoSpinButtonUp(int32_t DataCol, int32_t DataRow, TgdSpinButton SpinButton);
    virtual void DoSpinRepeat(int32_t DataCol, int32_t DataRow, int32_t Count, TgdSpinButton SpinButton);
    virtual void DoSpinIncrement(int32_t DataCol, int32_t DataRow, TgdSpinButton SpinButton, TgdVariant& Value, int32_t& Pos, int32_t& Len, bool& Accept);
    virtual void DoCanStartDrag();
    virtual void DoCellEdit(int32_t DataCol, int32_t DataRow, bool ByUser);
    virtual void DoColChanged(int32_t OldCol, int32_t NewCol);
    virtual void DoColCountChanged(int32_t OldCount, int32_t NewCount);
    virtual void DoColMoved(int32_t ToDisplayCol, int32_t Count, bool ByUser);
    virtual void DoColResized(int32_t RowColnr);
    virtual void DoComboCompareValue(const std::string& ComboString, const std::string& CurrentCellString, int32_t& CompareRes);
    virtual void DoComboLCompareValue(const std::string& ComboString, const std::string& CurrentCellString, int32_t Len,
                                      int32_t& CompareRes);
    virtual void DoComboDropDown(TgdComboGrid* Combo, int32_t DataCol, int32_t DataRow);
    virtual void DoComboGetValue(TgdComboGrid* Combo, int32_t GridDataCol, int32_t GridDataRow, int32_t ComboDataRow,
                                 TgdVariant& Value);
    virtual void DoComboInit(TgdComboGrid* Combo, int32_t DataCol, int32_t DataRow);
    virtual void DoComboRollUp(TgdComboGrid* Combo, int32_t DataCol, int32_t DataRow);
    virtual void DoDateTimeInit(TgdDateTimeDefComponent* DateTimeDef, int32_t DataCol, int32_t DataRow);
    virtual void DoDateTimeDropDown(TgdDateTimeDefComponent* DateTimeDef, int32_t DataCol, int32_t DataRow);
    virtual void DoDateTimeRollUp(TgdDateTimeDefComponent* DateTimeDef, int32_t DataCol, int32_t DataRow);
    virtual void DoDateTimeGetValue(TgdDateTimeDefComponent* DateTimeDef, int32_t DataCol, int32_t DataRow,
                                    TgdVariant& Value);
    virtual void DoKeyDown(uint16_t& Key, fw::TShiftState Shift);
    virtual void DoKeyUp(uint16_t& Key, fw::TShiftState Shift);
    virtual void DoKeyPress(char& Key);
    virtual void DoDblClickCell(int32_t DataCol, int32_t DataRow, int32_t Pos);
    virtual void DoDeleteCol(int32_t DataCol, bool ByUser);
    virtual void DoEndCellEdit(int32_t DataCol, int32_t DataRow, bool& Cancel);
    virtual void DoEndRowEdit(int32_t DataRow, bool& Cancel);
    virtual void DoInvalidMaskValue(int32_t DataCol, int32_t DataRow, bool& Accept);
    virtual void DoInvalidMaskEdit(const std::string& Keys, int32_t DataCol, int32_t DataRow, bool& Accept);
    virtual void DoGridStatusChanged(int32_t OldStatus, int32_t NewStatus);
    virtual void DoEditTextResized(bool ByUser);
    virtual void DoPaint();
    virtual void DoResize();
    virtual void DoHeadingClick(int32_t DataCol);
    virtual void DoHeadingDown(int32_t DataCol);
    virtual void DoHeadingUp(int32_t DataCol);
    // OnInsertCol is published for forms that assign it; no operation of the grid adds columns one by one.
    virtual void DoInsertCol(int32_t DataCol, bool ByUser);
    virtual void DoMouseStatusChanged(int32_t OldStatus, int32_t NewStatus);
    virtual void DoCellChanged(int32_t OldCol, int32_t NewCol, int32_t OldRow, int32_t NewRow);
    virtual void DoRowChanged(int32_t OldRow, int32_t NewRow);
    virtual void DoRowCountChanged(int32_t OldCount, int32_t NewCount);
    virtual void DoRowLoaded(int32_t DataRow);
    virtual void DoRowMoved(int32_t ToDisplayRow, int32_t Count, bool ByUser);
    virtual void DoRowResized(int32_t RowColnr);
    virtual void DoSelectChanged(int32_t SelectType, bool ByUser);
    virtual void DoStartCellEdit(int32_t DataCol, int32_t DataRow, bool& Cancel);
    virtual void DoStartRowEdit(int32_t DataRow, bool& Cancel);
    virtual void DoUndoCellEdit(int32_t DataCol, int32_t DataRow, bool ByUser, bool& Cancel);
    virtual void DoUndoRowEdit(int32_t DataRow, bool ByUser, bool& Cancel);
    virtual void DoShowEditor(int32_t DataCol, int32_t DataRow, bool& Cancel);
    virtual void DoTopLeftChanged(int32_t OldCol, int32_t OldRow, int32_t NewCol, int32_t NewRow, bool ByUser);
    virtual void FireCellLoaded(int32_t DataCol, int32_t DataRow, TgdVariant& Value);
    // Whether the appearance of cells is asked for (the grid then prepares it per cell).
    virtual bool HasGetDrawInfo() const { return static_cast<bool>(OnGetDrawInfo); }
    virtual void DoGetDrawInfo(int32_t DataCol, int32_t DataRow, TgdDrawInfo& DrawInfo);
    virtual void RowInserted(int32_t DataRow, bool ByUser);
    virtual void RowDeleted(int32_t DataRow, bool ByUser);
    virtual void DoCurrentInvalidMaskValue(bool& Accept);
    virtual void DoCurrentInvalidMaskEdit(const std::string& Keys, bool& Accept);

protected:
    void ColumnWidthsChanged() override;
    void RowHeightsChanged() override;
    void CountsChanged(int32_t oldColCount, int32_t oldRowCount) override;
    void FontChanged() override;
    void ParentFontChanged() override;
    void Paint() override;
    void SetTopLeft(int32_t left, int32_t top) override;
    // The top-left cell limited to the last full page and moved off hidden lines.
    void FitTopLeft(int32_t& left, int32_t& top) const override;
    // The current cell is a data cell with some of it on screen (the editor may stand there).
    bool CurrentCellInView() const;
    // OnTopLeftChanged when the top-left cell differs from the one last reported; a move
    // that a change of the counts caused is not the user's.
    void NotifyTopLeft(bool byUser = true);
    // Every move of the top-left cell ends here, also the scroll that brings a moved current
    // cell into view.
    void TopLeftNotify() override;
    int32_t MaxFirstPos(bool vertical) const;
    void KeyDown(uint16_t& Key, fw::TShiftState Shift) override;
    void KeyPress(char& Key) override;
    void KeyUp(uint16_t& Key, fw::TShiftState Shift) override;
    void DoExit() override;
    void DoEnter() override;
    // The grid or the editor over its current cell has the focus.
    bool HasFocusWithin() const override;
    bool StopTimer(uintptr_t& slot);
    void StartTimer(uintptr_t& slot, uintptr_t id, bool restart, uint32_t interval);
    void SpinTimerTick();
    void HoverTimerTick();
    void MouseMove(fw::TShiftState Shift, int X, int Y) override;
    void MouseUp(fw::TMouseButton Button, fw::TShiftState Shift, int X, int Y) override;
    void SetMouseStatus(uint8_t status);
    // The heading press: its start, whether the pointer is over the pressed heading, its end.
    void PressHeading(int32_t displayCol);
    bool OverPressedHeading(int32_t x, int32_t y) const;
    void ReleaseHeading(bool click);
    // The grid fires OnClick itself, from its button-up handling.
    void DoClick() override {}
    // A drop-down list grid resizes its open drop-down to itself; other grids have none.
    virtual void ResizeOpenDropDown() {}
    TCellCoord_gd DataCellOf(const TCellCoord_gd& display) const;
    // Display cell of the last left-button press on the grid.
    const TCellCoord_gd& DownCell() const { return downCell_; }
    void StartLineMove(bool rows, int32_t position);
    void PlaceCaretAt(int32_t x, int32_t y, bool caret);
    // A press on an editable check box cell that the box did not take itself: its button-up
    // changes the box as a click on it would.
    bool CheckBoxUnder(const TCellCoord_gd& cell) const;
    // A left press on this data cell, current and not in edit state, starts its edit: a text
    // cell that does not only pick from a list.
    bool PressStartsEdit(int32_t dataCol, int32_t dataRow) const;
    void ClickCheckBoxFromGrid();
    // A drag follows the pointer; past the edge the view scrolls in timed steps.
    void DragTo(int32_t x, int32_t y);
    void DragAutoScroll(int32_t x, int32_t y);
    void ApplyResize(int32_t X, int32_t Y);
    int32_t FirstLineKeepingStart(bool rows, int32_t line, int32_t offset, int32_t first) const;
    int32_t ColDesignWidth(int32_t displayCol) const;
    int32_t RowDesignHeight(int32_t displayRow) const;
    void UpdateHotButton(int32_t x, int32_t y);
    // The hot look of the cell button under the pointer, checked when a drop-down closes.
    void RecheckHotButton();
    // The press cycle of a cell button: true when the press was on a button.
    bool ButtonPress(int32_t x, int32_t y, int32_t displayCol, int32_t displayRow);
    void ButtonMouseMove(int32_t x, int32_t y);
    // A press dragged from a combo button into its open list ends; the list takes the drag.
    bool HandPressToList(int32_t x, int32_t y);
    void ButtonRelease(int32_t x, int32_t y);
    void ResetButtonPress();
    void SpinStep(int32_t count);
    void PaintCellButton(int32_t displayCol, int32_t displayRow, fw::TColor background);
    bool IsCellReadOnlyAt(int32_t dataCol, int32_t dataRow) const;
    // Waits a moment between two looks at the clock in ScrollDelayElapsed.
    virtual void ScrollDelayIdle();
    // Binds the editor windows' events to the grid.
    void BindEditorEvents(TgdCustomGridControl& adapter);
    // Drags over, onto and from the editor window are the grid's, in the grid's coordinates.
    void BindEditorDrags(TgdGridControl& window);
    // Turns the insert row into a data row on entering it, and back on leaving it untouched.
    void CheckInsertRow(int32_t oldRow);
    void RebuildVisibleRows();
    // After a deletion: the current cell on its kept line (or the nearest one to the wanted
    // position), the view re-clamped, the events.
    void FinishDelete(bool rows, int32_t keptCurrent, int32_t wanted, int32_t otherFirst);
    // The data rows (columns) that go, ascending, move behind all others in every numbering
    // before the count is cut, as a deletion and a smaller count both do: they leave the row
    // (column) selection and the cell range, their cell settings and cell objects go, those
    // of later lines close up. A selection or range they changed reports at the next
    // FireSelectChanged. The rows' stored values go too; the columns' are the caller's.
    void MoveRowsBehind(const std::vector<int32_t>& dataRows);
    void MoveColsBehind(const std::vector<int32_t>& dataCols);
    // The current column (row) at or after the display position that may hold the current
    // cell, else the last one before it; the current cell moves there (its edit ended first)
    // and the editor is rebuilt.
    void RecheckCurrentCol(int32_t displayCol);
    void RecheckCurrentRow(int32_t displayRow);
    void RecheckCurrentAt(int32_t displayCol, int32_t displayRow);
    // A setting of the current cell changed (its own, its row's or its column's): the editor
    // takes it, or goes when the cell no longer takes one.
    void CurrentSettingsChanged();
    // Passes a column's text limit to the editor in use when it works in that column.
    void SetEditorMaxLength(int32_t displayCol, int32_t length);
    // One line from display position from to to, with everything kept by display position.
    void MoveOneCol(int32_t from, int32_t to);
    void MoveOneRow(int32_t from, int32_t to);
    void RebuildVisibleCols();
    // Moves the current cell without asking CanMoveTo or firing the change events.
    void PlaceCurrent(int32_t displayCol, int32_t displayRow);
    // A selection of one kind changed: status, pending notification, repaint.
    void SelectionChanged(int32_t kind, bool byUser, bool cellChangeFirst = false);
    // Fixed data lines take part in a selection only with SelectFixed (-1 leaves an axis out).
    bool SelectableLine(int32_t displayCol, int32_t displayRow) const;
    // Whether a press on a row-bar cell (heading) moves lines rather than selecting them.
    bool PressMovesLines(bool rows, fw::TShiftState shift, int32_t line) const;
    int32_t FitCount(bool rows, int32_t fromListPos, int step) const;
    void ChangeInsertRow(bool present);
    void CreateEditors();
    // Gives the editor the current cell's value (the edited one while the cell is edited).
    void LoadEditorValue();
    // Selects the editor's text as the edit start asks (0 all, 2 none, 1 as it is).
    void ApplyEditStart();
    // Gives the shown editor the focus when the grid has it and is not just taking it.
    void ActivateEditor();
    // The value painted for the current cell, when the editor holds another and the cell is
    // not being edited (the window's data changed under it); with aside also to an editor kept
    // off its cell while the cell is out of view.
    void SyncEditorValue(const TgdVariant& value, bool aside = false);
    void ColSettingsChanged(int32_t dataCol, bool headingOnly);
    bool EditorHoldsCurrentCell() const;
    // The owner lays the grid out again under the paint lock (settings reset, counts set):
    // another of its cells may stand at the current cell's place now, so the value the
    // current cell and its editor hold is dropped and loaded afresh from the owner.
    void CurrentPlaceRelaid();
    // Puts the value from before the edit back into the editor.
    void RestoreEditorText();
    // Esc during a mouse resize, move or selection: that operation ends without effect.
    void CancelMouseTracking();
    // The parts of the key commands: the key map after the checks every key goes through and
    // what follows every key; the next (step 1) or previous (-1) cell in reading order, row,
    // row-cursor row and page; a Ctrl move to an end (atOrPast: only the view moves).
    void DispatchKey(uint16_t& Key, fw::TShiftState Shift);
    void FinishKey();
    bool CurrentCellOnScreen() const;
    bool KeyTargetCell(int step, int32_t& col, int32_t& row) const;
    bool StepCell(int step);
    void StepRow(int step);
    void StepRowCursor(int step);
    void StepPage(int step);
    bool RowHasEditableCell(int32_t displayRow) const;
    void SelectOnlyRowByKey(int32_t displayRow);
    void KeyEndMove(int32_t displayCol, int32_t displayRow, int directions, int placement, bool rowCommand,
                    bool atOrPast);
    void ScrollColumnByKey(int step);
    // The first and last row a key may take the current cell to.
    int32_t FirstKeyRow(bool skipReadOnly) const;
    int32_t LastKeyRow(bool skipReadOnly) const;
    void MouseDown(fw::TMouseButton Button, fw::TShiftState Shift, int X, int Y) override;
    void FireCellChangeEvents();
    void FireSelectChanged(bool byUser);
    void NotifyGridStatus();
    // ClearSelection without the notifications, for operations that notify once at their end.
    void DropSelection(uint8_t kinds);
    // The next (step +1) or previous (-1) display column or row from `from` that may hold the
    // current cell; -1 when none.
    int32_t NextCurrentCol(int32_t from, int step) const;
    int32_t NextCurrentRow(int32_t from, int step) const;
    // The first display column that may hold the current cell, fixed ones included where they may.
    int32_t FirstCurrentColLimit() const;
    // The same, passing over read-only lines only when asked (and never in gmListBox).
    int32_t NextCurrentCol(int32_t from, int step, bool skipReadOnly) const;
    int32_t NextCurrentRow(int32_t from, int step, bool skipReadOnly) const;
    void PaintCell(int32_t col, int32_t row, const fw::TRect& rect, TGridCellState_gd state) override;
    void PaintFixedCell(int32_t displayCol, int32_t displayRow, const fw::TRect& rect);
    void PaintHeadingCell(int32_t displayCol, const fw::TRect& rect);
    void PaintHeadingExtras(int32_t displayCol, const fw::TRect& cellRect, const fw::TRect& buttonRect,
                            TgdHorzAlignment align);
    // The heading's text area and its button or sort-picture area (empty when none).
    void LayoutHeadingCell(int32_t displayCol, const fw::TRect& rect, TgdHorzAlignment align, fw::TRect& paintRect,
                           fw::TRect& buttonRect) const;
    void PaintRowBarCell(int32_t displayRow, const fw::TRect& rect);
    void DrawRowIndicatorIn(const fw::TRect& cell, const fw::TBitmap& picture, fw::TCopyMode rop);
    // Draws a data cell's grid lines and answers the rectangle left for its content.
    fw::TRect PaintCellLines(int32_t displayCol, int32_t displayRow, const fw::TRect& rect);
    void PaintDataCell(int32_t displayCol, int32_t displayRow, const fw::TRect& rect, const fw::TRect& content,
                       bool selected);
    // OnPaintCell for a heading or data cell; true when the handler took the content over.
    bool DoPaintCell(int32_t displayCol, int32_t displayRow, const fw::TRect& paintRect, bool selected);
    void PaintFocusBorder(fw::TCanvas& c, int32_t displayCol, int32_t displayRow, const fw::TRect& rect);
    // Lays colour c over every other pixel of r (a checkerboard), keeping the picture beneath
    // visible: the selection and focus colours of picture cells.
    void OverlayPattern(fw::TCanvas& c, const fw::TRect& r, fw::TColor colour);
    void ScrollCellArea(int32_t dx, int32_t dy, const TGridLayout& layout) override;
    // The scroll modes: the rectangles of the cell and row being left, the current cell moved
    // under the pending mode, and the pixel move of modes 1 and 2 (false: the plain move).
    void PrepareOldCellRects();
    void PlaceCurrentWithMode(int32_t displayCol, int32_t displayRow);
    bool ScrollWithMode(int32_t dx, int32_t dy, const TGridLayout& layout);
    // A list grid hands each loaded value to its owner's OnComboCellLoaded.
    virtual void FireComboCellLoaded(int32_t, int32_t, TgdVariant&) {}
    // Frees the combos before the drop-down window that holds their lists.
    void DestroyCombos();
    int32_t ColLineWidth() const { return GridLines() == TgdGridLines::glVertLines || GridLines() == TgdGridLines::glBoth ? 1 : 0; }
    int32_t RowLineWidth() const { return GridLines() == TgdGridLines::glHorzLines || GridLines() == TgdGridLines::glBoth ? 1 : 0; }
    void InvalidateDataCol(int32_t dataCol);
    // Row setters: unless the value is the default on a row without an object, the row object
    // is made, changed and dropped again when it holds only defaults.
    template <class F>
    void ChangeRow(int32_t dataRow, bool isDefault, F change) {
        if (!CheckIndex(0, dataRow, Rows(), 1)) return;
        if (!rows_.Row(dataRow) && isDefault) return;
        change(rows_.EnsureRow(dataRow));
        rows_.DropIfDefault(dataRow);
    }
    void InvalidateDataRow(int32_t dataRow);
    void ApplyFixedCounts();
    // The settings of a data row (the defaults without a row object), and a change of them
    // that repaints the row only when something changed.
    const TgdSettings& RowSettings(int32_t dataRow) const;
    void ChangeRowSettings(int32_t dataRow, const std::function<void(TgdSettings&)>& change);

private:
    TgdGridCols cols_{*this};
    TgdGridRows rows_{*this};
    TgdDisplayMap colMap_;
    TgdDisplayMap rowMap_;
    TgdVisibleItems visibleCols_;
    TgdVisibleItems visibleRows_;
    TgdCellPropSet cellProps_;
    std::unique_ptr<Tgd2DStorage> store_;
    TgdHeadingFont headingFont_;
    bool headingParentFont_ = true;
    bool alwaysShowFocus_ = false;
    int32_t fixedColCount_ = 0;
    int32_t fixedRowCount_ = 0;
    bool headingOn_ = true;
    int32_t headingHeight_ = 15;
    bool rowBarOn_ = true;
    int32_t rowBarWidth_ = 14;
    TgdDrawOverlap drawOverlap_ = TgdDrawOverlap::doDrawColOnTop;
    std::string checkBoxValues_;
    bool constructing_ = true;
    // OnResize while the framework's size handling runs (it would fire it too early).
    fw::TNotifyEvent heldOnResize_;
    int32_t resizeHolds_ = 0;
    bool refreshingForSettings_ = false;
    bool cellLoading_ = false;
    int32_t lastLoadedRow_ = -1;
    const fw::TFont* paintFont_ = nullptr;
    int32_t notifiedDataCol_ = 0, notifiedDataRow_ = 0;
    int32_t notifiedLeftCol_ = 1, notifiedTopRow_ = 1;
    int32_t topLeftNesting_ = 0;
    bool cellEdited_ = false, rowEdited_ = false, rowChanged_ = false, cellEditDone_ = false;
    bool inMoveCheck_ = false, inEndCellEdit_ = false, undoing_ = false;
    bool editValueHeld_ = false;  // editValue_ belongs to the current cell
    TgdVariant editValue_, originalValue_;
    std::unique_ptr<TgdEditGridControl> textControl_;
    std::unique_ptr<TgdCheckGridControl> checkControl_;
    std::unique_ptr<TgdDefaultGridControl> pictureControl_, noneControl_;
    TgdCustomGridControl* currentEditControl_ = nullptr;
    bool editorShown_ = false, editorSuppressed_ = false, editing_ = false, alwaysShowEditor_ = true;
    uint8_t editStart_ = 0;
    bool showEditorOnKeyUp_ = false, keyPending_ = false, hidingEditor_ = false, loadingEditor_ = false;
    int32_t keyboardLock_ = 0;
    // The date-time definitions, the calendar drop-down, the combo search and focus exit.
    TgdDateTimeDefComponent* dateTimeDef_ = nullptr;
    TgdGridDateTimeLink dateTimeLink_{*this};
    bool dateTimeInitDone_ = false;
    TgdDateTimeDefComponent* lastDateTimeDef_ = nullptr;
    // A definition somewhere in the grid changed from old.
    void DateTimeDefChanged(TgdDateTimeDefComponent* old);
    bool calendarAccepted_ = false, calendarClosed_ = false, calendarModal_ = false;
    std::string typeAheadText_;
    int32_t comboRowHeight_ = 14;
    uint32_t typeAheadTick_ = 0;
    bool autoFilling_ = false;
    TgdVariant ComboValueOfRow(int32_t listRow);
    // A character for a pick-only combo cell searches its list; true when it was taken.
    bool ComboTypeAheadKey(char& key);
    // The current cell is a combo cell that takes only list values and may be edited.
    bool PickOnlyComboCell() const;
    // The text of a combo cell was typed: complete it, or keep the list in step.
    void ComboTextEdited();
    bool dateTimePopupStyle_ = false;
    int32_t dtDropCol_ = -1, dtDropRow_ = -1;
    TgdDropDownForm* dateTimeForm_ = nullptr;
    TgdDateTimeDefComponent* dateTimeCopy_ = nullptr;
    // OnDateTimeRollUp for the recorded cell, which is then forgotten.
    void DateTimeRolledUp();
    // Keys that reach the grid while its calendar is open go to the calendar or are swallowed.
    void DateTimeKeyWhileOpen(uint16_t& Key, fw::TShiftState Shift);
    void ComboKeyWhileOpen(uint16_t& Key, fw::TShiftState Shift);
    // The focus went to a window outside the grid (its editors and lists are inside): the cell
    // edit ends (a refusal takes the focus back: false), open drop-downs close and OnExit fires.
    bool FocusLeavesGrid();
    // The focus arrived at the grid or one of its windows: OnEnter when it came from outside.
    void FocusEntersGrid();
    // The grid's own window got the keyboard focus: the editor comes back over the current
    // cell, or, standing there already, takes the keys.
    void GridWindowFocused();
    bool focusInGrid_ = false;  // the grid or one of its windows has the focus
    TCellCoord_gd editorCell_{-1, -1};  // the data cell whose value the editor holds
    int32_t insertRowCount_ = 0;
    int32_t deletingLines_ = 0;  // a deletion runs: counts set meanwhile are ignored
    bool silentRowCount_ = false;
    uintptr_t hoverTimer_ = 0, spinTimer_ = 0;
    bool buttonPressing_ = false, spinTicked_ = false;
    TCellCoord_gd buttonCell_{-1, -1}, buttonDownCell_{-1, -1}, hotButton_{-1, -1};
    TgdSpinButton buttonPart_ = TgdSpinButton::sbNone, buttonDownPart_ = TgdSpinButton::sbNone;
    int32_t spinCount_ = 0;
    uint8_t mouseStatus_ = 0, reportedMouseStatus_ = 0;
    TCellCoord_gd downCell_{-1, -1}, upCell_{-1, -1};
    int32_t dragStart_ = -1, sizingStartPos_ = 0;
    bool restoreSize_ = false, silentResize_ = false;
    // While a scaling step sets the widths (heights) of many columns (rows), their
    // announcements wait, and the step announces the change once at its end, also when it
    // raised.
    bool holdColResized_ = false, holdRowResized_ = false;
    void AnnounceResizeOnceAfter(bool& hold, void (TgdBaseGrid::*fire)(int32_t), const std::function<void()>& step);
    // Every column's width or row's height set at once by the user or a reset: the program's
    // design sizes stay, and the callers send one notification for all lines themselves.
    void SetEveryColWidthKeepingDesign(int32_t w);
    void SetEveryRowHeightKeepingDesign(int32_t h);
    bool cancelledClick_ = false;  // Esc ended the press: its button-up reports no click
    // The cell whose check box a press showed under the pointer; its button-up changes the box.
    TCellCoord_gd pendingCheckClick_{-1, -1};
    bool spinFirstDelay_ = true;
    int32_t entering_ = 0;
    uint32_t scrollStart_ = 0;
    int32_t fastScrollDelay_ = 0, slowScrollDelay_ = 200;
    TgdGridMode gridMode_ = TgdGridMode::gmEdit;
    bool rowAppended_ = false;
    std::vector<bool> changedRows_;
    TgdRowChangedIndicator rowChangedIndicator_ = TgdRowChangedIndicator::riOn;
    TgdSelection colSel_, rowSel_;
    mutable std::unique_ptr<TgdCustomButton> buttons_[8];
    bool comboButtonOwn_ = false;
    TgdRowSelectMode rowSelectMode_ = TgdRowSelectMode::rsMulti;
    bool selectFixed_ = true;
    TgdSelection colSelBefore_, rowSelBefore_;  // before the press: Esc on a drag gives them back
    TCellRange_gd range_{-1, -1, -1, -1};
    TCellCoord_gd rangeAnchor_{-1, -1};
    int32_t status_ = 0, reportedStatus_ = 0;
    bool pendingSelect_[3] = {false, false, false};  // the font the canvas holds during a paint
    std::vector<std::string> reportedErrors_;  // value errors already shown once
    bool painting_ = false;
    int32_t paintLockCount_ = 0, layoutLockCount_ = 0;
    bool pendingTopLeft_ = false;  // top-left work queued while the paint lock is held
    int32_t pressedHeading_ = -1;
    bool pressedHeadingDown_ = false;
    std::unique_ptr<fw::TFont> privateFont_;  // the font OnGetDrawInfo may change
    std::unique_ptr<fw::TBitmap> overlayPattern_;  // OverlayPattern's colour, made for overlayRgb_
    fw::TColor overlayRgb_ = fw::clNone;
    TgdCurrentCell currentCell_{*this};
    TgdDropDownForm* dropDownForm_ = nullptr;
    std::unique_ptr<TgdCombo> combo_;
    std::map<std::pair<int32_t, int32_t>, std::unique_ptr<TgdCombo>> cellCombos_;
    TgdCombo* activeCombo_ = nullptr;
    int32_t droppedCol_ = -1, droppedRow_ = -1;
    std::vector<std::pair<int32_t, int32_t>> fontCopyCells_;
    // A cell setting given during a paint changes only what the paint draws with.
    bool paintSettingsOnly_ = false;
    std::map<std::pair<int32_t, int32_t>, std::unique_ptr<TgdCellFont>> cellFonts_;
    // Fonts given to cells that have no font object of their own: one per distinct look,
    // shared by every cell that shows it, so a sheet that colours its cells by a few codes
    // holds a few fonts rather than one per cell. A cell's font is copied out into a font
    // object of its own as soon as it is handed out for changing.
    std::vector<std::unique_ptr<fw::TFont>> sharedCellFonts_;
    const fw::TFont* SharedCellFont(const fw::TFont& f);
    bool IsSharedCellFont(int32_t dataCol, int32_t dataRow) const;
    void DetachSharedCellFont(int32_t dataCol, int32_t dataRow);
    TgdLineFont& CellLineFont(int32_t dataCol, int32_t dataRow);
    void SyncCellFont(int32_t dataCol, int32_t dataRow);
    bool KeepsCellFontCopy(int32_t dataCol, int32_t dataRow) const;
    // A line's or the grid's font may have changed: cells keeping a copy follow.
    void RefreshCellFontCopies();
    // Lines were deleted: the cells' own fonts and combos take their new data column and
    // row (newCol(c), newRow(r); an empty function keeps that axis); a cell mapped below 0 loses them.
    void RenumberCellObjects(const std::function<int32_t(int32_t)>& newCol, const std::function<int32_t(int32_t)>& newRow);
    // The date-time definitions the cells' settings name, one entry per cell.
    std::vector<TgdDateTimeDefComponent*> CellDateTimeDefs() const;
    // The cells' settings were replaced wholesale (reset by kinds, copied from another grid;
    // before: CellDateTimeDefs() from before): the definitions are counted again, and the
    // cells' own fonts and combo settings that their settings no longer name are let go.
    void CellSettingsReplaced(const std::vector<TgdDateTimeDefComponent*>& before);
    std::vector<int32_t> loadedColMap_;
    static void ScaleComboList(TgdLineCombo* combo, int32_t m, int32_t d);
    uint8_t scrollMode_ = 0, pendingScrollMode_ = 0;
    bool editorAsideForLock_ = false;  // the paint lock hid a shown editor
    // The top-left cell when the paint lock was taken, and whether the current cell was on
    // screen then.
    TCellCoord_gd topLeftAtLock_{0, 0};
    bool currentShownAtLock_ = false;
    // The owner moved the top-left cell itself under the lock (not the grid while its counts
    // or fixed lines changed, which layingOutLines_ counts).
    bool ownerScrolledUnderLock_ = false;
    int32_t layingOutLines_ = 0;
    bool settingTopLeft_ = false;  // SetTopLeft reports the move itself, after the editor
    // Scroll-bar work refused while the grid may not paint, done when the layout lock goes.
    bool scrollBarsPending_ = false, scrollPosPending_ = false;
    // The bars are being shown or hidden: the resizes that causes only ask for another look.
    bool updatingScrollBars_ = false, scrollBarsAskedAgain_ = false;
    void UpdateScrollBars();
    void ApplyScrollBars();
    fw::TRect oldCellRect_, oldRowRect_;
    // A value fetched for GetCellValue: SetCellValue of that cell inside its load answers it.
    bool directLoad_ = false, directLoadCaptured_ = false;
    int32_t directLoadCol_ = -1, directLoadRow_ = -1;
    TgdVariant directLoadValue_;
    // A value painted at once by SetCellValue instead of a load.
    const TgdVariant* directPaintValue_ = nullptr;
    bool errorReporting_ = true;
    // The last hit-test point (screen coordinates), for the cursor question that follows it.
    fw::TPoint lastHitPoint_;
    bool haveHitPoint_ = false;
    bool SetCursorMessage(fw::TMessage& Message);
    // Sizes kept in step: re-entry guards and the designed defaults.
    bool colWidthsGuard_ = false, rowHeightsGuard_ = false;
    std::unique_ptr<TgdGridImageLink> imageLink_;
    std::unique_ptr<TgdGridMaskLink> maskLink_;
    int32_t designedDefaultColWidth_ = 64, designedDefaultRowHeight_ = 14;
    TgdHorzAlignment headingHorzAlignment_ = TgdHorzAlignment::htaDefault;
    fw::TStringList imageListIds_;
    uint8_t legacyHeadingAlignment_ = 0;

protected:
    // Reading and writing marks, and the streaming-suspend counter.
    int32_t readingGrid_ = 0, writingGrid_ = 0, streamingSuspended_ = 0;
    bool fieldState_ = true;
    bool copying_ = false;
};

// The grid's three shared cursors: cell range, row selection, column selection.
fw::HCURSOR GridRangeCursor();
fw::HCURSOR GridRowSelectCursor();
fw::HCURSOR GridColSelectCursor();

#undef GD_STORED_PROPERTY
#undef GD_APPEARANCE_PROPERTY

class TgdCustomGrid : public TgdBaseGrid {
public:
    using TgdBaseGrid::TgdBaseGrid;
    std::string ClassName() const override { return "TgdCustomGrid"; }
    TgdCombo* CreateCombo() override;
    TgdComboGrid* CreateComboGrid() override;
};

class TgdGrid : public TgdCustomGrid {
public:
    using TgdCustomGrid::TgdCustomGrid;
    std::string ClassName() const override { return "TgdGrid"; }
};

}  // namespace grid
