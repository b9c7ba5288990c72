#pragma once
// TUiNotebook: tabbed pages. The notebook lays its tabs out in one or more rows along one of
// its four edges, draws them itself, shows one page at a time and switches pages on a click,
// a key, an accelerator character or a call, asking OnPageChange first.
#include <functional>
#include <memory>
#include <string>

#include "controls/controller.h"
#include "framework/graphics/font.h"

namespace controls {

class TUiNotebook;

class TUiTabPage : public TUiCollectibleControl {
public:
    // owner must be a TUiNotebook.
    explicit TUiTabPage(fw::TComponent* AOwner);
    std::string ClassName() const override { return "TUiTabPage"; }
    std::string DisplayText() const override;
    std::string BaseName() const override { return "Page"; }

    TUiNotebook* Notebook() const { return notebook_; }
    bool PageVisible() const { return pageVisible_; }
    // Shows or hides the tab; the current page stays current (and shown) when its tab goes.
    void SetPageVisible(bool v);
    fw::TColor TabColor() const { return tabColor_; }
    void SetTabColor(fw::TColor c);
    fw::TColor TextColor() const { return textColor_; }
    void SetTextColor(fw::TColor c);
    int HelpContext() const { return helpContext_; }
    void SetHelpContext(int v) { helpContext_ = v; }

    // Set by the tab layout and painting.
    const fw::TRect& TabRect() const { return tabRect_; }
    int TabWidth() const { return tabWidth_; }
    int TabRow() const { return tabRow_; }
    void SetTabRect(const fw::TRect& r) { tabRect_ = r; }
    void SetTabWidth(int w) { tabWidth_ = w; }
    void SetTabRow(int r) { tabRow_ = r; }

    void WndProc(fw::TMessage& Message) override;

private:
    TUiNotebook* notebook_;
    bool pageVisible_ = true;
    fw::TColor tabColor_ = fw::clBtnFace;
    fw::TColor textColor_ = fw::clBtnText;
    int helpContext_ = 0;
    fw::TRect tabRect_{};
    int tabWidth_ = 65;
    int tabRow_ = 0;
};

enum class TUiTabOrientation : uint8_t { toTop, toRight, toBottom, toLeft };

using TTabChangeEvent = std::function<void(fw::TObject* Sender, int Index, bool& AllowChange)>;
using TTabChangedEvent = std::function<void(fw::TObject* Sender, int Index)>;
using TDrawTabEvent = std::function<void(fw::TObject* Sender, int Index, const std::string& Title, const fw::TRect& R,
                                         bool Enabled, bool Active)>;
using TUserCommandEvent = std::function<void(fw::TObject* Sender, uint16_t Command)>;

class TUiNotebook : public TUiCustomControlEx {
public:
    explicit TUiNotebook(fw::TComponent* AOwner);
    ~TUiNotebook() override;
    std::string ClassName() const override { return "TUiNotebook"; }

    // --- pages ---
    TUiCollection& PageCollection() { return *pages_; }
    int GetPageCount() const { return pages_->Count(); }
    TUiTabPage* GetPage(int index) const;
    // A new page with that caption, appended.
    TUiTabPage* AddPage(const std::string& caption);
    int PageIndex() const { return pageIndex_; }
    // Selects a page (EInvalidPageIndex for an index out of range or a disabled or hidden page).
    void SetPageIndex(int value);
    bool Selectable(int index) const;
    int DefaultPageIndex() const { return defaultPageIndex_; }
    void SetDefaultPageIndex(int v) { defaultPageIndex_ = v; }
    void Loaded() override;

    // --- look ---
    fw::TFont& ActiveTabFont() { return *activeTabFont_; }
    void SetActiveTabFont(const fw::TFont& f);
    bool ConserveResources() const { return conserveResources_; }
    void SetConserveResources(bool v) { conserveResources_ = v; }
    fw::TColor HighlightColor() const { return highlightColor_; }
    void SetHighlightColor(fw::TColor c);
    bool OldStyle() const { return oldStyle_; }
    void SetOldStyle(bool v);
    bool PageUsesTabColor() const { return pageUsesTabColor_; }
    void SetPageUsesTabColor(bool v);
    fw::TColor ShadowColor() const { return shadowColor_; }
    void SetShadowColor(fw::TColor c);
    bool ShadowedText() const { return shadowedText_; }
    void SetShadowedText(bool v);
    bool TabAutoHeight() const { return tabAutoHeight_; }
    void SetTabAutoHeight(bool v);
    int TabHeight() const { return tabHeight_; }
    void SetTabHeight(int v);
    TUiTabOrientation TabOrientation() const { return tabOrientation_; }
    // Vertical tabs need scalable fonts: EInvalidTabFont keeps the old orientation.
    void SetTabOrientation(TUiTabOrientation o);
    int TabRowCount() const { return tabRowCount_; }
    void SetTabRowCount(int v);
    fw::TColor TextShadowColor() const { return textShadowColor_; }
    void SetTextShadowColor(fw::TColor c);
    bool TabUseDefaultColor() const { return tabUseDefaultColor_; }
    void SetTabUseDefaultColor(bool v);
    bool UseActiveTabFont() const { return useActiveTabFont_; }
    void SetUseActiveTabFont(bool v);

