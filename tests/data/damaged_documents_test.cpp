// The damage check every document goes through: text as the loader reads it (Unicode forms, a
// byte that is no text spoiling only its own value), the counts of each kind against the
// records it holds, and a class read from a damaged file (every student and score present,
// none made up, no lost score read as 0).
#include "data/damaged_documents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "data/class_file.h"
#include "data/class_object.h"
#include "data/document_on_disk.h"
#include "data/ini_store.h"
#include "framework/core/text_codec.h"
#include "support/temp_folder.h"
#include "class_fixture.h"
#include "recording_dialogs.h"

namespace damaged_documents_data_test {

using namespace data;
using datatest::ClassFixture;

namespace {

std::string Utf16(const std::string& text, bool little, bool mark) {
    std::string out = mark ? (little ? std::string("\xFF\xFE") : std::string("\xFE\xFF")) : std::string();
    for (char16_t u : fw::Cp1252ToUtf16(text)) {
        const char lo = static_cast<char>(u & 0xFF), hi = static_cast<char>(u >> 8);
        out += little ? std::string{lo, hi} : std::string{hi, lo};
    }
    return out;
}

std::string Loaded(const std::string& bytes) {
    TMemIniFile store("");
    store.LoadFromText(bytes);
    return store.FileText();
}

}  // namespace

TEST(DocumentText, UnicodeFormsAreReadInTheirCharacters) {
    const std::string text = "[Main]\r\nTestName=Caf\xE9 \x80 test\r\n";
    struct {
        const char* name;
        std::string bytes;
        TTextForm form;
    } cases[] = {
        {"code page", text, TTextForm::tfCodePage},
        {"UTF-16 LE with mark", Utf16(text, true, true), TTextForm::tfUtf16LE},
        {"UTF-16 BE with mark", Utf16(text, false, true), TTextForm::tfUtf16BE},
        {"UTF-16 LE without mark", Utf16(text, true, false), TTextForm::tfUtf16LE},
        {"UTF-16 BE without mark", Utf16(text, false, false), TTextForm::tfUtf16BE},
        {"UTF-8 with mark", "\xEF\xBB\xBF" + fw::Cp1252ToUtf8(text), TTextForm::tfUtf8Marked},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextFormOf(c.bytes), c.form);
        EXPECT_EQ(TextInCodePage(c.bytes, c.form), text);
        EXPECT_EQ(Loaded(c.bytes), "[Main]\r\nTestName=Caf\xE9 \x80 test\r\n\r\n");
        EXPECT_EQ(TextDamageOf(c.bytes).empty(), c.form == TTextForm::tfCodePage) << TextDamageOf(c.bytes);
    }
    // NULs sprinkled through a file, or random bytes, are not taken for UTF-16.
    std::string sprinkled = text + text + text;
    for (size_t i = 3; i < sprinkled.size(); i += 7) sprinkled[i] = '\0';
    EXPECT_EQ(TextFormOf(sprinkled), TTextForm::tfCodePage);
}

