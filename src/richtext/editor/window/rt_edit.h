#pragma once
// TRtCustomRtfEdit: the window control that shows and edits one rich-text document. It holds
// no text itself: it owns the document engine (through TRtCustomRtfEditPrint), exposes the
// engine's settings as its own properties, feeds it the window's events (paint, size, focus,
// keys, mouse, scroll bars) and turns the engine's hooks into the component's events.
//
// Split by concern, one .cpp each, all sharing the private state of rt_edit_p.h:
//   rt_edit.cpp / rt_edit_props.cpp  construction, properties, window messages, painting,
//                                    edit permission, embedded-object attachment, background
//   scrolling.cpp                    scroll bars, mouse wheel, caret, focus and zoom
//   keyboard.cpp                     keys, shortcuts, typed-ahead characters, text input
//   mouse.cpp                        clicks, selection, hyperlinks, objects, table columns, drag and drop
//   clipboard.cpp                    copy, cut and paste
//   programming.cpp                  load, save, selection by offsets, typing, undo, update lock,
//                                    word iterator, pages and text layers
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "framework/core/set.h"
#include "framework/widgets/controls.h"
#include "richtext/document/rt_defs.h"
#include "richtext/document/rtf_strings_caret.h"
#include "richtext/document/rtf_text.h"
#include "richtext/document/rtf_writer.h"
#include "richtext/editor/print/edit_print.h"

namespace richtext {

class TRtObject;
class TRtObjectEnv;
class TRtTextFinder;
class TCharacterAttr;
class TRtCustomRtfEdit;
struct TTextObj;
struct TParProps;

enum class TRtLayoutMode : uint8_t { rtlayNormal, rtlayPageGap, rtlayLayout, rtlayFullLayout };
enum class TRtAutoZoom : uint8_t { rtAutoZoomOff, rtAutoZoomWidth, rtAutoZoomFullPage };
enum class TRtWriteBitmapMode : uint8_t { wbmBMPFile, wbmWBitmap, wbmDIBBitmap };
using TRtObjectWriteRTFModeGlobal = TRtWriteObjectMode;
enum class TRtDBCSOneMode : uint8_t { rtdb_Enabled, rtdb_OnlyNotANSIChar, rtdb_CalcCharWidth, rtdb_NoWordWrapAtSpace };
using TRtDBCSMode = fw::TSet<TRtDBCSOneMode, 4>;

// Sender; selection_marked, clipboard_not_empty.
using TEditStateEvent = std::function<void(fw::TObject*, bool, bool)>;
// Sender; text, stamp, line number.
using THyperLinkEvent = std::function<void(fw::TObject*, const std::string&, const std::string&, int32_t)>;
// Sender; var lastchar.
using TRtAfterCompleteWordEvent = std::function<void(fw::TObject*, char&)>;
// Sender; Button; Shift; X, Y; pos, len; var text; var atr.
using TMouseDownRightEvent = std::function<void(fw::TObject*, fw::TMouseButton, fw::TShiftState, int, int, int32_t,
                                                int32_t, std::string&, TAttr&)>;
// Sender; pobj; obj; Button; Shift; X, Y.
using TTextObjectMouseEvent =
    std::function<void(TRtCustomRtfEdit*, TTextObj*, TRtObject*, fw::TMouseButton, fw::TShiftState, int, int)>;
// Sender; pobj; obj; var ignore.
using TTextObjectClickEvent = std::function<void(fw::TObject*, TTextObj*, TRtObject*, bool&)>;
// Sender; var doIt; the paragraphs to be pasted.
using TBeforePasteEvent = std::function<void(fw::TObject*, bool&, TParagraph*)>;
// Sender; var doIt.
using TBeforeCopyEvent = std::function<void(fw::TObject*, bool&)>;
// Sender (the object); var call again.
using TTextObjectCheckPropertiesEvent = std::function<void(fw::TObject*, bool&)>;
// Object, stream name, state, var done.
using TTextObjectLoadStreamEvent = std::function<void(TRtObject*, const std::string&, int, bool&)>;

// Messages the control posts to itself.
inline constexpr fw::UINT WM_RT_UPDATE = fw::WM_USER + 5;    // deferred tool updates (the component)
inline constexpr fw::UINT WM_RT_AUTOZOOM = fw::WM_USER + 6;  // apply the auto zoom after resizing

class TRtCustomRtfEdit : public TRtCustomRtfEditPrint, public TRtCaretHost {
public:
    explicit TRtCustomRtfEdit(fw::TComponent* owner = nullptr);
    ~TRtCustomRtfEdit() override;
    std::string ClassName() const override { return "TRtCustomRtfEdit"; }

