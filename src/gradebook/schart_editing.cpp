// Editing the open chart: selecting seats and groups, moving and resizing seats with the mouse,
// inserting and deleting seats, reseating the students and the manual mode that seats them one
// slot at a time, and jumping to a student's page.
#include <algorithm>

#include "data/common_helpers.h"
#include "framework/core/captions.h"
#include "framework/core/dialogs.h"
#include "framework/widgets/common_dialogs.h"
#include "framework/widgets/extctrls.h"
#include "framework/widgets/keys.h"
#include "framework/widgets/menus.h"
#include "framework/widgets/stdctrls.h"
#include "gradebook/schart_dialogs.h"
#include "gradebook/schart_form.h"

namespace gradebook {

namespace {

fw::TRect Normalised(const fw::TPoint& a, const fw::TPoint& b) {
    return fw::Rect(std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y));
}

bool Touches(const fw::TRect& a, const fw::TRect& b) {
    fw::TRect r;
    return fw::IntersectRect(r, a, b);
}

}  // namespace

// ---- selection ----

void TSChartForm::SelectSeat(int n) {
    selected_ = n;
    SetPopupMenu(n < 1 ? NoSeatPopup : SeatPopup);
}

bool TSChartForm::InGroup(int s) const {
    return (selected_ == kGroupSelected || selected_ == kGroupMoving) &&
           std::find(group_.begin(), group_.end(), s) != group_.end();
}

// ---- mouse ----

void TSChartForm::PaintBox1MouseDown(fw::TMouseButton Button, fw::TShiftState, int X, int Y) {
    const fw::TPoint p{X, Y};
    if (Button == fw::mbRight) {
        rightClick_ = p;
        return;
    }
    if (manualMode_ != 0) {
        fw::MessageBeep(0);
        return;
    }
    PaintBox1->SetCursor(fw::crDefault);
    dragging_ = banding_ = resizing_ = bandShown_ = false;
    if (selected_ == kGroupSelected) {
        const int s = SeatAt(seats_, selected_, p);
        if (s >= 1 && InGroup(s)) {
            selected_ = kGroupMoving;
            press_ = p;
            return;
        }
        group_.clear();
        SelectSeat(kNoSeat);
        Redraw();
        return;
    }
    // A corner of the seat under the point, or of any seat near the point, resizes.
    int s = SeatAt(seats_, selected_, p);
    int handle = s >= 1 ? SeatHandleAt(seats_[size_t(s - 1)], p) : 0;
    for (size_t i = 0; handle == 0 && i < seats_.size(); ++i)
        if ((handle = SeatHandleAt(seats_[i], p)) > 0) s = static_cast<int>(i) + 1;
    if (handle > 0) {
        resizing_ = true;
        hoverSeat_ = s;
        hoverHandle_ = handle;
        press_ = ResizeAnchor(seats_[size_t(s - 1)], handle);
    } else {
        if (s != selected_) {
            const int old = selected_;
            SelectSeat(s);
            DrawSeat(old);
            DrawSeat(s);
        }
        if (s >= 1) {
            dragging_ = true;
            press_ = p;
            dragOld_ = SeatRect(seats_[size_t(s - 1)]);
            return;
        }
        banding_ = true;
        press_ = p;
    }
    PaintBox1->SetMouseCapture(true);
    band_ = fw::Rect(press_.X, press_.Y, press_.X, press_.Y);
}

void TSChartForm::RedrawOverlapping(const fw::TRect& a, const fw::TRect& b, int except) {
    for (int t = 1; t <= static_cast<int>(seats_.size()); ++t) {
        if (t == except) continue;
        const fw::TRect r = SeatRect(seats_[size_t(t - 1)]);
        if (Touches(r, a) || Touches(r, b)) DrawSeat(t);
    }
}