TEST(DocumentText, ABadByteSpoilsItsOwnLineOnly) {
    struct {
        const char* name;
        std::string bytes;
        std::string read;
    } cases[] = {
        {"NUL in a value: the key stays, the value is empty",
         std::string("[S]\r\nA=1\r\nB=Jo\0hn\r\nC=3\r\n", 24), "[S]\r\nA=1\r\nB=\r\nC=3\r\n\r\n"},
        {"NUL in a key: the line is left out",
         std::string("[S]\r\nA=1\r\nB\0X=2\r\nC=3\r\n", 22), "[S]\r\nA=1\r\nC=3\r\n\r\n"},
        {"NUL in a section name: its lines are left out, the next section is read",
         std::string("[S]\r\nA=1\r\n[T\0]\r\nB=2\r\n[U]\r\nC=3\r\n", 31), "[S]\r\nA=1\r\n\r\n[U]\r\nC=3\r\n\r\n"},
        {"tab is text", "[S]\r\nA=a\tb\r\n", "[S]\r\nA=a\tb\r\n\r\n"},
        {"trailing NULs", std::string("[S]\r\nA=1\r\n\0\0\0\0", 14), "[S]\r\nA=1\r\n\r\n"},
        {"a stray byte just before a section's bracket: that section opens, its lines are its own",
         std::string("[B]\r\nq=4\r\n\0[C]\r\nw=5\r\n", 20), "[B]\r\nq=4\r\n\r\n[C]\r\nw=5\r\n\r\n"},
        {"stray bytes before a section's bracket and in its name: its lines are left out",
         std::string("[B]\r\nq=4\r\n\0\x01[C\0]\r\nw=5\r\n", 22), "[B]\r\nq=4\r\n\r\n"},
        {"a NUL after a bracketed word that ends in no bracket: an ordinary line, the next keep their section",
         std::string("[A]\r\nk=1\r\n[note]x\0\r\nm=2\r\n[B]\r\nb=1\r\n", 35),
         "[A]\r\nk=1\r\nm=2\r\n\r\n[B]\r\nb=1\r\n\r\n"},
        {"a NUL before a bracketed word that ends in no bracket: an ordinary line, the next keep their section",
         std::string("[A]\r\nk=1\r\n\0[note]x\r\nm=2\r\n[B]\r\nb=1\r\n", 35),
         "[A]\r\nk=1\r\nm=2\r\n\r\n[B]\r\nb=1\r\n\r\n"},
        {"a NUL in the value of a line that starts with a bracket: the key stays",
         std::string("[A]\r\n[x]=a\0b\r\nm=2\r\n", 19), "[A]\r\n[x]=\r\nm=2\r\n\r\n"},
        {"a stray control byte other than NUL just before a section's bracket: that section opens",
         "[B]\r\nq=4\r\n\x01[C]\r\nw=5\r\n", "[B]\r\nq=4\r\n\r\n[C]\r\nw=5\r\n\r\n"},
        {"a control byte other than NUL is text wherever it stands in an ordinary line",
         "[A]\r\nB\x01X=a\x0B" "b\r\n[x]=a\x1B" "b\r\n\x07[note]x\r\n[note]x\x01\r\nm=2\r\n",
         "[A]\r\nB\x01X=a\x0B" "b\r\n[x]=a\x1B" "b\r\n\x07[note]x\r\n[note]x\x01\r\nm=2\r\n\r\n"},
        {"a control byte other than NUL inside a section's name is part of the name",
         "[A\x0B" "B]\r\nk=1\r\n", "[A\x0B" "B]\r\nk=1\r\n\r\n"},
        {"a stray byte just after a section's bracket: that section opens, its lines are its own",
         std::string("[B]\r\nq=4\r\n[C]\0\r\nw=5\r\n", 21), "[B]\r\nq=4\r\n\r\n[C]\r\nw=5\r\n\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Loaded(c.bytes), c.read);
    }
}

TEST(DocumentText, TheLoaderSaysWhatIsWrongWithTheText) {
    struct {
        std::string bytes;
        std::string why;
    } cases[] = {
        {"[S]\r\nA=1\r\n", ""},
        {"", ""},
        {std::string("[S]\r\nA=\0\r\n", 10), "it holds bytes that are not text"},
        {"[S]\r\nA=one\x0Btwo\r\n\x1B=\x07\r\n", ""},
        {"[S]\r\nA=1\r\n\x01[T]\r\nB=2\r\n", "it holds bytes that are not text"},
        {"[S]\r\nA=1\r\n[T]\x0B\r\nB=2\r\n", "it holds bytes that are not text"},
        {"[S]\r\nA=1\r\nB=2", "it ends in the middle of a line"},
        {Utf16("[S]\r\nA=1\r\n", true, true), "it was saved as Unicode (UTF-16) text"},
    };
    for (const auto& c : cases) {
        TMemIniFile store("");
        store.LoadFromText(c.bytes);
        EXPECT_EQ(store.TextDamage().substr(0, c.why.size()), c.why) << store.TextDamage();
        EXPECT_EQ(store.TextDamage().empty(), c.why.empty());
    }
}

// A control byte other than NUL is text the teacher typed or pasted (a word processor's manual
// line break is 0x0B): in a value, in a key and in a class's student field it is saved, read
// again and saved again byte for byte, and the file is no damage. Each row is one byte.
TEST(DocumentText, EveryControlByteButNulComesBackAsWritten) {
    for (int b = 0x01; b < 0x20; ++b) {
        if (b == '\r' || b == '\n') continue;
        SCOPED_TRACE("byte " + std::to_string(b));
        const char c = static_cast<char>(b);
        const std::string value = std::string("one") + c + "two";
        const std::string key = std::string("k") + c + "2";
        testsupport::TempProgramFolder home;
        const std::string path = home.File("NOTES.INI");
        {
            TMemIniFile store(path);
            store.WriteString("Notes", "k", value);
            store.WriteString("Notes", key, "x");
            store.WriteString("Notes", "after", "2");
            store.UpdateFile();
        }
        const std::string written = testsupport::ReadFile(path);
        EXPECT_NE(written.find("\r\nk=" + value + "\r\n"), std::string::npos) << written;
        TMemIniFile store(path);
        EXPECT_EQ(store.TextDamage(), "");
        EXPECT_EQ(store.ReadString("Notes", "k", "?"), value);
        EXPECT_EQ(store.ReadString("Notes", key, "?"), "x");
        EXPECT_EQ(store.ReadString("Notes", "after", "?"), "2");
        store.UpdateFile();
        EXPECT_TRUE(testsupport::ReadFile(path) == written) << "the second save changed the file";

        // The same byte in a student's name, through the class file the gradebook saves and opens.
        ClassFixture f;
        f.cls->CLASSNAME = "Biology";
        const std::string name = std::string("Ann") + c + "Lee";
        f.Student(name, {});
        f.Student("Bo Chan", {});
        const std::string classPath = f.home.File("GBOOKS/BIO.CSF");
        SaveClassFile(*f.cls, classPath);
        const std::string classBytes = testsupport::ReadFile(classPath);
        EXPECT_NE(classBytes.find("\r\nNF1=" + name + "\r\n"), std::string::npos);
        datatest::RecordingDialogs dialogs;
        TDocumentFile doc;
        auto back = NewClassObject();
        ASSERT_TRUE(ReadClassDocument(classPath, doc, *back));
        EXPECT_FALSE(doc.Check.Damaged()) << doc.Check.Why;
        ASSERT_EQ(StudentCount(*back), 2);
        EXPECT_EQ(StudentAt(*back, 1)->FieldValues[0], name);
        EXPECT_EQ(StudentAt(*back, 2)->FieldValues[0], "Bo Chan");
        ASSERT_TRUE(WriteClassDocument(*back, doc));
        EXPECT_TRUE(testsupport::ReadFile(classPath) == classBytes) << "the class came back changed";
        EXPECT_FALSE(std::filesystem::exists(classPath + kDamagedCopy));
        EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{});
    }
}

