// Interoperability of the RTF writer and reader with LibreOffice (headless) and unrtf:
// for every fixture the text LibreOffice and unrtf see in our RTF is the text we export,
// LibreOffice reads page size, bold 14 pt runs and a 2 x 3 table as written, and RTF saved by
// LibreOffice reads back into the same text.
#include <gtest/gtest.h>

#include <charconv>
#include <map>
#include <mutex>
#include <cstdlib>
#include <regex>
#include <sstream>

#include "doc_fixture.h"
#include "framework/core/text_codec.h"
#include "richtext/document/text_io.h"
#include "support/commands.h"
#include "support/conversion_cache.h"
#include "support/temp_folder.h"

namespace rtf_interop_test {

using namespace richtext;

namespace {

const char* kFixtures[] = {"basic_format", "table_2x3", "tabs_pages"};

std::string Normalise(std::string s) {
    if (s.rfind("\xEF\xBB\xBF", 0) == 0) s.erase(0, 3);
    std::string r;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\r') {
            if (i + 1 < s.size() && s[i + 1] == '\n') continue;
            r += '\n';
        } else {
            r += s[i];
        }
    }
    while (!r.empty() && (r.back() == '\n' || r.back() == ' ')) r.pop_back();
    return r;
}

std::vector<std::string> Words(const std::string& s) {
    std::vector<std::string> w;
    std::istringstream in(s);
    std::string x;
    while (in >> x) w.push_back(x);
    return w;
}

// The RTF we write for a fixture.
std::string OurRtf(const std::string& fixture) {
    TRtRTFTextIo d;
    d.LoadFromString(testsupport::ReadFile(testsupport::FixturePath("richtext/" + fixture + ".rtf")), "AUTO");
    return d.LastIOResult == 0 ? d.SaveToString("RTF") : "";
}

// The RTF we write for RTF LibreOffice saved (the round trip below).
std::string OurRtfOf(const std::string& rtf) {
    TRtRTFTextIo d;
    d.LoadFromString(rtf, "RTF");
    d.SavingToFile = true;
    return d.SaveToString("RTF");
}

using testsupport::SourceDocument;

std::string Fixture(const std::string& name) { return testsupport::ReadFile(testsupport::FixturePath("richtext/" + name)); }

// LibreOffice's result for one document, failing the test when it made none.
std::string Converted(const SourceDocument& doc, const std::string& filter) {
    auto r = testsupport::ConvertWithLibreOffice({doc}, filter);
    EXPECT_TRUE(r[0]) << doc.Name << " to " << filter;
    return r[0].value_or("");
}

// Every conversion the tests of this file ask LibreOffice for, made by the first of them in
// three LibreOffice runs (RTF, then text and flat ODT, whose inputs include RTF LibreOffice
// saved); while one test process makes them the others wait, and every test then reads the
// results it asks for from the cache. LibreOffice's start-up is most of its cost.
void ConvertEverythingOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        testsupport::ConversionLock lock("rtf_interop_libreoffice");
        std::vector<SourceDocument> ours;
        for (const char* f : kFixtures) ours.push_back({std::string(f) + ".rtf", OurRtf(f)});
        std::vector<SourceDocument> docs = ours;
        docs.push_back({"notes.rtf", Fixture("notes_unicode.rtf")});
        docs.push_back({"features.fodt", Fixture("lo_features.fodt")});
        const auto rtf = testsupport::ConvertWithLibreOffice(docs, "rtf");
        docs = ours;
        docs.push_back({"editor_lines.rtf", Fixture("editor_lines.rtf")});
        if (rtf[3]) docs.push_back({"notes.rtf", *rtf[3]});
        testsupport::ConvertWithLibreOffice(docs, "txt:Text (encoded):UTF8");
        docs = ours;
        if (rtf[4]) {
            docs.push_back({"ours.rtf", OurRtfOf(*rtf[4])});
            docs.push_back({"features.rtf", *rtf[4]});
        }
        testsupport::ConvertWithLibreOffice(docs, "fodt");
    });
}

