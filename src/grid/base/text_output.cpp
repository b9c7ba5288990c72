// Cell text output: word wrapping that starts from an estimate by the average character width
// and adjusts it to the longest part that fits, and drawing of aligned, clipped lines with an
// underlined accelerator character.
#include "grid/base/text_output.h"

#include <algorithm>

namespace grid {

int32_t TgdCanvasMeasure::Width(std::string_view text) const {
    if (text.empty()) return 0;
    return canvas_.TextWidth(std::string(text));
}

const fw::TTextMetric& TgdCanvasMeasure::Metrics() const {
    if (!haveMetrics_) {
        metrics_ = canvas_.TextMetrics();
        haveMetrics_ = true;
    }
    return metrics_;
}

bool IsLineBreakChar(std::string_view text, size_t i) { return i < text.size() && (text[i] == '\r' || text[i] == '\n'); }

bool SkipLineBreak(std::string_view text, size_t& i) {
    if (!IsLineBreakChar(text, i)) return false;
    char first = text[i++];
    if (IsLineBreakChar(text, i) && text[i] != first) ++i;
    return true;
}

bool IsBlank(std::string_view text, size_t i) { return i < text.size() && (text[i] == ' ' || text[i] == '\t'); }

bool EndsWithLineBreak(std::string_view text, size_t position) {
    return position > 0 && position <= text.size() && IsLineBreakChar(text, position - 1);
}

bool HasRoomForWrap(int32_t availableHeight, int32_t lineHeight) {
    return availableHeight - lineHeight >= lineHeight / 3;
}

int32_t NextLine(const TgdTextMeasure& m, std::string_view text, TgdHorzAlignment align, int32_t width) {
    if (text.empty()) return 0;
    size_t lead = 0;
    if (align == TgdHorzAlignment::htaRight)
        while (IsBlank(text, lead)) ++lead;
    std::string_view t = text.substr(lead);
    size_t len = t.size();
    int32_t avg = std::max(1, m.Metrics().tmAveCharWidth);
    // The estimate stops at the first line break. Only the part looked at is searched for one:
    // a line's search must not run over the rest of a long text.
    size_t est = std::min<size_t>(static_cast<size_t>(std::max(0, width) / avg), len);
    for (size_t i = 0; i < est; ++i)
        if (IsLineBreakChar(t, i)) {
            est = i;
            break;
        }
    // A longer part is never narrower, so the adjustment, one character at a time up to the
    // longest part that fits (and holds no break) or down to one that fits, is a search:
    // doubling steps to pass the end, then halving between the last part that fits and the
    // first that does not.
    auto fits = [&](size_t n) { return m.Width(t.substr(0, n)) <= width; };
    auto lastFitting = [&](size_t fitting, size_t tooWide) {
        while (tooWide - fitting > 1) {
            size_t mid = fitting + (tooWide - fitting) / 2;
            (fits(mid) ? fitting : tooWide) = mid;
        }
        return fitting;
    };
    int32_t w = m.Width(t.substr(0, est));
    if (w < width) {
        for (size_t step = 1;; step *= 2) {
            size_t next = std::min(len, est + step);
            for (size_t i = est; i < next; ++i)
                if (IsLineBreakChar(t, i)) {
                    next = i;
                    break;
                }
            if (next == est) break;
            if (!fits(next)) {
                est = lastFitting(est, next);
                break;
            }
            const bool stopped = next < std::min(len, est + step) || next == len;
            est = next;
            if (stopped) break;
        }
    } else if (w > width) {
        est = fits(0) ? lastFitting(0, est) : 0;
    }
    // Inside a word: cut after the last blank of the line.
    if (est < len && !IsBlank(t, est) && !IsLineBreakChar(t, est)) {
        size_t cut = est;
        while (cut > 0 && !IsBlank(t, cut - 1)) --cut;
        if (cut > 0) est = cut;
    }
    if (align == TgdHorzAlignment::htaRight) {
        size_t end = est;
        while (end > 0 && IsBlank(t, end - 1)) --end;
        if (end > 0) est = end;
    } else {
        while (IsBlank(t, est)) ++est;
    }
    if (IsLineBreakChar(t, est)) SkipLineBreak(t, est);
    if (est == 0) est = 1;
    return static_cast<int32_t>(est + lead);
}

void BreakIntoLines(const TgdTextMeasure& m, std::string_view text, int32_t height, int32_t maxLines,
                    TgdIntegerList& lines, bool wordWrap, TgdHorzAlignment align, int32_t width) {
    lines.Clear();
    if (!wordWrap || !HasRoomForWrap(height, m.LineHeight())) {
        lines.Add(0);
        return;
    }
    size_t pos = 0;
    while (pos < text.size() && (maxLines == 0 || lines.Count() < maxLines)) {
        lines.Add(static_cast<int32_t>(pos));
        pos += static_cast<size_t>(NextLine(m, text.substr(pos), align, width - 1));
    }
    if (lines.Count() == 0) lines.Add(0);
    if (EndsWithLineBreak(text, text.size()) && (maxLines == 0 || lines.Count() < maxLines))
        lines.Add(static_cast<int32_t>(text.size()));
}

int32_t MeasureTextHeight(const TgdTextMeasure& m, std::string_view text, int32_t width, bool wordWrap,
                          TgdHorzAlignment align, int32_t* lineCount) {
    int32_t count = 1;
    if (wordWrap) {
        count = 0;
        for (size_t pos = 0; pos < text.size();) {
            pos += static_cast<size_t>(NextLine(m, text.substr(pos), align, width - 1));
            ++count;
        }
        count = std::max(count, 1);
        if (EndsWithLineBreak(text, text.size())) ++count;
    }
    if (lineCount) *lineCount = count;
    return count * m.LineHeight();
}

int32_t FirstLineTop(int32_t top, const fw::TRect& rect, const TgdIntegerList* lines, const TgdTextMeasure& m,
                     TgdVertAlignment valign) {
    if (!lines || valign == TgdVertAlignment::vtaTop || valign == TgdVertAlignment::vtaDefault) return top;
    int32_t lh = m.LineHeight();
    if (valign == TgdVertAlignment::vtaBottom) {
        int32_t y = rect.Bottom - m.Metrics().tmHeight;
        for (int32_t i = 1; i < lines->Count() && y - lh >= top; ++i) y -= lh;
        return y;
    }
    int32_t total = lines->Count() * lh;
    int32_t space = rect.Bottom - top;
    if (total + 1 >= space) return top;
    return top + (space - total) / 2;
}

namespace {

// One line at (x, y) clipped to clip, with the character at accelerator (1-based) underlined.
void DrawLine(fw::TCanvas& c, const std::string& line, int32_t x, int32_t y, int32_t accelerator, fw::TRect clip) {
    if (clip.Left >= clip.Right || clip.Top >= clip.Bottom) return;
    if (accelerator < 1 || accelerator > static_cast<int32_t>(line.size())) {
        c.ExtTextOut(x, y, fw::ETO_CLIPPED, &clip, line);
        return;
    }
    std::string before = line.substr(0, static_cast<size_t>(accelerator - 1));
    std::string mark = line.substr(static_cast<size_t>(accelerator - 1), 1);
    std::string after = line.substr(static_cast<size_t>(accelerator));
    c.ExtTextOut(x, y, fw::ETO_CLIPPED, &clip, before);
    x += c.TextWidth(before);
    clip.Left = std::max(clip.Left, x);
    if (clip.Left >= clip.Right) return;
    fw::TFontStyles old = c.Font().Style();
    c.Font().SetStyle(old + fw::TFontStyles{fw::TFontStyle::fsUnderline});
    c.ExtTextOut(x, y, fw::ETO_CLIPPED, &clip, mark);
    x += c.TextWidth(mark);
    c.Font().SetStyle(old);
    clip.Left = std::max(clip.Left, x);
    if (clip.Left < clip.Right) c.ExtTextOut(x, y, fw::ETO_CLIPPED, &clip, after);
}

std::string WithoutTrailingBreak(std::string_view line) {
    size_t n = line.size();
    while (n > 0 && IsLineBreakChar(line, n - 1)) --n;
    return std::string(line.substr(0, n));
}

// Line breaks inside a single line show as one blank each.
std::string BreaksAsBlanks(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        if (SkipLineBreak(text, i)) {
            out += ' ';
        } else {
            out += text[i++];
        }
    }
    return out;
}

}  // namespace

