// The exam import: the marker matcher as rows of characters, and whole documents (plain text,
// RTF with formatting, and a document LibreOffice wrote) cut into sections, questions and
// choices of a new test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/program_paths.h"
#include "data/setup_file.h"
#include "data/test_file.h"
#include "data/test_model.h"
#include "exams/exam_import.h"
#include "exams/import_rtf.h"
#include "framework/core/files.h"
#include "framework/core/streams.h"
#include "page_fixture.h"
#include "richtext/document/rt_framework.h"
#include "richtext/editor/component/rich_text.h"
#include "support/commands.h"
#include "support/conversion_cache.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace exam_import_test {

namespace {

using namespace exams;

// The first offsets of every completed match when the text is offered character by character.
std::vector<int> Completions(const std::string& marker, const std::string& text) {
    TMarkerPattern p(marker);
    std::vector<int> out;
    for (size_t i = 0; i < text.size(); ++i)
        if (p.Offer(static_cast<uint8_t>(text[i]), static_cast<int32_t>(i))) out.push_back(p.FirstOffset());
    return out;
}

TEST(MarkerPattern, MatchesAsTyped) {
    struct Row {
        const char* marker;
        const char* text;
        std::vector<int> firsts;
    } rows[] = {
        {"<#>.", "1. a 12. b 345. c", {0, 5, 11}},  // numbers of any length
        {"<#>.", "x1.", {1}},
        {"<#>.", "1 2.", {2}},                       // a blank breaks the match
        {"<L>.", "A. b. Z.", {0, 3, 6}},             // capitals and small letters
        {"<L>.", "AB.", {}},                         // one letter only; B is not a new start
        {"<L>.", "1.", {}},
        {"$S$", "a$S$b$s$", {1}},                    // case matters
        {"$S$   ", "$S$", {0}},                      // trailing blanks dropped
        {"", "anything", {}},                        // an empty marker never matches
        {"Q<#>)", "Q7) Q77) Q)", {0, 4}},
        {"<L><#>", "a1 b22", {0, 3}},                // a code at the end completes at once
    };
    for (const Row& r : rows) EXPECT_EQ(Completions(r.marker, r.text), r.firsts) << r.marker << " in " << r.text;
}

class ExamImport : public ::testing::Test {
protected:
    void SetUp() override {
        richtext::InitializeRichTextDocument();
        data::OpenSetupFile();
        data::CreateFileIndexes();
        examstest::ClearCurrentTest();
    }
    void TearDown() override {
        examstest::ClearCurrentTest();
        data::CurrentTestFile.clear();
        data::SetupFile.reset();
    }
    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = home.File(name);
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    bool Import(const std::string& path, const std::string& s = kDefaultSectionMarker,
                const std::string& q = kDefaultQuestionMarker, const std::string& c = kDefaultChoiceMarker) {
        return ImportExamDocument(path, s, q, c, reader, scratch);
    }
    // The plain characters of a stored rich text, paragraph ends dropped at the end.
    std::string Plain(const std::string& rtf) {
        if (rtf.empty()) return {};
        richtext::TRtRichText box;
        std::string buffer = rtf;
        buffer.resize(rtf.size() + 10, '\0');
        box.LoadFromBuffer(buffer.data(), static_cast<int32_t>(rtf.size()));
        box.SetTextSaveFormat("ANSI");
        fw::TMemoryStream s;
        box.SaveToStream(s);
        std::string text = s.DataString();
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == '\0')) text.pop_back();
        return text;
    }
    // Sections as "directions{question[choice|choice]...}" for comparing whole structures.
    std::string Structure() {
        std::string out;
        for (const data::sectiontype* s : data::SectionList(data::CurrentTest)) {
            EXPECT_TRUE(s->DB);
            EXPECT_TRUE(s->UP);
            EXPECT_EQ(s->P, 100);
            out += "<" + Plain(s->D) + ">{";
            for (const data::questiontype* q : data::QuestionList(*s)) {
                EXPECT_EQ(q->QT, data::qtMultipleChoice);
                EXPECT_EQ(q->QP, 0);
                EXPECT_EQ(q->TAFN, "Times New Roman");
                out += "<" + Plain(q->QS) + ">[";
                for (int c = 1; c <= q->QC; ++c) out += "<" + q->ANS[size_t(c)] + ">";
                out += "]";
            }
            out += "}";
        }
        return out;
    }

    testsupport::TempProgramFolder home;
    testsupport::ScriptedDialogs dialogs;
    richtext::TRtRichText reader, scratch;
};

constexpr const char* kExampleText = "$S$Part one 1. What? A. x B. y 12. Why? A. z ";
constexpr const char* kExampleStructure = "<>{}<Part one >{< What? >[< x >< y >]< Why? >[< z >]}";

TEST_F(ExamImport, PlainTextCutAtTheDefaultMarkers) {
    ASSERT_TRUE(Import(Write("exam.txt", kExampleText)));
    EXPECT_EQ(Structure(), kExampleStructure);
    // The new test is saved under a name of its own and listed, with no name.
    EXPECT_NE(data::CurrentTestFile.find("TEST/"), std::string::npos);
    EXPECT_TRUE(fw::FileExists(data::CurrentTestFile));
    EXPECT_EQ(data::IndexEntryCount(data::TestIndex), 1);
    EXPECT_EQ(data::CurrentTest.TestName, "");
}

