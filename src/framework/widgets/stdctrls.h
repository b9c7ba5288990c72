#pragma once
// The standard controls: label, buttons, check box, radio button, edit, masked edit, memo,
// list box, check list box, combo box, group box and scroll bar. Each fires its events when
// the classic controls fire them and only then:
//  - an edit's OnChange fires on every change of its text, by the teacher or by code;
//  - a check box's OnClick fires whenever its state changes, also when code sets Checked;
//  - a radio button's OnClick fires when it becomes checked, also by code;
//  - a list box's OnClick and a combo box's OnChange do not fire when code sets ItemIndex;
//  - a scroll bar's OnChange fires on every change of Position.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/set.h"
#include "framework/core/dialogs.h"
#include "framework/core/string_list.h"
#include "framework/graphics/bitmap.h"
#include "framework/graphics/canvas.h"
#include "framework/widgets/controls.h"

namespace fw {

class TBitmap;

enum class TTextLayout : uint8_t { tlTop, tlCenter, tlBottom };
enum class TEditCharCase : uint8_t { ecNormal, ecUpperCase, ecLowerCase };
enum class TCheckBoxState : uint8_t { cbUnchecked, cbChecked, cbGrayed };
enum class TComboBoxStyle : uint8_t { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };
enum class TListBoxStyle : uint8_t { lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable };
enum class TScrollBarKind : uint8_t { sbHorizontal, sbVertical };
enum class TScrollCode : uint8_t {
    scLineUp, scLineDown, scPageUp, scPageDown, scPosition, scTrack, scTop, scBottom, scEndScroll
};
enum class TBitBtnKind : uint8_t { bkCustom, bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort, bkRetry, bkIgnore, bkAll };
enum class TButtonLayout : uint8_t { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };

using TScrollEvent = std::function<void(TObject* Sender, TScrollCode ScrollCode, int& ScrollPos)>;

// The state of an owner-drawn item; bit i is the element with ordinal i.
enum class TOwnerDrawStateElement : uint8_t {
    odSelected, odGrayed, odDisabled, odChecked, odFocused, odDefault, odHotLight, odInactive, odNoAccel,
    odNoFocusRect, odReserved1, odReserved2, odComboBoxEdit
};
using TOwnerDrawState = TSet<TOwnerDrawStateElement, 13>;
using TDrawItemEvent = std::function<void(TObject* Control, int Index, TRect Rect, TOwnerDrawState State)>;
using TMeasureItemEvent = std::function<void(TObject* Control, int Index, int& Height)>;

// Draws the owner-drawn items of a list or combo box: the item's canvas, and the item painted
// through OnDrawItem (or the plain text when none is assigned).
class TOwnerDrawHelper {
public:
    // The canvas of the item being drawn, or one that only measures with the control's font.
    TCanvas& Canvas(const TFont& font);
    // Paints item index into a bitmap of the rectangle's size, in the rectangle's coordinates.
    void DrawItem(TControl* control, const TFont& font, TColor color, int index, const std::string& text,
                  const TRect& rect, TOwnerDrawState state, const TDrawItemEvent& onDraw, class QPainter& painter);

private:
    std::unique_ptr<TBitmap> item_;
    std::unique_ptr<TCanvas> measure_;
    bool drawing_ = false;
};

// ---------------------------------------------------------------------------------------

class TLabel : public TControl {
public:
    explicit TLabel(TComponent* AOwner);
    std::string ClassName() const override { return "TLabel"; }
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment a);
    // On by default: the label takes the size of its text.
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool v);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool v);
    TTextLayout Layout() const { return layout_; }
    void SetLayout(TTextLayout l);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool v);
    bool ShowAccelChar() const { return showAccelChar_; }
    void SetShowAccelChar(bool v);
    // The control its accelerator focuses.
    TWinControl* FocusControl() const { return focusControl_; }
    void SetFocusControl(TWinControl* c);
    bool DialogChar(char ch) override;
    // The text as shown (without the accelerator marks).
    std::string DisplayText() const;
    // A label that takes the size of its text keeps doing so.
    void ChangeFontScale(const TFontScale& s) override;

protected:
    void SetTextValue(const std::string& s) override;
    void FontChanged() override;
    void Notification(TComponent* c, TOperation op) override;

