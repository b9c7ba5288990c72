// Seat geometry of seating charts as rows of data: seat sizes that fit a screen, placing seats,
// hit tests and corners, moving and resizing in steps of 5, and filling seats with students.
#include <gtest/gtest.h>

#include "gradebook/seat_geometry.h"

namespace seat_geometry_test {

using namespace gradebook;

namespace {

data::Seats Seat(int x, int y, int w, int h, std::vector<int32_t> seatSlots = {0}) {
    data::Seats s;
    s.x = x;
    s.y = y;
    s.width = w;
    s.height = h;
    s.SeatSlots = std::move(seatSlots);
    return s;
}

std::vector<int32_t> Slots(const TSeatList& seats) {
    std::vector<int32_t> all;
    for (const data::Seats& s : seats) all.insert(all.end(), s.SeatSlots.begin(), s.SeatSlots.end());
    return all;
}

}  // namespace

TEST(SeatGeometry, RoundUpTo5AndGap) {
    const struct {
        int v, rounded;
    } rounds[] = {{60, 60}, {61, 65}, {64, 65}, {-7, -5}, {7, 10}, {0, 0}, {-5, -5}, {-1, 0}};
    for (const auto& r : rounds) EXPECT_EQ(RoundUpTo5(r.v), r.rounded) << r.v;
    const struct {
        int w, gap;
    } gaps[] = {{100, 25}, {44, 11}, {40, 10}, {20, 10}, {0, 10}};
    for (const auto& g : gaps) EXPECT_EQ(SeatGap(g.w), g.gap) << g.w;
}

TEST(SeatGeometry, SizesTriedOnA1024By768Screen) {
    const struct {
        int size, columns, rows;
    } fits[] = {{300, 2, 2}, {275, 2, 2}, {250, 3, 2}, {225, 3, 2}, {200, 4, 3},
                {175, 4, 3}, {150, 5, 4}, {125, 6, 4}};
    for (const auto& f : fits) {
        int columns = 0, rows = 0;
        FitSeatsOnScreen(f.size, f.size, 1024, 768, columns, rows);
        EXPECT_EQ(columns, f.columns) << f.size;
        EXPECT_EQ(rows, f.rows) << f.size;
    }
}

TEST(SeatGeometry, TwentyStudentsGetSixColumnsOf100PixelSeats) {
    const TSeatSize size = FindSeatSize(20, 1, false, 1024, 768);
    EXPECT_EQ(size.Width, 100);
    EXPECT_EQ(size.Height, 100);
    EXPECT_EQ(size.Columns, 6);
    EXPECT_EQ(size.Rows, 3);
    TSeatList seats = SeatsForStudents(20, 1);
    PlaceSeats(seats, size.Width, size.Width, size.Columns);
    ASSERT_EQ(seats.size(), 20u);
    const int xs[] = {25, 150, 275, 400, 525, 650};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(seats[size_t(i)].x, xs[i]) << i;
        EXPECT_EQ(seats[size_t(i)].y, 85) << i;
        EXPECT_EQ(seats[size_t(i)].width, 100);
    }
    EXPECT_EQ(seats[6].x, 25);
    EXPECT_EQ(seats[6].y, 210);
    // Wide mode: two students per seat make each seat twice as wide as it is high.
    const TSeatSize wide = FindSeatSize(20, 2, true, 1024, 768);
    EXPECT_EQ(wide.Width, 2 * wide.Height);
    // A crowd that never fits stops at the smallest size.
    EXPECT_EQ(FindSeatSize(100000, 1, false, 1024, 768).Width, 25);
}

TEST(SeatGeometry, SeatsForStudentsFillInOrder) {
    const struct {
        int students, perSeat;
        size_t seats;
        int32_t lastSlot;
    } rows[] = {{25, 2, 13, 0}, {26, 4, 7, 0}, {24, 2, 12, 24}, {20, 1, 20, 20}, {0, 3, 0, -1}};
    for (const auto& r : rows) {
        const TSeatList seats = SeatsForStudents(r.students, r.perSeat);
        ASSERT_EQ(seats.size(), r.seats) << r.students;
        if (seats.empty()) continue;
        EXPECT_EQ(seats.back().SeatSlots.size(), size_t(r.perSeat));
        EXPECT_EQ(seats.back().SeatSlots.back(), r.lastSlot) << r.students;
        EXPECT_EQ(seats.front().SeatSlots.front(), 1);
    }
}

TEST(SeatGeometry, TeamSeatsFollowTeamNumbers) {
    // Students 1..6 in teams 2, 1, 2, 0 (none), 7 (beyond the largest kept), 1.
    const int teams[] = {2, 1, 2, 0, 7, 1};
    const TSeatList seats = SeatsForTeams(3, 2, 6, [&](int n) { return teams[n - 1]; });
    ASSERT_EQ(seats.size(), 3u);
    EXPECT_EQ(seats[0].SeatSlots, (std::vector<int32_t>{2, 6}));
    EXPECT_EQ(seats[1].SeatSlots, (std::vector<int32_t>{1, 3}));
    EXPECT_EQ(seats[2].SeatSlots, (std::vector<int32_t>{0, 0}));
    // A set whose largest team number is 0 gives no seats.
    EXPECT_TRUE(SeatsForTeams(0, 1, 6, [](int) { return 0; }).empty());
}

