#pragma once
// The in-cell editor's measures, kept apart from its window: the widths of a text's leading
// parts, measured once per text and font so that the width of any stretch of the text costs
// constant time, and the rules that use them: where a single-line editor's caret stands, how
// far the editor scrolls to show it, and which byte boundary lies nearest to a point. Each
// scroll or hit test then searches these widths instead of measuring the text again at every
// character it steps over, so a long text costs time that grows with its length, not with its
// square.
#include <cstdint>
#include <string_view>
#include <vector>

namespace grid {

class TgdTextWidths {
public:
    // advances: the advance of every byte of text as the canvas measures a line (a break a
    // blank's advance, the LF of a CR LF pair none); blank: the advance of a blank.
    void Assign(std::string_view text, const std::vector<int32_t>& advances, int32_t blank);
    void Clear();
    int32_t Length() const { return static_cast<int32_t>(prefix_.size()) - 1; }
    // The width of text[from, to) measured on its own (0 when to <= from): the sum of its
    // advances, and a blank more when it starts at the LF of a CR LF pair, since that LF then
    // stands alone.
    int32_t Span(int32_t from, int32_t to) const;

private:
    std::vector<int64_t> prefix_{0};
    // The bytes that are the LF of a CR LF pair.
    std::vector<bool> pairedLf_;
    int32_t blank_ = 0;
};

// Where a single-line editor shows its caret: x of the caret when the view starts at
// scrollPos (left and centre alignment: the text from scrollPos starts at 0; right alignment:
// the text up to scrollPos ends at width - 1).
int32_t SingleLineCaretX(const TgdTextWidths& w, int32_t scrollPos, int32_t caretPos, int32_t width, bool rightAligned);

// The single-line scroll toward the caret: a caret whose x plus the font's overhang reaches the
// right edge scrolls the text one byte at a time until it stands left of Trunc((1 - step) x
// width) (left alignment stops at the caret, right alignment at the text's end); a caret left
// of 0 scrolls it back until it stands at Trunc(step x width) or the text's start shows.
// Returns the new scrollPos, the one stepping gives, found by searching the caret's x, which
// never grows as scrollPos grows.
int32_t ScrollPosShowingCaret(const TgdTextWidths& w, int32_t scrollPos, int32_t caretPos, int32_t width,
                              bool rightAligned, double step, int32_t overhang = 0);

// The byte boundary p in [from, to] whose x (origin + Span(from, p)) lies nearest to x; the
// first of several as near.
int32_t NearestBoundary(const TgdTextWidths& w, int32_t from, int32_t to, int32_t origin, int32_t x);
// The last boundary p in [from, to] whose x is at most x; from when there is none.
int32_t LastBoundaryNotRightOf(const TgdTextWidths& w, int32_t from, int32_t to, int32_t origin, int32_t x);

// The multi-line scroll toward the caret: the first visible line that shows the caret's line,
// moved line by line from topLine as little as that needs (never past the last line).
int32_t TopLineShowingCaret(int32_t topLine, int32_t caretLine, int32_t visibleLines, int32_t lineCount);

}  // namespace grid
