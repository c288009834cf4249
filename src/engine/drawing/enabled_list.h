#pragma once

#include <vector>

#include "engine/base/global.h"
#include "engine/base/ref.h"

namespace kvr::engine {

/// The enabled components of one class, oldest first. They join in `OnEnable` and leave in `OnDisable`.
template <class T>
class EnabledList {
public:
    static const std::vector<Ref<T>>& All() { return Global<EnabledList>::Get().members; }
    static void Join(T& member) { Global<EnabledList>::Get().members.emplace_back(member); }
    static void Leave(const T& member) { std::erase(Global<EnabledList>::Get().members, &member); }

private:
    std::vector<Ref<T>> members;
};

}  // namespace kvr::engine
