#include "controls/controller.h"

#include <algorithm>

#include "framework/core/class_registry.h"
#include "framework/core/pascal.h"
#include "framework/widgets/application.h"

namespace controls {

namespace {

[[noreturn]] void RaiseLibrary(uint16_t id) { throw fw::Exception(GetLibraryString(id)); }

// Every component of the tree under root, root included.
bool TreeHoldsName(const fw::TComponent& root, const std::string& upperName) {
    if (fw::UpperCase(root.Name()) == upperName) return true;
    for (int i = 0; i < root.ComponentCount(); ++i)
        if (TreeHoldsName(*root.Components(i), upperName)) return true;
    return false;
}

void BindUnboundControls(fw::TComponent& root, TUiController* controller) {
    for (int i = 0; i < root.ComponentCount(); ++i) {
        fw::TComponent* c = root.Components(i);
        if (auto* ex = dynamic_cast<TUiCustomControlEx*>(c))
            if (!ex->ControllerAssigned()) ex->SetController(controller);
        BindUnboundControls(*c, controller);
    }
}

}  // namespace

// --- streamer ---

std::vector<fw::TComponent*> TUiCollectionStreamer::Children() const {
    std::vector<fw::TComponent*> out;
    for (TUiCollection* c : Collections)
        if (c->Stored())
            for (int i = 0; i < c->Count(); ++i) out.push_back(c->Item(i));
    return out;
}

void TUiCollectionStreamer::Loaded() {
    const std::vector<TUiCollection*> list = Collections;
    for (TUiCollection* c : list) c->LoadedNotice();
}

// --- TUiComponent ---

TUiComponent::TUiComponent(fw::TComponent* AOwner) : fw::TComponent(AOwner) {}
TUiComponent::~TUiComponent() = default;

TUiCollectionStreamer* TUiComponent::CollectionStreamer(bool create) {
    if (!streamer_ && create) streamer_ = std::make_unique<TUiCollectionStreamer>(this);
    return streamer_.get();
}

void TUiComponent::Loaded() {
    if (streamer_) streamer_->Loaded();
    loading_ = false;
}

// --- controller ---

TUiController::TUiController(fw::TComponent* AOwner)
    : TUiComponent(AOwner), entryCommands_(std::make_unique<TUiCommandProcessor>()), epoch_(CenturyEpoch()) {
    // Stored forms name the attached label's class.
    static const bool registered = [] {
        fw::RegisterClass<TUiAttachedLabel>("TUiAttachedLabel");
        return true;
    }();
    (void)registered;
    timerPool_ = new TUiTimerPool(this);
    timerPool_->OnAllTriggers = [this](fw::TObject*, int32_t handle, uint32_t interval, int32_t elapsed) {
        if (OnTimerTrigger) OnTimerTrigger(timerPool_, handle, interval, elapsed);
    };
    // A controller added to a form later binds the controls that found none.
    if (AOwner) BindUnboundControls(*AOwner, this);
}

TUiController::~TUiController() = default;

int TUiController::Epoch() const {
    int value = epoch_;
    if (OnGetEpoch) OnGetEpoch(const_cast<TUiController*>(this), value);
    return value;
}

void TUiController::SetEpoch(int value) {
    if (value != epoch_ && value >= 1600 && value < 4000) epoch_ = value;
}

bool TUiController::IsSpecialControl(fw::HWND handle) {
    if (!OnIsSpecialControl) return false;
    bool special = false;
    OnIsSpecialControl(this, dynamic_cast<fw::TWinControl*>(fw::FindControlByHandle(handle)), special);
    return special;
}

fw::TCustomForm* FindParentForm(const fw::TControl* control) {
    for (const fw::TControl* c = control; c; c = c->Parent())
        if (auto* f = dynamic_cast<const fw::TCustomForm*>(c)) return const_cast<fw::TCustomForm*>(f);
    return nullptr;
}

TUiController* FindController(const fw::TComponent* form) {
    if (!form) return nullptr;
    for (int i = 0; i < form->ComponentCount(); ++i)
        if (auto* c = dynamic_cast<TUiController*>(form->Components(i))) return c;
    return nullptr;
}

void EnsureController(fw::TComponent* form, TUiController*& controller) {
    if (controller) return;
    controller = FindController(form);
    if (controller || !form) return;
    auto* c = new TUiController(form);
    try {
        c->SetName("UiController1");
    } catch (...) {
        delete c;
        controller = nullptr;
        throw;
    }
    controller = c;
}

// --- label info ---

void TUiLabelInfo::SetOffsets(int x, int y) {
    if (x == offsetX_ && y == offsetY_) return;
    offsetX_ = x;
    offsetY_ = y;
    if (OnOffsetsChanged) OnOffsetsChanged();
}

void TUiLabelInfo::SetVisible(bool v) {
    if (v == visible_) return;
    visible_ = v;
    if (OnVisibleChanged) OnVisibleChanged();
}

// --- windowed base ---

TUiCustomControl::TUiCustomControl(fw::TComponent* AOwner) : fw::TCustomControl(AOwner) {
    labelInfo_.OnOffsetsChanged = [this] { PositionLabel(); };
    labelInfo_.OnVisibleChanged = [this] { LabelVisibleChanged(); };
}

TUiCustomControl::~TUiCustomControl() {
    if (TUiAttachedLabel* l = labelInfo_.Label()) {
        labelInfo_.SetLabel(nullptr);
        l->RemoveFreeNotification(this);
        delete l;
    }
}

TUiCollectionStreamer* TUiCustomControl::CollectionStreamer(bool create) {
    if (!streamer_ && create) streamer_ = std::make_unique<TUiCollectionStreamer>(this);
    return streamer_.get();
}

void TUiCustomControl::Loaded() {
    if (streamer_) streamer_->Loaded();
    loading_ = false;
    if (!windowCreated_ && FindParentForm(this)) CreateWnd();
}

void TUiCustomControl::SetParent(fw::TWinControl* parent) {
    fw::TCustomControl::SetParent(parent);
    if (parent && !windowCreated_ && !loading_ && FindParentForm(this)) {
        try {
            CreateWnd();
        } catch (...) {
            fw::TCustomControl::SetParent(nullptr);
            throw;
        }
    }
}

void TUiCustomControl::HandleNeeded() {
    if (!windowCreated_ && !loading_ && FindParentForm(this)) CreateWnd();
}

void TUiCustomControl::Resize() {
    fw::TCustomControl::Resize();
    if (!windowCreated_ && !loading_ && FindParentForm(this)) {
        // A control placed before its container reached the form gets its window here.
        try {
            CreateWnd();
        } catch (...) {
            fw::EnsureApplication()->HandleException(this);
        }
    }
}

void TUiCustomControl::CreateWnd() {
    windowCreated_ = true;
    // Children placed before this control reached a form get their windows now.
    for (int i = 0; i < ControlCount(); ++i)
        if (auto* c = dynamic_cast<TUiCustomControl*>(Controls(i)))
            if (!c->WindowCreated() && !c->IsLoading()) c->CreateWnd();
}

void TUiCustomControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    fw::TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    if (windowCreated_ && labelInfo_.Visible()) fw::PostMessage(Handle(), PositionLabelNotice);
}

