#pragma once
// The windows the data grid lays over its current cell: TgdGridControl, the base that carries
// the events through which an editor talks to its grid (it never calls the grid itself), and
// TgdGridEditBox, the text editor with caret, selection, word wrap, masks, clipboard and a
// one-level undo back to the text the edit started with.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/widgets/controls.h"
#include "grid/base/links.h"
#include "grid/editors/edit_box_layout.h"
#include "grid/model/grid_settings.h"

namespace grid {

class TgdGridControl : public fw::TCustomControl {
public:
    explicit TgdGridControl(fw::TComponent* AOwner);
    ~TgdGridControl() override;
    std::string ClassName() const override { return "TgdGridControl"; }

    fw::TWinControl* Grid() const { return grid_; }
    void SetGrid(fw::TWinControl* g) { grid_ = g; }

    TgdHorzAlignment HorzAlignment() const { return horzAlignment_; }
    TgdVertAlignment VertAlignment() const { return vertAlignment_; }
    TgdWordWrap WordWrap() const { return wordWrap_; }
    virtual void SetHorzAlignment(TgdHorzAlignment v) { horzAlignment_ = v; }
    virtual void SetVertAlignment(TgdVertAlignment v) { vertAlignment_ = v; }
    virtual void SetWordWrap(TgdWordWrap v) { wordWrap_ = v; }
    // Fires OnStartChange; true when nobody cancelled.
    virtual bool CanChange(bool byUser);
    // A user change needs AllowEdit (when byUser), a cell that is not read-only and a
    // start of change nobody cancelled.
    virtual bool CanEdit(bool byUser);
    // Whether a character typed on the grid opens this editor and is handed to it.
    virtual bool IsEditChar(char) const { return false; }

    int32_t Indent() const { return indent_; }
    void SetIndent(int32_t v) { indent_ = v; }
    bool AllowEdit() const { return allowEdit_; }
    void SetAllowEdit(bool v) { allowEdit_ = v; }
    bool AllowSelect() const { return allowSelect_; }
    void SetAllowSelect(bool v) { allowSelect_ = v; }
    bool DblClickEmulation() const { return dblClickEmulation_; }
    void SetDblClickEmulation(bool v) { dblClickEmulation_ = v; }
    bool WantTabs() const { return wantTabs_; }
    void SetWantTabs(bool v) { wantTabs_ = v; }
    bool AlwaysShowFocus() const { return alwaysShowFocus_; }
    void SetAlwaysShowFocus(bool v) {
        if (alwaysShowFocus_ == v) return;
        alwaysShowFocus_ = v;
        Invalidate();
    }
    bool Ctl3D() const { return ctl3D_; }
    void SetCtl3D(bool v) { ctl3D_ = v; }

    // Dialog code: arrows and characters always, Tab with WantTabs (not with Ctrl), Esc
    // when OnWantKey wants it, Enter always.
    fw::LRESULT DialogCode() const override;
    void WndProc(fw::TMessage& Message) override;
    // Takes the focus only when it does not have it.
    void SetFocus() override;
    // While the editor holds the focus its form counts the grid it stands in as focused.
    fw::TWinControl* FocusOwner() override;
    // Whether the editor or its grid has the keyboard focus.
    bool ShowsFocus() const;
    // A press that landed on the grid at this client point of the editor and opened it: a
    // second press there within the double-click time is a double click.
    void NoteButtonDown(const fw::TPoint& p);

    std::function<void(fw::TObject*, uint16_t& Key, fw::TShiftState)> OnUnhandledKeyDown;
    std::function<void(fw::TObject*, uint16_t& Key, fw::TShiftState)> OnUnhandledKeyUp;
    std::function<void(fw::TObject*, char& Key)> OnUnhandledKeyPress;
    std::function<void(fw::TObject*, bool& ReadOnly)> OnReadOnly;
    std::function<void(fw::TObject*, bool ByUser, bool& Cancel)> OnStartChange;
    std::function<void(fw::TObject*, bool ValueChanged)> OnChanged;
    std::function<void(fw::TObject*, bool MarkEdited, bool ByUser, bool Typed)> OnValueEdited;
    std::function<void(fw::TObject*, bool ByUser, bool& Cancel)> OnUndo;
    fw::TNotifyEvent OnKillFocus;
    std::function<void(fw::TObject*, uint16_t Key, bool& Want)> OnWantKey;
    std::function<void(fw::TObject*, const std::string& Keys, bool& Accept)> OnInvalidKeys;
    std::function<void(fw::TObject*, bool ByUser)> OnTextResized;

protected:
    void DoEnter() override;
    void DoExit() override;
    void FireChanged(bool valueChanged) {
        if (OnChanged) OnChanged(this, valueChanged);
    }
    void FireValueEdited(bool mark, bool byUser, bool typed) {
        if (OnValueEdited) OnValueEdited(this, mark, byUser, typed);
    }
    // Unhandled keys go on to the grid.
    void PassKeyDown(uint16_t& Key, fw::TShiftState Shift) {
        if (Key && OnUnhandledKeyDown) OnUnhandledKeyDown(this, Key, Shift);
    }
    void PassKeyPress(char& Key) {
        if (Key && OnUnhandledKeyPress) OnUnhandledKeyPress(this, Key);
    }
    void KeyUp(uint16_t& Key, fw::TShiftState Shift) override;

