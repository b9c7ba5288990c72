#pragma once
// The seating chart window (`TSChartForm`, "Seating Chart"): the charts of the gradebook's
// open class, each a room plan of seats holding one or more students. The window edits a
// working copy of the open chart's seats and writes it back into the class when another chart
// is opened, before the chart commands that read the class, and when it closes. The seat rules
// that need no window live in seat_geometry.h.
// Split by concern: schart_form.cpp (creation, charts, layouts, codes), schart_drawing.cpp
// (drawing on the paint box and printing), schart_editing.cpp (mouse, seats, reseating and
// the manual mode).
#include <string>
#include <vector>

#include "data/class_object.h"
#include "framework/graphics/font.h"
#include "framework/widgets/forms.h"
#include "gradebook/seat_geometry.h"

namespace fw {
class TButton;
class TCanvas;
class TComboBox;
class TLabel;
class TMainMenu;
class TMenuItem;
class TPaintBox;
class TPanel;
class TPopupMenu;
class TScrollBox;
}  // namespace fw

namespace gradebook {

// Selection states besides a seat number.
enum : int { kNoSeat = -1, kGroupSelected = -2, kGroupMoving = -3 };
// The height of the top panel, and with the manual mode's prompt below the list.
inline constexpr int kChartPanelHeight = 31, kManualPanelHeight = 49;

class TSChartForm : public fw::TForm {
public:
    explicit TSChartForm(fw::TComponent* owner);
    std::string ClassName() const override { return "TSChartForm"; }

    // ---- what the gradebook calls ----
    // Binds the class: no chart open, nothing selected, codes hidden, manual mode off.
    void BindClass(data::gradebooktype& c);
    // The gradebook's "Seating Chart": the window takes the given bounds and is bound to the
    // class; its first chart opens, or a new one is made (nothing happens when the teacher
    // cancels naming it); the window shows modally. Returns the student chosen by "Edit
    // Student" (0 for an empty seat), -1 when none.
    int RunForClass(data::gradebooktype& c, const fw::TRect& bounds);

    // ---- charts ----
    void OpenChart(int n);
    void AddChart(const std::string& name);
    void RemoveChart(int n);
    void DefaultLayout();
    void FillChartList();
    void SaveWorkingChart();
    void LayoutForTeamSet(const std::string& teamSet);

    // ---- drawing ----
    // Draws the title, every seat and the teacher's desk on the current target (the paint
    // box's buffer, or the printer while printing); a screen paint while printing draws only
    // the title unless forced.
    void PaintChart(bool force = false);
    void DrawSeat(int s, bool erase = false);
    // Sizes the drawing surface to the seats and repaints it.
    void Redraw();
    void SelectSeat(int n);

    // ---- menu commands ----
    void NewChart1Click();
    void DeleteChart1Click();
    void RenameChart1Click();
    void Print1Click();
    void InsertSeat1Click();
    void DeleteDesk1Click();
    void NewLayout1Click();
    void TeamLayout1Click();
    void ExamCodes1Click();
    void PrintOrder1Click();
    void ReseatAll1Click();
    void ChangeStudent1Click();
    // Pop-up commands.
    void EditStudent2Click();
    void ChangeStudent2Click();
    void InsertSeatAt(const fw::TPoint& p);

    // ---- editing ----
    void ReseatStudents(int choice);
    // Manual mode 1 seats every slot in turn; mode 2 the slots of one seat.
    void StartManualMode(int mode, int seat);
    void ManualStep(int p);
    void OkbutClick();
    void StopbutClick();
    void EndManualMode(bool redraw);
    void DeleteSelection();
    void PaintBox1MouseDown(fw::TMouseButton Button, fw::TShiftState Shift, int X, int Y);
    void PaintBox1MouseMove(fw::TShiftState Shift, int X, int Y);
    void PaintBox1MouseUp(fw::TMouseButton Button, fw::TShiftState Shift, int X, int Y);

    // ---- state ----
    data::gradebooktype* Class() const { return class_; }
    int OpenChartNumber() const { return openChart_; }
    const TSeatList& WorkingSeats() const { return seats_; }
    TSeatList& WorkingSeats() { return seats_; }
    int StudentsPerSeat() const { return perSeat_; }
    int SelectedSeat() const { return selected_; }
    const std::vector<int>& Group() const { return group_; }
    int ReturnedStudent() const { return returnedStudent_; }
    int ManualMode() const { return manualMode_; }
    int ManualPosition() const { return manualPos_; }
    bool CodesShown() const { return codesShown_; }
    const std::vector<int32_t>& SeatCodes() const { return codes_; }

