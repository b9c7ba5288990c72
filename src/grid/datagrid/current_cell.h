#pragma once
// TgdCurrentCell: the handle through which the program reads and writes the value of the cell
// that has the focus. It caches the value for one (data column, data row) pair, so reading it
// twice asks the owner once; moving the current cell makes the cache stale by comparison.
#include <cstdint>

#include "grid/base/grid_variant.h"
#include "grid/model/grid_settings.h"

namespace grid {

class TgdBaseGrid;
class TgdCustomGridControl;

class TgdCurrentCell {
public:
    explicit TgdCurrentCell(TgdBaseGrid& grid) : grid_(grid) {}
    ~TgdCurrentCell() { ClearValue(); }
    TgdCurrentCell(const TgdCurrentCell&) = delete;
    TgdCurrentCell& operator=(const TgdCurrentCell&) = delete;

    // Loads the value of the current cell when the cache is not valid for it.
    void Refresh();
    // The effective control type of the current cell, ctNone without one.
    TgdControlType ControlType() const;
    // Unassigned without a current cell.
    TgdVariant Value();
    // Height in pixels (plus 1) and number of lines of the current text cell's text as the
    // grid paints it; 0 for other cells.
    int32_t TextHeight();
    int32_t TextLineCount();
    // Writes a value into the current cell as an edit by the program. A text cell takes a
    // string (numbers are turned into text first), a check-box cell an integer state, a
    // string, empty or null, a picture cell a picture or a string. A value that does not suit
    // gives false (and raises while the grid reports errors); a refused start of the edit
    // gives false.
    // byUser: the value comes from the user's choice in a drop-down.
    bool SetValue(const TgdVariant& value, bool startEdit = true, bool repaintCell = true, bool byUser = false);
    // Brings the current cell into view and repaints.
    void MoveTo();
    int32_t DataCol() const;
    int32_t DataRow() const;
    int32_t SelStart();
    int32_t SelLength();
    // Reported by the cell's editor.
    void SetSelection(int32_t start, int32_t length) {
        selStart_ = start;
        selLength_ = length;
    }
    bool AllTextSelected();
    // The editor of the current cell, holding its value, takes these: its whole text selected,
    // the selection set (in characters; the start moves the caret there), the selection copied
    // to the clipboard (text cells), cut to it or the clipboard's text pasted (text cells of an
    // editable grid). The If-editable forms first start the edit and do nothing when it cannot
    // start. True when done.
    void SelectAll();
    void SetSelStart(int32_t start);
    void SetSelLength(int32_t length);
    bool CopyToClipboard();
    bool CutToClipboard(bool byUser);
    bool PasteFromClipboard(bool byUser);
    bool CutIfEditable();
    bool PasteIfEditable();
    // Moves the current cell to the insert row of gmEditInsert, in that data column.
    bool GoToInsertRow(int32_t dataCol);

    // The cache.
    void StoreValue(const TgdVariant& value, bool ownsValue);
    void ClearValue();
    bool IsValueValid(int32_t dataCol, int32_t dataRow) const;

    // Picture options copied from the grid when a picture value is loaded.
    bool StretchPicture = true;
    bool ShrinkPicture = true;
    fw::TColor TransparentColor = fw::clNone;
    bool CenterPicture = true;
    bool KeepAspectRatio = false;
    bool EffectiveStretchPicture() const { return Effective(poStretch, StretchPicture); }
    bool EffectiveShrinkPicture() const { return Effective(poShrink, ShrinkPicture); }
    bool EffectiveCenterPicture() const { return Effective(poCenter, CenterPicture); }
    bool EffectiveKeepAspectRatio() const { return Effective(poKeepAspect, KeepAspectRatio); }

private:
    bool Effective(int option, bool fallback) const;
    // The editor, loaded with the current cell's value; none without a current cell.
    TgdCustomGridControl* Editor();
    // The clipboard operations of a text cell: the edit that changes the text starts in the
    // editor, and the cell is repainted unless it is being edited already.
    bool ChangeThroughClipboard(bool paste, bool byUser);
    TgdBaseGrid& grid_;
    TgdVariant value_;
    bool ownsValue_ = false;
    int32_t valueCol_ = -1, valueRow_ = -1;
    int32_t selStart_ = 0, selLength_ = 0;
};

}  // namespace grid
