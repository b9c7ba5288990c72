#pragma once
// The window services custom-drawn controls use by handle: window scroll bars with their
// scroll information and WM_HSCROLL / WM_VSCROLL messages, the caret, partial invalidation
// and pixel scrolling of the back buffer, focus and capture by handle, and system metrics.
// The numbers and rules are the classic ones: a scroll bar's thumb runs from nMin to
// nMax - nPage + 1, a bar whose range no longer scrolls hides itself (or is disabled with
// SIF_DISABLENOSCROLL), and the caret is one per program.
#include <cstdint>
#include <functional>

#include "framework/graphics/geometry.h"
#include "framework/widgets/messages.h"

namespace fw {

class TControl;

inline constexpr int SB_HORZ = 0;
inline constexpr int SB_VERT = 1;
inline constexpr int SB_CTL = 2;
inline constexpr int SB_BOTH = 3;

// Scroll codes in the low word of WM_HSCROLL / WM_VSCROLL (the position in the high word).
inline constexpr int SB_LINEUP = 0;
inline constexpr int SB_LINELEFT = 0;
inline constexpr int SB_LINEDOWN = 1;
inline constexpr int SB_LINERIGHT = 1;
inline constexpr int SB_PAGEUP = 2;
inline constexpr int SB_PAGELEFT = 2;
inline constexpr int SB_PAGEDOWN = 3;
inline constexpr int SB_PAGERIGHT = 3;
inline constexpr int SB_THUMBPOSITION = 4;
inline constexpr int SB_THUMBTRACK = 5;
inline constexpr int SB_TOP = 6;
inline constexpr int SB_LEFT = 6;
inline constexpr int SB_BOTTOM = 7;
inline constexpr int SB_RIGHT = 7;
inline constexpr int SB_ENDSCROLL = 8;

inline constexpr uint32_t SIF_RANGE = 0x1;
inline constexpr uint32_t SIF_PAGE = 0x2;
inline constexpr uint32_t SIF_POS = 0x4;
inline constexpr uint32_t SIF_DISABLENOSCROLL = 0x8;
inline constexpr uint32_t SIF_TRACKPOS = 0x10;
inline constexpr uint32_t SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;

inline constexpr uint32_t ESB_ENABLE_BOTH = 0;
inline constexpr uint32_t ESB_DISABLE_LTUP = 1;
inline constexpr uint32_t ESB_DISABLE_RTDN = 2;
inline constexpr uint32_t ESB_DISABLE_BOTH = 3;

struct TScrollInfo {
    uint32_t cbSize = sizeof(TScrollInfo);
    uint32_t fMask = 0;
    int nMin = 0;
    int nMax = 0;
    uint32_t nPage = 0;
    int nPos = 0;
    int nTrackPos = 0;
};

// Sets what fMask names; returns the new position. Scrolls the thumb only within range.
int SetScrollInfo(HWND wnd, int bar, const TScrollInfo& info, bool redraw = true);
// Fills what fMask names; false when the window has no such bar.
bool GetScrollInfo(HWND wnd, int bar, TScrollInfo& info);
int SetScrollPos(HWND wnd, int bar, int pos, bool redraw = true);
int GetScrollPos(HWND wnd, int bar);
bool SetScrollRange(HWND wnd, int bar, int minPos, int maxPos, bool redraw = true);
bool GetScrollRange(HWND wnd, int bar, int& minPos, int& maxPos);
bool ShowScrollBar(HWND wnd, int bar, bool show);
bool EnableScrollBar(HWND wnd, int bar, uint32_t arrows);
// Whether the window shows its scroll bar now.
bool IsScrollBarShown(HWND wnd, int bar);

// The caret: one for the whole program, owned by one window, drawn inverted over it.
bool CreateCaret(HWND wnd, int width, int height);
bool DestroyCaret();
bool SetCaretPos(int x, int y);
bool GetCaretPos(TPoint& p);
bool ShowCaret(HWND wnd);
bool HideCaret(HWND wnd);
uint32_t GetCaretBlinkTime();
// The caret's window and rectangle while it shows (for painting and tests); false when none.
bool CaretShownIn(HWND wnd, TRect& r);

// Marks (part of) a window for painting; nullptr is the whole window.
bool InvalidateRect(HWND wnd, const TRect* r, bool erase = true);
bool ValidateRect(HWND wnd, const TRect* r);
// Paints what is marked now.
bool UpdateWindow(HWND wnd);
inline constexpr uint32_t SW_SCROLLCHILDREN = 0x1;
inline constexpr uint32_t SW_INVALIDATE = 0x2;
inline constexpr uint32_t SW_ERASE = 0x4;
// Moves the pixels of scroll (the whole client area when nullptr) by dx, dy inside clip;
// with SW_INVALIDATE the uncovered part is marked for painting; with SW_SCROLLCHILDREN the
// child controls inside the scrolled area move by dx, dy too.
int ScrollWindowEx(HWND wnd, int dx, int dy, const TRect* scroll, const TRect* clip, uint32_t flags);

HWND GetFocus();
HWND SetFocus(HWND wnd);
HWND GetCapture();
HWND SetCapture(HWND wnd);
bool ReleaseCapture();
bool GetCursorPos(TPoint& p);
// Moves the mouse pointer to a point of the screen.
bool SetCursorPos(int x, int y);
bool IsWindowVisible(HWND wnd);
bool IsWindowEnabled(HWND wnd);
bool GetClientRect(HWND wnd, TRect& r);

inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;
inline constexpr int SM_CXVSCROLL = 2;
inline constexpr int SM_CYHSCROLL = 3;
inline constexpr int SM_CYCAPTION = 4;
inline constexpr int SM_CXBORDER = 5;
inline constexpr int SM_CYBORDER = 6;
inline constexpr int SM_CYVTHUMB = 9;
inline constexpr int SM_CXHTHUMB = 10;
inline constexpr int SM_CYMENU = 15;
inline constexpr int SM_CYVSCROLL = 20;
inline constexpr int SM_CXHSCROLL = 21;
inline constexpr int SM_CXDOUBLECLK = 36;
inline constexpr int SM_CYDOUBLECLK = 37;
inline constexpr int SM_CXEDGE = 45;
inline constexpr int SM_CYEDGE = 46;
// The classic metrics (16-pixel scroll bars ...) and the screen size from the screen service.
int GetSystemMetrics(int index);

// Thread hooks: watchers of every mouse-button press (WM_LBUTTONDOWN, WM_RBUTTONDOWN,
// WM_MBUTTONDOWN with the window under the mouse) and of every activation change of a form
// (WM_NCACTIVATE with the form). They watch only: the event goes on as it would. A drop-down
// closes itself on an outside click through them.
using TMouseHookProc = std::function<void(UINT Msg, HWND Target, const TPoint& Screen)>;
using TCallWndHookProc = std::function<void(UINT Msg, HWND Target)>;
uintptr_t SetMouseHook(TMouseHookProc proc);
uintptr_t SetCallWndHook(TCallWndHookProc proc);
bool UnhookWindowsHook(uintptr_t hook);

// Framework side: the room the window scroll bars take, their placement after a size change,
// and the caret drawn over a painted window.
TSize WindowScrollBarSpace(const TControl* c);
void LayoutWindowScrollBars(TControl* c);
void ForgetWindow(HWND wnd);

}  // namespace fw
