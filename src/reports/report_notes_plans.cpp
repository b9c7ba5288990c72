// Student Notes and Lesson Plan objects, and the rich-text blocks both draw. Notes are the
// page student's own notes and the general comments listed for the student, numbered from 1
// (blank ones take no number). A Lesson Plan object prints the lessons of a planner file
// between its start and end day under one heading bar per date, read through a hidden
// planner that is made once and kept, with the file it last read.
#include <algorithm>

#include "data/class_object.h"
#include "data/common_helpers.h"
#include "data/date_routines.h"
#include "data/html_export.h"
#include "framework/core/datetime.h"
#include "framework/core/files.h"
#include "framework/core/format_settings.h"
#include "framework/core/pascal.h"
#include "framework/core/streams.h"
#include "framework/graphics/canvas.h"
#include "reports/page_margins.h"
#include "reports/report_renderer.h"
#include "reports/reports_ports.h"
#include "richtext/document/html_writer.h"
#include "richtext/editor/component/form_values.h"
#include "richtext/editor/component/rich_text.h"

namespace reports {

TReportRenderer::~TReportRenderer() = default;

std::string DayOrdinalSuffix(int day) {
    if (day % 100 >= 11 && day % 100 <= 13) return "th";
    switch (day % 10) {
        case 1: return "st";
        case 2: return "nd";
        case 3: return "rd";
        default: return "th";
    }
}

richtext::TRtRichText& TReportRenderer::RichText() {
    if (!richText_) {
        richtext::InitializeRichTextDocument();
        richText_ = std::make_unique<richtext::TRtRichText>();
        richtext::ApplyFormValues(*richText_, {.TextSaveFormat = "RTF"});
    }
    return *richText_;
}

void TReportRenderer::LoadNoteText(const std::string& text) {
    richtext::TRtRichText& editor = RichText();
    TReportsPorts& ports = ReportsPorts();
    if (ports.SetEditorText) {
        ports.SetEditorText(editor, text);
        return;
    }
    editor.Engine().LoadLaidOut(text, text.compare(0, 6, "{\\rtf1") == 0 ? "RTF" : "ANSI");
}

void TReportRenderer::RenderRichTextBlock(int32_t x, int32_t& y, int32_t* top) {
    fw::TCanvas& canvas = Canvas();
    const fw::TFont font = canvas.Font();
    const fw::TBrush brush = canvas.Brush();
    fw::TRect rect;
    rect.Left = ReportX(std::max(x, 0));
    rect.Right = rect.Left + (TargetWidth() - PageMargins.Right) - x;
    rect.Top = y;
    rect.Bottom = y + 2000;
    richtext::TRtRichText& editor = RichText();
    const int32_t height = editor.PrintToCanvas(canvas, 100, rect, 0, 999, true);
    // On paper a block that fits on a sheet is not cut at the sheet's bottom.
    if (NeedPageBreak(y, height)) y = TopAfterBreak();
    if (top) *top = y;
    rect.Top = y;
    rect.Bottom = y + height;
    editor.PrintToCanvas(canvas, 100, rect, 0, 999, false);
    if (Trace) Trace->push_back({"{rich text}", rect.Left, y, Sheet, false});
    y += height;
    canvas.Font().Assign(font);
    canvas.Brush().Assign(brush);
}

// ---- student notes ----

int TReportRenderer::StudentOfPage() const { return State.Report.LoopMode == lmStudents ? Page : 0; }

void TReportRenderer::RenderStudentNotesObject(int, int32_t& y) {
    const int student = StudentOfPage();
    if (student == 0) {
        ReportLine("Student Notes Only Works On Student Looping Report", 0, y);
        return;
    }
    data::gradebooktype* c = Class();
    const data::studenttype* s = c ? data::StudentAt(*c, student) : nullptr;
    if (!s) return;
    int counter = 0;
    // Copies: a note written may make the editor lay out again, never the class change.
    const std::vector<std::string> notes = s->Notes;
    for (const std::string& note : notes) WriteStudentNote(counter, note, y);
    std::vector<int32_t> numbers;
    data::StudentCommentNumbers(*c, s, numbers);
    for (int32_t k : numbers)
        if (k >= 1 && k <= static_cast<int32_t>(c->GeneralComments.size()))
            WriteStudentNote(counter, c->GeneralComments[static_cast<size_t>(k - 1)], y);
}

void TReportRenderer::WriteStudentNote(int& counter, const std::string& note, int32_t& y) {
    LoadNoteText(note);
    richtext::TRtRichText& editor = RichText();
    editor.SetTextSaveFormat("ANSI");
    fw::TMemoryStream stream;
    editor.SaveToStream(stream);
    editor.SetTextSaveFormat("RTF");
    std::string plain = stream.DataString();
    data::TrimTrailingBlanks(plain);
    while (!plain.empty() && static_cast<unsigned char>(plain.back()) <= ' ') plain.pop_back();
    if (plain.empty() || plain == std::string(1, '\0')) return;
    ++counter;
    if (HtmlMode) {
        // A rich note becomes markup of its own; a plain one is escaped first.
        const bool rich = note.compare(0, 6, "{\\rtf1") == 0;
        Html.HtmlWriteLine(rich ? data::TextToHtml(note, nullptr, -1) : data::LineBreaksToHtml(richtext::HtmlEscape(note)));
        return;
    }
    int32_t top = y;
    RenderRichTextBlock(Canvas().TextWidth("ZZ_  "), y, &top);
    WriteText(ReportX(0), top, fw::IntToStr(counter) + ".");
}

// ---- lesson plans ----

void TReportRenderer::RenderLessonPlanObject(int index, int32_t& y) {
    TReportsPorts& ports = ReportsPorts();
    if (!planner_) {
        if (ports.CreatePlanner) planner_ = ports.CreatePlanner();
        plannerPath_.clear();
        plannerAge_ = -1;
    }
    const ReportObject& o = Report().Objects[static_cast<size_t>(index)];
    const size_t marker = o.PlannerFile.find(kPlanMarker);
    if (marker == std::string::npos) {
        ReportLine("No Lesson Plan File Selected", 0, y);
        return;
    }
    const std::string name = o.PlannerFile.substr(0, marker);
    const std::string path = o.PlannerFile.substr(marker + std::string(kPlanMarker).size());
    const std::string file = fw::ResolvePathNoCase(path);
    if (!fw::FileExists(file)) {
        ReportLine("Lesson Plan Not Found On Disk [" + path + "]", 0, y);
        return;
    }
    // The planner is read again only for another file, or when its file was saved since.
    const int32_t age = fw::FileAge(file);
    if (path != plannerPath_ || age != plannerAge_) {
        if (!planner_ || !planner_->LoadPlanner(file)) {
            plannerPath_.clear();
            ReportLine("Lesson Plan Not Found On Disk [" + path + "]", 0, y);
            return;
        }
        ++plannerLoads_;
        plannerPath_ = path;
        plannerAge_ = age;
    }

    const int32_t start = data::DateStringToDayNumber(data::kStoredDatePicture, o.StartDay, 0);
    const int32_t end = data::DateStringToDayNumber(data::kStoredDatePicture, o.EndDay, 0);
    int written = 0;
    int32_t previous = 0;
    for (int i = 0; i < planner_->LessonCount(); ++i) {
        const TReportLesson lesson = planner_->Lesson(i);
        if (!data::IsValidDMY(lesson.Day, lesson.Month, lesson.Year, 0)) continue;
        const int32_t date = data::DMYToDayNumber(lesson.Day, lesson.Month, lesson.Year, 0);
        if (date < start || date > end) continue;
        WriteLessonEvent(i, written == 0 || date != previous, y);
        previous = date;
        ++written;
    }
    if (written == 0) {
        ReportLine("", 0, y);
        if (start != end)
            ReportLine("No Lesson Plans from " + o.StartDay + " to " + o.EndDay + " in " + name, 0, y);
        else
            ReportLine("No Lesson Plan on " + o.StartDay + " in " + name, 0, y);
        ReportLine("", 0, y);
    }
}

void TReportRenderer::WriteLessonEvent(int event, bool newDate, int32_t& y) {
    const TReportLesson lesson = planner_->Lesson(event);
    WriteLessonDateHeading(lesson.Day, lesson.Month, lesson.Year, newDate, event, y);
    SaveCanvasState();
    fw::TFont& font = Canvas().Font();
    font.SetSize(10);
    SetTargetBold(true);
    UpdateLineHeight();
    ReportLine(lesson.Title, 0, y);
    ReportLine("", 0, y);
    for (const auto& [label, text] : lesson.Fields) {
        SetTargetBold(true);
        ReportLine(label, 0, y);
        SetTargetBold(false);
        ReportLine("", 0, y);
        if (!HtmlMode) {
            LoadNoteText(text);
            RenderRichTextBlock(0, y);
        }
        ReportLine("", 0, y);
        ReportLine("", 0, y);
    }
    RestoreCanvasState();
    UpdateLineHeight();
}

void TReportRenderer::WriteLessonDateHeading(int day, int month, int year, bool newDate, int event, int32_t& y) {
    fw::TCanvas& c = Canvas();
    const int32_t usable = TargetWidth() - 2 * ReportX(0);
    SaveCanvasState();
    if (newDate) {
        const fw::TFormatSettings& names = fw::FormatSettings();
        const int weekday = data::DayOfWeekOfDMY(day, month, year, 0);  // 0 Sunday
        const std::string text = names.LongDayNames[static_cast<size_t>(std::clamp(weekday, 0, 6))] + ", " +
                                 names.LongMonthNames[static_cast<size_t>(std::clamp(month, 1, 12) - 1)] + " " +
                                 fw::IntToStr(day) + DayOrdinalSuffix(day);
        fw::TFont& font = c.Font();
        font.SetSize(12);
        font.SetStyle(fw::TFontStyles{fw::TFontStyle::fsBold});
        font.SetColor(fw::clWhite);
        const int32_t h = c.TextHeight("Zy");
        const int32_t barHeight = h + 2 * (h / 4);
        UpdateLineHeight();
        if (NeedPageBreak(y, barHeight + LineHeight)) y = TopAfterBreak();
        if (HtmlMode) {
            Html.HtmlLine(text);
        } else {
            c.Brush().SetStyle(fw::TBrushStyle::bsSolid);
            c.Brush().SetColor(fw::clBlack);
            c.FillRect({ReportX(0), y, usable, y + barHeight});
            c.Brush().SetStyle(fw::TBrushStyle::bsClear);
            WriteText(ReportX(0) + (usable - ReportX(0) - c.TextWidth(text)) / 2, y + h / 4, text);
        }
        y += barHeight + 2;
    } else if (!HtmlMode) {
        const int32_t half = c.TextHeight("A") / 2;
        if (NeedPageBreak(y, 2 * half + LineHeight)) y = TopAfterBreak();
        y += half;
        c.Pen().SetColor(fw::clBlack);
        c.Pen().SetStyle(fw::TPenStyle::psSolid);
        c.Pen().SetWidth(1);
        c.MoveTo(ReportX(0), y);
        c.LineTo(usable, y);
        y += half;
    }
    const std::string time = planner_->LessonTimeText(event);
    if (!time.empty()) {
        fw::TFont& font = c.Font();
        font.Assign(saved_.font);
        font.SetSize(8);
        font.SetStyle(fw::TFontStyles{fw::TFontStyle::fsBold});
        UpdateLineHeight();
        ReportLine(time, 0, y);
    }
    RestoreCanvasState();
    UpdateLineHeight();
    ReportLine("", 0, y);
}

}  // namespace reports
