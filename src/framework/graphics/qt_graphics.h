#pragma once
// The Qt side of the graphics classes, for framework code only (widgets paint a control's
// back buffer, the clipboard moves bitmaps). Component and program code never includes this.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

#include <string>

#include "framework/graphics/bitmap.h"
#include "framework/graphics/colors.h"
#include "framework/graphics/font.h"

namespace fw {

// The bitmap's pixels as a 32-bit image (Format_RGB32), current with every drawing so far.
// The reference stays valid until the bitmap is resized, reformatted or written through
// ScanLine.
const QImage& BitmapImage(const TBitmap& bitmap);
// Replaces the bitmap's pixels with image (converted to 32 bits; the format becomes pf32bit
// unless it was pf24bit, which is kept).
void SetBitmapImage(TBitmap& bitmap, const QImage& image);

QColor ToQColor(TColor color);
TColor FromQColor(const QColor& color);
// The Qt font that draws font, in pixels (its Height mapped to Qt's pixel size).
QFont ToQFont(const TFont& font);
// The installed family used for a font name (Arial -> Liberation Sans...).
QString MapFontName(const std::string& name);

// Fonts need Qt's graphical application object. Programs make it first thing; a tool or test
// that measures text without one gets an offscreen one made here. Raises EInvalidOperation
// when a non-graphical application object is already running.
void EnsureGuiApplication();

QString Cp1252ToQString(const std::string& text);
// Text in a font's own encoding (see FontEncodingOf) as Unicode.
QString FontTextToQString(const TFont& font, const std::string& text);
std::string QStringToCp1252(const QString& text);

}  // namespace fw
