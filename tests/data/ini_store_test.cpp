#include "data/ini_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include <cstdio>
#include <filesystem>

#include "data/program_paths.h"
#include "framework/core/exception.h"
#include "recording_dialogs.h"
#include "support/commands.h"
#include "support/temp_folder.h"

namespace ini_store_test {

using namespace data;
using testsupport::TempProgramFolder;

namespace {

std::string RoundTrip(const std::string& bytes) {
    TempProgramFolder home;
    testsupport::WriteFile(home.File("T.INI"), bytes);
    auto store = TMemIniFile2::Create("T.INI");
    TMemIniFile2::SaveAndFree(store);
    return testsupport::ReadFile(home.File("T.INI"));
}

}  // namespace

TEST(IniStore, CanonicalRewrite) {
    static const char raw[] = "; c\r\n\r\njunk\r\n[A]\r\nk=v=w\r\n k2 = x\rnokey\n[]\r\n[a]\r\nz=1\0tail";
    const std::string in(raw, sizeof raw - 1);  // the embedded NUL and "tail" included
    // The NUL spoils the value it stands in: the key stays, its value reads empty.
    EXPECT_EQ(RoundTrip(in), "[A]\r\nk=v=w\r\n k2 = x\r\nnokey\r\n\r\n[]\r\n\r\n[a]\r\nz=\r\n\r\n");
}

TEST(IniStore, CanonicalRewriteTable) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"", ""},
        {"k=v\r\n", ""},                                  // lines before the first section are dropped
        {"[S]", "[S]\r\n\r\n"},                            // last line without a line break
        {"[S]\n;comment\n\nk=v\n", "[S]\r\nk=v\r\n\r\n"},  // comments and blank lines go
        {"[S]\r\n[S]\r\nk=1\r\n", "[S]\r\n\r\n[S]\r\nk=1\r\n\r\n"},  // duplicate sections stay apart
        {"[S]\r\n [T]\r\n", "[S]\r\n [T]\r\n\r\n"},       // a blank before "[" makes it a line
        {"[S]\r\n[\r\n", "[S]\r\n[\r\n\r\n"},             // a lone "[" is an ordinary line
    };
    for (const auto& c : cases) EXPECT_EQ(RoundTrip(c.in), c.out) << c.in;
}

TEST(IniStore, KeyLookupRules) {
    TMemIniFile ini("");
    ini.LoadFromText("[Sec]\r\nkey =blank\r\nv=a=b\r\nName=first\r\nNAME=second\r\n[sec]\r\nother=1\r\n");
    EXPECT_EQ(ini.ReadString("Sec", "key", "d"), "d");       // the key keeps its blank
    EXPECT_EQ(ini.ReadString("Sec", "key ", "d"), "blank");
    EXPECT_EQ(ini.ReadString("SEC", "v", ""), "a=b");         // only the first "=" splits
    EXPECT_EQ(ini.ReadString("sec", "name", ""), "first");    // case-free, first match wins
    EXPECT_EQ(ini.ReadString("Sec", "other", "none"), "none"); // the second [sec] is never found
    EXPECT_EQ(ini.ReadString("Missing", "v", "def"), "def");
}

TEST(IniStore, WriteReplacesInPlaceOrAppends) {
    TMemIniFile ini("");
    ini.LoadFromText("[S]\r\na=1\r\nb=2\r\n");
    ini.WriteString("s", "A", "9");    // replaced where it stands, spelled as the caller spells it
    ini.WriteString("S", "c", "3");
    ini.WriteString("New", "k", "v");  // a new section goes to the end
    EXPECT_EQ(ini.FileText(), "[S]\r\nA=9\r\nb=2\r\nc=3\r\n\r\n[New]\r\nk=v\r\n\r\n");
}

TEST(IniStore, ReadSelectionIsExactAndFrozen) {
    TMemIniFile ini("");
    ini.LoadFromText("[ClassH]\r\nNAME=Bio\r\nline without\r\n");
    ini.SelectReadSection("ClassH");
    EXPECT_EQ(ini.ReadString("ClassH", "NAME", ""), "Bio");
    EXPECT_EQ(ini.ReadString("ClassH", "name", "d"), "d");    // exact key inside the selection
    EXPECT_EQ(ini.ReadString("CLASSH", "name", "d"), "Bio");  // ordinary path for other spelling
    ini.WriteString("ClassH", "NAME", "Chem");
    EXPECT_EQ(ini.ReadString("ClassH", "NAME", ""), "Bio");   // snapshot of selection time
    ini.SelectReadSection("");
    EXPECT_EQ(ini.ReadString("ClassH", "NAME", ""), "Chem");
    ini.SelectReadSection("Nowhere");
    EXPECT_EQ(ini.ReadString("Nowhere", "x", "d"), "d");
}

