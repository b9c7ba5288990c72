#pragma once
// The foundation of the visual controls: the per-form controller (command processor, timer
// pool, entry settings), the bases of the family's components and controls, collections of
// child items owned by a control (splitter sections, notebook pages, look-out folders and
// items), and the caption label a windowed control can keep attached to itself.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/set.h"
#include "controls/command_tables.h"
#include "controls/timer_pool.h"
#include "controls/ui_support.h"
#include "framework/core/component.h"
#include "framework/widgets/controls.h"
#include "framework/widgets/forms.h"
#include "framework/widgets/stdctrls.h"

namespace controls {

class TUiCollection;
class TUiCollectionStreamer;

// Messages of the family (the framework's user range).
inline constexpr fw::UINT AfterEnterNotice = 0x7F08;
inline constexpr fw::UINT AfterExitNotice = 0x7F09;
inline constexpr fw::UINT PositionLabelNotice = 0x7F0B;
inline constexpr fw::UINT RecordLabelNotice = 0x7F0C;
inline constexpr fw::UINT AssignLabelNotice = 0x7F0D;
inline constexpr fw::UINT CollectionChangedNotice = 0x7F10;

// Something that can own collections: the family's component and windowed-control bases.
class IUiCollectionOwner {
public:
    virtual ~IUiCollectionOwner() = default;
    // The owner's streamer; created on first use when create is set.
    virtual TUiCollectionStreamer* CollectionStreamer(bool create) = 0;
    virtual fw::TComponent& OwnerComponent() = 0;
    // Whether the owner is reading its stored state.
    virtual bool IsLoading() const = 0;
};

// The per-owner list of that owner's collections, in creation order.
class TUiCollectionStreamer {
public:
    explicit TUiCollectionStreamer(fw::TComponent* owner) : Owner(owner) {}
    fw::TComponent* Owner;
    std::vector<TUiCollection*> Collections;
    // The items of every stored collection, collection by collection: the owner's children
    // when it is stored.
    std::vector<fw::TComponent*> Children() const;
    // Tells every collection that loading has ended.
    void Loaded();
};

// --- bases ---

class TUiComponent : public fw::TComponent, public IUiCollectionOwner {
public:
    explicit TUiComponent(fw::TComponent* AOwner);
    ~TUiComponent() override;
    std::string ClassName() const override { return "TUiComponent"; }
    std::string About() const { return "v1.00"; }
    void SetAbout(const std::string&) {}

    TUiCollectionStreamer* CollectionStreamer(bool create) override;
    fw::TComponent& OwnerComponent() override { return *this; }
    bool IsLoading() const override { return loading_; }
    // Reading the stored state starts and ends here.
    void BeginLoading() { loading_ = true; }
    virtual void Loaded();

private:
    std::unique_ptr<TUiCollectionStreamer> streamer_;
    bool loading_ = false;
};

using TDelayNotifyEvent = std::function<void(fw::TObject* Sender, uint16_t NotifyCode)>;
using TDataErrorEvent = std::function<void(fw::TObject* Sender, uint16_t ErrorCode, const std::string& ErrorMsg)>;
using TGetEpochEvent = std::function<void(fw::TObject* Sender, int& Epoch)>;
using TIsSpecialControlEvent = std::function<void(fw::TObject* Sender, fw::TWinControl* Control, bool& Special)>;
using TPostEditEvent = std::function<void(fw::TObject* Sender, fw::TWinControl* GainingControl)>;
using TPreEditEvent = std::function<void(fw::TObject* Sender, fw::TWinControl* LosingControl)>;

enum class TUiBaseEFOption : uint8_t {
    efoAutoAdvanceChar, efoAutoAdvanceLeftRight, efoAutoAdvanceUpDown, efoAutoSelect, efoBeepOnError,
    efoInsertPushes
};
using TUiBaseEFOptions = fw::TSet<TUiBaseEFOption, 6>;

class TUiController : public TUiComponent {
public:
    explicit TUiController(fw::TComponent* AOwner);
    ~TUiController() override;
    std::string ClassName() const override { return "TUiController"; }