    // ---- components (named as the window names them) ----
    fw::TPanel* Panel1 = nullptr;
    fw::TComboBox* SChartLB = nullptr;
    // The prompt of the manual mode (component name "SetName", which would hide the
    // component's own SetName here).
    fw::TLabel* SetNameLabel = nullptr;
    fw::TButton* Okbut = nullptr;
    fw::TButton* Stopbut = nullptr;
    fw::TScrollBox* ScrollBox1 = nullptr;
    fw::TPaintBox* PaintBox1 = nullptr;
    fw::TMainMenu* MainMenu1 = nullptr;
    fw::TMainMenu* BlankMenu = nullptr;
    fw::TPopupMenu* SeatPopup = nullptr;
    fw::TPopupMenu* NoSeatPopup = nullptr;
    fw::TMenuItem* NewChart1 = nullptr;
    fw::TMenuItem* DeleteChart1 = nullptr;
    fw::TMenuItem* RenameChart1 = nullptr;
    fw::TMenuItem* Print1 = nullptr;
    fw::TMenuItem* Exit1 = nullptr;
    fw::TMenuItem* InsertSeat1 = nullptr;
    fw::TMenuItem* DeleteDesk1 = nullptr;
    fw::TMenuItem* NewLayout1 = nullptr;
    fw::TMenuItem* TeamLayout1 = nullptr;
    fw::TMenuItem* ExamCodes1 = nullptr;
    fw::TMenuItem* PrintOrder1 = nullptr;
    fw::TMenuItem* ReseatAll1 = nullptr;
    fw::TMenuItem* ChangeStudent1 = nullptr;
    fw::TMenuItem* EditStudent2 = nullptr;
    fw::TMenuItem* ChangeStudent2 = nullptr;
    fw::TMenuItem* DeleteSeat2 = nullptr;
    fw::TMenuItem* InsertSeat2 = nullptr;
    fw::TMenuItem* InsertSeat3 = nullptr;

protected:
    void DoClose(fw::TCloseAction& action) override;

private:
    void CreateMenus();
    void ChartListChange();
    void KeyUpHandler(uint16_t& Key);
    void HideCodes() { codesShown_ = false; }
    std::string ChartName(int n) const;
    void InsertSeatWith(const fw::TPoint& p, bool findFreePlace);
    void RemoveSeat(int s);
    bool InGroup(int s) const;
    void ScrollSeatIntoView(int s);
    void RedrawOverlapping(const fw::TRect& a, const fw::TRect& b, int except);
    void MoveGroup(const fw::TPoint& p);
    // Drawing helpers on the current target.
    void DrawTitle(fw::TCanvas& canvas);
    void DrawSlot(int student, int L, int T, int W, int H);
    void DrawTeacherDesk(int rightEdge, int widestSeat);
    void MeasureLines();
    void SeatExtents(int& right, int& bottom, int& widest, int& highest) const;
    fw::TColor SurfaceColor() const;
    bool IsTeamChart() const;
    void BandTo(const fw::TPoint& p);
    void RemoveBand();

    data::gradebooktype* class_ = nullptr;
    int openChart_ = 0;
    TSeatList seats_;
    int perSeat_ = 1;
    int selected_ = kNoSeat;
    std::vector<int> group_;
    std::vector<bool> overlap_;
    std::vector<int32_t> codes_;
    std::vector<int32_t> studentOrder_;
    // While the whole chart is drawn: every student's position number (see
    // StudentPositionNumbers), so a seat does not search all the others for it.
    std::vector<int> positions_;
    bool codesShown_ = false;
    int returnedStudent_ = -1;
    int manualMode_ = 0;
    int manualPos_ = 0, manualSeat_ = 0, manualSlot_ = 0;
    int oneSeat_ = 0;
    std::vector<int> candidates_;

    // Mouse state.
    fw::TPoint press_{0, 0};
    fw::TPoint rightClick_{0, 0};
    bool dragging_ = false;
    fw::TRect dragOld_{};
    bool banding_ = false;
    bool resizing_ = false;
    bool bandShown_ = false;
    fw::TRect band_{};
    int hoverSeat_ = 0, hoverHandle_ = 0;

    // Drawing target and fonts.
    fw::TCanvas* canvas_ = nullptr;
    bool printing_ = false;
    double printScale_ = 1.0;
    fw::TFont numberFont_, nameFont_, titleFont_;
    int numberLineHeight_ = 0, nameLineHeight_ = 0;
};

// The window created at start-up (nullptr until then).
extern TSChartForm* SChartForm;

}  // namespace gradebook
