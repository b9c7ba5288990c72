// Cell settings of the data grid and the levels that decide a cell's effective settings.
#include "grid/datagrid/data_grid.h"

namespace grid {

namespace {

// Whether two settings differ only in what a paint gives a cell as it draws it: colour, font,
// the alignment of older streams, word wrap and the picture options.
bool OnlyPaintSettingsDiffer(const TgdSettings& a, const TgdSettings& b) {
    TgdSettings x = a;
    x.Color = b.Color;
    x.OwnFont = b.OwnFont;
    x.ParentFont = b.ParentFont;
    x.Alignment = b.Alignment;
    x.Align = b.Align;
    x.HorzAlignment = b.HorzAlignment;
    x.WordWrap = b.WordWrap;
    for (int i = 0; i < 4; ++i) x.PictureOptions[i] = b.PictureOptions[i];
    return x == b;
}

}  // namespace

void TgdBaseGrid::ChangeCell(int32_t dataCol, int32_t dataRow, const std::function<void(TgdSettings&)>& change) {
    if (!CheckIndex(1, dataCol, Cols(), 1) || !CheckIndex(0, dataRow, Rows(), 1)) return;
    // Every change of a cell's definition, whatever setter made it, keeps the link counts.
    TgdDateTimeDefComponent* oldDef = cellProps_.SettingsOf(dataCol, dataRow).DateTimeDef;
    const TgdButtonType oldButton = cellProps_.SettingsOf(dataCol, dataRow).ButtonType;
    if (painting_) {
        // Given while the grid paints (a load handler's choice for the cell being drawn), what
        // the paint takes as it draws does not paint the cell again: that would paint it over
        // and over.
        const TgdSettings before = cellProps_.SettingsOf(dataCol, dataRow);
        struct Reset {
            bool& flag;
            ~Reset() { flag = false; }
        } reset{paintSettingsOnly_};
        cellProps_.Change(dataCol, dataRow, [&](TgdSettings& s) {
            change(s);
            paintSettingsOnly_ = OnlyPaintSettingsDiffer(before, s);
        });
    } else {
        cellProps_.Change(dataCol, dataRow, change);
    }
    TgdDateTimeDefComponent* newDef = cellProps_.SettingsOf(dataCol, dataRow).DateTimeDef;
    const TgdButtonType newButton = cellProps_.SettingsOf(dataCol, dataRow).ButtonType;
    if (newDef != oldDef) {
        LinkDateTimeDef(newDef);
        UnlinkDateTimeDef(oldDef);
    }
    // A cell's new definition, or a cell turned into a calendar cell, closes an open calendar
    // (it may show what no longer applies); the next drop copies its definition afresh.
    const bool calendarButton =
        newButton == TgdButtonType::btDateTimeDropDown || newButton == TgdButtonType::btDateTimePopup;
    if (newDef != oldDef || (newButton != oldButton && calendarButton)) {
        if (DateTimeDropDownOpen()) CloseDropDowns(false);
    }
    if (newDef != oldDef || newButton != oldButton) ResetDateTimeState();
}

void TgdBaseGrid::SetCellColor(int32_t dataCol, int32_t dataRow, fw::TColor c) {
    ChangeCell(dataCol, dataRow, [c](TgdSettings& s) { s.Color = c; });
}

void TgdBaseGrid::SetCellReadOnly(int32_t dataCol, int32_t dataRow, TgdReadOnly v) {
    ChangeCell(dataCol, dataRow, [v](TgdSettings& s) { s.CellReadOnly = v; });
}

void TgdBaseGrid::SetCellControlType(int32_t dataCol, int32_t dataRow, TgdControlType t) {
    if (!CheckIndex(1, dataCol, Cols(), 1) || !CheckIndex(0, dataRow, Rows(), 1)) return;
    if (CellControlType(dataCol, dataRow) == t) return;
    ChangeCell(dataCol, dataRow, [t](TgdSettings& s) { s.ControlType = t; });
    ValidateStoredData(dataCol, dataRow);
}

void TgdBaseGrid::SetCellButtonType(int32_t dataCol, int32_t dataRow, TgdButtonType b) {
    // The cells of a drop-down list take no buttons.
    if (IsDropDownListGrid()) return;
    ChangeCell(dataCol, dataRow, [b](TgdSettings& s) { s.ButtonType = b; });
}

void TgdBaseGrid::SetCellDateTimeDef(int32_t dataCol, int32_t dataRow, TgdDateTimeDefComponent* def) {
    ChangeCell(dataCol, dataRow, [def](TgdSettings& s) { s.DateTimeDef = def; });
}

TgdCellLevels TgdBaseGrid::LevelsOf(int32_t dataCol, int32_t dataRow) const {
    TgdCellLevels l;
    if (TgdCellElement* e = cellProps_.Find(dataCol, dataRow)) l.Cell = &e->Settings;
    if (TgdCol* c = cols_.Col(dataCol)) {
        l.Col = &c->Settings();
        l.ColVisible = c->Visible();
        l.ColCheckBoxValues = &c->CheckBoxValues();
    }
    if (TgdRow* r = rows_.Row(dataRow)) {
        l.Row = &r->Settings();
        l.RowVisible = r->Visible();
    }
    l.Overlap = drawOverlap_;
    return l;
}

TgdGridLevel TgdBaseGrid::GridLevel() const {
    TgdGridLevel g;
    g.Color = Color();
    g.Font = Font();
    g.HorzAlignment = HorzAlignment();
    g.VertAlignment = VertAlignment();
    g.WordWrap = WordWrap() == TgdWordWrap::wwOn ? TgdWordWrap::wwOn : TgdWordWrap::wwOff;
    g.Is3D = Is3D();
    g.ReadOnlyButton = ReadOnlyButton();
    g.PictureOptions[poStretch] = StretchPicture();
    g.PictureOptions[poShrink] = ShrinkPicture();
    g.PictureOptions[poCenter] = CenterPicture();
    g.PictureOptions[poKeepAspect] = KeepAspectRatio();
    g.CheckBoxValues = checkBoxValues_;
    g.DateTimeDef = dateTimeDef_;
    return g;
}

}  // namespace grid
