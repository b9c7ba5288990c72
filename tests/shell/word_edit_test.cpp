// The word editor and its text-format service: texts in and out as RTF (through JJ.RTF or the
// next free J<n>.RTF), plain text and HTML; plain texts in Times New Roman 10; whole-text
// colour and font; the remembered default font; the menus and picture insertion.
#include "shell/word_edit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "data/shell_ports.h"
#include "framework/widgets/application.h"
#include "richtext/document/rt_framework.h"
#include "richtext/document/rt_object.h"
#include "richtext/document/text_header.h"
#include "richtext/editor/objects/rt_embedded_objects.h"
#include "shell_fixture.h"
#include "support/scripted_dialogs.h"
#include "support/toolbar_rows.h"
#include "support/ui/form_driver.h"

namespace word_edit_test {

using shelltest::ShellScope;
using shell::TWordEdit;

namespace {

const char* kReport =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs24 Term report\\par "
    "\\b Marks\\b0  follow here\\par}";

struct WordScope : ShellScope {
    WordScope() {
        richtext::InitializeRichTextDocument();
        richtext::InitializeEmbeddedObjects();
        window = std::make_unique<TWordEdit>(nullptr);
        driver = std::make_unique<testsupport::FormDriver>(*window);
        driver->Show();
    }
    ~WordScope() {
        window->Hide();
        driver.reset();
        window.reset();
    }
    richtext::TRtRichText& Ed() { return *window->RtRichText1; }
    std::string Plain() { return Ed().Engine().PlainText(); }
    // The font name of every character of the text.
    std::set<std::string> FontsOfText() {
        std::set<std::string> fonts;
        richtext::TRtEditorEngine& e = Ed().Engine();
        for (richtext::TParagraph* p = e.Paragraphs; p; p = p->Next)
            for (richtext::TLine* l = p->FirstLine; l; l = l->Next)
                for (int i = 0; i < l->Len; ++i)
                    if (l->Attrs) fonts.insert(e.Header->FontNames[l->Attrs[i].Font]);
        return fonts;
    }
    std::set<int> TextColorsOfText() {
        std::set<int> colors;
        richtext::TRtEditorEngine& e = Ed().Engine();
        for (richtext::TParagraph* p = e.Paragraphs; p; p = p->Next)
            for (richtext::TLine* l = p->FirstLine; l; l = l->Next)
                for (int i = 0; i < l->Len; ++i)
                    if (l->Attrs) colors.insert(l->Attrs[i].Color & 0x0F);
        return colors;
    }
    std::unique_ptr<TWordEdit> window;
    std::unique_ptr<testsupport::FormDriver> driver;
};

}  // namespace

TEST(WordEdit, RtfComesBackAsWrittenAndReadsBackTheSame) {
    WordScope s;
    TWordEdit::SetEditorText(s.Ed(), kReport);
    const std::string plain = s.Plain();
    ASSERT_NE(plain.find("Term report"), std::string::npos);

    s.Ed().SetTextSaveFormat("AUTO");
    const std::string rtf = TWordEdit::GetEditorText(s.Ed());
    EXPECT_EQ(s.Ed().TextSaveFormat(), "RTF") << "AUTO reads as RTF";
    ASSERT_EQ(rtf.compare(0, 6, "{\\rtf1"), 0);
    // Exactly what the writer writes, line breaks and all: a break may be what ends a
    // control word, so none is taken out.
    EXPECT_EQ(rtf, s.Ed().Engine().SaveToString("RTF"));
    EXPECT_NE(rtf.find("\\par\r\n"), std::string::npos);
    // The text survives the trip through another control.
    WordScope other;
    TWordEdit::SetEditorText(other.Ed(), rtf);
    EXPECT_EQ(other.Plain(), plain);
    // The temporary file is gone.
    EXPECT_FALSE(std::filesystem::exists(s.home.File("JJ.RTF")));
}

// Two rows at the top of the window: the font lists, character styles, alignment, zoom, the
// clipboard and search commands, the table commands and the lists' numbering. The toolbar
// grows to hold both rows: 4 above, the lists' 21, 4 between, the icons' 20, 4 below.
TEST(WordEdit, ToolbarShowsItsListsAndIconsWhole) {
    WordScope w;
    EXPECT_EQ(testsupport::ToolbarRows(*w.window->RtToolBar1),
              (std::vector<std::string>{
                  testsupport::kToolbarSettings,
                  "lists: font name size text colour",
                  "icons: BOLD ITALIC UNDER SUPER SUB LEFT CENTER JUSTIFIED RIGHT ZOOMOUT ZOOMIN CUT COPY PASTE FIND "
                  "REPLACE CREATETABLE SELROW INSROW DELROW SELCOL BULLETS NUMBERS",
                  "hints: FontSelection FontSizeSelection FontColorSelection Bold Italic Under Super Sub Left Center "
                  "Justified Right ZoomOut ZoomIn Cut Copy Paste Find Replace CreateTable SelRow InsRow DelRow SelCol "
                  "Bullets Numbers",
                  "height: 53",
                  "cut off:"}));
}

TEST(WordEdit, EmptyTextsGiveNothing) {
    WordScope s;
    const char* texts[] = {
        "{\\rtf1\\ansi\\par\\par\\par}",
        "{\\rtf1\\ansi     \\par   \\par}",
        "",
    };
    for (const char* text : texts) {
        TWordEdit::SetEditorText(s.Ed(), text);
        s.Ed().SetTextSaveFormat("RTF");
        EXPECT_EQ(TWordEdit::GetEditorText(s.Ed()), "") << text;
        EXPECT_EQ(s.Ed().TextSaveFormat(), "RTF");
    }
}

TEST(WordEdit, TakenTemporaryNameMovesToTheNextFree) {
    WordScope s;
    TWordEdit::SetEditorText(s.Ed(), kReport);
    // A folder under the name cannot be deleted as a file: JJ.RTF and J1.RTF stay taken.
    for (const char* name : {"JJ.RTF", "J1.RTF"}) {
        std::filesystem::create_directory(s.home.File(name));
        testsupport::WriteFile(s.home.File(name) + "/keep", "x");
    }
    testsupport::WriteFile(s.home.File("J2.RTF"), "an old conversion");
    const std::string rtf = s.window->GetRtfText();
    EXPECT_EQ(rtf.compare(0, 6, "{\\rtf1"), 0);
    EXPECT_NE(rtf.find("Term report"), std::string::npos);
    // J2.RTF was free once deleted; it was used and removed again.
    EXPECT_FALSE(std::filesystem::exists(s.home.File("J2.RTF")));
    EXPECT_FALSE(std::filesystem::exists(s.home.File("J3.RTF")));
    EXPECT_TRUE(std::filesystem::is_directory(s.home.File("JJ.RTF")));
}

TEST(WordEdit, PlainAndHtmlTextsAndTheSaveFormatAfterwards) {
    WordScope s;
    TWordEdit::SetEditorText(s.Ed(), kReport);
    const std::string plain = s.window->GetPlainText();
    EXPECT_NE(plain.find("Term report"), std::string::npos);
    EXPECT_NE(plain.find("Marks follow here"), std::string::npos);
    EXPECT_EQ(plain.find('{'), std::string::npos);
    EXPECT_EQ(s.Ed().TextSaveFormat(), "RTF");
    const std::string html = s.window->GetHtmlText();
    EXPECT_NE(html.find("Term report"), std::string::npos);
    EXPECT_NE(fw::UpperCase(html).find("<B>"), std::string::npos) << html;
    EXPECT_EQ(s.Ed().TextSaveFormat(), "RTF");
    // The data layer's conversion goes through the window.
    s.window->BindUiPorts();
    ASSERT_TRUE(data::UiPorts().RichTextToHtml);
    EXPECT_NE(data::UiPorts().RichTextToHtml(kReport).find("Marks"), std::string::npos);
}

TEST(WordEdit, PlainTextsShowInTimesNewRomanRtfKeepsItsFonts) {
    WordScope s;
    TWordEdit::SetEditorText(s.Ed(), "Plain words\r\non two lines");
    EXPECT_EQ(s.FontsOfText(), std::set<std::string>{"Times New Roman"});
    EXPECT_EQ(s.Ed().GetWritingFont().GetSize(), 10);
    EXPECT_NE(s.Plain().find("on two lines"), std::string::npos);
    // Readied for an edit, the window loads RTF; a plain or HTML text is still read as what it
    // is, and the load format stays as the window set it.
    struct Case {
        const char* text;
        const char* shown;
    };
    const Case cases[] = {
        {"plain words here", "plain words here"},
        {"$S$ Geometry\r\n1. What has four equal sides?\r\nA. a square", "1. What has four equal sides?"},
        {"<html><body><b>Bold</b> words</body></html>", "Bold words"},
    };
    for (const Case& c : cases) {
        s.window->PrepareEditor("");
        TWordEdit::SetEditorText(s.Ed(), c.text);
        EXPECT_NE(s.Plain().find(c.shown), std::string::npos) << c.text;
        EXPECT_EQ(s.FontsOfText(), std::set<std::string>{"Times New Roman"}) << c.text;
        EXPECT_EQ(s.Ed().TextLoadFormat(), "RTF") << c.text;
        EXPECT_EQ(s.window->GetRtfText().compare(0, 6, "{\\rtf1"), 0) << c.text;
        EXPECT_NE(s.window->GetPlainText().find(c.shown), std::string::npos) << c.text;
    }
    TWordEdit::SetEditorText(s.Ed(), kReport);
    EXPECT_EQ(s.FontsOfText(), std::set<std::string>{"Arial"});
    // "{\rtf" without the 1 is no RTF here.
    TWordEdit::SetEditorText(s.Ed(), "{\\rtf text}");
    EXPECT_EQ(s.FontsOfText(), std::set<std::string>{"Times New Roman"});
}

TEST(WordEdit, HighlightAndWholeTextFont) {
    WordScope s;
    TWordEdit::SetEditorText(s.Ed(), kReport);
    TWordEdit::HighlightAllText(s.Ed());
    EXPECT_EQ(s.TextColorsOfText(), std::set<int>{2});
    EXPECT_EQ(s.Ed().GetSelLength(), 0);
    TWordEdit::SetAllTextFont(s.Ed(), "Courier New", 14);
    EXPECT_EQ(s.FontsOfText(), std::set<std::string>{"Courier New"});
    EXPECT_EQ(s.Ed().GetSelLength(), 0);
}

TEST(WordEdit, DefaultFontIsRememberedOnlyForOrdinarySizes) {
    WordScope s;
    struct Case {
        int size;
        bool kept;
    };
    const Case cases[] = {{7, false}, {8, true}, {12, true}, {16, true}, {18, false}};
    for (const Case& c : cases) {
        data::GlobalSetup.DFFN = "Times New Roman";
        data::GlobalSetup.DFSI = 10;
        data::SetupFile->WriteString("GLOBALSETUP", "DFSI", "10");
        s.Ed().GetWritingFont().SetName("Arial");
        s.Ed().GetWritingFont().SetSize(c.size);
        TWordEdit::RememberDefaultFont(s.Ed());
        EXPECT_EQ(data::GlobalSetup.DFFN, c.kept ? "Arial" : "Times New Roman") << c.size;
        EXPECT_EQ(data::GlobalSetup.DFSI, c.kept ? c.size : 10) << c.size;
        EXPECT_EQ(data::SetupFile->ReadString("GLOBALSETUP", "DFSI", ""), c.kept ? std::to_string(c.size) : "10");
    }
}

TEST(WordEdit, MenusAndObjectsStayOutOfReach) {
    WordScope s;
    EXPECT_EQ(s.window->Caption(), "Word Edit");
    EXPECT_FALSE(s.window->Object1->Visible());
    s.window->Picture1->SetVisible(false);
    s.Ed().SetTextLoadFormat("AUTO");
    s.window->PrepareEditor("ignored");
    EXPECT_EQ(s.Ed().TextLoadFormat(), "RTF");
    EXPECT_TRUE(s.window->Picture1->Visible());
    EXPECT_FALSE(s.window->Object1->Visible());
    // Reached anyway, it says why nothing happens.
    testsupport::ScriptedDialogs dialogs;
    dialogs.AnswerOk();
    s.window->Object1->Click();
    EXPECT_EQ(dialogs.Last().Text, "Sorry, embedded objects are not supported on this system.");
    // Select All and Delete from the Edit menu act on the editor.
    TWordEdit::SetEditorText(s.Ed(), kReport);
    s.window->SelectAll1->Click();
    s.window->Delete1->Click();
    EXPECT_EQ(s.window->GetRtfText(), "");
}

TEST(WordEdit, EditAndPopupMenusActOnTheEditor) {
    WordScope s;
    TWordEdit::SetEditorText(s.Ed(), kReport);
    s.window->SelectAll1->Click();
    s.window->Copy1->Click();
    s.window->Delete1->Click();
    EXPECT_EQ(s.window->GetPlainText(), "");
    s.window->Paste1->Click();
    EXPECT_NE(s.window->GetPlainText().find("Marks follow here"), std::string::npos);
    // The pop-up menu carries Cut, Copy and Paste.
    ASSERT_EQ(s.Ed().PopupMenu(), s.window->PopupMenu1);
    fw::TMenuItem* popup = s.window->PopupMenu1->Items();
    ASSERT_EQ(popup->Count(), 3);
    EXPECT_EQ(popup->Items(0)->Caption(), "Cut");
    s.window->SelectAll1->Click();
    popup->Items(0)->Click();
    EXPECT_EQ(s.window->GetPlainText(), "");
    popup->Items(2)->Click();
    EXPECT_NE(s.window->GetPlainText().find("Term report"), std::string::npos);
}

TEST(WordEdit, InsertPicture) {
    WordScope s;
    TWordEdit::SetEditorText(s.Ed(), "A picture follows");
    s.Ed().SetCursorOffset(0);
    // A GIF whose logical screen is 48 x 24 pixels (one pixel of image inside).
    const std::string gif = std::string("GIF89a\x30\x00\x18\x00\x80\x00\x00", 13) +
                            std::string("\x00\x00\x00\xff\xff\xff", 6) +
                            std::string("\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00\x3b", 16);
    const std::string gifPath = s.home.File("Star.gif");
    testsupport::WriteFile(gifPath, gif);
    const std::string textPath = s.home.File("notes.xyz");
    testsupport::WriteFile(textPath, "not a picture");
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.Cancel();
        s.window->Picture1->Click();
        EXPECT_EQ(dialogs.Last().File.Filter, "All Files|*.*|Gif Files|*.Gif");
        EXPECT_EQ(dialogs.Last().File.FilterIndex, 2);
        EXPECT_TRUE(s.Ed().Engine().TextObjects().empty());
    }
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.AnswerFile(textPath).AnswerOk();
        s.window->Picture1->Click();
        EXPECT_EQ(dialogs.Last().Text, "Sorry, the graphic file you selected is not currently supported.");
        EXPECT_TRUE(s.Ed().Engine().TextObjects().empty());
    }
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.AnswerFile(gifPath);
        s.window->Picture1->Click();
        ASSERT_EQ(s.Ed().Engine().TextObjects().size(), 1u);
        const richtext::TTextObj& r = *s.Ed().Engine().TextObjects().front();
        auto* o = dynamic_cast<richtext::TRtObject*>(r.Object);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->WidthTW(), 48 * 1440 / 96);
        EXPECT_EQ(o->HeightTW(), 24 * 1440 / 96);
        EXPECT_EQ(o->WriteRTFMode(), richtext::TRtObjectWriteRTFMode::wobOnlyStandard);
        EXPECT_FALSE(o->ParentColor());
        EXPECT_FALSE(o->ParentFont());
        EXPECT_EQ(r.GetText(), "Click to load Star.gif");
    }
}

