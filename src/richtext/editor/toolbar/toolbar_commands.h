#pragma once
// What the toolbar's icons and lists do to the text of an editor: the rich-text component
// answers its IconSelection, ListSelection and edit-state change by these commands. The text
// engine, the tool state and the attribute controller are used directly; what only the editor
// window can do (clipboard, dialogs, printing, pages, zoom to fit, table rows) comes through
// the operations the component connects.
#include <cstdint>
#include <functional>
#include <string>

#include "framework/core/component.h"
#include "richtext/editor/toolbar/attr_controller.h"

namespace richtext {

class TRtRTFTextInput;

class TRtToolCommands {
public:
    void IconSelection(fw::TComponent* sender, int& typ, const std::string& name, int group, int number, int id);
    void ListSelection(fw::TComponent* sender, int& typ, const std::string& text, int number);
    void DoEditState(bool selectionPresent, bool clipboardNotEmpty);

    // Links, set by the editor.
    TRtRTFTextInput* Engine = nullptr;
    TRtToolState* Tools = nullptr;
    TRtSetModeControl* Controller = nullptr;
    // True while the editor's update lock is held: the commands then do nothing. Asked at every
    // command, so a command that arrives under the lock leaves nothing behind for later ones.
    std::function<bool()> UpdateLocked;
    bool HiddenToggle = false;  // Hidden presses add, then remove the hidden style
    int LoadResult = 0;         // 4: a list choice was not allowed

    // ---- the editor's operations ----
    std::function<bool()> CanEdit;
    std::function<void()> DoChange;
    std::function<void()> CopyToClipboard, CutToClipboard, PasteFromClipboard, SelectAll, ShowFindDialog,
        ShowReplaceDialog, StartSpellCheck, Undo, NewDocument, OpenDialog, SaveAsDialog, PrintAll, PrinterSetup,
        InsertTableRow, DeleteTableRow, SplitCells, CombineCells, ScrollCursorIntoView;
    std::function<bool()> CanClose;
    // Saves to the last file name (or through the save dialog); answers the load result.
    std::function<int()> Save;
    std::function<int()> CursorPage;
    std::function<void(int)> GoToPage;
    // Automatic zoom: 0 off, 1 page width, 2 full page.
    std::function<int()> GetAutoZoom;
    std::function<void(int)> SetAutoZoom;
    // Sets the zoom (which also switches automatic zoom off); the engine's zoom without it.
    std::function<void(int32_t)> SetZooming;
    // Shows the table picker under sender and inserts the chosen table; true when inserted.
    std::function<bool(fw::TComponent* sender)> ShowTablePicker;

    // Paragraph alignment 0 left, 1 center, 2 right, 3 justified, on the selected paragraphs.
    void SetParAlignment(int alignment);
    // Numbering by type code (0, 1 none, 2 bullets, 3 numbers, 4..7 letters and roman) and level.
    void SetNumbering(int code, int level);
    void SetParColor(int shading, int color);
    int32_t Zooming() const;

private:
    bool Editable() const { return !CanEdit || CanEdit(); }
    bool Locked() const { return UpdateLocked && UpdateLocked(); }
    void Changed() {
        if (DoChange) DoChange();
    }
    void SetZoom(int32_t z);
    void Style(WrtStyle bits, bool set);
};

}  // namespace richtext
