#pragma once
// TRtRTFTextInput: the fourth and last layer of the text engine. It edits at the cursor: typing
// a character or a string, Backspace, Delete, Enter, line feed and page break with undo and the
// protection rules, the selection's two end points and deleting the selection; it moves the
// cursor for the arrow, Home, End and page keys, walks character positions for the editor's
// programming interface and keeps the engine's view geometry (window size, word wrap, zoom,
// resizing, resolution mode, paint modes).
//
// Split by concern: input_engine.cpp (construction, clearing, the selection's end points and
// deleting the selection), input_typing.cpp (the character loop), input_cursor.cpp (cursor
// movement and character positions), input_view.cpp (view settings).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "richtext/editor/engine/paint_engine.h"
#include "richtext/editor/engine/rt_font.h"

namespace fw {
class TPersistent;
using TObject = TPersistent;
}  // namespace fw

namespace richtext {

class TRtRTFTextInput;

// Undo kinds of the editing operations (their names are string resources 56541 to 56552).
enum : int {
    ukChanges = 1, ukInput = 2, ukDelete = 3, ukAttributes = 4, ukIndent = 5, ukSpacing = 6, ukAlignment = 7,
    ukTabs = 8, ukBorder = 9, ukDeletion = 10, ukDragDrop = 11, ukPaste = 12
};
// What an undo record keeps of a paragraph (the second argument of SaveUndo).
enum : int {
    usAllAndText = 1, usText = 2, usIndents = 3, usSpacing = 4, usAlignment = 5, usBorders = 6, usTabs = 7,
    usCreated = 8, usDisappears = 9, usParProps = 10
};
// Kinds of MoveCursor.
enum : int {
    mcLineStart = 0, mcLineEnd = 1, mcPageUp = 2, mcPageDown = 3, mcTextStart = 4, mcTextEnd = 5, mcLeft = 6,
    mcRight = 7, mcUp = 8, mcDown = 9, mcWordLeft = 10, mcWordRight = 11, mcWindowTop = 12, mcWindowBottom = 13
};
// The desired column of End: the largest x, so vertical moves after End stay at line ends.
inline constexpr int32_t kDesiredXLineEnd = INT32_MAX;

class TRtRTFTextInput : public TRtRTFTextPaint {
public:
    TRtRTFTextInput();
    ~TRtRTFTextInput() override;

    // ---- typing (input_typing.cpp) ----
    virtual void TypeText(const std::string& text);
    void InputText(const std::string& text, bool repaint);
    // The character loop; answers the repaint kind (1 changed lines, 2 the cursor paragraph,
    // 3 the whole window).
    int InputString(const std::string& text);
    bool DeleteChars(int count);

    // ---- construction, clearing, selection (input_engine.cpp) ----
    void Clear() override;
    void WritingAttrFromFont(const TRtFont& font);
    uint8_t ReadFromStream(fw::TStream& stream, TRtCustomTextReader* reader) override;
    void CursorMoved();
    void SetCursor(TParagraph* par, TLine* chunk, int offset, bool extend, bool repaint) override;
    bool DeleteSelectedText() override;

    // ---- cursor movement and character positions (input_cursor.cpp) ----
    void MoveCursor(int kind, bool extend);
    void CursorUp(int count, bool extend, bool show, bool cellMove);
    void CursorDown(int count, bool extend, bool show, bool cellMove);
    void CursorLeft(int count, bool extend, bool show);
    void CursorRight(int count, bool extend, bool show);
    void CursorWordLeft(int count, bool extend, bool show);
    void CursorWordRight(int count, bool extend, bool show);
    void MoveCursorTo(int32_t absolute, int32_t chunkNumber, int32_t parNumber, int32_t parOffset) override;
    void MoveCursorToPoint(int32_t x, int32_t y, bool extend, bool show) override;
    static bool NextCharPosition(TParagraph*& par, TLine*& line, int& offset);
    static bool PriorCharPosition(TParagraph*& par, TLine*& line, int& offset);
    static const char* CharAtPosition(const TLine* line, int offset);
    static const TAttr* AttrAtPosition(const TLine* line, int offset);

    // ---- view settings (input_view.cpp) ----
    void SetWindowHeight(int32_t pixels);
    void SetWindowHeightLayout(int32_t layout);
    void SetWindowWidth(int32_t pixels);
    void SetWindowWidthLayout(int32_t layout);
    void SetWordWrap(bool on);
    void SetZooming(int32_t percent);
    void SetResizing(int32_t percent);
    void SetScreenResMode(TRtScreenResMode mode);
    void SetPaintModes(uint32_t modes);
    int32_t GetXResolution() const;
    int32_t GetYResolution() const;

