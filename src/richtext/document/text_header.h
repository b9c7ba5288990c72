#pragma once
// The page model of a document (TTextHeader): page size and margins in twips, landscape,
// header/footer margins, the default tab width and the 64-entry tab table, the font and
// colour tables, load/store options and document information; plus TCharacterAttr (how text
// with certain style bits is shown), the standard paper sizes, unit conversions and the
// printer reference device.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/core/component.h"
#include "framework/core/set.h"
#include "richtext/document/rt_defs.h"

namespace richtext {

enum class TRtUnit : uint8_t { UnitCm, UnitIn, UnitPt, UnitPix };
enum class TRtPageSettings : uint8_t { rt_Custom = 0, rt_Letter, rt_Legal, rt_Executive, rt_DinA3, rt_DinA4, rt_DinA5, rt_DinA6 };

// Store options (16 bits), in their declared order: bit n is element n.
enum class TStoreOption : uint8_t {
    soNoColorTableInRTF, soNoPageFormatInRTF, soHardLineBreaks, soNoNULLChar, soNoNumberCompatibilityText,
    soOnlyNumberCompatibilityText, soNoOutlineStyleTable, soNoHeaderText, soNoFooterText, soWordwrapInformation,
    soNewParInTableCell, soNoShadingInformation, soOnlyHTMLBody
};
using TStoreOptions = fw::TSet<TStoreOption, 13>;
using enum TStoreOption;
// Load options (8 bits), in their declared order.
enum class TLoadOption : uint8_t {
    loIgnoreDefaultTabstop, loIgnorePageSize, loIgnoreHeaderFooter, loIgnorePageMargins, loIgnoreOutlineStyles,
    loIgnoreFonts, loIgnoreFontSize, soIgnoreWordwrapInformation
};
using TLoadOptions = fw::TSet<TLoadOption, 8>;
using enum TLoadOption;

struct TRtPageDef {
    int32_t PaperCode;
    bool Metric;
    float Width, Height;
    const char* Name;
};
extern const TRtPageDef RtPageDefs[8];

int32_t CmToTwips(double cm);
int32_t InchToTwips(double inches);
double TwipsToCm(int32_t twips);
// Paper code of a standard size within 29 twips of width x height (-1 and index 0 when none).
int32_t FindStandardPaperSize(int32_t width, int32_t height, int& index);

class TTextHeader : public fw::TPersistent {
public:
    TTextHeader();
    ~TTextHeader() override;
    std::string ClassName() const override { return "TTextHeader"; }
    void Assign(const fw::TPersistent& source) override;

    // defaults
    int32_t DefaultPageWidth = 12240, DefaultPageHeight = 15840, DefaultTopMargin = 1440,
            DefaultBottomMargin = 1440, DefaultRightMargin = 1880, DefaultLeftMargin = 1880;
    bool DefaultLandscape = false;
    int32_t DefaultMarginHeader = 720, DefaultMarginFooter = 720;
    bool RoundTabs = true;
    int32_t RoundTabsDivForInch = 90, RoundTabsDivForCm = 144;
    TRtUnit UsedUnit = TRtUnit::UnitCm;
    TStoreOptions StoreOptions;
    TLoadOptions LoadOptions;
    std::string Title, Subject, Comment;
    // Two strings the program keeps with a document (merge databases, start-up code).
    std::string Databases, InitCode;
    std::function<void(TTextHeader*, int)> OnChange;
    std::function<void()> OnTabTableFull;

