// The calls the program's windows make of the rich-text editor (the word editor, the question,
// section, memo, test and report editors, the lesson editors), each with the effect the window
// relies on: formats, loading and saving, selection and cursor, the writing attribute and
// font, inserting runs, deleting and undoing, objects and their environment, OLE boxes,
// printing and rendering into a rectangle. A real control on a form, offscreen.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/bitmap.h"
#include "richtext/document/rt_object.h"
#include "richtext/document/text_header.h"
#include "richtext/editor/edit/object_env.h"
#include "richtext/editor/objects/rt_ole_gif_objects.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"
#include "window_api_fixture.h"

namespace window_services_test {

using namespace richtext;
using rtapitest::EditorForm;

namespace {

const char* const kSample = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs22 Hello {\\b bold} world\\par second}";

bool BoldAt(EditorForm& f, int offset) {
    f.edit->SetCursorOffset(offset);
    return f.edit->CursorAttrPtr()->Style.Contains(afsBold);
}

// Rows of a bitmap that hold a pixel other than white, between rows from and to.
int InkRows(fw::TBitmap& b, int from, int to) {
    int rows = 0;
    for (int y = from; y < to && y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            if ((b.Canvas().Pixels(x, y) & 0xFFFFFF) != 0xFFFFFF) {
                ++rows;
                break;
            }
    return rows;
}

std::unique_ptr<fw::TBitmap> WhitePage(int w, int h) {
    auto b = std::make_unique<fw::TBitmap>(w, h);
    b->Canvas().Brush().SetColor(fw::clWhite);
    b->Canvas().FillRect({0, 0, w, h});
    return b;
}

// A printer that counts its sheets and keeps the job title.
class SheetCounter : public TRtPrinterWrapper {
public:
    SheetCounter() : sheet(WhitePage(816, 1056)) { SetRtPrinterWrapper(this); }
    ~SheetCounter() override { SetRtPrinterWrapper(nullptr); }
    void SetTitle(const std::string& t) override { title = t; }
    std::string GetTitle() override { return title; }
    fw::TCanvas* GetCanvas() override { return &sheet->Canvas(); }
    TRtPrinterHandle GetHandle() override { return nullptr; }
    int32_t GetNumCopies() override { return 1; }
    void SetNumCopies(int32_t) override {}
    bool GetPrinting() override { return printing; }
    int32_t GetPageWidth() override { return 816; }
    int32_t GetPageHeight() override { return 1056; }
    bool GetAborted() override { return false; }
    void NewPage() override { ++sheets; }
    void BeginDoc() override {
        printing = true;
        sheets = 1;
    }
    void EndDoc() override { printing = false; }
    std::unique_ptr<fw::TBitmap> sheet;
    std::string title;
    bool printing = false;
    int sheets = 0;
};

std::string PagesRtf(int n) {
    std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 ";
    for (int k = 1; k <= n; ++k) rtf += "Page " + std::to_string(k) + (k < n ? "\\page " : "");
    return rtf + "}";
}

}  // namespace

// ---------------------------------------------------------------- formats, loading and saving

TEST(RtEditServices, SaveFormatDecidesWhatSaveToStreamWrites) {
    struct Case {
        std::string format;
        std::string mustContain, mustNotContain;
    };
    const std::vector<Case> cases = {
        {"RTF", "{\\rtf1", "<"},
        {"AUTO", "{\\rtf1", "<"},  // read as RTF
        {"HTML", "<", "{\\rtf"},
        {"ANSI", "Hello bold world", "{"},
    };
    for (const Case& c : cases) {
        EditorForm f;
        f.Load(kSample);
        f.edit->SetTextSaveFormat(c.format);
        EXPECT_EQ(f.edit->TextSaveFormat(), c.format);
        fw::TMemoryStream out;
        f.edit->SaveToStream(out);
        const std::string bytes = out.DataString();
        EXPECT_NE(bytes.find(c.mustContain), std::string::npos) << c.format << ": " << bytes;
        EXPECT_EQ(bytes.find(c.mustNotContain), std::string::npos) << c.format << ": " << bytes;
    }
}

TEST(RtEditServices, LoadFormatAndLoadFromBuffer) {
    EditorForm f;
    const std::string rtf = "{\\rtf1 A {\\b b}}";
    f.edit->SetTextLoadFormat("ANSI");
    f.edit->LoadFromBuffer(rtf.c_str(), static_cast<int32_t>(rtf.size()));
    EXPECT_EQ(f.Text(), rtf);  // taken literally
    f.edit->SetTextLoadFormat("AUTO");
    f.edit->LoadFromBuffer(rtf.c_str(), static_cast<int32_t>(rtf.size()));
    EXPECT_EQ(f.Text(), "A b");
    EXPECT_TRUE(BoldAt(f, 2));
}

TEST(RtEditServices, SaveToStreamAndLoadFromStreamKeepTheFormattedDocument) {
    EditorForm f;
    f.Load(kSample);
    f.edit->SetTextSaveFormat("RTF");
    fw::TMemoryStream out;
    f.edit->SaveToStream(out);
    // the windows start a new document before they load one: a loaded stream goes in at the cursor
    EditorForm g;
    g.Load("{\\rtf1 to be replaced}");
    g.edit->Clear();
    g.ResetCounts();
    out.SetPosition(0);
    g.edit->LoadFromStream(out);
    EXPECT_EQ(g.Text(), "Hello bold world\r\nsecond");
    EXPECT_TRUE(BoldAt(g, 6));
    EXPECT_FALSE(BoldAt(g, 0));
    // laid out and repainted
    EXPECT_GT(g.E().Paragraphs->Next->FirstLine->Top, 0);
    EXPECT_GT(g.edit->Invalidations, 0);
}

// ---------------------------------------------------------------- selection and cursor

TEST(RtEditServices, SelectRangeAndSetSelLength) {
    EditorForm f;
    f.Load(kSample);
    f.edit->SelectRange(6, 4);
    EXPECT_EQ(f.edit->GetSelStart(), 6);
    EXPECT_EQ(f.edit->GetSelLength(), 4);
    EXPECT_EQ(f.edit->GetCursorOffset(), 10);
    f.edit->SetSelLength(0);
    EXPECT_EQ(f.edit->GetSelLength(), 0);
    EXPECT_EQ(f.Text(), "Hello bold world\r\nsecond");
}

TEST(RtEditServices, CursorOffsetAndCharactersAtTheCursor) {
    EditorForm f;
    f.Load(kSample);
    f.edit->SetCursorOffset(14);
    EXPECT_EQ(f.edit->GetCursorOffset(), 14);
    std::string rest;
    do rest.push_back(*f.edit->CursorCharPtr());
    while (f.edit->CursorNextChar());
    EXPECT_EQ(rest, "ld\rsecond\r");
}

// ---------------------------------------------------------------- the writing attribute and font

TEST(RtEditServices, WritingFontNameAndSizeApplyToTheSelection) {
    EditorForm f;
    f.Load(kSample);
    f.edit->SelectRange(0, 5);
    TRtFont& font = f.edit->GetWritingFont();
    font.SetName("Times New Roman");
    font.SetSize(20);
    EXPECT_EQ(font.GetName(), "Times New Roman");
    EXPECT_EQ(font.GetSize(), 20);
    TAttr writing;
    f.edit->GetWritingAttr(writing);
    EXPECT_EQ(f.E().Header->FontNames[writing.Font], "Times New Roman");
    EXPECT_EQ(writing.Size, 20);
    f.edit->SetCursorOffset(2);
    const TAttr* at = f.edit->CursorAttrPtr();
    EXPECT_EQ(f.E().Header->FontNames[at->Font], "Times New Roman");
    EXPECT_EQ(at->Size, 20);
    f.edit->SetCursorOffset(7);
    EXPECT_EQ(f.E().Header->FontNames[f.edit->CursorAttrPtr()->Font], "Arial");
}

TEST(RtEditServices, SetSelAttrSetsStyleBitsOnTheSelection) {
    EditorForm f;
    f.Load(kSample);
    f.edit->SelectRange(12, 5);  // "world"
    TAttr a;
    a.Style.Include(afsItalic);
    f.edit->SetSelAttr(a, 0x20);
    f.edit->SetCursorOffset(13);
    EXPECT_TRUE(f.edit->CursorAttrPtr()->Style.Contains(afsItalic));
    f.edit->SetCursorOffset(2);
    EXPECT_FALSE(f.edit->CursorAttrPtr()->Style.Contains(afsItalic));
}

// ---------------------------------------------------------------- inserting runs and reformatting

TEST(RtEditServices, InsertTextRunThenReformatLaysTheTextOutAgain) {
    EditorForm f;
    f.Load("{\\rtf1 a\\par b}");
    TLine* second = f.E().Paragraphs->Next->FirstLine;
    const int32_t topBefore = second->Top;
    f.edit->SetCursorOffset(1);
    TAttr bold = f.E().WritingAttr;
    bold.Style.Include(afsBold);
    const std::string run(400, 'w');
    f.edit->InsertTextRun((std::string(" ") + run).c_str(), &bold);
    EXPECT_EQ(f.Text(), "a " + run + "\r\nb");
    EXPECT_EQ(f.edit->Changes, 0);
    EXPECT_EQ(second->Top, topBefore);  // not laid out yet
    f.edit->Reformat();
    EXPECT_GT(second->Top, topBefore);  // the long run wraps over several lines
    EXPECT_TRUE(BoldAt(f, 3));
    EXPECT_FALSE(BoldAt(f, 0));
}

// ---------------------------------------------------------------- deleting and undoing

TEST(RtEditServices, DeleteSelectionAndUndo) {
    EditorForm f;
    f.Load(kSample);
    f.E().ClearUndo();
    f.edit->SelectRange(3, 4);
    f.edit->DeleteSelection();
    EXPECT_EQ(f.Text(), "Helold world\r\nsecond");
    f.edit->Undo();
    EXPECT_EQ(f.Text(), "Hello bold world\r\nsecond");
    EXPECT_TRUE(BoldAt(f, 6));

    // with editing limited to tables, text outside a table stays
    f.E().EditOptions.Include(rtNoEditOutsideTable);
    f.edit->SelectRange(0, 5);
    f.edit->DeleteSelection();
    EXPECT_EQ(f.Text(), "Hello bold world\r\nsecond");
}

// ---------------------------------------------------------------- objects

TEST(RtEditServices, APictureObjectIsLoadedSizedNamedAndInserted) {
    testsupport::TempProgramFolder home;
    const std::string file = home.File("picture.bmp");
    fw::TBitmap bmp(48, 24);
    bmp.SaveToFile(file);
    EditorForm f;
    f.Load(kSample);
    f.edit->SetCursorOffset(5);
    TRtObjectEnv& env = f.edit->GetObjectEnv();
    EXPECT_EQ(env.LoadPictureObject(home.File("missing.bmp"), false), nullptr);
    TRtObject* pic = env.LoadPictureObject(file, false);
    ASSERT_NE(pic, nullptr);
    pic->SetWidthTW(InchToTwips(3000.0 / 1440));
    pic->SetHeightTW(InchToTwips(0.5));
    pic->SetWriteRTFMode(TRtObjectWriteRTFMode::wobOnlyStandard);
    pic->SetParentFont(false);
    pic->SetParentColor(false);
    pic->Font.SetStyle({});
    const uint16_t id = env.InsertObject(pic);
    ASSERT_NE(id, 0);
    env.SetObjectText(id, "Figure 1");
    TTextObj* r = f.E().FindTextObject(id);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Object, pic);
    EXPECT_EQ(r->GetText(), "Figure 1");
    EXPECT_EQ(r->Width, 3000);
    EXPECT_EQ(r->Height, 720);
    f.edit->SetCursorOffset(5);
    EXPECT_EQ(*f.edit->CursorCharPtr(), '\x01');
}

