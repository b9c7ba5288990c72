// The RTF reader's pictures, OLE objects, unknown object streams, list tables of other
// programs, merged cells and field instructions, each read and written back.
#include <gtest/gtest.h>

#include "doc_fixture.h"
#include "richtext/document/rt_data_objects.h"
#include "richtext/document/rtf_reader.h"

using namespace richtext;

namespace {

std::string Hex(const std::string& bytes) {
    static const char d[] = "0123456789abcdef";
    std::string r;
    for (unsigned char c : bytes) { r += d[c >> 4]; r += d[c & 15]; }
    return r;
}

// Characters and attributes of one paragraph.
std::vector<TAttr> AttrsOf(const TParagraph* p) {
    std::vector<TAttr> a;
    for (TLine* l = p->FirstLine; l; l = l->Next)
        for (int i = 0; i < l->Len; ++i) a.push_back(l->Attrs[i]);
    return a;
}

class RtfReaderObjects : public rttest::RtTest {
protected:
    TRtRTFTextIo d;
    void Read(const std::string& rtf) {
        d.LoadFromString(rtf, "RTF");
        ASSERT_EQ(d.LastIOResult, 0);
    }
    TRtPictureData* OnlyPicture(TRtRTFTextIo& doc) {
        EXPECT_EQ(doc.TextObjects().size(), 1u);
        if (doc.TextObjects().size() != 1) return nullptr;
        return dynamic_cast<TRtPictureData*>(doc.TextObjects()[0]->Object);
    }
};

}  // namespace

TEST_F(RtfReaderObjects, PicturesOfEveryKindAreKeptAndWrittenBack) {
    const std::string png = std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    const std::string jpeg = std::string("\xff\xd8\xff\xe0\0\x10JFIF\0\xff\xd9", 14);
    const std::string dib = std::string("\x28\0\0\0\x04\0\0\0\x03\0\0\0\x01\0\x18\0", 16);
    const std::string wmf = std::string("\x01\0\x09\0\0\x03\x20\0\0\0", 10);
    struct Case { const char* keyword; uint8_t kind; std::string data; };
    const Case cases[] = {{"\\pngblip", rtpkPNG, png}, {"\\jpegblip", rtpkJPEG, jpeg},
                          {"\\dibitmap0\\wbmbitspixel24\\wbmplanes1\\wbmwidthbytes12", rtpkDIBitmap, dib},
                          {"\\wmetafile8", rtpkWindowsMetafile, wmf}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keyword);
        TRtRTFTextIo a;
        a.LoadFromString(std::string("{\\rtf1 a{\\pict") + c.keyword + "\\picw4\\pich3\\picwgoal60\\pichgoal45\\picscalex200\\picscaley100\r\n" +
                             Hex(c.data) + "}b}", "RTF");
        ASSERT_EQ(a.LastIOResult, 0);
        EXPECT_EQ(a.PlainText(), "a\x01" "b");
        TRtPictureData* p = OnlyPicture(a);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->Kind, c.kind);
        // a metafile keeps the room for its placeable header in front of the data
        EXPECT_EQ(p->Bytes, c.kind == rtpkWindowsMetafile ? std::string(22, '\0') + c.data : c.data);
        EXPECT_EQ(a.TextObjects()[0]->Width, 120);  // the goal scaled by 200 %
        EXPECT_EQ(a.TextObjects()[0]->Height, 45);
        std::string rtf = a.SaveToString("RTF");
        EXPECT_NE(rtf.find(Hex(c.data)), std::string::npos);
        TRtRTFTextIo b;
        b.LoadFromString(rtf, "RTF");
        TRtPictureData* q = OnlyPicture(b);
        ASSERT_NE(q, nullptr);
        EXPECT_EQ(q->Kind, c.kind);
        EXPECT_EQ(q->Bytes, p->Bytes);
        EXPECT_EQ(b.TextObjects()[0]->Width, 120);
        EXPECT_EQ(b.PlainText(), a.PlainText());
    }
}

TEST_F(RtfReaderObjects, AlternativePicturesGiveOneObject) {
    // a picture with its metafile alternative, and an object stream followed by its picture
    Read("{\\rtf1 x{\\*\\shppict{\\pict\\pngblip 89504e47}}{\\nonshppict{\\pict\\wmetafile8 0100}}"
         "{\\*\\dovrane{" + Hex(std::string("\x11\x0e\x0f\x00", 4)) + Hex("TRtObjectField") + "00}}{\\pict\\pngblip 0102}y}");
    ASSERT_GE(d.TextObjects().size(), 1u);
    auto* p = dynamic_cast<TRtPictureData*>(d.TextObjects()[0]->Object);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Bytes, "\x89PNG");
    for (size_t i = 1; i < d.TextObjects().size(); ++i)
        EXPECT_EQ(dynamic_cast<TRtPictureData*>(d.TextObjects()[i]->Object), nullptr) << "the picture after a stream is skipped";
}

