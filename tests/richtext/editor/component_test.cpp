// The complete rich-text component on a form with its toolbar and ruler, as the program's
// windows hold it: table insertion, the toolbar acting on its text, find and replace, the file
// dialogs with their results, and the tools following the cursor through the deferred update.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/dialogs.h"
#include "framework/graphics/printer.h"
#include "framework/system/image_files.h"
#include "framework/widgets/clipboard.h"
#include "framework/widgets/common_dialogs.h"
#include "framework/widgets/forms.h"
#include "richtext/document/rt_framework.h"
#include "richtext/document/text_header.h"
#include "richtext/editor/component/rich_text.h"
#include "richtext/editor/print/print_engine.h"
#include "richtext/editor/toolbar/rt_ruler.h"
#include "richtext/editor/toolbar/rt_toolbar.h"
#include "richtext/editor/toolbar/table_picker.h"
#include "support/scripted_dialogs.h"
#include "support/commands.h"
#include "support/temp_folder.h"
#include "support/ui/form_driver.h"

namespace component_test {

using namespace richtext;

namespace {

const char* kGrades =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs22 Grades of the term\\par Marks follow\\par}";

// The characters of a paragraph.
std::string ParText(const TParagraph* p) {
    std::string s;
    if (!p) return s;
    for (const TLine* l = p->FirstLine; l; l = l->Next)
        s.append(reinterpret_cast<const char*>(l->Chars), static_cast<size_t>(l->Len));
    return s;
}

// As the keyboard handling does: a moved cursor writes with the attribute of the text before it
// (when the window does not do so itself).
void FollowCursorWithWritingAttr(TRtEditorEngine& e) {
    if (e.OnCursorMovedHook) return;
    e.OnCursorMovedHook = [](TRtRTFTextInput* t) {
        if (t->PositionFromTyping || !t->CurLine || !t->CurLine->Attrs) return;
        const int i = t->CurPos > 0 ? std::min<int>(t->CurPos, t->CurLine->Len) - 1 : 0;
        t->WritingAttr = t->CurLine->Len > 0 ? t->CurLine->Attrs[i] : t->CurPar->ParAttr;
    };
}

// Puts the cursor at the start of a paragraph.
void PutCursor(TRtEditorEngine& e, TParagraph* p) {
    e.CurPar = p;
    e.CurLine = p->FirstLine;
    e.CurPos = 0;
    e.CursorMoved();
}

// A form with a toolbar, a ruler and the component under them.
struct ComponentForm {
    explicit ComponentForm(const char* rtf = kGrades) {
        InitializeRichTextDocument();
        form.SetBounds(0, 0, 560, 330);
        bar = new TRtToolBar(&form);
        bar->SetName("Bar");
        bar->SetAlign(fw::TAlign::alTop);
        bar->SetParent(&form);
        bar->Setsel_ListBoxes({});  // the font lists depend on the machine's fonts
        bar->Setsel_StatusIcons({TwpTbIcon::SelBold, TwpTbIcon::SelItalic, TwpTbIcon::SelUnder, TwpTbIcon::SelLeft,
                                 TwpTbIcon::SelRight, TwpTbIcon::SelBlock, TwpTbIcon::SelCenter});
        bar->Setsel_EditIcons({TwpTbIcon4::SelFind});
        bar->Setsel_ActionIcons({TwpTbIcon2::SelZoomIn, TwpTbIcon2::SelZoomOut});
        bar->Setsel_TableIcons({TwpTbIcon5::SelCreateTable});
        bar->Setsel_OutlineIcons({TwpTbIcon6::SelBullets, TwpTbIcon6::SelNumbers});
        ruler = new TRtRuler(&form);
        ruler->SetName("Ruler");
        ruler->SetBounds(0, 40, 560, 24);
        ruler->SetParent(&form);
        ed = new TRtRichText(&form);
        ed->SetName("Editor");
        ed->SetBounds(0, 66, 540, 250);
        ed->SetParent(&form);
        ed->SetRtToolBar(bar);
        ed->SetRtRuler(ruler);
        driver = std::make_unique<testsupport::FormDriver>(form);
        driver->Show();
        TRtEditorEngine& e = ed->Engine();
        // The window lays the text out on its own canvas at its own width.
        if (!e.Canvas()) e.SetCanvas(&ed->Canvas());
        e.WordWrap = true;
        e.WindowWidth = ed->ClientWidth();
        e.WindowHeight = ed->ClientHeight();
        e.ReadyToPaint = true;
        e.PaintMode = 0;
        FollowCursorWithWritingAttr(e);
        Load(rtf);
        ed->UpdateToolControls(true);
    }
    void Load(const std::string& rtf) {
        TRtEditorEngine& e = ed->Engine();
        e.LoadFromString(rtf, "RTF");
        ed->Reformat();
        ed->SetCursorOffset(0);
    }
    TRtEditorEngine& E() { return ed->Engine(); }
    std::string Rtf() { return E().SaveToString("RTF"); }
    std::string Text() { return E().PlainText(); }
    void Click(int group, int number) {
        TRtSpeedButton* b = bar->FindIconButton(0, group, number);
        ASSERT_NE(b, nullptr);
        driver->Click(*b);
    }
    // The cells of the table rows in order: one vector of paragraphs per row.
    std::vector<std::vector<TParagraph*>> Rows() {
        std::vector<std::vector<TParagraph*>> rows;
        bool open = false;
        for (TParagraph* p = E().Paragraphs; p; p = p->Next) {
            if (!(p->Flags & parIsCell)) {
                open = false;
                continue;
            }
            if (!open || !(p->Flags & parCellHasLeft)) rows.emplace_back();
            open = true;
            rows.back().push_back(p);
        }
        return rows;
    }

