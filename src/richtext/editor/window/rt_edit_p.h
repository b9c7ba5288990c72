#pragma once
// The private state of TRtCustomRtfEdit, shared by its concern files. Each concern keeps its
// fields in its own block.
#include <cstdint>
#include <memory>
#include <string>

#include "framework/graphics/geometry.h"
#include "richtext/document/rtf_strings_caret.h"
#include "richtext/document/text_finder.h"
#include "richtext/editor/edit/object_env.h"
#include "richtext/editor/window/rt_edit.h"

namespace richtext {

struct TRtCustomRtfEdit::State {
    // ---- owned objects (created by the constructor, freed in reverse order) ----
    std::unique_ptr<TCaret> Caret;
    std::unique_ptr<TRtTextFinder> TextFinder;
    std::unique_ptr<TRtRtfStrings> Lines;
    std::unique_ptr<TRtObjectEnv> ObjectEnv;

    // ---- window control ----
    // BEGIN window state
    // The TOneWrtStyle element that marks hyperlink characters (above 31: none is a hyperlink).
    uint8_t HyperlinkStyleBit = static_cast<uint8_t>(TOneWrtStyle::afsHyperLink);
    // The control's cursor from when the form was loaded, restored after every special cursor.
    fw::TCursor NormalCursor = fw::crIBeam;
    // The object last reported in an object event.
    TRtObject* CurrentObject = nullptr;
    // Set once an edit was allowed; the component clears it after a successful save dialog.
    bool EditFlag = false;
    // Loaded has run; the window exists (the control has a parent).
    bool IsLoaded = false, WindowCreated = false, Destroying = false;
    uint32_t Style = 0, ExStyle = 0;
    // Property values the control keeps itself.
    bool WYSIWYG = true, NoBlockMarking = false, CaretDisabled = false, Transparent = false,
         BackgroundScrolling = true, WantTabs = true;
    TRtEditOptions EditOptions = rtDefaultEditOptions;
    int32_t XOffset = 0;
    TRtDBCSMode DBCSMode;
    fw::TBorderStyle BorderStyle = fw::TBorderStyle::bsSingle;
    // ScrollBars and AutoZoom with its pending message are the scrolling part's; DeletePending
    // and KeyDeletion, which CanEdit reads, are the keyboard's.
    // The edit-box engine's whole-text copy is the text as it was before the current edit.
    bool UndoCopyValid = false;
    // An object's load-stream event is running (it may not start again from inside).
    bool InLoadStreamEvent = false;
    // How objects are written into RTF (the writer's own default is the forms' value).
    TRtObjectWriteRTFModeGlobal WriteObjectMode = TRtObjectWriteRTFModeGlobal::wobDependingOnObject;
    // END window state

    // ---- programming interface ----
    // BEGIN programming state
    int32_t UpdateLockCount = 0;
    // The engine's repaint lock when the outermost update lock began.
    bool SavedRepaintLock = false;
    // The word iterator continues from the cursor (set by SelectFoundWord).
    bool ContinueFromCursor = false;
    // The carriage return CursorCharPtr answers at a chunk's end.
    char CursorCR = 13;
    // END programming state

    // ---- keyboard ----
    // BEGIN keyboard state
    // Characters typed ahead while the control was busy (at most 10).
    char TypeAhead[10] = {};
    int TypeAheadCount = 0;
    // A flush message is on its way (one at a time).
    bool TypeAheadPosted = false;
    // Backspace or Delete is being handled; a word is being selected for deletion; a granted
    // Delete key waits for the next CanEdit.
    bool KeyDeletion = false, WordDeleting = false, DeletePending = false;
    // END keyboard state

    // ---- scrolling ----
    // BEGIN scrolling state
    int32_t HorzRange = 0, VertRange = 0, VertPos = 0, PageSize = 0, LineStep = 0;
    float ScrollScale = 1.0f;  // 1.0 or 100.0
    bool VertBarShown = false;
    int32_t HorzPos = 0;
    fw::TScrollStyle ScrollBars = fw::TScrollStyle::ssNone;
    TRtAutoZoom AutoZoom = TRtAutoZoom::rtAutoZoomOff;
    // The auto zoom is being applied (SetZooming then keeps AutoZoom); a posted auto-zoom
    // message waits.
    bool ApplyingAutoZoom = false, AutoZoomPending = false;
    // A scroll message arrived and the user may still be dragging; the horizontal bar is to be
    // hidden when that ends.
    bool Tracking = false, HideHorzAfterTracking = false;
    // Re-entry guards: showing a bar changes the client size, which updates the bars again.
    bool InClientSize = false, InVertBar = false;
    // Wheel movement not yet making a whole notch (120 per notch).
    int32_t WheelRest = 0;
    // This control created the program's caret (it is one for all windows).
    bool OwnsCaret = false;
    // END scrolling state

    // ---- mouse ----
    // BEGIN mouse state
    fw::TPoint LastMouse;
    fw::TShiftState LastShift;
    bool MouseTracking = false, DragPending = false, ClickProcessing = false, FocusLostInClick = false,
         IgnoreMouse = false, ProcessingMessages = false, DeferredFocus = false;
    fw::TPoint DragStart;
    // A table column was resized with the mouse; the component repaints its ruler and clears it.
    bool RulerRepaint = false;
    // The button that started mouse tracking; the layout point of the last press (the empty
    // click test) and the window point of a press held back for a drag.
    fw::TMouseButton TrackButton = fw::mbLeft;
    fw::TPoint MouseDownPoint{INT32_MIN, INT32_MIN};
    fw::TPoint DragWindowPoint;
    fw::TShiftState DragShift;
    // The object being moved or sized: its record, paragraph, last window point and mode.
    enum : uint8_t { omNone = 0, omMove = 1, omWidth = 2, omHeight = 4, omLeftEdge = 8, omTopEdge = 16 };
    TTextObj* MovingObject = nullptr;
    TParagraph* MovingObjectPar = nullptr;
    fw::TPoint MovingLast;
    uint8_t MovingMode = omNone;
    // The cell whose right border is under the mouse, the last x and column resizing.
    TParagraph* BorderCell = nullptr;
    int32_t BorderLastX = 0;
    bool ColumnResizing = false;
    // A second click on an object before this tick count activates it.
    uint64_t ObjectClickLimit = 0;
    TRtObject* PendingDeactivation = nullptr;
    // The last press selected a word (a double click): the release keeps that selection.
    bool WordSelected = false;
    // The press held back while a drag could start, run as an ordinary press.
    bool ReplayingPress = false;
    // The last press only brought the focus back: its release does nothing to the text.
    bool FocusPress = false;
    // A window point as a point of the text in layout units; dropping the selection and keeping
    // the cursor (mouse.cpp, shared with drag_drop.cpp).
    static fw::TPoint TextPoint(const TRtEditorEngine& e, int x, int y);
    static void DropSelection(TRtEditorEngine& e);
    // The last double click that selected a word (tick count, window point): a third press
    // soon after at the same place selects the paragraph.
    bool WordClickValid = false;
    uint64_t WordClickTick = 0;
    fw::TPoint WordClickPoint;
    // END mouse state

    // ---- clipboard ----
    // BEGIN clipboard state
    bool CopyAllowed = true;
    // RTF of a part of one table cell rewritten as plain paragraphs, without the table; the
    // plain text of the same in text (clipboard.cpp; also used by drag and drop).
    static std::string CellPartWithoutTable(const std::string& rtf, std::string* text = nullptr);
    // END clipboard state
};

}  // namespace richtext