TEST_F(RtfReaderObjects, UnknownObjectClassesAreKeptAsData) {
    std::string stream = std::string("\x11\x0e\x0a\x00", 4) + "TForeignX" + std::string("\0", 1) + "TPF0payload";
    Read("{\\rtf1 a{\\*\\dovrane{" + Hex(stream) + "}}b}");
    ASSERT_EQ(d.TextObjects().size(), 1u);
    auto* u = dynamic_cast<TRtUnknownObject*>(d.TextObjects()[0]->Object);
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->OriginalClass, "TForeignX");
    EXPECT_EQ(d.PlainText(), "a\x01" "b");
    EXPECT_NE(d.SaveToString("RTF").find("{\\*\\dovrane{" + Hex(stream) + "}}"), std::string::npos);
}

TEST_F(RtfReaderObjects, OleObjectsKeepTheirDataAndResult) {
    Read("{\\rtf1 a{\\object\\objemb{\\*\\objclass Paint.Picture}{\\*\\objname Pic 1}\\objw300\\objh200{\\*\\objdata 01020304}"
         "{\\result{\\pict\\pngblip\\picwgoal150\\pichgoal100 89504e47}}}b}");
    ASSERT_EQ(d.TextObjects().size(), 1u);
    auto* o = dynamic_cast<TRtOleData*>(d.TextObjects()[0]->Object);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->OleClass, "Paint.Picture");
    EXPECT_EQ(o->OleName, "Pic 1");
    EXPECT_EQ(o->OleBytes, "\x01\x02\x03\x04");
    EXPECT_EQ(o->Bytes, "\x89PNG");
    EXPECT_EQ(o->OleWidth, 300);
    EXPECT_EQ(d.PlainText(), "a\x01" "b");
    TRtRTFTextIo e;
    e.LoadFromString(d.SaveToString("RTF"), "RTF");
    ASSERT_EQ(e.TextObjects().size(), 1u);
    auto* back = dynamic_cast<TRtOleData*>(e.TextObjects()[0]->Object);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->OleClass, o->OleClass);
    EXPECT_EQ(back->OleBytes, o->OleBytes);
    EXPECT_EQ(back->Bytes, o->Bytes);
    EXPECT_EQ(e.PlainText(), d.PlainText());
}

TEST_F(RtfReaderObjects, ListsOfOtherProgramsNumberTheirParagraphs) {
    const std::string lists =
        "{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc0\\leveljc0\\levelstartat1{\\leveltext \\'02\\'00.;}"
        "{\\levelnumbers\\'01;}\\fi-360\\li720}\\listid1}"
        "{\\list\\listtemplateid2{\\listlevel\\levelnfc4{\\leveltext \\'03(\\'00);}\\li720}\\listid2}"
        "{\\list\\listtemplateid3{\\listlevel\\levelnfc23{\\leveltext \\'01\\u8226 ?;}\\li720}\\listid3}}"
        "{\\listoverridetable{\\listoverride\\listid1\\listoverridecount0\\ls1}{\\listoverride\\listid2\\listoverridecount0\\ls2}"
        "{\\listoverride\\listid3\\listoverridecount0\\ls5}}";
    struct Case { int ls; TRtNumberStyle style; const char* before; const char* after; };
    const Case cases[] = {{1, TRtNumberStyle::rt_1, "", "."}, {2, TRtNumberStyle::rt_a, "(", ")"},
                          {5, TRtNumberStyle::rt_bullet, "\x95", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ls);
        TRtRTFTextIo a;
        std::string ls = std::to_string(c.ls);
        a.LoadFromString("{\\rtf1" + lists + "\\pard{\\listtext\\pard\\plain 1.\\tab}\\ilvl0\\ls" + ls + " First\\par"
                         "\\pard{\\listtext\\pard\\plain 2.\\tab}\\ilvl0\\ls" + ls + " Second\\par\\pard Plain}", "RTF");
        ASSERT_EQ(a.LastIOResult, 0);
        EXPECT_EQ(a.PlainText(), "First\r\nSecond\r\nPlain");
        TParagraph* p = a.Paragraphs;
        ASSERT_NE(p->NumberStyle, 0);
        EXPECT_EQ(p->Next->NumberStyle, p->NumberStyle);
        EXPECT_EQ(p->Next->Number, 2u);
        EXPECT_EQ(p->Next->Next->NumberStyle, 0);
        const TRtNumberStyleRec* rec = a.NumberStyles.FindByNumber(p->NumberStyle);
        ASSERT_NE(rec, nullptr);
        EXPECT_EQ(rec->Style, c.style);
        EXPECT_EQ(rec->Before(), c.before);
        EXPECT_EQ(rec->After(), c.after);
    }
    // without a list table the number another program wrote stays the text
    Read("{\\rtf1\\pard{\\listtext 1.\\tab}First\\par}");
    EXPECT_EQ(d.PlainText(), "1.\tFirst\r\n");
}

