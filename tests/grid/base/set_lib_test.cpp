// Ordered sets and integer lists: tree shapes after insertion and removal, the AVL invariant
// under long mixed sequences, object members replacing equal ones, and the sorted list.
#include "grid/base/set_lib.h"

#include <gtest/gtest.h>

#include <set>

namespace set_lib_test {

using namespace grid;

namespace {

int32_t ValueOf(TgdSetNode* n) { return *static_cast<int32_t*>(n->Data()); }

// Height of the subtree, checking order, balance factors and the AVL bound on the way.
int Check(TgdSetNode* n, int64_t lo, int64_t hi, int& nodes) {
    if (!n) return 0;
    ++nodes;
    int32_t v = ValueOf(n);
    EXPECT_GT(v, lo);
    EXPECT_LT(v, hi);
    int l = Check(n->Left, lo, v, nodes);
    int r = Check(n->Right, v, hi, nodes);
    EXPECT_EQ(n->Balance, r - l) << "at " << v;
    EXPECT_LE(std::abs(r - l), 1);
    return 1 + std::max(l, r);
}

void CheckTree(const TgdIntegerSet& s, const std::set<int32_t>& model) {
    int nodes = 0;
    Check(s.Root(), INT64_MIN, INT64_MAX, nodes);
    EXPECT_EQ(nodes, s.Count());
    EXPECT_EQ(s.Values(), std::vector<int32_t>(model.begin(), model.end()));
}

}  // namespace

TEST(IntegerSet, ThreeInsertionsInEitherOrderGiveABalancedRoot) {
    for (auto order : {std::vector<int32_t>{1, 2, 3}, std::vector<int32_t>{3, 2, 1}, std::vector<int32_t>{1, 3, 2}}) {
        TgdIntegerSet s;
        for (int32_t v : order) s.Add(v);
        ASSERT_NE(s.Root(), nullptr);
        EXPECT_EQ(ValueOf(s.Root()), 2);
        EXPECT_EQ(ValueOf(s.Root()->Left), 1);
        EXPECT_EQ(ValueOf(s.Root()->Right), 3);
        EXPECT_EQ(s.Root()->Balance, 0);
        EXPECT_EQ(s.Root()->Left->Balance, 0);
        EXPECT_EQ(s.Root()->Right->Balance, 0);
    }
}

TEST(IntegerSet, AddingAPresentValueKeepsItsNode) {
    TgdIntegerSet s;
    const int32_t* first = s.Add(7);
    s.Add(3);
    EXPECT_EQ(s.Add(7), first);
    EXPECT_EQ(s.Count(), 2);
}

TEST(IntegerSet, RemovingANodeWithTwoChildrenPutsItsSuccessorInItsPlace) {
    TgdIntegerSet s;
    for (int32_t v : {4, 2, 6, 1, 3, 5, 7}) s.Add(v);
    s.Remove(4);
    EXPECT_EQ(ValueOf(s.Root()), 5);
    CheckTree(s, {1, 2, 3, 5, 6, 7});
    for (int32_t v : {1, 2, 3, 5, 6, 7}) s.Remove(v);
    EXPECT_EQ(s.Root(), nullptr);
    EXPECT_EQ(s.Count(), 0);
    s.Remove(9);  // absent: nothing
    EXPECT_EQ(s.Count(), 0);
}

TEST(IntegerSet, ToListReadsAscending) {
    TgdIntegerSet s;
    for (int32_t v : {5, 1, 3}) s.Add(v);
    auto list = s.ToList();
    ASSERT_EQ(list->Count(), 3);
    EXPECT_EQ(*static_cast<int32_t*>(list->Get(1)), 1);
    EXPECT_EQ(*static_cast<int32_t*>(list->Get(2)), 3);
    EXPECT_EQ(*static_cast<int32_t*>(list->Get(3)), 5);
    EXPECT_EQ(list->Get(0), nullptr);
    EXPECT_EQ(list->Get(4), nullptr);
}

TEST(IntegerSet, LongMixedSequencesKeepTheTreeBalancedAndInOrder) {
    TgdIntegerSet s;
    std::set<int32_t> model;
    uint32_t seed = 12345;
    for (int step = 0; step < 4000; ++step) {
        seed = seed * 134775813u + 1;
        int32_t v = static_cast<int32_t>((seed >> 16) % 300);
        if ((seed >> 8) % 3 == 0) {
            s.Remove(v);
            model.erase(v);
        } else {
            s.Add(v);
            model.insert(v);
        }
        if (step % 97 == 0) CheckTree(s, model);
    }
    CheckTree(s, model);
    for (int32_t v = 0; v < 300; ++v) EXPECT_EQ(s.Contains(v), model.count(v) == 1);
}

TEST(IntegerSet, AssignCopiesShapeAndFreesWhatItReplaces) {
    TgdIntegerSet a, b;
    for (int32_t v : {10, 20, 30, 40, 50}) a.Add(v);
    for (int32_t v : {1, 2}) b.Add(v);
    b.Assign(a);
    EXPECT_EQ(b.Count(), 5);
    CheckTree(b, {10, 20, 30, 40, 50});
    EXPECT_EQ(ValueOf(b.Root()), ValueOf(a.Root()));
    EXPECT_EQ(b.Root()->Balance, a.Root()->Balance);
    EXPECT_FALSE(b.Contains(1));
}

namespace {

int g_released = 0;

struct Item : TgdSetElement {
    Item(int32_t k, int32_t tag) : Key(k), Tag(tag) {}
    int32_t Release(bool) override {
        ++g_released;
        return Tag;
    }
    int32_t Compare(TgdCustomSet*, const TgdSetElement* other) const override {
        int32_t o = static_cast<const Item*>(other)->Key;
        return o == Key ? cmpEqual : (o < Key ? cmpBefore : cmpAfter);
    }
    int32_t CompareKey(TgdCustomSet*, TgdKey values) const override {
        int64_t o = values[0].Int;
        return o == Key ? cmpEqual : (o < Key ? cmpBefore : cmpAfter);
    }
    int32_t Key, Tag;
};

}  // namespace

TEST(ObjectSet, AnEqualElementReplacesTheOldMember) {
    g_released = 0;
    {
        TgdObjectSet s;
        EXPECT_EQ(s.Add(std::make_unique<Item>(5, 100)), 0);
        s.Add(std::make_unique<Item>(2, 200));
        EXPECT_EQ(s.Add(std::make_unique<Item>(5, 300)), 100);  // the old member's Release result
        EXPECT_EQ(g_released, 1);
        EXPECT_EQ(s.Count(), 2);
        TgdKeyValue key[] = {TgdKeyValue::Integer(5)};
        auto* found = static_cast<Item*>(s.Find(key));
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->Tag, 300);
        EXPECT_EQ(s.Remove(key), 300);
        EXPECT_EQ(s.Count(), 1);
        EXPECT_EQ(s.Find(key), nullptr);
    }
    EXPECT_EQ(g_released, 3);  // the last member released by destruction
}