    fw::TForm form;
    TRtToolBar* bar = nullptr;
    TRtRuler* ruler = nullptr;
    TRtRichText* ed = nullptr;
    std::unique_ptr<testsupport::FormDriver> driver;
};

// ---- tables ----

TEST(RtRichText, InsertedTablesShareTheTextWidthInTwoHundredFiftyFifths) {
    struct Case {
        int columns;
        std::vector<int> widths;
    };
    std::vector<int> forty(15, 9);
    forty.insert(forty.end(), 15, 8);
    const Case cases[] = {
        {1, {255}},
        {3, {85, 85, 85}},
        {7, {37, 37, 37, 36, 36, 36, 36}},
        {40, forty},  // at most 30 cells a row
    };
    for (const Case& c : cases) {
        ComponentForm f;
        f.ed->SetCursorOffset(5);
        f.ed->InsertTable(c.columns, 2, {"Name", "Mark"}, false);
        auto rows = f.Rows();
        if (c.columns == 1) {
            // One column is a plain paragraph pair, not a table row.
            EXPECT_TRUE(rows.empty()) << c.columns;
            continue;
        }
        ASSERT_EQ(rows.size(), 2u) << c.columns;
        for (const auto& row : rows) {
            ASSERT_EQ(row.size(), c.widths.size()) << c.columns;
            for (size_t i = 0; i < row.size(); ++i) {
                TParObjectTable* t = TRtRTFText::FindParObjectTable(row[i]);
                ASSERT_NE(t, nullptr);
                EXPECT_EQ(t->CellWidth, c.widths[i]) << c.columns << " columns, cell " << i;
                EXPECT_EQ(row[i]->Border, 0) << c.columns;
            }
        }
        // The texts go into the first row by index; the other rows stay empty.
        EXPECT_EQ(ParText(rows[0][0]), "Name");
        EXPECT_EQ(ParText(rows[0][1]), "Mark");
        if (rows[0].size() > 2) {
            EXPECT_EQ(ParText(rows[0][2]), "");
        }
        EXPECT_EQ(ParText(rows[1][0]), "");
        // A paragraph follows the table; the text before and after is whole.
        EXPECT_FALSE(rows[1].back()->Next == nullptr);
        EXPECT_NE(f.Text().find("Grades of the term"), std::string::npos);
        EXPECT_NE(f.Text().find("Marks follow"), std::string::npos);
        // The table follows the cursor paragraph; the cursor moved one character on.
        EXPECT_EQ(f.E().Paragraphs->Next, rows[0][0]) << c.columns;
        EXPECT_EQ(f.ed->GetCursorOffset(), 6) << c.columns;
    }
}

// The cell border words of a row in the RTF: one set of \clbrdr words per \cellx.
std::vector<std::vector<std::string>> BorderWordsOfRows(const std::string& rtf) {
    std::vector<std::vector<std::string>> rows;
    size_t pos = 0;
    while ((pos = rtf.find("\\trowd", pos)) != std::string::npos) {
        size_t end = rtf.find("\\row", pos + 6);
        while (end != std::string::npos && rtf.compare(end, 5, "\\rowd") == 0) end = rtf.find("\\row", end + 5);
        std::string row = rtf.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        std::vector<std::string> cells;
        std::string words;
        for (size_t i = 0; i < row.size();) {
            if (row.compare(i, 8, "\\clbrdr") == 0 || row.compare(i, 7, "\\clbrdr") == 0) {
                words += row.substr(i + 7, 1);
                i += 8;
            } else if (row.compare(i, 6, "\\cellx") == 0) {
                cells.push_back(words);
                words.clear();
                i += 6;
            } else {
                ++i;
            }
        }
        rows.push_back(cells);
        pos = end == std::string::npos ? rtf.size() : end + 4;
    }
    return rows;
}

TEST(RtRichText, BorderedTableHasTheBorderWordsOfItsPlaceInTheTable) {
    ComponentForm f;
    f.ed->SetCursorOffset(5);
    f.ed->InsertTable(2, 2, true);
    auto rows = f.Rows();
    ASSERT_EQ(rows.size(), 2u);
    ASSERT_EQ(rows[0].size(), 2u);
    EXPECT_EQ(rows[0][0]->Border, 0x15);
    EXPECT_EQ(rows[0][1]->Border, 0x35);
    EXPECT_EQ(rows[1][0]->Border, 0x1D);
    EXPECT_EQ(rows[1][1]->Border, 0x3D);
    // In the RTF: top and left everywhere, right on the last cell, bottom on the last row
    // (letters of \clbrdrt, \clbrdrb, \clbrdrl, \clbrdrr in the writer's order).
    auto words = BorderWordsOfRows(f.Rtf());
    ASSERT_EQ(words.size(), 2u) << f.Rtf();
    EXPECT_EQ(words[0], (std::vector<std::string>{"tl", "tlr"})) << f.Rtf();
    EXPECT_EQ(words[1], (std::vector<std::string>{"tbl", "tblr"})) << f.Rtf();
}

TEST(RtRichText, TableGoesBelowATableAtTheCursorButNotAfterOneThatEndsTheText) {
    {
        ComponentForm f;
        f.ed->SetCursorOffset(3);
        f.ed->InsertTable(2, 1, {"old"}, false);
        ASSERT_EQ(f.Rows().size(), 1u);
        TParagraph* oldRow = f.Rows()[0][0];
        PutCursor(f.E(), oldRow);
        f.ed->InsertTable(3, 1, {"new"}, false);
        auto rows = f.Rows();
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(ParText(rows[0][0]), "old");
        EXPECT_EQ(ParText(rows[1][0]), "new");
        EXPECT_EQ(rows[1].size(), 3u);
    }
    {
        ComponentForm f("{\\rtf1\\ansi\\trowd\\cellx1000\\cellx2000\\pard\\intbl A\\cell B\\cell\\row}");
        ASSERT_EQ(f.Rows().size(), 1u);
        TParagraph* last = f.Rows()[0].back();
        ASSERT_EQ(last->Next, nullptr) << f.Rtf();
        PutCursor(f.E(), last);
        std::string before = f.Rtf();
        f.ed->InsertTable(2, 2, false);
        EXPECT_EQ(f.Rtf(), before);
    }
}

TEST(RtRichText, ReadOnlyEditorTakesNothingFromTheTools) {
    ComponentForm f;
    f.ed->SetReadOnly(true);
    const std::string before = f.Rtf();
    f.ed->InsertTable(3, 3, true);
    EXPECT_TRUE(f.Rows().empty());
    // A list choice is refused with the load result 4.
    f.ed->SelectRange(0, 6);
    int kind = rtselSize;
    f.ed->ListSelection(f.bar, kind, "14", 28);
    EXPECT_EQ(f.ed->LoadResult(), rtlrNotAllowed);
    // A style icon is skipped and does not stay pressed.
    f.Click(rtgStyle, 2);
    EXPECT_FALSE(f.bar->FindIconButton(0, rtgStyle, 2)->Down());
    EXPECT_EQ(f.Rtf(), before);
    f.ed->SetPageLayout(1000, 1000, -1000, -1000, -1000, -1000);
    EXPECT_EQ(f.Rtf(), before);
}

TEST(RtRichText, TableRowsAreAddedAndDeletedAtTheCursor) {
    ComponentForm f;
    f.ed->SetCursorOffset(5);
    f.ed->InsertTable(2, 2, {"Name", "Mark"}, true);
    ASSERT_EQ(f.Rows().size(), 2u);
    // Outside a table neither command does anything.
    EXPECT_FALSE(f.ed->InsertTableRow());
    EXPECT_EQ(f.Rows().size(), 2u);
    PutCursor(f.E(), f.Rows()[0][0]);
    EXPECT_TRUE(f.ed->InsertTableRow());
    auto rows = f.Rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].size(), 2u);
    PutCursor(f.E(), rows[1][1]);
    EXPECT_TRUE(f.ed->DeleteTableRow());
    rows = f.Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(ParText(rows[0][0]), "Name");
    EXPECT_NE(f.Text().find("Grades of the term"), std::string::npos);
    EXPECT_NE(f.Text().find("Marks follow"), std::string::npos);
}