TEST_F(RtfReaderObjects, MergedCellsKeepTheRowShape) {
    // "\clmrg" before the second of three boundaries: two cells, the first two "\cell"s in one
    Read("{\\rtf1\\trowd\\cellx1000\\clmrg\\cellx2000\\cellx3000\\intbl a\\cell b\\cell c\\cell\\row}");
    TParagraph* p = d.Paragraphs;
    ASSERT_TRUE(p->Flags & parIsCell);
    EXPECT_EQ(TRtRTFText::ParText(p), "ab");
    ASSERT_NE(p->Next, nullptr);
    EXPECT_EQ(TRtRTFText::ParText(p->Next), "c");
    EXPECT_FALSE(p->Next->Flags & parCellHasRight);
    EXPECT_EQ(d.CellIndexInRow(p->Next), 1);
    // vertical merges are kept and written back
    Read("{\\rtf1\\trowd\\clvmgf\\cellx1000\\cellx2000\\intbl a\\cell b\\cell\\row"
         "\\trowd\\clvmrg\\cellx1000\\cellx2000\\intbl \\cell d\\cell\\row}");
    std::string rtf = d.SaveToString("RTF");
    EXPECT_NE(rtf.find("\\clvmgf"), std::string::npos);
    EXPECT_NE(rtf.find("\\clvmrg"), std::string::npos);
    TRtRTFTextIo e;
    e.LoadFromString(rtf, "RTF");
    EXPECT_EQ(e.SaveToString("RTF"), rtf);
}

TEST_F(RtfReaderObjects, FieldInstructionsMakeCharactersAndObjects) {
    struct Case { const char* field; std::string text; };
    const Case cases[] = {
        // a reference reads as an insert point "<" with its name after it
        {"{\\field{\\*\\fldinst REF Total \\\\h }{\\fldrslt 1234567}}", "<Total>"},
        // a symbol is its character in its font; its result is not read again
        {"{\\field{\\*\\fldinst SYMBOL 183 \\\\f \"Symbol\" \\\\s 10}{\\fldrslt x}}", "\xb7"},
        // the result of an unknown field stays the text
        {"{\\field{\\*\\fldinst DOCPROPERTY Title}{\\fldrslt The Title}}", "The Title"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        TRtRTFTextIo a;
        a.LoadFromString(std::string("{\\rtf1 [") + c.field + "]}", "RTF");
        ASSERT_EQ(a.LastIOResult, 0);
        EXPECT_EQ(a.PlainText(), "[" + c.text + "]");
    }
    Read("{\\rtf1{\\fonttbl{\\f0 Arial;}}[{\\field{\\*\\fldinst SYMBOL 183 \\\\f \"Symbol\"}{\\fldrslt x}}]"
         "{\\field{\\*\\fldinst REF Total}{\\fldrslt 12}}}");
    std::vector<TAttr> a = AttrsOf(d.Paragraphs);
    ASSERT_GE(a.size(), 4u);
    EXPECT_EQ(d.Header->FontNames[a[1].Font], "Symbol");
    EXPECT_TRUE(a[3].Style.Contains(afsIsInsertpoint));
    EXPECT_EQ(d.InsertPoints.NameOfNumber(a[3].ObjectId), "Total");
    // an included picture becomes an object for its file; the picture of its result is the same
    Read("{\\rtf1 {\\field{\\*\\fldinst INCLUDEPICTURE \"c:\\\\\\\\pics\\\\\\\\logo.png\" \\\\* MERGEFORMAT}"
         "{\\fldrslt{\\pict\\pngblip 0102}}}}");
    ASSERT_EQ(d.TextObjects().size(), 1u);
    auto* o = dynamic_cast<TRtObject*>(d.TextObjects()[0]->Object);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->StreamName(), "c:\\pics\\logo.png");
}

