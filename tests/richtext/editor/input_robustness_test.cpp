// Random key scripts and clicks on a document of formatted paragraphs and on one with a table:
// the engine never breaks its chains or its cursor, and undoing everything gives the RTF back
// byte for byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "input_fixture.h"

namespace input_robustness_test {

using namespace richtext;
using rtinputtest::Editor;

namespace {
// A small deterministic generator (the tests never read the clock).
struct Lcg {
    uint32_t s;
    uint32_t Next(uint32_t n) {
        s = s * 1103515245u + 12345u;
        return (s >> 16) % n;
    }
};

// The cursor and the selection ends point into the text.
::testing::AssertionResult Consistent(TRtRTFTextInput& e) {
    auto contains = [&](TParagraph* par, TLine* line) {
        for (TParagraph* p = e.Paragraphs; p; p = p->Next)
            if (p == par)
                for (TLine* l = p->FirstLine; l; l = l->Next)
                    if (l == line) return true;
        return false;
    };
    if (!contains(e.CurPar, e.CurLine)) return ::testing::AssertionFailure() << "cursor outside the text";
    if (e.CurPos < 0 || e.CurPos > e.CurLine->Len) return ::testing::AssertionFailure() << "cursor offset " << e.CurPos;
    if (e.SelStartPar && !contains(e.SelStartPar, e.SelStartLine)) return ::testing::AssertionFailure() << "selection start";
    if (e.SelEndPar && !contains(e.SelEndPar, e.SelEndLine)) return ::testing::AssertionFailure() << "selection end";
    for (TParagraph* p = e.Paragraphs; p; p = p->Next) {
        if (p->Next && p->Next->Prev != p) return ::testing::AssertionFailure() << "paragraph links";
        for (TLine* l = p->FirstLine; l; l = l->Next)
            if (l->Next && l->Next->Prev != l) return ::testing::AssertionFailure() << "line links";
    }
    return ::testing::AssertionSuccess();
}
}  // namespace

TEST(InputRobustness, RandomKeyScriptsKeepTheTextWholeAndUndoRestoresIt) {
    const std::string doc =
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 First paragraph with some words\\par "
        "\\qc Centred line\\par\\pard Third, with \\b bold\\b0  text\\par"
        "\\li720\\fi-360 Indented and hanging, long enough to wrap in a narrow window of three hundred pixels\\par"
        "\\pard\\sa120 Spaced\\par\\pard  \\par Last\\par}";
    const std::string table =
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 First paragraph with some words\\par "
        "\\trowd\\cellx2000\\cellx4000\\intbl a1\\cell\\intbl b1\\cell\\row"
        "\\trowd\\cellx2000\\cellx4000\\intbl a2\\cell\\intbl \\cell\\row\\pard After the table\\par}";
    const char* typed[] = {"x", "word ", "\r", "\b", "\x7f", "\x0c", "\b\b\b", "\x7f\x7f", "ab\rcd", "\t"};
    for (uint32_t seed = 1; seed <= 120; ++seed) {
        SCOPED_TRACE(seed);
        Lcg rnd{seed};
        Editor ed(300, 200);
        ed.Load(seed % 2 ? doc : table);
        const std::string before = ed.Rtf();
        for (int step = 0; step < 25; ++step) {
            const uint32_t op = rnd.Next(10);
            if (op < 4) {
                const char* t = typed[rnd.Next(sizeof typed / sizeof *typed)];
                ed.Type(t);
            } else if (op < 7) {
                const int kind = static_cast<int>(rnd.Next(14));
                const bool extend = rnd.Next(3) == 0;
                ed.e.MoveCursor(kind, extend);
            } else if (op < 8) {
                if (rnd.Next(2)) {
                    ed.At(static_cast<int>(rnd.Next(120)));
                } else {
                    // a click, or a Shift-click, anywhere in the window
                    ed.e.MoveCursorToPoint(static_cast<int32_t>(rnd.Next(300)), static_cast<int32_t>(rnd.Next(200)),
                                           rnd.Next(3) == 0, true);
                }
            } else if (op < 9) {
                const int32_t a = static_cast<int32_t>(rnd.Next(100)), b = static_cast<int32_t>(rnd.Next(30));
                ed.e.SelectOffsets(a, b);
            } else {
                TAttr bold;
                bold.Style = WrtStyle{afsBold};
                const uint32_t mask = rnd.Next(2) ? 0x40 : 0x400;
                ed.e.SetAttr(bold, mask);
            }
            ASSERT_TRUE(Consistent(ed.e)) << "step " << step << " op " << op;
        }
        ed.UndoAll();
        EXPECT_EQ(ed.Rtf(), before);
    }
}
}  // namespace input_robustness_test
