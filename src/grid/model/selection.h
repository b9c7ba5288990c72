#pragma once
// A selection over display positions (columns or rows): a bit per position, with the first
// and last selected position and the count kept as positions are selected and deselected.
// Position 0 (row bar, heading) is never selected.
#include <cstdint>
#include <functional>
#include <vector>

namespace grid {

class TgdSelection {
public:
    void SetSize(int32_t count) { bits_.resize(static_cast<size_t>(std::max(count, 0)), false); Recount(); }
    int32_t Size() const { return static_cast<int32_t>(bits_.size()); }
    bool IsSelected(int32_t pos) const { return pos > 0 && pos < Size() && bits_[static_cast<size_t>(pos)]; }
    int32_t First() const { return first_; }
    int32_t Last() const { return last_; }
    int32_t Count() const { return count_; }
    // Selects (deselects, flips) the positions of first..last (either order, limited to
    // 1..Size-1) that the filter lets through; true when anything changed.
    bool Select(int32_t first, int32_t last, const std::function<bool(int32_t)>& allowed = {});
    bool Deselect(int32_t first, int32_t last);
    bool Toggle(int32_t first, int32_t last, const std::function<bool(int32_t)>& allowed = {});
    void Clear();
    int32_t CountIn(int32_t first, int32_t last) const;
    int32_t CountSelected(int32_t a, int32_t b) const { return CountIn(a, b); }
    // The first selected position after (last before) pos; -1 when none.
    int32_t NextSelected(int32_t pos) const;
    int32_t PrevSelected(int32_t pos) const;
    // Takes size and bits of another selection; true when any bit changed.
    bool Assign(const TgdSelection& source);
    // Moves the state of position from to position to, the positions between shifting by one.
    void Move(int32_t from, int32_t to);
    // Position i takes the state old position order[i] had.
    void Permute(const std::vector<int32_t>& order);
    // The states of positions (ascending, distinct) go behind the others, which close up.
    void MoveToEnd(const std::vector<int32_t>& positions);

private:
    void Recount();
    std::vector<bool> bits_;
    int32_t first_ = -1, last_ = -1, count_ = 0;
};

}  // namespace grid
