#pragma once

#include <span>

#include "engine/scene/transform.h"

namespace kvr::engine {

/// Builds a tree of objects inert, so that no handler sees it half made, and then lets it loose.
class ObjectTree {
public:
    /// `transformType` is that of `Transform` or `RectTransform`; the parent is inert too, or null.
    static SceneObject& CreateInert(std::string name, const TypeInfo& transformType, Transform* parent);
    static Component& Attach(SceneObject& object, const TypeInfo& type) { return object.attach(type); }

    /// An inert copy in which references to the original tree lead to the copy. `counterpart` is an object or a
    /// component of the original, and becomes the same one of the copy.
    static SceneObject& Copy(const SceneObject& original, Object*& counterpart);

    /// Puts an inert root into the scene, lets `place` give it its pose, and runs its handlers.
    static void BringToLife(
        SceneObject& root, Transform* parent, FunctionRef<void(Transform&)> place = [](Transform&) {});
    /// The same for the roots of a scene: all their components are created before any is enabled.
    static void BringToLife(std::span<const Ref<SceneObject>> roots);

private:
    static void enterScene(SceneObject& root, Transform* parent);
};

}  // namespace kvr::engine
