#pragma once
// Inside the graphics library only: reading and playing metafile files (EMF and WMF).
#include <cstdint>
#include <string>

#include "framework/graphics/canvas.h"

namespace fw {

constexpr int64_t kMaxMetafileBytes = int64_t(64) << 20;
extern const char* const kInvalidMetafile;

// Checks the file's header and record chain; returns the picture's size in pixels at 96 per
// inch (0 x 0 when the file does not say). Raises EInvalidGraphic(kInvalidMetafile).
TSize CheckMetafileFile(const std::string& bytes);
// Plays the file's records into rect of canvas.
void PlayMetafileFile(const std::string& bytes, TCanvas& canvas, const TRect& rect);

}  // namespace fw