TEST(RtRichText, PageLayoutChangesOnlyTheGivenValues) {
    ComponentForm f;
    TTextHeader& h = *f.E().Header;
    const int32_t top = h.TopMargin(), width = h.PageWidth();
    int changes = 0;
    f.ed->OnChange = [&](fw::TObject*) { ++changes; };
    f.ed->SetPageLayout(1000, 1200, -1000, -1000, -1000, 20000);
    EXPECT_EQ(h.LeftMargin(), 1000);
    EXPECT_EQ(h.RightMargin(), 1200);
    EXPECT_EQ(h.TopMargin(), top);
    EXPECT_EQ(h.PageWidth(), width);
    EXPECT_EQ(h.PageHeight(), 20000);
    EXPECT_EQ(changes, 1);
}

// ---- the toolbar on the component ----

TEST(RtRichText, BoldOnTheToolbarWritesBoldIntoTheText) {
    ComponentForm f;
    EXPECT_EQ(f.bar->RtfEdit, f.ed);
    f.ed->SelectRange(0, 6);  // "Grades"
    f.Click(rtgStyle, 2);
    std::string rtf = f.Rtf();
    EXPECT_NE(rtf.find("\\b Grades"), std::string::npos) << rtf;
    EXPECT_EQ(rtf.find("\\b Grades of"), std::string::npos) << rtf;  // only the selection
    EXPECT_TRUE(f.bar->FindIconButton(0, rtgStyle, 2)->Down());
    // Center on the toolbar centres the cursor paragraph and shows so.
    f.Click(rtgAlign, 4);
    EXPECT_EQ(f.E().CurPar->Alignment, 1);
    EXPECT_TRUE(f.bar->FindIconButton(0, rtgAlign, 4)->Down());
}

TEST(RtRichText, ToolbarAndEditStateWaitForTheUpdateLock) {
    ComponentForm f;
    f.bar->Setsel_EditIcons({TwpTbIcon4::SelCopy, TwpTbIcon4::SelCut, TwpTbIcon4::SelPaste});
    fw::Clipboard().SetAsText("x");
    f.ed->SetCursorOffset(0);
    f.ed->DoEditState(f.ed, false, true);  // nothing selected: Copy and Cut off
    ASSERT_FALSE(f.bar->FindIconButton(0, rtgEdit, 1)->Enabled());
    int reports = 0;
    f.ed->EditStateEvent = [&](fw::TObject*, bool, bool) { ++reports; };
    f.ed->SelectRange(0, 6);  // "Grades"
    const std::string before = f.Rtf();
    const auto words = f.ed->ToolState().Words;

    // Under the lock a toolbar click, a list choice and an edit-state report do nothing.
    f.ed->BeginUpdate();
    int kind = rtselIconDown;
    f.ed->IconSelection(f.bar->FindIconButton(0, rtgStyle, 2), kind, "RTI_BOLD", rtgStyle, 2, 0);
    EXPECT_EQ(kind, rtselIconDown);
    kind = rtselSize;
    f.ed->ListSelection(f.bar, kind, " 14", 14);
    EXPECT_EQ(kind, rtselSize);
    f.ed->DoEditState(f.ed, true, true);
    EXPECT_EQ(reports, 0);
    f.ed->EndUpdate();
    EXPECT_EQ(f.Rtf(), before);
    EXPECT_EQ(f.ed->ToolState().Words, words);

    // Afterwards the selection's edit state reaches the clipboard icons at once.
    f.E().RequestUpdate(4);
    f.driver->ProcessMessages();
    EXPECT_EQ(reports, 1);
    for (int n : {1, 2, 3}) {
        EXPECT_FALSE(f.ed->ToolState().Disabled(rtgEdit, n)) << n;
        EXPECT_TRUE(f.bar->FindIconButton(0, rtgEdit, n)->Enabled()) << n;
    }
    // And the next click works.
    f.Click(rtgStyle, 2);
    EXPECT_NE(f.Rtf().find("\\b Grades"), std::string::npos) << f.Rtf();
}

TEST(RtRichText, BorderIconsSwitchTheBordersOfTheCursorCell) {
    ComponentForm f;
    f.ed->SetCursorOffset(18);
    f.ed->InsertTable(2, 2, false);
    TParagraph* cell = f.E().CurPar;
    ASSERT_TRUE(cell && (cell->Flags & parIsCell));
    auto icon = [&](int number, int kind) {
        f.ed->IconSelection(nullptr, kind, "", rtgTable, number, 0);
        return kind;
    };
    // A press of Left sets the left border; its release (the second click) takes it away.
    EXPECT_EQ(icon(3, rtselIconDown), 0);
    EXPECT_EQ(cell->Border & brdLeft, brdLeft);
    EXPECT_EQ(icon(3, rtselIconUp), 0);
    EXPECT_EQ(cell->Border & brdLeft, 0);
    icon(13, rtselIconDown);  // all on
    EXPECT_EQ(cell->Border & 0x3C, 0x3C);
    EXPECT_FALSE(f.ed->ToolState().Pressed(rtgTable, 13));  // a one-shot command
    icon(2, rtselIconDown);  // all off
    EXPECT_EQ(cell->Border & 0x3C, 0);
    icon(15, rtselIconDown);  // outer
    EXPECT_EQ(cell->Border & 0x3C, 0x3C);
}

TEST(RtRichText, ToolsLearnTheKindOfTheLastChange) {
    ComponentForm f;
    f.ed->SetCursorOffset(0);
    f.ed->TypeString("New ");
    ASSERT_NE(f.E().UndoKind(), 0);
    std::vector<int> kinds;
    f.E().OnUNDOKindChanged = [&](TRtRTFText*, int kind) { kinds.push_back(kind); };
    f.ed->UpdateToolControls(true);
    EXPECT_EQ(kinds, (std::vector<int>{f.E().UndoKind()}));
}

TEST(RtRichText, TablePickerSweepInsertsABorderedTableThroughTheComponent) {
    ComponentForm f;
    f.ed->SetCursorOffset(18);  // end of the first line
    testsupport::ModalScript script;
    script.Then([](testsupport::FormDriver& d) {
        auto& picker = static_cast<TRtTableSelect&>(d.Form());
        int h = picker.CellSize();
        picker.PaintBox1->MouseDown(fw::mbLeft, {}, h, h);
        picker.PaintBox1->MouseMove({}, 2 * h, 3 * h);
        picker.PaintBox1->MouseUp(fw::mbLeft, {}, 2 * h, 3 * h);
        d.Click("OKButton");
    });
    f.Click(rtgTable, 1);
    auto rows = f.Rows();
    ASSERT_EQ(rows.size(), 3u) << f.Rtf();
    for (size_t r = 0; r < rows.size(); ++r) {
        ASSERT_EQ(rows[r].size(), 2u);
        EXPECT_EQ(rows[r][0]->Border, r == 2 ? 0x1D : 0x15);
        EXPECT_EQ(rows[r][1]->Border, r == 2 ? 0x3D : 0x35);
    }
    // The line the table was put after keeps its text; the next line still follows.
    EXPECT_EQ(ParText(f.E().Paragraphs), "Grades of the term");
    EXPECT_NE(f.Text().find("Marks follow"), std::string::npos);
    EXPECT_FALSE(f.bar->FindIconButton(0, rtgTable, 1)->Down());
}