    // ==== the control's own virtual operations, in their slot order ====
    virtual void SetReadOnly(bool value);
    virtual bool GetReadOnly() const;
    virtual void AttachObject(TRtObject* obj, bool& callAgain);
    void SetVisible(bool value) override;
    virtual void SetZooming(int32_t value);
    virtual void SetResizing(int32_t value);
    virtual void DoHyperLink(const std::string& text, const std::string& stamp, int32_t lineNumber);
    virtual void DetachToolControls() {}
    virtual void DoEditState(fw::TObject* sender, bool selectionMarked, bool clipboardNotEmpty);
    virtual void UpdateHorzScrollBar();
    virtual bool UpdateVertScrollBar();
    virtual void ObjectMouseMove(TRtObject* obj, fw::TShiftState shift, int x, int y);
    virtual void ObjectMouseDown(TRtObject* obj, fw::TMouseButton button, fw::TShiftState shift, int x, int y);
    virtual void ObjectMouseUp(TRtObject* obj, fw::TMouseButton button, fw::TShiftState shift, int x, int y);
    virtual void ObjectClick(TRtObject* obj);
    virtual void ProcessDeferredUpdates(int32_t flags) { (void)flags; }
    virtual void DoChange();
    virtual bool CanEdit();
    virtual void FocusForTool() {}
    virtual void ApplyTabs(fw::TObject* sender, bool remove, uint64_t tabs) { (void)sender, (void)remove, (void)tabs; }
    virtual void DeleteSelection();
    virtual void HideSelection();
    virtual void ClearMarked();
    virtual void CopyToClipboard();
    virtual void CutToClipboard();
    virtual void PasteFromClipboard();
    virtual void Print() {}
    virtual bool PrinterSetup() { return false; }
    virtual void LoadFromStream(fw::TStream& stream);

    // ==== inherited operations this class fills in ====
    void InputCharAt(bool atEnd, int32_t offset, TRtCustomRtfEditClass* source, char key) override;
    void SaveToStreamThenClear(bool clearAfter, fw::TStream& stream) override;
    void IconSelection(fw::TComponent* sender, int& kind, const std::string& name, int group, int number,
                       int id) override;
    void ListSelection(fw::TComponent* sender, int& kind, const std::string& text, int number) override;
    void SaveToStream(fw::TStream& stream) override;
    void UpdateClientSize() override;
    void SetWordWrap(bool value) override;
    void UpdateBackground() override;

    // ==== caret host (scrolling.cpp) ====
    bool HasWindow() const override;
    bool Focused() const override;
    void CreateCaret(int32_t width, int32_t height) override;
    void DestroyCaret() override;
    void ShowCaret() override;
    void HideCaret() override;
    void SetCaretPos(int32_t x, int32_t y) override;

    // ==== window control: properties, life cycle, messages, painting (rt_edit*.cpp) ====
    // BEGIN window section
    // Notifications the window answers besides the plain window messages.
    static constexpr fw::UINT CM_CTL3DCHANGED = fw::CM_BASE + 16;
    static constexpr fw::UINT CN_COMMAND = 0xBC00 + fw::WM_COMMAND;
    static constexpr int EN_CHANGE = 0x0300;
    // Window styles the control asks for (CreateParams).
    static constexpr uint32_t WS_TABSTOP = 0x00010000, WS_BORDER = 0x00800000, WS_CLIPSIBLINGS = 0x04000000,
                              WS_CLIPCHILDREN = 0x02000000, WS_EX_TRANSPARENT = 0x00000020;

