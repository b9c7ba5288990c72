// Plain text through the reader/writer framework, format choice and detection, files.
#include <gtest/gtest.h>

#include <functional>

#include "doc_fixture.h"
#include "richtext/document/text_io.h"
#include "support/temp_folder.h"

using namespace richtext;

namespace {
// A reader that fails after it has filled the document.
class TFailingReader : public TRtTextReader {
public:
    std::string ClassName() const override { return "TFailingReader"; }
    int Parse(fw::TStream* stream, TParagraph*& first) override {
        TRtTextReader::Parse(stream, first);
        throw fw::Exception("damaged");
    }
};
// A writer that asks for the document's most frequent font and size.
class TStatisticsWriter : public TRtTextWriter {
public:
    int Init() override {
        WantsStatistics = true;
        return 0;
    }
};
class TCountingReader : public TRtTextReader {
public:
    int Parse(fw::TStream* stream, TParagraph*& first) override {
        ++Calls;
        return TRtTextReader::Parse(stream, first);
    }
    int Calls = 0;
};

std::string Bytes(std::initializer_list<int> b) {
    std::string s;
    for (int c : b) s += char(c);
    return s;
}
}  // namespace

class PlainText : public rttest::RtTest {
protected:
    TRtRTFTextIo d;
};

TEST_F(PlainText, WritingToMemoryEndsWithNulButFilesDoNot) {
    d.LoadFromString("ab", "ANSI");
    EXPECT_EQ(d.SaveToString("ANSI"), Bytes({0x61, 0x62, 0x00}));
    d.Header->StoreOptions.Include(soNoNULLChar);
    EXPECT_EQ(d.SaveToString("ANSI"), "ab");
    d.Header->StoreOptions = {};
    testsupport::TempProgramFolder tmp;
    d.TextSaveFormat = "ansi";
    d.SaveToFile(tmp.File("a.txt"));
    EXPECT_EQ(d.LastIOResult, 0);
    EXPECT_EQ(testsupport::ReadFile(tmp.File("a.txt")), "ab");
}

TEST_F(PlainText, ParagraphsAreSeparatedNotTerminated) {
    d.LoadFromString("a\r\nb", "ANSI");
    EXPECT_EQ(d.ParagraphCount(), 2);
    d.Header->StoreOptions.Include(soNoNULLChar);
    EXPECT_EQ(d.SaveToString("ANSI"), Bytes({0x61, 0x0D, 0x0A, 0x62}));
}

TEST_F(PlainText, ReadingLineEnds) {
    struct Case { std::string in; std::vector<std::string> pars; };
    const Case cases[] = {
        {Bytes({0x61, 0x0A, 0x62}), {"ab"}},
        {"a\r\nb", {"a", "b"}},
        {"a\rb\r", {"a", "b", ""}},
        {"tab\there\x0Cx\x01", {"tab\there\x0Cx\x01"}},
        {std::string("a\0b", 3), {"a"}},
    };
    for (const auto& c : cases) {
        d.LoadFromString(c.in, "ANSI");
        int n = 0;
        for (TParagraph* p = d.Paragraphs; p; p = p->Next, ++n) {
            ASSERT_LT(size_t(n), c.pars.size());
            EXPECT_EQ(TRtRTFText::ParText(p), c.pars[size_t(n)]);
        }
        EXPECT_EQ(size_t(n), c.pars.size());
        EXPECT_EQ(d.LastIOResult, 0);
    }
}

TEST_F(PlainText, NulStopsTheReadAndLeavesTheRestUnread) {
    fw::TMemoryStream ms(std::string("a\0b", 3));
    d.TextLoadFormat = "ANSI";
    d.LoadFromStream(ms);
    EXPECT_EQ(d.PlainText(), "a");
    EXPECT_EQ(ms.Position(), 2);
}

