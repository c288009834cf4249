#pragma once

#include <unordered_set>
#include <vector>

#include "boardview/containers/container_view.h"
#include "boardview/views/observers.h"
#include "match/entities/entities_provider.h"

namespace kvr::boardview {

/// Keeps an unregistered container in line with its entity's children without moves (wux.src.views.PileRefresher).
class PileRefresher final : public Observer {
public:
    static void Describe(engine::Type<PileRefresher>& type);

    void DirtyUpdate() override;

protected:
    void start() override;

private:
    void onDespawned(engine::Ref<ui::PoolableItem> item);
    void onParentDespawned();

    engine::Ref<ContainerView> containerView;
    std::vector<engine::Ref<UnitView>> known;
};

/// Binds nested views to the entity of their parent view (wux.src.views.SubViewInitializer).
class SubViewInitializer final : public Observer {
public:
    static void Describe(engine::Type<SubViewInitializer>& type);

    /// Throws when the scene's entities provider has no mirror yet.
    void DirtyUpdate() override;
    void Reset() { forget(); }

    std::vector<engine::Ref<EntityView>> subViews;

protected:
    void start() override;

private:
    void forget();

    std::weak_ptr<data::EntityComponent> entity;
    engine::Ref<match::EntitiesProvider> provider;
};

}  // namespace kvr::boardview