// A NUL is the one byte a file cannot hold (the loader takes it for damage and drops the line
// it stands in), so a NUL written into a section name, key or value is left out of the file:
// the file reads back whole and sound, with every other byte of that text and the lines after
// it. The same for a student's name in a class file.
TEST(DocumentText, ANulWrittenIsLeftOutSoTheFileReadsBackWhole) {
    const std::string nul(1, '\0');
    struct {
        const char* name;
        std::string section, key, value;
        std::string line;  // what the file holds for it
        std::string read;  // what reads back, under the names as the writer spelt them too
    } cases[] = {
        {"in a value", "Notes", "k", "Ann" + nul + "Lee", "[Notes]\r\nk=AnnLee\r\n", "AnnLee"},
        {"at the end of a value", "Notes", "k", "Ann" + nul + nul, "[Notes]\r\nk=Ann\r\n", "Ann"},
        {"in a key", "Notes", "k" + nul + "2", "x", "[Notes]\r\nk2=x\r\n", "x"},
        {"in a section name", "No" + nul + "tes", "k", "x", "[Notes]\r\nk=x\r\n", "x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempProgramFolder home;
        const std::string path = home.File("NOTES.INI");
        {
            TMemIniFile store(path);
            store.WriteString(c.section, c.key, c.value);
            store.WriteString("Notes", "after", "2");
            store.WriteString("Later", "k", "3");
            EXPECT_EQ(store.ReadString(c.section, c.key, "?"), c.read);
            store.UpdateFile();
        }
        const std::string written = testsupport::ReadFile(path);
        EXPECT_EQ(written.find('\0'), std::string::npos);
        EXPECT_EQ(written.rfind(c.line, 0), 0u) << written;
        TMemIniFile store(path);
        EXPECT_EQ(store.TextDamage(), "");
        EXPECT_EQ(store.ReadString(c.section, c.key, "?"), c.read);
        EXPECT_EQ(store.ReadString("Notes", "after", "?"), "2");
        EXPECT_EQ(store.ReadString("Later", "k", "?"), "3");
    }

    ClassFixture f;
    f.cls->CLASSNAME = "Biology";
    f.Student("Ann" + nul + "Lee", {});
    f.Student("Bo Chan", {});
    const std::string classPath = f.home.File("GBOOKS/BIO.CSF");
    SaveClassFile(*f.cls, classPath);
    datatest::RecordingDialogs dialogs;
    TDocumentFile doc;
    auto back = NewClassObject();
    ASSERT_TRUE(ReadClassDocument(classPath, doc, *back));
    EXPECT_FALSE(doc.Check.Damaged()) << doc.Check.Why;
    ASSERT_EQ(StudentCount(*back), 2);
    EXPECT_EQ(StudentAt(*back, 1)->FieldValues[0], "AnnLee");
    EXPECT_EQ(StudentAt(*back, 2)->FieldValues[0], "Bo Chan");
    EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{});
}

