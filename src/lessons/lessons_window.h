#pragma once
// TLessons: the lesson planner window. It shows one planner (Planner(), the data side) as a
// month view (one cell per day with the day's lessons) and a day view (the lessons of the
// selected day under their time headings), and serves three uses: shown modally in place of
// the main window, modeless and compact beside an open gradebook, and hidden for the report
// renderer and the gradebook post, which only load and read its planner.
//
// lessons_window.cpp holds the window, its layout, the three uses and its commands;
// lessons_calendar.cpp the painting of both views and the mouse. The rules that need no
// window (grid, lines, headings, grey days) are in calendar_layout.h.
#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/font.h"
#include "framework/widgets/extctrls.h"
#include "framework/widgets/forms.h"
#include "framework/widgets/stdctrls.h"
#include "lessons/calendar_layout.h"
#include "lessons/planner_data.h"

namespace data {
struct gradebooktype;
}

namespace lessons {

// The background of the planner window and of its calendar.
inline constexpr fw::TColor kPlannerBackground = fw::RGB(255, 242, 218);

class TLessons : public fw::TForm {
public:
    explicit TLessons(fw::TComponent* owner = nullptr);
    ~TLessons() override;
    std::string ClassName() const override { return "TLessons"; }

    // The open planner: lessons, forms, files, orderings and texts.
    TPlannerData& Planner() { return planner_; }

    // ---- the three uses ----
    // Empties the planner and shows today's month with today selected.
    void NewPlanner();
    // Loads a planner file; a missing file is reported, marks the load failed and closes the
    // window. With loadClass the class the planner belongs to is attached.
    bool LoadPlanner(const std::string& path, int entry, bool loadClass, bool quiet);
    // Writes the planner (name from the name field) and its forms. Raises when the file
    // cannot be written; the files on disk stay as they were.
    void SavePlanner();
    // Shows the class's planner (or a new one for it) modeless and compact in the screen's
    // lower right corner, beside the gradebook.
    void ShowForClass(data::gradebooktype& cls);

    // ---- lessons ----
    // The event editor for a new lesson on the selected day (its first field filled with the
    // page when one is given); OK appends the lesson.
    void NewEvent(const std::string& page = std::string());
    // The event editor for lesson index: OK replaces it, "Delete This Event" removes it.
    void EditEvent(int index);
    void DeleteEvent(int index);

    // ---- the calendar ----
    void ShowMonth(int month, int year);
    void SetMonthVisible(bool show, bool relayout);
    bool MonthVisible() const { return !compact_; }
    int ShownMonth() const { return month_; }
    int ShownYear() const { return year_; }
    int SelectedDay() const { return day_; }
    // The day whose month cell holds the point; 0 when none.
    int DayAtPoint(int x, int y) const;
    bool IsNonSchoolDay(int year, int month, int day) const;
    // The assignments of the attached class shown on their dates.
    void LoadAssignmentEvents();
    const std::vector<EventData>& AssignmentOverlay() const { return overlay_; }
    // The lines laid out by the last paint or click on each view, for hit-testing.
    const std::vector<DisplayedEvents>& MonthLines() const { return monthLines_; }
    const std::vector<DisplayedEvents>& DayLines() const { return dayLines_; }
    data::gradebooktype* AttachedClass() const { return class_; }

    // Saves the planner and hands a day (or the whole shown month) to the reports window.
    void PrintPlanner(bool wholeMonth);

    // ---- handlers ----
    void OkButtonClick();
    void PostToNetClick();
    void DoNotShowClick();
    void MonthLBChange();
    void FormResize();
    void FormCloseQuery(bool& canClose);
    void FormClose();
    void CalendarPaint();
    void CalendarMouseDown(int x, int y);
    void CalendarMouseMove(int x, int y);
    void DayCalendarPaint();
    void DayCalendarMouseDown(int x, int y);
    void DayCalendarMouseMove(int x, int y);

    fw::TPaintBox* Calendar = nullptr;
    fw::TScrollBox* ScrollBox1 = nullptr;
    fw::TPaintBox* DayCalendar = nullptr;
    fw::TComboBox* MonthLB = nullptr;
    fw::TComboBox* YearLB = nullptr;
    fw::TButton* AddEvent = nullptr;
    fw::TLabel* Label1 = nullptr;
    fw::TEdit* LessonName = nullptr;
    // The planner's class (component name "ClassName"), never visible.
    fw::TComboBox* ClassNameList = nullptr;
    fw::TButton* OkButton = nullptr;
    fw::TButton* PostToNet = nullptr;
    fw::TButton* PrintDay = nullptr;
    fw::TButton* PrintMonth = nullptr;
    // "Import Lesson (Zentavio)": named as the form's cancel button was, but Esc does not
    // press it (an Esc must not start a download).
    fw::TButton* CancelButton = nullptr;
    fw::TButton* BitBtn1 = nullptr;
    fw::TButton* BitBtn2 = nullptr;
    fw::TCheckBox* DoNotShow = nullptr;

private:
    void BuildControls();
    void FillClassList();
    void SyncClassList();
    void SyncMonthLists();
    void ShowPlannerName();
    void AttachClass(data::gradebooktype* cls, std::unique_ptr<data::gradebooktype> owned);
    void RepaintViews();
    // Sizes the day view's paint box to its lines and repaints it.
    void RefreshDayView();
    void DayViewFonts(fw::TCanvas& c, int& top, int& textHeight) const;
    // One line of a month cell as laid out: its day, where it goes and what it shows, and its
    // place among the lines the mouse can point at (-1 for an assignment's line).
    struct TMonthLine {
        int day = 0;
        fw::TRect rect;
        std::string text;
        int recorded = -1;
    };
    // The cells of the shown month as the paint box's size gives them now.
    TMonthGrid MonthGrid() const;
    // Lays out the lines of every day cell for the lessons as they stand, measured on c, and
    // keeps the lesson lines (with "More...") for the mouse. A click lays them out afresh
    // before it looks: the lessons may have been reordered since the last paint.
    std::vector<TMonthLine> LayOutMonth(fw::TCanvas& c);
    // The selected day's lesson lines in the day view, for the mouse and for painting.
    std::vector<DisplayedEvents> DayLessonLines(const std::vector<TDayRow>& rows, int top, int textHeight) const;
    void PaintMonth(fw::TCanvas& c);
    void DrawSunkenCell(fw::TCanvas& c, const fw::TRect& r, fw::TColor fill);
    int HeaderHeight() const;
    int TitleHeight() const;
    // The lessons of a date, in stored order (index, description).
    std::vector<std::pair<int32_t, std::string>> LessonsOn(int day, int month, int year) const;
    std::vector<std::string> OverlayOn(int day, int month, int year) const;
    void AfterLessonsChanged();

    TPlannerData planner_;
    int month_ = 1, year_ = 2000, day_ = 1;
    std::vector<DisplayedEvents> monthLines_, dayLines_;
    int monthHover_ = -1, dayHover_ = -1;  // index into the lines, -1 for none
    data::gradebooktype* class_ = nullptr;
    std::unique_ptr<data::gradebooktype> ownedClass_;
    std::vector<EventData> overlay_;
    bool compact_ = false;
    bool paintingSuspended_ = false;
    bool okPressed_ = false;
    fw::TFont titleFont_, textFont_, headerFont_;
};

extern TLessons* Lessons;

}  // namespace lessons
