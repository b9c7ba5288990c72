// Column and row objects and their stores.
#include "grid/model/lines.h"

#include "framework/core/pascal.h"
#include "grid/base/grid_layout.h"

namespace grid {

void TgdLineOwner::RaiseGridError(const std::string& text) const { throw EInvalidGridOperation(GridName() + ": " + text); }

// ---- columns ----

TgdCol::TgdCol(TgdLineOwner& owner, int32_t dataCol, int32_t width, int32_t sequence)
    : owner_(owner), dataCol_(dataCol), sequence_(sequence), width_(width), designWidth_(width) {
    font_.BindSettings(&s_);
}

#define GD_SET_COL(field, value, headingOnly) \
    do {                                      \
        if ((field) == (value)) return;       \
        (field) = (value);                    \
        owner_.ColChanged(dataCol_, headingOnly); \
    } while (0)

void TgdCol::SetColor(fw::TColor c) { GD_SET_COL(s_.Color, c, false); }
void TgdCol::SetReadOnly(bool v) {
    if (v == s_.ReadOnly) return;
    s_.ReadOnly = v;
    owner_.ColChanged(dataCol_, false);
    owner_.LineReadOnlyChanged(false, dataCol_);
}

void TgdCol::SetMaxLength(int32_t n) {
    if (n < 0) n = 0;
    if (n == maxLength_) return;
    maxLength_ = n;
    owner_.ColMaxLengthChanged(dataCol_);
}
void TgdCol::SetButtonType(TgdButtonType b) {
    if (!owner_.LinesTakeButtons()) return;
    GD_SET_COL(s_.ButtonType, b, false);
}

void TgdCol::SetDropDownStyle(TgdDropDownStyle d) {
    if (d == s_.DropDownStyle) return;
    s_.DropDownStyle = d;
    owner_.LineDropDownStyleChanged(false, dataCol_, d);
    owner_.ColChanged(dataCol_, false);
}
void TgdCol::SetControlType(TgdControlType t) {
    if (s_.ControlType == t) return;
    s_.ControlType = t;
    owner_.ColChanged(dataCol_, false);
    owner_.LineControlTypeChanged(false, dataCol_);
}
void TgdCol::SetVertAlignment(TgdVertAlignment a) { GD_SET_COL(s_.VertAlignment, a, false); }
void TgdCol::SetWordWrap(TgdWordWrap w) { GD_SET_COL(s_.WordWrap, w, false); }
void TgdCol::SetIs3D(bool v) { GD_SET_COL(s_.Is3D, v, false); }
void TgdCol::SetMaskName(const std::string& m) { GD_SET_COL(s_.MaskName, m, false); }
void TgdCol::SetHeadingColor(fw::TColor c) { GD_SET_COL(headingColor_, c, true); }
void TgdCol::SetSortPicture(TgdSortPicture p) { GD_SET_COL(sortPicture_, p, true); }
void TgdCol::SetHeadingButton(TgdColHeadingButton b) { GD_SET_COL(headingButton_, b, true); }
void TgdCol::SetHeadingVertAlignment(TgdVertAlignment a) { GD_SET_COL(headingVertAlignment_, a, true); }
void TgdCol::SetHeadingWordWrap(TgdWordWrap w) { GD_SET_COL(headingWordWrap_, w, true); }

void TgdCol::SetHeadingHorzAlignment(TgdHorzAlignment a) {
    headingAlignment_ = OldAlignmentOf(a);
    headingAlign_ = a != TgdHorzAlignment::htaDefault;
    GD_SET_COL(headingHorzAlignment_, a, true);
}

void TgdCol::SetHeadingOldAlignment(uint8_t alignment, bool align) {
    headingAlignment_ = alignment > 2 ? 0 : alignment;
    headingAlign_ = align;
    GD_SET_COL(headingHorzAlignment_, HorzAlignmentOfOld(headingAlignment_, headingAlign_), true);
}
void TgdCol::SetAllowGrayed(bool v) { GD_SET_COL(allowGrayed_, v, false); }

void TgdCol::SetHorzAlignment(TgdHorzAlignment a) {
    if (a == s_.HorzAlignment) return;
    s_.SetHorzAlignment(a);
    owner_.ColChanged(dataCol_, false);
}

#undef GD_SET_COL

void TgdCol::SetHeading(const std::string& text) {
    headingText_ = StripAccelerator(text, acceleratorPos_);
    owner_.ColChanged(dataCol_, true);
}

void TgdCol::SetCheckBoxValues(const std::string& v) {
    if (v == checkBoxValues_) return;
    if (!IsValidCheckValues(v)) owner_.RaiseGridError(SInvalidCheckBoxValues);
    checkBoxValues_ = v;
    owner_.ColChanged(dataCol_, false);
}

void TgdCol::SetVisible(bool v) {
    if (v == visible_) return;
    if (!v && !owner_.LineMayHide(false, dataCol_)) return;
    visible_ = v;
    owner_.ColVisibilityChanged(dataCol_, v);
}

void TgdCol::SetWidth(int32_t w) {
    designWidth_ = w;
    SetCurrentWidth(w);
}

void TgdCol::SetCurrentWidth(int32_t w) {
    if (w == width_) return;
    width_ = w;
    owner_.ColWidthChanged(dataCol_);
}

bool TgdCol::IsDefault() const {
    return s_.IsDefault() && headingFont_.ParentFont() && DisplayCol() == dataCol_ && width_ == owner_.DefaultColWidthValue() &&
           designWidth_ == width_ && headingText_.empty() && fieldName_.empty() && checkBoxValues_.empty() &&
           headingColor_ == fw::clNone && sortPicture_ == TgdSortPicture::spNone &&
           headingButton_ == TgdColHeadingButton::cbGrid && headingHorzAlignment_ == TgdHorzAlignment::htaDefault &&
           headingVertAlignment_ == TgdVertAlignment::vtaDefault && headingWordWrap_ == TgdWordWrap::wwDefault &&
           !headingAlign_ && headingAlignment_ == 0 && maxLength_ == 0 && !allowGrayed_ && visible_;
}

void TgdCol::ResetProperties(TgdPropertyKinds k) {
    if (HasKind(k, pkColor)) {
        SetColor(fw::clNone);
        SetHeadingColor(fw::clNone);
    }
    if (HasKind(k, pkFont)) {
        SetFont(nullptr);
        SetHeadingFont(nullptr);
    }
    if (HasKind(k, pkIs3D)) SetIs3D(false);
    if (HasKind(k, pkVisible)) SetVisible(true);
    if (HasKind(k, pkColWidth)) SetCurrentWidth(designWidth_);
    if (HasKind(k, pkDisplayPos)) SetDisplayCol(dataCol_);
    if (HasKind(k, pkHorzAlignment) || HasKind(k, pkAlign) || HasKind(k, pkAlignment)) {
        SetHorzAlignment(TgdHorzAlignment::htaDefault);
        SetHeadingOldAlignment(0, false);
    }
    if (HasKind(k, pkVertAlignment)) {
        SetVertAlignment(TgdVertAlignment::vtaDefault);
        SetHeadingVertAlignment(TgdVertAlignment::vtaDefault);
    }
    if (HasKind(k, pkSortPicture)) SetSortPicture(TgdSortPicture::spNone);
    if (HasKind(k, pkHeadingButton)) SetHeadingButton(TgdColHeadingButton::cbGrid);
    if (HasKind(k, pkMaxLength)) SetMaxLength(0);
    if (HasKind(k, pkReadOnly)) SetReadOnly(false);
    if (HasKind(k, pkWordWrap)) {
        SetWordWrap(TgdWordWrap::wwDefault);
        SetHeadingWordWrap(TgdWordWrap::wwDefault);
    }
    if (HasKind(k, pkMaskName)) SetMaskName({});
    if (HasKind(k, pkButtonType)) SetButtonType(TgdButtonType::btDefault);
    if (HasKind(k, pkCombo) || HasKind(k, pkParentCombo)) combo_.reset();
    TgdPropertyKinds rest = k & ((1u << pkParentCombo) | (1u << pkPictureOptions) | (1u << pkSpinOptions) |
                                 (1u << pkSpinIncrement) | (1u << pkDateTimeDef) | (1u << pkControlType));
    if (HasKind(k, pkDateTimeDef)) SetDateTimeDef(nullptr);
    if (rest) {
        TgdSettings before = s_;
        s_.Reset(rest);
        if (!(before == s_)) owner_.ColChanged(dataCol_, false);
    }
    if (HasKind(k, pkSelected)) SetSelected(false);
}

// ---- column fonts and copying ----

void TgdCol::OwnFontChanged(bool heading) { owner_.ColChanged(dataCol_, heading); }

void TgdCol::ChangeSettings(const std::function<void(TgdSettings&)>& change) {
    TgdSettings before = s_;
    change(s_);
    if (!(before == s_)) owner_.ColChanged(dataCol_, false);
}

fw::TFont* TgdCol::Font() { return font_.Font(keepParentFontCopy_); }

void TgdCol::SetFont(const fw::TFont* f) {
    if (font_.Set(f)) owner_.ColChanged(dataCol_, false);
}

void TgdCol::SetParentFont(bool v) {
    if (font_.SetParent(v, keepParentFontCopy_)) owner_.ColChanged(dataCol_, false);
}

fw::TFont* TgdCol::HeadingFont() { return headingFont_.Font(keepParentFontCopy_); }

void TgdCol::SetHeadingFont(const fw::TFont* f) {
    if (headingFont_.Set(f)) owner_.ColChanged(dataCol_, true);
}

void TgdCol::SetHeadingParentFont(bool v) {
    if (headingFont_.SetParent(v, keepParentFontCopy_)) owner_.ColChanged(dataCol_, true);
}

const fw::TFont& TgdCol::EffectiveHeadingFont() const {
    return !headingFont_.ParentFont() && headingFont_.Own() ? *headingFont_.Own() : owner_.LineParentHeadingFont();
}

void TgdCol::SetKeepParentFontCopy(bool v) {
    if (v == keepParentFontCopy_) return;
    keepParentFontCopy_ = v;
    if (!v) {
        font_.DropCopy();
        headingFont_.DropCopy();
    }
    owner_.KeepFontCopyChanged(false, dataCol_, v);
}

void TgdCol::RefreshParentFontCopies() {
    font_.RefreshCopy();
    headingFont_.RefreshCopy();
}

void TgdCol::CopyProperties(const TgdCol& src) {
    if (&src == this) return;
    TgdSettings keep = s_;
    s_ = src.s_;
    s_.ParentFont = keep.ParentFont;
    s_.OwnFont = keep.OwnFont;
    s_.ButtonType = keep.ButtonType;
    s_.DateTimeDef = keep.DateTimeDef;
    s_.ParentCombo = keep.ParentCombo;
    headingText_ = src.headingText_;
    acceleratorPos_ = src.acceleratorPos_;
    fieldName_ = src.fieldName_;
    checkBoxValues_ = src.checkBoxValues_;
    headingColor_ = src.headingColor_;
    sortPicture_ = src.sortPicture_;
    headingButton_ = src.headingButton_;
    headingHorzAlignment_ = src.headingHorzAlignment_;
    headingVertAlignment_ = src.headingVertAlignment_;
    headingWordWrap_ = src.headingWordWrap_;
    headingAlignment_ = src.headingAlignment_;
    headingAlign_ = src.headingAlign_;
    maxLength_ = src.maxLength_;
    allowGrayed_ = src.allowGrayed_;
    font_.CopyFrom(src.font_);
    headingFont_.CopyFrom(src.headingFont_);
    // Through their setters: the button type, the definition, the combo, visibility, width.
    SetButtonType(src.s_.ButtonType);
    SetDateTimeDef(src.s_.DateTimeDef);
    owner_.CopyLineCombo(false, dataCol_, src.owner_, src.dataCol_);
    SetVisible(src.visible_);
    SetWidth(src.width_);
}

void TgdCol::SetDateTimeDef(TgdDateTimeDefComponent* def) {
    if (def == s_.DateTimeDef) return;
    TgdDateTimeDefComponent* old = s_.DateTimeDef;
    s_.DateTimeDef = def;
    owner_.LineDateTimeDefChanged(false, dataCol_, old, def);
    owner_.ColChanged(dataCol_, false);
}

void TgdCol::Assign(const TgdCol& source) {
    CopyProperties(source);
    owner_.ColChanged(dataCol_, false);
}

// ---- rows ----

fw::TFont* TgdRow::Font() { return font_.Font(keepParentFontCopy_); }

void TgdRow::SetFont(const fw::TFont* f) {
    if (font_.Set(f)) owner_.RowChanged(dataRow_);
}

void TgdRow::SetParentFont(bool v) {
    if (font_.SetParent(v, keepParentFontCopy_)) owner_.RowChanged(dataRow_);
}

void TgdRow::SetKeepParentFontCopy(bool v) {
    if (v == keepParentFontCopy_) return;
    keepParentFontCopy_ = v;
    if (!v) font_.DropCopy();
    owner_.KeepFontCopyChanged(true, dataRow_, v);
}

void TgdRow::RefreshParentFontCopies() { font_.RefreshCopy(); }

void TgdRow::CopyProperties(const TgdRow& src) {
    if (&src == this) return;
    TgdSettings keep = s_;
    s_ = src.s_;
    s_.ParentFont = keep.ParentFont;
    s_.OwnFont = keep.OwnFont;
    s_.ParentCombo = keep.ParentCombo;
    if (keep.DateTimeDef != s_.DateTimeDef) owner_.LineDateTimeDefChanged(true, dataRow_, keep.DateTimeDef, s_.DateTimeDef);
    font_.CopyFrom(src.font_);
    owner_.CopyLineCombo(true, dataRow_, src.owner_, src.dataRow_);
    SetVisible(src.visible_);
    SetHeight(src.height_);
    owner_.RowChanged(dataRow_);
}

TgdRow::TgdRow(TgdLineOwner& owner, int32_t dataRow, int32_t height)
    : owner_(owner), dataRow_(dataRow), height_(height), designHeight_(height) {
    font_.BindSettings(&s_);
}

void TgdRow::SetColor(fw::TColor c) {
    if (c == s_.Color) return;
    s_.Color = c;
    owner_.RowChanged(dataRow_);
}

void TgdRow::SetReadOnly(bool v) {
    if (v == s_.ReadOnly) return;
    s_.ReadOnly = v;
    owner_.RowChanged(dataRow_);
    owner_.LineReadOnlyChanged(true, dataRow_);
}

#define GD_SET_ROW(field, value)    \
    do {                            \
        if ((field) == (value)) return; \
        (field) = (value);          \
        owner_.RowChanged(dataRow_); \
    } while (0)

void TgdRow::SetControlType(TgdControlType t) {
    if (s_.ControlType == t) return;
    s_.ControlType = t;
    owner_.RowChanged(dataRow_);
    owner_.LineControlTypeChanged(true, dataRow_);
}
void TgdRow::SetButtonType(TgdButtonType b) {
    if (!owner_.LinesTakeButtons()) return;
    GD_SET_ROW(s_.ButtonType, b);
}
void TgdRow::SetDropDownStyle(TgdDropDownStyle d) {
    if (d == s_.DropDownStyle) return;
    s_.DropDownStyle = d;
    owner_.LineDropDownStyleChanged(true, dataRow_, d);
    owner_.RowChanged(dataRow_);
}
void TgdRow::SetHorzAlignment(TgdHorzAlignment a) {
    if (a == s_.HorzAlignment) return;
    s_.SetHorzAlignment(a);
    owner_.RowChanged(dataRow_);
}
void TgdRow::SetVertAlignment(TgdVertAlignment a) { GD_SET_ROW(s_.VertAlignment, a); }
void TgdRow::SetWordWrap(TgdWordWrap w) { GD_SET_ROW(s_.WordWrap, w); }
void TgdRow::SetIs3D(bool v) { GD_SET_ROW(s_.Is3D, v); }
void TgdRow::SetMaskName(const std::string& m) { GD_SET_ROW(s_.MaskName, m); }

#undef GD_SET_ROW

void TgdRow::SetVisible(bool v) {
    if (v == visible_) return;
    if (!v && !owner_.LineMayHide(true, dataRow_)) return;
    visible_ = v;
    owner_.RowVisibilityChanged(dataRow_, v);
}

void TgdRow::SetHeight(int32_t h) {
    designHeight_ = h;
    SetCurrentHeight(h);
}

void TgdRow::SetCurrentHeight(int32_t h) {
    if (h == height_) return;
    height_ = h;
    owner_.RowHeightChanged(dataRow_);
}

bool TgdRow::IsDefault() const {
    int32_t d = owner_.DefaultRowHeightValue();
    return s_.IsDefault() && !keepParentFontCopy_ && visible_ && height_ == d && designHeight_ == d && DisplayRow() == dataRow_;
}

// ---- stores ----

void TgdGridCols::SetCount(int32_t count, int32_t width) {
    if (count < 0) count = 0;
    while (Count() > count) cols_.pop_back();
    while (Count() < count) cols_.push_back(std::make_unique<TgdCol>(owner_, Count(), width, nextSequence_++));
}

TgdCol* TgdGridCols::ColByFieldName(const std::string& name) const {
    for (int32_t i = 1; i < Count(); ++i)
        if (fw::AnsiSameText(cols_[static_cast<size_t>(i)]->FieldName(), name)) return cols_[static_cast<size_t>(i)].get();
    return nullptr;
}

int32_t TgdGridCols::FindSequence(int32_t sequence) const {
    for (int32_t i = 1; i < Count(); ++i)
        if (cols_[static_cast<size_t>(i)]->Sequence() == sequence) return i;
    return -1;
}

void TgdGridCols::MoveToEnd(const std::vector<int32_t>& dataCols) {
    MoveItemsToEnd(cols_, dataCols);
    for (size_t i = dataCols.empty() ? cols_.size() : static_cast<size_t>(std::max(dataCols.front(), 0)); i < cols_.size(); ++i)
        if (cols_[i]) cols_[i]->SetDataColQuiet(static_cast<int32_t>(i));
}

void TgdGridRows::MoveToEnd(const std::vector<int32_t>& dataRows) {
    // Done in place: deleting rows of a long grid allocates no second table of rows.
    MoveItemsToEnd(rows_, dataRows);
    MoveItemsToEnd(sequences_, dataRows);
    for (size_t i = dataRows.empty() ? rows_.size() : static_cast<size_t>(std::max(dataRows.front(), 0)); i < rows_.size(); ++i)
        if (rows_[i]) rows_[i]->SetDataRowQuiet(static_cast<int32_t>(i));
}

void TgdGridRows::SetCount(int32_t count) {
    if (count < 1) count = 1;
    rows_.resize(static_cast<size_t>(count));
    while (static_cast<int32_t>(sequences_.size()) < count) sequences_.push_back(nextSequence_++);
    sequences_.resize(static_cast<size_t>(count));
    if (!rows_[0]) rows_[0] = std::make_unique<TgdRow>(owner_, 0, owner_.DefaultRowHeightValue());
}

TgdRow& TgdGridRows::EnsureRow(int32_t dataRow) {
    auto& slot = rows_.at(static_cast<size_t>(dataRow));
    if (!slot) slot = std::make_unique<TgdRow>(owner_, dataRow, owner_.DefaultRowHeightValue());
    return *slot;
}

void TgdGridRows::DropIfDefault(int32_t dataRow) {
    if (dataRow <= 0 || dataRow >= Count()) return;
    auto& slot = rows_[static_cast<size_t>(dataRow)];
    if (slot && slot->IsDefault()) slot.reset();
}

}  // namespace grid