void TUiCustomControl::WndProc(fw::TMessage& Message) {
    switch (Message.Msg) {
        case AfterEnterNotice:
            if (AfterEnter) AfterEnter(this);
            return;
        case AfterExitNotice:
            if (AfterExit) AfterExit(this);
            return;
        case PositionLabelNotice:
            if (TUiAttachedLabel* l = labelInfo_.Label()) {
                const int dx = l->Left() - Left();
                const int dy = labelBelow_ ? l->Top() - Top() - Height() : l->Top() + l->Height() - Top();
                if (dx != labelInfo_.OffsetX() || dy != labelInfo_.OffsetY()) PositionLabel();
            }
            return;
        case RecordLabelNotice:
            if (TUiAttachedLabel* l = labelInfo_.Label(); l && l->Parent()) {
                labelInfo_.SetVisibleQuietly(true);
                const int dx = l->Left() - Left();
                const int dy = labelBelow_ ? l->Top() - Top() - Height() : l->Top() + l->Height() - Top();
                // Store without moving the label back.
                auto cb = std::move(labelInfo_.OnOffsetsChanged);
                labelInfo_.SetOffsets(dx, dy);
                labelInfo_.OnOffsetsChanged = std::move(cb);
            }
            return;
        case AssignLabelNotice:
            labelInfo_.SetLabel(reinterpret_cast<TUiAttachedLabel*>(Message.LParam));
            return;
        case CollectionChangedNotice:
            return;
        case fw::WM_SETFOCUS:
            fw::TCustomControl::WndProc(Message);
            if (!enterPosted_) PostEnterNotice();
            return;
        case fw::WM_KILLFOCUS:
            fw::TCustomControl::WndProc(Message);
            if (enterPosted_) PostExitNotice();
            return;
        default:
            break;
    }
    fw::TCustomControl::WndProc(Message);
    if (Message.Msg == fw::CM_VISIBLECHANGED && !loading_ && labelInfo_.Visible() && labelInfo_.Label())
        labelInfo_.Label()->SetVisible(Visible());
}

