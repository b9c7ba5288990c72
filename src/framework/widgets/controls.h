#pragma once
// The control model. TControl is anything placed on a form: position and size, visibility,
// caption, font, colour, hint, cursor, alignment and the mouse events. TWinControl can hold
// other controls, take the focus and receive keys. TCustomControl and TGraphicControl draw
// themselves through a Canvas that paints into a persistent back buffer: the Canvas can be
// drawn on at any moment (inside or outside Paint) and the screen copy follows at the next
// paint; Paint is called only when the buffer needs redrawing (first showing, a size change,
// Invalidate).
//
// Every control owns one Qt widget. Qt events become framework calls (keys become virtual-key
// codes and shift states), and every call into the program's handlers runs under the
// application's exception handler, so an exception in a handler shows a message box and the
// program goes on.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/set.h"
#include "framework/core/component.h"
#include "framework/graphics/canvas.h"
#include "framework/graphics/colors.h"
#include "framework/graphics/geometry.h"
#include "framework/widgets/keys.h"
#include "framework/widgets/messages.h"

class QWidget;
class QEvent;

namespace fw {

class TWinControl;
class TCustomForm;
class TFont;
class TCanvas;
class TBitmap;
class TPopupMenu;
class ControlBridge;

enum class TAlign : uint8_t { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
enum class TAlignment : uint8_t { taLeftJustify, taRightJustify, taCenter };
enum class TBorderStyle : uint8_t { bsNone, bsSingle };
enum class TScrollStyle : uint8_t { ssNone, ssHorizontal, ssVertical, ssBoth };

// Cursors: the stock cursors are negative numbers.
using TCursor = int16_t;
inline constexpr TCursor crDefault = 0;
inline constexpr TCursor crNone = -1;
inline constexpr TCursor crArrow = -2;
inline constexpr TCursor crCross = -3;
inline constexpr TCursor crIBeam = -4;
inline constexpr TCursor crSizeNESW = -6;
inline constexpr TCursor crSizeNS = -7;
inline constexpr TCursor crSizeNWSE = -8;
inline constexpr TCursor crSizeWE = -9;
inline constexpr TCursor crUpArrow = -10;
inline constexpr TCursor crHourGlass = -11;
inline constexpr TCursor crDrag = -12;
inline constexpr TCursor crNoDrop = -13;
inline constexpr TCursor crHSplit = -14;
inline constexpr TCursor crVSplit = -15;
inline constexpr TCursor crMultiDrag = -16;
inline constexpr TCursor crSQLWait = -17;
inline constexpr TCursor crNo = -18;
inline constexpr TCursor crAppStart = -19;
inline constexpr TCursor crHelp = -20;
inline constexpr TCursor crHandPoint = -21;
inline constexpr TCursor crSizeAll = -22;
inline constexpr TCursor crSize = -22;

// A cursor shape as the window system holds it; 0 is the window's own default shape.
using HCURSOR = uintptr_t;
// Makes a cursor from a monochrome picture as the classic call does: per pixel, AND 1 and
// XOR 0 is transparent, AND 0 XOR 0 black, AND 0 XOR 1 white, AND 1 XOR 1 inverted (shown
// black). Rows are padded to 16 bits. The hot spot is the pixel that points.
HCURSOR CreateCursor(int hotX, int hotY, int width, int height, const uint8_t* andMask, const uint8_t* xorMask);
// A cursor from a picture of the program's own; pixels of the transparent colour do not show.
HCURSOR CreateCursorFromBitmap(const TBitmap& image, TColor transparentColor, int hotX, int hotY);
// Shows the cursor over the window whose WM_SETCURSOR is being handled (else the window under
// the mouse); returns the one shown before.
HCURSOR SetCursor(HCURSOR cursor);
// The hot spot of a cursor made by CreateCursor or CreateCursorFromBitmap ((0, 0) for others).
TPoint CursorHotSpot(HCURSOR cursor);

// The sender of events: every framework object is a TPersistent.
using TObject = TPersistent;

using TNotifyEvent = std::function<void(TObject* Sender)>;

enum class TAnchorKind : uint8_t { akLeft, akTop, akRight, akBottom };
// Which edges of its parent a control keeps its distance to; bit i is the kind with ordinal i.
using TAnchors = TSet<TAnchorKind, 4>;

// The limits of a control's size; 0 is no limit.
struct TSizeConstraints {
    int MinWidth = 0, MinHeight = 0, MaxWidth = 0, MaxHeight = 0;
};

// How far a form laid out for one font grows for another: across by MX/DX (the ratio of the
// fonts' average character widths), down by MY/DY (the ratio of their text heights).
struct TFontScale {
    int MX = 1, DX = 1, MY = 1, DY = 1;
    bool Identity() const { return MX == DX && MY == DY; }
    int X(int v) const;
    int Y(int v) const;
};

enum class TDragMode : uint8_t { dmManual, dmAutomatic };
enum class TDragState : uint8_t { dsDragEnter, dsDragLeave, dsDragMove };
using TDragOverEvent =
    std::function<void(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept)>;
using TDragDropEvent = std::function<void(TObject* Sender, TObject* Source, int X, int Y)>;
using TEndDragEvent = std::function<void(TObject* Sender, TObject* Target, int X, int Y)>;
using TStartDragEvent = std::function<void(TObject* Sender)>;
using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TKeyEvent = std::function<void(TObject* Sender, uint16_t& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;
using TMouseWheelEvent =
    std::function<void(TObject* Sender, TShiftState Shift, int WheelDelta, TPoint MousePos, bool& Handled)>;
using TMessageEvent = std::function<void(TMessage& Msg, bool& Handled)>;

// The Source of a drag that brings files from another program: their full names.
class TDroppedFiles : public TObject {
public:
    std::string ClassName() const override { return "TDroppedFiles"; }
    std::vector<std::string> Files;
};

class TControl : public TComponent {
    friend void NativeInput(TControl*, const TMessage&);

public:
    explicit TControl(TComponent* AOwner);
    ~TControl() override;
    std::string ClassName() const override { return "TControl"; }

    TWinControl* Parent() const { return parent_; }
    virtual void SetParent(TWinControl* parent);
    // The form this control stands on (itself for a form), or nullptr.
    TCustomForm* ParentForm() const;

    // Position relative to the parent's client area, size of the whole control.
    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
    void SetTop(int v) { SetBounds(left_, v, width_, height_); }
    void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
    void SetHeight(int v) { SetBounds(left_, top_, width_, v); }
    virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
    TRect BoundsRect() const { return Bounds(left_, top_, width_, height_); }
    void SetBoundsRect(const TRect& r) { SetBounds(r.Left, r.Top, r.Width(), r.Height()); }
    // The area inside the borders, in the control's own coordinates.
    virtual TRect ClientRect() const;
    int ClientWidth() const { return ClientRect().Width(); }
    int ClientHeight() const { return ClientRect().Height(); }
    void SetClientWidth(int w) { SetBounds(left_, top_, width_ - ClientWidth() + w, height_); }
    void SetClientHeight(int h) { SetBounds(left_, top_, width_, height_ - ClientHeight() + h); }
    TPoint ClientToScreen(const TPoint& p) const;
    TPoint ScreenToClient(const TPoint& p) const;

    bool Visible() const { return visible_; }
    virtual void SetVisible(bool v);
    // Asks the parent to bring the control into view first (ShowControl), then shows it.
    void Show();
    void Hide() { SetVisible(false); }
    // Visible and every parent visible up to a showing form.
    bool Showing() const;
    bool Enabled() const { return enabled_; }
    virtual void SetEnabled(bool v);

    // Caption and Text are the same text (a label's caption, an edit's contents).
    std::string Caption() const { return GetText(); }
    void SetCaption(const std::string& s) { SetText(s); }
    std::string Text() const { return GetText(); }
    void SetText(const std::string& s);
    int GetTextLen() const { return static_cast<int>(GetText().size()); }

    TFont* Font() const { return font_.get(); }
    void SetFont(const TFont& f);
    bool ParentFont() const { return parentFont_; }
    void SetParentFont(bool v);
    TColor Color() const { return color_; }
    void SetColor(TColor c);
    bool ParentColor() const { return parentColor_; }
    void SetParentColor(bool v);

    const std::string& Hint() const { return hint_; }
    void SetHint(const std::string& h);
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool v);
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor c);
    TAlign Align() const { return align_; }
    void SetAlign(TAlign a);
    TPopupMenu* PopupMenu() const { return popupMenu_; }
    void SetPopupMenu(TPopupMenu* m);
    // Anchored to the right or bottom, a control follows that edge when its parent resizes
    // (with both opposite anchors it stretches).
    TAnchors Anchors() const { return anchors_; }
    void SetAnchors(TAnchors a) { anchors_ = a; }
    const TSizeConstraints& Constraints() const { return constraints_; }
    void SetConstraints(const TSizeConstraints& c);
    // Scales position, size and size limits (a window's children too) as a form does when the
    // screen font differs from the font it was laid out for.
    virtual void ChangeFontScale(const TFontScale& s);

