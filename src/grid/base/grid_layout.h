#pragma once
// Geometry of a grid without a window: the extent tables of column widths, row heights and
// tab stops, the per-axis pixel layout of fixed and scrolling lines, and the mappings between
// pixels and cells that painting, hit testing and scrolling use.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "framework/core/exception.h"
#include "framework/graphics/geometry.h"

namespace grid {

// The grid's own failures; the text is the message (a component adds its name in front).
class EInvalidGridOperation : public fw::Exception {
public:
    using fw::Exception::Exception;
};

inline constexpr const char* SGridIndexOutOfRange = "Grid index out of range";
inline constexpr const char* STooManyDeleted = "Too many rows or columns deleted";
inline constexpr const char* SGridTooLarge = "Grid too large for operation";
inline constexpr const char* SFixedColTooBig = "Fixed column count must be less than column count";
inline constexpr const char* SFixedRowTooBig = "Fixed row count must be less than row count";

// Puts items[order[i]] at place i for every i, in place, cycle by cycle, when order names
// each place of items exactly once (the reordering of a long grid's rows then allocates only
// a mark per place); false, changing nothing, when it does not.
template <class T>
bool ReorderInPlace(std::vector<T>& items, const std::vector<int32_t>& order) {
    const size_t n = items.size();
    if (order.size() != n) return false;
    std::vector<bool> done(n, false);
    for (int32_t from : order) {
        if (from < 0 || static_cast<size_t>(from) >= n || done[static_cast<size_t>(from)]) return false;
        done[static_cast<size_t>(from)] = true;
    }
    std::fill(done.begin(), done.end(), false);
    for (size_t start = 0; start < n; ++start) {
        if (done[start]) continue;
        T first = std::move(items[start]);
        size_t at = start;
        for (;;) {
            done[at] = true;
            const auto from = static_cast<size_t>(order[at]);
            if (from == start) break;
            items[at] = std::move(items[from]);
            at = from;
        }
        items[at] = std::move(first);
    }
    return true;
}

// Moves the items at the given positions (ascending, distinct) behind all others, in their
// order, the rest closing up in theirs; positions past the end are ignored. This is the
// reordering "kept first, gone last" of a delete without a table as long as the items: only
// the moved items are held aside.
template <class T>
void MoveItemsToEnd(std::vector<T>& items, const std::vector<int32_t>& positions) {
    const size_t n = items.size();
    auto p = positions.begin();
    while (p != positions.end() && *p < 0) ++p;
    if (p == positions.end() || static_cast<size_t>(*p) >= n) return;
    std::vector<T> moved;
    size_t write = static_cast<size_t>(*p);
    for (size_t i = write; i < n; ++i) {
        if (p != positions.end() && static_cast<size_t>(*p) == i) {
            moved.push_back(std::move(items[i]));
            ++p;
        } else {
            items[write++] = std::move(items[i]);
        }
    }
    for (auto&& m : moved) items[write++] = std::move(m);
}

// Per-item values of one axis; absent while every item has the default.
class TExtentTable {
public:
    static constexpr int32_t MaxItems = 0x7FFFFFE;

    bool Exists() const { return !items_.empty(); }
    int32_t Count() const { return static_cast<int32_t>(items_.size()); }
    // The item's value, or def when the table is absent or the index is past its end.
    int32_t Get(int32_t i, int32_t def) const {
        return i >= 0 && i < Count() ? items_[static_cast<size_t>(i)] : def;
    }
    void Set(int32_t i, int32_t v) { items_.at(static_cast<size_t>(i)) = v; }
    // Grows or shrinks by amount at position: items from position on take def, earlier ones
    // keep their values; a count of 0 removes the table.
    void Resize(int32_t position, int32_t amount, int32_t def);
    // Lines inserted (amount > 0, each taking def) or deleted (amount < 0, the items from
    // position on) at position; the items after them keep their values and move along.
    void InsertOrDelete(int32_t position, int32_t amount, int32_t def);
    // Takes the item out at from and puts it back at to.
    void Move(int32_t from, int32_t to);
    // Item i takes the value of item order[i] (items past the end of order keep theirs).
    void Permute(const std::vector<int32_t>& order);
    // The items at positions (ascending, distinct) go behind the others; see MoveItemsToEnd.
    void MoveToEnd(const std::vector<int32_t>& positions) { MoveItemsToEnd(items_, positions); }
    void Clear() { items_.clear(); }
    friend bool operator==(const TExtentTable&, const TExtentTable&) = default;
    const std::vector<int32_t>& Items() const { return items_; }

private:
    std::vector<int32_t> items_;
};

// One axis of the layout (Horz: columns and x, Vert: rows and y).
struct TAxisLayout {
    int32_t LineWidth = 0;
    int32_t FixedEnd = 0;      // pixel just past the fixed cells
    int32_t GridEnd = 0;       // pixel just past the last shown cell and its line
    int32_t ClientExtent = 0;
    int32_t LastFullCell = 0;  // last scrolling cell shown in full (at least FirstScrollCell)
    int32_t FullCellsEnd = 0;
    int32_t FixedCount = 0;
    int32_t FirstScrollCell = 0;
    int32_t CellCount = 0;
    std::function<int32_t(int32_t)> ExtentOf;

    // Fills the derived fields from the counts, the first scrolling cell and the extents.
    void Compute(int32_t lineWidth, int32_t fixedCount, int32_t firstScrollCell, int32_t cellCount,
                 int32_t clientExtent, std::function<int32_t(int32_t)> extentOf);
    // The cell under pixel p, -1 when none.
    int32_t CellFromPoint(int32_t p) const;
    // The start pixel of cell c, 0 when it is not shown.
    int32_t StartPixel(int32_t c) const;
    // The smallest first scrolling cell that still shows cell s.
    int32_t LastTopLeftFor(int32_t s) const;
    // The pixel span [low, high) of cells a..b as shown, false when none of it is shown.
    bool RangeSpan(int32_t a, int32_t b, bool includeLines, int32_t& low, int32_t& high) const;
    // Sum of (extent + line) over cells from..to-1.
    int64_t Span(int32_t from, int32_t to) const;
};

struct TGridLayout {
    TAxisLayout Horz;
    TAxisLayout Vert;
};

// The rectangle of a cell range as shown (empty when not shown).
fw::TRect RangeRectOf(const TGridLayout& layout, int32_t left, int32_t top, int32_t right, int32_t bottom,
                      bool includeLines);

// The parts of two selection rectangles outside their common area, as at most four
// rectangles (left, top, right, bottom pieces; empty ones left out). Rectangles that do not
// meet are given back whole.
std::vector<fw::TRect> SelectionChangeRects(const fw::TRect& oldRect, const fw::TRect& newRect);

// The scroll-bar thumb position of a first scrolling index within 0..127 (the platform's
// rounding multiply-divide; 0 when there is nothing to scroll).
int32_t ThumbPosition(int32_t first, int32_t fixedCount, int32_t maxFirst);
// The first scrolling index of a thumb position.
int32_t FirstFromThumb(int32_t pos, int32_t fixedCount, int32_t maxFirst);

}  // namespace grid
