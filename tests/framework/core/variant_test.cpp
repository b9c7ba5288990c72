#include "framework/core/variant.h"

#include <gtest/gtest.h>

#include "framework/core/datetime.h"

namespace variant_test {

using namespace fw;

TEST(Variant, ConversionsBetweenKinds) {
    struct Case {
        Variant v;
        int32_t asInt;
        double asDouble;
        bool asBool;
        std::string asString;
    } cases[] = {
        {Variant(), 0, 0.0, false, ""},
        {Variant(int32_t(42)), 42, 42.0, true, "42"},
        {Variant(int64_t(-7)), -7, -7.0, true, "-7"},
        {Variant(2.5), 2, 2.5, true, "2.5"},      // Round ties to even
        {Variant(3.5), 4, 3.5, true, "3.5"},
        {Variant(0.1 + 0.2), 0, 0.1 + 0.2, true, "0.3"},
        {Variant(true), -1, -1.0, true, "True"},
        {Variant(false), 0, 0.0, false, "False"},
        {Variant(" 12 "), 12, 12.0, true, " 12 "},
        {Variant("2.5"), 2, 2.5, true, "2.5"},
        {Variant("true"), -1, -1.0, true, "true"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asString);
        EXPECT_EQ(c.v.AsInteger(), c.asInt);
        EXPECT_DOUBLE_EQ(c.v.AsDouble(), c.asDouble);
        EXPECT_EQ(c.v.AsBoolean(), c.asBool);
        EXPECT_EQ(c.v.AsString(), c.asString);
    }
}

TEST(Variant, FailedConversionsNameBothTypes) {
    try {
        Variant("abc").AsDouble();
        ADD_FAILURE() << "no exception";
    } catch (const EVariantTypeCastError& e) {
        EXPECT_EQ(e.Message, "Could not convert variant of type (String) into type (Double)");
    }
    EXPECT_THROW(Variant::Null().AsInteger(), EVariantTypeCastError);
    EXPECT_THROW(Variant::Null().AsString(), EVariantTypeCastError);
    EXPECT_THROW(Variant("1,5").AsDouble(), EVariantTypeCastError);  // the decimal point is "."
    EXPECT_THROW(Variant("maybe").AsBoolean(), EVariantTypeCastError);
    EXPECT_THROW(Variant(int64_t(1) << 40).AsInteger(), EVariantError);
    EXPECT_EQ(Variant(int64_t(1) << 40).AsInt64(), int64_t(1) << 40);
}

TEST(Variant, NullAndEmptyAndVarToStr) {
    EXPECT_EQ(VarToStr(Variant::Null()), "");
    EXPECT_EQ(VarToStr(Variant()), "");
    EXPECT_EQ(VarToStr(Variant(1.5e-7)), "1.5E-7");
    EXPECT_TRUE(VarIsNull(Variant::Null()));
    EXPECT_TRUE(VarIsEmpty(Variant()));
    EXPECT_TRUE(VarIsClear(Variant::Null()));
    EXPECT_FALSE(VarIsClear(Variant(0)));
    EXPECT_EQ(Variant().VarType(), TVarType::varEmpty);
    EXPECT_EQ(Variant("x").VarType(), TVarType::varString);
}

TEST(Variant, DatesConvertAsDayNumbers) {
    TDateTime d = EncodeDate(2026, 12, 12) + 0.5;
    Variant v = Variant::FromDate(d);
    EXPECT_EQ(v.VarType(), TVarType::varDate);
    EXPECT_DOUBLE_EQ(v.AsDouble(), d);
    EXPECT_EQ(v.AsString(), DateTimeToStr(d));
    EXPECT_DOUBLE_EQ(Variant(DateToStr(EncodeDate(2026, 12, 12))).AsDate(), EncodeDate(2026, 12, 12));
    EXPECT_THROW(Variant("not a date").AsDate(), EVariantTypeCastError);
}

TEST(Variant, Equality) {
    EXPECT_TRUE(Variant(1) == Variant(int64_t(1)));
    EXPECT_TRUE(Variant(1) == Variant(1.0));
    EXPECT_TRUE(Variant("10") == Variant(10));
    EXPECT_FALSE(Variant("abc") == Variant(0));
    EXPECT_TRUE(Variant("abc") == Variant("abc"));
    EXPECT_FALSE(Variant("abc") == Variant("ABC"));
    EXPECT_TRUE(Variant::Null() == Variant::Null());
    EXPECT_FALSE(Variant::Null() == Variant());
    EXPECT_FALSE(Variant() == Variant(0));
}
}  // namespace variant_test
