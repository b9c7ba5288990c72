// Embedded objects enter the text as a text object (their anchor record) and one placeholder
// character 1 whose attribute carries afsIsObject, the record's id and the object's size.
#include "framework/core/exception.h"
#include "framework/core/pascal.h"
#include "richtext/document/rt_framework.h"
#include "richtext/document/rt_object.h"
#include "richtext/editor/engine/input_engine.h"

namespace richtext {

TTextObj* TRtRTFTextInput::InsertTextObject(uint16_t& id, TRtObjectBase* object, int32_t widthTw, int32_t heightTw) {
    if (!object) return nullptr;
    TTextObj* r = AddTextObject(object);
    if (!r) return nullptr;
    if (auto* o = dynamic_cast<TRtObject*>(object)) {
        o->Engine = this;
        if (o->ParentFont() && Canvas()) {
            SelectAttrFont(&WritingAttr, nullptr);
            o->Font.Assign(Canvas()->Font());
        }
    }
    r->Width = widthTw;
    r->Height = heightTw;
    UpdateTextObjectSize(r);
    id = r->Id;
    if (auto* o = dynamic_cast<TRtObject*>(object)) {
        o->SetWidthTW(r->Width);
        o->SetHeightTW(r->Height);
    }
    TypeObjectChar(r);
    r->PixelWidth = r->Width ? MulDiv(r->Width, Header->HorzRes, 1440) : r->PixelWidth;
    r->PixelHeight = r->Height ? MulDiv(r->Height, Header->VertRes, 1440) : r->PixelHeight;
    return r;
}

void TRtRTFTextInput::TypeObjectChar(TTextObj* record) {
    if (!record) return;
    const bool saved = ProgrammaticInput;
    ProgrammaticInput = true;
    const TAttr before = WritingAttr;
    try {
        WritingAttr.ObjectId = record->Id;
        WritingAttr.Width = static_cast<uint16_t>(MulDiv(record->Width, Header->HorzRes, 1440));
        WritingAttr.Height = static_cast<uint16_t>(MulDiv(record->Height, Header->VertRes, 1440));
        WritingAttr.Style.Include(afsIsObject);
        WritingAttr.Style.Exclude(afsIsInsertpoint);
        WritingAttr.Style.Exclude(afsAutomatic);
        TypeText(std::string(1, '\x01'));
    } catch (...) {
        WritingAttr.ObjectId = 0;
        WritingAttr.Style.Exclude(afsIsObject);
        ProgrammaticInput = saved;
        throw;
    }
    WritingAttr.ObjectId = 0;
    WritingAttr.Style.Exclude(afsIsObject);
    WritingAttr.Width = before.Width;
    WritingAttr.Height = before.Height;
    ProgrammaticInput = saved;
}

}  // namespace richtext
