// Seeded random runs of a shown data grid and its combo list: counts, fixed, hidden and
// read-only lines, sizes, scrolling, selections of every kind, edits, drop-downs and mode
// changes, through the grid's operations and its window messages. After every step the grid
// must still stand in a state its rules allow: the top-left cell in range, the current cell
// on a line that may hold it, the selection status telling what is selected, no editor over
// a cell out of view and no list open for another cell. A failure names the seed, the step
// and what the step did, with the steps before it, so that it can be replayed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "framework/core/clock.h"
#include "framework/widgets/keys.h"
#include "framework/widgets/messages.h"
#include "framework/widgets/stdctrls.h"
#include "framework/widgets/window_api.h"
#include "grid/base/grid_layout.h"
#include "grid/datagrid/combo_grid.h"
#include "grid_on_form.h"

namespace data_grid_random_test {

using namespace grid;

namespace {

// A small deterministic source of choices (the same numbers on every machine).
class Chooser {
public:
    explicit Chooser(uint32_t seed) : gen_(seed) {}
    int Int(int lo, int hi) { return hi <= lo ? lo : lo + static_cast<int>(gen_() % static_cast<uint32_t>(hi - lo + 1)); }
    bool Chance(int percent) { return Int(1, 100) <= percent; }
    template <class T>
    const T& Pick(const std::vector<T>& v) {
        return v[static_cast<size_t>(Int(0, static_cast<int>(v.size()) - 1))];
    }

private:
    std::mt19937 gen_;
};

std::string ModeName(TgdGridMode m) {
    switch (m) {
        case TgdGridMode::gmListBox: return "gmListBox";
        case TgdGridMode::gmEdit: return "gmEdit";
        case TgdGridMode::gmEditInsert: return "gmEditInsert";
        case TgdGridMode::gmBrowse: return "gmBrowse";
    }
    return "?";
}

bool Intersects(const fw::TRect& a, const fw::TRect& b) {
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

// What is wrong with a grid's state after a step; empty when nothing is.
std::string Problems(TgdBaseGrid& g, const char* who) {
    std::ostringstream p;
    auto problem = [&]() -> std::ostringstream& {
        p << who << ": ";
        return p;
    };
    const int32_t colCount = g.ColCount(), rowCount = g.RowCount();
    // The top-left cell: at or after the fixed lines, within the lines, on the last page at most.
    if (g.LeftCol() < g.FixedCols() || g.LeftCol() > std::max(g.FixedCols(), colCount - 1))
        problem() << "LeftCol " << g.LeftCol() << " outside " << g.FixedCols() << ".." << colCount - 1 << "; ";
    if (g.TopRow() < g.FixedRows() || g.TopRow() > std::max(g.FixedRows(), rowCount - 1))
        problem() << "TopRow " << g.TopRow() << " outside " << g.FixedRows() << ".." << rowCount - 1 << "; ";
    if (g.HandleAllocated() && !g.IsPaintLocked()) {
        if (g.LeftCol() > std::max(g.FixedCols(), g.MaxLeftCol()))
            problem() << "LeftCol " << g.LeftCol() << " past the last page (" << g.MaxLeftCol() << "); ";
        if (g.TopRow() > std::max(g.FixedRows(), g.MaxTopRow()))
            problem() << "TopRow " << g.TopRow() << " past the last page (" << g.MaxTopRow() << "); ";
    }
    // The current cell: on a data column and row when there are any, else 0.
    const int32_t dataCol = g.CurrentDataCol(), dataRow = g.CurrentDataRow();
    const int32_t rows = g.Rows() + g.InsertRowCount();
    if (g.Cols() > 0 ? (dataCol < 1 || dataCol > g.Cols()) : dataCol != 0)
        problem() << "current data column " << dataCol << " of " << g.Cols() << "; ";
    // Without data rows the current row is none, or the insert row of gmEditInsert.
    if (g.Rows() > 0 ? (dataRow < 1 || dataRow > rows) : (dataRow != 0 && dataRow != rows))
        problem() << "current data row " << dataRow << " of " << rows << "; ";
    // It stands on shown lines while there are shown lines that may hold it (a list box that
    // does not select fixed lines keeps it off them; the blank insert row is no place to go to
    // either: stepping onto it makes it a data row).
    const bool fixedBarred = g.GridMode() == TgdGridMode::gmListBox && !g.SelectFixed();
    bool shownDataCol = false, shownDataRow = false;
    for (int32_t c = 1; c <= g.Cols() && !shownDataCol; ++c)
        shownDataCol = g.ColObject(c)->Visible() && !(fixedBarred && g.DataToDisplayCol(c) < g.FixedCols());
    for (int32_t r = 1; r <= g.Rows() && !shownDataRow; ++r)
        shownDataRow = g.RowVisible(r) && !(fixedBarred && g.DataToDisplayRow(r) < g.FixedRows());
    if (dataCol >= 1 && dataCol <= g.Cols() && !g.ColObject(dataCol)->Visible() && shownDataCol)
        problem() << "current data column " << dataCol << " is hidden; ";
    if (dataRow >= 1 && dataRow <= g.Rows() && !g.RowVisible(dataRow) && shownDataRow)
        problem() << "current data row " << dataRow << " is hidden; ";
    // The status tells what is selected.
    const TgdSelection &colSel = g.ColSelection(), &rowSel = g.RowSelection();
    const TCellRange_gd& range = g.CellRange();
    const bool rangeSet = range.Left >= 1 && range.Top >= 1 && range.Left <= range.Right && range.Top <= range.Bottom;
    switch (g.GridStatus()) {
        case 0:
            if (colSel.Count() || rowSel.Count()) problem() << "status 0 with a selection; ";
            break;
        case 1:
            if (!colSel.Count() || rowSel.Count()) problem() << "status 1 without columns only selected; ";
            break;
        case 2:
            if (!rowSel.Count() || colSel.Count()) problem() << "status 2 without rows only selected; ";
            break;
        case 3:
            if (colSel.Count() || rowSel.Count()) problem() << "status 3 with lines selected; ";
            if (!rangeSet || range.Right > colCount - 1 || range.Bottom > rowCount - 1)
                problem() << "status 3 with the range (" << range.Left << "," << range.Top << ")-(" << range.Right
                          << "," << range.Bottom << ") outside the grid; ";
            break;
        default: problem() << "status " << g.GridStatus() << "; ";
    }
    if (colSel.Count() && colSel.Last() > colCount - 1) problem() << "column " << colSel.Last() << " selected; ";
    if (rowSel.Count() && rowSel.Last() > rowCount - 1) problem() << "row " << rowSel.Last() << " selected; ";
    // A press ends with its release.
    if (g.MouseStatus() != msNone) problem() << "mouse status " << int(g.MouseStatus()) << " after the release; ";
    // An editor showing in the window stands over the current cell, which is in view.
    const fw::TRect client{0, 0, g.ClientWidth(), g.ClientHeight()};
    for (TgdCustomGridControl* a : {static_cast<TgdCustomGridControl*>(&g.TextControl()),
                                    static_cast<TgdCustomGridControl*>(&g.CheckControl())}) {
        fw::TControl& w = a->Control();
        if (!w.Visible() || w.Parent() != &g) continue;
        const fw::TRect r{w.Left(), w.Top(), w.Left() + w.Width(), w.Top() + w.Height()};
        if (!Intersects(r, client)) continue;
        const fw::TRect cell = g.CellBounds(g.Col(), g.Row());
        // It stands 3 pixels in from the cell's left edge, at its top.
        if (cell.IsEmpty() || r.Left < cell.Left || r.Left > cell.Left + 3 || r.Top < cell.Top || r.Top > cell.Bottom)
            problem() << w.ClassName() << " shown at (" << r.Left << "," << r.Top << ") over cell (" << g.Col() << ","
                      << g.Row() << ") at (" << cell.Left << "," << cell.Top << ")-(" << cell.Right << ","
                      << cell.Bottom << "); ";
        if (g.GridStatus() != 0) problem() << w.ClassName() << " shown with status " << g.GridStatus() << "; ";
    }
    // An open list belongs to the current cell.
    if (g.ComboDroppedDown()) {
        if (g.DroppedDataCol() != dataCol || g.DroppedDataRow() != dataRow)
            problem() << "list open for (" << g.DroppedDataCol() << "," << g.DroppedDataRow() << "), current (" << dataCol
                      << "," << dataRow << "); ";
        if (!g.DropDownForm()->Visible()) problem() << "list open in a hidden window; ";
    }
    return p.str();
}

// The grid's state in a line, for the failure message.
std::string State(TgdBaseGrid& g) {
    std::ostringstream s;
    s << ModeName(g.GridMode()) << ", " << g.Cols() << " x " << g.Rows() << " (+" << g.InsertRowCount()
      << " insert), fixed " << g.FixedCols() << "/" << g.FixedRows() << ", top-left (" << g.LeftCol() << ","
      << g.TopRow() << "), current (" << g.Col() << "," << g.Row() << "), status " << g.GridStatus()
      << ", client " << g.ClientWidth() << " x " << g.ClientHeight() << ", editing " << g.Editing()
      << ", cell edited " << g.CellIsEdited() << ", hidden rows";
    for (int32_t r = 1; r <= g.Rows(); ++r)
        if (!g.RowVisible(r)) s << " " << r;
    s << ", hidden columns";
    for (int32_t c = 1; c <= g.Cols(); ++c)
        if (!g.ColObject(c)->Visible()) s << " " << c;
    return s.str();
}

// A shown grid of five columns over twelve rows: column 2 a combo with a list of its own,
// column 3 check boxes, column 4 a pick-only combo on the grid's list; a second control on
// the form to take the focus away.
struct RandomGrid {
    fw::TFakeClock clock{0.0, 100000};
    std::unique_ptr<gridtest::ShownGrid> shown;
    TgdGrid* grid = nullptr;
    TgdComboGrid* list = nullptr;
    fw::TEdit* other = nullptr;

    RandomGrid() {
        fw::SetClock(&clock);
        shown = std::make_unique<gridtest::ShownGrid>("Random", 300, 160, 5, 12);
        shown->form.SetBounds(0, 0, 460, 300);
        grid = shown->grid;
        other = new fw::TEdit(&shown->form);
        other->SetName("Other");
        other->SetParent(&shown->form);
        other->SetBounds(320, 260, 80, 20);
        grid->SetStoreData(true);
        // Automatic scrolling past the edges steps at once, without waiting on the clock.
        grid->SetScrollSpeed(TgdScrollSpeed::spHigh);
        grid->GetCol(2)->SetButtonType(TgdButtonType::btCombo);
        list = grid->ColCombo(2)->ListGrid();
        list->SetStoreData(true);
        list->SetRows(6);
        const char* names[] = {"Adams", "Baker", "Bell", "Brown", "Carter", "Davis"};
        for (int r = 1; r <= 6; ++r) list->SetCellValue(1, r, TgdVariant(names[r - 1]));
        list->SetAutoSearch(TgdComboAutoSearchType::asTop);
        list->SetDropDownRows(4);
        grid->GetCol(3)->SetControlType(TgdControlType::ctCheck);
        grid->GetCol(4)->SetButtonType(TgdButtonType::btCombo);
        grid->GetCol(4)->SetDropDownStyle(TgdDropDownStyle::ddDropDownList);
        for (int r = 1; r <= 12; ++r) {
            grid->SetCellValue(1, r, TgdVariant("r" + std::to_string(r)));
            grid->SetCellValue(2, r, TgdVariant(names[r % 6]));
        }
        shown->driver.Focus(*grid);
    }
    ~RandomGrid() {
        shown.reset();
        fw::SetClock(nullptr);
    }
};

// One run: a seed, a number of steps.
class RandomRun {
public:
    RandomRun(uint32_t seed, int steps) : seed_(seed), steps_(steps), ch_(seed) {}

    void Go() {
        RandomGrid rg;
        g_ = &rg;
        TgdGrid& grid = *rg.grid;
        std::deque<std::string> recent;
        // GRID_RANDOM_ALL_STEPS=1 lists every step before a failure, not only the last ones.
        const bool allSteps = std::getenv("GRID_RANDOM_ALL_STEPS") != nullptr;
        for (int step = 1; step <= steps_; ++step) {
            desc_.clear();
            badIndex_ = false;
            const std::string before = State(grid);
            std::string failure;
            try {
                RandomStep();
                rg.clock.Advance(static_cast<uint64_t>(ch_.Int(0, 300)));
                rg.shown->driver.ProcessMessages();
            } catch (const EInvalidGridOperation& e) {
                if (!badIndex_) failure = std::string("EInvalidGridOperation: ") + e.what();
            } catch (const std::exception& e) {
                failure = std::string("exception: ") + e.what();
            }
            // Whatever a press left held is let go before looking (a raised step may stop
            // half way through its press).
            if (fw::TControl* holder = fw::GetCaptureControl()) holder->Perform(fw::WM_LBUTTONUP, 0, 0);
            if (failure.empty()) failure = Problems(grid, "grid");
            if (failure.empty() && grid.ComboDroppedDown()) failure = Problems(*grid.ActiveCombo()->ListGrid(), "list");
            recent.push_back(desc_);
            if (recent.size() > 8 && !allSteps) recent.pop_front();
            if (!failure.empty()) {
                std::ostringstream m;
                m << "seed " << seed_ << ", step " << step << " (" << desc_ << "): " << failure << "\n  grid: "
                  << State(grid) << "\n  before the step: " << before << "\n  steps before:";
                for (size_t i = 0; i + 1 < recent.size(); ++i) m << "\n    " << recent[i];
                ADD_FAILURE() << m.str();
                break;
            }
        }
        g_ = nullptr;
    }

private:
    TgdGrid& G() { return *g_->grid; }
    void Say(const std::string& s) { desc_ += (desc_.empty() ? "" : "; ") + s; }
    static std::string N(int v) { return std::to_string(v); }

    // A data column (row) number, now and then one outside the grid; badIndex_ tells.
    int DataCol() {
        int c = ch_.Chance(8) ? ch_.Pick(std::vector<int>{-1, 0, G().Cols() + 1}) : ch_.Int(1, G().Cols());
        if (c < 1 || c > G().Cols()) badIndex_ = true;
        return c;
    }
    int DataRow() {
        int r = ch_.Chance(8) ? ch_.Pick(std::vector<int>{-1, 0, G().Rows() + 1}) : ch_.Int(1, G().Rows());
        if (r < 1 || r > G().Rows()) badIndex_ = true;
        return r;
    }

    // A point of the grid's client area: a cell, a heading, a row-bar cell, a resize zone
    // between two lines, or anywhere (outside too).
    fw::TPoint Point(TgdBaseGrid& g, std::string& where, bool inside) {
        const int32_t cols = g.ColCount(), rows = g.RowCount();
        const int kind = ch_.Int(0, 5);
        if (kind == 5 && inside) {
            // A press lands inside the window; only a held button goes past its edges.
            fw::TPoint p{ch_.Int(0, std::max(0, g.ClientWidth() - 1)), ch_.Int(0, std::max(0, g.ClientHeight() - 1))};
            where = "(" + N(p.X) + "," + N(p.Y) + ")";
            return p;
        }
        int32_t c = ch_.Int(0, cols - 1), r = ch_.Int(0, rows - 1);
        if (kind == 1) r = 0;
        if (kind == 2) c = 0;
        fw::TRect b = g.CellBounds(c, r);
        if (kind == 5 || b.IsEmpty()) {
            fw::TPoint p{ch_.Int(-20, g.ClientWidth() + 20), ch_.Int(-20, g.ClientHeight() + 20)};
            where = "(" + N(p.X) + "," + N(p.Y) + ")";
            return p;
        }
        if (kind == 3) {  // a column's right edge in the heading
            b = g.CellBounds(c, 0);
            if (!b.IsEmpty()) {
                where = "right edge of heading " + N(c);
                return {b.Right - 1, (b.Top + b.Bottom) / 2};
            }
        }
        if (kind == 4) {  // a row's bottom edge in the row bar
            b = g.CellBounds(0, r);
            if (!b.IsEmpty()) {
                where = "bottom edge of row-bar cell " + N(r);
                return {(b.Left + b.Right) / 2, b.Bottom - 1};
            }
        }
        where = "cell (" + N(c) + "," + N(r) + ")";
        return {(b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2};
    }

    fw::WPARAM Modifiers(std::string& keys) {
        fw::WPARAM m = 0;
        if (ch_.Chance(20)) m |= fw::MK_SHIFT, keys += "Shift+";
        if (ch_.Chance(20)) m |= fw::MK_CONTROL, keys += "Ctrl+";
        return m;
    }

    // A press, a few moves and a release on a grid (or the list), as window messages.
    void Mouse(TgdBaseGrid& g, const char* who) {
        std::string keys, from, to;
        const fw::WPARAM mods = Modifiers(keys);
        const bool right = ch_.Chance(10);
        const fw::TPoint p = Point(g, from, true);
        const bool drag = ch_.Chance(40);
        const fw::TPoint q = drag ? Point(g, to, false) : p;
        const bool dbl = !drag && !right && ch_.Chance(15);
        Say(std::string(who) + ": " + keys + (right ? "right " : "") + (dbl ? "double " : "") + "press at " + from +
            (drag ? " dragged to " + to : ""));
        const fw::UINT down = right ? fw::WM_RBUTTONDOWN : (dbl ? fw::WM_LBUTTONDBLCLK : fw::WM_LBUTTONDOWN);
        const fw::UINT up = right ? fw::WM_RBUTTONUP : fw::WM_LBUTTONUP;
        const fw::WPARAM button = right ? fw::MK_RBUTTON : fw::MK_LBUTTON;
        if (dbl) {
            g.Perform(fw::WM_LBUTTONDOWN, fw::MK_LBUTTON | mods, fw::MakeLParam(p.X, p.Y));
            g.Perform(fw::WM_LBUTTONUP, mods, fw::MakeLParam(p.X, p.Y));
        }
        g.Perform(down, button | mods, fw::MakeLParam(p.X, p.Y));
        const fw::TPoint screenP = g.ClientToScreen(p), screenQ = g.ClientToScreen(q);
        for (int i = 1; drag && i <= 3; ++i) {
            const fw::TPoint s{screenP.X + (screenQ.X - screenP.X) * i / 3, screenP.Y + (screenQ.Y - screenP.Y) * i / 3};
            fw::TControl* holder = fw::GetCaptureControl();
            fw::TControl& target = holder ? *holder : static_cast<fw::TControl&>(g);
            const fw::TPoint c = target.ScreenToClient(s);
            target.Perform(fw::WM_MOUSEMOVE, button | mods, fw::MakeLParam(c.X, c.Y));
        }
        fw::TControl* holder = fw::GetCaptureControl();
        fw::TControl& target = holder ? *holder : static_cast<fw::TControl&>(g);
        const fw::TPoint c = target.ScreenToClient(screenQ);
        target.Perform(up, mods, fw::MakeLParam(c.X, c.Y));
    }

    void Key() {
        struct K {
            uint16_t key;
            fw::TShiftState shift;
            const char* name;
        };
        static const std::vector<K> keys = {
            {fw::VK_UP, {}, "Up"},
            {fw::VK_DOWN, {}, "Down"},
            {fw::VK_LEFT, {}, "Left"},
            {fw::VK_RIGHT, {}, "Right"},
            {fw::VK_PRIOR, {}, "PgUp"},
            {fw::VK_NEXT, {}, "PgDn"},
            {fw::VK_HOME, {}, "Home"},
            {fw::VK_END, {}, "End"},
            {fw::VK_TAB, {}, "Tab"},
            {fw::VK_TAB, fw::TShiftState{fw::ssShift}, "Shift+Tab"},
            {fw::VK_RETURN, {}, "Enter"},
            {fw::VK_ESCAPE, {}, "Esc"},
            {fw::VK_F2, {}, "F2"},
            {fw::VK_F4, {}, "F4"},
            {fw::VK_DOWN, fw::TShiftState{fw::ssAlt}, "Alt+Down"},
            {fw::VK_BACK, {}, "Backspace"},
            {fw::VK_DELETE, {}, "Del"},
            {fw::VK_HOME, fw::TShiftState{fw::ssCtrl}, "Ctrl+Home"},
            {fw::VK_END, fw::TShiftState{fw::ssCtrl}, "Ctrl+End"},
            {fw::VK_LEFT, fw::TShiftState{fw::ssCtrl}, "Ctrl+Left"},
            {fw::VK_RIGHT, fw::TShiftState{fw::ssCtrl}, "Ctrl+Right"},
            {fw::VK_UP, fw::TShiftState{fw::ssCtrl}, "Ctrl+Up"},
            {fw::VK_DOWN, fw::TShiftState{fw::ssCtrl}, "Ctrl+Down"},
            {fw::VK_DOWN, fw::TShiftState{fw::ssShift}, "Shift+Down"},
            {fw::VK_RIGHT, fw::TShiftState{fw::ssShift}, "Shift+Right"},
            {'Z', fw::TShiftState{fw::ssCtrl}, "Ctrl+Z"},
            {'X', fw::TShiftState{fw::ssCtrl}, "Ctrl+X"},
            {'V', fw::TShiftState{fw::ssCtrl}, "Ctrl+V"},
        };
        const K& k = ch_.Pick(keys);
        Say(std::string("key ") + k.name);
        g_->shown->driver.PressKey(k.key, k.shift);
    }

    void RandomStep() {
        TgdGrid& g = G();
        switch (ch_.Int(0, 29)) {
            case 0: {
                int n = ch_.Int(-1, 7);
                Say("SetCols(" + N(n) + ")");
                g.SetCols(n);
                break;
            }
            case 1: {
                int n = ch_.Chance(15) ? 0 : ch_.Int(-1, 25);
                Say("SetRows(" + N(n) + ")");
                g.SetRows(n);
                break;
            }
            case 2: {
                int n = ch_.Int(0, 3);
                Say("SetFixedColCount(" + N(n) + ")");
                g.SetFixedColCount(n);
                break;
            }
            case 3: {
                int n = ch_.Int(0, 3);
                Say("SetFixedRowCount(" + N(n) + ")");
                g.SetFixedRowCount(n);
                break;
            }
            case 4: {
                int c = DataCol();
                bool v = ch_.Chance(50);
                Say("column " + N(c) + " Visible " + N(v));
                g.GetCol(c)->SetVisible(v);
                break;
            }
            case 5: {
                int r = DataRow();
                bool v = ch_.Chance(50);
                Say("row " + N(r) + " Visible " + N(v));
                g.SetRowVisible(r, v);
                break;
            }
            case 6: {
                int c = DataCol();
                bool v = ch_.Chance(40);
                Say("column " + N(c) + " ReadOnly " + N(v));
                g.GetCol(c)->SetReadOnly(v);
                break;
            }
            case 7: {
                int r = DataRow();
                bool v = ch_.Chance(40);
                Say("row " + N(r) + " ReadOnly " + N(v));
                g.SetRowReadOnly(r, v);
                break;
            }
            case 8: {
                if (ch_.Chance(50)) {
                    int c = DataCol(), w = ch_.Pick(std::vector<int>{1, 3, 8, 20, 64, 90});
                    Say("column " + N(c) + " Width " + N(w));
                    g.GetCol(c)->SetWidth(w);
                } else {
                    int r = DataRow(), h = ch_.Pick(std::vector<int>{1, 3, 8, 14, 30});
                    Say("row " + N(r) + " height " + N(h));
                    g.SetRowHeightOf(r, h);
                }
                break;
            }
            case 9: {
                int w = ch_.Pick(std::vector<int>{3, 8, 30, 90, 200, 300, 420});
                int h = ch_.Pick(std::vector<int>{3, 8, 20, 40, 100, 160, 260});
                Say("SetBounds(0, 0, " + N(w) + ", " + N(h) + ")");
                g.SetBounds(0, 0, w, h);
                break;
            }
            case 10:
            case 11: {
                const bool vert = ch_.Chance(60);
                int code = ch_.Int(0, 8), pos = ch_.Int(0, 30);
                Say(std::string(vert ? "WM_VSCROLL" : "WM_HSCROLL") + " code " + N(code) + " pos " + N(pos));
                g.Perform(vert ? fw::WM_VSCROLL : fw::WM_HSCROLL, static_cast<fw::WPARAM>(code | (pos << 16)), 0);
                break;
            }
            case 12:
            case 13:
            case 14:
            case 15: Key(); break;
            case 16: {
                static const std::vector<std::string> texts = {"a", "B", "12", " ", "Be"};
                const std::string& t = ch_.Pick(texts);
                Say("type \"" + t + "\"");
                g_->shown->driver.TypeKeys(t);
                break;
            }
            case 17:
            case 18:
            case 19: Mouse(g, "grid"); break;
            case 20: {
                static const std::vector<TgdGridMode> modes = {TgdGridMode::gmEdit, TgdGridMode::gmEditInsert,
                                                               TgdGridMode::gmBrowse, TgdGridMode::gmListBox};
                TgdGridMode m = ch_.Pick(modes);
                Say("SetGridMode(" + ModeName(m) + ")");
                g.SetGridMode(m);
                break;
            }
            case 21: {
                switch (ch_.Int(0, 5)) {
                    case 0: {
                        int m = ch_.Int(0, 2);
                        Say("SetRowSelectMode(" + N(m) + ")");
                        g.SetRowSelectMode(static_cast<TgdRowSelectMode>(m));
                        break;
                    }
                    case 1: {
                        int m = ch_.Int(0, 1);
                        Say("SetColSelectMode(" + N(m) + ")");
                        g.SetColSelectMode(static_cast<TgdColSelectMode>(m));
                        break;
                    }
                    case 2: {
                        int m = ch_.Int(0, 1);
                        Say("SetCellSelectMode(" + N(m) + ")");
                        g.SetCellSelectMode(static_cast<TgdCellSelectMode>(m));
                        break;
                    }
                    case 3: {
                        bool v = ch_.Chance(50);
                        Say("SetSelectFixed(" + N(v) + ")");
                        g.SetSelectFixed(v);
                        break;
                    }
                    case 4: {
                        bool v = ch_.Chance(60);
                        Say("SetSkipReadOnly(" + N(v) + ")");
                        g.SetSkipReadOnly(v);
                        break;
                    }
                    default: {
                        bool v = ch_.Chance(70);
                        Say("SetAlwaysShowEditor(" + N(v) + ")");
                        g.SetAlwaysShowEditor(v);
                        break;
                    }
                }
                break;
            }
            case 22: {
                int a = ch_.Int(-1, g.ColCount()), b = ch_.Int(-1, g.ColCount());
                bool select = ch_.Chance(70);
                if (ch_.Chance(50)) {
                    Say("SelectColRange(" + N(a) + ", " + N(b) + ", " + N(select) + ")");
                    g.SelectColRange(a, b, select);
                } else {
                    a = ch_.Int(-1, g.RowCount());
                    b = ch_.Chance(50) ? a : ch_.Int(-1, g.RowCount());
                    Say("SelectRowRange(" + N(a) + ", " + N(b) + ", " + N(select) + ")");
                    g.SelectRowRange(a, b, true, select);
                }
                break;
            }
            case 23: {
                switch (ch_.Int(0, 3)) {
                    case 0: {
                        int r = DataRow();
                        bool v = ch_.Chance(70);
                        Say("SetRowSelected(" + N(r) + ", " + N(v) + ")");
                        g.SetRowSelected(r, v);
                        break;
                    }
                    case 1: {
                        int k = ch_.Int(1, 7);
                        Say("ClearSelection(" + N(k) + ")");
                        g.ClearSelection(static_cast<uint8_t>(k));
                        break;
                    }
                    case 2: {
                        Say("ResetSelection()");
                        g.ResetSelection();
                        break;
                    }
                    default: {
                        std::string keys;
                        fw::TShiftState shift{fw::ssLeft};
                        if (ch_.Chance(40)) shift.Include(fw::ssShift), keys = "Shift";
                        // A shown cell, as the mouse finds them.
                        const TgdVisibleItems &vc = g.VisibleCols(), &vr = g.VisibleRows();
                        if (vc.VisibleCount() == 0 || vr.VisibleCount() == 0) break;
                        int c = vc.Item(ch_.Int(1, vc.VisibleCount())), r = vr.Item(ch_.Int(1, vr.VisibleCount()));
                        Say("RangePress(" + keys + ", " + N(c) + ", " + N(r) + ")");
                        g.RangePress(shift, c, r);
                        break;
                    }
                }
                break;
            }
            case 24: {
                switch (ch_.Int(0, 3)) {
                    // The program moves the current cell to a shown line, or names one outside the
                    // grid (ignored). Column or row 0 (the row bar, the heading) and hidden lines
                    // are places the program may put it on purpose, which no rule takes it from.
                    case 0: {
                        const TgdVisibleItems& v = g.VisibleCols();
                        int c = v.VisibleCount() > 0 && ch_.Chance(85)
                                    ? g.DisplayToDataCol(v.Item(ch_.Int(1, v.VisibleCount())))
                                    : ch_.Pick(std::vector<int>{-1, g.ColCount()});
                        Say("SetCurrentDataCol(" + N(c) + ")");
                        g.SetCurrentDataCol(c);
                        break;
                    }
                    case 1: {
                        int r = -1;
                        for (int tries = 0; tries < 4 && r < 0; ++tries) {
                            int candidate = ch_.Int(1, std::max(1, g.Rows()));
                            if (candidate <= g.Rows() && g.RowVisible(candidate)) r = candidate;
                        }
                        if (r < 0 || ch_.Chance(15)) r = ch_.Pick(std::vector<int>{-1, g.RowCount()});
                        Say("SetCurrentDataRow(" + N(r) + ")");
                        g.SetCurrentDataRow(r);
                        break;
                    }
                    case 2: {
                        Say("CurrentCell().MoveTo()");
                        g.CurrentCell().MoveTo();
                        break;
                    }
                    default: {
                        // Into a shown column, as SetCurrentDataCol above.
                        const TgdVisibleItems& v = g.VisibleCols();
                        int c = v.VisibleCount() > 0 ? g.DisplayToDataCol(v.Item(ch_.Int(1, v.VisibleCount()))) : 1;
                        Say("GoToInsertRow(" + N(c) + ")");
                        badIndex_ = c > g.Cols();
                        g.GoToInsertRow(c);
                        break;
                    }
                }
                break;
            }
            case 25: {
                switch (ch_.Int(0, 5)) {
                    case 0: {
                        int c = DataCol(), r = DataRow();
                        Say("SetCellValue(" + N(c) + ", " + N(r) + ")");
                        g.SetCellValue(c, r, TgdVariant(c == 3 ? TgdVariant(1) : TgdVariant("set")));
                        break;
                    }
                    case 1: {
                        bool start = ch_.Chance(50);
                        Say("CurrentCell().SetValue(\"Bell\", " + N(start) + ")");
                        g.CurrentCell().SetValue(TgdVariant("Bell"), start, true);
                        break;
                    }
                    case 2:
                        Say("BeginEdit()");
                        g.BeginEdit();
                        break;
                    case 3:
                        Say("EndCellAndRowEdit()");
                        g.EndCellAndRowEdit(true);
                        break;
                    case 4: {
                        bool rowToo = ch_.Chance(50);
                        Say("UndoEdit(" + N(rowToo) + ")");
                        g.UndoEdit(rowToo, true);
                        break;
                    }
                    default: {
                        int a = ch_.Int(1, std::max(1, g.Rows())), b = a + ch_.Int(0, 2);
                        if (ch_.Chance(50)) {
                            Say("DeleteRows(" + N(a) + ", " + N(b) + ")");
                            g.DeleteRows(a, b);
                        } else {
                            a = ch_.Int(1, std::max(1, g.Cols()));
                            Say("DeleteCols(" + N(a) + ", " + N(a) + ")");
                            g.DeleteCols(a, a);
                        }
                        break;
                    }
                }
                break;
            }
            case 26: {
                if (ch_.Chance(60)) {
                    Say("DropDownCombo()");
                    g.DropDownCombo();
                } else {
                    Say("CloseDropDown()");
                    g.CloseDropDown();
                }
                break;
            }
            case 27: {
                // Into the open list: a press on it, or a scroll of it.
                if (!g.ComboDroppedDown()) {
                    Say("F4");
                    g_->shown->driver.PressKey(fw::VK_F4);
                    break;
                }
                TgdComboGrid& list = *g.ActiveCombo()->ListGrid();
                if (ch_.Chance(70)) {
                    Mouse(list, "list");
                } else {
                    int code = ch_.Int(0, 8);
                    Say("list WM_VSCROLL code " + N(code));
                    list.Perform(fw::WM_VSCROLL, static_cast<fw::WPARAM>(code), 0);
                }
                break;
            }
            case 28: {
                switch (ch_.Int(0, 3)) {
                    case 0:
                        Say("focus to the other control");
                        g_->shown->driver.Focus(*g_->other);
                        break;
                    case 1:
                        Say("focus to the grid");
                        g_->shown->driver.Focus(g);
                        break;
                    case 2: {
                        bool v = ch_.Chance(50);
                        Say("HeadingOn " + N(v));
                        g.SetHeadingOn(v);
                        break;
                    }
                    default: {
                        bool v = ch_.Chance(50);
                        Say("RowBarOn " + N(v));
                        g.SetRowBarOn(v);
                        break;
                    }
                }
                break;
            }
            default: {
                if (ch_.Chance(50)) {
                    Say("DeleteSelectedRows()");
                    g.DeleteSelectedRows();
                } else {
                    Say("DeleteSelectedCols()");
                    g.DeleteSelectedCols();
                }
                break;
            }
        }
    }

    uint32_t seed_;
    int steps_;
    Chooser ch_;
    RandomGrid* g_ = nullptr;
    std::string desc_;
    bool badIndex_ = false;
};

}  // namespace

// Several fixed seeds, a bounded number of steps each.
TEST(DataGridRandom, EveryStepLeavesTheGridInAStateItsRulesAllow) {
    // GRID_RANDOM_SEEDS=n runs seeds 1..n instead, for a longer look.
    if (const char* n = std::getenv("GRID_RANDOM_SEEDS")) {
        for (uint32_t seed = 1; seed <= static_cast<uint32_t>(std::atoi(n)); ++seed) RandomRun(seed, 1000).Go();
        return;
    }
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 13u, 16u, 17u, 18u, 23u, 24u, 26u, 42u, 48u, 54u, 74u, 102u, 105u, 115u, 135u, 146u, 150u, 156u, 158u, 177u, 188u}) RandomRun(seed, 1000).Go();
}

}  // namespace data_grid_random_test
