#include "framework/core/class_registry.h"

#include <gtest/gtest.h>

#include <memory>

namespace class_registry_test {

using namespace fw;

namespace {

class TRegTestPlain : public TPersistent {
public:
    std::string ClassName() const override { return "TRegTestPlain"; }
};

class TRegTestComponent : public TComponent {
public:
    using TComponent::TComponent;
    std::string ClassName() const override { return "TRegTestComponent"; }
};

}  // namespace

TEST(ClassRegistry, CreatesRegisteredClassesByName) {
    RegisterClass<TRegTestPlain>("TRegTestPlain");
    RegisterClass<TRegTestComponent>("TRegTestComponent");

    const TPersistentClass* plain = GetClass("tregtestplain");  // letter case ignored
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->IsComponent);
    std::unique_ptr<TPersistent> p(plain->Create(nullptr));
    EXPECT_EQ(p->ClassName(), "TRegTestPlain");

    TComponent owner;
    const TPersistentClass& comp = FindClass("TRegTestComponent");
    EXPECT_TRUE(comp.IsComponent);
    TPersistent* c = comp.Create(&owner);
    ASSERT_EQ(owner.ComponentCount(), 1);
    EXPECT_EQ(owner.Components(0), c);  // the owner frees it

    UnRegisterClass("TRegTestPlain");
    UnRegisterClass("TRegTestComponent");
    EXPECT_EQ(GetClass("TRegTestPlain"), nullptr);
}

TEST(ClassRegistry, UnknownAndConflictingNames) {
    try {
        FindClass("TNoSuchThing");
        ADD_FAILURE() << "no exception";
    } catch (const EClassNotFound& e) {
        EXPECT_EQ(e.Message, "Class TNoSuchThing not found");
    }
    RegisterClass<TRegTestPlain>("TRegTestShared");
    EXPECT_NO_THROW(RegisterClass<TRegTestPlain>("TRegTestShared"));  // same class again
    EXPECT_THROW(RegisterClass<TRegTestComponent>("TREGTESTSHARED"), EFilerError);
    UnRegisterClass("TRegTestShared");
}
}  // namespace class_registry_test
