// Seat geometry and seat filling of seating charts.
#include "gradebook/seat_geometry.h"

#include <algorithm>
#include <cstdlib>

#include "framework/core/pascal.h"

namespace gradebook {

namespace {

// Coordinates come from class files; keep arithmetic on them inside 32 bits.
int Clamp32(int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, -1000000000, 1000000000));
}

}  // namespace

int RoundUpTo5(int v) {
    const int r = v % 5;
    if (r == 0) return v;
    return r > 0 ? v + (5 - r) : v - r;
}

int SeatGap(int w) { return std::max(w / 4, 10); }

void FitSeatsOnScreen(int w, int h, int screenW, int screenH, int& columns, int& rows) {
    const int g = SeatGap(w);
    columns = w + g > 0 ? screenW / (w + g) : 0;
    rows = h + g > 0 ? screenH / (h + g) : 0;
}

TSeatSize FindSeatSize(int students, int perSeat, bool wide, int screenW, int screenH) {
    const int p = std::max(perSeat, 1);
    auto width = [&](int size) { return Clamp32(wide ? int64_t(size) * p : int64_t(size)); };
    int size = 300, columns = 0, rows = 0;
    do {
        FitSeatsOnScreen(width(size), size, screenW, screenH, columns, rows);
        size -= 25;
    } while (size != 25 && int64_t(columns) * rows <= students);
    TSeatSize result;
    result.Columns = std::max(columns, 1);
    result.Width = width(size);
    result.Height = size;
    result.Rows = students / result.Columns;
    return result;
}

void PlaceSeats(TSeatList& seats, int w, int h, int columns) {
    const int g = SeatGap(w);
    const int c0 = std::max(columns, 1);
    for (size_t i = 0; i < seats.size(); ++i) {
        const int64_t c = int64_t(i % size_t(c0)) + 1, r = int64_t(i / size_t(c0)) + 1;
        data::Seats& s = seats[i];
        s.x = RoundUpTo5(Clamp32(g * c + int64_t(w) * (c - 1)));
        s.y = RoundUpTo5(Clamp32(g * r + int64_t(h) * (r - 1))) + kSeatTop;
        s.width = w;
        s.height = h;
    }
}

TSeatList SeatsForStudents(int students, int perSeat) {
    const int p = std::max(perSeat, 1);
    const int n = std::max(students, 0);
    TSeatList seats(static_cast<size_t>(n / p + (n % p != 0 ? 1 : 0)));
    int next = 1;
    for (data::Seats& s : seats) {
        s.SeatSlots.assign(static_cast<size_t>(p), 0);
        for (int32_t& slot : s.SeatSlots)
            if (next <= n) slot = next++;
    }
    return seats;
}

void RepairSeats(TSeatList& seats, int perSeat, int students) {
    const size_t p = static_cast<size_t>(std::max(perSeat, 1));
    std::vector<bool> seated(static_cast<size_t>(std::max(students, 0)) + 1, false);
    for (data::Seats& s : seats) {
        s.SeatSlots.resize(p, 0);
        for (int32_t& slot : s.SeatSlots) {
            if (slot > students || slot < 0) slot = 0;
            if (slot > 0) seated[static_cast<size_t>(slot)] = true;
        }
    }
    size_t seat = 0, slot = 0;
    for (int n = 1; n <= students; ++n) {
        if (seated[static_cast<size_t>(n)]) continue;
        // The first empty slot from where the last one was found; earlier ones are all taken.
        while (seat < seats.size() && seats[seat].SeatSlots[slot] != 0) {
            if (++slot == p) {
                slot = 0;
                ++seat;
            }
        }
        if (seat == seats.size()) break;
        seats[seat].SeatSlots[slot] = n;
    }
    seats.erase(std::remove_if(seats.begin(), seats.end(),
                               [](const data::Seats& s) {
                                   return std::all_of(s.SeatSlots.begin(), s.SeatSlots.end(),
                                                      [](int32_t v) { return v == 0; });
                               }),
                seats.end());
}

void FillSeatsInOrder(TSeatList& seats, const std::vector<int32_t>& order) {
    size_t next = 0;
    for (data::Seats& s : seats)
        for (int32_t& slot : s.SeatSlots) slot = next < order.size() ? order[next++] : 0;
}

int StudentPositionNumber(const TSeatList& seats, int student) {
    if (student < 1) return 0;
    int position = 0;
    for (const data::Seats& s : seats)
        for (int32_t slot : s.SeatSlots) {
            ++position;
            if (slot == student) return position;
        }
    return 0;
}

std::vector<int> StudentPositionNumbers(const TSeatList& seats, int students) {
    std::vector<int> positions(static_cast<size_t>(std::max(students, 0)) + 1, 0);
    int position = 0;
    for (const data::Seats& s : seats)
        for (int32_t slot : s.SeatSlots) {
            ++position;
            // The first slot holding the student counts, as a search from the front finds it.
            if (slot >= 1 && slot <= students && positions[size_t(slot)] == 0) positions[size_t(slot)] = position;
        }
    return positions;
}

bool SlotAtPosition(const TSeatList& seats, int p, int& seat, int& slot) {
    int position = 0;
    for (size_t s = 0; s < seats.size(); ++s)
        for (size_t k = 0; k < seats[s].SeatSlots.size(); ++k)
            if (++position == p) {
                seat = static_cast<int>(s) + 1;
                slot = static_cast<int>(k) + 1;
                return true;
            }
    return false;
}