TEST_F(PlainText, LongParagraphFillsChunksOfTheReadersSize) {
    d.LoadFromString(std::string(1000, 'x'), "ANSI");
    TParagraph* p = d.Paragraphs;
    ASSERT_EQ(d.ParagraphCount(), 1);
    // The empty paragraph that is filled has its own first chunk; a new paragraph gets 61.
    TRtRTFTextIo e;
    e.InsertOnLoad = true;
    e.TextLoadFormat = "ANSI";
    fw::TMemoryStream ms(std::string(1000, 'x'));
    TRtTextReader r;
    r.Document = &e;
    r.Header = e.Header.get();
    r.CurrentAttr = e.WritingAttr;
    TParagraph* first = nullptr;
    r.Parse(&ms, first);
    ASSERT_NE(first, nullptr);
    std::vector<int> lens;
    for (TLine* l = first->FirstLine; l; l = l->Next) lens.push_back(l->Len);
    ASSERT_GE(lens.size(), 2u);
    EXPECT_EQ(lens[0], 61);
    for (size_t i = 1; i + 1 < lens.size(); ++i) EXPECT_EQ(lens[i], 201);
    EXPECT_EQ(TRtRTFText::ParLength(first), 1000);
    e.FreeParagraphList(r.Chain.Take());  // the reader built the chain and hands it over
    EXPECT_EQ(TRtRTFText::ParLength(p), 1000);
}

TEST_F(PlainText, HardLineBreaksAndCells) {
    TParProps cells[2];
    cells[0].Text = "A";
    cells[1].Text = "B";
    TParagraph* p = d.Paragraphs;
    d.AddTableRow(p, 2, cells);
    d.Header->StoreOptions.Include(soNoNULLChar);
    EXPECT_EQ(d.SaveToString("ANSI"), "A\r\nB\r\n");  // every cell ends its line
    d.LoadFromString("one", "ANSI");
    TLine* l = d.Paragraphs->FirstLine;
    d.InsertLineAfter(l, 3);
    std::memcpy(l->Chars, "two", 3);
    l->Len = 3;
    d.Header->StoreOptions += TStoreOptions{soHardLineBreaks, soNoNULLChar};
    EXPECT_EQ(d.SaveToString("ANSI"), "one\r\ntwo\r\n");
}

TEST_F(PlainText, RangeEndingInsideAParagraphHasNoParagraphEnd) {
    d.LoadFromString("abc\r\ndef\r\nghi", "ANSI");
    d.Header->StoreOptions.Include(soNoNULLChar);
    fw::TMemoryStream ms;
    TParagraph* a = d.ParagraphAt(0);
    TParagraph* b = d.ParagraphAt(1);
    d.SaveRangeToStream("ANSI", a, b, a->FirstLine, b->FirstLine, 1, 2, ms);
    EXPECT_EQ(ms.DataString(), "bc\r\nde");
    // a range that ends inside a table cell ends that cell
    TRtRTFTextIo e;
    e.Header->StoreOptions.Include(soNoNULLChar);
    TParProps cells[2];
    cells[0].Text = "ab";
    cells[1].Text = "cd";
    TParagraph* p = e.Paragraphs;
    e.AddTableRow(p, 2, cells);
    rttest::AddPar(e, "after");
    fw::TMemoryStream cellRange;
    TParagraph* c1 = e.ParagraphAt(0);
    TParagraph* c2 = e.ParagraphAt(1);
    e.SaveRangeToStream("ANSI", c1, c2, c1->FirstLine, c2->FirstLine, 0, 1, cellRange);
    EXPECT_EQ(cellRange.DataString(), "ab\r\nc\r\n");
}

// Plain text is every character as stored: hidden text, tabs and object placeholders too;
// a note's mark is left out; no character set is converted.
TEST_F(PlainText, WrittenBytesAreTheStoredCharacters) {
    rttest::AddPar(d, std::string("h\tn\x01\xe9\x80!", 7));
    TAttr* a = d.Paragraphs->FirstLine->Attrs;
    a[0].Style.Include(afsHidden);
    a[3].Style.Include(afsIsObject);
    TRtFootnote* note = d.AddFootnote('!', 0, "note");
    a[6].Style.Include(afsIsFootnote);
    a[6].ObjectId = int16_t(note->Id);
    d.Header->StoreOptions.Include(soNoNULLChar);
    EXPECT_EQ(d.SaveToString("ANSI"), std::string("h\tn\x01\xe9\x80", 6));
}