    // Dragging one control onto another (inside the program).
    TDragMode DragMode() const { return dragMode_; }
    void SetDragMode(TDragMode m) { dragMode_ = m; }
    TCursor DragCursor() const { return dragCursor_; }
    void SetDragCursor(TCursor c) { dragCursor_ = c; }
    // Starts dragging this control: at once, or once the mouse moved threshold pixels
    // (5 when negative) with the button held.
    void BeginDrag(bool Immediate, int Threshold = -1);
    // Ends the drag; with drop, the control under the mouse that accepts it gets it.
    void EndDrag(bool Drop);
    // True from BeginDrag on, also while a drag waits for its threshold, as the class
    // library's Dragging answers.
    bool Dragging() const;
    // The drag passed its threshold (or started at once): the mouse now drags.
    bool DragStarted() const;
    // Another control is dragged over this one: Accept says whether it may drop here.
    virtual void DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept);
    virtual void DragDrop(TObject* Source, int X, int Y);
    virtual void DoStartDrag();
    virtual void DoEndDrag(TObject* Target, int X, int Y);
    // Files dragged from another program reach DragOver and DragDrop too, with a
    // TDroppedFiles as Source, once the control takes them.
    bool AcceptFileDrops() const { return acceptFileDrops_; }
    void SetAcceptFileDrops(bool v);
    TDragOverEvent OnDragOver;
    TDragDropEvent OnDragDrop;
    TStartDragEvent OnStartDrag;
    TEndDragEvent OnEndDrag;

