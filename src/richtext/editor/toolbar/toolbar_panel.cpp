// The toolbar's panel side: bevels, the chain of toolbars (every update given to one toolbar
// goes on to its NextToolBar), attaching an editor, pressing and enabling icons, showing the
// editor's font, size and colours in the lists, and the toolbar's construction and setters.
#include <algorithm>

#include "framework/core/dialogs.h"
#include "framework/core/pascal.h"
#include "richtext/document/rt_framework.h"
#include "richtext/editor/toolbar/rt_toolbar.h"

namespace richtext {

namespace {
constexpr int kMsgNextToolBarRecursive = 56527;

const char* const kDefaultHints[] = {
    "FontSelection", "FontSizeSelection", "FontColorSelection", "FontBKColorSelection", "ParColorSelection",
    "ParStyleSelection", "Normal", "Bold", "Italic", "Under", "Hyperlink", "StrikeOut", "Sub", "Super", "Hidden",
    "RTFCode", "Left", "Right", "Justified", "Center", "Copy", "Cut", "Paste", "SelAll", "HideSel", "Find",
    "Replace", "Spell", "Exit", "New", "Open", "Save", "Close", "Print", "PrintSetup", "Next", "Prev", "Add", "Del",
    "Edit", "Cancel", "ToStart", "ToEnd", "Post", "PriorPage", "NextPage", "ZoomIn", "ZoomOut", "FitWidth",
    "FitHeight", "Bullets", "Numbers", "IncIndent", "DecIndent", "CreateTable", "SelRow", "SelCol", "DelRow",
    "InsRow"};

// The library's message for a loop in the chain of toolbars.
std::string RecursiveChainMessage() {
    return RtMessage(kMsgNextToolBarRecursive);
}

// COLORREF of a framework colour (system colours resolved).
uint32_t Rgb(fw::TColor c) { return static_cast<uint32_t>(fw::ColorToRGB(c)); }
}  // namespace

// ---------------------------------------------------------------------------------------
// TRtCustomToolPanel

TRtCustomToolPanel::TRtCustomToolPanel(fw::TComponent* owner) : TRtCustomToolCtrl(owner) {
    SetBounds(0, 0, 185, 41);
    SetColor(fw::clBtnFace);
    AutoEnabling = true;
}

void TRtCustomToolPanel::SetBevelInner(fw::TPanelBevel b) {
    bevelInner_ = b;
    Realign();
    Invalidate();
}
void TRtCustomToolPanel::SetBevelOuter(fw::TPanelBevel b) {
    bevelOuter_ = b;
    Realign();
    Invalidate();
}
void TRtCustomToolPanel::SetBevelWidth(int w) {
    bevelWidth_ = w;
    Realign();
    Invalidate();
}
void TRtCustomToolPanel::SetBevelLines(TRtHorzLines l) {
    bevelLines_ = l;
    Invalidate();
}

void TRtCustomToolPanel::AdjustClientRect(fw::TRect& r) const {
    int b = (bevelOuter_ != fw::TPanelBevel::bvNone ? bevelWidth_ : 0) +
            (bevelInner_ != fw::TPanelBevel::bvNone ? bevelWidth_ : 0);
    r = fw::Rect(r.Left + b, r.Top + b, r.Right - b, r.Bottom - b);
}

void TRtCustomToolPanel::Paint() {
    fw::TCanvas& c = Canvas();
    fw::TRect r = fw::Rect(0, 0, Width(), Height());
    auto bevel = [&](fw::TPanelBevel b) {
        if (b == fw::TPanelBevel::bvNone) return;
        bool raised = b == fw::TPanelBevel::bvRaised;
        fw::Frame3D(c, r, raised ? fw::clBtnHighlight : fw::clBtnShadow, raised ? fw::clBtnShadow : fw::clBtnHighlight,
                    bevelWidth_);
    };
    bevel(bevelOuter_);
    bevel(bevelInner_);
    c.Brush().SetColor(Color());
    c.FillRect(r);
    if (bevelLines_.Contains(TRtHorzLine::rtlTop)) {
        c.Pen().SetColor(fw::clBtnShadow);
        c.MoveTo(0, 0), c.LineTo(Width(), 0);
        c.Pen().SetColor(fw::clWhite);
        c.MoveTo(0, 1), c.LineTo(Width(), 1);
    }
    if (bevelLines_.Contains(TRtHorzLine::rtlBottom)) {
        c.Pen().SetColor(fw::clBtnShadow);
        c.MoveTo(0, Height() - 2), c.LineTo(Width(), Height() - 2);
        c.Pen().SetColor(fw::clWhite);
        c.MoveTo(0, Height() - 1), c.LineTo(Width(), Height() - 1);
    }
}

bool TRtCustomToolPanel::Forward(const std::function<void(TRtCustomToolCtrl&)>& f) {
    if (!NextToolBar || NextToolBar == this) return false;
    if (guard_) {
        // The chain came back here: cut the link that closes the loop.
        NextToolBar = nullptr;
        fw::ShowMessage(RecursiveChainMessage());
        return false;
    }
    guard_ = true;
    try {
        f(*NextToolBar);
    } catch (...) {
        guard_ = false;
        throw;
    }
    guard_ = false;
    return true;
}

void TRtCustomToolPanel::SetNextToolBar(TRtCustomToolCtrl* next) {
    if (NextToolBar == next) return;
    if (NextToolBar) NextToolBar->RemoveFreeNotification(this);
    NextToolBar = next == this ? nullptr : next;
    if (NextToolBar) NextToolBar->FreeNotification(this);
}

void TRtCustomToolPanel::Notification(fw::TComponent* component, fw::TOperation operation) {
    TRtCustomToolCtrl::Notification(component, operation);
    if (operation != fw::TOperation::opRemove || Destroying()) return;
    if (component == NextToolBar) NextToolBar = nullptr;
    if (component == RtfEdit) RtfEdit = nullptr;
}

void TRtCustomToolPanel::DoRTFEditChanged(TRtCustomRtfEditClass* editor) {
    if (guard_) {
        NextToolBar = nullptr;
        fw::ShowMessage(RecursiveChainMessage());
        return;
    }
    if (Destroying()) return;
    guard_ = true;
    for (int i = 0; i < ControlCount(); ++i) {
        if (auto* b = dynamic_cast<TRtSpeedButton*>(Controls(i))) b->RtfEdit = editor;
        if (auto* l = dynamic_cast<TRtTBCombo*>(Controls(i))) l->RtfEdit = editor;
    }
    if (!editor && Parent()) {
        // Without an editor, the editor owned by the parent that has the focus is shown.
        fw::TComponent* home = Parent();
        for (int i = 0; i < home->ComponentCount() && !editor; ++i) {
            auto* e = dynamic_cast<TRtCustomRtfEditClass*>(home->Components(i));
            if (e && e->Focused()) editor = e;
        }
    }
    if (RtfEdit != editor) {
        if (RtfEdit) RtfEdit->RemoveFreeNotification(this);
        if (editor) editor->FreeNotification(this);
    }
    RtfEdit = editor;
    if (NextToolBar && NextToolBar != this) {
        try {
            NextToolBar->DoRTFEditChanged(editor);
        } catch (...) {
            guard_ = false;
            throw;
        }
    }
    guard_ = false;
    if (RTFEditChanged) RTFEditChanged(this, editor);
    if (AutoEnabling) {
        SetEnabled(editor != nullptr);
        UpdateEnabledState();
    }
}

void TRtCustomToolPanel::SetColorPalette(const uint32_t* colors) {
    try {
        palette_ = colors;
        Invalidate();
        Forward([&](TRtCustomToolCtrl& n) { n.SetColorPalette(colors); });
    } catch (...) {
        // A broken palette pointer of a chained toolbar must not stop the editor.
    }
}

bool TRtCustomToolPanel::SelectIcon(int id, int group, int number) {
    bool result = false;
    Forward([&](TRtCustomToolCtrl& n) { result = n.SelectIcon(id, group, number); });
    return result;
}

bool TRtCustomToolPanel::DeselectIcon(int id, int group, int number) {
    bool result = false;
    Forward([&](TRtCustomToolCtrl& n) { result = n.DeselectIcon(id, group, number); });
    return result;
}

bool TRtCustomToolPanel::EnableIcon(int id, int group, int number, bool enabled) {
    bool result = enabled;
    Forward([&](TRtCustomToolCtrl& n) { result = n.EnableIcon(id, group, number, enabled); });
    return result;
}

void TRtCustomToolPanel::UpdateSelection(int kind, const std::string* text, int32_t value) {
    Forward([&](TRtCustomToolCtrl& n) { n.UpdateSelection(kind, text, value); });
}

intptr_t TRtCustomToolPanel::ToolMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    switch (message) {
    case rtToolEditChanged:
        DoRTFEditChanged(reinterpret_cast<TRtCustomRtfEditClass*>(lParam));
        return 1;
    case rtToolSelectIcon:
        if (wParam == 1)
            SelectIcon(0, static_cast<int>(lParam & 0xFF00), static_cast<int>(lParam & 0xFF));
        else
            DeselectIcon(0, static_cast<int>(lParam & 0xFF00), static_cast<int>(lParam & 0xFF));
        return 1;
    case rtToolEnableIcon:
        EnableIcon(0, static_cast<int>(lParam & 0xFF00), static_cast<int>(lParam & 0xFF), wParam == 1);
        return 1;
    default:
        return 0;
    }
}

