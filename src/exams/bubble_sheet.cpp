// The answer-bubble sheet printed after the test header when asked for: one row per question of
// the whole test, numbered as on the page, with a labelled oval per choice (multiple choice,
// true/false, one row per matching item) or a blank for fill-ins; an answer key fills the
// correct ovals.
#include <algorithm>

#include "data/test_model.h"
#include "exams/test_page.h"
#include "framework/core/pascal.h"
#include "reports/page_margins.h"

namespace exams {

using reports::PageMargins;

namespace {
using fw::U;
constexpr const char* kLetterSize = "ZZ";
constexpr const char* kTrueFalseSize = "ZZZZL";
}  // namespace

void TTestPage::DrawBubble(const std::string& label, const std::string& sizeText, int32_t y, bool filled, int32_t& x) {
    const int32_t dot = TextWidthOf(".");
    const int32_t w = TextWidthOf(sizeText), h = BubbleLineHeight();
    int32_t lx = x + (w - TextWidthOf(label) + dot) / 2;
    PutText(PageX(lx), y, label);
    if (Drawing()) {
        StartPendingSheet();
        fw::TCanvas& c = Canvas();
        const bool solid = filled && PrintedCopy && AnswerKeyMode;
        c.Pen().SetColor(fw::clBlack);
        // The colour first: setting a colour makes a clear brush solid again.
        c.Brush().SetColor(fw::clBlack);
        c.Brush().SetStyle(solid ? fw::TBrushStyle::bsSolid : fw::TBrushStyle::bsClear);
        c.Ellipse(PageX(x), y, PageX(x + dot + w), y + h);
        c.Brush().SetStyle(fw::TBrushStyle::bsSolid);
        c.Brush().SetColor(fw::clWhite);
    }
    x += dot + w + TextWidthOf("ZI");
}

void TTestPage::DrawBubbleSheet(int32_t& y) {
    if (!BubblePrinting) return;
    const int32_t numberColumn = NumberColumn();
    const int32_t step = LineHeight + LineHeight / 2;
    auto nextLine = [&](int32_t dy) {
        y += dy;
        if (PageBreakIfNeeded(y, LineHeight)) y = PageMargins.Top;
    };
    int number = 0;
    for (data::sectiontype* section : data::SectionList(data::CurrentTest)) {
        for (data::questiontype* q : data::QuestionList(*section)) {
            ++number;
            const std::string label = fw::IntToStr(number) + ".";
            int32_t nx = numberColumn - TextWidthOf(label);
            DrawTextAt(label, nx, y);
            const int32_t x0 = numberColumn + TextWidthOf("ZZ");
            int32_t x = x0;
            const int count = std::clamp(q->QC, 0, data::kMaxAnswers);
            switch (q->QT) {
            case data::qtMultipleChoice: {
                int last = 0;
                for (int g = 1; g <= count; ++g)
                    if (q->TA[U(g)] != 0) last = g;
                for (int g = 1; g <= count; ++g)
                    DrawBubble(std::string(1, static_cast<char>('A' + (g - 1) % 26)), kLetterSize, y, g == last, x);
                break;
            }
            case data::qtTrueFalse:
                DrawBubble("true", kTrueFalseSize, y, q->TA[1] != 0, x);
                DrawBubble("false", kTrueFalseSize, y, q->TA[2] != 0, x);
                break;
            case data::qtMatching:
                for (int g = 1; g <= count; ++g) {
                    x = x0;
                    DrawTextAt(std::string(1, static_cast<char>('A' + (g - 1) % 26)), x, y);
                    x = x0 + TextWidthOf("ZI");
                    for (int j = 1; j <= count; ++j)
                        DrawBubble(std::string(1, static_cast<char>(48 + j)), kLetterSize, y, q->TA[U(g)] == j, x);
                    nextLine(LineHeight);
                }
                if (count > 0) y -= LineHeight;
                break;
            case data::qtFillIn:
                DrawTextAt(kAnswerBlank, x, y);
                break;
            default:
                break;
            }
            nextLine(step);
        }
    }
}

}  // namespace exams
