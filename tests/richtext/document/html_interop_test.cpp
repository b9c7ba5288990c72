// Interoperability of the HTML writer and reader: tidy finds no errors in the HTML we write,
// Python's html.parser sees in it the text of the document, and pages with CR LF and with LF
// line ends read into the words w3m shows for them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "doc_fixture.h"
#include "framework/core/text_codec.h"
#include "richtext/document/text_io.h"
#include "support/commands.h"
#include "support/temp_folder.h"

using namespace richtext;

namespace {

// Runs a command; its output (stdout and stderr together) and exit status.
std::string RunCommand(const std::string& cmd, int& status) {
    return testsupport::CommandOutput(cmd + " 2>&1", &status);
}

// Words of UTF-8 text; no-break spaces count as blanks.
std::vector<std::string> Words(std::string s) {
    for (size_t at; (at = s.find("\xC2\xA0")) != std::string::npos;) s.replace(at, 2, " ");
    std::vector<std::string> w;
    std::istringstream in(s);
    std::string x;
    while (in >> x) w.push_back(x);
    return w;
}

// The document's visible characters as UTF-8: hidden text and object marks left out.
std::string VisibleUtf8(const TRtRTFTextIo& d) {
    std::string s;
    for (TParagraph* p = d.Paragraphs; p; p = p->Next) {
        for (TLine* l = p->FirstLine; l; l = l->Next)
            for (int i = 0; i < l->Len; ++i) {
                const uint8_t c = l->Ch(i);
                if (l->Attrs && (l->Attrs[i].Style.ContainsAny({afsHidden, afsIsObject, afsIsFootnote}))) continue;
                s += c < 32 ? ' ' : char(c);
            }
        s += '\n';
    }
    return fw::Cp1252ToUtf8(s);
}

class HtmlInterop : public rttest::RtTest {
protected:
    // A document with what the writer has forms for: fonts, styles, colours, entities, a link,
    // lists, a table and a rule.
    void BuildRichDocument() {
        d.LoadFromString(
            "<h2>Quiz &amp; marks</h2>"
            "<p>Scores <b>x&lt;y</b> and <i>\"quoted\"</i> for caf&eacute; &copy; &frac12; &#150; ok.</p>"
            "<p><font face=\"Times New Roman\" size=5 color=#0000ff>Big blue</font> "
            "<u>under</u> H<sub>2</sub>O x<sup>2</sup> see <a href=\"notes.htm?a=1&amp;b=2\">the notes</a>.</p>"
            "<ul><li>first item<li>second item</ul>"
            "<ol type=a><li>part a<li>part b</ol>"
            "<table border=1><tr><td>Name<td>Mark<tr><td>Ann &amp; Bo<td>&nbsp;</table>"
            "<p align=center>Centred   line</p><hr><p>End.</p>",
            "HTML");
        ASSERT_EQ(d.LastIOResult, 0);
    }
    TRtRTFTextIo d;
    testsupport::TempProgramFolder tmp;
};

}  // namespace

TEST_F(HtmlInterop, TidyFindsNoErrorsInOurHtml) {
    SKIP_WITHOUT_PROGRAMS("tidy");
    BuildRichDocument();
    for (bool onlyBody : {false, true}) {
        if (onlyBody) d.Header->StoreOptions.Include(soOnlyHTMLBody);
        const std::string file = tmp.File(onlyBody ? "body.htm" : "page.htm");
        testsupport::WriteFile(file, d.SaveToString("HTML"));
        int status = 0;
        const std::string report = RunCommand("tidy -q -e -latin1 '" + file + "'", status);
        EXPECT_LT(status, 2) << report;  // 2: errors; 1: warnings only
        EXPECT_EQ(report.find("Error:"), std::string::npos) << report;
    }
}

TEST_F(HtmlInterop, PythonSeesTheDocumentsText) {
    SKIP_WITHOUT_PROGRAMS("python3");
    BuildRichDocument();
    const std::string file = tmp.File("page.htm");
    testsupport::WriteFile(file, d.SaveToString("HTML"));
    const std::string script = tmp.File("text.py");
    testsupport::WriteFile(script,
                           "import sys, html.parser\n"
                           "class P(html.parser.HTMLParser):\n"
                           "    def __init__(self):\n"
                           "        super().__init__(convert_charrefs=True)\n"
                           "        self.parts = []\n"
                           "    def handle_data(self, data):\n"
                           "        self.parts.append(data)\n"
                           "p = P()\n"
                           "p.feed(open(sys.argv[1], encoding='cp1252').read())\n"
                           "p.close()\n"
                           "sys.stdout.buffer.write(''.join(p.parts).encode('utf-8'))\n");
    int status = 0;
    const std::string theirs = RunCommand("python3 '" + script + "' '" + file + "'", status);
    ASSERT_EQ(status, 0) << theirs;
    const std::vector<std::string> ours = Words(VisibleUtf8(d));
    EXPECT_GT(ours.size(), 30u);
    EXPECT_EQ(Words(theirs), ours);
}

TEST_F(HtmlInterop, CrLfAndLfPagesReadAsW3mShowsThem) {
    SKIP_WITHOUT_PROGRAMS("w3m");
    const std::string lf = testsupport::ReadFile(testsupport::FixturePath("richtext/lesson_page.html"));
    ASSERT_EQ(lf.find('\r'), std::string::npos);
    std::string crlf;
    for (char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    for (const auto& [name, bytes] : {std::pair{std::string("lf.html"), lf}, {std::string("crlf.html"), crlf}}) {
        const std::string file = tmp.File(name);
        testsupport::WriteFile(file, bytes);
        int status = 0;
        const std::string shown = RunCommand("w3m -dump -cols 200 -T text/html -I ISO-8859-1 -O UTF-8 '" + file + "'", status);
        ASSERT_EQ(status, 0) << shown;
        // w3m marks list items; the document keeps their numbering apart from the text.
        std::vector<std::string> theirs;
        for (const std::string& w : Words(shown))
            if (w != "\xE2\x80\xA2" && w != "*") theirs.push_back(w);
        TRtRTFTextIo page;
        page.HTMLStoreComment = 1;
        page.LoadFromString(bytes, "AUTO");
        ASSERT_EQ(page.LastIOResult, 0) << name;
        EXPECT_EQ(Words(VisibleUtf8(page)), theirs) << name << "\n" << shown;
        EXPECT_EQ(page.Header->Title, "Unit 4 notes") << name;
    }
}