TEST_F(PlainText, DetectionOfTheFormat) {
    struct Case { std::string bytes; const char* format; };
    const Case cases[] = {
        {"  \r\n{\\rtf1 x}", "RTF"},
        {"\t\x08{\\rtf", "RTF"},
        {"{\\RTF1}", "ANSI"},
        {std::string(1500, 'x') + "<BODY>", "HTML"},
        {std::string(2100, 'x') + "<p>", "ANSI"},
        {"abc" + std::string(1, '\0') + "<p>", "ANSI"},
        {"<table><tr>", "ANSI"},
        {"<>plain<H1>", "HTML"},
        {"<averyverylongtag><b>", "HTML"},
        {"<b\r>", "ANSI"},
        // the scan looks at the first 2000 bytes: a tag whose ">" is byte 2000 counts, 2001 not
        {std::string(1997, ' ') + "<p>", "HTML"},
        {std::string(1998, ' ') + "<p>", "ANSI"},
        // a "<" inside a tag belongs to its name; a tenth byte ends the tag and is not read again
        {"<<p>x", "ANSI"},
        {"<abcdefghi<p>x", "ANSI"},
    };
    for (const auto& c : cases) {
        fw::TMemoryStream ms(c.bytes);
        ms.SetPosition(0);
        EXPECT_EQ(TRtRTFTextIo::DetectFormat(ms), c.format) << c.bytes.substr(0, 20);
        EXPECT_EQ(ms.Position(), 0);
    }
}

TEST_F(PlainText, UnknownClassesRaiseTheLibraryMessages) {
    d.TextSaveFormat = "TNoSuchWriter";
    fw::TMemoryStream ms;
    try {
        d.SaveToStream(ms);
        FAIL();
    } catch (const fw::Exception& e) {
        EXPECT_EQ(e.Message, "Text-Writer class not found TNoSuchWriter");
    }
    d.TextLoadFormat = "TRtTextWriter";  // registered, but no reader
    try {
        d.LoadFromStream(ms);
        FAIL();
    } catch (const fw::Exception& e) {
        EXPECT_EQ(e.Message, "Incorrect IO Class :TRtTextWriter");
    }
}

TEST_F(PlainText, WriterServices) {
    TRtTextWriter w;
    std::string out;
    w.WriteNumber(out, 0);
    out += ',';
    w.WriteNumber(out, 100000);
    out += ',';
    w.WriteHexByte(out, 0xA7);
    EXPECT_EQ(out, "0,100000,a7");
    EXPECT_EQ(w.EscapeString("a b{"), "a\\'20b\\{");
    EXPECT_EQ(w.EscapeString("\\}\x1f"), "\\\\\\}\\'1f");
    EXPECT_EQ(TRtTextReader::HexByteAt("fF"), 255);
    EXPECT_EQ(TRtTextReader::HexByteAt("a"), 160);
    EXPECT_EQ(TRtTextReader::HexByteAt("zz"), 0);
}

TEST_F(PlainText, TextExtensionWinsOverContentInAutoMode) {
    testsupport::TempProgramFolder tmp;
    testsupport::WriteFile(tmp.File("x.TXT"), "{\\rtf1 hello}");
    d.LoadFromFile(tmp.File("x.TXT"));
    EXPECT_EQ(d.PlainText(), "{\\rtf1 hello}");
    EXPECT_EQ(d.LastLoadFolder, tmp.Path());
    EXPECT_TRUE(d.CurrentFileExt.empty());
}

TEST_F(PlainText, AFullLoadKeepsOrDropsWhatItsFlagsSay) {
    struct Case {
        const char* name;
        std::function<void(TRtRTFTextIo&)> set;
        std::string text, title;
        int cursor;
    };
    const Case cases[] = {
        {"plain load", [](TRtRTFTextIo&) {}, "abc\r\nde", "", 6},
        {"cursor kept at the start", [](TRtRTFTextIo& e) { e.KeepCursorAfterLoad = true; }, "abc\r\nde", "", 0},
        {"clipboard text keeps the title", [](TRtRTFTextIo& e) { e.ClipboardInsert = true; }, "abc\r\nde", "Title", 6},
        {"refused by the paste handler",
         [](TRtRTFTextIo& e) { e.BeforePasteHandler = [](TRtRTFTextIo*, bool& accept, TParagraph*) { accept = false; }; },
         "", "", 0},
    };
    for (const Case& c : cases) {
        TRtRTFTextIo e;
        e.Header->Title = "Title";
        c.set(e);
        e.LoadFromString("abc\r\nde", "ANSI");
        EXPECT_EQ(e.PlainText(), c.text) << c.name;
        EXPECT_EQ(e.Header->Title, c.title) << c.name;
        EXPECT_EQ(e.CursorPosition(), c.cursor) << c.name;
        EXPECT_FALSE(e.KeepCursorAfterLoad) << c.name;
    }
}

