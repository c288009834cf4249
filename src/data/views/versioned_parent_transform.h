#pragma once

#include <cstdint>

#include "core/models/versioned_model.h"
#include "engine/scene/transform.h"

namespace kvr::data {

/// Counts, from 0, the changes of its object's list of children, and those that such components below it pass up.
class VersionedParentTransform final : public engine::Component, public virtual core::IVersionedModel {
public:
    static void Describe(engine::Type<VersionedParentTransform>& type);

    std::uint64_t Version() override { return version; }
    /// True once it has started.
    bool Initialized() const { return initialized; }

    void ChildrenChanged();
    /// For code that has moved the object: tells the nearest one above its new place, but not the former.
    void OnTransformChanged();

    void OnStart() override;
    void OnChildrenChanged() override { ChildrenChanged(); }

    /// Passes each change on to the nearest one above.
    bool propagateUpHierarchy = false;

private:
    void findParent();

    std::uint64_t version = 0;
    bool initialized = false;
    bool propagating = false;
    engine::Ref<VersionedParentTransform> parent;
    engine::Ref<engine::Transform> cachedTransformParent;
};

}  // namespace kvr::data
