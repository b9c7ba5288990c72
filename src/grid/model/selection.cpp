// Selections of display columns and rows.
#include "grid/model/selection.h"

#include <algorithm>

#include "grid/base/grid_layout.h"

namespace grid {

void TgdSelection::Recount() {
    first_ = last_ = -1;
    count_ = 0;
    for (int32_t i = 1; i < Size(); ++i)
        if (bits_[static_cast<size_t>(i)]) {
            if (first_ < 0) first_ = i;
            last_ = i;
            ++count_;
        }
}

namespace {
void Order(int32_t& a, int32_t& b, int32_t size) {
    if (a > b) std::swap(a, b);
    a = std::max(a, 1);
    b = std::min(b, size - 1);
}
}  // namespace

bool TgdSelection::Select(int32_t first, int32_t last, const std::function<bool(int32_t)>& allowed) {
    Order(first, last, Size());
    bool changed = false;
    for (int32_t i = first; i <= last; ++i)
        if (!bits_[static_cast<size_t>(i)] && (!allowed || allowed(i))) {
            bits_[static_cast<size_t>(i)] = true;
            changed = true;
        }
    if (changed) Recount();
    return changed;
}

bool TgdSelection::Deselect(int32_t first, int32_t last) {
    if (count_ == 0) return false;
    Order(first, last, Size());
    bool changed = false;
    for (int32_t i = first; i <= last; ++i)
        if (bits_[static_cast<size_t>(i)]) {
            bits_[static_cast<size_t>(i)] = false;
            changed = true;
        }
    if (changed) Recount();
    return changed;
}

bool TgdSelection::Toggle(int32_t first, int32_t last, const std::function<bool(int32_t)>& allowed) {
    if (count_ == 0) return Select(first, last, allowed);
    Order(first, last, Size());
    bool changed = false;
    for (int32_t i = first; i <= last; ++i)
        if (!allowed || allowed(i)) {
            bits_[static_cast<size_t>(i)] = !bits_[static_cast<size_t>(i)];
            changed = true;
        }
    if (changed) Recount();
    return changed;
}

void TgdSelection::Clear() {
    std::fill(bits_.begin(), bits_.end(), false);
    first_ = last_ = -1;
    count_ = 0;
}

int32_t TgdSelection::CountIn(int32_t first, int32_t last) const {
    Order(first, last, Size());
    int32_t n = 0;
    for (int32_t i = first; i <= last; ++i)
        if (bits_[static_cast<size_t>(i)]) ++n;
    return n;
}

void TgdSelection::Permute(const std::vector<int32_t>& order) {
    std::vector<bool> bits(bits_.size(), false);
    for (size_t i = 0; i < order.size() && i < bits.size(); ++i) bits[i] = IsSelected(order[i]);
    bits_ = std::move(bits);
    Recount();
}

void TgdSelection::MoveToEnd(const std::vector<int32_t>& positions) {
    MoveItemsToEnd(bits_, positions);
    Recount();
}

void TgdSelection::Move(int32_t from, int32_t to) {
    if (from == to || from < 1 || to < 1 || from >= Size() || to >= Size()) return;
    bool state = bits_[static_cast<size_t>(from)];
    bits_.erase(bits_.begin() + from);
    bits_.insert(bits_.begin() + to, state);
    Recount();
}

int32_t TgdSelection::NextSelected(int32_t pos) const {
    if (count_ == 0 || pos >= last_) return -1;
    for (int32_t p = std::max(pos + 1, first_); p <= last_; ++p)
        if (bits_[static_cast<size_t>(p)]) return p;
    return -1;
}

int32_t TgdSelection::PrevSelected(int32_t pos) const {
    if (count_ == 0 || pos <= first_) return -1;
    for (int32_t p = std::min(pos - 1, last_); p >= first_; --p)
        if (bits_[static_cast<size_t>(p)]) return p;
    return -1;
}

bool TgdSelection::Assign(const TgdSelection& source) {
    if (count_ == 0 && source.count_ == 0 && Size() == source.Size()) return false;
    bool changed = false;
    size_t common = std::min(bits_.size(), source.bits_.size());
    for (size_t i = 0; i < common; ++i)
        if (bits_[i] != source.bits_[i]) changed = true;
    for (size_t i = common; i < source.bits_.size(); ++i)
        if (source.bits_[i]) changed = true;
    for (size_t i = common; i < bits_.size(); ++i)
        if (bits_[i]) changed = true;
    bits_ = source.bits_;
    first_ = source.first_;
    last_ = source.last_;
    count_ = source.count_;
    return changed;
}

}  // namespace grid

