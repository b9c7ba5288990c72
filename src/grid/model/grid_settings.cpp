// Defaults, resets and the precedence of cell, column, row and grid settings.
#include "grid/model/grid_settings.h"

#include <array>

namespace grid {

bool TgdSettings::IsDefault() const {
    static const TgdSettings defaults;
    return *this == defaults;
}

void TgdSettings::Reset(TgdPropertyKinds k) {
    static const TgdSettings d;
    if (HasKind(k, pkColor)) Color = d.Color;
    if (HasKind(k, pkFont)) {
        OwnFont = nullptr;
        ParentFont = true;
    }
    if (HasKind(k, pkIs3D)) Is3D = false;
    if (HasKind(k, pkAlign)) SetOldAlignment(Alignment, false);
    if (HasKind(k, pkAlignment)) SetOldAlignment(0, Align);
    if (HasKind(k, pkHorzAlignment)) SetHorzAlignment(TgdHorzAlignment::htaDefault);
    if (HasKind(k, pkVertAlignment)) VertAlignment = d.VertAlignment;
    if (HasKind(k, pkReadOnly)) ReadOnly = false;
    if (HasKind(k, pkWordWrap)) WordWrap = d.WordWrap;
    if (HasKind(k, pkButtonType)) ButtonType = d.ButtonType;
    if (HasKind(k, pkDropDownStyle)) DropDownStyle = d.DropDownStyle;
    if (HasKind(k, pkCellReadOnly)) CellReadOnly = d.CellReadOnly;
    if (HasKind(k, pkParentFont)) ParentFont = OwnFont == nullptr;
    if (HasKind(k, pkParentCombo)) ParentCombo = true;
    if (HasKind(k, pkPictureOptions))
        for (auto& o : PictureOptions) o = TgdDrawOption::dopDefault;
    if (HasKind(k, pkControlType)) ControlType = d.ControlType;
    if (HasKind(k, pkSpinOptions)) SpinOptions = d.SpinOptions;
    if (HasKind(k, pkSpinIncrement)) SpinIncrement = d.SpinIncrement;
    if (HasKind(k, pkDateTimeDef)) DateTimeDef = nullptr;
    if (HasKind(k, pkMaskName)) MaskName.clear();
}

uint8_t OldAlignmentOf(TgdHorzAlignment a) {
    return a == TgdHorzAlignment::htaRight ? 1 : (a == TgdHorzAlignment::htaCenter ? 2 : 0);
}

TgdHorzAlignment HorzAlignmentOfOld(uint8_t alignment, bool align) {
    if (!align) return TgdHorzAlignment::htaDefault;
    return alignment == 1 ? TgdHorzAlignment::htaRight
                          : (alignment == 2 ? TgdHorzAlignment::htaCenter : TgdHorzAlignment::htaLeft);
}

void TgdSettings::SetHorzAlignment(TgdHorzAlignment a) {
    HorzAlignment = a;
    Alignment = OldAlignmentOf(a);
    Align = a != TgdHorzAlignment::htaDefault;
}

void TgdSettings::SetOldAlignment(uint8_t alignment, bool align) {
    Alignment = alignment > 2 ? 0 : alignment;
    Align = align;
    HorzAlignment = HorzAlignmentOfOld(Alignment, Align);
}

namespace {

// The levels in overlap order: cell, then column and row (or row and column).
std::array<const TgdSettings*, 3> Order(const TgdCellLevels& l) {
    if (l.Overlap == TgdDrawOverlap::doDrawColOnTop) return {l.Cell, l.Col, l.Row};
    return {l.Cell, l.Row, l.Col};
}

bool IsDateTimeButton(TgdButtonType b) {
    return b == TgdButtonType::btDateTimeDropDown || b == TgdButtonType::btDateTimePopup;
}

}  // namespace

bool EffectiveIs3D(const TgdCellLevels& l, const TgdGridLevel& g) {
    return g.Is3D || (l.Col && l.Col->Is3D) || (l.Row && l.Row->Is3D) || (l.Cell && l.Cell->Is3D);
}

fw::TColor EffectiveColor(const TgdCellLevels& l, const TgdGridLevel& g) {
    for (const TgdSettings* s : Order(l))
        if (s && s->Color != fw::clNone) return s->Color;
    if ((g.Color == fw::clNone || g.Color == fw::clWindow) && EffectiveIs3D(l, g)) return fw::clBtnFace;
    return g.Color;
}

const fw::TFont* EffectiveFont(const TgdCellLevels& l, const TgdGridLevel& g) {
    for (const TgdSettings* s : Order(l))
        if (s && !s->ParentFont && s->OwnFont) return s->OwnFont;
    return g.Font;
}

TgdHorzAlignment EffectiveHorzAlignment(const TgdCellLevels& l, const TgdGridLevel& g) {
    for (const TgdSettings* s : Order(l))
        if (s && s->HorzAlignment != TgdHorzAlignment::htaDefault) return s->HorzAlignment;
    if (l.Col && l.Col->Alignment == 1) return TgdHorzAlignment::htaRight;
    if (l.Col && l.Col->Alignment == 2) return TgdHorzAlignment::htaCenter;
    if (g.HorzAlignment != TgdHorzAlignment::htaDefault) return g.HorzAlignment;
    return TgdHorzAlignment::htaLeft;
}

TgdVertAlignment EffectiveVertAlignment(const TgdCellLevels& l, const TgdGridLevel& g) {
    for (const TgdSettings* s : Order(l))
        if (s && s->VertAlignment != TgdVertAlignment::vtaDefault) return s->VertAlignment;
    if (g.VertAlignment != TgdVertAlignment::vtaDefault) return g.VertAlignment;
    return TgdVertAlignment::vtaTop;
}

bool EffectiveWordWrap(const TgdCellLevels& l, const TgdGridLevel& g) {
    for (const TgdSettings* s : Order(l))
        if (s && s->WordWrap != TgdWordWrap::wwDefault) return s->WordWrap == TgdWordWrap::wwOn;
    return g.WordWrap == TgdWordWrap::wwOn;
}

TgdControlType EffectiveControlType(const TgdCellLevels& l) {
    for (const TgdSettings* s : Order(l))
        if (s && s->ControlType != TgdControlType::ctDefault) return s->ControlType;
    return TgdControlType::ctText;
}

bool EffectiveReadOnly(const TgdCellLevels& l) {
    if (!l.ColVisible || !l.RowVisible) return true;
    if (l.Cell && l.Cell->CellReadOnly != TgdReadOnly::roDefault) return l.Cell->CellReadOnly == TgdReadOnly::roOn;
    return (l.Col && l.Col->ReadOnly) || (l.Row && l.Row->ReadOnly);
}

TgdButtonType EffectiveButtonType(const TgdCellLevels& l, const TgdGridLevel& g, TgdDropDownStyle* style) {
    if (style) *style = TgdDropDownStyle::ddDropDown;
    if (EffectiveReadOnly(l) && !g.ReadOnlyButton) return TgdButtonType::btNone;
    for (const TgdSettings* s : Order(l))
        if (s && s->ButtonType != TgdButtonType::btDefault) {
            if (style) *style = s->DropDownStyle;
            return s->ButtonType;
        }
    return TgdButtonType::btNone;
}

void EffectiveSpin(const TgdCellLevels& l, TgdSpinOptions& options, double& increment) {
    for (const TgdSettings* s : Order(l))
        if (s && (s->ButtonType == TgdButtonType::btVertSpin || s->ButtonType == TgdButtonType::btHorzSpin)) {
            options = s->SpinOptions;
            increment = s->SpinIncrement;
            return;
        }
    options = {};
    increment = 0.0;
}

TgdDateTimeDefComponent* EffectiveDateTimeDef(const TgdCellLevels& l, const TgdGridLevel& g) {
    TgdDateTimeDefComponent* def = nullptr;
    if (l.Cell && IsDateTimeButton(l.Cell->ButtonType)) {
        def = l.Cell->DateTimeDef;
    } else {
        const TgdSettings* first = l.Overlap == TgdDrawOverlap::doDrawColOnTop ? l.Col : l.Row;
        const TgdSettings* other = l.Overlap == TgdDrawOverlap::doDrawColOnTop ? l.Row : l.Col;
        if (first && IsDateTimeButton(first->ButtonType))
            def = first->DateTimeDef;
        else if (other)
            def = other->DateTimeDef;
    }
    return def ? def : g.DateTimeDef;
}

std::string EffectiveMaskName(const TgdCellLevels& l) {
    for (const TgdSettings* s : Order(l))
        if (s && !s->MaskName.empty()) return s->MaskName;
    return {};
}

bool EffectivePictureOption(const TgdCellLevels& l, const TgdGridLevel& g, uint8_t option) {
    for (const TgdSettings* s : Order(l))
        if (s && s->PictureOptions[option] != TgdDrawOption::dopDefault) return s->PictureOptions[option] == TgdDrawOption::dopOn;
    return g.PictureOptions[option];
}

std::string EffectiveCheckBoxValues(const TgdCellLevels& l, const TgdGridLevel& g) {
    if (l.ColCheckBoxValues && !l.ColCheckBoxValues->empty()) return *l.ColCheckBoxValues;
    return g.CheckBoxValues;
}

}  // namespace grid
