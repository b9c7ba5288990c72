#include "framework/core/string_list.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/temp_folder.h"

namespace string_list_test {

using namespace fw;

namespace {

std::vector<std::string> Lines(const TStrings& s) {
    std::vector<std::string> r;
    for (int i = 0; i < s.Count(); ++i) r.push_back(s[i]);
    return r;
}

using V = std::vector<std::string>;

}  // namespace

TEST(StringList, TextSplitsOnEveryLineBreakAndJoinsWithCrLf) {
    struct Case {
        std::string text;
        V lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\n\rb", {"a", "", "b"}},  // LF then CR is two breaks
        {"\r\n\r\nx", {"", "", "x"}},
        {"a\r\n\r\n", {"a", ""}},
    };
    for (const Case& c : cases) {
        TStringList sl;
        sl.SetText(c.text);
        EXPECT_EQ(Lines(sl), c.lines) << "text: " << c.text;
    }
    TStringList sl;
    sl.Add("one");
    sl.Add("");
    sl.Add("th\xE9");
    EXPECT_EQ(sl.Text(), "one\r\n\r\nth\xE9\r\n");
}

TEST(StringList, CommaTextQuotesOnlyWhatNeedsIt) {
    struct Case {
        V lines;
        std::string text;
    } cases[] = {
        {{}, ""},
        {{""}, "\"\""},
        {{"a", "", "b"}, "a,,b"},
        {{"plain", "two words", "x,y", "say \"hi\""}, "plain,\"two words\",\"x,y\",\"say \"\"hi\"\"\""},
        {{"tab\there"}, "\"tab\there\""},
        {{"\xE9t\xE9"}, "\xE9t\xE9"},
    };
    for (const Case& c : cases) {
        TStringList sl;
        for (auto& s : c.lines) sl.Add(s);
        EXPECT_EQ(sl.CommaText(), c.text);
        TStringList back;
        back.SetCommaText(c.text);
        EXPECT_EQ(Lines(back), c.lines) << "comma text: " << c.text;
    }
}

TEST(StringList, SetCommaTextSplitsOnBlanksOutsideQuotes) {
    struct Case {
        std::string text;
        V lines;
    } cases[] = {
        {"a b", {"a", "b"}},
        {"  a ,  b  ", {"a", "b"}},
        {"a,", {"a", ""}},
        {"\"a b\"c,d", {"a b", "c", "d"}},
        {"\"unterminated", {"unterminated"}},
        {",a", {"", "a"}},
    };
    for (const Case& c : cases) {
        TStringList sl;
        sl.SetCommaText(c.text);
        EXPECT_EQ(Lines(sl), c.lines) << "comma text: " << c.text;
    }
}

TEST(StringList, DelimitedTextUsesDelimiterAndQuoteChar) {
    TStringList sl;
    sl.SetDelimiter(';');
    sl.SetQuoteChar('\'');
    sl.SetDelimitedText("a;'b;c';'it''s'");
    EXPECT_EQ(Lines(sl), (V{"a", "b;c", "it's"}));
    EXPECT_EQ(sl.DelimitedText(), "a;'b;c';'it''s'");
    // CommaText keeps its own comma and double quote.
    EXPECT_EQ(sl.CommaText(), "a,b;c,it's");
    EXPECT_EQ(sl.Delimiter(), ';');
}

TEST(StringList, SortedListFindsAndHandlesDuplicates) {
    TStringList sl;
    sl.SetSorted(true);
    for (const char* s : {"pear", "Apple", "fig", "apple"}) sl.Add(s);
    // dupIgnore: "apple" equals "Apple" without regard to case and is not added.
    EXPECT_EQ(Lines(sl), (V{"Apple", "fig", "pear"}));
    int index = -1;
    EXPECT_TRUE(sl.Find("FIG", index));
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(sl.Find("grape", index));
    EXPECT_EQ(index, 2);
    EXPECT_EQ(sl.IndexOf("PEAR"), 2);
    EXPECT_EQ(sl.IndexOf("kiwi"), -1);

    sl.SetDuplicates(TDuplicates::dupError);
    EXPECT_THROW(sl.Add("fig"), EStringListError);
    try {
        sl.Add("fig");
    } catch (const EStringListError& e) {
        EXPECT_EQ(e.Message, "String list does not allow duplicates");
    }

    sl.SetDuplicates(TDuplicates::dupAccept);
    sl.AddTagged("fig", 7);
    EXPECT_EQ(sl.Count(), 4);
    EXPECT_TRUE(sl.Find("fig", index));
    EXPECT_EQ(index, 1);  // the first of the equal lines
    EXPECT_EQ(sl.ObjectTag(1), 7);  // a new equal line goes before the old ones

    EXPECT_THROW(sl.Insert(0, "x"), EStringListError);
    EXPECT_THROW(sl.SetStrings(0, "x"), EStringListError);
}

TEST(StringList, CaseSensitiveChangesComparisonAndKeepsSortedOrder) {
    TStringList sl;
    sl.SetCaseSensitive(true);
    sl.SetSorted(true);
    for (const char* s : {"b", "B", "a", "A"}) sl.Add(s);
    // As AnsiCompareStr: letters first, then lower case before upper case.
    EXPECT_EQ(Lines(sl), (V{"a", "A", "b", "B"}));
    EXPECT_EQ(sl.IndexOf("b"), 2);
    sl.SetCaseSensitive(false);
    // Re-sorted (stably) for the new comparison, so Find keeps working.
    EXPECT_EQ(Lines(sl), (V{"a", "A", "b", "B"}));
    int i = sl.IndexOf("B");
    ASSERT_NE(i, -1);
    EXPECT_TRUE(sl[i] == "B" || sl[i] == "b");
}

TEST(StringList, SortIsStableAndCustomSortUsesIndexes) {
    TStringList sl;
    const char* words[] = {"b", "A", "a", "B", "c"};
    for (int i = 0; i < 5; ++i) sl.AddTagged(words[i], i);
    sl.Sort();
    EXPECT_EQ(Lines(sl), (V{"A", "a", "b", "B", "c"}));
    EXPECT_EQ(sl.ObjectTag(0), 1);  // objects travel with their lines
    EXPECT_EQ(sl.ObjectTag(3), 3);

    sl.CustomSort([](TStringList& l, int i, int j) {
        return static_cast<int>(l.ObjectTag(j) - l.ObjectTag(i));  // by tag, descending
    });
    EXPECT_EQ(Lines(sl), (V{"c", "B", "a", "A", "b"}));
}

TEST(StringList, NamesAndValues) {
    TStringList sl;
    sl.SetText("Name=Ann\r\nAge=12\r\nplain\r\nEmpty=\r\nEq=a=b\r\n");
    EXPECT_EQ(sl.Names(0), "Name");
    EXPECT_EQ(sl.Names(2), "");
    EXPECT_EQ(sl.Values("name"), "Ann");  // names compare without regard to case
    EXPECT_EQ(sl.Values("Eq"), "a=b");
    EXPECT_EQ(sl.Values("missing"), "");
    EXPECT_EQ(sl.IndexOfName("EMPTY"), 3);
    EXPECT_EQ(sl.ValueFromIndex(2), "");
    EXPECT_EQ(sl.ValueFromIndex(4), "a=b");

    sl.SetValues("Age", "13");
    EXPECT_EQ(sl[1], "Age=13");
    sl.SetValues("Grade", "7");
    EXPECT_EQ(sl[sl.Count() - 1], "Grade=7");
    sl.SetValues("Name", "");  // an empty value removes the line
    EXPECT_EQ(sl.IndexOfName("Name"), -1);
    sl.SetValueFromIndex(0, "14");
    EXPECT_EQ(sl[0], "Age=14");
}

TEST(StringList, IndexErrorsNameTheIndex) {
    TStringList sl;
    sl.Add("x");
    struct Op {
        const char* what;
        std::function<void()> run;
        std::string message;
    } ops[] = {
        {"get", [&] { (void)sl.Get(1); }, "List index out of bounds (1)"},
        {"delete", [&] { sl.Delete(-1); }, "List index out of bounds (-1)"},
        {"insert past end", [&] { sl.Insert(2, "y"); }, "List index out of bounds (2)"},
        {"object", [&] { (void)sl.Objects(5); }, "List index out of bounds (5)"},
    };
    for (auto& op : ops) {
        try {
            op.run();
            ADD_FAILURE() << op.what << " did not raise";
        } catch (const EStringListError& e) {
            EXPECT_EQ(e.Message, op.message) << op.what;
        }
    }
    sl.Insert(1, "y");  // at the end is allowed
    EXPECT_EQ(sl.Count(), 2);
}

TEST(StringList, ChangeEventsFireOncePerUpdateBlock) {
    TStringList sl;
    int changing = 0, changed = 0;
    sl.OnChanging = [&](TPersistent* sender) {
        EXPECT_EQ(sender, &sl);
        ++changing;
    };
    sl.OnChange = [&](TPersistent*) { ++changed; };
    sl.Add("a");
    EXPECT_EQ(changing, 1);
    EXPECT_EQ(changed, 1);
    sl.BeginUpdate();
    sl.BeginUpdate();
    sl.Add("b");
    sl.Delete(0);
    sl.EndUpdate();
    EXPECT_EQ(changed, 1);  // still inside the outer block
    sl.EndUpdate();
    EXPECT_EQ(changing, 2);
    EXPECT_EQ(changed, 2);
    sl.SetText("x\r\ny");  // one notification for the whole text
    EXPECT_EQ(changed, 3);
    sl.Clear();
    sl.Clear();  // nothing to clear: no event
    EXPECT_EQ(changed, 4);
}

TEST(StringList, MoveExchangeAndAssign) {
    TStringList sl;
    sl.SetCommaText("a,b,c,d");
    sl.Move(0, 3);
    EXPECT_EQ(sl.CommaText(), "b,c,d,a");
    sl.Exchange(0, 3);
    EXPECT_EQ(sl.CommaText(), "a,c,d,b");

    TStringList sorted;
    sorted.SetSorted(true);
    sorted.SetDuplicates(TDuplicates::dupAccept);
    sorted.SetCommaText("z,y,y");
    TStringList copy;
    copy.Assign(sorted);
    EXPECT_TRUE(copy.Sorted());
    EXPECT_EQ(copy.Duplicates(), TDuplicates::dupAccept);
    EXPECT_EQ(copy.CommaText(), "y,y,z");
    copy.AddStrings(copy);  // adding a list to itself doubles it
    EXPECT_EQ(copy.Count(), 6);
    EXPECT_TRUE(sl.Equals(sl));
    EXPECT_FALSE(sl.Equals(copy));
}

TEST(StringList, FilesAreBytesWithCrLfAndSavedAtomically) {
    testsupport::TempProgramFolder home;
    std::string path = home.File("list.txt");
    TStringList sl;
    sl.Add("caf\xE9");
    sl.Add("\x80 euro");
    sl.SaveToFile(path);
    EXPECT_EQ(testsupport::ReadFile(path), "caf\xE9\r\n\x80 euro\r\n");

    TStringList back;
    back.LoadFromFile(path);
    EXPECT_EQ(Lines(back), Lines(sl));

    EXPECT_THROW(back.LoadFromFile(home.File("missing.txt")), EFOpenError);
    EXPECT_THROW(sl.SaveToFile(home.File("no/such/folder/x.txt")), EFCreateError);
    // A failed load leaves the list alone.
    EXPECT_EQ(back.Count(), 2);

    TMemoryStream ms;
    sl.SaveToStream(ms);
    ms.SetPosition(0);
    TStringList fromStream;
    fromStream.LoadFromStream(ms);
    EXPECT_TRUE(fromStream.Equals(sl));
}

namespace {
// A TStrings with only the primitives, as a control's item list is: the shared operations
// must work through them alone.
class TVectorStrings : public TStrings {
public:
    int Count() const override { return static_cast<int>(lines.size()); }
    std::string Get(int index) const override { return lines.at(static_cast<size_t>(index)).first; }
    void* GetObject(int index) const override { return lines.at(static_cast<size_t>(index)).second; }
    void PutObject(int index, void* o) override { lines.at(static_cast<size_t>(index)).second = o; }
    void Insert(int index, const std::string& s) override {
        lines.insert(lines.begin() + index, {s, nullptr});
    }
    void Delete(int index) override { lines.erase(lines.begin() + index); }
    void Clear() override { lines.clear(); }
    std::vector<std::pair<std::string, void*>> lines;
    int updates = 0;

protected:
    void SetUpdateState(bool updating) override {
        if (!updating) ++updates;
    }
};
}  // namespace

TEST(StringList, BaseOperationsWorkThroughThePrimitives) {
    TVectorStrings s;
    s.SetCommaText("b,\"c d\",a");
    EXPECT_EQ(s.updates, 1);
    EXPECT_EQ(Lines(s), (V{"b", "c d", "a"}));
    s.AddTagged("e", 5);
    s.SetStrings(3, "E");  // Put keeps the object
    EXPECT_EQ(s.ObjectTag(3), 5);
    s.Exchange(0, 3);
    EXPECT_EQ(Lines(s), (V{"E", "c d", "a", "b"}));
    EXPECT_EQ(s.ObjectTag(0), 5);
    s.Move(0, 3);
    EXPECT_EQ(Lines(s), (V{"c d", "a", "b", "E"}));
    EXPECT_EQ(s.IndexOf("e"), 3);  // without regard to case
    EXPECT_EQ(s.IndexOfObject(reinterpret_cast<void*>(5)), 3);
    s.SetValues("k", "v");
    EXPECT_EQ(s.Values("K"), "v");

    TStringList copy;
    copy.Assign(s);
    EXPECT_EQ(copy.Text(), s.Text());
    EXPECT_EQ(copy.ObjectTag(3), 5);
    TVectorStrings back;
    back.Assign(copy);
    EXPECT_TRUE(back.Equals(s));
}

TEST(StringList, SortedListsCompareAsAnsiCompareText) {
    TStringList l;
    l.SetSorted(true);
    for (const char* s : {"f", "\xE9", "e", "z", "E"}) l.Add(s);  // "E" is a duplicate of "e"
    ASSERT_EQ(l.Count(), 4);
    EXPECT_EQ(l[0], "e");
    EXPECT_EQ(l[1], "\xE9");
    EXPECT_EQ(l[2], "f");
    EXPECT_EQ(l[3], "z");
    EXPECT_EQ(l.IndexOf("\xC9"), 1);  // É finds é
    int at = -1;
    EXPECT_TRUE(l.Find("\xC9", at));
    EXPECT_EQ(at, 1);
    TStringList plain;
    plain.Add("Zoe");
    plain.Add("\xC9mile");
    EXPECT_EQ(plain.IndexOf("\xE9MILE"), 1);
}
}  // namespace string_list_test
