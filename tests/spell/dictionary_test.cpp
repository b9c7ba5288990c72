// Main dictionary files, look-up, the user dictionary and the exclusion list.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>
#include <set>

#include "framework/core/exception.h"
#include "framework/core/files.h"
#include "spell/dictionary.h"
#include "spell/dictionary_builder.h"
#include "spell/oem_text.h"
#include "spell/suggestions.h"
#include "spell_fixtures.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace dictionary_test {

using spell::TDCTFile;
using spell::TDictionary;
using spelltest::DictionaryFixture;
using testsupport::ReadFile;
using testsupport::WriteFile;

namespace {

// A ".DCT" file from raw node words, header bytes outside the magic filled with junk.
std::string RawDictionary(const std::vector<uint32_t>& nodes, char filler = '\0') {
    std::string bytes(spell::DctHeaderSize, filler);
    std::memset(bytes.data() + 1, 0, spell::DctMagicSize);
    std::memcpy(bytes.data() + 1, spell::DctMagic, std::strlen(spell::DctMagic));
    for (uint32_t n : nodes)
        for (int s = 0; s < 32; s += 8) bytes.push_back(static_cast<char>((n >> s) & 0xFF));
    return bytes;
}

std::string RandomWord(std::mt19937& rng, const std::string& alphabet, int minLen, int maxLen) {
    std::uniform_int_distribution<int> len(minLen, maxLen), pick(0, int(alphabet.size()) - 1);
    std::string w;
    for (int i = len(rng); i > 0; --i) w.push_back(alphabet[pick(rng)]);
    return w;
}

}  // namespace

TEST(LinkedList, KeepsHeadTailAndCountThroughEveryOperation) {
    struct N : spell::TLinkedListNode {
        explicit N(int v) : v(v) {}
        int v;
    };
    spell::TLinkedList list;
    auto* a = new N(1);
    auto* b = new N(2);
    auto* c = new N(3);
    list.Append(b);
    list.Prepend(a);
    list.InsertBefore(c, nullptr);  // in front of no node: prepends
    EXPECT_EQ(list.Head(), c);
    EXPECT_EQ(list.Tail(), b);
    EXPECT_EQ(list.FindPrevious(b), a);
    EXPECT_EQ(list.FindPrevious(c), nullptr);
    list.Remove(b);
    EXPECT_EQ(list.Tail(), a);
    EXPECT_EQ(list.Count(), 2);
    delete b;
    list.Delete(c);
    EXPECT_EQ(list.Head(), a);
    EXPECT_EQ(list.Tail(), a);
    list.Append(nullptr);
    EXPECT_EQ(list.Count(), 1);
}

TEST(DictionaryFile, BuiltDictionaryAgreesWithSetMembership) {
    std::mt19937 rng(20240611);
    const std::string alphabet = "abcdefghijklmnopqrstuvwxyz'\x82\x87";  // with cp437 e-acute and c-cedilla
    std::set<std::string> listed;
    while (listed.size() < 3000) listed.insert(spell::OemLowerCase(RandomWord(rng, alphabet, 1, 12)));
    // Possessive forms are not stored (the look-up strips "'s"); keep them out of the truth.
    std::vector<std::string> words;
    for (const auto& w : listed)
        if (!(w.size() >= 2 && w.compare(w.size() - 2, 2, "'s") == 0)) words.push_back(w);
    DictionaryFixture fx(words);
    TDCTFile& file = *fx.dict->FirstFile();
    ASSERT_GT(file.NodeCount(), 1000u);
    for (const auto& w : words) EXPECT_TRUE(file.ContainsWord(w)) << w;
    const std::set<std::string> truth(words.begin(), words.end());
    int checked = 0;
    while (checked < 10000) {
        const std::string w = RandomWord(rng, alphabet, 1, 14);
        if (truth.count(w)) continue;
        ++checked;
        EXPECT_FALSE(file.ContainsWord(w)) << w;
    }
}

