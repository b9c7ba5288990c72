#pragma once
// The formatting toolbar of the rich-text editors: drop-down lists for font, size, colours and
// paragraph style and up to 89 icon buttons chosen by seven set properties. It shows the state
// of the editor that last had the focus and turns a click into that editor's IconSelection or
// ListSelection. It knows the editor only through TRtCustomRtfEditClass, so toolbar and editor
// do not depend on each other.
//
// The panel base (bevels, the chain of toolbars, forwarding) is TRtCustomToolPanel; the icon
// button is TRtSpeedButton and the list TRtTBCombo. Split by concern: toolbar_panel.cpp (panel,
// attach, chain), toolbar_build.cpp (building and arranging), toolbar_click.cpp (clicks, list
// drawing, update objects), toolbar_icons.cpp (the icon table and the glyphs drawn in code).
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "framework/core/set.h"
#include "framework/core/string_list.h"
#include "framework/graphics/bitmap.h"
#include "framework/widgets/extctrls.h"
#include "framework/widgets/stdctrls.h"
#include "richtext/document/rt_editor_base.h"
#include "richtext/editor/toolbar/tool_state.h"

namespace richtext {

// ---- the set types chosen in a form; element i is bit i ----
enum class TwpTbListbox : uint8_t { SelFontName, SelFontSize, SelFontColor, SelBackgroundColor, SelStyle, SelParColor };
using TwpTbListboxen = fw::TSet<TwpTbListbox, 8>;
enum class TwpTbIcon : uint8_t {
    SelNormal, SelBold, SelItalic, SelUnder, SelHyperLink, SelStrikeOut, SelSuper, SelSub, SelHidden, SelProtected,
    SelRTFCode, SelLeft, SelRight, SelBlock, SelCenter
};
using TwpTbIcons = fw::TSet<TwpTbIcon, 16>;
enum class TwpTbIcon2 : uint8_t {
    SelExit, SelNew, SelOpen, SelSave, SelClose, SelPrint, SelPrintSetup, SelFitWidth, SelFitHeight, SelZoomIn,
    SelZoomOut, SelNextPage, SelPriorPage
};
using TwpTbIcons2 = fw::TSet<TwpTbIcon2, 16>;
enum class TwpTbIcon3 : uint8_t { SelToStart, SelNext, SelPrev, SelToEnd, SelEdit, SelAdd, SelDel, SelCancel, SelPost };
using TwpTbIcons3 = fw::TSet<TwpTbIcon3, 16>;
enum class TwpTbIcon4 : uint8_t {
    SelUndo, SelCopy, SelCut, SelPaste, SelSelAll, SelHideSel, SelFind, SelReplace, SelSpellCheck
};
using TwpTbIcons4 = fw::TSet<TwpTbIcon4, 16>;
enum class TwpTbIcon5 : uint8_t {
    SelCreateTable, SelSelRow, SelInsRow, SelDelRow, SelSelCol, SelSplitCell, SelCombineCell, SelBAllOff, SelBAllOn,
    SelBInner, SelBOuter, SelBLeft, SelBRight, SelBTop, SelBBottom
};
using TwpTbIcons5 = fw::TSet<TwpTbIcon5, 16>;
enum class TwpTbIcon6 : uint8_t { SelBullets, SelNumbers, SelNextLevel, SelPriorLevel, SelParProtect, SelParKeep };
using TwpTbIcons6 = fw::TSet<TwpTbIcon6, 8>;

enum class TFontSelChoice : uint8_t { fsScreenFonts, fsPrinterFonts };
enum class TRtHorzLine : uint8_t { rtlTop, rtlBottom };
using TRtHorzLines = fw::TSet<TRtHorzLine, 8>;

// The state numbers a click carries (Typ): lists 1..5 and 10, icons 6 (pressed), 7 (released).
inline constexpr int rtselFontName = 1, rtselSize = 2, rtselColor = 3, rtselBkColor = 4, rtselStyle = 5,
                     rtselIconDown = 6, rtselIconUp = 7, rtselParColor = 10, rtselAlignment = 11;

// One entry of the icon table: the glyph's name (also the base of the hint key), its group
// and number, and the set (0 status, 1 action, 2 database, 3 edit, 4 table, 5 outline) and
// element that chooses it.
struct TTbBtnSty {
    const char* Name;
    int Group;
    int Number;
    int SetKind;
    int Element;
};
// The 67 icons in table order (which is also the order the toolbar places them in).
const std::array<TTbBtnSty, 67>& RtIconTable();
// The 16 x 16 picture of an icon by its name (letter case ignored); an empty bitmap for an
// unknown name. Drawn in code: the toolbar carries no picture files.
std::unique_ptr<fw::TBitmap> RtIconGlyph(const std::string& name);

class TRtToolBar;

// An icon button of the toolbar; its group is GroupIndex shr 8.
class TRtSpeedButton : public fw::TSpeedButton {
public:
    explicit TRtSpeedButton(fw::TComponent* owner) : fw::TSpeedButton(owner) {}
    std::string ClassName() const override { return "TRtSpeedButton"; }
    int Group() const { return GroupIndex() >> 8; }
    void MouseDown(fw::TMouseButton Button, fw::TShiftState Shift, int X, int Y) override;