    TUiCommandProcessor& EntryCommands() { return *entryCommands_; }
    TUiBaseEFOptions EntryOptions() const { return entryOptions_; }
    void SetEntryOptions(TUiBaseEFOptions o) { entryOptions_ = o; }
    // The stored epoch, or what OnGetEpoch makes of it.
    int Epoch() const;
    // Taken only from 1600 to 3999; other values are ignored.
    void SetEpoch(int value);
    TUiTimerPool& TimerPool() { return *timerPool_; }
    // False unless OnIsSpecialControl decides otherwise.
    virtual bool IsSpecialControl(fw::HWND handle);

    TDelayNotifyEvent OnDelayNotify;
    TDataErrorEvent OnError;
    TGetEpochEvent OnGetEpoch;
    TIsSpecialControlEvent OnIsSpecialControl;
    TPostEditEvent OnPostEdit;
    TPreEditEvent OnPreEdit;
    TTriggerEvent OnTimerTrigger;

private:
    std::unique_ptr<TUiCommandProcessor> entryCommands_;
    TUiBaseEFOptions entryOptions_{TUiBaseEFOption::efoAutoSelect, TUiBaseEFOption::efoBeepOnError,
                                   TUiBaseEFOption::efoInsertPushes};
    int epoch_;
    TUiTimerPool* timerPool_;  // owned as a component
};

// The form a control stands on, walking up its parents; nullptr when none.
fw::TCustomForm* FindParentForm(const fw::TControl* control);
// The first controller the form owns, in its component order.
TUiController* FindController(const fw::TComponent* form);
// Looks up or creates the form's controller ("UiController1").
void EnsureController(fw::TComponent* form, TUiController*& controller);

// The attached label's settings.
class TUiAttachedLabel;
class TUiLabelInfo : public fw::TPersistent {
public:
    std::string ClassName() const override { return "TUiLabelInfo"; }
    int OffsetX() const { return offsetX_; }
    int OffsetY() const { return offsetY_; }
    void SetOffsetX(int v) { SetOffsets(v, offsetY_); }
    void SetOffsetY(int v) { SetOffsets(offsetX_, v); }
    void SetOffsets(int x, int y);
    bool Visible() const { return visible_; }
    void SetVisible(bool v);
    // Marks the label as shown without telling the control.
    void SetVisibleQuietly(bool v) { visible_ = v; }
    TUiAttachedLabel* Label() const { return label_; }
    void SetLabel(TUiAttachedLabel* l) { label_ = l; }

    std::function<void()> OnOffsetsChanged;
    std::function<void()> OnVisibleChanged;

private:
    int offsetX_ = 0, offsetY_ = 0;
    TUiAttachedLabel* label_ = nullptr;
    bool visible_ = false;
};

class TUiCustomControl : public fw::TCustomControl, public IUiCollectionOwner {
public:
    explicit TUiCustomControl(fw::TComponent* AOwner);
    ~TUiCustomControl() override;
    std::string ClassName() const override { return "TUiCustomControl"; }
    std::string About() const { return "v1.00"; }
    void SetAbout(const std::string&) {}

    TUiCollectionStreamer* CollectionStreamer(bool create) override;
    fw::TComponent& OwnerComponent() override { return *this; }
    bool IsLoading() const override { return loading_; }
    void BeginLoading() { loading_ = true; }
    virtual void Loaded();

    // Whether the control's window has been created (it has a parent on a form).
    bool WindowCreated() const { return windowCreated_; }
    // Creates the window once the control stands on a form (it may have been placed inside
    // another control before that one reached the form).
    void HandleNeeded();
    void SetParent(fw::TWinControl* parent) override;
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void Resize() override;
    void WndProc(fw::TMessage& Message) override;
    bool DoMouseWheel(fw::TShiftState Shift, int WheelDelta, fw::TPoint MousePos) override;
    void DoEnter() override;
    void DoExit() override;

