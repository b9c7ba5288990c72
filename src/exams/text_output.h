#pragma once
// The text primitives the test page is drawn with: measuring, one line, text on the current
// line, word-wrapped plain or rich text emitted line by line with its alignment, and the
// layout state they read and move. Every text that is wrapped first gets the random values of
// the question being drawn. The page pass (test_page.h) builds on these.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "exams/page_surface.h"
#include "framework/graphics/font.h"

namespace data {
struct questionfields;
}
namespace richtext {
class TRtRichText;
}

namespace exams {

// The gap kept free at the right end of every wrapped line.
inline constexpr int32_t kWrapGap = 10;

// Word wrapping with the width of every character: text is broken into lines that start at x
// and whose right end stays below wrapWidth. A CR ends a line (a directly following LF is
// skipped); a line is broken after its last blank, or where it stands when the blank that
// does not fit follows a word, and a word longer than a line is split where it reaches the
// width. emit gets each line.
void WrapText(const std::string& text, int32_t x, int32_t wrapWidth,
              const std::function<int32_t(const std::string&)>& widthOf,
              const std::function<void(const std::string&)>& emit);

// One text put on the page, for tests and hit checks: page x and y, the sheet (from 1) and
// whether it was bold.
struct TDrawnText {
    std::string Text;
    int32_t X = 0, Y = 0;
    int Sheet = 1;
    bool Bold = false;
    fw::TColor Color = 0;
};

class TTextOutput {
public:
    TTextOutput();
    virtual ~TTextOutput();

    // ---- layout state ----
    int32_t LineHeight = 0;
    int32_t IndentX = -1;
    int32_t WrapLimit = -1;
    bool CentreLines = false;
    bool MeasureOnly = false;
    bool SizingPass = false;
    bool PrinterOutput = false;
    bool ColumnLayout = false;
    int32_t ColumnWidth = 0;
    int32_t ColumnIndex = 0;
    bool AlignCentreLines = false;
    bool AlignRightLines = false;
    int32_t AlignRightEdge = 0;
    int32_t LineRightMax = 0;
    const data::questionfields* CurrentQuestion = nullptr;
    int32_t CurrentVersion = -1;
    // The item drawn now is the selected one: on screen it shows in the selection's colour,
    // its rich text too.
    bool SelectedItem = false;
    // The sheet being printed (from 1).
    int Sheet = 1;
    // When set, every text drawn is recorded here.
    std::vector<TDrawnText>* Trace = nullptr;

    // The canvas drawn on (the printer's or the screen's) and what only measures positions.
    void SetSurface(TPageSurface* surface) { surface_ = surface; }
    TPageSurface* Surface() const { return surface_; }
    fw::TCanvas& Canvas() const { return surface_->Canvas(); }
    fw::TFont& Font() const { return surface_->Canvas().Font(); }

    // ---- metrics ----
    int32_t TextWidthOf(const std::string& text) const;
    int32_t BubbleLineHeight() const;
    void UpdateLineHeight();
    int32_t UsableWidth() const;
    int32_t PageHeight() const;
    int32_t PageX(int32_t x) const;
    void SetBold(bool on);
    void SetItalic(bool on);
    void SetUnderline(bool on);
    // Times New Roman 10, black, no style; the line height follows.
    void ResetPageFont();
    static fw::TFont BaseFont();

    // ---- drawing ----
    void DrawLine(const std::string& text, int32_t x, int32_t& y);
    void BlankLine(int32_t& y) { DrawLine(std::string(), 0, y); }
    void DrawTextAt(const std::string& text, int32_t& x, int32_t y);
    void DrawWrappedText(const std::string& text, int32_t x, int32_t& y);
    // True when it started a new sheet (the caller then moves y to the top margin). The
    // printer's sheet itself is started when something is first put on it, so a break taken
    // for a line that draws nothing (the blank line closing the last question) leaves no empty
    // sheet behind.
    virtual bool PageBreakIfNeeded(int32_t y, int32_t height);
    // The window's hidden rich-text editor that lays rich texts out on the page; made on first use.
    richtext::TRtRichText& RichTextEditor();

protected:
    // Writes text at page position (x, y) unless measuring, and records it.
    void PutText(int32_t pageX, int32_t y, const std::string& text);
    // Every drawing on the page calls this first: it starts the sheet a page break asked for.
    void StartPendingSheet();
    // A pass that ends with a sheet asked for but nothing on it leaves that sheet out.
    void DiscardPendingSheet() { sheetPending_ = false; }
    bool Drawing() const { return !MeasureOnly && !SizingPass; }

private:
    void EmitLine(const std::string& line, int32_t x, int32_t& y);
    void DrawRichTextBlock(const std::string& text, int32_t wrapWidth, int32_t& y);
    // The width the rich text loaded now takes of the rectangle it was laid out in with the
    // given height: the narrowest width that gives it no more lines.
    int32_t RichTextWidth(const std::string& text, const fw::TRect& rect, int32_t height);

    TPageSurface* surface_ = nullptr;
    std::unique_ptr<richtext::TRtRichText> richText_;
    bool sheetPending_ = false;
    // Widths found by RichTextWidth, by text, offered width and resolution.
    std::map<std::tuple<std::string, int32_t, int32_t>, int32_t> richTextWidths_;
};

}  // namespace exams
