// Objects in HTML: the picture files an export writes (each in its own format, numbered, never
// over an earlier file), the image and form tags with their texts escaped, and the objects the
// HTML reader makes of those tags.
#include <gtest/gtest.h>

#include "framework/core/files.h"
#include "framework/core/string_list.h"
#include "objects_fixture.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace objects_html_test {

using namespace richtext;
using namespace rtobjtest;

namespace {

std::string WriteHtml(TRtObject& o, const std::string& folder = "") {
    fw::TMemoryStream ms;
    o.WriteHTML(ms, folder);
    return ms.DataString();
}

std::string FileStart(const std::string& path, size_t n) {
    fw::TFileStream f(path, fw::fmOpenRead);
    std::string s(n, '\0');
    s.resize(size_t(f.Read(s.data(), int64_t(n))));
    return s;
}

class HtmlObjects : public ObjectsTest {
protected:
    void SetUp() override {
        ObjectsTest::SetUp();
        HTMLPicturePrefix = dir.File("pic");
        HTMLPictureNumber = 1;
    }
    void TearDown() override { HTMLPicturePrefix.clear(); }
    testsupport::TempProgramFolder dir;
};

}  // namespace

TEST_F(HtmlObjects, PicturesAreWrittenInTheirOwnFormatUnderNewNumbers) {
    TRtRTFTextPaint d;
    auto* img = new TRtOImage();
    img->GetPicture()->Assign(Pattern(8, 4, [](int, int) { return fw::clRed; }));
    TTextObj* rec = InsertObject(d, img, 120 * 15, 60 * 15);
    rec->SetText("a <b> & \"c\"");
    // a file of the first number is there already: it is left as it was
    testsupport::WriteFile(dir.File("pic1.png"), "earlier");
    const std::string tag = WriteHtml(*img);
    EXPECT_EQ(tag, "<IMG SRC=\"" + dir.File("pic2.png") +
                       "\" WIDTH=\"120\" HEIGHT=\"60\" ALT=\"a &lt;b&gt; &amp; &quot;c&quot;\">");
    EXPECT_EQ(FileStart(dir.File("pic1.png"), 100), "earlier");
    EXPECT_EQ(FileStart(dir.File("pic2.png"), 8), "\x89PNG\r\n\x1a\n");
    // exporting the same document twice gives two files with consecutive numbers
    const std::string page1 = d.SaveToString("HTML");
    const std::string page2 = d.SaveToString("HTML");
    EXPECT_NE(page1.find("pic3.png"), std::string::npos);
    EXPECT_NE(page2.find("pic4.png"), std::string::npos);
    EXPECT_TRUE(fw::FileExists(dir.File("pic3.png")));
    EXPECT_TRUE(fw::FileExists(dir.File("pic4.png")));
    EXPECT_FALSE(fw::FileExists(dir.File("pic1.gif")));
    EXPECT_EQ(HTMLPictureNumber, 5u);
}

TEST_F(HtmlObjects, ImageTagsAlignParagraphObjectsAndUseTheFolder) {
    TRtOImage img;
    img.GetPicture()->Assign(Pattern(2, 2, [](int, int) { return fw::clRed; }));
    img.SetWidthTW(1440);
    img.SetHeightTW(0);  // no height: no division, a tag all the same
    TTextObj rec;
    img.TextObj = &rec;
    rec.Anchor = 1;
    struct Case {
        int32_t X;
        const char* Align;
    };
    for (const Case& c : {Case{0, " ALIGN=left"}, Case{2879, " ALIGN=left"}, Case{2880, " ALIGN=right"}}) {
        rec.RelX = c.X;
        const std::string tag = WriteHtml(img);
        EXPECT_NE(tag.find("WIDTH=\"96\" HEIGHT=\"0\"" + std::string(c.Align) + ">"), std::string::npos) << tag;
    }
    // a relative prefix puts the page's folder in front
    HTMLPicturePrefix = "rel";
    img.TextObj = nullptr;
    const std::string tag = WriteHtml(img, dir.File(""));
    EXPECT_EQ(tag.substr(0, 13 + dir.File("").size()), "<IMG SRC=\"" + dir.File("") + "rel") << tag;
    fw::DeleteFile(img.HTMLFileName);
}

TEST_F(HtmlObjects, OleSnapshotIsAJpegUnderAJpegName) {
    TRtOOLEBox box;
    box.GetPicture()->Assign(Pattern(10, 10, [](int x, int) { return x < 5 ? fw::clRed : fw::clBlue; }));
    box.SetWidthTW(150);
    box.SetHeightTW(150);
    const std::string tag = WriteHtml(box);
    EXPECT_EQ(tag, "<IMG SRC=\"" + dir.File("pic1.jpg") + "\" WIDTH=\"10\" HEIGHT=\"10\">");
    EXPECT_EQ(FileStart(dir.File("pic1.jpg"), 3), "\xff\xd8\xff");
}