TEST(IniStore, WriteSelection) {
    TMemIniFile ini("");
    ini.LoadFromText("[S]\r\nK=1\r\n");
    ini.SelectWriteSection("S");
    ini.WriteString("S", "K", "2");
    ini.WriteString("S", "K", "3");
    ini.WriteString("S", "k", "4");  // another spelling: a second line
    ini.SelectWriteSection("");
    EXPECT_EQ(ini.FileText(), "[S]\r\nK=3\r\nk=4\r\n\r\n");
    EXPECT_EQ(ini.ReadString("S", "k", ""), "3");
    ini.SelectWriteSection("T");  // creates the section
    ini.WriteString("T", "a", "1");
    ini.SelectWriteSection("");
    EXPECT_EQ(ini.ReadString("T", "a", ""), "1");
}

TEST(IniStore, EmptyWriteSelectionCreatesNothing) {
    TMemIniFile ini("");
    ini.SelectWriteSection("");
    ini.WriteString("A", "k", "v");
    EXPECT_EQ(ini.FileText(), "[A]\r\nk=v\r\n\r\n");
}

TEST(IniStore, SectionListsAndDeletes) {
    TMemIniFile ini("");
    ini.LoadFromText("[A]\r\nx=1\r\nplain\r\ny=2\r\n[]\r\n[A]\r\n");
    std::vector<std::string> list{"stale"};
    ini.ReadSection("a", list);
    EXPECT_EQ(list, (std::vector<std::string>{"x", "", "y"}));
    ini.ReadSections(list);
    EXPECT_EQ(list, (std::vector<std::string>{"A", "", "A"}));
    ini.ReadSectionValues("A", list);
    EXPECT_EQ(list, (std::vector<std::string>{"x=1", "plain", "y=2"}));
    ini.DeleteKey("A", "X");
    ini.ReadSection("A", list);
    EXPECT_EQ(list, (std::vector<std::string>{"", "y"}));
    ini.EraseSection("a");  // the first of the two
    ini.ReadSections(list);
    EXPECT_EQ(list, (std::vector<std::string>{"", "A"}));
    ini.ReadSection("Missing", list);
    EXPECT_TRUE(list.empty());
}

TEST(IniStore, TypedReads) {
    TMemIniFile ini("");
    ini.LoadFromText(
        "[S]\r\nb2=2\r\nbw=yes\r\nhex=0x1F\r\nHEX=0X10\r\nlead=  42\r\ntrail=42 \r\nneg=-7\r\nbig=2147483648\r\n"
        "f=2.5\r\nfbad=2,5\r\nd=3/14/2004\r\nt=13:05:09\r\n");
    EXPECT_TRUE(ini.ReadBool("S", "b2", false));
    EXPECT_TRUE(ini.ReadBool("S", "bw", true));
    EXPECT_FALSE(ini.ReadBool("S", "bw", false));
    EXPECT_EQ(ini.ReadInteger("S", "hex", 0), 31);
    EXPECT_EQ(ini.ReadInteger("S", "lead", 0), 42);
    EXPECT_EQ(ini.ReadInteger("S", "trail", -1), -1);
    EXPECT_EQ(ini.ReadInteger("S", "neg", 0), -7);
    EXPECT_EQ(ini.ReadInteger("S", "big", 5), 5);
    EXPECT_EQ(ini.ReadInteger("S", "none", 9), 9);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "f", 0), 2.5);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "fbad", -1), -1);
    // 3/14/2004 is 38060 days after 12/30/1899.
    EXPECT_DOUBLE_EQ(ini.ReadDate("S", "d", 0), 38060);
    EXPECT_NEAR(ini.ReadTime("S", "t", 0), (13 * 3600 + 5 * 60 + 9) / 86400.0, 1e-9);
    ini.WriteBool("S", "w", true);
    ini.WriteInteger("S", "i", -12);
    ini.WriteFloat("S", "x", 0.1 + 0.2);
    ini.WriteDateTime("S", "dt", 38060.5);
    EXPECT_EQ(ini.ReadString("S", "w", ""), "1");
    EXPECT_EQ(ini.ReadString("S", "i", ""), "-12");
    EXPECT_EQ(ini.ReadString("S", "x", ""), "0.3");
    EXPECT_EQ(ini.ReadString("S", "dt", ""), "3/14/2004 12:00:00");
    EXPECT_DOUBLE_EQ(ini.ReadDateTime("S", "dt", 0), 38060.5);
}