// The document is read as what it is, whatever load format the reader was left with (the word
// editor is readied for RTF): without the word editor's service a plain text or an HTML page
// under that format still gives its questions.
TEST_F(ExamImport, TheDocumentIsReadAsWhatItIsWhateverTheReadersLoadFormat) {
    const std::string html = std::string("<html><body><p>") + kExampleText + "</p></body></html>";
    const std::string rtf = std::string("{\\rtf1\\ansi ") + kExampleText + "}";
    // HTML drops the blank before the paragraph's end.
    const std::string htmlStructure = "<>{}<Part one >{< What? >[< x >< y >]< Why? >[< z>]}";
    struct Row {
        const char* loadFormat;
        std::string document, structure;
    } rows[] = {{"RTF", kExampleText, kExampleStructure}, {"RTF", html, htmlStructure},
                {"RTF", rtf, kExampleStructure},         {"HTML", kExampleText, kExampleStructure},
                {"ANSI", rtf, kExampleStructure},        {"AUTO", html, htmlStructure}};
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.loadFormat) + ": " + r.document);
        examstest::ClearCurrentTest();
        richtext::TRtRichText reader, scratch;
        reader.SetTextLoadFormat(r.loadFormat);
        ASSERT_TRUE(ImportExamDocument(Write("doc.rtf", r.document), kDefaultSectionMarker, kDefaultQuestionMarker,
                                       kDefaultChoiceMarker, reader, scratch));
        EXPECT_EQ(Structure(), r.structure);
        EXPECT_EQ(reader.TextLoadFormat(), r.loadFormat);
    }
}

TEST_F(ExamImport, RulesOfTheCut) {
    struct Row {
        const char* text;
        const char* structure;
    } rows[] = {
        // Without a section marker every question sits in the one section.
        {"Intro 1. One? 2. Two?", "<Intro >{< One? >[]< Two?>[]}"},
        // A choice marker before any question is plain text.
        {"A. not a choice 1. Q? B. yes", "<A. not a choice >{< Q? >[< yes>]}"},
        // Small letters count as letters; a new section restarts the question numbers.
        {"1. Q? a. p $S$S2 1. R? c. r", "<>{< Q? >[< p >]}<S2 >{< R? >[< r>]}"},
    };
    for (const Row& r : rows) {
        examstest::ClearCurrentTest();
        ASSERT_TRUE(Import(Write("rows.txt", r.text)));
        EXPECT_EQ(Structure(), r.structure) << r.text;
    }
}

TEST_F(ExamImport, TypedMarkers) {
    ASSERT_TRUE(Import(Write("typed.txt", "## Unit Q1) Sum? (a) 2 (b) 3 ## Unit two Q2) Max?"), "##", "Q<#>)", "(<L>)"));
    EXPECT_EQ(Structure(), "<>{}< Unit >{< Sum? >[< 2 >< 3 >]}< Unit two >{< Max?>[]}");
}

TEST_F(ExamImport, PiecesKeepTheirFormatting) {
    const std::string rtf =
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 $S${\\b Bold directions} 1. {\\i Slanted question?} A. one\\par}";
    ASSERT_TRUE(Import(Write("formatted.rtf", rtf)));
    std::vector<data::sectiontype*> sections = data::SectionList(data::CurrentTest);
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(Plain(sections[1]->D), "Bold directions ");
    EXPECT_NE(sections[1]->D.find("\\b"), std::string::npos) << sections[1]->D;
    EXPECT_EQ(sections[1]->D.find("Slanted"), std::string::npos);
    const data::questiontype* q = sections[1]->Questions.get();
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(Plain(q->QS), " Slanted question? ");
    EXPECT_NE(q->QS.find("\\i"), std::string::npos) << q->QS;
    EXPECT_EQ(q->QS.find("Bold"), std::string::npos);
    ASSERT_EQ(q->QC, 1);
    EXPECT_EQ(q->ANS[1].substr(0, 4), " one");
}

// The file is read in blocks of 2039 bytes, each up to its first zero byte: a zero drops the
// rest of its own block only.
TEST_F(ExamImport, AZeroByteEndsOnlyTheBlockItIsIn) {
    std::string bytes = "1. First?";
    bytes += '\0';
    bytes += std::string(2039 - bytes.size(), 'z');
    bytes += " 2. Second?";
    ASSERT_TRUE(Import(Write("zero.txt", bytes)));
    EXPECT_EQ(Structure(), "<>{< First? >[]< Second?>[]}");
}

TEST_F(ExamImport, AHundredChoicesAtMost) {
    std::string text = "1. Many?";
    for (int i = 0; i < 105; ++i) text += " x. c";
    ASSERT_TRUE(Import(Write("many.txt", text)));
    const data::questiontype* q = data::QuestionAt(1, 1);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->QC, 100);
}

