// The data grid as a window: its messages (timers, scroll bars with the editor stepping
// aside, clipboard, dialog keys, focus, size), the hover and spin timers, the delay between
// automatic scroll steps while the mouse is held outside the data area, and scaling.
#include <algorithm>
#include <chrono>
#include <climits>
#include <thread>

#include "framework/core/clock.h"
#include "framework/core/pascal.h"
#include "framework/widgets/keys.h"
#include "framework/widgets/timers.h"
#include "framework/widgets/window_api.h"
#include "grid/datagrid/combo_grid.h"
#include "grid/datagrid/data_grid.h"

namespace grid {

using namespace fw;

// ---- timers ----

bool TgdBaseGrid::StopTimer(uintptr_t& slot) {
    if (slot == 0) return false;
    KillTimer(Handle(), slot);
    slot = 0;
    return true;
}

void TgdBaseGrid::StartTimer(uintptr_t& slot, uintptr_t id, bool restart, uint32_t interval) {
    if (!restart && slot != 0) return;
    StopTimer(slot);
    slot = SetTimer(Handle(), id, interval);
}

void TgdBaseGrid::StartHoverTimer() { StartTimer(hoverTimer_, kHoverTimer, false, 50); }

void TgdBaseGrid::StartSpinTimer(bool first) {
    if (spinTimer_ != 0) return;
    spinFirstDelay_ = first;
    StartTimer(spinTimer_, kSpinTimer, true, static_cast<uint32_t>(std::max(1, first ? SpinStartDelay() : SpinRepeatDelay())));
}

void TgdBaseGrid::SwitchSpinTimer() {
    if (spinTimer_ == 0 || !spinFirstDelay_) return;
    StopTimer(spinTimer_);
    spinFirstDelay_ = false;
    StartTimer(spinTimer_, kSpinTimer, true, static_cast<uint32_t>(std::max(1, SpinRepeatDelay())));
}

void TgdBaseGrid::StopSpinTimer() {
    StopTimer(spinTimer_);
    spinFirstDelay_ = true;
}

// ---- window messages ----

LRESULT TgdBaseGrid::DialogCode() const {
    LRESULT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
    if (CellNavigation() && WantTabs() && GetKeyState(VK_CONTROL) >= 0) code |= DLGC_WANTTAB;
    return code;
}

void TgdBaseGrid::WndProc(TMessage& Message) {
    if (Message.Msg == kRefocusMessage) {
        if (CanFocus()) SetFocus();
        return;
    }
    switch (Message.Msg) {
        case WM_TIMER:
            if (Message.WParam == kHoverTimer && hoverTimer_) HoverTimerTick();
            if (Message.WParam == kSpinTimer) {
                if (spinTimer_) SpinTimerTick();
                return;
            }
            break;
        case WM_SETFOCUS:
            TCustomGrid_gd::WndProc(Message);
            GridWindowFocused();
            return;
        case WM_CUT: CutCell(); return;
        case WM_COPY: CopyCell(); return;
        case WM_PASTE: PasteCell(); return;
        case WM_NCHITTEST:
            TCustomGrid_gd::WndProc(Message);
            lastHitPoint_ = {LoWord(Message.LParam), HiWord(Message.LParam)};
            haveHitPoint_ = true;
            return;
        case WM_SETCURSOR:
            if (SetCursorMessage(Message)) return;
            break;
        case CM_DIALOGCHAR: {
            int32_t dataCol = CanFocus() ? AcceleratedCol(static_cast<char>(Message.WParam)) : 0;
            if (dataCol > 0) {
                Message.Result = 1;
                DoHeadingClick(dataCol);
                return;
            }
            break;
        }
        case CM_CURSORCHANGED:
            // The cell editors show the grid's cursor.
            if (textControl_) textControl_->Control().SetCursor(Cursor());
            if (checkControl_) checkControl_->Control().SetCursor(Cursor());
            break;
        case WM_GETDLGCODE: {
            // Enter moves between cells while the grid edits, and Esc undoes a pending edit,
            // before the form's default and cancel buttons see them.
            LRESULT code = DialogCode();
            auto key = static_cast<uint16_t>(Message.WParam);
            if (key == VK_RETURN && EditModeActive()) code |= DLGC_WANTALLKEYS;
            if (key == VK_ESCAPE && (cellEdited_ || rowEdited_ || OnBlankInsertRow())) code |= DLGC_WANTALLKEYS;
            Message.Result = code;
            return;
        }
        case WM_HSCROLL:
        case WM_VSCROLL: {
            int code = static_cast<int>(Message.WParam & 0xFFFF);
            bool vertical = Message.Msg == WM_VSCROLL;
            int32_t first = vertical ? TopRow() : LeftCol();
            int32_t fixed = vertical ? FixedRows() : FixedCols();
            // A list or calendar left open would stand beside a cell that moves away.
            CloseDropDowns(false);
            if ((code == SB_LINEUP || code == SB_PAGEUP) && first == fixed) return;
            // The editor steps aside while the cells move under it, and stays aside for the
            // rest of the scroll: the bar's end-scroll, which follows every step and the
            // thumb's release, brings it back over its cell where it is due.
            if (code != SB_ENDSCROLL && editorShown_) {
                SuppressEditor(false);
                if (!Focused() && CanEdit()) InvalidateCell(Col(), Row());
            }
            TCustomGrid_gd::WndProc(Message);
            // The editor comes back once the scroll ends (the scroll bar sends the end after
            // every step and after the thumb is let go).
            if (code == SB_ENDSCROLL) {
                ShowEditor();
                Update();
            }
            return;
        }
        default: break;
    }
    TCustomGrid_gd::WndProc(Message);
}

void TgdBaseGrid::DoEnter() {
    // While the grid takes the focus the editor is shown but not yet focused; it takes the
    // focus once the grid has it (the first key or paint after this).
    ++entering_;
    try {
        FocusEntersGrid();
        if (!hidingEditor_ && !editorSuppressed_ && !currentEditControl_->Visible()) ShowEditor();
    } catch (...) {
        --entering_;
        throw;
    }
    --entering_;
}

void TgdBaseGrid::GridWindowFocused() {
    if (Destroying() || hidingEditor_ || editorSuppressed_ || !currentEditControl_) return;
    if (!currentEditControl_->Visible()) {
        // Shown once the next paint finds it in edit state; it takes the keys then.
        ShowEditor();
    } else if (Focused() && !showEditorOnKeyUp_ && currentEditControl_->CanFocus()) {
        // The editor standing over the current cell takes the keys, so that Left, Right, Home
        // and End move its caret rather than the current cell.
        currentEditControl_->SetFocus();
    }
    if (Col() > 0 && Row() > 0) InvalidateFocus(Col(), Row(), true);
}

void TgdBaseGrid::Resize() {
    // The framework's own size handling ends by firing OnResize; the grid fires it itself,
    // once per size change, after the top-left cell and the editor have followed the new
    // size. A size change nested in this one (a scroll bar coming or going) reports itself.
    if (resizeHolds_++ == 0) {
        heldOnResize_ = std::move(OnResize);
        OnResize = nullptr;
    }
    struct Release {
        TgdBaseGrid& g;
        ~Release() {
            if (--g.resizeHolds_ > 0) return;
            if (!g.OnResize) g.OnResize = std::move(g.heldOnResize_);
            g.heldOnResize_ = nullptr;
        }
    };
    {
        Release release{*this};
        TCustomGrid_gd::Resize();
    }
    // The last page may have grown: the top-left cell is clamped again.
    SetTopLeft(LeftCol(), TopRow());
    // An open list follows its list grid's present rows and columns.
    if (ComboDroppedDown()) PlaceDropDown();
    if (!constructing_) DoResize();
    // The editor follows its cell, also one the editor only stands over (the blank insert
    // row): a stale place from the old size never stays.
    if (editorShown_ && EditorAllowed())
        PlaceEditor(*currentEditControl_);
    else if (editorShown_)
        ReplaceShownEditor();
}

// ---- the delay between automatic scroll steps ----

int32_t VariableScrollDelay(int32_t distance, int32_t reference, int32_t slowDelay, int32_t fastDelay) {
    if (distance <= 0) return slowDelay;
    // A fixed edge at the screen's very edge leaves no room outside: the pointer is pressed
    // against the screen's border, which asks for the fast speed.
    if (reference <= 0) return fastDelay;
    int32_t v = std::min(distance, reference) * std::abs(slowDelay - fastDelay) / reference;
    return v < slowDelay / 2 ? slowDelay : fastDelay;
}

int32_t TgdBaseGrid::ScrollDelayFor(int32_t screenX, int32_t screenY, int direction) const {
    switch (ScrollSpeed()) {
        case TgdScrollSpeed::spHigh: return fastScrollDelay_;
        case TgdScrollSpeed::spLow: return slowScrollDelay_;
        default: break;
    }
    TPoint p = ScreenToClient({screenX, screenY});
    TGridLayout l = ComputeLayout();
    TRect client = ClientRect();
    int32_t fixedWidth = l.Horz.FixedEnd, fixedHeight = l.Vert.FixedEnd;
    int32_t dataBottom = std::min(client.Height(), l.Vert.GridEnd);
    int32_t screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
    int32_t dh = 0, dv = 0, rh = INT_MAX, rv = INT_MAX;
    if (direction == 0 || direction == 2) {
        if (p.X >= client.Width()) {
            dh = p.X - client.Width();
            rh = std::min(30, screenW - screenX);
        } else if (p.X <= fixedWidth) {
            dh = fixedWidth - p.X;
            rh = std::min(30, ClientToScreen({fixedWidth, 0}).X);
        }
    }
    if (direction == 1 || direction == 2) {
        if (p.Y >= dataBottom) {
            dv = p.Y - dataBottom;
            rv = std::min(30, screenH - screenY);
        } else if (p.Y <= fixedHeight) {
            dv = fixedHeight - p.Y;
            rv = std::min(30, ClientToScreen({0, fixedHeight}).Y);
        }
    }
    int32_t distance = direction == 1 ? dv : direction == 0 ? dh : std::max(dh, dv);
    int32_t reference = std::min(rh, rv);
    if (reference == INT_MAX) reference = 30;
    return VariableScrollDelay(distance, reference, slowScrollDelay_, fastScrollDelay_);
}

void TgdBaseGrid::ScrollDelayIdle() { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }

bool TgdBaseGrid::ScrollDelayElapsed(int32_t screenX, int32_t screenY, int direction) {
    if (ScrollSpeed() == TgdScrollSpeed::spHigh && fastScrollDelay_ == 0) return true;
    uint32_t delay = static_cast<uint32_t>(std::max(0, ScrollDelayFor(screenX, screenY, direction)));
    if (scrollStart_ == 0) scrollStart_ = std::max<uint32_t>(1, GetTickCount());
    for (;;) {
        if (GetTickCount() - scrollStart_ >= delay) {
            scrollStart_ = 0;
            return true;
        }
        // A mouse message or Escape waiting ends the wait; the delay keeps running.
        TMsg msg;
        if (PeekMessage(msg, Handle(), WM_MOUSEMOVE, 0x20A, PM_NOREMOVE)) return false;
        if (PeekMessage(msg, Handle(), WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE) && msg.wParam == VK_ESCAPE) return false;
        ScrollDelayIdle();
    }
}

// ---- scaling ----

namespace {
// A font of its own (one that does not follow its parent) takes the scaled size.
void ScaleOwnFont(fw::TFont* font, bool parentFont, int32_t m, int32_t d) {
    if (font && !parentFont) font->SetSize(MulDiv(font->Size(), m, d));
}
}  // namespace

void TgdBaseGrid::ScaleComboList(TgdLineCombo* combo, int32_t m, int32_t d) {
    if (!combo) return;
    TgdComboGrid* list = static_cast<TgdCombo*>(combo)->ListGrid();
    list->ScaleRows(m, d);
    list->ScaleCols(m, d);
    list->ScaleCells(m, d);
}

void TgdBaseGrid::ScaleRows(int32_t m, int32_t d) { ScaleRows(m, d, true, true); }
void TgdBaseGrid::ScaleCols(int32_t m, int32_t d) { ScaleCols(m, d, true, true); }

// A step that scales sizes sets the default and then every line's own size, each of which
// would announce itself; the change is announced once, at the end of the step.
void TgdBaseGrid::ScaleRows(int32_t m, int32_t d, bool sizes, bool fonts) {
    if (m == d || d == 0) return;
    const auto step = [&] {
        std::vector<std::pair<int32_t, int32_t>> heights;
        for (int32_t r = 0; r < RowCount(); ++r)
            if (TgdRow* row = rows_.Row(r)) heights.emplace_back(r, row->Height());
        if (sizes) {
            SetDefaultRowHeight(MulDiv(DefaultRowHeight(), m, d));
            for (auto [r, h] : heights) {
                if (r == 0)
                    rows_.Row(0)->SetHeight(MulDiv(h, m, d));
                else
                    SetRowHeightOf(r, MulDiv(h, m, d));
            }
        }
        for (auto [r, h] : heights) {
            TgdRow* row = rows_.Row(r);
            if (!row) continue;
            if (fonts && !row->ParentFont()) ScaleOwnFont(row->Font(), false, m, d);
            ScaleComboList(row->OwnCombo(), m, d);
        }
    };
    if (sizes)
        AnnounceResizeOnceAfter(holdRowResized_, &TgdBaseGrid::FireRowResized, step);
    else
        step();
}

void TgdBaseGrid::ScaleCols(int32_t m, int32_t d, bool sizes, bool fonts) {
    if (m == d || d == 0) return;
    const auto step = [&] {
        if (sizes) {
            std::vector<int32_t> widths;
            for (int32_t c = 0; c < ColCount(); ++c) widths.push_back(cols_.Col(c) ? cols_.Col(c)->Width() : 0);
            SetDefaultColWidth(MulDiv(DefaultColWidth(), m, d));
            for (int32_t c = 0; c < ColCount(); ++c)
                if (TgdCol* col = cols_.Col(c)) col->SetWidth(MulDiv(widths[static_cast<size_t>(c)], m, d));
        }
        for (int32_t c = 0; c < ColCount(); ++c) {
            TgdCol* col = cols_.Col(c);
            if (!col) continue;
            if (fonts && !col->ParentFont()) ScaleOwnFont(col->Font(), false, m, d);
            ScaleComboList(col->OwnCombo(), m, d);
        }
    };
    if (sizes)
        AnnounceResizeOnceAfter(holdColResized_, &TgdBaseGrid::FireColResized, step);
    else
        step();
}

void TgdBaseGrid::ScaleCells(int32_t m, int32_t d, bool fonts) {
    if (m == d || d == 0) return;
    if (fonts) {
        for (auto& [cell, font] : cellFonts_)
            if (!font->Font.ParentFont()) ScaleOwnFont(font->Font.Font(false), false, m, d);
        for (auto& shared : sharedCellFonts_) ScaleOwnFont(shared.get(), false, m, d);
    }
    for (auto& [cell, combo] : cellCombos_) ScaleComboList(combo.get(), m, d);
}

void TgdBaseGrid::ScaleGrid(int32_t m, int32_t d) {
    if (!AutoScale() || m == d) return;
    // A heading that follows its parent's font gets the scaled font from there.
    if (!HeadingParentFont()) ScaleOwnFont(&headingFont_, false, m, d);
    // The heading height and the row-bar width are the sizes of row 0 and column 0.
    ScaleRows(m, d);
    ScaleCols(m, d);
    ScaleCells(m, d);
    RefreshEditor(true);
}

}  // namespace grid