// Each kind's check on a small sound file and on its count changed: the count key misspelt
// (missing), not a number, negative, raised (a record missing below it) and lowered (the last record past
// it, as a writer leaves a deleted one: no damage, and it is not read).
TEST(DocumentCheck, CountsAgainstTheirRecords) {
    struct Kind {
        TDocumentKind kind;
        std::string sound;
        std::string countLine;  // as it stands in sound
        std::string plural;
    };
    const Kind kinds[] = {
        {TDocumentKind::dkPlanner,
         "[Lesson]\r\nNumL=3\r\nLNAME=Spring\r\n[Lesson1]\r\nDate=01-01-2027\r\n[Lesson2]\r\nDate=01-02-2027\r\n[Lesson3]\r\nDate=x\r\n",
         "NumL=3", "lessons"},
        {TDocumentKind::dkReport,
         "[RHEAD]\r\nNumO=3\r\n[RHEAD0]\r\nT=0\r\n[RHEAD1]\r\nT=1\r\n[RHEAD2]\r\nT=1\r\n[RHEAD3]\r\nT=1\r\n", "NumO=3",
         "report objects"},
        {TDocumentKind::dkDriver,
         "[Driver]\r\nNF=3\r\nDN=Names\r\n[Driver1]\r\nFN=a\r\n[Driver2]\r\nFN=b\r\n[Driver3]\r\nFN=c\r\n", "NF=3", "fields"},
        {TDocumentKind::dkLessonDatabase, "[L]\r\nN=3\r\n[L0]\r\nA=x\r\n[L1]\r\nA=y\r\n[L2]\r\nA=z\r\n", "N=3", "lessons"},
        {TDocumentKind::dkSettings,
         "[GLOBALSETUP]\r\nWN=A\r\n[GSH]\r\nNGS=3\r\n[GSH1]\r\nNAM=a\r\n[GSH2]\r\nNAM=b\r\n[GSH3]\r\nNAM=c\r\n", "NGS=3",
         "grade scales"},
        {TDocumentKind::dkTest,
         "[Main]\r\nNumberSections=1\r\n[Section1]\r\nNQ=3\r\n[1Quest1]\r\nQS=a\r\n[1Quest2]\r\nQS=b\r\n[1Quest3]\r\nQS=c\r\n",
         "NQ=3", "questions"},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(DocumentKindName(k.kind));
        const std::string key = k.countLine.substr(0, k.countLine.find('='));
        struct {
            std::string line, why, read;
        } damages[] = {
            {k.countLine, "", "3 of 3 "},
            {key + "x=3", "it does not say how many", "3 " + k.plural + " (the file does not say how many)"},
            {key + "=many", "its count of " + k.plural + " cannot be read", "3 " + k.plural + " (the file does not say how many)"},
            {key + "=-3", "it states a negative number of " + k.plural, "3 " + k.plural + " (the file says -3)"},
            {key + "=5", "it holds fewer " + k.plural + " than it says", "3 of 5 "},
            {key + "=2", "", "2 of 2 "},
        };
        for (const auto& d : damages) {
            SCOPED_TRACE(d.line);
            std::string bytes = k.sound;
            bytes.replace(bytes.find(k.countLine), k.countLine.size(), d.line);
            TMemIniFile store("");
            store.LoadFromText(bytes);
            const TDocumentCheck check = CheckDocument(k.kind, store);
            EXPECT_EQ(check.Why.substr(0, d.why.size()), d.why) << check.Why;
            EXPECT_EQ(check.Damaged(), !d.why.empty());
            EXPECT_EQ(check.WhatWasRead.substr(0, d.read.size()), d.read) << check.WhatWasRead;
            EXPECT_NE(check.WhatWasRead.find(k.plural), std::string::npos) << check.WhatWasRead;
        }
    }
}