    // colour table
    uint32_t Colors[16] = {};
    bool ColorUsed[16] = {};
    bool ColorTableOff = false;
    // resolutions and derived sizes
    int32_t HorzRes = 96, PageGap = 282, Reserved32 = 0, VertRes = 96;
    int32_t DevTextWidth = 0, DevTextHeight = 0, DevDefaultTab = 0;
    bool RichFlag = true;
    // font table
    std::string FontNames[100];
    int32_t FontValues[100] = {};
    int32_t FontCharsets[100] = {};
    // tab table
    int32_t TabPos[64] = {}, TabDevPos[64] = {};
    uint8_t TabKind[64] = {};
    int32_t TabOrder[64] = {};
    TTabSet CurrentTabSet = 0;
    char DecimalTabChar = '.';
    bool PrintHeaderFooterInPageMargins = true;
    uint8_t DefaultTabKind = 0;
    // layout page (twips); device copies
    int32_t LayWidth = 0, LayHeight = 0, LayLeft = 0, LayRight = 0, LayTop = 0, LayBottom = 0;
    int32_t DevPageWidth = 0, DevPageHeight = 0, DevLeft = 0, DevRight = 0, DevTop = 0, DevBottom = 0,
            DevMarginHeader = 0, DevMarginFooter = 0;

    // properties
    int32_t PageWidth() const { return landscape_ ? LayHeight : LayWidth; }
    int32_t PageHeight() const { return landscape_ ? LayWidth : LayHeight; }
    void SetPageWidth(int32_t v);
    void SetPageHeight(int32_t v);
    int32_t LeftMargin() const { return LayLeft; }
    int32_t RightMargin() const { return LayRight; }
    int32_t TopMargin() const { return LayTop; }
    int32_t BottomMargin() const { return LayBottom; }
    void SetLeftMargin(int32_t v) { LayLeft = v; Changed(); }
    void SetRightMargin(int32_t v) { LayRight = v; Changed(); }
    void SetTopMargin(int32_t v) { LayTop = v; Changed(); }
    void SetBottomMargin(int32_t v) { LayBottom = v; Changed(); }
    int32_t MarginHeader() const { return marginHeader_; }
    int32_t MarginFooter() const { return marginFooter_; }
    void SetMarginHeader(int32_t v) { marginHeader_ = v; }
    void SetMarginFooter(int32_t v) { marginFooter_ = v; }
    bool Landscape() const { return landscape_; }
    void SetLandscape(bool v);
    int32_t DefaultTabstop() const { return defaultTabstop_; }
    void SetDefaultTabstop(int32_t v);
    TRtPageSettings DefaultPageSize() const { return defaultPageSize_; }
    void SetDefaultPageSize(TRtPageSettings v);
    TRtPageSettings PageSize() const { return pageSize_; }
    void SetPageSize(TRtPageSettings v);
    // Stored paper size: the portrait width and height.
    int32_t LayoutWidth() const { return LayWidth; }

    void BeginUpdate() { updateLock_ = true; }
    void EndUpdate() { updateLock_ = false; Changed(); }
    void Changed();
    void ToggleLandscape();
    void Reset();
    void UpdatePageMetrics();
    void UpdateTabMetrics();
    void AssignPageLayout(const TTextHeader& src);

    // tab table
    int32_t RoundTabPosition(int32_t position) const;
    int FindTabStop(int32_t& position, int kind) const;
    int FindTabStopInSet(int32_t position, int kind, TTabSet set) const;
    int AddTabStop(int32_t position, int kind);
    void SortTabStops();
    void ClearTabTable();
    int32_t TabPositionInOrder(int orderIndex) const;
    bool HasOneDecimalTab(TTabSet set, int32_t contextSecondValue = 0) const;

    // font and colour tables
    int AddFontName(const std::string& name);
    bool ColorIndex(int32_t color, int& index);

private:
    int32_t marginHeader_ = 720, marginFooter_ = 720, defaultTabstop_ = 0;
    bool landscape_ = false;
    bool updateLock_ = false;
    TRtPageSettings defaultPageSize_ = TRtPageSettings::rt_Custom, pageSize_ = TRtPageSettings::rt_Custom;
};

extern const uint32_t RtStandardColors[16];

enum class TThreeState : uint8_t { gdIgnore, gdTRUE, gdFALSE };

class TCharacterAttr : public fw::TPersistent {
public:
    std::string ClassName() const override { return "TCharacterAttr"; }
    void Assign(const fw::TPersistent& source) override;

