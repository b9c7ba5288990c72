// The in-cell editor of the data grid: the adapters it keeps (text, check box, picture,
// none), the binding of their windows' events to the grid, which adapter serves the current
// cell, placing it over the cell with the cell's look, the edit state (showing, starting and
// stopping editing) and the insert row of gmEditInsert.
#include <algorithm>

#include "framework/widgets/application.h"
#include "framework/widgets/forms.h"
#include "framework/widgets/keys.h"
#include "framework/widgets/timers.h"
#include "framework/widgets/window_api.h"
#include "grid/datagrid/data_grid.h"

namespace grid {

using namespace fw;

void TgdBaseGrid::CreateEditors() {
    textControl_ = std::make_unique<TgdEditGridControl>(this);
    checkControl_ = std::make_unique<TgdCheckGridControl>(this);
    pictureControl_ = std::make_unique<TgdDefaultGridControl>(this);
    noneControl_ = std::make_unique<TgdDefaultGridControl>(this);
    for (TgdCustomGridControl* a : {static_cast<TgdCustomGridControl*>(textControl_.get()),
                                    static_cast<TgdCustomGridControl*>(checkControl_.get())}) {
        a->SetParent(this);
        a->SetGrid(this);
        TgdGridControl& w = a->Control();
        a->SetBounds(w.Left(), -(w.Height() + 1), w.Width(), w.Height());
        a->SetIndent(3);
        a->SetCursor(Cursor());
        BindEditorEvents(*a);
    }
    checkControl_->SetStyle(TgdCheckBoxStyle::stCheck);
    checkControl_->SetAllowGrayed(false);
    checkControl_->SetCheckBoxValues(CheckBoxValues());
    currentEditControl_ = textControl_.get();
    // A new grid is not in edit state: the first key, F2 or a move starts it.
    editing_ = false;
}

TgdCustomGridControl& TgdBaseGrid::EditControlFor(TgdControlType type) const {
    switch (type) {
        case TgdControlType::ctText: return *textControl_;
        case TgdControlType::ctCheck: return *checkControl_;
        case TgdControlType::ctPicture: return *pictureControl_;
        default: return *noneControl_;
    }
}

void TgdBaseGrid::BindEditorEvents(TgdCustomGridControl& adapter) {
    TgdGridControl& w = adapter.Control();
    // Each window event goes to its virtual callback of the grid.
    w.OnKeyDown = [this](TObject* s, uint16_t& key, TShiftState shift) { CtlKeyDown(s, key, shift); };
    w.OnKeyPress = [this](TObject* s, char& key) { CtlKeyPress(s, key); };
    w.OnKeyUp = [this](TObject* s, uint16_t& key, TShiftState shift) { CtlKeyUp(s, key, shift); };
    w.OnKillFocus = [this](TObject* s) { CtlExit(s); };
    // The editor taking the focus from another control is the grid's entry.
    w.OnEnter = [this](TObject*) { FocusEntersGrid(); };
    w.OnUnhandledKeyDown = [this](TObject* s, uint16_t& key, TShiftState shift) { CtlNavigateKey(s, key, shift); };
    w.OnUnhandledKeyPress = [](TObject*, char&) {};
    w.OnReadOnly = [this](TObject* s, bool& readOnly) { CtlReadOnly(s, readOnly); };
    w.OnStartChange = [this](TObject* s, bool byUser, bool& cancel) {
        if (byUser && !loadingEditor_) CtlCanStartEdit(s, cancel);
    };
    w.OnChanged = [this](TObject* s, bool valueChanged) { CtlTextChanged(s, valueChanged); };
    w.OnValueEdited = [this](TObject* s, bool mark, bool byUser, bool typed) { CtlValueChanged(s, mark, byUser, typed); };
    w.OnUndo = [this](TObject* s, bool byUser, bool& handled) { CtlUndo(s, byUser, handled); };
    w.OnWantKey = [this](TObject* s, uint16_t key, bool& want) { CtlWantsKey(s, key, want); };
    w.OnInvalidKeys = [this](TObject* s, const std::string& keys, bool& accept) {
        CtlInvalidMaskKeysText(s, keys, accept);
    };
    w.OnTextResized = [this](TObject* s, bool byUser) { CtlEditTextResized(s, byUser); };
    w.OnClick = [this](TObject* s) { CtlClick(s); };
    w.OnDblClick = [this](TObject* s) { CtlDblClick(s); };
    w.OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { CtlMouseDown(s, b, sh, x, y); };
    w.OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { CtlMouseMove(s, sh, x, y); };
    w.OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { CtlMouseUp(s, b, sh, x, y); };
    BindEditorDrags(w);
}

void TgdBaseGrid::SuspendKeyboard(bool lock) {
    if (lock)
        ++keyboardLock_;
    else if (keyboardLock_ > 0)
        --keyboardLock_;
}

void TgdBaseGrid::SetAlwaysShowFocus(bool v) {
    if (v == alwaysShowFocus_) return;
    alwaysShowFocus_ = v;
    currentEditControl_->SetAlwaysShowFocus(v);
    // Without the focus the current cell changes its look: its editor is laid out afresh.
    if (!HasFocusWithin()) RefreshEditor(true);
    InvalidateFocus(Col(), Row(), true);
}

bool TgdBaseGrid::EditModeActive() const {
    return (GridMode() == TgdGridMode::gmEdit || GridMode() == TgdGridMode::gmEditInsert) && status_ == 0;
}

bool TgdBaseGrid::EditorUsable() const {
    return EditModeActive() && IsCellEditable(CurrentDataCol(), CurrentDataRow()) && !IsCellSelected(Col(), Row());
}

bool TgdBaseGrid::EditorAllowed() const { return EditorUsable() && CurrentCellInView(); }

bool TgdBaseGrid::CurrentCellInView() const {
    if (Col() <= 0 || Row() <= 0) return false;
    if (Row() >= FixedRows() && Row() < TopRow()) return false;
    if (Col() >= FixedCols() && Col() < LeftCol()) return false;
    // Nor below the last row or right of the last column on screen.
    return !RangeRectOf(ComputeLayout(), Col(), Row(), Col(), Row(), false).IsEmpty();
}

void TgdBaseGrid::LoadEditorValue() {
    TgdCustomGridControl& a = *currentEditControl_;
    int32_t col = CurrentDataCol(), row = CurrentDataRow();
    TgdVariant value;
    if (editValueHeld_) {
        value = editValue_;
    } else if (col > 0 && row > 0 && row <= Rows() && !IsInsertRow(Row())) {
        try {
            value = LoadCellValue(col, row, EffectiveControlType(LevelsOf(col, row)));
            // The editor's load is the current cell's: reading CurrentCell().Value() next asks
            // the owner no second time.
            currentCell_.StoreValue(value, value.IsPicture());
        } catch (const Exception&) {
            value = TgdVariant();
        }
        originalValue_ = value;
    } else {
        originalValue_ = value;
    }
    loadingEditor_ = true;
    try {
        a.SetValue(value);
    } catch (...) {
        loadingEditor_ = false;
        throw;
    }
    loadingEditor_ = false;
    editorCell_ = {col, row};
    ApplyEditStart();
}

void TgdBaseGrid::ApplyEditStart() {
    if (editStart_ == 0)
        currentEditControl_->SelectAll();
    else if (editStart_ == 2)
        CaretToTextEnd();
}

void TgdBaseGrid::CaretToTextEnd() {
    // No selection, the caret after the last character: what is typed goes on the end.
    if (currentEditControl_ == textControl_.get()) textControl_->SetSelStart(static_cast<int32_t>(textControl_->Box().Text().size()));
    currentEditControl_->SetSelLength(0);
}

bool TgdBaseGrid::EditorHoldsCurrentCell() const {
    return editorCell_.Col == CurrentDataCol() && editorCell_.Row == CurrentDataRow();
}

void TgdBaseGrid::CurrentPlaceRelaid() {
    if (paintLockCount_ == 0) return;
    // What was typed went to the owner with each change (OnCellEdit); the cell at this place
    // now shows the owner's value, whichever cell it is.
    editValueHeld_ = false;
    currentCell_.ClearValue();
    editorCell_ = {-1, -1};
}

void TgdBaseGrid::SelectEditControl(TgdControlType type) {
    TgdCustomGridControl& wanted = EditControlFor(type);
    if (&wanted == currentEditControl_) return;
    HideEditor(true);
    currentEditControl_ = &wanted;
    editorCell_ = {-1, -1};
}

void TgdBaseGrid::PlaceEditor(TgdCustomGridControl& adapter) {
    int32_t col = CurrentDataCol(), row = CurrentDataRow();
    if (col <= 0 || row <= 0) return;
    TgdCellLevels levels = LevelsOf(col, row);
    TgdGridLevel gl = GridLevel();
    bool is3D = EffectiveIs3D(levels, gl);
    TColor colour = EffectiveColor(levels, gl);
    TFont font;
    if (const TFont* f = EffectiveFont(levels, gl)) font.Assign(*f);
    if (adapter.IsTextControl()) {
        if (EditColor() != clNone) colour = EditColor();
        if (EditFontColor() != clNone) font.SetColor(EditFontColor());
    }
    TRect cell = CellBounds(Col(), Row());
    int32_t width = GetColWidth(Col()) - ColLineWidth() - 3;
    int32_t height = GetRowHeight(Row()) - RowLineWidth();
    adapter.SetAllowEdit(true);
    adapter.SetAllowSelect(true);
    TgdDropDownStyle style = TgdDropDownStyle::ddDropDown;
    TgdButtonType button = EffectiveButtonType(levels, gl, &style);
    if (button != TgdButtonType::btNone && button != TgdButtonType::btDefault) {
        // The editor leaves the cell's button free.
        width = std::max(0, width - ButtonTotalWidth(button));
        bool dropDown = button == TgdButtonType::btCombo || button == TgdButtonType::btDateTimeDropDown ||
                        button == TgdButtonType::btDateTimePopup;
        if (dropDown && style == TgdDropDownStyle::ddDropDownList) {
            adapter.SetAllowEdit(false);
            adapter.SetAllowSelect(false);
        }
        if (button == TgdButtonType::btVertSpin || button == TgdButtonType::btHorzSpin) {
            TgdSpinOptions options;
            double increment = 0;
            EffectiveSpin(levels, options, increment);
            adapter.SetAllowEdit(options.Contains(TgdSpinOption::spoKeyEdit));
        }
    } else if (is3D && !ColLineWidth()) {
        --width;
    }
    if (is3D && !RowLineWidth()) --height;
    adapter.SetBounds(cell.Left + 3, cell.Top, std::max(0, width), std::max(0, height));
    adapter.SetColor(colour);
    adapter.SetFont(font);
    adapter.SetCtl3D(is3D);
    adapter.SetHorzAlignment(EffectiveHorzAlignment(levels, gl));
    adapter.SetVertAlignment(EffectiveVertAlignment(levels, gl));
    adapter.SetWordWrap(EffectiveWordWrap(levels, gl) ? TgdWordWrap::wwOn : TgdWordWrap::wwOff);
    TgdCol* cobj = ColObject(col);
    adapter.SetMaxLength(cobj ? cobj->MaxLength() : 0);
    adapter.SetWantTabs(WantTabs());
    adapter.SetAlwaysShowFocus(AlwaysShowFocus());
    adapter.SetMaskName(EffectiveMaskName(levels));
    if (&adapter == checkControl_.get()) {
        checkControl_->SetStyle(CheckBoxStyle());
        checkControl_->SetAllowGrayed(cobj && cobj->AllowGrayed());
        checkControl_->SetCheckBoxValues(EffectiveCheckBoxValues(levels, gl));
    }
}

void TgdBaseGrid::ApplyDrawInfoToEditor(const TgdDrawInfo& info) {
    // The editor over the current cell shows what OnGetDrawInfo gave the cell's paint; the
    // edit colours still win over it, as they do over the cell's settings.
    TgdCustomGridControl& a = *currentEditControl_;
    TColor colour = a.IsTextControl() && EditColor() != clNone ? EditColor() : info.Color;
    if (colour != a.GetColor()) a.SetColor(colour);
    if (info.Font) {
        TFont font;
        font.Assign(*info.Font);
        if (a.IsTextControl() && EditFontColor() != clNone) font.SetColor(EditFontColor());
        const TFont& now = a.GetFont();
        if (font.Color() != now.Color() || !font.SameFace(now)) a.SetFont(font);
    }
    TgdHorzAlignment horz = info.HorzAlignment == TgdHorzAlignment::htaDefault ? TgdHorzAlignment::htaLeft : info.HorzAlignment;
    if (horz != a.Control().HorzAlignment()) a.SetHorzAlignment(horz);
    // Defaults read as the cell's paint reads them: top, and wrapped unless turned off.
    TgdVertAlignment vert = info.VertAlignment == TgdVertAlignment::vtaDefault ? TgdVertAlignment::vtaTop : info.VertAlignment;
    if (vert != a.Control().VertAlignment()) a.SetVertAlignment(vert);
    TgdWordWrap wrap = info.WordWrap == TgdWordWrap::wwOff ? TgdWordWrap::wwOff : TgdWordWrap::wwOn;
    if (wrap != a.Control().WordWrap()) a.SetWordWrap(wrap);
}

void TgdBaseGrid::ShowEditor() {
    if (!textControl_) return;
    editorSuppressed_ = false;
    int32_t col = CurrentDataCol(), row = CurrentDataRow();
    TgdControlType type = col > 0 && row > 0 ? EffectiveControlType(LevelsOf(col, row)) : TgdControlType::ctText;
    if (!EditorAllowed()) {
        auto aside = [](TgdCustomGridControl& a) {
            TgdGridControl& w = a.Control();
            a.SetBounds(-w.Width(), -w.Height(), w.Width(), w.Height());
        };
        // The window that stood over the cell goes out of sight too when a window of another
        // kind takes its place (a check box's cell gone with the last row).
        if (&EditControlFor(type) != currentEditControl_) aside(*currentEditControl_);
        currentEditControl_ = &EditControlFor(type);
        aside(*currentEditControl_);
        if (col > 0 && row > 0 && !EditorHoldsCurrentCell()) LoadEditorValue();
        return;
    }
    editorShown_ = true;
    bool switched = &EditControlFor(type) != currentEditControl_;
    SelectEditControl(type);
    PlaceEditor(*currentEditControl_);
    if (switched || !EditorHoldsCurrentCell())
        LoadEditorValue();
    else
        ApplyEditStart();
    InvalidateCell(Col(), Row());
    // The window stands over the cell while the cell is in edit state.
    if (editing_ && currentEditControl_ != pictureControl_.get() && currentEditControl_ != noneControl_.get()) {
        currentEditControl_->Show();
        ActivateEditor();
        currentEditControl_->Invalidate();
    }
}

void TgdBaseGrid::ActivateEditor() {
    if (!editing_ || !editorShown_ || !currentEditControl_->Visible()) return;
    if (Focused() && !showEditorOnKeyUp_ && entering_ == 0 && currentEditControl_->CanFocus())
        currentEditControl_->SetFocus();
}

void TgdBaseGrid::SyncEditorValue(const TgdVariant& value, bool aside) {
    const bool holds = editorShown_ || (aside && EditorHoldsCurrentCell());
    if (!holds || cellEdited_ || editValueHeld_ || loadingEditor_) return;
    TgdVariant held = currentEditControl_->GetValue();
    if (VarToStr(held.Value()) == VarToStr(value.Value()) && held.IsNull() == value.IsNull()) return;
    originalValue_ = value;
    loadingEditor_ = true;
    try {
        currentEditControl_->SetValue(value);
    } catch (...) {
        loadingEditor_ = false;
        throw;
    }
    loadingEditor_ = false;
    editorCell_ = {CurrentDataCol(), CurrentDataRow()};
    ApplyEditStart();
}

void TgdBaseGrid::HideEditor(bool repaintCell) {
    if (!textControl_ || hidingEditor_) return;
    hidingEditor_ = true;
    TgdCustomGridControl& a = *currentEditControl_;
    bool hadFocus = a.Focused();
    // The grid takes the keys back before the editor window goes: a focused window that is
    // hidden hands the focus on to the next control of the form, which would leave the grid.
    if (hadFocus && Visible() && CanFocus()) SetFocus();
    a.Hide();
    if (hadFocus && !Focused() && Visible() && CanFocus()) SetFocus();
    if (repaintCell && Col() > 0 && Row() > 0) InvalidateCell(Col(), Row());
    hidingEditor_ = false;
}

void TgdBaseGrid::SuppressEditor(bool repaintCell) {
    if (!textControl_) return;
    editorSuppressed_ = true;
    editorShown_ = false;
    HideEditor(repaintCell);
}

bool TgdBaseGrid::HideEditorIfShown(bool force) {
    bool shown = editorShown_;
    if (shown || force) SuppressEditor(true);
    return shown;
}

void TgdBaseGrid::RefreshEditor(bool force) {
    if (force) editorCell_ = {-1, -1};
    HideEditorIfShown(force);
    ShowEditor();
}

void TgdBaseGrid::SetEditing(bool editing, bool show, uint8_t editStart) {
    if (editing == editing_) return;
    editing_ = editing;
    if (CanEdit() && editing_) editStart_ = editStart;
    if (show) RefreshEditor(true);
}

bool TgdBaseGrid::ShowEditorAllowed() {
    bool cancel = false;
    DoShowEditor(CurrentDataCol(), CurrentDataRow(), cancel);
    return !cancel;
}

bool TgdBaseGrid::StartEditing(uint8_t editStart, bool) {
    if (!CanEdit() || editing_ || !EditorUsable()) return editing_;
    if (ShowEditorAllowed()) SetEditing(true, true, editStart);
    return editing_;
}

bool TgdBaseGrid::CanStartEditing(bool update) {
    if (!EditorUsable() || !CanEdit()) return false;
    if (editing_) return BeginEdit();
    // The editor is asked for first: a refused editor starts no cell or row edit.
    if (!ShowEditorAllowed() || !BeginEdit()) return false;
    // The text stays prepared as the move left it: selected, so the first key replaces it.
    SetEditing(true, true, editStart_);
    (void)update;
    return editing_;
}

void TgdBaseGrid::SetAlwaysShowEditor(bool v) {
    if (v == alwaysShowEditor_) return;
    alwaysShowEditor_ = v;
    if (cellEdited_) return;
    // The editor stands over the current cell while the setting is on and goes with it.
    editing_ = v;
    if (!v) {
        currentCell_.ClearValue();
        editValueHeld_ = false;
    }
    if (textControl_) RefreshEditor(true);
    if (Col() > 0 && Row() > 0) InvalidateFocus(Col(), Row(), true);
}

bool TgdBaseGrid::StopEditing() {
    if (!editing_ || AlwaysShowEditor()) return !editing_;
    if (!CanMoveTo(CurrentDataCol(), CurrentDataRow(), true)) return false;
    SetEditing(false, true, editStart_);
    return !editing_;
}

bool TgdBaseGrid::EscapeKey() {
    if (!EditModeActive()) return false;
    if (OnBlankInsertRow()) {
        // Back to the last data row that is shown; the blank row left untouched turns into
        // the insert row again on the way.
        int32_t last = IsInsertRow(Row()) ? Rows() : Rows() - 1;
        const int32_t to = last >= 1 ? NextCurrentRow(DataToDisplayRow(last) + 1, -1, false) : -1;
        if (to >= 1) {
            SuppressEditor(true);
            MoveCurrentCell(Col(), to, true);
            ShowEditor();
            return true;
        }
    }
    if (AlwaysShowEditor()) return false;
    StopEditing();
    currentEditControl_->SelectAll();
    return true;
}

bool TgdBaseGrid::CopyCell() {
    if (EffectiveControlType(LevelsOf(CurrentDataCol(), CurrentDataRow())) != TgdControlType::ctText) return false;
    if (!editorShown_) ShowEditor();
    if (currentEditControl_->SelLength() == 0) currentEditControl_->SelectAll();
    currentEditControl_->Copy();
    return true;
}

bool TgdBaseGrid::CutCell() {
    if (EffectiveControlType(LevelsOf(CurrentDataCol(), CurrentDataRow())) != TgdControlType::ctText) return false;
    if (!editorShown_) ShowEditor();
    if (!currentEditControl_->AllowEdit() || !CanStartEditing(true)) return false;
    if (currentEditControl_->SelLength() == 0) currentEditControl_->SelectAll();
    currentEditControl_->Cut(true);
    return true;
}

bool TgdBaseGrid::PasteCell() {
    if (EffectiveControlType(LevelsOf(CurrentDataCol(), CurrentDataRow())) != TgdControlType::ctText) return false;
    if (!editorShown_) ShowEditor();
    if (!currentEditControl_->AllowEdit() || !CanStartEditing(true)) return false;
    currentEditControl_->Paste(true);
    return true;
}

// ---- the insert row of gmEditInsert ----

void TgdBaseGrid::ChangeInsertRow(bool present) {
    if ((insertRowCount_ > 0) == present) return;
    int32_t rows = Rows();
    insertRowCount_ = present ? 1 : 0;
    silentRowCount_ = true;
    try {
        SetRowCount(rows + 1 + insertRowCount_);
    } catch (...) {
        silentRowCount_ = false;
        throw;
    }
    silentRowCount_ = false;
}

bool TgdBaseGrid::OnBlankInsertRow() const {
    if (GridMode() != TgdGridMode::gmEditInsert || Row() != RowCount() - 1) return false;
    return IsInsertRow(Row()) || (insertRowCount_ == 0 && !rowAppended_ && !cellEdited_ && !rowEdited_);
}

void TgdBaseGrid::EnsureInsertRow() {
    if (GridMode() == TgdGridMode::gmEditInsert) ChangeInsertRow(true);
}

void TgdBaseGrid::MaterializeInsertRow() {
    if (insertRowCount_ == 0) return;
    int32_t old = Rows();
    insertRowCount_ = 0;
    DoRowCountChanged(old, Rows());
    RowInserted(Rows(), true);
    InvalidateRange({0, RowCount() - 1, ColCount() - 1, RowCount() - 1});
}

void TgdBaseGrid::SetGridMode(TgdGridMode mode) {
    if (mode == gridMode_) return;
    if (mode == TgdGridMode::gmListBox && !CanMoveTo(-1, -1, false)) return;
    SuppressEditor(true);
    gridMode_ = mode;
    ChangeInsertRow(mode == TgdGridMode::gmEditInsert);
    // The current row is checked again with the new mode's rules: leaving gmListBox, a
    // read-only row no longer holds it. A row that still may hold it stays as it is.
    if (!constructing_ && Row() > 0 && NextCurrentRow(Row() - 1, 1) != Row()) RecheckCurrentRow(std::min(Row(), RowCount()));
    // A current column that is hidden (a list box keeps the cell off fixed columns, which may
    // be all that is shown) goes to one the new mode lets hold it.
    if (!constructing_ && Col() > 0 && Col() < ColCount() && !ColObject(DisplayToDataCol(Col()))->Visible())
        RecheckCurrentCol(Col());
    if (mode == TgdGridMode::gmEdit || mode == TgdGridMode::gmEditInsert) ShowEditor();
    Invalidate();
    ApplyListBoxRule(true);
    FireSelectChanged(false);
    NotifyGridStatus();
}

void TgdBaseGrid::CheckInsertRow(int32_t oldRow) {
    if (GridMode() != TgdGridMode::gmEditInsert) return;
    // Leaving an untouched row that entering the insert row made: it becomes the insert
    // row again.
    if (insertRowCount_ == 0 && oldRow == RowCount() - 1 && Row() != oldRow && !rowAppended_) {
        int32_t old = Rows();
        insertRowCount_ = 1;
        if (store_) store_->DeleteRows(old, old);
        DoRowCountChanged(old, Rows());
        RowDeleted(old, true);
        InvalidateRange({0, RowCount() - 1, ColCount() - 1, RowCount() - 1});
    }
    if (IsInsertRow(Row())) {
        MaterializeInsertRow();
        rowAppended_ = false;
    }
}

// ---- keys ----

void TgdBaseGrid::CancelMouseTracking() {
    KillTimer(Handle(), kAutoScrollTimer);
    trackState_ = TGridTrackState_gd::gtNormal;
    sizingLineShown_ = moveLineShown_ = false;
    restoreSize_ = false;
    // A cell range being dragged goes; a resize or a move is dropped.
    if (mouseStatus_ == msRange && status_ == 3) {
        DropSelection(4);
        FireSelectChanged(true);
        NotifyGridStatus();
    }
    // A row or column drag gives back what it selected: the selection from before the press
    // (a single-row list keeps the row it moved to).
    // A pressed heading comes up without its click.
    if (mouseStatus_ == msHeadingPressed) ReleaseHeading(false);
    bool listSingle = GridMode() == TgdGridMode::gmListBox && RowSelectMode() == TgdRowSelectMode::rsSingle;
    if (mouseStatus_ == msRows && !listSingle) {
        rowSelBefore_.SetSize(RowCount());
        if (rowSel_.Assign(rowSelBefore_)) SelectionChanged(stRows, true);
    } else if (mouseStatus_ == msCols) {
        colSelBefore_.SetSize(ColCount());
        if (colSel_.Assign(colSelBefore_)) SelectionChanged(stCols, true);
    }
    SetMouseStatus(msNone);
    cancelledClick_ = true;
    if (GetCapture() == Handle()) ReleaseCapture();
    Invalidate();
}

void TgdBaseGrid::ColChanged(int32_t dataCol, bool headingOnly) {
    ColSettingsChanged(dataCol, headingOnly);
    if (!headingOnly && dataCol == CurrentDataCol()) CurrentSettingsChanged();
}

void TgdBaseGrid::CurrentSettingsChanged() {
    if (IsPaintLocked() || refreshingForSettings_) return;
    int32_t col = CurrentDataCol(), row = CurrentDataRow();
    if (col <= 0 || row <= 0) return;
    if (!editorShown_) {
        // A current cell that takes an editor again (no longer read-only) gets it back, unless
        // the editor was put aside on purpose.
        if (!editorSuppressed_ && EditorAllowed()) ShowEditor();
        return;
    }
    refreshingForSettings_ = true;
    try {
        // A cell that no longer takes an editor (read-only now) loses it; another control type
        // brings its own editor; otherwise the editor takes the cell's new look in place.
        if (!EditorAllowed())
            RefreshEditor(false);
        else if (&EditControlFor(EffectiveControlType(LevelsOf(col, row))) != currentEditControl_)
            RefreshEditor(true);
        else
            PlaceEditor(*currentEditControl_);
    } catch (...) {
        refreshingForSettings_ = false;
        throw;
    }
    refreshingForSettings_ = false;
}

void TgdBaseGrid::SetWantTabs(bool v) {
    if (v == WantTabs_) return;
    WantTabs_ = v;
    if (currentEditControl_) currentEditControl_->SetWantTabs(v);
}

void TgdBaseGrid::SetEditorMaxLength(int32_t displayCol, int32_t length) {
    if (displayCol == Col() && EditModeActive()) currentEditControl_->SetMaxLength(length);
}

void TgdBaseGrid::ColMaxLengthChanged(int32_t dataCol) {
    if (TgdCol* c = cols_.Col(dataCol)) SetEditorMaxLength(DataToDisplayCol(dataCol), c->MaxLength());
}

void TgdBaseGrid::SetSkipReadOnly(bool v) {
    if (v == SkipReadOnly_) return;
    SkipReadOnly_ = v;
    Invalidate();
    if (!constructing_) RecheckCurrentCol(Col());
}

void TgdBaseGrid::LineReadOnlyChanged(bool row, int32_t index) {
    if (constructing_) return;
    if (row) {
        if (index == CurrentDataRow() || Row() <= 0) RecheckCurrentRow(Row());
    } else if (index == CurrentDataCol() || Col() <= 0) {
        RecheckCurrentCol(Col());
    }
}

void TgdBaseGrid::RecheckCurrentCol(int32_t displayCol) {
    // A grid without rows still has a current column: the rows that come take it.
    if (Cols() <= 0) return;
    int32_t c = NextCurrentCol(std::max(displayCol, 1) - 1, 1);
    if (c < 0) c = NextCurrentCol(displayCol, -1);
    // With every shown column read-only the cell stays on a shown one rather than a hidden one.
    if (c < 0) c = NextCurrentCol(std::max(displayCol, 1) - 1, 1, false);
    if (c < 0) c = NextCurrentCol(displayCol, -1, false);
    if (c < 0) c = std::max(FixedCols(), 1);
    RecheckCurrentAt(std::min(c, ColCount() - 1), Rows() > 0 ? Row() : 0);
}

void TgdBaseGrid::RecheckCurrentRow(int32_t displayRow) {
    // A grid without columns still has a current row: the columns that come take it.
    if (Rows() <= 0) return;
    // Searches back start below the blank insert row, which never takes the cell here.
    const int32_t pastData = RowCount() - insertRowCount_;
    int32_t r = NextCurrentRow(std::max(displayRow, 1) - 1, 1);
    if (r >= 0 && IsInsertRow(r)) r = -1;
    if (r < 0) r = NextCurrentRow(std::min(displayRow, pastData), -1);
    // With every shown row read-only the cell stays on a shown one rather than a hidden one.
    for (int step : {1, -1}) {
        if (r >= 0) break;
        r = NextCurrentRow(step > 0 ? std::max(displayRow, 1) - 1 : std::min(displayRow, pastData), step, false);
        if (r >= 0 && IsInsertRow(r)) r = -1;
    }
    if (r < 0) r = std::max(FixedRows(), 1);
    RecheckCurrentAt(Cols() > 0 ? Col() : 0, std::min(r, Rows()));
}

void TgdBaseGrid::RecheckCurrentAt(int32_t displayCol, int32_t displayRow) {
    if ((displayCol <= 0 && Cols() > 0) || (displayRow <= 0 && Rows() > 0)) return;
    if (displayCol == Col() && displayRow == Row()) {
        // The cell stays: its editor is rebuilt for what changed (what was typed is kept).
        RefreshEditor(false);
        FireCellChangeEvents();
        return;
    }
    // Moving ends the cell's edit first: a refusal keeps the current cell where it is.
    if (editing_ && !CanMoveTo(DisplayToDataCol(displayCol), DisplayToDataRow(displayRow), false)) {
        RefreshEditor(false);
        return;
    }
    HideEditorIfShown(true);
    SetCurrentCell(displayCol, displayRow, true, true);
    editValueHeld_ = false;
    editorCell_ = {-1, -1};
    ShowEditor();
    FireCellChangeEvents();
}

void TgdBaseGrid::KeyUp(uint16_t& Key, TShiftState Shift) {
    // A space typed on the grid pressed the check box; its release belongs there too.
    if (Key == VK_SPACE && currentEditControl_ == checkControl_.get() && checkControl_->Box().Pressed() &&
        !checkControl_->Focused()) {
        checkControl_->Control().Perform(WM_KEYUP, VK_SPACE, 0);
        Key = 0;
    }
    if (showEditorOnKeyUp_) {
        showEditorOnKeyUp_ = false;
        if (currentEditControl_->Visible() && currentEditControl_->CanFocus()) currentEditControl_->SetFocus();
    }
    DoKeyUp(Key, Shift);
}

void TgdBaseGrid::DoExit() {
    keyPending_ = false;
    showEditorOnKeyUp_ = false;
    FocusLeavesGrid();
}

void TgdBaseGrid::FocusEntersGrid() {
    // The focus moving between the grid's own windows, or coming back while the grid is
    // leaving, is no entry.
    if (focusInGrid_) return;
    focusInGrid_ = true;
    if (currentEditControl_->Visible()) currentEditControl_->Invalidate();
    TCustomGrid_gd::DoEnter();
}

bool TgdBaseGrid::FocusLeavesGrid() {
    // The focus moving between the grid's own windows (its editors, its lists, its calendar)
    // is no exit.
    HWND to = GetFocus();
    // Without a window-system focus (an inactive window) the form knows where it went.
    if (!to)
        if (TCustomForm* form = ParentForm())
            if (TWinControl* active = form->ActiveControl()) to = active->Handle();
    bool own = to == Handle() || OwnsWindow(to);
    for (TControl* c = to ? FindControlByHandle(to) : nullptr; c && !own; c = c->Parent()) own = c == this;
    if (own) return true;
    if (to && !inEndCellEdit_) {
        // A refused cell edit keeps the focus in the grid.
        // The focus is taken back once the window system has finished moving it.
        bool ended = false;
        try {
            ended = EndCellEdit(true);
        } catch (...) {
            PostMessage(Handle(), kRefocusMessage);
            throw;
        }
        if (!ended) {
            PostMessage(Handle(), kRefocusMessage);
            return false;
        }
    }
    CloseDropDown();
    ClearTypeAhead();
    if (!focusInGrid_) return true;
    if (currentEditControl_->Visible()) currentEditControl_->Invalidate();
    focusInGrid_ = false;
    TCustomGrid_gd::DoExit();
    return true;
}

}  // namespace grid
