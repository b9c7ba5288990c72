// The mouse in the editor window: clicks, selection, hyperlinks, embedded objects, table
// columns and the start of a drag (the drop is in drag_drop.cpp).
//
// Mouse events arrive in window pixels. The engine's hit tests work on points of the text in
// layout units (TextPoint); cursor placement through the engine takes window pixels, since the
// engine converts them itself. Object moving and sizing count in window pixels.
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "framework/core/clock.h"
#include "framework/core/pascal.h"
#include "framework/widgets/application.h"
#include "richtext/document/rt_framework.h"
#include "richtext/document/rt_object.h"
#include "richtext/document/text_io.h"
#include "richtext/editor/window/rt_edit.h"
#include "richtext/editor/window/rt_edit_p.h"

namespace richtext {

namespace {

using State = TRtCustomRtfEdit::State;

// Time within which a second click on an object activates it (ms).
constexpr uint64_t kObjectClickTime = 500;
// Distance (layout units, both directions summed) a press inside the selection must move
// before the selection is dragged.
constexpr int32_t kDragThreshold = 6;
// A third press this soon (ms) and this near (window pixels) after a double click that selected
// a word selects the paragraph.
constexpr uint64_t kTripleClickTime = 500;
constexpr int kTripleClickSlop = 4;
// Objects never get smaller than this (twips).
constexpr int32_t kMinObjectTwips = 72;

bool IsHyperlink(const TRtCustomRtfEdit::State& st, const TAttr& a) {
    return st.HyperlinkStyleBit <= 31 && a.Style.Contains(static_cast<TOneWrtStyle>(st.HyperlinkStyleBit));
}

// The characters that end a number at a double click.
bool EndsNumber(uint8_t c) {
    return c == ' ' || c == '\t' || c == '"' || c == ';' || c == '!' || c == '?' || c == ':';
}
bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }

// Runs a mouse handler of the base class (which fires the form's event) so that a dialog
// opened by the form does not leave the editor in a half-finished mouse state.
// True when the focus left the editor meanwhile: the press then ends there, and the next press
// only brings the focus back.
template <class F>
bool GuardedInherited(TRtCustomRtfEdit& edit, State& st, F&& call) {
    st.ClickProcessing = true;
    struct Done {
        State& st;
        ~Done() { st.ClickProcessing = false; }
    } done{st};
    call();
    if (!st.FocusLostInClick) return false;
    edit.ProcessMessagesAfterFocusLoss();
    return true;
}

}  // namespace

fw::TPoint TRtCustomRtfEdit::State::TextPoint(const TRtEditorEngine& e, int x, int y) {
    const int32_t lx = e.ScreenToLayout(x - e.OriginX) - e.HorzScroll;
    const int32_t ly = e.ScreenToLayout(y - e.OriginY) + e.ScrollY;
    return {lx, ly};
}

// Selects the paragraph at a point of the text, from its start to its end (a triple click).
static void SelectParagraphAt(TRtEditorEngine& e, TRtCustomRtfEdit::State& st, const fw::TPoint& pt) {
    TParagraph* par = nullptr;
    TLine* line = nullptr;
    if (!e.FindLineAt(par, line, pt.X, pt.Y) || !par || !par->FirstLine) return;
    TLine* last = TRtRTFText::LastChunk(par);
    e.SetCursor(par, par->FirstLine, 0, false, true);
    e.CurPar = par;
    e.CurLine = last;
    e.CurPos = last->Len;
    e.SetCursor(par, last, last->Len, true, true);
    e.ShowCursor();
    st.WordSelected = true;
    st.MouseDownPoint.X += 10;
}

// Whether the selection's start point lies in the text (a stale one is not extended).
static bool AnchorInText(const TRtEditorEngine& e) {
    if (!e.SelStartPar || !e.SelStartLine) return false;
    for (TParagraph* p = e.Paragraphs; p; p = p->Next) {
        if (p != e.SelStartPar) continue;
        for (TLine* l = p->FirstLine; l; l = l->Next)
            if (l == e.SelStartLine) return e.SelStartPos >= 0 && e.SelStartPos <= l->Len;
        return false;
    }
    return false;
}

void TRtCustomRtfEdit::State::DropSelection(TRtEditorEngine& e) {
    if (e.CurPar && e.CurLine) e.SetCursor(e.CurPar, e.CurLine, e.CurPos, false, true);
}

// ---------------------------------------------------------------------------------------
// Helpers named by the mouse handling

TTextObj* TRtCustomRtfEdit::ObjectAt(int x, int y) {
    TRtEditorEngine& e = Engine();
    const fw::TPoint p = State::TextPoint(e, x, y);
    return ObjectEnv().ObjectAtPoint(p.X, p.Y);
}

