// Fonts of the grid's lines: the lists of columns and rows that keep a live copy of the grid's
// font, which follow every change of the grid's font and heading font, and copying a line's
// combo settings along with its other settings.
#include <algorithm>

#include "grid/datagrid/combo_grid.h"
#include "grid/datagrid/data_grid.h"

namespace grid {

// The lines keep the flag themselves, so that it moves with them when lines are moved or
// renumbered; the grid finds them by looking.
void TgdBaseGrid::KeepFontCopyChanged(bool, int32_t, bool) {}

std::vector<int32_t> TgdBaseGrid::FontCopyCols() const {
    std::vector<int32_t> out;
    for (int32_t c = 1; c < cols_.Count(); ++c)
        if (cols_.Col(c)->KeepParentFontCopy()) out.push_back(c);
    return out;
}

std::vector<int32_t> TgdBaseGrid::FontCopyRows() const {
    std::vector<int32_t> out;
    for (int32_t r = 1; r <= Rows(); ++r)
        if (TgdRow* row = rows_.Row(r); row && row->KeepParentFontCopy()) out.push_back(r);
    return out;
}

void TgdBaseGrid::FontChanged() {
    TCustomGrid_gd::FontChanged();
    CellFontCopiesChanged();
    // The drop-down windows show their list and calendar in the grid's font.
    for (TgdDropDownForm* form : {dropDownForm_, dateTimeForm_})
        if (form) form->Font()->Assign(*Font());
    Invalidate();
}

void TgdBaseGrid::ParentFontChanged() {
    TCustomGrid_gd::ParentFontChanged();
    if (HeadingParentFont() && Parent()) headingFont_.AssignQuietly(*Parent()->Font());
}

void TgdBaseGrid::SetHeadingFont(const fw::TFont* f) {
    if (f) headingFont_.Assign(*f);
}

void TgdBaseGrid::SetHeadingParentFont(bool v) {
    if (v == headingParentFont_) return;
    headingParentFont_ = v;
    if (v && Parent()) headingFont_.AssignQuietly(*Parent()->Font());
    Invalidate();
}

void TgdBaseGrid::CellFontCopiesChanged() {
    for (int32_t c : FontCopyCols()) cols_.Col(c)->RefreshParentFontCopies();
    for (int32_t r : FontCopyRows()) rows_.Row(r)->RefreshParentFontCopies();
    RefreshCellFontCopies();
}

void TgdBaseGrid::RefreshCellFontCopies() {
    // Each kept copy becomes the font the cell would show without one of its own: its
    // column's or row's (by overlap), else the grid's.
    for (const auto& cell : fontCopyCells_) {
        auto it = cellFonts_.find(cell);
        if (it == cellFonts_.end()) continue;
        TgdCellLevels levels = LevelsOf(cell.first, cell.second);
        levels.Cell = nullptr;
        const fw::TFont* shown = EffectiveFont(levels, GridLevel());
        it->second->Font.RefreshCopyFrom(shown ? *shown : *Font());
    }
}

void TgdBaseGrid::HeadingFontChanged() {
    for (int32_t c : FontCopyCols())
        if (cols_.Col(c)->HeadingParentFont()) cols_.Col(c)->RefreshParentFontCopies();
    if (HeadingOn()) InvalidateRow(0);
}

void TgdBaseGrid::CopyLineCombo(bool row, int32_t to, const TgdLineOwner& source, int32_t from) {
    auto* other = dynamic_cast<const TgdBaseGrid*>(&source);
    if (!other || IsDropDownListGrid()) return;
    TgdLineCombo* theirs = row ? (other->rows_.Row(from) ? other->rows_.Row(from)->OwnCombo() : nullptr)
                               : (other->cols_.Col(from) ? other->cols_.Col(from)->OwnCombo() : nullptr);
    if (!theirs) {
        if (row)
            SetRowParentCombo(to, true);
        else
            SetColParentCombo(to, true);
        return;
    }
    TgdCombo* mine = row ? RowCombo(to) : ColCombo(to);
    if (mine != theirs) mine->Assign(*static_cast<TgdCombo*>(theirs));
}

}  // namespace grid