TEST(RtEditServices, AReadOnlyEditorTakesNoObject) {
    EditorForm f;
    f.Load(kSample);
    f.edit->SetReadOnly(true);
    fw::TBitmap bmp(10, 10);
    EXPECT_EQ(f.edit->GetObjectEnv().InsertObject(&bmp), 0);
    EXPECT_EQ(f.Text(), "Hello bold world\r\nsecond");
}

TEST(RtEditServices, InchToTwips) {
    struct Case {
        double inches;
        int32_t twips;
    };
    for (const Case& c : std::vector<Case>{{1, 1440}, {0.5, 720}, {2.25, 3240}, {0, 0}, {1.0 / 1440, 1}})
        EXPECT_EQ(InchToTwips(c.inches), c.twips) << c.inches;
}

TEST(RtEditServices, AnOleBoxHasAContainerWhoseInsertDialogSaysWhyNothingCanBeInserted) {
    testsupport::ScriptedDialogs dialogs;
    EditorForm f;
    auto* box = new TRtOOLEBox(f.form.get());
    ASSERT_NE(box->Container(), nullptr);
    EXPECT_EQ(box->Container()->Box, box);
    dialogs.AnswerOk();
    EXPECT_FALSE(box->Container()->InsertObjectDialog());
    ASSERT_EQ(dialogs.Count(), 1u);
    EXPECT_EQ(dialogs.Last().Kind, testsupport::DialogKind::ShowMessage);
    EXPECT_NE(dialogs.Last().Text.find("cannot be inserted"), std::string::npos);
}

