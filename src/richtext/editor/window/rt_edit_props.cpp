// The editor window's properties: the ones it keeps itself, the ones it hands to the engine and
// the setters with effects of their own (edit-box modes, layout mode, screen resolution mode,
// WYSIWYG, the background picture and transparency, double-byte text, scroll bars).
#include <memory>

#include "framework/core/exception.h"
#include "framework/graphics/bitmap.h"
#include "framework/graphics/metafile.h"
#include "framework/graphics/printer.h"
#include "richtext/document/rt_framework.h"
#include "richtext/editor/window/rt_edit.h"
#include "richtext/editor/window/rt_edit_p.h"

namespace richtext {

void TRtCustomRtfEdit::SetVisible(bool value) {
    Engine().ReadyToPaint = value;
    TRtCustomRtfEditPrint::SetVisible(value);
}

// ---- edit-box modes ----

void TRtCustomRtfEdit::SetEditBoxModes(TRtEditBoxModes value) {
    const TRtEditBoxModes old = EditBoxModes;
    // A box that refuses overflowing text passes none on, and the other way round: the mode
    // switched on last wins.
    if (value.Contains(rtemLimitTextHeight) && !old.Contains(rtemLimitTextHeight))
        value.Exclude(rtemCheckTextFlow);
    else if (value.Contains(rtemCheckTextFlow) && !old.Contains(rtemCheckTextFlow))
        value.Exclude(rtemLimitTextHeight);
    EditBoxModes = value;
    SetWordWrap(value.Contains(rtemLimitTextWidth));
    Engine().UpdateEditBoxMode();
    if (value.Contains(rtemLimitTextHeight)) {
        // A box of fixed height does not scroll up and down.
        const fw::TScrollStyle bars = ScrollBars();
        if (bars == fw::TScrollStyle::ssVertical || Engine().WordWrap)
            SetScrollBars(fw::TScrollStyle::ssNone);
        else if (bars == fw::TScrollStyle::ssBoth)
            SetScrollBars(fw::TScrollStyle::ssHorizontal);
    }
}

// ---- layout ----

TRtLayoutMode TRtCustomRtfEdit::LayoutMode() const {
    switch (Engine().LayoutFlags) {
    case rtlayPageGap: return TRtLayoutMode::rtlayPageGap;
    case rtlayLayout: return TRtLayoutMode::rtlayLayout;
    case rtlayFullLayout: return TRtLayoutMode::rtlayFullLayout;
    default: return TRtLayoutMode::rtlayNormal;
    }
}

void TRtCustomRtfEdit::SetLayoutMode(TRtLayoutMode value) {
    static constexpr uint8_t flags[] = {rtlayNormal, rtlayPageGap, rtlayLayout, rtlayFullLayout};
    TRtEditorEngine& e = Engine();
    e.LayoutFlags = flags[static_cast<int>(value)];
    e.UpdatePageArea(0);
    e.Reformat(static_cast<TParagraph*>(nullptr));
    Invalidate();
}

void TRtCustomRtfEdit::SetHeader(const TTextHeader& value) { Engine().Header->Assign(value); }

void TRtCustomRtfEdit::SetRtfText(const TRtRTFTextIo& value) {
    CanEdit();
    Engine().Assign(value);
}

void TRtCustomRtfEdit::SetPrintParameter(const TRtPrinterEngine& value) { PrintParameter().Assign(value); }

bool TRtCustomRtfEdit::NoBlockMarking() const { return st_->NoBlockMarking; }

void TRtCustomRtfEdit::SetNoBlockMarking(bool value) {
    const bool old = st_->NoBlockMarking;
    st_->NoBlockMarking = value;
    Engine().NoBlockMarking = value;
    if (old && !value) HideSelection();
}

void TRtCustomRtfEdit::SetMemoryFormat(TRtMemoryFormat value) { Engine().SetMemoryFormat(value); }

void TRtCustomRtfEdit::SetScreenResMode(TRtScreenResMode value) {
    TRtEditorEngine& e = Engine();
    if (value == e.ScreenResMode) return;
    const bool lock = e.RepaintLock;
    e.RepaintLock = true;
    try {
        e.SetScreenResMode(value);
        e.UpdateCaretMetrics();
        if (value == TRtScreenResMode::rmNormal && e.WordWrap) {
            // A width the engine cannot have: the client size is taken again and the text rewraps.
            e.WindowWidth = 1;
            e.LayoutWidth = 1;
            UpdateClientSize();
            if (e.WindowWidth != TextAreaWidth()) {
                e.SetWindowWidth(TextAreaWidth());
                e.ReformatAll();
            }
        } else {
            e.UpdatePageArea(0);
        }
    } catch (...) {
        e.RepaintLock = lock;
        throw;
    }
    e.RepaintLock = lock;
    e.ShowCursor();
    e.Repaint();
}

bool TRtCustomRtfEdit::CaretDisabled() const { return st_->CaretDisabled; }

void TRtCustomRtfEdit::SetCaretDisabled(bool value) {
    st_->CaretDisabled = value;
    Caret().SetCaretDisabled(value);
}

void TRtCustomRtfEdit::SetViewOptions(TRtViewOptions value) {
    TRtEditorEngine& e = Engine();
    const bool invisibleChanged = e.ViewOptions.Contains(rtShowInvisibleText) != value.Contains(rtShowInvisibleText);
    e.ViewOptions = value;
    if (invisibleChanged) e.ReformatAll();
    Invalidate();
}

TRtEditOptions TRtCustomRtfEdit::EditOptions() const { return st_->EditOptions; }

void TRtCustomRtfEdit::SetEditOptions(TRtEditOptions value) {
    st_->EditOptions = value;
    Engine().EditOptions = value;
}

int32_t TRtCustomRtfEdit::XOffset() const { return st_->XOffset; }

void TRtCustomRtfEdit::SetXOffset(int32_t value) {
    st_->XOffset = value;
    Engine().XOffset = value;
    Engine().UpdatePageArea(0);
    Invalidate();
}

TRtObjectWriteRTFModeGlobal TRtCustomRtfEdit::WriteObjectMode() const { return st_->WriteObjectMode; }
void TRtCustomRtfEdit::SetWriteObjectMode(TRtObjectWriteRTFModeGlobal value) { st_->WriteObjectMode = value; }

// ---- display attributes: the engine keeps its objects (and their change hooks); the given
// settings replace theirs ----

void TRtCustomRtfEdit::SetInsertPointAttr(const TCharacterAttr& value) { Engine().InsertPointAttr.Assign(value); }
void TRtCustomRtfEdit::SetHiddenTextAttr(const TCharacterAttr& value) { Engine().HiddenTextAttr.Assign(value); }
void TRtCustomRtfEdit::SetAutomaticTextAttr(const TCharacterAttr& value) { Engine().AutomaticTextAttr.Assign(value); }
void TRtCustomRtfEdit::SetHyperlinkTextAttr(const TCharacterAttr& value) { Engine().HyperlinkTextAttr.Assign(value); }
void TRtCustomRtfEdit::SetProtectedTextAttr(const TCharacterAttr& value) { Engine().ProtectedTextAttr.Assign(value); }
void TRtCustomRtfEdit::SetBookmarkTextAttr(const TCharacterAttr& value) { Engine().BookmarkTextAttr.Assign(value); }

// ---- WYSIWYG ----

bool TRtCustomRtfEdit::WYSIWYG() const { return st_->WYSIWYG; }

void TRtCustomRtfEdit::SetWYSIWYG(bool value) {
    st_->WYSIWYG = value;
    if (value != Engine().WYSIWYG) {
        Engine().WYSIWYG = value;
        PrinterChanged();
    }
}

void TRtCustomRtfEdit::PrinterChanged() {
    TRtEditorEngine& e = Engine();
    e.InitDefaultMetrics();
    if (st_->WYSIWYG) {
        // The text is measured with the printer the program prints on.
        fw::TPrinter& printer = fw::Printer();
        const std::vector<std::string> printers = printer.Printers();
        const int index = printer.PrinterIndex();
        const std::string name =
            index >= 0 && index < static_cast<int>(printers.size()) ? printers[static_cast<size_t>(index)] : std::string();
        if (name != PrinterReference().Name) {
            if (!name.empty()) SelectPrinterDC(name);
            // a printer the layout cannot measure with leaves the default one as reference
            if (!PrinterReference().Selected) SelectDefaultPrinterDC();
        }
    }
    // Fonts measured for the old reference are measured again.
    e.MetricsCache().Clear();
    e.MeasureAttr(e.WritingAttr);
    e.ReformatAll();
    e.Repaint();
}

// ---- background ----

void TRtCustomRtfEdit::SetBackgroundImage(const fw::TPicture* value) {
    if (!value) {
        ClearBackground();
        return;
    }
    if (dynamic_cast<const fw::TMetafile*>(value->Graphic())) throw fw::Exception(RtMessage(56532));
    BackgroundImage().Assign(*value);
    UpdateBackground();
    Invalidate();
}

void TRtCustomRtfEdit::ClearBackground() {
    if (!BackgroundImage().Graphic()) return;
    BackgroundImage().SetGraphic(static_cast<const fw::TGraphic*>(nullptr));
    Engine().Background = std::make_unique<fw::TBitmap>();
    Invalidate();
}

void TRtCustomRtfEdit::UpdateBackground() {
    TRtEditorEngine& e = Engine();
    if (st_->Transparent) {
        e.PaintMode |= rtpmTransparent;
        return;
    }
    auto* bitmap = dynamic_cast<fw::TBitmap*>(BackgroundImage().Graphic());
    if (bitmap && !bitmap->Empty()) {
        if (!e.Background) e.Background = std::make_unique<fw::TBitmap>();
        e.Background->Assign(*bitmap);
        e.BackgroundScrolling = st_->BackgroundScrolling;
    } else if (e.Background && !e.Background->Empty()) {
        e.Background = std::make_unique<fw::TBitmap>();
    }
    e.PaintMode &= ~rtpmTransparent;
}

bool TRtCustomRtfEdit::BackgroundScrolling() const { return st_->BackgroundScrolling; }

void TRtCustomRtfEdit::SetBackgroundScrolling(bool value) {
    st_->BackgroundScrolling = value;
    if (!st_->Transparent) Engine().BackgroundScrolling = value;
}

bool TRtCustomRtfEdit::Transparent() const { return st_->Transparent; }

void TRtCustomRtfEdit::SetTransparent(bool value) {
    if (value != st_->Transparent) {
        st_->Transparent = value;
        RecreateWnd();
        UpdateBackground();
        UpdateVertScrollBar();
    }
    if (!value) Engine().BackgroundScrolling = st_->BackgroundScrolling;
}

// ---- double-byte text ----

TRtDBCSMode TRtCustomRtfEdit::DBCSMode() const { return st_->DBCSMode; }

void TRtCustomRtfEdit::SetDBCSMode(TRtDBCSMode value) {
    if (value == st_->DBCSMode) return;
    st_->DBCSMode = value;
    TRtEditorEngine& e = Engine();
    const bool enabled = value.Contains(TRtDBCSOneMode::rtdb_Enabled);
    e.DBCSEnabled = enabled;
    e.DBCSOnlyNotANSIChar = enabled && value.Contains(TRtDBCSOneMode::rtdb_OnlyNotANSIChar);
    e.DBCSCalcCharWidth = enabled && value.Contains(TRtDBCSOneMode::rtdb_CalcCharWidth);
    e.DBCSNoWordWrapAtSpace = enabled && value.Contains(TRtDBCSOneMode::rtdb_NoWordWrapAtSpace);
    e.ReformatAll();
    e.Repaint();
}

// ---- window properties ----

fw::TBorderStyle TRtCustomRtfEdit::BorderStyle() const { return st_->BorderStyle; }

int32_t TRtCustomRtfEdit::BorderInset() const { return st_->BorderStyle == fw::TBorderStyle::bsSingle ? 1 : 0; }
int32_t TRtCustomRtfEdit::TextAreaWidth() const { return std::max(0, ClientWidth() - 2 * BorderInset()); }
int32_t TRtCustomRtfEdit::TextAreaHeight() const { return std::max(0, ClientHeight() - 2 * BorderInset()); }

void TRtCustomRtfEdit::SetBorderStyle(fw::TBorderStyle value) {
    if (value == st_->BorderStyle) return;
    st_->BorderStyle = value;
    RecreateWnd();
}

void TRtCustomRtfEdit::SetColor(fw::TColor value) {
    TRtCustomRtfEditPrint::SetColor(value);
    Engine().Color = static_cast<uint32_t>(value);
}

bool TRtCustomRtfEdit::WantTabs() const { return st_->WantTabs; }
void TRtCustomRtfEdit::SetWantTabs(bool value) { st_->WantTabs = value; }

}  // namespace richtext