void TRtCustomToolPanel::SetEnabled(bool v) {
    bool changed = v != Enabled();
    TRtCustomToolCtrl::SetEnabled(v);
    if (changed) UpdateEnabledState();
}

// ---------------------------------------------------------------------------------------
// TRtToolBar: construction, setters and the operations the editor calls

TRtToolBar::TRtToolBar(fw::TComponent* owner) : TRtCustomToolPanel(owner) {
    trueTypeGlyph_ = std::make_unique<fw::TBitmap>();
    trueTypeGlyph_->SetSize(12, 12);
    hints_ = std::make_unique<fw::TStringList>();
    Hints();
    SetBounds(0, 0, 300, 31);
    const fw::TColor defaults[15] = {fw::clBlack, fw::clRed,  fw::clGreen, fw::clBlue,  fw::clYellow,
                                     fw::clFuchsia, fw::clPurple, fw::clMaroon, fw::clLime, fw::clAqua,
                                     fw::clTeal,  fw::clNavy, fw::clWhite, fw::clSilver, fw::clGray};
    for (int i = 0; i < 15; ++i) defaultPalette_[i] = Rgb(defaults[i]);
    SetColorPalette(defaultPalette_);
}

TRtToolBar::~TRtToolBar() = default;

fw::TStringList& TRtToolBar::Hints() {
    if (hints_->Count() == 0)
        for (const char* key : kDefaultHints) hints_->Add(std::string("RTI_") + key + "=" + key);
    return *hints_;
}

