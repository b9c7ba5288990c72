// Picture placement in a cell and the registration of links with their components.
#include "grid/base/links.h"

#include <gtest/gtest.h>

#include <vector>

namespace links_test {

using namespace grid;

TEST(PicturePlacement, AspectStretchShrinkAndCentre) {
    struct Row {
        int32_t pw, ph;
        bool keep, shrink, stretch, centre;
        fw::TRect source, target;
    } rows[] = {
        // 10 x 10 in 40 x 20 with aspect, stretch and centre: 20 x 20, centred across.
        {10, 10, true, true, true, true, {0, 0, 10, 10}, {10, 0, 30, 20}},
        // without stretch it stays 10 x 10, centred or at the top left
        {10, 10, true, true, false, true, {0, 0, 10, 10}, {15, 5, 25, 15}},
        {10, 10, true, true, false, false, {0, 0, 10, 10}, {0, 0, 10, 10}},
        // 100 x 50 without shrink: its centre 40 x 20 part
        {100, 50, true, false, false, true, {30, 15, 70, 35}, {0, 0, 40, 20}},
        // without aspect, squeezed
        {100, 50, false, true, false, false, {0, 0, 100, 50}, {0, 0, 40, 20}},
        {10, 10, false, false, false, true, {0, 0, 10, 10}, {15, 5, 25, 15}},
        // the same ratio fills the cell; a wider one keeps the width and is centred down
        {100, 50, true, true, true, true, {0, 0, 100, 50}, {0, 0, 40, 20}},
        {100, 20, true, true, true, true, {0, 0, 100, 20}, {0, 6, 40, 14}},
        // a narrow tall picture without stretch: narrowed first, then fitted to its ratio
        {30, 60, true, true, false, false, {0, 0, 30, 60}, {0, 0, 10, 20}},
        {30, 60, true, false, false, true, {0, 20, 30, 40}, {5, 0, 35, 20}},
        // without aspect each direction alone: cropped across, stretched or centred down
        {100, 10, false, false, true, false, {0, 0, 40, 10}, {0, 0, 40, 20}},
        {100, 8, false, false, false, true, {30, 0, 70, 8}, {0, 6, 40, 14}},
    };
    for (const Row& r : rows) {
        TgdPicturePlacement p = PlacePicture({0, 0, 40, 20}, r.pw, r.ph, r.keep, r.shrink, r.stretch, r.centre);
        EXPECT_EQ(p.Source, r.source) << r.pw << "x" << r.ph << " " << r.keep << r.shrink << r.stretch << r.centre;
        EXPECT_EQ(p.Target, r.target) << r.pw << "x" << r.ph << " " << r.keep << r.shrink << r.stretch << r.centre;
    }
}

namespace {

class Masks : public TgdMaskDefsComponent {
public:
    using TgdMaskDefsComponent::TgdMaskDefsComponent;
    std::vector<std::string> log;
    void RemoveLink(TgdMaskLink* l) override {
        log.push_back("remove");
        l->SetRegistered(nullptr);
    }
    void AddLink(TgdMaskLink* l) override {
        log.push_back("add");
        l->SetRegistered(this);
    }
    void* FindMask(const std::string& name) override { return name == "phone" ? this : nullptr; }
};

}  // namespace

TEST(MaskLink, RegistersOnceAndUnregisters) {
    Masks m(nullptr);
    {
        TgdMaskLink link;
        link.SetMaskDefs(&m);
        link.SetMaskDefs(&m);  // the same component: nothing
        EXPECT_EQ(link.FindMask("phone"), &m);
        EXPECT_EQ(link.FindMask(""), nullptr);
        link.SetMaskDefs(nullptr);
        EXPECT_EQ(link.MaskDefs(), nullptr);
        link.SetMaskDefs(&m);
    }  // destruction unregisters
    EXPECT_EQ(m.log, (std::vector<std::string>{"add", "remove", "add", "remove"}));
}
}  // namespace links_test