TEST(DictionaryFile, NodesOnBothSidesOfABlockBoundary) {
    testsupport::TempProgramFolder folder;
    // Node 1: 'a' with children at 128; node 128 is the last word of block 0, node 129 the
    // first of block 1.
    std::vector<uint32_t> nodes(129, 0);
    nodes[0] = spell::MakeNode('a', true, false, 128);
    nodes[127] = spell::MakeNode('b', false, true, 0);
    nodes[128] = spell::MakeNode('c', true, true, 0);
    const std::string path = folder.File("EDGE.DCT");
    WriteFile(path, RawDictionary(nodes, 'x'));  // junk in byte 0 and bytes 51-82 is accepted
    TDCTFile file(path);
    EXPECT_EQ(file.DictionaryNode(128), nodes[127]);
    EXPECT_EQ(file.CurrentBlock(), 0);
    EXPECT_EQ(file.DictionaryNode(129), nodes[128]);
    EXPECT_EQ(file.CurrentBlock(), 1);
    EXPECT_TRUE(file.ContainsWord("ab"));
    EXPECT_TRUE(file.ContainsWord("ac"));
    EXPECT_FALSE(file.ContainsWord("ad"));
    EXPECT_FALSE(file.ContainsWord("a"));
    EXPECT_FALSE(file.ContainsWord(""));
}

TEST(DictionaryFile, OneLetterWordInTheFirstGroup) {
    testsupport::TempProgramFolder folder;
    const std::string path = folder.File("ONE.DCT");
    WriteFile(path, RawDictionary({spell::MakeNode('a', false, true, 0), spell::MakeNode('i', true, true, 0)}));
    TDCTFile file(path);
    EXPECT_TRUE(file.ContainsWord("a"));
    EXPECT_TRUE(file.ContainsWord("i"));
    EXPECT_FALSE(file.ContainsWord("o"));
}

TEST(DictionaryFile, MissingAndWrongFilesAreReported) {
    testsupport::TempProgramFolder folder;
    TDictionary dict;
    EXPECT_FALSE(dict.AddDictionaryFile(folder.File("NONE.DCT")));
    EXPECT_FALSE(dict.Open());
    try {
        TDCTFile file(folder.File("NONE.DCT"));
        ADD_FAILURE() << "opened a missing file";
    } catch (const fw::EFOpenError& e) {
        EXPECT_EQ(e.Message, "Dictionary not found : " + folder.File("NONE.DCT"));
    }
    std::string bad = RawDictionary({spell::MakeNode('a', true, true, 0)});
    bad[50] = 'X';  // inside the NUL tail of the magic
    WriteFile(folder.File("BAD.DCT"), bad);
    try {
        dict.AddDictionaryFile(folder.File("BAD.DCT"));
        ADD_FAILURE() << "accepted a wrong magic";
    } catch (const spell::TEDictionaryCorrupt& e) {
        EXPECT_EQ(e.Message, "Dictionary Corrupt.");
    }
    WriteFile(folder.File("SHORT.DCT"), "Lettergraph");
    EXPECT_THROW(dict.AddDictionaryFile(folder.File("SHORT.DCT")), spell::TEDictionaryCorrupt);
}

TEST(DictionaryFile, DamagedGraphsRaiseInsteadOfReadingStaleBytesOrLooping) {
    struct Row {
        const char* name;
        std::vector<uint32_t> nodes;
        const char* word;
    };
    std::vector<uint32_t> endless(300, spell::MakeNode('a', false, false, 0));  // no last sibling
    std::vector<uint32_t> runsOff = {spell::MakeNode('a', false, false, 0), spell::MakeNode('b', false, false, 0)};
    const Row rows[] = {
        {"child past the end", {spell::MakeNode('a', true, false, 5000)}, "ab"},
        {"group runs off the end", runsOff, "z"},
        {"group longer than the byte values", endless, "z"},
        {"child index zero inside a walk", {spell::MakeNode('a', true, false, 1), 0}, "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"},
    };
    for (const Row& row : rows) {
        testsupport::TempProgramFolder folder;
        const std::string path = folder.File("DAMAGED.DCT");
        WriteFile(path, RawDictionary(row.nodes));
        TDictionary dict;
        ASSERT_TRUE(dict.AddDictionaryFile(path));
        if (std::string(row.name) == "child index zero inside a walk") {
            // A child pointing back at its own group: the walk is bounded by the word length.
            EXPECT_FALSE(dict.CheckWord(row.word)) << row.name;
            auto list = spell::SuggestWords(dict, "aab", 5);  // bounded as well
            EXPECT_LE(list->Count(), 5);
            continue;
        }
        try {
            dict.CheckWord(row.word);
            ADD_FAILURE() << row.name << ": no error";
        } catch (const spell::TEDictionaryCorrupt& e) {
            EXPECT_NE(e.Message.find("Damaged dictionary"), std::string::npos) << row.name << ": " << e.Message;
        }
    }
}