class RtfInterop : public rttest::RtTest {
protected:
    void SetUp() override {
        RtTest::SetUp();
        for (const char* f : kFixtures) {
            TRtRTFTextIo d;
            d.LoadFromString(Fixture(std::string(f) + ".rtf"), "AUTO");
            ASSERT_EQ(d.LastIOResult, 0) << f;
            std::string rtf = d.SaveToString("RTF");
            ourRtf[f] = rtf;
            testsupport::WriteFile(tmp.File(std::string(f) + ".rtf"), rtf);
            // the text "rtconv --to ANSI" gives for our RTF
            TRtRTFTextIo back;
            back.LoadFromString(rtf, "RTF");
            back.SavingToFile = true;
            ourText[f] = back.SaveToString("ANSI");
            comments[f] = back.Header->Comment;
        }
    }

    // LibreOffice's conversions of our RTF of every fixture, by fixture; fails the test when one
    // is missing.
    std::map<std::string, std::string> Soffice(const std::string& filter) {
        ConvertEverythingOnce();
        std::vector<SourceDocument> docs;
        for (const char* f : kFixtures) docs.push_back({std::string(f) + ".rtf", ourRtf[f]});
        const auto r = testsupport::ConvertWithLibreOffice(docs, filter);
        std::map<std::string, std::string> out;
        for (size_t i = 0; i < docs.size(); ++i) {
            EXPECT_TRUE(r[i]) << kFixtures[i] << " to " << filter;
            out[kFixtures[i]] = r[i].value_or("");
        }
        return out;
    }

    testsupport::TempProgramFolder tmp;
    std::map<std::string, std::string> ourRtf, ourText, comments;
};

TEST_F(RtfInterop, LibreOfficeTextExportEqualsOurs) {
    SKIP_WITHOUT_PROGRAMS("soffice");
    auto txt = Soffice("txt:Text (encoded):UTF8");
    for (const char* f : kFixtures) EXPECT_EQ(Normalise(txt[f]), Normalise(fw::Cp1252ToUtf8(ourText[f]))) << f;
}

// RTF as a common text editor writes it (every line ended by a backslash, tabs as the tab
// character) reads into the paragraphs and tabs LibreOffice shows.
TEST_F(RtfInterop, TextEditorRtfReadsAsLibreOfficeShowsIt) {
    SKIP_WITHOUT_PROGRAMS("soffice");
    ConvertEverythingOnce();
    const std::string file = Fixture("editor_lines.rtf");
    const std::string lo = Normalise(Converted({"editor_lines.rtf", file}, "txt:Text (encoded):UTF8"));
    TRtRTFTextIo d;
    d.LoadFromString(file, "AUTO");
    ASSERT_EQ(d.LastIOResult, 0);
    EXPECT_EQ(Normalise(fw::Cp1252ToUtf8(d.PlainText())), lo);
    EXPECT_NE(lo.find("600g\tdouble cream\n2\tlemons\t(unwaxed)\nA\nB\nC"), std::string::npos) << lo;
}

TEST_F(RtfInterop, UnrtfSeesTheSameText) {
    SKIP_WITHOUT_PROGRAMS("unrtf");
    for (const char* f : kFixtures) {
        std::string out = tmp.File(std::string(f) + ".unrtf");
        std::string cmd = "unrtf --text '" + tmp.File(std::string(f) + ".rtf") + "' > '" + out + "' 2>/dev/null";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << f;
        std::string text = testsupport::ReadFile(out);
        // unrtf prints its banner lines and the document comment before the text
        std::string body;
        std::istringstream in(text);
        std::string line;
        while (std::getline(in, line))
            if (line.rfind("###", 0) != 0 && line.rfind("-----------------", 0) != 0) body += line + "\n";
        if (!comments[f].empty()) {
            auto p = body.find(comments[f]);
            if (p != std::string::npos) body.replace(p, comments[f].size(), " ");
        }
        EXPECT_EQ(Words(body), Words(ourText[f])) << f;
    }
}