void TSChartForm::MoveGroup(const fw::TPoint& p) {
    const int dx = p.X - press_.X, dy = p.Y - press_.Y;
    if (dx == 0 && dy == 0) return;
    overlap_.assign(seats_.size(), false);
    auto markOverlaps = [this] {
        for (int t = 1; t <= static_cast<int>(seats_.size()); ++t) {
            if (InGroup(t)) continue;
            fw::TRect wide = SeatRect(seats_[size_t(t - 1)]);
            fw::InflateRect(wide, 1, 1);
            for (int g : group_)
                if (g >= 1 && g <= static_cast<int>(seats_.size()) && Touches(wide, SeatRect(seats_[size_t(g - 1)])))
                    overlap_[size_t(t - 1)] = true;
        }
    };
    markOverlaps();
    fw::TPoint applied{0, 0};
    for (int g : group_) {
        if (g < 1 || g > static_cast<int>(seats_.size())) continue;
        DrawSeat(g, true);
        data::Seats& seat = seats_[size_t(g - 1)];
        const int oldX = seat.x, oldY = seat.y;
        seat.x = RoundUpTo5(seat.x + dx);
        seat.y = RoundUpTo5(seat.y + dy);
        applied = {seat.x - oldX, seat.y - oldY};
    }
    press_.X += applied.X;
    press_.Y += applied.Y;
    markOverlaps();
    for (int t = 1; t <= static_cast<int>(seats_.size()); ++t)
        if (overlap_[size_t(t - 1)]) DrawSeat(t);
    for (int g : group_) DrawSeat(g);
}

void TSChartForm::BandTo(const fw::TPoint& p) {
    fw::TCanvas& cv = PaintBox1->Canvas();
    if (bandShown_) cv.DrawFocusRect(band_);
    band_ = Normalised(press_, p);
    cv.DrawFocusRect(band_);
    bandShown_ = true;
}

void TSChartForm::RemoveBand() {
    if (bandShown_) PaintBox1->Canvas().DrawFocusRect(band_);
    bandShown_ = false;
}

void TSChartForm::PaintBox1MouseMove(fw::TShiftState, int X, int Y) {
    const fw::TPoint p{X, Y};
    if (dragging_ && selected_ >= 1 && selected_ <= static_cast<int>(seats_.size())) {
        if (p == press_) return;
        data::Seats& seat = seats_[size_t(selected_ - 1)];
        DrawSeat(selected_, true);
        const fw::TPoint applied = MoveSeatBy(seat, p.X - press_.X, p.Y - press_.Y);
        press_.X += applied.X;
        press_.Y += applied.Y;
        const fw::TRect now = SeatRect(seat);
        RedrawOverlapping(now, dragOld_, selected_);
        DrawSeat(selected_);
        dragOld_ = now;
        return;
    }
    if (selected_ == kGroupMoving) {
        MoveGroup(p);
        return;
    }
    if (banding_ || resizing_) {
        BandTo(p);
        return;
    }
    int handle = 0, seat = 0;
    for (size_t i = 0; handle == 0 && i < seats_.size(); ++i)
        if ((handle = SeatHandleAt(seats_[i], p)) > 0) seat = static_cast<int>(i) + 1;
    hoverSeat_ = seat;
    hoverHandle_ = handle;
    const fw::TCursor cursor =
        handle == 1 || handle == 4 ? fw::crSizeNWSE : handle == 2 || handle == 3 ? fw::crSizeNESW : fw::crDefault;
    if (PaintBox1->Cursor() != cursor) PaintBox1->SetCursor(cursor);
}

void TSChartForm::PaintBox1MouseUp(fw::TMouseButton Button, fw::TShiftState, int, int) {
    if (Button == fw::mbRight) return;
    if (dragging_) {
        dragging_ = false;
        Redraw();
    }
    if (banding_) {
        banding_ = false;
        const fw::TRect band = band_;
        const bool shown = bandShown_;
        RemoveBand();
        PaintBox1->SetMouseCapture(false);
        group_.clear();
        for (int s = 1; shown && s <= static_cast<int>(seats_.size()); ++s)
            if (Touches(SeatRect(seats_[size_t(s - 1)]), band)) group_.push_back(s);
        SelectSeat(group_.empty() ? kNoSeat : kGroupSelected);
        Redraw();
        return;
    }
    if (selected_ == kGroupMoving) {
        selected_ = kGroupSelected;
        Redraw();
        return;
    }
    if (resizing_) {
        resizing_ = false;
        const bool moved = bandShown_;
        RemoveBand();
        PaintBox1->SetMouseCapture(false);
        const int s = hoverSeat_;
        // A press on a corner without a move leaves the seat as it was.
        if (!moved || s < 1 || s > static_cast<int>(seats_.size())) return;
        const fw::TRect old = SeatRect(seats_[size_t(s - 1)]);
        ResizeSeatTo(seats_[size_t(s - 1)], band_);
        Redraw();
        if (data::AskYesNo("Would you like to resize all seats to this size?")) {
            ResizeAllSeats(seats_, s, old);
            Redraw();
        }
    }
}

// ---- seats ----

