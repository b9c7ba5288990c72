// The gap between table cells ("\trgaph"): kept in the border space of each row's first cell
// (in units of 36 twips), as the writer writes it back; the other cells keep their own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "doc_fixture.h"
#include "richtext/document/text_io.h"

using namespace richtext;

namespace {
// The border space of every cell, row by row.
std::vector<std::vector<int>> CellSpaces(TRtRTFTextIo& d) {
    std::vector<std::vector<int>> rows;
    bool open = false;
    for (TParagraph* p = d.Paragraphs; p; p = p->Next) {
        if (!(p->Flags & parIsCell)) {
            open = false;
            continue;
        }
        if (!open || !(p->Flags & parCellHasLeft)) rows.emplace_back();
        open = true;
        rows.back().push_back(p->BorderSpace);
    }
    return rows;
}
}  // namespace

class RtfTableGap : public rttest::RtTest {};

TEST_F(RtfTableGap, TheGapGoesToTheFirstCellOfEachRowOnly) {
    struct Case {
        const char* name;
        std::string body;
        std::vector<std::vector<int>> spaces;
    };
    const Case cases[] = {
        {"one row", "\\trowd\\trgaph108\\cellx2000\\cellx4000\\cellx6000\\intbl a\\cell b\\cell c\\cell\\row",
         {{3, 0, 0}}},
        {"a row repeating the cells keeps the gap",
         "\\trowd\\trgaph108\\cellx2000\\cellx4000\\intbl a\\cell b\\cell\\row\\intbl c\\cell d\\cell\\row",
         {{3, 0}, {3, 0}}},
        {"a new row definition without a gap has none",
         "\\trowd\\trgaph108\\cellx2000\\cellx4000\\intbl a\\cell b\\cell\\row"
         "\\trowd\\cellx2000\\cellx4000\\intbl c\\cell d\\cell\\row",
         {{3, 0}, {0, 0}}},
        {"the gap given after the cells", "\\trowd\\cellx2000\\cellx4000\\intbl a\\cell b\\cell\\trgaph72\\row",
         {{2, 0}}},
        {"a negative gap is none", "\\trowd\\trgaph-50\\cellx2000\\cellx4000\\intbl a\\cell b\\cell\\row", {{0, 0}}},
        {"a huge gap is clamped", "\\trowd\\trgaph99999\\cellx2000\\cellx4000\\intbl a\\cell b\\cell\\row",
         {{255, 0}}},
        // a cell's own border space stays its own; the first cell's is the gap
        {"border space of a later cell",
         "\\trowd\\trgaph36\\cellx2000\\cellx4000\\intbl a\\cell\\pard\\intbl\\brsp40 b\\cell\\row", {{1, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TRtRTFTextIo d;
        d.LoadFromString("{\\rtf1 " + c.body + "}", "RTF");
        EXPECT_EQ(CellSpaces(d), c.spaces);
    }
}

TEST_F(RtfTableGap, TheGapIsWrittenBackFromTheFirstCell) {
    TRtRTFTextIo d;
    d.LoadFromString("{\\rtf1 \\trowd\\trgaph108\\cellx2000\\cellx4000\\intbl a\\cell b\\cell\\row}", "RTF");
    const std::string once = d.SaveToString("RTF");
    EXPECT_NE(once.find("\\trgaph108"), std::string::npos) << once;
    TRtRTFTextIo e;
    e.LoadFromString(once, "RTF");
    EXPECT_EQ(CellSpaces(e), (std::vector<std::vector<int>>{{3, 0}}));
    EXPECT_EQ(e.SaveToString("RTF"), once);
}