TEST(RtRichText, DeferredUpdateBringsTheToolbarToTheCursor) {
    ComponentForm f("{\\rtf1\\ansi\\f0 plain {\\b bold} end\\par}");
    f.driver->ProcessMessages();
    EXPECT_FALSE(f.bar->FindIconButton(0, rtgStyle, 2)->Down());
    // The cursor moves into the bold word; the engine asks for an update of the character
    // attributes, which arrives as the posted message.
    f.E().MoveCursorToOffset(8);
    f.E().CursorMoved();
    f.E().RequestUpdate(1);
    EXPECT_FALSE(f.bar->FindIconButton(0, rtgStyle, 2)->Down());
    f.driver->ProcessMessages();
    EXPECT_TRUE(f.bar->FindIconButton(0, rtgStyle, 2)->Down());
}

TEST(RtRichText, ADraggedRulerMarkerChangesTheTextAndReportsOneChange) {
    // the marker dragged, by how many pixels; its value afterwards (twips)
    struct Case {
        const char* Name;
        const char* Rtf;
        bool Border;
        int Dx;
        int32_t Value;
    };
    const Case cases[] = {
        {"left indent", kGrades, false, 96, 1440},
        {"right cell border",
         "{\\rtf1\\ansi\\f0 \\trowd\\cellx2880\\cellx5760\\pard\\intbl A\\cell B\\cell\\row\\pard after\\par}", true,
         -96, 6000 + 1440},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ComponentForm f(c.Rtf);
        f.ruler->SetOptions({TRtAllRulerOption::wrShowTabStops});  // no snapping
        f.driver->ProcessMessages();
        if (c.Border) f.ruler->SetIndents(0, 0, 0, f.E().AddTableDef("", 720, 6000, 0));  // the cell's borders
        TIndentMarker& marker = c.Border ? static_cast<TIndentMarker&>(*f.ruler->RightBorderMarker) : *f.ruler->LeftMarker;
        ASSERT_TRUE(marker.Visible());
        int changes = 0;
        f.ed->OnChange = [&](fw::TObject*) { ++changes; };
        f.ed->Modified = false;
        const int x = marker.Width() / 2, y = 2;
        f.driver->DragAt(marker, x, y, x + c.Dx, y);
        EXPECT_FALSE(marker.Pressed());
        EXPECT_EQ(marker.Value(), c.Value);
        if (!c.Border) {
            EXPECT_EQ(f.E().Paragraphs->IndentLeft, 1440);
            EXPECT_EQ(f.E().Paragraphs->IndentFirst, -1440) << "the first line keeps its place";
        }
        EXPECT_EQ(changes, 1);
        EXPECT_TRUE(f.ed->Modified);
    }
}

TEST(RtRichText, DestroyedEditorLeavesItsToolbarWithoutAnEditor) {
    ComponentForm f;
    // A second editor shares the toolbar and is the one it shows.
    auto* second = new TRtRichText(&f.form);
    second->SetParent(&f.form);
    second->SetRtToolBar(f.bar);
    second->UpdateToolControls(true);
    EXPECT_EQ(f.bar->RtfEdit, second);
    EXPECT_EQ(TRtCustomRichText::CurrentEditor(), second);
    const void* gone = second;
    delete second;
    // The toolbar and the unit never point at the destroyed editor.
    EXPECT_NE(f.bar->RtfEdit, gone);
    EXPECT_NE(TRtCustomRichText::CurrentEditor(), gone);
    // Alone on its form, a toolbar whose editor is destroyed has none.
    fw::TForm other;
    auto* bar = new TRtToolBar(&other);
    bar->SetParent(&other);
    auto* third = new TRtRichText(&other);
    third->SetParent(&other);
    third->SetRtToolBar(bar);
    auto* ruler = new TRtRuler(&other);
    ruler->SetParent(&other);
    third->SetRtRuler(ruler);
    EXPECT_EQ(bar->RtfEdit, third);
    EXPECT_EQ(ruler->RtfEdit, third);
    delete third;
    EXPECT_EQ(bar->RtfEdit, nullptr);
    // so does its ruler, with the editor's text and page
    EXPECT_EQ(ruler->RtfEdit, nullptr);
    EXPECT_EQ(ruler->TextEngine(), nullptr);
    EXPECT_EQ(ruler->Header, nullptr);
}

TEST(RtRichText, OutsideScrollBarScrollsTheTextAndIsForgottenWhenFreed) {
    std::string rtf = "{\\rtf1\\ansi\\f0\\fs22 ";
    for (int i = 0; i < 80; ++i) rtf += "Line " + std::to_string(i) + "\\par ";
    ComponentForm f((rtf + "}").c_str());
    auto* bar = new fw::TScrollBar(&f.form);
    bar->SetParent(&f.form);
    f.ed->SetExternVerScrollBar(bar);
    EXPECT_EQ(bar->Min(), 0);
    EXPECT_EQ(bar->Max(), 10000);
    EXPECT_EQ(bar->Position(), 0);
    ASSERT_TRUE(bar->OnScroll);
    EXPECT_EQ(f.E().ScrollY, 0);
    bar->UserScroll(fw::TScrollCode::scLineDown, 1);
    EXPECT_GT(f.E().ScrollY, 0);
    delete bar;
    EXPECT_EQ(f.ed->ExternVerScrollBar(), nullptr);
    f.ed->UpdateVertScrollBar();  // reaches no freed scroll bar
}

TEST(RtRichText, ActionsOfTheListFollowTheEditorThatUpdatedLast) {
    ComponentForm f("{\\rtf1\\ansi\\f0 plain {\\b bold} end\\par}");
    fw::TComponent list(&f.form);
    auto* bold = new TDovraneBasicCustomAction(&list);
    bold->GroupCode = rtgStyle;
    bold->Number = 2;
    auto* tableRow = new TDovraneBasicCustomAction(&list);
    tableRow->GroupCode = rtgTable;
    tableRow->Number = 8;
    f.ed->SetActionList(&list);
    f.E().MoveCursorToOffset(8);
    f.E().CursorMoved();
    f.ed->UpdateToolControls(true);
    ASSERT_TRUE(bold->Update());
    EXPECT_TRUE(bold->Checked);
    ASSERT_TRUE(tableRow->Update());
    EXPECT_FALSE(tableRow->Enabled);  // outside a table
    f.E().MoveCursorToOffset(2);
    f.E().CursorMoved();
    f.ed->UpdateToolControls(true);
    bold->Update();
    EXPECT_FALSE(bold->Checked);
}

