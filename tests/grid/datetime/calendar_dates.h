#pragma once
// A date by year, month and day for the calendar's tests.
#include <cstdint>

#include "framework/core/datetime.h"

namespace gridtest {

inline double D(int y, int m, int d) {
    return fw::EncodeDate(static_cast<uint16_t>(y), static_cast<uint16_t>(m), static_cast<uint16_t>(d));
}

}  // namespace gridtest
