// Text files other programs write: read as UTF-8 or byte for byte, and refused whole with the
// line of a letter the code page lacks.
#include <gtest/gtest.h>

#include <string>

#include "framework/core/text_codec.h"

namespace outside_text_test {

using namespace fw;

namespace {

struct Row {
    const char* what;
    std::string bytes;
    TTextCodePage codePage;
    TOutsideTextForm form;
    bool taken;
    std::string text;  // when taken
    int line;          // when refused
    bool notUtf8;      // when refused
};

TEST(OutsideText, ReadsEachFormAsItsWriterMeantIt) {
    const auto cp1252 = TTextCodePage::tcpCp1252, cp437 = TTextCodePage::tcpCp437;
    const auto utf8 = TOutsideTextForm::otUtf8, own = TOutsideTextForm::otCodePage;
    const Row rows[] = {
        {"marked UTF-8 from a spreadsheet", "\xEF\xBB\xBFZo\xC3\xAB M\xC3\xBCller,12\r\n", cp1252, utf8, true,
         "Zo\xEB M\xFCller,12\r\n", 0, false},
        {"marked UTF-8 of plain letters only", "\xEF\xBB\xBF" "Ann,1\r\nBo,2", cp1252, utf8, true, "Ann,1\r\nBo,2", 0,
         false},
        {"unmarked UTF-8 with a multi-byte letter", "Ann\nZo\xC3\xAB\n", cp1252, utf8, true, "Ann\nZo\xEB\n", 0, false},
        {"UTF-8 letters cp1252 keeps above 0x7F", "\xE2\x82\xAC 5 \xE2\x80\x9Cq\xE2\x80\x9D \xC5\xA0", cp1252, utf8,
         true, "\x80 5 \x93q\x94 \x8A", 0, false},
        {"pure ASCII", "Ann,1\r\nBo,2\r\n", cp1252, own, true, "Ann,1\r\nBo,2\r\n", 0, false},
        {"cp1252 accented letters", "Zo\xEB M\xFCller-\xD8ster\r\n", cp1252, own, true,
         "Zo\xEB M\xFCller-\xD8ster\r\n", 0, false},
        {"cp1252 smart quotes and dash", "\x93Hi\x94 \x96 \x85", cp1252, own, true, "\x93Hi\x94 \x96 \x85", 0, false},
        {"a truncated sequence at the end without a mark", "Zo\xC3\xAB\r\nM\xC3", cp1252, own, true,
         "Zo\xC3\xAB\r\nM\xC3", 0, false},
        {"a letter outside cp1252 on line 3 (CR LF)", "\xEF\xBB\xBF" "Ann\r\nBo\r\n\xCE\x91nna\r\n", cp1252, utf8,
         false, "", 3, false},
        {"a letter outside cp1252 on line 2 (lone LF)", "Zo\xC3\xAB\n\xD0\x96" "enya\n", cp1252, utf8, false, "", 2,
         false},
        {"a letter outside cp1252 on line 3 (lone CR)", "Zo\xC3\xAB\rB\r\xE4\xB8\xAD", cp1252, utf8, false, "", 3,
         false},
        {"a letter past the 16-bit range", "ok\n\xF0\x9F\x98\x80", cp1252, utf8, false, "", 2, false},
        {"a truncated sequence in a marked file", "\xEF\xBB\xBF" "Ann\r\nBo\xC3", cp1252, utf8, false, "", 2, true},
        {"a cp1252 byte in a marked file", "\xEF\xBB\xBF" "Zo\xEB", cp1252, utf8, false, "", 1, true},
        {"the mark alone", "\xEF\xBB\xBF", cp1252, utf8, true, "", 0, false},
        {"nothing", "", cp1252, own, true, "", 0, false},
        {"UTF-8 into cp437", "\xEF\xBB\xBFz\xC3\xB6rp\r\nna\xC3\xAFve", cp437, utf8, true, "z\x94rp\r\nna\x8Bve", 0,
         false},
        {"a letter cp437 lacks", "\xC5\xA0ime\r\n", cp437, utf8, false, "", 1, false},
        {"cp437 bytes as they are", "z\x94rp", cp437, own, true, "z\x94rp", 0, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const TOutsideText t = ReadOutsideText(r.bytes, r.codePage);
        EXPECT_EQ(t.Form, r.form);
        EXPECT_EQ(t.Taken, r.taken);
        if (r.taken) {
            EXPECT_EQ(t.Text, r.text);
        } else {
            EXPECT_EQ(t.Text, "") << "a refused file gives nothing";
            EXPECT_EQ(t.Line, r.line);
            EXPECT_EQ(t.NotUtf8, r.notUtf8);
        }
    }
}

TEST(OutsideText, EveryCp1252ByteOfAFileInTheProgramsCodePageReadsAsItIs) {
    // Each byte 0x80-0xFF between two letters, as an accented name holds it: no such byte
    // followed by a plain letter is valid UTF-8, so each file reads byte for byte.
    for (int b = 0x80; b <= 0xFF; ++b) {
        const std::string bytes = std::string("Zo") + static_cast<char>(b) + "e\r\n";
        const TOutsideText t = ReadOutsideText(bytes);
        EXPECT_EQ(t.Form, TOutsideTextForm::otCodePage) << b;
        EXPECT_EQ(t.Text, bytes) << b;
    }
}

TEST(OutsideText, TheRefusalNamesTheFileTheLineAndThatNothingWasTaken) {
    const TOutsideText letter = ReadOutsideText("Ann\r\n\xCE\xA9mega\r\n");
    EXPECT_EQ(OutsideTextRefusal(letter, "/home/t/class.csv"),
              "Line 2 of /home/t/class.csv holds a letter that the Western European character set (Windows-1252) "
              "has no place for. Nothing was imported.");
    const TOutsideText cut = ReadOutsideText("\xEF\xBB\xBF" "Ann\xE2\x82");
    EXPECT_EQ(OutsideTextRefusal(cut, "a.txt"),
              "Line 1 of a.txt holds bytes that are not UTF-8 text, though the file is marked as UTF-8. Nothing was "
              "imported.");
    const TOutsideText oem = ReadOutsideText("\xC5\xA0ime", TTextCodePage::tcpCp437);
    EXPECT_EQ(OutsideTextRefusal(oem, "CUSTOM.DIC"),
              "Line 1 of CUSTOM.DIC holds a letter that the spell checker's character set (code page 437) has no "
              "place for. Nothing was imported.");
}

}  // namespace
}  // namespace outside_text_test