namespace {

bool InsideWithEdges(const data::Seats& s, const fw::TPoint& p) {
    return p.X >= s.x && p.X <= int64_t(s.x) + s.width && p.Y >= s.y && p.Y <= int64_t(s.y) + s.height;
}

}  // namespace

int SeatAt(const TSeatList& seats, int selected, const fw::TPoint& p) {
    if (selected >= 1 && selected <= static_cast<int>(seats.size()) && InsideWithEdges(seats[size_t(selected - 1)], p))
        return selected;
    for (size_t s = 0; s < seats.size(); ++s)
        if (InsideWithEdges(seats[s], p)) return static_cast<int>(s) + 1;
    return -1;
}

int SeatHandleAt(const data::Seats& seat, const fw::TPoint& p) {
    const int64_t left = std::llabs(int64_t(p.X) - seat.x), top = std::llabs(int64_t(p.Y) - seat.y);
    const int64_t right = std::llabs(int64_t(p.X) - (int64_t(seat.x) + seat.width));
    const int64_t bottom = std::llabs(int64_t(p.Y) - (int64_t(seat.y) + seat.height));
    if (left < kHandleZone && top < kHandleZone) return 1;
    if (right < kHandleZone && bottom < kHandleZone) return 4;
    if (right < kHandleZone && top < kHandleZone) return 2;
    if (left < kHandleZone && bottom < kHandleZone) return 3;
    return 0;
}

fw::TPoint ResizeAnchor(const data::Seats& seat, int handle) {
    const int right = seat.x + seat.width, bottom = seat.y + seat.height;
    switch (handle) {
        case 1: return {right, bottom};
        case 2: return {seat.x, bottom};
        case 3: return {right, seat.y};
        default: return {seat.x, seat.y};
    }
}

fw::TRect SeatRect(const data::Seats& seat) {
    return fw::Rect(seat.x, seat.y, Clamp32(int64_t(seat.x) + seat.width), Clamp32(int64_t(seat.y) + seat.height));
}

fw::TPoint MoveSeatBy(data::Seats& seat, int dx, int dy) {
    const int oldX = seat.x, oldY = seat.y;
    seat.x = std::max(2, RoundUpTo5(Clamp32(int64_t(seat.x) + dx)));
    seat.y = std::max(kSeatTop, RoundUpTo5(Clamp32(int64_t(seat.y) + dy)));
    return {seat.x - oldX, seat.y - oldY};
}

void ResizeSeatTo(data::Seats& seat, const fw::TRect& band) {
    const int left = std::min(band.Left, band.Right), right = std::max(band.Left, band.Right);
    const int top = std::min(band.Top, band.Bottom), bottom = std::max(band.Top, band.Bottom);
    seat.x = RoundUpTo5(left);
    seat.y = RoundUpTo5(top);
    seat.width = std::max(right - left, kMinSeatSize);
    seat.height = std::max(bottom - top, kMinSeatSize);
}

void ResizeAllSeats(TSeatList& seats, int s, const fw::TRect& old) {
    if (s < 1 || s > static_cast<int>(seats.size())) return;
    const data::Seats model = seats[size_t(s - 1)];
    const int w = std::max(model.width, kMinSeatSize), h = std::max(model.height, kMinSeatSize);
    const int oldW = old.Right - old.Left, oldH = old.Bottom - old.Top;
    for (data::Seats& seat : seats) {
        seat.width = w;
        seat.height = h;
        const double x = oldW > 0 ? double(w) / oldW * seat.x : seat.x;
        const double y = oldH > 0 ? double(h) / oldH * seat.y : seat.y;
        seat.x = RoundUpTo5(Clamp32(fw::Round(x)));
        seat.y = RoundUpTo5(Clamp32(fw::Round(y)));
    }
}

fw::TPoint FreeSeatPosition(const TSeatList& seats, int w, int h, int visibleWidth) {
    int x = 0, y = 0;
    auto crowded = [&] {
        return std::any_of(seats.begin(), seats.end(), [&](const data::Seats& s) {
            return std::llabs(int64_t(s.x) - x) <= 14 && std::llabs(int64_t(s.y) - y) <= 14;
        });
    };
    for (int pass = 0; pass < 51 && crowded(); ++pass) {
        x = Clamp32(int64_t(x) + std::max(w, 1));
        if (x > visibleWidth) {
            x = 0;
            y = Clamp32(int64_t(y) + std::max(h, 1));
        }
    }
    return {x, y};
}

double PrintScale(int width, int height, int pageWidth, int pageHeight) {
    if (width <= 0 || height <= 0) return 1.0;
    return std::min(double(pageWidth - 50) / width, double(pageHeight - 50) / height);
}

int RowsForSeatsPerRow(int students, int seatsPerRow, int perSeat) {
    const int64_t perRow = int64_t(std::max(seatsPerRow, 1)) * std::max(perSeat, 1);
    return static_cast<int>(students / perRow + (students % perRow != 0 ? 1 : 0));
}

bool SeatsPerRowForRows(int students, int rows, int perSeat, int& seatsPerRow) {
    const int r = std::max(rows, 1);
    int s = students / r + (students % r != 0 ? 1 : 0);
    if (s < perSeat) return false;
    seatsPerRow = s / std::max(perSeat, 1);
    return true;
}

}  // namespace gradebook