TEST_F(ExamImport, UnreadableFileCreatesNothing) {
    dialogs.AnswerOk();
    EXPECT_FALSE(Import(home.File("missing.rtf")));
    ASSERT_EQ(dialogs.Records().size(), 1u);
    EXPECT_EQ(dialogs.Records()[0].Text, "Error trying to read " + home.File("missing.rtf"));
    EXPECT_EQ(data::IndexEntryCount(data::TestIndex), 0);
}

// A plain-text document another program saved as UTF-8: its letters come in as the program's
// own; one the code page has no place for refuses the document, naming its line.
TEST_F(ExamImport, AUtf8DocumentComesInAsTheProgramsLetters) {
    struct Row {
        const char* what;
        std::string document;
        std::string structure;  // empty: refused on line
        int line;
    };
    const Row rows[] = {
        {"marked", "\xEF\xBB\xBF$S$Part one 1. Caf\xC3\xA9? A. cr\xC3\xA8me B. \xE2\x82\xAC",
         "<>{}<Part one >{< Caf\xE9? >[< cr\xE8me >< \x80>]}", 0},
        {"unmarked", "$S$Part one 1. Caf\xC3\xA9? A. x", "<>{}<Part one >{< Caf\xE9? >[< x>]}", 0},
        {"the program's code page", "$S$Part one 1. Caf\xE9? A. x", "<>{}<Part one >{< Caf\xE9? >[< x>]}", 0},
        {"a Greek letter", "$S$Part one\r\n1. Caf\xC3\xA9?\r\nA. \xCE\xB1\r\n", "", 3},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        examstest::ClearCurrentTest();
        const size_t before = dialogs.Records().size();
        const std::string path = Write("exam.txt", r.document);
        if (!r.structure.empty()) {
            ASSERT_TRUE(Import(path));
            EXPECT_EQ(Structure(), r.structure);
            EXPECT_EQ(dialogs.Records().size(), before);
            continue;
        }
        const int tests = data::IndexEntryCount(data::TestIndex);
        dialogs.AnswerOk();
        EXPECT_FALSE(Import(path));
        ASSERT_EQ(dialogs.Records().size(), before + 1);
        EXPECT_EQ(dialogs.Records().back().Text,
                  "Line " + std::to_string(r.line) + " of " + path +
                      " holds a letter that the Western European character set (Windows-1252) has no place for. "
                      "Nothing was imported.");
        EXPECT_EQ(data::IndexEntryCount(data::TestIndex), tests);
    }
}

TEST_F(ExamImport, AWebPageThatSaysItIsUtf8IsDecodedByThePageReader) {
    // Its letters are read once, by the page reader: a letter the code page lacks stays a
    // numbered character there and refuses nothing.
    const std::string pages[] = {
        "<html><head><meta charset=\"utf-8\"></head><body><p>$S$Part one 1. Caf\xC3\xA9 \xE2\x98\x83? A. x</p></body></html>",
        "\xEF\xBB\xBF<html><body><p>$S$Part one 1. Caf\xC3\xA9 \xE2\x98\x83? A. x</p></body></html>",
    };
    for (const std::string& page : pages) {
        SCOPED_TRACE(page);
        examstest::ClearCurrentTest();
        const size_t before = dialogs.Records().size();
        ASSERT_TRUE(Import(Write("exam.htm", page)));
        EXPECT_EQ(dialogs.Records().size(), before);
        EXPECT_NE(Structure().find("Caf\xE9"), std::string::npos) << Structure();
    }
}

TEST_F(ExamImport, DocumentWithoutQuestionsCreatesNothing) {
    data::CurrentTestFile = home.File("TEST/KEPT.TST");
    data::CurrentTest.TestName = "Kept";
    const char* texts[] = {"", "Only notes here.", "$S$ Directions A. no question before", "1 2 3 without points"};
    for (const char* text : texts) {
        dialogs.AnswerOk();
        const std::string path = Write("notes.rtf", text);
        EXPECT_FALSE(Import(path)) << text;
        EXPECT_EQ(dialogs.Records().back().Text,
                  "Sorry, no question was found in " + path +
                      ".  Check that the start of a question is typed as it appears in your document.");
        EXPECT_EQ(data::IndexEntryCount(data::TestIndex), 0) << text;
        EXPECT_EQ(data::CurrentTestFile, home.File("TEST/KEPT.TST")) << text;
        EXPECT_EQ(data::CurrentTest.TestName, "Kept") << text;
    }
    // No test file was written.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(home.File("TEST"), ec)) ADD_FAILURE() << entry.path();
}

TEST_F(ExamImport, LibreOfficeDocumentImportsToTheSameStructure) {
    SKIP_WITHOUT_PROGRAMS("soffice");
    const auto rtf = testsupport::ConvertWithLibreOffice({{"example.txt", kExampleText}}, "rtf");
    ASSERT_TRUE(rtf[0]);
    ASSERT_TRUE(Import(Write("example.rtf", *rtf[0])));
    EXPECT_EQ(Structure(), kExampleStructure);
}

}  // namespace
}  // namespace exam_import_test
