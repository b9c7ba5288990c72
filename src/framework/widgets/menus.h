#pragma once
// Menus: TMenuItem trees under a main menu (the form's menu bar) or a popup menu, with
// captions ("-" is a separator, "&" marks the accelerator), check marks, radio groups and
// shortcuts. The form finds shortcuts itself, so a shortcut works wherever the focus is.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/component.h"
#include "framework/widgets/controls.h"
#include "framework/widgets/keys.h"

class QAction;
class QMenu;
class QMenuBar;

namespace fw {

class TMenu;

class TMenuItem : public TComponent {
public:
    explicit TMenuItem(TComponent* AOwner = nullptr);
    ~TMenuItem() override;
    std::string ClassName() const override { return "TMenuItem"; }

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& c);
    bool Checked() const { return checked_; }
    // A radio item that becomes checked unchecks the other radio items of its group.
    void SetChecked(bool v);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool v);
    bool Visible() const { return visible_; }
    void SetVisible(bool v);
    TShortCut ShortCut() const { return shortCut_; }
    void SetShortCut(TShortCut sc);
    bool RadioItem() const { return radioItem_; }
    void SetRadioItem(bool v);
    uint8_t GroupIndex() const { return groupIndex_; }
    void SetGroupIndex(uint8_t g) { groupIndex_ = g; }
    bool AutoCheck() const { return autoCheck_; }
    void SetAutoCheck(bool v) { autoCheck_ = v; }
    bool Default() const { return default_; }
    void SetDefault(bool v);
    const std::string& Hint() const { return hint_; }
    void SetHint(const std::string& h) { hint_ = h; }
    bool IsLine() const { return caption_ == "-"; }

    int Count() const { return static_cast<int>(items_.size()); }
    TMenuItem* Items(int index) const { return items_.at(static_cast<size_t>(index)); }
    TMenuItem* Parent() const { return parent_; }
    int MenuIndex() const;
    int IndexOf(const TMenuItem* item) const;
    void Add(TMenuItem* item);
    void Insert(int index, TMenuItem* item);
    // Takes the item out without destroying it.
    void Remove(TMenuItem* item);
    // Destroys the item at index.
    void Delete(int index);
    void Clear();
    // The first child whose caption, without "&", equals caption (letter case of a-z ignored).
    TMenuItem* Find(const std::string& caption) const;

    // AutoCheck toggles Checked, then OnClick.
    virtual void Click();
    TNotifyEvent OnClick;

    // Qt side: the action shown in menus, and the submenu of an item with children.
    QAction* Action();
    QMenu* SubMenu();
    void Rebuild();

private:
    friend class TMenu;
    void UpdateAction();
    void StructureChanged();
    TMenuItem* parent_ = nullptr;
    TMenu* menu_ = nullptr;
    std::vector<TMenuItem*> items_;
    std::string caption_;
    std::string hint_;
    bool checked_ = false, enabled_ = true, visible_ = true, radioItem_ = false, autoCheck_ = false,
         default_ = false;
    uint8_t groupIndex_ = 0;
    TShortCut shortCut_ = 0;
    std::unique_ptr<QAction> action_;
    std::unique_ptr<QMenu> subMenu_;
};

class TMenu : public TComponent {
public:
    explicit TMenu(TComponent* AOwner = nullptr);
    ~TMenu() override;
    TMenuItem* Items() const { return items_.get(); }
    // Clicks the enabled, visible item with this shortcut; true when there was one.
    bool IsShortCut(uint16_t key, TShiftState shift);
    TMenuItem* FindShortCut(TShortCut sc) const;
    // The structure or a caption changed below.
    virtual void MenuChanged() {}

private:
    std::unique_ptr<TMenuItem> items_;
};

class TMainMenu : public TMenu {
public:
    explicit TMainMenu(TComponent* AOwner = nullptr);
    ~TMainMenu() override;
    std::string ClassName() const override { return "TMainMenu"; }
    // The menu bar shown by the form (created on first use).
    QMenuBar* MenuBar();
    void MenuChanged() override;

private:
    struct Bar;
    std::unique_ptr<Bar> bar_;
};

class TPopupMenu : public TMenu {
public:
    explicit TPopupMenu(TComponent* AOwner = nullptr);
    ~TPopupMenu() override;
    std::string ClassName() const override { return "TPopupMenu"; }
    bool AutoPopup() const { return autoPopup_; }
    void SetAutoPopup(bool v) { autoPopup_ = v; }
    TComponent* PopupComponent() const { return popupComponent_; }
    void SetPopupComponent(TComponent* c) { popupComponent_ = c; }
    // OnPopup, then shows the menu at screen position (x, y); returns at once, the chosen
    // item's OnClick follows from the message loop.
    void Popup(int x, int y);
    TNotifyEvent OnPopup;

private:
    bool autoPopup_ = true;
    TComponent* popupComponent_ = nullptr;
};

}  // namespace fw