// One reading of the number in a numbered name, as the program writes numbers: decimal digits,
// no sign, no leading zero, at most ten digits; the prefix without regard to case.
TEST(NumberedNames, OneRuleForEveryKind) {
    const struct {
        const char* name;
        int64_t number;
    } cases[] = {{"STUD12", 12}, {"stud3", 3}, {"STUD0", 0}, {"STUD01", -1}, {"STUD", -1}, {"STUD-1", -1},
                 {"STUD1x", -1}, {"STUD9999999999", 9999999999}, {"STUD12345678901", -1}, {"STU1", -1}};
    for (const auto& c : cases) EXPECT_EQ(NumberAfterPrefix(c.name, "STUD"), c.number) << c.name;
    // A test's sections follow the same rule: "Section01" is no section of a test.
    TMemIniFile store("");
    store.LoadFromText("[Main]\r\nNumberSections=1\r\n[Section01]\r\nN=Padded\r\nNQ=0\r\n");
    EXPECT_EQ(CheckDocument(TDocumentKind::dkTest, store).Why, "it holds fewer sections than it says");
}

// A page a server sent in place of a document is no document of any kind: the teacher is told
// what it is not, and a command that would write it leaves the file as it is, byte for byte,
// with no copy made of it.
TEST(DocumentCheck, ADocumentOfAnotherKindIsNotTakenForOne) {
    const struct {
        TDocumentKind kind;
        const char* why;
    } kinds[] = {{TDocumentKind::dkClass, "it is not a class file"},
                 {TDocumentKind::dkTest, "it is not a test file"},
                 {TDocumentKind::dkPlanner, "it is not a lesson planner file"},
                 {TDocumentKind::dkReport, "it is not a report file"},
                 {TDocumentKind::dkDriver, "it is not a driver file"},
                 {TDocumentKind::dkLessonDatabase, "it is not a lesson database"},
                 {TDocumentKind::dkSettings, "it holds no settings"}};
    const std::string page = "<html><body>Service unavailable</body></html>\r\n";
    for (const auto& k : kinds) {
        SCOPED_TRACE(DocumentKindName(k.kind));
        testsupport::TempProgramFolder home;
        const std::string path = home.File("DOCUMENT");
        testsupport::WriteFile(path, page);
        datatest::RecordingDialogs dialogs;
        TDocumentFile doc;
        ASSERT_TRUE(ReadDocumentFile(k.kind, path, doc));
        EXPECT_TRUE(doc.Check.Damaged());
        EXPECT_TRUE(doc.Check.Unrecognised);
        EXPECT_EQ(doc.Check.Why, k.why);
        doc.Store->WriteString("Added", "KEY", "1");
        EXPECT_FALSE(WriteDocumentFile(doc));
        EXPECT_EQ(dialogs.Messages(),
                  std::vector<std::string>{"The " + DocumentKindName(k.kind) + " " + path + " is damaged: " + k.why +
                                           ".  Nothing of it could be read, so it was left as it is and nothing was "
                                           "changed in it."});
        EXPECT_TRUE(testsupport::ReadFile(path) == page) << "the file was not kept byte for byte";
        EXPECT_FALSE(std::filesystem::exists(path + kDamagedCopy));
    }
}

