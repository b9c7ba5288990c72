#include "framework/core/class_registry.h"

#include <map>
#include <mutex>

#include "framework/core/pascal.h"

namespace fw {

namespace {

struct TRegistry {
    std::mutex lock;
    std::map<std::string, TPersistentClass> byKey;  // key: the name with a-z upper-cased
};

TRegistry& Registry() {
    static TRegistry registry;
    return registry;
}

}  // namespace

void RegisterClass(const std::string& className, TPersistentFactory factory, std::type_index type,
                   bool isComponent) {
    TRegistry& r = Registry();
    std::lock_guard<std::mutex> guard(r.lock);
    std::string key = UpperCase(className);
    auto it = r.byKey.find(key);
    if (it != r.byKey.end()) {
        if (it->second.Type == type) return;
        throw EFilerError("A class named " + className + " already exists");
    }
    r.byKey.emplace(key, TPersistentClass{className, std::move(factory), type, isComponent});
}

void UnRegisterClass(const std::string& className) {
    TRegistry& r = Registry();
    std::lock_guard<std::mutex> guard(r.lock);
    r.byKey.erase(UpperCase(className));
}

const TPersistentClass* GetClass(const std::string& className) {
    TRegistry& r = Registry();
    std::lock_guard<std::mutex> guard(r.lock);
    auto it = r.byKey.find(UpperCase(className));
    return it == r.byKey.end() ? nullptr : &it->second;
}

const TPersistentClass& FindClass(const std::string& className) {
    const TPersistentClass* c = GetClass(className);
    if (!c) throw EClassNotFound("Class " + className + " not found");
    return *c;
}

std::vector<std::string> RegisteredClassNames() {
    TRegistry& r = Registry();
    std::lock_guard<std::mutex> guard(r.lock);
    std::vector<std::string> names;
    for (auto& [key, c] : r.byKey) names.push_back(c.ClassName);
    return names;
}

}  // namespace fw