    // ---- life cycle: the window exists once the control has a parent ----
    void SetParent(fw::TWinControl* parent) override;
    // Called once the stored properties are set (a form calls it after setting them; the
    // first window creation runs it when nobody did).
    void Loaded();
    bool IsLoaded() const;
    // The styles and extended styles the window is made with.
    virtual void CreateParams(uint32_t& style, uint32_t& exStyle);
    // The window is made (a parent was given) and destroyed (the parent was taken away).
    virtual void CreateWnd();
    virtual void DestroyWnd();
    bool WindowCreated() const;
    uint32_t WindowStyle() const;
    uint32_t WindowExStyle() const;
    void WndProc(fw::TMessage& Message) override;
    fw::LRESULT DialogCode() const override;
    void Invalidate() override;
    // Paints the part of the window marked for painting through the engine.
    void Paint() override;
    // The single border's line round the control; drawn after each paint of the text too.
    void PaintBorder();
    // A new layout reference (printer, its resolution, WYSIWYG): everything is laid out again.
    void PrinterChanged();
    // Lays the paragraphs marked as changed out again and shows them.
    void ReformatChangedParagraphs();
    // A display attribute (hyperlinks, insert points ...) changed: the text it marks is laid out
    // again when the change affects layout (layoutFlag), else only repainted.
    void DisplayAttrChanged(uint32_t styleMask, int layoutFlag);
    // The window is made again with its new styles.
    void RecreateWnd();

    // ---- properties ----
    void SetEditBoxModes(TRtEditBoxModes value);
    TRtLayoutMode LayoutMode() const;
    void SetLayoutMode(TRtLayoutMode value);
    TTextHeader& Header() { return *Engine().Header; }
    void SetHeader(const TTextHeader& value);
    TRtRTFTextIo& RtfText() { return Engine(); }
    void SetRtfText(const TRtRTFTextIo& value);
    void SetPrintParameter(const TRtPrinterEngine& value);
    bool WYSIWYG() const;
    void SetWYSIWYG(bool value);
    bool NoBlockMarking() const;
    void SetNoBlockMarking(bool value);
    TRtMemoryFormat MemoryFormat() const { return Engine().MemoryFormat(); }
    void SetMemoryFormat(TRtMemoryFormat value);
    TRtScreenResMode ScreenResMode() const { return Engine().ScreenResMode; }
    void SetScreenResMode(TRtScreenResMode value);
    bool CaretDisabled() const;
    void SetCaretDisabled(bool value);
    bool Inserting() const { return Engine().InsertMode; }
    void SetInserting(bool value) { Engine().InsertMode = value; }
    TRtViewOptions ViewOptions() const { return Engine().ViewOptions; }
    void SetViewOptions(TRtViewOptions value);
    TRtEditOptions EditOptions() const;
    void SetEditOptions(TRtEditOptions value);
    // The background picture (BackgroundImage() of the print layer holds it); nil clears it.
    void SetBackgroundImage(const fw::TPicture* value);
    void ClearBackground();
    bool BackgroundScrolling() const;
    void SetBackgroundScrolling(bool value);
    bool Transparent() const;
    void SetTransparent(bool value);
    bool BackgroundLoadFromFile() const { return Engine().BackgroundLoadFromFile; }
    void SetBackgroundLoadFromFile(bool value) { Engine().BackgroundLoadFromFile = value; }
    bool BackgroundSaveToFile() const { return Engine().BackgroundSaveToFile; }
    void SetBackgroundSaveToFile(bool value) { Engine().BackgroundSaveToFile = value; }
    // The engine's display attributes; a setter replaces the engine's settings by the given ones.
    TCharacterAttr& InsertPointAttr() { return Engine().InsertPointAttr; }
    TCharacterAttr& HiddenTextAttr() { return Engine().HiddenTextAttr; }
    TCharacterAttr& AutomaticTextAttr() { return Engine().AutomaticTextAttr; }
    TCharacterAttr& HyperlinkTextAttr() { return Engine().HyperlinkTextAttr; }
    TCharacterAttr& ProtectedTextAttr() { return Engine().ProtectedTextAttr; }
    TCharacterAttr& BookmarkTextAttr() { return Engine().BookmarkTextAttr; }
    void SetInsertPointAttr(const TCharacterAttr& value);
    void SetHiddenTextAttr(const TCharacterAttr& value);
    void SetAutomaticTextAttr(const TCharacterAttr& value);
    void SetHyperlinkTextAttr(const TCharacterAttr& value);
    void SetProtectedTextAttr(const TCharacterAttr& value);
    void SetBookmarkTextAttr(const TCharacterAttr& value);
    int32_t XOffset() const;
    void SetXOffset(int32_t value);
    TProtectProp ProtectedProp() const { return Engine().ProtectedProp; }
    void SetProtectedProp(TProtectProp value) { Engine().ProtectedProp = value; }
    TRtWriteBitmapMode WriteBitmapMode() const { return static_cast<TRtWriteBitmapMode>(Engine().WriteBitmapMode); }
    void SetWriteBitmapMode(TRtWriteBitmapMode value) { Engine().WriteBitmapMode = static_cast<int>(value); }
    TRtObjectWriteRTFModeGlobal WriteObjectMode() const;
    void SetWriteObjectMode(TRtObjectWriteRTFModeGlobal value);
    TRtFont& DefaultFont() { return *Engine().DefaultFont; }
    void SetDefaultFont(const TRtFont& value) { Engine().DefaultFont->Assign(value); }
    TRtDBCSMode DBCSMode() const;
    void SetDBCSMode(TRtDBCSMode value);
    fw::TBorderStyle BorderStyle() const;
    void SetBorderStyle(fw::TBorderStyle value);
    // The single border is a line round the control, as the classic window frame is: the text
    // area lies inside it (the engine's origin is the inset), so no line of text covers it.
    int32_t BorderInset() const;
    int32_t TextAreaWidth() const;
    int32_t TextAreaHeight() const;
    void SetColor(fw::TColor value);
    bool WantTabs() const;
    void SetWantTabs(bool value);
    const std::string& HTMLFilePath() const { return Engine().HTMLFilePath; }
    void SetHTMLFilePath(const std::string& value) { Engine().HTMLFilePath = value; }
    int HTMLStoreComment() const { return Engine().HTMLStoreComment; }
    void SetHTMLStoreComment(int value) { Engine().HTMLStoreComment = value; }