    // Marks the whole control for redrawing; Update paints what is marked now; Repaint both.
    virtual void Invalidate();
    void Update();
    void Repaint();
    void Refresh() { Repaint(); }
    void BringToFront();
    void SendToBack();

    // Messages: Perform runs the handler now and returns its result.
    LRESULT Perform(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
    virtual void WndProc(TMessage& Message);
    // The handle that names this control in PostMessage / SendMessage.
    HWND Handle() const { return handle_; }
    bool HandleAllocated() const { return true; }

    // Mouse capture: while set, every mouse move and release goes to this control.
    bool MouseCapture() const;
    void SetMouseCapture(bool v);

    void Click();
    // The framework's own reaction to a click (buttons set the form's modal result first);
    // then OnClick.
    virtual void DoClick();

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;
    TNotifyEvent OnResize;

    // Framework side (Qt code only).
    QWidget* Widget() const;
    // The widget the children of this control are placed on.
    virtual QWidget* ClientWidget() const;
    // Raised by the bridge for Qt events; public for the bridge and the test driver.
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseMove(TShiftState Shift, int X, int Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void DblClick();
    // The wheel turned: by default DoMouseWheelDown or DoMouseWheelUp; true when handled.
    virtual bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos);
    virtual bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos);
    virtual bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos);
    // The size actually changed (by code or by the user).
    virtual void Resize();
    // The control's accelerator character (the letter after "&" in its caption) was pressed;
    // returns true when the control took it.
    virtual bool DialogChar(char ch);
    // True when "&x" in the caption marks ch (letter case ignored); a control with other
    // accelerators (a grid's column headings) answers for them.
    virtual bool IsAccel(char ch) const;
    // The Qt geometry changed underneath (a form resized or moved by the window system).
    void WidgetGeometryChanged(int l, int t, int w, int h);
    // The control's default handler after WndProc: runs the framework's own reaction. Input
    // messages (mouse, WM_MOUSEWHEEL, and keys at a TWinControl) call the virtual handlers
    // (MouseDown, KeyDown, KeyPress ...) and then let the Qt widget do its own part, so a
    // message sent or posted by code acts as the user's input would; WM_NCHITTEST answers
    // HTCLIENT, WM_SETCURSOR shows the control's Cursor (or asks the parent), WM_CANCELMODE
    // ends a capture or a drag.
    virtual void DefaultHandler(TMessage& Message);

protected:
    // Takes ownership of the widget and applies every property to it.
    void AttachWidget(QWidget* w);
    virtual std::string GetText() const { return text_; }
    // Stores the text and shows it; the base keeps it in text_.
    virtual void SetTextValue(const std::string& s);
    virtual void TextChanged() {}
    // Applies font and colours to the widget (after a change here or at the parent).
    virtual void ApplyFont();
    virtual void ApplyColor();
    virtual void FontChanged();
    virtual void ParentFontChanged();
    virtual void ParentColorChanged();
    virtual void VisibleChanging() {}
    void RequestAlign();
    ControlBridge* Bridge() const { return bridge_.get(); }
    // Whether a left press and release over the control clicks it (OnClick) through the
    // window's mouse messages; off for controls whose own press logic clicks.
    void SetMouseClicks(bool v);
    // A Qt event of the control's widget before the framework's own handling; true consumes it.
    virtual bool HandleQtEvent(QEvent*) { return false; }

    std::string text_;
    TColor color_ = clBtnFace;