// A stored time is read in the locale's time format; a value that is no time answers the
// default the caller gives, never midnight.
TEST(IniStore, ReadTimeAnswersTheDefaultForAValueThatIsNoTime) {
    const double def = 0.75;
    const auto at = [](int h, int m, int s) { return (h * 3600 + m * 60 + s) / 86400.0; };
    struct Row {
        const char* stored;
        double time;  // what ReadTime answers
    };
    const Row rows[] = {
        {"13:05:09", at(13, 5, 9)}, {"  08:00:00 ", at(8, 0, 0)}, {"13:05", at(13, 5, 0)},
        {"1:05 PM", at(13, 5, 0)},  {"12:30 AM", at(0, 30, 0)},   {"9 am", at(9, 0, 0)},
        {"abc", def},               {"x1:05", def},               {"12", def},
        {"25:00:00", def},          {"13:61", def},               {"1:2:3:4", def},
        {"13:05 PM", def},          {"13:05:09x", def},           {"1::5", def},
        {"", def},
    };
    for (const Row& row : rows) {
        TMemIniFile ini("");
        ini.WriteString("S", "t", row.stored);
        EXPECT_NEAR(ini.ReadTime("S", "t", def), row.time, 1e-9) << '"' << row.stored << '"';
    }
    // A date-and-time value reads its time the same way.
    TMemIniFile ini("");
    ini.WriteString("S", "a", "abc");
    ini.WriteString("S", "b", "3/14/2004 abc");
    ini.WriteString("S", "c", "13:05");
    EXPECT_DOUBLE_EQ(ini.ReadDateTime("S", "a", def), def);
    EXPECT_DOUBLE_EQ(ini.ReadDateTime("S", "b", def), def);
    EXPECT_NEAR(ini.ReadDateTime("S", "c", def), at(13, 5, 0), 1e-9);
}

TEST(IniStore, Escaping) {
    EXPECT_EQ(EscapeLineBreaks("a\r\nb\r\n"), "a~!~@!a1~b~!~@!a1~");
    EXPECT_EQ(UnescapeLineBreaks("one~!~@!a1~two"), "one\r\ntwo");
    // Lone CR and LF are stored as line breaks too, so no value can split a file line.
    EXPECT_EQ(EscapeLineBreaks("a\rb\nc"), "a~!~@!a1~b~!~@!a1~c");
    EXPECT_EQ(UnescapeLineBreaks(EscapeLineBreaks("x\r\ny")), "x\r\ny");
    TMemIniFile ini("");
    WriteEscapedString(ini, "S", "k", "line1\r\nline2\nline3");
    EXPECT_EQ(ini.FileText(), "[S]\r\nk=line1~!~@!a1~line2~!~@!a1~line3\r\n\r\n");
    EXPECT_EQ(ReadEscapedString(ini, "S", "k", ""), "line1\r\nline2\r\nline3");
    EXPECT_EQ(ReadEscapedString(ini, "S", "none", "d~!~@!a1~e"), "d\r\ne");
}

TEST(IniStore, CreateResolvesBareNamesAndCreatesFiles) {
    TempProgramFolder home;
    auto store = TMemIniFile2::Create("NEW.INI");
    EXPECT_EQ(store->FileName(), home.File("NEW.INI"));
    EXPECT_TRUE(testsupport::FileExists(home.File("NEW.INI")));
    EXPECT_EQ(testsupport::ReadFile(home.File("NEW.INI")), "");
    store->WriteString("S", "k", "v");
    TMemIniFile2::SaveAndFree(store);
    EXPECT_EQ(store, nullptr);
    EXPECT_EQ(testsupport::ReadFile(home.File("NEW.INI")), "[S]\r\nk=v\r\n\r\n");

    std::filesystem::create_directory(home.File("sub"));
    auto withFolder = TMemIniFile2::Create(home.File("sub/X.INI"));
    EXPECT_EQ(withFolder->FileName(), home.File("sub/X.INI"));
    TMemIniFile2::SaveAndFree(withFolder);
}

