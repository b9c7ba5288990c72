#include <gtest/gtest.h>

#include "controls/command_tables.h"
#include "controls/ui_support.h"
#include "framework/core/component_stream.h"
#include "framework/core/streams.h"
#include "support/temp_folder.h"

namespace command_tables_test {

using namespace controls;

namespace {
constexpr uint8_t C = ssfCtrl, S = ssfShift, A = ssfAlt;

// A processor with only the named table active.
TUiCommandProcessor& OnlyActive(TUiCommandProcessor& p, const std::string& name) {
    for (int i = 0; i < p.TableCount(); ++i) p.Table(i)->SetActive(p.Table(i)->Name() == name);
    return p;
}
}  // namespace

TEST(CommandProcessor, BuiltInTables) {
    TUiCommandProcessor p;
    ASSERT_EQ(p.TableCount(), 3);
    EXPECT_EQ(p.Table(0)->Name(), "Default");
    EXPECT_TRUE(p.Table(0)->Active());
    EXPECT_EQ(p.Table(0)->Count(), 64);
    EXPECT_EQ(p.Table(1)->Name(), "WordStar");
    EXPECT_FALSE(p.Table(1)->Active());
    EXPECT_EQ(p.Table(1)->Count(), 40);
    EXPECT_EQ(p.Table(2)->Name(), "Grid");
    EXPECT_EQ(p.Table(2)->Count(), 38);
    EXPECT_EQ(CommandName(ccLeft), "ccLeft");
    EXPECT_EQ(CommandName(ccGotoMarker0 + 5), "ccGotoMarker5");
}

TEST(CommandProcessor, DefaultTableKeys) {
    struct Case {
        uint8_t key, flags;
        uint16_t code;
    };
    const Case cases[] = {
        {0x25, 0, 46},       // Left
        {'5', C | S, 63},    // Ctrl+Shift+5: set marker 5
        {0x76, 0, 252},      // F7: no command
        {'5', C, 37},        // Ctrl+5: go to marker 5
        {0x08, A, 54},       // Alt+Backspace
        {0x0D, C, 47},       // Ctrl+Enter
        {0x0D, 0, 252},      // Enter alone is no command
        {'Z', C | S, 53},    // redo
        {0x10, 0, 252},      // Shift with nothing pending
        {0x2E, S, 8},        // Shift+Del cuts
    };
    TUiCommandProcessor p;
    for (const Case& c : cases) EXPECT_EQ(p.TranslateKey(c.key, c.flags), c.code) << int(c.key) << "/" << int(c.flags);
}

TEST(CommandProcessor, WordStarSequences) {
    TUiCommandProcessor p;
    OnlyActive(p, "WordStar");
    struct Step {
        uint8_t key, flags;
        uint16_t code;
    };
    const std::vector<std::vector<Step>> sequences = {
        {{'Q', C, 255}, {'S', 0, 42}},
        {{'Q', C, 255}, {'S', C, 42}},
        {{'Q', C, 255}, {'X', 0, 255 - 1}},
        {{'Q', C, 255}, {0x10, S, 255}, {'S', S, 254}},  // Shift alone keeps the sequence
        {{'K', C, 255}, {'3', 0, 61}},
        {{'P', C, 7}, {'Q', C, 252}, {'S', C, 46}},     // after Ctrl+P the next key is literal
        {{'Y', C, 13}},
        {{'Q', C, 255}, {'S', A, 254}, {0x25, 0, 252}},              // the second key takes no Alt
        {{'Q', C, 255}, {0x14, 0, 255}, {0x90, 0, 255}, {'D', 0, 16}},  // lock keys keep the sequence
        {{'P', C, 7}, {0x10, S, 252}, {'X', C, 252}, {'X', C, 15}},   // a modifier leaves the literal key to come
    };
    for (size_t i = 0; i < sequences.size(); ++i)
        for (const Step& s : sequences[i]) EXPECT_EQ(p.TranslateKey(s.key, s.flags), s.code) << "sequence " << i;
}

TEST(CommandProcessor, TablesAreSearchedInOrder) {
    TUiCommandProcessor p;
    p.Table(1)->SetActive(true);
    EXPECT_EQ(p.TranslateKey('X', C), ccCut);   // Default comes first
    EXPECT_EQ(p.TranslateKey('E', C), ccUp);    // only WordStar knows Ctrl+E
    // A command 0 entry never takes effect: the search goes on.
    p.Table(0)->ReplaceEntry(p.Table(0)->FindKeys({'X', C, 0, 0, 0}), {'X', C, 0, 0, ccNone});
    EXPECT_EQ(p.TranslateKey('X', C), ccDown);
}

TEST(CommandProcessor, AddingEntriesAndTables) {
    TUiCommandProcessor p;
    EXPECT_THROW(p.AddEntryToTable("default", {0x25, 0, 0, 0, 99}), EDuplicateCommand);
    EXPECT_THROW(p.AddEntryToTable("NoSuchTable", {0x76, 0, 0, 0, 300}), ETableNotFound);
    p.AddEntryToTable("default", {0x76, 0, 0, 0, 300});
    EXPECT_EQ(p.TranslateKey(0x76, 0), 300);

    EXPECT_EQ(p.Table(p.CreateTable("Default", true))->Name(), "Default1");
    EXPECT_EQ(p.Table(p.CreateTable("Default7", true))->Name(), "Default2");
    EXPECT_EQ(p.Table(p.CreateTable("Table2", true))->Name(), "Table2");
    EXPECT_EQ(p.Table(p.CreateTable("9", true))->Name(), "9");
    EXPECT_EQ(p.FindTable("wordSTAR"), p.Table(1));
    EXPECT_EQ(p.FindTable("Nothing"), nullptr);
    EXPECT_THROW(p.Table(0)->GetEntry(64 + 1), fw::EListError);
}

namespace {
struct Pair {
    uint32_t keys;
    int32_t cmd;
    bool operator==(const Pair&) const = default;
};
struct StoredTable {
    std::string name;
    bool active;
    std::vector<Pair> pairs;
};
std::vector<StoredTable> ReadStored(fw::TMemoryStream& ms) {
    ms.SetPosition(0);
    fw::TReader r(ms);
    std::vector<StoredTable> out;
    r.ReadListBegin();
    while (!r.EndOfList()) {
        StoredTable t;
        t.name = r.ReadString();
        t.active = r.ReadBoolean();
        r.ReadListBegin();
        while (!r.EndOfList()) {
            uint32_t k = static_cast<uint32_t>(r.ReadInteger());
            t.pairs.push_back({k, r.ReadInteger()});
        }
        r.ReadListEnd();
        out.push_back(t);
    }
    r.ReadListEnd();
    return out;
}
}  // namespace

TEST(CommandProcessor, StoresOnlyDifferencesFromBuiltInTables) {
    TUiCommandProcessor p;
    {
        fw::TMemoryStream ms;
        fw::TWriter w(ms);
        p.WriteTableList(w);
        auto stored = ReadStored(ms);
        ASSERT_EQ(stored.size(), 3u);
        for (const auto& t : stored) EXPECT_TRUE(t.pairs.empty()) << t.name;
        EXPECT_TRUE(stored[0].active);
        EXPECT_FALSE(stored[2].active);
    }
    TUiCommandTable& def = *p.Table(0);
    def.DeleteEntry(def.FindKeys({'Z', C, 0, 0, 0}));
    p.AddEntryToTable("Default", {0x74, 0, 0, 0, ccUndo});
    p.CreateTable("Mine", false);
    p.AddEntryToTable("Mine", {0x41, 0, 0x42, 0x80, 400});
    fw::TMemoryStream ms;
    {
        fw::TWriter w(ms);
        p.WriteTableList(w);
    }
    auto stored = ReadStored(ms);
    ASSERT_EQ(stored.size(), 4u);
    EXPECT_EQ(stored[0].pairs, (std::vector<Pair>{{0x0000045A, 0}, {0x00000074, 72}}));
    EXPECT_EQ(stored[3].name, "Mine");
    EXPECT_EQ(stored[3].pairs, (std::vector<Pair>{{0x80420041u, 400}}));

    TUiCommandProcessor q;
    ms.SetPosition(0);
    fw::TReader r(ms);
    q.ReadTableList(r);
    ASSERT_EQ(q.TableCount(), 4);
    EXPECT_EQ(q.Table(0)->Count(), 64);
    EXPECT_EQ(q.Table(0)->Entries(), def.Entries());
    EXPECT_EQ(q.Table(3)->Entries(), p.Table(3)->Entries());
    EXPECT_EQ(q.TranslateKey('Z', C), ccPassKey);
    EXPECT_EQ(q.TranslateKey(0x74, 0), ccUndo);
}

TEST(CommandProcessor, ReadingAppliesPairsToBuiltIns) {
    // A zero command for a key the table lacks is appended; a present key changes or goes.
    fw::TMemoryStream ms;
    {
        fw::TWriter w(ms);
        w.WriteListBegin();
        w.WriteString("GRID");
        w.WriteBoolean(true);
        w.WriteListBegin();
        for (auto [k, c] : std::vector<std::pair<int32_t, int32_t>>{{0x71, 0}, {0x25, 99}, {0x77, 0}}) {
            w.WriteInteger(k);
            w.WriteInteger(c);
        }
        w.WriteListEnd();
        w.WriteListEnd();
    }
    ms.SetPosition(0);
    fw::TReader r(ms);
    TUiCommandProcessor p;
    p.ReadTableList(r);
    ASSERT_EQ(p.TableCount(), 1);
    const TUiCommandTable& t = *p.Table(0);
    EXPECT_EQ(t.Count(), 38);
    EXPECT_EQ(t.FindKeys({0x71, 0, 0, 0, 0}), -1);
    EXPECT_EQ(t.GetEntry(0).Command, 99);
    EXPECT_EQ(t.GetEntry(37), (TUiCommandEntry{0x77, 0, 0, 0, 0}));
}

TEST(CommandTableFile, SavesAndLoadsTheTextForm) {
    testsupport::TempProgramFolder home;
    TUiCommandProcessor p;
    p.SaveTable("wordstar", home.File("ws.txt"));
    const std::string text = testsupport::ReadFile(home.File("ws.txt"));
    EXPECT_EQ(text.substr(0, 10 + 2 + 22), "WordStar\r\n  83   4   0   0    46\r\n");
    EXPECT_NE(text.find("  81   4  83 128    42\r\n"), std::string::npos);

    const int at = p.LoadTable(home.File("ws.txt"));
    EXPECT_EQ(p.Table(at)->Name(), "WordStar1");
    EXPECT_EQ(p.Table(at)->Entries(), p.Table(1)->Entries());
    p.SaveTable("NoSuch", home.File("none.txt"));
    EXPECT_FALSE(testsupport::FileExists(home.File("none.txt")));
}

TEST(CommandTableFile, BadFilesAreRefused) {
    testsupport::TempProgramFolder home;
    const std::pair<const char*, const char*> files[] = {
        {"range.txt", "Mine\r\n 300   0   0   0    46\r\n"},       // a key does not fit its byte
        {"cmd.txt", "Mine\r\n  37   0   0   0 70000\r\n"},          // nor a command its word
        {"neg.txt", "Mine\r\n  37  -1   0   0    46\r\n"},
        {"text.txt", "Mine\r\n  37   0   0   0  left\r\n"},
        {"short.txt", "Mine\r\n  37   0   0\r\n"},
    };
    for (auto [name, body] : files) {
        testsupport::WriteFile(home.File(name), body);
        TUiCommandProcessor p;
        EXPECT_THROW(p.LoadTable(home.File(name)), fw::EInOutError) << name;
        EXPECT_EQ(p.TableCount(), 3) << name;
    }
    TUiCommandProcessor p;
    EXPECT_THROW(p.LoadTable(home.File("missing.txt")), fw::EInOutError);
    // Blank lines and any blanks between numbers are fine.
    testsupport::WriteFile(home.File("ok.txt"), "Mine\n37 0 0 0 46\n\n\t38  0 0 0 73\n");
    const int at = p.LoadTable(home.File("ok.txt"));
    EXPECT_EQ(p.Table(at)->Count(), 2);
    EXPECT_EQ(p.Table(at)->GetEntry(1).Command, 73);
}
}  // namespace command_tables_test
