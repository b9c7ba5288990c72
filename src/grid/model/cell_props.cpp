// Sparse cell settings.
#include "grid/model/cell_props.h"

#include <algorithm>
#include <utility>

namespace grid {

namespace {

// The position of col in a row's cells (the first element at or after it).
std::vector<TgdCellElement>::iterator ColPosition(std::vector<TgdCellElement>& cells, int32_t col) {
    // Cells set in reading order land at the end.
    if (cells.empty() || cells.back().DataCol < col) return cells.end();
    return std::lower_bound(cells.begin(), cells.end(), col,
                            [](const TgdCellElement& e, int32_t c) { return e.DataCol < c; });
}

}  // namespace

void TgdLineCounts::Add(int32_t line) {
    if (line >= 0 && line < kDense) {
        if (dense_.size() <= static_cast<size_t>(line)) dense_.resize(size_t(line) + 1, 0);
        ++dense_[size_t(line)];
    } else {
        ++far_[line];
    }
}

void TgdLineCounts::Remove(int32_t line) {
    if (line >= 0 && line < kDense) {
        if (static_cast<size_t>(line) < dense_.size() && dense_[size_t(line)] > 0) --dense_[size_t(line)];
    } else if (auto it = far_.find(line); it != far_.end() && --it->second == 0) {
        far_.erase(it);
    }
}

const TgdCellPropSet::TRowCells* TgdCellPropSet::RowCells(int32_t row) const {
    if (row >= 0 && row < kDenseRows) return static_cast<size_t>(row) < dense_.size() ? &dense_[size_t(row)] : nullptr;
    auto it = far_.find(row);
    return it == far_.end() ? nullptr : &it->second;
}

TgdCellPropSet::TRowCells& TgdCellPropSet::RowCellsFor(int32_t row) {
    if (row >= 0 && row < kDenseRows) {
        if (dense_.size() <= static_cast<size_t>(row)) dense_.resize(size_t(row) + 1);
        return dense_[size_t(row)];
    }
    return far_[row];
}

TgdCellElement* TgdCellPropSet::Find(int32_t col, int32_t row) const {
    if (col == cacheCol_ && row == cacheRow_) return cacheElement_;
    TgdCellElement* e = nullptr;
    if (HasCellsInCol(col)) {
        if (const TRowCells* cells = RowCells(row); cells && !cells->empty()) {
            auto& mutableCells = const_cast<TRowCells&>(*cells);
            auto it = ColPosition(mutableCells, col);
            if (it != mutableCells.end() && it->DataCol == col) e = &*it;
        }
    }
    cacheCol_ = col;
    cacheRow_ = row;
    cacheElement_ = e;
    return e;
}

const TgdSettings& TgdCellPropSet::SettingsOf(int32_t col, int32_t row) const {
    static const TgdSettings defaults;
    TgdCellElement* e = Find(col, row);
    return e ? e->Settings : defaults;
}

bool TgdCellPropSet::Change(int32_t col, int32_t row, const std::function<void(TgdSettings&)>& change) {
    static const TgdSettings defaults;
    if (TgdCellElement* e = Find(col, row)) {
        TgdSettings s = e->Settings;
        change(s);
        if (s == e->Settings) return false;
        if (s == defaults) {
            TRowCells& cells = *RowCells(row);
            cells.erase(cells.begin() + (e - cells.data()));
            colCounts_.Remove(col);
            --count_;
            ForgetCache();
        } else {
            e->Settings = std::move(s);
        }
    } else {
        // A cell without settings is changed in a new element in place (no copy of the
        // defaults to compare it with); the element goes again when it is left at the defaults.
        TRowCells& cells = RowCellsFor(row);
        // A row filled after the one above it mostly takes as many cells.
        if (cells.empty() && cells.capacity() == 0)
            if (const TRowCells* above = row > INT32_MIN ? RowCells(row - 1) : nullptr) cells.reserve(above->size());
        auto it = cells.emplace(ColPosition(cells, col), col, row);
        // The next lookup is most often of this same cell (a second setting given to it); the
        // change itself may look the cell up too.
        cacheCol_ = col;
        cacheRow_ = row;
        cacheElement_ = &*it;
        try {
            change(it->Settings);
        } catch (...) {
            cells.erase(it);
            ForgetCache();
            throw;
        }
        if (it->Settings == defaults) {
            cells.erase(it);
            ForgetCache();
            return false;
        }
        colCounts_.Add(col);
        ++count_;
    }
    if (OnChanged) OnChanged(col, row);
    return true;
}

void TgdCellPropSet::ResetElement(int32_t col, int32_t row, TgdPropertyKinds kinds) {
    Change(col, row, [kinds](TgdSettings& s) { s.Reset(kinds); });
}

void TgdCellPropSet::ResetAll(TgdPropertyKinds kinds) {
    // When every element goes back to its defaults (every kind reset, as for a grid laid out
    // anew), the set is emptied at once instead of element by element.
    bool allGo = (kinds & AllPropertyKinds) == AllPropertyKinds;
    if (!allGo) {
        allGo = true;
        ForEachRow([&](const TRowCells& cells) {
            for (const TgdCellElement& e : cells) {
                if (!allGo) return;
                TgdSettings s = e.Settings;
                s.Reset(kinds);
                allGo = s.IsDefault();
            }
        });
    }
    if (!allGo) {
        std::vector<std::pair<int32_t, int32_t>> cells;
        cells.reserve(size_t(count_));
        ForEachRow([&](const TRowCells& row) {
            for (const TgdCellElement& e : row) cells.emplace_back(e.DataCol, e.DataRow);
        });
        // Resetting one cell may move the others of its row, so the cells go by their numbers.
        for (auto [col, row] : cells) ResetElement(col, row, kinds);
        return;
    }
    // The rows are taken out of the set, which is empty when each cell is told of.
    TgdCellPropSet gone;
    gone.dense_.swap(dense_);
    gone.far_.swap(far_);
    Clear();
    if (OnChanged)
        gone.ForEachRow([this](const TRowCells& cells) {
            for (const TgdCellElement& e : cells) OnChanged(e.DataCol, e.DataRow);
        });
}

void TgdCellPropSet::Renumber(const std::function<int32_t(int32_t)>& newCol, const std::function<int32_t(int32_t)>& newRow) {
    auto map = [](const std::function<int32_t(int32_t)>& f, int32_t v) { return f ? f(v) : v; };
    std::vector<TgdCellElement> staying;
    staying.reserve(size_t(count_));
    for (TgdCellElement* e : Elements()) {
        const int32_t c = map(newCol, e->DataCol), r = map(newRow, e->DataRow);
        if (c < 0 || r < 0) continue;
        staying.push_back(std::move(*e));
        staying.back().DataCol = c;
        staying.back().DataRow = r;
    }
    Clear();
    // The lines keep their order, so the cells come back in reading order and are appended;
    // a map that did not keep it still gives each row its cells in column order.
    for (TgdCellElement& e : staying) {
        TRowCells& cells = RowCellsFor(e.DataRow);
        const int32_t col = e.DataCol;
        cells.insert(ColPosition(cells, col), std::move(e));
        colCounts_.Add(col);
        ++count_;
    }
}

std::vector<TgdCellElement*> TgdCellPropSet::Elements() const {
    std::vector<TgdCellElement*> out;
    out.reserve(size_t(count_));
    ForEachRow([&out](const TRowCells& cells) {
        for (const TgdCellElement& e : cells) out.push_back(const_cast<TgdCellElement*>(&e));
    });
    return out;
}

void TgdCellPropSet::ForEachRow(const std::function<void(const TRowCells&)>& visit) const {
    auto far = far_.begin();
    for (; far != far_.end() && far->first < 0; ++far) visit(far->second);
    for (const TRowCells& cells : dense_) visit(cells);
    for (; far != far_.end(); ++far) visit(far->second);
}

void TgdCellPropSet::Clear() {
    dense_.clear();
    far_.clear();
    colCounts_.Clear();
    count_ = 0;
    ForgetCache();
}

}  // namespace grid