TEST(IniStore, CreateReportsUnreachableFile) {
    TempProgramFolder home;
    datatest::RecordingDialogs dialogs;
    const std::string path = home.File("no-such-folder/F.INI");
    auto store = TMemIniFile2::Create(path);
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0], "Could not access file: [" + path + "]");
    EXPECT_EQ(store->SectionCount(), 0);
    // Saving into a folder that does not exist fails and keeps the store.
    EXPECT_THROW(TMemIniFile2::SaveAndFree(store), fw::EWriteError);
    EXPECT_NE(store, nullptr);
}

TEST(IniStore, SetupFileSaveLeavesNoBackups) {
    TempProgramFolder home;
    testsupport::WriteFile(home.File("TSETUP.TST"), "[G]\r\nA=1\r\n");
    auto store = TMemIniFile2::Create("TSETUP.TST");
    store->WriteString("G", "A", "2");
    TMemIniFile2::SaveAndFree(store);
    EXPECT_EQ(testsupport::ReadFile(home.File("TSETUP.TST")), "[G]\r\nA=2\r\n\r\n");
    EXPECT_FALSE(testsupport::FileExists(home.File("TSETUP1.BAK")));
    EXPECT_FALSE(testsupport::FileExists(home.File("TSETUP2.BAK")));
}

TEST(IniStore, SetupFileIsWrittenWhenABackupFails) {
    TempProgramFolder home;
    datatest::RecordingDialogs dialogs;
    testsupport::WriteFile(home.File("TSETUP.TST"), "[G]\r\nA=1\r\n");
    auto store = TMemIniFile2::Create("TSETUP.TST");
    store->WriteString("G", "A", "2");
    // A folder in the way of the first backup makes the copy fail.
    std::filesystem::create_directory(home.File("TSETUP1.BAK"));
    std::filesystem::create_directory(home.File("TSETUP1.BAK/keep"));
    TMemIniFile2::SaveAndFree(store);
    ASSERT_EQ(dialogs.Messages().size(), 2u);
    EXPECT_EQ(dialogs.Messages()[0], "Error trying to create [" + home.File("TSETUP1.BAK") + "]");
    EXPECT_EQ(dialogs.Messages()[1], "Copy Failed From [" + home.File("TSETUP.TST") + "]");
    // The second copy is still made and removed again; the settings are written.
    EXPECT_FALSE(testsupport::FileExists(home.File("TSETUP2.BAK")));
    EXPECT_EQ(testsupport::ReadFile(home.File("TSETUP.TST")), "[G]\r\nA=2\r\n\r\n");
}

TEST(IniStoreInterop, PythonConfigparserReadsWhatWeWrite) {
    SKIP_WITHOUT_PROGRAMS("python3");
    TempProgramFolder home;
    auto store = TMemIniFile2::Create("PY.INI");
    const std::string latin = "Caf\xE9 \x80 50";  // cp1252 e-acute and the euro sign
    store->WriteString("Class", "Name", latin);
    store->WriteString("Class", "Mixed Key", "a = b ; not a comment");
    WriteEscapedString(*store, "Notes", "Text", "one\r\ntwo");
    store->WriteString("Notes", "Empty", "");
    TMemIniFile2::SaveAndFree(store);

    const std::string script = home.File("read.py");
    testsupport::WriteFile(script,
                           "import configparser, sys\n"
                           "c = configparser.ConfigParser(interpolation=None, strict=False)\n"
                           "c.optionxform = str\n"
                           "c.read(sys.argv[1], encoding='cp1252')\n"
                           "out = []\n"
                           "for s in c.sections():\n"
                           "    for k, v in c.items(s):\n"
                           "        out.append(s + '|' + k + '|' + v)\n"
                           "sys.stdout.buffer.write('\\n'.join(out).encode('cp1252'))\n");
    std::string cmd = "python3 '" + script + "' '" + home.File("PY.INI") + "'";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string got;
    char buf[256];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) got.append(buf, n);
    ASSERT_EQ(pclose(p), 0);
    EXPECT_EQ(got, "Class|Name|" + latin + "\nClass|Mixed Key|a = b ; not a comment\nNotes|Text|one~!~@!a1~two\nNotes|Empty|");
    const std::string file = testsupport::ReadFile(home.File("PY.INI"));
    for (size_t i = 0; i < file.size(); ++i) {
        if (file[i] == '\n') {
            EXPECT_EQ(file[i - 1], '\r') << "bare LF at " << i;
        }
    }
}