private:
    void UpdateLabel();
    TAlignment alignment_ = TAlignment::taLeftJustify;
    TTextLayout layout_ = TTextLayout::tlTop;
    bool autoSize_ = true, wordWrap_ = false, transparent_ = false, showAccelChar_ = true;
    TWinControl* focusControl_ = nullptr;
};

class TButton : public TWinControl {
public:
    explicit TButton(TComponent* AOwner);
    std::string ClassName() const override { return "TButton"; }
    // Clicking sets the form's ModalResult to this value (which ends a modal form).
    TModalResult ModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult r) { modalResult_ = r; }
    // Return on the form clicks the default button; Escape clicks the cancel button.
    bool Default() const { return default_; }
    void SetDefault(bool v);
    bool Cancel() const { return cancel_; }
    void SetCancel(bool v) { cancel_ = v; }
    void DoClick() override;
    bool DialogChar(char ch) override;

protected:
    void SetTextValue(const std::string& s) override;
    std::string GetText() const override { return text_; }

private:
    TModalResult modalResult_ = 0;
    bool default_ = false, cancel_ = false;
};

class TBitBtn : public TButton {
public:
    explicit TBitBtn(TComponent* AOwner);
    std::string ClassName() const override { return "TBitBtn"; }
    TBitBtnKind Kind() const { return kind_; }
    // A kind other than bkCustom gives the button its caption, modal result, default or
    // cancel role and glyph colour as the classic kinds do.
    void SetKind(TBitBtnKind k);
    TBitmap& Glyph();
    void SetGlyph(const TBitmap& b);
    TButtonLayout Layout() const { return layout_; }
    void SetLayout(TButtonLayout l);
    int Margin() const { return margin_; }
    void SetMargin(int m) { margin_ = m; }
    int Spacing() const { return spacing_; }
    void SetSpacing(int s) { spacing_ = s; }
    int NumGlyphs() const { return numGlyphs_; }
    void SetNumGlyphs(int n);
    void DoClick() override;

private:
    void UpdateIcon();
    TBitBtnKind kind_ = TBitBtnKind::bkCustom;
    TButtonLayout layout_ = TButtonLayout::blGlyphLeft;
    int margin_ = -1, spacing_ = 4, numGlyphs_ = 1;
    std::unique_ptr<TBitmap> glyph_;
};

class TCheckBox : public TWinControl {
public:
    explicit TCheckBox(TComponent* AOwner);
    std::string ClassName() const override { return "TCheckBox"; }
    bool Checked() const { return state_ == TCheckBoxState::cbChecked; }
    void SetChecked(bool v) { SetState(v ? TCheckBoxState::cbChecked : TCheckBoxState::cbUnchecked); }
    TCheckBoxState State() const { return state_; }
    // A change fires OnClick, by code as by the teacher.
    void SetState(TCheckBoxState s);
    bool AllowGrayed() const { return allowGrayed_; }
    void SetAllowGrayed(bool v);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment a);
    // The teacher's click: unchecked -> grayed (when allowed) or checked -> unchecked.
    void Toggle();
    bool DialogChar(char ch) override;
    LRESULT DialogCode() const override { return 0; }

protected:
    void SetTextValue(const std::string& s) override;

private:
    void PushState();
    TCheckBoxState state_ = TCheckBoxState::cbUnchecked;
    bool allowGrayed_ = false;
    TAlignment alignment_ = TAlignment::taRightJustify;
};

class TRadioButton : public TWinControl {
public:
    explicit TRadioButton(TComponent* AOwner);
    std::string ClassName() const override { return "TRadioButton"; }
    bool Checked() const { return checked_; }
    // Checking unchecks the radio buttons beside it and fires OnClick.
    void SetChecked(bool v);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment a);
    bool DialogChar(char ch) override;

protected:
    void SetTextValue(const std::string& s) override;

private:
    void PushChecked();
    bool checked_ = false;
    TAlignment alignment_ = TAlignment::taRightJustify;
};

// ---------------------------------------------------------------------------------------

// The common part of edits and memos.
class TCustomEdit : public TWinControl {
public:
    explicit TCustomEdit(TComponent* AOwner);
    std::string ClassName() const override { return "TCustomEdit"; }