TEST(Dictionary, CheckWordConsultsExclusionsThenUserWordsThenFiles) {
    DictionaryFixture fx({"the", "cat", "sat", "dog", "caf\x82"});
    testsupport::WriteFile(fx.folder.File("EXCLUDE.TXT"), "dog\r\nzorp\r\n");
    fx.dict->UserWords().Add("zorp");
    fx.dict->UserWords().Add("blick");
    ASSERT_TRUE(fx.dict->LoadExclusionList("EXCLUDE.TXT"));  // found in the dictionary's folder
    struct Row {
        const char* word;
        bool known;
    } rows[] = {
        {"cat", true},   {"Cat", true},   {"CAT", true},     {"cat's", true},   {"CAT'S", true},
        {"cats", false}, {"ca", false},   {"", false},       {"dog", false},    {"zorp", false},
        {"blick", true}, {"Blick's", true}, {"caf\x82", true}, {"CAF\x90", true},  // cp437 E-acute folds
        {"sat'", false},
    };
    for (const Row& r : rows) EXPECT_EQ(fx.dict->CheckWord(r.word), r.known) << r.word;
    EXPECT_FALSE(fx.dict->LoadExclusionList("NOWHERE.TXT"));
    EXPECT_TRUE(fx.dict->CheckWord("dog"));
}

TEST(Dictionary, AddedWordsAreSavedSortedWithCrLfAndMergedWithOutsideChanges) {
    DictionaryFixture fx({"the", "cat"});
    EXPECT_FALSE(fx.dict->OpenUserDictionary("CUSTOM.DIC"));
    EXPECT_EQ(fx.dict->UserFileName(), fx.folder.File("CUSTOM.DIC"));
    EXPECT_FALSE(fx.dict->AddUserWord("Cat"));
    EXPECT_FALSE(fx.dict->AddUserWord("cat's"));
    EXPECT_TRUE(fx.dict->AddUserWord("Zebu"));
    EXPECT_TRUE(fx.dict->AddUserWord("aardvark"));
    EXPECT_TRUE(fx.dict->AddUserWord("Mole's"));
    EXPECT_TRUE(fx.dict->Changed());
    fx.dict->SaveUserDictionary();
    EXPECT_FALSE(fx.dict->Changed());
    EXPECT_EQ(ReadFile(fx.folder.File("CUSTOM.DIC")), "aardvark\r\nmole's\r\nzebu\r\n");
    // Someone else writes the file; the next save keeps their word too, as they wrote it.
    WriteFile(fx.folder.File("CUSTOM.DIC"), "aardvark\r\nKiwi\r\nzebu\r\n");
    EXPECT_TRUE(fx.dict->AddUserWord("bongo"));
    fx.dict->SaveUserDictionary();
    EXPECT_EQ(ReadFile(fx.folder.File("CUSTOM.DIC")), "aardvark\r\nbongo\r\nKiwi\r\nmole's\r\nzebu\r\n");
    // Only the letters A-Z are lower-cased in an added word (cp437 E-acute stays a capital).
    EXPECT_TRUE(fx.dict->AddUserWord("\x90LAN"));
    fx.dict->SaveUserDictionary();
    EXPECT_NE(("\n" + ReadFile(fx.folder.File("CUSTOM.DIC"))).find("\n\x90lan\r\n"), std::string::npos);
    // Reading it back in a new dictionary.
    fx.dict.reset();
    TDictionary again;
    again.AddDictionaryFile(fx.dctPath);
    EXPECT_TRUE(again.OpenUserDictionary("CUSTOM.DIC"));
    EXPECT_TRUE(again.CheckWord("Kiwi"));
    EXPECT_TRUE(again.CheckWord("bongo"));
}

