#pragma once
// The two numberings of a data grid's columns (and rows): the data position a line was created
// with, which every event and value callback speaks in, and the display position where it
// stands on screen now. TgdDisplayMap keeps the two maps exact inverses through moves, inserts
// and deletes; TgdVisibleItems lists the display positions that are not hidden. Position 0 (the
// row bar, the heading row) never moves.
#include <cstdint>
#include <vector>

#include "grid/base/set_lib.h"

namespace grid {

class TgdDisplayMap {
public:
    // Count positions 0..count-1, identity.
    explicit TgdDisplayMap(int32_t count = 1) { SetCount(count); }
    int32_t Count() const { return count_; }
    // Grows with identity entries or drops the highest data positions (their display places
    // close up).
    void SetCount(int32_t count);
    // -1 outside 0..Count-1.
    int32_t DisplayToData(int32_t display) const;
    // 0 outside 0..Count-1.
    int32_t DataToDisplay(int32_t data) const;
    bool IsIdentity() const { return displayToData_.empty(); }
    // The line at display position from goes to to; the lines between move one step towards
    // from. Positions outside 1..Count-1 are ignored.
    void Move(int32_t from, int32_t to);
    // Data lines first..last removed; later data positions close up.
    void DeleteData(int32_t first, int32_t last);
    // Moves the data lines gone (ascending, distinct data positions) behind all others in
    // both numberings, keeping the order of the rest; returns the display positions they had,
    // ascending, so that what is kept by display position can move them to the end alike.
    // Shown in data order the map stays the identity and nothing but that list is made.
    std::vector<int32_t> MoveDataToEnd(const std::vector<int32_t>& gone);
    void Reset() { displayToData_.clear(); dataToDisplay_.clear(); }

private:
    void Materialize();
    int32_t count_ = 0;
    std::vector<int32_t> displayToData_;  // empty: identity
    std::vector<int32_t> dataToDisplay_;
};

// The visible display positions (1..) in ascending order. While nothing was hidden the list
// is not materialized and stands for 1..VisibleCount.
class TgdVisibleItems : public TgdSortIntList {
public:
    int32_t VisibleCount() const { return visibleCount_; }
    bool Materialized() const { return materialized_; }
    void SetVisibleCount(int32_t count, int32_t firstNewValue);
    // Shows a position (only when materialized).
    void Add(int32_t position) override;
    // Hides a position (materializes first).
    void Remove(int32_t position) override;
    int32_t Item(int32_t index) const { return materialized_ ? Get(index) : index; }
    int32_t Find(int32_t position, bool& found) const override;
    void MovePosition(int32_t from, int32_t to);
    void Assign(const TgdSortIntList& other) override;
    bool IsVisible(int32_t position) const {
        bool found;
        Find(position, found);
        return found;
    }

private:
    void Materialize();
    int32_t visibleCount_ = 0;
    bool materialized_ = false;
};

}  // namespace grid