TEST(SeatGeometry, RepairSeatsOnOpening) {
    // 5 students; seat 1 holds 2 and 9 (gone), seat 2 is empty, seat 3 holds 4.
    TSeatList seats = {Seat(0, 0, 10, 10, {2, 9}), Seat(0, 0, 10, 10, {0, 0}), Seat(0, 0, 10, 10, {4, 0})};
    RepairSeats(seats, 2, 5);
    // 1, 3 and 5 take the free slots in order; no seat stays empty.
    EXPECT_EQ(Slots(seats), (std::vector<int32_t>{2, 1, 3, 5, 4, 0}));
    // Unseated students beyond the free slots stay unseated; empty seats go.
    TSeatList few = {Seat(0, 0, 10, 10, {0}), Seat(0, 0, 10, 10, {0})};
    RepairSeats(few, 1, 3);
    EXPECT_EQ(Slots(few), (std::vector<int32_t>{1, 2}));
    TSeatList none = {Seat(0, 0, 10, 10, {0})};
    RepairSeats(none, 1, 0);
    EXPECT_TRUE(none.empty());
}

// The whole chart's position numbers agree with the search for one student: empty slots,
// a student seated twice (the first slot counts), unseated students and numbers beyond the class.
TEST(SeatGeometry, PositionNumbersOfAllStudentsAtOnce) {
    const TSeatList seats = {Seat(0, 0, 10, 10, {3, 0}), Seat(0, 0, 10, 10, {1, 3}), Seat(0, 0, 10, 10, {9, 2})};
    const std::vector<int> positions = StudentPositionNumbers(seats, 5);
    ASSERT_EQ(positions.size(), 6u);
    EXPECT_EQ(positions, (std::vector<int>{0, 3, 6, 1, 0, 0}));
    for (int n = 1; n <= 5; ++n) EXPECT_EQ(positions[size_t(n)], StudentPositionNumber(seats, n)) << n;
    EXPECT_EQ(StudentPositionNumbers({}, 0), (std::vector<int>{0}));
}

TEST(SeatGeometry, ReseatingTwentyFiveIntoTwelveSeatsOfTwo) {
    TSeatList seats = SeatsForStudents(24, 2);
    std::vector<int32_t> order;
    for (int n = 1; n <= 25; ++n) order.push_back(n);
    FillSeatsInOrder(seats, order);
    EXPECT_EQ(StudentPositionNumber(seats, 24), 24);
    EXPECT_EQ(StudentPositionNumber(seats, 25), 0);
    EXPECT_EQ(StudentPositionNumber(seats, 1), 1);
    // Fewer students than slots: the slots after the last are emptied.
    FillSeatsInOrder(seats, {3, 1});
    EXPECT_EQ(seats[0].SeatSlots, (std::vector<int32_t>{3, 1}));
    EXPECT_EQ(seats[1].SeatSlots, (std::vector<int32_t>{0, 0}));
    int seat = 0, slot = 0;
    ASSERT_TRUE(SlotAtPosition(seats, 4, seat, slot));
    EXPECT_EQ(seat, 2);
    EXPECT_EQ(slot, 2);
    EXPECT_FALSE(SlotAtPosition(seats, 25, seat, slot));
}

TEST(SeatGeometry, HitTestsPreferTheSelectedSeatAndIncludeEdges) {
    const TSeatList seats = {Seat(0, 60, 100, 100), Seat(50, 60, 100, 100)};
    const struct {
        int x, y, selected, seat;
    } rows[] = {{75, 80, -1, 1}, {75, 80, 2, 2}, {100, 160, -1, 1}, {150, 160, -1, 2}, {151, 80, -1, -1}, {10, 59, -1, -1}};
    for (const auto& r : rows) EXPECT_EQ(SeatAt(seats, r.selected, {r.x, r.y}), r.seat) << r.x << "," << r.y;
}

TEST(SeatGeometry, CornerZonesAndAnchors) {
    const data::Seats s = Seat(100, 100, 100, 100);
    const struct {
        int x, y, handle;
    } rows[] = {{105, 105, 1}, {106, 105, 0}, {105, 106, 0}, {95, 95, 1},  {195, 195, 4},
                {205, 205, 4}, {195, 105, 2}, {105, 195, 3}, {150, 150, 0}, {200, 100, 2}};
    for (const auto& r : rows) EXPECT_EQ(SeatHandleAt(s, {r.x, r.y}), r.handle) << r.x << "," << r.y;
    const fw::TPoint anchors[] = {{200, 200}, {100, 200}, {200, 100}, {100, 100}};
    for (int h = 1; h <= 4; ++h) EXPECT_EQ(ResizeAnchor(s, h), anchors[h - 1]) << h;
}