// Visible characters (with their link mark) and the hidden characters of a paragraph.
std::pair<std::string, std::string> LinkParts(const TParagraph* p) {
    std::string shown, hidden;
    for (TLine* l = p->FirstLine; l; l = l->Next)
        for (int i = 0; i < l->Len; ++i) {
            const TAttr& a = l->Attrs[i];
            if (a.Style.Contains(afsHidden)) hidden += l->Chars[i];
            else shown += (a.Style.Contains(afsHyperLink)) ? char(toupper(l->Chars[i])) : l->Chars[i];
        }
    return {shown, hidden};
}

TEST_F(RtfReaderObjects, HyperlinksKeepTheirAddressThroughRtfAndHtml) {
    // the link's visible text is upper case in `shown`; its address is the hidden text after it
    struct Case { std::string field, shown, address, instruction, href; };
    const Case cases[] = {
        // as LibreOffice writes a link
        {"{\\field{\\*\\fldinst HYPERLINK \"https://example.org/a?b=1\" }{\\fldrslt {\\ul\\cf2 the site}}}",
         "see THE SITE.", "https://example.org/a?b=1", "HYPERLINK \"https://example.org/a?b=1\"",
         "<A HREF=\"https://example.org/a?b=1\">"},
        // a place in the document, with a tip that is passed over
        {"{\\field{\\*\\fldinst {HYPERLINK \\\\l \"intro\" \\\\o \"Go there\"}}{\\fldrslt back}}",
         "see BACK.", "#intro", "HYPERLINK \\\\l \"intro\"", "<A HREF=\"#intro\">back</A>"},
        // a path: doubled backslashes in the instruction stand for one
        {"{\\field{\\*\\fldinst HYPERLINK \"c:\\\\\\\\docs\\\\\\\\a.htm\"}{\\fldrslt doc}}",
         "see DOC.", "c:\\docs\\a.htm", "HYPERLINK \"c:\\\\\\\\docs\\\\\\\\a.htm\"", "<A HREF=\"c:\\docs\\a.htm\">doc</A>"},
        // a link without a result shows its address
        {"{\\field{\\*\\fldinst HYPERLINK \"x.htm\"}{\\fldrslt }}", "see X.HTM.", "x.htm",
         "HYPERLINK \"x.htm\"", "<A HREF=\"x.htm\">x.htm</A>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        Read("{\\rtf1 see " + c.field + ".}");
        EXPECT_EQ(LinkParts(d.Paragraphs), std::make_pair(c.shown, c.address));
        // our RTF writes the field again (other programs show a link), and reads the same
        const std::string rtf = d.SaveToString("RTF");
        EXPECT_NE(rtf.find("{\\field{\\*\\fldinst " + c.instruction + "}{\\fldrslt "), std::string::npos) << rtf;
        EXPECT_EQ(rtf.find("\\v"), std::string::npos) << rtf;
        TRtRTFTextIo again;
        again.LoadFromString(rtf, "RTF");
        EXPECT_EQ(LinkParts(again.Paragraphs), LinkParts(d.Paragraphs));
        EXPECT_EQ(again.SaveToString("RTF"), rtf);
        // HTML carries the address as the anchor's target and reads back into the same model
        const std::string html = d.SaveToString("HTML");
        EXPECT_NE(html.find(c.href), std::string::npos) << html;
        TRtRTFTextIo fromHtml;
        fromHtml.LoadFromString(html, "HTML");
        EXPECT_EQ(LinkParts(fromHtml.Paragraphs), LinkParts(d.Paragraphs));
        EXPECT_NE(fromHtml.SaveToString("RTF").find("\\fldinst " + c.instruction + "}"), std::string::npos);
    }
}

TEST_F(RtfReaderObjects, HiddenTextTheFieldCannotCarryStaysHiddenText) {
    // an address with a quote cannot go into the instruction: it keeps the library's own
    // form, the link mark and then hidden text
    TRtRTFTextIo a;
    TAttr link = a.WritingAttr, hidden = a.WritingAttr;
    link.Style.Include(afsHyperLink);
    hidden.Style.Include(afsHidden);
    a.InsertTextRun("go ", a.WritingAttr);
    a.InsertTextRun("here", link);
    a.InsertTextRun("say \"hi\"", hidden);
    const std::string rtf = a.SaveToString("RTF");
    EXPECT_EQ(rtf.find("HYPERLINK"), std::string::npos);
    EXPECT_NE(rtf.find("\\uldb"), std::string::npos);
    EXPECT_NE(rtf.find("\\v"), std::string::npos);
    TRtRTFTextIo b;
    b.LoadFromString(rtf, "RTF");
    EXPECT_EQ(LinkParts(b.Paragraphs), std::make_pair(std::string("go HERE"), std::string("say \"hi\"")));
}

TEST_F(RtfReaderObjects, BookmarksOfAPlaceMarkTheNextCharacter) {
    Read("{\\rtf1 ab{\\*\\bkmkstart here}{\\*\\bkmkend here}cd {\\*\\bkmkstart span}ef{\\*\\bkmkend span} g}");
    std::vector<TAttr> a = AttrsOf(d.Paragraphs);
    ASSERT_EQ(a.size(), 9u);
    const int32_t here = d.Bookmarks.NumberOfName("here"), span = d.Bookmarks.NumberOfName("span");
    std::vector<int> marked;
    for (const TAttr& x : a) marked.push_back((x.Style.Contains(afsBookmark)) ? x.ObjectId : 0);
    const std::vector<int> expected = {0, 0, here, 0, 0, span, span, 0, 0};
    EXPECT_EQ(marked, expected);
    std::string rtf = d.SaveToString("RTF");
    EXPECT_NE(rtf.find("{\\*\\bkmkstart here}"), std::string::npos);
    EXPECT_NE(rtf.find("{\\*\\bkmkend here}"), std::string::npos);
}

TEST_F(RtfReaderObjects, APictureAfterAnObjectAndTextIsKept) {
    // an object written only as its stream, then text, then a picture: both objects come back
    TRtRTFTextIo a;
    TTextObj* own = a.AddTextObject(new TRtObject());
    TAttr oa = a.WritingAttr;
    oa.Style = {afsIsObject};
    oa.ObjectId = int16_t(own->Id);
    a.InsertTextRun("\x01", oa);
    a.InsertTextRun("x", a.WritingAttr);
    auto* pic = new TRtPictureData();
    pic->Kind = rtpkPNG;
    pic->Bytes = "\x89PNG";
    TTextObj* pr = a.AddTextObject(pic);
    oa.ObjectId = int16_t(pr->Id);
    a.InsertTextRun("\x01", oa);
    Read(a.SaveToString("RTF"));
    ASSERT_EQ(d.TextObjects().size(), 2u);
    EXPECT_NE(dynamic_cast<TRtPictureData*>(d.TextObjects()[1]->Object), nullptr);
    EXPECT_EQ(d.PlainText(), "\x01x\x01");
}

// An object selected by itself (no text selected) is written as its character's range, and the
// range is dropped again after the write.
TEST_F(RtfReaderObjects, ASelectedObjectIsWrittenAsTheSelection) {
    TRtRTFTextIo a;
    a.InsertTextRun("a", a.WritingAttr);
    TTextObj* own = a.AddTextObject(new TRtObject());
    TAttr oa = a.WritingAttr;
    oa.Style = {afsIsObject};
    oa.ObjectId = int16_t(own->Id);
    a.InsertTextRun("\x01", oa);
    a.InsertTextRun("b", a.WritingAttr);
    a.SelectTextObject(own);
    ASSERT_EQ(a.SelStartPar, nullptr);
    a.TextSaveFormat = "RTF";
    fw::TMemoryStream ms;
    a.SaveSelectionToStream(ms);
    EXPECT_EQ(a.SelStartPar, nullptr);
    EXPECT_EQ(a.SelectedObject, own);
    Read(ms.DataString());
    ASSERT_EQ(d.TextObjects().size(), 1u);
    EXPECT_EQ(d.PlainText(), "\x01");
}

TEST_F(RtfReaderObjects, PageFieldsShareTheirFieldObject) {
    Read("{\\rtf1 a{\\field{\\*\\fldinst PAGE \\* MERGEFORMAT}}b{\\field{\\*\\fldinst PAGE \\\\* MERGEFORMAT}{\\fldrslt 3}}}");
    EXPECT_EQ(d.PlainText(), "a\x01" "b\x01");
    ASSERT_EQ(d.TextObjects().size(), 1u);
    auto* f = dynamic_cast<TRtObjectField*>(d.TextObjects()[0]->Object);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->ObjName(), "#PAGEFIELD");
    EXPECT_EQ(f->FieldName, "PAGE");
    EXPECT_EQ(f->FieldMask, "MERGEFORMAT");
    std::vector<TAttr> a = AttrsOf(d.Paragraphs);
    EXPECT_EQ(a[1].ObjectId, a[3].ObjectId);
}