    fw::TWinControl* grid_ = nullptr;
    TgdHorzAlignment horzAlignment_ = TgdHorzAlignment::htaLeft;
    TgdVertAlignment vertAlignment_ = TgdVertAlignment::vtaDefault;
    TgdWordWrap wordWrap_ = TgdWordWrap::wwOn;
    int32_t indent_ = 0;
    bool allowEdit_ = true;
    bool dblClickEmulation_ = true;
    bool wantTabs_ = true;
    bool alwaysShowFocus_ = false;
    bool allowSelect_ = true;
    bool ctl3D_ = false;
    bool destroying_ = false;

private:
    uint32_t lastDownTime_ = 0;
    fw::TPoint lastDownPoint_{0, 0};
    // The last press is one that a double click may pair with.
    bool dblClickPending_ = false;
};

// An edit mask as the mask definitions component hands it out: it may check or change the
// text inserted at a 1-based position.
class TgdEditMask {
public:
    virtual ~TgdEditMask() = default;
    virtual bool Active() const = 0;
    // False refuses the insertion; the mask may rewrite the inserted text.
    virtual bool ValidateInsert(const std::string& text, std::string& inserted, int32_t position) = 0;
    // Whether the mask checks whole texts, and that check: a complete entry, or a partial one
    // up to the text's end (a spin step fits its new number to the mask through them).
    virtual bool ChecksText() const { return false; }
    virtual bool ValidateText(const std::string& /*text*/, bool /*complete*/) const { return true; }
};

class TgdGridEditBox;

class TgdEditMaskLink : public TgdMaskLink {
public:
    explicit TgdEditMaskLink(TgdGridEditBox& box) : box_(box) {}
    void MaskDefsChanged() override;
    void MaskDefsRemoved() override;

private:
    TgdGridEditBox& box_;
};

class TgdGridEditBox : public TgdGridControl {
public:
    explicit TgdGridEditBox(fw::TComponent* AOwner);
    ~TgdGridEditBox() override;
    std::string ClassName() const override { return "TgdGridEditBox"; }

    void SetHorzAlignment(TgdHorzAlignment v) override;
    void SetVertAlignment(TgdVertAlignment v) override;
    void SetWordWrap(TgdWordWrap v) override;
    bool IsEditChar(char ch) const override { return ch == 8 || static_cast<unsigned char>(ch) >= 32; }

    // The text up to its first NUL.
    std::string Text() const;
    // Loads a value: no undo text, nothing marked edited.
    void SetValue(const std::string& text);
    // A new value as an edit (by the user or by the program).
    void SetEditValue(const std::string& text, bool byUser);
    void SetText(const std::string& text, bool changed, bool byUser);
    const std::string& UndoText() const { return undoText_; }
    bool Modified() const { return modified_; }

    // Selection and caret in bytes (cp1252 is single-byte, so characters are bytes).
    int32_t SelStart() const { return selStart_; }
    int32_t SelLength() const { return selLength_; }
    int32_t CaretPos() const { return caretPos_; }
    int32_t ScrollPos() const { return scrollPos_; }
    int32_t TopLine() const { return topLine_; }
    int32_t GetSelStartChars() const { return selStart_; }
    int32_t GetSelLengthChars() const { return selLength_; }
    // Moves the caret to n with an empty selection; out-of-range values are ignored.
    void SetSelStartChars(int32_t n);
    // Selects n characters from the selection start, cut at the end of the text.
    void SetSelLengthChars(int32_t n);
    std::string GetSelText() const;
    void SetSelText(const std::string& s);
    void SelectAll();
    // Backspace as typed: the selection, or the character before the caret, goes (an edit by
    // the user, reported as the key reports it). Used when the grid hands the key on.
    void TypeBackspace();
    bool WholeTextSelected() const { return selLength_ > 0 && selLength_ == Length(); }

