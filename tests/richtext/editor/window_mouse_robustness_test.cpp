// Random mouse and clipboard use of an editor holding a table, a picture and a hyperlink:
// presses, moves, releases, clicks, double clicks, right clicks, drops, copy, cut and paste in
// any order and anywhere (also outside the text). The editor must keep a consistent text: paragraphs, the cursor and the
// selection inside it. (Seed 2 once lost the whole text: a selection made backwards was written
// from its later end, so a drop deleted it and inserted nothing; seed 16 cut a block of marked
// cells and left the cursor past the end of its emptied cell; a right click whose word the
// handler replaced left the selection's anchor on a chunk the rewrap freed, which the next
// release read.)
#include <gtest/gtest.h>

#include "framework/core/random.h"
#include "richtext/editor/edit/object_env.h"
#include "richtext/editor/window/rt_edit_p.h"
#include "window_mouse_fixture.h"

namespace window_mouse_robustness_test {

using namespace richtext;
using rtmousetest::EditForm;
using rtmousetest::Rtf;

namespace {

int TotalLength(TRtEditorEngine& e) {
    int n = 0;
    for (int i = 0; i < e.ParagraphCount(); ++i) n += e.ParagraphLength(i) + 1;
    return n;
}

TEST(RtEditMouseRobustness, RandomMouseUseKeepsTextConsistent) {
    for (uint32_t seed : {1u, 2u, 16u, 77u}) {
        fw::SetRandSeed(seed);
        EditForm f(300, 120);
        f.Load(Rtf("Visit {\\field{\\*\\fldinst HYPERLINK \"https://x.example/\"}{\\fldrslt the site}} now 12.5, ok\\par "
                   "\\trowd\\cellx2000\\cellx4000\\pard\\intbl one\\cell two\\cell\\row\\pard "
                   "last line with words\\par"));
        f.E().MoveCursorToOffset(3);
        fw::TBitmap picture(30, 20);
        f.edit->ObjectEnv().InsertObject(&picture);
        f.E().ReformatAll();
        f.E().PaintAll();
        f.edit->OnMouseDownRight = [](fw::TObject*, fw::TMouseButton, fw::TShiftState, int, int, int32_t, int32_t,
                                      std::string& text, TAttr&) {
            if (fw::Random(3) == 0) text = "swapped";
        };
        f.edit->OneClickHyperlink = fw::Random(2) == 0;
        int lastOp = -1;
        for (int step = 0; step < 1300; ++step) {
            const int x = fw::Random(340) - 20, y = fw::Random(160) - 20;
            fw::TShiftState shift;
            if (fw::Random(4) == 0) shift.Include(fw::ssShift);
            if (fw::Random(6) == 0) shift.Include(fw::ssCtrl);
            const int op = fw::Random(11);
            lastOp = op;
            switch (op) {
            case 0: f.edit->MouseDown(fw::mbLeft, shift, x, y); break;
            case 1: f.edit->MouseMove(shift, x, y); break;
            case 2: f.edit->MouseUp(fw::mbLeft, shift, x, y); break;
            case 3: f.edit->DoClick(); break;
            case 4: f.DoubleClick({x, y}); break;
            case 5:
                f.edit->MouseDown(fw::mbRight, shift, x, y);
                f.edit->MouseUp(fw::mbRight, shift, x, y);
                break;
            case 6: f.edit->DragDrop(f.edit, x, y); break;
            case 7: f.edit->CopyToClipboard(); break;
            case 8: f.edit->CutToClipboard(); break;
            case 9: f.edit->PasteFromClipboard(); break;
            default: f.Click({x, y}, shift); break;
            }
            TRtEditorEngine& e = f.E();
            ASSERT_GT(e.ParagraphCount(), 0) << seed << " step " << step;
            ASSERT_NE(e.CurPar, nullptr);
            ASSERT_NE(e.CurLine, nullptr);
            ASSERT_LE(e.CurPos, e.CurLine->Len) << seed << " step " << step << " op " << lastOp;
            int32_t start = 0, length = 0;
            if (e.GetSelectionRange(start, length)) {
                ASSERT_GE(start, 0);
                ASSERT_LE(start + length, TotalLength(e)) << seed << " step " << step << " op " << lastOp;
            }
        }
        f.edit->EndDrag(false);
    }
}

}  // namespace
}  // namespace window_mouse_robustness_test
