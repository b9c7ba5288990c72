// The data grid's published settings and defined properties in the component stream, the
// collections that carry column, row and cell settings, and the grid stream component.
// Property tables stand in for run-time type information: each class lists its published
// properties with their stream defaults; a property of a kind outside the running write mask
// is not written, so that a partial save carries only the kinds asked for.
#include "grid/datagrid/grid_streaming.h"

#include <mutex>

#include "framework/core/pascal.h"
#include "framework/graphics/colors.h"
#include "grid/datagrid/combo_grid.h"
#include "grid/datagrid/property_collections.h"
#include "grid/editors/grid_check_box.h"

namespace grid {

using namespace fw;

namespace {

// The property kinds the running write carries (all outside a partial save).
TgdPropertyKinds g_writeMask = AllPropertyKinds;

bool Writes(TgdPropertyKind k) { return HasKind(g_writeMask, k); }
bool WritesAll() { return g_writeMask == AllPropertyKinds; }

// A property written only while the write mask holds its kind.
TPropInfo Kind(TPropInfo p, TgdPropertyKind k) {
    auto stored = p.Stored;
    p.Stored = [stored, k](const TPersistent& o) { return Writes(k) && (!stored || stored(o)); };
    return p;
}
// A property that is no property kind: written only by a full save.
TPropInfo Whole(TPropInfo p) {
    auto stored = p.Stored;
    p.Stored = [stored](const TPersistent& o) { return WritesAll() && (!stored || stored(o)); };
    return p;
}

template <class T>
TPropInfo ColorProperty(std::string name, std::function<TColor(const T&)> get, std::function<void(T&, TColor)> set,
                        TColor def) {
    return IntegerProperty<T>(
        std::move(name), [get](const T& o) { return static_cast<int32_t>(get(o)); },
        [set](T& o, int32_t v) { set(o, static_cast<TColor>(v)); }, def, ColorIdents());
}

const std::vector<std::string> kHorz{"htaLeft", "htaRight", "htaCenter", "htaDefault"};
const std::vector<std::string> kVert{"vtaTop", "vtaBottom", "vtaCenter", "vtaDefault"};
const std::vector<std::string> kWrap{"wwOn", "wwOff", "wwDefault"};
const std::vector<std::string> kButton{"btCombo", "btNormal", "btNone", "btDefault",
                                       "btVertSpin", "btHorzSpin", "btDateTimeDropDown", "btDateTimePopup"};
const std::vector<std::string> kControl{"ctNone", "ctText", "ctCheck", "ctPicture", "ctDefault"};
const std::vector<std::string> kDropDown{"ddDropDown", "ddDropDownList"};
const std::vector<std::string> kScroll{"ssNone", "ssHorizontal", "ssVertical", "ssBoth"};
const std::vector<std::string> kDrawOption{"dopOn", "dopOff", "dopDefault"};
const std::vector<std::string> kSpinOptions{"spoAutoRepeat", "spoAutoIncrement", "spoKeyEdit"};
const char* const kPictureOptionNames[4] = {"StretchPicture", "ShrinkPicture", "CenterPicture", "KeepAspectRatio"};

// The alignment identifiers of older streams: 0 left (and anything unknown), 1 right, 2 centre.
uint8_t OldAlignmentFromIdent(const std::string& id) {
    if (SameText(id, "taRightJustify")) return 1;
    if (SameText(id, "taCenter")) return 2;
    return 0;
}

// The picture drawing options and the spin settings of a column, row or cell, through the
// object's settings (read) and a change of them (write).
template <class T>
void AddPictureAndSpin(std::vector<TPropInfo>& props, std::function<const TgdSettings&(const T&)> get,
                       std::function<void(T&, const std::function<void(TgdSettings&)>&)> change) {
    for (uint8_t i = 0; i < 4; ++i)
        props.push_back(Kind(EnumProperty<T, TgdDrawOption>(
                                 kPictureOptionNames[i], kDrawOption,
                                 [get, i](const T& o) { return get(o).PictureOptions[i]; },
                                 [change, i](T& o, TgdDrawOption v) {
                                     change(o, [i, v](TgdSettings& st) { st.PictureOptions[i] = v; });
                                 },
                                 TgdDrawOption::dopDefault),
                             pkPictureOptions));
    // Written whenever it is not 1.0 (0 included).
    TPropInfo inc = FloatProperty<T>(
        "SpinIncrement", [get](const T& o) { return static_cast<long double>(get(o).SpinIncrement); },
        [change](T& o, long double v) {
            change(o, [v](TgdSettings& st) { st.SpinIncrement = static_cast<double>(v); });
        },
        TFloatType::ftDouble);
    inc.AlwaysStore = true;
    inc.Stored = [get](const TPersistent& o) { return get(static_cast<const T&>(o)).SpinIncrement != 1.0; };
    props.push_back(Kind(inc, pkSpinIncrement));
    props.push_back(Kind(SetProperty<T>(
                             "SpinOptions", kSpinOptions,
                             [get](const T& o) { return static_cast<uint32_t>(get(o).SpinOptions.Bits()); },
                             [change](T& o, uint32_t bits) {
                                 change(o, [bits](TgdSettings& st) { st.SpinOptions = TgdSpinOptions::FromBits(bits); });
                             },
                             static_cast<uint32_t>(AllSpinOptions.Bits())),
                         pkSpinOptions));
}

// An own font streamed as a nested object: written while the object does not follow its
// parent's font; reading it gives the object a font of its own to read into.
template <class T>
TPropInfo OwnFontProperty(std::string name, std::function<bool(const T&)> parentFont,
                          std::function<TPersistent*(T&)> ownFont) {
    TPropInfo p = ClassProperty<T>(std::move(name), std::move(ownFont));
    p.Stored = [parentFont](const TPersistent& o) { return !parentFont(static_cast<const T&>(o)); };
    return Kind(p, pkFont);
}

TgdBaseGrid& LineGrid(TgdLineOwner& owner) { return dynamic_cast<TgdBaseGrid&>(owner); }

// A linked component written by its name and found again among the components of the form
// that holds the grid (a name not found there leaves the link empty).
template <class C>
C* FindLinked(const TgdBaseGrid& g, const std::string& name) {
    if (name.empty()) return nullptr;
    for (TComponent* owner = g.Owner(); owner; owner = owner->Owner())
        if (TComponent* found = owner->FindComponent(name)) return dynamic_cast<C*>(found);
    return nullptr;
}

void DefineReference(TFiler& filer, const std::string& name, TComponent* current, bool stored,
                     const std::function<void(const std::string&)>& found) {
    filer.DefineProperty(
        name, [found](TReader& r) { found(r.ReadIdent()); },
        [current](TWriter& w) { w.WriteIdent(current->Name()); }, stored && current && !current->Name().empty());
}

// "Combo": the list grid of a line's or cell's own combo settings written as a component,
// whatever the running save's mask (the list is one whole).
void DefineCombo(TFiler& filer, const TgdBaseGrid& g, TgdCombo* own, bool stored,
                 const std::function<TgdCombo*()>& make) {
    const bool listGrid = g.IsDropDownListGrid();
    filer.DefineBinaryProperty(
        "Combo",
        [make, listGrid](TStream& s) {
            // The lines of a list take no lists of their own: a list inside a list (only a
            // damaged or made-up stream has one) is skipped, so nesting cannot run deep.
            if (listGrid) return;
            TgdCombo* combo = make();
            combo->Reset();
            TgdComboGrid* list = combo->ListGrid();
            list->SetLoading(true);
            try {
                TReader r(s);
                r.ReadRootComponent(*list);
            } catch (...) {
                list->SetLoading(false);
                list->SetName("");
                throw;
            }
            list->SetLoading(false);
            list->SetName("");
        },
        [own](TStream& s) {
            TgdPropertyKinds saved = g_writeMask;
            g_writeMask = AllPropertyKinds;
            try {
                TWriter w(s);
                w.WriteRootComponent(*own->ListGrid());
            } catch (...) {
                g_writeMask = saved;
                throw;
            }
            g_writeMask = saved;
        },
        stored && own && Writes(pkCombo));
}

// "Alignment" and "Align" of older streams: read, never written.
void DefineOldAlignment(TFiler& filer, const std::function<const TgdSettings&()>& get,
                        const std::function<void(uint8_t, bool)>& set) {
    filer.DefineProperty(
        "Alignment", [get, set](TReader& r) { set(OldAlignmentFromIdent(r.ReadIdent()), get().Align); }, {}, false);
    filer.DefineProperty("Align", [get, set](TReader& r) { set(get().Alignment, r.ReadBoolean()); }, {}, false);
}

using G = TgdBaseGrid;

}  // namespace

int32_t StreamedCount(int32_t n, int32_t limit) {
    // Counts come from outside bytes: bounded before anything is allocated for them.
    if (n > limit) throw EReadError("The grid in the stream has too many columns or rows");
    return n;
}

namespace {

std::vector<TPropInfo> GridProperties() {
    return {
        IntegerProperty<G>("Cols", &G::Cols, [](G& g, int32_t n) { g.SetCols(StreamedCount(n, kMaxStreamCols)); }, 4),
        IntegerProperty<G>("Rows", &G::Rows, [](G& g, int32_t n) { g.SetRows(StreamedCount(n, kMaxStreamRows)); }, 4),
        IntegerProperty<G>("DefaultColWidth", [](const G& g) { return g.DefaultColWidth(); },
                           [](G& g, int32_t v) { g.SetDefaultColWidth(v); }, 64),
        IntegerProperty<G>("DefaultRowHeight", [](const G& g) { return g.DefaultRowHeight(); },
                           [](G& g, int32_t v) { g.SetDefaultRowHeight(v); }, 14),
        IntegerProperty<G>("FixedColCount", &G::FixedColCount, &G::SetFixedColCount, 0),
        IntegerProperty<G>("FixedRowCount", &G::FixedRowCount, &G::SetFixedRowCount, 0),
        BooleanProperty<G>("HeadingOn", &G::HeadingOn, &G::SetHeadingOn, true),
        IntegerProperty<G>("HeadingHeight", &G::HeadingHeight, &G::SetHeadingHeight, 15),
        BooleanProperty<G>("RowBarOn", &G::RowBarOn, &G::SetRowBarOn, true),
        IntegerProperty<G>("RowBarWidth", &G::RowBarWidth, &G::SetRowBarWidth, 14),
        EnumProperty<G, TgdDrawOverlap>("DrawOverlap", {"doDrawColOnTop", "doDrawRowOnTop"}, &G::DrawOverlap,
                                        &G::SetDrawOverlap, TgdDrawOverlap::doDrawColOnTop),
        EnumProperty<G, TgdGridMode>("GridMode", {"gmListBox", "gmEdit", "gmEditInsert", "gmBrowse"}, &G::GridMode,
                                     &G::SetGridMode, TgdGridMode::gmEdit),
        EnumProperty<G, TgdCellSelectMode>("CellSelectMode", {"cmNone", "cmRange"}, &G::CellSelectMode,
                                           &G::SetCellSelectMode, TgdCellSelectMode::cmRange),
        EnumProperty<G, TgdColSelectMode>("ColSelectMode", {"csNone", "csMulti"}, &G::ColSelectMode,
                                          &G::SetColSelectMode, TgdColSelectMode::csMulti),
        EnumProperty<G, TgdRowSelectMode>("RowSelectMode", {"rsNone", "rsSingle", "rsMulti"}, &G::RowSelectMode,
                                          &G::SetRowSelectMode, TgdRowSelectMode::rsMulti),
        BooleanProperty<G>("SelectFixed", &G::SelectFixed, &G::SetSelectFixed, true),
        BooleanProperty<G>("ColMoving", &G::ColMoving, &G::SetColMoving, true),
        BooleanProperty<G>("RowMoving", &G::RowMoving, &G::SetRowMoving, true),
        EnumProperty<G, TgdResizeCols>("ResizeCols", {"rcNone", "rcSingle", "rcAll"}, &G::ResizeCols,
                                       &G::SetResizeCols, TgdResizeCols::rcSingle),
        EnumProperty<G, TgdResizeRows>("ResizeRows", {"rrNone", "rrSingle", "rrAll"}, &G::ResizeRows,
                                       &G::SetResizeRows, TgdResizeRows::rrAll),
        BooleanProperty<G>("ResizeColsInGrid", &G::ResizeColsInGrid, &G::SetResizeColsInGrid, false),
        BooleanProperty<G>("ResizeRowsInGrid", &G::ResizeRowsInGrid, &G::SetResizeRowsInGrid, false),
        BooleanProperty<G>("AlwaysShowEditor", &G::AlwaysShowEditor, &G::SetAlwaysShowEditor, true),
        BooleanProperty<G>("AlwaysShowFocus", &G::AlwaysShowFocus, &G::SetAlwaysShowFocus, false),
        BooleanProperty<G>("SkipReadOnly", &G::SkipReadOnly, &G::SetSkipReadOnly, true),
        BooleanProperty<G>("WantTabs", &G::WantTabs, &G::SetWantTabs, true),
        BooleanProperty<G>("TabRowWrap", &G::TabRowWrap, &G::SetTabRowWrap, true),
        BooleanProperty<G>("CheckMouseFocus", &G::CheckMouseFocus, &G::SetCheckMouseFocus, true),
        EnumProperty<G, TgdRowChangedIndicator>("RowChangedIndicator", {"riOn", "riOff", "riAutoReset"},
                                                &G::RowChangedIndicator, &G::SetRowChangedIndicator,
                                                TgdRowChangedIndicator::riOn),
        EnumProperty<G, TScrollStyle>("ScrollBars", kScroll, [](const G& g) { return g.ScrollBars(); },
                                      [](G& g, TScrollStyle s) { g.SetScrollBars(s); }, TScrollStyle::ssBoth),
        EnumProperty<G, TScrollStyle>("AlwaysShowScrollBar", kScroll, &G::AlwaysShowScrollBar,
                                      &G::SetAlwaysShowScrollBar, TScrollStyle::ssNone),
        EnumProperty<G, TgdScrollSpeed>("ScrollSpeed", {"spHigh", "spLow", "spVariable"}, &G::ScrollSpeed,
                                        &G::SetScrollSpeed, TgdScrollSpeed::spVariable),
        BooleanProperty<G>("ThumbTracking", &G::ThumbTracking, &G::SetThumbTracking, false),
        BooleanProperty<G>("AutoScale", &G::AutoScale, &G::SetAutoScale, false),
        BooleanProperty<G>("StoreData", &G::StoreData, &G::SetStoreData, false),
        EnumProperty<G, TgdGridLines>("GridLines", {"glNone", "glVertLines", "glHorzLines", "glBoth"}, &G::GridLines,
                                      &G::SetGridLines, TgdGridLines::glBoth),
        ColorProperty<G>("LineColor", &G::LineColor, &G::SetLineColor, clSilver),
        ColorProperty<G>("FixedLineColor", &G::FixedLineColor, &G::SetFixedLineColor, 0),
        BooleanProperty<G>("Is3D", &G::Is3D, &G::SetIs3D, false),
        ColorProperty<G>("HeadingColor", &G::HeadingColor, &G::SetHeadingColor, clBtnFace),
        BooleanProperty<G>("Heading3D", &G::Heading3D, &G::SetHeading3D, true),
        BooleanProperty<G>("HeadingParentFont", &G::HeadingParentFont, &G::SetHeadingParentFont, true),
        EnumProperty<G, TgdHorzAlignment>("HeadingHorzAlignment", kHorz, &G::HeadingHorzAlignment,
                                          &G::SetHeadingHorzAlignment, TgdHorzAlignment::htaDefault),
        EnumProperty<G, TgdVertAlignment>("HeadingVertAlignment", kVert, &G::HeadingVertAlignment,
                                          &G::SetHeadingVertAlignment, TgdVertAlignment::vtaDefault),
        EnumProperty<G, TgdWordWrap>("HeadingWordWrap", kWrap, &G::HeadingWordWrap, &G::SetHeadingWordWrap,
                                     TgdWordWrap::wwDefault),
        EnumProperty<G, TgdHeadingButton>("HeadingButton", {"hbCell", "hbButton", "hbNone"}, &G::HeadingButton,
                                          &G::SetHeadingButton, TgdHeadingButton::hbNone),
        EnumProperty<G, TgdHorzAlignment>("HorzAlignment", kHorz, &G::HorzAlignment, &G::SetHorzAlignment,
                                          TgdHorzAlignment::htaDefault),
        EnumProperty<G, TgdVertAlignment>("VertAlignment", kVert, &G::VertAlignment, &G::SetVertAlignment,
                                          TgdVertAlignment::vtaDefault),
        EnumProperty<G, TgdWordWrap>("WordWrap", kWrap, &G::WordWrap, &G::SetWordWrap, TgdWordWrap::wwDefault),
        EnumProperty<G, TgdVertAlignment>("RowBarAlignment", kVert, &G::RowBarAlignment, &G::SetRowBarAlignment,
                                          TgdVertAlignment::vtaDefault),
        BooleanProperty<G>("RowBarIndicator", &G::RowBarIndicator, &G::SetRowBarIndicator, true),
        ColorProperty<G>("EditColor", &G::EditColor, &G::SetEditColor, clNone),
        ColorProperty<G>("EditFontColor", &G::EditFontColor, &G::SetEditFontColor, clNone),
        ColorProperty<G>("SelectionColor", &G::SelectionColor, &G::SetSelectionColor, clHighlight),
        ColorProperty<G>("SelectionFontColor", &G::SelectionFontColor, &G::SetSelectionFontColor, clHighlightText),
        EnumProperty<G, TgdSelectionType>("SelectionType", {"sltDefault", "sltInvert", "sltColor"},
                                          &G::SelectionType, &G::SetSelectionType, TgdSelectionType::sltDefault),
        EnumProperty<G, TgdFocusBorder>("FocusBorder", {"fbNone", "fbDot", "fbSingle", "fbDouble"}, &G::FocusBorder,
                                        &G::SetFocusBorder, TgdFocusBorder::fbDot),
        ColorProperty<G>("FocusColor", &G::FocusColor, &G::SetFocusColor, clNone),
        ColorProperty<G>("FocusFontColor", &G::FocusFontColor, &G::SetFocusFontColor, clNone),
        IntegerProperty<G>("SelectedAreaCursor", [](const G& g) { return static_cast<int32_t>(g.SelectedAreaCursor()); },
                           [](G& g, int32_t v) { g.SetSelectedAreaCursor(static_cast<TCursor>(v)); }, 0),
        IntegerProperty<G>("ButtonEdgeWidth", &G::ButtonEdgeWidth, &G::SetButtonEdgeWidth, 2),
        IntegerProperty<G>("DefaultButtonWidth", &G::DefaultButtonWidth, &G::SetDefaultButtonWidth, 11),
        IntegerProperty<G>("DefaultButtonHeight", &G::DefaultButtonHeight, &G::SetDefaultButtonHeight, 9),
        IntegerProperty<G>("SpinButtonWidth", &G::SpinButtonWidth, &G::SetSpinButtonWidth, 11),
        IntegerProperty<G>("SpinButtonHeight", &G::SpinButtonHeight, &G::SetSpinButtonHeight, 9),
        IntegerProperty<G>("SpinStartDelay", &G::SpinStartDelay, &G::SetSpinStartDelay, 500),
        IntegerProperty<G>("SpinRepeatDelay", &G::SpinRepeatDelay, &G::SetSpinRepeatDelay, 80),
        BooleanProperty<G>("FlatButtons", &G::FlatButtons, &G::SetFlatButtons, true),
        EnumProperty<G, TgdInactiveButtonState>("InactiveButtonState", {"ibsBackGround", "ibsPicture", "ibsNone"},
                                                &G::InactiveButtonState, &G::SetInactiveButtonState,
                                                TgdInactiveButtonState::ibsBackGround),
        BooleanProperty<G>("ReadOnlyButton", &G::ReadOnlyButton, &G::SetReadOnlyButton, true),
        // No default: always written.
        EnumProperty<G, TgdCheckBoxStyle>("CheckBoxStyle", {"stFlat", "stCheck", "stCross"}, &G::CheckBoxStyle,
                                          &G::SetCheckBoxStyle),
        StringProperty<G>("CheckBoxValues", [](const G& g) { return g.CheckBoxValues(); },
                          [](G& g, const std::string& v) { g.SetCheckBoxValues(v); }),
        BooleanProperty<G>("StretchPicture", &G::StretchPicture, &G::SetStretchPicture, true),
        BooleanProperty<G>("ShrinkPicture", &G::ShrinkPicture, &G::SetShrinkPicture, true),
        BooleanProperty<G>("CenterPicture", &G::CenterPicture, &G::SetCenterPicture, true),
        BooleanProperty<G>("KeepAspectRatio", &G::KeepAspectRatio, &G::SetKeepAspectRatio, false),
        ColorProperty<G>("TransparentColor", &G::TransparentColor, &G::SetTransparentColor, clNone),
        [] {
            TPropInfo p = ClassProperty<G>("Font", [](G& g) -> TPersistent* { return g.Font(); });
            p.Stored = [](const TPersistent& o) { return !static_cast<const G&>(o).ParentFont(); };
            return p;
        }(),
        ClassProperty<G>("HeadingFont", [](G& g) -> TPersistent* { return &g.HeadingFont(); }),
        [] {
            TPropInfo p = StringProperty<G>("Version", [](const G& g) { return g.Version(); },
                                            [](G& g, const std::string& v) { g.SetVersion(v); });
            p.AlwaysStore = true;
            return p;
        }(),
    };
}

std::vector<TPropInfo> ColProperties() {
    using C = TgdCol;
    std::vector<TPropInfo> props{
        Whole(BooleanProperty<C>("AllowGrayed", &C::AllowGrayed, &C::SetAllowGrayed, false)),
        Kind(EnumProperty<C, TgdButtonType>("ButtonType", kButton, &C::ButtonType, &C::SetButtonType,
                                            TgdButtonType::btDefault),
             pkButtonType),
        Whole(StringProperty<C>("CheckBoxValues", [](const C& c) { return c.CheckBoxValues(); },
                                [](C& c, const std::string& v) { c.SetCheckBoxValues(v); })),
        Kind(ColorProperty<C>("Color", &C::Color, &C::SetColor, clNone), pkColor),
        Kind(EnumProperty<C, TgdControlType>("ControlType", kControl, &C::ControlType, &C::SetControlType,
                                             TgdControlType::ctDefault),
             pkControlType),
        Kind([] {
            TPropInfo p = IntegerProperty<C>("DisplayCol", &C::DisplayCol, &C::SetDisplayCol);
            p.Stored = [](const TPersistent& o) {
                auto& c = static_cast<const C&>(o);
                return c.DisplayCol() != c.DataCol();
            };
            return p;
        }(),
             pkDisplayPos),
        Kind(EnumProperty<C, TgdDropDownStyle>("DropDownStyle", kDropDown, &C::DropDownStyle, &C::SetDropDownStyle,
                                               TgdDropDownStyle::ddDropDown),
             pkDropDownStyle),
        Whole(StringProperty<C>("FieldName", [](const C& c) { return c.FieldName(); },
                                [](C& c, const std::string& v) { c.SetFieldName(v); })),
        Whole([] {
            TPropInfo p = StringProperty<C>("Heading", [](const C& c) { return c.Heading(); },
                                            [](C& c, const std::string& v) { c.SetHeading(v); });
            p.Stored = [](const TPersistent& o) {
                auto& c = static_cast<const C&>(o);
                return c.Heading() != c.FieldName();
            };
            return p;
        }()),
        Kind(EnumProperty<C, TgdColHeadingButton>("HeadingButton", {"cbCell", "cbButton", "cbGrid", "cbNone"},
                                                  &C::HeadingButton, &C::SetHeadingButton,
                                                  TgdColHeadingButton::cbGrid),
             pkHeadingButton),
        Kind(ColorProperty<C>("HeadingColor", &C::HeadingColor, &C::SetHeadingColor, clNone), pkColor),
        Kind(EnumProperty<C, TgdHorzAlignment>("HeadingHorzAlignment", kHorz, &C::HeadingHorzAlignment,
                                               &C::SetHeadingHorzAlignment, TgdHorzAlignment::htaDefault),
             pkHorzAlignment),
        Kind(EnumProperty<C, TgdVertAlignment>("HeadingVertAlignment", kVert, &C::HeadingVertAlignment,
                                               &C::SetHeadingVertAlignment, TgdVertAlignment::vtaDefault),
             pkVertAlignment),
        Kind(EnumProperty<C, TgdWordWrap>("HeadingWordWrap", kWrap, &C::HeadingWordWrap, &C::SetHeadingWordWrap,
                                          TgdWordWrap::wwDefault),
             pkWordWrap),
        Kind(BooleanProperty<C>("Is3D", &C::Is3D, &C::SetIs3D, false), pkIs3D),
        Kind(StringProperty<C>("MaskName", [](const C& c) { return c.MaskName(); },
                               [](C& c, const std::string& v) { c.SetMaskName(v); }),
             pkMaskName),
        Kind(IntegerProperty<C>("MaxLength", &C::MaxLength, &C::SetMaxLength, 0), pkMaxLength),
        Kind(BooleanProperty<C>("ReadOnly", &C::ReadOnly, &C::SetReadOnly, false), pkReadOnly),
        Kind(EnumProperty<C, TgdSortPicture>("SortPicture", {"spUp", "spDown", "spBullet", "spNone"}, &C::SortPicture,
                                             &C::SetSortPicture, TgdSortPicture::spNone),
             pkSortPicture),
        Kind(EnumProperty<C, TgdHorzAlignment>("HorzAlignment", kHorz, &C::HorzAlignment, &C::SetHorzAlignment,
                                               TgdHorzAlignment::htaDefault),
             pkHorzAlignment),
        Kind(EnumProperty<C, TgdVertAlignment>("VertAlignment", kVert, &C::VertAlignment, &C::SetVertAlignment,
                                               TgdVertAlignment::vtaDefault),
             pkVertAlignment),
        Kind(BooleanProperty<C>("Visible", &C::Visible, &C::SetVisible, true), pkVisible),
        // Written whenever widths are saved: the grid that reads it may have another default.
        Kind([] {
            TPropInfo p = IntegerProperty<C>("Width", &C::Width, &C::SetWidth);
            p.AlwaysStore = true;
            return p;
        }(),
             pkColWidth),
        Kind(EnumProperty<C, TgdWordWrap>("WordWrap", kWrap, &C::WordWrap, &C::SetWordWrap, TgdWordWrap::wwDefault),
             pkWordWrap),
        OwnFontProperty<C>("Font", &C::ParentFont, [](C& c) -> TPersistent* {
            if (c.ParentFont()) c.SetParentFont(false);
            return c.Font();
        }),
        Kind(BooleanProperty<C>("ParentFont", &C::ParentFont, &C::SetParentFont, true), pkParentFont),
        OwnFontProperty<C>("HeadingFont", &C::HeadingParentFont, [](C& c) -> TPersistent* {
            if (c.HeadingParentFont()) c.SetHeadingParentFont(false);
            return c.HeadingFont();
        }),
        Kind(BooleanProperty<C>("HeadingParentFont", &C::HeadingParentFont, &C::SetHeadingParentFont, true),
             pkParentFont),
        Kind(BooleanProperty<C>(
                 "ParentCombo", [](const C& c) { return c.Settings().ParentCombo; },
                 [](C& c, bool v) { LineGrid(c.Owner()).SetColParentCombo(c.DataCol(), v); }, true),
             pkParentCombo),
    };
    AddPictureAndSpin<C>(
        props, [](const C& c) -> const TgdSettings& { return c.Settings(); },
        [](C& c, const std::function<void(TgdSettings&)>& change) { c.ChangeSettings(change); });
    return props;
}

void DefineColExtras(TPersistent& instance, TFiler& filer) {
    auto& c = static_cast<TgdCol&>(instance);
    TgdBaseGrid& g = LineGrid(c.Owner());
    DefineOldAlignment(
        filer, [&c]() -> const TgdSettings& { return c.Settings(); },
        [&c](uint8_t alignment, bool align) {
            c.ChangeSettings([=](TgdSettings& st) { st.SetOldAlignment(alignment, align); });
        });
    // The heading's pair of older streams, read only.
    filer.DefineProperty(
        "HeadingAlignment", [&c](TReader& r) { c.SetHeadingOldAlignment(OldAlignmentFromIdent(r.ReadIdent()), c.HeadingAlign()); },
        {}, false);
    filer.DefineProperty(
        "HeadingAlign", [&c](TReader& r) { c.SetHeadingOldAlignment(c.HeadingAlignment(), r.ReadBoolean()); }, {}, false);
    DefineReference(filer, "DateTimeDef", c.DateTimeDef(), Writes(pkDateTimeDef), [&c, &g](const std::string& name) {
        c.SetDateTimeDef(FindLinked<TgdDateTimeDefComponent>(g, name));
    });
    const bool own = !c.Settings().ParentCombo && c.ButtonType() == TgdButtonType::btCombo && c.DataCol() >= 1;
    DefineCombo(filer, g, own ? g.ColCombo(c.DataCol()) : nullptr, own, [&c, &g] { return g.ColCombo(c.DataCol()); });
}

// Row settings without a setter of their own on the row object are changed in its settings
// and the row is repainted when the load ends.
template <class E>
TPropInfo RowEnum(std::string name, std::vector<std::string> names, E TgdSettings::*field, E def, TgdPropertyKind k) {
    return Kind(EnumProperty<TgdRow, E>(
                    std::move(name), std::move(names), [field](const TgdRow& r) { return r.Settings().*field; },
                    [field](TgdRow& r, E v) { r.Settings().*field = v; }, def),
                k);
}

std::vector<TPropInfo> RowProperties() {
    using R = TgdRow;
    std::vector<TPropInfo> props{
        RowEnum<TgdButtonType>("ButtonType", kButton, &TgdSettings::ButtonType, TgdButtonType::btDefault, pkButtonType),
        Kind(ColorProperty<R>("Color", [](const R& r) { return r.Settings().Color; }, &R::SetColor, clNone), pkColor),
        RowEnum<TgdControlType>("ControlType", kControl, &TgdSettings::ControlType, TgdControlType::ctDefault,
                                pkControlType),
        Kind([] {
            TPropInfo p = IntegerProperty<R>("DisplayRow", &R::DisplayRow, &R::SetDisplayRow);
            p.Stored = [](const TPersistent& o) {
                auto& r = static_cast<const R&>(o);
                return r.DisplayRow() != r.DataRow();
            };
            return p;
        }(),
             pkDisplayPos),
        Kind([] {
            TPropInfo p = IntegerProperty<R>("Height", &R::Height, &R::SetHeight);
            p.AlwaysStore = true;
            return p;
        }(),
             pkRowHeight),
        RowEnum<TgdHorzAlignment>("HorzAlignment", kHorz, &TgdSettings::HorzAlignment, TgdHorzAlignment::htaDefault,
                                  pkHorzAlignment),
        Kind(BooleanProperty<R>("Is3D", [](const R& r) { return r.Settings().Is3D; },
                                [](R& r, bool v) { r.Settings().Is3D = v; }, false),
             pkIs3D),
        Kind(StringProperty<R>("MaskName", [](const R& r) { return r.Settings().MaskName; },
                               [](R& r, const std::string& v) { r.Settings().MaskName = v; }),
             pkMaskName),
        Kind(BooleanProperty<R>("ReadOnly", [](const R& r) { return r.Settings().ReadOnly; }, &R::SetReadOnly, false),
             pkReadOnly),
        RowEnum<TgdVertAlignment>("VertAlignment", kVert, &TgdSettings::VertAlignment, TgdVertAlignment::vtaDefault,
                                  pkVertAlignment),
        Kind(BooleanProperty<R>("Visible", &R::Visible, &R::SetVisible, true), pkVisible),
        RowEnum<TgdWordWrap>("WordWrap", kWrap, &TgdSettings::WordWrap, TgdWordWrap::wwDefault, pkWordWrap),
        RowEnum<TgdDropDownStyle>("DropDownStyle", kDropDown, &TgdSettings::DropDownStyle,
                                  TgdDropDownStyle::ddDropDown, pkDropDownStyle),
        OwnFontProperty<R>("Font", &R::ParentFont, [](R& r) -> TPersistent* {
            if (r.ParentFont()) r.SetParentFont(false);
            return r.Font();
        }),
        Kind(BooleanProperty<R>("ParentFont", &R::ParentFont, &R::SetParentFont, true), pkParentFont),
        Kind(BooleanProperty<R>(
                 "ParentCombo", [](const R& r) { return r.Settings().ParentCombo; },
                 [](R& r, bool v) { LineGrid(r.Owner()).SetRowParentCombo(r.DataRow(), v); }, true),
             pkParentCombo),
    };
    AddPictureAndSpin<R>(
        props, [](const R& r) -> const TgdSettings& { return r.Settings(); },
        [](R& r, const std::function<void(TgdSettings&)>& change) { change(r.Settings()); });
    return props;
}

void DefineRowExtras(TPersistent& instance, TFiler& filer) {
    auto& r = static_cast<TgdRow&>(instance);
    TgdBaseGrid& g = LineGrid(r.Owner());
    DefineOldAlignment(
        filer, [&r]() -> const TgdSettings& { return r.Settings(); },
        [&r](uint8_t alignment, bool align) { r.Settings().SetOldAlignment(alignment, align); });
    const int32_t row = r.DataRow();
    DefineReference(filer, "DateTimeDef", r.Settings().DateTimeDef, Writes(pkDateTimeDef),
                    [&g, row](const std::string& name) {
                        g.SetRowDateTimeDef(row, FindLinked<TgdDateTimeDefComponent>(g, name));
                    });
    const bool own = !r.Settings().ParentCombo && r.Settings().ButtonType == TgdButtonType::btCombo && row >= 1;
    DefineCombo(filer, g, own ? g.RowCombo(row) : nullptr, own, [&g, row] { return g.RowCombo(row); });
}

// A cell setting read from and written to the grid's cell set through the handle.
template <class E>
TPropInfo CellEnum(std::string name, std::vector<std::string> names, E TgdSettings::*field, E def, TgdPropertyKind k) {
    return Kind(EnumProperty<TgdCell, E>(
                    std::move(name), std::move(names),
                    [field](const TgdCell& c) {
                        return c.Grid().CellProps().SettingsOf(c.DataCol(), c.DataRow()).*field;
                    },
                    [field](TgdCell& c, E v) { c.Change([&](TgdSettings& s) { s.*field = v; }); }, def),
                k);
}

std::vector<TPropInfo> CellProperties() {
    using C = TgdCell;
    auto settings = [](const C& c) -> const TgdSettings& {
        return c.Grid().CellProps().SettingsOf(c.DataCol(), c.DataRow());
    };
    std::vector<TPropInfo> props{
        CellEnum<TgdButtonType>("ButtonType", kButton, &TgdSettings::ButtonType, TgdButtonType::btDefault,
                                pkButtonType),
        Kind(ColorProperty<C>("Color", &C::Color, &C::SetColor, clNone), pkColor),
        CellEnum<TgdControlType>("ControlType", kControl, &TgdSettings::ControlType, TgdControlType::ctDefault,
                                 pkControlType),
        CellEnum<TgdDropDownStyle>("DropDownStyle", kDropDown, &TgdSettings::DropDownStyle,
                                   TgdDropDownStyle::ddDropDown, pkDropDownStyle),
        CellEnum<TgdHorzAlignment>("HorzAlignment", kHorz, &TgdSettings::HorzAlignment, TgdHorzAlignment::htaDefault,
                                   pkHorzAlignment),
        Kind(BooleanProperty<C>("Is3D", [settings](const C& c) { return settings(c).Is3D; },
                                [](C& c, bool v) { c.Change([v](TgdSettings& s) { s.Is3D = v; }); }, false),
             pkIs3D),
        Kind(StringProperty<C>("MaskName", [settings](const C& c) { return settings(c).MaskName; },
                               [](C& c, const std::string& v) { c.Change([&v](TgdSettings& s) { s.MaskName = v; }); }),
             pkMaskName),
        Kind(EnumProperty<C, TgdReadOnly>("ReadOnly", {"roOn", "roOff", "roDefault"}, &C::ReadOnly, &C::SetReadOnly,
                                          TgdReadOnly::roDefault),
             pkCellReadOnly),
        CellEnum<TgdVertAlignment>("VertAlignment", kVert, &TgdSettings::VertAlignment, TgdVertAlignment::vtaDefault,
                                   pkVertAlignment),
        CellEnum<TgdWordWrap>("WordWrap", kWrap, &TgdSettings::WordWrap, TgdWordWrap::wwDefault, pkWordWrap),
        OwnFontProperty<C>(
            "Font", [](const C& c) { return c.Grid().CellParentFont(c.DataCol(), c.DataRow()); },
            [](C& c) -> TPersistent* {
                TgdBaseGrid& g = c.Grid();
                if (g.CellParentFont(c.DataCol(), c.DataRow())) g.SetCellParentFont(c.DataCol(), c.DataRow(), false);
                return g.CellFont(c.DataCol(), c.DataRow());
            }),
        Kind(BooleanProperty<C>(
                 "ParentFont", [](const C& c) { return c.Grid().CellParentFont(c.DataCol(), c.DataRow()); },
                 [](C& c, bool v) { c.Grid().SetCellParentFont(c.DataCol(), c.DataRow(), v); }, true),
             pkParentFont),
        Kind(BooleanProperty<C>(
                 "ParentCombo", [](const C& c) { return c.Grid().CellParentCombo(c.DataCol(), c.DataRow()); },
                 [](C& c, bool v) { c.Grid().SetCellParentCombo(c.DataCol(), c.DataRow(), v); }, true),
             pkParentCombo),
    };
    AddPictureAndSpin<C>(props, settings, [](C& c, const std::function<void(TgdSettings&)>& change) { c.Change(change); });
    return props;
}

void DefineCellExtras(TPersistent& instance, TFiler& filer) {
    auto& c = static_cast<TgdCell&>(instance);
    TgdBaseGrid& g = c.Grid();
    const int32_t col = c.DataCol(), row = c.DataRow();
    auto settings = [&g, col, row]() -> const TgdSettings& { return g.CellProps().SettingsOf(col, row); };
    DefineOldAlignment(filer, settings, [&c](uint8_t alignment, bool align) {
        c.Change([=](TgdSettings& st) { st.SetOldAlignment(alignment, align); });
    });
    DefineReference(filer, "DateTimeDef", settings().DateTimeDef, Writes(pkDateTimeDef),
                    [&g, col, row](const std::string& name) {
                        g.SetCellDateTimeDef(col, row, FindLinked<TgdDateTimeDefComponent>(g, name));
                    });
    const bool own = !settings().ParentCombo && settings().ButtonType == TgdButtonType::btCombo;
    DefineCombo(filer, g, own ? g.CellCombo(col, row) : nullptr, own, [&g, col, row] { return g.CellCombo(col, row); });
}

// ---- the collections ----

// A collection value from items made by add and written through their property tables.
template <class Item>
void WriteItems(TWriter& w, TgdBaseGrid& grid, const std::vector<Item*>& items) {
    TCollectionAccess access;
    access.Count = [&items](TPersistent&) { return static_cast<int>(items.size()); };
    access.Item = [&items](TPersistent&, int i) -> TPersistent* { return items[static_cast<size_t>(i)]; };
    w.WriteCollection(grid, access);
}

template <class AddFn>
void ReadItems(TReader& r, TgdBaseGrid& grid, AddFn add) {
    if (r.NextValue() != TValueType::vaCollection) throw EReadError("Invalid property value");
    r.ReadValue();
    TCollectionAccess access;
    access.Clear = [](TPersistent&) {};
    access.Add = [&add](TPersistent&) -> TPersistent* { return add(); };
    r.ReadCollection(grid, access);
}

bool ColHoldsSettings(const TgdCol& c) { return !c.IsDefault(); }

bool RowHoldsSettings(const TgdBaseGrid& g, int32_t dataRow) {
    const TgdRow* r = g.RowObject(dataRow);
    return g.DataToDisplayRow(dataRow) != dataRow || (r && !r->IsDefault());
}

// The item classes hand out the nested settings object of their line or cell; an item bound
// to nothing (a row or cell outside the grid) hands out none, so its settings are skipped.
void RegisterItemTables() {
    RegisterPropertyTable<TgdColItem>({
        IntegerProperty<TgdColItem>("DataCol", &TgdColItem::DataCol, &TgdColItem::SetDataCol),
        StringProperty<TgdColItem>("FieldName", [](const TgdColItem& i) { return i.FieldName(); },
                                   [](TgdColItem& i, const std::string& v) { i.SetFieldName(v); }),
        ClassProperty<TgdColItem>("Col", [](TgdColItem& i) -> TPersistent* { return i.Col(); }),
    });
    RegisterPropertyTable<TgdRowItem>({
        IntegerProperty<TgdRowItem>("DataRow", &TgdRowItem::DataRow, &TgdRowItem::SetDataRow),
        IntegerProperty<TgdRowItem>("DisplayRow", &TgdRowItem::DisplayRow, &TgdRowItem::SetDisplayRow),
        Kind(BooleanProperty<TgdRowItem>("Selected", &TgdRowItem::Selected, &TgdRowItem::SetSelected, false),
             pkSelected),
        ClassProperty<TgdRowItem>("Row", [](TgdRowItem& i) -> TPersistent* { return i.Row(); }),
    });
    RegisterPropertyTable<TgdCellItem>({
        IntegerProperty<TgdCellItem>("DataCol", &TgdCellItem::DataCol, &TgdCellItem::SetDataCol),
        IntegerProperty<TgdCellItem>("DataRow", &TgdCellItem::DataRow, &TgdCellItem::SetDataRow),
        ClassProperty<TgdCellItem>("Cell", [](TgdCellItem& i) -> TPersistent* {
            TgdCell& c = i.Cell();
            const TgdBaseGrid& g = c.Grid();
            bool inside = c.DataCol() >= 1 && c.DataCol() <= g.Cols() && c.DataRow() >= 1 && c.DataRow() <= g.Rows();
            return inside ? &c : nullptr;
        }),
    });
}

// "EditMode" and "HeadingAlignment" of older streams: read, never written.
TgdGridMode EditModeFromIdent(const std::string& id) {
    if (SameText(id, "emNone")) return TgdGridMode::gmListBox;
    if (SameText(id, "emEditInsert")) return TgdGridMode::gmEditInsert;
    if (SameText(id, "emBrowse")) return TgdGridMode::gmBrowse;
    return TgdGridMode::gmEdit;
}



void DefineGridProperties(TPersistent& instance, TFiler& filer) {
    auto& g = static_cast<TgdBaseGrid&>(instance);
    const bool writing = dynamic_cast<TWriter*>(&filer) != nullptr;
    const bool streams = writing && !g.StreamingSuspended();
    DefineReference(filer, "ImageList", g.ImageList(), true, [&g](const std::string& name) {
        g.SetImageList(FindLinked<TgdImageListComponent>(g, name));
    });
    DefineReference(filer, "MaskDefs", g.MaskDefs(), true, [&g](const std::string& name) {
        g.SetMaskDefs(FindLinked<TgdMaskDefsComponent>(g, name));
    });
    DefineReference(filer, "DateTimeDef", g.DateTimeDef(), true, [&g](const std::string& name) {
        g.SetDateTimeDef(FindLinked<TgdDateTimeDefComponent>(g, name));
    });
    filer.DefineProperty("ColWidths", [&g](TReader& r) { ReadExtentList(r, g, false); }, {}, false);
    filer.DefineProperty("RowHeights", [&g](TReader& r) { ReadExtentList(r, g, true); }, {}, false);
    filer.DefineProperty("EditMode", [&g](TReader& r) { g.SetGridMode(EditModeFromIdent(r.ReadIdent())); }, {}, false);
    filer.DefineProperty(
        "HeadingAlignment",
        [&g](TReader& r) {
            g.SetLegacyHeadingAlignment(OldAlignmentFromIdent(r.ReadIdent()));
        },
        {}, false);
    filer.DefineProperty(
        "ImageListIds", [&g](TReader& r) { g.ImageListIds().SetCommaText(r.ReadString()); },
        [&g](TWriter& w) { w.WriteString(g.ImageListIds().CommaText()); }, g.ImageListIds().Count() > 0);
    filer.DefineProperty(
        "ColProperties", [&g](TReader& r) { ReadColProperties(r, g, g.FieldState() ? 1 : 0, AllPropertyKinds); },
        [&g](TWriter& w) { WriteColProperties(w, g); }, streams && HasColProperties(g));
    filer.DefineProperty(
        "RowProperties", [&g](TReader& r) { ReadRowProperties(r, g); }, [&g](TWriter& w) { WriteRowProperties(w, g); },
        streams && HasRowProperties(g));
    filer.DefineProperty(
        "CellProperties", [&g](TReader& r) { ReadCellProperties(r, g); },
        [&g](TWriter& w) { WriteCellProperties(w, g); }, streams && HasCellProperties(g));
    filer.DefineBinaryProperty(
        "Data",
        [&g](TStream& s) { g.ReadStoredData(s); },
        [&g](TStream& s) { g.Store()->SaveToStream(s); }, streams && g.StoreData());
}

}  // namespace

void SetStreamWriteMask(TgdPropertyKinds mask) { g_writeMask = mask; }

bool HasColProperties(const TgdBaseGrid& g) {
    for (int32_t c = 1; c <= g.Cols(); ++c)
        if (ColHoldsSettings(*g.ColObject(c))) return true;
    return false;
}

bool HasRowProperties(const TgdBaseGrid& g) {
    for (int32_t r = 1; r <= g.Rows(); ++r)
        if (RowHoldsSettings(g, r)) return true;
    return false;
}

bool HasCellProperties(const TgdBaseGrid& g) { return !g.CellProps().Elements().empty(); }

void WriteColProperties(TWriter& w, TgdBaseGrid& g) {
    TgdColCollection collection(g);
    std::vector<TgdColItem*> items;
    for (int32_t d = 1; d <= g.Cols(); ++d) {
        TgdCol* col = g.ColObject(g.DisplayToDataCol(d));
        if (!col || !ColHoldsSettings(*col)) continue;
        TgdColItem& item = collection.Add();
        item.SetDataCol(col->DataCol());  // binds the item to its column
        item.SetFieldName(col->FieldName());
        items.push_back(&item);
    }
    WriteItems(w, g, items);
}

void WriteRowProperties(TWriter& w, TgdBaseGrid& g) {
    TgdRowCollection collection(g);
    std::vector<TgdRowItem*> items;
    for (int32_t d = 1; d <= g.Rows(); ++d) {
        int32_t r = g.DisplayToDataRow(d);
        if (r < 1 || !RowHoldsSettings(g, r)) continue;
        TgdRowItem& item = collection.Add();
        item.SetDataRow(r);
        item.SetDisplayRow(d);
        items.push_back(&item);
    }
    WriteItems(w, g, items);
    // Rows made only to be written go again.
    for (int32_t r = 1; r <= g.Rows(); ++r)
        if (TgdRow* row = g.RowObject(r); row && row->IsDefault()) g.DropRowIfDefault(r);
}

void WriteCellProperties(TWriter& w, TgdBaseGrid& g) {
    TgdCellCollection collection(g);
    std::vector<TgdCellItem*> items;
    for (const TgdCellElement* e : g.CellProps().Elements()) {
        TgdCellItem& item = collection.Add();
        item.SetDataCol(e->DataCol);
        item.SetDataRow(e->DataRow);
        items.push_back(&item);
    }
    WriteItems(w, g, items);
}

void ReadColProperties(TReader& r, TgdBaseGrid& g, uint8_t loadMode, TgdPropertyKinds loadMask) {
    TgdColCollection collection(g);
    collection.SetMode(loadMode);
    collection.SetLoadMask(loadMask);
    ReadItems(r, g, [&collection]() -> TPersistent* { return &collection.Add(); });
    g.Invalidate();
}

void ReadRowProperties(TReader& r, TgdBaseGrid& g) {
    TgdRowCollection collection(g);
    ReadItems(r, g, [&collection]() -> TPersistent* { return &collection.Add(); });
    for (int32_t row = 1; row <= g.Rows(); ++row) g.DropRowIfDefault(row);
    g.Invalidate();
}

void ReadCellProperties(TReader& r, TgdBaseGrid& g) {
    TgdCellCollection collection(g);
    collection.SetReading(true);
    ReadItems(r, g, [&collection]() -> TPersistent* { return &collection.Add(); });
    g.Invalidate();
}

void RegisterDataGridProperties() {
    static std::once_flag once;
    std::call_once(once, [] {
        // The data grid publishes its own counts and sizes instead of the base grid's, so its
        // table rests on the component's; the descendants add nothing, but are listed so that
        // they are found before the base grid's table.
        RegisterPropertyTable(std::type_index(typeid(TgdBaseGrid)), std::type_index(typeid(TComponent)),
                              GridProperties(), DefineGridProperties,
                              [](const TPersistent& o) { return dynamic_cast<const TgdBaseGrid*>(&o) != nullptr; });
        RegisterPropertyTable<TgdCustomGrid, TgdBaseGrid>({});
        RegisterPropertyTable<TgdGrid, TgdCustomGrid>({});
        RegisterPropertyTable<TgdComboGrid, TgdCustomGrid>({
            BooleanProperty<TgdComboGrid>("AutoFill", &TgdComboGrid::AutoFill, &TgdComboGrid::SetAutoFill, false),
            EnumProperty<TgdComboGrid, TgdConvertCase>(
                "AutoFillConvertCase", {"afcOnEdit", "afcOnExit", "afcNone"}, &TgdComboGrid::AutoFillConvertCase,
                &TgdComboGrid::SetAutoFillConvertCase, TgdConvertCase::afcOnEdit),
            EnumProperty<TgdComboGrid, TgdComboAutoSearchType>(
                "AutoSearch", {"asNone", "asTop", "asBottom", "asCenter"}, &TgdComboGrid::AutoSearch,
                &TgdComboGrid::SetAutoSearch, TgdComboAutoSearchType::asNone),
            EnumProperty<TgdComboGrid, TgdComboCompareType>(
                "CompareType", {"ctCaseSensitive", "ctCaseInsensitive", "ctOwn"}, &TgdComboGrid::CompareType,
                &TgdComboGrid::SetCompareType, TgdComboCompareType::ctCaseInsensitive),
            IntegerProperty<TgdComboGrid>("DropDownRows", &TgdComboGrid::DropDownRows, &TgdComboGrid::SetDropDownRows, 4),
            IntegerProperty<TgdComboGrid>("DropDownCols", &TgdComboGrid::DropDownCols, &TgdComboGrid::SetDropDownCols, 1),
            EnumProperty<TgdComboGrid, TgdDropDownStyle>("DropDownStyle", kDropDown, &TgdComboGrid::DropDownStyle,
                                                         &TgdComboGrid::SetDropDownStyle,
                                                         TgdDropDownStyle::ddDropDown),
            IntegerProperty<TgdComboGrid>("ValueCol", &TgdComboGrid::ValueCol, &TgdComboGrid::SetValueCol, 1),
            BooleanProperty<TgdComboGrid>("ValueColSorted", &TgdComboGrid::ValueColSorted,
                                          &TgdComboGrid::SetValueColSorted, false),
        });
        RegisterPropertyTable<TgdCol>(ColProperties(), DefineColExtras);
        RegisterPropertyTable<TgdRow>(RowProperties(), DefineRowExtras);
        RegisterPropertyTable<TgdCell>(CellProperties(), DefineCellExtras);
        RegisterItemTables();
        RegisterGridStreamComponent();
        RegisterFontProperties();
    });
}

}  // namespace grid
