#pragma once
// Column and row objects of the data grid and the stores that hold them: one TgdCol per data
// column (column 0 is the row bar), a TgdRow only for rows with settings of their own (row 0,
// the heading row, always). The objects reach their grid through TgdLineOwner, which the data
// grid implements, so the model needs nothing of the window.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/component.h"
#include "grid/model/grid_settings.h"
#include "grid/model/line_fonts.h"

namespace grid {

class TgdCol;
class TgdRow;

// Combo settings a column or row holds of its own; the data grid's combo derives from it, so
// that the settings travel with their line when lines move or are renumbered.
class TgdLineCombo {
public:
    virtual ~TgdLineCombo() = default;
};

// What a column or row asks of its grid.
class TgdLineOwner {
public:
    virtual ~TgdLineOwner() = default;
    virtual std::string GridName() const = 0;
    // A setting of the data column (row) changed: repaint it, and rebuild the editor when the
    // current cell lies in it.
    virtual void ColChanged(int32_t dataCol, bool headingOnly) = 0;
    virtual void RowChanged(int32_t dataRow) = 0;
    // Moves the line at display position from to display position to.
    virtual void MoveColTo(int32_t dataCol, int32_t to) = 0;
    virtual void MoveRowTo(int32_t dataRow, int32_t to) = 0;
    // Whether a line may be hidden: the current line first ends its edit, and a refused end
    // keeps the line shown.
    virtual bool LineMayHide(bool /*row*/, int32_t /*index*/) { return true; }
    virtual void ColVisibilityChanged(int32_t dataCol, bool visible) = 0;
    virtual void RowVisibilityChanged(int32_t dataRow, bool visible) = 0;
    virtual void ColWidthChanged(int32_t dataCol) = 0;
    virtual void RowHeightChanged(int32_t dataRow) = 0;
    virtual int32_t DisplayColOf(int32_t dataCol) const = 0;
    virtual int32_t DisplayRowOf(int32_t dataRow) const = 0;
    virtual int32_t DefaultRowHeightValue() const = 0;
    virtual int32_t DefaultColWidthValue() const = 0;
    // The fonts lines follow while they use their parent's.
    virtual const fw::TFont& LineParentFont() const = 0;
    virtual const fw::TFont& LineParentHeadingFont() const = 0;
    // A line started (stopped) keeping a live copy of its parent's font.
    virtual void KeepFontCopyChanged(bool row, int32_t index, bool keep) = 0;
    // Copies the combo settings of a line of source's grid to a line of this grid.
    virtual void CopyLineCombo(bool row, int32_t to, const TgdLineOwner& source, int32_t from) = 0;
    // The lines of a drop-down list take no buttons.
    virtual bool LinesTakeButtons() const { return true; }
    // A column's drop-down style changed: its own combo settings take it too.
    virtual void LineDropDownStyleChanged(bool /*row*/, int32_t /*index*/, TgdDropDownStyle) {}
    // A line's control type changed: stored values that no longer suit it go.
    virtual void LineControlTypeChanged(bool /*row*/, int32_t /*index*/) {}
    // A line became read-only or editable: the current cell may have to move off it.
    virtual void LineReadOnlyChanged(bool /*row*/, int32_t /*index*/) {}
    // Whether the display position of a data column is selected, and selecting or deselecting
    // that one column through the grid's selection.
    virtual bool ColSelected(int32_t /*dataCol*/) const { return false; }
    virtual void SelectCol(int32_t /*dataCol*/, bool /*select*/) {}
    // A column's text limit changed: an editor working in it takes the new limit.
    virtual void ColMaxLengthChanged(int32_t /*dataCol*/) {}
    // A line's date-time definition changed: the grid links the new one and unlinks the old.
    virtual void LineDateTimeDefChanged(bool /*row*/, int32_t /*index*/, TgdDateTimeDefComponent* /*oldDef*/,
                                        TgdDateTimeDefComponent* /*newDef*/) {}
    // Raises EInvalidGridOperation with "<grid name>: " and the text.
    [[noreturn]] void RaiseGridError(const std::string& text) const;
};

inline constexpr const char* SInvalidCheckBoxValues =
    "Invalid CheckBoxValues. CheckBoxValues have the format 'Checked|Unchecked|Grayed'. The Grayed value is optional";

// Persistent so that its settings stream as a nested object of the grid's collections.
class TgdCol : public fw::TPersistent {
public:
    TgdCol(TgdLineOwner& owner, int32_t dataCol, int32_t width, int32_t sequence);
    std::string ClassName() const override { return "TgdCol"; }

