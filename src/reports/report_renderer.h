#pragma once
// The report renderer: draws one page of the open report, for one record of its page loop,
// onto the screen preview, a printer page or the HTML buffer. Objects are laid out top to
// bottom with a running y; text is wrapped, printed pages break (never before five lines are
// on a page), boxes cut by a break stay open at the cut, and the page frame goes round the
// lot. The tables (report_tables.cpp) and the attendance lists draw through the same
// primitives. The reports window owns one renderer and tells it its targets.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/font.h"
#include "reports/html_writer.h"
#include "reports/page_surface.h"
#include "reports/reports_state.h"

namespace fw {
class TCanvas;
class TChart;
class TComponent;
class TWinControl;
}
namespace richtext {
class TRtRichText;
}

namespace reports {

// One text put on the target, for tests: target x and y, the printed sheet (from 1), bold.
struct TReportText {
    std::string Text;
    int32_t X = 0, Y = 0;
    int Sheet = 1;
    bool Bold = false;
};

// One box drawn: its rectangle, which sides (state 0 all, 1 open at the bottom, 2 open at the
// top), its caption as drawn (empty when none was), the sheet, and whether it is the frame.
struct TReportBox {
    int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
    int32_t State = 0;
    std::string Caption;
    int Sheet = 1;
    bool Frame = false;
};

// One chart drawn, for tests: its number (1..4), whether the line series was the active
// one, its points, where it went and on which sheet.
struct TReportChart {
    int Number = 0;
    bool Lines = false;
    int Points = 0;
    int32_t Left = 0, Top = 0, Width = 0, Height = 0;
    int Sheet = 1;
};

class IReportPlanner;

// Chart control k (1..4) of the reports window: "Chart" + k, white, hidden, tag k, with its
// bar series (Series(0): "Series1", else "BarSeries" + (k - 1)) and its line series
// (Series(1): "Series2", else "Series" + (k + 1)).
fw::TChart* MakeReportChart(fw::TComponent* owner, fw::TWinControl* parent, int k);

// The heading suffix of a day of the month: 1st, 2nd, 3rd, 4th .. 11th, 12th, 13th .. 21st.
std::string DayOrdinalSuffix(int day);

// The attendance period a Grid object's attendance days ask for, from today's date: the
// first and last day (day numbers) and the caption of its box. False for All and Custom.
bool AttendancePeriod(int32_t days, int32_t today, int32_t& first, int32_t& last, std::string& caption);

class TReportRenderer {
public:
    explicit TReportRenderer(TReportsState& state);
    ~TReportRenderer();

    TReportsState& State;
    ReportType& Report() { return State.Report; }
    data::gradebooktype* Class() const { return State.Merge.Class; }

    // The targets: the preview (a screen surface the size of the paint box) and the printer.
    TPageSurface* Screen = nullptr;
    TPageSurface* PrinterTarget = nullptr;
    THtmlWriter Html;

    // ---- rendering state ----
    int Page = 1;               // record of the page loop on view, from 1
    bool Printing = false;      // the printer is the target
    bool PrintingPage = false;  // set by the printer loop around each page
    bool HtmlMode = false;      // the HTML buffer is the target
    bool Suppressed = false;    // no class could be opened: nothing is drawn
    bool WindowVisible = true;  // a hidden window draws nothing
    int32_t LineHeight = 0;
    bool SelectionShown = false;
    int SelectedObject = -1;  // from 0
    bool Centring = false;
    int32_t TextLeft = -1, TextRight = -1;
    int32_t PageLoopCopy = 0;
    // The paint box is never made lower than this (the scroll box's height).
    int32_t MinimumScreenHeight = 0;
    // The sheet being printed (from 1).
    int Sheet = 1;
    // When set, every text and box of the last rendering is recorded here.
    std::vector<TReportText>* Trace = nullptr;
    std::vector<TReportBox>* BoxTrace = nullptr;
    std::vector<TReportChart>* ChartTrace = nullptr;
    // The window's chart controls (not owned); the n-th Chart object draws through Charts[n-1].
    std::array<fw::TChart*, 4> Charts{};

    // The window's part of a rendering: before it (caption, charts) and after a rendering of
    // the preview (buttons, inspector, object list, layout).
    std::function<void()> OnBeforeRender;
    std::function<void()> OnRendered;

    // ---- targets ----
    TPageSurface& Target() const;
    fw::TCanvas& Canvas() const;
    int32_t TargetWidth() const;
    int32_t TargetHeight() const;

