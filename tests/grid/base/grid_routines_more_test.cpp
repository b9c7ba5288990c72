// Routines of the base grid checked as rows of data: the pieces repainted when a selection
// changes, published-property copying with exclusions, the text of a variant, and the column
// widths and row heights carried through the component stream.
#include <gtest/gtest.h>

#include "framework/core/component_stream.h"
#include "framework/core/streams.h"
#include "framework/widgets/forms.h"
#include "grid/base/common_routines.h"
#include "grid/base/custom_grid.h"
#include "grid/base/grid_layout.h"

namespace grid_routines_more_test {

using namespace grid;

TEST(SelectionChange, PiecesCoverExactlyWhatChanged) {
    struct Case {
        fw::TRect a, b;
    } cases[] = {
        {{0, 0, 10, 10}, {5, 5, 15, 15}},    // overlapping corners
        {{5, 5, 15, 15}, {0, 0, 10, 10}},    // the other way round
        {{0, 0, 10, 10}, {0, 0, 10, 20}},    // grown downwards
        {{0, 0, 30, 30}, {10, 10, 20, 20}},  // shrunk to the middle
        {{0, 0, 10, 10}, {20, 0, 30, 10}},   // apart: both whole
        {{0, 0, 10, 10}, {0, 0, 10, 10}},    // unchanged: nothing
        {{0, 0, 40, 10}, {10, 0, 20, 30}},   // a cross
    };
    for (const auto& c : cases) {
        std::vector<fw::TRect> pieces = SelectionChangeRects(c.a, c.b);
        EXPECT_LE(pieces.size(), 4u);
        auto in = [](const fw::TRect& r, int x, int y) { return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom; };
        for (int y = -1; y < 42; ++y)
            for (int x = -1; x < 42; ++x) {
                bool inA = in(c.a, x, y), inB = in(c.b, x, y);
                bool covered = std::any_of(pieces.begin(), pieces.end(), [&](const fw::TRect& r) { return in(r, x, y); });
                if (inA != inB) { EXPECT_TRUE(covered) << x << "," << y; }
                if (covered) { EXPECT_TRUE(inA || inB) << x << "," << y; }
                if (inA && inB && !(c.a.Left >= c.b.Right || c.b.Left >= c.a.Right)) { EXPECT_FALSE(covered) << x << "," << y; }
            }
    }
}

namespace {

struct Sample : fw::TPersistent {
    int32_t Number = 0;
    std::string Text;
    bool Flag = false;
    long double Real = 0;
};

void RegisterSample() {
    static bool done = false;
    if (done) return;
    done = true;
    fw::RegisterPropertyTable<Sample>({
        fw::IntegerProperty<Sample>("Number", [](const Sample& s) { return s.Number; }, [](Sample& s, int32_t v) { s.Number = v; }),
        fw::StringProperty<Sample>("Text", [](const Sample& s) { return s.Text; }, [](Sample& s, const std::string& v) { s.Text = v; }),
        fw::BooleanProperty<Sample>("Flag", [](const Sample& s) { return s.Flag; }, [](Sample& s, bool v) { s.Flag = v; }),
        fw::FloatProperty<Sample>("Real", [](const Sample& s) { return s.Real; }, [](Sample& s, long double v) { s.Real = v; }),
    });
}

}  // namespace

TEST(PropertyCopying, EveryPublishedPropertyButTheExcludedOnes) {
    RegisterSample();
    Sample from;
    from.Number = 7;
    from.Text = "seven";
    from.Flag = true;
    from.Real = 2.5;
    struct Case {
        const char* excluded;
        int32_t number;
        const char* text;
        bool flag;
    } cases[] = {
        {"", 7, "seven", true},
        {"text", 7, "", true},
        {" number ; ;FLAG ", 0, "seven", false},
    };
    for (const auto& c : cases) {
        Sample to;
        CopyProperties(to, from, c.excluded);
        EXPECT_EQ(to.Number, c.number) << c.excluded;
        EXPECT_EQ(to.Text, c.text) << c.excluded;
        EXPECT_EQ(to.Flag, c.flag) << c.excluded;
        EXPECT_EQ(to.Real, 2.5L);
    }
    Sample one;
    EXPECT_TRUE(CopyNamedProperty("NUMBER", one, from));
    EXPECT_FALSE(CopyNamedProperty("Missing", one, from));
    EXPECT_EQ(one.Number, 7);
    EXPECT_TRUE(one.Text.empty());
}

TEST(VariantText, IntegersAreStringNumbersOtherValuesTheirText) {
    TgdStringLoader before = SetProgramStringLoader([](int32_t id) { return id == 12 ? std::string("Absent") : std::string(); });
    EXPECT_EQ(VariantToText(TgdVariant(12)), "Absent");
    EXPECT_EQ(VariantToText(TgdVariant(13)), "");
    EXPECT_EQ(VariantToText(TgdVariant("12")), "12");
    EXPECT_EQ(VariantToText(TgdVariant(fw::Variant(2.5))), "2.5");
    EXPECT_EQ(VariantToText(TgdVariant()), "");
    SetProgramStringLoader(before);
}

TEST(CustomGridStream, ColumnWidthsAndRowHeightsRoundTrip) {
    fw::TForm form(nullptr);
    auto* a = new TCustomGrid_gd(&form);
    a->SetName("Source");
    a->SetColCount(4);
    a->SetColWidth(2, 90);
    a->SetRowHeight(3, 40);
    fw::TMemoryStream stream;
    fw::WriteComponentToStream(stream, *a);
    stream.SetPosition(0);
    fw::TForm other(nullptr);  // a name is unique only within its owner
    auto* b = new TCustomGrid_gd(&other);
    fw::ReadComponentFromStream(stream, *b);
    EXPECT_EQ(b->ColCount(), 4);
    EXPECT_EQ(b->GetColWidth(2), 90);
    EXPECT_EQ(b->GetColWidth(1), 64);
    EXPECT_EQ(b->GetRowHeight(3), 40);
    // Without SaveCellExtents no extents are written.
    a->SetSaveCellExtents(false);
    fw::TMemoryStream plain;
    fw::WriteComponentToStream(plain, *a);
    std::string bytes(reinterpret_cast<const char*>(plain.Memory()), static_cast<size_t>(plain.Size()));
    EXPECT_EQ(bytes.find("ColWidths"), std::string::npos);
    std::string full(reinterpret_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size()));
    EXPECT_NE(full.find("ColWidths"), std::string::npos);
    EXPECT_NE(full.find("RowHeights"), std::string::npos);
}
}  // namespace grid_routines_more_test