    // ---- events ----
    fw::TNotifyEvent OnChange;
    TEditStateEvent EditStateEvent;
    THyperLinkEvent HyperLinkEvent;
    TTextObjectCheckPropertiesEvent OnTextObjectCheckProperties;
    TTextObjectLoadStreamEvent OnTextObjectLoadStreamEvent;
    // Sender, the picture's stream name, var the graphic made for it (nil: none). Asked for the
    // picture of a name met while reading HTML and while an object's data is looked for.
    using THTMLBitmapRequestEvent =
        std::function<void(fw::TObject*, const std::string&, std::unique_ptr<fw::TGraphic>&)>;
    THTMLBitmapRequestEvent OnHTMLBitmapRequest;
    // Sender, the object's record, selected (or being edited).
    using TTextObjectSelectEvent = std::function<void(fw::TObject*, TTextObj*, bool)>;
    TTextObjectSelectEvent OnTextObjectSelect, OnTextObjectEdit;
    // END window section

    // ==== scrolling, scroll bars, caret, focus and zoom (scrolling.cpp) ====
    // BEGIN scrolling section
    // The window's scroll, focus, mouse and private messages the concerns below answer (scroll
    // bars, focus changes, the posted auto-zoom and type-ahead messages, the flush of typed-ahead
    // characters before a click); everything else goes on to the framework.
    void DefaultHandler(fw::TMessage& Message) override;
    // The wheel counts notches of 120: a touchpad's small steps add up to one, and a message of
    // several notches scrolls as many lines.
    bool DoMouseWheel(fw::TShiftState Shift, int WheelDelta, fw::TPoint MousePos) override;
    bool DoMouseWheelDown(fw::TShiftState Shift, fw::TPoint MousePos) override;
    bool DoMouseWheelUp(fw::TShiftState Shift, fw::TPoint MousePos) override;
    // Sets one window scroll bar (horizontal when true): range, page and position, disabled
    // rather than removed when nothing can be scrolled.
    void SetScrollBarInfo(bool horizontal, int32_t range, int32_t page, int32_t position);
    fw::TScrollStyle ScrollBars() const;
    void SetScrollBars(fw::TScrollStyle value);
    bool WordWrap() const { return Engine().WordWrap; }
    int32_t Resizing() const { return Engine().Resizing; }
    TRtAutoZoom AutoZoom() const;
    void SetAutoZoom(TRtAutoZoom value);
    // Zooms so that the page's width (or, full page, the whole page) fits the client area.
    void ApplyAutoZoom(bool fullPage);
    // The posted auto-zoom message: applies the auto zoom and clears the pending flag.
    void AutoZoomMessage();
    // Posts the auto-zoom message once; further calls wait until it was handled.
    void PostAutoZoom();
    bool AutoZoomPending() const;
    // Fires EditStateEvent (through DoEditState) with the selection and clipboard state.
    void UpdateEditState();
    // Ends a scroll-bar tracking state (called at the next edit, paint or mouse move); a hide
    // of the horizontal bar that waited for it is carried out.
    void EndScrollTracking();
    bool ScrollTracking() const;
    // Installs the engine's hooks for the caret, painting and the scroll ranges.
    void BindScrollingHooks();
    fw::TNotifyEvent OnChangeZooming;
    // END scrolling section

