#pragma once
// The clipboard: text, rich text ("Rich Text Format"), bitmaps and registered formats as raw
// bytes. Between Open and Close everything set goes onto the clipboard together, as one
// offer in several formats; without Open every setting replaces what was there.
#include <cstdint>
#include <string>

class QMimeData;

namespace fw {

class TBitmap;

inline constexpr uint32_t CF_TEXT = 1;
inline constexpr uint32_t CF_BITMAP = 2;
inline constexpr uint32_t CF_DIB = 8;
inline constexpr uint32_t CF_UNICODETEXT = 13;

// The number of a named clipboard format (the same name always gives the same number, from
// 0xC000 up; names match without regard to case). "Rich Text Format" is the rich-text flavour
// other programs read.
uint32_t RegisterClipboardFormat(const std::string& name);
// The name a registered format goes by: as it was first registered ("" for other numbers).
std::string ClipboardFormatName(uint32_t format);

class TClipboard {
public:
    void Open();
    void Close();
    void Clear();
    bool HasFormat(uint32_t format) const;

    // Text in cp1252 with CR LF line breaks ("?" for a character cp1252 lacks).
    std::string AsText() const;
    // The text for a paste into a field, as AsText gives it; false, with a beep, when it holds
    // a character cp1252 lacks: the field takes none of it. No text on the clipboard is an
    // empty paste.
    bool TextToPaste(std::string& text) const;
    void SetAsText(const std::string& text);
    // The rich-text flavour (RTF bytes).
    std::string AsRtf() const;
    void SetAsRtf(const std::string& rtf);
    // Bitmaps.
    void Assign(const TBitmap& bitmap);
    // False (and the bitmap untouched) when the clipboard holds no picture.
    bool GetBitmap(TBitmap& bitmap) const;
    // Any registered format as raw bytes.
    void SetFormatData(uint32_t format, const std::string& bytes);
    std::string GetFormatData(uint32_t format) const;

private:
    int openCount_ = 0;
    QMimeData* pending_ = nullptr;
};

// The program's clipboard.
TClipboard& Clipboard();

}  // namespace fw
