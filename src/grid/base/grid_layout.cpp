// Extent tables and the per-axis pixel layout of the base grid, kept apart from the window
// so that they can be checked with plain numbers.
#include "grid/base/grid_layout.h"

#include <algorithm>

#include "framework/core/pascal.h"

namespace grid {

void TExtentTable::Resize(int32_t position, int32_t amount, int32_t def) {
    if (amount == 0) return;
    int32_t n = Count();
    if (position < 0 || position > n) throw EInvalidGridOperation(SGridIndexOutOfRange);
    int64_t newCount = static_cast<int64_t>(n) + amount;
    if (newCount < 0) throw EInvalidGridOperation(STooManyDeleted);
    if (newCount >= MaxItems) throw EInvalidGridOperation(SGridTooLarge);
    items_.resize(static_cast<size_t>(newCount));
    for (int64_t i = position; i < newCount; ++i) items_[static_cast<size_t>(i)] = def;
    if (newCount == 0) items_.shrink_to_fit();
}

void TExtentTable::InsertOrDelete(int32_t position, int32_t amount, int32_t def) {
    if (amount == 0) return;
    const int32_t n = Count();
    if (position < 0 || position > n) throw EInvalidGridOperation(SGridIndexOutOfRange);
    const int64_t newCount = static_cast<int64_t>(n) + amount;
    if (newCount < position) throw EInvalidGridOperation(STooManyDeleted);
    if (newCount >= MaxItems) throw EInvalidGridOperation(SGridTooLarge);
    if (amount > 0) {
        items_.insert(items_.begin() + position, static_cast<size_t>(amount), def);
    } else {
        items_.erase(items_.begin() + position, items_.begin() + position - amount);
        if (items_.empty()) items_.shrink_to_fit();
    }
}

void TExtentTable::Permute(const std::vector<int32_t>& order) {
    if (items_.empty() || ReorderInPlace(items_, order)) return;
    const std::vector<int32_t> items = items_;
    for (size_t i = 0; i < order.size() && i < items.size(); ++i) items_[i] = items[static_cast<size_t>(order[i])];
}

void TExtentTable::Move(int32_t from, int32_t to) {
    if (from < 0 || from >= Count() || to < 0 || to >= Count() || from == to) return;
    int32_t v = items_[static_cast<size_t>(from)];
    items_.erase(items_.begin() + from);
    items_.insert(items_.begin() + to, v);
}

void TAxisLayout::Compute(int32_t lineWidth, int32_t fixedCount, int32_t firstScrollCell, int32_t cellCount,
                          int32_t clientExtent, std::function<int32_t(int32_t)> extentOf) {
    LineWidth = lineWidth;
    FixedCount = fixedCount;
    FirstScrollCell = firstScrollCell;
    CellCount = cellCount;
    ClientExtent = clientExtent;
    ExtentOf = std::move(extentOf);
    int64_t fixedEnd = 0;
    for (int32_t i = 0; i < fixedCount; ++i) fixedEnd += ExtentOf(i) + LineWidth;
    FixedEnd = static_cast<int32_t>(std::min<int64_t>(fixedEnd, INT32_MAX / 2));
    GridEnd = FullCellsEnd = FixedEnd;
    LastFullCell = FirstScrollCell;
    int64_t end = FixedEnd;
    for (int32_t i = FirstScrollCell; i < CellCount; ++i) {
        end += ExtentOf(i) + LineWidth;
        if (end > static_cast<int64_t>(ClientExtent) + LineWidth) {
            GridEnd = ClientExtent;
            return;
        }
        GridEnd = static_cast<int32_t>(end);
        LastFullCell = i;
        FullCellsEnd = GridEnd;
    }
}

int32_t TAxisLayout::CellFromPoint(int32_t p) const {
    int32_t first, last;
    int64_t pos;
    if (p < FixedEnd) {
        first = 0;
        last = FixedCount;
        pos = 0;
    } else {
        first = FirstScrollCell;
        last = CellCount;
        pos = FixedEnd;
    }
    for (int32_t i = first; i < last; ++i) {
        pos += ExtentOf(i) + LineWidth;
        if (pos > p) return i;
    }
    return -1;
}

int32_t TAxisLayout::StartPixel(int32_t c) const {
    int64_t pos;
    int32_t from;
    if (c < FixedCount) {
        pos = 0;
        from = 0;
    } else {
        pos = c >= FirstScrollCell ? FixedEnd : 0;
        from = FirstScrollCell;
        if (c < FirstScrollCell) return 0;
    }
    for (int32_t i = from; i < c; ++i) {
        pos += ExtentOf(i) + LineWidth;
        if (pos > ClientExtent) return 0;
    }
    return static_cast<int32_t>(pos);
}

int32_t TAxisLayout::LastTopLeftFor(int32_t s) const {
    if (s < FixedCount) return s;
    int64_t room = static_cast<int64_t>(ClientExtent) + LineWidth;
    int32_t answer = s;
    for (int32_t i = s; i >= FixedCount; --i) {
        room -= ExtentOf(i) + LineWidth;
        if (room < FixedEnd) break;
        answer = i;
    }
    return answer;
}

int64_t TAxisLayout::Span(int32_t from, int32_t to) const {
    int64_t sum = 0;
    for (int32_t i = from; i < to; ++i) sum += ExtentOf(i) + LineWidth;
    return sum;
}

bool TAxisLayout::RangeSpan(int32_t a, int32_t b, bool includeLines, int32_t& low, int32_t& high) const {
    if (a >= FixedCount && a < FirstScrollCell) {
        if (b < FirstScrollCell) return false;
        a = FirstScrollCell;
    }
    if (b > LastFullCell) {
        b = LastFullCell;
        if (LastFullCell < CellCount - 1) ++b;
        if (StartPixel(b) == 0 && b > a) --b;
    }
    low = StartPixel(a);
    int32_t sb = StartPixel(b);
    // A last cell scrolled out of view ends the span with the first one; a shown cell may
    // start at pixel 0 itself when the cells before it have no width.
    const bool bScrolledOut = b >= FixedCount && b < FirstScrollCell;
    high = bScrolledOut ? low + ExtentOf(a) : sb + ExtentOf(b);
    high = std::min(high, ClientExtent);
    if (includeLines) high += LineWidth;
    return true;
}

fw::TRect RangeRectOf(const TGridLayout& layout, int32_t left, int32_t top, int32_t right, int32_t bottom,
                      bool includeLines) {
    fw::TRect r;
    if (left > right || top > bottom) return r;
    if (left > layout.Horz.LastFullCell + 1 || top > layout.Vert.LastFullCell + 1) return r;
    int32_t x0, x1, y0, y1;
    if (!layout.Horz.RangeSpan(left, right, includeLines, x0, x1)) return r;
    if (!layout.Vert.RangeSpan(top, bottom, includeLines, y0, y1)) return r;
    return fw::TRect{x0, y0, x1, y1};
}

int32_t ThumbPosition(int32_t first, int32_t fixedCount, int32_t maxFirst) {
    if (maxFirst <= fixedCount) return 0;  // nothing to scroll: no division by zero
    return fw::MulDiv(first - fixedCount, 127, maxFirst - fixedCount);
}

int32_t FirstFromThumb(int32_t pos, int32_t fixedCount, int32_t maxFirst) {
    if (maxFirst <= fixedCount) return fixedCount;
    return fixedCount + fw::MulDiv(pos, maxFirst - fixedCount, 127);
}

std::vector<fw::TRect> SelectionChangeRects(const fw::TRect& a, const fw::TRect& b) {
    std::vector<fw::TRect> out;
    fw::TRect i{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right), std::min(a.Bottom, b.Bottom)};
    if (i.Left >= i.Right || i.Top >= i.Bottom) {
        if (!a.IsEmpty()) out.push_back(a);
        if (!b.IsEmpty()) out.push_back(b);
        return out;
    }
    fw::TRect u{std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right), std::max(a.Bottom, b.Bottom)};
    // Inside either rectangle, right and bottom edges included.
    auto inside = [&](int32_t x, int32_t y) {
        auto in = [&](const fw::TRect& r) { return x >= r.Left && x <= r.Right && y >= r.Top && y <= r.Bottom; };
        return in(a) || in(b);
    };
    // Along one edge of the union: from the first of three points that lies inside (only the
    // first two may start a piece) to the third when it is inside, else to the second.
    struct P {
        int32_t x, y;
    };
    auto span = [&](P p1, P p2, P p3, P& from, P& to) {
        if (inside(p1.x, p1.y)) {
            from = p1;
            to = inside(p3.x, p3.y) ? p3 : p2;
            return true;
        }
        if (inside(p2.x, p2.y)) {
            from = p2;
            to = p3;
            return true;
        }
        return false;
    };
    auto add = [&](fw::TRect r) {
        if (r.Left < r.Right && r.Top < r.Bottom) out.push_back(r);
    };
    P from{}, to{};
    if (span({u.Left, u.Top}, {u.Left, i.Top}, {u.Left, i.Bottom}, from, to)) add({u.Left, from.y, i.Left, to.y});
    if (span({i.Left, u.Top}, {i.Right, u.Top}, {u.Right, u.Top}, from, to)) add({from.x, u.Top, to.x, i.Top});
    if (span({u.Right, i.Top}, {u.Right, i.Bottom}, {u.Right, u.Bottom}, from, to)) add({i.Right, from.y, u.Right, to.y});
    if (span({u.Left, u.Bottom}, {i.Left, u.Bottom}, {i.Right, u.Bottom}, from, to)) add({from.x, i.Bottom, to.x, u.Bottom});
    return out;
}

}  // namespace grid

