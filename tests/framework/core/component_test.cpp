#include "framework/core/component.h"

#include <gtest/gtest.h>

#include <vector>

namespace component_test {

using namespace fw;

namespace {
std::vector<std::string>* gLog = nullptr;

class Logged : public TComponent {
public:
    Logged(TComponent* owner, const std::string& name) : TComponent(owner) { SetName(name); }
    ~Logged() override {
        if (gLog) gLog->push_back(Name());
    }
};

class Watcher : public TComponent {
public:
    TComponent* ref = nullptr;
protected:
    void Notification(TComponent* c, TOperation op) override {
        if (op == TOperation::opRemove && c == ref) ref = nullptr;
    }
};
}  // namespace

TEST(Component, OwnerDestroysNewestFirst) {
    std::vector<std::string> log;
    gLog = &log;
    {
        auto* owner = new Logged(nullptr, "Owner");
        new Logged(owner, "First");
        new Logged(owner, "Second");
        EXPECT_EQ(owner->ComponentCount(), 2);
        EXPECT_EQ(owner->FindComponent("first")->Name(), "First");
        delete owner;
    }
    gLog = nullptr;
    EXPECT_EQ(log, (std::vector<std::string>{"Owner", "Second", "First"}));
}

TEST(Component, NamesAreUniqueAndValid) {
    TComponent owner;
    auto* a = new TComponent(&owner);
    auto* b = new TComponent(&owner);
    a->SetName("OkButton");
    EXPECT_THROW(b->SetName("okbutton"), EComponentError);
    EXPECT_THROW(b->SetName("1abc"), EComponentError);
    b->SetName("");
    EXPECT_EQ(owner.FindComponent("OKBUTTON"), a);
}

TEST(Component, FreeNotificationClearsReference) {
    Watcher w;
    auto* target = new TComponent(nullptr);
    w.ref = target;
    w.FreeNotification(target);
    delete target;
    EXPECT_EQ(w.ref, nullptr);
}
}  // namespace component_test