bool TUiCustomControl::DoMouseWheel(fw::TShiftState Shift, int WheelDelta, fw::TPoint MousePos) {
    bool handled = false;
    if (OnUiMouseWheel) OnUiMouseWheel(this, Shift, WheelDelta, MousePos, handled);
    return handled || fw::TCustomControl::DoMouseWheel(Shift, WheelDelta, MousePos);
}

// The window's focus messages post the notices. The form also reports focus changes the
// window system does not (a form that is not the active window gets no focus events, and a
// control focused while its form is being shown gets its focus message only once the window
// is activated); whichever report comes first posts the notice and the other, for the same
// gain or loss, posts nothing, so that AfterEnter and AfterExit run once per focus change.
void TUiCustomControl::DoEnter() {
    fw::TCustomControl::DoEnter();
    if (!enterPosted_) PostEnterNotice();
}

void TUiCustomControl::DoExit() {
    fw::TCustomControl::DoExit();
    if (enterPosted_) PostExitNotice();
}

void TUiCustomControl::PostEnterNotice() {
    enterPosted_ = true;
    fw::PostMessage(Handle(), AfterEnterNotice);
}

void TUiCustomControl::PostExitNotice() {
    enterPosted_ = false;
    fw::PostMessage(Handle(), AfterExitNotice);
}

TUiAttachedLabel& TUiCustomControl::AttachedLabel() {
    if (!labelInfo_.Visible() || !labelInfo_.Label()) RaiseLibrary(uiLabelNotAttached);
    return *labelInfo_.Label();
}

void TUiCustomControl::PositionLabel() {
    TUiAttachedLabel* l = labelInfo_.Label();
    if (!labelInfo_.Visible() || !l || !l->Parent() || loading_) return;
    const int top = labelBelow_ ? Top() + Height() + labelInfo_.OffsetY()
                                : Top() + labelInfo_.OffsetY() - l->Height();
    l->fw::TLabel::SetBounds(Left() + labelInfo_.OffsetX(), top, l->Width(), l->Height());
}

void TUiCustomControl::LabelVisibleChanged() {
    if (loading_) return;
    fw::TCustomForm* form = FindParentForm(this);
    if (!form) return;
    if (labelInfo_.Visible()) {
        if (TUiAttachedLabel* old = labelInfo_.Label()) {
            labelInfo_.SetLabel(nullptr);
            delete old;
        }
        fw::TComponent* owner = Owner() ? Owner() : form;
        auto* l = new TUiAttachedLabel(owner, this);
        l->FreeNotification(this);
        labelInfo_.SetLabel(l);
        l->SetParent(Parent());
        const std::string name = NextFreeComponentName(*owner, (Name().empty() ? ClassName() : Name()) + "Label");
        l->SetName(name);
        l->SetCaption(name);
        labelInfo_.SetVisibleQuietly(true);
        auto cb = std::move(labelInfo_.OnOffsetsChanged);
        labelInfo_.SetOffsets(0, 0);
        labelInfo_.OnOffsetsChanged = std::move(cb);
        l->SetAutoSize(true);
        PositionLabel();
        l->BringToFront();
    } else if (TUiAttachedLabel* l = labelInfo_.Label()) {
        labelInfo_.SetLabel(nullptr);
        delete l;
    }
}

