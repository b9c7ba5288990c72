// Write, read and write again gives the same RTF for every document the writer can produce:
// documents are built from a seeded generator that mixes every character attribute, paragraph
// setting, border, shading, numbering, table setting, field, object and note the writer knows.
#include <gtest/gtest.h>

#include <random>

#include "doc_fixture.h"
#include "richtext/document/rt_object.h"
#include "richtext/document/text_io.h"

using namespace richtext;

namespace {

class TFixedPointPicture : public TRtObject {
public:
    using TRtObject::TRtObject;
    std::string ClassName() const override { return "TFixedPointPicture"; }
    std::string GetDataFormat() override { return "BMP"; }
    void SaveData(fw::TStream& s) override { s.WriteString(Pixels); }
    void LoadData(fw::TStream& s) override { Pixels = s.ReadAll(); }
    std::string Pixels;
};

class Generator {
public:
    explicit Generator(uint32_t seed) : rng_(seed) {}

    int Pick(int n) { return n <= 1 ? 0 : static_cast<int>(rng_() % static_cast<uint32_t>(n)); }
    bool Chance(int percent) { return Pick(100) < percent; }

    void Build(TRtRTFTextIo& d) {
        fonts_[0] = 0;
        fonts_[1] = d.Header->AddFontName("Arial");
        fonts_[2] = d.Header->AddFontName("Courier New");
        if (Chance(30)) d.Header->SetLandscape(true);
        if (Chance(30)) { d.Header->LayLeft = 720 + Pick(1000); d.Header->LayRight = 500 + Pick(900); }
        if (Chance(20)) d.Header->Title = "Unit test";
        if (Chance(20)) d.Header->Comment = "made {here}";
        for (int i = 0; i < 3; ++i) {
            TRtNumberStyleRec r;
            r.Style = static_cast<TRtNumberStyle>(1 + Pick(6));
            if (Chance(50)) r.SetBefore("(");
            if (Chance(70)) r.SetAfter(Chance(50) ? ")" : ".");
            r.Indent = static_cast<int16_t>(Pick(3) * 360);
            if (r.Style == TRtNumberStyle::rt_bullet) r.BulletFont = static_cast<uint8_t>(fonts_[Pick(3)]);
            numberStyles_[i] = d.NumberStyles.FindOrAddStyle(r);
        }
        if (Chance(50)) tableDef_ = d.AddTableDef(Chance(50) ? "Grades" : "", Pick(3) * 180, Pick(2) * 240, 0);
        TParagraph* p = d.Paragraphs;
        bool first = true;
        int blocks = 2 + Pick(8);
        for (int b = 0; b < blocks; ++b) {
            if (Chance(25)) AddRows(d, p, first);
            else AddParagraphs(d, p, first);
        }
        d.RenumberParagraphs();  // the list numbers as the document counts them
        if (Chance(35)) {
            d.SelectTextLayer(1);
            d.InsertTextRun("Head " + std::to_string(Pick(99)), RandomAttr(d));
            d.SelectTextLayer(2);
            d.InsertTextRun("Foot", RandomAttr(d));
            d.SelectTextLayer(0);
        }
    }

private:
    TAttr RandomAttr(TRtRTFTextIo& d) {
        static const TOneWrtStyle styles[] = {afsBold, afsItalic, afsUnderline, afsStrikeOut, afsSuper, afsSub,
                                          afsHidden, afsProtected, afsHyperLink};
        TAttr a = d.WritingAttr;
        a.Font = static_cast<uint8_t>(fonts_[Pick(3)]);
        a.Size = static_cast<uint8_t>(Chance(50) ? 10 : 6 + Pick(30));
        a.Color = static_cast<uint8_t>(Pick(16) | (Chance(30) ? (1 + Pick(15)) << 4 : 0));
        a.Style = {};
        for (TOneWrtStyle s : styles)
            if (Chance(15)) a.Style.Include(s);
        if ((a.Style.Contains(afsSuper)) && (a.Style.Contains(afsSub))) a.Style.Exclude(afsSub);
        return a;
    }

    // Text with runs of different attributes, objects, fields, insert points and notes.
    struct Content {
        std::string text;
        std::vector<TAttr> attrs;
    };

