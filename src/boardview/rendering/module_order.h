#pragma once

#include <algorithm>
#include <vector>

#include "engine/scene/scene_object.h"

namespace kvr::boardview {

/// The modules on a root's object and below it, lowest `ExecutionOrder` first.
template <class Module>
std::vector<engine::Ref<Module>> ModulesInOrder(const engine::SceneObject& root) {
    std::vector<engine::Ref<Module>> modules = root.GetComponentsInChildren<Module>(engine::Inactive::Include);
    std::ranges::stable_sort(modules, {}, [](const engine::Ref<Module>& each) { return each->ExecutionOrder(); });
    return modules;
}

}  // namespace kvr::boardview