    TUiLabelInfo& LabelInfo() { return labelInfo_; }
    // The label while LabelInfo().Visible(); else "Label not attached".
    TUiAttachedLabel& AttachedLabel();
    void PositionLabel();

    fw::TNotifyEvent AfterEnter;
    fw::TNotifyEvent AfterExit;
    fw::TMouseWheelEvent OnUiMouseWheel;

protected:
    // Creates the window: the place for controller binding; may raise, and then the control
    // stays without a window (and without a parent).
    virtual void CreateWnd();
    void Notification(fw::TComponent* c, fw::TOperation op) override;
    void LabelVisibleChanged();
    bool labelBelow_ = false;

private:
    void PostEnterNotice();
    void PostExitNotice();
    std::unique_ptr<TUiCollectionStreamer> streamer_;
    TUiLabelInfo labelInfo_;
    bool loading_ = false;
    bool windowCreated_ = false;
    // An AfterEnterNotice was posted for the present focus and no AfterExitNotice since.
    bool enterPosted_ = false;
};

class TUiCustomControlEx : public TUiCustomControl {
public:
    explicit TUiCustomControlEx(fw::TComponent* AOwner);
    ~TUiCustomControlEx() override;
    std::string ClassName() const override { return "TUiCustomControlEx"; }
    TUiController* Controller() const { return controller_; }
    void SetController(TUiController* c);
    bool ControllerAssigned() const { return controller_ != nullptr; }

protected:
    void CreateWnd() override;
    void Notification(fw::TComponent* c, fw::TOperation op) override;

private:
    TUiController* controller_ = nullptr;
};

class TUiGraphicControl : public fw::TGraphicControl {
public:
    explicit TUiGraphicControl(fw::TComponent* AOwner);
    std::string ClassName() const override { return "TUiGraphicControl"; }
    std::string About() const { return "v1.00"; }
    void SetAbout(const std::string&) {}
    bool IsLoading() const { return loading_; }
    void BeginLoading() { loading_ = true; }
    virtual void Loaded() { loading_ = false; }

private:
    bool loading_ = false;
};

// --- collections ---

// What a collection holds: a test for its item class and a maker of new items.
struct TUiItemClass {
    std::string Name;
    std::function<bool(const fw::TComponent*)> IsInstance;
    std::function<fw::TComponent*(fw::TComponent* owner)> Create;
    // A class is set only with both its test and its maker.
    bool IsSet() const { return IsInstance && Create; }
    // Whether c is an instance of the class; nothing is, of a class not set.
    bool Takes(const fw::TComponent* c) const { return IsInstance && IsInstance(c); }
    template <class T>
    static TUiItemClass Of(std::string name) {
        return {std::move(name), [](const fw::TComponent* c) { return dynamic_cast<const T*>(c) != nullptr; },
                [](fw::TComponent* owner) -> fw::TComponent* { return new T(owner); }};
    }
};

class TUiCollection : public fw::TPersistent {
public:
    // owner must be one of the family's components or windowed controls.
    TUiCollection(fw::TComponent* owner, TUiItemClass itemClass);
    ~TUiCollection() override;
    std::string ClassName() const override { return "TUiCollection"; }

    int Count() const { return static_cast<int>(items_.size()); }
    fw::TComponent* Item(int index) const { return items_[static_cast<size_t>(index)]; }
    template <class T>
    T* ItemAs(int index) const { return static_cast<T*>(Item(index)); }
    int IndexOf(const fw::TComponent* item) const;
    // A new item of the item class; "Item class not set" without one.
    fw::TComponent* Add();
    // A new item moved to index (below 0 or beyond the end: appended).
    fw::TComponent* InsertNewItem(int index);
    // Runs after every addition, removal, move and renaming.
    virtual void Changed();
    // Frees every item.
    virtual void ClearItems();
    fw::TComponent* Owner() const { return owner_; }
    fw::TCustomForm* OwnerForm() const;
    const TUiItemClass& ItemClass() const { return itemClass_; }
    bool Stored() const { return stored_; }
    void SetStored(bool v) { stored_ = v; }
    bool InLoaded() const { return inLoaded_; }
    bool LoadedDone() const { return loaded_; }
    void LoadedNotice();

