#pragma once

#include "engine/scene/transform.h"

namespace kvr::core {

/// Something that stands for a scene object. Derive from it virtually.
class ISceneObject {
public:
    virtual ~ISceneObject() = default;

    /// A component stands for its own object without overriding this; any other implementer must.
    virtual engine::SceneObject& GetSceneObject() const;
    engine::Transform& GetTransform() const { return GetSceneObject().transform(); }
};

/// A scene object with an extent: a box centred on its transform's origin.
class IKVRElement : public virtual ISceneObject {
public:
    /// In its local space.
    virtual engine::Vector3 Size() const = 0;
};

/// A component whose object counts as lying under another transform than its parent, as a camera does whose picture
/// is shown on a surface elsewhere in the scene.
class IVirtualParented {
public:
    virtual ~IVirtualParented() = default;
    virtual engine::Ref<engine::Transform> VirtualParent() const = 0;
};

}  // namespace kvr::core
