#pragma once
// What the framework's Qt side shares inside src/framework: text conversion between the
// program's cp1252 bytes and Qt strings, key translation to virtual-key codes and shift
// states, and colour conversion. Only framework code includes this header.
#include <QColor>
#include <QString>
#include <Qt>
#include <string>

#include "framework/widgets/keys.h"

class QKeyEvent;

namespace fw {

QString ToQString(const std::string& cp1252);
std::string FromQString(const QString& text);
// One byte of cp1252 for a Unicode character; '?' when cp1252 has none.
char CharToCp1252(QChar c);

// The virtual-key code of a Qt key (0 when it has none).
uint16_t VirtualKeyFromQt(int qtKey, Qt::KeyboardModifiers mods);
// The Qt key of a virtual-key code (Qt::Key_unknown when it has none).
int QtKeyFromVirtualKey(uint16_t vk);
TShiftState ShiftStateFromQt(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons = Qt::NoButton);
Qt::KeyboardModifiers QtModifiersFromShift(TShiftState shift);

// Turns "&File" captions into Qt's mnemonic form (the same "&" and "&&" rules).
inline QString CaptionToQt(const std::string& caption) { return ToQString(caption); }

// A framework colour (0x00BBGGRR, system colours through the classic table).
QColor ColorToQColor(int32_t color);

}  // namespace fw
