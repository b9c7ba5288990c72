#pragma once
// The picture files of the multimedia picture control: the reading and JPEG writing wrappers
// (over the framework's image readers, our GIF picture and our PCX reader), the picture
// description, the program's bitmap resources, the media-extension look-up, and the readers
// of the two scrolling-text files (".SCM" one-line messages, ".CMS" credits).
#include <cstdint>
#include <string>

#include "framework/core/string_list.h"
#include "framework/graphics/bitmap.h"
#include "framework/graphics/font.h"

namespace image {

// Reads a file into bitmap; bits 0 keeps the file's depth, 1, 4, 8 reduce to that, 24 true
// colour; dither is accepted for the readers' sake (reductions map to the nearest colour).
// On failure the reason is shown in an error box, the bitmap holds what was read (empty as a
// rule) and the answer is false.
bool ReadBmpFile(const std::string& fileName, int bits, bool dither, fw::TBitmap& bitmap);
bool ReadPngFile(const std::string& fileName, int bits, bool dither, fw::TBitmap& bitmap);
bool ReadJpegFile(const std::string& fileName, int bits, bool dither, fw::TBitmap& bitmap);
bool ReadTifFile(const std::string& fileName, int bits, bool dither, fw::TBitmap& bitmap);
bool ReadGifFile(const std::string& fileName, int bits, bool dither, fw::TBitmap& bitmap);
bool ReadPcxFile(const std::string& fileName, int bits, bool dither, fw::TBitmap& bitmap);
// Writes a JPEG: bits 1 (or 8) grey, else colour. Shows the reason in an error box on failure.
bool WriteJpegFile(const std::string& fileName, int quality, int smooth, int bits, const fw::TBitmap& bitmap);

// Decodes PCX bytes (1, 2, 4 and 8 bits per pixel in 1 to 4 planes, run-length coded).
// False with a reason for damaged or oversized input; the bitmap is then left as it was.
bool DecodePcx(const std::string& bytes, fw::TBitmap& bitmap, std::string& error);

// The kind ("BMP", "PNG", "JPEG", "TIFF", "GIF", "PCX"), size, bits per pixel, frames, and a
// description of a picture file. Kind and text are filled whatever the answer.
bool ReadImageFileInfo(const std::string& fileName, std::string& kind, int16_t& width, int16_t& height,
                       int16_t& info1, int16_t& info2, int16_t& info3, std::string& infoText);

// Shows a failure of the image readers or writer in an error box with an OK button.
void ShowImageLibraryMessage(const std::string& text);

// Whether the media player can play files of this extension (without the dot, any case).
bool IsMediaExtensionRegistered(const std::string& ext);
// The colour-depth class of a device of that many bits per pixel: 4, 8 or 24.
int ScreenColorDepth(int bitsPerPixel);
// The part of a file name after its last '\', '/' or ':', at most 64 characters, cut before
// its first '.': "C:\PICS\LOGO.BIG.RES" gives "LOGO".
std::string ResourceNameOf(const std::string& fileName);

// The named bitmap resource of the program (BMP bytes in the framework's resource store);
// false when there is none or it is not a bitmap. moduleName must be empty (the program's own
// module).
bool ReadDibResource(const std::string& moduleName, const std::string& resourceName, fw::TBitmap& bitmap);

// The one-line message file (".SCM"): tagged values "/fc|", "/fh|", "/fn|", "/fs|", "/ft|",
// "/bc|", "/sp|", "/sm|", "/eo|". False (nothing changed) when the file does not exist;
// numbers that do not convert raise EConvertError.
bool ReadScrollMessageFile(const std::string& fileName, fw::TFont& font, int& speed, std::string& message,
                           fw::TColor& backColor);
// The same from the file's text.
void ApplyScrollMessage(const std::string& text, fw::TFont& font, int& speed, std::string& message,
                        fw::TColor& backColor);
// The credits file (".CMS"): a title line, font colour, height, name, size, style, background
// colour and speed, then the credit lines. Lines is emptied first; false when the file does
// not exist; fewer than eight lines raise EStringListError.
bool ReadCreditsFile(const std::string& fileName, fw::TFont& font, int& speed, fw::TStrings& lines,
                     fw::TColor& backColor);

}  // namespace image