TEST_F(HtmlObjects, FormControlsWriteTheirElements) {
    TRtOComboBox combo;
    combo.SetObjName("pick\"<");
    combo.Items().Add("a");
    combo.Items().Add("b & c");
    EXPECT_EQ(WriteHtml(combo), "<SELECT NAME=\"pick&quot;&lt;\" TYPE=text><OPTION>a\n\r<OPTION>b &amp; c\n\r</SELECT>");

    TRtOCheckBox box;
    box.SetObjName("c1");
    box.SetText("yes <sure>");
    EXPECT_EQ(WriteHtml(box), "<INPUT NAME=\"c1\" TYPE=CHECKBOX TEXT=\"yes &lt;sure&gt;\"></INPUT>");

    TRtOEdit edit;
    edit.SetText("x");
    EXPECT_EQ(WriteHtml(edit), "");

    struct Case {
        int Size;
        int32_t W, H;
        const char* Expected;
    };
    // rows and columns in the font's size; a font without size counts as 10 points
    for (const Case& c : {Case{10, 2800, 1120, "<TEXTAREA NAME=\"m\" ROWS=4 COLS=\"40\">"},
                          Case{12, 2800, 1120, "<TEXTAREA NAME=\"m\" ROWS=3 COLS=\"33\">"},
                          Case{0, 2800, 1120, "<TEXTAREA NAME=\"m\" ROWS=4 COLS=\"40\">"},
                          // a damaged stored font, 28 times which passes 2^32: no row or column fits
                          Case{153391690, 2800, 1120, "<TEXTAREA NAME=\"m\" ROWS=0 COLS=\"0\">"}}) {
        TRtOMemo memo;
        memo.SetObjName("m");
        memo.Font.SetSize(c.Size);
        memo.SetWidthTW(c.W);
        memo.SetHeightTW(c.H);
        memo.Lines().Add("one & two");
        memo.Lines().Add("</TEXTAREA>");
        EXPECT_EQ(WriteHtml(memo),
                  std::string(c.Expected) + "one &amp; two\r\n&lt;/TEXTAREA&gt;\r\n</TEXTAREA>")
            << c.Size;
    }
}

TEST_F(HtmlObjects, TheReaderMakesObjectsOfTags) {
    TRtRTFTextPaint d;
    d.LoadFromString(
        "<html><body><p>A <img src=\"p.bmp\" width=96 height=48 alt=\"hi &amp; you\"> B "
        "<select name=s><option>one<option>two</select> C "
        "<textarea name=t rows=2 cols=10>hello</textarea> D "
        "<input type=checkbox name=k text=\"ok\"> E <input name=e text=\"typed\"> F</p></body></html>",
        "HTML");
    auto* img = Only<TRtOImage>(d);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->FileName(), "p.bmp");
    EXPECT_EQ(img->StreamName(), "p.bmp");
    EXPECT_EQ(img->WidthTW(), 1440);
    EXPECT_EQ(img->HeightTW(), 720);
    auto* combo = Only<TRtOComboBox>(d);
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->ObjName(), "s");
    ASSERT_EQ(combo->Items().Count(), 2);
    EXPECT_EQ(combo->Items()[0], "one");
    EXPECT_EQ(combo->Items()[1], "two");
    EXPECT_EQ(combo->HeightTW(), 300);
    auto* memo = Only<TRtOMemo>(d);
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->ObjName(), "t");
    EXPECT_EQ(memo->Lines().Text(), "hello\r\n");
    EXPECT_EQ(memo->HeightTW(), 2 * memo->PointSize() * 28);
    EXPECT_EQ(memo->WidthTW(), 10 * memo->PointSize() * 7);
    auto* box = Only<TRtOCheckBox>(d);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->ObjName(), "k");
    EXPECT_EQ(box->Text(), "ok");
    auto* edit = Only<TRtOEdit>(d);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->Text(), "typed");
    // the text after every element stays the page's text
    std::string text = d.PlainText();
    text.erase(std::remove(text.begin(), text.end(), '\x01'), text.end());
    for (const char* word : {"A", "B", "C", "D", "E", "F"}) EXPECT_NE(text.find(word), std::string::npos) << text;
    ASSERT_EQ(d.TextObjects().size(), 5u);
    bool altSeen = false;
    for (const auto& r : d.TextObjects()) altSeen = altSeen || r->GetText() == "hi & you";
    EXPECT_TRUE(altSeen);
}

TEST_F(HtmlObjects, WrittenFormsReadBack) {
    TRtRTFTextPaint d;
    auto* combo = new TRtOComboBox();
    combo->SetObjName("s");
    combo->Items().Add("a");
    combo->Items().Add("b");
    InsertObject(d, combo, 1440, 300);
    auto* memo = new TRtOMemo();
    memo->SetObjName("m");
    memo->Lines().Add("note");
    InsertObject(d, memo, 2800, 1120);
    TRtRTFTextPaint back;
    back.LoadFromString(d.SaveToString("HTML"), "HTML");
    auto* c = Only<TRtOComboBox>(back);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Items().Text(), "a\r\nb\r\n");
    auto* m = Only<TRtOMemo>(back);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->Lines().Text(), "note\r\n");
    EXPECT_EQ(m->WidthTW(), 2800);
    EXPECT_EQ(m->HeightTW(), 1120);
}

TEST_F(HtmlObjects, AnOleSnapshotThatCannotBeWrittenIsShownAndTheTagStays) {
    testsupport::ScriptedDialogs dialogs;
    dialogs.SetAutoOk(true);
    HTMLPicturePrefix = dir.File("missing-folder/pic");
    TRtOOLEBox box;
    box.GetPicture()->Assign(Pattern(4, 4, [](int, int) { return fw::clRed; }));
    box.SetWidthTW(60);
    box.SetHeightTW(60);
    const std::string tag = WriteHtml(box);
    EXPECT_EQ(tag, "<IMG SRC=\"" + dir.File("missing-folder/pic1.jpg") + "\" WIDTH=\"4\" HEIGHT=\"4\">");
    ASSERT_GE(dialogs.Count(), 2u);
    EXPECT_EQ(dialogs.Last().Text, "Writing jpg file failed");
    // a bitmap picture that cannot be written fails the export instead
    TRtOImage img;
    img.GetPicture()->Assign(Pattern(4, 4, [](int, int) { return fw::clRed; }));
    EXPECT_THROW(WriteHtml(img), fw::EWriteError);
    EXPECT_EQ(HTMLPictureNumber, 2u);  // the failed number is used again by the next file
}
}  // namespace objects_html_test