    // 0 is no limit.
    int MaxLength() const { return maxLength_; }
    virtual void SetMaxLength(int n);
    bool ReadOnly() const { return readOnly_; }
    virtual void SetReadOnly(bool v);
    TEditCharCase CharCase() const { return charCase_; }
    void SetCharCase(TEditCharCase c);
    bool AutoSelect() const { return autoSelect_; }
    void SetAutoSelect(bool v) { autoSelect_ = v; }
    bool HideSelection() const { return hideSelection_; }
    void SetHideSelection(bool v) { hideSelection_ = v; }
    // True after the teacher changed the text; setting Text clears it.
    virtual bool Modified() const = 0;
    virtual void SetModified(bool v) = 0;

    // Selection in bytes from the start of the text (line breaks count as CR LF in a memo).
    virtual int SelStart() const = 0;
    virtual void SetSelStart(int v) = 0;
    virtual int SelLength() const = 0;
    virtual void SetSelLength(int v) = 0;
    virtual std::string SelText() const = 0;
    // Replaces the selection (or inserts at the caret).
    virtual void SetSelText(const std::string& s) = 0;
    void SelectAll();
    void ClearSelection() { SetSelText(std::string()); }
    void Clear() { SetText(std::string()); }
    virtual void CopyToClipboard();
    virtual void CutToClipboard();
    virtual void PasteFromClipboard();
    virtual void Undo() = 0;

    TNotifyEvent OnChange;
    // The text changed: OnChange.
    virtual void Change();
    void KeyPress(char& Key) override;
    void DoEnter() override;
    void DefaultHandler(TMessage& Message) override;

protected:
    int maxLength_ = 0;
    bool readOnly_ = false;
    TEditCharCase charCase_ = TEditCharCase::ecNormal;
    bool autoSelect_ = true;
    bool hideSelection_ = true;
    bool settingText_ = false;
};

class TEdit : public TCustomEdit {
public:
    explicit TEdit(TComponent* AOwner);
    std::string ClassName() const override { return "TEdit"; }
    char PasswordChar() const { return passwordChar_; }
    void SetPasswordChar(char c);
    void SetMaxLength(int n) override;
    void SetReadOnly(bool v) override;
    bool Modified() const override;
    void SetModified(bool v) override;
    int SelStart() const override;
    void SetSelStart(int v) override;
    int SelLength() const override;
    void SetSelLength(int v) override;
    std::string SelText() const override;
    void SetSelText(const std::string& s) override;
    void Undo() override;
    LRESULT DialogCode() const override { return DLGC_WANTCHARS | DLGC_WANTARROWS; }

protected:
    std::string GetText() const override;
    void SetTextValue(const std::string& s) override;

private:
    char passwordChar_ = 0;
};

// An edit that takes its text through a mask: "!99/99/0000;1;_" gives the picture, whether
// the literal characters belong to Text (1) or not (0), and the blank character.
class TMaskEdit : public TEdit {
public:
    explicit TMaskEdit(TComponent* AOwner);
    std::string ClassName() const override { return "TMaskEdit"; }
    const std::string& EditMask() const { return editMask_; }
    void SetEditMask(const std::string& mask);
    // The text as shown, with the literals and blanks.
    std::string EditText() const;
    void SetEditText(const std::string& s);
    bool IsMasked() const { return !editMask_.empty(); }

protected:
    std::string GetText() const override;

private:
    std::string editMask_;
    bool saveLiterals_ = true;
    char blank_ = '_';
    std::string literalMask_;  // per position: true where the mask shows a literal
};

class TMemo : public TCustomEdit {
public:
    explicit TMemo(TComponent* AOwner);
    ~TMemo() override;
    std::string ClassName() const override { return "TMemo"; }
    // The lines of the memo; changing them changes the memo.
    TStrings& Lines();
    void SetLines(const TStrings& lines);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool v);
    TScrollStyle ScrollBars() const { return scrollBars_; }
    void SetScrollBars(TScrollStyle s);
    bool WantReturns() const { return wantReturns_; }
    void SetWantReturns(bool v) { wantReturns_ = v; }
    bool WantTabs() const { return wantTabs_; }
    void SetWantTabs(bool v);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment a);
    void SetMaxLength(int n) override;
    void SetReadOnly(bool v) override;
    bool Modified() const override;
    void SetModified(bool v) override;
    int SelStart() const override;
    void SetSelStart(int v) override;
    int SelLength() const override;
    void SetSelLength(int v) override;
    std::string SelText() const override;
    void SetSelText(const std::string& s) override;
    void Undo() override;
    // Caret position: X is the byte in the line, Y the line.
    TPoint CaretPos() const;
    void SetCaretPos(const TPoint& p);
    LRESULT DialogCode() const override;
    void DefaultHandler(TMessage& Message) override;
    // Replaces len bytes at pos of the text (CR LF counting two) in place.
    void ReplaceRange(int pos, int len, const std::string& with);

