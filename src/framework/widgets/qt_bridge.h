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
class QMimeData;
class QLineEdit;
class QPlainTextEdit;

namespace fw {

QString ToQString(const std::string& cp1252);
std::string FromQString(const QString& text);
// One byte of cp1252 for a Unicode character; '?' when cp1252 has none.
char CharToCp1252(QChar c);
// The same, strictly: false when cp1252 has no byte for the character.
bool TryCharToCp1252(char32_t u, char& out);
// True when every character of text has a cp1252 byte.
bool FitsCp1252(const QString& text);

// Fields hold cp1252 and nothing else. Text the teacher puts into a field at once (a paste, a
// drop, an input method's commit) that holds a character cp1252 has no byte for is refused
// whole with a beep, and the field keeps its text: the "?" standing in for that character
// would otherwise be stored as if the teacher had typed it. A NUL is refused the same way: no
// key types it, and the files and texts a field's value goes into end at it. True when the
// field may take text.
bool FieldTakes(const QString& text);
// The plain text a paste or a drop description offers, up to its first NUL (as text on the
// clipboard ends there); empty when it offers none (nullptr, a
// description with no formats at all as a gone or cleared clipboard gives, a picture only,
// formats the program does not know). Every read of outside clipboard or drag text goes
// through it.
QString PastedText(const QMimeData* source);
// Makes a line edit (an edit box, a masked edit, a combo box's edit part, the input box)
// refuse, that way, every change that would bring in such a character, however it comes; its
// paste keys paste what PastedText gives (nothing, and the selection stays, when that is empty).
void KeepToCp1252(QLineEdit* edit);
// A plain-text editor (a memo's) that refuses such a paste, drop or composition that way, and
// keeps its wrapping fitted to its words (FitWrapToWords) after every change.
QPlainTextEdit* NewCp1252PlainTextEdit();
// A memo's word wrapping fitted to the words of its text. Looking for the place to break a
// line, Qt reads on to the end of the word the line stands in, so a wrapped word of a megabyte
// (letters pasted without a blank) took minutes at every key. A word longer than any line is
// cut at the editor's edge anyway: while the text holds a word that long, the editor wraps at
// any character, which cuts it at the same places without the search; otherwise at words.
void FitWrapToWords(QPlainTextEdit* edit);
// Before text comes into the editor: a word in it that long makes the editor wrap anywhere
// first, so that the text is not laid out the slow way once.
void PrepareWrapFor(QPlainTextEdit* edit, QStringView coming);

// The virtual-key code of a Qt key (0 when it has none).
uint16_t VirtualKeyFromQt(int qtKey, Qt::KeyboardModifiers mods);
// The Qt key of a virtual-key code (Qt::Key_unknown when it has none).
int QtKeyFromVirtualKey(uint16_t vk);
TShiftState ShiftStateFromQt(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons = Qt::NoButton);
Qt::KeyboardModifiers QtModifiersFromShift(TShiftState shift);

// Turns "&File" captions into Qt's mnemonic form (the same "&" and "&&" rules).
inline QString CaptionToQt(const std::string& caption) { return ToQString(caption); }

// A window's title as Qt shows it: Qt takes "[*]" in a title as the place of its modified mark
// and drops it, so every "[*]" of the text (a class named "Unit [*]") is doubled to show as typed.
QString WindowTitleToQt(const std::string& title);

// A framework colour (0x00BBGGRR, system colours through the classic table).
QColor ColorToQColor(int32_t color);

}  // namespace fw
