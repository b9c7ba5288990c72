// The editor window's mouse as the teacher uses it: clicks place the cursor, Shift extends,
// double clicks select words and numbers, dragging selects, hyperlinks are followed, the right
// button replaces a word, and selected text is dragged and dropped within and between editors.
#include <gtest/gtest.h>

#include "framework/core/clock.h"
#include "framework/widgets/stdctrls.h"
#include "richtext/document/rt_object.h"
#include "richtext/editor/edit/object_env.h"
#include "richtext/editor/window/rt_edit_p.h"
#include "window_mouse_fixture.h"

namespace window_mouse_test {

using namespace richtext;
using rtmousetest::EditForm;
using rtmousetest::Rtf;
using rtmousetest::TestEdit;

namespace {

TEST(RtEditMouse, DoubleClickSelectsWordOrWholeNumber) {
    // text, offset clicked, selection expected
    struct Case {
        const char* text;
        int at;
        const char* selected;
    };
    const Case cases[] = {
        {"Pay 12.5, then", 5, "12.5,"},        // the number keeps the point and comma after it
        {"Pay 12.5, then", 4, "12.5,"},        // clicked on its first digit
        {"Pay 12.5, then", 1, "Pay "},         // a word takes one following blank
        {"Total 3.75; rest", 8, "3.75"},       // a semicolon ends a number
        {"Mark 7:30 now", 5, "7"},             // so does a colon
        {"at \"42\" points", 5, "42"},         // and a quote
        {"word", 2, "word"},                   // a word at the chunk's end
        {"x 1,000.50\\tab next", 4, "1,000.50"},  // a tab ends it
    };
    for (const Case& c : cases) {
        EditForm f;
        f.Load(Rtf(c.text));
        f.DoubleClick(f.At(c.at));
        EXPECT_EQ(f.Selected(), c.selected) << c.text << " at " << c.at;
    }
}

TEST(RtEditMouse, ThirdClickSoonAfterDoubleClickSelectsParagraph) {
    fw::TFakeClock clock;
    clock.Ticks = 5000;
    fw::SetClock(&clock);
    struct Reset {
        ~Reset() { fw::SetClock(nullptr); }
    } reset;
    for (const uint64_t pause : {100u, 600u}) {
        EditForm f;
        f.Load(Rtf("first line\\par Second one here\\par third"));
        const fw::TPoint p = f.At(13);
        f.DoubleClick(p);
        ASSERT_EQ(f.Selected(), "Second ");
        clock.Ticks += pause;
        f.Click(p);
        if (pause < 500) {
            EXPECT_EQ(f.Selected(), "Second one here");
        } else {
            EXPECT_EQ(f.Selected(), "");
            EXPECT_EQ(f.Cursor(), 13);
        }
    }
}

TEST(RtEditMouse, ClickPlacesCursorShiftClickExtendsSameSpotReleaseDropsSelection) {
    EditForm f;
    f.Load(Rtf("alpha beta gamma"));
    f.Click(f.At(6));
    EXPECT_EQ(f.Cursor(), 6);
    EXPECT_EQ(f.Selected(), "");
    f.Click(f.At(10), fw::TShiftState{fw::ssShift});
    EXPECT_EQ(f.Selected(), "beta");
    // Shift-click further on extends from the same start
    f.Click(f.At(12), fw::TShiftState{fw::ssShift});
    EXPECT_EQ(f.Selected(), "beta g");
    // a plain click drops it
    f.Click(f.At(2));
    EXPECT_EQ(f.Selected(), "");
    EXPECT_EQ(f.Cursor(), 2);
}

TEST(RtEditMouse, DraggingSelectsAndReleaseOnPressPointSelectsNothing) {
    EditForm f;
    f.Load(Rtf("alpha beta gamma"));
    const fw::TPoint a = f.At(0), b = f.At(5);
    f.edit->MouseDown(fw::mbLeft, {}, a.X, a.Y);
    f.edit->MouseMove({}, (a.X + b.X) / 2, a.Y);
    f.edit->MouseMove({}, b.X, b.Y);
    f.edit->MouseUp(fw::mbLeft, {}, b.X, b.Y);
    EXPECT_EQ(f.Selected(), "alpha");
    // backwards
    const fw::TPoint c = f.At(16), d = f.At(11);
    f.edit->MouseDown(fw::mbLeft, {}, c.X + 20, c.Y);
    f.edit->MouseMove({}, d.X, d.Y);
    f.edit->MouseUp(fw::mbLeft, {}, d.X, d.Y);
    EXPECT_EQ(f.Selected(), "gamma");
    // pressing and releasing on one point selects nothing
    const fw::TPoint e = f.At(3);
    f.edit->MouseDown(fw::mbLeft, {}, e.X, e.Y);
    f.edit->MouseUp(fw::mbLeft, {}, e.X, e.Y);
    EXPECT_EQ(f.Selected(), "");
    EXPECT_EQ(f.Cursor(), 3);
}

TEST(RtEditMouse, PressInSelectionThenReleasePlacesCursorAndDragStartsPastSixUnits) {
    EditForm f;
    f.Load(Rtf("alpha beta gamma"));
    f.E().SelectOffsets(6, 4);
    ASSERT_EQ(f.Selected(), "beta");
    const fw::TPoint p = f.At(8);
    f.edit->MouseDown(fw::mbLeft, {}, p.X, p.Y);
    EXPECT_TRUE(f.edit->St().DragPending);
    EXPECT_EQ(f.Selected(), "beta");  // nothing happens to the selection yet
    f.edit->MouseUp(fw::mbLeft, {}, p.X, p.Y);
    EXPECT_EQ(f.Selected(), "");
    EXPECT_EQ(f.Cursor(), 8);

    // 6 units do not start a drag, 7 do
    f.E().SelectOffsets(6, 4);
    f.edit->MouseDown(fw::mbLeft, {}, p.X, p.Y);
    f.edit->MouseMove({}, p.X + 3, p.Y + 3);
    EXPECT_FALSE(f.edit->Dragging());
    f.edit->MouseMove({}, p.X + 4, p.Y + 3);
    EXPECT_TRUE(f.edit->Dragging());
    f.edit->EndDrag(false);
    EXPECT_EQ(f.Selected(), "beta");
}

TEST(RtEditMouse, DropMovesSelectionToDropPlaceAndCtrlCopies) {
    {
        EditForm f;
        f.Load(Rtf("abc def ghi"));
        f.E().SelectOffsets(0, 4);  // "abc "
        const fw::TPoint drop = f.At(8);
        f.edit->MouseMove({}, drop.X, drop.Y);
        f.edit->DragDrop(f.edit, drop.X, drop.Y);
        EXPECT_EQ(f.Text(), "def abc ghi");
    }
    {
        EditForm f;
        f.Load(Rtf("abc def ghi"));
        f.E().SelectOffsets(8, 3);  // "ghi" dropped before the selection
        const fw::TPoint drop = f.At(0);
        f.edit->MouseMove({}, drop.X, drop.Y);
        f.edit->DragDrop(f.edit, drop.X, drop.Y);
        EXPECT_EQ(f.Text(), "ghiabc def ");
    }
    {
        EditForm f;
        f.Load(Rtf("abc def ghi"));
        f.E().SelectOffsets(0, 4);
        const fw::TPoint drop = f.At(8);
        f.edit->MouseMove(fw::TShiftState{fw::ssCtrl}, drop.X, drop.Y);
        f.edit->DragDrop(f.edit, drop.X, drop.Y);
        EXPECT_EQ(f.Text(), "abc def abc ghi");
    }
}

TEST(RtEditMouse, DropFromAnotherEditorCopiesWithFormattingAndFromAnEditCopiesText) {
    EditForm f(300, 200);
    auto* other = f.Add(200, 200, 320);
    f.Load(Rtf("one two"));
    f.Load(Rtf("{\\b bold} plain"), other);
    other->Engine().SelectOffsets(0, 4);
    const fw::TPoint drop = f.At(4);
    f.edit->DragDrop(other, drop.X, drop.Y);
    EXPECT_EQ(f.Text(), "one boldtwo");
    EXPECT_EQ(f.Text(other), "bold plain");  // the source keeps its text
    f.E().MoveCursorToOffset(5);
    const TAttr* a = TRtRTFTextInput::AttrAtPosition(f.E().CurLine, f.E().CurPos);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->Style.Contains(afsBold));

