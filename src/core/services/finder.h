#pragma once

#include <cstdint>
#include <string_view>
#include <typeinfo>

#include "engine/base/global.h"
#include "engine/scene/component.h"

namespace kvr::core {

/// The memory of `Finder`: the component last found for each type. Every scene load empties it.
class FastFindOneCache {
public:
    FastFindOneCache();

    /// The lookup itself: false, with a null `result`, when no live component of the type is found.
    template <class T>
    static bool Find(engine::Ref<T>& result) {
        const FastFindOneCache& cache = engine::Global<FastFindOneCache>::Get();
        Entry<T>& entry = engine::Global<Entry<T>>::Get();
        if (entry.generation == cache.generation && entry.found && entry.holder->ActiveInHierarchy()) {
            result = entry.found;
            return true;
        }
        engine::Component* found = longFind([](engine::Component& each) { return dynamic_cast<T*>(&each); });
        if (!found) {
            result = nullptr;
            return false;
        }
        entry = {dynamic_cast<T*>(found), found->sceneObject(), cache.generation};
        result = entry.found;
        return true;
    }

    /// Throws `InvalidOperationException` "<full name> could not be found." when there is none.
    template <class T>
    static engine::Ref<T> Find() {
        engine::Ref<T> result;
        if (!Find(result)) throwNotFound(typeid(T));
        return result;
    }

    static void Clear();

private:
    template <class T>
    struct Entry {
        engine::Ref<T> found;
        engine::Ref<engine::SceneObject> holder;
        std::uint64_t generation = 0;
    };

    [[noreturn]] static void throwNotFound(const std::type_info& type);
    static engine::Component* longFind(engine::FunctionRef<bool(engine::Component&)> matches);

    /// Entries of an older generation count as absent.
    std::uint64_t generation = 1;
    engine::Subscription sceneLoads;
};

/// The service locator: finds the one component of a class or interface on the active objects tagged `TAG`.
/// A disabled component counts. Main thread only.
namespace Finder {

inline constexpr std::string_view TAG = "FastFind";

[[noreturn]] void ThrowNotFound(const std::type_info& type);

template <class T>
bool TryFind(engine::Ref<T>& result) {
    return FastFindOneCache::Find(result);
}

template <class T>
engine::Ref<T> TryFind() {
    engine::Ref<T> result;
    FastFindOneCache::Find(result);
    return result;
}

/// Throws `InvalidOperationException` when there is none.
template <class T>
engine::Ref<T> FindOrThrow() {
    engine::Ref<T> found = TryFind<T>();
    if (!found) ThrowNotFound(typeid(T));
    return found;
}

template <class T>
void FindOrThrow(engine::Ref<T>& result) {
    result = FindOrThrow<T>();
}

/// Like `FindOrThrow`.
template <class T>
engine::Ref<T> Find() {
    return FindOrThrow<T>();
}

/// Like `TryFind`.
template <class T>
bool Find(engine::Ref<T>& result) {
    return TryFind(result);
}

void ClearCache();

}  // namespace Finder
}  // namespace kvr::core
