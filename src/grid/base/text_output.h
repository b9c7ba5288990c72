#pragma once
// Drawing and measuring the text of grid cells: single-line and word-wrapped text inside a
// cell rectangle with horizontal and vertical alignment, an underlined accelerator character
// and line breaks (CR LF and LF CR are one break, CR CR two). Line breaking works on a
// measurer, so it is checked with fixed character widths as well as on a canvas. Text is
// single-byte (cp1252); positions are 0-based byte offsets.
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/graphics/canvas.h"
#include "grid/base/common_routines.h"
#include "grid/base/set_lib.h"

namespace grid {

// Widths and metrics of the current font.
class TgdTextMeasure {
public:
    virtual ~TgdTextMeasure() = default;
    virtual int32_t Width(std::string_view text) const = 0;
    virtual const fw::TTextMetric& Metrics() const = 0;
    int32_t LineHeight() const { return Metrics().tmHeight; }
};

// The canvas's current font.
class TgdCanvasMeasure : public TgdTextMeasure {
public:
    explicit TgdCanvasMeasure(const fw::TCanvas& canvas) : canvas_(canvas) {}
    int32_t Width(std::string_view text) const override;
    // Read from the font on first use: a plain left-aligned line never needs them.
    const fw::TTextMetric& Metrics() const override;

private:
    const fw::TCanvas& canvas_;
    mutable fw::TTextMetric metrics_;
    mutable bool haveMetrics_ = false;
};

bool IsLineBreakChar(std::string_view text, size_t i);
// Moves i past a line break (CR LF and LF CR together); false when there is none at i.
bool SkipLineBreak(std::string_view text, size_t& i);
bool IsBlank(std::string_view text, size_t i);
bool EndsWithLineBreak(std::string_view text, size_t position);
bool HasRoomForWrap(int32_t availableHeight, int32_t lineHeight);

// Length in bytes of the next line of word-wrapped text for a line width.
int32_t NextLine(const TgdTextMeasure& m, std::string_view text, TgdHorzAlignment align, int32_t width);
// Fills lines with the start offset of each line (maxLines 0: no limit).
void BreakIntoLines(const TgdTextMeasure& m, std::string_view text, int32_t height, int32_t maxLines,
                    TgdIntegerList& lines, bool wordWrap, TgdHorzAlignment align, int32_t width);
// Height of the text's lines and their number.
int32_t MeasureTextHeight(const TgdTextMeasure& m, std::string_view text, int32_t width, bool wordWrap,
                          TgdHorzAlignment align, int32_t* lineCount = nullptr);
int32_t FirstLineTop(int32_t top, const fw::TRect& rect, const TgdIntegerList* lines, const TgdTextMeasure& m,
                     TgdVertAlignment valign);

// Draws a cell's text into rect (filled with the brush first): accelerator is the 1-based
// position of the underlined character (0 none); left and top place the first line.
void DrawCellText(fw::TCanvas& canvas, const std::string& text, int32_t cellHeight, int32_t accelerator,
                  bool wordWrap, TgdVertAlignment valign, TgdHorzAlignment halign, int32_t top, int32_t left,
                  fw::TRect rect);

}  // namespace grid