    // --- layout (also run before every paint) ---
    int RowCount() const { return rowCount_; }
    int ActiveRow() const { return activeRow_; }
    void LayoutTabs();
    void PlacePages();
    // The text area of a tab (given to OnDrawTab, and the base of the focus rectangle).
    fw::TRect TabTextArea(int index) const;

    // --- input ---
    void MouseDown(fw::TMouseButton Button, fw::TShiftState Shift, int X, int Y) override;
    void MouseMove(fw::TShiftState Shift, int X, int Y) override;
    void KeyDown(uint16_t& Key, fw::TShiftState Shift) override;
    bool DialogChar(char ch) override;
    // The pages' captions are the notebook's accelerators.
    bool IsAccel(char ch) const override;
    fw::LRESULT DialogCode() const override { return fw::DLGC_WANTARROWS; }
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void WndProc(fw::TMessage& Message) override;
    // Showing one of the pages selects it first.
    void ShowControl(fw::TControl* AControl) override;
    void DoEnter() override;
    void DoExit() override;
    // Carries out a command code as a key would.
    void DoCommand(uint16_t command);
    // Scales tab height and the active-tab font by m/d.
    void ChangeScale(int m, int d);

    TDrawTabEvent OnDrawTab;
    TTabChangedEvent OnMouseOverTab;
    TTabChangeEvent OnPageChange;
    TTabChangedEvent OnPageChanged;
    TTabChangedEvent OnTabClick;
    TUserCommandEvent OnUserCommand;

    // Used by the pages.
    void PageFontChanged(TUiTabPage& page);
    void PageVisibilityChanged(TUiTabPage& page);

protected:
    void Paint() override;
    void CreateWnd() override;
    virtual bool DoDrawTab(int index, const std::string& title, const fw::TRect& r, bool enabled, bool active);
    virtual void DoMouseOverTab(int index);
    virtual bool DoPageChange(int index);
    virtual void DoPageChanged(int index);
    virtual void DoTabClick(int index);
    virtual void DoUserCommand(uint16_t command);

private:
    void ChangePage(int value, bool fireEvents);
    void EnsureCurrentPage();
    void SetNotebookColorInternally(fw::TColor c);
    void CheckFont(const fw::TFont& f) const;
    void MovePage(int direction);
    void RowMove(int outward);
    void FocusFirstControl(fw::TWinControl* within);
    bool TakeFocus();
    int HitTab(int x, int y) const;
    void PaintTabs(fw::TCanvas& canvas);
    // Where the focus frame of the current tab is drawn, and marking it for painting.
    fw::TRect FocusRectArea() const;
    void InvalidateFocusRect();

    std::unique_ptr<TUiCollection> pages_;
    std::unique_ptr<fw::TFont> activeTabFont_;
    bool conserveResources_ = false;
    int defaultPageIndex_ = 0;
    fw::TColor highlightColor_ = fw::clBtnHighlight;
    bool oldStyle_ = false;
    int pageIndex_ = 0;
    bool pageUsesTabColor_ = true;
    fw::TColor shadowColor_ = fw::clBtnShadow;
    bool shadowedText_ = false;
    bool tabAutoHeight_ = true;
    int tabHeight_ = 20;
    TUiTabOrientation tabOrientation_ = TUiTabOrientation::toTop;
    int tabRowCount_ = 0;
    fw::TColor textShadowColor_ = fw::clBtnShadow;
    bool tabUseDefaultColor_ = true;
    bool useActiveTabFont_ = true;

    int rowCount_ = 1;
    int activeRow_ = 0;
    bool changing_ = false;
    bool hadFocus_ = false;
    bool internalColor_ = false;
};

}  // namespace controls
