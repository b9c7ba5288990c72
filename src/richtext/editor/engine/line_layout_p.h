#pragma once
// What measuring (line_layout.cpp) and word wrap (line_wrap.cpp) share.
#include <algorithm>
#include <cstdint>

#include "richtext/editor/engine/paint_engine.h"

namespace richtext {

// Whether a display attribute hides the character (it then takes no room).
bool HiddenByDisplay(const TRtRTFTextPaint& e, const TAttr& a);

inline uint16_t Clamp16(int32_t v) { return static_cast<uint16_t>(std::clamp<int32_t>(v, 0, 65535)); }

}  // namespace richtext
