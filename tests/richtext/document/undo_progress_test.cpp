// Undo groups and kinds, progress ranges and status texts.
#include <gtest/gtest.h>

#include "doc_fixture.h"
#include "richtext/document/rt_object.h"

using namespace richtext;
using rttest::AddPar;
using rttest::CoreDoc;

class Undo : public rttest::RtTest {
protected:
    void SetUp() override {
        RtTest::SetUp();
        AddPar(d, "alpha");
        AddPar(d, "beta");
        AddPar(d, "gamma");
        d.RenumberParagraphs();
    }
    // Types ch at the end of paragraph index as the editing layer does: record, then change.
    void Type(int index, char ch) {
        TParagraph* p = d.ParagraphAt(index);
        d.SaveUndo(p, 2, 2);
        TLine* l = TRtRTFText::LastChunk(p);
        d.InsertChar(p, l, uint8_t(ch), l->Len);
    }
    CoreDoc d;
};

TEST_F(Undo, TypingInOneParagraphIsOneRecord) {
    d.NextUndoGroup();
    Type(0, 'x');
    Type(0, 'y');
    EXPECT_EQ(d.UndoRecordCount(), 1);
    EXPECT_EQ(d.UndoKind(), 2);
    EXPECT_EQ(d.ParagraphText(0), "alphaxy");
    d.Undo();
    EXPECT_EQ(d.ParagraphText(0), "alpha");
    EXPECT_EQ(d.UndoRecordCount(), 0);
}

TEST_F(Undo, OneGroupOverTwoParagraphsIsUndoneAtOnce) {
    d.NextUndoGroup();
    Type(0, '1');
    d.NextUndoGroup();
    Type(1, '2');
    Type(2, '3');
    EXPECT_EQ(d.UndoRecordCount(), 3);
    d.Undo();
    EXPECT_EQ(d.ParagraphText(0), "alpha1");
    EXPECT_EQ(d.ParagraphText(1), "beta");
    EXPECT_EQ(d.ParagraphText(2), "gamma");
    d.Undo();
    EXPECT_EQ(d.ParagraphText(0), "alpha");
}

TEST_F(Undo, InsertedParagraphIsRemovedAndDeletedOneComesBack) {
    d.NextUndoGroup();
    TParagraph* b = d.ParagraphAt(1);
    b->IndentLeft = 360;
    b->Alignment = 2;
    d.SaveUndo(b, 9, 3);
    d.DeleteParagraphNumber(1);
    ASSERT_EQ(d.ParagraphCount(), 2);
    d.NextUndoGroup();
    TParagraph* p = d.ParagraphAt(0);
    d.InsertParagraphAfter(p, 10);
    d.SaveUndo(p, 8, 2);
    ASSERT_EQ(d.ParagraphCount(), 3);
    d.Undo();
    EXPECT_EQ(d.PlainText(), "alpha\r\ngamma");
    d.Undo();
    EXPECT_EQ(d.PlainText(), "alpha\r\nbeta\r\ngamma");
    EXPECT_EQ(d.ParagraphAt(1)->IndentLeft, 360);
    EXPECT_EQ(d.ParagraphAt(1)->Alignment, 2);
}

TEST_F(Undo, DeletedFirstParagraphComesBackFirst) {
    d.NextUndoGroup();
    d.SaveUndo(d.ParagraphAt(0), 9, 3);
    d.DeleteParagraphNumber(0);
    d.Undo();
    EXPECT_EQ(d.PlainText(), "alpha\r\nbeta\r\ngamma");
}

TEST_F(Undo, RecordBeyondTheTextIsDropped) {
    d.NextUndoGroup();
    d.SaveUndo(d.ParagraphAt(2), 3, 5);
    d.ParagraphAt(2)->IndentLeft = 99;
    d.DeleteParagraphNumber(2);
    d.ParagraphAt(1)->IndentLeft = 50;
    d.Undo();
    EXPECT_EQ(d.ParagraphCount(), 2);
    EXPECT_EQ(d.ParagraphAt(1)->IndentLeft, 50);  // not given another paragraph's indents
    EXPECT_EQ(d.UndoRecordCount(), 0);
}

