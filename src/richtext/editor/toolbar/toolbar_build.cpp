// Building the toolbar from its sets (lists, then icon buttons in icon-table order) and
// arranging them in rows: 2 pixels between neighbours of one group, WidthBetweenGroups between
// groups, and with KeepGroupsTogether a group that does not fit moves to the next row whole.
#include <algorithm>
#include <cstdlib>

#include "framework/core/pascal.h"
#include "framework/graphics/font.h"
#include "framework/widgets/forms.h"
#include "richtext/editor/toolbar/rt_toolbar.h"

namespace richtext {

void TRtSpeedButton::MouseDown(fw::TMouseButton Button, fw::TShiftState Shift, int X, int Y) {
    DownBeforeClick = Down();
    PressSeen = true;
    GroupDownBeforeClick = nullptr;
    if (GroupIndex() != 0 && Parent())
        for (int i = 0; i < Parent()->ControlCount(); ++i) {
            auto* b = dynamic_cast<TRtSpeedButton*>(Parent()->Controls(i));
            if (b && b->GroupIndex() == GroupIndex() && b->Down()) GroupDownBeforeClick = b;
        }
    fw::TSpeedButton::MouseDown(Button, Shift, X, Y);
}

void TRtTBCombo::DropDown() { TextBeforeDrop = Text(); }

void TRtTBCombo::CloseUp() {
    // Closing the list without a new choice hands the focus back to the editor.
    if (Text() == TextBeforeDrop) ExitToEditor();
}

void TRtToolBar::AddIcon(const std::string& name, int id, int group, int number) {
    if (iconCount_ >= MaxIcons) return;
    IconRecord& r = icons_[static_cast<size_t>(iconCount_)];
    r.Name = name.substr(0, 20);
    r.Id = id;
    r.Group = group;
    r.Number = number;
    ++iconCount_;
    BuildControls();
}

void TRtToolBar::CollectIcons() {
    for (const TTbBtnSty& e : RtIconTable()) {
        uint64_t bits = 0;
        switch (e.SetKind) {
        case 0: bits = statusIcons_.Bits(); break;
        case 1: bits = actionIcons_.Bits(); break;
        case 2: bits = databaseIcons_.Bits(); break;
        case 3: bits = editIcons_.Bits(); break;
        case 4: bits = tableIcons_.Bits(); break;
        default: bits = outlineIcons_.Bits(); break;
        }
        if (bits & (uint64_t{1} << e.Element)) AddIcon(e.Name, 0, e.Group, e.Number);
    }
}

void TRtToolBar::ApplyHint(fw::TControl& c, const std::string& key) {
    std::string text = Hints().Values("RTI_" + key);
    if (text.empty()) {
        c.SetShowHint(false);
        return;
    }
    c.SetHint(text);
    c.SetShowHint(true);
}

TRtTBCombo* TRtToolBar::MakeList(TRtTBCombo*& list, bool wanted, int tag, const std::string& hintKey) {
    if (!wanted) {
        if (list) {
            list->RtfEdit = nullptr;
            TRtTBCombo* gone = list;
            list = nullptr;
            delete gone;
        }
        return nullptr;
    }
    if (!list) {
        list = new TRtTBCombo(this);
        list->SetParent(this);
    }
    list->SetTag(tag);
    list->SetTabStop(false);
    list->SetTabOrder(1);
    list->SetTop(4);
    list->SetStyle(fw::TComboBoxStyle::csOwnerDrawFixed);
    list->SetItemHeight(std::abs(Font()->Height()) + 2);
    list->OnClick = [this](fw::TObject* s) { ControlClick(s); };
    list->OnChange = [this](fw::TObject* s) { ComboChange(s); };
    list->ExitHook = [this](fw::TObject* s) { ComboExit(s); };
    TRtTBCombo* l = list;
    list->OnDropDown = [l](fw::TObject*) { l->DropDown(); };
    list->OnCloseUp = [l](fw::TObject*) { l->CloseUp(); };
    list->RtfEdit = RtfEdit;
    ApplyHint(*list, hintKey);
    return list;
}

void TRtToolBar::BuildLists() {
    using L = TwpTbListbox;
    fw::TCanvas& measure = Canvas();
    measure.SetFont(*Font());

    if (TRtTBCombo* l = MakeList(fontName_, listBoxes_.Contains(L::SelFontName), 1, "FontSelection")) {
        // The whole font name: names longer than 31 characters are common here and are kept.
        l->SetSorted(true);
        fw::TStringList names;
        for (const std::string& n : fw::ScreenFontNames()) names.Add(n);
        l->Items().Assign(names);
        if (TrueTypeOnly())
            for (int i = l->Count() - 1; i >= 0; --i)
                if (!IsTrueTypeFont(i, l->Items())) l->Items().Delete(i);
        l->OnDrawItem = [this](fw::TObject* c, int i, fw::TRect r, fw::TOwnerDrawState s) { DrawFontItem(c, i, r, s); };
        int widest = 0;
        for (int i = 0; i < l->Count(); ++i) widest = std::max(widest, measure.TextWidth(l->Items().Strings(i) + "    "));
        l->SetWidth(widest);
        int own = l->Items().IndexOf(Font()->Name());
        l->SetItemIndex(own >= 0 ? own : 0);
    }
    if (TRtTBCombo* l = MakeList(fontSize_, listBoxes_.Contains(L::SelFontSize), 2, "FontSizeSelection")) {
        l->Items().Clear();
        int from = FontSizeFrom == 0 ? 1 : FontSizeFrom;
        for (int n = from; n <= FontSizeTo; ++n) l->Items().Add(" " + fw::IntToStr(n));
        l->OnDrawItem = [this](fw::TObject* c, int i, fw::TRect r, fw::TOwnerDrawState s) { DrawFontItem(c, i, r, s); };
        l->SetWidth(3 * measure.TextWidth("8") + 24);
        l->SetItemIndex(0);
    }
    auto colorList = [&](TRtTBCombo*& list, L element, int tag, const char* hint) {
        if (TRtTBCombo* l = MakeList(list, listBoxes_.Contains(element), tag, hint)) {
            l->SetDropDownCount(16);
            l->Items().Clear();
            for (int n = 0; n <= 14; ++n) l->Items().Add(fw::IntToStr(n));
            l->OnDrawItem = [this](fw::TObject* c, int i, fw::TRect r, fw::TOwnerDrawState s) {
                DrawColorItem(c, i, r, s);
            };
            l->SetWidth(measure.TextWidth("A") + 32);
            l->SetItemIndex(0);
        }
    };
    colorList(fontColor_, L::SelFontColor, 3, "FontColorSelection");
    colorList(bkColor_, L::SelBackgroundColor, 5, "FontBKColorSelection");
    if (TRtTBCombo* l = MakeList(style_, listBoxes_.Contains(L::SelStyle), 4, "ParStyleSelection")) {
        l->SetParentFont(true);
        l->OnDrawItem = [this](fw::TObject* c, int i, fw::TRect r, fw::TOwnerDrawState s) { DrawFontItem(c, i, r, s); };
        l->SetWidth(measure.TextWidth("Blocksatz"));
        l->SetItemIndex(0);
    }
    colorList(parColor_, L::SelParColor, 6, "ParColorSelection");
}

void TRtToolBar::BuildControls() {
    if (building_ || RebuildLock > 0 || !Parent()) return;
    building_ = true;
    try {
        if (Caption() == Name()) SetCaption("");
        int iconSize = std::abs(Font()->Height()) + 9;
        iconCount_ = 0;
        layoutAllowed_ = false;
        CollectIcons();
        BuildLists();
        for (int i = 0; i < iconCount_; ++i) {
            IconRecord& r = icons_[static_cast<size_t>(i)];
            if (!r.Button) {
                r.Button = new TRtSpeedButton(this);
                r.Button->FreeNotification(this);
            }
            TRtSpeedButton* b = r.Button;
            b->SetFlat(FlatButtons);
            b->SetParent(this);
            b->SetAllowAllUp(true);
            b->SetGroupIndex(0);
            b->SetDown(false);
            if (r.Group == rtgAlign) {
                b->SetGroupIndex(rtgAlign);
                b->SetAllowAllUp(false);
            } else {
                b->SetGroupIndex(i + 1 + r.Group);
                b->SetAllowAllUp(true);
            }
            b->SetBounds(b->Left(), b->Top(), iconSize, iconSize);
            b->SetTag(i + 1 + 10);
            auto glyph = RtIconGlyph(r.Name);
            b->SetGlyph(*glyph);
            b->SetNumGlyphs(glyph->Width() > 16 ? 2 : 1);
            ApplyHint(*b, r.Name.size() > 4 ? r.Name.substr(4) : std::string());
            b->RtfEdit = RtfEdit;
            b->OnClick = [this](fw::TObject* s) { ControlClick(s); };
        }
        // Exactly one alignment button is pressed: Left to begin with.
        if (TRtSpeedButton* left = FindIconButton(0, rtgAlign, 1)) left->SetDown(true);
        for (int i = iconCount_; i <= MaxIcons; ++i) {
            IconRecord& r = icons_[static_cast<size_t>(i)];
            if (!r.Button) continue;
            TRtSpeedButton* gone = r.Button;
            r.Button = nullptr;
            gone->RtfEdit = nullptr;
            delete gone;
        }
        layoutAllowed_ = true;
        if (AutoEnabling) SetEnabled(RtfEdit != nullptr);
        UpdateEnabledState();
    } catch (...) {
        building_ = false;
        throw;
    }
    building_ = false;
    ArrangeControls();
}

bool TRtToolBar::IsToolbarButton(fw::TControl* c) const {
    auto* b = dynamic_cast<TRtSpeedButton*>(c);
    return b && b->Name().empty() && b->Owner() == this;
}

void TRtToolBar::ArrangeControls() {
    if (!layoutAllowed_ || building_) return;
    const int b = BevelWidth() + (BevelOuter() != fw::TPanelBevel::bvNone ? BevelWidth() : 0);
    const int start = b + 2;
    int x = start, y = start, rowHeight = 0;
    auto wrapList = [&](fw::TControl* c) {
        if (x > 4 && x + c->Width() > Width() - b) {
            x = start;
            y += rowHeight + 4;
            rowHeight = 0;
        }
        rowHeight = std::max(rowHeight, c->Height());
    };
    // 1. the lists
    for (int i = 0; i < ControlCount(); ++i) {
        auto* l = dynamic_cast<TRtTBCombo*>(Controls(i));
        if (!l) continue;
        wrapList(l);
        l->SetBounds(x + 2, y, l->Width(), l->Height());
        x += l->Width() + 2;
    }
    // 2. the icon buttons the toolbar made
    std::vector<TRtSpeedButton*> buttons;
    for (int i = 0; i < ControlCount(); ++i)
        if (IsToolbarButton(Controls(i))) buttons.push_back(static_cast<TRtSpeedButton*>(Controls(i)));
    int lastGroup = -1, groupStart = -1, groupsInRow = 1;
    for (size_t k = 0; k < buttons.size(); ++k) {
        TRtSpeedButton* btn = buttons[k];
        if (lastGroup < 0) lastGroup = btn->Group();
        if (x > 4 && x + btn->Width() + widthBetweenGroups_ > Width() - b) {
            y += rowHeight + 4;
            rowHeight = 0;
            x = start;
            lastGroup = -1;
            if (keepGroupsTogether_ && groupsInRow > 0 && groupStart > 0) {
                // The group moves to the new row whole: place again from its first button.
                k = static_cast<size_t>(groupStart);
                btn = buttons[k];
                groupsInRow = 0;
            }
            lastGroup = btn->Group();
        }
        rowHeight = std::max(rowHeight, btn->Height());
        if (btn->Group() == lastGroup || x <= 10) {
            x += 2;
        } else {
            x += widthBetweenGroups_;
            lastGroup = btn->Group();
            groupStart = static_cast<int>(k);
            ++groupsInRow;
        }
        btn->SetBounds(x, y - 1, btn->Width(), btn->Height());
        x += btn->Width();
    }
    // 3. other children that are not aligned
    for (int i = 0; i < ControlCount(); ++i) {
        fw::TControl* c = Controls(i);
        if (c->Align() != fw::TAlign::alNone || dynamic_cast<TRtTBCombo*>(c) || IsToolbarButton(c)) continue;
        wrapList(c);
        auto* sb = dynamic_cast<TRtSpeedButton*>(c);
        if (sb && sb->Group() != lastGroup && x > 10) {
            x += widthBetweenGroups_;
            lastGroup = sb->Group();
        } else {
            x += 2;
        }
        c->SetBounds(x, y - 1, c->Width(), c->Height());
        x += c->Width();
    }
    // 4. a toolbar along the top or bottom takes the height of its rows
    if ((Align() == fw::TAlign::alTop || Align() == fw::TAlign::alBottom) && y + rowHeight != Height()) {
        building_ = true;
        SetHeight(b + rowHeight + y + 2);
        building_ = false;
    }
}

}  // namespace richtext
