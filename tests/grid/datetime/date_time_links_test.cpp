// The definition's counted link list and the grid forgetting a definition that goes away.
#include <gtest/gtest.h>

#include <memory>

#include "../datagrid/grid_on_form.h"
#include "grid/datetime/date_time_def.h"

namespace date_time_links_test {

using namespace grid;

namespace {

// The least definition: the contract's link list with inert panel operations.
class BareDef : public TgdDateTimeDefComponent {
public:
    using TgdDateTimeDefComponent::TgdDateTimeDefComponent;
    TgdDateTimeDefComponent* NewOfSameClass(fw::TComponent* owner) const override { return new BareDef(owner); }
    fw::TWinControl* GetDateTimeControl() const override { return nullptr; }
    void SetOnAccept(TNotify e) override { accept_ = std::move(e); }
    TNotify GetOnAccept() const override { return accept_; }
    void SetOnCancel(TNotify e) override { cancel_ = std::move(e); }
    TNotify GetOnCancel() const override { return cancel_; }
    void SetValue(const TgdVariant& v) override { value_ = v; }
    TgdVariant GetValue() const override { return value_; }
    void SetDateTimeDisplay(TgdDateTimeDisplay d) override { display_ = d; }
    TgdDateTimeDisplay GetDateTimeDisplay() const override { return display_; }
    void SetPopup(bool v) override { popup_ = v; }
    bool GetPopup() const override { return popup_; }
    void SetDateTimeProps(const TgdDateTimeProps*) override {}
    TgdDateTimeProps* GetDateTimeProps() const override { return nullptr; }
    void Show() override {}
    void FocusFirst() override {}

private:
    TNotify accept_, cancel_;
    TgdVariant value_;
    TgdDateTimeDisplay display_ = TgdDateTimeDisplay::dtDate;
    bool popup_ = false;
};

// A link that records what it was told.
class RecordingLink : public TgdDateTimeLink {
public:
    void DateTimeDefDestroyed(TgdDateTimeDefComponent* def) override { told.push_back(def); }
    std::vector<TgdDateTimeDefComponent*> told;
};

}  // namespace

TEST(DateTimeLinks, UsesAreCountedPerLink) {
    BareDef def(nullptr);
    RecordingLink a, b;
    struct Step {
        char op;  // 'a' attach, 'd' detach
        RecordingLink* link;
        bool withDef;
        int32_t usesOfA, linkCount;
    };
    const Step steps[] = {
        {'a', &a, true, 1, 1}, {'a', &a, true, 2, 1}, {'a', &b, true, 2, 2}, {'d', &a, true, 1, 2},
        {'d', &a, false, 1, 2},  // no definition: nothing
        {'a', &a, false, 1, 2}, {'d', &a, true, 0, 1}, {'d', &a, true, 0, 1},  // not listed: nothing
        {'d', &b, true, 0, 0},
    };
    for (const Step& s : steps) {
        TgdDateTimeDefComponent* target = s.withDef ? &def : nullptr;
        if (s.op == 'a')
            s.link->Attach(target);
        else
            s.link->Detach(target);
        EXPECT_EQ(def.LinkUses(&a), s.usesOfA);
        EXPECT_EQ(def.LinkCount(), s.linkCount);
    }
    EXPECT_FALSE(a.Listed(&def));
}

TEST(DateTimeLinks, ADestroyedDefinitionTellsEachListedLinkOnceInOrder) {
    RecordingLink a, b, c;
    auto def = std::make_unique<BareDef>(nullptr);
    TgdDateTimeDefComponent* raw = def.get();
    b.Attach(raw);
    a.Attach(raw);
    a.Attach(raw);
    c.Attach(raw);
    c.Detach(raw);
    def.reset();
    EXPECT_TRUE(a.told.size() == 1 && a.told[0] == raw);
    EXPECT_TRUE(b.told.size() == 1 && b.told[0] == raw);
    EXPECT_TRUE(c.told.empty());
    EXPECT_FALSE(a.Listed(raw));
}

TEST(DateTimeLinks, ALinkThatGoesFirstLeavesNoEntryBehind) {
    BareDef def(nullptr);
    {
        RecordingLink gone;
        gone.Attach(&def);
        gone.Attach(&def);
    }
    EXPECT_EQ(def.LinkCount(), 0);
}

TEST(DateTimeLinks, FreeingADefinitionClearsEveryReferenceOfTheGrid) {
    gridtest::GridOnForm f;
    TgdGrid& g = *f.grid;
    g.SetCols(4);
    g.SetRows(5);
    auto gone = std::make_unique<BareDef>(nullptr);
    BareDef kept(nullptr);
    g.SetDateTimeDef(gone.get());
    g.GetCol(2)->SetDateTimeDef(gone.get());
    g.GetCol(3)->SetDateTimeDef(&kept);
    g.SetRowDateTimeDef(4, gone.get());
    g.SetCellDateTimeDef(1, 2, gone.get());
    g.SetCellDateTimeDef(3, 3, &kept);
    EXPECT_EQ(gone->LinkUses(&g.DateTimeLink()), 4);
    EXPECT_EQ(kept.LinkUses(&g.DateTimeLink()), 2);

    gone.reset();
    EXPECT_EQ(g.DateTimeDef(), nullptr);
    EXPECT_EQ(g.GetCol(2)->DateTimeDef(), nullptr);
    EXPECT_EQ(g.RowDateTimeDef(4), nullptr);
    EXPECT_EQ(g.CellDateTimeDef(1, 2), nullptr);
    // The other definition keeps its places and its uses.
    EXPECT_EQ(g.GetCol(3)->DateTimeDef(), &kept);
    EXPECT_EQ(g.CellDateTimeDef(3, 3), &kept);
    EXPECT_EQ(kept.LinkUses(&g.DateTimeLink()), 2);
    // The grid stays usable: a new definition links again.
    g.GetCol(2)->SetDateTimeDef(&kept);
    EXPECT_EQ(kept.LinkUses(&g.DateTimeLink()), 3);
}

TEST(DateTimeLinks, GivingUpAPlaceCountsOneUseLess) {
    gridtest::GridOnForm f;
    TgdGrid& g = *f.grid;
    g.SetCols(3);
    g.SetRows(3);
    BareDef def(nullptr);
    g.GetCol(1)->SetDateTimeDef(&def);
    g.SetCellDateTimeDef(2, 2, &def);
    g.SetCellDateTimeDef(2, 2, &def);  // unchanged: no second use
    EXPECT_EQ(def.LinkUses(&g.DateTimeLink()), 2);
    g.GetCol(1)->ResetProperties(1u << pkDateTimeDef);
    EXPECT_EQ(g.GetCol(1)->DateTimeDef(), nullptr);
    EXPECT_EQ(def.LinkUses(&g.DateTimeLink()), 1);
    g.SetCellDateTimeDef(2, 2, nullptr);
    EXPECT_FALSE(g.DateTimeLink().Listed(&def));
}

// Cell settings reset by kinds, or replaced by a copy of another grid's, count the uses of
// their definitions again: a reset cell gives its use up, a copied cell takes one.
TEST(DateTimeLinks, ResetOrCopiedCellsCountTheirDefinitions) {
    gridtest::GridOnForm fa, fb;
    TgdGrid& a = *fa.grid;
    TgdGrid& b = *fb.grid;
    for (TgdGrid* g : {&a, &b}) {
        g->SetCols(3);
        g->SetRows(3);
    }
    BareDef def(nullptr), other(nullptr);
    b.SetCellDateTimeDef(1, 1, &def);
    b.SetCellDateTimeDef(2, 1, &def);
    b.SetCellDateTimeDef(3, 1, &other);
    b.ResetCellProperties(1u << pkColor);
    EXPECT_EQ(def.LinkUses(&b.DateTimeLink()), 2);
    b.ResetCellProperties(1u << pkDateTimeDef);
    EXPECT_FALSE(b.DateTimeLink().Listed(&def));
    EXPECT_FALSE(b.DateTimeLink().Listed(&other));
    b.SetCellDateTimeDef(1, 1, &other);
    a.SetCellDateTimeDef(2, 2, &def);
    a.SetCellDateTimeDef(3, 3, &def);
    b.AssignGrid(a, TgdPropKinds{TgdPropKind::pkCells}, false);
    EXPECT_EQ(b.CellDateTimeDef(2, 2), &def);
    EXPECT_EQ(def.LinkUses(&b.DateTimeLink()), 2);
    EXPECT_FALSE(b.DateTimeLink().Listed(&other));
}

TEST(DateTimeLinks, AGridThatGoesFirstLeavesTheDefinitionUnlinked) {
    BareDef def(nullptr);
    {
        gridtest::GridOnForm f;
        f.grid->SetCols(2);
        f.grid->SetRows(2);
        f.grid->SetDateTimeDef(&def);
        f.grid->GetCol(1)->SetDateTimeDef(&def);
        EXPECT_EQ(def.LinkCount(), 1);
    }
    EXPECT_EQ(def.LinkCount(), 0);
}
}  // namespace date_time_links_test
