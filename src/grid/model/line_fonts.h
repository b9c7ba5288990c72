#pragma once
// The font of a column, row or heading: either the parent's (the grid's font, or its heading
// font) or a font of its own. A line keeps an own font only while it needs one: when it was
// given a font, or while it keeps a live copy of the parent's font (KeepParentFontCopy). A
// change made to the own font from outside makes the line stop following its parent; the
// line's own copies are made under a lock so that they do not count as such a change.
#include <functional>
#include <memory>

#include "framework/graphics/font.h"
#include "grid/model/grid_settings.h"

namespace grid {

class TgdLineFont {
public:
    // parent: the font a line follows; changed: the own font was changed from outside.
    TgdLineFont(std::function<const fw::TFont&()> parent, std::function<void()> changed)
        : parent_(std::move(parent)), changed_(std::move(changed)) {}
    TgdLineFont(const TgdLineFont&) = delete;
    TgdLineFont& operator=(const TgdLineFont&) = delete;

    bool ParentFont() const { return parentFont_; }
    // The own font, or none.
    const fw::TFont* Own() const { return own_.get(); }
    // Reading the font property: with keepCopy a line without a font gets a copy of its
    // parent's; a copy that is no longer needed (parent font, no keepCopy) is freed.
    fw::TFont* Font(bool keepCopy);
    // Null frees the own font; otherwise its attributes are copied into the own font.
    // ParentFont becomes true exactly when no own font remains.
    void SetFont(const fw::TFont* font);
    // True frees the own font, or refreshes it with keepCopy; false copies the parent's.
    void SetParentFont(bool v, bool keepCopy);
    // The parent changed: a kept copy follows it.
    void RefreshCopy();
    // A kept copy becomes a copy of from (a cell's copy follows the font the cell would show,
    // which may be its column's or row's rather than its parent's).
    void RefreshCopyFrom(const fw::TFont& from);
    // KeepParentFontCopy went off: a copy of the parent is freed.
    void DropCopy();
    // Takes the parent flag and, for an own font, the attributes of another line's font.
    void CopyFrom(const TgdLineFont& source);
    // The settings whose ParentFont and OwnFont follow this font (a line's font, not its
    // heading's).
    void BindSettings(TgdSettings* s) {
        settings_ = s;
        Sync();
    }
    // The property setters: false when nothing changed.
    bool Set(const fw::TFont* font);
    bool SetParent(bool v, bool keepCopy);

private:
    void MakeOwn();
    void Sync();
    TgdSettings* settings_ = nullptr;
    void CopyLocked(const fw::TFont& from);
    std::function<const fw::TFont&()> parent_;
    std::function<void()> changed_;
    std::unique_ptr<fw::TFont> own_;
    bool parentFont_ = true;
    int fontLock_ = 0;
};

// A cell's font together with the data cell it belongs to. The cell is read each time the
// font asks for its parent or reports a change, so renumbering the cell (lines deleted before
// it) only has to change DataCol and DataRow.
class TgdCellFont {
public:
    TgdCellFont(int32_t dataCol, int32_t dataRow, std::function<const fw::TFont&(int32_t, int32_t)> parent,
                std::function<void(int32_t, int32_t)> changed)
        : DataCol(dataCol),
          DataRow(dataRow),
          Font([this, parent = std::move(parent)]() -> const fw::TFont& { return parent(DataCol, DataRow); },
               [this, changed = std::move(changed)] { changed(DataCol, DataRow); }) {}
    TgdCellFont(const TgdCellFont&) = delete;
    TgdCellFont& operator=(const TgdCellFont&) = delete;

    int32_t DataCol;
    int32_t DataRow;
    TgdLineFont Font;
};

}  // namespace grid
