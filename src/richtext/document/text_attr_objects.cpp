// Selection of embedded text objects, attribute changes with a change mask, and the copy of a
// table row. Kept apart from positions and cell marking (text_positions.cpp).
#include <algorithm>
#include <vector>

#include "richtext/document/rt_object.h"
#include "richtext/document/text_io.h"

namespace richtext {

namespace {
// Paint mode in which hidden text is laid out.
constexpr uint32_t kLayoutHiddenText = 0x200;
}  // namespace

void TRtRTFTextIo::SelectTextObject(TTextObj* object) {
    SelectedObjectId = 0;
    if (object) {
        // an object selection drops the text selection (the input layer also unmarks its chunks)
        SetCursor(nullptr, nullptr, 0, false, false);
    }
    for (const auto& owned : TextObjects()) {
        TTextObj* r = owned.get();
        if (!r->Selected || r == object) continue;
        r->Selected = false;
        if (SelectedObject == r) SelectedObject = nullptr;
        if (auto* o = dynamic_cast<TRtObject*>(r->Object)) o->UpdateDisplay();
        if (OnTextObjectSelect) OnTextObjectSelect(this, r);
    }
    if (object && !object->Selected) {
        object->Selected = true;
        SelectedObject = object;
        SelectedObjectId = object->Id;
        if (auto* o = dynamic_cast<TRtObject*>(object->Object)) o->UpdateDisplay();
        if (OnTextObjectSelect) OnTextObjectSelect(this, object);
    } else if (object) {
        SelectedObject = object;
        SelectedObjectId = object->Id;
    }
}

void TRtRTFTextIo::ApplyAttrChange(TLine* line, TAttr& a, const uint8_t* character, const TAttr& src, uint32_t mask) {
    if (mask & 0x0001) a.Font = src.Font;
    if (mask & 0x0002) a.Size = src.Size;
    else if (mask & 0x0004) a.Size = static_cast<uint8_t>(std::min<int>(255, a.Size + src.Size));
    else if (mask & 0x0008) a.Size = a.Size > src.Size ? static_cast<uint8_t>(a.Size - src.Size) : 1;
    if (mask & 0x0010) a.Color = static_cast<uint8_t>((a.Color & 0xF0) | (src.Color & 0x0F));
    if (mask & 0x0020) a.Color = static_cast<uint8_t>((a.Color & 0x0F) | (src.Color & 0xF0));
    const WrtStyle styleBase{afsBold, afsItalic, afsHyperLink, afsSuper, afsSub, afsUnderline, afsStrikeOut, afsBookmark};
    if (mask & 0x0040) a.Style += src.Style;
    if (mask & 0x0400) a.Style -= src.Style;
    if (mask & 0x0080) a.Style = a.Style - styleBase - WrtStyle{afsHidden, afsIsRTFCode} + src.Style;
    if (mask & 0x0100) a.Style = a.Style - styleBase + src.Style;
    if (mask & 0x0200) a.Style = a.Style - WrtStyle{afsBold, afsItalic, afsUnderline, afsStrikeOut} + src.Style;
    if (a.Style.ContainsAny({afsSuper, afsIsFootnote})) a.Style.Exclude(afsSub);
    if (a.Style.Contains(afsSub)) a.Style.Exclude(afsSuper);
    const bool object = a.Style.Contains(afsIsObject);
    if (src.ObjectId != 0 && !(a.Style.ContainsAny({afsIsObject, afsIsFootnote, afsIsInsertpoint, afsBookmark}))) a.ObjectId = src.ObjectId;
    if (TypingIntoInsertPoint) a.ObjectId = WritingAttr.ObjectId;
    if (!character) return;
    const bool hiddenZero = (a.Style.Contains(afsHidden)) && !(PaintMode & kLayoutHiddenText);
    if (object) {
        if (TypingIntoInsertPoint) {
            a.Width = hiddenZero ? 0 : WritingAttr.Width;
            a.Height = WritingAttr.Height;
            a.Base = static_cast<int16_t>(WritingAttr.Height);
        }
        return;
    }
    TRtLayoutMetrics* m = LayoutMetrics;
    TRtFixedMetrics fixed(16, 16, 13);
    if (!m) m = &fixed;
    int32_t h = 0, b = 0;
    MeasureAttr(a);
    m->LineMetrics(a, h, b);
    a.Height = static_cast<uint16_t>(std::clamp<int32_t>(h, 0, 65535));
    a.Base = static_cast<int16_t>(std::clamp<int32_t>(b, -32768, 32767));
    if (line) {
        line->Height = std::max<uint16_t>(line->Height, a.Height);
        line->Base = std::max<uint16_t>(line->Base, static_cast<uint16_t>(std::max<int32_t>(b, 0)));
    }
    int32_t w = m->CharWidth(a, *character == 9 ? ' ' : *character);
    a.Width = hiddenZero ? 0 : static_cast<uint16_t>(std::clamp<int32_t>(w, 0, 65535));
}

void TRtRTFTextIo::InsertRowCopy(TParagraph* cell) {
    if (!cell || !(cell->Flags & parIsCell)) return;
    TParagraph* first = cell;
    while ((first->Flags & parCellHasLeft) && first->Prev) first = first->Prev;
    std::vector<TParProps> props;
    std::vector<int32_t> tables;
    TParagraph* last = first;
    for (TParagraph* p = first; p; p = p->Next) {
        TParProps r;
        const TParObjectTable* t = FindParObjectTable(p);
        r.CellWidth = t ? t->CellWidth : 0;
        r.CellName = t ? t->CellName : std::string();
        r.CellCommand = t ? t->CellCommand : std::string();
        r.CellFormat = t ? t->CellFormat : 0;
        tables.push_back(t ? t->TableId : 0);
        r.IndentFirst = p->IndentFirst;
        r.IndentLeft = p->IndentLeft;
        r.IndentRight = p->IndentRight;
        r.Border = p->Border;
        r.BorderWidth = p->BorderWidth;
        r.BorderColor = p->BorderColor;
        r.BorderColorLR = p->BorderColorLR;
        r.BorderSpace = p->BorderSpace;
        r.TabSet = p->Tabs;
        r.Pattern = p->ShadingColors;
        r.ParShading = p->ParShading;
        r.Alignment = p->Alignment;
        r.Protect = (p->Flags & parProtected) != 0;
        r.Attribute = p->ParAttr;
        r.Mask0 = 0x01 | 0x02 | 0x04 | 0x08 | 0x10 | 0x20 | 0x40;  // indents; spacing cleared
        r.Mask1 = 0x01 | 0x02 | 0x08 | 0x10 | 0x20;
        props.push_back(r);
        last = p;
        if (!(p->Flags & parCellHasRight)) break;
    }
    NextUndoGroup();
    bool keep = KeepCellWidths;
    KeepCellWidths = true;
    TParagraph* at = last;
    AddTableRow(at, static_cast<int>(props.size()), props.data());
    KeepCellWidths = keep;
    // the new cells belong to the copied cells' table definitions, and keep their protection
    TParagraph* p = last->Next;
    for (size_t i = 0; i < props.size() && p; ++i, p = p->Next) {
        if (TParObjectTable* t = GetParObjectTable(p)) t->TableId = tables[i];
        if (props[i].Protect) p->Flags |= parProtected;
    }
    Changed(1);
    Repaint();
}

}  // namespace richtext