// Large sections are searched through a key index: the lookup rules stay those of small ones
// (case-free, first match wins, the key ends at the first "="), also as keys are added,
// replaced and deleted, with and without a write selection.
TEST(IniStore, LargeSectionsKeepTheLookupRules) {
    TMemIniFile ini("");
    std::string text = "[Big]\r\n";
    for (int k = 0; k < 100; ++k) text += "Key" + std::to_string(k) + "=" + std::to_string(k) + "\r\n";
    text += "key5=second\r\nv=a=b\r\nplain\r\n";
    ini.LoadFromText(text);
    EXPECT_EQ(ini.ReadString("BIG", "KEY5", ""), "5");  // the first of two
    EXPECT_EQ(ini.ReadString("big", "v", ""), "a=b");
    EXPECT_EQ(ini.ReadString("Big", "v=a", "none"), "none");
    EXPECT_EQ(ini.ReadString("Big", "plain", "none"), "none");
    ini.WriteString("big", "NEWKEY", "n");
    EXPECT_EQ(ini.ReadString("Big", "newkey", ""), "n");
    ini.WriteString("Big", "KEY7", "seven");  // replaced where it stands
    std::vector<std::string> keys;
    ini.ReadSection("Big", keys);
    EXPECT_EQ(keys[7], "KEY7");
    ini.DeleteKey("Big", "key5");
    EXPECT_EQ(ini.ReadString("Big", "Key5", ""), "second");  // the later one now comes first
    ini.SelectWriteSection("Big");
    ini.WriteString("Big", "Selected", "s");  // appended through the selection
    ini.SelectWriteSection("");
    EXPECT_EQ(ini.ReadString("Big", "SELECTED", ""), "s");
    ini.WriteString("Big", "selected", "t");  // found again without the selection
    ini.ReadSection("Big", keys);
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "selected"), 1);
    EXPECT_EQ(ini.ReadString("Big", "Selected", ""), "t");
}

// Erasing sections one by one (many of them, and of repeated names) keeps the order, the
// "first section of a name" rule and the write selection right.
TEST(IniStore, ErasingManySectionsKeepsOrderAndSelection) {
    TMemIniFile ini("");
    std::string text;
    for (int s = 0; s < 300; ++s) text += "[S" + std::to_string(s % 100) + "]\r\nK=" + std::to_string(s) + "\r\n";
    ini.LoadFromText(text);
    ini.SelectWriteSection("S99");
    for (int s = 0; s < 90; ++s) ini.EraseSection("s" + std::to_string(s));  // the first of each name
    EXPECT_EQ(ini.SectionCount(), 210);
    EXPECT_EQ(ini.ReadString("S5", "K", ""), "105");
    ini.WriteString("S99", "K", "selected");  // still the first S99
    EXPECT_EQ(ini.ReadString("S99", "K", ""), "selected");
    for (int s = 0; s < 90; ++s) ini.EraseSection("S" + std::to_string(s));
    ini.EraseSection("S99");  // the selected section goes: the selection with it
    ini.WriteString("S99", "K", "again");
    std::vector<std::string> names;
    ini.ReadSections(names);
    ASSERT_EQ(names.size(), 119u);
    EXPECT_EQ(names.front(), "S90");
    EXPECT_EQ(ini.ReadString("S99", "K", ""), "again");  // the S99 of the third round
    EXPECT_NE(ini.FileText().find("[S99]\r\nK=again\r\n"), std::string::npos);
}

// Names that differ only in the case of a cp1252 letter are different names (only a-z fold),
// in small sections searched line by line and in large ones searched through the index.
TEST(IniStore, AccentedLettersKeepTheirCase) {
    for (int filler : {0, 100}) {
        SCOPED_TRACE(filler);
        TMemIniFile ini("");
        std::string text = "[\xC9t\xE9]\r\n";
        for (int k = 0; k < filler; ++k) text += "F" + std::to_string(k) + "=x\r\n";
        text += "\xE9l\xE8ve=lower\r\n\xC9l\xE8ve=upper\r\n[\xE9t\xE9]\r\nk=second\r\n";
        ini.LoadFromText(text);
        EXPECT_EQ(ini.ReadString("\xC9T\xE9", "\xE9L\xE8VE", ""), "lower");
        EXPECT_EQ(ini.ReadString("\xC9t\xE9", "\xC9l\xE8ve", ""), "upper");
        EXPECT_EQ(ini.ReadString("\xC9t\xE9", "\xC9L\xC8VE", "none"), "none");
        EXPECT_EQ(ini.ReadString("\xE9T\xE9", "K", ""), "second");  // the other section
        EXPECT_EQ(ini.ReadString("\xC9t\xE9", "k", "none"), "none");
        ini.WriteString("\xC9t\xE9", "\xC9L\xE8VE", "new");  // replaces the upper one in place
        std::vector<std::string> values;
        ini.ReadSectionValues("\xC9t\xE9", values);
        ASSERT_EQ(values.size(), static_cast<size_t>(filler) + 2);
        EXPECT_EQ(values[static_cast<size_t>(filler)], "\xE9l\xE8ve=lower");
        EXPECT_EQ(values.back(), "\xC9L\xE8VE=new");
        ini.EraseSection("\xE9t\xE9");
        ini.ReadSections(values);
        EXPECT_EQ(values, std::vector<std::string>{"\xC9t\xE9"});
    }
}