TEST_F(Undo, PropertyRecordsRestoreOnlyTheirValues) {
    TParagraph* p = d.ParagraphAt(1);
    d.NextUndoGroup();
    d.SaveUndo(p, 3, 5);
    d.SaveUndo(p, 5, 7);
    d.SaveUndo(p, 7, 8);
    p->IndentFirst = -200;
    p->IndentLeft = 400;
    p->Alignment = 3;
    p->Tabs = 0xF0;
    p->SpaceAfter = 120;
    d.Undo();
    EXPECT_EQ(p->IndentFirst, 0);
    EXPECT_EQ(p->IndentLeft, 0);
    EXPECT_EQ(p->Alignment, 0);
    EXPECT_EQ(p->Tabs, 0u);
    EXPECT_EQ(p->SpaceAfter, 120);
}

TEST_F(Undo, KindEventsAndLocks) {
    std::vector<int> kinds;
    d.OnUNDOKindChanged = [&](TRtRTFText*, int k) { kinds.push_back(k); };
    EXPECT_EQ(d.UndoKind(), 0);
    d.UndoLock = 1;
    Type(0, 'a');
    EXPECT_EQ(d.UndoRecordCount(), 0);
    d.UndoLock = 0;
    d.EditOptions.Exclude(rtActivateUndo);
    Type(0, 'a');
    EXPECT_EQ(d.UndoRecordCount(), 0);
    d.EditOptions.Include(rtActivateUndo);
    d.NextUndoGroup();
    Type(0, 'b');
    d.SaveUndo(d.ParagraphAt(0), 2, 12);  // same record, new kind
    EXPECT_EQ(d.UndoRecordCount(), 1);
    d.Undo();
    EXPECT_EQ(kinds, (std::vector<int>{2, 12, 0}));
    d.SelectTextLayer(1);
    Type(0, 'c');
    EXPECT_EQ(d.UndoRecordCount(), 0);  // header and footer texts keep no undo
    d.SelectTextLayer(0);
}

TEST_F(Undo, CursorComesBackWithTheRecord) {
    d.MoveCursorToOffset(8);  // "be|ta"
    d.NextUndoGroup();
    Type(2, 'z');
    d.MoveCursorToOffset(0);
    d.Undo();
    EXPECT_EQ(d.CursorPosition(), 8);
}

// A record made while a table row is built keeps no cursor of its own: undoing it puts the
// cursor at the start of the text, not where the row building happened to leave it.
TEST_F(Undo, ARecordMadeWhileARowIsBuiltKeepsNoCursor) {
    d.MoveCursorToOffset(8);
    d.BuildingTableRow = true;
    d.NextUndoGroup();
    d.SaveUndo(d.ParagraphAt(1), 3, 5);
    d.BuildingTableRow = false;
    d.MoveCursorToOffset(13);
    d.Undo();
    EXPECT_EQ(d.CursorPosition(), 0);
}

// Undo frees and replaces chunks the selection may point into, so it drops the selection
// first; an empty stack has nothing to undo and leaves the selection alone.
TEST_F(Undo, UndoDropsTheSelectionFirst) {
    struct SelectionDoc : CoreDoc {
        int drops = 0;
        void DropSelection() override { ++drops; }
    } s;
    AddPar(s, "alpha");
    s.RenumberParagraphs();
    s.Undo();
    EXPECT_EQ(s.drops, 0);
    s.NextUndoGroup();
    s.SaveUndo(s.ParagraphAt(0), 2, 2);
    s.Undo();
    EXPECT_EQ(s.drops, 1);
}