TEST_F(RtfReaderObjects, AQuotedMergeFieldNameReadsAsOneInsertPoint) {
    Read("{\\rtf1{\\field{\\*\\fldinst MERGEFIELD \"Last Name\"}{\\fldrslt X}}}");
    EXPECT_EQ(d.PlainText(), "X");
    std::vector<TAttr> a = AttrsOf(d.Paragraphs);
    ASSERT_EQ(a.size(), 1u);
    EXPECT_TRUE(a[0].Style.Contains(afsIsInsertpoint));
    EXPECT_EQ(d.InsertPoints.NameOfNumber(a[0].ObjectId), "Last Name");
}

TEST_F(RtfReaderObjects, PicturesInHeaderAndFooterTextsBelongToTheirLayer) {
    Read("{\\rtf1{\\header\\pard h{\\pict\\pngblip 0102}\\par}{\\footer\\pard f{\\pict\\jpegblip 0304}\\par}body{\\pict\\pngblip 05}}");
    ASSERT_EQ(d.TextObjects().size(), 3u);
    EXPECT_EQ(d.TextObjects()[0]->Layer, 1);
    EXPECT_EQ(d.TextObjects()[1]->Layer, 2);
    EXPECT_EQ(d.TextObjects()[2]->Layer, 0);
}