// An erased section's name can come back: a new section of that name goes to the end, and
// the one behind it of the same name is found until then.
TEST(IniStore, ErasedSectionsCanBeAddedAgain) {
    TMemIniFile ini("");
    std::string text;
    for (int s = 0; s < 200; ++s) text += "[S" + std::to_string(s) + "]\r\nK=" + std::to_string(s) + "\r\n";
    text += "[s7]\r\nK=later\r\n";
    ini.LoadFromText(text);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        for (int s = 0; s < 200; s += 2) ini.EraseSection("S" + std::to_string(s));
        for (int s = 1; s < 200; s += 2) EXPECT_EQ(ini.ReadString("s" + std::to_string(s), "k", ""), round == 0 ? std::to_string(s) : "r");
        for (int s = 0; s < 200; s += 2) EXPECT_EQ(ini.ReadString("S" + std::to_string(s), "K", "gone"), "gone");
        for (int s = 0; s < 200; s += 2) ini.WriteString("S" + std::to_string(s), "K", "back");
        for (int s = 1; s < 200; s += 2) ini.EraseSection("s" + std::to_string(s));
        EXPECT_EQ(ini.ReadString("S7", "K", "gone"), round == 0 ? "later" : "gone");  // the second of the name
        ini.EraseSection("S7");
        for (int s = 1; s < 200; s += 2) ini.WriteString("S" + std::to_string(s), "K", "r");
        EXPECT_EQ(ini.SectionCount(), 200);
        EXPECT_EQ(ini.ReadString("S0", "K", ""), "back");
    }
    std::vector<std::string> names;
    ini.ReadSections(names);
    ASSERT_EQ(names.size(), 200u);
    EXPECT_EQ(names.front(), "S0");
    EXPECT_EQ(names.back(), "S199");
    EXPECT_EQ(ini.FileText().find("[S0]\r\nK=back\r\n\r\n[S2]\r\n"), 0u);
}

// A run of reads in file order is served from the line after the last one found; a later
// line repeating a key must not be taken for the first.
TEST(IniStore, InOrderReadsStillFindTheFirstOfAKey) {
    TMemIniFile ini("");
    std::string text = "[Big]\r\n";
    for (int k = 0; k < 40; ++k) text += "Key" + std::to_string(k) + "=" + std::to_string(k) + "\r\n";
    text += "key0=dup\r\nplain\r\nKEY39=dup\r\nLast=end\r\n";
    ini.LoadFromText(text);
    for (int k = 0; k < 40; ++k) ASSERT_EQ(ini.ReadString("BIG", "KEY" + std::to_string(k), ""), std::to_string(k));
    EXPECT_EQ(ini.ReadString("Big", "key0", ""), "0");  // the next line repeats key0
    EXPECT_EQ(ini.ReadString("Big", "key39", ""), "39");
    EXPECT_EQ(ini.ReadString("Big", "Key0", ""), "0");
    EXPECT_EQ(ini.ReadString("Big", "Plain", "none"), "none");
    EXPECT_EQ(ini.ReadString("Big", "last", ""), "end");
    ini.WriteString("Big", "key39", "new");  // replaces the first, keeps the second
    EXPECT_EQ(ini.ReadString("Big", "Key38", ""), "38");
    EXPECT_EQ(ini.ReadString("Big", "Key39", ""), "new");
    EXPECT_NE(ini.FileText().find("KEY39=dup\r\n"), std::string::npos);
    ini.DeleteKey("Big", "key39");
    EXPECT_EQ(ini.ReadString("Big", "Key38", ""), "38");
    EXPECT_EQ(ini.ReadString("Big", "Key39", ""), "dup");
}