void DrawCellText(fw::TCanvas& canvas, const std::string& text, int32_t cellHeight, int32_t accelerator,
                  bool wordWrap, TgdVertAlignment valign, TgdHorzAlignment halign, int32_t top, int32_t left,
                  fw::TRect rect) {
    if (rect.Left >= rect.Right) return;
    if (canvas.Brush().Style() != fw::TBrushStyle::bsClear) canvas.FillRect(rect);
    fw::TBrushStyle oldBrush = canvas.Brush().Style();
    canvas.Brush().SetStyle(fw::TBrushStyle::bsClear);
    TgdCanvasMeasure m(canvas);
    if (wordWrap && HasRoomForWrap(cellHeight, m.LineHeight())) {
        int32_t lh = m.LineHeight();
        int32_t lineWidth = rect.Right - left;
        if (halign == TgdHorzAlignment::htaRight) {
            rect.Left = std::max(rect.Left, left);
            --lineWidth;
        }
        TgdIntegerList lines;
        int32_t y = top;
        bool inAdvance = !text.empty() && (valign == TgdVertAlignment::vtaBottom || valign == TgdVertAlignment::vtaCenter);
        if (inAdvance) {
            int32_t height = std::max(0, rect.Bottom - rect.Top);
            BreakIntoLines(m, text, cellHeight, height / std::max(1, lh) + 1, lines, true, halign, lineWidth);
            y = FirstLineTop(top, rect, &lines, m, valign);
        }
        size_t pos = 0;
        int32_t index = 0;
        int32_t accel = accelerator;
        while (pos < text.size() && y < rect.Bottom) {
            size_t len;
            if (inAdvance) {
                if (index >= lines.Count()) break;
                size_t start = static_cast<size_t>(lines.Items(index));
                size_t next = index + 1 < lines.Count() ? static_cast<size_t>(lines.Items(index + 1)) : text.size();
                pos = start;
                len = next - start;
                ++index;
            } else {
                len = static_cast<size_t>(NextLine(m, std::string_view(text).substr(pos), halign, lineWidth - 1));
            }
            std::string line = WithoutTrailingBreak(std::string_view(text).substr(pos, len));
            int32_t w = m.Width(line);
            int32_t x = left;
            if (halign == TgdHorzAlignment::htaRight)
                x = rect.Right - w - 1;
            else if (halign == TgdHorzAlignment::htaCenter)
                x = std::max(left, rect.Left + (rect.Right - rect.Left - w) / 2);
            fw::TRect clip = rect;
            clip.Top = std::max(rect.Top, y);
            DrawLine(canvas, line, x, y, accel, clip);
            y += lh;
            accel -= static_cast<int32_t>(len);
            pos += len;
        }
    } else if ((halign != TgdHorzAlignment::htaLeft && halign != TgdHorzAlignment::htaDefault) ||
               valign == TgdVertAlignment::vtaBottom || valign == TgdVertAlignment::vtaCenter ||
               text.find_first_of("\r\n") != std::string::npos) {
        std::string line = BreaksAsBlanks(text);
        int32_t y = top;
        int32_t space = rect.Bottom - top;
        if (valign == TgdVertAlignment::vtaBottom)
            y = rect.Bottom - m.Metrics().tmHeight;
        else if (valign == TgdVertAlignment::vtaCenter && space > m.Metrics().tmHeight)
            y = top + (space - m.Metrics().tmHeight) / 2;
        int32_t avail = rect.Right - left;
        int32_t w = m.Width(line);
        int32_t x = left;
        if (halign == TgdHorzAlignment::htaRight) {
            // Right-aligned text that does not fit shows its tail.
            x = rect.Right - w - 1;
        } else if (halign == TgdHorzAlignment::htaCenter && w <= avail) {
            x = left + (avail - w) / 2;
        }
        DrawLine(canvas, line, x, y, accelerator, rect);
    } else {
        DrawLine(canvas, text, left, top, accelerator, rect);
    }
    canvas.Brush().SetStyle(oldBrush);
}

}  // namespace grid
