// The editor window control: construction and destruction of what it owns besides the engine,
// the window's life (made once the control has a parent, destroyed when it loses it), the
// window messages it answers, painting through the engine, the events it fires, edit
// permission and the attachment of embedded objects. Property setters are in rt_edit_props.cpp.
#include "richtext/editor/window/rt_edit.h"

#include <algorithm>

#include "framework/core/exception.h"
#include "framework/core/files.h"
#include "framework/core/pascal.h"
#include "framework/core/url_opener.h"
#include "framework/graphics/bitmap.h"
#include "framework/graphics/metafile.h"
#include "framework/widgets/window_api.h"
#include "richtext/document/rt_framework.h"
#include "richtext/document/rt_object.h"
#include "richtext/editor/window/rt_edit_p.h"

namespace richtext {

namespace {

// The writing attribute a window starts with: the character at the cursor, or the first
// character of the next line that has any (following paragraphs included).
void TakeWritingAttrAtCursor(TRtEditorEngine& e) {
    if (!e.CurPar) return;
    TLine* line = e.CurLine ? e.CurLine : e.CurPar->FirstLine;
    if (line && line->Attrs && e.CurPos >= 0 && e.CurPos < line->Len) {
        e.WritingAttr = line->Attrs[e.CurPos];
        return;
    }
    TParagraph* par = e.CurPar;
    TLine* next = line ? line->Next.get() : nullptr;
    while (par) {
        for (; next; next = next->Next)
            if (next->Len > 0 && next->Attrs) {
                e.WritingAttr = next->Attrs[0];
                return;
            }
        par = par->Next;
        next = par ? par->FirstLine.get() : nullptr;
    }
}

}  // namespace

TRtCustomRtfEdit::TRtCustomRtfEdit(fw::TComponent* owner) : TRtCustomRtfEditPrint(owner), st_(std::make_unique<State>()) {
    TRtEditorEngine& e = Engine();
    State& s = *st_;
    s.HyperlinkStyleBit = static_cast<uint8_t>(TOneWrtStyle::afsHyperLink);
    EditBoxModes = {};
    // The engine's hooks lead to the control.
    e.OnTextObjectCheckProperties = [this](TRtObjectBase* object, bool& callAgain) {
        if (auto* obj = dynamic_cast<TRtObject*>(object)) AttachObject(obj, callAgain);
    };
    e.OnClearMarked = [this](TRtRTFTextIo*) { ClearMarked(); };
    e.OnInvalidate = [this](TRtRTFTextInput*) { Invalidate(); };
    e.OnPostUpdate = [this](TRtRTFTextPaint*) {
        return st_->WindowCreated && fw::PostMessage(Handle(), WM_RT_UPDATE, 0, 0);
    };
    e.OnTextObjectSelect = [this](TRtRTFTextIo*, TTextObj* record) {
        if (OnTextObjectSelect && record) OnTextObjectSelect(this, record, record->Selected);
    };
    e.OnHTMLBitmapRequest = [this](TRtRTFTextIo*, const std::string& name, std::unique_ptr<fw::TBitmap>& bitmap) {
        if (!OnHTMLBitmapRequest) return;
        std::unique_ptr<fw::TGraphic> graphic;
        OnHTMLBitmapRequest(this, name, graphic);
        if (auto* b = dynamic_cast<fw::TBitmap*>(graphic.get())) {
            bitmap = std::make_unique<fw::TBitmap>();
            bitmap->Assign(*b);
        }
    };
    // The object environment asks the control before it changes the text.
    s.ObjectEnv = std::make_unique<TRtObjectEnv>(this, e);
    s.ObjectEnv->CanEdit = [this] { return CanEdit(); };
    s.ObjectEnv->AttachObject = [this](TRtObject* obj, bool& callAgain) { AttachObject(obj, callAgain); };
    // Until the window exists the engine paints nothing.
    e.PaintMode = rtpmSuspended;
    e.SetCanvas(&Canvas());
    e.ReadyToPaint = true;
    e.SetScreenResMode(TRtScreenResMode::rmNormal);
    BackgroundImage().OnChange = [this](fw::TPersistent*) { UpdateBackground(); };
    // Hidden text is left out: its change would need a new layout the control does not make.
    for (TCharacterAttr* attr : {&e.InsertPointAttr, &e.AutomaticTextAttr, &e.HyperlinkTextAttr,
                                 &e.ProtectedTextAttr, &e.BookmarkTextAttr})
        attr->OnChange = [this](uint32_t mask, int layoutFlag) { DisplayAttrChanged(mask, layoutFlag); };
    s.Caret = std::make_unique<TCaret>(this, &e);
    s.TextFinder = std::make_unique<TRtTextFinder>();
    s.Lines = std::make_unique<TRtRtfStrings>(&e);
    // The caret, paint and scroll-bar hooks, and the writing attribute that follows the cursor.
    BindScrollingHooks();
    BindKeyboardHooks();
    SetParentFont(false);
    SetColor(fw::clWindow);
    SetCursor(fw::crIBeam);
    SetParentColor(false);
    SetBorderStyle(fw::TBorderStyle::bsSingle);
    SetWantTabs(true);
    SetEditOptions(rtDefaultEditOptions);
    SetBounds(Left(), Top(), 100, 100);
    SetVisible(true);
    SetBackgroundScrolling(true);
    SetWriteBitmapMode(TRtWriteBitmapMode::wbmDIBBitmap);
    SetWYSIWYG(true);
}

TRtCustomRtfEdit::~TRtCustomRtfEdit() {
    State& s = *st_;
    s.Destroying = true;
    TRtEditorEngine& e = Engine();
    e.SetCanvas(nullptr);
    e.Editor = nullptr;
    e.OnTextObjectCheckProperties = nullptr;
    e.OnClearMarked = nullptr;
    e.OnInvalidate = nullptr;
    e.OnPostUpdate = nullptr;
    e.OnTextObjectSelect = nullptr;
    e.OnHTMLBitmapRequest = nullptr;
    e.OnBeforePaint = e.OnAfterPaint = e.OnCaretMoved = e.OnHorzScrollBar = nullptr;
    e.OnVertScrollBar = nullptr;
    for (TCharacterAttr* attr : {&e.InsertPointAttr, &e.AutomaticTextAttr, &e.HyperlinkTextAttr,
                                 &e.ProtectedTextAttr, &e.BookmarkTextAttr})
        attr->OnChange = nullptr;
    BackgroundImage().OnChange = nullptr;
    if (e.CurrentLayer() != 0) e.SelectTextLayer(0);
    s.Caret.reset();
    s.ObjectEnv.reset();
    s.Lines.reset();
    s.TextFinder.reset();
}

TCaret& TRtCustomRtfEdit::Caret() { return *st_->Caret; }
TRtObjectEnv& TRtCustomRtfEdit::ObjectEnv() { return *st_->ObjectEnv; }
TRtTextFinder& TRtCustomRtfEdit::TextFinder() { return *st_->TextFinder; }
TRtRtfStrings& TRtCustomRtfEdit::Lines() { return *st_->Lines; }

void TRtCustomRtfEdit::SetReadOnly(bool value) { Engine().ReadOnly = value; }
bool TRtCustomRtfEdit::GetReadOnly() const { return Engine().ReadOnly; }

// ---- life cycle ----

void TRtCustomRtfEdit::SetParent(fw::TWinControl* parent) {
    if (!parent && st_->WindowCreated) DestroyWnd();
    TRtCustomRtfEditPrint::SetParent(parent);
    if (parent && !st_->WindowCreated) CreateWnd();
}

void TRtCustomRtfEdit::Loaded() {
    TRtEditorEngine& e = Engine();
    e.ScrollY = 0;
    e.HorzScroll = 0;
    st_->NormalCursor = Cursor();
    st_->IsLoaded = true;
    UpdateToolControls();
}

bool TRtCustomRtfEdit::IsLoaded() const { return st_->IsLoaded; }
bool TRtCustomRtfEdit::WindowCreated() const { return st_->WindowCreated; }
uint32_t TRtCustomRtfEdit::WindowStyle() const { return st_->Style; }
uint32_t TRtCustomRtfEdit::WindowExStyle() const { return st_->ExStyle; }

void TRtCustomRtfEdit::CreateParams(uint32_t& style, uint32_t& exStyle) {
    style = 0;
    exStyle = 0;
    if (st_->Transparent) exStyle |= WS_EX_TRANSPARENT;
    if (TabStop()) style |= WS_TABSTOP;
}

void TRtCustomRtfEdit::CreateWnd() {
    if (!Parent()) return;
    State& s = *st_;
    TRtEditorEngine& e = Engine();
    // A control that never heard Loaded from its form is loaded with its first window.
    if (!s.IsLoaded) Loaded();
    CreateParams(s.Style, s.ExStyle);
    s.WindowCreated = true;
    s.AutoZoomPending = false;
    e.PendingUpdateBits = 0;
    if (s.WYSIWYG) {
        if (!PrinterReference().Selected) SelectDefaultPrinterDC();
        // Without a printer the text is laid out for the screen.
        if (!PrinterReference().Selected) e.WYSIWYG = false;
    }
    s.Style |= WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    if (s.BorderStyle == fw::TBorderStyle::bsSingle) s.Style |= WS_BORDER;
    e.SetCanvas(&Canvas());
    e.OriginX = e.OriginY = BorderInset();
    e.SetWindowHeight(TextAreaHeight());
    e.WindowWidth = TextAreaWidth();
    e.LayoutWidth = e.IsRm1440() ? e.ScreenToLayout(e.WindowWidth) : e.WindowWidth;
    if (e.TextWidthTwips < 0) e.TextWidthTwips = fw::MulDiv(TextAreaWidth(), 1440, e.ScreenPixelsPerInch);
    e.PageAreaMargins = TRtRect{};
    e.UpdateClipMargins();
    // Suspension ends: the engine measures with the window's canvas and lays the text out.
    e.SetPaintModes(0);
    e.UpdateEditBoxMode();
    TakeWritingAttrAtCursor(e);
    if (MemoryFormat() == TRtMemoryFormat::fmPlainText) {
        e.InitDefaultMetrics();
        e.MeasureAttr(e.WritingAttr);
        e.ReformatAll();
    }
    UpdateBackground();
    UpdateVertScrollBar();
    Invalidate();
}

void TRtCustomRtfEdit::DestroyWnd() {
    Engine().SetPaintModes(rtpmSuspended);
    st_->WindowCreated = false;
}

void TRtCustomRtfEdit::RecreateWnd() {
    if (!st_->WindowCreated) return;
    DestroyWnd();
    CreateWnd();
}

// ---- window messages ----

void TRtCustomRtfEdit::WndProc(fw::TMessage& m) {
    State& s = *st_;
    switch (m.Msg) {
    case fw::WM_ERASEBKGND:
        if (s.Transparent || Engine().HasBackgroundPicture()) {
            m.Result = 1;
            return;
        }
        break;
    case fw::WM_SIZE:
        TRtCustomRtfEditPrint::WndProc(m);
        // The engine takes the new text area at once (its bars and clip margins follow it);
        // an auto zoom without word wrap is fitted afterwards, once, to the last of however
        // many sizes arrive.
        UpdateClientSize();
        if (s.AutoZoom != TRtAutoZoom::rtAutoZoomOff && !Engine().WordWrap) PostAutoZoom();
        return;
    case WM_RT_UPDATE: break;
    case fw::WM_SETTEXT: {
        TRtCustomRtfEditPrint::WndProc(m);
        // The window's text is the document: read with format detection, reported as a change.
        if (s.WindowCreated) SetTextString(m.LParam ? reinterpret_cast<const char*>(m.LParam) : "");
        return;
    }
    case fw::WM_GETDLGCODE: m.Result = DialogCode(); return;
    case fw::WM_CUT:
        if (CanEdit()) CutToClipboard();
        return;
    case fw::WM_PASTE:
        if (CanEdit()) PasteFromClipboard();
        return;
    case fw::WM_COPY: CopyToClipboard(); return;
    case fw::WM_CLEAR: DeleteSelection(); return;
    case CM_CTL3DCHANGED:
        TRtCustomRtfEditPrint::WndProc(m);
        Invalidate();
        return;
    case CN_COMMAND:
        if (fw::HiWord(static_cast<fw::LPARAM>(m.WParam)) == EN_CHANGE) {
            DoChange();
            return;
        }
        break;
    default: break;
    }
    TRtCustomRtfEditPrint::WndProc(m);
}

fw::LRESULT TRtCustomRtfEdit::DialogCode() const {
    fw::LRESULT code = fw::DLGC_WANTARROWS + fw::DLGC_WANTALLKEYS + fw::DLGC_WANTCHARS;
    if (st_->WantTabs) code += fw::DLGC_WANTTAB;
    return code;
}

void TRtCustomRtfEdit::Invalidate() {
    if (!st_ || st_->Destroying || Destroying()) return;
    if (Engine().RepaintLock) return;
    if (st_->Transparent && Parent()) Parent()->Invalidate();
    TRtCustomRtfEditPrint::Invalidate();
}

// ---- painting ----

void TRtCustomRtfEdit::Paint() {
    State& s = *st_;
    TRtEditorEngine& e = Engine();
    fw::TCanvas& canvas = Canvas();
    // The part of the window marked for painting (none: all of it).
    const bool partial = canvas.HasClipRegion();
    const fw::TRect update = partial ? canvas.ClipRegion().Bounds() : fw::TRect{};
    if (!s.WindowCreated || s.UpdateLockCount >= 1) return;
    if (e.ReformatPending) {
        e.ReformatPending = false;
        e.ReformatAll();
    }
    if (s.Transparent) {
        // What the parent shows beneath the control becomes the picture the text stands on.
        if (Focused()) HideCaret();
        const int32_t w = std::max(1, ClientWidth()), h = std::max(1, ClientHeight());
        if (!e.Background) e.Background = std::make_unique<fw::TBitmap>();
        e.Background->SetSize(w, h);
        fw::TCanvas& bg = e.Background->Canvas();
        bg.Brush().SetColor(Parent() ? Parent()->Color() : Color());
        bg.Brush().SetStyle(fw::TBrushStyle::bsSolid);
        bg.FillRect(fw::Rect(0, 0, w, h));
        if (auto* parent = dynamic_cast<fw::TCustomControl*>(Parent()))
            bg.CopyRect(fw::Rect(0, 0, w, h), parent->BackBuffer().Canvas(),
                        fw::Rect(Left(), Top(), Left() + w, Top() + h));
        if (Focused()) ShowCaret();
        e.BackgroundScrolling = false;
        e.PaintMode &= ~rtpmTransparent;
    }
    if (e.RepaintLock) return;
    EndScrollTracking();
    if (Visible()) {
        e.SetWindowHeight(TextAreaHeight());
        e.PageAreaMargins = TRtRect{};
        e.UpdateClipMargins();
        // The area to paint again, in the text area's own coordinates.
        if (partial && !update.IsEmpty())
            e.PaintArea(std::max(0, update.Left - e.OriginX), std::max(0, update.Top - e.OriginY), update.Height(),
                        update.Width());
        else
            e.PaintAll();
        PaintBorder();
    }
    if (Focused()) ShowCaret();
}

void TRtCustomRtfEdit::PaintBorder() {
    if (!st_ || st_->BorderStyle != fw::TBorderStyle::bsSingle || !st_->WindowCreated) return;
    // The single border is the window's frame: one dark line round the control.
    fw::TCanvas& canvas = Canvas();
    fw::TBrush saved;
    saved.Assign(canvas.Brush());
    canvas.Brush().SetColor(fw::clWindowFrame);
    canvas.Brush().SetStyle(fw::TBrushStyle::bsSolid);
    canvas.FrameRect(fw::Rect(0, 0, Width(), Height()));
    canvas.Brush().Assign(saved);
}

// ---- events ----

// A window that handles hyperlinks gets them; otherwise a web or mail link is followed through
// the program's URL opener (which opens nothing but http, https and mailto links). The target
// is the hidden text after the link, or the link's own text when it has none.
void TRtCustomRtfEdit::DoHyperLink(const std::string& text, const std::string& stamp, int32_t lineNumber) {
    if (HyperLinkEvent) {
        HyperLinkEvent(this, text, stamp, lineNumber);
        return;
    }
    const std::string target = fw::Trim(stamp.empty() ? text : stamp);
    if (fw::IsAllowedURL(target)) fw::OpenURL(target);
}

void TRtCustomRtfEdit::DoEditState(fw::TObject* sender, bool selectionMarked, bool clipboardNotEmpty) {
    if (EditStateEvent) EditStateEvent(sender, selectionMarked, clipboardNotEmpty);
}

void TRtCustomRtfEdit::DoChange() {
    if (OnChange) OnChange(this);
}

// ---- edit permission ----

bool TRtCustomRtfEdit::CanEdit() {
    EndScrollTracking();
    if (GetReadOnly()) return false;
    State& s = *st_;
    TRtEditorEngine& e = Engine();
    if (!s.DeletePending) {
        // The edit-box engine keeps the whole text as it was before each edit, so that an edit
        // which overflows a limited box can be taken back whole.
        const bool undoActive = e.OverflowEngine && e.EditOptions.Contains(rtActivateUndo);
        if (undoActive && !s.KeyDeletion) {
            if (EditBoxModes.Contains(rtemLimitTextHeight) && e.FormattedTextHeight - e.LayoutHeight > 4) return false;
            e.TakeEditBoxCopy();
            s.UndoCopyValid = true;
        }
    } else {
        s.UndoCopyValid = false;
        s.DeletePending = false;
    }
    s.EditFlag = true;
    Modified = true;
    return true;
}

// ---- embedded objects ----

void TRtCustomRtfEdit::AttachObject(TRtObject* obj, bool& callAgain) {
    if (!obj) return;
    State& s = *st_;
    TRtEditorEngine& e = Engine();
    if (OnTextObjectLoadStreamEvent) obj->OnLoadStream = OnTextObjectLoadStreamEvent;
    obj->OnObjectClick = [this](TRtObject* o) { ObjectClick(o); };
    obj->OnObjectMouseMove = [this](TRtObject* o, fw::TShiftState shift, int x, int y) {
        ObjectMouseMove(o, shift, x, y);
    };
    obj->OnObjectMouseDown = [this](TRtObject* o, fw::TMouseButton b, fw::TShiftState shift, int x, int y) {
        ObjectMouseDown(o, b, shift, x, y);
    };
    obj->OnObjectMouseUp = [this](TRtObject* o, fw::TMouseButton b, fw::TShiftState shift, int x, int y) {
        ObjectMouseUp(o, b, shift, x, y);
    };
    s.CurrentObject = obj;
    const std::string name = obj->StreamName();
    if (!obj->DataLoaded && !name.empty()) {
        auto* image = dynamic_cast<TRtOImageObject*>(obj);
        auto askLoadStream = [&] {
            bool done = obj->DataLoaded;
            s.InLoadStreamEvent = true;
            try {
                OnTextObjectLoadStreamEvent(obj, name, 1, done);
            } catch (...) {
                s.InLoadStreamEvent = false;
                throw;
            }
            s.InLoadStreamEvent = false;
            obj->DataLoaded = done;
        };
        if (OnHTMLBitmapRequest && image) {
            std::unique_ptr<fw::TGraphic> graphic;
            OnHTMLBitmapRequest(this, name, graphic);
            if (graphic) {
                obj->DataLoaded = true;
                try {
                    fw::TPicture* picture = image->GetPicture();
                    if (auto* b = dynamic_cast<fw::TBitmap*>(graphic.get())) {
                        if (picture) picture->Bitmap().Assign(*b);
                    } else if (auto* m = dynamic_cast<fw::TMetafile*>(graphic.get())) {
                        if (picture) picture->Assign(*m);
                    } else {
                        throw fw::Exception(RtMessage(56532));
                    }
                } catch (const std::exception&) {
                    // the object shows without a picture
                }
            }
            if (!obj->DataLoaded && OnTextObjectLoadStreamEvent) askLoadStream();
        } else if (OnTextObjectLoadStreamEvent && !s.InLoadStreamEvent) {
            askLoadStream();
        } else {
            obj->DataLoaded = true;
            // A document names its pictures relative to its own folder; any other name (absolute,
            // or climbing out with "..") is not read.
            const std::string folder = !e.HTMLFilePath.empty() ? e.HTMLFilePath : e.LastLoadFolder;
            const std::string path = DocumentRelativePath(folder, name);
            if (!path.empty() && fw::FileExists(path)) {
                try {
                    obj->LoadFromFile(path);
                } catch (const std::exception&) {
                    // a file that does not load leaves the object without data
                }
            }
        }
    }
    if (OnTextObjectCheckProperties) {
        s.CurrentObject = obj;
        OnTextObjectCheckProperties(obj, callAgain);
    }
}

void TRtCustomRtfEdit::DisplayAttrChanged(uint32_t styleMask, int layoutFlag) {
    if (!st_ || !st_->WindowCreated || st_->Destroying) return;
    TRtEditorEngine& e = Engine();
    if (layoutFlag != 0) {
        if (!e.MarkParagraphsWithStyle(styleMask)) return;
        // The measured fonts of the marked characters changed with the display attribute.
        e.MetricsCache().Clear();
        e.MeasureAttr(e.WritingAttr);
        ReformatChangedParagraphs();
    } else {
        e.Repaint();
    }
}

void TRtCustomRtfEdit::ReformatChangedParagraphs() {
    TRtEditorEngine& e = Engine();
    e.ReformatChanged(false);
    UpdateVertScrollBar();
    Invalidate();
}

void TRtCustomRtfEdit::IconSelection(fw::TComponent*, int&, const std::string&, int, int, int) {}
void TRtCustomRtfEdit::ListSelection(fw::TComponent*, int&, const std::string&, int) {}

}  // namespace richtext