    TRtCustomRtfEditClass* RtfEdit = nullptr;
    bool EnabledSaved = false, SavedEnabled = true;
    // Down as it was when the mouse went down on the button (a skipped command restores it).
    bool DownBeforeClick = false;
    bool PressSeen = false;
    // The button of the same radio group that was down when the mouse went down.
    TRtSpeedButton* GroupDownBeforeClick = nullptr;
};

// A drop-down list of the toolbar: opening and closing the list applies the choice once.
class TRtTBCombo : public fw::TComboBox {
public:
    explicit TRtTBCombo(fw::TComponent* owner) : fw::TComboBox(owner) {}
    std::string ClassName() const override { return "TRtTBCombo"; }
    virtual void ExitToEditor() {
        if (ExitHook) ExitHook(this);
    }
    // The list was dropped down (remembers the text) or closed (applies the chosen item).
    void DropDown();
    void CloseUp();

    TRtCustomRtfEditClass* RtfEdit = nullptr;
    bool EnabledSaved = false, SavedEnabled = true;
    std::string TextBeforeDrop;
    fw::TNotifyEvent ExitHook;
};

// The panel base of toolbars: bevels, the chain of toolbars (NextToolBar) and forwarding.
class TRtCustomToolPanel : public TRtCustomToolCtrl {
public:
    explicit TRtCustomToolPanel(fw::TComponent* owner);
    std::string ClassName() const override { return "TRtCustomToolPanel"; }

    fw::TPanelBevel BevelInner() const { return bevelInner_; }
    void SetBevelInner(fw::TPanelBevel b);
    fw::TPanelBevel BevelOuter() const { return bevelOuter_; }
    void SetBevelOuter(fw::TPanelBevel b);
    int BevelWidth() const { return bevelWidth_; }
    void SetBevelWidth(int w);
    TRtHorzLines BevelLines() const { return bevelLines_; }
    void SetBevelLines(TRtHorzLines l);
    bool Locked = false;
    bool TrueTypeOnly() const { return trueTypeOnly_; }
    virtual void SetTrueTypeOnly(bool v) { trueTypeOnly_ = v; }
    virtual void BuildControls() {}

    void DoRTFEditChanged(TRtCustomRtfEditClass* editor) override;
    void SetColorPalette(const uint32_t* colors) override;
    bool SelectIcon(int id, int group, int number) override;
    bool DeselectIcon(int id, int group, int number) override;
    bool EnableIcon(int id, int group, int number, bool enabled) override;
    void UpdateSelection(int kind, const std::string* text, int32_t value) override;
    intptr_t ToolMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override;
    void SetEnabled(bool v) override;
    void AdjustClientRect(fw::TRect& r) const override;
    void SetNextToolBar(TRtCustomToolCtrl* next);