    Content Fill(TRtRTFTextIo& d, bool allowNotes) {
        static const char* words[] = {"alpha", "beta gamma", "x{y}", "back\\slash", "tab\there", "caf\xe9", "two\nlines"};
        int runs = 1 + Pick(5);
        Content c;
        std::string& text = c.text;
        std::vector<TAttr>& attrs = c.attrs;
        auto add = [&](const std::string& t, const TAttr& a) {
            text += t;
            attrs.insert(attrs.end(), t.size(), a);
        };
        for (int r = 0; r < runs; ++r) {
            add(words[Pick(7)], RandomAttr(d));
            if (!allowNotes) continue;
            switch (Pick(9)) {
            case 0: {
                TAttr a = d.WritingAttr;
                a.Style = {afsIsInsertpoint};
                a.ObjectId = static_cast<int16_t>(d.InsertPoints.Add(Chance(50) ? "Last Name" : "Grade", nullptr));
                add("M", a);
                if (Chance(50)) {
                    a.Style = {afsAutomatic};
                    add("auto", a);
                }
                break;
            }
            case 1: {
                auto* f = new TRtObjectField();
                f->FieldName = Chance(50) ? "PAGE" : "NUMPAGES";
                if (Chance(50)) f->FieldMask = "0";
                TTextObj* rec = d.AddTextObject(f);
                TAttr a = d.WritingAttr;
                a.Style = {afsIsObject};
                a.ObjectId = static_cast<int16_t>(rec->Id);
                add("\x01", a);
                break;
            }
            case 2: {
                auto* pic = new TFixedPointPicture();
                pic->Pixels = std::string("\x00\x7f{}\\\xff", 6) + std::to_string(Pick(1000));
                TTextObj* rec = d.AddTextObject(pic);
                rec->Width = 500 + Pick(3000);
                rec->Height = 300 + Pick(2000);
                TAttr a = d.WritingAttr;
                a.Style = {afsIsObject};
                a.ObjectId = static_cast<int16_t>(rec->Id);
                add("\x01", a);
                break;
            }
            case 3: {
                TAttr a = d.WritingAttr;
                a.Style = {afsIsFootnote};
                a.ObjectId = static_cast<int16_t>(d.AddFootnote('1', Pick(2) ? 0 : 1 + Pick(9), "note text")->Id);
                add("1", a);
                break;
            }
            case 4: {
                TAttr a = RandomAttr(d);
                a.Style.Include(afsBookmark);
                a.ObjectId = static_cast<int16_t>(d.Bookmarks.Add("mark" + std::to_string(Pick(3)), nullptr));
                add("marked", a);
                add(" ", d.WritingAttr);
                break;
            }
            case 5: {
                TAttr a = d.WritingAttr;
                a.Style = {afsIsRTFCode};
                add("{\\b code}", a);
                add(" ", d.WritingAttr);
                break;
            }
            default: break;
            }
        }
        return c;
    }

    // Appends a paragraph holding the content (the first one fills the empty first paragraph).
    static void Append(TRtRTFTextIo& d, TParagraph*& p, const Content& c) {
        TParProps pp;
        pp.Attribute = d.WritingAttr;
        pp.Text = c.text;
        d.AddParagraph(p, pp);
        TLine* l = p->FirstLine;
        for (int i = 0; i < l->Len && i < static_cast<int>(c.attrs.size()); ++i) l->Attrs[i] = c.attrs[static_cast<size_t>(i)];
    }

    void ParagraphSettings(TRtRTFTextIo& d, TParagraph* p) {
        p->Alignment = static_cast<uint8_t>(Pick(4));
        if (Chance(40)) { p->IndentLeft = static_cast<int16_t>(Pick(5) * 180); p->IndentFirst = static_cast<int16_t>(Pick(5) * 90 - 180); }
        if (Chance(30)) p->IndentRight = static_cast<int16_t>(Pick(4) * 120);
        if (Chance(30)) p->SpaceBefore = static_cast<int16_t>(Pick(4) * 60);
        if (Chance(30)) p->SpaceAfter = static_cast<int16_t>(Pick(4) * 60);
        if (Chance(30)) {
            p->SpaceBetween = static_cast<int16_t>(Chance(50) ? 360 : -200);
            if (Chance(50)) p->Flags |= parLineSpacingMultiple;
        }
        static const uint32_t flags[] = {parKeep, parKeepNext, parNoLines, parProtected, parHidden, parPageBreak};
        for (uint32_t f : flags)
            if (Chance(10)) p->Flags |= f;
        if (Chance(10)) p->ParId = static_cast<uint8_t>(1 + Pick(9));
        if (Chance(15)) {
            for (int t = 0; t < 1 + Pick(3); ++t) {
                int idx = d.Header->AddTabStop(720 * (1 + Pick(10)), Pick(4));
                if (idx >= 0) IncludeTab(p->Tabs, idx);
            }
        }
        if (Chance(15)) {
            static const uint16_t sides[] = {brdBox, brdTop, brdBottom, brdLeft | brdRight, brdTop | brdBottom};
            p->Border = static_cast<uint16_t>(brdOn | sides[Pick(5)]);
            if (Chance(30)) p->Border |= brdDouble;
            if (Chance(20)) p->Border |= brdDotted;
            if (Chance(20)) p->Border |= brdHairline | brdTableLines;  // a hairline is read with its table lines
            if (Chance(10)) p->Border |= brdBar;
            p->BorderWidth = static_cast<uint8_t>(Pick(4) * 10);
            p->BorderSpace = static_cast<uint8_t>(Pick(4));
            p->BorderColor = static_cast<uint8_t>(Pick(16));
        }
        if (Chance(15)) {
            p->ShadingColors = static_cast<uint8_t>((1 + Pick(14)) << 4);
            p->ParShading = static_cast<uint8_t>(Pick(101));
        }
        // a paragraph has a list style or an outline level, never both
        p->NumberStyle = p->NumberLevel = 0;
        p->Flags &= ~parOutline;
        if (Chance(15)) p->NumberStyle = static_cast<uint8_t>(numberStyles_[Pick(3)]);
        else if (Chance(8)) p->NumberLevel = static_cast<uint8_t>(1 + Pick(9));
    }

