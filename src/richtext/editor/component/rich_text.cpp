// The rich-text component's life cycle, its links to toolbar, rulers, action list and outside
// scroll bars, keeping those in step with the cursor (directly and through the deferred update
// message the paint engine posts), and the scroll bars.
#include "richtext/editor/component/rich_text.h"

#include <cmath>

#include "framework/widgets/application.h"
#include "framework/widgets/common_dialogs.h"
#include "framework/widgets/forms.h"
#include "richtext/document/text_header.h"
#include "framework/widgets/clipboard.h"
#include "richtext/editor/toolbar/rt_ruler.h"
#include "richtext/editor/toolbar/toolbar_commands.h"
#include "richtext/editor/window/rt_edit_p.h"

namespace richtext {

namespace richtext_shared {
TRtCustomRichText* current = nullptr;
fw::TFindDialog* findDialog = nullptr;
fw::TReplaceDialog* replaceDialog = nullptr;
TRtCustomRichText* dialogEditor = nullptr;
}  // namespace richtext_shared

using namespace richtext_shared;

TRtCustomRichText* TRtCustomRichText::CurrentEditor() { return current; }
fw::TFindDialog* TRtCustomRichText::SharedFindDialog() { return findDialog; }
fw::TFindDialog* TRtCustomRichText::SharedReplaceDialog() { return replaceDialog; }

TRtCustomRichText::TRtCustomRichText(fw::TComponent* owner)
    : TRtCustomRtfEdit(owner), modeControl_(std::make_unique<TRtSetModeControl>()),
      commands_(std::make_unique<TRtToolCommands>()) {
    TRtEditorEngine& e = Engine();
    modeControl_->Engine = &e;
    modeControl_->Editor = this;
    modeControl_->Tools = &tools_;
    modeControl_->HiddenToggle = &hiddenToggle_;
    modeControl_->RulerRepaint = &St().RulerRepaint;
    modeControl_->OnCharacterAttrChange = [this](fw::TComponent*, TRtSetModeControl* c) {
        if (OnCharacterAttrChange) OnCharacterAttrChange(this, c);
    };
    modeControl_->OnParagraphAttrChange = [this](fw::TComponent*, TRtSetModeControl* c) {
        if (OnParagraphAttrChange) OnParagraphAttrChange(this, c);
    };
    BindCommands();
    // The paint engine's batched update requests arrive as the window's WM_RT_UPDATE.
    AddFontName("Arial");
    e.InsertMode = true;
}

TRtCustomRichText::~TRtCustomRichText() {
    if (current == this) current = nullptr;
    DetachToolControls();
    // The shared dialogs outlive every editor: none of their handlers may lead here any more.
    if (dialogEditor == this) {
        for (fw::TFindDialog* d : {findDialog, static_cast<fw::TFindDialog*>(replaceDialog)})
            if (d) d->OnFind = nullptr, d->OnClose = nullptr;
        if (replaceDialog) replaceDialog->OnReplace = nullptr;
        dialogEditor = nullptr;
    }
    modeControl_->Editor = nullptr;
    modeControl_.reset();
    if (ruler_) ruler_->Header = nullptr;
    if (vertRuler_) vertRuler_->Header = nullptr;
    if (toolBar_) {
        toolBar_->RemoveFreeNotification(this);
        if (toolBar_->RtfEdit == this) {
            toolBar_->DoRTFEditChanged(nullptr);
            toolBar_->SetColorPalette(nullptr);
        }
    }
    for (fw::TComponent* c : {static_cast<fw::TComponent*>(ruler_), static_cast<fw::TComponent*>(vertRuler_),
                              static_cast<fw::TComponent*>(vertBar_), static_cast<fw::TComponent*>(horzBar_),
                              actionList_})
        if (c) c->RemoveFreeNotification(this);
}

void TRtCustomRichText::Notification(fw::TComponent* component, fw::TOperation operation) {
    TRtCustomRtfEdit::Notification(component, operation);
    if (operation != fw::TOperation::opRemove) return;
    if (component == toolBar_) toolBar_ = nullptr, modeControl_->ToolBar = nullptr, tools_.ToolBar = nullptr;
    if (component == ruler_) ruler_ = nullptr, modeControl_->HorzRuler = nullptr;
    if (component == vertRuler_) vertRuler_ = nullptr, modeControl_->VertRuler = nullptr;
    if (component == vertBar_) vertBar_ = nullptr;
    if (component == horzBar_) horzBar_ = nullptr;
    if (component == actionList_) actionList_ = nullptr;
}

// ---- links ----

void TRtCustomRichText::SetRtToolBar(TRtCustomToolCtrl* bar) {
    if (toolBar_ == bar) return;
    if (toolBar_) {
        toolBar_->RemoveFreeNotification(this);
        if (toolBar_->RtfEdit == this) toolBar_->DoRTFEditChanged(nullptr);
    }
    toolBar_ = bar;
    modeControl_->ToolBar = bar;
    tools_.ToolBar = bar;
    if (bar) {
        bar->FreeNotification(this);
        bar->DoRTFEditChanged(this);
    }
}

void TRtCustomRichText::BindRuler(TRtBasicRulerType* ruler) {
    auto* r = dynamic_cast<TRtCustomRuler*>(ruler);
    if (!r) return;
    r->SetEngine(&Engine());
    r->CanEdit = [this] { return CanEdit(); };
    r->DoChange = [this] { DoChange(); };
    r->ApplyTabs = [this](TRtCustomRuler* sender, bool remove, TTabSet set) { ApplyTabs(sender, remove, set); };
    // The ruler asks the edit permission first and reports the finished change itself
    // (DoChange above), so these only change the text.
    r->SetParIndents = [this](int32_t first, int32_t left, int32_t right, int live) {
        if (!CanEdit()) return;
        Engine().SetIndents(live != 0, first, left, right);
    };
    // The ruler's x of a marker is the editor's x of the same screen column.
    r->IndentLine = [this, r](int32_t x, bool show) {
        const fw::TPoint p = ScreenToClient(r->ClientToScreen(fw::TPoint{x, 0}));
        Engine().ShowIndentLine(p.X, show);
    };
    r->SetCellBorders = [this](int32_t left, int32_t right, int live) {
        if (!CanEdit()) return;
        Engine().SetTableIndents(live != 0, left, right);
    };
}

void TRtCustomRichText::SetRtRuler(TRtBasicRulerType* ruler) {
    if (ruler_ && ruler_ != ruler) ruler_->RemoveFreeNotification(this);
    ruler_ = ruler;
    modeControl_->HorzRuler = ruler;
    if (!ruler) return;
    ruler->FreeNotification(this);
    ruler->SetRtfEdit(this);
    BindRuler(ruler);
    TRtEditorEngine& e = Engine();
    ruler->Header = e.Header.get();
    ruler->Recalculate();
    TParagraph* p = e.CurPar;
    if (e.Header) e.Header->CurrentTabSet = p && !(p->Flags & parIsCell) ? p->Tabs : 0;
    UpdateRulerOffset();
    if (p) {
        TParObjectTable* t = (p->Flags & parIsCell) ? TRtRTFText::FindParObjectTable(p) : nullptr;
        ruler->SetIndents(p->IndentFirst, p->IndentLeft, p->IndentRight, t ? t->TableId : 0);
    }
}

void TRtCustomRichText::SetRtVertRuler(TRtBasicRulerType* ruler) {
    if (vertRuler_ && vertRuler_ != ruler) vertRuler_->RemoveFreeNotification(this);
    vertRuler_ = ruler;
    modeControl_->VertRuler = ruler;
    if (!ruler) return;
    ruler->FreeNotification(this);
    ruler->SetRtfEdit(this);
    BindRuler(ruler);
    ruler->Header = Engine().Header.get();
}

void TRtCustomRichText::SetActionList(fw::TComponent* list) {
    if (actionList_) actionList_->RemoveFreeNotification(this);
    actionList_ = list;
    if (list) list->FreeNotification(this);
}

void TRtCustomRichText::SetExternVerScrollBar(fw::TScrollBar* bar) {
    if (vertBar_) vertBar_->RemoveFreeNotification(this);
    vertBar_ = bar;
    if (!bar) return;
    bar->FreeNotification(this);
    bar->OnScroll = [this](fw::TObject* s, fw::TScrollCode code, int& pos) { ExternVerScrollBarScroll(s, code, pos); };
    bar->SetParams(0, 0, 10000);
}

void TRtCustomRichText::SetExternHorScrollBar(fw::TScrollBar* bar) {
    if (horzBar_) horzBar_->RemoveFreeNotification(this);
    horzBar_ = bar;
    if (!bar) return;
    bar->FreeNotification(this);
    bar->OnScroll = [this](fw::TObject* s, fw::TScrollCode code, int& pos) { ExternHorScrollBarScroll(s, code, pos); };
    bar->SetParams(0, 0, 10000);
}

fw::TColor TRtCustomRichText::HighLightColor() const { return static_cast<fw::TColor>(Engine().HighlightColor); }
void TRtCustomRichText::SetHighLightColor(fw::TColor c) { Engine().HighlightColor = static_cast<uint32_t>(c); }
fw::TColor TRtCustomRichText::HighLightTextColor() const {
    return static_cast<fw::TColor>(Engine().HighlightTextColor);
}
void TRtCustomRichText::SetHighLightTextColor(fw::TColor c) { Engine().HighlightTextColor = static_cast<uint32_t>(c); }

void TRtCustomRichText::SetLastFileName(const std::string& fileName) {
    TRtEditorEngine& e = Engine();
    e.FileName = fileName;
    e.NotifyStatus(20);
    e.NotifyStatus(21);
    if (OnChangeLastFilename) OnChangeLastFilename(this);
}

// ---- keeping the tools in step ----

void TRtCustomRichText::UpdateToolControls(bool force) {
    if (Destroying() && !force) return;
    current = this;
    modeControl_->RequestRebuild();
    TRtEditorEngine& e = Engine();
    if (actionList_) {
        for (int i = 0; i < actionList_->ComponentCount(); ++i)
            if (auto* a = dynamic_cast<TDovraneBasicCustomAction*>(actionList_->Components(i))) a->Editor = &tools_;
    }
    if (ruler_ && e.CurPar) {
        TParagraph* p = e.CurPar;
        ruler_->SetRtfEdit(this);
        if (auto* r = dynamic_cast<TRtCustomRuler*>(ruler_)) r->SetEngine(&e);
        if (e.Header) e.Header->CurrentTabSet = p->Tabs;
        ruler_->Header = e.Header.get();
        ruler_->TextLeft = e.LeftOffset;
        ruler_->TextWidth = e.TextWidthScreen;
        int32_t x = 0, width = 0;
        e.CellExtent(p, x, width);
        bool cellChanged = x != ruler_->CellX || width != ruler_->CellWidth;
        ruler_->CellX = x, ruler_->CellWidth = width;
        UpdateRulerOffset();
        ruler_->SetPixelsPerInch(e.ZoomedScreenRes);
        TParObjectTable* t = (p->Flags & parIsCell) ? TRtRTFText::FindParObjectTable(p) : nullptr;
        ruler_->SetIndents(p->IndentFirst, p->IndentLeft, p->IndentRight, t ? t->TableId : 0);
        modeControl_->UpdateParAttr();
        if (St().RulerRepaint) {
            ruler_->Invalidate();
            St().RulerRepaint = false;
        } else if (cellChanged) {
            ruler_->Invalidate();
        }
    }
    if (vertRuler_) {
        vertRuler_->RtfEdit = this;
        vertRuler_->Header = e.Header.get();
        vertRuler_->SetPixelsPerInch(e.ZoomedScreenRes);
        vertRuler_->OffsetTop = vertRuler_->OffsetBottom = 0;
    }
    if (toolBar_) {
        toolBar_->DoRTFEditChanged(this);
        toolBar_->SetColorPalette(e.Header ? e.Header->Colors : nullptr);
    }
    modeControl_->UpdateCharAttr();
    modeControl_->UpdateParAttr();
    if (findDialog) findDialog->OnFind = [this](fw::TObject* d) { FindDialogFind(d); };
    if (replaceDialog) {
        replaceDialog->OnFind = [this](fw::TObject* d) { FindDialogFind(d); };
        replaceDialog->OnReplace = [this](fw::TObject* d) { ReplaceDialogReplace(d); };
    }
    if (findDialog || replaceDialog) dialogEditor = this;
    // Whoever shows the undo command learns what the last change was.
    if (e.OnUNDOKindChanged) e.OnUNDOKindChanged(&e, e.UndoKind());
}

void TRtCustomRichText::DetachToolControls() {
    for (TRtBasicRulerType* r : {ruler_, vertRuler_}) {
        if (r && r->RtfEdit == this) {
            r->Header = nullptr;
            r->SetRtfEdit(nullptr);
        }
    }
    if (toolBar_ && toolBar_->RtfEdit == this) {
        toolBar_->DoRTFEditChanged(nullptr);
        toolBar_->SetColorPalette(nullptr);
    }
    if (findDialog) findDialog->OnFind = nullptr;
    if (replaceDialog) replaceDialog->OnReplace = nullptr;
}

void TRtCustomRichText::DoEditState(fw::TObject* sender, bool selectionMarked, bool clipboardNotEmpty) {
    // Under the update lock the edit state is neither reported nor shown on the tools.
    if (UpdateLockCount() > 0) return;
    TRtCustomRtfEdit::DoEditState(sender, selectionMarked, clipboardNotEmpty);
    commands_->DoEditState(selectionMarked, clipboardNotEmpty);
}

void TRtCustomRichText::ProcessDeferredUpdates(int32_t) {
    TRtEditorEngine& e = Engine();
    // The flags are read from the engine whatever the message carried.
    uint32_t flags = e.TakeUpdateBits();
    // Zoom to width and to the page show as pressed while they are on (the window keeps the
    // automatic zoom; without it both stay up).
    tools_.SetIconDown(rtgView, 3, commands_->GetAutoZoom && commands_->GetAutoZoom() == 1);
    tools_.SetIconDown(rtgView, 4, commands_->GetAutoZoom && commands_->GetAutoZoom() == 2);
    if (flags & 1) modeControl_->UpdateCharAttr();
    if (flags & 2) modeControl_->UpdateParAttr();
    if (flags & 8) UpdateRulerOffset();
    if (flags & 4) UpdateEditState();
    UpdateVertRulerRange();
}

void TRtCustomRichText::WndProc(fw::TMessage& message) {
    TRtCustomRtfEdit::WndProc(message);
    switch (message.Msg) {
    case WM_RT_UPDATE:
        ProcessDeferredUpdates(static_cast<int32_t>(message.WParam));
        break;
    case fw::WM_SETFOCUS:
        if (Focused()) UpdateToolControls(false);
        break;
    case fw::WM_MOVE:
        if (Focused()) {
            UpdateToolControls(false);
            UpdateRulerOffset();
        }
        break;
    case fw::WM_VSCROLL:
        UpdateVertRulerRange();
        break;
    default:
        break;
    }
}

void TRtCustomRichText::UpdateClientSize() {
    TRtCustomRtfEdit::UpdateClientSize();
    if (Focused()) {
        UpdateToolControls(false);
        UpdateRulerOffset();
    }
}

void TRtCustomRichText::SetZooming(int32_t value) {
    if (value == Zooming()) return;
    TRtCustomRtfEdit::SetZooming(value);
    UpdateToolControls(false);
    Engine().ReformatAllLayers();
    if (ruler_) ruler_->Invalidate();
    if (vertRuler_) vertRuler_->Invalidate();
}

void TRtCustomRichText::SetResizing(int32_t value) {
    if (value == Engine().Resizing) return;
    TRtCustomRtfEdit::SetResizing(value);
    UpdateToolControls(false);
}

void TRtCustomRichText::SetWordWrap(bool value) {
    if (value == Engine().WordWrap) return;
    TRtCustomRtfEdit::SetWordWrap(value);
    if (ruler_) ruler_->Invalidate();
}

void TRtCustomRichText::UpdateRulerOffset() {
    if (ruler_) {
        TRtEditorEngine& e = Engine();
        int32_t left = e.LayoutToScreen(e.HorzScroll) + e.OriginX + e.LeftOffset;
        fw::TPoint mine = ClientToScreen(fw::TPoint{0, 0});
        fw::TPoint theirs = ruler_->ClientToScreen(fw::TPoint{0, 0});
        ruler_->SetXOffset(left + mine.X - theirs.X);
    }
    if (vertRuler_) vertRuler_->OffsetTop = vertRuler_->OffsetBottom = 0;
}

void TRtCustomRichText::UpdateVertRulerRange() {
    if (!vertRuler_) return;
    const TRtLayoutMode mode = LayoutMode();
    if (mode == TRtLayoutMode::rtlayLayout || mode == TRtLayoutMode::rtlayFullLayout) {
        // The page layouts show the page that starts in view.
        int32_t top = 0, height = 0;
        GetPageStartInView(false, top, height);
        if (ScreenResMode() == TRtScreenResMode::rm1440) {
            top = Engine().LayoutToScreen(top);
            height = Engine().LayoutToScreen(height);
        }
        vertRuler_->SetVisibleRange(top, top + height);
    } else {
        vertRuler_->SetVisibleRange(0, fw::Screen ? fw::Screen->Height() : ClientHeight());
    }
}

// ---- scroll bars ----

void TRtCustomRichText::UpdateHorzScrollBar() {
    TRtCustomRtfEdit::UpdateHorzScrollBar();
    if (!horzBar_ || St().HorzRange < 0) return;
    try {
        TRtEditorEngine& e = Engine();
        horzBar_->SetMax(St().HorzRange);
        horzBar_->SetSmallChange(16);
        horzBar_->SetLargeChange(e.TextWidthScreen > 0 ? e.TextWidthScreen : 1);
        horzBar_->SetPosition(e.LayoutToScreen(-e.HorzScroll));
    } catch (...) {
        // A scroll bar that refuses a value does not stop the editor.
    }
}

bool TRtCustomRichText::UpdateVertScrollBar() {
    bool result = TRtCustomRtfEdit::UpdateVertScrollBar();
    if (!vertBar_ || St().VertRange < 0) return result;
    try {
        vertBar_->SetMax(St().VertRange);
        vertBar_->SetSmallChange(static_cast<uint16_t>(St().LineStep));
        vertBar_->SetLargeChange(static_cast<uint16_t>(St().PageSize));
        vertBar_->SetPosition(std::min(St().VertPos, St().VertRange));
    } catch (...) {
    }
    return result;
}

void TRtCustomRichText::ExternHorScrollBarScroll(fw::TObject*, fw::TScrollCode code, int& position) {
    Engine().HScroll(static_cast<int>(code), position);
}

void TRtCustomRichText::ExternVerScrollBarScroll(fw::TObject*, fw::TScrollCode code, int& position) {
    float scaled = static_cast<float>(position) * St().ScrollScale;
    Engine().VScroll(static_cast<int>(code), RoundEven(static_cast<double>(scaled)));
    UpdateVertRulerRange();
}

// ---- focus for the tools ----

void TRtCustomRichText::TakeFocusIfPossible() {
    if (Focused() || !Visible()) return;
    try {
        if (!Enabled()) return;
        if (CanFocus()) SetFocus();
    } catch (...) {
    }
}

void TRtCustomRichText::FocusForTool() {
    TakeFocusIfPossible();
    if (Focused()) ScrollCursorIntoView();
}

void TRtCustomRichText::ApplyTabs(fw::TObject*, bool remove, uint64_t tabs) {
    TakeFocusIfPossible();
    if (!CanEdit()) return;
    Engine().SetTabStops(tabs, remove);
    ScrollCursorIntoView();
    DoChange();
}

}  // namespace richtext