    // The palette colours are drawn from: the document's, or the default one.
    const uint32_t* ColorPalette() const { return palette_; }

protected:
    void Paint() override;
    void Notification(fw::TComponent* component, fw::TOperation operation) override;
    // Runs f on NextToolBar under the re-entry guard; a loop in the chain shows the library's
    // message and cuts the link. False when nothing was forwarded.
    bool Forward(const std::function<void(TRtCustomToolCtrl&)>& f);

    const uint32_t* palette_ = nullptr;
    bool guard_ = false;

private:
    fw::TPanelBevel bevelInner_ = fw::TPanelBevel::bvNone, bevelOuter_ = fw::TPanelBevel::bvRaised;
    int bevelWidth_ = 1;
    TRtHorzLines bevelLines_;
    bool trueTypeOnly_ = false;
};

// Sender, var state, text, number.
using TRtSelectEvent = std::function<void(TRtToolBar*, int&, const std::string&, int)>;
// Sender, var state, icon name, group, number, id.
using TRtIconSelectEvent = std::function<void(TRtToolBar*, int&, const std::string&, int, int, int)>;

class TRtToolBar : public TRtCustomToolPanel {
public:
    explicit TRtToolBar(fw::TComponent* owner);
    ~TRtToolBar() override;
    std::string ClassName() const override { return "TRtToolBar"; }

    // ---- the sets; each setter rebuilds ----
    TwpTbListboxen sel_ListBoxes() const { return listBoxes_; }
    void Setsel_ListBoxes(TwpTbListboxen s);
    TwpTbIcons sel_StatusIcons() const { return statusIcons_; }
    void Setsel_StatusIcons(TwpTbIcons s);
    TwpTbIcons2 sel_ActionIcons() const { return actionIcons_; }
    void Setsel_ActionIcons(TwpTbIcons2 s);
    TwpTbIcons3 sel_DatabaseIcons() const { return databaseIcons_; }
    void Setsel_DatabaseIcons(TwpTbIcons3 s);
    TwpTbIcons4 sel_EditIcons() const { return editIcons_; }
    void Setsel_EditIcons(TwpTbIcons4 s);
    TwpTbIcons5 sel_TableIcons() const { return tableIcons_; }
    void Setsel_TableIcons(TwpTbIcons5 s);
    TwpTbIcons6 sel_OutlineIcons() const { return outlineIcons_; }
    void Setsel_OutlineIcons(TwpTbIcons6 s);

    TFontSelChoice FontChoice() const { return fontChoice_; }
    void SetFontChoice(TFontSelChoice c);
    void SetTrueTypeOnly(bool v) override;
    int WidthBetweenGroups() const { return widthBetweenGroups_; }
    void SetWidthBetweenGroups(int w);
    bool KeepGroupsTogether() const { return keepGroupsTogether_; }
    void SetKeepGroupsTogether(bool v);
    bool ShowFont() const { return showFont_; }
    void SetShowFont(bool v);
    int FontSizeFrom = 8, FontSizeTo = 72;
    bool FlatButtons = false;
    fw::TStringList& Hints();
    void SetHints(const fw::TStrings& lines);

    void SetParent(fw::TWinControl* parent) override;
    void Resize() override;
    void BuildControls() override;
    void ArrangeControls();
    // Appends an icon record (ignored beyond 89) and rebuilds.
    void AddIcon(const std::string& name, int id, int group, int number);
    TRtSpeedButton* FindIconButton(int id, int group, int number) const;
    void SetListsEnabled(bool flag);
    int IconCount() const { return iconCount_; }
    // Called before an icon command goes to the editor.
    virtual void RemapIcon(int& /*group*/, int& /*number*/) {}

    void DoRTFEditChanged(TRtCustomRtfEditClass* editor) override;
    bool SelectIcon(int id, int group, int number) override;
    bool DeselectIcon(int id, int group, int number) override;
    bool EnableIcon(int id, int group, int number, bool enabled) override;
    void UpdateSelection(int kind, const std::string* text, int32_t value) override;
    void UpdateEnabledState() override;
    void SetPreviewIcons() override;

