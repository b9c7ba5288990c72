#include "data/ports.h"

#include <gtest/gtest.h>

namespace ports_test {

using namespace data;

TEST(MergeTokens, NextMergeToken) {
    struct {
        const char* text;
        const char* token;
        const char* rest;
    } cases[] = {
        {"Dear <STUDF:Name>,", "Dear ", "<STUDF:Name>,"},
        {"<STUDF:Name>, hi", "<STUDF:Name>", ", hi"},
        {"<A>x<B>", "<A>", "x<B>"},
        {"<A><B>", "<A>", "<B>"},
        {"<a <b>", "<a <b>", ""},
        {"<unclosed", "<unclosed", ""},
        {"plain", "plain", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        std::string text = c.text, token;
        NextMergeToken(text, token);
        EXPECT_EQ(token, c.token) << c.text;
        EXPECT_EQ(text, c.rest) << c.text;
    }
}
}  // namespace ports_test
