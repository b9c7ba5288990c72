#pragma once
// A plain document for the core tests: the character-stream pair is not used here.
#include <gtest/gtest.h>

#include "richtext/document/rt_framework.h"
#include "richtext/document/rtf_text.h"

namespace rttest {

class CoreDoc : public richtext::TRtRTFText {
public:
    bool GetNextChar(richtext::TAttr&, uint8_t&, richtext::TParagraph&) override { return false; }
    void AddChar(const richtext::TAttr&, uint8_t, const richtext::TParagraph&) override {}
    int changedCalls = 0;
    void Changed(int) override { ++changedCalls; }
};

class RtTest : public ::testing::Test {
protected:
    void SetUp() override { richtext::InitializeRichTextDocument(); }
};

// Appends a paragraph holding text (the first call fills the empty first paragraph).
inline richtext::TParagraph* AddPar(richtext::TRtRTFText& d, const std::string& text) {
    richtext::TParProps pp;
    pp.Text = text;
    pp.Attribute = d.WritingAttr;
    richtext::TParagraph* p = d.LastParagraph();
    d.AddParagraph(p, pp);
    return p;
}

}  // namespace rttest
