#pragma once

#include <type_traits>
#include <utility>

#include "data/composition/data_composition.h"
#include "data/models/same_value.h"
#include "data/updates/update_manager.h"

namespace kvr::data {

/// A data component that announces its own changes to the scene's `UpdateManager`.
class ManagedDataComponent : public DataComponent {
public:
    void MarkDirty() const;

protected:
    /// Throws `InvalidOperationException` when the scene has no manager.
    ManagedDataComponent();

    /// The one that all instances share; absent from its scene's end until another instance is made.
    static engine::Ref<UpdateManager> updateManager();
};

/// A component whose values are derived from an entity. Its `DirtyUpdate` runs in the next pass, and again after each
/// announced change of the entity.
template <class Entity>
class ManagedEntityDataComponent : public ManagedDataComponent, public IAmDirty {
public:
    ~ManagedEntityDataComponent() override { ManagedEntityDataComponent::Uninitialize(); }

    void DirtyUpdate() override {}
    /// Stops following the entity.
    virtual void Uninitialize() {
        if (const auto manager = updateManager()) manager->DontUpdateMeWhenThisIsDirty(*this, data);
    }

protected:
    explicit ManagedEntityDataComponent(engine::Ref<Entity> entity) : data(std::move(entity)) {
        updateManager()->UpdateMeWhenThisIsDirty(*this, data);
        updateManager()->MarkDirty(*this);
    }

    /// Stores a derived value, and announces this component when that is a change.
    template <class T>
    void SetProperty(T& field, std::type_identity_t<T> value) {
        if (StoreIfChanged(field, std::move(value))) MarkDirty();
    }

    engine::Ref<Entity> data;
};

}  // namespace kvr::data
