#pragma once
// Inside the graphics library only: a recording written as a metafile file.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/canvas_private.h"

namespace fw {

// The recorded operations as an enhanced metafile (enhanced) or a Windows metafile with the
// placeable header, for a picture of width x height pixels at 96 per inch.
std::string WriteMetafileFile(const std::vector<std::shared_ptr<const TCanvas::Recording>>& records, int32_t width,
                              int32_t height, bool enhanced);

}  // namespace fw