protected:
    std::string GetText() const override;
    void SetTextValue(const std::string& s) override;

private:
    class MemoStrings;
    std::unique_ptr<MemoStrings> lines_;
    bool wordWrap_ = true, wantReturns_ = true, wantTabs_ = false;
    TScrollStyle scrollBars_ = TScrollStyle::ssNone;
    TAlignment alignment_ = TAlignment::taLeftJustify;
};

// ---------------------------------------------------------------------------------------

class TCustomListBox : public TWinControl {
public:
    explicit TCustomListBox(TComponent* AOwner);
    ~TCustomListBox() override;
    std::string ClassName() const override { return "TCustomListBox"; }
    TStrings& Items();
    void SetItems(const TStrings& items);
    int Count() const;
    // -1 when nothing is selected. Setting it fires no event.
    int ItemIndex() const;
    void SetItemIndex(int i);
    bool MultiSelect() const { return multiSelect_; }
    void SetMultiSelect(bool v);
    bool ExtendedSelect() const { return extendedSelect_; }
    void SetExtendedSelect(bool v);
    bool Selected(int i) const;
    void SetSelected(int i, bool v);
    int SelCount() const;
    bool Sorted() const { return sorted_; }
    void SetSorted(bool v);
    int TopIndex() const;
    void SetTopIndex(int i);
    int ItemHeight() const;
    void SetItemHeight(int h);
    TListBoxStyle Style() const { return style_; }
    // The owner-drawn styles draw every item through OnDrawItem (with OnMeasureItem for the
    // variable one) on Canvas.
    void SetStyle(TListBoxStyle s);
    TCanvas& Canvas();
    TDrawItemEvent OnDrawItem;
    TMeasureItemEvent OnMeasureItem;
    // Framework side.
    TOwnerDrawHelper& OwnerDraw() { return ownerDraw_; }
    // The item at a client point; with existing false, Count for a point below the last item.
    int ItemAtPos(const TPoint& p, bool existing) const;
    TRect ItemRect(int index) const;
    void Clear();

    LRESULT DialogCode() const override { return DLGC_WANTARROWS | DLGC_WANTCHARS; }

protected:
    class ListStrings;
    friend class ListStrings;
    virtual void ItemInserted(int) {}
    std::unique_ptr<ListStrings> items_;
    bool updating_ = false;

private:
    bool multiSelect_ = false, extendedSelect_ = true, sorted_ = false;
    TListBoxStyle style_ = TListBoxStyle::lbStandard;
    int itemHeight_ = 0;
    TOwnerDrawHelper ownerDraw_;
};

class TListBox : public TCustomListBox {
public:
    explicit TListBox(TComponent* AOwner) : TCustomListBox(AOwner) {}
    std::string ClassName() const override { return "TListBox"; }
};

class TCheckListBox : public TCustomListBox {
public:
    explicit TCheckListBox(TComponent* AOwner);
    std::string ClassName() const override { return "TCheckListBox"; }
    bool Checked(int i) const { return State(i) == TCheckBoxState::cbChecked; }
    // Setting by code fires no event.
    void SetChecked(int i, bool v) { SetState(i, v ? TCheckBoxState::cbChecked : TCheckBoxState::cbUnchecked); }
    TCheckBoxState State(int i) const;
    void SetState(int i, TCheckBoxState s);
    bool ItemEnabled(int i) const;
    void SetItemEnabled(int i, bool v);
    bool AllowGrayed() const { return allowGrayed_; }
    void SetAllowGrayed(bool v) { allowGrayed_ = v; }
    // The teacher toggled a check mark.
    TNotifyEvent OnClickCheck;

protected:
    void ItemInserted(int i) override;

private:
    bool allowGrayed_ = false;
};

