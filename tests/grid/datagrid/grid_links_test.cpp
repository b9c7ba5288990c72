// The grid's links: an image-list component whose changes repaint the grid and whose picture
// names a spin button steps through, and a mask definitions component handed to the editor.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "grid/datagrid/grid_links.h"
#include "grid_on_form.h"

namespace grid_links_test {

using namespace grid;

namespace {

class FakeImageList : public TgdImageListComponent {
public:
    FakeImageList(std::vector<std::string> names, std::string prefix)
        : TgdImageListComponent(nullptr), names_(std::move(names)), prefix_(std::move(prefix)) {}
    ~FakeImageList() override {
        for (TgdImageLink* l : std::vector<TgdImageLink*>(links_)) {
            l->ImageListRemoved();
            l->SetRegistered(nullptr);
        }
    }
    void AddLink(TgdImageLink* link) override {
        links_.push_back(link);
        link->SetRegistered(this);
    }
    void RemoveLink(TgdImageLink* link) override {
        links_.erase(std::remove(links_.begin(), links_.end(), link), links_.end());
        link->SetRegistered(nullptr);
    }
    std::string NextImageName(const std::string& name, bool forward) const override {
        auto it = std::find(names_.begin(), names_.end(), name);
        if (it == names_.end()) return forward && !names_.empty() ? names_.front() : std::string();
        if (forward) return it + 1 == names_.end() ? std::string() : *(it + 1);
        return it == names_.begin() ? std::string() : *(it - 1);
    }
    std::string NamePrefix() const override { return prefix_; }
    void PicturesChanged() {
        for (TgdImageLink* l : links_) l->ImageListChanged();
    }
    size_t LinkCount() const { return links_.size(); }

private:
    std::vector<std::string> names_;
    std::string prefix_;
    std::vector<TgdImageLink*> links_;
};

}  // namespace

TEST(GridLinks, ASpinStepOnAPictureCellTakesTheNextPictureName) {
    gridtest::ShownGrid s("Grid1", 400, 200, 3, 3);
    TgdGrid& g = *s.grid;
    FakeImageList pictures({"happy", "neutral", "sad"}, "Faces");
    g.SetImageList(&pictures);
    g.GetCol(2)->SetControlType(TgdControlType::ctPicture);
    g.GetCol(2)->SetButtonType(TgdButtonType::btVertSpin);
    std::string stored = "Faces.happy";
    g.OnCellLoaded = [&](fw::TObject*, int32_t c, int32_t r, TgdVariant& v) {
        if (c == 2 && r == 1) v = TgdVariant(stored);
    };
    std::vector<std::string> edits;
    g.OnCellEdit = [&](fw::TObject*, int32_t, int32_t, bool byUser) {
        EXPECT_TRUE(byUser);
        edits.push_back(fw::VarToStr(g.EditValue().Value()));
    };
    g.SetCurrentDataCol(2);
    g.SetCurrentDataRow(1);
    g.SpinIncrementCell(2, 1, TgdSpinButton::sbUp);
    g.SpinIncrementCell(2, 1, TgdSpinButton::sbUp);
    g.SpinIncrementCell(2, 1, TgdSpinButton::sbUp);  // past the last picture: nothing
    g.SpinIncrementCell(2, 1, TgdSpinButton::sbDown);
    EXPECT_EQ(edits, (std::vector<std::string>{"Faces.neutral", "Faces.sad", "Faces.neutral"}));
    // A handler that refuses keeps the value.
    g.OnSpinIncrement = [](fw::TObject*, int32_t, int32_t, TgdSpinButton, TgdVariant&, int32_t&, int32_t&,
                           bool& accept) { accept = false; };
    g.SpinIncrementCell(2, 1, TgdSpinButton::sbUp);
    EXPECT_EQ(edits.size(), 3u);
    // Without an image list there is no next name.
    g.SetImageList(nullptr);
    EXPECT_EQ(g.NextPictureName(TgdVariant(std::string("Faces.happy")), true), "");
}

// A descendant that refuses every spin step in its dispatcher keeps picture cells as they are.
class SpinRefusingGrid : public TgdGrid {
public:
    using TgdGrid::TgdGrid;
    int asked = 0;
    void DoSpinIncrement(int32_t, int32_t, TgdSpinButton, TgdVariant&, int32_t&, int32_t&, bool& accept) override {
        ++asked;
        accept = false;
    }
};

TEST(GridLinks, ASpinStepOnAPictureCellAsksThroughTheDispatcher) {
    fw::TForm form{nullptr};
    form.SetBounds(0, 0, 420, 220);
    auto* g = new SpinRefusingGrid(&form);
    g->SetParent(&form);
    g->SetBounds(0, 0, 400, 200);
    FakeImageList pictures({"happy", "sad"}, "");
    g->SetImageList(&pictures);
    g->GetCol(2)->SetControlType(TgdControlType::ctPicture);
    g->GetCol(2)->SetButtonType(TgdButtonType::btVertSpin);
    int edits = 0;
    g->OnCellEdit = [&](fw::TObject*, int32_t, int32_t, bool) { ++edits; };
    g->SetCurrentDataCol(2);
    g->SpinIncrementCell(2, 1, TgdSpinButton::sbUp);
    EXPECT_EQ(g->asked, 1);
    EXPECT_EQ(edits, 0);
    g->SetImageList(nullptr);
}

TEST(GridLinks, TheImageListsChangesRepaintTheGridAndItsEndIsHeard) {
    gridtest::ShownGrid s("Grid1", 400, 200, 3, 3);
    TgdGrid& g = *s.grid;
    int paints = 0;
    g.OnPaint = [&](fw::TObject*) { ++paints; };
    {
        FakeImageList pictures({"a"}, "");
        g.SetImageList(&pictures);
        EXPECT_EQ(pictures.LinkCount(), 1u);
        s.driver.ProcessMessages();
        paints = 0;
        pictures.PicturesChanged();
        s.driver.ProcessMessages();
        EXPECT_GT(paints, 0);
        paints = 0;
    }
    // The component went: the grid forgot it and repainted.
    EXPECT_EQ(g.ImageList(), nullptr);
    s.driver.ProcessMessages();
    EXPECT_GT(paints, 0);
}

namespace {

// A time mask "99:99": two digits, a colon, two digits; a partial entry is any prefix of it.
class TimeMask : public TgdEditMask {
public:
    bool Active() const override { return true; }
    bool ValidateInsert(const std::string&, std::string&, int32_t) override { return true; }
    bool ChecksText() const override { return true; }
    bool ValidateText(const std::string& text, bool complete) const override {
        if (complete ? text.size() != 5 : text.size() > 5) return false;
        for (size_t i = 0; i < text.size(); ++i)
            if (i == 2 ? text[i] != ':' : !(text[i] >= '0' && text[i] <= '9')) return false;
        return true;
    }
};

// Digits only: any other character typed is refused.
class DigitsMask : public TgdEditMask {
public:
    bool Active() const override { return true; }
    bool ValidateInsert(const std::string&, std::string& inserted, int32_t) override {
        return std::all_of(inserted.begin(), inserted.end(), [](char c) { return c >= '0' && c <= '9'; });
    }
};

class MaskDefs : public TgdMaskDefsComponent {
public:
    MaskDefs() : TgdMaskDefsComponent(nullptr) {}
    // Going away, the component lets its links go.
    ~MaskDefs() override {
        for (TgdMaskLink* l : std::vector<TgdMaskLink*>(links)) l->SetRegistered(nullptr);
    }
    void AddLink(TgdMaskLink* link) override {
        links.push_back(link);
        link->SetRegistered(this);
    }
    void RemoveLink(TgdMaskLink* link) override {
        links.erase(std::remove(links.begin(), links.end(), link), links.end());
        link->SetRegistered(nullptr);
    }
    std::vector<TgdMaskLink*> links;
    void* FindMask(const std::string& name) override {
        return name == "Time" ? static_cast<TgdEditMask*>(&time) : name == "Digits" ? &digits : nullptr;
    }
    TimeMask time;
    DigitsMask digits;
};

}  // namespace

TEST(GridLinks, ASpinStepKeepsTheCellsMaskSatisfied) {
    gridtest::ShownGrid s("Grid1", 400, 200, 3, 3);
    TgdGrid& g = *s.grid;
    MaskDefs defs;
    g.SetMaskDefs(&defs);
    g.GetCol(2)->SetButtonType(TgdButtonType::btVertSpin);
    g.GetCol(2)->SetMaskName("Time");
    struct Case {
        std::string value;
        int32_t caret;
        TgdSpinButton part;
        std::string expected;
    };
    const Case cases[] = {
        {"09:05", 5, TgdSpinButton::sbUp, "09:06"},    // the minutes keep their two digits
        {"09:10", 5, TgdSpinButton::sbDown, "09:09"},
        {"09:05", 1, TgdSpinButton::sbUp, "10:05"},    // the hours, the rest kept
        {"99:05", 1, TgdSpinButton::sbUp, "99:05"},    // 100 fits no entry: nothing changes
    };
    for (const Case& c : cases) {
        std::string value = c.value;
        g.OnCellLoaded = [&](fw::TObject*, int32_t col, int32_t r, TgdVariant& v) {
            if (col == 2 && r == 1) v = TgdVariant(value);
        };
        g.SetCurrentDataCol(1);
        g.SetCurrentDataCol(2);
        g.SetCurrentDataRow(1);
        ASSERT_TRUE(g.StartEditing(1, false));
        g.TextControl().SetSelLength(0);
        g.TextControl().SetSelStart(c.caret);
        g.SpinIncrementCell(2, 1, c.part);
        EXPECT_EQ(g.TextControl().Box().Text(), c.expected) << c.value << " " << c.caret;
        g.UndoEdit(true, false);
    }
}

TEST(GridLinks, LeavingACellWhoseTextTheMaskRefusesAsksOnInvalidMaskValue) {
    gridtest::ShownGrid s("Grid1", 400, 200, 3, 3);
    TgdGrid& g = *s.grid;
    MaskDefs defs;
    g.SetMaskDefs(&defs);
    g.SetStoreData(true);
    g.GetCol(2)->SetMaskName("Time");
    struct Case {
        std::string text;
        bool accept;
        bool asked, left;
    };
    const Case cases[] = {
        {"09:30", false, false, true},  // a whole entry passes without asking
        {"09:3", false, true, false},   // refused: the cell keeps the edit
        {"09:3", true, true, true},     // the handler lets it pass
    };
    for (const Case& c : cases) {
        std::vector<std::pair<int32_t, int32_t>> asked;
        g.OnInvalidMaskValue = [&](fw::TObject*, int32_t col, int32_t row, bool& accept) {
            asked.push_back({col, row});
            accept = c.accept;
        };
        g.MoveCurrentCell(2, 2);
        g.CurrentCell().SetValue(TgdVariant(c.text), true, true, true);
        ASSERT_TRUE(g.CellIsEdited()) << c.text;
        bool moved = g.MoveCurrentCell(1, 2);
        EXPECT_EQ(moved, c.left) << c.text << c.accept;
        EXPECT_EQ(!asked.empty(), c.asked) << c.text << c.accept;
        if (!asked.empty()) {
            EXPECT_EQ(asked[0], (std::pair<int32_t, int32_t>{2, 2}));
        }
        g.UndoEdit(true, false);
        g.MoveCurrentCell(1, 1);
    }
    // Another column without a mask is left with any text.
    g.OnInvalidMaskValue = [](fw::TObject*, int32_t, int32_t, bool&) { ADD_FAILURE() << "no mask here"; };
    g.MoveCurrentCell(3, 2);
    g.CurrentCell().SetValue(TgdVariant(std::string("9")), true, true, true);
    EXPECT_TRUE(g.MoveCurrentCell(1, 2));
}

// A key the cell's mask refuses reaches OnInvalidMaskEdit with the current cell; the text
// takes it only when the handler accepts it.
TEST(GridLinks, AKeyTheMaskRefusesAsksOnInvalidMaskEdit) {
    gridtest::ShownGrid s("Grid1", 400, 200, 3, 3);
    TgdGrid& g = *s.grid;
    MaskDefs defs;
    g.SetMaskDefs(&defs);
    g.SetStoreData(true);
    g.GetCol(2)->SetMaskName("Digits");
    g.MoveCurrentCell(2, 3);
    s.driver.Focus(g);
    std::vector<std::string> asked;
    bool accept = false;
    g.OnInvalidMaskEdit = [&](fw::TObject*, const std::string& keys, int32_t c, int32_t r, bool& a) {
        asked.push_back(keys + " " + std::to_string(c) + "," + std::to_string(r));
        a = accept;
    };
    s.driver.TypeKeys("1x");
    EXPECT_EQ(asked, (std::vector<std::string>{"x 2,3"}));
    EXPECT_EQ(g.TextControl().Box().Text(), "1");
    accept = true;
    s.driver.TypeKeys("y2");
    EXPECT_EQ(g.TextControl().Box().Text(), "1y2");
    EXPECT_EQ(asked.size(), 2u);
    g.SetMaskDefs(nullptr);
}
}  // namespace grid_links_test
