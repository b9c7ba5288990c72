// A key in a long paragraph lays out the few lines it can move, not the whole paragraph: the
// characters the layout reads for one key stay a few lines' worth in a paragraph of 120,000
// characters, and the lines, heights, justification, tab widths and cursor come out as a
// wrap of the whole paragraph gives them. The whole wrap is had by marking the paragraph
// changed before each key (a paragraph changed by anything else is always wrapped whole).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input_fixture.h"
#include "richtext/document/rt_defs.h"

namespace long_paragraph_test {

using namespace richtext;
using rtinputtest::Editor;

namespace {

const std::string kHead = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1 Times New Roman;}}\\f0\\fs20 ";
std::string Doc(const std::string& body) { return kHead + body + "}"; }

// Words of two to nine letters, a fixed sequence.
std::string Words(size_t length) {
    std::string s;
    uint32_t seed = 7;
    while (s.size() < length) {
        seed = seed * 1103515245u + 12345u;
        const int n = 2 + int((seed >> 16) % 8);
        for (int i = 0; i < n; ++i) s.push_back(char('a' + (seed >> (i + 3)) % 26));
        s.push_back(' ');
    }
    s.resize(length);
    return s;
}

// Everything a wrap decides, for every line of the text, and where the cursor stands.
struct Shape {
    std::vector<std::string> Lines;  // text|len|just|height|base|top|widths
    int CurPar = -1, CurLine = -1, CurPos = -1;
    int32_t Height = 0;
    bool operator==(const Shape&) const = default;
};
Shape ShapeOf(TRtRTFTextInput& e) {
    e.SettleLayout();
    Shape s;
    int pi = 0;
    for (TParagraph* p = e.Paragraphs; p; p = p->Next, ++pi) {
        int li = 0;
        for (TLine* l = p->FirstLine; l; l = l->Next, ++li) {
            std::string d = std::string(l->Chars, l->Len) + "|" + std::to_string(l->Len) + "|" +
                            std::to_string(l->JustFirst) + "," + std::to_string(l->JustWidth) + "," +
                            std::to_string(l->JustExtra) + "|" + std::to_string(l->Height) + "|" +
                            std::to_string(l->Base) + "|" + std::to_string(l->Top) + "|";
            for (int i = 0; l->Attrs && i < l->Len; ++i) d += std::to_string(l->Attrs[i].Width) + ",";
            s.Lines.push_back(d);
            if (p == e.CurPar && l == e.CurLine) s.CurPar = pi, s.CurLine = li, s.CurPos = e.CurPos;
        }
    }
    s.Height = e.FormattedTextHeight;
    return s;
}

// The offset of the end of the text (paragraph ends count one).
int EndOffset(const TRtRTFTextInput& e) {
    int off = 0;
    for (TParagraph* p = e.Paragraphs; p; p = p->Next) {
        for (TLine* l = p->FirstLine; l; l = l->Next) off += l->Len;
        if (p->Next) ++off;
    }
    return off;
}

std::string Show(const Shape& s) {
    std::string out = "cursor " + std::to_string(s.CurPar) + "/" + std::to_string(s.CurLine) + "/" +
                      std::to_string(s.CurPos) + " height " + std::to_string(s.Height) + "\n";
    for (const std::string& l : s.Lines) out += "  [" + l.substr(0, l.find('|')) + "]\n";
    return out;
}

}  // namespace

TEST(LongParagraph, RewrapFromAnEditGivesTheLinesOfAWholeWrap) {
    // Small paragraphs at 200 pixels, edited all along their length: each key is laid out
    // from the edit on in one editor and by a whole wrap in the other, and both must show the
    // same lines and cursor after every key.
    struct Case {
        const char* what;
        std::string body;
        uint32_t flags = 0;  // given to every paragraph
    };
    const std::string words = Words(260);
    const Case cases[] = {
        {"words", "\\pard " + words + "\\par"},
        {"one word longer than a line", "\\pard " + std::string(150, 'm') + "\\par"},
        {"long words between short ones", "\\pard ab cd " + std::string(45, 'x') + " ef " + std::string(70, 'W') +
                                             " gh ij kl mn op qr st uv wx yz\\par"},
        {"justified", "\\pard\\qj " + words + "\\par"},
        {"justified, its last line too", "\\pard\\qj " + words + "\\par", parJustifyLastLine},
        {"centred", "\\pard\\qc " + words + "\\par"},
        {"right-aligned", "\\pard\\qr " + words + "\\par"},
        {"first line indented", "\\pard\\fi1000 " + words + "\\par"},
        {"hanging indent with a tab", "\\pard\\fi-700\\li700 one\\tab " + words + "\\par"},
        {"left and right tab stops", "\\pard\\tx800\\tqr\\tx2600 a\\tab bb\\tab ccc " + words.substr(0, 80) +
                                         "\\tab dd\\tab ee " + words.substr(80, 90) + "\\par"},
        {"line feeds", "\\pard " + words.substr(0, 70) + "\\line " + words.substr(70, 20) + "\\line\\line " +
                           words.substr(90, 120) + "\\par"},
        {"a run of blanks longer than a line", "\\pard word" + std::string(80, ' ') + "word " + words.substr(0, 100) + "\\par"},
        {"two sizes", "\\pard " + words.substr(0, 90) + "{\\fs36 " + words.substr(90, 40) + "}" + words.substr(130, 90) + "\\par"},
        {"paragraphs around", "\\pard short one\\par\\pard " + words + "\\par\\pard\\qj " + words.substr(0, 120) + "\\par"},
    };
    // keys: typed characters, a string of several, Backspace, Delete, a line feed, Enter
    const std::string keys[] = {"x", " ", "WMW", "\x08", "\x7f", "\n", "\x08\x08\x08", "y z", "\r"};
    uint64_t readFromEdit = 0, readWhole = 0;
    for (const Case& c : cases) {
        Editor fromEdit(200, 300), whole(200, 300);
        for (Editor* ed : {&fromEdit, &whole}) {
            ed->Load(Doc(c.body));
            if (!c.flags) continue;
            for (TParagraph* p = ed->e.Paragraphs; p; p = p->Next) p->Flags |= c.flags | parChanged;
            ed->e.ReformatAll();
        }
        ASSERT_EQ(ShapeOf(fromEdit.e), ShapeOf(whole.e)) << c.what;
        const int length = EndOffset(fromEdit.e);
        int k = 0;
        for (int at = 0; at <= length; at += 5, ++k) {
            const std::string& key = keys[k % std::size(keys)];
            fromEdit.At(at);
            whole.At(at);
            whole.e.CurPar->Flags |= parChanged;  // the whole paragraph is wrapped
            const uint64_t a0 = fromEdit.e.LayoutCharsRead, b0 = whole.e.LayoutCharsRead;
            fromEdit.Type(key);
            whole.Type(key);
            readFromEdit += fromEdit.e.LayoutCharsRead - a0;
            readWhole += whole.e.LayoutCharsRead - b0;
            const Shape a = ShapeOf(fromEdit.e), b = ShapeOf(whole.e);
            ASSERT_EQ(a, b) << c.what << ": key " << int(uint8_t(key[0])) << " at " << at << "\nfrom the edit:\n"
                            << Show(a) << "whole:\n" << Show(b);
        }
    }
    // the keys were laid out from the edit: they read less than whole wraps do
    EXPECT_LT(readFromEdit * 2, readWhole);
}