bool TRtCustomRtfEdit::PointInSelection(int32_t x, int32_t y) {
    if (!DragAndDropSupport) return false;
    TRtEditorEngine& e = Engine();
    if (TTextObj* sel = e.SelectedObject) {
        if (x > sel->X && x < sel->X + sel->PixelWidth && y > sel->Y && y < sel->Y + sel->PixelHeight) return true;
    }
    TParagraph* par = nullptr;
    TLine* line = nullptr;
    if (!e.FindLineAt(par, line, x, y) || !line) return false;
    if (!(line->Flags & (0x20 | 0x40))) return false;  // the chunk carries no selected mark
    int32_t start = 0, length = 0;
    if (!e.GetSelectionRange(start, length) || length <= 0) return false;
    const int offset = e.OffsetAtX(par, line, x);
    int32_t abs = 0, c = 0, n = 0, o = 0;
    e.PositionInfo(abs, c, n, o, par, line, offset);
    return abs >= start && abs < start + length;
}

void TRtCustomRtfEdit::FocusIfPossible() {
    State& st = St();
    st.DeferredFocus = false;
    if (st.UpdateLockCount > 0 || Destroying() || !Visible() || !Enabled() || !Parent()) return;
    try {
        if (CanFocus()) SetFocus();
    } catch (...) {
    }
}

void TRtCustomRtfEdit::ProcessMessagesAfterFocusLoss() {
    State& st = St();
    st.IgnoreMouse = true;
    st.ProcessingMessages = true;
    try {
        if (fw::Application) fw::Application->ProcessMessages();
    } catch (...) {
    }
    st.IgnoreMouse = false;
    st.ProcessingMessages = false;
    st.FocusLostInClick = false;
    st.MouseTracking = false;
    st.DeferredFocus = true;
}

// ---------------------------------------------------------------------------------------
// Pressing a button

