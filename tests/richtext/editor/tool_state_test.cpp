// The editor's tool state words, the action that reads them and the zoom steps of the zoom
// icons, as rows of data.
#include <gtest/gtest.h>

#include "richtext/editor/toolbar/tool_state.h"

namespace tool_state_test {

using namespace richtext;

namespace {

TEST(RtToolState, EnableIconSetsAndClearsDisabledBits) {
    TRtToolState s;
    s.EnableIcon(0x300, 0, false);  // the whole edit group
    EXPECT_EQ(s.Words[3], 0xFFFFu);
    s.EnableIcon(0x300, 0, true);
    EXPECT_EQ(s.Words[3], 0u);
    s.EnableIcon(0x300, 3, false);
    EXPECT_EQ(s.Words[3], 1u << 3);
    EXPECT_TRUE(s.Disabled(0x300, 3));
    EXPECT_FALSE(s.Disabled(0x300, 2));
    s.EnableIcon(0x300, 3, true);
    EXPECT_EQ(s.Words[3], 0u);
    // Pressed words are separate.
    EXPECT_EQ(s.Words[16 + 3], 0u);
}

TEST(RtToolState, SetIconDownKeepsThePressedWord) {
    TRtToolState s;
    EXPECT_TRUE(s.SetIconDown(0x100, 2, true));
    EXPECT_FALSE(s.SetIconDown(0x200, 4, false));
    s.SetIconDown(0x200, 4, true);
    EXPECT_EQ(s.Words[17], 1u << 2);
    EXPECT_EQ(s.Words[18], 1u << 4);
    s.SetIconDown(0x100, 2, false);
    EXPECT_EQ(s.Words[17], 0u);
    s.TogglePressed(0x900, 1);
    EXPECT_TRUE(s.Pressed(0x900, 1));
    s.TogglePressed(0x900, 1);
    EXPECT_FALSE(s.Pressed(0x900, 1));
}

TEST(RtToolState, ActionMirrorsTheIconBits) {
    TRtToolState s;
    s.EnableIcon(0x300, 1, false);
    s.SetIconDown(0x300, 4, true);
    struct Row {
        int group, number;
        bool updated, enabled, checked;
    };
    const Row rows[] = {
        {0x300, 1, true, false, false},  // disabled Copy
        {0x300, 4, true, true, true},    // pressed Select All
        {0x300, 2, true, true, false},
        {0x1000, 1, false, true, false},  // group index 16: the action's own update runs
        {0x300, 32, false, true, false},  // number beyond the word
    };
    for (const Row& r : rows) {
        TDovraneBasicCustomAction a;
        a.Editor = &s;
        a.GroupCode = r.group;
        a.Number = r.number;
        int own = 0;
        a.OnUpdate = [&](TDovraneBasicCustomAction*) { ++own; };
        EXPECT_EQ(a.Update(), r.updated) << r.group << "/" << r.number;
        EXPECT_EQ(a.Enabled, r.enabled) << r.group << "/" << r.number;
        EXPECT_EQ(a.Checked, r.checked) << r.group << "/" << r.number;
        EXPECT_EQ(own, r.updated ? 0 : 1);
    }
    TDovraneBasicCustomAction orphan;
    orphan.GroupCode = 0x100;
    orphan.Number = 2;
    EXPECT_FALSE(orphan.Update());
}

TEST(RtToolState, ZoomSteps) {
    struct Row {
        int from, in, out;
    };
    const Row rows[] = {{979, 999, 959}, {990, 1000, 970}, {1000, 1000, 980}, {980, 1000, 960},
                        {25, 45, 10},    {10, 30, 10},     {100, 120, 80},    {29, 49, 10}, {30, 50, 10}};
    for (const Row& r : rows) {
        EXPECT_EQ(ZoomInStep(r.from), r.in) << r.from;
        EXPECT_EQ(ZoomOutStep(r.from), r.out) << r.from;
    }
}

}  // namespace
}  // namespace tool_state_test
