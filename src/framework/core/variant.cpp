#include "framework/core/variant.h"

#include <cmath>
#include <limits>

#include "framework/core/datetime.h"
#include "framework/core/pascal.h"

namespace fw {

namespace {

bool IsIntegral(TVarType t) {
    return t == TVarType::varInteger || t == TVarType::varInt64 || t == TVarType::varBoolean;
}

bool IsNumeric(TVarType t) {
    return IsIntegral(t) || t == TVarType::varDouble || t == TVarType::varDate;
}

// "True"/"False" in any letter case.
bool BooleanText(const std::string& s, bool& value) {
    std::string t = Trim(s);
    if (SameText(t, "True")) {
        value = true;
        return true;
    }
    if (SameText(t, "False")) {
        value = false;
        return true;
    }
    return false;
}

bool StringToDouble(const std::string& s, double& value) {
    if (TryStrToFloat(Trim(s), value)) return true;
    bool b;
    if (BooleanText(s, b)) {
        value = b ? -1.0 : 0.0;
        return true;
    }
    return false;
}

}  // namespace

Variant Variant::Null() {
    Variant v;
    v.type_ = TVarType::varNull;
    return v;
}

Variant Variant::FromDate(double dateTime) {
    Variant v;
    v.type_ = TVarType::varDate;
    v.d_ = dateTime;
    return v;
}

const char* Variant::TypeName(TVarType t) {
    switch (t) {
        case TVarType::varEmpty: return "Empty";
        case TVarType::varNull: return "Null";
        case TVarType::varInteger: return "Integer";
        case TVarType::varDouble: return "Double";
        case TVarType::varDate: return "Date";
        case TVarType::varBoolean: return "Boolean";
        case TVarType::varInt64: return "Int64";
        case TVarType::varString: return "String";
    }
    return "Unknown";
}

void Variant::CastError(TVarType to) const {
    throw EVariantTypeCastError(std::string("Could not convert variant of type (") + TypeName(type_) +
                                ") into type (" + TypeName(to) + ")");
}

int64_t Variant::AsInt64() const {
    switch (type_) {
        case TVarType::varEmpty: return 0;
        case TVarType::varInteger:
        case TVarType::varInt64: return i_;
        case TVarType::varBoolean: return i_ ? -1 : 0;
        case TVarType::varDouble:
        case TVarType::varDate:
            if (!std::isfinite(d_) || std::fabs(d_) >= 9.2e18) CastError(TVarType::varInt64);
            return Round(d_);
        case TVarType::varString: {
            int64_t v;
            if (TryStrToInt64(Trim(s_), v)) return v;
            double d;
            if (StringToDouble(s_, d) && std::isfinite(d) && std::fabs(d) < 9.2e18) return Round(d);
            CastError(TVarType::varInt64);
        }
        case TVarType::varNull: break;
    }
    CastError(TVarType::varInt64);
}

int32_t Variant::AsInteger() const {
    int64_t v;
    try {
        v = AsInt64();
    } catch (const EVariantTypeCastError&) {
        CastError(TVarType::varInteger);
    }
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        throw EVariantError("Arithmetic overflow converting variant of type (" + std::string(TypeName(type_)) +
                            ") into type (Integer)");
    return static_cast<int32_t>(v);
}

double Variant::AsDouble() const {
    switch (type_) {
        case TVarType::varEmpty: return 0.0;
        case TVarType::varInteger:
        case TVarType::varInt64: return static_cast<double>(i_);
        case TVarType::varBoolean: return i_ ? -1.0 : 0.0;
        case TVarType::varDouble:
        case TVarType::varDate: return d_;
        case TVarType::varString: {
            double d;
            if (StringToDouble(s_, d)) return d;
            break;
        }
        case TVarType::varNull: break;
    }
    CastError(TVarType::varDouble);
}

bool Variant::AsBoolean() const {
    switch (type_) {
        case TVarType::varEmpty: return false;
        case TVarType::varInteger:
        case TVarType::varInt64:
        case TVarType::varBoolean: return i_ != 0;
        case TVarType::varDouble:
        case TVarType::varDate: return d_ != 0.0;
        case TVarType::varString: {
            bool b;
            if (BooleanText(s_, b)) return b;
            double d;
            if (TryStrToFloat(Trim(s_), d)) return d != 0.0;
            break;
        }
        case TVarType::varNull: break;
    }
    CastError(TVarType::varBoolean);
}

std::string Variant::AsString() const {
    switch (type_) {
        case TVarType::varEmpty: return {};
        case TVarType::varInteger:
        case TVarType::varInt64: return IntToStr(i_);
        case TVarType::varBoolean: return i_ ? "True" : "False";
        case TVarType::varDouble: return FloatToStr(d_);
        case TVarType::varDate: return DateTimeToStr(d_);
        case TVarType::varString: return s_;
        case TVarType::varNull: break;
    }
    CastError(TVarType::varString);
}

double Variant::AsDate() const {
    if (type_ == TVarType::varString) {
        TDateTime dt;
        if (TryStrToDateTime(Trim(s_), dt)) return dt;
        double d;
        if (TryStrToFloat(Trim(s_), d)) return d;
        CastError(TVarType::varDate);
    }
    try {
        return AsDouble();
    } catch (const EVariantTypeCastError&) {
        CastError(TVarType::varDate);
    }
}

bool Variant::operator==(const Variant& other) const {
    if (type_ == TVarType::varEmpty || other.type_ == TVarType::varEmpty ||
        type_ == TVarType::varNull || other.type_ == TVarType::varNull)
        return type_ == other.type_;
    if (IsIntegral(type_) && IsIntegral(other.type_)) return AsInt64() == other.AsInt64();
    if (IsNumeric(type_) && IsNumeric(other.type_)) return AsDouble() == other.AsDouble();
    if (type_ == TVarType::varString && other.type_ == TVarType::varString) return s_ == other.s_;
    // A string against a number: as numbers when the string is one, else as texts.
    const Variant& str = type_ == TVarType::varString ? *this : other;
    const Variant& num = type_ == TVarType::varString ? other : *this;
    double d;
    if (StringToDouble(str.s_, d)) return d == num.AsDouble();
    return str.s_ == num.AsString();
}

std::string VarToStr(const Variant& v) { return v.IsNull() ? std::string() : v.AsString(); }
bool VarIsNull(const Variant& v) { return v.IsNull(); }
bool VarIsEmpty(const Variant& v) { return v.IsEmpty(); }
bool VarIsClear(const Variant& v) { return v.IsNull() || v.IsEmpty(); }

}  // namespace fw
