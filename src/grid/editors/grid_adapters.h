#pragma once
// Cell-control adapters: one interface through which the data grid drives whatever window
// (if any) edits the current cell. The text adapter owns a TgdGridEditBox, the check adapter
// a TgdGridCheckBox, and the default adapter a plain window that shows and edits nothing (for
// picture cells and cells without a control). The editor events are the window's own
// std::function members; the grid binds them through Control().
#include <cstdint>
#include <memory>
#include <string>

#include "grid/base/grid_variant.h"
#include "grid/editors/grid_check_box.h"
#include "grid/editors/grid_control.h"

namespace grid {

class TgdCustomGridControl {
public:
    virtual ~TgdCustomGridControl();
    TgdGridControl& Control() const { return *control_; }

    fw::TWinControl* GetGrid() const { return control_->Grid(); }
    void SetGrid(fw::TWinControl* g) { control_->SetGrid(g); }
    virtual fw::TColor GetColor() const { return control_->Color(); }
    virtual void SetColor(fw::TColor c) { control_->SetColor(c); }
    const fw::TFont& GetFont() const { return *control_->Font(); }
    virtual void SetFont(const fw::TFont& f) { control_->Font()->Assign(f); }
    bool Visible() const { return control_->Visible(); }
    void SetVisible(bool v) {
        if (v != control_->Visible()) control_->SetVisible(v);
    }

    virtual void SetValue(const TgdVariant& value) = 0;
    virtual void SetEditValue(const TgdVariant& value, bool byUser) = 0;
    virtual TgdVariant GetValue() const = 0;
    virtual void SetSelStart(int32_t) {}
    virtual void SetSelLength(int32_t) {}
    virtual void SetSelText(const std::string&) {}
    virtual int32_t SelStart() const { return 0; }
    virtual int32_t SelLength() const { return 0; }
    virtual std::string SelText() const { return {}; }
    virtual void SetMaxLength(int32_t) {}
    virtual int32_t MaxLength() const { return 0; }
    virtual void SetMaskDefs(TgdMaskDefsComponent*) {}
    virtual TgdMaskDefsComponent* MaskDefs() const { return nullptr; }
    virtual void SetMaskName(const std::string&) {}
    virtual std::string MaskName() const { return {}; }
    virtual bool IsTextControl() const = 0;
    virtual bool HasSeveralLines() const { return false; }
    virtual void Cut(bool) {}
    virtual void Copy() {}
    virtual void Paste(bool) {}
    virtual void SelectAll() {}
    // Sets the selection again from its own values (the caret goes to its start).
    virtual void ReapplySelection() {}
    // Paints the cell the way the window would show it, while the window is hidden.
    virtual void PaintIntoCell(fw::TCanvas& canvas, bool showFocus, const fw::TRect& rect) = 0;