void TRtCustomRtfEdit::MouseDown(fw::TMouseButton button, fw::TShiftState shift, int x, int y) {
    State& st = St();
    TRtEditorEngine& e = Engine();
    auto inherited = [&] {
        return GuardedInherited(*this, st, [&] { TRtCustomRtfEditPrint::MouseDown(button, shift, x, y); });
    };
    if (st.IgnoreMouse) return;
    if (st.ProcessingMessages) {
        inherited();
        return;
    }
    st.FocusPress = false;
    if (st.DeferredFocus) {
        FocusIfPossible();
        st.FocusPress = true;
        return;
    }
    st.LastMouse = {x, y};
    st.WordSelected = false;

    // a press on a table column border starts resizing it
    if (st.BorderCell) {
        if (st.EditFlag) {
            st.ColumnResizing = true;
        } else if (CanEdit()) {
            MouseMove(shift, x, y);
            st.ColumnResizing = st.BorderCell != nullptr;
        }
        if (st.ColumnResizing) return;
    }

    // any object move or size from before ends
    if (st.MovingMode != State::omNone) {
        SetCursor(st.NormalCursor);
        st.MovingMode = State::omNone;
        st.MovingObject = nullptr;
        st.MovingObjectPar = nullptr;
    }

    TTextObj* obj = nullptr;
    TParagraph* par = nullptr;
    TLine* line = nullptr;
    const fw::TPoint pt = State::TextPoint(e, x, y);
    if (e.EditOptions.Contains(rtObjectSelecting)) {
        obj = ObjectAt(st.LastMouse.X, st.LastMouse.Y);
        e.FindLineAt(par, line, pt.X, pt.Y);
    }
    if (obj && par) {
        auto* ro = dynamic_cast<TRtObject*>(obj->Object);
        if (OnTextObjectMouseDown && ro) {
            st.CurrentObject = ro;
            e.GetObjectScreenRect(ro);
            OnTextObjectMouseDown(this, obj, ro, button, shift, x - ro->ScreenRect.Left, y - ro->ScreenRect.Top);
        }
        TRtObjectEnv& env = ObjectEnv();
        if (env.HandleCode != 0) {
            const uint8_t handle = env.HandleCode;
            const int32_t cursor = env.HandleCursor;
            // in a text not edited yet the first press only takes the edit permission
            if (!st.EditFlag) {
                CanEdit();
            } else if (CanEdit()) {
                st.MovingObject = obj;
                st.MovingObjectPar = par;
                st.MovingLast = {x, y};
                SetCursor(static_cast<fw::TCursor>(cursor));
                uint8_t mode = 0;
                if (handle & ohVertMiddle) mode = State::omWidth;
                else if (handle & ohHorzMiddle) mode = State::omHeight;
                else mode = State::omWidth | State::omHeight;
                if (handle & ohLeft) mode |= State::omLeftEdge;
                if (handle & ohTop) mode |= State::omTopEdge;
                st.MovingMode = mode;
                SetMouseCapture(true);
            }
        } else if (ro && obj->Anchor != 0) {
            st.MovingMode = State::omMove;
            st.MovingObject = obj;
            st.MovingObjectPar = par;
            st.MovingLast = {x, y};
            env.OnObjectMoved = [this](TTextObj* r, int32_t dx, int32_t dy, int32_t dw, int32_t dh) {
                ObjectMovedBy(r, dx, dy, dw, dh, 0);
            };
            e.GetObjectScreenRect(ro);
            env.BeginObjectDrag(ToRect(ro->ScreenRect), obj);
            st.EditFlag = true;
            SetMouseCapture(true);
        }
        return;
    }

    if (button != fw::mbLeft) {
        inherited();
        if (OnMouseDownRight) RightClickWord(button, shift, x, y);
        return;
    }

    st.MouseDownPoint = pt;
    if (DragAndDropSupport && !st.ReplayingPress && PointInSelection(pt.X, pt.Y) && !GetReadOnly()) {
        st.DragPending = true;
        st.DragStart = pt;
        st.DragWindowPoint = {x, y};
        st.DragShift = shift;
        inherited();
        return;
    }
    if (inherited()) return;
    FocusIfPossible();
    if (!e.Paragraphs) return;
    if (!st.MouseTracking && (shift.Contains(fw::ssDouble) || OneClickHyperlink)) {
        if (ActivateAt(pt.X, pt.Y)) return;
        if (st.WordSelected && shift.Contains(fw::ssDouble)) {
            st.WordClickValid = true;
            st.WordClickTick = fw::GetTickCount64();
            st.WordClickPoint = {x, y};
        }
    } else if (st.WordClickValid && !shift.Contains(fw::ssShift)) {
        // a third click: the whole paragraph
        st.WordClickValid = false;
        if (fw::GetTickCount64() - st.WordClickTick <= kTripleClickTime &&
            std::abs(x - st.WordClickPoint.X) + std::abs(y - st.WordClickPoint.Y) <= kTripleClickSlop)
            SelectParagraphAt(e, st, pt);
    }
    if (!shift.Contains(fw::ssDouble) && !st.WordSelected) st.WordClickValid = false;
    st.MouseTracking = true;
    st.TrackButton = button;
    SetMouseCapture(true);
    if (!st.WordSelected) {
        if (shift.Contains(fw::ssShift)) {
            // Shift extends the selection from where it started (or from the cursor)
            if (!AnchorInText(e)) State::DropSelection(e);
            e.MoveCursorToPoint(x, y, true, true);
        } else {
            e.MoveCursorToPoint(x, y, false, true);
            State::DropSelection(e);
        }
    }
    e.ShowCursor();
    e.NextUndoGroup();
}

// ---------------------------------------------------------------------------------------
// Moving the mouse