private:
    friend class TWinControl;
    friend class ControlBridge;
    void PushGeometry();
    void PushVisible();
    void PushCursor();
    void MouseMessage(TMessage& Message);
    void CancelMode();

    TWinControl* parent_ = nullptr;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool visible_ = true;
    bool enabled_ = true;
    bool parentFont_ = true;
    bool parentColor_ = false;
    bool showHint_ = false;
    bool inFontChange_ = false;
    std::string hint_;
    TCursor cursor_ = crDefault;
    TAlign align_ = TAlign::alNone;
    TPopupMenu* popupMenu_ = nullptr;
    TAnchors anchors_{TAnchorKind::akLeft, TAnchorKind::akTop};
    TSizeConstraints constraints_;
    TDragMode dragMode_ = TDragMode::dmManual;
    TCursor dragCursor_ = crDrag;
    bool acceptFileDrops_ = false;
    bool pressedInside_ = false;  // the left button went down on this control (for Click)
    std::unique_ptr<TFont> font_;
    std::unique_ptr<ControlBridge> bridge_;
    HWND handle_ = 0;
};

class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* AOwner);
    ~TWinControl() override;
    std::string ClassName() const override { return "TWinControl"; }

    int ControlCount() const { return static_cast<int>(controls_.size()); }
    TControl* Controls(int index) const { return controls_.at(static_cast<size_t>(index)); }
    // Finds a child (not a grandchild) at a client point; nullptr when none.
    TControl* ControlAtPos(const TPoint& p, bool allowDisabled = false) const;
    bool ContainsControl(const TControl* c) const;

    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool v);
    // Position in the parent's tab order; setting moves the siblings after it.
    int TabOrder() const;
    void SetTabOrder(int order);
    // Visible, enabled, and every parent too.
    bool CanFocus() const;
    bool Focused() const;
    virtual void SetFocus();
    // The children in tab order.
    std::vector<TWinControl*> TabList() const;
    // A child is about to be shown (Show): a container showing one child at a time (a
    // notebook) brings it into view. Controls that show their own parts (a grid's editor)
    // never select a page this way, as only the child's own parent is asked.
    virtual void ShowControl(TControl* AControl);

    // Lays out the children with an Align other than alNone inside the client area.
    void Realign();
    void DisableAlign() { ++alignLock_; }
    void EnableAlign();

    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TKeyPressEvent OnKeyPress;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TMouseWheelEvent OnMouseWheel;

    // Raised by the bridge; a handler sets Key to 0 to swallow the key.
    virtual void KeyDown(uint16_t& Key, TShiftState Shift);
    virtual void KeyUp(uint16_t& Key, TShiftState Shift);
    virtual void KeyPress(char& Key);
    virtual void DoEnter();
    virtual void DoExit();
    // The control the form counts as focused while this one holds the keyboard focus: itself,
    // or the control it works for (an in-place editor names its grid, so that the focus moving
    // between the two is neither's exit and the form's ActiveControl stays the grid).
    virtual TWinControl* FocusOwner() { return this; }
    // The keys the control handles itself rather than the form (WM_GETDLGCODE answers).
    virtual LRESULT DialogCode() const { return 0; }
    void Resize() override;
    void DefaultHandler(TMessage& Message) override;
    // A child moved or changed its size.
    virtual void ChildBoundsChanged(TControl*) {}
    // The part of the client area the aligned children share (a panel keeps its bevels).
    virtual void AdjustClientRect(TRect&) const {}
    // The children first, then the control itself; the new size is the anchors' new origin,
    // so anchored children are not moved a second time.
    void ChangeFontScale(const TFontScale& s) override;

protected:
    // The control's own part of ChangeFontScale (a form keeps its place on the screen).
    virtual void ScaleOwnBounds(const TFontScale& s);
    void ParentFontChanged() override;
    void ParentColorChanged() override;
    // A control that takes the focus on a click only while it is a tab stop (a click on it
    // otherwise leaves the focus where it was).
    void TakeClickFocusOnlyAsTabStop();

private:
    friend class TControl;
    void InsertControl(TControl* c);
    void RemoveControl(TControl* c);
    void AlignControls();
    void ApplyTabOrder();

    void AnchorControls(int dw, int dh);
    std::vector<TControl*> controls_;
    std::vector<TWinControl*> tabList_;
    int anchorWidth_ = -1, anchorHeight_ = -1;
    bool tabStop_ = false;
    bool clickFocusOnlyAsTabStop_ = false;
    int alignLock_ = 0;
    bool aligning_ = false;
};

