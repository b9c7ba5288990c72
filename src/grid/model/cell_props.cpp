// Sparse cell settings.
#include "grid/model/cell_props.h"

namespace grid {

namespace {

int32_t CompareCells(int64_t keyRow, int64_t keyCol, int32_t row, int32_t col) {
    if (keyRow != row) return keyRow < row ? cmpBefore : cmpAfter;
    if (keyCol != col) return keyCol < col ? cmpBefore : cmpAfter;
    return cmpEqual;
}

}  // namespace

int32_t TgdCellElement::Compare(TgdCustomSet*, const TgdSetElement* other) const {
    auto* o = static_cast<const TgdCellElement*>(other);
    return CompareCells(o->DataRow, o->DataCol, DataRow, DataCol);
}

int32_t TgdCellElement::CompareKey(TgdCustomSet*, TgdKey values) const {
    if (values.size() < 2) return cmpBefore;
    return CompareCells(values[0].Int, values[1].Int, DataRow, DataCol);
}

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

TgdCellElement* TgdCellPropSet::Find(int32_t col, int32_t row) const {
    if (col == cacheCol_ && row == cacheRow_) return cacheElement_;
    TgdCellElement* e = nullptr;
    if (HasCellsInCol(col) && HasCellsInRow(row)) {
        TgdKeyValue key[] = {TgdKeyValue::Integer(row), TgdKeyValue::Integer(col)};
        e = static_cast<TgdCellElement*>(TgdObjectSet::Find(key));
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

void TgdCellPropSet::Forget(int32_t col, int32_t row) {
    cacheCol_ = cacheRow_ = -1;
    cacheElement_ = nullptr;
    colCounts_.Remove(col);
    rowCounts_.Remove(row);
}

bool TgdCellPropSet::Change(int32_t col, int32_t row, const std::function<void(TgdSettings&)>& change) {
    TgdCellElement* e = Find(col, row);
    TgdSettings s = e ? e->Settings : TgdSettings();
    TgdSettings before = s;
    change(s);
    if (s == before) return false;
    if (e) {
        if (s.IsDefault()) {
            TgdKeyValue key[] = {TgdKeyValue::Integer(row), TgdKeyValue::Integer(col)};
            Remove(key);
            Forget(col, row);
        } else {
            e->Settings = s;
        }
    } else {
        auto element = std::make_unique<TgdCellElement>(col, row);
        element->Settings = s;
        Add(std::move(element));
        colCounts_.Add(col);
        rowCounts_.Add(row);
        cacheCol_ = cacheRow_ = -1;
        cacheElement_ = nullptr;
    }
    if (OnChanged) OnChanged(col, row);
    return true;
}

void TgdCellPropSet::ResetElement(int32_t col, int32_t row, TgdPropertyKinds kinds) {
    Change(col, row, [kinds](TgdSettings& s) { s.Reset(kinds); });
}

void TgdCellPropSet::ResetAll(TgdPropertyKinds kinds) {
    const std::vector<TgdCellElement*> elements = Elements();
    // When every element goes back to its defaults (a grid laid out anew), the set is emptied
    // at once instead of element by element, each removal balancing the tree again.
    bool allGo = true;
    for (const TgdCellElement* e : elements) {
        TgdSettings s = e->Settings;
        s.Reset(kinds);
        if (!s.IsDefault()) {
            allGo = false;
            break;
        }
    }
    if (!allGo) {
        for (TgdCellElement* e : elements) ResetElement(e->DataCol, e->DataRow, kinds);
        return;
    }
    std::vector<std::pair<int32_t, int32_t>> cells;
    cells.reserve(elements.size());
    for (const TgdCellElement* e : elements) cells.emplace_back(e->DataCol, e->DataRow);
    Clear();
    if (OnChanged)
        for (auto [col, row] : cells) OnChanged(col, row);
}

void TgdCellPropSet::Renumber(const std::function<int32_t(int32_t)>& newCol, const std::function<int32_t(int32_t)>& newRow) {
    auto map = [](const std::function<int32_t(int32_t)>& f, int32_t v) { return f ? f(v) : v; };
    std::vector<TgdCellElement*> elements = Elements();
    std::vector<std::pair<int32_t, int32_t>> going;  // (row, col) keys of the cells that go
    std::vector<std::pair<TgdCellElement*, std::pair<int32_t, int32_t>>> staying;
    staying.reserve(elements.size());
    for (TgdCellElement* e : elements) {
        int32_t c = map(newCol, e->DataCol), r = map(newRow, e->DataRow);
        if (c >= 0 && r >= 0) staying.push_back({e, {c, r}});
        else going.emplace_back(e->DataRow, e->DataCol);
    }
    for (auto [row, col] : going) {
        TgdKeyValue key[] = {TgdKeyValue::Integer(row), TgdKeyValue::Integer(col)};
        Remove(key);
    }
    colCounts_.Clear();
    rowCounts_.Clear();
    for (auto& [e, to] : staying) {
        e->DataCol = to.first;
        e->DataRow = to.second;
        colCounts_.Add(to.first);
        rowCounts_.Add(to.second);
    }
    cacheCol_ = cacheRow_ = -1;
    cacheElement_ = nullptr;
}

std::vector<TgdCellElement*> TgdCellPropSet::Elements() const {
    std::vector<TgdCellElement*> out;
    auto list = ToList();
    for (int32_t i = 1; i <= list->Count(); ++i) out.push_back(static_cast<TgdCellElement*>(list->Get(i)));
    return out;
}

void TgdCellPropSet::Clear() {
    TgdObjectSet::Clear();
    colCounts_.Clear();
    rowCounts_.Clear();
    cacheCol_ = cacheRow_ = -1;
    cacheElement_ = nullptr;
}

}  // namespace grid
