#pragma once
// A grid cell value: a variant of the class library (empty, null, text, integer, number,
// boolean, date) or a picture held with shared ownership. A picture is a kind of its own, so
// a plain integer is never taken for one.
#include <memory>

#include "framework/core/variant.h"
#include "framework/graphics/bitmap.h"

namespace grid {

class TgdVariant {
public:
    TgdVariant() = default;
    TgdVariant(fw::Variant v) : value_(std::move(v)) {}
    TgdVariant(int32_t v) : value_(v) {}
    TgdVariant(const char* v) : value_(v) {}
    TgdVariant(std::string v) : value_(std::move(v)) {}
    TgdVariant(std::shared_ptr<fw::TBitmap> picture) : picture_(std::move(picture)) {}
    static TgdVariant Null() { return TgdVariant(fw::Variant::Null()); }

    bool IsEmpty() const { return !picture_ && value_.IsEmpty(); }
    bool IsNull() const { return !picture_ && value_.IsNull(); }
    bool IsPicture() const { return picture_ != nullptr; }
    bool IsText() const { return !picture_ && value_.VarType() == fw::TVarType::varString; }
    bool IsInteger() const { return !picture_ && value_.VarType() == fw::TVarType::varInteger; }
    const fw::Variant& Value() const { return value_; }
    const std::shared_ptr<fw::TBitmap>& Picture() const { return picture_; }

private:
    fw::Variant value_;
    std::shared_ptr<fw::TBitmap> picture_;
};

}  // namespace grid