// The back buffer shared by TCustomControl and TGraphicControl.
class TPaintBuffer {
public:
    TPaintBuffer();
    ~TPaintBuffer();
    TBitmap& Bitmap() { return *bitmap_; }
    TCanvas& Canvas();
    // Sizes the buffer; true when the size changed (the pixels then need a full paint).
    bool Ensure(int w, int h);

private:
    std::unique_ptr<TBitmap> bitmap_;
};

class TCustomControl : public TWinControl {
public:
    explicit TCustomControl(TComponent* AOwner);
    ~TCustomControl() override;
    std::string ClassName() const override { return "TCustomControl"; }

    // The canvas of the back buffer. Drawing on it at any time shows at the next paint.
    TCanvas& Canvas();
    void Invalidate() override;
    // Marks part of the control for painting: Paint then runs with the canvas clipped to the
    // marked area, which is erased first.
    void InvalidateRect(const TRect& r);
    void ValidateRect(const TRect& r);
    // Paints the marked part of the buffer; called by the paint event, and by snapshots.
    void PaintBuffer();
    // The buffer as it is now.
    TBitmap& BackBuffer() { return buffer_.Bitmap(); }
    // True once Paint has filled the buffer since the last Invalidate.
    bool BufferValid() const { return invalid_.IsEmpty(); }
    // The area not covered by the window scroll bars.
    TRect ClientRect() const override;
    void Resize() override;
    // Moves the pixels of scroll by (dx, dy) within clip; the uncovered part is marked for
    // painting when invalidate is set.
    void ScrollBuffer(int dx, int dy, const TRect& scroll, const TRect& clip, bool invalidate);

protected:
    virtual void Paint() {}

private:
    TPaintBuffer buffer_;
    TRegion invalid_;
    bool painting_ = false;
};

class TGraphicControl : public TControl {
public:
    explicit TGraphicControl(TComponent* AOwner);
    ~TGraphicControl() override;
    std::string ClassName() const override { return "TGraphicControl"; }

    // The canvas of the back buffer, in the control's own coordinates.
    TCanvas& Canvas();
    void Invalidate() override;
    // Paints the buffer when it needs it (also when the part given, in the control's
    // coordinates, lies outside the part it holds: the buffer then moves there first).
    void PaintBuffer();
    void PaintBuffer(const TRect& needed);
    // The buffer: its pixel (0, 0) is the control's point BufferRect().TopLeft().
    TBitmap& BackBuffer() { return buffer_.Bitmap(); }
    // The part of the control the buffer holds: all of it, unless the control is longer than
    // a buffer is kept for on an axis (buffer_band.h); then the part in view with a margin,
    // drawn again by Paint whenever the view leaves it.
    TRect BufferRect() const { return band_; }
    bool BufferValid() const { return !needsPaint_; }
    // A graphic control shows its parent through the parts it does not paint.
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool v);

protected:
    virtual void Paint() {}

private:
    // Places the buffer over the part it must hold now (with needed in it, when given); true
    // when that part moved or changed size, so its pixels need a full paint.
    bool PlaceBuffer(const TRect* needed);
    TPaintBuffer buffer_;
    TRect band_;
    bool needsPaint_ = true;
    bool painting_ = false;
    bool transparent_ = false;
};

// The parts of a hint "short|long" (the whole hint when it has no bar).
std::string GetShortHint(const std::string& hint);
std::string GetLongHint(const std::string& hint);

// The control whose Qt widget is w (or one of its parents), or nullptr.
TControl* FindControl(QWidget* w);
// The control a handle names, or nullptr.
TControl* FindControlByHandle(HWND wnd);
// The control that holds the mouse capture, or nullptr. Taking the capture from another
// control sends that one WM_CANCELMODE.
TControl* GetCaptureControl();
void SetCaptureControl(TControl* c);

// The drag in progress (framework side: the bridge feeds it the mouse). True when the event
// belonged to the drag.
bool DragMouseMove(const TPoint& screen);
bool DragMouseUp(const TPoint& screen);
bool DragMouseDown(TControl* c, const TPoint& screen);
// Where the mouse is on the screen, as its last event said.
void NoteMousePosition(const TPoint& screen);
// Cancels a drag in progress (Escape).
bool CancelDrag();
// The control that accepts drops at a screen point (the control under it), or nullptr.
TControl* FindDragTarget(const TPoint& screen, bool allowDisabled);

}  // namespace fw