TEST_F(Undo, ACopiedObjectCharacterLeavesTheText) {
    struct HideCounter : TRtObject {
        int hidden = 0;
        void HideControl() override { ++hidden; }
    };
    auto* pic = new HideCounter();
    TTextObj* rec = d.AddTextObject(pic);
    TAttr a = d.WritingAttr;
    a.Style.Include(afsIsObject);
    a.ObjectId = static_cast<int16_t>(rec->Id);
    d.InsertTextInParagraph(d.ParagraphAt(0), 0, &a, "\x01");
    rec->Placed = true;
    d.NextUndoGroup();
    d.SaveUndo(d.ParagraphAt(0), 2, 2);
    // until layout places it again or the record comes back, the object is out of the text
    EXPECT_FALSE(rec->Placed);
    EXPECT_EQ(pic->hidden, 1);
    d.SaveUndo(d.ParagraphAt(1), 4, 6);  // no copy: nothing to tell
    EXPECT_EQ(pic->hidden, 1);
}

class Progress : public rttest::RtTest {
protected:
    // Declared before the document: its destructor still reports the gauge back to 0.
    std::vector<int> values;
    CoreDoc d;
    void SetUp() override {
        RtTest::SetUp();
        d.OnSetGaugeValue = [this](TRtRTFText*, int v) { values.push_back(v); };
    }
};

TEST_F(Progress, ThousandItemsReportOnePerTen) {
    EXPECT_EQ(d.BeginProgress(1000), 10);
    for (int i = 1; i <= 30; ++i) d.StepProgress(i);
    EXPECT_EQ(values, (std::vector<int>{1, 2, 3}));
    d.EndProgress();
    EXPECT_EQ(values.back(), 0);
    EXPECT_EQ(values[values.size() - 2], 100);
}

TEST_F(Progress, NestedRangeUsesItsShareOfTheOuterRange) {
    d.BeginProgress(10);
    d.StepProgress(2);  // outer now at 20
    d.SetProgressShare(50);
    EXPECT_EQ(d.BeginProgress(4), 1);  // 20 .. 60
    d.StepProgress(4);
    EXPECT_EQ(values.back(), 60);
    d.EndProgress();
    d.EndProgress();
    EXPECT_EQ(values.back(), 0);
}

// Rounding or a caller counting past its total never takes a range beyond its end: a nested
// range stays inside its share, so the outer gauge does not run ahead and then step back.
TEST_F(Progress, ARangeNeverReportsPastItsEnd) {
    EXPECT_EQ(d.BeginProgress(10), 1);
    d.StepProgress(20);  // twice the total
    EXPECT_EQ(values, std::vector<int>{100});
    d.EndProgress();
    values.clear();
    d.BeginProgress(100);
    d.StepProgress(40);
    d.SetProgressShare(50);
    d.BeginProgress(3);  // 40 .. 70, 10 per item
    d.StepProgress(5);
    EXPECT_EQ(values, (std::vector<int>{40, 70}));
    d.EndProgress();
    EXPECT_EQ(values.back(), 70);
}

TEST_F(Progress, EmptyRangesNeverDivideByZero) {
    d.BeginProgress(10);
    d.SetProgressShare(0);
    EXPECT_EQ(d.BeginProgress(100), -1);  // no room left in the outer range
    d.StepProgress(50);
    d.EndProgress();
    EXPECT_EQ(d.BeginProgress(0), -1);
    d.StepProgress(5);
    d.ClearProgress();
    EXPECT_EQ(values.back(), 0);
    CoreDoc quiet;
    EXPECT_EQ(quiet.BeginProgress(1000), 1);  // no event: nothing to report
}