void TUiCustomControl::Notification(fw::TComponent* c, fw::TOperation op) {
    fw::TCustomControl::Notification(c, op);
    if (op == fw::TOperation::opRemove && c == labelInfo_.Label()) {
        labelInfo_.SetLabel(nullptr);
        labelInfo_.SetVisibleQuietly(false);
    }
}

// --- controller-bound base ---

TUiCustomControlEx::TUiCustomControlEx(fw::TComponent* AOwner) : TUiCustomControl(AOwner) {}

TUiCustomControlEx::~TUiCustomControlEx() {
    if (controller_) controller_->RemoveFreeNotification(this);
}

void TUiCustomControlEx::SetController(TUiController* c) {
    if (c == controller_) return;
    if (controller_) controller_->RemoveFreeNotification(this);
    controller_ = c;
    if (controller_) controller_->FreeNotification(this);
}

void TUiCustomControlEx::CreateWnd() {
    if (!controller_ && !IsLoading()) {
        TUiController* found = FindController(FindParentForm(this));
        if (!found) throw ENoControllerAssigned();
        SetController(found);
    }
    TUiCustomControl::CreateWnd();
}

void TUiCustomControlEx::Notification(fw::TComponent* c, fw::TOperation op) {
    TUiCustomControl::Notification(c, op);
    if (op == fw::TOperation::opRemove && c == controller_) controller_ = nullptr;
    else if (op == fw::TOperation::opInsert && !controller_)
        if (auto* ctl = dynamic_cast<TUiController*>(c)) SetController(ctl);
}

// --- graphic base ---

TUiGraphicControl::TUiGraphicControl(fw::TComponent* AOwner) : fw::TGraphicControl(AOwner) {}

// --- collections ---

TUiCollection::TUiCollection(fw::TComponent* owner, TUiItemClass itemClass)
    : itemClass_(std::move(itemClass)), owner_(owner), streamer_(nullptr) {
    auto* o = dynamic_cast<IUiCollectionOwner*>(owner);
    if (!o) RaiseLibrary(uiBadCollectionOwner);
    streamer_ = o->CollectionStreamer(true);
    streamer_->Collections.push_back(this);
}

TUiCollection::~TUiCollection() {
    auto& list = streamer_->Collections;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    OnChanged = nullptr;
    ClearItems();
}