TEST_F(PlainText, AReadThatFailsLeavesAnEmptyText) {
    RegisterClassOnce<TFailingReader>("TFailingReader");
    d.TextLoadFormat = "TFailingReader";
    fw::TMemoryStream ms(std::string("abc"));
    EXPECT_NO_THROW(d.LoadFromStream(ms));  // the load swallows the failure ...
    EXPECT_EQ(d.LastIOResult, 5);
    EXPECT_TRUE(d.IsEmpty());
    TRtRTFTextIo e;
    TFailingReader r;
    fw::TMemoryStream ms2(std::string("abc"));
    EXPECT_THROW(e.ReadFromStream(ms2, &r), fw::Exception);  // ... the read itself passes it on
    EXPECT_EQ(e.LastIOResult, 6);
    EXPECT_TRUE(e.IsEmpty());
}

TEST_F(PlainText, AssignedReaderAndWriterServeUnlessIgnored) {
    TCountingReader r;
    d.AssignedReader = &r;
    d.TextLoadFormat = "RTF";
    fw::TMemoryStream ms(std::string("plain"));
    d.LoadFromStream(ms);
    EXPECT_EQ(r.Calls, 1);
    EXPECT_EQ(d.PlainText(), "plain");
    TRtTextWriter w;
    d.AssignedWriter = &w;
    d.TextSaveFormat = "RTF";
    fw::TMemoryStream out;
    d.SaveToStream(out);
    EXPECT_EQ(out.DataString(), std::string("plain\0", 6));
    d.IgnoreAssignedIO = true;
    fw::TMemoryStream rtf;
    d.SaveToStream(rtf);
    EXPECT_EQ(rtf.DataString().substr(0, 5), "{\\rtf");
    d.Clear();
    fw::TMemoryStream again(std::string("{\\rtf1 again}"));
    d.LoadFromStream(again);
    EXPECT_EQ(r.Calls, 1);
    EXPECT_EQ(d.PlainText(), "again");
}

TEST_F(PlainText, WritersAskingForStatisticsGetTheMostFrequentFontAndSize) {
    d.LoadFromString("abcde", "ANSI");
    struct Rec { uint8_t font, size; };
    const Rec recs[] = {{3, 12}, {3, 14}, {1, 14}, {1, 12}, {0, 9}};  // ties go to the lower value
    for (int i = 0; i < 5; ++i) {
        d.Paragraphs->FirstLine->Attrs[i].Font = recs[i].font;
        d.Paragraphs->FirstLine->Attrs[i].Size = recs[i].size;
    }
    TStatisticsWriter w;
    fw::TMemoryStream out;
    EXPECT_EQ(d.WriteText(out, &w), 0);
    EXPECT_EQ(w.MostFont, 1);
    EXPECT_EQ(w.MostSize, 12);
}

TEST_F(PlainText, FileStreamsStopAfterTheNulWhetherCopiedOrReadInPlace) {
    testsupport::TempProgramFolder tmp;
    for (int size : {600000, 600001}) {  // up to 600000 bytes the stream is read from a copy
        std::string bytes(size_t(size), 'z');
        bytes[10] = '\0';
        testsupport::WriteFile(tmp.File("n.bin"), bytes);
        fw::TFileStream fs(tmp.File("n.bin"), fw::fmOpenRead);
        TRtRTFTextIo e;
        e.TextLoadFormat = "ANSI";
        e.LoadFromStream(fs);
        EXPECT_EQ(e.PlainText(), std::string(10, 'z')) << size;
        EXPECT_EQ(fs.Position(), 11) << size;
    }
}
