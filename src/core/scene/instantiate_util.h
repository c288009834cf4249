#pragma once

#include "core/scene/scene_object_interfaces.h"
#include "core/scene/scene_object_util.h"

namespace kvr::core::InstantiateUtil {

/// Copies a scene object, named by itself or by a component, under `parent`, and answers the same one of the copy.
/// Without `zeroTransform` the copy keeps the prototype's local pose.
template <class T>
engine::Ref<T> Instantiate(const engine::Ref<T>& prototype, const ObjectHandle& parent = {},
                           bool zeroTransform = true) {
    engine::Ref<T> copy = engine::Instantiate(prototype, parent.TransformOrNone());
    if (copy && zeroTransform) SceneObjectUtil::ToIdentityTransform(copy);
    return copy;
}

/// The same through an interface, which says whose transform is reset.
template <std::derived_from<ISceneObject> T>
engine::Ref<T> InstantiateInterface(const engine::Ref<T>& prototype, const ObjectHandle& parent = {},
                                    bool zeroTransform = true) {
    engine::Ref<T> copy = engine::Instantiate(prototype, parent.TransformOrNone());
    if (copy && zeroTransform) SceneObjectUtil::ToIdentityTransform(copy->GetTransform());
    return copy;
}

}  // namespace kvr::core::InstantiateUtil