void TRtToolBar::SetHints(const fw::TStrings& lines) { hints_->Assign(lines); }

void TRtToolBar::Setsel_ListBoxes(TwpTbListboxen s) { listBoxes_ = s, BuildControls(); }
void TRtToolBar::Setsel_StatusIcons(TwpTbIcons s) { statusIcons_ = s, BuildControls(); }
void TRtToolBar::Setsel_ActionIcons(TwpTbIcons2 s) { actionIcons_ = s, BuildControls(); }
void TRtToolBar::Setsel_DatabaseIcons(TwpTbIcons3 s) { databaseIcons_ = s, BuildControls(); }
void TRtToolBar::Setsel_EditIcons(TwpTbIcons4 s) { editIcons_ = s, BuildControls(); }
void TRtToolBar::Setsel_TableIcons(TwpTbIcons5 s) { tableIcons_ = s, BuildControls(); }
void TRtToolBar::Setsel_OutlineIcons(TwpTbIcons6 s) { outlineIcons_ = s, BuildControls(); }

void TRtToolBar::SetFontChoice(TFontSelChoice c) {
    if (c == fontChoice_) return;
    fontChoice_ = c;
    BuildControls();
}

void TRtToolBar::SetTrueTypeOnly(bool v) {
    if (v == TrueTypeOnly()) return;
    TRtCustomToolPanel::SetTrueTypeOnly(v);
    BuildControls();
}

