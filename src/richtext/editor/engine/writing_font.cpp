// The bound writing font: reading it reads the engine's writing attribute, writing it formats
// the selection (or the marked cells) and the writing attribute through SetAttr, one part of
// the attribute at a time. An unbound font only stores its values.
#include <algorithm>

#include "framework/graphics/font.h"
#include "richtext/editor/engine/paint_engine.h"
#include "richtext/editor/engine/rt_font.h"

namespace richtext {

namespace {
// Change-mask bits of SetAttr.
constexpr uint32_t kFontMask = 0x1, kSizeMask = 0x2, kColorMask = 0x10, kBackMask = 0x20, kStyleGroupMask = 0x80;
}  // namespace

std::string TRtFont::GetName() {
    if (Engine) {
        const int f = Engine->WritingAttr.Font;
        if (f < 100 && !Engine->Header->FontNames[f].empty()) Name = Engine->Header->FontNames[f];
    }
    return Name;
}

void TRtFont::SetName(const std::string& name) {
    Name = name;
    if (!Engine || name.empty()) return;
    TAttr a = Engine->WritingAttr;
    a.Font = static_cast<uint8_t>(std::clamp(Engine->Header->AddFontName(name), 0, 255));
    Engine->SetAttr(a, kFontMask);
}

int32_t TRtFont::GetSize() {
    if (Engine) Size = Engine->WritingAttr.Size;
    return Size;
}

void TRtFont::SetSize(int32_t size) {
    Size = size;
    if (!Engine || size <= 0) return;
    TAttr a = Engine->WritingAttr;
    a.Size = static_cast<uint8_t>(std::min(size, 255));
    Engine->SetAttr(a, kSizeMask);
}

WrtStyle TRtFont::GetStyle() {
    if (Engine) Style = Engine->WritingAttr.Style;
    return Style;
}

void TRtFont::SetStyle(WrtStyle style) {
    Style = style;
    if (!Engine) return;
    TAttr a = Engine->WritingAttr;
    a.Style = style;
    Engine->SetAttr(a, kStyleGroupMask);
}

int32_t TRtFont::GetColor() {
    if (Engine) Color = static_cast<int32_t>(Engine->PaletteColor(Engine->WritingAttr.Color & 15));
    return Color;
}

void TRtFont::SetColor(int32_t color) {
    Color = color;
    if (!Engine || color == kNoColor) return;
    int index = 0;
    if (!Engine->Header->ColorIndex(color, index) && !Engine->Header->ColorIndex(0, index)) return;
    TAttr a = Engine->WritingAttr;
    a.Color = static_cast<uint8_t>((a.Color & 0xF0) | (index & 0x0F));
    Engine->SetAttr(a, kColorMask);
}

int32_t TRtFont::GetBKColor() {
    if (!UseBKColor) return kNoColor;
    if (Engine) BKColor = static_cast<int32_t>(Engine->PaletteColor(Engine->WritingAttr.Color >> 4));
    return BKColor;
}

void TRtFont::SetBKColor(int32_t color) {
    BKColor = color;
    if (!Engine || color == kNoColor) return;
    int index = 0;
    if (!Engine->Header->ColorIndex(color, index)) return;
    TAttr a = Engine->WritingAttr;
    a.Color = static_cast<uint8_t>((a.Color & 0x0F) | ((index & 0x0F) << 4));
    Engine->SetAttr(a, kBackMask);
}

void TRtFont::AssignTo(TRtFont& d) const {
    TRtFont& s = const_cast<TRtFont&>(*this);
    d.SetStyle(s.GetStyle());
    d.SetSize(s.GetSize());
    d.SetName(s.GetName());
    d.SetColor(s.GetColor());
    d.SetBKColor(s.GetBKColor());
}

void TRtFont::AssignTo(fw::TFont& d) const {
    TRtFont& s = const_cast<TRtFont&>(*this);
    d.SetName(s.GetName());
    const int32_t c = s.GetColor();
    if (c != kNoColor) d.SetColor(static_cast<fw::TColor>(c));
    d.SetSize(s.GetSize());
    const WrtStyle st = s.GetStyle();
    fw::TFontStyles fs;
    if (st.Contains(afsBold)) fs.Include(fw::TFontStyle::fsBold);
    if (st.Contains(afsItalic)) fs.Include(fw::TFontStyle::fsItalic);
    if (st.Contains(afsUnderline)) fs.Include(fw::TFontStyle::fsUnderline);
    if (st.Contains(afsStrikeOut)) fs.Include(fw::TFontStyle::fsStrikeOut);
    d.SetStyle(fs);
}

bool TRtFont::AssignTo(fw::TPersistent& dest) const {
    if (auto* f = dynamic_cast<TRtFont*>(&dest)) {
        AssignTo(*f);
        return true;
    }
    if (auto* f = dynamic_cast<fw::TFont*>(&dest)) {
        AssignTo(*f);
        return true;
    }
    return fw::TPersistent::AssignTo(dest);
}

void TRtFont::Assign(const fw::TPersistent& source) {
    if (auto* f = dynamic_cast<const TRtFont*>(&source)) {
        f->AssignTo(*this);
        return;
    }
    if (auto* f = dynamic_cast<const fw::TFont*>(&source)) {
        SetBKColor(kNoColor);
        SetColor(static_cast<int32_t>(f->Color()));
        SetName(f->Name());
        SetSize(f->Size());
        WrtStyle st;
        if (f->Style().Contains(fw::TFontStyle::fsBold)) st.Include(afsBold);
        if (f->Style().Contains(fw::TFontStyle::fsItalic)) st.Include(afsItalic);
        if (f->Style().Contains(fw::TFontStyle::fsUnderline)) st.Include(afsUnderline);
        if (f->Style().Contains(fw::TFontStyle::fsStrikeOut)) st.Include(afsStrikeOut);
        SetStyle(st);
        return;
    }
    fw::TPersistent::Assign(source);
}

}  // namespace richtext
