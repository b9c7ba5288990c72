#pragma once
// The utility library's base, shared by the data layer (statistics, expression evaluator) and
// the visual controls (version information, folder browsing): the coded exceptions whose
// messages come from the utility message table, and the base component of the family.
#include <cstdint>
#include <string>

#include "framework/core/coded_exception.h"
#include "framework/core/component.h"

namespace fw {

class EUtException : public ECodedException {
public:
    using ECodedException::ECodedException;
};
class EUtVersionInfoError : public EUtException {
public:
    using EUtException::EUtException;
};
class EUtShellError : public EUtException {
public:
    using EUtException::EUtException;
};
class EUtStatError : public EUtException {
public:
    using EUtException::EUtException;
};
class EUtExprError : public EUtException {
public:
    EUtExprError(int32_t code, std::string message, int32_t column = 0)
        : EUtException(code, std::move(message)), ErrorColumn(column) {}
    int32_t ErrorColumn;  // 1-based position of the offending token in the expression text
};

// Codes of the utility message table that the version and shell components raise.
enum : int32_t {
    utErrOpeningFile = 73,
    utErrNoVersionInfo = 100,
    utErrReadingVersionInfo = 101,
    utErrShellVersion = 110,
    utErrVersionKeyNotFound = 134,
};

// Raises E with the text of code in the utility message table (empty when the table has none)
// and the code set.
template <class E>
[[noreturn]] void RaiseCodedError(int32_t code) {
    RaiseUtError<E>(code);
}
// Raises EUtExprError with the text of code and the column of the offending token.
[[noreturn]] void RaiseExprError(int32_t code, int32_t column);

// The base component of the utility family. Version always reads "1.00"; writing it is
// accepted and ignored.
class TUtComponent : public TComponent {
public:
    using TComponent::TComponent;
    std::string ClassName() const override { return "TUtComponent"; }
    std::string Version() const { return "1.00"; }
    void SetVersion(const std::string&) {}
};

}  // namespace fw
