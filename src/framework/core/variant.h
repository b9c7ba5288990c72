#pragma once
// A small variant of the class library: empty, null, integer, int64, double, boolean, string
// (cp1252) and date values, with the conversions the class library makes between them.
#include <cstdint>
#include <string>

#include "framework/core/exception.h"

namespace fw {

// Raised by a conversion that cannot be made:
// "Could not convert variant of type (String) into type (Double)".
class EVariantError : public Exception {
public:
    using Exception::Exception;
};
class EVariantTypeCastError : public EVariantError {
public:
    using EVariantError::EVariantError;
};

enum class TVarType { varEmpty = 0, varNull = 1, varInteger = 3, varDouble = 5, varDate = 7,
                      varBoolean = 11, varInt64 = 20, varString = 256 };

class Variant {
public:
    Variant() = default;                       // empty (Unassigned)
    Variant(int32_t v) : type_(TVarType::varInteger), i_(v) {}
    Variant(int64_t v) : type_(TVarType::varInt64), i_(v) {}
    Variant(double v) : type_(TVarType::varDouble), d_(v) {}
    Variant(bool v) : type_(TVarType::varBoolean), i_(v ? 1 : 0) {}
    Variant(std::string v) : type_(TVarType::varString), s_(std::move(v)) {}
    Variant(const char* v) : type_(TVarType::varString), s_(v) {}
    static Variant Null();
    static Variant Empty() { return Variant(); }
    static Variant FromDate(double dateTime);

    TVarType VarType() const { return type_; }
    bool IsEmpty() const { return type_ == TVarType::varEmpty; }
    bool IsNull() const { return type_ == TVarType::varNull; }

    // Conversions. Empty gives 0 / "" / false; Null raises EVariantTypeCastError. Reals become
    // integers by Round (ties to even); strings are parsed (EVariantTypeCastError when they
    // are not numbers; "True"/"False" become -1/0); True is -1 as a number.
    int32_t AsInteger() const;
    int64_t AsInt64() const;
    double AsDouble() const;
    bool AsBoolean() const;
    // Integers and reals as IntToStr / FloatToStr; booleans "True" / "False"; dates as
    // DateTimeToStr; Null raises.
    std::string AsString() const;
    double AsDate() const;

    // Equality as the class library compares variants of the same kind; values of different
    // kinds compare as numbers when both are numeric, else as strings.
    bool operator==(const Variant& other) const;

    static const char* TypeName(TVarType t);

private:
    [[noreturn]] void CastError(TVarType to) const;
    TVarType type_ = TVarType::varEmpty;
    int64_t i_ = 0;
    double d_ = 0;
    std::string s_;
};

// "" for Empty and Null, else AsString.
std::string VarToStr(const Variant& v);
bool VarIsNull(const Variant& v);
bool VarIsEmpty(const Variant& v);
// Null or Empty.
bool VarIsClear(const Variant& v);

}  // namespace fw