TEST(LongParagraph, AKeyReadsAFewLinesOfAParagraphOf120000Characters) {
    // A key at the end of a long paragraph, in its middle and at the start of one of its lines
    // reads the lines around the edit (a line holds some 70 characters at 400 pixels); the
    // cursor keys read nothing of it. Afterwards the text is laid out as a fresh editor lays
    // out the same text.
    struct Case {
        const char* what;
        std::string body;
        int at;  // cursor offset before the keys; -1 the end of the text
        std::string keys;
    };
    const std::string words = Words(120000);
    const std::string token(120000, 'q');
    // some hundred lines: what an edit whose word breaks run on for a while may rewrap
    constexpr uint64_t kFewLines = 8000;
    const Case cases[] = {
        {"a letter typed at the end", "\\pard " + words + "\\par", -1, "x"},
        {"a word typed at the end", "\\pard " + words + "\\par", -1, " more"},
        {"Backspace at the end", "\\pard " + words + "\\par", -1, "\x08"},
        {"a line feed typed at the end", "\\pard " + words + "\\par", -1, "\n"},
        {"a letter typed in the middle", "\\pard " + words + "\\par", 60000, "x"},
        {"Delete in the middle", "\\pard " + words + "\\par", 60000, "\x7f"},
        {"a letter at the end of a justified paragraph", "\\pard\\qj " + words + "\\par", -1, "x"},
        {"a letter at the end of one long word", "\\pard " + token + "\\par", -1, "x"},
        {"Backspace at the end of one long word", "\\pard " + token + "\\par", -1, "\x08"},
        {"a letter at the end of the first of two paragraphs", "\\pard " + words + "\\par\\pard " + words + "\\par",
         120000, "x"},
    };
    for (const Case& c : cases) {
        Editor ed(400, 300);
        ed.Load(Doc(c.body));
        ed.At(c.at < 0 ? ed.e.ParagraphLength(0) : c.at);
        ed.e.ShowCursor();
        ed.e.Repaint();
        for (char k : c.keys) {
            const uint64_t before = ed.e.LayoutCharsRead;
            ed.Type(std::string(1, k));
            EXPECT_LE(ed.e.LayoutCharsRead - before, kFewLines) << c.what << ", key " << int(uint8_t(k));
        }
        // Backspace at a line's start deletes on the line before
        if (c.at >= 0) {
            ed.e.MoveCursor(mcLineStart, false);
            const uint64_t before = ed.e.LayoutCharsRead;
            ed.Type("\x08");
            EXPECT_LE(ed.e.LayoutCharsRead - before, kFewLines) << c.what << ", Backspace at a line's start";
        }
        for (int kind : {mcLineStart, mcLineEnd, mcTextStart, mcTextEnd}) {
            const uint64_t before = ed.e.LayoutCharsRead;
            ed.e.MoveCursor(kind, false);
            EXPECT_LE(ed.e.LayoutCharsRead - before, kFewLines) << c.what << ", cursor key " << kind;
        }
        Editor fresh(400, 300);
        fresh.Load(ed.Rtf());
        fresh.e.MoveCursor(mcTextEnd, false);
        const Shape typed = ShapeOf(ed.e), laidOut = ShapeOf(fresh.e);
        EXPECT_EQ(typed.Lines, laidOut.Lines) << c.what;
        EXPECT_EQ(typed.Height, laidOut.Height) << c.what;
    }
}

}  // namespace long_paragraph_test