// One rule names every copy kept beside a document (its damaged original, a version another
// program wrote). Each row: the numbers of the names taken before (1 is the unnumbered name),
// those among them that hold the bytes being kept, and the name given (0: none).
TEST(KeptCopies, OneRuleNamesEveryCopy) {
    struct {
        const char* name;
        std::vector<int> taken, same;
        int given;
    } rows[] = {
        {"no copy yet: the name itself", {}, {}, 1},
        {"the first free number", {1, 2}, {}, 3},
        {"a gap is filled", {1, 3}, {}, 2},
        {"the same bytes kept already", {1, 2}, {2}, 2},
        {"the same bytes past a gap are no copy", {1, 3}, {3}, 2},
        {"every name taken", {}, {}, 0},
    };
    for (const auto& r : rows) {
        for (const char* suffix : {kDamagedCopy, kChangedCopy}) {
            SCOPED_TRACE(std::string(r.name) + " / " + suffix);
            testsupport::TempProgramFolder home;
            const std::string path = home.File("ALGEBRA.CSF");
            auto name = [&](int n) { return n == 0 ? std::string() : path + suffix + (n == 1 ? "" : std::to_string(n)); };
            std::vector<int> taken = r.taken;
            if (r.given == 0)
                for (int n = 1; n <= kLastKeptCopy; ++n) taken.push_back(n);
            for (int n : taken) {
                const bool same = std::find(r.same.begin(), r.same.end(), n) != r.same.end();
                testsupport::WriteFile(name(n), same ? "kept" : "other " + std::to_string(n));
            }
            const std::string bytes = "kept";
            bool keptAlready = !r.same.empty();
            EXPECT_EQ(KeptCopyPath(path, suffix, &bytes, &keptAlready), name(r.given));
            EXPECT_EQ(keptAlready, std::find(r.same.begin(), r.same.end(), r.given) != r.same.end());
            // Without bytes to match, the first free name.
            int free = 0;
            for (int n = kLastKeptCopy; n >= 1; --n)
                if (std::find(taken.begin(), taken.end(), n) == taken.end()) free = n;
            EXPECT_EQ(KeptCopyPath(path, suffix), name(free));
        }
    }
    EXPECT_EQ(EveryCopyNameTaken("A.CSF", kChangedCopy), "every name from A.CSF.CHANGED to A.CSF.CHANGED999 is taken");
}

// A class of four students, each with a name, an e-mail, two scores and a note.
std::string FourStudents(ClassFixture& f) {
    gradebooktype& c = *f.cls;
    c.CLASSNAME = "Biology";
    f.Assignment("Quiz", "Default", 10);
    f.Assignment("Test", "Default", 100);
    const int email = StudentFieldIndex(c, "Email");
    for (int n = 1; n <= 4; ++n) {
        f.Student("Student " + std::to_string(n), {std::to_string(n + 5), std::to_string(n * 20)});
        if (email > 0) SetStudentField(c, email, n, "s" + std::to_string(n) + "@school.test");
        StudentAt(c, n)->Notes = {"Note " + std::to_string(n)};
    }
    TMemIniFile store("");
    SaveClassToIni(c, store);
    return store.FileText();
}

