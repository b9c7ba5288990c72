#pragma once
// The utility library's routines over its shared base (framework/core/util_base.h): a file
// copy that keeps the source's time stamp, integer and real powers, and order statistics
// (k-th largest and smallest value, median, rank).
#include <cstdint>
#include <string>
#include <vector>

#include "framework/core/pascal.h"
#include "framework/core/util_base.h"

namespace data {

// The exception family and the base component live in the core, shared with the controls.
using fw::EUtException;
using fw::EUtExprError;
using fw::EUtShellError;
using fw::EUtStatError;
using fw::EUtVersionInfoError;
using fw::RaiseCodedError;
using fw::RaiseExprError;
using fw::TUtComponent;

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
class EOverflow : public EMathError {
public:
    using EMathError::EMathError;
};

// Error codes of the statistics routines (the message table holds no text for them).
inline constexpr int32_t kUtStatNoData = 170;
inline constexpr int32_t kUtStatBadK = 171;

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
