#pragma once
// The settings a column, a row or a single cell can carry, their defaults (each "default"
// value means: not set here, the next level decides), the property kinds that address them in
// resets and streams, and the precedence by which a data cell's effective settings come from
// cell, column and row (in the order DrawOverlap gives) and the grid.
#include <cstdint>
#include <string>

#include "framework/core/set.h"
#include "framework/graphics/colors.h"
#include "framework/graphics/font.h"
#include "grid/base/common_routines.h"

namespace grid {

enum class TgdButtonType : uint8_t { btCombo, btNormal, btNone, btDefault, btVertSpin, btHorzSpin, btDateTimeDropDown, btDateTimePopup };
enum class TgdControlType : uint8_t { ctNone, ctText, ctCheck, ctPicture, ctDefault };
enum class TgdDrawOption : uint8_t { dopOn, dopOff, dopDefault };
enum class TgdWordWrap : uint8_t { wwOn, wwOff, wwDefault };
enum class TgdDropDownStyle : uint8_t { ddDropDown, ddDropDownList };
enum class TgdColHeadingButton : uint8_t { cbCell, cbButton, cbGrid, cbNone };
enum class TgdSortPicture : uint8_t { spUp, spDown, spBullet, spNone };
enum class TgdReadOnly : uint8_t { roOn, roOff, roDefault };
enum class TgdDrawOverlap : uint8_t { doDrawColOnTop, doDrawRowOnTop };
enum class TgdSpinOption : uint8_t { spoAutoRepeat, spoAutoIncrement, spoKeyEdit };
using TgdSpinOptions = fw::TSet<TgdSpinOption, 3>;
inline constexpr TgdSpinOptions AllSpinOptions{TgdSpinOption::spoAutoRepeat, TgdSpinOption::spoAutoIncrement,
                                               TgdSpinOption::spoKeyEdit};

// Property kinds: bit n of a TgdPropertyKinds mask selects kind n.
enum TgdPropertyKind : uint8_t {
    pkColor = 0, pkFont = 1, pkDisplayPos = 2, pkColWidth = 3, pkRowHeight = 4, pkReadOnly = 5, pkAlign = 6,
    pkAlignment = 7, pkIs3D = 8, pkSelected = 9, pkVisible = 10, pkRowChanged = 11, pkHeadingButton = 12,
    pkSortPicture = 13, pkMaxLength = 14, pkWordWrap = 15, pkButtonType = 16, pkDropDownStyle = 17,
    pkCellReadOnly = 18, pkParentFont = 20, pkMaskName = 21, pkCombo = 22, pkParentCombo = 23,
    pkPictureOptions = 24, pkControlType = 25, pkSpinOptions = 26, pkSpinIncrement = 27, pkHorzAlignment = 28,
    pkVertAlignment = 29, pkDateTimeDef = 30
};
using TgdPropertyKinds = uint32_t;
inline constexpr TgdPropertyKinds AllPropertyKinds = 0x7FFFFFFF;
constexpr bool HasKind(TgdPropertyKinds kinds, TgdPropertyKind k) { return (kinds >> k) & 1u; }

class TgdDateTimeDefComponent;

// Settings shared by columns, rows and cells. Fonts, combo settings and date-time definitions
// are held by their owners; here only whether a level has its own font.
struct TgdSettings {
    fw::TColor Color = fw::clNone;
    bool ParentFont = true;
    const fw::TFont* OwnFont = nullptr;  // the level's own font while ParentFont is false
    uint8_t Alignment = 0;               // old streams
    bool Align = false;                  // old streams
    TgdHorzAlignment HorzAlignment = TgdHorzAlignment::htaDefault;
    TgdVertAlignment VertAlignment = TgdVertAlignment::vtaDefault;
    bool Is3D = false;
    bool ReadOnly = false;                             // columns and rows
    TgdReadOnly CellReadOnly = TgdReadOnly::roDefault;  // cells
    TgdWordWrap WordWrap = TgdWordWrap::wwDefault;
    TgdButtonType ButtonType = TgdButtonType::btDefault;
    TgdDropDownStyle DropDownStyle = TgdDropDownStyle::ddDropDown;
    std::string MaskName;
    bool ParentCombo = true;
    TgdDrawOption PictureOptions[4] = {TgdDrawOption::dopDefault, TgdDrawOption::dopDefault, TgdDrawOption::dopDefault,
                                       TgdDrawOption::dopDefault};  // stretch, shrink, centre, keep aspect
    TgdControlType ControlType = TgdControlType::ctDefault;
    TgdSpinOptions SpinOptions = AllSpinOptions;
    double SpinIncrement = 1.0;
    TgdDateTimeDefComponent* DateTimeDef = nullptr;

