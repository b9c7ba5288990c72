// The grid's links: an image-list component whose changes repaint the grid and whose picture
// names a spin button steps through, and a mask definitions component handed to the editor.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "grid/datagrid/grid_links.h"
#include "grid_on_form.h"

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