// Values rewritten many times in one section, and keys deleted, leave the file as if each
// line had been written once.
TEST(IniStore, RewrittenValuesKeepTheFileWhole) {
    TMemIniFile ini("");
    std::string expected = "[S]\r\n";
    for (int k = 0; k < 50; ++k) ini.WriteString("S", "K" + std::to_string(k), "first");
    for (int round = 0; round < 40; ++round)
        for (int k = 0; k < 50; ++k) ini.WriteString("s", "k" + std::to_string(k), std::string(static_cast<size_t>(round % 7), 'v') + std::to_string(round));
    for (int k = 0; k < 50; k += 5) ini.DeleteKey("S", "K" + std::to_string(k));
    for (int k = 0; k < 50; ++k)
        if (k % 5 != 0) expected += "k" + std::to_string(k) + "=vvvv39\r\n";
    EXPECT_EQ(ini.FileText(), expected + "\r\n");
    EXPECT_EQ(ini.ReadString("S", "K49", ""), "vvvv39");
    EXPECT_EQ(ini.ReadString("S", "K45", "gone"), "gone");
}

// A write selection keeps its key list parallel to the section's lines: a line that reaches
// the section under another spelling of its name is neither lost nor overwritten by later
// writes through the selection.
TEST(IniStore, WriteSelectionSeesLinesAddedUnderAnotherSpelling) {
    TMemIniFile ini("");
    ini.SelectWriteSection("S");
    ini.WriteString("s", "x", "1");  // the ordinary path: the name is not spelled as selected
    ini.WriteString("S", "y", "2");
    ini.WriteString("S", "y", "3");
    ini.WriteString("S", "x", "4");
    ini.SelectWriteSection("");
    EXPECT_EQ(ini.FileText(), "[S]\r\nx=4\r\ny=3\r\n\r\n");
}

