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
    fw::TScrollStyle ScrollBars = fw::TScrollStyle::ssNone;
    // The AutoZoom property's value (its setter and the zoom itself live with the scrolling) and
    // the one WM_RT_AUTOZOOM posted after resizing and not handled yet.
    TRtAutoZoom AutoZoom = TRtAutoZoom::rtAutoZoomOff;
    bool AutoZoomPending = false;
    // Set by the Delete key after a granted edit: the next CanEdit marks the whole-text copy
    // invalid instead of renewing it. KeyDeletion is set while Backspace or Delete is handled.
    bool DeletePending = false, KeyDeletion = false;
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
    // END keyboard state

    // ---- scrolling ----
    // BEGIN scrolling state
    int32_t HorzRange = 0, VertRange = 0, VertPos = 0, PageSize = 0, LineStep = 0;
    float ScrollScale = 1.0f;  // 1.0 or 100.0
    bool VertBarShown = false;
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
    // END mouse state

    // ---- clipboard ----
    // BEGIN clipboard state
    bool CopyAllowed = true;
    // END clipboard state
};

}  // namespace richtext