// A word list another program saved as UTF-8: its letters come in as the dictionary's own
// (cp437); one holding a letter cp437 lacks gives no word, says which line holds it, and is
// not written over by a save.
TEST(Dictionary, AUserWordListInUtf8ComesInAsTheDictionarysLetters) {
    DictionaryFixture fx({"cat"});
    const std::string custom = fx.folder.File("CUSTOM.DIC");
    WriteFile(custom, "\xEF\xBB\xBFz\xC3\xB6rp\r\nna\xC3\xAFve\r\n");
    EXPECT_TRUE(fx.dict->OpenUserDictionary("CUSTOM.DIC"));
    EXPECT_EQ(fx.dict->UserFileRefusal(), "");
    EXPECT_TRUE(fx.dict->CheckWord("z\x94rp"));
    EXPECT_TRUE(fx.dict->CheckWord("na\x8Bve"));
    EXPECT_FALSE(fx.dict->CheckWord("z\xC3\xB6rp"));
    // Saved, the list is in the dictionary's own letters.
    EXPECT_TRUE(fx.dict->AddUserWord("bongo"));
    fx.dict->SaveUserDictionary();
    EXPECT_EQ(ReadFile(custom), "bongo\r\nna\x8Bve\r\nz\x94rp\r\n");

    const std::string refused = "kiwi\r\n\xC5\xA0ime\r\nz\xC3\xB6rp\r\n";
    WriteFile(custom, refused);
    EXPECT_FALSE(fx.dict->OpenUserDictionary("CUSTOM.DIC"));
    EXPECT_EQ(fx.dict->UserFileRefusal(),
              "Line 2 of " + custom +
                  " holds a letter that the spell checker's character set (code page 437) has no place for. Nothing "
                  "was imported.");
    EXPECT_FALSE(fx.dict->CheckWord("kiwi"));
    EXPECT_TRUE(fx.dict->AddUserWord("wombat"));
    fx.dict->SaveUserDictionary();
    EXPECT_EQ(ReadFile(custom), refused) << "the teacher's file is not written over";
    EXPECT_TRUE(fx.dict->CheckWord("wombat"));

    WriteFile(fx.folder.File("EXCLUDE.TXT"), "\xEF\xBB\xBF" "cat\r\n\xE2\x98\x83\r\n");
    EXPECT_FALSE(fx.dict->LoadExclusionList("EXCLUDE.TXT"));
    EXPECT_EQ(fx.dict->ExclusionRefusal().rfind("Line 2 of ", 0), 0u) << fx.dict->ExclusionRefusal();
    EXPECT_TRUE(fx.dict->CheckWord("cat")) << "no word of a refused list is excluded";
    WriteFile(fx.folder.File("EXCLUDE.TXT"), "\xEF\xBB\xBF" "cat\r\n");
    EXPECT_TRUE(fx.dict->LoadExclusionList("EXCLUDE.TXT"));
    EXPECT_FALSE(fx.dict->CheckWord("cat"));
}

// A word added with "'s" is stored that way and found whole from then on, in this dictionary
// and in one that reads the saved file; the word without its "'s" was never added.
TEST(Dictionary, AWordAddedWithApostropheSIsFoundAsItWasAdded) {
    DictionaryFixture fx({"the", "cat"});
    EXPECT_FALSE(fx.dict->OpenUserDictionary("CUSTOM.DIC"));
    EXPECT_FALSE(fx.dict->CheckWord("Zorp's"));
    EXPECT_TRUE(fx.dict->AddUserWord("Zorp's"));
    struct Row {
        const char* word;
        bool known;
    } rows[] = {
        {"Zorp's", true}, {"zorp's", true}, {"ZORP'S", true}, {"zorp", false},
        {"Zorps", false}, {"zorp'", false}, {"cat's", true},
    };
    for (const Row& r : rows) EXPECT_EQ(fx.dict->CheckWord(r.word), r.known) << r.word;
    EXPECT_FALSE(fx.dict->AddUserWord("Zorp's")) << "an added word is not added again";
    fx.dict->SaveUserDictionary();
    EXPECT_EQ(ReadFile(fx.folder.File("CUSTOM.DIC")), "zorp's\r\n");

    fx.dict.reset();
    TDictionary again;
    again.AddDictionaryFile(fx.dctPath);
    ASSERT_TRUE(again.OpenUserDictionary("CUSTOM.DIC"));
    for (const Row& r : rows) EXPECT_EQ(again.CheckWord(r.word), r.known) << "read back: " << r.word;

    // An excluded word stays wrong even when the teacher's list holds it with "'s".
    WriteFile(fx.folder.File("EXCLUDE.TXT"), "zorp\r\n");
    ASSERT_TRUE(again.LoadExclusionList("EXCLUDE.TXT"));
    EXPECT_FALSE(again.CheckWord("Zorp's"));
}