    TThreeState Bold() const { return bold_; }
    TThreeState Italic() const { return italic_; }
    TThreeState Underline() const { return underline_; }
    bool DoubleUnderline() const { return doubleUnderline_; }
    TThreeState StrikeOut() const { return strikeOut_; }
    TThreeState SuperScript() const { return superScript_; }
    TThreeState SubScript() const { return subScript_; }
    bool Hidden() const { return hidden_; }
    bool UseUnderlineColor() const { return useUnderlineColor_; }
    bool UseTextColor() const { return useTextColor_; }
    bool UseBackgroundColor() const { return useBackgroundColor_; }
    int32_t UnderlineColor() const { return underlineColor_; }
    int32_t TextColor() const { return textColor_; }
    int32_t BackgroundColor() const { return backgroundColor_; }
    uint32_t StyleMask = 0;

    void SetBold(TThreeState v) { if (v != bold_) { bold_ = v; Notify(1); } }
    void SetItalic(TThreeState v) { if (v != italic_) { italic_ = v; Notify(1); } }
    void SetUnderline(TThreeState v) { if (v != underline_) { underline_ = v; Notify(0); } }
    void SetDoubleUnderline(bool v);
    void SetStrikeOut(TThreeState v) { if (v != strikeOut_) { strikeOut_ = v; Notify(0); } }
    void SetSuperScript(TThreeState v) { if (v != superScript_) { superScript_ = v; Notify(1); } }
    void SetSubScript(TThreeState v) { if (v != subScript_) { subScript_ = v; Notify(1); } }
    void SetHidden(bool v) { if (v != hidden_) { hidden_ = v; Notify(1); } }
    void SetUseUnderlineColor(bool v);
    void SetUseTextColor(bool v) { if (v != useTextColor_) { useTextColor_ = v; Notify(0); } }
    void SetUseBackgroundColor(bool v) { if (v != useBackgroundColor_) { useBackgroundColor_ = v; Notify(0); } }
    void SetUnderlineColor(int32_t v);
    void SetTextColor(int32_t v);
    void SetBackgroundColor(int32_t v);

    std::function<void(uint32_t mask, int layoutFlag)> OnChange;

private:
    void Notify(int flag) { if (OnChange) OnChange(StyleMask, flag); }
    TThreeState bold_ = TThreeState::gdIgnore, italic_ = TThreeState::gdIgnore, underline_ = TThreeState::gdIgnore;
    bool doubleUnderline_ = false;
    TThreeState strikeOut_ = TThreeState::gdIgnore, superScript_ = TThreeState::gdIgnore, subScript_ = TThreeState::gdIgnore;
    bool hidden_ = false, useUnderlineColor_ = false, useTextColor_ = false, useBackgroundColor_ = false;
    int32_t underlineColor_ = 0, textColor_ = 0, backgroundColor_ = 0;
};

// ---- printer reference device (shared by all documents) ----
// The printer list reaches the library through this port; by default there are no printers.
struct TPrinterListPort {
    virtual ~TPrinterListPort() = default;
    virtual std::vector<std::string> Printers() { return {}; }
    virtual std::string DefaultPrinter() { return {}; }
    virtual int LogPixelsX(const std::string&) { return 600; }
    virtual int LogPixelsY(const std::string&) { return 600; }
    // Character-stream devices (TECHNOLOGY 4) are not used as layout reference.
    virtual bool IsCharacterDevice(const std::string&) { return false; }
};
void SetPrinterListPort(TPrinterListPort* port);

struct TPrinterReference {
    bool NoPrinter = true;
    bool Selected = false;
    std::string Name;
    int LogPixelsX = 0, LogPixelsY = 0;
};
const TPrinterReference& PrinterReference();
void SelectPrinterDC(const std::string& name);
void SelectDefaultPrinterDC();
void ReleasePrinterDC();

}  // namespace richtext