TEST_F(RtfReaderObjects, ObjectsOfOneNameAreShared) {
    TRtRTFTextIo a;
    auto* o = new TRtObject();
    o->SetObjName("logo");
    TAttr oa = a.WritingAttr;
    oa.Style = {afsIsObject};
    for (int i = 0; i < 2; ++i) {
        TTextObj* r = a.AddTextObject(o);
        oa.ObjectId = int16_t(r->Id);
        a.InsertTextRun("\x01", oa);
    }
    Read(a.SaveToString("RTF"));
    ASSERT_EQ(d.TextObjects().size(), 2u);
    EXPECT_EQ(d.TextObjects()[0]->Object, d.TextObjects()[1]->Object);
    EXPECT_EQ(d.PlainText(), "\x01\x01");
    // deleting one record keeps the object for the other
    EXPECT_TRUE(d.DeleteTextObject(d.TextObjects()[0]->Id));
    ASSERT_EQ(d.TextObjects().size(), 1u);
    ASSERT_NE(d.TextObjects()[0]->Object, nullptr);
    EXPECT_EQ(static_cast<TRtObject*>(d.TextObjects()[0]->Object)->ObjName(), "logo");
}

TEST_F(RtfReaderObjects, ThePageBackgroundIsReadAndWrittenWhenAsked) {
    TRtRTFTextIo a;
    a.InsertTextRun("text", a.WritingAttr);
    a.Background = std::make_unique<fw::TBitmap>(3, 2);
    a.Background->ScanLine(1)[3] = 0x40;  // second pixel of the top row
    EXPECT_EQ(a.SaveToString("RTF").find("wpbackbmp"), std::string::npos);  // not asked to save it
    a.BackgroundSaveToFile = true;
    const std::string rtf = a.SaveToString("RTF");
    EXPECT_NE(rtf.find("{\\*\\wpbackbmp{424d"), std::string::npos);
    struct Case { bool load; std::string rtf; bool present; };
    std::string damaged = rtf;
    damaged.replace(damaged.find("{424d") + 1, 4, "0000");
    const Case cases[] = {{true, rtf, true}, {false, rtf, false}, {true, damaged, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.load << " " << c.present);
        TRtRTFTextIo b;
        b.BackgroundLoadFromFile = c.load;
        b.BackgroundSaveToFile = true;
        b.LoadFromString(c.rtf, "RTF");
        ASSERT_EQ(b.LastIOResult, 0);
        EXPECT_EQ(b.PlainText(), "text");
        EXPECT_EQ(b.TextObjects().size(), 0u);
        ASSERT_EQ(b.Background != nullptr, c.present);
        if (!c.present) continue;
        EXPECT_EQ(b.Background->Width(), 3);
        EXPECT_EQ(b.Background->Height(), 2);
        EXPECT_EQ(b.Background->ScanLine(1)[3], 0x40);
        EXPECT_EQ(b.SaveToString("RTF"), rtf);
    }
}