// ---------------------------------------------------------------- printing and rendering

TEST(RtEditServices, PrintToCanvasMeasuresWithoutDrawingThenDrawsIntoTheHeight) {
    EditorForm f;
    f.Load(kSample);
    auto page = WhitePage(600, 800);
    const int32_t h = f.edit->PrintToCanvas(page->Canvas(), 0, {50, 100, 450, 100 + 2000}, 0, 999, true);
    ASSERT_GT(h, 0);
    EXPECT_EQ(InkRows(*page, 0, 800), 0);
    const int32_t drawn = f.edit->PrintToCanvas(page->Canvas(), 0, {50, 100, 450, 100 + h}, 0, 999, false);
    EXPECT_EQ(drawn, h);
    EXPECT_GT(InkRows(*page, 100, 100 + h), 0);
    EXPECT_EQ(InkRows(*page, 0, 100), 0);
    EXPECT_EQ(InkRows(*page, 100 + h, 800), 0);
    // the editor's own text and selection are untouched
    EXPECT_EQ(f.Text(), "Hello bold world\r\nsecond");
}

TEST(RtEditServices, PrintAllAndPrintPagesPrintTheirPagesUnderTheControlsName) {
    struct Case {
        int32_t from, to;
        int sheets;
    };
    for (const Case& c : std::vector<Case>{{0, 16777215, 4}, {0, 1, 1}, {1, 1, 1}, {2, 3, 2}, {3, 99, 2}}) {
        SheetCounter printer;
        EditorForm f;
        f.Load(PagesRtf(4));
        if (c.from == 0 && c.to == 16777215)
            f.edit->PrintAll();
        else
            f.edit->PrintPages(c.from, c.to);
        EXPECT_EQ(printer.sheets, c.sheets) << c.from << "-" << c.to;
        EXPECT_EQ(printer.title, "RtEdit1");
        EXPECT_FALSE(printer.printing);
        // the text is laid out for the screen again
        EXPECT_EQ(f.Text().substr(0, 6), "Page 1");
    }
}
}  // namespace window_services_test
