#pragma once

#include <string>
#include <vector>

#include "data/entities/entity_component.h"
#include "data/updates/update_manager.h"
#include "engine/base/ordered_map.h"

namespace kvr::boardview {

/// Follows an entity view's entities, and optionally the children of some of them, and updates the view's observers
/// when any of them is announced.
class EntitiesObserver final : public engine::Tracked, public data::IAmDirty {
public:
    /// Throws `InvalidOperationException` when the scene has no `UpdateManager`.
    void Init();

    /// Nothing for none.
    void ObserveEntity(const data::EntityPtr& entity);
    void UnobserveEntity(const data::EntityPtr& entity);
    /// Also follows the entity's children, as they come and go.
    void ObserveParentAndChildren(const data::EntityPtr& entity);

    void AddNotifier(data::IAmDirty& notifier);
    void RemoveNotifier(data::IAmDirty& notifier);

    /// Refreshes the children, then updates each notifier; the failure of one is logged and the others still run.
    void DirtyUpdate() override;
    /// Follows nothing more; the notifiers stay.
    void Reset();

    std::string ToString() const { return "EntitiesObserver:" + name; }

    std::string name;

private:
    using EntitySet = engine::OrderedMap<const data::EntityComponent*, data::EntityPtr>;

    void observe(const data::EntityPtr& entity);
    void unobserve(const data::EntityComponent* entity);
    void refreshChildren();

    EntitySet observedDatum;
    EntitySet parents;
    EntitySet children;
    EntitySet children2;
    std::vector<engine::Ref<data::IAmDirty>> notifiers;
    engine::Ref<data::UpdateManager> um;
};

}  // namespace kvr::boardview