void TRtCustomRtfEdit::MouseMove(fw::TShiftState shift, int x, int y) {
    State& st = St();
    TRtEditorEngine& e = Engine();
    st.LastMouse = {x, y};
    st.LastShift = shift;
    if (OnTextObjectMouseMove) {
        if (TTextObj* rec = ObjectAt(x, y))
            if (auto* ro = dynamic_cast<TRtObject*>(rec->Object)) {
                st.CurrentObject = ro;
                e.GetObjectScreenRect(ro);
                OnTextObjectMouseMove(this, rec, ro, st.TrackButton, shift, x - ro->ScreenRect.Left,
                                      y - ro->ScreenRect.Top);
            }
    }
    const fw::TPoint pt = State::TextPoint(e, x, y);

    // a column border is dragged
    if (st.ColumnResizing && st.BorderCell) {
        int32_t left = 0, width = 0;
        e.CellExtent(st.BorderCell, left, width);
        const int32_t margin = e.ScreenToLayout(fw::MulDiv(e.CellInset, e.ScreenPixelsPerInch, 1440));
        const int32_t wanted = width + (pt.X - st.BorderLastX);
        if (wanted < 2 * margin) {
            st.BorderLastX = pt.X;
        } else {
            const bool column = !shift.Contains(fw::ssCtrl) && !e.EditOptions.Contains(rtTableOneCellResizing);
            const int32_t applied = e.ResizeTableColumn(st.BorderCell, wanted, column);
            st.RulerRepaint = true;
            st.BorderLastX += applied;
        }
        return;
    }

    // an object is moved or sized
    if (st.MovingMode != State::omNone && st.MovingObject && st.MovingObject->Selected &&
        (st.MovingMode == State::omMove || st.MovingObjectPar) &&
        (e.EditOptions.Contains(rtObjectResizingWidth) || e.EditOptions.Contains(rtObjectResizingHeight) ||
         e.EditOptions.Contains(rtObjectResizingKeepRatio))) {
        const int32_t dx = x - st.MovingLast.X, dy = y - st.MovingLast.Y;
        if (st.MovingMode == State::omMove) {
            ObjectEnv().MoveObjectDrag(dx, dy, 0, 0);
            st.MovingLast = {x, y};
            return;
        }
        const int32_t ppi = std::max(1, e.ScreenPixelsPerInch);
        int32_t dw = 0, dh = 0;
        if ((st.MovingMode & State::omWidth) && (st.MovingMode & State::omHeight)) {
            const int32_t d = std::abs(dx) < std::abs(dy) ? dx : dy;
            dw = dh = fw::MulDiv(d, 1440, ppi);
        } else if (st.MovingMode & State::omWidth) {
            dw = fw::MulDiv(dx, 1440, ppi);
        } else {
            dh = fw::MulDiv(dy, 1440, ppi);
        }
        st.MovingLast = {x, y};
        if (st.MovingMode & State::omLeftEdge) dw = -dw;
        if (st.MovingMode & State::omTopEdge) dh = -dh;
        if (dw == 0 && dh == 0) return;
        TTextObj* rec = st.MovingObject;
        const int32_t pageWidth = e.TextAreaTwips();
        if (pageWidth > 0) rec->Width = std::min(rec->Width, pageWidth);
        rec->Width = std::max(kMinObjectTwips, rec->Width + dw);
        rec->Height = std::max(kMinObjectTwips, rec->Height + dh);
        if (auto* ro = dynamic_cast<TRtObject*>(rec->Object)) {
            ro->SetWidthTW(rec->Width);
            ro->SetHeightTW(rec->Height);
        }
        if (rec->Anchor != 0) {
            e.UpdateTextObjectSize(rec);
            e.ReformatText();
        } else {
            e.UpdateTextObjectSize(rec);
            if (st.MovingObjectPar) {
                st.MovingObjectPar->Flags |= parChanged;
                e.MeasureParagraph(st.MovingObjectPar);
                e.WrapParagraph(st.MovingObjectPar, false);
            }
            e.Reformat(st.MovingObjectPar);
        }
        e.Repaint();
        return;
    }

    // hovering
    TParagraph* par = nullptr;
    TLine* line = nullptr;
    int offset = 0;
    if (e.FindLineAt(par, line, pt.X, pt.Y) && line) offset = e.OffsetBeforeX(par, line, pt.X);
    if (e.EditOptions.Contains(rtTableColumnResizing) || e.EditOptions.Contains(rtTableOneCellResizing)) {
        // the border belongs to the cell left of it, also when the point lies in the next cell
        const int32_t tolerance = e.ScreenToLayout(2);
        TParagraph* cells[2] = {par, nullptr};
        TLine* leftLine = nullptr;
        e.FindLineAt(cells[1], leftLine, pt.X - tolerance, pt.Y);
        for (TParagraph* cell : cells) {
            if (!IsCellPar(cell) || !(cell->Flags & parCellHasRight)) continue;
            int32_t left = 0, width = 0;
            e.CellExtent(cell, left, width);
            if (std::abs(pt.X - (left + width)) <= tolerance) {
                SetCursor(fw::crHSplit);
                st.BorderCell = cell;
                st.BorderLastX = pt.X;
                return;
            }
        }
    }
    st.BorderCell = nullptr;
    TTextObj* hoverObject = nullptr;
    if (e.EditOptions.Contains(rtObjectSelecting)) {
        hoverObject = ObjectEnv().ObjectAtPoint(pt.X, pt.Y);
        if (hoverObject) {
            if (hoverObject->Selected && ObjectEnv().HandleCode != 0)
                SetCursor(static_cast<fw::TCursor>(ObjectEnv().HandleCursor));
            else if (dynamic_cast<TRtObject*>(hoverObject->Object))
                SetCursor(TextObjectCursor);
        }
    }
    if (DragAndDropSupport && st.DragPending &&
        std::abs(st.DragStart.X - pt.X) + std::abs(st.DragStart.Y - pt.Y) > kDragThreshold) {
        st.DragPending = false;
        BeginDrag(true);
    }
    GuardedInherited(*this, st, [&] { TRtCustomRtfEditPrint::MouseMove(shift, x, y); });
    if (st.IgnoreMouse || !e.Paragraphs) return;
    if (st.MouseTracking) e.MoveCursorToPoint(x, y, true, true);

    if (PointInSelection(pt.X, pt.Y)) {
        SetCursor(fw::crArrow);
    } else if (HyperLinkCursor != fw::crDefault) {
        if (line && line->Attrs) {
            const TAttr& a = line->Attrs[std::min<int>(offset, std::max(0, static_cast<int>(line->Len) - 1))];
            const bool placeholder = offset < line->Len && a.Style.Contains(afsIsObject) && line->Ch(offset) == 1;
            if (line->Len > 0 && IsHyperlink(st, a)) SetCursor(HyperLinkCursor);
            else if (!placeholder) SetCursor(st.NormalCursor);
        }
    } else if (!hoverObject) {
        SetCursor(st.NormalCursor);
    }
}