// ---- find and replace ----

TEST(RtRichText, FindSelectsTheMatchAndAFailedSearchSaysTextNotFound) {
    ComponentForm f("{\\rtf1\\ansi\\f0 quiz one, quiz two\\par}");
    testsupport::ScriptedDialogs dialogs;
    f.ed->ShowFindDialog();
    fw::TFindDialog* find = TRtCustomRichText::SharedFindDialog();
    ASSERT_NE(find, nullptr);
    find->SetFindText("quiz");
    find->SetOptions({fw::TFindOption::frDown});
    f.ed->FindDialogFind(find);
    int32_t start = 0, length = 0;
    ASSERT_TRUE(f.E().GetSelectionRange(start, length));
    EXPECT_EQ(start, 0);
    EXPECT_EQ(length, 4);
    EXPECT_EQ(f.ed->GetCursorOffset(), 4);
    f.ed->FindDialogFind(find);
    ASSERT_TRUE(f.E().GetSelectionRange(start, length));
    EXPECT_EQ(start, 10);
    EXPECT_EQ(f.ed->GetCursorOffset(), 14);
    // Nothing more down: the message, and selection and cursor stay.
    dialogs.AnswerOk();
    f.ed->FindDialogFind(find);
    ASSERT_EQ(dialogs.Count(), 1u);
    EXPECT_EQ(dialogs.Last().Text, "Text not found");
    EXPECT_EQ(dialogs.Last().Caption, fw::ApplicationTitle());
    ASSERT_TRUE(f.E().GetSelectionRange(start, length));
    EXPECT_EQ(start, 10);
    EXPECT_EQ(f.ed->GetCursorOffset(), 14);
    // Searching up from there finds the first one again.
    find->SetOptions({});
    f.E().MoveCursorToOffset(10);
    f.ed->FindDialogFind(find);
    ASSERT_TRUE(f.E().GetSelectionRange(start, length));
    EXPECT_EQ(start, 0);
    EXPECT_EQ(f.ed->GetCursorOffset(), 0);
    find->CloseDialog();
}

TEST(RtRichText, ReplaceAndReplaceAll) {
    ComponentForm f("{\\rtf1\\ansi\\f0 quiz one, quiz two, quiz three\\par}");
    f.ed->ShowReplaceDialog();
    auto* replace = dynamic_cast<fw::TReplaceDialog*>(TRtCustomRichText::SharedReplaceDialog());
    ASSERT_NE(replace, nullptr);
    replace->SetFindText("quiz");
    replace->SetReplaceText("test");
    replace->SetOptions({fw::TFindOption::frDown, fw::TFindOption::frReplace});
    f.ed->ReplaceDialogReplace(replace);
    EXPECT_EQ(ParText(f.E().Paragraphs), "test one, quiz two, quiz three");
    replace->SetOptions({fw::TFindOption::frDown, fw::TFindOption::frReplaceAll});
    f.ed->ReplaceDialogReplace(replace);
    EXPECT_EQ(ParText(f.E().Paragraphs), "test one, test two, test three");
    replace->CloseDialog();
}

TEST(RtRichText, SharedFindDialogOutlivesItsEditorWithoutLeadingToIt) {
    ComponentForm f("{\\rtf1\\ansi\\f0 quiz one\\par}");
    auto* other = new TRtRichText(&f.form);
    other->SetParent(&f.form);
    other->ShowReplaceDialog();
    other->ShowFindDialog();
    fw::TFindDialog* find = TRtCustomRichText::SharedFindDialog();
    auto* replace = dynamic_cast<fw::TReplaceDialog*>(TRtCustomRichText::SharedReplaceDialog());
    ASSERT_NE(find, nullptr);
    ASSERT_NE(replace, nullptr);
    delete other;
    // Closing or using the dialogs afterwards reaches no destroyed editor.
    EXPECT_FALSE(find->OnFind);
    EXPECT_FALSE(find->OnClose);
    EXPECT_FALSE(replace->OnFind);
    EXPECT_FALSE(replace->OnClose);
    EXPECT_FALSE(replace->OnReplace);
    find->CloseDialog();
    // Another editor takes them over again.
    f.ed->ShowFindDialog();
    find->SetFindText("one");
    find->SetOptions({fw::TFindOption::frDown});
    ASSERT_TRUE(find->OnFind);
    find->OnFind(find);
    int32_t start = 0, length = 0;
    ASSERT_TRUE(f.E().GetSelectionRange(start, length));
    EXPECT_EQ(start, 5);
    find->CloseDialog();
}

// ---- files and their dialogs ----

TEST(RtRichText, FailedOpenKeepsTextAndFileNameAndSaysSo) {
    testsupport::TempProgramFolder folder;
    ComponentForm f;
    const std::string mine = folder.File("mine.rtf");
    f.ed->SetLastFileName(mine);
    const std::string before = f.Rtf();
    testsupport::ScriptedDialogs dialogs;
    dialogs.AnswerFile(folder.File("gone.rtf"));  // the file vanished before it was read
    dialogs.AnswerOk();
    f.ed->OpenDialog();
    EXPECT_EQ(f.ed->LoadResult(), rtlrFailed);
    EXPECT_EQ(f.Rtf(), before);
    EXPECT_EQ(f.ed->LastFileName(), mine);
    ASSERT_EQ(dialogs.Count(), 2u);
    EXPECT_EQ(dialogs.At(0).Kind, testsupport::DialogKind::OpenFile);
    EXPECT_EQ(dialogs.At(0).File.Filter, RtMessage(56501));
    EXPECT_NE(dialogs.At(1).Text.find("gone.rtf"), std::string::npos) << dialogs.At(1).Text;
    // A second open works as before.
    testsupport::WriteFile(folder.File("next.rtf"), "{\\rtf1\\ansi Next text\\par}");
    dialogs.AnswerFile(folder.File("next.rtf"));
    f.ed->OpenDialog();
    EXPECT_EQ(f.ed->LoadResult(), rtlrDone);
    EXPECT_EQ(f.ed->LastFileName(), folder.File("next.rtf"));
    EXPECT_EQ(ParText(f.E().Paragraphs), "Next text");
}