    int32_t DataCol() const { return dataCol_; }
    void SetDataColQuiet(int32_t c) { dataCol_ = c; }
    int32_t Sequence() const { return sequence_; }
    int32_t DisplayCol() const { return owner_.DisplayColOf(dataCol_); }
    void SetDisplayCol(int32_t to) { owner_.MoveColTo(dataCol_, to); }

    const TgdSettings& Settings() const { return s_; }
    TgdLineOwner& Owner() const { return owner_; }
    // Any setting without a setter of its own (picture options, spin settings, the
    // alignment of older streams): changed, then the column repainted when it differs.
    void ChangeSettings(const std::function<void(TgdSettings&)>& change);
    // Fonts: the grid's (ParentFont) or an own one; the heading likewise with the grid's
    // heading font. Reading Font gives the own font (none while the parent's is used).
    fw::TFont* Font();
    void SetFont(const fw::TFont* f);
    bool ParentFont() const { return font_.ParentFont(); }
    void SetParentFont(bool v);
    fw::TFont* HeadingFont();
    void SetHeadingFont(const fw::TFont* f);
    bool HeadingParentFont() const { return headingFont_.ParentFont(); }
    void SetHeadingParentFont(bool v);
    // The heading's font as painted.
    const fw::TFont& EffectiveHeadingFont() const;
    bool KeepParentFontCopy() const { return keepParentFontCopy_; }
    void SetKeepParentFontCopy(bool v);
    // The grid's fonts changed: kept copies follow.
    void RefreshParentFontCopies();
    // Every setting of another column but its place, sequence and font-copy keeping; both
    // widths become the source's width.
    void CopyProperties(const TgdCol& source);
    // CopyProperties, then the column is repainted.
    void Assign(const TgdCol& source);
    // The column's own combo settings (ParentCombo false while it has them).
    TgdLineCombo* OwnCombo() const { return combo_.get(); }
    void SetOwnCombo(std::unique_ptr<TgdLineCombo> c) {
        combo_ = std::move(c);
        s_.ParentCombo = combo_ == nullptr;
    }
    fw::TColor Color() const { return s_.Color; }
    void SetColor(fw::TColor c);
    bool ReadOnly() const { return s_.ReadOnly; }
    void SetReadOnly(bool v);
    TgdButtonType ButtonType() const { return s_.ButtonType; }
    void SetButtonType(TgdButtonType b);
    TgdDropDownStyle DropDownStyle() const { return s_.DropDownStyle; }
    void SetDropDownStyle(TgdDropDownStyle d);
    // The definition of the column's date-time drop-downs (none: the grid's).
    TgdDateTimeDefComponent* DateTimeDef() const { return s_.DateTimeDef; }
    void SetDateTimeDef(TgdDateTimeDefComponent* def);
    TgdControlType ControlType() const { return s_.ControlType; }
    void SetControlType(TgdControlType t);
    TgdHorzAlignment HorzAlignment() const { return s_.HorzAlignment; }
    void SetHorzAlignment(TgdHorzAlignment a);
    TgdVertAlignment VertAlignment() const { return s_.VertAlignment; }
    void SetVertAlignment(TgdVertAlignment a);
    TgdWordWrap WordWrap() const { return s_.WordWrap; }
    void SetWordWrap(TgdWordWrap w);
    bool Is3D() const { return s_.Is3D; }
    void SetIs3D(bool v);
    const std::string& MaskName() const { return s_.MaskName; }
    void SetMaskName(const std::string& m);

