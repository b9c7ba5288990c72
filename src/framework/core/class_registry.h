#pragma once
// The class registry: classes register a factory under their class name so that streamed
// objects and stored documents can create them by name (GetClass, FindClass).
#include <functional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "framework/core/component.h"
#include "framework/core/exception.h"

namespace fw {

// Raised for "A class named X already exists" when a different class takes a registered name.
class EFilerError : public Exception {
public:
    using Exception::Exception;
};

// Creates an instance; owner is passed to components (and ignored by other persistents).
// An object created with an owner belongs to it; otherwise the caller owns it.
using TPersistentFactory = std::function<TPersistent*(TComponent* owner)>;

struct TPersistentClass {
    std::string ClassName;
    TPersistentFactory Create;
    std::type_index Type = std::type_index(typeid(void));
    bool IsComponent = false;
};

// Registers a class under its name. Registering the same class again is ignored; another
// class under a name already taken raises EFilerError.
void RegisterClass(const std::string& className, TPersistentFactory factory, std::type_index type,
                   bool isComponent);
template <class T>
void RegisterClass(const std::string& className) {
    if constexpr (std::is_base_of_v<TComponent, T>) {
        RegisterClass(className, [](TComponent* owner) -> TPersistent* { return new T(owner); },
                      std::type_index(typeid(T)), true);
    } else {
        RegisterClass(className, [](TComponent*) -> TPersistent* { return new T(); },
                      std::type_index(typeid(T)), false);
    }
}
void UnRegisterClass(const std::string& className);
// Names compare without regard to the case of a-z. GetClass gives nullptr when the name is
// unknown; FindClass raises EClassNotFound "Class X not found".
const TPersistentClass* GetClass(const std::string& className);
const TPersistentClass& FindClass(const std::string& className);
std::vector<std::string> RegisteredClassNames();

}  // namespace fw
