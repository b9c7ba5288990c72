// Menus over Qt actions.
#include "framework/widgets/menus.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <algorithm>

#include "framework/widgets/application.h"
#include "framework/widgets/qt_bridge.h"
#include "framework/core/pascal.h"

namespace fw {

namespace {
std::string StripAmpersands(const std::string& s) {
    std::string r;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '&') {
            if (i + 1 < s.size() && s[i + 1] == '&') r += '&', ++i;
            continue;
        }
        r += s[i];
    }
    return r;
}
QKeySequence SequenceOf(TShortCut sc) {
    if (!sc) return {};
    uint16_t key;
    TShiftState shift;
    ShortCutToKey(sc, key, shift);
    int qk = QtKeyFromVirtualKey(key);
    if (qk == Qt::Key_unknown) return {};
    return QKeySequence(QKeyCombination(QtModifiersFromShift(shift), static_cast<Qt::Key>(qk)));
}
}  // namespace

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

TMenuItem::~TMenuItem() {
    if (parent_) parent_->Remove(this);
    while (!items_.empty()) delete items_.back();
}

QAction* TMenuItem::Action() {
    if (!action_) {
        action_ = std::make_unique<QAction>();
        action_->setShortcutContext(Qt::WidgetShortcut);
        QObject::connect(action_.get(), &QAction::triggered, [this](bool) { Guarded(this, [this] { Click(); }); });
        UpdateAction();
    }
    return action_.get();
}

QMenu* TMenuItem::SubMenu() {
    if (!subMenu_) {
        subMenu_ = std::make_unique<QMenu>();
        Rebuild();
    }
    return subMenu_.get();
}

void TMenuItem::UpdateAction() {
    if (!action_) return;
    QAction* a = action_.get();
    a->setSeparator(IsLine());
    // A separator with a text is a titled section to the menu styles, which show the "-".
    a->setText(IsLine() ? QString() : ToQString(caption_));
    a->setCheckable(checked_ || radioItem_ || autoCheck_);
    a->setChecked(checked_);
    a->setEnabled(enabled_);
    a->setVisible(visible_);
    a->setShortcut(SequenceOf(shortCut_));
    QFont f = a->font();
    f.setBold(default_);
    a->setFont(f);
    if (!items_.empty())
        a->setMenu(SubMenu());
    else if (a->menu())
        a->setMenu(nullptr);
}

void TMenuItem::Rebuild() {
    if (!subMenu_) return;
    subMenu_->clear();
    for (TMenuItem* child : items_) subMenu_->addAction(child->Action());
    subMenu_->setTitle(ToQString(caption_));
}

void TMenuItem::StructureChanged() {
    Rebuild();
    UpdateAction();
    TMenuItem* root = this;
    while (root->parent_) root = root->parent_;
    if (root->menu_) root->menu_->MenuChanged();
}

void TMenuItem::SetCaption(const std::string& c) {
    caption_ = c;
    UpdateAction();
    if (subMenu_) subMenu_->setTitle(ToQString(c));
    if (parent_) parent_->StructureChanged();
}

void TMenuItem::SetChecked(bool v) {
    if (v == checked_) return;
    checked_ = v;
    if (v && radioItem_ && parent_)
        for (TMenuItem* s : parent_->items_)
            if (s != this && s->radioItem_ && s->groupIndex_ == groupIndex_ && s->checked_) {
                s->checked_ = false;
                s->UpdateAction();
            }
    UpdateAction();
}

void TMenuItem::SetEnabled(bool v) {
    enabled_ = v;
    UpdateAction();
}

void TMenuItem::SetVisible(bool v) {
    visible_ = v;
    UpdateAction();
}

void TMenuItem::SetShortCut(TShortCut sc) {
    shortCut_ = sc;
    UpdateAction();
}

void TMenuItem::SetRadioItem(bool v) {
    radioItem_ = v;
    UpdateAction();
}