TEST(SortIntList, FindAddRemoveAndBounds) {
    TgdSortIntList l;
    for (int32_t v : {6, 2, 4, 4}) l.Add(v);
    ASSERT_EQ(l.Count(), 3);
    bool found;
    EXPECT_EQ(l.Find(4, found), 2);
    EXPECT_TRUE(found);
    EXPECT_EQ(l.Find(5, found), 3);
    EXPECT_FALSE(found);
    EXPECT_EQ(l.Find(1, found), 1);
    EXPECT_EQ(l.Find(9, found), 4);
    l.Add(5);
    EXPECT_EQ((std::vector<int32_t>{l.Get(1), l.Get(2), l.Get(3), l.Get(4)}), (std::vector<int32_t>{2, 4, 5, 6}));
    EXPECT_EQ(l.Get(0), 0);
    EXPECT_EQ(l.Get(5), 0);
    l.Remove(4);
    l.Remove(99);
    EXPECT_EQ(l.Count(), 3);
    EXPECT_EQ(l.Get(2), 5);
    EXPECT_FALSE(l.Insert(9, 1));  // past the end: refused
    EXPECT_EQ(l.Count(), 3);
    EXPECT_TRUE(l.Insert(0, 1));  // 0 counts as 1
    EXPECT_EQ(l.Get(1), 1);
}

TEST(SortIntList, CapacityGrowsAndShrinksInSteps) {
    TgdSortIntList l;
    l.Add(1);
    EXPECT_EQ(l.Capacity(), 101);
    for (int32_t v = 2; v <= 250; ++v) l.Add(v);
    EXPECT_EQ(l.Capacity(), 303);  // 101, then 202, then 303
    for (int32_t v = 1; v <= 240; ++v) l.Remove(v);
    EXPECT_EQ(l.Count(), 10);
    EXPECT_LE(l.Capacity(), 110);
    TgdSortIntList copy;
    copy.Assign(l);
    EXPECT_EQ(copy.Count(), 10);
    EXPECT_EQ(copy.Get(1), 241);
    copy.Assign(TgdSortIntList());
    EXPECT_EQ(copy.Count(), 0);
    EXPECT_EQ(copy.Capacity(), 0);
}

TEST(IntegerSetList, AssignCopiesSetsAtSharedIndexes) {
    TgdIntegerSetList a, b;
    a.SetCount(3);
    auto s = std::make_unique<TgdIntegerSet>();
    s->Add(4);
    a.SetItems(1, std::move(s));
    b.SetCount(2);
    b.Assign(a);
    EXPECT_EQ(b.Items(0), nullptr);
    ASSERT_NE(b.Items(1), nullptr);
    EXPECT_TRUE(b.Items(1)->Contains(4));
    EXPECT_NE(b.Items(1), a.Items(1));
    b.Clear();
    EXPECT_EQ(b.Count(), 2);
    EXPECT_EQ(b.Items(1), nullptr);
}
}  // namespace set_lib_test