namespace grid {

void TgdBaseGrid::SetRowFont(int32_t dataRow, const fw::TFont* f) {
    ChangeRow(dataRow, f == nullptr, [&](TgdRow& r) { r.SetFont(f); });
}

void TgdBaseGrid::SetRowParentFont(int32_t dataRow, bool v) {
    ChangeRow(dataRow, v, [&](TgdRow& r) { r.SetParentFont(v); });
}

void TgdBaseGrid::SetRowKeepParentFontCopy(int32_t dataRow, bool v) {
    ChangeRow(dataRow, !v, [&](TgdRow& r) { r.SetKeepParentFontCopy(v); });
}

void TgdBaseGrid::AssignRow(int32_t dataRow, const TgdRow& source) {
    if (!CheckIndex(0, dataRow, Rows(), 1)) return;
    int32_t to = source.DisplayRow();
    if (to >= 1 && to <= Rows() && to != DataToDisplayRow(dataRow)) MoveRowTo(dataRow, to);
    ChangeRow(dataRow, false, [&](TgdRow& r) { r.CopyProperties(source); });
}

}  // namespace grid

namespace grid {

// ---- cell fonts ----

TgdLineFont& TgdBaseGrid::CellLineFont(int32_t dataCol, int32_t dataRow) {
    auto& slot = cellFonts_[{dataCol, dataRow}];
    if (!slot) {
        // A kept copy of the parent font is a copy of the grid's font.
        slot = std::make_unique<TgdCellFont>(
            dataCol, dataRow, [this](int32_t, int32_t) -> const fw::TFont& { return *Font(); },
            [this](int32_t c, int32_t r) { SyncCellFont(c, r); });
    }
    return slot->Font;
}

void TgdBaseGrid::SyncCellFont(int32_t dataCol, int32_t dataRow) {
    auto it = cellFonts_.find({dataCol, dataRow});
    bool parent = it == cellFonts_.end() || it->second->Font.ParentFont();
    const fw::TFont* own = parent ? nullptr : it->second->Font.Own();
    ChangeCell(dataCol, dataRow, [&](TgdSettings& s) {
        s.ParentFont = parent;
        s.OwnFont = own;
    });
}

bool TgdBaseGrid::KeepsCellFontCopy(int32_t dataCol, int32_t dataRow) const {
    return std::find(fontCopyCells_.begin(), fontCopyCells_.end(), std::make_pair(dataCol, dataRow)) != fontCopyCells_.end();
}

fw::TFont* TgdBaseGrid::CellFont(int32_t dataCol, int32_t dataRow) {
    if (!CheckIndex(1, dataCol, Cols(), 1) || !CheckIndex(0, dataRow, Rows(), 1)) return nullptr;
    // Handed out for changing, a shared font becomes the cell's own.
    DetachSharedCellFont(dataCol, dataRow);
    bool keep = KeepsCellFontCopy(dataCol, dataRow);
    if (!keep && !cellFonts_.count({dataCol, dataRow})) return nullptr;
    fw::TFont* f = CellLineFont(dataCol, dataRow).Font(keep);
    return CellParentFont(dataCol, dataRow) && !keep ? nullptr : f;
}

void TgdBaseGrid::SetCellFont(int32_t dataCol, int32_t dataRow, const fw::TFont* f) {
    ChangeCellWithFont(dataCol, dataRow, f, nullptr);
}

void TgdBaseGrid::ChangeCellWithFont(int32_t dataCol, int32_t dataRow, const fw::TFont* f,
                                     const std::function<void(TgdSettings&)>& change) {
    if (!CheckIndex(1, dataCol, Cols(), 1) || !CheckIndex(0, dataRow, Rows(), 1)) return;
    if (cellFonts_.count({dataCol, dataRow}) || KeepsCellFontCopy(dataCol, dataRow)) {
        // A cell with a font object takes the font through it.
        if (change) ChangeCell(dataCol, dataRow, change);
        if (CellLineFont(dataCol, dataRow).Set(f)) SyncCellFont(dataCol, dataRow);
        return;
    }
    // A cell without a font object takes the shared font of f's look (or none).
    const fw::TFont* shared = f ? SharedCellFont(*f) : nullptr;
    ChangeCell(dataCol, dataRow, [&](TgdSettings& s) {
        if (change) change(s);
        s.ParentFont = shared == nullptr;
        s.OwnFont = shared;
    });
}

const fw::TFont* TgdBaseGrid::SharedCellFont(const fw::TFont& f) {
    // The look a cell's own font takes from f: a new font assigned from it (at the screen's
    // resolution).
    std::unique_ptr<fw::TFont> look;
    const fw::TFont* want = &f;
    static const int32_t screenPixelsPerInch = fw::TFont().PixelsPerInch();
    if (f.PixelsPerInch() != screenPixelsPerInch) {
        look = std::make_unique<fw::TFont>();
        look->Assign(f);
        want = look.get();
    }
    auto same = [want](const fw::TFont& s) {
        return s.Color() == want->Color() && s.Height() == want->Height() && s.Style() == want->Style() &&
               s.Charset() == want->Charset() && s.Pitch() == want->Pitch() &&
               s.Orientation() == want->Orientation() && s.PixelsPerInch() == want->PixelsPerInch() &&
               s.Name() == want->Name();
    };
    for (const auto& shared : sharedCellFonts_)
        if (same(*shared)) return shared.get();
    // Looks no cell shows any more go before the list grows long.
    if (sharedCellFonts_.size() >= 64) {
        std::vector<const fw::TFont*> used;
        for (const TgdCellElement* e : cellProps_.Elements())
            if (e->Settings.OwnFont) used.push_back(e->Settings.OwnFont);
        std::sort(used.begin(), used.end());
        std::erase_if(sharedCellFonts_, [&used](const std::unique_ptr<fw::TFont>& shared) {
            return !std::binary_search(used.begin(), used.end(), shared.get());
        });
    }
    if (!look) {
        look = std::make_unique<fw::TFont>();
        look->Assign(f);
    }
    sharedCellFonts_.push_back(std::move(look));
    return sharedCellFonts_.back().get();
}

bool TgdBaseGrid::IsSharedCellFont(int32_t dataCol, int32_t dataRow) const {
    if (cellFonts_.count({dataCol, dataRow})) return false;
    const TgdSettings& s = cellProps_.SettingsOf(dataCol, dataRow);
    return !s.ParentFont && s.OwnFont;
}

void TgdBaseGrid::DetachSharedCellFont(int32_t dataCol, int32_t dataRow) {
    if (!IsSharedCellFont(dataCol, dataRow)) return;
    const fw::TFont* shared = cellProps_.SettingsOf(dataCol, dataRow).OwnFont;
    if (CellLineFont(dataCol, dataRow).Set(shared)) SyncCellFont(dataCol, dataRow);
}

void TgdBaseGrid::SetCellParentFont(int32_t dataCol, int32_t dataRow, bool v) {
    if (!CheckIndex(1, dataCol, Cols(), 1) || !CheckIndex(0, dataRow, Rows(), 1)) return;
    DetachSharedCellFont(dataCol, dataRow);
    if (v && !cellFonts_.count({dataCol, dataRow})) return;
    TgdLineFont& font = CellLineFont(dataCol, dataRow);
    if (!v) {
        // The cell's own font from now on is the one it shows at this moment: its row's or
        // column's (by overlap), or the grid's.
        if (!font.ParentFont()) return;
        TgdCellLevels levels = LevelsOf(dataCol, dataRow);
        levels.Cell = nullptr;
        const fw::TFont* shown = EffectiveFont(levels, GridLevel());
        font.SetFont(shown ? shown : Font());
        SyncCellFont(dataCol, dataRow);
        return;
    }
    if (font.SetParent(true, KeepsCellFontCopy(dataCol, dataRow))) SyncCellFont(dataCol, dataRow);
}

void TgdBaseGrid::SetCellKeepParentFontCopy(int32_t dataCol, int32_t dataRow, bool v) {
    if (!CheckIndex(1, dataCol, Cols(), 1) || !CheckIndex(0, dataRow, Rows(), 1)) return;
    DetachSharedCellFont(dataCol, dataRow);
    auto key = std::make_pair(dataCol, dataRow);
    auto it = std::find(fontCopyCells_.begin(), fontCopyCells_.end(), key);
    if (v == (it != fontCopyCells_.end())) return;
    if (v) {
        fontCopyCells_.push_back(key);
        return;
    }
    fontCopyCells_.erase(it);
    auto font = cellFonts_.find(key);
    if (font != cellFonts_.end()) font->second->Font.DropCopy();
}

std::vector<TgdDateTimeDefComponent*> TgdBaseGrid::CellDateTimeDefs() const {
    std::vector<TgdDateTimeDefComponent*> defs;
    for (const TgdCellElement* e : cellProps_.Elements())
        if (e->Settings.DateTimeDef) defs.push_back(e->Settings.DateTimeDef);
    return defs;
}

void TgdBaseGrid::CellSettingsReplaced(const std::vector<TgdDateTimeDefComponent*>& before) {
    // Counted up before down, so a definition named before and after stays linked throughout.
    for (TgdDateTimeDefComponent* def : CellDateTimeDefs()) LinkDateTimeDef(def);
    for (TgdDateTimeDefComponent* def : before) {
        UnlinkDateTimeDef(def);
        DateTimeDefChanged(def);
    }
    for (auto it = cellCombos_.begin(); it != cellCombos_.end();) {
        if (!cellProps_.SettingsOf(it->first.first, it->first.second).ParentCombo) {
            ++it;
            continue;
        }
        if (activeCombo_ == it->second.get()) CloseDropDown();
        it = cellCombos_.erase(it);
    }
    // A font object of a cell whose settings went back to the parent's font: a cell that keeps
    // a copy of its parent's font keeps the object, following the parent again.
    for (auto it = cellFonts_.begin(); it != cellFonts_.end();) {
        const auto [col, row] = it->first;
        const TgdSettings& s = cellProps_.SettingsOf(col, row);
        if (!s.ParentFont && s.OwnFont == it->second->Font.Own()) {
            ++it;
        } else if (s.ParentFont && KeepsCellFontCopy(col, row)) {
            it->second->Font.SetParent(true, true);
            ++it;
        } else {
            it = cellFonts_.erase(it);
        }
    }
}

void TgdBaseGrid::RenumberCellObjects(const std::function<int32_t(int32_t)>& newCol,
                                      const std::function<int32_t(int32_t)>& newRow) {
    auto map = [](const std::function<int32_t(int32_t)>& f, int32_t v) { return f ? f(v) : v; };
    // An open list may belong to a cell that goes.
    if (ComboDroppedDown()) CloseDropDown();
    auto renumber = [&](auto& objects, auto&& moved) {
        std::remove_reference_t<decltype(objects)> kept;
        for (auto& [cell, object] : objects) {
            int32_t c = map(newCol, cell.first), r = map(newRow, cell.second);
            if (c < 0 || r < 0) continue;
            moved(*object, c, r);
            kept.emplace(std::make_pair(c, r), std::move(object));
        }
        objects = std::move(kept);
    };
    // A cell's own font is referred to by its cell settings, which the cell-settings store
    // renumbers itself; the font only learns its new cell.
    renumber(cellFonts_, [](TgdCellFont& f, int32_t c, int32_t r) {
        f.DataCol = c;
        f.DataRow = r;
    });
    renumber(cellCombos_, [](TgdCombo&, int32_t, int32_t) {});
    std::vector<std::pair<int32_t, int32_t>> copies;
    for (auto [c, r] : fontCopyCells_) {
        int32_t nc = map(newCol, c), nr = map(newRow, r);
        if (nc >= 0 && nr >= 0) copies.emplace_back(nc, nr);
    }
    fontCopyCells_ = std::move(copies);
}

}  // namespace grid
