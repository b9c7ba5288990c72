// The editing layer of the engine: construction and clearing.
#include <gtest/gtest.h>

#include "framework/graphics/bitmap.h"
#include "richtext/document/rt_framework.h"
#include "richtext/editor/engine/input_engine.h"

namespace input_engine_test {

using namespace richtext;

TEST(InputEngine, ClearBuildsTheWritingAttributeFromTheDefaultFont) {
    InitializeRichTextDocument();
    TRtRTFTextInput e;
    e.DefaultFont->Name = "Times New Roman";
    e.DefaultFont->Size = 14;
    e.DefaultFont->Style = WrtStyle{afsBold};
    e.DefaultFont->Color = 0x0000FF;
    e.Clear();
    EXPECT_EQ(e.Header->FontNames[e.WritingAttr.Font], "Times New Roman");
    EXPECT_EQ(e.WritingAttr.Size, 14);
    EXPECT_TRUE(e.WritingAttr.Style.Contains(afsBold));
    EXPECT_EQ(e.Header->Colors[e.WritingAttr.Color & 0x0F], 0x0000FFu);
    EXPECT_EQ(e.WritingAttr.Color >> 4, 0);
    EXPECT_EQ(e.CurPar, e.Paragraphs);
    EXPECT_EQ(e.CurPos, 0);
    EXPECT_EQ(e.SelStartPar, nullptr);
    EXPECT_EQ(e.WritingFont->Engine, &e);
    EXPECT_EQ(e.DefaultFont->Engine, nullptr);
}
}  // namespace input_engine_test
