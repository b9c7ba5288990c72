#pragma once
// The utility library's base: coded exceptions whose messages come from the library's message
// table, the base component, a file copy that keeps the source's time stamp, integer and real
// powers, and order statistics (k-th largest and smallest value, median, rank).
#include <cstdint>
#include <string>
#include <vector>

#include "framework/core/coded_exception.h"
#include "framework/core/component.h"

namespace data {

class EUtException : public fw::ECodedException {
public:
    using fw::ECodedException::ECodedException;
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
    int32_t ErrorColumn;
};

// Raised where the platform's floating-point unit would trap (invalid operation, division by
// zero) so callers can catch it.
class EMathError : public fw::Exception {
public:
    using fw::Exception::Exception;
};
class EInvalidOp : public EMathError {
public:
    using EMathError::EMathError;
};
class EZeroDivide : public EMathError {
public:
    using EMathError::EMathError;
};

// Error codes of the statistics routines (the message table holds no text for them).
inline constexpr int32_t kUtStatNoData = 170;
inline constexpr int32_t kUtStatBadK = 171;

// Raises E with the text of code in the utility library's message table.
template <class E>
[[noreturn]] void RaiseCodedError(int32_t code) {
    fw::RaiseUtError<E>(code);
}
[[noreturn]] void RaiseExprError(int32_t code, int32_t column);

// Upper case of one cp1252 character.
char UtUpCase(char c);

class TUtComponent : public fw::TComponent {
public:
    using fw::TComponent::TComponent;
    std::string ClassName() const override { return "TUtComponent"; }
    std::string Version() const { return "1.00"; }
    void SetVersion(const std::string&) {}
};

// 0 copied; 1 source unreadable; 2 target cannot be created; 3 read failed; 4 write failed or
// short; 5 the source's time stamp cannot be read. A failed copy leaves no target behind.
int CopyFilePreservingDate(const std::string& source, const std::string& target);

long double IntegerPowerOf(long double base, int32_t exponent);
long double PowerOf(long double base, long double exponent);
long double KthLargest(const std::vector<double>& data, int k);
long double KthSmallest(const std::vector<double>& data, int k);
long double MedianOf(const std::vector<double>& data);
int RankOf(double value, const std::vector<double>& data, bool fromStart);

}  // namespace data