// ---------------------------------------------------------------------------------------
// Releasing a button

void TRtCustomRtfEdit::MouseUp(fw::TMouseButton button, fw::TShiftState shift, int x, int y) {
    State& st = St();
    TRtEditorEngine& e = Engine();
    auto inherited = [&] { GuardedInherited(*this, st, [&] { TRtCustomRtfEditPrint::MouseUp(button, shift, x, y); }); };
    if (st.IgnoreMouse) return;
    if (st.ProcessingMessages || st.FocusPress) {
        st.FocusPress = false;
        inherited();
        return;
    }
    st.ColumnResizing = false;
    if (st.MovingMode != State::omNone) {
        SetCursor(st.NormalCursor);
        st.MovingMode = State::omNone;
        st.MovingObject = nullptr;
        st.MovingObjectPar = nullptr;
        SetMouseCapture(false);
        ObjectEnv().EndObjectDrag();
    }
    if (OnTextObjectMouseUp) {
        if (TTextObj* rec = ObjectAt(x, y))
            if (auto* ro = dynamic_cast<TRtObject*>(rec->Object)) {
                st.CurrentObject = ro;
                e.GetObjectScreenRect(ro);
                OnTextObjectMouseUp(this, rec, ro, button, shift, x - ro->ScreenRect.Left, y - ro->ScreenRect.Top);
            }
    }
    if (DragAndDropSupport && button == fw::mbLeft && st.DragPending) {
        // the mouse went up without dragging: the press counts as an ordinary one now
        st.DragPending = false;
        st.ReplayingPress = true;
        struct Replay {
            State& st;
            ~Replay() { st.ReplayingPress = false; }
        } replay{st};
        MouseDown(button, st.DragShift, st.DragWindowPoint.X, st.DragWindowPoint.Y);
    }
    inherited();
    if (!e.Paragraphs) return;
    st.MouseTracking = false;
    const fw::TPoint pt = State::TextPoint(e, x, y);
    // (a Shift-click extends the selection, so its release keeps it)
    if (!shift.Contains(fw::ssShift) && pt.X == st.MouseDownPoint.X && pt.Y == st.MouseDownPoint.Y)
        State::DropSelection(e);
    if (!shift.Contains(fw::ssShift) && !st.WordSelected) {
        e.MoveCursorToPoint(x, y, false, false);
        e.Dragging = false;
    }
    e.ShowCursor();
    SetMouseCapture(false);
}

// ---------------------------------------------------------------------------------------
// Clicks on objects

void TRtCustomRtfEdit::DoClick() {
    State& st = St();
    if (st.IgnoreMouse) return;
    TRtEditorEngine& e = Engine();
    if (e.EditOptions.Contains(rtObjectSelecting) && !st.ProcessingMessages) {
        if (TTextObj* rec = ObjectAt(st.LastMouse.X, st.LastMouse.Y)) {
            auto* ro = dynamic_cast<TRtObject*>(rec->Object);
            if (!ro) return;
            st.CurrentObject = ro;
            ro->TextObj = rec;
            if (OnTextObjectClick) {
                bool ignore = false;
                OnTextObjectClick(this, rec, ro, ignore);
                if (ignore) return;
            }
            const uint64_t now = fw::GetTickCount64();
            if (now < st.ObjectClickLimit && st.PendingDeactivation == ro) {
                ro->Edit();
            } else {
                // the engine reports the selection change through OnTextObjectSelect
                ro->ToggleSelection();
            }
            st.ObjectClickLimit = now + kObjectClickTime;
            st.PendingDeactivation = ro;
            return;
        }
    }
    GuardedInherited(*this, st, [&] { TRtCustomRtfEditPrint::DoClick(); });
}