void TRtToolBar::SetWidthBetweenGroups(int w) {
    if (w == widthBetweenGroups_) return;
    widthBetweenGroups_ = w;
    ArrangeControls();
}

void TRtToolBar::SetKeepGroupsTogether(bool v) {
    keepGroupsTogether_ = v;
    ArrangeControls();
}

void TRtToolBar::SetShowFont(bool v) {
    showFont_ = v;
    if (fontName_) fontName_->Invalidate();
}

void TRtToolBar::SetPreviewIcons() {
    using I = TwpTbIcon2;
    actionIcons_ = {I::SelExit,      I::SelPrint,  I::SelPrintSetup, I::SelFitWidth,  I::SelFitHeight,
                    I::SelZoomIn,    I::SelZoomOut, I::SelNextPage,  I::SelPriorPage};
    databaseIcons_ = {};
    editIcons_ = {};
    listBoxes_ = {};
    statusIcons_ = {};
    BuildControls();
}

void TRtToolBar::SetParent(fw::TWinControl* parent) {
    TRtCustomToolPanel::SetParent(parent);
    if (parent) {
        BuildControls();
        if (RtfEdit) RtfEdit->UpdateToolControls();
    }
}

void TRtToolBar::Resize() {
    TRtCustomToolPanel::Resize();
    if (building_) return;
    layoutAllowed_ = true;
    ArrangeControls();
}

void TRtToolBar::Notification(fw::TComponent* component, fw::TOperation operation) {
    TRtCustomToolPanel::Notification(component, operation);
    if (operation != fw::TOperation::opRemove) return;
    if (component == UpdateObject) UpdateObject = nullptr;
    // A list freed from outside leaves no dangling pointer.
    for (TRtTBCombo** l : {&fontName_, &fontSize_, &fontColor_, &bkColor_, &style_, &parColor_})
        if (component == *l) *l = nullptr;
    for (int i = 0; i < iconCount_; ++i)
        if (component == icons_[static_cast<size_t>(i)].Button) icons_[static_cast<size_t>(i)].Button = nullptr;
}

void TRtToolBar::DoRTFEditChanged(TRtCustomRtfEditClass* editor) {
    RtfEdit = editor;
    TRtCustomToolPanel::DoRTFEditChanged(editor);
}

TRtSpeedButton* TRtToolBar::FindIconButton(int id, int group, int number) const {
    for (int i = 0; i < iconCount_; ++i) {
        const IconRecord& r = icons_[static_cast<size_t>(i)];
        if (id != 0) {
            if (r.Id == id) return r.Button;
        } else if (r.Group == group && (number == 0 || r.Number == number)) {
            return r.Button;
        }
    }
    return nullptr;
}

bool TRtToolBar::SelectIcon(int id, int group, int number) {
    if (TRtSpeedButton* b = FindIconButton(id, group, number)) {
        bool was = b->Down();
        b->SetDown(true);
        return was;
    }
    return TRtCustomToolPanel::SelectIcon(id, group, number);
}

bool TRtToolBar::DeselectIcon(int id, int group, int number) {
    if (TRtSpeedButton* b = FindIconButton(id, group, number)) {
        bool was = b->Down();
        // An alignment button does not let itself be released; the editor's state decides.
        bool allUp = b->AllowAllUp();
        b->SetAllowAllUp(true);
        b->SetDown(false);
        b->SetAllowAllUp(allUp);
        return was;
    }
    return TRtCustomToolPanel::DeselectIcon(id, group, number);
}