// Loading new text under a write selection: the selection stays on the section at its place
// when that section still has its name (its keys read anew from the new lines), and is
// dropped otherwise, so a write never lands in another section or beyond its lines.
TEST(IniStore, WriteSelectionAcrossReload) {
    struct Case {
        const char* reload;
        const char* expected;
    } cases[] = {
        {"[A]\r\n[B]\r\nk0=x\r\n", "[A]\r\n\r\n[B]\r\nk0=x\r\nk3=new\r\n\r\n"},
        {"[A]\r\n[b]\r\nk3=old\r\nk4=x\r\n", "[A]\r\n\r\n[b]\r\nk3=new\r\nk4=x\r\n\r\n"},
        {"[A]\r\n[C]\r\nk3=c\r\n", "[A]\r\n\r\n[C]\r\nk3=c\r\n\r\n[B]\r\nk3=new\r\n\r\n"},
        {"[B]\r\n", "[B]\r\nk3=new\r\n\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reload);
        TMemIniFile ini("");
        ini.LoadFromText("[A]\r\n[B]\r\nk0=0\r\nk1=1\r\nk2=2\r\nk3=3\r\nk4=4\r\n");
        ini.SelectWriteSection("B");
        ini.LoadFromText(c.reload);
        ini.WriteString("B", "k3", "new");
        ini.SelectWriteSection("");
        EXPECT_EQ(ini.FileText(), c.expected);
    }
}

// Through a selection the empty key names the first line without "="; when that line is
// replaced in a large section, a later ordinary read of the empty key finds it, as it would
// in a small section.
TEST(IniStore, SelectedWriteOverALineWithoutKey) {
    for (int filler : {0, 60}) {
        SCOPED_TRACE(filler);
        TMemIniFile ini("");
        std::string text = "[S]\r\njunk\r\n";
        for (int k = 0; k < filler; ++k) text += "F" + std::to_string(k) + "=x\r\n";
        text += "=later\r\n";
        ini.LoadFromText(text);
        EXPECT_EQ(ini.ReadString("S", "F1", "none"), filler ? "x" : "none");  // builds the index when large
        ini.SelectWriteSection("S");
        ini.WriteString("S", "", "first");
        ini.SelectWriteSection("");
        EXPECT_EQ(ini.ReadString("S", "", ""), "first");
        std::vector<std::string> values;
        ini.ReadSectionValues("S", values);
        EXPECT_EQ(values.front(), "=first");
        EXPECT_EQ(values.back(), "=later");
    }
}

// Most sections erased, then new ones added: the emptied places are given back while the
// order, the sections of repeated names behind each other and the write selection stay right.
TEST(IniStore, AddingAfterManyErasesKeepsNamesAndSelection) {
    TMemIniFile ini("");
    std::string text;
    for (int s = 0; s < 400; ++s) text += "[S" + std::to_string(s % 100) + "]\r\nK=" + std::to_string(s) + "\r\n";
    ini.LoadFromText(text);
    for (int s = 0; s < 100; ++s) ini.EraseSection("S" + std::to_string(s));  // the first round
    for (int s = 0; s < 100; ++s)
        if (s != 42) ini.EraseSection("s" + std::to_string(s));              // the second round
    for (int s = 0; s < 90; ++s) ini.EraseSection("S" + std::to_string(s));  // most of the third
    for (int s = 0; s < 40; ++s)
        if (s != 42) ini.EraseSection("S" + std::to_string(s));  // some of the fourth
    // Left: of the third round S42 (its second round went first) and S90..S99, of the fourth
    // S40..S99.
    ini.SelectWriteSection("S95");  // the third round's S95
    EXPECT_EQ(ini.ReadString("S95", "K", ""), "295");
    for (int n = 0; n < 300; ++n) ini.WriteString("N" + std::to_string(n), "K", "n");
    ini.WriteString("S95", "K", "selected");
    ini.SelectWriteSection("");
    EXPECT_EQ(ini.ReadString("S42", "K", ""), "242");
    ini.EraseSection("S42");
    EXPECT_EQ(ini.ReadString("S42", "K", ""), "342");
    ini.EraseSection("S95");
    EXPECT_EQ(ini.ReadString("S95", "K", ""), "395");
    EXPECT_EQ(ini.ReadString("S55", "K", ""), "355");
    EXPECT_EQ(ini.ReadString("S5", "K", "gone"), "gone");
    std::vector<std::string> names;
    ini.ReadSections(names);
    std::vector<std::string> expected;
    for (int s = 290; s < 400; ++s)
        if (s != 295 && (s < 300 || s >= 340)) expected.push_back("S" + std::to_string(s % 100));
    for (int n = 0; n < 300; ++n) expected.push_back("N" + std::to_string(n));
    EXPECT_EQ(names, expected);
    EXPECT_EQ(ini.FileText().find("[S90]\r\nK=290\r\n\r\n[S91]\r\nK=291\r\n"), 0u);
    EXPECT_EQ(ini.SectionCount(), static_cast<int>(expected.size()));
}

// A name held more than once (a text that repeats a section by design, a file joined by hand):
// listed once, and joined into the first of the name, which keeps its place; each key comes
// from the first copy that holds it.
TEST(IniStore, SectionsHeldMoreThanOnceAreJoinedIntoTheFirst) {
    TMemIniFile store("");
    store.LoadFromText("[A]\r\nx=1\r\n[B]\r\ny=2\r\n[A]\r\nx=9\r\nz=3\r\n[a]\r\nw=4\r\nz=8\r\n[B]\r\n");
    EXPECT_EQ(store.RepeatedSections(), (std::vector<std::string>{"A", "B"}));
    store.SelectReadSection("A");
    EXPECT_EQ(store.ReadString("A", "z", "none"), "none");
    store.JoinRepeatedSection("a");
    EXPECT_EQ(store.RepeatedSections(), std::vector<std::string>{"B"});
    EXPECT_EQ(store.ReadString("A", "z", "none"), "3");  // the read selection takes the joined keys
    store.SelectReadSection("");
    EXPECT_EQ(store.ReadString("A", "x", ""), "1");
    EXPECT_EQ(store.ReadString("A", "w", ""), "4");
    store.JoinRepeatedSection("B");
    EXPECT_TRUE(store.RepeatedSections().empty());
    EXPECT_TRUE(store.HasSection("b"));
    EXPECT_FALSE(store.HasSection("C"));
    EXPECT_EQ(store.FileText(), "[A]\r\nx=1\r\nz=3\r\nw=4\r\n\r\n[B]\r\ny=2\r\n\r\n");
    // A section written after the join goes to the one section left.
    store.WriteString("A", "v", "5");
    EXPECT_EQ(store.SectionCount(), 2);
    EXPECT_EQ(store.ReadString("A", "v", ""), "5");
}

}  // namespace ini_store_test