void TRtCustomRtfEdit::DblClick() {
    State& st = St();
    if (st.IgnoreMouse) return;
    TRtEditorEngine& e = Engine();
    if (e.EditOptions.Contains(rtObjectSelecting) && !st.ProcessingMessages) {
        if (TTextObj* rec = ObjectAt(st.LastMouse.X, st.LastMouse.Y)) {
            auto* ro = dynamic_cast<TRtObject*>(rec->Object);
            if (!ro) return;
            ro->TextObj = rec;
            ro->Edit();
            st.CurrentObject = ro;
            if (OnTextObjectEdit) OnTextObjectEdit(this, rec, ro->Active);
            return;
        }
    }
    GuardedInherited(*this, st, [&] { TRtCustomRtfEditPrint::DblClick(); });
}

// ---------------------------------------------------------------------------------------
// Hyperlinks, objects shown in place, words

bool TRtCustomRtfEdit::ActivateAt(int32_t x, int32_t y) {
    State& st = St();
    TRtEditorEngine& e = Engine();
    TParagraph* par = nullptr;
    TLine* line = nullptr;
    if (!e.FindLineAt(par, line, x, y - 1) || !par || !line) return false;
    const int offset = e.OffsetAtX(par, line, x);
    const bool onChar = offset < line->Len;
    const bool link = onChar && line->Attrs && IsHyperlink(st, line->Attrs[offset]);
    if (!e.SelectionStarted && !link) {
        for (const TRtObjectRectEntry& r : e.ObjectRects()) {
            if (!r.TextObj || x < r.X || x >= r.X + r.Width || y < r.Y || y >= r.Y + r.Height) continue;
            if (auto* ro = dynamic_cast<TRtObject*>(r.TextObj->Object)) {
                ro->TextObj = r.TextObj;
                ro->SetControlBounds(e.LayoutToScreen(r.X + e.HorzScroll) + e.OriginX,
                                     e.LayoutToScreen(r.Y - e.ScrollY) + e.OriginY, e.LayoutToScreen(r.Width),
                                     e.LayoutToScreen(r.Height));
                ro->Activate();
            } else if (r.TextObj->Object) {
                try {
                    e.UpdateObjectDisplay(r.TextObj->Object);
                } catch (...) {
                }
            }
            return true;
        }
    }
    if (!onChar) return false;

    if (link) {
        // back to the link's first character, over visible link characters and line breaks
        TLine* l = line;
        int i = offset;
        auto linkAt = [&](TLine* ln, int k) {
            const TAttr& a = ln->Attrs[k];
            return IsHyperlink(st, a) && !a.Style.Contains(afsHidden);
        };
        for (;;) {
            if (i > 0) {
                if (!linkAt(l, i - 1)) break;
                --i;
            } else if (l->Prev && l->Prev->Len > 0 && l->Prev->Attrs && linkAt(l->Prev, l->Prev->Len - 1)) {
                l = l->Prev;
                i = l->Len - 1;
            } else {
                break;
            }
        }
        // the visible link text, then the hidden text after it as the stamp
        std::string text, stamp, pendingBreaks;
        bool inStamp = false;
        TLine* stopLine = l;
        for (TLine* ln = l; ln; ln = ln->Next) {
            bool stop = false;
            for (int k = (ln == l ? i : 0); k < ln->Len; ++k) {
                const TAttr& a = ln->Attrs[k];
                const uint8_t c = ln->Ch(k);
                stopLine = ln;
                if (!inStamp && IsHyperlink(st, a) && !a.Style.Contains(afsHidden)) {
                    if (c == '\r' || c == '\n') {
                        pendingBreaks += static_cast<char>(c);
                        continue;
                    }
                    text += pendingBreaks;
                    pendingBreaks.clear();
                    text += static_cast<char>(c);
                } else if (a.Style.Contains(afsHidden)) {
                    if (c == '\r' || c == '\n') {
                        stop = true;
                        break;
                    }
                    inStamp = true;
                    stamp += static_cast<char>(c);
                } else {
                    stop = true;
                    break;
                }
            }
            if (stop) break;
        }
        int32_t abs = 0, chunkNumber = 0, parNumber = 0, parOffset = 0;
        e.PositionInfo(abs, chunkNumber, parNumber, parOffset, par, stopLine, 0);
        DoHyperLink(text, stamp, chunkNumber);
        return true;
    }

    if (e.NoBlockMarking || OneClickHyperlink) {
        e.MoveCursorToPoint(e.LayoutToScreen(x + e.HorzScroll) + e.OriginX,
                            e.LayoutToScreen(y - e.ScrollY) + e.OriginY, true, true);
        SetMouseCapture(true);
        st.MouseTracking = true;
        // the object clicked last may have left the text since (deleted, undone, a new text)
        TRtObject* pending = std::exchange(st.PendingDeactivation, nullptr);
        for (const auto& owned : e.TextObjects())
            if (pending && owned->Object == pending) {
                pending->Deactivate();
                break;
            }
        return false;
    }

    // a word: the release of this click must not count as a release at the press point
    st.MouseDownPoint.X += 10;
    int from = offset, to = offset;
    const TAttr* attrs = line->Attrs;
    const bool isProtected = attrs && attrs[offset].Style.Contains(afsProtected);
    const bool isInsertPoint = attrs && attrs[offset].Style.Contains(afsIsInsertpoint);
    const uint8_t c = line->Ch(offset);
    auto blank = [&](int k) { return line->Ch(k) == ' ' || line->Ch(k) == '\t'; };
    if (isProtected || isInsertPoint) {
        const TOneWrtStyle bit = isProtected ? afsProtected : afsIsInsertpoint;
        auto same = [&](int k) { return attrs[k].Style.Contains(bit) && !blank(k); };
        while (from > 0 && same(from - 1)) --from;
        while (to < line->Len && same(to)) ++to;
    } else if (!IsDigit(c)) {
        while (from > 0 && !IsWordDelimiter(line->Ch(from - 1))) --from;
        while (to < line->Len && !IsWordDelimiter(line->Ch(to))) ++to;
        if (to < line->Len && line->Ch(to) == ' ') ++to;
    } else {
        while (from > 0 && !EndsNumber(line->Ch(from - 1))) --from;
        bool digitSeen = false;
        for (to = from; to < line->Len; ++to) {
            const uint8_t ch = line->Ch(to);
            if (EndsNumber(ch)) break;
            if (IsDigit(ch)) digitSeen = true;
            else if ((ch == '.' || ch == ',') && !digitSeen) break;
        }
        if (to <= offset) to = offset + 1;  // the clicked digit always belongs to the selection
    }
    if (to <= from) return false;
    e.SetCursor(par, line, from, false, true);
    e.CurPar = par;
    e.CurLine = line;
    e.CurPos = to;
    e.SetCursor(par, line, to, true, true);
    e.ShowCursor();
    st.WordSelected = true;
    return false;
}

