// The HTML reader's handling of the tags that change the paragraph, the characters, lists,
// links, rules and objects; the byte loop, the tag reading and the tables are in
// html_reader.cpp.
#include <algorithm>

#include "richtext/document/html_reader.h"
#include "richtext/document/rt_object.h"

namespace richtext {

namespace {

// Built-in heading formats (points, style bits, alignment, space before, after, first, left).
struct HeadingDef {
    int Size;
    WrtStyle Style;
    uint8_t Align;
    int Before, After, First, Left;
};
const HeadingDef kHeadings[7] = {
    {22, {}, 1, 200, 250, 0, 0},         {15, {afsBold}, 0, 200, 250, 0, 0},
    {15, {afsItalic}, 0, 200, 200, 288, 288}, {12, {afsBold}, 0, 100, 100, 576, 576},
    {12, {afsItalic}, 0, 100, 0, 576, 576}, {12, {afsBold}, 0, 100, 0, 864, 864},
    {10, {}, 0, 0, 0, 0, 0},
};

constexpr WrtStyle kStyleBits{afsBold, afsItalic, afsUnderline, afsSuper, afsSub, afsStrikeOut};

}  // namespace

void TRtHTMLReader::ApplyAlign() {
    if (!HasTagValue("align")) {
        CurPar->Alignment = uint8_t(TParAlign::paralLeft);
        return;
    }
    const std::string v = GetTagValue("align");
    if (fw::SameText(v, "center")) CurPar->Alignment = uint8_t(TParAlign::paralCenter);
    else if (fw::SameText(v, "left")) CurPar->Alignment = uint8_t(TParAlign::paralLeft);
    else if (fw::SameText(v, "right")) CurPar->Alignment = uint8_t(TParAlign::paralRight);
    else if (fw::SameText(v, "justified") || fw::SameText(v, "justify")) CurPar->Alignment = uint8_t(TParAlign::paralBlock);
}

void TRtHTMLReader::ParagraphTag(int subtype, int value, bool closing) {
    if (inStyle_) return;
    if (closing) {
        if (subtype == 0) pendingPar_ = HoldsText();
        if (subtype == 3 && inHeading_) {
            CurrentAttr = headingAttr_;
            inHeading_ = false;
            headingClosed_ = true;
            // What follows a heading is a paragraph of its own.
            if (HoldsText()) NewParagraph();
            pendingSpaces_ = 0;
        }
        return;
    }
    switch (subtype) {
    case 0:  // p
        if (inTable_) {
            if (HoldsText()) SoftLineBreak();
        } else {
            if ((CurPar->NumberStyle || CurPar->NumberLevel)) {
                NewParagraph();
                parInItem_ = true;
            } else if (HoldsText() || pendingPar_) {
                NewParagraph();
            }
            CurPar->SpaceBefore = CurPar->SpaceAfter = 144;
            CurPar->IndentLeft = CurPar->IndentFirst = int16_t(LevelIndent());
        }
        break;
    case 1: {  // li
        if (!inTable_ || fresh_) {
            if (!fresh_ && (HoldsText() || parInItem_)) NewParagraph();
        } else {
            SoftLineBreak();
        }
        parInItem_ = false;
        const ListLevel& l = levels_[level_];
        if (level_ > 0 && l.Kind == 1) {
            TRtNumberStyleRec rec;
            rec.SetBefore(std::string(1, char(DefaultBulletChar)));
            rec.BulletFont = uint8_t(Header->AddFontName(DefaultBulletFont));
            rec.Style = TRtNumberStyle::rt_bullet;
            rec.Indent = 360;
            CurPar->NumberStyle = uint8_t(Document->NumberStyles.FindOrAddStyle(rec));
            CurPar->NumberLevel = 0;
        } else if (level_ > 0 && l.Kind >= 2) {
            int outline = 9;
            for (int i = 1; i <= 9; ++i)
                if (int(Document->OutlineStyles[i].Style) == l.Kind) {
                    outline = i;
                    break;
                }
            CurPar->NumberStyle = 0;
            CurPar->NumberLevel = uint8_t(outline);
        }
        if (!(CurPar->Flags & parIsCell) && level_ > 0) {
            CurPar->IndentLeft = int16_t(l.Indent);
            CurPar->IndentFirst = int16_t(l.FirstIndent);
            CurPar->SpaceBefore = CurPar->SpaceAfter = 0;
            CurPar->Tabs = 0;
            IncludeTab(CurPar->Tabs, l.TabBit);
        }
        break;
    }
    case 2:  // td, th
        CellTag();
        break;
    case 3: {  // h1..h8
        if (HoldsText()) NewParagraph();
        headingAttr_ = CurrentAttr;
        headingPar_ = *CurPar;
        inHeading_ = true;
        const int level = std::clamp(value, 1, 8);
        std::string fname = "H" + std::to_string(level);
        int32_t number = 0;
        const TParProps* props = Document->GetParFormat(fname, number);
        TParProps made;
        if (!props) {
            const HeadingDef& d = kHeadings[std::min(level, 7) - 1];
            made.Attribute = CurrentAttr;
            made.Attribute.Size = uint8_t(d.Size);
            made.Attribute.Style = CurrentAttr.Style - kStyleBits + d.Style;
            made.Alignment = d.Align;
            made.SpaceBefore = d.Before;
            made.SpaceAfter = d.After;
            made.IndentFirst = d.First;
            made.IndentLeft = d.Left;
            number = Document->FindOrAddParFormat(made, "h" + std::to_string(level));
            props = &made;
        }
        CurrentAttr.Size = props->Attribute.Size;
        CurrentAttr.Style = CurrentAttr.Style - kStyleBits + props->Attribute.Style * kStyleBits;
        CurPar->Alignment = props->Alignment;
        CurPar->SpaceBefore = int16_t(props->SpaceBefore);
        CurPar->SpaceAfter = int16_t(props->SpaceAfter);
        CurPar->IndentFirst = int16_t(props->IndentFirst);
        CurPar->IndentLeft = int16_t(props->IndentLeft);
        CurPar->LayoutByte = uint8_t(number);
        CurPar->ParAttr = CurrentAttr;
        if (!HasTagValue("align")) return;  // the format's alignment stays
        break;
    }
    default: break;
    }
    ApplyAlign();
}

void TRtHTMLReader::CharacterTag(int subtype, bool closing) {
    // Pending blanks go before the element, unless a closed paragraph ended them.
    if (subtype != 6 && !atLineStart_ && !pendingPar_) AddPendingSpace();
    auto flag = [&](TOneWrtStyle bit) { CurrentAttr.Style.Set(bit, !closing); };
    auto popAttr = [&] {
        if (attrStack_.empty()) return;
        const TAttr a = attrStack_.back();
        attrStack_.pop_back();
        // Links and bookmarks are not part of what a font or pre element saved.
        const WrtStyle keep{afsHyperLink, afsBookmark};
        CurrentAttr.Font = a.Font;
        CurrentAttr.Size = a.Size;
        CurrentAttr.Color = a.Color;
        CurrentAttr.Style = a.Style - keep + CurrentAttr.Style * keep;
    };
    switch (subtype) {
    case 1: flag(afsBold); break;
    case 2: flag(afsUnderline); break;
    case 3: flag(afsItalic); break;
    case 4: flag(afsSub); break;
    case 5: flag(afsSuper); break;
    case 6:  // pre
        if (closing) {
            inPre_ = false;
            popAttr();
        } else {
            // Preformatted text is a block of its own.
            if (!inTable_ && HoldsText()) NewParagraph();
            attrStack_.push_back(CurrentAttr);
            inPre_ = true;
            preStart_ = true;
            CurPar->Flags |= parPreformatted;
            CurrentAttr.Font = uint8_t(Header->AddFontName("Courier New"));
            CurrentAttr.Style -= kStyleBits;
            CurrentAttr.Size = 10;
        }
        break;
    case 7:  // font
        if (closing) {
            popAttr();
            break;
        }
        attrStack_.push_back(CurrentAttr);
        if (HasTagValue("face")) {
            std::string face = GetTagValue("face");
            if (const size_t comma = face.find(','); comma != std::string::npos) face.resize(comma);
            if (fw::SameText(face, "courier")) face = "Courier New";
            if (!face.empty()) CurrentAttr.Font = uint8_t(Header->AddFontName(face));
        }
        if (HasTagValue("color")) CurrentAttr.Color = uint8_t((CurrentAttr.Color & 0xF0) | ColorIndexOf(GetTagValue("color")));
        if (HasTagValue("bgcolor"))
            CurrentAttr.Color = uint8_t((CurrentAttr.Color & 0x0F) | (ColorIndexOf(GetTagValue("bgcolor")) << 4));
        if (HasTagValue("size")) {
            const std::string v = GetTagValue("size");
            size_t at = v.find_first_not_of(' ');
            const char sign = at == std::string::npos ? 0 : v[at];
            int n = ValueNumber(v, -1);
            if (n >= 0) {
                if (sign == '+') n = std::min(baseSizeIndex_, 7) + n;
                else if (sign == '-') n = std::min(baseSizeIndex_, 7) - n;
                CurrentAttr.Size = uint8_t(FontSizeOf(n));
            }
        }
        break;
    case 8:  // small
        if (closing) CurrentAttr.Size = uint8_t(FontSizeOf(std::min(baseSizeIndex_, 7)));
        else if (baseSizeIndex_ > 1) CurrentAttr.Size = uint8_t(FontSizeOf(std::min(baseSizeIndex_, 7) - 1));
        break;
    default: break;
    }
}

int TRtHTMLReader::ColorIndexOf(const std::string& value) {
    std::string v = value;
    uint32_t rgb = 0;  // 0x00BBGGRR
    if (!v.empty() && v[0] == '#') v.erase(0, 1);
    bool hex = v.size() == 6;
    uint32_t n = 0;
    for (char c : v) {
        int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (d < 0) hex = false;
        else n = n * 16 + uint32_t(d);
    }
    if (hex) {
        rgb = ((n >> 16) & 0xFF) | (n & 0xFF00) | ((n & 0xFF) << 16);
    } else {
        static const struct { const char* Name; uint32_t Rgb; } names[] = {
            {"red", 0x0000FF}, {"green", 0x00FF00}, {"blue", 0xFF0000}, {"yellow", 0x00FFFF},
            {"white", 0xFFFFFF}, {"black", 0}, {"gray", 0x7F7F7F}};
        for (auto& nm : names)
            if (fw::SameText(value, nm.Name)) rgb = nm.Rgb;
    }
    for (int i = 1; i <= colorCount_; ++i)
        if (Header->Colors[i] == rgb) return i;
    if (colorCount_ >= 15) return 0;  // the palette of this read is full: the text keeps the first colour
    ++colorCount_;
    Header->Colors[colorCount_] = rgb;
    Header->ColorUsed[colorCount_] = true;
    return colorCount_;
}

void TRtHTMLReader::AnchorTag(bool closing) {
    if (closing) {
        if (CurrentAttr.Style.Contains(afsHyperLink)) {
            CurrentAttr.Style.Exclude(afsHyperLink);
            if (!linkTarget_.empty()) {
                const TAttr saved = CurrentAttr;
                CurrentAttr.Style.Include(afsHidden);
                for (char c : linkTarget_) PutChar(static_cast<uint8_t>(c));
                CurrentAttr = saved;
            }
            linkTarget_.clear();
        }
        if (CurrentAttr.Style.Contains(afsBookmark)) {
            CurrentAttr.Style.Exclude(afsBookmark);
            CurrentAttr.ObjectId = 0;
        }
        return;
    }
    if (HasTagValue("href")) {
        std::string t = GetTagValue("href");
        const size_t at = t.find_first_not_of("\"' =");
        linkTarget_ = at == std::string::npos ? std::string() : t.substr(at);
        AddPendingSpace();
        CurrentAttr.Style.Include(afsHyperLink);
    }
    if (HasTagValue("name")) {
        linkName_ = GetTagValue("name");
        int32_t n = Document->Bookmarks.NumberOfName(linkName_);
        if (n == 0) n = Document->Bookmarks.Add(linkName_, nullptr);
        AddPendingSpace();
        CurrentAttr.Style.Include(afsBookmark);
        CurrentAttr.ObjectId = int16_t(n);
    }
}

void TRtHTMLReader::ListTag(int subtype, bool closing) {
    if (inStyle_) return;
    if (closing) {
        if (level_ > 0) --level_;
        if (inTable_) {
            if (HoldsText()) SoftLineBreak();
        } else if (HoldsText() && !fresh_) {
            NewParagraph();
        }
        if (!(CurPar->Flags & parIsCell)) {
            CurPar->IndentLeft = int16_t(level_ > 0 ? levels_[level_].Indent : 0);
            CurPar->IndentFirst = int16_t(level_ > 0 ? levels_[level_].FirstIndent : 0);
            if (level_ == 0) CurPar->NumberStyle = CurPar->NumberLevel = 0;
        }
        return;
    }
    if (level_ >= 15) return;
    ++level_;
    ListLevel& l = levels_[level_];
    l = ListLevel();
    if (subtype == 1) {
        l.Kind = 1;
    } else if (subtype == 2) {
        const std::string type = GetTagValue("type");
        const char t = type.empty() ? '1' : type[0];
        l.Kind = t == 'A' ? int(TRtNumberStyle::rt_lg_a) : t == 'I' ? int(TRtNumberStyle::rt_lg_i)
               : t == 'a' ? int(TRtNumberStyle::rt_a) : t == 'i' ? int(TRtNumberStyle::rt_i) : int(TRtNumberStyle::rt_1);
    } else {
        l.Kind = 0;
        CurPar->SpaceBefore = CurPar->SpaceAfter = CurPar->SpaceBetween = CurPar->IndentFirst = 0;
        l.Indent = levels_[level_ - 1].Indent;
        l.FirstIndent = levels_[level_ - 1].FirstIndent;
        l.TabBit = levels_[level_ - 1].TabBit;
        return;
    }
    if (CurPar->Flags & parIsCell) return;
    if (HoldsText() || pendingPar_) NewParagraph();
    l.Indent = Header->RoundTabPosition(level_ * 576);
    l.FirstIndent = Header->RoundTabPosition(level_ * 576 - l.Indent - 576);
    l.TabBit = Header->AddTabStop(l.Indent, 0);
}

void TRtHTMLReader::RuleTag() {
    const TAttr savedAttr = CurrentAttr;
    const TParagraph before = *CurPar;
    const int size = std::clamp(ValueNumber(GetTagValue("size"), 1), 1, 255);
    NewParagraph();
    CurrentAttr.Size = uint8_t(size);
    CurPar->ParAttr = CurrentAttr;
    TRtTextReader::PutChar(160);
    TParagraph* p = CurPar;
    p->SpaceBefore = 25;
    p->SpaceBetween = p->SpaceAfter = 0;
    p->IndentFirst = p->IndentLeft = 288;
    p->Alignment = uint8_t(TParAlign::paralRight);
    p->Border = size == 1 ? (brdOn | brdBlockEnd | brdTop) : (brdOn | brdBlockEnd | brdBox);
    CurrentAttr = savedAttr;
    NewParagraph();
    CurPar->IndentFirst = before.IndentFirst;
    CurPar->IndentLeft = before.IndentLeft;
    CurPar->IndentRight = before.IndentRight;
    CurPar->SpaceBefore = before.SpaceBefore;
    CurPar->SpaceAfter = before.SpaceAfter;
    CurPar->SpaceBetween = before.SpaceBetween;
    CurPar->Alignment = before.Alignment;
}

void TRtHTMLReader::ObjectTag(const std::string& name) {
    std::string cls;
    if (name == "img") {
        const std::string src = GetTagValue("src");
        const size_t dot = src.rfind('.');
        if (dot != std::string::npos) {
            cls = FindObjectClassForExtension(src.substr(dot));
            if (const size_t eq = cls.find('='); eq != std::string::npos) cls = cls.substr(eq + 1);
        }
        if (cls.empty()) cls = "TRtOImage";
    } else if (name == "textarea") {
        cls = "TRtOMemo";
    } else if (name == "input") {
        cls = fw::SameText(GetTagValue("type"), "CHECKBOX") ? "TRtOCheckBox" : "TRtOEdit";
    } else {
        cls = "TRtOCombobox";
    }
    if (!IsClassRegistered(cls)) return;
    TRtObject* obj = nullptr;
    try {
        obj = CreateObjectByClassName(cls);
    } catch (...) {
        return;  // not an embedded object class: the tag is passed over
    }
    if (!obj) return;
    TTextObj* rec = Document->AddTextObject(obj);
    // The object asks the reader for the tag's attributes while it reads them.
    obj->Reader = this;
    obj->TextObj = rec;
    const bool takes = obj->ReadHTMLTag(name, rawTag_);
    obj->Reader = nullptr;
    rec->Width = obj->WidthTW();
    rec->Height = obj->HeightTW();
    AddPendingSpace();
    const TAttr saved = CurrentAttr;
    CurrentAttr.Style.Include(afsIsObject);
    CurrentAttr.ObjectId = int16_t(rec->Id);
    TRtTextReader::PutChar(1);
    CurrentAttr = saved;
    TRtTextReader::PutChar(' ');
    // White space after the object collapses into the blank that follows it.
    atLineStart_ = true;
    pendingSpaces_ = 0;
    fresh_ = false;
    if (takes) {
        object_ = obj;
        objectTakesContent_ = true;
    }
}

}  // namespace richtext