    // ---- formatting of the selected paragraphs, page layout, objects in the text
    // (input_format.cpp, input_objects.cpp) ----
    // The paragraph the selection only touches at its start (nil when there is none).
    TParagraph* UntouchedSelectionEnd() const;
    void SetIndents(bool live, int32_t first, int32_t left, int32_t right);
    void SetTableIndents(bool live, int32_t left, int32_t right);
    void SetAlignment(int alignment);
    void SetTabStops(TTabSet tabs, bool clear);
    bool ApplyParAttr(const TParagraph& values, const TParagraph* border, uint32_t mask);
    void ApplyParAttrTo(TParagraph* par, const TParagraph& values, const TParagraph* border, uint32_t mask);
    bool ApplyCharAttr(const TAttr& attr, uint32_t mask);
    void SetCellProperties(const std::string& name, const std::string& command, int32_t format, uint32_t mask);
    void SetPageLayout(int32_t left, int32_t right, int32_t top, int32_t bottom, int32_t width, int32_t height);
    TTextObj* InsertTextObject(uint16_t& id, TRtObjectBase* object, int32_t widthTw, int32_t heightTw);
    void TypeObjectChar(TTextObj* record);
    // Set when paragraph attributes changed for the attribute controller.
    bool ParAttrChanged = false;

    // ---- state ----
    std::unique_ptr<TRtFont> DefaultFont;
    std::unique_ptr<TRtFont> WritingFont;
    bool Typing = false;
    bool RenumberNeeded = false;
    // Set by the editor around programmatic typing (TypeText/TypeString: both; SetSelText: the
    // second) and by typing an object character (the first).
    bool ProgrammaticInput = false, ProgrammaticSelText = false;
    // The engine is laid out again for a zoom change or for printing.
    bool ZoomBusy = false;
    // The cursor stands where typing left it; every cursor movement clears it.
    bool PositionFromTyping = false;
    // A Shift-movement has set the selection's start point.
    bool SelectionStarted = false;
    // The layout x that vertical movement keeps.
    int32_t DesiredX = 0;
    int32_t LayoutHeight = 0;  // window height in layout units
    int32_t LayoutWidth = 0;   // window width in layout units
    // Repaint lock of the editor's programming interface.
    bool RepaintLock = false;
    // Typing markers of the layout and spelling layers.
    bool TypingInProgress = false, TypedSinceSpellCheck = false, ChangedSinceBoxCheck = false;
    // The change in progress is a deletion (for the edit-box check).
    bool DeletionChange = false;

    // hooks of the owning editor
    std::function<void(TRtRTFTextInput*)> OnCursorMovedHook;
    // Before a change that may need an undo copy; the Sender is the owning editor (nil for an
    // engine without one), also when the editor itself fires it (paste, drop).
    std::function<void(fw::TObject*)> SaveForUNDO;
    std::function<void(TRtRTFTextInput*)> OnNewParCreatedEvent;
    // The selection's remembered screen rectangle (drag and drop) is invalid.
    std::function<void(TRtRTFTextInput*)> OnSelectionRectInvalid;
    // Asks the editor to invalidate its window.
    std::function<void(TRtRTFTextInput*)> OnInvalidate;

private:
    // steps shared by the movements (input_cursor.cpp)
    bool LeaveBox(bool up, char key);
    bool BeginMove();
    void StartSelection(bool extend, bool repaint);
    void EndMove(bool extend, bool show);
    void KeepColumn();
    bool StepCounts(const TLine* line, int i) const;
    void PageMove(bool up, bool extend);

    // the character loop's cases (input_typing.cpp)
    bool HasTextSelection() const;
    void FireSaveForUndo(bool always);
    // withinParagraph: a forced reformat after a change of the cursor paragraph's characters
    // alone (a line feed, a character deleted on the line before).
    int LayoutCursorParagraph(bool forceReformat, bool withinParagraph = false);
    // The string is about to change par's characters in chunk from position from on (see
    // State::EditPar); NoteUnknownEdit: it changes more than that.
    void NoteEdit(TParagraph* par, TLine* chunk, int from);
    void NoteUnknownEdit();
    // The text is laid out: the next change starts a new note.
    void ForgetEdits();
    bool RepaintBelowCursorParagraph();
    int TypeChar(uint8_t c, uint8_t next);
    int TypeBackspace();
    int TypeDelete();
    int DeleteAtCursor();
    int TypeEnter(bool pageBreak);
    int TypePageBreak(uint8_t next);

    struct State;
    std::unique_ptr<State> st_;
};

}  // namespace richtext