class TComboBox : public TWinControl {
public:
    explicit TComboBox(TComponent* AOwner);
    ~TComboBox() override;
    std::string ClassName() const override { return "TComboBox"; }
    TComboBoxStyle Style() const { return style_; }
    void SetStyle(TComboBoxStyle s);
    TStrings& Items();
    void SetItems(const TStrings& items);
    // -1 when no item is chosen. Setting it fires no event.
    int ItemIndex() const;
    void SetItemIndex(int i);
    int Count() const;
    bool Sorted() const { return sorted_; }
    void SetSorted(bool v);
    int DropDownCount() const { return dropDownCount_; }
    void SetDropDownCount(int n);
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int n);
    bool DroppedDown() const;
    void SetDroppedDown(bool v);
    int SelStart() const;
    void SetSelStart(int v);
    int SelLength() const;
    void SetSelLength(int v);
    std::string SelText() const;
    void SetSelText(const std::string& s);
    void SelectAll();
    void Clear();

    // The teacher typed or chose an item (OnSelect takes the choice when assigned).
    TNotifyEvent OnChange;
    TNotifyEvent OnSelect;
    TNotifyEvent OnDropDown;
    TNotifyEvent OnCloseUp;
    virtual void Change();
    LRESULT DialogCode() const override { return DLGC_WANTCHARS | DLGC_WANTARROWS; }

    // Framework side: the list opened or closed.
    void DroppedDownChanged(bool open);
    void UserSelected(int index);
    // Owner-drawn styles: the items (and the chosen item in the box) through OnDrawItem.
    TCanvas& Canvas();
    int ItemHeight() const { return itemHeight_; }
    void SetItemHeight(int h);
    TDrawItemEvent OnDrawItem;
    TMeasureItemEvent OnMeasureItem;
    bool OwnerDrawn() const {
        return style_ == TComboBoxStyle::csOwnerDrawFixed || style_ == TComboBoxStyle::csOwnerDrawVariable;
    }
    TOwnerDrawHelper& OwnerDraw() { return ownerDraw_; }

protected:
    std::string GetText() const override;
    void SetTextValue(const std::string& s) override;

private:
    class ComboStrings;
    friend class ComboStrings;
    void ApplyStyle();
    std::unique_ptr<ComboStrings> items_;
    TComboBoxStyle style_ = TComboBoxStyle::csDropDown;
    bool sorted_ = false;
    int dropDownCount_ = 8;
    int maxLength_ = 0;
    bool updating_ = false;
    int itemHeight_ = 16;
    TOwnerDrawHelper ownerDraw_;
};

class TGroupBox : public TWinControl {
public:
    explicit TGroupBox(TComponent* AOwner);
    std::string ClassName() const override { return "TGroupBox"; }
    bool DialogChar(char ch) override;

protected:
    void SetTextValue(const std::string& s) override;
};

class TScrollBar : public TWinControl {
public:
    explicit TScrollBar(TComponent* AOwner);
    std::string ClassName() const override { return "TScrollBar"; }
    TScrollBarKind Kind() const { return kind_; }
    void SetKind(TScrollBarKind k);
    int Min() const { return min_; }
    int Max() const { return max_; }
    int Position() const { return position_; }
    void SetMin(int v) { SetParams(position_, v, max_); }
    void SetMax(int v) { SetParams(position_, min_, v); }
    // A change of Position fires OnChange.
    void SetPosition(int v) { SetParams(v, min_, max_); }
    void SetParams(int position, int min, int max);
    int SmallChange() const { return smallChange_; }
    void SetSmallChange(int v);
    int LargeChange() const { return largeChange_; }
    void SetLargeChange(int v);
    int PageSize() const { return pageSize_; }
    void SetPageSize(int v);
    TNotifyEvent OnChange;
    TScrollEvent OnScroll;
    // The teacher moved the bar (from Qt): OnScroll may change the new position.
    void UserScroll(TScrollCode code, int pos);

private:
    void PushRange();
    TScrollBarKind kind_ = TScrollBarKind::sbHorizontal;
    int min_ = 0, max_ = 100, position_ = 0, smallChange_ = 1, largeChange_ = 1, pageSize_ = 0;
    bool pushing_ = false;
};

}  // namespace fw
