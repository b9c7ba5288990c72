#pragma once
// The rules of a seating chart that need no window: seat sizes that fit the class on the
// screen, placing seats in rows, hit tests for seats and their resize corners, moving and
// resizing seats in steps of 5 pixels, laying a chart out for a number of students or a team
// set, repairing a chart when it is opened, and filling the seats in a given student order.
// Seats are numbered from 1 in every operation (seat s is seats[s - 1]); students too.
#include <cstdint>
#include <vector>

#include "data/class_object.h"
#include "framework/graphics/geometry.h"

namespace gradebook {

using TSeatList = std::vector<data::Seats>;

// No seat is made smaller than this by a band, a resize or a scaling.
inline constexpr int kMinSeatSize = 10;
// The drawing area above this belongs to the title and the teacher's desk.
inline constexpr int kSeatTop = 60;
// A press this close (below, in pixels) to both edges of a corner resizes instead of moving.
inline constexpr int kHandleZone = 6;

// v when it is a multiple of 5, else the next multiple of 5 above it.
int RoundUpTo5(int v);
// The space between seats of width w: w div 4, at least 10.
int SeatGap(int w);

struct TSeatSize {
    int Width = 0, Height = 0, Columns = 0, Rows = 0;
};

// How many seats of w x h fit across and down a screen of screenW x screenH.
void FitSeatsOnScreen(int w, int h, int screenW, int screenH, int& columns, int& rows);
// The largest seat size (in steps of 25 from 275 down to 25) at which more than students seats
// fit on the screen; wide mode makes each seat perSeat times as wide.
TSeatSize FindSeatSize(int students, int perSeat, bool wide, int screenW, int screenH);
// Places the seats in rows of columns seats, w x h each, the gaps rounded up to 5.
void PlaceSeats(TSeatList& seats, int w, int h, int columns);

// A chart for students students at perSeat per seat: enough seats, filled in order.
TSeatList SeatsForStudents(int students, int perSeat);
// One seat per team number up to the set's largest, perSeat slots each, every student whose
// team number names a seat put in its first free slot. teamOf(n) is student n's team number.
template <class TeamOf>
TSeatList SeatsForTeams(int teams, int perSeat, int students, TeamOf teamOf) {
    TSeatList seats(static_cast<size_t>(teams > 0 ? teams : 0));
    for (data::Seats& s : seats) s.SeatSlots.assign(static_cast<size_t>(perSeat), 0);
    for (int n = 1; n <= students; ++n) {
        const int t = teamOf(n);
        if (t < 1 || t > teams) continue;
        for (int32_t& slot : seats[static_cast<size_t>(t - 1)].SeatSlots)
            if (slot == 0) {
                slot = n;
                break;
            }
    }
    return seats;
}

// What opening a chart repairs: every seat gets perSeat slots, students above the class's
// count are emptied out, unseated students take the first free slots, and seats left empty
// are removed.
void RepairSeats(TSeatList& seats, int perSeat, int students);
// The slots of all seats in order receive order's students; slots after the last are emptied.
void FillSeatsInOrder(TSeatList& seats, const std::vector<int32_t>& order);
// The 1-based position of the slot holding the student over all seats' slots; 0 unseated.
int StudentPositionNumber(const TSeatList& seats, int student);
// The same for every student 1..students at once (entry n; entry 0 unused), in one pass
// over the slots, for drawing a whole chart.
std::vector<int> StudentPositionNumbers(const TSeatList& seats, int students);
// Finds the seat and slot (both 1-based) of slot position p; false when there is none.
bool SlotAtPosition(const TSeatList& seats, int p, int& seat, int& slot);

// The seat under a point: the selected seat when the point is in it (edges included), else
// the lowest-numbered seat containing it, else -1.
int SeatAt(const TSeatList& seats, int selected, const fw::TPoint& p);
// The corner of the seat a point is near: 1 top-left, 2 top-right, 3 bottom-left,
// 4 bottom-right, 0 none.
int SeatHandleAt(const data::Seats& seat, const fw::TPoint& p);
// The corner opposite a handle, where a resize is anchored.
fw::TPoint ResizeAnchor(const data::Seats& seat, int handle);
fw::TRect SeatRect(const data::Seats& seat);

// Moves a dragged seat by (dx, dy) in steps of 5, keeping it at least at x 2 and y 60; returns
// the move really made.
fw::TPoint MoveSeatBy(data::Seats& seat, int dx, int dy);
// A seat made from a resize band: its corner rounded up to 5, its size at least the minimum.
void ResizeSeatTo(data::Seats& seat, const fw::TRect& band);
// Every seat takes seat s's size, and every position is scaled by the ratio of s's new size to
// its old rectangle. An old width or height of 0 leaves that direction's positions as they
// are (rounded up to 5).
void ResizeAllSeats(TSeatList& seats, int s, const fw::TRect& old);
// Where "Insert Seat" puts a new seat of w x h: from (0, 0), moved right by its width (and
// down a row past visibleWidth) while another seat lies within 14 pixels, at most 51 times.
fw::TPoint FreeSeatPosition(const TSeatList& seats, int w, int h, int visibleWidth);

// The scale that fits an area of width x height into a page (the same across and down);
// 1 when the area is empty, so a chart without seats prints at its own size.
double PrintScale(int width, int height, int pageWidth, int pageHeight);

// The linked values of the layout dialog for students students.
// Rows for s seats per row at perSeat per seat.
int RowsForSeatsPerRow(int students, int seatsPerRow, int perSeat);
// Seats per row for r rows; false when a row cannot hold perSeat students (the caller warns
// and falls back to one per seat).
bool SeatsPerRowForRows(int students, int rows, int perSeat, int& seatsPerRow);

}  // namespace gradebook
