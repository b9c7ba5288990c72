#pragma once
// The sparse settings of single cells: one element per cell that has a setting of its own,
// kept row by row (rows near the top in an array indexed by the row, rows far out in a map),
// each row's elements in a vector ordered by data column; an element goes as soon as its last
// setting is back at its default. Elements live in their row's vector rather than one
// allocation each, so a sheet that gives most of its cells a setting builds and frees cheaply,
// and cells set in reading order are only appended. The set keeps a one-entry lookup cache and
// counts per data column, so a lookup in a column without elements answers at once.
#include <climits>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "grid/model/grid_settings.h"

namespace grid {

class TgdCellElement {
public:
    TgdCellElement(int32_t col, int32_t row) : DataCol(col), DataRow(row) {}

    int32_t DataCol;
    int32_t DataRow;
    TgdSettings Settings;
};

// Element counts per line number.
class TgdLineCounts {
public:
    bool Has(int32_t line) const {
        if (line >= 0 && line < kDense) return static_cast<size_t>(line) < dense_.size() && dense_[size_t(line)] != 0;
        return far_.count(line) != 0;
    }
    void Add(int32_t line);
    void Remove(int32_t line);
    void Clear() {
        dense_.clear();
        far_.clear();
    }

private:
    static constexpr int32_t kDense = 1 << 20;
    std::vector<int32_t> dense_;
    std::map<int32_t, int32_t> far_;
};

class TgdCellPropSet {
public:
    TgdCellPropSet() = default;
    TgdCellPropSet(const TgdCellPropSet&) = delete;
    TgdCellPropSet& operator=(const TgdCellPropSet&) = delete;

    int32_t Count() const { return count_; }
    // The cell's element, or none. It stays where it is until the next change of the set.
    TgdCellElement* Find(int32_t col, int32_t row) const;
    // The cell's settings, or the defaults when it has none.
    const TgdSettings& SettingsOf(int32_t col, int32_t row) const;
    // Applies change to a copy of the cell's settings; when something changed the element is
    // created, updated or (back at the defaults) freed, and OnChanged is told. Returns whether
    // anything changed.
    bool Change(int32_t col, int32_t row, const std::function<void(TgdSettings&)>& change);
    // Puts the kinds back to their defaults on one cell or on every cell.
    void ResetElement(int32_t col, int32_t row, TgdPropertyKinds kinds);
    void ResetAll(TgdPropertyKinds kinds);
    bool HasCellsInCol(int32_t col) const { return colCounts_.Has(col); }
    bool HasCellsInRow(int32_t row) const {
        const std::vector<TgdCellElement>* cells = RowCells(row);
        return cells && !cells->empty();
    }
    // The elements in row-major order; valid until the next change of the set.
    std::vector<TgdCellElement*> Elements() const;
    // Gives every cell its new data column and row (newCol(c), newRow(r); an empty function
    // keeps that axis); a cell mapped below 0 goes. The maps keep the order of the lines that
    // stay (as closing up after a delete does), so the cells that stay are renumbered where
    // they stand and only the ones that go leave the set.
    void Renumber(const std::function<int32_t(int32_t)>& newCol, const std::function<int32_t(int32_t)>& newRow);
    void Clear();

    std::function<void(int32_t col, int32_t row)> OnChanged;

private:
    using TRowCells = std::vector<TgdCellElement>;
    // Rows below this number are found by index.
    static constexpr int32_t kDenseRows = 1 << 16;
    const TRowCells* RowCells(int32_t row) const;
    TRowCells* RowCells(int32_t row) {
        return const_cast<TRowCells*>(static_cast<const TgdCellPropSet*>(this)->RowCells(row));
    }
    TRowCells& RowCellsFor(int32_t row);
    // Visits the rows that have cells' vectors in row order.
    void ForEachRow(const std::function<void(const TRowCells&)>& visit) const;
    void ForgetCache() const {
        cacheCol_ = cacheRow_ = kNoCell;
        cacheElement_ = nullptr;
    }
    std::vector<TRowCells> dense_;
    std::map<int32_t, TRowCells> far_;
    TgdLineCounts colCounts_;
    int32_t count_ = 0;
    static constexpr int32_t kNoCell = INT32_MIN;
    mutable int32_t cacheCol_ = kNoCell, cacheRow_ = kNoCell;
    mutable TgdCellElement* cacheElement_ = nullptr;
};

}  // namespace grid