TEST_F(Progress, StatusTexts) {
    std::vector<std::pair<int, std::string>> got;
    d.OnSetStatusString = [&](TRtRTFText*, int k, const std::string& t, const std::string&) { got.emplace_back(k, t); };
    d.Header->AddFontName("Arial");
    d.FileName = "/home/t/doc.rtf";
    d.NotifyStatus(5);
    d.InsertMode = false;
    d.NotifyStatus(5);
    d.NotifyStatus(15);
    d.NotifyStatus(21);
    d.NotifyStatus(12);
    d.NotifyStatus(99);
    d.CaretX = 12;
    d.CaretY = 345;
    d.NotifyStatus(8);
    d.NotifyStatus(9);
    ASSERT_EQ(got.size(), 8u);
    EXPECT_EQ(got[0].second, "INS");
    EXPECT_EQ(got[1].second, "");
    EXPECT_EQ(got[2].second, "Arial");
    EXPECT_EQ(got[3].second, "/home/t/");
    EXPECT_EQ(got[4].second, "1");
    EXPECT_EQ(got[5].second, "");
    EXPECT_EQ(got[6].second, "12");
    EXPECT_EQ(got[7].second, "345");
}

TEST_F(Undo, WholeSnapshotRestoresFieldsTextSnapshotOnlyText) {
    TParagraph* p = d.ParagraphAt(1);
    d.NextUndoGroup();
    d.SaveUndo(p, 1, 1);
    p->IndentLeft = 500; p->Alignment = 3;
    d.InsertChar(p, p->FirstLine, 'X', 0);
    d.Undo();
    p = d.ParagraphAt(1);
    EXPECT_EQ(d.ParagraphText(1), "beta");
    EXPECT_EQ(p->IndentLeft, 0);
    EXPECT_EQ(p->Alignment, 0);
    d.NextUndoGroup();
    d.SaveUndo(p, 2, 2);
    p->IndentLeft = 500;
    d.InsertChar(p, p->FirstLine, 'X', 0);
    d.Undo();
    p = d.ParagraphAt(1);
    EXPECT_EQ(d.ParagraphText(1), "beta");
    EXPECT_EQ(p->IndentLeft, 500);
    EXPECT_EQ(p->Prev, d.ParagraphAt(0));
    EXPECT_EQ(p->Next, d.ParagraphAt(2));
}

TEST_F(Undo, FormatBorderAndSpacingRecordsRestoreTheirValues) {
    TParagraph* p = d.ParagraphAt(0);
    d.NextUndoGroup();
    d.SaveUndo(p, 10, 5);
    d.SaveUndo(d.ParagraphAt(1), 6, 9);
    d.SaveUndo(d.ParagraphAt(2), 4, 6);
    p->IndentRight = 77; p->SpaceBefore = 10; p->SpaceBetween = 11; p->Alignment = 2; p->Tabs = 3; p->Border = 0x11;
    d.ParagraphAt(1)->Border = 0x15; d.ParagraphAt(1)->BorderSpace = 4; d.ParagraphAt(1)->BorderColor = 3;
    d.ParagraphAt(2)->SpaceAfter = 99; d.ParagraphAt(2)->IndentLeft = 5;
    for (TParagraph* q = d.Paragraphs; q; q = q->Next) q->Flags &= ~parChanged;
    d.Undo();
    EXPECT_EQ(p->IndentRight, 0); EXPECT_EQ(p->SpaceBefore, 0); EXPECT_EQ(p->SpaceBetween, 0);
    EXPECT_EQ(p->Alignment, 0); EXPECT_EQ(p->Tabs, 0u); EXPECT_EQ(p->Border, 0);
    EXPECT_NE(p->Flags & parChanged, 0u);
    EXPECT_EQ(d.ParagraphAt(1)->Border, 0); EXPECT_EQ(d.ParagraphAt(1)->BorderSpace, 0);
    EXPECT_EQ(d.ParagraphAt(1)->BorderColor, 0);
    EXPECT_EQ(d.ParagraphAt(2)->SpaceAfter, 0);
    EXPECT_EQ(d.ParagraphAt(2)->IndentLeft, 5);
}

TEST_F(Undo, InsertAndDeleteRecordsAreNeverMerged) {
    d.NextUndoGroup();
    TParagraph* p = d.ParagraphAt(0);
    d.SaveUndo(p, 8, 2);
    d.SaveUndo(p, 8, 2);
    EXPECT_EQ(d.UndoRecordCount(), 2);
    d.SaveUndo(p, 9, 2);
    d.SaveUndo(p, 9, 2);
    EXPECT_EQ(d.UndoRecordCount(), 4);
}

