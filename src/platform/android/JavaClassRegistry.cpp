/*
 * Maps Java class names to shared implementations in one process-wide table, built with three
 * classes on first use and guarded by a mutex.
 */
#include "platform/android/JavaClassRegistry.h"

#include <mutex>
#include <unordered_map>

#include "platform/android/CSGameClass.h"
#include "platform/android/PlayerClass.h"
#include "platform/android/ToastClass.h"

namespace pellora {

namespace {
struct Registry {
    std::mutex mutex;
    std::unordered_map<std::string, std::shared_ptr<JavaClass>> classes;
    Registry() {
        for (std::shared_ptr<JavaClass> c : {std::shared_ptr<JavaClass>(std::make_shared<PlayerClass>()),
                                             std::shared_ptr<JavaClass>(std::make_shared<ToastClass>()),
                                             std::shared_ptr<JavaClass>(std::make_shared<CSGameClass>())})
            classes[c->name()] = c;
    }
};

Registry& R() {
    static Registry registry;
    return registry;
}
}  // namespace

void JavaClassRegistry::Register(std::shared_ptr<JavaClass> javaClass) {
    std::lock_guard<std::mutex> lock(R().mutex);
    // std::move is only a cast, so the name can still be read for the key; the pointer is emptied
    // by the assignment itself.
    R().classes[javaClass->name()] = std::move(javaClass);
}

std::shared_ptr<JavaClass> JavaClassRegistry::Find(const std::string& name) {
    std::lock_guard<std::mutex> lock(R().mutex);
    auto it = R().classes.find(name);
    // Returns a shared pointer, so a class replaced later stays alive while the caller holds it.
    return it == R().classes.end() ? nullptr : it->second;
}

}  // namespace pellora