TEST(Dictionary, ClosingSavesTheUserWordsAndForgetsTheFiles) {
    DictionaryFixture fx({"cat"});
    EXPECT_FALSE(fx.dict->OpenUserDictionary("CUSTOM.DIC"));
    EXPECT_EQ(fx.dict->CurrentUserFileSize(), 0);
    EXPECT_TRUE(fx.dict->AddUserWord("Qwerty"));
    fx.dict->CloseDictionaries();
    EXPECT_FALSE(fx.dict->Open());
    EXPECT_FALSE(fx.dict->Changed());
    EXPECT_FALSE(fx.dict->CheckWord("cat"));
    EXPECT_EQ(ReadFile(fx.folder.File("CUSTOM.DIC")), "qwerty\r\n");
    EXPECT_EQ(fx.dict->CurrentUserFileSize(), 8);
    // a dictionary going away saves what was added since
    ASSERT_TRUE(fx.dict->AddDictionaryFile(fx.dctPath));
    EXPECT_TRUE(fx.dict->AddUserWord("wxyz"));
    fx.dict.reset();
    EXPECT_EQ(ReadFile(fx.folder.File("CUSTOM.DIC")), "qwerty\r\nwxyz\r\n");
}

TEST(Dictionary, WhereTheUserDictionaryLives) {
    DictionaryFixture fx({"the"});
    const std::string windows = fx.folder.File("WINDOWS/");
    fw::ForceDirectories(windows + "MSAPPS/PROOF");
    WriteFile(windows + "MSAPPS/PROOF/CUSTOM.DIC", "shared\r\n");
    WriteFile(windows + "MSAPPS/PROOF/custom.dic", "lower\r\n");
    TDictionary::SetWindowsDirectory(windows);
    struct Row {
        std::string name;
        std::string expected;
        bool read;
    } rows[] = {
        {"CUSTOM.DIC", windows + "MSAPPS/PROOF/CUSTOM.DIC", true},
        {"custom.dic", fx.folder.File("custom.dic"), false},  // only the upper-case name goes there
        {windows + "MSAPPS/PROOF/custom.dic", windows + "MSAPPS/PROOF/custom.dic", true},
        {"MINE.DIC", fx.folder.File("MINE.DIC"), false},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(fx.dict->OpenUserDictionary(r.name), r.read) << r.name;
        EXPECT_EQ(fx.dict->UserFileName(), r.expected) << r.name;
    }
    TDictionary::SetWindowsDirectory("");
    EXPECT_TRUE(fx.dict->CheckWord("lower"));  // the list stays as read last
}

