// Drawing the seating chart on the paint box's buffer and on the printer. The same routines
// draw on both: the target canvas and the line heights measured on it are switched while a
// chart prints, and the seats are scaled to the page for that time.
#include <algorithm>

#include "data/class_object.h"
#include "data/setup_file.h"
#include "framework/core/dialogs.h"
#include "framework/core/exception.h"
#include "framework/core/pascal.h"
#include "framework/graphics/printer.h"
#include "framework/widgets/common_dialogs.h"
#include "framework/widgets/extctrls.h"
#include "gradebook/schart_form.h"

namespace gradebook {

namespace {

// A text to measure line heights with: capitals, ascenders and descenders.
constexpr const char* kLineSample = "ZZabyzigI";

}  // namespace

bool TSChartForm::IsTeamChart() const {
    return class_ && openChart_ >= 1 && openChart_ <= static_cast<int>(class_->SeatingCharts.size()) &&
           class_->SeatingCharts[size_t(openChart_ - 1)].TeamChart;
}

fw::TColor TSChartForm::SurfaceColor() const { return static_cast<fw::TColor>(0x00F8F4F0); }

void TSChartForm::MeasureLines() {
    fw::TCanvas& cv = *canvas_;
    cv.Font().Assign(numberFont_);
    numberLineHeight_ = cv.TextHeight(kLineSample);
    cv.Font().Assign(nameFont_);
    nameLineHeight_ = cv.TextHeight(kLineSample);
}

void TSChartForm::SeatExtents(int& right, int& bottom, int& widest, int& highest) const {
    right = bottom = widest = highest = 0;
    for (const data::Seats& s : seats_) {
        const fw::TRect r = SeatRect(s);
        right = std::max(right, r.Right);
        bottom = std::max(bottom, r.Bottom);
        widest = std::max(widest, s.width);
        highest = std::max(highest, s.height);
    }
}

void TSChartForm::Redraw() {
    int right = 0, bottom = 0, widest = 0, highest = 0;
    SeatExtents(right, bottom, widest, highest);
    const int w = std::max(fw::Screen->Width(), right) + widest;
    const int h = std::max(fw::Screen->Height(), bottom) + highest;
    if (PaintBox1->Width() != w || PaintBox1->Height() != h) PaintBox1->SetBounds(0, 0, w, h);
    PaintBox1->Invalidate();
}

void TSChartForm::DrawTitle(fw::TCanvas& canvas) {
    canvas.Font().Assign(titleFont_);
    canvas.Brush().SetStyle(fw::TBrushStyle::bsClear);
    const std::string chart = class_ && openChart_ >= 1 ? ChartName(openChart_) : std::string();
    canvas.TextOut(1, 1, (class_ ? class_->CLASSNAME : std::string()) + ": " + chart);
    canvas.Brush().SetStyle(fw::TBrushStyle::bsSolid);
}

void TSChartForm::PaintChart(bool force) {
    if (!canvas_ || !class_) return;
    if (printing_ && !force) return;
    MeasureLines();
    DrawTitle(*canvas_);
    positions_ = StudentPositionNumbers(seats_, data::StudentCount(*class_));
    // The selected seat and group come last: a seat just dropped on another stays on top.
    for (int s = 1; s <= static_cast<int>(seats_.size()); ++s)
        if (s != selected_ && !InGroup(s)) DrawSeat(s);
    for (int s = 1; s <= static_cast<int>(seats_.size()); ++s)
        if (s == selected_ || InGroup(s)) DrawSeat(s);
    positions_.clear();
    int right = 0, bottom = 0, widest = 0, highest = 0;
    SeatExtents(right, bottom, widest, highest);
    DrawTeacherDesk(right, widest);
}

void TSChartForm::DrawSeat(int s, bool erase) {
    if (!canvas_ || !class_ || s < 1 || s > static_cast<int>(seats_.size())) return;
    fw::TCanvas& cv = *canvas_;
    const data::Seats& seat = seats_[size_t(s - 1)];
    const fw::TRect r = SeatRect(seat);
    cv.Brush().SetStyle(fw::TBrushStyle::bsSolid);
    if (erase) {
        cv.Brush().SetColor(printing_ ? fw::clWhite : SurfaceColor());
        cv.FillRect(r);
        return;
    }
    cv.Brush().SetColor(fw::clWhite);
    const bool marked = s == selected_ || InGroup(s);
    cv.Pen().SetWidth(1);
    cv.Pen().SetColor(marked ? fw::clGreen : fw::clBlack);
    cv.Pen().SetStyle(marked ? fw::TPenStyle::psDot : fw::TPenStyle::psSolid);
    cv.Rectangle(r);
    cv.Pen().SetStyle(fw::TPenStyle::psSolid);
    cv.Pen().SetColor(fw::clBlack);
    const int p = std::max(perSeat_, 1);
    const int slotWidth = p == 1 ? seat.width : seat.width / p;
    for (int i = 1; i <= static_cast<int>(seat.SeatSlots.size()) && i <= p; ++i)
        DrawSlot(seat.SeatSlots[size_t(i - 1)], seat.x + (i - 1) * slotWidth, seat.y, slotWidth, seat.height);
    const bool teamChart = IsTeamChart();
    cv.Brush().SetStyle(fw::TBrushStyle::bsClear);
    cv.Font().Assign(numberFont_);
    if (teamChart) {
        const std::string number = fw::IntToStr(s);
        cv.TextOut(seat.x + (seat.width - cv.TextWidth(number)) / 2, seat.y + 3, number);
    }
    if (codesShown_ && size_t(s - 1) < codes_.size() && codes_[size_t(s - 1)] >= 1) {
        const int v = codes_[size_t(s - 1)];
        const std::string code = v <= 26 ? std::string(1, static_cast<char>('A' + v - 1)) : fw::IntToStr(v - 26);
        cv.TextOut(seat.x + (seat.width - cv.TextWidth(code)) / 2, seat.y + seat.height - cv.TextHeight("ZZ") - 3,
                   code);
    }
    cv.Brush().SetStyle(fw::TBrushStyle::bsSolid);
}

void TSChartForm::DrawSlot(int student, int L, int T, int W, int H) {
    if (!class_ || student < 1 || student > data::StudentCount(*class_)) return;
    fw::TCanvas& cv = *canvas_;
    cv.Brush().SetStyle(fw::TBrushStyle::bsClear);
    if (!IsTeamChart()) {
        const int position = static_cast<size_t>(student) < positions_.size() ? positions_[size_t(student)]
                                                                               : StudentPositionNumber(seats_, student);
        if (position > 0) {
            cv.Font().Assign(numberFont_);
            cv.TextOut(L + 3, T + 3, fw::IntToStr(position));
        }
    }
    const std::string name = fw::TrimRight(data::GetStudentField(*class_, 1, student));
    const size_t blank = name.find(' ');
    const std::string first = name.substr(0, blank);
    const std::string rest = blank == std::string::npos ? std::string() : fw::Trim(name.substr(blank));
    cv.Font().Assign(nameFont_);
    const int top = T + numberLineHeight_ + 3;
    const fw::TRect box = fw::Rect(L + 3, top, L + W - 3, T + H - 3);
    cv.TextRect(box, box.Left, box.Top, first);
    if (!rest.empty()) {
        const int second = top + nameLineHeight_ + 1;
        cv.TextRect(fw::Rect(box.Left, second, box.Right, box.Bottom), box.Left, second, rest);
    }
    cv.Brush().SetStyle(fw::TBrushStyle::bsSolid);
}

void TSChartForm::DrawTeacherDesk(int rightEdge, int widestSeat) {
    fw::TCanvas& cv = *canvas_;
    std::string label = fw::TrimRight(data::GlobalSetup.FN);
    if (label.empty()) label = "Teacher";
    const int left = std::max(rightEdge / 2 - widestSeat, 0);
    const int width = 2 * widestSeat;
    int top = 0, bottom = 0;
    if (printing_) {
        const int gap = static_cast<int>(fw::Round(5 * printScale_));
        top = nameLineHeight_ + gap;
        bottom = top + static_cast<int>(fw::Round(60 * printScale_)) - top - gap;
    } else {
        top = nameLineHeight_ + 5;
        bottom = 55;
    }
    cv.Pen().SetStyle(fw::TPenStyle::psSolid);
    cv.Pen().SetWidth(1);
    cv.Pen().SetColor(fw::clRed);
    cv.Brush().SetStyle(fw::TBrushStyle::bsSolid);
    cv.Brush().SetColor(printing_ ? fw::clWhite : SurfaceColor());
    cv.Rectangle(left, top, left + width, bottom);
    cv.Pen().SetColor(fw::clBlack);
    fw::TFont italic;
    italic.Assign(nameFont_);
    italic.SetStyle(fw::TFontStyles{fw::TFontStyle::fsItalic});
    cv.Font().Assign(italic);
    cv.Brush().SetStyle(fw::TBrushStyle::bsClear);
    const fw::TRect inside = fw::Rect(left + 3, top + 3, left + width - 3, bottom - 3);
    if (!inside.IsEmpty()) cv.TextRect(inside, inside.Left, inside.Top, label);
    cv.Brush().SetStyle(fw::TBrushStyle::bsSolid);
}

// ---- printing ----

void TSChartForm::Print1Click() {
    if (!class_) return;
    fw::TPrintDialog print;
    if (!print.Execute()) return;
    fw::TPrinter& printer = fw::Printer();
    SelectSeat(kNoSeat);
    int right = 0, bottom = 0, widest = 0, highest = 0;
    SeatExtents(right, bottom, widest, highest);
    const TSeatList saved = seats_;
    // Whatever happens while printing, the screen gets its canvas, line heights and seats back.
    auto restore = [&] {
        printing_ = false;
        printScale_ = 1.0;
        canvas_ = &PaintBox1->Canvas();
        MeasureLines();
        seats_ = saved;
        Redraw();
    };
    try {
        printer.BeginDoc();
        printScale_ = PrintScale(right, bottom, printer.PageWidth(), printer.PageHeight());
        for (data::Seats& s : seats_) {
            s.x = static_cast<int>(fw::Round(s.x * printScale_));
            s.y = static_cast<int>(fw::Round(s.y * printScale_));
            s.width = static_cast<int>(fw::Round(s.width * printScale_));
            s.height = static_cast<int>(fw::Round(s.height * printScale_));
        }
        printing_ = true;
        canvas_ = &printer.Canvas();
        MeasureLines();
        PaintChart(true);
        printer.EndDoc();
    } catch (...) {
        if (printer.Printing()) printer.Abort();
        restore();
        throw;
    }
    restore();
}

}  // namespace gradebook