void TSChartForm::InsertSeatWith(const fw::TPoint& p, bool findFreePlace) {
    data::Seats seat;
    seat.SeatSlots.assign(size_t(std::max(perSeat_, 1)), 0);
    seat.width = seat.height = 50;
    if (!seats_.empty()) {
        seat.width = std::max(seats_.front().width, kMinSeatSize);
        seat.height = std::max(seats_.front().height, kMinSeatSize);
    }
    const fw::TPoint at = findFreePlace ? FreeSeatPosition(seats_, seat.width, seat.height, ScrollBox1->ClientWidth()) : p;
    seat.x = at.X;
    seat.y = at.Y;
    seats_.push_back(seat);
    if (codes_.size() < seats_.size()) codes_.resize(seats_.size(), 0);
    SelectSeat(static_cast<int>(seats_.size()));
}

void TSChartForm::InsertSeat1Click() {
    InsertSeatWith({0, 0}, true);
    ScrollBox1->HorzScrollBar().SetPosition(0);
    ScrollBox1->VertScrollBar().SetPosition(0);
    Redraw();
}

void TSChartForm::InsertSeatAt(const fw::TPoint& p) {
    InsertSeatWith(p, false);
    Redraw();
}

void TSChartForm::RemoveSeat(int s) {
    if (s < 1 || s > static_cast<int>(seats_.size())) return;
    seats_.erase(seats_.begin() + (s - 1));
    if (size_t(s - 1) < codes_.size()) codes_.erase(codes_.begin() + (s - 1));
}

void TSChartForm::DeleteDesk1Click() {
    if (selected_ < 1) {
        fw::ShowMessage("Please select a seat first.");
        return;
    }
    RemoveSeat(selected_);
    SelectSeat(kNoSeat);
    Redraw();
}

void TSChartForm::DeleteSelection() {
    if (selected_ >= 1) {
        RemoveSeat(selected_);
    } else if (selected_ == kGroupSelected || selected_ == kGroupMoving) {
        // Later seats move down as earlier ones go: remove from the highest number down.
        std::vector<int> doomed = group_;
        std::sort(doomed.begin(), doomed.end());
        doomed.erase(std::unique(doomed.begin(), doomed.end()), doomed.end());
        for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) RemoveSeat(*it);
        group_.clear();
    } else {
        return;
    }
    SelectSeat(kNoSeat);
    Redraw();
}

void TSChartForm::KeyUpHandler(uint16_t& Key) {
    if (Key == fw::VK_DELETE) DeleteSelection();
}

void TSChartForm::EditStudent2Click() {
    if (selected_ < 1 || selected_ > static_cast<int>(seats_.size()) || perSeat_ < 1) return;
    const std::vector<int32_t>& slots = seats_[size_t(selected_ - 1)].SeatSlots;
    returnedStudent_ = slots.empty() ? 0 : slots.front();
    Close();
}

// ---- reseating ----

void TSChartForm::ReseatStudents(int choice) {
    if (!class_) return;
    const int n = data::StudentCount(*class_);
    std::vector<int32_t> order;
    if (choice == TSChartReseat::kAlphabetically) {
        data::SortStudents(*class_, true, 0, order);
    } else if (choice == TSChartReseat::kRandomly) {
        data::SortStudents(*class_, true, static_cast<int>(class_->StudentFieldNames.size()) + 2, order);
    }
    if (static_cast<int>(order.size()) != n) {
        order.resize(size_t(n));
        for (int i = 0; i < n; ++i) order[size_t(i)] = i + 1;
    }
    FillSeatsInOrder(seats_, order);
}

void TSChartForm::ReseatAll1Click() {
    if (!class_) return;
    if (data::StudentCount(*class_) < 2) {
        fw::ShowMessage("You need to have at least 2 students to use this function.");
        return;
    }
    if (SChartReseat->ShowModal() != fw::mrOk) return;
    const int choice = SChartReseat->TType->ItemIndex();
    if (choice == TSChartReseat::kManually) {
        StartManualMode(1, 0);
        return;
    }
    ReseatStudents(choice);
    SelectSeat(kNoSeat);
    Redraw();
}

// ---- manual mode ----

void TSChartForm::StartManualMode(int mode, int seat) {
    manualMode_ = mode;
    oneSeat_ = mode == 2 ? seat : 0;
    SetNameLabel->SetVisible(true);
    Okbut->SetVisible(true);
    Stopbut->SetVisible(true);
    SetMenu(BlankMenu);
    Panel1->SetHeight(kManualPanelHeight);
    ManualStep(mode == 2 ? (seat - 1) * std::max(perSeat_, 1) + 1 : 1);
    if (mode == 1 && manualMode_ != 0)
        fw::ShowMessage("Please select the student you would like for each seat using the student list on the top of "
                        "the screen.");
}

