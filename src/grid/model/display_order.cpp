// Display/data maps and visible-position lists of the data grid.
#include "grid/model/display_order.h"

#include <algorithm>
#include <numeric>

#include "grid/base/grid_layout.h"

namespace grid {

void TgdDisplayMap::Materialize() {
    if (!displayToData_.empty()) return;
    displayToData_.resize(static_cast<size_t>(count_));
    std::iota(displayToData_.begin(), displayToData_.end(), 0);
    dataToDisplay_ = displayToData_;
}

void TgdDisplayMap::SetCount(int32_t count) {
    if (count < 1) count = 1;
    if (displayToData_.empty()) {
        count_ = count;
        return;
    }
    if (count > count_) {
        for (int32_t i = count_; i < count; ++i) {
            displayToData_.push_back(i);
            dataToDisplay_.push_back(i);
        }
        count_ = count;
    } else if (count < count_) {
        DeleteData(count, count_ - 1);
    }
}

int32_t TgdDisplayMap::DisplayToData(int32_t display) const {
    if (display < 0 || display >= count_) return -1;
    return displayToData_.empty() ? display : displayToData_[static_cast<size_t>(display)];
}

int32_t TgdDisplayMap::DataToDisplay(int32_t data) const {
    if (data < 0 || data >= count_) return 0;
    return dataToDisplay_.empty() ? data : dataToDisplay_[static_cast<size_t>(data)];
}

void TgdDisplayMap::Move(int32_t from, int32_t to) {
    if (from == to || from < 1 || to < 1 || from >= count_ || to >= count_) return;
    Materialize();
    int32_t moving = displayToData_[static_cast<size_t>(from)];
    if (from < to)
        std::copy(displayToData_.begin() + from + 1, displayToData_.begin() + to + 1, displayToData_.begin() + from);
    else
        std::copy_backward(displayToData_.begin() + to, displayToData_.begin() + from, displayToData_.begin() + from + 1);
    displayToData_[static_cast<size_t>(to)] = moving;
    for (int32_t d = std::min(from, to); d <= std::max(from, to); ++d)
        dataToDisplay_[static_cast<size_t>(displayToData_[static_cast<size_t>(d)])] = d;
}

std::vector<int32_t> TgdDisplayMap::MoveDataToEnd(const std::vector<int32_t>& gone) {
    std::vector<int32_t> inRange;
    for (int32_t d : gone)
        if (d >= 0 && d < count_) inRange.push_back(d);
    if (displayToData_.empty()) return inRange;  // the kept lines close up alike in both numberings
    std::vector<int32_t> displays;
    displays.reserve(inRange.size());
    for (int32_t d : inRange) displays.push_back(dataToDisplay_[static_cast<size_t>(d)]);
    std::sort(displays.begin(), displays.end());
    // Display order: the kept positions in their order, then the gone ones. New data numbers:
    // the kept lines close up, the gone ones follow in their data order.
    MoveItemsToEnd(displayToData_, displays);
    const auto kept = static_cast<int32_t>(count_ - inRange.size());
    for (int32_t& data : displayToData_) {
        const auto below = std::lower_bound(inRange.begin(), inRange.end(), data);
        const auto rank = static_cast<int32_t>(below - inRange.begin());
        data = below != inRange.end() && *below == data ? kept + rank : data - rank;
    }
    for (int32_t p = 0; p < count_; ++p) dataToDisplay_[static_cast<size_t>(displayToData_[static_cast<size_t>(p)])] = p;
    return displays;
}

void TgdDisplayMap::DeleteData(int32_t first, int32_t last) {
    first = std::max(first, 1);
    last = std::min(last, count_ - 1);
    if (last < first) return;
    int32_t n = last - first + 1;
    if (displayToData_.empty()) {
        count_ -= n;
        return;
    }
    std::vector<int32_t> kept;
    kept.reserve(static_cast<size_t>(count_ - n));
    for (int32_t d : displayToData_) {
        if (d >= first && d <= last) continue;
        kept.push_back(d > last ? d - n : d);
    }
    displayToData_ = std::move(kept);
    count_ -= n;
    dataToDisplay_.assign(static_cast<size_t>(count_), 0);
    for (int32_t d = 0; d < count_; ++d) dataToDisplay_[static_cast<size_t>(displayToData_[static_cast<size_t>(d)])] = d;
}

// ---- visible items ----

void TgdVisibleItems::Materialize() {
    if (materialized_) return;
    materialized_ = true;
    Clear();
    Reserve(visibleCount_);
    for (int32_t i = 1; i <= visibleCount_; ++i) Insert(i, i);
}

void TgdVisibleItems::SetVisibleCount(int32_t count, int32_t firstNewValue) {
    if (count == visibleCount_) return;
    visibleCount_ = count;
    if (materialized_) {
        while (Count() > count) Delete(Count());
        for (int32_t v = firstNewValue; Count() < count; ++v) TgdSortIntList::Add(v);
    }
}

void TgdVisibleItems::Add(int32_t position) {
    if (!materialized_) return;
    TgdSortIntList::Add(position);
    visibleCount_ = Count();
}

void TgdVisibleItems::Remove(int32_t position) {
    Materialize();
    TgdSortIntList::Remove(position);
    visibleCount_ = Count();
}

int32_t TgdVisibleItems::Find(int32_t position, bool& found) const {
    if (materialized_) return TgdSortIntList::Find(position, found);
    found = position >= 1 && position <= visibleCount_;
    if (found) return position;
    return position <= 0 ? 1 : visibleCount_ + 1;
}

void TgdVisibleItems::MovePosition(int32_t from, int32_t to) {
    if (!materialized_ || from == to) return;
    std::vector<int32_t> values;
    for (int32_t i = 1; i <= Count(); ++i) {
        int32_t v = Get(i);
        if (v == from)
            v = to;
        else if (from < to && v > from && v <= to)
            --v;
        else if (to < from && v >= to && v < from)
            ++v;
        values.push_back(v);
    }
    std::sort(values.begin(), values.end());
    for (int32_t i = 1; i <= Count(); ++i) Put(i, values[static_cast<size_t>(i - 1)]);
}

void TgdVisibleItems::Assign(const TgdSortIntList& other) {
    TgdSortIntList::Assign(other);
    if (auto* v = dynamic_cast<const TgdVisibleItems*>(&other)) {
        visibleCount_ = v->visibleCount_;
        materialized_ = v->materialized_;
    } else {
        visibleCount_ = Count();
        materialized_ = true;
    }
}

}  // namespace grid