TEST(WordEdit, CreatingTheWindowAtStartUpRaisesAllFormsCreated) {
    ShellScope s;
    data::ResetStartupState();
    fw::TApplication* app = fw::EnsureApplication();
    TWordEdit* window = app->CreateForm<TWordEdit>();
    EXPECT_TRUE(data::AllFormsCreated);
    delete window;
}

TEST(WordEdit, ThePictureShowsTheTextLineByLine) {
    WordScope s;
    s.window->SetBounds(0, 0, 720, 420);
    // The runs of rows with ink in the page area (left of the caret's column).
    auto linesShown = [&] {
        s.driver->ProcessMessages();
        const auto shot = testsupport::Snapshot(*s.window);
        const fw::TRect page = testsupport::RectOnSnapshot(*s.window, s.Ed());
        int lines = 0;
        bool inLine = false;
        for (int y = page.Top + 2; y < page.Bottom - 2; ++y) {
            const bool ink = testsupport::InkPixels(*shot, fw::Rect(page.Left + 12, y, page.Right - 4, y + 1), 0) > 0;
            lines += ink && !inLine;
            inLine = ink;
        }
        return lines;
    };
    TWordEdit::SetEditorText(s.Ed(), kReport);
    EXPECT_EQ(linesShown(), 2);
    EXPECT_TRUE(testsupport::SaveSnapshot(*s.window, testsupport::SnapshotFolder() + "shell_word_edit.png"));
    TWordEdit::SetEditorText(s.Ed(), "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 One\\par Two\\par Three\\par Four\\par}");
    EXPECT_EQ(linesShown(), 4);
}
}  // namespace word_edit_test
