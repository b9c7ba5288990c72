#pragma once
// The sparse settings of single cells: one element per cell that has a setting of its own,
// in an ordered set keyed by (DataRow, DataCol); an element goes as soon as its last setting
// is back at its default. The set keeps a one-entry lookup cache and counts per data column and
// data row, so a lookup in a column or row without elements answers at once; the counts are
// kept in arrays indexed by the line (a map only for lines far out), since every lookup asks
// them.
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "grid/base/set_lib.h"
#include "grid/model/grid_settings.h"

namespace grid {

class TgdCellElement : public TgdSetElement {
public:
    TgdCellElement(int32_t col, int32_t row) : DataCol(col), DataRow(row) {}
    int32_t Compare(TgdCustomSet* set, const TgdSetElement* other) const override;
    int32_t CompareKey(TgdCustomSet* set, TgdKey values) const override;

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

class TgdCellPropSet : public TgdObjectSet {
public:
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
    bool HasCellsInRow(int32_t row) const { return rowCounts_.Has(row); }
    // The elements in row-major order.
    std::vector<TgdCellElement*> Elements() const;
    // Gives every cell its new data column and row (newCol(c), newRow(r); an empty function
    // keeps that axis); a cell mapped below 0 goes. The maps keep the order of the lines that
    // stay (as closing up after a delete does), so the cells that stay are renumbered where
    // they stand and only the ones that go leave the set.
    void Renumber(const std::function<int32_t(int32_t)>& newCol, const std::function<int32_t(int32_t)>& newRow);
    void Clear() override;

    std::function<void(int32_t col, int32_t row)> OnChanged;

private:
    void Forget(int32_t col, int32_t row);
    TgdLineCounts colCounts_, rowCounts_;
    mutable int32_t cacheCol_ = -1, cacheRow_ = -1;
    mutable TgdCellElement* cacheElement_ = nullptr;
};

}  // namespace grid