int TUiCollection::IndexOf(const fw::TComponent* item) const {
    auto it = std::find(items_.begin(), items_.end(), item);
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

fw::TComponent* TUiCollection::Add() {
    if (!itemClass_.IsSet()) RaiseLibrary(uiItemClassNotSet);
    fw::TComponent* item = itemClass_.Create(owner_);
    Changed();
    return item;
}

fw::TComponent* TUiCollection::InsertNewItem(int index) {
    if (index < 0 || index > Count()) index = Count();
    fw::TComponent* item = Add();
    auto* m = dynamic_cast<TUiCollectionMembership*>(item);
    if (!m) return nullptr;
    m->SetIndex(index);
    return item;
}

void TUiCollection::Changed() {
    if (OnChanged) OnChanged(this);
}

void TUiCollection::ClearItems() {
    while (!items_.empty()) delete items_.front();
}

fw::TCustomForm* TUiCollection::OwnerForm() const {
    for (fw::TComponent* c = owner_; c; c = c->Owner())
        if (auto* f = dynamic_cast<fw::TCustomForm*>(c)) return f;
    return nullptr;
}

void TUiCollection::LoadedNotice() {
    inLoaded_ = true;
    try {
        Changed();
    } catch (...) {
        inLoaded_ = false;
        throw;
    }
    inLoaded_ = false;
    loaded_ = true;
}

void TUiCollection::InternalRemove(fw::TComponent* item) {
    items_.erase(std::remove(items_.begin(), items_.end(), item), items_.end());
}

void TUiCollection::InternalMove(fw::TComponent* item, int index) {
    InternalRemove(item);
    index = std::clamp(index, 0, Count());
    items_.insert(items_.begin() + index, item);
}

// --- items ---

int TUiCollectionMembership::Index() const { return collection_ ? collection_->IndexOf(self_) : -1; }

void TUiCollectionMembership::SetIndex(int value) {
    if (!collection_ || value == Index()) return;
    collection_->InternalMove(self_, value);
    collection_->Changed();
}

void TUiCollectionMembership::SetCollection(TUiCollection* c) {
    if (c == collection_) return;
    if (c && !c->ItemClass().Takes(self_)) RaiseLibrary(uiItemIncompatible);
    if (collection_) collection_->InternalRemove(self_);
    collection_ = c;
    if (c) c->InternalAppend(self_);
}

IUiCollectionOwner& TUiCollectionMembership::CheckOwner(fw::TComponent* owner) {
    auto* o = dynamic_cast<IUiCollectionOwner*>(owner);
    if (!o) RaiseLibrary(uiBadCollectionOwner);
    if (!o->CollectionStreamer(false)) RaiseLibrary(uiNoCollection);
    return *o;
}

void TUiCollectionMembership::JoinOwnerCollection(fw::TComponent& self) {
    self_ = &self;
    IUiCollectionOwner& o = CheckOwner(self.Owner());
    for (TUiCollection* c : o.CollectionStreamer(false)->Collections)
        if (c->ItemClass().Takes(&self)) {
            collection_ = c;
            c->InternalAppend(&self);
            return;
        }
    RaiseLibrary(uiNoCollectionForType);
}

void TUiCollectionMembership::LeaveCollection() {
    if (!collection_) return;
    TUiCollection* c = collection_;
    collection_ = nullptr;
    c->InternalRemove(self_);
    c->Changed();
}

std::string TUiCollectionMembership::GenerateName(const std::string& baseName) const {
    fw::TCustomForm* form = collection_ ? collection_->OwnerForm() : nullptr;
    for (int n = 1;; ++n) {
        std::string candidate = baseName + fw::IntToStr(n);
        if (!form || !TreeHoldsName(*form, fw::UpperCase(candidate))) return candidate;
    }
}

TUiCollectible::TUiCollectible(fw::TComponent* AOwner) : TUiComponent(AOwner) {
    self_ = this;
    CheckOwner(AOwner);
}

TUiCollectible::~TUiCollectible() { LeaveCollection(); }

void TUiCollectible::SetItemName(const std::string& name) {
    SetName(name);
    if (collection_ && !IsLoading()) collection_->Changed();
}

TUiCollectibleControl::TUiCollectibleControl(fw::TComponent* AOwner) : TUiCustomControl(AOwner) {
    self_ = this;
    CheckOwner(AOwner);
}

TUiCollectibleControl::~TUiCollectibleControl() { LeaveCollection(); }

void TUiCollectibleControl::SetItemName(const std::string& name) {
    SetName(name);
    if (collection_ && !IsLoading()) collection_->Changed();
}

// --- attached label ---

TUiAttachedLabel::TUiAttachedLabel(fw::TComponent* AOwner) : fw::TLabel(AOwner) {
    SetAutoSize(true);
    SetParentFont(true);
    SetTransparent(false);
}

TUiAttachedLabel::TUiAttachedLabel(fw::TComponent* form, fw::TWinControl* control) : TUiAttachedLabel(form) {
    control_ = control;
    SetFocusControl(control);
}

void TUiAttachedLabel::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    fw::TLabel::SetBounds(ALeft, ATop, AWidth, AHeight);
    if (control_ && !Destroying()) {
        fw::SendMessage(control_->Handle(), AssignLabelNotice, 0, reinterpret_cast<fw::LPARAM>(this));
        fw::PostMessage(control_->Handle(), RecordLabelNotice);
    }
}

}  // namespace controls