    // ==== keyboard and the writing attribute (keyboard.cpp) ====
    // BEGIN keyboard section
    void KeyDown(uint16_t& Key, fw::TShiftState Shift) override;
    void KeyPress(char& Key) override;
    // The writing attribute follows the cursor (the engine's cursor-moved hook).
    void UpdateWritingAttr();
    // Types the typed-ahead characters at the cursor now; nothing when none wait.
    void FlushTypeAhead();
    int TypeAheadCount() const;
    // The Backspace or Delete key is being handled (then CanEdit keeps no undo copy); a
    // granted Delete key leaves the delete-pending mark for the next CanEdit.
    bool KeyDeleting() const;
    bool DeletePending() const;
    void SetDeletePending(bool value);
    // Installs the engine's cursor-moved hook.
    void BindKeyboardHooks();
    fw::TNotifyEvent CtrlTabPressed, ShiftTabPressed;
    TRtAfterCompleteWordEvent AfterCompleteWordEvent;
    // Posted to itself while typed-ahead characters wait: types them once no key is waiting.
    static constexpr fw::UINT WM_RT_TYPEAHEAD = fw::WM_USER + 7;
    // END keyboard section

    // ==== mouse (mouse.cpp) ====
    // BEGIN mouse section
    // Text may be dragged with the mouse within the editor and between editors.
    bool DragAndDropSupport = true;
    // One click follows a hyperlink (otherwise a double click does).
    bool OneClickHyperlink = false;
    // The mouse cursor over hyperlink text (crDefault: no special cursor) and over objects.
    fw::TCursor HyperLinkCursor = fw::crDefault;
    fw::TCursor TextObjectCursor = fw::crArrow;
    TMouseDownRightEvent OnMouseDownRight;
    TTextObjectMouseEvent OnTextObjectMouseMove, OnTextObjectMouseDown, OnTextObjectMouseUp;
    TTextObjectClickEvent OnTextObjectClick;

    void MouseDown(fw::TMouseButton button, fw::TShiftState shift, int x, int y) override;
    void MouseMove(fw::TShiftState shift, int x, int y) override;
    void MouseUp(fw::TMouseButton button, fw::TShiftState shift, int x, int y) override;
    void DoClick() override;
    void DblClick() override;
    // The control's own drag handlers; the form's OnDragOver and OnDragDrop run after them.
    void DragOver(fw::TObject* source, int x, int y, fw::TDragState state, bool& accept) override;
    void DragDrop(fw::TObject* source, int x, int y) override;

    // The text object under a window point (nil: none).
    TTextObj* ObjectAt(int x, int y);
    // Whether a point of the text (layout units) lies in the selection.
    bool PointInSelection(int32_t x, int32_t y);
    void FocusIfPossible();
    void ProcessMessagesAfterFocusLoss();
    // Follows a hyperlink, shows an object or selects a word at a point of the text (layout
    // units); true when a hyperlink or an object was handled.
    bool ActivateAt(int32_t x, int32_t y);
    // The word under a window point goes to OnMouseDownRight, which may replace it.
    void RightClickWord(fw::TMouseButton button, fw::TShiftState shift, int x, int y);
    // An object frame was released after moving it by dx, dy window pixels.
    void ObjectMovedBy(TTextObj* record, int32_t dx, int32_t dy, int32_t dWidth, int32_t dHeight, int32_t reserved);
    // END mouse section