    void SetAllowEdit(bool v) { control_->SetAllowEdit(v); }
    bool AllowEdit() const { return control_->AllowEdit(); }
    void SetAllowSelect(bool v) { control_->SetAllowSelect(v); }
    bool AllowSelect() const { return control_->AllowSelect(); }
    void SetWantTabs(bool v) { control_->SetWantTabs(v); }
    void SetAlwaysShowFocus(bool v) { control_->SetAlwaysShowFocus(v); }
    void SetCursor(fw::TCursor c) { control_->SetCursor(c); }
    void Hide() { control_->SetVisible(false); }
    void Show() { control_->SetVisible(true); }
    void Invalidate() { control_->Invalidate(); }
    void SetFocus() { control_->SetFocus(); }
    bool CanFocus() const { return control_->CanFocus(); }
    bool Focused() const { return control_->Focused(); }
    bool IsEditChar(char ch) const { return control_->IsEditChar(ch); }
    // A character typed on the grid, handed to the window as its own typing.
    virtual void HandChar(char ch);
    void SetBounds(int32_t l, int32_t t, int32_t w, int32_t h) {
        if (l != control_->Left() || t != control_->Top() || w != control_->Width() || h != control_->Height())
            control_->SetBounds(l, t, w, h);
    }
    void SetParent(fw::TWinControl* p) {
        if (p != control_->Parent()) control_->SetParent(p);
    }
    void SetCtl3D(bool v) { control_->SetCtl3D(v); }
    void SetHorzAlignment(TgdHorzAlignment v) { control_->SetHorzAlignment(v); }
    void SetVertAlignment(TgdVertAlignment v) { control_->SetVertAlignment(v); }
    void SetWordWrap(TgdWordWrap v) { control_->SetWordWrap(v); }
    void SetIndent(int32_t v) { control_->SetIndent(v); }

protected:
    explicit TgdCustomGridControl(TgdGridControl* control) : control_(control) {}
    TgdGridControl* control_;  // owned by the grid as a component; deleted with the adapter
};

// Shows and edits nothing: picture cells and cells without a control.
class TgdDefaultGridControl : public TgdCustomGridControl {
public:
    explicit TgdDefaultGridControl(fw::TWinControl* grid);
    fw::TColor GetColor() const override { return fw::clNone; }
    void SetColor(fw::TColor) override {}
    void SetFont(const fw::TFont&) override {}
    void SetValue(const TgdVariant&) override {}
    void SetEditValue(const TgdVariant&, bool) override {}
    TgdVariant GetValue() const override { return {}; }
    bool IsTextControl() const override { return false; }
    void PaintIntoCell(fw::TCanvas&, bool, const fw::TRect&) override {}
};

class TgdEditGridControl : public TgdCustomGridControl {
public:
    explicit TgdEditGridControl(fw::TWinControl* grid);
    TgdGridEditBox& Box() const { return static_cast<TgdGridEditBox&>(*control_); }
    void SetValue(const TgdVariant& value) override;
    void SetEditValue(const TgdVariant& value, bool byUser) override;
    TgdVariant GetValue() const override { return TgdVariant(Box().Text()); }
    void SetSelStart(int32_t n) override { Box().SetSelStartChars(n); }
    void SetSelLength(int32_t n) override { Box().SetSelLengthChars(n); }
    void SetSelText(const std::string& s) override { Box().SetSelText(s); }
    int32_t SelStart() const override { return Box().GetSelStartChars(); }
    int32_t SelLength() const override { return Box().GetSelLengthChars(); }
    std::string SelText() const override { return Box().GetSelText(); }
    void SetMaxLength(int32_t n) override { Box().SetMaxLength(n); }
    int32_t MaxLength() const override { return Box().MaxLength(); }
    void SetMaskDefs(TgdMaskDefsComponent* d) override { Box().SetMaskDefs(d); }
    TgdMaskDefsComponent* MaskDefs() const override { return Box().MaskDefs(); }
    void SetMaskName(const std::string& n) override { Box().SetMaskName(n); }
    std::string MaskName() const override { return Box().MaskName(); }
    bool IsTextControl() const override { return true; }
    bool HasSeveralLines() const override { return Box().LineCount() > 1; }
    void Cut(bool byUser) override { Box().CutToClipboard(byUser); }
    void Copy() override { Box().CopyToClipboard(); }
    void Paste(bool byUser) override { Box().PasteFromClipboard(byUser); }
    void SelectAll() override { Box().SelectAll(); }
    void ReapplySelection() override;
    // Backspace deletes as the key does in the box (the box takes it as a key, not a character).
    void HandChar(char ch) override;
    void PaintIntoCell(fw::TCanvas& canvas, bool showFocus, const fw::TRect& rect) override {
        Box().PaintText(canvas, rect, showFocus);
    }
};

class TgdCheckGridControl : public TgdCustomGridControl {
public:
    explicit TgdCheckGridControl(fw::TWinControl* grid);
    TgdGridCheckBox& Box() const { return static_cast<TgdGridCheckBox&>(*control_); }
    void SetValue(const TgdVariant& value) override { Box().SetValue(value); }
    void SetEditValue(const TgdVariant& value, bool byUser) override { Box().SetEditValue(value, byUser); }
    TgdVariant GetValue() const override { return Box().Value(); }
    bool IsTextControl() const override { return false; }
    void PaintIntoCell(fw::TCanvas& canvas, bool showFocus, const fw::TRect& rect) override {
        Box().DrawCheck(canvas, rect, showFocus);
    }
    void SetStyle(TgdCheckBoxStyle s) { Box().SetStyle(s); }
    void SetAllowGrayed(bool v) { Box().SetAllowGrayed(v); }
    const std::string& CheckBoxValues() const { return Box().CheckBoxValues(); }
    void SetCheckBoxValues(const std::string& v) { Box().SetCheckBoxValues(v); }
    void ReleaseMouse() { Box().ReleaseMouse(); }
};

}  // namespace grid