    fw::TNotifyEvent OnChanged;

    // Used by the items.
    void InternalAppend(fw::TComponent* item) { items_.push_back(item); }
    void InternalRemove(fw::TComponent* item);
    void InternalMove(fw::TComponent* item, int index);

private:
    TUiItemClass itemClass_;
    std::vector<fw::TComponent*> items_;
    fw::TComponent* owner_;
    TUiCollectionStreamer* streamer_;
    bool stored_ = true;
    bool inLoaded_ = false;
    bool loaded_ = false;
};

// The membership an item keeps in its owner's collection; shared by both item bases.
class TUiCollectionMembership {
public:
    TUiCollection* Collection() const { return collection_; }
    int Index() const;
    // Moves the item; a move to its own index does nothing.
    void SetIndex(int value);
    // Leaves the present collection and joins another (nullptr: none).
    void SetCollection(TUiCollection* c);

protected:
    // Checks the owner; raises the family's messages.
    static IUiCollectionOwner& CheckOwner(fw::TComponent* owner);
    // Joins the first of the owner's collections whose item class this item is.
    void JoinOwnerCollection(fw::TComponent& self);
    void LeaveCollection();
    // Base name followed by the first number no component of the owner form uses.
    std::string GenerateName(const std::string& baseName) const;
    fw::TComponent* self_ = nullptr;
    TUiCollection* collection_ = nullptr;
};

class TUiCollectible : public TUiComponent, public TUiCollectionMembership {
public:
    explicit TUiCollectible(fw::TComponent* AOwner);
    ~TUiCollectible() override;
    std::string ClassName() const override { return "TUiCollectible"; }
    virtual std::string DisplayText() const { return ClassName(); }
    virtual std::string BaseName() const { return "CollectionItem"; }
    std::string GenerateName() const { return TUiCollectionMembership::GenerateName(BaseName()); }
    // Renames the item and tells the collection.
    void SetItemName(const std::string& name);

protected:
    // Called at the end of the concrete item's constructor.
    void Attach() { JoinOwnerCollection(*this); }
};

class TUiCollectibleControl : public TUiCustomControl, public TUiCollectionMembership {
public:
    explicit TUiCollectibleControl(fw::TComponent* AOwner);
    ~TUiCollectibleControl() override;
    std::string ClassName() const override { return "TUiCollectibleControl"; }
    virtual std::string DisplayText() const { return ClassName(); }
    virtual std::string BaseName() const { return "CollectionItem"; }
    std::string GenerateName() const { return TUiCollectionMembership::GenerateName(BaseName()); }
    void SetItemName(const std::string& name);

protected:
    void Attach() { JoinOwnerCollection(*this); }
};

// --- attached label ---

class TUiAttachedLabel : public fw::TLabel {
public:
    explicit TUiAttachedLabel(fw::TComponent* AOwner);
    // The label of control on form.
    TUiAttachedLabel(fw::TComponent* form, fw::TWinControl* control);
    std::string ClassName() const override { return "TUiAttachedLabel"; }
    fw::TWinControl* Control() const { return control_; }
    void SetControl(fw::TWinControl* c) { control_ = c; }
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

private:
    fw::TWinControl* control_ = nullptr;
};

// --- abstract store ---

// The kind of component the look-out bar's Storage refers to; no concrete store exists.
class TUiAbstractStore : public TUiComponent {
public:
    using TUiComponent::TUiComponent;
    std::string ClassName() const override { return "TUiAbstractStore"; }
    virtual void Open() = 0;
    virtual void Close() = 0;
    virtual std::string ReadString(const std::string& name, const std::string& def) = 0;
    virtual void WriteString(const std::string& name, const std::string& value) = 0;
    virtual void EraseSection(const std::string&) {}
};

}  // namespace controls
