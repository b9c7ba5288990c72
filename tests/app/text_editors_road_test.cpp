// The rich-text editors of the program's windows as the program builds them: every window's
// editor holds the values its form gives it (formats, modes, options, zoom, colours, display
// attributes, default font, page, tab stop, units, print settings, toolbar and rulers). A
// teacher then writes a six-line question with a wrapping line, a note and a word-processor
// text, and the editors scroll to every line and wrap at their own width.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/app_road.h"
#include "app/road_helpers.h"
#include "controls/notebook.h"
#include "exams/edit_question.h"
#include "exams/edit_section.h"
#include "exams/edit_test.h"
#include "exams/test_page.h"
#include "framework/core/files.h"
#include "framework/core/pascal.h"
#include "framework/widgets/window_api.h"
#include "framework/graphics/colors.h"
#include "framework/widgets/keys.h"
#include "gradebook/memos.h"
#include "gradebook/student_editor.h"
#include "gradebook/student_page_notes.h"
#include "reports/reports_form.h"
#include "richtext/editor/component/rich_text.h"
#include "richtext/editor/toolbar/rt_ruler.h"
#include "shell/main_window.h"
#include "shell/program_main.h"
#include "shell/word_edit.h"
#include "support/temp_folder.h"

namespace text_editors_road_test {

using approad::AppRoad;
using richtext::TRtRichText;

namespace {

class TextEditorsRoad : public AppRoad {
protected:
    // The algebra class, its attendance starting nine days ago.
    void PlaceClass(const std::string& file) {
        fw::ForceDirectories(Folder.File("GBOOKS"));
        testsupport::WriteFile(file, approad::AlgebraClassNearToday([this](int days) { return StoredDate(days); }));
    }
    void ClickPage(testsupport::FormDriver& d, gradebook::TStudentEditor& editor, int page) {
        controls::TUiNotebook& nb = *editor.NBControl;
        ClickTab(d, nb, page);
        Advance(0);
        ASSERT_EQ(nb.PageIndex(), page);
    }
};

std::string YesNo(bool b) { return b ? "True" : "False"; }

std::string ColorName(fw::TColor c) {
    const std::map<fw::TColor, std::string> names = {
        {fw::clRed, "clRed"},         {fw::clBlue, "clBlue"},         {fw::clGreen, "clGreen"},
        {fw::clBlack, "clBlack"},     {fw::clNone, "clNone"},         {fw::clHighlight, "clHighlight"},
        {fw::clHighlightText, "clHighlightText"}, {fw::clBtnShadow, "clBtnShadow"},
        {fw::clBtnFace, "clBtnFace"}, {fw::clWindow, "clWindow"}};
    const auto it = names.find(c);
    return it != names.end() ? it->second : fw::IntToStr(c);
}

template <typename Set>
std::string SetText(Set set, const std::vector<std::string>& names) {
    std::string text = "[";
    for (size_t i = 0; i < names.size(); ++i) {
        if (!set.Contains(static_cast<typename Set::Element>(i))) continue;
        if (text.size() > 1) text += ", ";
        text += names[i];
    }
    return text + "]";
}

const std::vector<std::string> kScrollStyles = {"ssNone", "ssHorizontal", "ssVertical", "ssBoth"};

// Every value a form stores for its editor, read back from the editor as text.
std::map<std::string, std::string> EditorValues(TRtRichText& e) {
    std::map<std::string, std::string> v;
    v["TextLoadFormat"] = e.TextLoadFormat();
    v["TextSaveFormat"] = e.TextSaveFormat();
    v["EditBoxModes"] = SetText(e.EditBoxModes, {"rtemLimitTextHeight", "rtemLimitTextWidth", "rtemAutoSizeWidth",
                                                 "rtemAutoSizeHeight", "rtemCheckCursorMovement", "rtemCheckTextFlow"});
    v["LayoutMode"] = fw::IntToStr(static_cast<int>(e.LayoutMode()));
    v["WordWrap"] = YesNo(e.WordWrap());
    v["ScrollBars"] = kScrollStyles[static_cast<int>(e.ScrollBars())];
    v["BorderStyle"] = e.BorderStyle() == fw::TBorderStyle::bsNone ? "bsNone" : "bsSingle";
    v["AutoZoom"] = fw::IntToStr(static_cast<int>(e.AutoZoom()));
    v["Zooming"] = fw::IntToStr(e.Zooming());
    v["Resizing"] = fw::IntToStr(e.Resizing());
    v["Inserting"] = YesNo(e.Inserting());
    v["ViewOptions"] = fw::IntToStr(static_cast<int>(e.ViewOptions().Bits()));
    v["EditOptions"] = fw::IntToStr(static_cast<int>(e.EditOptions().Bits()));
    v["WYSIWYG"] = YesNo(e.WYSIWYG());
    v["ReadOnly"] = YesNo(e.GetReadOnly());
    v["ScreenResMode"] = fw::IntToStr(static_cast<int>(e.ScreenResMode()));
    v["HTMLStoreComment"] = fw::IntToStr(e.HTMLStoreComment());
    v["HighLightColor"] = ColorName(e.HighLightColor());
    v["HighLightTextColor"] = ColorName(e.HighLightTextColor());
    v["InsertPointAttr"] =
        ColorName(e.InsertPointAttr().TextColor()) + " used " + YesNo(e.InsertPointAttr().UseTextColor());
    v["HiddenTextAttr.Hidden"] = YesNo(e.HiddenTextAttr().Hidden());
    auto underline = [](richtext::TCharacterAttr& a) {
        return std::string(a.Underline() == richtext::TThreeState::gdTRUE ? "gdTRUE" : "not gdTRUE") + " " +
               ColorName(a.UnderlineColor());
    };
    v["HyperlinkTextAttr"] = underline(e.HyperlinkTextAttr());
    v["BookmarkTextAttr"] = underline(e.BookmarkTextAttr());
    v["WriteBitmapMode"] = fw::IntToStr(static_cast<int>(e.WriteBitmapMode()));
    v["WriteObjectMode"] = fw::IntToStr(static_cast<int>(e.WriteObjectMode()));
    const richtext::TRtFont& font = e.DefaultFont();
    v["DefaultFont"] = font.Name + " " + fw::IntToStr(font.Size) + " " + ColorName(font.Color) + " " +
                       ColorName(font.BKColor);
    richtext::TTextHeader& h = e.Header();
    v["Header.Page"] = fw::IntToStr(h.PageWidth()) + " x " + fw::IntToStr(h.PageHeight());
    v["Header.Margins"] = fw::IntToStr(h.LeftMargin()) + " " + fw::IntToStr(h.RightMargin()) + " " +
                          fw::IntToStr(h.TopMargin()) + " " + fw::IntToStr(h.BottomMargin());
    v["Header.HeaderFooterMargins"] = fw::IntToStr(h.MarginHeader()) + " " + fw::IntToStr(h.MarginFooter());
    v["Header.DefaultTabstop"] = fw::IntToStr(h.DefaultTabstop());
    v["Header.UsedUnit"] = h.UsedUnit == richtext::TRtUnit::UnitIn ? "UnitIn" : fw::IntToStr(static_cast<int>(h.UsedUnit));
    v["Header.PageSizes"] = fw::IntToStr(static_cast<int>(h.PageSize())) + " " +
                            fw::IntToStr(static_cast<int>(h.DefaultPageSize()));
    v["Header.Options"] = fw::IntToStr(static_cast<int>(h.StoreOptions.Bits())) + " " +
                          fw::IntToStr(static_cast<int>(h.LoadOptions.Bits()));
    v["WantTabs"] = YesNo(e.WantTabs());
    v["DragAndDropSupport"] = YesNo(e.DragAndDropSupport);
    v["HyperLinkCursor"] = fw::IntToStr(e.HyperLinkCursor);
    v["TextObjectCursor"] = fw::IntToStr(e.TextObjectCursor);
    v["NoBlockMarking"] = YesNo(e.NoBlockMarking());
    v["OneClickHyperlink"] = YesNo(e.OneClickHyperlink);
    v["BackgroundScrolling"] = YesNo(e.BackgroundScrolling());
    v["Transparent"] = YesNo(e.Transparent());
    v["XOffset"] = fw::IntToStr(e.XOffset());
    v["DBCSMode"] = fw::IntToStr(static_cast<int>(e.DBCSMode().Bits()));
    richtext::TRtPrinterEngine& p = e.PrintParameter();
    v["PrintParameter"] = fw::IntToStr(p.NumberOfCopies) + " " + YesNo(p.PageMirror) + " " +
                          fw::IntToStr(static_cast<int>(p.PageRange)) + " " +
                          fw::IntToStr(static_cast<int>(p.PageSides)) + " " +
                          fw::IntToStr(static_cast<int>(p.PrintHeaderFooter())) + " " +
                          fw::IntToStr(static_cast<int>(p.PrintHeaderFooterOnLastPage.Bits())) + " " +
                          fw::IntToStr(static_cast<int>(p.PrintOptions().Bits()));
    v["RtToolBar"] = e.RtToolBar() ? "set" : "none";
    v["RtRuler"] = e.RtRuler() ? "set" : "none";
    v["RtVertRuler"] = e.RtVertRuler() ? "set" : "none";
    return v;
}

// What every form stores, before each window's own exceptions.
const std::map<std::string, std::string> kStoredOnAll = {
    {"TextLoadFormat", "AUTO"},
    {"TextSaveFormat", "AUTO"},
    {"EditBoxModes", "[rtemLimitTextWidth]"},
    {"LayoutMode", "0"},  // rtlayNormal
    {"WordWrap", "True"},
    {"BorderStyle", "bsSingle"},
    {"AutoZoom", "0"},  // rtAutoZoomOff
    {"Zooming", "100"},
    {"Resizing", "100"},
    {"Inserting", "True"},
    {"ViewOptions", "0"},
    {"EditOptions", "23293"},  // the eleven options of a new editor
    {"WYSIWYG", "False"},
    {"ReadOnly", "False"},
    {"ScreenResMode", "0"},     // rmNormal
    {"HTMLStoreComment", "0"},  // shcFootnote
    {"HighLightColor", "clHighlight"},
    {"HighLightTextColor", "clHighlightText"},
    {"InsertPointAttr", "clRed used True"},
    {"HiddenTextAttr.Hidden", "True"},
    {"HyperlinkTextAttr", "gdTRUE clBlue"},
    {"BookmarkTextAttr", "gdTRUE clGreen"},
    {"WriteBitmapMode", "2"},  // wbmDIBBitmap
    {"WriteObjectMode", fw::IntToStr(static_cast<int>(richtext::TRtObjectWriteRTFModeGlobal::wobDependingOnObject))},
    {"DefaultFont", "Arial 11 clNone clNone"},
    {"Header.Page", "12240 x 15840"},
    {"Header.Margins", "1880 1880 1440 1440"},
    {"Header.HeaderFooterMargins", "720 720"},
    {"Header.DefaultTabstop", "254"},
    {"Header.UsedUnit", "UnitIn"},
    {"Header.PageSizes", "0 0"},  // rt_Custom
    {"Header.Options", "0 0"},
    {"WantTabs", "True"},
    {"DragAndDropSupport", "True"},
    {"HyperLinkCursor", fw::IntToStr(fw::crDefault)},
    {"TextObjectCursor", fw::IntToStr(fw::crArrow)},
    {"NoBlockMarking", "False"},
    {"OneClickHyperlink", "False"},
    {"BackgroundScrolling", "True"},
    {"Transparent", "False"},
    {"XOffset", "0"},
    {"DBCSMode", "0"},
    // one copy, no mirror, all pages, all sides, header and footer never, both on the last page,
    // no print options
    {"PrintParameter", "1 False 0 0 0 3 0"},
    {"RtToolBar", "none"},
    {"RtRuler", "none"},
    {"RtVertRuler", "none"},
};

struct WindowEditor {
    std::string window;
    TRtRichText* editor;
    std::map<std::string, std::string> own;  // the values this window's form stores otherwise
};

// The values of the word processor's two rulers, read back as text.
std::map<std::string, std::string> RulerValues(richtext::TRtCustomRuler& r) {
    std::map<std::string, std::string> v;
    v["ColorRuler"] = ColorName(r.ColorRuler());
    v["ColorTextArea"] = ColorName(r.ColorTextArea());
    v["ColorLabel"] = ColorName(r.ColorLabel());
    v["DrawOptions"] = SetText(r.DrawOptions(), {"wrShowNumbers", "wrShowLines", "wrShow3DLines"});
    v["InnerBorder"] = fw::IntToStr(r.InnerBorder());
    v["Units"] = r.Units() == richtext::TRtRulerUnit::wrCentimeter ? "wrCentimeter" : "wrInch";
    v["Font"] = r.Font()->Name() + " " + fw::IntToStr(r.Font()->Height());
    if (auto* h = dynamic_cast<richtext::TRtRuler*>(&r)) {
        v["ColorTableMarker"] = ColorName(h->ColorTableMarker());
        v["ColorMarker"] = ColorName(h->ColorMarker());
        v["ColorTabStop"] = ColorName(h->ColorTabStop());
        v["MarkerWidth"] = fw::IntToStr(h->MarkerWidth());
        v["Options"] = SetText(h->Options(), {"wrShowTabSelector", "wrShowTabStops", "wrHideIndentMarker",
                                             "rtUseIntervalls", "rtUpdateAtOnce", "rtDrawIndentLine",
                                             "rtKeepMarksVisible"});
    }
    return v;
}

// The rows where a value differs: window, property, stored value, value read.
std::vector<std::string> Differences(const std::string& window, const std::map<std::string, std::string>& expected,
                                     const std::map<std::string, std::string>& actual) {
    std::vector<std::string> rows;
    for (const auto& [property, value] : expected) {
        const auto it = actual.find(property);
        const std::string read = it == actual.end() ? "(not read)" : it->second;
        if (read != value) rows.push_back(window + " " + property + ": stored " + value + ", read " + read);
    }
    return rows;
}

}  // namespace

TEST_F(TextEditorsRoad, EveryWindowsTextEditorHoldsWhatItsFormStores) {
    Seed("gradebook");
    Run([&] {
        CancelAccountForm();
        FinishStartup();
        ASSERT_NE(shell::WordEdit, nullptr);
        ASSERT_NE(exams::EditQuestion, nullptr);
        ASSERT_NE(exams::EditSection, nullptr);
        ASSERT_NE(gradebook::EditMemos, nullptr);
        ASSERT_NE(exams::EditTest, nullptr);
        ASSERT_NE(reports::ReportsForm, nullptr);
        ASSERT_NE(gradebook::StudentEditor, nullptr);
        const std::vector<WindowEditor> windows = {
            {"word processor", shell::WordEdit->RtRichText1,
             {{"EditBoxModes", "[]"}, {"WordWrap", "False"}, {"ScrollBars", "ssBoth"}, {"BorderStyle", "bsNone"},
              {"RtToolBar", "set"}, {"RtRuler", "set"}, {"RtVertRuler", "set"}}},
            {"question editor", exams::EditQuestion->QuestionEditor, {{"ScrollBars", "ssVertical"}, {"RtToolBar", "set"}}},
            {"section editor", exams::EditSection->SectionGUI, {{"ScrollBars", "ssVertical"}, {"RtToolBar", "set"}}},
            {"note editor", gradebook::EditMemos->NoteEditor, {{"ScrollBars", "ssVertical"}, {"RtToolBar", "set"}}},
            {"test editor", &exams::EditTest->Page().RichTextEditor(),
             {{"TextSaveFormat", "RTF"}, {"ScrollBars", "ssNone"}}},
            {"reports window", &reports::ReportsForm->Renderer.RichText(),
             {{"TextSaveFormat", "RTF"}, {"ScrollBars", "ssNone"}}},
            {"student editor", gradebook::StudentEditor->StudentPageNotes().RtRichText1, {{"ScrollBars", "ssNone"}}},
        };
        std::vector<std::string> differences;
        for (const WindowEditor& w : windows) {
            std::map<std::string, std::string> expected = kStoredOnAll;
            for (const auto& [property, value] : w.own) expected[property] = value;
            for (const std::string& row : Differences(w.window, expected, EditorValues(*w.editor)))
                differences.push_back(row);
        }
        // Each editor with a toolbar is linked to its own window's toolbar.
        EXPECT_EQ(shell::WordEdit->RtRichText1->RtToolBar(), shell::WordEdit->RtToolBar1);
        EXPECT_EQ(exams::EditQuestion->QuestionEditor->RtToolBar(), exams::EditQuestion->RtToolBar1);
        EXPECT_EQ(exams::EditSection->SectionGUI->RtToolBar(), exams::EditSection->RtToolBar1);
        EXPECT_EQ(gradebook::EditMemos->NoteEditor->RtToolBar(), gradebook::EditMemos->RtToolBar1);
        EXPECT_EQ(shell::WordEdit->RtRichText1->RtRuler(), shell::WordEdit->RtRuler1);
        EXPECT_EQ(shell::WordEdit->RtRichText1->RtVertRuler(), shell::WordEdit->RtVertRuler1);

        // The word processor's rulers: both in centimetres, Arial 11 pixels high; the horizontal
        // one shows tab stops, intervals and the indent line, its markers as wide as the form's
        // 9 pixels scaled to the screen font. (Its x offset follows the editor's text area once
        // linked, so what the form stores there does not last.)
        const std::map<std::string, std::string> ruler = {
            {"ColorRuler", "clBtnShadow"}, {"ColorTextArea", "clWindow"}, {"ColorLabel", "clBlack"},
            {"DrawOptions", "[wrShowNumbers, wrShowLines]"}, {"InnerBorder", "6"}, {"Units", "wrCentimeter"},
            {"Font", "Arial -11"}};
        std::map<std::string, std::string> horizontal = ruler;
        horizontal.insert({{"ColorTableMarker", "clBtnShadow"}, {"ColorMarker", "clBtnFace"},
                           {"ColorTabStop", "clBlack"},
                           {"MarkerWidth", fw::IntToStr(shell::WordEdit->FontScale().X(9))},
                           {"Options", "[wrShowTabStops, rtUseIntervalls, rtDrawIndentLine]"}});
        const std::map<std::string, std::string>& vertical = ruler;
        for (const std::string& row : Differences("horizontal ruler", horizontal, RulerValues(*shell::WordEdit->RtRuler1)))
            differences.push_back(row);
        for (const std::string& row : Differences("vertical ruler", vertical, RulerValues(*shell::WordEdit->RtVertRuler1)))
            differences.push_back(row);
        std::string listed;
        for (const std::string& row : differences) listed += row + "\n";
        EXPECT_TRUE(differences.empty()) << listed;
        CloseMainWindow();
    });
}

namespace {

struct ScrollState {
    bool scrolls = false;  // the bar shows and can move: its range is larger than its page
    int position = 0;
};

ScrollState BarOf(TRtRichText& editor, int bar) {
    fw::TScrollInfo info;
    info.fMask = fw::SIF_ALL;
    ScrollState s;
    if (!fw::IsScrollBarShown(editor.Handle(), bar) || !fw::GetScrollInfo(editor.Handle(), bar, info)) return s;
    s.scrolls = info.nMax - info.nMin + 1 > static_cast<int>(info.nPage);
    s.position = info.nPos;
    return s;
}

// True when the view shows the end of the text: its last line's bottom is in the window.
bool ShowsTheEnd(TRtRichText& editor) {
    richtext::TRtEditorEngine& e = editor.Engine();
    return e.ScrollY + e.ScreenToLayout(e.WindowHeight) >= e.FormattedTextHeight;
}

const char* const kLongLine =
    "A train leaves the station at nine and travels at sixty miles an hour toward a town two hundred "
    "miles away; when does it arrive?";

}  // namespace

// A six-line question with a line long enough to wrap: the question's editor shows its
// vertical scroll bar, scrolls down to the sixth line and wraps at its own width. The word
// processor opened on that question has both scroll bars and no border.
TEST_F(TextEditorsRoad, ASixLineQuestionScrollsToItsLastLineAndWrapsAtTheEditorsWidth) {
    Seed("five_kinds");
    Run([&] {
        CancelAccountForm();
        FinishStartup();
        testsupport::FormDriver d = Drive(*shell::TheMainForm);
        exams::TEditTest* opened = OpenTest(d, 0);
        ASSERT_NE(opened, nullptr);
        exams::TEditTest& tests = *opened;
        testsupport::FormDriver t = Drive(tests);
        Modals.Then([&](testsupport::FormDriver& q) {
            ASSERT_EQ(q.Form().ClassName(), "TEditQuestion");
            TRtRichText& editor = *static_cast<exams::TEditQuestion&>(q.Form()).QuestionEditor;
            q.TypeKeys(std::string(kLongLine) + "\r");
            for (int line = 2; line <= 6; ++line) {
                q.TypeKeys("Line " + fw::IntToStr(line));
                if (line < 6) q.TypeKeys("\r");
            }
            q.ProcessMessages();
            richtext::TRtEditorEngine& e = editor.Engine();
            // The text wraps at the editor's own width, inside its border and beside its bar.
            EXPECT_TRUE(editor.WordWrap());
            EXPECT_EQ(e.TextWidthScreen, editor.TextAreaWidth());
            EXPECT_LT(editor.TextAreaWidth(), editor.Width());
            EXPECT_GT(editor.TextAreaWidth(), 563);
            // The text is taller than the editor: the vertical bar stands and scrolls.
            ASSERT_GT(e.FormattedTextHeight, e.ScreenToLayout(e.WindowHeight));
            EXPECT_TRUE(BarOf(editor, fw::SB_VERT).scrolls);
            EXPECT_FALSE(BarOf(editor, fw::SB_HORZ).scrolls);
            Screenshot(q.Form(), "question-six-lines-end");
            // Back at the top, the bar takes the view down to the sixth line again.
            q.PressKey(fw::VK_HOME, {fw::ssCtrl});
            q.ProcessMessages();
            EXPECT_EQ(e.ScrollY, 0);
            Screenshot(q.Form(), "question-six-lines-top");
            EXPECT_FALSE(ShowsTheEnd(editor));
            editor.Perform(fw::WM_VSCROLL, fw::SB_BOTTOM, 0);
            editor.Perform(fw::WM_VSCROLL, fw::SB_ENDSCROLL, 0);
            q.ProcessMessages();
            EXPECT_GT(e.ScrollY, 0);
            EXPECT_TRUE(ShowsTheEnd(editor));
            EXPECT_GT(BarOf(editor, fw::SB_VERT).position, 0);
            Screenshot(q.Form(), "question-six-lines-scrolled");

            // The word processor on the question's text: no border, both bars.
            Modals.Then([&](testsupport::FormDriver& w) {
                ASSERT_EQ(w.Form().Caption(), "Word Edit");
                TRtRichText& words = *shell::WordEdit->RtRichText1;
                for (int line = 1; line <= 30; ++line) w.TypeKeys("More words on line " + fw::IntToStr(line) + "\r");
                w.ProcessMessages();
                EXPECT_EQ(words.BorderStyle(), fw::TBorderStyle::bsNone);
                EXPECT_EQ(words.BorderInset(), 0);
                EXPECT_FALSE(words.WordWrap());
                EXPECT_TRUE(BarOf(words, fw::SB_VERT).scrolls);
                Screenshot(w.Form(), "word-processor-tall-text");
                // Narrower than the page, the window scrolls across it too.
                ASSERT_TRUE(w.ResizeWindow(420, 360));
                w.ProcessMessages();
                EXPECT_LT(words.TextAreaWidth(), words.Engine().TextWidthScreen);
                EXPECT_TRUE(BarOf(words, fw::SB_VERT).scrolls);
                EXPECT_TRUE(BarOf(words, fw::SB_HORZ).scrolls);
                Screenshot(w.Form(), "word-processor-both-bars");
                w.Form().Close();
            });
            q.Click("EditTextButton");
            q.Click("CancelButton");
        });
        t.Click("AddQuestion");
        Advance(0);
        tests.Close();
        Advance(0);
        CloseMainWindow();
    });
}

// A note of many lines in the note editor: the vertical bar stands and reaches the last line.
TEST_F(TextEditorsRoad, ALongNoteScrollsToItsLastLine) {
    Seed("gradebook");
    PlaceClass(Folder.File("GBOOKS/ALGEBRA.CSF"));
    Run([&] {
        CancelAccountForm();
        FinishStartup();
        testsupport::FormDriver main = Drive(*shell::TheMainForm);
        gradebook::TStudentEditor* opened = OpenFirstClass(main);
        ASSERT_NE(opened, nullptr);
        gradebook::TStudentEditor& book = *opened;
        CloseClassPlanner(book);
        testsupport::FormDriver d = Drive(book);
        ClickPage(d, book, gradebook::kPageStudent);
        Modals.Then([&](testsupport::FormDriver& memos) {
            ASSERT_EQ(memos.Form().Caption(), "EditMemos");
            TRtRichText& editor = *gradebook::EditMemos->NoteEditor;
            for (int line = 1; line <= 30; ++line) memos.TypeKeys("Note line " + fw::IntToStr(line) + "\r");
            memos.TypeKeys(kLongLine);
            memos.ProcessMessages();
            EXPECT_EQ(editor.Engine().TextWidthScreen, editor.TextAreaWidth());
            EXPECT_TRUE(BarOf(editor, fw::SB_VERT).scrolls);
            EXPECT_TRUE(ShowsTheEnd(editor));
            // The bar's thumb stands where the view is: at the end.
            EXPECT_GT(editor.Engine().ScrollY, 0);
            EXPECT_GT(BarOf(editor, fw::SB_VERT).position, 0);
            Screenshot(memos.Form(), "note-editor-long-note");
            memos.Click("OkButton");
        });
        d.Click("EditAddDel");
        Advance(0);
        CloseMainWindow();
    });
}

}  // namespace text_editors_road_test