    // ==== clipboard (clipboard.cpp) ====
    // BEGIN clipboard section
    // Copies the selection, or the whole text when all is set, as RTF and as plain text.
    void CopyText(bool all);
    TBeforeCopyEvent OnBeforeCopyEvent;
    TBeforePasteEvent OnBeforePasteEvent;
    // END clipboard section

    // ==== programming interface (programming.cpp) ====
    // BEGIN programming section
    // Format names of loading and saving: "AUTO", "RTF", "HTML", "ANSI" or a reader/writer class.
    std::string TextSaveFormat() const;
    void SetTextSaveFormat(const std::string& format);
    std::string TextLoadFormat() const;
    void SetTextLoadFormat(const std::string& format);
    // Loads length bytes of buffer in the load format (clears first unless insert-on-load).
    void LoadFromBuffer(const char* buffer, int32_t length);
    // Loads a text as what it is, whatever load format a caller left: the readers tell RTF,
    // HTML and plain text apart by the content (the RTF reader alone would pass over a plain
    // text up to its first brace and leave the editor empty). The load format is kept.
    void LoadTextDetectingFormat(const std::string& text);
    // The object environment, asking this control's edit permission before it inserts.
    TRtObjectEnv& GetObjectEnv();
    TRtFont& GetWritingFont();
    void SelectRange(int32_t start, int32_t length);
    int32_t GetCursorOffset() const;
    void SetCursorOffset(int32_t offset);
    int32_t GetSelStart();
    int32_t GetSelLength();
    void SetSelStart(int32_t start);
    void SetSelLength(int32_t length);
    void SetSelText(const std::string& text);
    // SetSelText with a nil text: deletes the selection.
    void SetSelText(const char* text);
    void GetWritingAttr(TAttr& attr) const;
    void SetWritingAttr(const TAttr& attr);
    // Inserts text (up to a NUL) at the cursor with attr (nil: the writing attribute); no
    // reformat, no repaint, no change event.
    void InsertTextRun(const char* text, const TAttr* attr);
    void Reformat();
    // The character at the cursor; a carriage return at or after the end of its line chunk.
    const char* CursorCharPtr();
    const TAttr* CursorAttrPtr();
    bool CursorNextChar();
    bool CursorPrevChar();
    int32_t CursorPage() const;
    void GoToPage(int32_t page);
    void Undo();
    void Clear();
    void SetTextString(const std::string& text);
    void TypeText(const char* text);
    void TypeString(const std::string& text);
    int32_t BeginUpdate();
    int32_t EndUpdate();
    int32_t UpdateLockCount() const;
    void ResetWordIterator();
    // The next word of the text in word (empty at the end).
    void NextWord(std::string& word);
    void SelectFoundWord();
    int32_t AddFontName(const std::string& name);
    void SelectTextLayer(uint8_t layer);
    uint8_t CurrentTextLayer() const;
    uint8_t LoadResult() const;
    void SetLoadResult(uint8_t value);
    void GetPageStartInView(bool anyPage, int32_t& top, int32_t& pageHeight);
    void PrintAll();
    void PrintPages(int32_t fromPage, int32_t toPage);
    void AddTableDefinition(int32_t key, int32_t a, int32_t b, int32_t c);
    void AppendParagraphs(int32_t cells, const TParProps* props);
    void CursorCommand(int32_t command, int32_t selecting);
    // Fired by SelectTextLayer when the engine switched to another text.
    fw::TNotifyEvent OnWorkOnTextChanged;
    // END programming section

    // The objects the control owns besides the engine.
    TCaret& Caret();
    TRtObjectEnv& ObjectEnv();
    TRtTextFinder& TextFinder();
    TRtRtfStrings& Lines();

    struct State;
    // The private state shared by the concern files (rt_edit_p.h).
    State& St() { return *st_; }

private:
    std::unique_ptr<State> st_;
};

}  // namespace richtext