TEST(RtRichText, OpenOffersUnsavedEditsForSavingFirst) {
    testsupport::TempProgramFolder folder;
    testsupport::WriteFile(folder.File("other.rtf"), "{\\rtf1\\ansi Other text\\par}");
    struct Case {
        int answer;          // to "Save changed text?"
        bool saved, opened;  // the edits reached the file; the other file was opened
    };
    const Case cases[] = {{fw::IDYES, true, true}, {fw::IDNO, false, true}, {fw::IDCANCEL, false, false}};
    for (const Case& c : cases) {
        ComponentForm f;
        const std::string mine = folder.File("mine.rtf");
        testsupport::WriteFile(mine, "old");
        f.ed->SetLastFileName(mine);
        f.ed->SetCursorOffset(0);
        ASSERT_TRUE(f.ed->CanEdit());  // the teacher changes the text
        f.E().TypeText("New ");
        testsupport::ScriptedDialogs dialogs;
        dialogs.Answer(c.answer);
        if (c.answer != fw::IDCANCEL) dialogs.AnswerFile(folder.File("other.rtf"));
        f.ed->OpenDialog();
        ASSERT_GE(dialogs.Count(), 1u);
        EXPECT_EQ(dialogs.At(0).Text, "Save changed text?");
        EXPECT_EQ(dialogs.At(0).Flags & fw::MB_TYPEMASK, fw::MB_YESNOCANCEL);
        EXPECT_EQ(testsupport::ReadFile(mine).find("New Grades") != std::string::npos, c.saved) << c.answer;
        EXPECT_EQ(ParText(f.E().Paragraphs) == "Other text", c.opened) << c.answer;
        EXPECT_EQ(f.ed->LoadResult(), c.opened ? rtlrDone : rtlrCancelled) << c.answer;
    }
}

TEST(RtRichText, OpenOnAnUnchangedTextAsksNothing) {
    testsupport::TempProgramFolder folder;
    testsupport::WriteFile(folder.File("other.rtf"), "{\\rtf1\\ansi Other text\\par}");
    ComponentForm f;
    testsupport::ScriptedDialogs dialogs;
    dialogs.AnswerFile(folder.File("other.rtf"));
    f.ed->OpenDialog();
    ASSERT_EQ(dialogs.Count(), 1u);
    EXPECT_EQ(dialogs.At(0).Kind, testsupport::DialogKind::OpenFile);
    EXPECT_EQ(ParText(f.E().Paragraphs), "Other text");
    // A read-only editor ignores the command.
    f.ed->SetReadOnly(true);
    f.ed->OpenDialog();
    EXPECT_EQ(dialogs.Count(), 1u);
}

// A save dialog on which the teacher also picks a filter.
struct FilterChoosingDialogs : testsupport::ScriptedDialogs {
    int filter = 1;
    bool SaveFileDialog(fw::TFileDialogRequest& request) override {
        bool ok = testsupport::ScriptedDialogs::SaveFileDialog(request);
        if (ok) request.FilterIndex = filter;
        return ok;
    }
};

TEST(RtRichText, SaveAsAddsTheExtensionOfTheChosenFilter) {
    testsupport::TempProgramFolder folder;
    struct Case {
        const char* typed;
        int filter;
        const char* saved;
    };
    const Case cases[] = {
        {"report", 2, "report.HTM"}, {"report", 3, "report.TXT"}, {"report", 1, "report.RTF"},
        {"report", 4, "report.RTF"}, {"report.doc", 2, "report.doc"},
    };
    for (const Case& c : cases) {
        ComponentForm f;
        f.E().TextSaveFormat = "RTF";  // the format written; the filter only names the file
        f.ed->InitialDir = folder.Path();
        ASSERT_TRUE(f.ed->CanEdit());
        FilterChoosingDialogs dialogs;
        dialogs.filter = c.filter;
        dialogs.AnswerFile(folder.File(c.typed));
        std::string name;
        f.ed->SaveAsDialog(name);
        ASSERT_EQ(dialogs.Count(), 1u);
        EXPECT_EQ(dialogs.At(0).File.InitialDir, folder.Path());
        EXPECT_EQ(dialogs.At(0).File.FilterIndex, 1);
        EXPECT_EQ(dialogs.At(0).File.Filter, RtMessage(56501));
        EXPECT_EQ(name, folder.File(c.saved)) << c.typed << " " << c.filter;
        EXPECT_EQ(f.ed->LastFileName(), folder.File(c.saved));
        EXPECT_EQ(f.ed->LoadResult(), rtlrDone);
        EXPECT_EQ(testsupport::ReadFile(folder.File(c.saved)).rfind("{\\rtf1", 0), 0u) << c.saved;
        EXPECT_FALSE(f.ed->Modified);
    }
}

TEST(RtRichText, SaveWithoutANameIsSaveAsAndCancelLeavesTheNameEmpty) {
    testsupport::TempProgramFolder folder;
    ComponentForm f;
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.Cancel();
        f.ed->Save();
        EXPECT_EQ(f.ed->LoadResult(), rtlrCancelled);
        EXPECT_EQ(f.ed->LastFileName(), "");
    }
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.AnswerFile(folder.File("term"));
        f.ed->Save();
        EXPECT_EQ(f.ed->LoadResult(), rtlrDone);
        EXPECT_EQ(f.ed->LastFileName(), folder.File("term.RTF"));
        EXPECT_NE(testsupport::ReadFile(folder.File("term.RTF")).find("Grades of the term"), std::string::npos);
    }
}

TEST(RtRichText, AFailedSaveBeforeTheTextIsReplacedKeepsItAndRaisesNothing) {
    testsupport::TempProgramFolder folder;
    enum Road { CloseIcon, NewIcon, Open };
    for (Road road : {CloseIcon, NewIcon, Open}) {
        ComponentForm f;
        f.ed->SetLastFileName(folder.File("gone/mine.rtf"));  // a folder that no longer exists
        ASSERT_TRUE(f.ed->CanEdit());                         // the teacher changed the text
        testsupport::ScriptedDialogs dialogs;
        if (road != CloseIcon) dialogs.Answer(fw::IDYES);  // "Save changed text?"
        int kind = rtselIconDown;
        if (road == CloseIcon) EXPECT_NO_THROW(f.ed->IconSelection(nullptr, kind, "", rtgFile, 5, 0)) << road;
        if (road == NewIcon) EXPECT_NO_THROW(f.ed->IconSelection(nullptr, kind, "", rtgFile, 2, 0)) << road;
        if (road == Open) EXPECT_NO_THROW(f.ed->OpenDialog()) << road;
        EXPECT_EQ(f.ed->LoadResult(), rtlrFailed) << road;
        EXPECT_NE(f.Text().find("Grades of the term"), std::string::npos) << road;
        EXPECT_EQ(f.ed->LastFileName(), folder.File("gone/mine.rtf")) << road;
    }
}

TEST(RtRichText, CanCloseAsksOnlyForChangedText) {
    struct Case {
        bool changed;
        int answer;
        bool result;
        size_t boxes;
    };
    const Case cases[] = {
        {false, 0, true, 0},
        {true, fw::IDNO, true, 1},
        {true, fw::IDCANCEL, false, 1},
    };
    for (const Case& c : cases) {
        ComponentForm f;
        if (c.changed) {
            ASSERT_TRUE(f.ed->CanEdit());
        }
        testsupport::ScriptedDialogs dialogs;
        if (c.boxes) dialogs.Answer(c.answer);
        EXPECT_EQ(f.ed->CanClose(), c.result) << c.changed << " " << c.answer;
        EXPECT_EQ(dialogs.Count(), c.boxes);
    }
}