    // The heading as stored (without accelerator markers), or FieldName when it is empty.
    std::string Heading() const { return headingText_.empty() ? fieldName_ : headingText_; }
    void SetHeading(const std::string& text);
    int32_t AcceleratorPos() const { return acceleratorPos_; }
    const std::string& FieldName() const { return fieldName_; }
    void SetFieldName(const std::string& n) { fieldName_ = n; }
    const std::string& CheckBoxValues() const { return checkBoxValues_; }
    void SetCheckBoxValues(const std::string& v);
    fw::TColor HeadingColor() const { return headingColor_; }
    void SetHeadingColor(fw::TColor c);
    TgdSortPicture SortPicture() const { return sortPicture_; }
    void SetSortPicture(TgdSortPicture p);
    // The heading's own alignment (htaDefault: the grid's), with the pair older streams
    // carry instead: setting one side recomputes the other.
    TgdHorzAlignment HeadingHorzAlignment() const { return headingHorzAlignment_; }
    void SetHeadingHorzAlignment(TgdHorzAlignment a);
    uint8_t HeadingAlignment() const { return headingAlignment_; }
    bool HeadingAlign() const { return headingAlign_; }
    void SetHeadingOldAlignment(uint8_t alignment, bool align);
    // The heading's own vertical alignment and word wrap (vtaDefault, wwDefault: the grid's).
    TgdVertAlignment HeadingVertAlignment() const { return headingVertAlignment_; }
    void SetHeadingVertAlignment(TgdVertAlignment a);
    TgdWordWrap HeadingWordWrap() const { return headingWordWrap_; }
    void SetHeadingWordWrap(TgdWordWrap w);
    TgdColHeadingButton HeadingButton() const { return headingButton_; }
    void SetHeadingButton(TgdColHeadingButton b);
    int32_t MaxLength() const { return maxLength_; }
    void SetMaxLength(int32_t n);
    bool AllowGrayed() const { return allowGrayed_; }
    void SetAllowGrayed(bool v);
    // The column's selection lives in the grid, by display position.
    bool Selected() const { return owner_.ColSelected(dataCol_); }
    void SetSelected(bool v) {
        if (v != Selected()) owner_.SelectCol(dataCol_, v);
    }

