// Suggestions for a wrong word and completion of typed prefixes.
#include <gtest/gtest.h>

#include <cstring>

#include "spell/suggestions.h"
#include "spell_fixtures.h"

namespace suggestions_test {

using spelltest::DictionaryFixture;

namespace {

std::vector<std::string> Items(const fw::TStringList& list) { return list.ToVector(); }

}  // namespace

TEST(SoundCode, TableOfWords) {
    struct Row {
        std::string word;
        bool pad;
        std::string code;
    } rows[] = {
        {"robert", true, "R163"}, {"rupert", true, "R163"}, {"ashcraft", true, "A261"},  // H codes like S
        {"tymczak", true, "T520"}, {"pfister", true, "P123"}, {"lee", true, "L000"},
        {"lee", false, "L"},       {"bbb", false, "B1"},      {"hh", true, "H200"},
        {"a1b", false, std::string("A\0" "1", 3)},  // a digit has no class and codes NUL
        // Words and dictionary letters are cp437: its accented vowels are dropped like vowels,
        // its c-cedilla codes like C (so a word and its candidates keep one first letter).
        {"caf\x82", false, "C1"}, {"fa\x87" "ade", false, "F23"}, {"\x82t\x82", true, "\x82" "300"},
    };
    for (const Row& r : rows) EXPECT_EQ(spell::TSuggestList::SoundCode(r.word, r.pad), r.code) << r.word;
}

TEST(SuggestionScore, TableOfPairs) {
    struct Row {
        const char* word;
        const char* candidate;
        int score;
    } rows[] = {
        {"cat", "cat", 100}, {"ab", "ab", 100},   {"a", "a", 0},       {"abc", "xyz", 0},
        {"teh", "the", 66},  {"attendence", "attendance", 70},          {"attendence", "attended", 77},
        {"", "", 0},         {"abc", "abd", 66},       {"cat", "cast", 57},
    };
    for (const Row& r : rows) EXPECT_EQ(spell::SuggestionScore(r.word, r.candidate), r.score) << r.word << "/" << r.candidate;
}

TEST(MatchCase, FollowsTheModelWord) {
    struct Row {
        const char* suggestion;
        const char* model;
        const char* expected;
    } rows[] = {
        {"the", "TEH", "THE"},  {"the", "Teh", "The"},   {"the", "teh", "the"},       {"The", "teh", "the"},
        {"the", "", "the"},     {"a", "I", "A"},         {"cat", "c4t", "CAT"},       {"cat", "c't", "CAT"},
        {"\xE9t\xE9", "\xC9tt\xE9", "\xC9t\xE9"},  // cp1252 letters take their case too
        {"\xE9t\xE9", "\xC9T", "\xC9T\xC9"},
    };
    for (const Row& r : rows) EXPECT_EQ(spell::MatchCase(r.suggestion, r.model), r.expected) << r.suggestion << "/" << r.model;
}

TEST(SuggestWords, SplitsComeFirstThenSoundAlikesByScore) {
    DictionaryFixture fx({"the", "cat", "sat", "cats", "at", "cast", "coat", "cut", "kit", "scat", "catalogue"});
    // "thecat" is two words run together; even with room for one suggestion the split wins.
    EXPECT_EQ(Items(*spell::SuggestWords(*fx.dict, "thecat", 1)), std::vector<std::string>{"the cat"});
    EXPECT_EQ((*spell::SuggestWords(*fx.dict, "catsat", 10))[0], "cat sat");
    auto list = spell::SuggestWords(*fx.dict, "catt", 10);
    ASSERT_GE(list->Count(), 3);
    EXPECT_EQ((*list)[0], "cat");  // 100 x 2 x 3 div 7 = 85
    EXPECT_GE(list->IndexOf("cut"), 1);
    EXPECT_EQ(list->IndexOf("cats"), -1);  // its sound code C32 differs from C300
    EXPECT_EQ(list->IndexOf("kit"), -1);       // another initial letter
    EXPECT_EQ(list->IndexOf("catalogue"), -1); // more than two letters longer
    EXPECT_EQ(Items(*spell::SuggestWords(*fx.dict, "", 10)), std::vector<std::string>{});
}

TEST(SuggestWords, RoomAfterSplitsAndLengthWindow) {
    DictionaryFixture fx({"a", "an", "ant", "nab", "ban", "bab", "bat", "bit", "but", "bot", "bet", "bait", "baits",
                          "batty", "batted", "abatt"});
    // "anabat": "an abat"? no; splits are a+nabat.. none; use a word with two splits.
    auto split = spell::SplitSuggestions(*fx.dict, "anant", 10);
    EXPECT_EQ(Items(*split), (std::vector<std::string>{"an ant"}));
    // With max 3 and one split, at most two sound-alike words follow.
    auto list = spell::SuggestWords(*fx.dict, "batt", 3);
    EXPECT_EQ(list->Count(), 3);
    // Two more letters may appear, three more not; three fewer not.
    auto wide = spell::SuggestWords(*fx.dict, "batt", 20);
    EXPECT_GE(wide->IndexOf("batted"), 0);
    EXPECT_EQ(wide->IndexOf("a"), -1);
    auto shortWord = spell::SuggestWords(*fx.dict, "batte", 20);
    EXPECT_GE(shortWord->IndexOf("bat"), 0);
    auto longWord = spell::SuggestWords(*fx.dict, "battedxx", 20);
    EXPECT_EQ(longWord->IndexOf("bat"), -1);
    // the split scan stops once it has max pairs
    fx.dict.reset();
    DictionaryFixture four({"a", "b", "c", "d", "ab", "cd", "abc", "bcd"});
    EXPECT_EQ(Items(*spell::SplitSuggestions(*four.dict, "abcd", 2)), (std::vector<std::string>{"a bcd", "ab cd"}));
}

TEST(SuggestWords, AtMostTwoLettersLongerAndOrderedByScore) {
    // Every word sounds like "bot" (B3): the vowels and the doubled t do not count.
    DictionaryFixture fx({"bat", "batt", "batty", "bateau", "bottee", "bout", "but"});
    // "bateau" and "bottee" are three letters longer than "bot"; the rest come best score
    // first (bat and but 66, batt and bout 57, batty 50), equal scores in the graph's order.
    EXPECT_EQ(Items(*spell::SuggestWords(*fx.dict, "bot", 20)),
              (std::vector<std::string>{"bat", "but", "batt", "bout", "batty"}));
}

TEST(SuggestWords, EqualScoresKeepWalkOrderAndUserWordsJoin) {
    DictionaryFixture fx({"bag", "bac", "bas", "bad"});
    fx.dict->UserWords().Add("bak");
    auto list = spell::SuggestWords(*fx.dict, "bax", 10);
    // All four that sound alike score 66: the graph gives bac, bag, bas, then the user's
    // word; "bad" codes differently and is never looked at.
    EXPECT_EQ(Items(*list), (std::vector<std::string>{"bac", "bag", "bas", "bak"}));
    EXPECT_EQ(Items(*spell::SuggestWords(*fx.dict, "BAX", 10)), (std::vector<std::string>{"BAC", "BAG", "BAS", "BAK"}));
    EXPECT_EQ(Items(*spell::SuggestWords(*fx.dict, "Bax", 2)), (std::vector<std::string>{"Bac", "Bag"}));
    // A one-letter word gets nothing.
    EXPECT_EQ(spell::SuggestWords(*fx.dict, "b", 10)->Count(), 0);
}

TEST(WordsWithPrefix, CompletesFromTheFirstDictionaryInGraphOrder) {
    DictionaryFixture fx({"cat", "catalog", "catalogue", "cats", "cab", "dog"});
    struct Row {
        const char* prefix;
        int max;
        std::vector<std::string> expected;
    } rows[] = {
        {"cat", 10, {"catalog", "catalogue", "cats"}},
        {"Cat", 2, {"Catalog", "Catalogue"}},
        {"CA", 10, {"CAB", "CAT", "CATALOG", "CATALOGUE", "CATS"}},
        {"dog", 10, {}},  // a whole word with nothing longer
        {"x", 10, {}},
        {"", 10, {}},
    };
    for (const Row& r : rows) EXPECT_EQ(Items(*spell::WordsWithPrefix(*fx.dict, r.prefix, r.max)), r.expected) << r.prefix;
    // A prefix only a second dictionary has gives nothing.
    const std::string second = spelltest::MakeDictionary(fx.folder.Path(), {"xylophone"}, "SECOND.DCT");
    ASSERT_TRUE(fx.dict->AddDictionaryFile(second));
    EXPECT_TRUE(fx.dict->CheckWord("xylophone"));
    EXPECT_EQ(spell::WordsWithPrefix(*fx.dict, "xy", 10)->Count(), 0);
}
}  // namespace suggestions_test
