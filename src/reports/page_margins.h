#pragma once
// The margins of screen pages, shared by the test page and the report renderer: process-wide,
// because report printing replaces them while it prints and puts the screen values back.
#include <cstdint>

namespace reports {

struct TPageMargins {
    int32_t Top = 25;
    int32_t Left = 16;
    int32_t Right = 16;
    int32_t Bottom = 25;
    // Added to every x drawn on a page, so text keeps clear of the page frame.
    int32_t Indent = 10;
};

inline constexpr TPageMargins kScreenPageMargins{};
inline TPageMargins PageMargins = kScreenPageMargins;

}  // namespace reports