// ---------------------------------------------------------------------------------------
// The right button on a word

void TRtCustomRtfEdit::RightClickWord(fw::TMouseButton button, fw::TShiftState shift, int x, int y) {
    if (!OnMouseDownRight) return;
    TRtEditorEngine& e = Engine();
    const fw::TPoint pt = State::TextPoint(e, x, y);
    TParagraph* par = nullptr;
    TLine* line = nullptr;
    if (!e.FindLineAt(par, line, pt.X, pt.Y) || !par || !line) return;
    const int at = e.OffsetBeforeX(par, line, pt.X - e.ScreenToLayout(e.XOffset));
    if (at >= line->Len || IsWordDelimiter(line->Ch(at))) return;
    int from = at;
    while (from > 0 && !IsWordDelimiter(line->Ch(from - 1))) --from;
    int to = at;
    while (to < line->Len && !IsWordDelimiter(line->Ch(to))) ++to;
    int first = from;
    if (line->Attrs && line->Attrs[first].Style.Contains(afsIsInsertpoint) && first + 1 < to) ++first;
    const TAttr wordAttr = line->Attrs ? line->Attrs[first] : e.WritingAttr;
    std::string text(line->Chars + from, static_cast<size_t>(to - from));
    const std::string original = text;
    TAttr attr = wordAttr;
    int32_t pos = 0, chunkNumber = 0, parNumber = 0, parOffset = 0;
    e.PositionInfo(pos, chunkNumber, parNumber, parOffset, par, line, from);
    OnMouseDownRight(this, button, shift, x, y, pos, to - from, text, attr);
    // the paragraph offset of the word (chunks before it in the paragraph)
    int inPar = from;
    for (TLine* l = par->FirstLine; l && l != line; l = l->Next) inPar += l->Len;
    if (text != original) {
        St().EditFlag = true;
        if (e.SelStartPar == par || e.SelEndPar == par) State::DropSelection(e);
        if (text.size() > 255) text.resize(255);
        e.DeleteCharsInParagraph(par, inPar, to - from);
        e.InsertTextInParagraph(par, inPar, &attr, text);
        // the cursor, and the selection's anchor that stands with it, may have stood in a
        // chunk the edit replaced: both go to the paragraph's start
        e.CurPar = par;
        e.CurLine = par->FirstLine;
        e.CurPos = 0;
        par->Flags |= parChanged;
        e.MeasureParagraph(par);
        e.WrapParagraph(par, false);
        e.SetCursor(par, par->FirstLine, 0, false, false);
        e.ReformatChanged(false);
        e.Repaint();
    } else if (line->Attrs && (attr.Font != wordAttr.Font || attr.Size != wordAttr.Size ||
                               attr.Color != wordAttr.Color || !(attr.Style == wordAttr.Style))) {
        for (int k = from; k < to; ++k) line->Attrs[k] = attr;
        par->Flags |= parChanged;
        e.ReformatChanged(true);
        e.Repaint();
    }
}

