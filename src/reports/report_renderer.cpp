// The page pass of the report renderer: targets, the running y, text objects with word wrap,
// line objects, page breaks on the printer, object boxes, the selection frame, the page frame
// and the preview's background.
#include "reports/report_renderer.h"

#include <algorithm>

#include "data/class_object.h"
#include "data/common_helpers.h"
#include "framework/graphics/canvas.h"
#include "framework/graphics/colors.h"
#include "framework/core/pascal.h"
#include "richtext/document/html_writer.h"
#include "reports/page_margins.h"
#include "reports/reports_ports.h"
#include "richtext/editor/component/rich_text.h"

namespace reports {

namespace {

std::string TrimLeft(const std::string& s) {
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    return s.substr(i);
}

std::string TrimRight(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

}  // namespace

TReportRenderer::TReportRenderer(TReportsState& state) : State(state) {
    // The attendance counts of a period computed for a table replace the class's totals.
    State.Merge.AttendancePeriodCount = [this](int student, int code, std::string& count) {
        if (!PeriodSwitch) return false;
        if (student < 1 || student > static_cast<int>(PeriodCounts.size())) return false;
        const std::vector<std::string>& counts = PeriodCounts[static_cast<size_t>(student - 1)];
        if (code < 0 || code >= static_cast<int>(counts.size())) return false;
        count = counts[static_cast<size_t>(code)];
        return true;
    };
}

TPageSurface& TReportRenderer::Target() const { return Printing && PrinterTarget ? *PrinterTarget : *Screen; }
fw::TCanvas& TReportRenderer::Canvas() const { return Target().Canvas(); }
int32_t TReportRenderer::TargetWidth() const { return Target().Width(); }
int32_t TReportRenderer::TargetHeight() const { return Target().Height(); }

int32_t TReportRenderer::ReportX(int32_t x) const {
    return x + (Printing ? 0 : PageMargins.Left) + PageMargins.Indent;
}

int32_t TReportRenderer::TopAfterBreak() const {
    return PageMargins.Top + (State.Report.Options.Box ? LineHeight / 2 : 0);
}

void TReportRenderer::UpdateLineHeight() { LineHeight = Canvas().TextHeight("ZZ"); }

int32_t TReportRenderer::ScaleToPrinter(int32_t size) const {
    const int32_t printerDpi = PrinterTarget ? PrinterTarget->PixelsPerInch() : 96;
    const int32_t screenDpi = Screen ? Screen->PixelsPerInch() : 96;
    return fw::MulDiv(size, printerDpi, screenDpi);
}

int TReportRenderer::PageCount() const {
    // A class without records of the loop (no students, assignments or team sets) has no
    // page to print or post.
    const data::gradebooktype* c = Class();
    const int32_t mode = State.Report.LoopMode;
    if (mode != lmStudents && mode != lmExams && mode != lmTeams) return 1;
    if (!c) return 0;
    switch (mode) {
        case lmStudents: return data::StudentCount(*c);
        case lmExams: return std::max(0, c->NE);
        default: return static_cast<int>(c->TeamSetNames.size());
    }
}

void TReportRenderer::SaveCanvasState() {
    fw::TCanvas& c = Canvas();
    saved_.saved = true;
    saved_.font = c.Font();
    saved_.brushColor = c.Brush().Color();
    saved_.brushStyle = static_cast<int>(c.Brush().Style());
}

void TReportRenderer::RestoreCanvasState() {
    if (!saved_.saved) return;
    fw::TCanvas& c = Canvas();
    c.Font().Assign(saved_.font);
    c.Brush().SetColor(saved_.brushColor);
    c.Brush().SetStyle(static_cast<fw::TBrushStyle>(saved_.brushStyle));
}

void TReportRenderer::SetTargetBold(bool on) {
    fw::TFont& f = Canvas().Font();
    fw::TFontStyles style = f.Style();
    if (on) style.Include(fw::TFontStyle::fsBold);
    else style.Exclude(fw::TFontStyle::fsBold);
    f.SetStyle(style);
}

void TReportRenderer::WriteText(int32_t x, int32_t y, const std::string& text) {
    Canvas().TextOut(x, y, text);
    if (Trace)
        Trace->push_back({text, x, y, Sheet, Canvas().Font().Style().Contains(fw::TFontStyle::fsBold)});
}

void TReportRenderer::RecordBox(const TReportBox& box) {
    if (BoxTrace) BoxTrace->push_back(box);
}

// ---- the page ----

void TReportRenderer::RenderReport(bool allowWhilePrinting) {
    if (Suppressed || !WindowVisible || !Screen) return;
    if (Printing && !(PrintingPage && allowWhilePrinting)) return;
    ReportType& report = Report();
    // The traces hold the last pass only (a preview that changes height is drawn twice).
    if (Trace) Trace->clear();
    if (BoxTrace) BoxTrace->clear();
    if (ChartTrace) ChartTrace->clear();
    HideUnusedCharts();
    if (OnBeforeRender) OnBeforeRender();
    // The class may have changed since the last page: working scores are prepared afresh.
    State.Merge.ForgetPreparedScores();

    fw::TCanvas& canvas = Canvas();
    fw::TFont font = report.Options.Font;
    font.SetSize(ReportFontScale(font.Size()));
    canvas.Font().Assign(font);
    UpdateLineHeight();
    SelectionShown = false;
    SelectedObject = -1;
    const bool screen = !Printing && !HtmlMode;
    if (screen) DrawPagePreviewBackground();
    canvas.Brush().SetColor(fw::clWhite);

    const bool frame = report.Options.Box;
    if (HtmlMode && frame) Html.HtmlTableOpen(TrimRight(report.Options.BoxCaption), 600);
    int32_t y = PageMargins.Top + (frame ? LineHeight / 2 : 0);
    for (int i = 0; i < static_cast<int>(report.Objects.size()); ++i) RenderReportObject(i, y);

    if (frame) {
        if (HtmlMode) {
            Html.HtmlTableClose();
        } else {
            canvas.Font().Assign(font);
            UpdateLineHeight();
            y += LineHeight / 2;
            ReportObject& o = report.Options;
            o.Left = ReportX(0);
            o.Top = PageMargins.Top - LineHeight / 2;
            o.Width = TargetWidth() - PageMargins.Right - o.Left;
            o.Height = y - PageMargins.Top;
            o.State = 0;
            DrawObjectBox(o, true);
        }
    }
    y += PageMargins.Bottom;
    if (!screen) return;
    // The preview is as high as its content, at least as high as the scroll box; a page that
    // changed height is drawn again at its new size.
    const int32_t wanted = std::max(y, MinimumScreenHeight);
    const int32_t have = Screen->Height();
    if ((wanted < have - LineHeight || wanted > have) && renderDepth_ < 2) {
        ++renderDepth_;
        Screen->Resize(Screen->Width(), wanted);
        RenderReport(allowWhilePrinting);
        --renderDepth_;
        return;
    }
    if (OnRendered) OnRendered();
}

void TReportRenderer::RenderReportObject(int index, int32_t& y) {
    ReportType& report = Report();
    ReportObject& o = report.Objects[static_cast<size_t>(index)];
    insideObject_ = true;
    currentObject_ = index;
    o.State = 0;
    o.Left = ReportX(0);
    o.Top = y;
    o.Width = TargetWidth() - ReportX(0) - PageMargins.Right;

    fw::TCanvas& canvas = Canvas();
    const fw::TFont before = canvas.Font();
    fw::TFont font = o.Font;
    font.SetSize(ReportFontScale(font.Size()));
    canvas.Font().Assign(font);
    UpdateLineHeight();
    if (o.Box) y += LineHeight;
    if (HtmlMode && o.Centred) Html.HtmlWriteLine("<center>");
    const int32_t start = y;
    // A table's attendance period captions its box while the page is drawn; the report keeps
    // the caption the teacher gave.
    const std::string caption = o.BoxCaption;
    switch (o.Kind) {
        case rkText: TextObject(o, y); break;
        case rkLine: LineObject(y); break;
        case rkGrid: RenderGridObject(index, y); break;
        case rkAttendance: RenderAttendanceObject(index, y); break;
        case rkGradeScale: RenderGradeScaleObject(index, y); break;
        case rkChart: RenderChartObject(index, y); break;
        case rkStudentNotes: RenderStudentNotesObject(index, y); break;
        case rkLessonPlan: RenderLessonPlanObject(index, y); break;
        default: break;
    }
    if (y == start) ReportLine("", 0, y);
    if (HtmlMode && o.Centred) Html.HtmlWriteLine("</center>");
    // The object may have been replaced while it drew (a table grows the list); find it again.
    ReportObject& done = report.Objects[static_cast<size_t>(index)];
    done.Height = y - done.Top;
    if (done.Box) {
        if (done.State == 1) done.State = 2;
        DrawObjectBox(done);
    }
    done.BoxCaption = caption;
    if (done.Selected) {
        SelectedObject = index;
        DrawSelectionFrame(done);
    }
    insideObject_ = false;
    currentObject_ = -1;
    Centring = false;
    canvas.Font().Assign(before);
    UpdateLineHeight();
}

void TReportRenderer::TextObject(ReportObject& o, int32_t& y) {
    if (NeedPageBreak(y, LineHeight)) y = TopAfterBreak();
    Centring = o.Centred;
    TextLeft = TextRight = -1;
    if (Printing && !HtmlMode) {
        // Measured first, so a printed box hugs its text.
        RenderTextObject(o.Content, 0, true, y);
        if (TextLeft >= 0) {
            o.Left = TextLeft;
            o.Width = TextRight - TextLeft;
        }
        TextLeft = TextRight = -1;
        RenderTextObject(o.Content, 0, false, y);
        if (TextLeft >= 0) {
            o.Left = TextLeft;
            o.Width = TextRight - TextLeft;
        }
    } else {
        RenderTextObject(o.Content, 0, false, y);
    }
}

void TReportRenderer::LineObject(int32_t& y) {
    if (NeedPageBreak(y, 2 * LineHeight)) y = TopAfterBreak();
    if (HtmlMode) {
        Html.HtmlRule();
        y += LineHeight;
        return;
    }
    y += LineHeight / 2;
    fw::TCanvas& c = Canvas();
    c.Pen().SetColor(fw::clBlack);
    c.Pen().SetStyle(fw::TPenStyle::psSolid);
    // From the left margin, where the boxes' left sides stand, not from the indented text.
    c.MoveTo(PageMargins.Left, y);
    c.LineTo(TargetWidth() - PageMargins.Right, y);
    y += LineHeight - LineHeight / 2;
}

void TReportRenderer::RenderTextObject(const std::string& text, int32_t x, bool measureOnly, int32_t& y) {
    const ReportType& report = Report();
    int student = 1, assignment = 1, teamSet = 0;
    switch (report.LoopMode) {
        case lmStudents: student = Page; break;
        case lmExams: assignment = Page; break;
        case lmTeams: teamSet = Page; break;
        default: break;
    }
    std::string expanded = State.Merge.ExpandObjectText(text, student, teamSet, assignment);
    if (HtmlMode) {
        if (!measureOnly) Html.HtmlText(Canvas().Font(), expanded);
        return;
    }
    // (push_back rather than assigning " ": g++ 12 warns wrongly of an overlapping copy there)
    if (expanded.empty()) expanded.push_back(' ');
    const int32_t usable = TargetWidth() - PageMargins.Right - ReportX(0);
    fw::TCanvas& canvas = Canvas();
    std::string line;
    for (size_t i = 0; i < expanded.size(); ++i) {
        const char ch = expanded[i];
        if (ch == '\r' || ch == '\n') {
            // CR LF (or a lone CR or LF) ends the line.
            if (ch == '\r' && i + 1 < expanded.size() && expanded[i + 1] == '\n') ++i;
            ReportLine(line, x, measureOnly, y);
            line.clear();
            x = 0;
            continue;
        }
        if (x + canvas.TextWidth(line + ch) <= usable || line.empty()) {
            line += ch;
            continue;
        }
        const bool endsWithBlank = line.back() == ' ';
        line = TrimRight(line);
        std::string carry;
        const size_t blank = line.rfind(' ');
        if (blank != std::string::npos) {
            carry = TrimLeft(line.substr(blank + 1));
            ReportLine(TrimRight(line.substr(0, blank)), x, measureOnly, y);
        } else {
            ReportLine(line, x, measureOnly, y);
        }
        x = 0;
        line = carry;
        if (endsWithBlank && !carry.empty()) line += ' ';
        line += ch;
    }
    if (!line.empty()) ReportLine(line, x, measureOnly, y);
}

void TReportRenderer::ReportLine(const std::string& text, int32_t x, bool measureOnly, int32_t& y) {
    if (!measureOnly && NeedPageBreak(y, LineHeight)) y = TopAfterBreak();
    fw::TCanvas& canvas = Canvas();
    const int32_t width = canvas.TextWidth(text);
    if (Centring) x = ((TargetWidth() - PageMargins.Right) - ReportX(0)) / 2 - width / 2;
    const int32_t left = ReportX(x);
    if (TextLeft < 0 || left < TextLeft) TextLeft = left;
    if (left + width > TextRight) TextRight = left + width;
    if (measureOnly) return;
    if (HtmlMode) Html.HtmlLine(text);
    else WriteText(left, y, text);
    y += LineHeight;
}

void TReportRenderer::ReportTextRun(const std::string& text, int32_t& x, int32_t y) {
    if (NeedPageBreak(y, LineHeight)) y = TopAfterBreak();
    const int32_t width = Canvas().TextWidth(text);
    const int32_t left = ReportX(x);
    if (TextLeft < 0 || left < TextLeft) TextLeft = left;
    if (left + width > TextRight) TextRight = left + width;
    if (HtmlMode) Html.HtmlWrite(richtext::HtmlEscape(text));
    else WriteText(left, y, text);
    x += width;
}

bool TReportRenderer::WouldNeedPageBreak(int32_t y, int32_t height) const {
    if (HtmlMode || !Printing) return false;
    if (y + height + LineHeight + PageMargins.Bottom <= TargetHeight()) return false;
    if (y < 5 * LineHeight) return false;
    return true;
}

bool TReportRenderer::MoveObjectToNextSheet(int index, int32_t& y, int32_t height) {
    const bool inside = insideObject_;
    insideObject_ = false;
    const bool broke = NeedPageBreak(y, height);
    insideObject_ = inside;
    if (!broke) return false;
    ReportObject& o = Report().Objects[static_cast<size_t>(index)];
    y = PageMargins.Top;
    o.Top = y;
    o.State = 0;
    if (o.Box) y += LineHeight / 2;
    return true;
}

bool TReportRenderer::NeedPageBreak(int32_t y, int32_t height) {
    if (!WouldNeedPageBreak(y, height)) return false;
    ReportType& report = Report();
    if (insideObject_ && currentObject_ >= 0 && currentObject_ < static_cast<int>(report.Objects.size())) {
        ReportObject& o = report.Objects[static_cast<size_t>(currentObject_)];
        o.State = 1;
        o.Height = y - o.Top;
        if (o.Box) DrawObjectBox(o);
    }
    if (report.Options.Box) {
        ReportObject& f = report.Options;
        f.Top = PageMargins.Top - LineHeight / 2;
        f.Left = ReportX(0);
        f.Width = TargetWidth() - PageMargins.Right - f.Left - PageMargins.Indent;
        f.Height = y - PageMargins.Top + LineHeight / 2;
        f.State = 0;
        DrawObjectBox(f, true);
    }
    Target().NewPage();
    ++Sheet;
    if (insideObject_ && currentObject_ >= 0 && currentObject_ < static_cast<int>(report.Objects.size()))
        report.Objects[static_cast<size_t>(currentObject_)].Top = PageMargins.Top - 2 * LineHeight;
    return true;
}

void TReportRenderer::DrawObjectBox(ReportObject& o, bool frame) {
    if (HtmlMode) return;
    fw::TCanvas& c = Canvas();
    const fw::TFont font = c.Font();
    const fw::TColor penColor = c.Pen().Color();
    const fw::TPenStyle penStyle = c.Pen().Style();
    c.Pen().SetColor(fw::clBlack);
    c.Pen().SetStyle(fw::TPenStyle::psSolid);
    const int32_t left = o.Left - PageMargins.Indent;
    const int32_t right = left + o.Width + 2 * PageMargins.Indent;
    const int32_t top = o.Top + LineHeight;
    const int32_t bottom = o.Top + o.Height - 1;
    // Lines leave out their last point, so each side runs one past its corner.
    switch (o.State) {
        case 1:
            c.MoveTo(left, bottom);
            c.LineTo(left, top);
            c.LineTo(right, top);
            c.LineTo(right, bottom + 1);
            break;
        case 2:
            c.MoveTo(left, top);
            c.LineTo(left, bottom);
            c.LineTo(right, bottom);
            c.LineTo(right, top - 1);
            break;
        default:
            c.MoveTo(left, top);
            c.LineTo(right, top);
            c.LineTo(right, bottom);
            c.LineTo(left, bottom);
            c.LineTo(left, top);
            break;
    }
    TReportBox box{left, top, right, bottom, o.State, "", Sheet, frame};
    const std::string caption = TrimRight(o.BoxCaption);
    if (!caption.empty() && o.State != 2) {
        // The caption stands in the line above the box's top edge, right-aligned at the right
        // margin (where a printed box that hugs its text does not reach), in a cleared cell.
        const int32_t cellWidth = c.TextWidth(caption + "ZZZZ");
        const int32_t cellRight = TargetWidth() - PageMargins.Right;
        const int32_t cellLeft = cellRight - cellWidth;
        // A page frame printed without a top margin has no line above it: its caption then
        // stands on its edge, at the page's top.
        const int32_t cellTop = std::max(0, top - LineHeight);
        c.Brush().SetColor(fw::clWhite);
        c.FillRect({cellLeft, cellTop, cellRight, cellTop + LineHeight});
        WriteText(cellLeft + c.TextWidth("ZZ"), cellTop, caption);
        box.Caption = caption;
    }
    RecordBox(box);
    c.Font().Assign(font);
    c.Pen().SetColor(penColor);
    c.Pen().SetStyle(penStyle);
}

void TReportRenderer::DrawSelectionFrame(const ReportObject& o) {
    if (HtmlMode) return;
    SelectionShown = true;
    fw::TCanvas& c = Canvas();
    const fw::TPenStyle style = c.Pen().Style();
    const fw::TBrushStyle brush = c.Brush().Style();
    c.Pen().SetStyle(fw::TPenStyle::psDot);
    c.Pen().SetColor(fw::clBlack);
    c.Brush().SetStyle(fw::TBrushStyle::bsClear);
    c.Rectangle(o.Left, o.Top, o.Left + o.Width, o.Top + o.Height - 1);
    c.Pen().SetStyle(style);
    c.Brush().SetStyle(brush);
}

void TReportRenderer::DrawPagePreviewBackground() {
    if (!Screen) return;
    fw::TCanvas& c = Screen->Canvas();
    const int32_t w = Screen->Width(), h = Screen->Height();
    const int32_t left = PageMargins.Left - 3, top = PageMargins.Top - 3;
    const int32_t right = w - PageMargins.Right + 3, bottom = h - PageMargins.Bottom + 3;
    c.Brush().SetStyle(fw::TBrushStyle::bsSolid);
    c.Brush().SetColor(fw::RGB(160, 160, 164));
    c.FillRect({0, 0, w, top});
    c.FillRect({0, bottom, w, h});
    c.FillRect({0, top, left, bottom});
    c.FillRect({right, top, w, bottom});
    c.Brush().SetColor(fw::clWhite);
    c.Pen().SetColor(fw::clBlack);
    c.Pen().SetStyle(fw::TPenStyle::psSolid);
    c.Rectangle(left, top, right, bottom);
    for (int i = 0; i <= 3; ++i) {
        c.MoveTo(left + 4, bottom + i);
        c.LineTo(right + i, bottom + i);
        c.LineTo(right + i, top + 4);
    }
}

}  // namespace reports