TEST(RtRichText, TheFileNameAndItsFolderReachTheStatusItems) {
    testsupport::TempProgramFolder folder;
    ComponentForm f;
    std::vector<std::pair<int, std::string>> items;
    f.E().OnSetStatusString = [&](TRtRTFText*, int kind, const std::string& text, const std::string&) {
        items.emplace_back(kind, text);
    };
    f.ed->SaveToFile(folder.File("term.rtf"));
    const std::vector<std::pair<int, std::string>> expected = {{20, folder.File("term.rtf")},
                                                               {21, folder.Path()}};
    EXPECT_EQ(items, expected);
    EXPECT_EQ(f.E().StatusText(20), folder.File("term.rtf"));
    f.E().OnSetStatusString = nullptr;
}

TEST(RtRichText, NewDocumentEmptiesTextAndName) {
    ComponentForm f;
    f.ed->SetLastFileName("/tmp/x.rtf");
    int changes = 0;
    f.ed->OnChangeLastFilename = [&](fw::TObject*) { ++changes; };
    f.ed->NewDocument();
    EXPECT_EQ(f.Text(), "");
    EXPECT_EQ(f.ed->LastFileName(), "");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(f.ed->GetCursorOffset(), 0);
}

// ---- printing ----

TEST(RtRichText, PrintDialogOffersThePagesAndPrintsTheChosenRange) {
    SKIP_WITHOUT_PROGRAMS("pdftotext", "pdfinfo");
    testsupport::TempProgramFolder home;
    fw::SetPrinterListProvider([] { return std::vector<std::string>(); });
    fw::Printer().SetPrinterIndex(-1);
    fw::Printer().SetFileName(home.File("out.pdf"));
    ComponentForm f("{\\rtf1\\ansi Page 1 text\\page Page 2 text\\page Page 3 text\\par}");
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.Cancel();
        f.ed->Print();
        ASSERT_EQ(dialogs.Count(), 1u);
        const fw::TPrintDialogRequest& asked = dialogs.At(0).Print;
        EXPECT_EQ(asked.MinPage, 1);
        EXPECT_EQ(asked.MaxPage, 3);
        EXPECT_EQ(asked.FromPage, 1);
        EXPECT_EQ(asked.ToPage, 3);
        EXPECT_TRUE(asked.AllowPageNums);
        EXPECT_TRUE(asked.Collate);
        EXPECT_FALSE(testsupport::FileExists(home.File("out.pdf")));
    }
    {
        testsupport::ScriptedDialogs dialogs;
        fw::TPrintDialogRequest chosen;
        chosen.PrintRange = fw::TPrintRange::prPageNums;
        chosen.FromPage = 2;
        chosen.ToPage = 3;
        chosen.Copies = 1;
        chosen.Collate = true;
        dialogs.AnswerPrint(chosen);
        f.ed->Print();
    }
    std::string info = testsupport::RunCapture("pdfinfo '" + home.File("out.pdf") + "' 2>/dev/null");
    EXPECT_NE(info.find("Pages:           2"), std::string::npos) << info;
    std::string first = testsupport::RunCapture("pdftotext -f 1 -l 1 '" + home.File("out.pdf") + "' - 2>/dev/null");
    EXPECT_NE(first.find("Page 2 text"), std::string::npos) << first;
    EXPECT_EQ(f.ed->PrintParameter().NumberOfCopies, 1);
    fw::SetPrinterListProvider(nullptr);
}

// Collated copies go out as one job: a PDF file keeps every copy, pages in copy order.
TEST(RtRichText, CollatedCopiesPrintAsOneJob) {
    if (std::system("command -v pdftotext >/dev/null 2>&1 && command -v pdfinfo >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "poppler-utils is not installed";
    testsupport::TempProgramFolder home;
    fw::SetPrinterListProvider([] { return std::vector<std::string>(); });
    fw::Printer().SetPrinterIndex(-1);
    ComponentForm f("{\\rtf1\\ansi Page one text\\page Page two text\\par}");
    struct Row {
        int copies;
        bool collate;
        int pages;
    };
    for (const Row& r : {Row{2, true, 4}, Row{3, true, 6}, Row{1, true, 2}, Row{2, false, 4}}) {
        SCOPED_TRACE(std::to_string(r.copies) + (r.collate ? " collated" : " uncollated"));
        const std::string pdf = home.File("copies" + std::to_string(r.copies) + (r.collate ? "c" : "u") + ".pdf");
        fw::Printer().SetFileName(pdf);
        testsupport::ScriptedDialogs dialogs;
        fw::TPrintDialogRequest chosen;
        chosen.PrintRange = fw::TPrintRange::prAllPages;
        chosen.Copies = r.copies;
        chosen.Collate = r.collate;
        dialogs.AnswerPrint(chosen);
        f.ed->Print();
        const std::string info = testsupport::RunCapture("pdfinfo '" + pdf + "' 2>/dev/null");
        EXPECT_NE(info.find("Pages:           " + std::to_string(r.pages)), std::string::npos) << info;
        if (r.collate) {
            for (int page = 1; page <= r.pages; ++page) {
                const std::string text = testsupport::RunCapture("pdftotext -f " + std::to_string(page) + " -l " +
                                                                 std::to_string(page) + " '" + pdf + "' - 2>/dev/null");
                EXPECT_NE(text.find(page % 2 ? "Page one text" : "Page two text"), std::string::npos) << page;
            }
        }
        EXPECT_EQ(richtext::TRtPrinterEngine::PrintNesting(), 0);
        EXPECT_FALSE(fw::Printer().Printing());
    }
    fw::SetPrinterListProvider(nullptr);
}

// ---- the whole component on screen ----

const char* kReport =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}"
    "{\\colortbl;\\red0\\green0\\blue0;\\red192\\green0\\blue0;\\red0\\green0\\blue160;}"
    "\\pard\\qc\\f0\\fs32\\b Term report\\b0\\par"
    "\\pard\\fs22 The class did {\\b well} in the {\\i second} quiz; {\\ul three} students need "
    "{\\cf2 help} with fractions.\\par"
    "\\pard\\li720\\fi-360\\tx720 1.\\tab Revise the {\\cf3 homework}\\par"
    "\\pard\\li720\\fi-360\\tx720 2.\\tab Practise {\\f1 long division}\\par"
    "\\pard\\qj\\fs20 A justified closing paragraph that is long enough to wrap onto a second line in "
    "the window, so that both edges of its first line stand straight.\\par}";

TEST(RtRichText, DraggingAnIndentMarkerShowsADottedLineDownTheText) {
    ComponentForm f;
    TIndentMarker& left = *f.ruler->LeftMarker;
    const int centre = left.Width() / 2;
    const fw::TPoint at = f.ed->ScreenToClient(f.ruler->ClientToScreen(fw::TPoint{left.Left() + centre, 0}));
    ASSERT_GT(at.X, 0);
    // The line's column in the editor: black and background in turn (dotted), top to bottom.
    auto column = [&](int x) {
        int black = 0, other = 0;
        for (int y = 0; y < f.ed->ClientHeight(); ++y)
            (fw::ColorToRGB(f.ed->Canvas().Pixels(x, y)) == 0 ? black : other) += 1;
        return std::pair<int, int>{black, other};
    };
    const auto before = column(at.X);
    left.MouseDown(fw::mbLeft, {}, centre, 1);
    const auto pressed = column(at.X);
    EXPECT_GT(pressed.first, before.first + f.ed->ClientHeight() / 4);
    EXPECT_GT(pressed.second, f.ed->ClientHeight() / 4);
    // Dragged an inch to the right, the line follows the marker.
    left.MouseMove({}, centre + 96, 1);
    const fw::TPoint moved = f.ed->ScreenToClient(f.ruler->ClientToScreen(fw::TPoint{left.Left() + centre, 0}));
    EXPECT_GT(moved.X, at.X);
    EXPECT_GT(column(moved.X).first, column(at.X).first);
    f.driver->ProcessMessages();
    testsupport::SaveSnapshot(f.form, testsupport::SnapshotFolder() + "rich_text_indent_line.png");
    left.MouseUp(fw::mbLeft, {}, centre + 96, 1);
    EXPECT_FALSE(f.E().IndentLineShown);
}

// A tab stop too close to the edge to keep is dropped; the next paragraph's tab stop keeps its
// own place and the first paragraph does not take it over, on screen or written back.
TEST(RtRichText, ATabStopAtTheEdgeLeavesTheNextParagraphsTabAlone) {
    ComponentForm f("{\\rtf1\\ansi \\tx40 first\\par \\pard\\tx2000 second\\par}");
    const TTextHeader& h = *f.E().Header;
    TParagraph* first = f.E().Paragraphs;
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->Next, nullptr);
    EXPECT_EQ(first->Tabs, 0u);
    bool second = false;
    for (int i = 0; i < 64; ++i)
        if (TabInSet(first->Next->Tabs, i)) second = h.TabPos[i] == 1980;
    EXPECT_TRUE(second);
    const std::string rtf = f.Rtf();
    const size_t a = rtf.find("first"), b = rtf.find("second");
    ASSERT_NE(a, std::string::npos);
    ASSERT_NE(b, std::string::npos);
    EXPECT_EQ(rtf.substr(0, a).find("\\tx"), std::string::npos) << rtf;
    EXPECT_NE(rtf.substr(a, b - a).find("\\tx1980"), std::string::npos) << rtf;
}

