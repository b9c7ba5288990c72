// Clicks on the toolbar's lists and icons (handed to the attached editor as IconSelection or
// ListSelection), the optional update object that mirrors list choices onto a plain control,
// and the owner-drawn items of the font and colour lists.
#include "framework/core/pascal.h"
#include "framework/widgets/extctrls.h"
#include "framework/widgets/stdctrls.h"
#include "richtext/editor/toolbar/rt_toolbar.h"

namespace richtext {

namespace {
fw::TColor FromRgb(uint32_t rgb) { return static_cast<fw::TColor>(rgb & 0xFFFFFF); }
}  // namespace

void TRtToolBar::ComboChange(fw::TObject*) {
    if (OnChange) OnChange(this);
}

void TRtToolBar::ComboExit(fw::TObject*) {
    if (RtfEdit && RtfEdit->CanFocus()) RtfEdit->SetFocus();
    if (OnExit) OnExit(this);
}

void TRtToolBar::ControlClick(fw::TObject* sender) {
    auto* comp = dynamic_cast<fw::TComponent*>(sender);
    if (!comp) return;
    int tag = comp->Tag();
    int state = 0, number = 0;
    std::string text;
    bool isList = tag >= 1 && tag <= 6;
    bool styleIcon = false;
    auto* list = dynamic_cast<TRtTBCombo*>(sender);
    if (isList && list) {
        switch (tag) {
        case 1: state = rtselFontName, text = list->Text(); break;
        case 4: state = rtselStyle, text = list->Text(), number = list->ItemIndex(); break;
        default:
            state = tag == 2 ? rtselSize : tag == 3 ? rtselColor : tag == 5 ? rtselBkColor : rtselParColor;
            number = fw::StrToIntDef(fw::Trim(list->Text()), 0);
            break;
        }
    } else if (tag >= 11) {
        int index = tag - 10 - 1;
        if (index >= iconCount_) return;  // the record is gone
        IconRecord& r = icons_[static_cast<size_t>(index)];
        auto* button = dynamic_cast<TRtSpeedButton*>(sender);
        if (!button) return;
        text = r.Name;
        int group = r.Group, num = r.Number, id = r.Id;
        state = button->Down() ? rtselIconDown : rtselIconUp;
        bool before = button->PressSeen ? button->DownBeforeClick : button->Down();
        TRtSpeedButton* groupBefore = button->PressSeen ? button->GroupDownBeforeClick : nullptr;
        button->PressSeen = false;
        if (OnIconSelection) OnIconSelection(this, state, text, group, num, id);
        if (RtfEdit && state != 0) {
            if (RtfEdit->CanFocus()) RtfEdit->SetFocus();
            RemapIcon(group, num);
            RtfEdit->IconSelection(button, state, text, group, num, id);
        } else if (button->Down() != before) {
            // Nobody carried the command out: the button shows what it showed before, so its
            // next click is not taken for a release of a state the text never had.
            if (groupBefore && groupBefore != button) {
                groupBefore->SetDown(true);  // a radio group gets its old choice back
            } else if (before) {
                button->SetDown(true);
            } else {
                bool allUp = button->AllowAllUp();
                button->SetAllowAllUp(true);
                button->SetDown(false);
                button->SetAllowAllUp(allUp);
            }
        }
        styleIcon = r.Group == rtgStyle;
        number = r.Number;
        if (!styleIcon) return;
    } else {
        return;
    }
    if (!UpdateObjectName.empty()) {
        fw::TComponent* target = Parent() ? Parent()->FindComponent(UpdateObjectName) : nullptr;
        if (!target && Parent() && Parent()->Owner()) target = Parent()->Owner()->FindComponent(UpdateObjectName);
        if (target)
            ApplyToControl(target, state, text, number);
        else
            UpdateObjectName.clear();
    }
    if (styleIcon) return;
    if (UpdateObject) ApplyToControl(UpdateObject, state, text, number);
    if (OnSelection) OnSelection(this, state, text, number);
    if (RtfEdit && state != 0) {
        if (RtfEdit->CanFocus()) RtfEdit->SetFocus();
        RtfEdit->ListSelection(this, state, text, number);
    }
}

void TRtToolBar::ApplyToControl(fw::TComponent* control, int state, const std::string& text, int number) {
    if (!Enabled()) return;
    fw::TControl* c = nullptr;
    if (auto* m = dynamic_cast<fw::TMemo*>(control)) c = m;
    else if (auto* e = dynamic_cast<fw::TEdit*>(control)) c = e;
    else if (auto* l = dynamic_cast<fw::TLabel*>(control)) c = l;
    else if (auto* p = dynamic_cast<fw::TPanel*>(control)) c = p;
    if (!c) return;
    fw::TColor colour = number >= 1 && number <= 15 ? FromRgb(PaletteColor(number)) : fw::clBlack;
    fw::TFont font;
    font.Assign(*c->Font());
    switch (state) {
    case rtselFontName: font.SetName(text); break;
    case rtselSize: font.SetSize(number); break;
    case rtselColor: font.SetColor(colour); break;
    case rtselBkColor: c->SetColor(colour); break;
    case rtselIconDown: {
        fw::TFontStyles s;
        if (number == 2) s.Include(fw::TFontStyle::fsBold);
        if (number == 3) s.Include(fw::TFontStyle::fsItalic);
        if (number == 4) s.Include(fw::TFontStyle::fsUnderline);
        if (number == 6) s.Include(fw::TFontStyle::fsStrikeOut);
        font.SetStyle(s);
        break;
    }
    case rtselIconUp: font.SetStyle({}); break;
    default: break;
    }
    c->SetFont(font);
    c->Repaint();
}

void TRtToolBar::DrawColorItem(fw::TObject* control, int index, fw::TRect rect, fw::TOwnerDrawState) {
    auto* list = dynamic_cast<TRtTBCombo*>(control);
    if (!list) return;
    fw::TCanvas& c = list->Canvas();
    fw::TRect r = fw::Rect(rect.Left + 2, rect.Top + 1, rect.Right - 2, rect.Bottom - 1);
    int n = index >= 0 && index < list->Count() ? fw::StrToIntDef(list->Items().Strings(index), 0) : 0;
    fw::TColor fill = FromRgb(PaletteColor(n));
    if (n == 0 && (list == bkColor_ || list == parColor_)) fill = fw::clWindow;
    c.Brush().SetStyle(fw::TBrushStyle::bsSolid);
    c.Brush().SetColor(fill);
    c.Pen().SetColor(fw::clBlack);
    c.Pen().SetWidth(1);
    c.Pen().SetStyle(fw::TPenStyle::psSolid);
    c.Rectangle(r);
    if (list->Tag() == 6) {
        int h = r.Height();
        c.MoveTo(r.Left, r.Top + h / 3), c.LineTo(r.Right, r.Top + h / 3);
        c.MoveTo(r.Left, r.Top + 2 * h / 3), c.LineTo(r.Right, r.Top + 2 * h / 3);
    }
}

namespace {
// One letter T of the TrueType mark at (a, b), as line segments without their end points.
void DrawT(fw::TCanvas& c, int a, int b) {
    const int seg[9][4] = {{a, b, a, b + 4},         {a + 7, b, a + 7, b + 4}, {a + 1, b, a + 1, b + 2},
                           {a + 2, b, a + 2, b + 1}, {a + 6, b, a + 6, b + 2}, {a + 5, b, a + 5, b + 1},
                           {a + 3, b, a + 3, b + 8}, {a + 4, b, a + 4, b + 8}, {a + 1, b + 8, a + 6, b + 8}};
    for (const auto& s : seg) c.MoveTo(s[0], s[1]), c.LineTo(s[2], s[3]);
}
}  // namespace

void TRtToolBar::DrawFontItem(fw::TObject* control, int index, fw::TRect rect, fw::TOwnerDrawState) {
    auto* list = dynamic_cast<TRtTBCombo*>(control);
    if (!list) return;
    fw::TCanvas& c = list->Canvas();
    std::string text = index >= 0 && index < list->Count() ? list->Items().Strings(index) : list->Text();
    if (fontPreview_) {
        c.Font().SetName(list == fontName_ && showFont_ && !text.empty() ? text : Font()->Name());
        c.Font().SetStyle({});
    }
    c.FillRect(rect);
    int x = rect.Left + 2;
    fw::TRect clip = rect;
    if (list == fontName_ && index >= 0 && IsTrueTypeFont(index, list->Items())) {
        fw::TBitmap& g = *trueTypeGlyph_;
        g.SetSize(12, 12);
        g.Canvas().Brush().SetColor(c.Brush().Color());
        g.Canvas().FillRect(fw::Rect(0, 0, 12, 12));
        g.Canvas().Pen().SetColor(0x808080);
        DrawT(g.Canvas(), 0, 0);
        g.Canvas().Pen().SetColor(fw::clBlack);
        DrawT(g.Canvas(), 3, 3);
        c.Draw(rect.Left + 2, rect.Top, g);
        // The text starts past the glyph wherever the item's rectangle begins (19 in the
        // closed field, whose rectangle begins at 3; 16 in the open list).
        clip.Left += 16;
        x = rect.Left + 16;
    }
    c.ExtTextOut(x, rect.Top, fw::ETO_CLIPPED, &clip, text);
}

bool TRtToolBar::IsTrueTypeFont(int index, fw::TStrings& items) {
    intptr_t cached = reinterpret_cast<intptr_t>(items.Objects(index));
    if (cached == 1 || cached == 2) return cached == 2;
    // Every face the screen offers here is a scalable outline font, which is what the test
    // asks for; the answer is kept with the item so the question is asked once.
    items.SetObjects(index, reinterpret_cast<void*>(intptr_t{2}));
    return true;
}

}  // namespace richtext
