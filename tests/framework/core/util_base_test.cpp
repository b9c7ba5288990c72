#include "framework/core/util_base.h"

#include <gtest/gtest.h>

namespace util_base_test {

using namespace fw;

TEST(UtilBase, CodedErrorsTakeTheirTextFromTheTable) {
    try {
        RaiseCodedError<EUtVersionInfoError>(100);
        FAIL();
    } catch (const EUtException& e) {
        EXPECT_EQ(e.ErrorCode, 100);
        EXPECT_EQ(e.Message, "File does not contain version info");
    }
    try {
        RaiseCodedError<EUtShellError>(utErrShellVersion);
        FAIL();
    } catch (const EUtException& e) {
        EXPECT_EQ(e.ErrorCode, 110);
        EXPECT_EQ(e.Message, "Operation not supported in this version of the shell");
    }
    try {
        RaiseCodedError<EUtStatError>(170);  // the table has no text for the statistics codes
        FAIL();
    } catch (const EUtStatError& e) {
        EXPECT_EQ(e.ErrorCode, 170);
        EXPECT_EQ(e.Message, "");
    }
    try {
        RaiseExprError(155, 7);
        FAIL();
    } catch (const EUtExprError& e) {
        EXPECT_EQ(e.ErrorCode, 155);
        EXPECT_EQ(e.Message, "Invalid expression");
        EXPECT_EQ(e.ErrorColumn, 7);
    }
}

TEST(UtilBase, ComponentVersionIsFixed) {
    TUtComponent owner;
    auto* c = new TUtComponent(&owner);
    c->SetName("Util1");
    c->SetVersion("9.9");
    EXPECT_EQ(c->Version(), "1.00");
    EXPECT_EQ(c->ClassName(), "TUtComponent");
    EXPECT_EQ(owner.FindComponent("util1"), c);
}
}  // namespace util_base_test