    // Every setting at its default.
    bool IsDefault() const;
    friend bool operator==(const TgdSettings&, const TgdSettings&) = default;
    // Puts the settings of the kinds back to their defaults.
    void Reset(TgdPropertyKinds kinds);
    // HorzAlignment from the old-stream pair, and the pair from HorzAlignment.
    void SetHorzAlignment(TgdHorzAlignment a);
    void SetOldAlignment(uint8_t alignment, bool align);
};

// The alignment pair of older streams (0 left, 1 right, 2 centre, and whether it applies)
// and the horizontal alignment it stands for.
uint8_t OldAlignmentOf(TgdHorzAlignment a);
TgdHorzAlignment HorzAlignmentOfOld(uint8_t alignment, bool align);

// Picture option sub-indexes.
enum : uint8_t { poStretch = 0, poShrink = 1, poCenter = 2, poKeepAspect = 3 };

// The grid-level values the precedence falls back to.
struct TgdGridLevel {
    fw::TColor Color = fw::clWindow;
    const fw::TFont* Font = nullptr;
    TgdHorzAlignment HorzAlignment = TgdHorzAlignment::htaDefault;
    TgdVertAlignment VertAlignment = TgdVertAlignment::vtaDefault;
    TgdWordWrap WordWrap = TgdWordWrap::wwOff;
    bool Is3D = false;
    bool ReadOnlyButton = false;
    bool PictureOptions[4] = {false, false, true, true};
    TgdDateTimeDefComponent* DateTimeDef = nullptr;
    std::string CheckBoxValues;
};

// The levels of one data cell: any of them may be missing (no settings of its own).
struct TgdCellLevels {
    const TgdSettings* Cell = nullptr;
    const TgdSettings* Col = nullptr;
    const TgdSettings* Row = nullptr;
    TgdDrawOverlap Overlap = TgdDrawOverlap::doDrawColOnTop;
    bool ColVisible = true;
    bool RowVisible = true;
    const std::string* ColCheckBoxValues = nullptr;
};

// Effective settings of a data cell.
fw::TColor EffectiveColor(const TgdCellLevels& l, const TgdGridLevel& g);
const fw::TFont* EffectiveFont(const TgdCellLevels& l, const TgdGridLevel& g);
TgdHorzAlignment EffectiveHorzAlignment(const TgdCellLevels& l, const TgdGridLevel& g);
TgdVertAlignment EffectiveVertAlignment(const TgdCellLevels& l, const TgdGridLevel& g);
bool EffectiveWordWrap(const TgdCellLevels& l, const TgdGridLevel& g);
bool EffectiveIs3D(const TgdCellLevels& l, const TgdGridLevel& g);
TgdControlType EffectiveControlType(const TgdCellLevels& l);
bool EffectiveReadOnly(const TgdCellLevels& l);
TgdButtonType EffectiveButtonType(const TgdCellLevels& l, const TgdGridLevel& g, TgdDropDownStyle* style = nullptr);
void EffectiveSpin(const TgdCellLevels& l, TgdSpinOptions& options, double& increment);
TgdDateTimeDefComponent* EffectiveDateTimeDef(const TgdCellLevels& l, const TgdGridLevel& g);
std::string EffectiveMaskName(const TgdCellLevels& l);
bool EffectivePictureOption(const TgdCellLevels& l, const TgdGridLevel& g, uint8_t option);
std::string EffectiveCheckBoxValues(const TgdCellLevels& l, const TgdGridLevel& g);

}  // namespace grid