// The teacher's word lists live in the program folder, the main dictionary where the program
// is installed (a folder it may not write to). A user dictionary that an older run kept beside
// the main dictionary is read while the program folder has none, and the next save writes the
// program folder's; nothing is ever written beside the dictionary. A new dictionary (the next
// start) knows the added word.
TEST(Dictionary, TheTeachersWordsLiveInTheProgramFolder) {
    struct Row {
        const char* what;
        const char* beside;  // CUSTOM.DIC beside the main dictionary
        const char* own;     // CUSTOM.DIC in the program folder
        bool read;
        const char* saved;   // the program folder's CUSTOM.DIC once "Zorp" is added and saved
    } rows[] = {
        {"no list yet", nullptr, nullptr, false, "zorp\r\n"},
        {"an older run's list beside the dictionary", "kiwi\r\n", nullptr, true, "kiwi\r\nzorp\r\n"},
        {"the program folder's list", nullptr, "wombat\r\n", true, "wombat\r\nzorp\r\n"},
        {"both: the program folder's", "kiwi\r\n", "wombat\r\n", true, "wombat\r\nzorp\r\n"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        testsupport::TempProgramFolder home;
        std::map<std::string, std::string> installed;
        if (r.beside) installed["CUSTOM.DIC"] = r.beside;
        spelltest::InstallFolder install({"cat"}, installed);
        if (r.own) WriteFile(home.File("CUSTOM.DIC"), r.own);
        {
            TDictionary dict;
            ASSERT_TRUE(dict.AddDictionaryFile(install.File("ENGLISH.DCT")));
            EXPECT_EQ(dict.OpenUserDictionary("CUSTOM.DIC"), r.read);
            EXPECT_EQ(dict.UserFileName(), home.File("CUSTOM.DIC"));
            EXPECT_TRUE(dict.AddUserWord("Zorp"));
            dict.SaveUserDictionary();
            EXPECT_EQ(testsupport::FileExists(home.File("CUSTOM.DIC")) ? ReadFile(home.File("CUSTOM.DIC")) : "",
                      r.saved);
        }
        EXPECT_EQ(install.Files(), installed) << "nothing is written beside the dictionary";
        TDictionary again;
        ASSERT_TRUE(again.AddDictionaryFile(install.File("ENGLISH.DCT")));
        EXPECT_TRUE(again.OpenUserDictionary("CUSTOM.DIC"));
        EXPECT_TRUE(again.CheckWord("zorp"));
    }
}

// An exclusion list named without a folder is the program folder's; one shipped beside the
// main dictionary serves while the program folder has none.
TEST(Dictionary, AnExclusionListIsTheProgramFoldersFirst) {
    struct Row {
        const char* what;
        const char* beside;  // EXCLUDE.TXT beside the main dictionary
        const char* own;     // EXCLUDE.TXT in the program folder
        bool loaded;
        bool catKnown, satKnown;
    } rows[] = {
        {"neither", nullptr, nullptr, false, true, true},
        {"shipped beside the dictionary", "cat\r\n", nullptr, true, false, true},
        {"the program folder's", nullptr, "sat\r\n", true, true, false},
        {"both: the program folder's", "cat\r\n", "sat\r\n", true, true, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        testsupport::TempProgramFolder home;
        std::map<std::string, std::string> installed;
        if (r.beside) installed["EXCLUDE.TXT"] = r.beside;
        spelltest::InstallFolder install({"cat", "sat"}, installed);
        if (r.own) WriteFile(home.File("EXCLUDE.TXT"), r.own);
        TDictionary dict;
        ASSERT_TRUE(dict.AddDictionaryFile(install.File("ENGLISH.DCT")));
        EXPECT_EQ(dict.LoadExclusionList("EXCLUDE.TXT"), r.loaded);
        EXPECT_EQ(dict.CheckWord("cat"), r.catKnown);
        EXPECT_EQ(dict.CheckWord("sat"), r.satKnown);
    }
}

// A refusal belongs to the file it was read from. Once a list holding a letter code page 437
// lacks was refused, a list of another name that does not exist yet is not refused: the next
// save creates it, and no refusal is shown again. The exclusion list likewise.
TEST(Dictionary, ARefusalGoesWithItsFile) {
    DictionaryFixture fx({"cat"});
    const std::string refused = "kiwi\r\n\xC5\xA0ime\r\n";
    WriteFile(fx.folder.File("CUSTOM.DIC"), refused);
    EXPECT_FALSE(fx.dict->OpenUserDictionary("CUSTOM.DIC"));
    EXPECT_NE(fx.dict->UserFileRefusal(), "");
    struct Row {
        const char* what;
        std::string name;
        std::string file;
    } rows[] = {
        {"a new name", "MINE.DIC", fx.folder.File("MINE.DIC")},
        {"a new name with its folder", fx.folder.File("OTHER.DIC"), fx.folder.File("OTHER.DIC")},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_FALSE(fx.dict->OpenUserDictionary(r.name));
        EXPECT_EQ(fx.dict->UserFileRefusal(), "");
        EXPECT_TRUE(fx.dict->AddUserWord("wombat"));
        fx.dict->SaveUserDictionary();
        EXPECT_EQ(testsupport::FileExists(r.file) ? ReadFile(r.file) : "", "wombat\r\n");
        // the refused file is read again, and refused again, when it is named again
        EXPECT_FALSE(fx.dict->OpenUserDictionary("CUSTOM.DIC"));
        EXPECT_NE(fx.dict->UserFileRefusal(), "");
    }
    EXPECT_EQ(ReadFile(fx.folder.File("CUSTOM.DIC")), refused) << "the refused file is not written over";
    // The refused file gone, its name starts afresh too.
    fw::DeleteFile(fx.folder.File("CUSTOM.DIC"));
    EXPECT_FALSE(fx.dict->OpenUserDictionary("CUSTOM.DIC"));
    EXPECT_EQ(fx.dict->UserFileRefusal(), "");
    EXPECT_TRUE(fx.dict->AddUserWord("wombat"));
    fx.dict->SaveUserDictionary();
    EXPECT_EQ(ReadFile(fx.folder.File("CUSTOM.DIC")), "wombat\r\n");

    WriteFile(fx.folder.File("EXCLUDE.TXT"), "cat\r\n\xE2\x98\x83\r\n");
    EXPECT_FALSE(fx.dict->LoadExclusionList("EXCLUDE.TXT"));
    EXPECT_NE(fx.dict->ExclusionRefusal(), "");
    EXPECT_FALSE(fx.dict->LoadExclusionList("NOWHERE.TXT"));
    EXPECT_EQ(fx.dict->ExclusionRefusal(), "");
    EXPECT_FALSE(fx.dict->LoadExclusionList(""));
    EXPECT_EQ(fx.dict->ExclusionRefusal(), "");
}

TEST(Dictionary, OnlyOneAtATime) {
    TDictionary first;
    testsupport::ScriptedDialogs dialogs;
    dialogs.Answer(fw::IDOK);
    try {
        TDictionary second;
        ADD_FAILURE() << "a second dictionary was made";
    } catch (const spell::TEDictionaryInUse& e) {
        EXPECT_EQ(e.Message, "Multiple Dictionaries not supported.");
    }
    ASSERT_EQ(dialogs.Count(), 1u);
    EXPECT_EQ(dialogs.Last().Text, "Programmer Error. Only one dictionary\robject can be initialized at once.");
}

TEST(Dictionary, SharedDictionaryLivesUntilItsLastHolderLetsGo) {
    int a = 0, b = 0;
    spell::TDictionary& d = spell::AcquireSharedDictionary(&a);
    EXPECT_EQ(&spell::AcquireSharedDictionary(&b), &d);
    spell::ReleaseSharedDictionary(&a);
    EXPECT_EQ(spell::SharedDictionary(), &d);
    spell::ReleaseSharedDictionary(&b);
    EXPECT_EQ(spell::SharedDictionary(), nullptr);
}

TEST(DictionaryBuilder, WordListLinesBecomeLookupForms) {
    size_t skipped = 0;
    const auto words = spell::DictionaryWords(
        {"Teacher", "teacher", "grade's", "don't", "half-time", "", "caf\x82\r", std::string(50, 'a'),
         std::string(49, 'b')},
        &skipped);
    EXPECT_EQ(words, (std::vector<std::string>{std::string(49, 'b'), "caf\x82", "don't", "teacher"}));
    EXPECT_EQ(skipped, 2u);  // the hyphenated word and the 50-letter one
}

TEST(ShippedDictionary, AcceptsSchoolWordsAndSuggestsTheSpelling) {
    if (!fw::FileExists(TALLIBAR_WORD_LIST)) GTEST_SKIP() << "no word list: install the wamerican package";
    ASSERT_TRUE(fw::FileExists(TALLIBAR_ENGLISH_DCT)) << "the build did not make " << TALLIBAR_ENGLISH_DCT;
    TDictionary dict;
    ASSERT_TRUE(dict.AddDictionaryFile(TALLIBAR_ENGLISH_DCT));
    for (const char* w : {"teacher", "grades", "attendance", "Teacher's", "exam", "homework"})
        EXPECT_TRUE(dict.CheckWord(w)) << w;
    for (const char* w : {"attendence", "teh", "gradez"}) EXPECT_FALSE(dict.CheckWord(w)) << w;
    auto list = spell::SuggestWords(dict, "attendence", 10);
    // The letter-similarity score puts the words sharing the longest run first ("attended"
    // 77, "attendance" 70); the spelling is among the ten.
    EXPECT_GE(list->IndexOf("attendance"), 0) << list->Text();
}
}  // namespace dictionary_test
