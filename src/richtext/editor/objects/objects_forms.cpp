// The four form controls in the text (edit, combo box, check box, memo): each owns its window
// control, which the editor shows over the object while the text is edited; printing and
// previews draw a still picture instead. Their HTML is that of the form elements.
#include <algorithm>
#include <cstdint>

#include "framework/core/pascal.h"
#include "framework/core/string_list.h"
#include "richtext/document/html_writer.h"
#include "richtext/document/rt_framework.h"
#include "richtext/document/rtf_text.h"
#include "richtext/editor/objects/rt_embedded_objects.h"

namespace richtext {

using namespace objects;

namespace {

// Text lines of a stream: up to a NUL byte or the end, split on CR LF, CR or LF.
std::string RestOfStream(fw::TStream& s) {
    std::string text;
    char c;
    while (s.Read(&c, 1) == 1 && c != '\0') text += c;
    return text;
}

// A memo's HTML rows and columns are in its font's size: twips per point of a row and of a column.
constexpr int64_t kRowTwipsPerPoint = 28, kColumnTwipsPerPoint = 7;

}  // namespace

// ---------------------------------------------------------------- the base

TRtOFormObject::TRtOFormObject(fw::TComponent* owner) : TRtObject(owner) {}

TRtOFormObject::~TRtOFormObject() {
    // a control that stays on its window (which frees it) calls the object no more
    if (auto* w = dynamic_cast<fw::TWinControl*>(GetControl())) {
        w->RemoveFreeNotification(this);
        RemoveFreeNotification(w);
        w->OnExit = nullptr;
        if (auto* e = dynamic_cast<fw::TCustomEdit*>(w)) e->OnChange = nullptr;
        if (auto* c = dynamic_cast<fw::TComboBox*>(w)) c->OnChange = nullptr;
        w->OnClick = nullptr;
        // the control lives as long as the object, also when it stands on the editor window
        SetControl(nullptr);
        delete w;
    }
}

void TRtOFormObject::Adopt(fw::TWinControl* control) {
    control->SetVisible(false);
    control->OnExit = [this](fw::TObject*) { EndActivity(); };
    SetControl(control);
    // the editor window may free the control first: the object then forgets it
    control->FreeNotification(this);
}

void TRtOFormObject::Notification(fw::TComponent* component, fw::TOperation operation) {
    TRtObject::Notification(component, operation);
    if (operation == fw::TOperation::opRemove && component == GetControl()) SetControl(nullptr);
}

std::string TRtOFormObject::Text() const {
    auto* self = const_cast<TRtOFormObject*>(this);
    fw::TControl* c = self->GetControl();
    return c ? c->Text() : std::string();
}

void TRtOFormObject::SetText(const std::string& v) {
    if (fw::TControl* c = GetControl()) c->SetText(v);
}

void TRtOFormObject::HideControl() {
    if (fw::TControl* c = GetControl()) c->Hide();
}

void TRtOFormObject::UpdateControl() {
    fw::TControl* c = GetControl();
    if (!c) return;
    if (!UpdateScreenRect()) {
        c->Hide();
        return;
    }
    if (!ParentWindow()) {
        // no editor window to show the control on: the still picture stands for it
        Paint();
        return;
    }
    c->Font()->Assign(Font);
    c->SetColor(Color());
    const TRtRect& r = ScreenRect;
    const int32_t height = KeepsOwnHeight() ? c->Height() : r.Bottom - r.Top;
    c->Show();
    SetControlBounds(r.Left, r.Top, r.Right - r.Left, height);
    if (!firstShown_) {
        firstShown_ = true;
        ApplyFirstTime();
    }
    RepaintControl();
}

void TRtOFormObject::Paint() {
    if (fw::TControl* c = GetControl()) c->Hide();
    if (!Canvas || !UpdateLayoutRect()) return;
    fw::TCanvas& canvas = *Canvas;
    fw::TFont keepFont;
    fw::TBrush keepBrush;
    fw::TPen keepPen;
    keepFont.Assign(canvas.Font());
    keepBrush.Assign(canvas.Brush());
    keepPen.Assign(canvas.Pen());
    PrepareFont(&canvas);
    try {
        PaintStill(canvas, ToRect(ObjectRect));
    } catch (...) {
        canvas.SetFont(keepFont);
        canvas.SetBrush(keepBrush);
        canvas.SetPen(keepPen);
        throw;
    }
    canvas.SetFont(keepFont);
    canvas.SetBrush(keepBrush);
    canvas.SetPen(keepPen);
}

void TRtOFormObject::FillAndText(fw::TCanvas& canvas, const fw::TRect& rect, const std::string& text) {
    canvas.Brush().SetStyle(fw::TBrushStyle::bsSolid);
    canvas.Brush().SetColor(Color());
    canvas.FillRect(rect);
    canvas.Brush().SetStyle(fw::TBrushStyle::bsClear);
    canvas.TextRect(rect, rect.Left + 1, rect.Top + 1, text);
}

// ---------------------------------------------------------------- edit

TRtOEdit::TRtOEdit(fw::TComponent* owner) : TRtOFormObject(owner) {
    auto* e = new fw::TEdit(nullptr);
    e->OnChange = [this](fw::TObject*) { FontChanged(); };
    Adopt(e);
}

fw::TEdit* TRtOEdit::Edit() const { return dynamic_cast<fw::TEdit*>(const_cast<TRtOEdit*>(this)->GetControl()); }

void TRtOEdit::PaintStill(fw::TCanvas& canvas, const fw::TRect& rect) { FillAndText(canvas, rect, Text()); }

std::string TRtOEdit::GetFileFilter() { return RtMessage(kMsgTextFilter); }

void TRtOEdit::LoadData(fw::TStream& s) { SetText(RestOfStream(s)); }

bool TRtOEdit::ReadHTMLTag(const std::string& name, const std::string&) {
    if (!fw::SameText(name, "INPUT")) return false;
    SetObjName(TagValue(*this, "NAME"));
    SetText(TagValue(*this, "TEXT"));
    SetHeightTW(300);
    // an input element has no content: what follows it is the page's text again
    return false;
}

bool TRtOEdit::HTMLTagContinues(const std::string& name) { return !fw::SameText(name, "/INPUT"); }

// ---------------------------------------------------------------- combo box

TRtOComboBox::TRtOComboBox(fw::TComponent* owner) : TRtOFormObject(owner), style_(fw::TComboBoxStyle::csDropDown) {
    auto* c = new fw::TComboBox(nullptr);
    c->OnChange = [this](fw::TObject*) { FontChanged(); };
    Adopt(c);
}

fw::TComboBox* TRtOComboBox::Combo() const {
    return dynamic_cast<fw::TComboBox*>(const_cast<TRtOComboBox*>(this)->GetControl());
}

fw::TStrings& TRtOComboBox::Items() { return Combo()->Items(); }

void TRtOComboBox::SetComboboxStyle(fw::TComboBoxStyle s) {
    style_ = s;
    if (Combo() && Combo()->Parent()) Combo()->SetStyle(s);
}

int32_t TRtOComboBox::ItemIndex() const { return Combo() ? Combo()->ItemIndex() : itemIndex_; }

void TRtOComboBox::SetItemIndex(int32_t i) {
    itemIndex_ = i;
    if (Combo()) Combo()->SetItemIndex(i);
}

void TRtOComboBox::ApplyFirstTime() {
    Combo()->SetStyle(style_);
    Combo()->SetItemIndex(itemIndex_);
}

int32_t TRtOComboBox::GetNaturalHeight() { return MulDiv(Combo()->Height(), 1440, ScreenPpi(*this)); }

void TRtOComboBox::PaintStill(fw::TCanvas& canvas, const fw::TRect& rect) { FillAndText(canvas, rect, Text()); }

void TRtOComboBox::BeforeSave() { savedIndex_ = ItemIndex(); }

void TRtOComboBox::AfterSave() { SetItemIndex(savedIndex_); }

std::string TRtOComboBox::GetFileFilter() { return RtMessage(kMsgTextFilter); }

void TRtOComboBox::LoadData(fw::TStream& s) {
    Items().SetText(RestOfStream(s));
    // the index was read with the properties, before there were items to point at
    if (itemIndex_ >= 0 && itemIndex_ < Items().Count()) Combo()->SetItemIndex(itemIndex_);
}

void TRtOComboBox::SaveData(fw::TStream& s) { Out(s, Items().Text()); }

void TRtOComboBox::WriteHTML(fw::TStream& out, const std::string&) {
    std::string o = "<SELECT NAME=\"" + HtmlText(ObjName()) + "\" TYPE=text>";
    for (int i = 0; i < Items().Count(); ++i) o += "<OPTION>" + HtmlText(Items()[i]) + "\n\r";
    Out(out, o + "</SELECT>");
}

bool TRtOComboBox::ReadHTMLTag(const std::string& name, const std::string&) {
    if (!fw::SameText(name, "SELECT")) return false;
    SetObjName(TagValue(*this, "NAME"));
    SetText({});
    SetText(TagValue(*this, "TEXT"));
    SetHeightTW(300);
    Items().Clear();
    currentOption_ = -1;
    return true;
}

void TRtOComboBox::ReadHTMLChar(char c, void*) {
    if (currentOption_ < 0 || currentOption_ >= Items().Count()) return;
    if (c == '\r' || c == '\n') return;  // the line ends the writer puts after each option
    std::string item = Items()[currentOption_];
    if (item.size() < 255) Items().Put(currentOption_, item + c);
}

bool TRtOComboBox::HTMLTagContinues(const std::string& name) {
    if (fw::SameText(name, "OPTION")) {
        if (Items().Count() < 10000) currentOption_ = Items().Add({});
        return true;
    }
    if (fw::SameText(name, "/SELECT")) {
        // spaces the page put between options are not part of them
        for (int i = 0; i < Items().Count(); ++i) Items().Put(i, fw::Trim(Items()[i]));
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- check box

TRtOCheckBox::TRtOCheckBox(fw::TComponent* owner) : TRtOFormObject(owner) {
    auto* b = new fw::TCheckBox(nullptr);
    b->OnClick = [this](fw::TObject*) { FontChanged(); };
    Adopt(b);
}

fw::TCheckBox* TRtOCheckBox::Box() const {
    return dynamic_cast<fw::TCheckBox*>(const_cast<TRtOCheckBox*>(this)->GetControl());
}

bool TRtOCheckBox::CheckedProp() const { return Box()->Checked(); }
void TRtOCheckBox::SetChecked(bool v) { Box()->SetChecked(v); }
fw::TAlignment TRtOCheckBox::Alignment() const { return Box()->Alignment(); }
void TRtOCheckBox::SetAlignment(fw::TAlignment a) { Box()->SetAlignment(a); }

int32_t TRtOCheckBox::GetNaturalHeight() { return MulDiv(Box()->Height(), 1440, ScreenPpi(*this)); }

void TRtOCheckBox::PaintStill(fw::TCanvas& canvas, const fw::TRect& rect) {
    canvas.Brush().SetStyle(fw::TBrushStyle::bsSolid);
    canvas.Brush().SetColor(Color());
    canvas.FillRect(rect);
    const bool right = Alignment() == fw::TAlignment::taRightJustify;
    canvas.Brush().SetStyle(fw::TBrushStyle::bsClear);
    canvas.TextRect(rect, right ? rect.Left + 16 : rect.Left + 1, rect.Top + 1, Text());
    const int32_t x = right ? rect.Left + 1 : rect.Right - 18, y = rect.Top + 1;
    canvas.Pen().SetColor(fw::clBlack);
    canvas.Pen().SetWidth(1);
    canvas.Pen().SetStyle(fw::TPenStyle::psSolid);
    canvas.Pen().SetMode(fw::TPenMode::pmCopy);
    canvas.Brush().SetColor(fw::clBlack);
    canvas.Brush().SetStyle(CheckedProp() ? fw::TBrushStyle::bsSolid : fw::TBrushStyle::bsClear);
    canvas.Rectangle(x, y, x + 14, y + 14);
}

void TRtOCheckBox::WriteHTML(fw::TStream& out, const std::string&) {
    Out(out, "<INPUT NAME=\"" + HtmlText(ObjName()) + "\" TYPE=CHECKBOX TEXT=\"" + HtmlText(Text()) + "\"></INPUT>");
}

bool TRtOCheckBox::ReadHTMLTag(const std::string& name, const std::string&) {
    if (!fw::SameText(name, "INPUT")) return false;
    SetObjName(TagValue(*this, "NAME"));
    SetText(TagValue(*this, "TEXT"));
    SetHeightTW(300);
    // an input element has no content: what follows it is the page's text again
    return false;
}

void TRtOCheckBox::ReadHTMLChar(char c, void*) {
    if (uint8_t(c) >= 32 && Text().size() < 255) SetText(Text() + c);
}

bool TRtOCheckBox::HTMLTagContinues(const std::string& name) { return !fw::SameText(name, "/INPUT"); }

// ---------------------------------------------------------------- memo

TRtOMemo::TRtOMemo(fw::TComponent* owner) : TRtOFormObject(owner) {
    auto* m = new fw::TMemo(nullptr);
    m->OnChange = [this](fw::TObject*) { FontChanged(); };
    Adopt(m);
}

fw::TMemo* TRtOMemo::Memo() const { return dynamic_cast<fw::TMemo*>(const_cast<TRtOMemo*>(this)->GetControl()); }

fw::TStrings& TRtOMemo::Lines() { return Memo()->Lines(); }

int32_t TRtOMemo::PointSize() const { return Font.Size() > 0 ? Font.Size() : 10; }

std::string TRtOMemo::GetFileFilter() { return RtMessage(kMsgTextFilter); }

void TRtOMemo::PaintStill(fw::TCanvas& canvas, const fw::TRect& rect) {
    canvas.Brush().SetStyle(fw::TBrushStyle::bsSolid);
    canvas.Brush().SetColor(Color());
    canvas.FillRect(rect);
    canvas.Brush().SetStyle(fw::TBrushStyle::bsClear);
    // one line per text height while it fits; a font without height draws the first line only
    const int32_t step = canvas.TextHeight("A");
    int32_t y = rect.Top;
    for (int i = 0; i < Lines().Count(); ++i) {
        if (y + std::max(step, 0) > rect.Bottom && i > 0) break;
        canvas.TextRect(rect, rect.Left + 1, y, Lines()[i]);
        if (step <= 0) break;
        y += step;
    }
}

void TRtOMemo::LoadData(fw::TStream& s) { Lines().SetText(RestOfStream(s)); }

void TRtOMemo::SaveData(fw::TStream& s) { Out(s, Lines().Text()); }

void TRtOMemo::WriteHTML(fw::TStream& out, const std::string&) {
    // a font read from a stored object can be of any size: the products are formed in 64 bits
    const int64_t size = PointSize();
    std::string o = "<TEXTAREA NAME=\"" + HtmlText(ObjName()) +
                    "\" ROWS=" + std::to_string(HeightTW() / (size * kRowTwipsPerPoint)) +
                    " COLS=\"" + std::to_string(WidthTW() / (size * kColumnTwipsPerPoint)) + "\">";
    Out(out, o + HtmlText(Lines().Text()) + "</TEXTAREA>");
}

bool TRtOMemo::ReadHTMLTag(const std::string& name, const std::string&) {
    if (!fw::SameText(name, "TEXTAREA")) return false;
    SetObjName(TagValue(*this, "NAME"));
    const int64_t size = PointSize();
    // rows and columns in the font's size, kept within the range of a side
    auto sideOf = [&](const std::string& count, int64_t perPoint) {
        const int64_t side = std::clamp(ParseFieldNumber(count), 0, 1000) * size * perPoint;
        return static_cast<int32_t>(std::min<int64_t>(side, INT32_MAX));
    };
    bool has = false;
    std::string v = TagValue(*this, "ROWS", &has);
    if (has) SetHeightTW(sideOf(v, kRowTwipsPerPoint));
    v = TagValue(*this, "COLS", &has);
    if (has) SetWidthTW(sideOf(v, kColumnTwipsPerPoint));
    Lines().Clear();
    readText_.clear();
    reading_ = true;
    return true;
}

void TRtOMemo::ReadHTMLChar(char c, void*) {
    if (reading_ && readText_.size() < 48999) readText_ += c;
}

bool TRtOMemo::HTMLTagContinues(const std::string& name) {
    if (!fw::SameText(name, "/TEXTAREA")) return true;
    reading_ = false;
    Lines().SetText(readText_);
    return false;
}

}  // namespace richtext