    // The OnClick of every list and icon button.
    void ControlClick(fw::TObject* sender);
    void ComboChange(fw::TObject* sender);
    void ComboExit(fw::TObject* sender);
    void ApplyToControl(fw::TComponent* control, int state, const std::string& text, int number);
    void DrawColorItem(fw::TObject* control, int index, fw::TRect rect, fw::TOwnerDrawState state);
    void DrawFontItem(fw::TObject* control, int index, fw::TRect rect, fw::TOwnerDrawState state);
    bool IsTrueTypeFont(int index, fw::TStrings& items);

    // The lists (nil when not chosen).
    TRtTBCombo* SelFontName() const { return fontName_; }
    TRtTBCombo* SelFontSize() const { return fontSize_; }
    TRtTBCombo* SelFontColor() const { return fontColor_; }
    TRtTBCombo* SelBackgroundColor() const { return bkColor_; }
    TRtTBCombo* SelStyle() const { return style_; }
    TRtTBCombo* SelParColor() const { return parColor_; }

    fw::TComponent* UpdateObject = nullptr;
    std::string UpdateObjectName;
    int RebuildLock = 0;
    TRtSelectEvent OnSelection;
    TRtIconSelectEvent OnIconSelection;
    fw::TNotifyEvent OnChange, OnExit;

    // An icon record: at most 20 characters of name, the id, group, number and button.
    struct IconRecord {
        std::string Name;
        int Id = 0, Group = 0, Number = 0;
        TRtSpeedButton* Button = nullptr;
    };
    const IconRecord& Icon(int index) const { return icons_.at(static_cast<size_t>(index)); }

protected:
    void Notification(fw::TComponent* component, fw::TOperation operation) override;

private:
    static constexpr int MaxIcons = 89;
    void CollectIcons();
    void BuildLists();
    TRtTBCombo* MakeList(TRtTBCombo*& list, bool wanted, int tag, const std::string& hintKey);
    void ApplyHint(fw::TControl& c, const std::string& key);
    uint32_t PaletteColor(int number) const;
    bool IsToolbarButton(fw::TControl* c) const;

    TwpTbListboxen listBoxes_{TwpTbListbox::SelFontName, TwpTbListbox::SelFontSize, TwpTbListbox::SelFontColor,
                              TwpTbListbox::SelParColor};
    TwpTbIcons statusIcons_{TwpTbIcon::SelBold,  TwpTbIcon::SelItalic, TwpTbIcon::SelUnder, TwpTbIcon::SelLeft,
                            TwpTbIcon::SelRight, TwpTbIcon::SelBlock,  TwpTbIcon::SelCenter};
    TwpTbIcons2 actionIcons_{TwpTbIcon2::SelPrint, TwpTbIcon2::SelPrintSetup};
    TwpTbIcons3 databaseIcons_;
    TwpTbIcons4 editIcons_{TwpTbIcon4::SelCopy, TwpTbIcon4::SelCut, TwpTbIcon4::SelPaste, TwpTbIcon4::SelFind,
                           TwpTbIcon4::SelReplace};
    TwpTbIcons5 tableIcons_;
    TwpTbIcons6 outlineIcons_;
    TFontSelChoice fontChoice_ = TFontSelChoice::fsPrinterFonts;
    int widthBetweenGroups_ = 4;
    bool keepGroupsTogether_ = true;
    bool showFont_ = false;
    bool fontPreview_ = true;
    bool listsEnabled_ = false;
    bool building_ = false;
    bool layoutAllowed_ = false;
    std::unique_ptr<fw::TStringList> hints_;
    std::unique_ptr<fw::TBitmap> trueTypeGlyph_;
    std::array<IconRecord, MaxIcons + 1> icons_;
    int iconCount_ = 0;
    uint32_t defaultPalette_[16] = {};
    TRtTBCombo *fontName_ = nullptr, *fontSize_ = nullptr, *fontColor_ = nullptr, *bkColor_ = nullptr,
               *style_ = nullptr, *parColor_ = nullptr;
};

}  // namespace richtext