    bool Visible() const { return visible_; }
    void SetVisible(bool v);
    int32_t Width() const { return width_; }
    // Sets the design width and the current width.
    void SetWidth(int32_t w);
    // The current width only (a resize by the user).
    void SetCurrentWidth(int32_t w);
    int32_t DesignWidth() const { return designWidth_; }
    // Takes a width the base grid already shows, without telling the grid (and the design
    // width too when asked).
    void TakeOverWidth(int32_t w, bool design) {
        width_ = w;
        if (design) designWidth_ = w;
    }
    bool IsDefault() const;
    void ResetProperties(TgdPropertyKinds kinds);

private:
    TgdLineOwner& owner_;
    int32_t dataCol_;
    int32_t sequence_;
    TgdSettings s_;
    std::string headingText_;
    int32_t acceleratorPos_ = 0;
    std::string fieldName_;
    std::string checkBoxValues_;
    fw::TColor headingColor_ = fw::clNone;
    TgdSortPicture sortPicture_ = TgdSortPicture::spNone;
    TgdColHeadingButton headingButton_ = TgdColHeadingButton::cbGrid;
    TgdHorzAlignment headingHorzAlignment_ = TgdHorzAlignment::htaDefault;
    TgdVertAlignment headingVertAlignment_ = TgdVertAlignment::vtaDefault;
    TgdWordWrap headingWordWrap_ = TgdWordWrap::wwDefault;
    uint8_t headingAlignment_ = 0;
    bool headingAlign_ = false;
    int32_t maxLength_ = 0;
    bool allowGrayed_ = false;
    bool visible_ = true;
    int32_t width_;
    int32_t designWidth_;
    std::unique_ptr<TgdLineCombo> combo_;
    TgdLineFont font_{[this]() -> const fw::TFont& { return owner_.LineParentFont(); }, [this] { OwnFontChanged(false); }};
    TgdLineFont headingFont_{[this]() -> const fw::TFont& { return owner_.LineParentHeadingFont(); },
                             [this] { OwnFontChanged(true); }};
    bool keepParentFontCopy_ = false;
    void OwnFontChanged(bool heading);
};

class TgdRow : public fw::TPersistent {
public:
    TgdRow(TgdLineOwner& owner, int32_t dataRow, int32_t height);
    std::string ClassName() const override { return "TgdRow"; }
    int32_t DataRow() const { return dataRow_; }
    void SetDataRowQuiet(int32_t r) { dataRow_ = r; }
    int32_t DisplayRow() const { return owner_.DisplayRowOf(dataRow_); }
    void SetDisplayRow(int32_t to) { owner_.MoveRowTo(dataRow_, to); }
    TgdSettings& Settings() { return s_; }
    const TgdSettings& Settings() const { return s_; }
    TgdLineOwner& Owner() const { return owner_; }
    fw::TFont* Font();
    void SetFont(const fw::TFont* f);
    bool ParentFont() const { return font_.ParentFont(); }
    void SetParentFont(bool v);
    bool KeepParentFontCopy() const { return keepParentFontCopy_; }
    void SetKeepParentFontCopy(bool v);
    void RefreshParentFontCopies();
    TgdLineCombo* OwnCombo() const { return combo_.get(); }
    void SetOwnCombo(std::unique_ptr<TgdLineCombo> c) {
        combo_ = std::move(c);
        s_.ParentCombo = combo_ == nullptr;
    }
    // Every setting of another row but its data row; both heights become the source's.
    void CopyProperties(const TgdRow& source);
    void SetColor(fw::TColor c);
    void SetReadOnly(bool v);
    // The row's own settings, as a column sets its own: the row repaints, the current row's
    // editor takes them, and stored values the new control type cannot show go.
    void SetControlType(TgdControlType t);
    void SetButtonType(TgdButtonType b);
    void SetDropDownStyle(TgdDropDownStyle d);
    void SetHorzAlignment(TgdHorzAlignment a);
    void SetVertAlignment(TgdVertAlignment a);
    void SetWordWrap(TgdWordWrap w);
    void SetIs3D(bool v);
    void SetMaskName(const std::string& m);
    bool Visible() const { return visible_; }
    void SetVisible(bool v);
    int32_t Height() const { return height_; }
    void SetHeight(int32_t h);
    void SetCurrentHeight(int32_t h);
    int32_t DesignHeight() const { return designHeight_; }
    void TakeOverHeight(int32_t h, bool design) {
        height_ = h;
        if (design) designHeight_ = h;
    }
    bool IsDefault() const;

private:
    TgdLineOwner& owner_;
    int32_t dataRow_;
    TgdSettings s_;
    bool visible_ = true;
    int32_t height_;
    int32_t designHeight_;
    std::unique_ptr<TgdLineCombo> combo_;
    TgdLineFont font_{[this]() -> const fw::TFont& { return owner_.LineParentFont(); },
                      [this] { owner_.RowChanged(dataRow_); }};
    bool keepParentFontCopy_ = false;
};

// One TgdCol per data column 0..Count-1.
class TgdGridCols {
public:
    explicit TgdGridCols(TgdLineOwner& owner) : owner_(owner) {}
    int32_t Count() const { return static_cast<int32_t>(cols_.size()); }
    // Frees the columns past count or creates the new ones (width from widthOf(dataCol)).
    void SetCount(int32_t count, int32_t width);
    TgdCol* Col(int32_t dataCol) const {
        return dataCol >= 0 && dataCol < Count() ? cols_[static_cast<size_t>(dataCol)].get() : nullptr;
    }
    // The first column 1.. whose field name matches, ignoring case; none when no match.
    TgdCol* ColByFieldName(const std::string& name) const;
    // Data column with the sequence number, -1 when none.
    int32_t FindSequence(int32_t sequence) const;
    // The columns at the data positions given (ascending, distinct) go behind the others,
    // which close up; every column learns its new data position.
    void MoveToEnd(const std::vector<int32_t>& dataCols);

private:
    TgdLineOwner& owner_;
    std::vector<std::unique_ptr<TgdCol>> cols_;
    int32_t nextSequence_ = 0;
};

// Row objects only for rows with settings of their own; row 0 always.
class TgdGridRows {
public:
    explicit TgdGridRows(TgdLineOwner& owner) : owner_(owner) {}
    int32_t Count() const { return static_cast<int32_t>(rows_.size()); }
    void SetCount(int32_t count);
    TgdRow* Row(int32_t dataRow) const {
        return dataRow >= 0 && dataRow < Count() ? rows_[static_cast<size_t>(dataRow)].get() : nullptr;
    }
    TgdRow& EnsureRow(int32_t dataRow);
    // Frees the object when it holds only defaults (never row 0).
    void DropIfDefault(int32_t dataRow);
    int32_t SequenceOf(int32_t dataRow) const {
        return dataRow >= 0 && dataRow < Count() ? sequences_[static_cast<size_t>(dataRow)] : -1;
    }
    // The rows at the data positions given (ascending, distinct) go behind the others, with
    // their sequences, and the others close up; every row learns its new data position.
    void MoveToEnd(const std::vector<int32_t>& dataRows);

private:
    TgdLineOwner& owner_;
    std::vector<std::unique_ptr<TgdRow>> rows_;
    std::vector<int32_t> sequences_;
    int32_t nextSequence_ = 0;
};

}  // namespace grid