TEST_F(Undo, TheOnlyParagraphIsNotRemoved) {
    CoreDoc e;
    AddPar(e, "one");
    e.RenumberParagraphs();
    e.NextUndoGroup();
    e.SaveUndo(e.Paragraphs, 8, 2);
    e.Undo();
    EXPECT_EQ(e.ParagraphCount(), 1);
    EXPECT_EQ(e.ParagraphText(0), "one");
}

TEST_F(Undo, CellGeometryAndScrollPositionComeBack) {
    TParagraph* p = d.ParagraphAt(1);
    TParObjectTable* t = d.GetParObjectTable(p);
    p->Flags |= parIsCell;
    t->CellWidth = 100; t->CellStart = 20; t->TableId = 3;
    d.ScrollY = 250;
    d.NextUndoGroup();
    d.SaveUndo(p, 1, 1);
    t->CellWidth = 5; t->CellStart = 6; t->TableId = 7;
    d.ScrollY = 0;
    d.Undo();
    TParObjectTable* t2 = TRtRTFText::FindParObjectTable(d.ParagraphAt(1));
    ASSERT_NE(t2, nullptr);
    EXPECT_EQ(t2->CellWidth, 100);
    EXPECT_EQ(t2->CellStart, 20);
    EXPECT_EQ(t2->TableId, 3);
    EXPECT_EQ(d.ScrollY, 250);
}

TEST_F(Undo, KindEventFollowsEachUndoneGroup) {
    CoreDoc d;
    AddPar(d, "alpha"); AddPar(d, "beta");
    d.RenumberParagraphs();
    std::vector<int> kinds;
    d.OnUNDOKindChanged = [&](TRtRTFText*, int k) { kinds.push_back(k); };
    d.NextUndoGroup();
    d.SaveUndo(d.ParagraphAt(0), 5, 7);
    d.NextUndoGroup();
    d.MoveCursorToOffset(9);  // "beta" offset 3
    d.SaveUndo(d.ParagraphAt(1), 2, 2);
    d.DeleteCharsInParagraph(d.ParagraphAt(1), 0, 4);
    d.Undo();
    EXPECT_EQ(d.CursorPosition(), 9);
    EXPECT_EQ(kinds, (std::vector<int>{7, 2, 7}));
    d.Undo();
    EXPECT_EQ(kinds.back(), 0);
}

TEST_F(Undo, StatusTextsOfProgressParagraphAndFile) {
    std::vector<std::string> got;
    d.OnSetStatusString = [&](TRtRTFText*, int, const std::string& t, const std::string&) { got.push_back(t); };
    d.OnSetGaugeValue = [](TRtRTFText*, int) {};
    d.NotifyStatus(0);
    d.BeginProgress(8);  // 12.5 per item
    d.NotifyStatus(0);
    d.CurPar = d.ParagraphAt(2); d.CurLine = d.CurPar->FirstLine; d.CurPos = 0;
    d.NotifyStatus(13);
    d.FileName = "/home/t/doc.rtf";
    d.NotifyStatus(20);
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0], "");
    EXPECT_EQ(got[1], "12%");
    EXPECT_EQ(got[2], "3");
    EXPECT_EQ(got[3], "/home/t/doc.rtf");
}

TEST_F(Undo, ProgressIsSilentWhileLoadingOrQuiet) {
    std::vector<int> v;
    d.OnSetGaugeValue = [&](TRtRTFText*, int x) { v.push_back(x); };
    d.Loading = true;
    d.BeginProgress(10);
    d.StepProgress(5);
    d.EndProgress();
    EXPECT_EQ(v, (std::vector<int>{0}));
    d.Loading = false;
    d.Quiet = true;
    EXPECT_EQ(d.BeginProgress(10), 1);
    d.EndProgress();
    EXPECT_EQ(v.size(), 1u);
}