TEST_F(RtfInterop, LibreOfficeReadsPageSizeBoldRunsAndTable) {
    SKIP_WITHOUT_PROGRAMS("soffice");
    auto fodt = Soffice("fodt");
    auto pageOf = [&](const std::string& f, double& w, double& h) {
        const std::string& x = fodt[f];
        std::smatch m;
        ASSERT_TRUE(std::regex_search(x, m, std::regex("fo:page-width=\"([0-9.]+)in\" fo:page-height=\"([0-9.]+)in\"")));
        std::string ws = m[1], hs = m[2];
        std::from_chars(ws.data(), ws.data() + ws.size(), w);
        std::from_chars(hs.data(), hs.data() + hs.size(), h);
    };
    double w = 0, h = 0;
    pageOf("basic_format", w, h);
    EXPECT_NEAR(w, 12240 / 1440.0, 0.01);
    EXPECT_NEAR(h, 15840 / 1440.0, 0.01);
    pageOf("table_2x3", w, h);
    EXPECT_NEAR(w, 11906 / 1440.0, 0.01);
    EXPECT_NEAR(h, 16838 / 1440.0, 0.01);

    const std::string& basic = fodt["basic_format"];
    std::smatch span;
    ASSERT_TRUE(std::regex_search(basic, span, std::regex("<text:span text:style-name=\"([^\"]+)\">bold 14 pt</text:span>")));
    std::smatch style;
    ASSERT_TRUE(std::regex_search(basic, style,
                                  std::regex("<style:style style:name=\"" + span[1].str() +
                                             "\" style:family=\"text\">\\s*<style:text-properties([^>]*)>")));
    EXPECT_NE(style[1].str().find("fo:font-size=\"14pt\""), std::string::npos) << style[1];
    EXPECT_NE(style[1].str().find("fo:font-weight=\"bold\""), std::string::npos) << style[1];

    const std::string& table = fodt["table_2x3"];
    auto count = [&](const std::string& what) {
        size_t n = 0;
        for (size_t p = table.find(what); p != std::string::npos; p = table.find(what, p + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("<table:table "), 1u);
    EXPECT_EQ(count("<table:table-row"), 2u);
    EXPECT_EQ(count("<table:table-cell"), 6u);
    for (const char* name : {"Anna", "Ben", "Carla", "Dora", "Emil", "Fritz"})
        EXPECT_NE(table.find(std::string(">") + name + "<"), std::string::npos) << name;
}

TEST_F(RtfInterop, RtfSavedByLibreOfficeReadsIntoTheSameText) {
    SKIP_WITHOUT_PROGRAMS("soffice");
    auto lo = Soffice("rtf");
    for (const char* f : kFixtures) {
        TRtRTFTextIo d;
        d.LoadFromString(lo[f], "AUTO");
        EXPECT_EQ(d.LastIOResult, 0) << f;
        d.SavingToFile = true;
        EXPECT_EQ(Normalise(d.SaveToString("ANSI")), Normalise(ourText[f])) << f;
    }
}

// Footnotes and Unicode characters as other word processors write them: LibreOffice saves the
// fixture as RTF ("\chftn" marks, "\uN" with fallbacks), and our reading of that RTF holds the
// words of LibreOffice's own text export. LibreOffice prints a footnote's number after the word
// it follows, and a text export of ours leaves footnote marks out; both sides drop such digits.
TEST_F(RtfInterop, LibreOfficeFootnotesAndUnicodeReadWhole) {
    SKIP_WITHOUT_PROGRAMS("soffice");
    ConvertEverythingOnce();
    const std::string loRtf = Converted({"notes.rtf", Fixture("notes_unicode.rtf")}, "rtf");
    ASSERT_FALSE(loRtf.empty());
    std::string lo = Converted({"notes.rtf", loRtf}, "txt:Text (encoded):UTF8");
    auto words = [](const std::string& s) {
        std::vector<std::string> w = Words(s);
        for (auto& x : w)
            while (x.size() > 1 && x.back() >= '0' && x.back() <= '9' &&
                   ((x[x.size() - 2] >= 'a' && x[x.size() - 2] <= 'z') || (x[x.size() - 2] >= 'A' && x[x.size() - 2] <= 'Z')))
                x.pop_back();
        return w;
    };
    TRtRTFTextIo d;
    d.LoadFromString(loRtf, "RTF");
    EXPECT_EQ(d.LastIOResult, 0);
    d.SavingToFile = true;
    std::string ours = fw::Cp1252ToUtf8(d.SaveToString("ANSI"));
    if (lo.rfind("\xEF\xBB\xBF", 0) == 0) lo.erase(0, 3);
    EXPECT_EQ(words(ours), words(lo));
    EXPECT_NE(ours.find("more words."), std::string::npos);
    ASSERT_EQ(d.Footnotes.size(), 1u);
    EXPECT_NE(d.Footnotes[0]->Text.find("The note text."), std::string::npos);
}

}  // namespace

// A document with a bordered and shaded table with merged cells, a PNG and a JPEG picture, a
// hyperlink, a bookmark, a footnote, a header, a footer and a numbered list: LibreOffice saves
// it as RTF, we read that RTF and write our own, and LibreOffice reads both again. Both
// readings have the same text, the same table shape, the same pictures, note and list.
class RtfRoundTripInterop : public rttest::RtTest {};

TEST_F(RtfRoundTripInterop, OurRtfOfALibreOfficeDocumentKeepsTablesPicturesAndNotes) {
    SKIP_WITHOUT_PROGRAMS("soffice");
    ConvertEverythingOnce();
    const std::string loRtf = Converted({"features.fodt", Fixture("lo_features.fodt")}, "rtf");
    ASSERT_FALSE(loRtf.empty());
    TRtRTFTextIo d;
    d.LoadFromString(loRtf, "RTF");
    ASSERT_EQ(d.LastIOResult, 0);
    // the list reads as numbered paragraphs, not as the number's text
    bool numbered = false;
    for (TParagraph* p = d.Paragraphs; p; p = p->Next)
        if (TRtRTFText::ParText(p) == "First item") numbered = p->NumberStyle != 0;
    EXPECT_TRUE(numbered);
    d.SavingToFile = true;
    const std::string oursRtf = d.SaveToString("RTF");
    const auto back = testsupport::ConvertWithLibreOffice({{"ours.rtf", oursRtf}, {"features.rtf", loRtf}}, "fodt");
    ASSERT_TRUE(back[0] && back[1]);
    const std::string& ours = *back[0];
    const std::string& theirs = *back[1];
    auto count = [](const std::string& x, const std::string& what) {
        size_t n = 0;
        for (size_t p = x.find(what); p != std::string::npos; p = x.find(what, p + 1)) ++n;
        return n;
    };
    for (const char* what : {"<table:table ", "<table:table-row", "<table:table-cell", "<table:covered-table-cell",
                             "<draw:image", "<text:note ", "<style:header>", "<style:footer>", "<text:list "}) {
        EXPECT_EQ(count(ours, what), count(theirs, what)) << what;
        EXPECT_GT(count(theirs, what), 0u) << what;
    }
    // the text: every paragraph's words, in order
    auto text = [](const std::string& x) {
        std::string body = x.substr(x.find("<office:body>"));
        // block tags and tabs separate words; inline tags (spans, links, bookmarks) do not
        std::string t, name;
        bool tag = false;
        for (char c : body) {
            if (c == '<') { tag = true; name.clear(); }
            else if (c == '>') {
                tag = false;
                if (name.rfind("text:span", 0) != 0 && name.rfind("text:a", 0) != 0 && name.rfind("text:bookmark", 0) != 0) t += ' ';
            } else if (tag) {
                if (c != '/' && name.find(' ') == std::string::npos) name += c;
            } else t += c;
        }
        return Words(t);
    };
    // the hyperlink keeps its address
    const std::string link = "<text:a xlink:type=\"simple\" xlink:href=\"https://example.org/\"";
    EXPECT_EQ(count(ours, link), count(theirs, link));
    EXPECT_GT(count(theirs, link), 0u);
    // the bookmark (a place in LibreOffice's file) is kept
    EXPECT_NE(ours.find("text:name=\"mark1\""), std::string::npos);
    auto words = text(ours);
    EXPECT_EQ(words, text(theirs));
    EXPECT_NE(std::find(words.begin(), words.end(), "Merged"), words.end());
}
}  // namespace rtf_interop_test
