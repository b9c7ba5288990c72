// Text primitives of the test page: metrics, lines, wrapped text (plain and rich) and the rule
// drawn for a line of underscores.
#include "exams/text_output.h"

#include <algorithm>

#include "data/html_export.h"
#include "data/test_model.h"
#include "exams/rich_text_services.h"
#include "reports/page_margins.h"
#include "richtext/document/rt_framework.h"
#include "richtext/editor/component/form_values.h"
#include "richtext/editor/component/rich_text.h"

namespace exams {

using reports::PageMargins;

void WrapText(const std::string& text, int32_t x, int32_t wrapWidth,
              const std::function<int32_t(const std::string&)>& widthOf,
              const std::function<void(const std::string&)>& emit) {
    std::string line;
    int32_t right = x;
    // Set when a blank that did not fit ended the line: the blanks after it and a line break
    // right behind them belong to the line already emitted.
    bool endedAtBlank = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (endedAtBlank && (c == ' ' || c == '\r')) {
            if (c == '\r') {
                if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
                endedAtBlank = false;
            }
            continue;
        }
        endedAtBlank = false;
        if (c == '\r') {
            emit(line);
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
            line.clear();
            right = x;
            continue;
        }
        const int32_t w = widthOf(std::string(1, c));
        // A character always goes on an empty line, so one wider than the line cannot stall.
        if (right + w < wrapWidth || line.empty()) {
            line += c;
            right += w;
            continue;
        }
        // A blank that does not fit ends the line where its last word ends: that word fits, so
        // it stays, and the next line starts with the next word.
        if (c == ' ') {
            while (!line.empty() && line.back() == ' ') line.pop_back();
            emit(line);
            line.clear();
            right = x;
            endedAtBlank = true;
            continue;
        }
        // The line breaks after its last blank: the word after it (nothing when the line ended
        // with a blank) starts the next line.
        std::string carried;
        const size_t blank = line.rfind(' ');
        if (blank != std::string::npos) {
            carried = line.substr(blank + 1);
            std::string part = line.substr(0, blank);
            while (!part.empty() && part.back() == ' ') part.pop_back();
            emit(part);
        } else {
            // No blank: the word is split where it reached the width.
            emit(line);
        }
        line = carried + c;
        right = x + widthOf(line);
    }
    if (!line.empty()) emit(line);
}

TTextOutput::TTextOutput() = default;
TTextOutput::~TTextOutput() = default;

int32_t TTextOutput::TextWidthOf(const std::string& text) const { return Canvas().TextWidth(text); }

int32_t TTextOutput::BubbleLineHeight() const {
    return PrinterOutput ? Canvas().TextHeight("ZZHIyg") + 2 : Canvas().TextHeight("ZZHI");
}

void TTextOutput::UpdateLineHeight() { LineHeight = Canvas().TextHeight("ZZyg_") + 1; }

int32_t TTextOutput::UsableWidth() const { return surface_->Width() - PageMargins.Left - PageMargins.Right; }

int32_t TTextOutput::PageHeight() const { return surface_->Height(); }

int32_t TTextOutput::PageX(int32_t x) const {
    // The test page starts its text at the left margin itself: the reports' indent off the page
    // frame is theirs alone.
    int32_t px = x + PageMargins.Left;
    if (ColumnLayout) px += (ColumnIndex - 1) * ColumnWidth;
    return px;
}

void TTextOutput::SetBold(bool on) {
    fw::TFontStyles s = Font().Style();
    Font().SetStyle(s.Set(fw::TFontStyle::fsBold, on));
}

void TTextOutput::SetItalic(bool on) {
    fw::TFontStyles s = Font().Style();
    Font().SetStyle(s.Set(fw::TFontStyle::fsItalic, on));
}

void TTextOutput::SetUnderline(bool on) {
    fw::TFontStyles s = Font().Style();
    Font().SetStyle(s.Set(fw::TFontStyle::fsUnderline, on));
}

fw::TFont TTextOutput::BaseFont() {
    // The rich-text document model's default font.
    fw::TFont font;
    font.SetName("Times New Roman");
    font.SetSize(10);
    font.SetColor(fw::clBlack);
    font.SetStyle(fw::TFontStyles{});
    return font;
}

void TTextOutput::ResetPageFont() {
    fw::TFont base = BaseFont();
    Font().SetName(base.Name());
    Font().SetSize(base.Size());
    Font().SetColor(base.Color());
    Font().SetStyle(base.Style());
    UpdateLineHeight();
}

bool TTextOutput::PageBreakIfNeeded(int32_t y, int32_t height) {
    if (!PrinterOutput || !surface_->IsPrinter() || MeasureOnly || SizingPass) return false;
    if (y + LineHeight + height + PageMargins.Bottom <= PageHeight()) return false;
    if (y < 5 * LineHeight) return false;
    // A sheet asked for and still empty is the new sheet already.
    if (!sheetPending_) {
        sheetPending_ = true;
        ++Sheet;
    }
    return true;
}

void TTextOutput::StartPendingSheet() {
    if (!sheetPending_) return;
    sheetPending_ = false;
    surface_->NewPage();
}

void TTextOutput::PutText(int32_t pageX, int32_t y, const std::string& text) {
    if (!Drawing()) return;
    if (!text.empty()) {
        StartPendingSheet();
        Canvas().Brush().SetStyle(fw::TBrushStyle::bsClear);
        Canvas().TextOut(pageX, y, text);
    }
    if (Trace && !text.empty())
        Trace->push_back({text, pageX, y, Sheet, Font().Style().Contains(fw::TFontStyle::fsBold), Font().Color()});
}