TEST(SeatGeometry, DraggedSeatsMoveInStepsOfFiveAndStayInTheRoom) {
    const struct {
        int dx, dy, x, y;
    } rows[] = {{-1000, -1000, 2, 60}, {-24, 0, 5, 85}, {3, 3, 30, 90}, {5, 0, 30, 85}, {0, 0, 25, 85}};
    for (const auto& r : rows) {
        data::Seats s = Seat(25, 85, 100, 100);
        const fw::TPoint applied = MoveSeatBy(s, r.dx, r.dy);
        EXPECT_EQ(s.x, r.x) << r.dx;
        EXPECT_EQ(s.y, r.y) << r.dy;
        EXPECT_EQ(applied, (fw::TPoint{r.x - 25, r.y - 85}));
    }
}

TEST(SeatGeometry, ResizingOneSeatAndAllSeats) {
    data::Seats s = Seat(25, 85, 100, 100);
    ResizeSeatTo(s, fw::Rect(124, 184, 52, 131));  // dragged from the bottom-right anchor up-left
    EXPECT_EQ(s.x, 55);
    EXPECT_EQ(s.y, 135);
    EXPECT_EQ(s.width, 72);
    EXPECT_EQ(s.height, 53);
    ResizeSeatTo(s, fw::Rect(40, 40, 42, 40));  // a band of nothing gives the smallest seat
    EXPECT_EQ(s.width, kMinSeatSize);
    EXPECT_EQ(s.height, kMinSeatSize);

    TSeatList seats = {Seat(25, 85, 50, 50), Seat(150, 85, 100, 100), Seat(275, 210, 100, 100)};
    ResizeAllSeats(seats, 1, fw::Rect(25, 85, 125, 185));
    for (const data::Seats& seat : seats) {
        EXPECT_EQ(seat.width, 50);
        EXPECT_EQ(seat.height, 50);
    }
    EXPECT_EQ(seats[0].x, 15);   // round(12.5) = 12 -> 15
    EXPECT_EQ(seats[0].y, 45);   // round(42.5) = 42 -> 45
    EXPECT_EQ(seats[1].x, 75);
    EXPECT_EQ(seats[2].x, 140);  // round(137.5) = 138 -> 140
    EXPECT_EQ(seats[2].y, 105);
    // An old rectangle without width or height scales nothing (no division by zero).
    TSeatList flat = {Seat(0, 0, 10, 10), Seat(152, 88, 10, 10)};
    ResizeAllSeats(flat, 1, fw::Rect(0, 0, 0, 0));
    EXPECT_EQ(flat[1].x, 155);
    EXPECT_EQ(flat[1].y, 90);
    EXPECT_EQ(flat[1].width, 10);
}

TEST(SeatGeometry, InsertedSeatsLookForAFreePlace) {
    EXPECT_EQ(FreeSeatPosition({}, 50, 50, 300), (fw::TPoint{0, 0}));
    const TSeatList row = {Seat(0, 0, 50, 50), Seat(50, 0, 50, 50), Seat(110, 10, 50, 50)};
    EXPECT_EQ(FreeSeatPosition(row, 50, 50, 300), (fw::TPoint{150, 0}));
    // Past the visible width the search goes on one row lower.
    EXPECT_EQ(FreeSeatPosition(row, 50, 50, 120), (fw::TPoint{0, 50}));
}

TEST(SeatGeometry, PrintScaleKeepsProportionsAndSkipsAnEmptyChart) {
    EXPECT_DOUBLE_EQ(PrintScale(0, 0, 2550, 3300), 1.0);
    EXPECT_DOUBLE_EQ(PrintScale(500, 0, 2550, 3300), 1.0);
    EXPECT_DOUBLE_EQ(PrintScale(1000, 500, 2550, 3300), 2.5);
    EXPECT_DOUBLE_EQ(PrintScale(500, 1000, 2550, 3300), 3.25);
}

TEST(SeatGeometry, LayoutDialogLinkedValues) {
    const struct {
        int students, seatsPerRow, perSeat, rows;
    } byRow[] = {{20, 6, 1, 4}, {20, 5, 1, 4}, {25, 3, 2, 5}, {20, 20, 1, 1}};
    for (const auto& r : byRow) EXPECT_EQ(RowsForSeatsPerRow(r.students, r.seatsPerRow, r.perSeat), r.rows);
    const struct {
        int students, rows, perSeat;
        bool fits;
        int seatsPerRow;
    } byRows[] = {{20, 4, 1, true, 5}, {20, 3, 2, true, 3}, {20, 10, 3, false, 0}, {21, 4, 2, true, 3}};
    for (const auto& r : byRows) {
        int s = 0;
        EXPECT_EQ(SeatsPerRowForRows(r.students, r.rows, r.perSeat, s), r.fits) << r.rows;
        if (r.fits) {
            EXPECT_EQ(s, r.seatsPerRow) << r.rows;
        }
    }
}
}  // namespace seat_geometry_test