void TMenuItem::SetDefault(bool v) {
    default_ = v;
    UpdateAction();
}

int TMenuItem::MenuIndex() const { return parent_ ? parent_->IndexOf(this) : -1; }

int TMenuItem::IndexOf(const TMenuItem* item) const {
    auto it = std::find(items_.begin(), items_.end(), item);
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

void TMenuItem::Add(TMenuItem* item) { Insert(Count(), item); }

void TMenuItem::Insert(int index, TMenuItem* item) {
    if (!item) return;
    if (item->parent_) throw EInvalidOperation("Menu inserted twice");
    index = std::clamp(index, 0, Count());
    items_.insert(items_.begin() + index, item);
    item->parent_ = this;
    StructureChanged();
}

void TMenuItem::Remove(TMenuItem* item) {
    auto it = std::find(items_.begin(), items_.end(), item);
    if (it == items_.end()) return;
    items_.erase(it);
    item->parent_ = nullptr;
    if (subMenu_ && item->action_) subMenu_->removeAction(item->action_.get());
    StructureChanged();
}

void TMenuItem::Delete(int index) {
    if (index < 0 || index >= Count()) throw EListError("Menu index out of bounds");
    delete items_[static_cast<size_t>(index)];
}

void TMenuItem::Clear() {
    while (!items_.empty()) delete items_.back();
}

TMenuItem* TMenuItem::Find(const std::string& caption) const {
    std::string want = StripAmpersands(caption);
    for (TMenuItem* i : items_)
        if (SameText(StripAmpersands(i->caption_), want)) return i;
    return nullptr;
}

void TMenuItem::Click() {
    if (!enabled_) return;
    if (autoCheck_) SetChecked(!checked_);
    if (OnClick) OnClick(this);
}

// ---------------------------------------------------------------------------------------

TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner), items_(std::make_unique<TMenuItem>(nullptr)) {
    items_->menu_ = this;
}

TMenu::~TMenu() { items_.reset(); }

TMenuItem* TMenu::FindShortCut(TShortCut sc) const {
    if (!sc) return nullptr;
    std::vector<TMenuItem*> stack{items_.get()};
    while (!stack.empty()) {
        TMenuItem* m = stack.back();
        stack.pop_back();
        for (int i = m->Count() - 1; i >= 0; --i) {
            TMenuItem* c = m->Items(i);
            if (!c->Visible() || !c->Enabled()) continue;
            if (c->ShortCut() == sc) return c;
            stack.push_back(c);
        }
    }
    return nullptr;
}

bool TMenu::IsShortCut(uint16_t key, TShiftState shift) {
    TMenuItem* item = FindShortCut(ShortCut(key, shift));
    if (!item) return false;
    item->Click();
    return true;
}

struct TMainMenu::Bar {
    QPointer<QMenuBar> bar;
};

TMainMenu::TMainMenu(TComponent* AOwner) : TMenu(AOwner), bar_(std::make_unique<Bar>()) {}

TMainMenu::~TMainMenu() {
    if (bar_->bar) delete bar_->bar.data();
}

QMenuBar* TMainMenu::MenuBar() {
    if (!bar_->bar) {
        bar_->bar = new QMenuBar();
        MenuChanged();
    }
    return bar_->bar.data();
}

void TMainMenu::MenuChanged() {
    QMenuBar* b = bar_->bar.data();
    if (!b) return;
    b->clear();
    TMenuItem* root = Items();
    for (int i = 0; i < root->Count(); ++i) b->addAction(root->Items(i)->Action());
}

TPopupMenu::TPopupMenu(TComponent* AOwner) : TMenu(AOwner) {}
TPopupMenu::~TPopupMenu() = default;

void TPopupMenu::Popup(int x, int y) {
    if (OnPopup) OnPopup(this);
    QMenu* m = Items()->SubMenu();
    Items()->Rebuild();
    m->popup(QPoint(x, y));
}

}  // namespace fw
