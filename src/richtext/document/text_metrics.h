#pragma once
// Character metrics for the document-side layout. The layout asks this interface for the
// advance width of a character and the line height and base of an attribute; the editor backs
// it with real font metrics, tests and benchmarks with fixed values.
#include <cstdint>

#include "richtext/document/rt_defs.h"

namespace richtext {

class TRtLayoutMetrics {
public:
    virtual ~TRtLayoutMetrics() = default;
    // Advance width of a character in layout units.
    virtual int32_t CharWidth(const TAttr& attr, uint8_t ch) = 0;
    // Line height and base (ascent) of an attribute in layout units.
    virtual void LineMetrics(const TAttr& attr, int32_t& height, int32_t& base) = 0;
};

// The same width for every character and the same height and base for every attribute.
class TRtFixedMetrics : public TRtLayoutMetrics {
public:
    TRtFixedMetrics(int32_t width, int32_t height, int32_t base) : Width(width), Height(height), Base(base) {}
    int32_t CharWidth(const TAttr&, uint8_t) override { return Width; }
    void LineMetrics(const TAttr&, int32_t& height, int32_t& base) override {
        height = Height;
        base = Base;
    }
    int32_t Width, Height, Base;
};

}  // namespace richtext
