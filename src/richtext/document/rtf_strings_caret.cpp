#include "richtext/document/rtf_strings_caret.h"

#include <memory>

#include "richtext/document/rt_framework.h"

namespace richtext {

void TRtRtfStrings::Put(int index, const std::string& s) {
    Engine->ReplaceParagraphText(index, s, &Engine->WritingAttr, static_cast<int>(s.size()));
}

void TRtRtfStrings::Insert(int index, const std::string& s) {
    Engine->InsertParagraphText(index, s, &Engine->WritingAttr, static_cast<int>(s.size()));
}

void TRtRtfStrings::SetUpdateState(bool updating) {
    if (!updating) Engine->Changed(1);
}

void TRtRtfStrings::LoadFromStream(fw::TStream& stream) {
    std::string saved = Engine->TextLoadFormat;
    Engine->TextLoadFormat = "AUTO";
    try {
        Engine->Clear();
        Engine->LoadFromStream(stream);
    } catch (...) {
        // a text that cannot be read leaves what was read so far
    }
    Engine->TextLoadFormat = saved;
}

void TRtRtfStrings::SaveToStream(fw::TStream& stream) {
    if (!IsClassRegistered("TRtTextWriter")) throw fw::Exception("Text-Writer class not found TRtTextWriter");
    std::unique_ptr<fw::TPersistent> p(CreateRegisteredClass("TRtTextWriter"));
    auto* w = dynamic_cast<TRtCustomTextWriter*>(p.get());
    if (!w) throw fw::Exception("Text-Writer class not found TRtTextWriter");
    w->Init();
    Engine->WriteText(stream, w);
}

int32_t TCaret::ToScreen(int32_t v) const {
    return Engine && Engine->ScreenResMode == TRtScreenResMode::rm1440 ? Engine->LayoutToScreen(v) : v;
}

void TCaret::SetEnabled(bool value) { enabled_ = value; }

void TCaret::SetCaretDisabled(bool value) {
    disabled_ = value;
    if (value) {
        if (Editor && (created_ || shown_)) Editor->DestroyCaret();
        shown_ = created_ = false;
    }
}

void TCaret::SetBounds(int32_t x, int32_t y, int32_t height, int32_t width) {
    if (Engine && Engine->ScreenResMode == TRtScreenResMode::rm1440) {
        x = ToScreen(x);
        y = ToScreen(y);
        height = ToScreen(height);
        width = std::max<int32_t>(1, ToScreen(width));
    }
    bool hidden = false;
    if (shown_ && (height != Height || width != Width)) {
        if (Editor) Editor->HideCaret();
        hidden = true;
        shown_ = false;
        if (height < 4) height = 4;
        if (width < 1) width = 1;
        created_ = false;
        if (Editor) Editor->DestroyCaret();
    }
    X = x;
    Y = y;
    Height = height;
    Width = width;
    if (hidden) SetVisible(true);
    else ApplyPosition();
}

void TCaret::SetWidth(int32_t width) {
    if (Engine && Engine->ScreenResMode == TRtScreenResMode::rm1440) width = std::max<int32_t>(1, ToScreen(width));
    if (width == Width) return;
    Width = width;
    if (created_) {
        if (Editor) Editor->DestroyCaret();
        created_ = false;
        Create();
        ApplyPosition();
        if (shown_ && Editor) Editor->ShowCaret();
    }
}

void TCaret::SetVisible(bool show) {
    if (!enabled_ || !Editor || !Editor->HasWindow()) return;
    if (show) {
        Create();
        ApplyPosition();
        if (Editor->Focused() && created_) {
            Editor->ShowCaret();
            shown_ = true;
        }
    } else {
        created_ = false;
        Editor->DestroyCaret();
        shown_ = false;
    }
}

void TCaret::Create() {
    if (!enabled_ || disabled_ || !Editor || !Editor->HasWindow()) return;
    if (Editor->Focused()) Editor->CreateCaret(Width, Height);
    created_ = true;
}

void TCaret::ApplyPosition() {
    if (created_ && enabled_ && Editor && Editor->Focused()) Editor->SetCaretPos(X, Y);
}

}  // namespace richtext