TEST(RtRichText, ComponentWithToolbarAndRulersShowsAFormattedText) {
    InitializeRichTextDocument();
    fw::TForm form;
    form.SetBounds(0, 0, 520, 330);
    auto* bar = new TRtToolBar(&form);
    bar->SetAlign(fw::TAlign::alTop);
    bar->SetParent(&form);
    bar->Setsel_ListBoxes({});  // the font lists depend on the machine's fonts: not in the picture
    bar->Setsel_StatusIcons({TwpTbIcon::SelBold, TwpTbIcon::SelItalic, TwpTbIcon::SelUnder, TwpTbIcon::SelLeft,
                             TwpTbIcon::SelRight, TwpTbIcon::SelBlock, TwpTbIcon::SelCenter});
    bar->Setsel_EditIcons({TwpTbIcon4::SelCopy, TwpTbIcon4::SelCut, TwpTbIcon4::SelPaste, TwpTbIcon4::SelFind});
    bar->Setsel_ActionIcons({TwpTbIcon2::SelPrint, TwpTbIcon2::SelZoomIn, TwpTbIcon2::SelZoomOut});
    bar->Setsel_TableIcons({TwpTbIcon5::SelCreateTable});
    bar->Setsel_OutlineIcons({TwpTbIcon6::SelBullets, TwpTbIcon6::SelNumbers});
    bar->AutoEnabling = false;
    auto* ruler = new TRtRuler(&form);
    ruler->SetBounds(24, 34, 496, 24);
    ruler->SetParent(&form);
    auto* vert = new TRtVertRuler(&form);
    vert->SetBounds(0, 58, 24, 272);
    vert->SetParent(&form);
    auto* ed = new TRtRichText(&form);
    ed->SetBounds(24, 58, 496, 272);
    ed->SetParent(&form);
    ed->SetRtToolBar(bar);
    ed->SetRtRuler(ruler);
    ed->SetRtVertRuler(vert);
    ed->SetWordWrap(true);  // as the program's forms store it
    testsupport::FormDriver driver(form);
    driver.Show();
    ed->SetFocus();  // the editor is no tab stop: the teacher clicks into it
    FollowCursorWithWritingAttr(ed->Engine());
    ed->Engine().LoadFromString(kReport, "RTF");
    ed->Reformat();
    // The cursor in the bold word of the second paragraph.
    ed->SetCursorOffset(27);
    ed->Engine().CursorMoved();
    ed->UpdateToolControls(true);
    driver.ProcessMessages();
    EXPECT_TRUE(bar->FindIconButton(0, rtgStyle, 2)->Down());
    EXPECT_TRUE(bar->FindIconButton(0, rtgAlign, 1)->Down());
    EXPECT_EQ(ruler->RtfEdit, ed);
    EXPECT_EQ(vert->RtfEdit, ed);

    auto picture = testsupport::Snapshot(form);
    ASSERT_TRUE(picture);
    testsupport::SaveSnapshot(form, testsupport::SnapshotFolder() + "rich_text_component.png");
    const std::string golden = testsupport::FixturePath("richtext/rich_text_component.png");
    std::string error;
    if (std::getenv("TALLIBAR_UPDATE_GOLDEN")) {
        ASSERT_TRUE(fw::SaveBitmapAsPng(golden, *picture, error)) << error;
        return;
    }
    fw::TBitmap expected;
    ASSERT_TRUE(fw::ReadImageFile(golden, 24, expected, error)) << error;
    ASSERT_EQ(expected.Width(), picture->Width());
    ASSERT_EQ(expected.Height(), picture->Height());
    int differing = 0;
    for (int y = 0; y < picture->Height(); ++y)
        for (int x = 0; x < picture->Width(); ++x)
            if (expected.PixelColor(x, y) != picture->PixelColor(x, y) && differing++ == 0)
                ADD_FAILURE() << "first difference at " << x << "," << y;
    EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace component_test
