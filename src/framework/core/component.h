#pragma once
// The component model of the class library: TPersistent objects that can assign themselves,
// and TComponent with an owner that destroys what it owns (in reverse order of creation),
// a name unique among its owner's components, and free notification.
#include <string>
#include <vector>

#include "framework/core/exception.h"

namespace fw {

class TPersistent {
public:
    virtual ~TPersistent() = default;
    // Copies source into this object; the default raises "Cannot assign a X to a Y".
    virtual void Assign(const TPersistent& source);
    virtual std::string ClassName() const { return "TPersistent"; }

protected:
    // Called by Assign when this object cannot take source; lets source assign to this.
    virtual bool AssignTo(TPersistent& dest) const;
};

enum class TOperation { opInsert, opRemove };

class TComponent : public TPersistent {
public:
    explicit TComponent(TComponent* owner = nullptr);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    std::string ClassName() const override { return "TComponent"; }
    TComponent* Owner() const { return owner_; }
    const std::string& Name() const { return name_; }
    // Raises EComponentError for an invalid identifier or a name already used by a sibling.
    void SetName(const std::string& name);
    int Tag() const { return tag_; }
    void SetTag(int t) { tag_ = t; }

    int ComponentCount() const { return static_cast<int>(components_.size()); }
    TComponent* Components(int index) const { return components_.at(static_cast<size_t>(index)); }
    // Finds an owned component by name, ignoring the case of a-z; nullptr when none.
    TComponent* FindComponent(const std::string& name) const;

    void InsertComponent(TComponent* c);
    void RemoveComponent(TComponent* c);

    // After FreeNotification(c), this component's Notification(c, opRemove) is called when
    // c is destroyed, so it can drop its reference.
    void FreeNotification(TComponent* c);
    void RemoveFreeNotification(TComponent* c);
    bool Destroying() const { return destroying_; }
    // Destroys every owned component, newest first.
    void DestroyComponents();

protected:
    virtual void Notification(TComponent* component, TOperation operation);

private:
    TComponent* owner_ = nullptr;
    std::string name_;
    int tag_ = 0;
    bool destroying_ = false;
    std::vector<TComponent*> components_;
    std::vector<TComponent*> freeNotifies_;
};

bool IsValidIdent(const std::string& s);

}  // namespace fw