TEST(DamagedClass, EveryStudentAndScorePresentIsRead) {
    ClassFixture f;
    const std::string sound = FourStudents(f);
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string b = sound;
        const size_t at = b.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? b : b.replace(at, from.size(), to);
    };
    std::string nulInThird = sound;
    nulInThird[sound.find("Student 3") + 3] = '\0';
    struct {
        const char* name;
        std::string bytes;
        const char* why;
        const char* read;
    } cases[] = {
        {"sound", sound, "", "4 of 4 students"},
        {"NUMST misspelt", replaced("NUMST=4", "NUMSU=4"), "it does not say how many students",
         "4 students (the file does not say how many)"},
        {"NUMST lowered", replaced("NUMST=4", "NUMST=1"), "it holds more students than it says",
         "4 students (the file says 1)"},
        {"NE misspelt", replaced("NE=2\r\n", "ME=2\r\n"), "it does not say how many assignments", "4 of 4 students"},
        {"NUL in the third student's name", nulInThird, "it holds bytes that are not text", "4 of 4 students"},
        {"NUL just before the second student's section", replaced("[STUD2]", std::string("\0[STUD2]", 8)),
         "it holds bytes that are not text", "4 of 4 students"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TMemIniFile store("");
        store.LoadFromText(c.bytes);
        auto cls = NewClassObject();
        TDocumentCheck check;
        LoadClassFile(*cls, store, &check);
        EXPECT_EQ(check.Why.substr(0, std::string(c.why).size()), c.why) << check.Why;
        EXPECT_EQ(check.WhatWasRead.substr(0, std::string(c.read).size()), c.read) << check.WhatWasRead;
        ASSERT_EQ(StudentCount(*cls), 4);
        ASSERT_EQ(cls->NE, 2);
        for (int n = 1; n <= 4; ++n) {
            SCOPED_TRACE(n);
            EXPECT_EQ(StudentAt(*cls, n)->RawScores, (std::vector<std::string>{std::to_string(n + 5), std::to_string(n * 20)}));
            EXPECT_EQ(StudentAt(*cls, n)->Notes, std::vector<std::string>{"Note " + std::to_string(n)});
            if (n != 3) {
                EXPECT_EQ(GetStudentField(*cls, 1, n), "Student " + std::to_string(n));
            }
        }
    }
}

TEST(DamagedClass, NoStudentIsMadeUpFromACount) {
    ClassFixture f;
    std::string bytes = FourStudents(f);
    bytes.replace(bytes.find("NUMST=4"), 7, "NUMST=27777");
    bytes += "[STUD27777]\r\nNF=1\r\nNF1=Last\r\n";
    TMemIniFile store("");
    store.LoadFromText(bytes);
    auto cls = NewClassObject();
    TDocumentCheck check;
    LoadClassFile(*cls, store, &check);
    EXPECT_EQ(check.Why, "it holds fewer students than it says");
    EXPECT_EQ(check.WhatWasRead, "5 of 27777 students");
    ASSERT_EQ(StudentCount(*cls), 5);
    EXPECT_EQ(GetStudentField(*cls, 1, 5), "Last");
}

TEST(DamagedClass, AScoreTheFileLostIsNoScore) {
    ClassFixture f;
    const std::string sound = FourStudents(f);
    // Cut inside the fourth student's second score: that score and the rest are gone.
    const std::string cut = sound.substr(0, sound.find("ES2=", sound.find("[STUD4]")) + 5);
    TMemIniFile store("");
    store.LoadFromText(cut);
    auto cls = NewClassObject();
    TDocumentCheck check;
    LoadClassFile(*cls, store, &check);
    EXPECT_TRUE(check.Damaged());
    ASSERT_EQ(StudentCount(*cls), 4);
    EXPECT_EQ(StudentAt(*cls, 4)->RawScores, (std::vector<std::string>{"9", ""}));
    // A sound file that leaves a score out still reads it as 0, as such files always have.
    std::string missing = sound;
    const size_t es = missing.find("ES2=80\r\n");
    ASSERT_NE(es, std::string::npos);
    missing.erase(es, 8);
    TMemIniFile whole("");
    whole.LoadFromText(missing);
    LoadClassFile(*cls, whole);
    EXPECT_EQ(StudentAt(*cls, 4)->RawScores, (std::vector<std::string>{"9", "0.0"}));
}

}  // namespace damaged_documents_data_test
