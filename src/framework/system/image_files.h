#pragma once
// Picture files through the platform's image readers and writers (Qt's, with the TIFF plugin):
// describing a file, reading BMP, PNG, JPEG, TIFF and the other formats Qt knows into a
// bitmap, and writing JPEG files with a quality and a smoothing.
#include <string>

#include "framework/graphics/bitmap.h"

namespace fw {

struct TImageFileInfo {
    std::string Format;       // "BMP", "PNG", "JPEG", "TIFF", "GIF"... (at most 5 characters)
    int Width = 0;
    int Height = 0;
    int BitsPerPixel = 0;
    int Frames = 0;
    std::string Description;  // at most 25 characters
};

// False (and Error set) when the file cannot be opened or is not a picture Qt can read.
bool ProbeImageFile(const std::string& fileName, TImageFileInfo& info, std::string& error);
// Reads the file (its first image) into the bitmap: 8 bits with its palette for indexed
// files, else 24 bits. bitsPerPixel 1 or 4 or 8 reduces it to that many (8: the palette of a
// 256-colour screen); 0 and 24 keep it. False (bitmap emptied, Error set) on failure.
bool ReadImageFile(const std::string& fileName, int bitsPerPixel, TBitmap& bitmap, std::string& error);
// Writes the bitmap as a baseline JPEG: quality 1..100, smoothing 0..100 (a blur of that
// strength before compressing, as JPEG encoders smooth), grey when gray is set. The file is
// replaced atomically. False (Error set) on failure.
bool SaveBitmapAsJpeg(const std::string& fileName, int quality, int smoothing, bool gray, const TBitmap& bitmap,
                      std::string& error);

// Writes the bitmap as a PNG file, replaced atomically. False (Error set) on failure.
bool SaveBitmapAsPng(const std::string& fileName, const TBitmap& bitmap, std::string& error);

}  // namespace fw