    void CutToClipboard(bool byUser);
    void CopyToClipboard();
    void PasteFromClipboard(bool byUser);

    int32_t MaxLength() const { return maxLength_; }
    void SetMaxLength(int32_t n) { maxLength_ = n < 0 ? 0 : n; }
    TgdMaskDefsComponent* MaskDefs() const { return maskLink_.MaskDefs(); }
    void SetMaskDefs(TgdMaskDefsComponent* defs);
    const std::string& MaskName() const { return maskName_; }
    void SetMaskName(const std::string& name);
    void DropCachedMask() { mask_ = nullptr; }

    // Whether the editor has room for a second line and may wrap.
    bool MultiLine() const;
    int32_t LineCount() const { return static_cast<int32_t>(lineStarts_.size()); }
    int32_t LineStart(int32_t line) const { return lineStarts_.at(static_cast<size_t>(line)); }
    int32_t CaretLine() const;
    bool KeyRepeat() const { return keyRepeat_; }
    // The caret's top-left in client coordinates.
    fw::TPoint CaretPoint() const;
    // The byte boundary nearest to a client point.
    int32_t PositionAt(int32_t x, int32_t y) const;
    // Draws the text with its selection onto any canvas (the grid paints the current cell
    // with it while the window is hidden).
    void PaintText(fw::TCanvas& canvas, const fw::TRect& rect, bool showSelection);

protected:
    void KeyDown(uint16_t& Key, fw::TShiftState Shift) override;
    void KeyUp(uint16_t& Key, fw::TShiftState Shift) override;
    void KeyPress(char& Key) override;
    void MouseDown(fw::TMouseButton Button, fw::TShiftState Shift, int X, int Y) override;
    void MouseMove(fw::TShiftState Shift, int X, int Y) override;
    void MouseUp(fw::TMouseButton Button, fw::TShiftState Shift, int X, int Y) override;
    void DblClick() override;
    void Paint() override;
    void Resize() override;
    void FontChanged() override;
    void DoEnter() override;
    void DoExit() override;
    void WndProc(fw::TMessage& Message) override;

private:
    int32_t Length() const { return static_cast<int32_t>(text_.size()); }
    int32_t LineHeight() const;
    // The widths of the text's leading parts in the editor's font, measured again only after
    // the text or the font changed; Span is the width of a stretch of the text.
    const TgdTextWidths& Widths() const;
    int32_t Span(int32_t from, int32_t to) const { return Widths().Span(from, to); }
    void Relayout();
    int32_t LineOf(int32_t pos) const;
    int32_t LineEnd(int32_t line, bool beforeBreak) const;
    int32_t LineX(int32_t line) const;
    int32_t CharLeft(int32_t pos) const;
    int32_t CharRight(int32_t pos) const;
    int32_t WordLeft(int32_t pos) const;
    int32_t WordRight(int32_t pos) const;
    void MoveCaret(int32_t pos, bool extend, double step);
    void Collapse();
    void ScrollToCaret(double step);
    void UpdateCaret();
    bool SaveUndo();
    bool InsertTyped(const std::string& s);
    bool DeleteRange(int32_t from, int32_t count, bool checkByUser, bool byUser);
    // The selection, else the character before the caret; true when something went.
    bool DeleteBackward();
    bool Undo();
    TgdEditMask* Mask();
    bool MaskAllows(std::string& inserted);
    void AfterChange(double step);

    std::string text_;
    std::string undoText_;
    bool modified_ = false;
    int32_t selStart_ = 0, selLength_ = 0, caretPos_ = 0, anchor_ = 0;
    int32_t scrollPos_ = 0, topLine_ = 0;
    std::vector<int32_t> lineStarts_{0};
    bool caretAtLineStart_ = true;
    bool caretCreated_ = false;
    bool mouseSelecting_ = false;
    int32_t selectAnchor_ = 0;
    bool keyRepeat_ = false;
    int32_t maxLength_ = 0;
    TgdEditMask* mask_ = nullptr;
    TgdEditMaskLink maskLink_{*this};
    std::string maskName_;
    int32_t lastHeight_ = -1;
    mutable TgdTextWidths widths_;
    mutable bool widthsValid_ = false;
    mutable uint64_t widthsFont_ = 0;
};

}  // namespace grid