    // ---- the page ----
    void RenderReport(bool allowWhilePrinting = false);
    void RenderReportObject(int index, int32_t& y);
    void ReportLine(const std::string& text, int32_t x, bool measureOnly, int32_t& y);
    void ReportLine(const std::string& text, int32_t x, int32_t& y) { ReportLine(text, x, false, y); }
    void ReportTextRun(const std::string& text, int32_t& x, int32_t y);
    void RenderTextObject(const std::string& text, int32_t x, bool measureOnly, int32_t& y);
    bool NeedPageBreak(int32_t y, int32_t height);
    bool WouldNeedPageBreak(int32_t y, int32_t height) const;
    // A table, list or chart that does not fit moves whole to the next sheet: the page breaks
    // without cutting object index (no part of its box stays behind), y and the object's top
    // go to the top margin, half a line lower for a boxed object. True when it moved.
    bool MoveObjectToNextSheet(int index, int32_t& y, int32_t height);
    int32_t ReportX(int32_t x) const;
    // y after a page break: the top margin, half a line lower with the page frame.
    int32_t TopAfterBreak() const;
    void DrawObjectBox(ReportObject& object, bool frame = false);
    void DrawSelectionFrame(const ReportObject& object);
    void DrawPagePreviewBackground();
    int32_t ScaleToPrinter(int32_t size) const;
    void SaveCanvasState();
    void RestoreCanvasState();
    static int32_t ReportFontScale(int32_t size) { return size; }
    void SetTargetBold(bool on);
    void UpdateLineHeight();
    // The number of records of the page loop: students, assignments, team sets (0 when the
    // class has none), else 1.
    int PageCount() const;

    // ---- tables and attendance lists (report_tables.cpp) ----
    void RenderGridObject(int index, int32_t& y);
    void BuildAttendanceColumns(int index);
    void RenderGradeScaleObject(int index, int32_t& y);
    void RenderAttendanceObject(int index, int32_t& y);
    std::string GradeBookCellText(int row, int column) const;
    // ---- charts, student notes and lesson plans (report_charts.cpp, report_notes_plans.cpp) ----
    void RenderChartObject(int index, int32_t& y);
    // Hides the chart controls past the report's count of Chart objects.
    void HideUnusedCharts();
    void RenderStudentNotesObject(int index, int32_t& y);
    // The student of the page on view (from 1); 0 when the page loop is not Students.
    int StudentOfPage() const;
    void WriteStudentNote(int& counter, const std::string& note, int32_t& y);
    void RenderLessonPlanObject(int index, int32_t& y);
    void WriteLessonEvent(int event, bool newDate, int32_t& y);
    void WriteLessonDateHeading(int day, int month, int year, bool newDate, int event, int32_t& y);
    // Draws the text held by the hidden rich-text editor at x and moves y below it; top gets
    // the y it was drawn at (lower than y was after a page break).
    void RenderRichTextBlock(int32_t x, int32_t& y, int32_t* top = nullptr);
    // The hidden rich-text editor notes and lesson fields are put into.
    richtext::TRtRichText& RichText();
    // How many times the hidden planner has read a planner file (for tests).
    int PlannerLoads() const { return plannerLoads_; }
    // Forgets which planner file the hidden planner holds: the next Lesson Plan reads its file.
    void ForgetPlannerFile() {
        plannerPath_.clear();
        plannerAge_ = -1;
    }

    // The attendance period computed for the table being drawn (the merge engine reads the
    // counts through its AttendancePeriodCount hook).
    bool PeriodSwitch = false;
    std::vector<std::vector<std::string>> PeriodCounts;  // per student (from 0), per code

private:
    void TextObject(ReportObject& object, int32_t& y);
    void LineObject(int32_t& y);
    void WriteText(int32_t x, int32_t y, const std::string& text);
    void RecordBox(const TReportBox& box);
    void DrawTableText(int32_t x, int32_t y, int32_t width, const std::string& text, bool bold);

    void LoadNoteText(const std::string& text);

    std::unique_ptr<richtext::TRtRichText> richText_;
    // The hidden planner, made on the first Lesson Plan object, and the file it holds (with
    // that file's age when read, so a planner saved since is read again).
    std::unique_ptr<IReportPlanner> planner_;
    std::string plannerPath_;
    int32_t plannerAge_ = -1;
    int plannerLoads_ = 0;

    bool insideObject_ = false;
    int currentObject_ = -1;
    int renderDepth_ = 0;
    struct SavedCanvas {
        bool saved = false;
        fw::TFont font;
        int32_t brushColor = 0;
        int brushStyle = 0;
    } saved_;

    // Work values of the table being drawn.
    struct GridWork;
    std::string GridCellText(const GridWork& g, const ReportObject& o, int column, int row) const;
};

}  // namespace reports