void TTextOutput::DrawLine(const std::string& text, int32_t x, int32_t& y) {
    if (CentreLines && !SizingPass) {
        const int32_t w = TextWidthOf(text);
        x = ColumnLayout ? x + ColumnWidth / 2 - w / 2 : UsableWidth() / 2 - w / 2;
    }
    if (!text.empty()) LineRightMax = std::max(LineRightMax, x + TextWidthOf(text));
    if (Drawing()) {
        if (PageBreakIfNeeded(y, LineHeight)) y = PageMargins.Top;
        PutText(PageX(x), y, text);
    }
    y += LineHeight;
}

void TTextOutput::DrawTextAt(const std::string& text, int32_t& x, int32_t y) {
    if (IndentX >= 0 && IndentX > x) x = IndentX;
    if (Drawing()) {
        if (PageBreakIfNeeded(y, LineHeight)) y = PageMargins.Top;
        PutText(PageX(x), y, text);
    }
    x += TextWidthOf(text);
    if (!text.empty()) LineRightMax = std::max(LineRightMax, x);
}

void TTextOutput::DrawWrappedText(const std::string& textIn, int32_t x, int32_t& y) {
    std::string text = textIn.empty() ? std::string(" ") : textIn;
    if (CurrentQuestion) text = data::ExpandRandomValues(text, *CurrentQuestion, CurrentVersion);
    int32_t wrapWidth = UsableWidth() - kWrapGap;
    // A column keeps the same gap at its right end, so a full line of one column never runs
    // into the first letter of the next.
    if (ColumnLayout) wrapWidth = ColumnWidth - kWrapGap;
    if (WrapLimit >= 0) wrapWidth = WrapLimit;
    if (text.rfind("{\\rtf1", 0) == 0) {
        DrawRichTextBlock(text, wrapWidth, y);
        return;
    }
    if (IndentX >= 0 && IndentX > x) x = IndentX;
    WrapText(
        text, x, wrapWidth, [this](const std::string& s) { return TextWidthOf(s); },
        [&](const std::string& line) { EmitLine(line, x, y); });
}

void TTextOutput::EmitLine(const std::string& line, int32_t x, int32_t& y) {
    const bool centred = CentreLines;
    if (AlignCentreLines) CentreLines = true;
    const int32_t w = TextWidthOf(line);
    const int32_t right = x + w;
    LineRightMax = std::max(LineRightMax, right);
    if (AlignRightLines && right < AlignRightEdge) x += AlignRightEdge - right;
    const bool rule = !line.empty() && line.find_first_not_of('_') == std::string::npos;
    if (rule && !MeasureOnly) {
        if (ColumnLayout && CentreLines) x = x + ColumnWidth / 2 - w / 2;
        if (Drawing()) {
            StartPendingSheet();
            fw::TCanvas& c = Canvas();
            c.Pen().SetColor(Font().Color());
            const int32_t ruleY = y + LineHeight / 3;
            c.MoveTo(PageX(x), ruleY);
            c.LineTo(PageX(x) + w, ruleY);
        }
        y += LineHeight;
    } else {
        DrawLine(line, x, y);
    }
    CentreLines = centred;
}

int32_t TTextOutput::RichTextWidth(const std::string& text, const fw::TRect& rect, int32_t height) {
    const int32_t offered = std::max(1, rect.Right - rect.Left);
    const auto key = std::make_tuple(text, offered, Canvas().PixelsPerInch());
    const auto known = richTextWidths_.find(key);
    if (known != richTextWidths_.end()) return known->second;
    // Narrower rectangles only ever give the text more lines.
    int32_t low = 1, high = offered;
    while (low < high) {
        const int32_t mid = low + (high - low) / 2;
        fw::TRect narrower = rect;
        narrower.Right = narrower.Left + mid;
        if (richText_->PrintToCanvas(Canvas(), 100, narrower, 0, 999, true) <= height) high = mid;
        else low = mid + 1;
    }
    if (richTextWidths_.size() >= 512) richTextWidths_.clear();
    richTextWidths_.emplace(key, high);
    return high;
}

richtext::TRtRichText& TTextOutput::RichTextEditor() {
    if (!richText_) {
        richtext::InitializeRichTextDocument();
        richText_ = std::make_unique<richtext::TRtRichText>();
        richtext::ApplyFormValues(*richText_, {.TextSaveFormat = "RTF"});
    }
    return *richText_;
}

void TTextOutput::DrawRichTextBlock(const std::string& text, int32_t wrapWidth, int32_t& y) {
    const fw::TFont font = Font();
    const fw::TBrush brush = Canvas().Brush();
    RichTextEditor().Engine().LoadLaidOut(text, "RTF");
    const int32_t indent = IndentX >= 0 ? IndentX : 0;
    fw::TRect rect;
    rect.Left = PageX(std::max(IndentX, 0));
    rect.Right = rect.Left + wrapWidth - indent;
    rect.Top = y;
    rect.Bottom = y + 2000;
    const int32_t height = richText_->PrintToCanvas(Canvas(), 100, rect, 0, 999, true);
    // The versions of a random-number question are set side by side by the right ends of
    // their lines, measured first; a rich text counts with the width it really takes.
    if (MeasureOnly && CurrentQuestion && CurrentQuestion->MRO1 == 1)
        LineRightMax = std::max(LineRightMax, indent + RichTextWidth(text, rect, height));
    if (Drawing()) {
        StartPendingSheet();
        rect.Bottom = y + height;
        if (SelectedItem && !PrinterOutput) HighlightAllText(*richText_);
        richText_->PrintToCanvas(Canvas(), 100, rect, 0, 999, false);
        if (Trace) Trace->push_back({"{rich text}", rect.Left, y, Sheet, false, font.Color()});
    }
    y += height;
    Font().Assign(font);
    Font().SetCharset(fw::DEFAULT_CHARSET);
    Canvas().Brush().Assign(brush);
}

}  // namespace exams