// ---------------------------------------------------------------------------------------
// Moving objects

void TRtCustomRtfEdit::ObjectMovedBy(TTextObj* record, int32_t dx, int32_t dy, int32_t, int32_t, int32_t) {
    if (!record) return;
    TRtEditorEngine& e = Engine();
    const int32_t ppi = std::max(1, e.ScreenPixelsPerInch);
    record->RelX += fw::MulDiv(dx, 1440, ppi);
    record->RelY += fw::MulDiv(dy, 1440, ppi);
    record->Layer = static_cast<uint8_t>(e.CurrentLayer());
    record->Placed = true;
    if (record->Anchor == 1) {
        e.SettleLayout();
        while (record->RelY < 0 && record->Paragraph > 0) {
            TParagraph* here = e.ParagraphAt(record->Paragraph);
            TParagraph* before = e.ParagraphAt(record->Paragraph - 1);
            if (!here || !before || !here->FirstLine || !before->FirstLine) break;
            int32_t distance = here->FirstLine->Top - before->FirstLine->Top;
            if (!e.IsRm1440()) distance = fw::MulDiv(distance, 1440, ppi);
            record->RelY += distance;
            --record->Paragraph;
        }
        if (record->RelY < 0) record->RelY = 0;
    }
    e.ReformatText();
    e.Repaint();
}

// ---------------------------------------------------------------------------------------
// Mouse hooks of embedded objects

namespace {

// The record under the object's control and the object (nil when none).
TTextObj* RecordOfObject(TRtCustomRtfEdit& edit, TRtObject* obj) {
    if (!obj) return nullptr;
    fw::TControl* c = obj->GetControl();
    if (!c || c->Tag() == 0) return nullptr;
    const fw::TPoint screen = c->ClientToScreen({1, 1});
    const fw::TPoint p = edit.ScreenToClient(screen);
    return edit.ObjectAt(p.X, p.Y);
}

}  // namespace

namespace {

// An object's own mouse hook reaches the text-object event with the object's record; the
// object becomes the current one. Failures in the event stay inside it.
template <typename Fire>
void ForwardObjectMouse(TRtCustomRtfEdit& edit, TRtObject* obj, bool assigned, Fire fire) {
    if (!assigned) return;
    try {
        if (TTextObj* rec = RecordOfObject(edit, obj)) {
            edit.St().CurrentObject = obj;
            fire(rec);
        }
    } catch (...) {
    }
}

}  // namespace

void TRtCustomRtfEdit::ObjectMouseMove(TRtObject* obj, fw::TShiftState shift, int x, int y) {
    ForwardObjectMouse(*this, obj, bool(OnTextObjectMouseMove),
                       [&](TTextObj* rec) { OnTextObjectMouseMove(this, rec, obj, fw::mbLeft, shift, x, y); });
}

void TRtCustomRtfEdit::ObjectMouseDown(TRtObject* obj, fw::TMouseButton button, fw::TShiftState shift, int x, int y) {
    ForwardObjectMouse(*this, obj, bool(OnTextObjectMouseDown),
                       [&](TTextObj* rec) { OnTextObjectMouseDown(this, rec, obj, button, shift, x, y); });
}

void TRtCustomRtfEdit::ObjectMouseUp(TRtObject* obj, fw::TMouseButton button, fw::TShiftState shift, int x, int y) {
    ForwardObjectMouse(*this, obj, bool(OnTextObjectMouseUp),
                       [&](TTextObj* rec) { OnTextObjectMouseUp(this, rec, obj, button, shift, x, y); });
}

void TRtCustomRtfEdit::ObjectClick(TRtObject* obj) {
    ForwardObjectMouse(*this, obj, bool(OnTextObjectClick), [&](TTextObj* rec) {
        bool ignore = true;
        OnTextObjectClick(this, rec, obj, ignore);
    });
}

}  // namespace richtext