    auto* box = new fw::TEdit(f.form.get());
    box->SetParent(f.form.get());
    box->SetText("boxed ");
    const fw::TPoint start = f.At(0);
    f.edit->DragDrop(box, start.X, start.Y);
    EXPECT_EQ(f.Text(), "boxed one boldtwo");

    // a read-only editor takes nothing
    f.edit->SetReadOnly(true);
    bool accept = true;
    f.edit->DragOver(box, start.X, start.Y, fw::TDragState::dsDragMove, accept);
    EXPECT_FALSE(accept);
}

// A drop is one step of undo: Ctrl+Z after it gives back the text as it was before the drag,
// whether the text was moved, copied, or came from another editor or an edit box.
TEST(RtEditMouse, UndoTakesBackADropWhole) {
    struct Case {
        const char* name;
        const char* text;
        int selStart, selLength, dropAt;
        bool ctrl;
        int source;  // 0 the editor itself, 1 another editor, 2 an edit box
        const char* dropped;
    };
    const Case cases[] = {
        {"moved within one paragraph", "abc def ghi", 0, 4, 8, false, 0, "def abc ghi"},
        {"moved across paragraphs", "abc def\\par ghi", 0, 4, 9, false, 0, "def\ngabc hi"},
        {"copied with Ctrl", "abc def ghi", 0, 4, 8, true, 0, "abc def abc ghi"},
        {"from another editor", "one two", 0, 0, 4, false, 1, "one boldtwo"},
        {"from an edit box", "one two", 0, 0, 0, false, 2, "boxed one two"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditForm f(300, 200);
        f.Load(Rtf(c.text));
        const std::string before = f.Text();
        fw::TObject* source = f.edit;
        if (c.source == 1) {
            auto* other = f.Add(200, 200, 320);
            f.Load(Rtf("{\\b bold} plain"), other);
            other->Engine().SelectOffsets(0, 4);
            source = other;
        } else if (c.source == 2) {
            auto* box = new fw::TEdit(f.form.get());
            box->SetParent(f.form.get());
            box->SetText("boxed ");
            source = box;
        } else {
            f.E().SelectOffsets(c.selStart, c.selLength);
        }
        const fw::TPoint drop = f.At(c.dropAt);
        f.edit->MouseMove(c.ctrl ? fw::TShiftState{fw::ssCtrl} : fw::TShiftState{}, drop.X, drop.Y);
        f.edit->DragDrop(source, drop.X, drop.Y);
        ASSERT_EQ(f.Text(), c.dropped);
        f.edit->Undo();
        EXPECT_EQ(f.Text(), before);
    }
}

// Marks characters [from, from + count) of the first paragraph with a style bit.
void Mark(TRtEditorEngine& e, int from, int count, TOneWrtStyle bit) {
    TLine* l = e.Paragraphs->FirstLine;
    for (int i = from; i < from + count; ++i) l->Attrs[i].Style.Include(bit);
}

TEST(RtEditMouse, DoubleClickOnHyperlinkFiresLinkWithHiddenStampAndSelectsNothing) {
    EditForm f;
    f.Load(Rtf("See our site http://x.org/ now"));
    Mark(f.E(), 8, 4, afsHyperLink);  // "site"
    Mark(f.E(), 12, 13, afsHidden);   // " http://x.org/"
    f.E().ReformatAll();
    f.DoubleClick(f.At(9));
    ASSERT_EQ(f.edit->Links.size(), 1u);
    EXPECT_EQ(f.edit->Links[0].Text, "site");
    EXPECT_EQ(f.edit->Links[0].Stamp, " http://x.org");
    EXPECT_EQ(f.edit->Links[0].Line, 0);
    EXPECT_EQ(f.Selected(), "");

    // a single click does nothing with the link, unless OneClickHyperlink
    f.Click(f.At(10));
    EXPECT_EQ(f.edit->Links.size(), 1u);
    f.edit->OneClickHyperlink = true;
    f.Click(f.At(10));
    ASSERT_EQ(f.edit->Links.size(), 2u);
    EXPECT_EQ(f.edit->Links[1].Text, "site");
}

TEST(RtEditMouse, HyperlinkCursorShowsOverLinkTextOnly) {
    EditForm f;
    f.Load(Rtf("See our site now"));
    Mark(f.E(), 8, 4, afsHyperLink);
    f.edit->St().NormalCursor = fw::crIBeam;
    // crDefault: no special cursor over links
    fw::TPoint link = f.At(9), plain = f.At(1);
    f.edit->MouseMove({}, link.X, link.Y);
    EXPECT_EQ(f.edit->Cursor(), fw::crIBeam);
    f.edit->HyperLinkCursor = fw::crHandPoint;
    f.edit->MouseMove({}, link.X, link.Y);
    EXPECT_EQ(f.edit->Cursor(), fw::crHandPoint);
    f.edit->MouseMove({}, plain.X, plain.Y);
    EXPECT_EQ(f.edit->Cursor(), fw::crIBeam);
}

TEST(RtEditMouse, RightClickHandlerReplacesWordKeepingItsAttribute) {
    EditForm f;
    f.Load(Rtf("teh {\\b cat} sat"));
    std::vector<std::string> seen;
    std::vector<int32_t> positions;
    f.edit->OnMouseDownRight = [&](fw::TObject*, fw::TMouseButton, fw::TShiftState, int, int, int32_t pos,
                                   int32_t len, std::string& text, TAttr&) {
        seen.push_back(text);
        positions.push_back(pos);
        EXPECT_EQ(len, static_cast<int32_t>(text.size()));
        if (text == "cat") text = "dogs";
    };
    fw::TPoint p = f.At(1);
    f.edit->MouseDown(fw::mbRight, {}, p.X, p.Y);
    f.edit->MouseUp(fw::mbRight, {}, p.X, p.Y);
    EXPECT_EQ(f.Text(), "teh cat sat");  // unchanged text: nothing replaced
    p = f.At(5);
    f.edit->MouseDown(fw::mbRight, {}, p.X, p.Y);
    f.edit->MouseUp(fw::mbRight, {}, p.X, p.Y);
    EXPECT_EQ(f.Text(), "teh dogs sat");
    ASSERT_EQ(seen, (std::vector<std::string>{"teh", "cat"}));
    EXPECT_EQ(positions, (std::vector<int32_t>{0, 4}));
    const TLine* l = f.E().Paragraphs->FirstLine;
    for (int i = 4; i < 8; ++i) EXPECT_TRUE(l->Attrs[i].Style.Contains(afsBold)) << i;
    EXPECT_FALSE(l->Attrs[9].Style.Contains(afsBold));
}

TEST(RtEditMouse, RightClickHandlerChangingOnlyAttributeRestylesWord) {
    EditForm f;
    f.Load(Rtf("plain word here"));
    f.edit->OnMouseDownRight = [&](fw::TObject*, fw::TMouseButton, fw::TShiftState, int, int, int32_t, int32_t,
                                   std::string&, TAttr& atr) { atr.Style.Include(afsItalic); };
    const fw::TPoint p = f.At(7);
    f.edit->MouseDown(fw::mbRight, {}, p.X, p.Y);
    const TLine* l = f.E().Paragraphs->FirstLine;
    for (int i = 6; i < 10; ++i) EXPECT_TRUE(l->Attrs[i].Style.Contains(afsItalic)) << i;
    EXPECT_FALSE(l->Attrs[5].Style.Contains(afsItalic));
    EXPECT_FALSE(l->Attrs[10].Style.Contains(afsItalic));
}

TEST(RtEditMouse, ColumnBorderDragsOnlyWhereACellHasARightNeighbour) {
    EditForm f(500, 300);
    f.Load(Rtf("\\trowd\\cellx3000\\cellx6000\\pard\\intbl A\\cell B\\cell\\row\\pard after\\par"));
    TParagraph* first = f.E().Paragraphs;
    ASSERT_TRUE(first->Flags & parIsCell);
    TParagraph* second = first->Next;
    int32_t left = 0, width = 0;
    f.E().CellExtent(first, left, width);
    const int32_t y = first->FirstLine->Top + first->FirstLine->Height / 2 - f.E().ScrollY;
    // over the first cell's right border: the split cursor
    f.edit->MouseMove({}, left + width, y);
    EXPECT_EQ(f.edit->Cursor(), fw::crHSplit);
    // the last cell has no right neighbour: no border to drag
    int32_t left2 = 0, width2 = 0;
    f.E().CellExtent(second, left2, width2);
    f.edit->MouseMove({}, left2 + width2, y);
    EXPECT_NE(f.edit->Cursor(), fw::crHSplit);
    EXPECT_EQ(f.edit->St().BorderCell, nullptr);

    // drag the first border 40 pixels to the right
    f.edit->MouseMove({}, left + width, y);
    f.edit->MouseDown(fw::mbLeft, {}, left + width, y);
    f.edit->MouseMove({}, left + width + 40, y);
    f.edit->MouseUp(fw::mbLeft, {}, left + width + 40, y);
    int32_t l1 = 0, w1 = 0;
    f.E().CellExtent(first, l1, w1);
    EXPECT_NEAR(w1, width + 40, 3);
    EXPECT_TRUE(f.edit->St().RulerRepaint);

    // never narrower than twice the inner margin
    f.edit->MouseMove({}, l1 + w1, y);
    f.edit->MouseDown(fw::mbLeft, {}, l1 + w1, y);
    f.edit->MouseMove({}, l1 - 500, y);
    f.edit->MouseUp(fw::mbLeft, {}, l1 - 500, y);
    int32_t l3 = 0, w3 = 0;
    f.E().CellExtent(first, l3, w3);
    EXPECT_EQ(w3, w1);
}

TEST(RtEditMouse, TwoObjectClicksWithin500msActivateTwoSlowerOnesToggleSelection) {
    fw::TFakeClock clock;
    clock.Ticks = 100000;
    fw::SetClock(&clock);
    struct Reset {
        ~Reset() { fw::SetClock(nullptr); }
    } reset;
    EditForm f;
    f.Load(Rtf("before "));
    f.E().MoveCursorToOffset(7);
    fw::TBitmap picture(40, 30);
    ASSERT_NE(f.edit->ObjectEnv().InsertObject(&picture), 0);
    f.E().ReformatAll();
    f.E().PaintAll();
    ASSERT_FALSE(f.E().TextObjects().empty());
    TTextObj* rec = f.E().TextObjects().front().get();
    auto* obj = dynamic_cast<TRtObject*>(rec->Object);
    ASSERT_NE(obj, nullptr);
    ASSERT_GT(rec->PixelWidth, 0);
    const int x = f.E().LayoutToScreen(rec->X + f.E().HorzScroll) + f.E().OriginX + rec->PixelWidth / 2;
    const int y = f.E().LayoutToScreen(rec->Y - f.E().ScrollY) + f.E().OriginY + rec->PixelHeight / 2;
    int selects = 0;
    f.edit->OnTextObjectSelect = [&](fw::TObject*, TTextObj* r, bool) {
        EXPECT_EQ(r, rec);
        ++selects;
    };
    f.edit->MouseMove({}, x, y);
    const bool before = rec->Selected;
    f.edit->DoClick();
    EXPECT_NE(rec->Selected, before);
    clock.Ticks += 600;
    f.edit->DoClick();
    EXPECT_EQ(rec->Selected, before);
    EXPECT_EQ(selects, 2);
    // within 500 ms: the second click edits (activates) instead of toggling
    clock.Ticks += 600;
    f.edit->DoClick();
    clock.Ticks += 200;
    f.edit->DoClick();
    // the third click selects, the fourth edits, and editing takes the selection away: both
    // changes are reported
    EXPECT_EQ(selects, 4);
    EXPECT_FALSE(rec->Selected);
}

// An object clicked once waits to be deactivated by a later press in the text; clearing the
// text frees the object, so the control forgets it there and a later press cannot reach it.
TEST(RtEditMouse, ClearingTheTextForgetsTheObjectWaitingForDeactivation) {
    EditForm f;
    f.Load(Rtf("before after"));
    f.E().MoveCursorToOffset(7);
    fw::TBitmap picture(40, 30);
    ASSERT_NE(f.edit->ObjectEnv().InsertObject(&picture), 0);
    f.E().ReformatAll();
    f.E().PaintAll();
    TTextObj* rec = f.E().TextObjects().front().get();
    const int x = f.E().LayoutToScreen(rec->X + f.E().HorzScroll) + f.E().OriginX + rec->PixelWidth / 2;
    const int y = f.E().LayoutToScreen(rec->Y - f.E().ScrollY) + f.E().OriginY + rec->PixelHeight / 2;
    f.edit->MouseMove({}, x, y);
    f.edit->DoClick();
    ASSERT_NE(f.edit->St().PendingDeactivation, nullptr);
    f.edit->Clear();
    EXPECT_TRUE(f.E().TextObjects().empty());
    EXPECT_EQ(f.edit->St().PendingDeactivation, nullptr);
    // a double click with one-click links runs the path that deactivates the waiting object
    f.Load(Rtf("new words"));
    f.edit->OneClickHyperlink = true;
    f.DoubleClick(f.At(1));
    EXPECT_EQ(f.edit->St().PendingDeactivation, nullptr);
}

// An editor with one picture of 96 x 96 pixels (one inch) after "ab", painted so that the
// object knows where it stands.
struct PictureForm : EditForm {
    PictureForm() {
        Load(Rtf("ab\\par second\\par third"));
        E().MoveCursorToOffset(2);
        fw::TBitmap picture(96, 96);
        EXPECT_NE(edit->ObjectEnv().InsertObject(&picture), 0);
        E().ReformatAll();
        E().PaintAll();
        rec = E().TextObjects().front().get();
    }
    // Window point of a place inside the object (fractions of its size).
    fw::TPoint In(int numX, int numY) {
        const int x = E().LayoutToScreen(rec->X + E().HorzScroll) + E().OriginX + (rec->PixelWidth - 1) * numX / 4;
        const int y = E().LayoutToScreen(rec->Y - E().ScrollY) + E().OriginY + (rec->PixelHeight - 1) * numY / 4;
        return {x, y};
    }
    TTextObj* rec = nullptr;
};

TEST(RtEditMouse, CornerSizingChangesBothSidesAlikeAfterEditPermissionAndKeeps72Twips) {
    PictureForm f;
    ASSERT_GT(f.rec->PixelWidth, 0);
    // inserting the picture was an edit; the teacher's first press meets a text not edited yet
    f.edit->St().EditFlag = false;
    f.rec->Selected = true;
    const int32_t w0 = f.rec->Width, h0 = f.rec->Height;
    const fw::TPoint corner = f.In(4, 4);
    // the first press in an unedited text only takes the edit permission
    f.edit->MouseMove({}, corner.X, corner.Y);
    f.edit->MouseDown(fw::mbLeft, {}, corner.X, corner.Y);
    f.edit->MouseMove({}, corner.X + 10, corner.Y + 20);
    f.edit->MouseUp(fw::mbLeft, {}, corner.X + 10, corner.Y + 20);
    EXPECT_EQ(f.rec->Width, w0);
    EXPECT_EQ(f.rec->Height, h0);
    EXPECT_TRUE(f.edit->St().EditFlag);
    // the next press sizes: the smaller movement (10 pixels = 150 twips) for both sides
    f.rec->Selected = true;
    f.edit->MouseMove({}, corner.X, corner.Y);
    f.edit->MouseDown(fw::mbLeft, {}, corner.X, corner.Y);
    f.edit->MouseMove({}, corner.X + 10, corner.Y + 20);
    EXPECT_EQ(f.rec->Width, w0 + 150);
    EXPECT_EQ(f.rec->Height, h0 + 150);
    f.edit->MouseMove({}, corner.X - 600, corner.Y - 600);
    f.edit->MouseUp(fw::mbLeft, {}, corner.X - 600, corner.Y - 600);
    EXPECT_EQ(f.rec->Width, 72);
    EXPECT_EQ(f.rec->Height, 72);
    auto* obj = dynamic_cast<TRtObject*>(f.rec->Object);
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(obj->WidthTW(), 72);
    EXPECT_EQ(obj->HeightTW(), 72);
}

TEST(RtEditMouse, MovedParagraphObjectAboveItsParagraphMovesItsAnchorUp) {
    PictureForm f;
    TTextObj* rec = f.rec;
    rec->Anchor = 1;
    rec->Paragraph = 2;
    rec->RelX = 0;
    rec->RelY = 100;
    TParagraph* p1 = f.E().ParagraphAt(1);
    TParagraph* p2 = f.E().ParagraphAt(2);
    const int32_t step = fw::MulDiv(p2->FirstLine->Top - p1->FirstLine->Top, 1440, 96);
    // 96 pixels right (1440 twips); up by a bit more than the distance to paragraph 1
    const int dy = -(p2->FirstLine->Top - p1->FirstLine->Top) - 2;
    f.edit->ObjectMovedBy(rec, 96, dy, 0, 0, 0);
    EXPECT_EQ(rec->RelX, 1440);
    EXPECT_EQ(rec->Paragraph, 1);
    EXPECT_EQ(rec->RelY, 100 + fw::MulDiv(dy, 1440, 96) + step);
    EXPECT_TRUE(rec->Placed);
    // far above the text: the anchor stops at the first paragraph with offset 0
    f.edit->ObjectMovedBy(rec, 0, -5000, 0, 0, 0);
    EXPECT_EQ(rec->Paragraph, 0);
    EXPECT_EQ(rec->RelY, 0);
}

TEST(RtEditMouse, ObjectMouseDownEventGetsPointRelativeToObject) {
    PictureForm f;
    std::vector<fw::TPoint> points;
    f.edit->OnTextObjectMouseDown = [&](TRtCustomRtfEdit* sender, TTextObj* pobj, TRtObject* obj, fw::TMouseButton,
                                        fw::TShiftState, int x, int y) {
        EXPECT_EQ(sender, f.edit);
        EXPECT_EQ(pobj, f.rec);
        EXPECT_EQ(obj, f.rec->Object);
        points.push_back({x, y});
    };
    const fw::TPoint mid = f.In(2, 2);
    f.edit->MouseMove({}, mid.X, mid.Y);
    f.edit->MouseDown(fw::mbLeft, {}, mid.X, mid.Y);
    f.edit->MouseUp(fw::mbLeft, {}, mid.X, mid.Y);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_NEAR(points[0].X, (f.rec->PixelWidth - 1) / 2, 1);
    EXPECT_NEAR(points[0].Y, (f.rec->PixelHeight - 1) / 2, 1);
    // a press on text fires nothing
    const fw::TPoint text = f.At(0);
    f.edit->MouseDown(fw::mbLeft, {}, text.X, text.Y);
    f.edit->MouseUp(fw::mbLeft, {}, text.X, text.Y);
    EXPECT_EQ(points.size(), 1u);
}

TEST(RtEditMouse, WindowSystemClicksReachTheEditorAndFormEventsStillFire) {
    EditForm f;
    f.Load(Rtf("alpha beta gamma"));
    std::vector<std::string> events;
    f.edit->OnMouseDown = [&](fw::TObject*, fw::TMouseButton, fw::TShiftState, int, int) { events.push_back("down"); };
    f.edit->OnMouseUp = [&](fw::TObject*, fw::TMouseButton, fw::TShiftState, int, int) { events.push_back("up"); };
    f.edit->OnClick = [&](fw::TObject*) { events.push_back("click"); };
    const fw::TPoint a = f.At(6), b = f.At(10);
    f.driver->ClickAt(*f.edit, a.X, a.Y);
    EXPECT_EQ(f.Cursor(), 6);
    f.driver->ClickAt(*f.edit, b.X, b.Y, fw::mbLeft, fw::TShiftState{fw::ssShift});
    EXPECT_EQ(f.Selected(), "beta");
    EXPECT_EQ(events, (std::vector<std::string>{"down", "click", "up", "down", "click", "up"}));
}

TEST(RtEditMouse, FocusLostDuringClickHandlerMakesNextPressOnlyRestoreFocus) {
    EditForm f;
    f.Load(Rtf("alpha beta gamma"));
    bool steal = true;
    f.edit->OnMouseDown = [&](fw::TObject*, fw::TMouseButton, fw::TShiftState, int, int) {
        // a form handler that opens a dialog: the editor hears of the focus loss meanwhile
        if (steal) f.edit->St().FocusLostInClick = true;
    };
    const fw::TPoint a = f.At(2), b = f.At(8);
    f.Click(a);
    EXPECT_FALSE(f.edit->St().MouseTracking);
    EXPECT_TRUE(f.edit->St().DeferredFocus);
    EXPECT_FALSE(f.edit->St().ClickProcessing);
    steal = false;
    // the next press only restores the focus: the cursor stays
    const int before = f.Cursor();
    f.Click(b);
    EXPECT_EQ(f.Cursor(), before);
    EXPECT_FALSE(f.edit->St().DeferredFocus);
    // and the one after works again
    f.Click(b);
    EXPECT_EQ(f.Cursor(), 8);
}

TEST(RtEditMouse, DraggingBelowTheWindowScrollsAndKeepsSelecting) {
    EditForm f(300, 60);
    std::string body;
    for (int i = 0; i < 30; ++i) body += "line " + std::to_string(i) + "\\par ";
    f.Load(Rtf(body));
    ASSERT_EQ(f.E().ScrollY, 0);
    const fw::TPoint a{f.At(0).X - 2, f.At(0).Y};  // before the first (narrow) letter
    f.edit->MouseDown(fw::mbLeft, {}, a.X, a.Y);
    for (int step = 0; step < 10; ++step) f.edit->MouseMove({}, a.X + 10, 60 + 5);
    f.edit->MouseUp(fw::mbLeft, {}, a.X + 10, 60 + 5);
    EXPECT_GT(f.E().ScrollY, 0);
    int32_t start = 0, length = 0;
    ASSERT_TRUE(f.E().GetSelectionRange(start, length));
    EXPECT_EQ(start, 0);
    EXPECT_GT(length, 14);  // past the lines first shown
}

TEST(RtEditMouse, DoubleClickOnProtectedOrInsertPointTextSelectsItsRun) {
    for (const TOneWrtStyle bit : {afsProtected, afsIsInsertpoint}) {
        EditForm f;
        f.Load(Rtf("x AB-CD.EF y"));
        Mark(f.E(), 2, 8, bit);  // "AB-CD.EF"
        f.DoubleClick(f.At(3));
        EXPECT_EQ(f.Selected(), "AB-CD.EF") << static_cast<int>(bit);
    }
    // the same text unprotected: a word ends at its delimiter
    EditForm f;
    f.Load(Rtf("x AB-CD.EF y"));
    f.DoubleClick(f.At(3));
    EXPECT_EQ(f.Selected(), "AB");
}

TEST(RtEditMouse, TextDraggedOutOfACellLandsAsPlainText) {
    EditForm f(500, 300);
    f.Load(Rtf("\\trowd\\cellx3000\\cellx6000\\pard\\intbl Alpha beta\\cell Gamma\\cell\\row\\pard after\\par"));
    const int before = f.E().ParagraphCount();
    f.E().SelectOffsets(0, 6);  // "Alpha "
    const int afterStart = 10 + 1 + 5 + 1;  // the paragraph after the table
    const fw::TPoint drop = f.At(afterStart + 5);
    f.edit->MouseMove({}, drop.X, drop.Y);
    f.edit->DragDrop(f.edit, drop.X, drop.Y);
    EXPECT_EQ(f.E().ParagraphCount(), before);
    EXPECT_EQ(f.E().ParagraphText(0), "beta");
    EXPECT_EQ(f.E().ParagraphText(2), "afterAlpha ");
    EXPECT_FALSE(f.E().ParagraphAt(2)->Flags & parIsCell);
}

TEST(RtEditMouse, HyperlinkFieldReadFromRtfGivesItsTextAndAddress) {
    EditForm f;
    f.Load(Rtf("Visit {\\field{\\*\\fldinst HYPERLINK \"https://school.example/marks\"}{\\fldrslt our marks}} "
               "today\\par second line"));
    f.DoubleClick(f.At(8));
    ASSERT_EQ(f.edit->Links.size(), 1u);
    EXPECT_EQ(f.edit->Links[0].Text, "our marks");
    EXPECT_EQ(f.edit->Links[0].Stamp, "https://school.example/marks");
    // a word beside the link is selected as a word, no link followed
    f.DoubleClick(f.At(1));
    EXPECT_EQ(f.edit->Links.size(), 1u);
    EXPECT_EQ(f.Selected(), "Visit ");
}

TEST(RtEditMouse, ClicksAndWordsWorkInTwipLayoutMode) {
    EditForm f;
    f.E().SetScreenResMode(TRtScreenResMode::rm1440);
    f.Load(Rtf("Pay 12.5, then go"));
    ASSERT_TRUE(f.E().IsRm1440());
    f.DoubleClick(f.At(5));
    EXPECT_EQ(f.Selected(), "12.5,");
    f.Click(f.At(10));
    EXPECT_EQ(f.Cursor(), 10);
    f.Click(f.At(14), fw::TShiftState{fw::ssShift});
    EXPECT_EQ(f.Selected(), "then");
}

}  // namespace
}  // namespace window_mouse_test