    void AddParagraphs(TRtRTFTextIo& d, TParagraph*& p, bool& first) {
        int n = 1 + Pick(3);
        bool same = Chance(40);  // a run of paragraphs with equal settings
        TParagraph* model = nullptr;
        for (int i = 0; i < n; ++i) {
            Content c = Fill(d, true);
            if (c.text.empty()) c = Fill(d, false);
            first = false;
            Append(d, p, c);
            if (same && model) {
                p->Alignment = model->Alignment;
                p->Border = model->Border & ~brdBlockEnd;
                p->BorderWidth = model->BorderWidth;
                p->BorderColor = model->BorderColor;
                p->BorderSpace = model->BorderSpace;
                p->Tabs = model->Tabs;
                p->NumberStyle = model->NumberStyle;
                p->NumberLevel = model->NumberLevel;
                p->ShadingColors = model->ShadingColors;
                p->ParShading = model->ParShading;
            } else {
                ParagraphSettings(d, p);
            }
            model = p;
        }
    }

    void AddRows(TRtRTFTextIo& d, TParagraph*& p, bool& first) {
        int cells = 1 + Pick(4);
        int rows = 1 + Pick(3);
        bool repeat = Chance(50);
        std::vector<TParProps> defs(static_cast<size_t>(cells));
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < cells; ++c) {
                TParProps& cp = defs[static_cast<size_t>(c)];
                if (r == 0 || !repeat) {
                    cp = TParProps();
                    cp.Attribute = d.WritingAttr;
                    // 0 shares the row equally; a row of given widths gives every cell one, as
                    // a cell is at least one unit wide (the reader widens a cell of width 0)
                    cp.CellWidth = Chance(50) && c == 0 ? 0 : 20 + Pick(40);
                    if (Chance(40)) {
                        cp.Border = static_cast<uint16_t>(brdOn | (Chance(50) ? brdBox : brdTop | brdLeft));
                        if (Chance(30)) cp.Border |= brdDouble;
                        cp.BorderWidth = static_cast<uint8_t>(Pick(3) * 10);
                        cp.BorderColor = static_cast<uint8_t>(Pick(256));
                        cp.BorderColorLR = static_cast<uint8_t>(Pick(256));
                    }
                    if (Chance(30)) { cp.Pattern = static_cast<uint8_t>((1 + Pick(14)) << 4); cp.ParShading = static_cast<uint8_t>(Pick(101)); }
                    if (Chance(20)) cp.CellName = "cell " + std::to_string(c);
                    if (Chance(15)) cp.CellCommand = "=A1+B1";
                    if (Chance(15)) cp.CellFormat = 1 + Pick(5);
                }
                cp.Text = "c" + std::to_string(r) + std::to_string(c) + (Chance(20) ? " more" : "");
            }
            if (first) {
                // a text starts with an ordinary paragraph; the rows follow it
                Append(d, p, Content{"start", std::vector<TAttr>(5, d.WritingAttr)});
                first = false;
            }
            d.AddTableRow(p, cells, defs.data());
            if (tableDef_) {
                for (TParagraph* q = p; q && (q->Flags & parIsCell); q = q->Prev) {
                    d.GetParObjectTable(q)->TableId = tableDef_;
                    if (!(q->Flags & parCellHasLeft)) break;
                }
            }
        }
    }

    std::mt19937 rng_;
    int fonts_[3] = {0, 0, 0};
    int numberStyles_[3] = {0, 0, 0};
    int32_t tableDef_ = 0;
};

std::string FirstDifference(const std::string& a, const std::string& b) {
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    size_t from = i > 60 ? i - 60 : 0;
    return "at byte " + std::to_string(i) + "\nfirst:  ..." + a.substr(from, 140) + "\nsecond: ..." + b.substr(from, 140);
}

}  // namespace

class RtfFixedPoint : public rttest::RtTest {
protected:
    void SetUp() override {
        RtTest::SetUp();
        RegisterClassOnce<TFixedPointPicture>("TFixedPointPicture");
    }
};

TEST_F(RtfFixedPoint, EveryGeneratedDocumentWritesTheSameAfterReadingIt) {
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        TRtRTFTextIo d;
        Generator(seed).Build(d);
        std::string first = d.SaveToString("RTF");
        TRtRTFTextIo e;
        e.LoadFromString(first, "RTF");
        ASSERT_EQ(e.LastIOResult, 0) << "seed " << seed;
        std::string second = e.SaveToString("RTF");
        ASSERT_EQ(first == second, true) << "seed " << seed << " " << FirstDifference(first, second);
        EXPECT_EQ(e.PlainText(), d.PlainText()) << "seed " << seed;
    }
}