void TSChartForm::ChangeStudent1Click() {
    if (selected_ < 1 || selected_ > static_cast<int>(seats_.size())) {
        fw::ShowMessage("Please select a seat first.");
        return;
    }
    StartManualMode(2, selected_);
}

void TSChartForm::ChangeStudent2Click() { ChangeStudent1Click(); }

void TSChartForm::ScrollSeatIntoView(int s) {
    const data::Seats& seat = seats_[size_t(s - 1)];
    auto follow = [](fw::TControlScrollBar& bar, int visible, int start, int size) {
        const int pos = bar.Position();
        if (start + size + 5 > pos + visible) bar.SetPosition(start + size + 5 - visible);
        else if (start < pos + 5) bar.SetPosition(start <= 4 ? 0 : start - 5);
    };
    follow(ScrollBox1->HorzScrollBar(), ScrollBox1->ClientWidth(), seat.x, seat.width);
    follow(ScrollBox1->VertScrollBar(), ScrollBox1->ClientHeight(), seat.y, seat.height);
}

void TSChartForm::ManualStep(int p) {
    int seat = 0, slot = 0;
    if (!SlotAtPosition(seats_, p, seat, slot) || (manualMode_ == 2 && seat != oneSeat_)) {
        EndManualMode(true);
        return;
    }
    manualPos_ = p;
    manualSeat_ = seat;
    manualSlot_ = slot;
    SelectSeat(seat);
    ScrollSeatIntoView(seat);
    DrawSeat(seat);
    const int n = class_ ? data::StudentCount(*class_) : 0;
    const int current = seats_[size_t(seat - 1)].SeatSlots[size_t(slot - 1)];
    candidates_.clear();
    if (current >= 1 && current <= n) candidates_.push_back(current);
    for (int s = 1; s <= n; ++s)
        if (s != current) candidates_.push_back(s);
    SChartLB->Items().Clear();
    for (int s : candidates_) SChartLB->Items().Add(data::GetStudentField(*class_, 1, s));
    SChartLB->SetItemIndex(candidates_.empty() ? -1 : 0);
    SetNameLabel->SetCaption(current >= 1 && current <= n
                                 ? "Select the student name and click ok to replace " +
                                       fw::EscapeAccelerators(data::GetStudentField(*class_, 1, current))
                                 : "Select a student name, the current seat is empty.");
}

void TSChartForm::OkbutClick() {
    if (manualMode_ == 0) return;
    const int i = SChartLB->ItemIndex();
    if (i < 0 || i >= static_cast<int>(candidates_.size()) || manualSeat_ < 1 ||
        manualSeat_ > static_cast<int>(seats_.size())) {
        StopbutClick();
        return;
    }
    const int chosen = candidates_[size_t(i)];
    int32_t& slot = seats_[size_t(manualSeat_ - 1)].SeatSlots[size_t(manualSlot_ - 1)];
    const int old = slot;
    slot = chosen;
    if (old != chosen) {
        // The chosen student leaves any other slot, which takes the replaced student (a swap).
        for (int t = 1; t <= static_cast<int>(seats_.size()); ++t) {
            bool changed = false;
            std::vector<int32_t>& slots = seats_[size_t(t - 1)].SeatSlots;
            for (int k = 1; k <= static_cast<int>(slots.size()); ++k) {
                if (t == manualSeat_ && k == manualSlot_) continue;
                if (slots[size_t(k - 1)] == chosen) {
                    slots[size_t(k - 1)] = old;
                    changed = true;
                }
            }
            if (changed) DrawSeat(t);
        }
    }
    SelectSeat(kNoSeat);
    DrawSeat(manualSeat_);
    if (manualPos_ >= static_cast<int>(seats_.size()) * std::max(perSeat_, 1)) EndManualMode(true);
    else ManualStep(manualPos_ + 1);
}

void TSChartForm::StopbutClick() { EndManualMode(true); }

void TSChartForm::EndManualMode(bool redraw) {
    Panel1->SetHeight(kChartPanelHeight);
    SetNameLabel->SetVisible(false);
    SetMenu(MainMenu1);
    candidates_.clear();
    SelectSeat(kNoSeat);
    manualMode_ = 0;
    Okbut->SetVisible(false);
    Stopbut->SetVisible(false);
    ScrollBox1->HorzScrollBar().SetPosition(0);
    ScrollBox1->VertScrollBar().SetPosition(0);
    if (redraw) {
        FillChartList();
        Redraw();
    }
}

}  // namespace gradebook