bool TRtToolBar::EnableIcon(int id, int group, int number, bool enabled) {
    bool last = enabled;
    for (int i = 0; i < iconCount_; ++i) {
        IconRecord& r = icons_[static_cast<size_t>(i)];
        bool hit;
        if (id != 0)
            hit = r.Id == id;
        else if (r.Group != group)
            hit = false;
        else if (number > 0)
            hit = r.Number == number;
        else if (number == 0)
            hit = true;
        else
            hit = r.Number != -number;
        if (!hit || !r.Button) continue;
        last = r.Button->Enabled();
        if (r.Button->Enabled() != enabled) {
            r.Button->SetEnabled(enabled);
            r.Button->Invalidate();
        }
    }
    TRtCustomToolPanel::EnableIcon(id, group, number, enabled);
    return last;
}

void TRtToolBar::UpdateSelection(int kind, const std::string* text, int32_t value) {
    switch (kind) {
    case 1:
        // An unnamed font (a number beyond the font table) adds no empty line to the list.
        if (fontName_ && text && !text->empty()) {
            int sel = fontName_->ItemIndex();
            if (sel >= 0 && fw::CompareText(fontName_->Items().Strings(sel), *text) == 0) break;
            auto find = [&] {
                for (int i = 0; i < fontName_->Count(); ++i)
                    if (fw::CompareText(fontName_->Items().Strings(i), *text) == 0) return i;
                return -1;
            };
            int i = find();
            if (i < 0) {
                fontName_->Items().Add(*text);
                i = find();
            }
            if (i >= 0 && i != fontName_->ItemIndex()) fontName_->SetItemIndex(i);
        }
        break;
    case 2:
        if (fontSize_ && value > 6 && fontSize_->Text() != fw::IntToStr(value)) {
            for (int i = 0; i < fontSize_->Count(); ++i) {
                int32_t n = 0;
                if (!fw::TryStrToInt(fw::Trim(fontSize_->Items().Strings(i)), n)) continue;
                if (n == value) {
                    fontSize_->SetItemIndex(i);
                    break;
                }
            }
        }
        break;
    case 3:
    case 4:
    case 10: {
        TRtTBCombo* l = kind == 3 ? fontColor_ : kind == 4 ? bkColor_ : parColor_;
        if (l && value < 15 && value != l->ItemIndex()) l->SetItemIndex(value);
        break;
    }
    default:
        break;
    }
    TRtCustomToolPanel::UpdateSelection(kind, text, value);
}

void TRtToolBar::UpdateEnabledState() {
    bool on = Enabled();
    for (int i = 0; i < ControlCount(); ++i) {
        if (auto* b = dynamic_cast<TRtSpeedButton*>(Controls(i))) {
            if (!b->EnabledSaved) {
                b->SavedEnabled = b->Enabled();
                b->EnabledSaved = true;
            }
            if (on) {
                b->SetEnabled(AutoEnabling ? b->SavedEnabled : true);
                b->EnabledSaved = false;
            } else {
                b->SetEnabled(false);
            }
        } else if (auto* l = dynamic_cast<TRtTBCombo*>(Controls(i))) {
            if (!l->EnabledSaved) {
                l->SavedEnabled = l->Enabled();
                l->EnabledSaved = true;
            }
            if (on) {
                l->SetEnabled(l->SavedEnabled);
                l->EnabledSaved = false;
            } else {
                l->SetEnabled(false);
            }
        }
    }
}

void TRtToolBar::SetListsEnabled(bool flag) {
    listsEnabled_ = flag;
    for (TRtTBCombo* l : {fontName_, fontSize_, fontColor_, bkColor_, style_, parColor_})
        if (l) l->SetEnabled(flag);
}

uint32_t TRtToolBar::PaletteColor(int number) const {
    const uint32_t* p = palette_ ? palette_ : defaultPalette_;
    if (number < 0 || number > 15) return 0;
    return p[number];
}

}  // namespace richtext
