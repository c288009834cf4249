/*
 * Two observers that bring views in line with the entity of the view above them. PileRefresher
 * compares the entity's children with the units it saw on its last pass, adds views for new
 * children and despawns those left over. SubViewInitializer hands a newly bound entity to its
 * nested views and does nothing while the binding stays the same. Both let go of what they
 * remember when their pool item despawns.
 */
#include "boardview/containers/container_observers.h"

#include <algorithm>

#include "match/entities/entities_provider.h"

namespace kvr::boardview {

using namespace engine;

void PileRefresher::Describe(Type<PileRefresher>& type) {
    type.Base<Observer>().Named("wux.src.views.PileRefresher");
}

void PileRefresher::start() {
    containerView = sceneObject().GetComponentInParent<ContainerView>(Inactive::Include);
    Observer::start();
    if (const auto poolable = GetPoolable()) poolable->OnDespawn.Add(this, &PileRefresher::onParentDespawned);
}

void PileRefresher::DirtyUpdate() {
    const data::EntityPtr entity = parentData();
    if (!entity || !containerView || containerView->register_) return;
    std::vector<Ref<UnitView>> seen;
    int index = 0;
    for (const data::EntityPtr& child : entity->Children()) {
        // A view that the container already holds is kept at its slot; only missing ones are made.
        // The index counts children that have a view, so with A, B and C, where B gets none, a new
        // C goes to slot 1.
        Ref<UnitView> view = containerView->ViewForComponent(child);
        if (!view) {
            view = containerView->CreateView(child);
            if (!view) continue;
            containerView->AddView(*view, index);
        }
        seen.push_back(view);
        view->poolable().OnDespawn.Add(this, &PileRefresher::onDespawned);
        ++index;
    }
    // The new list is stored before the old one is walked. With A and B known and B and C seen, A
    // is despawned and B and C are remembered. The handler comes off first, so this despawn does
    // not call back into onDespawned.
    for (const Ref<UnitView>& view : std::exchange(known, seen)) {
        if (view && std::ranges::find(seen, view) == seen.end()) {
            view->poolable().OnDespawn.Remove(this, &PileRefresher::onDespawned);
            view->UnparentAndDespawn();
        }
    }
    containerView->LayoutViews();
}

void PileRefresher::onDespawned(Ref<ui::PoolableItem> item) {
    if (item) item->OnDespawn.Remove(this, &PileRefresher::onDespawned);
    std::erase_if(known,
                  [&](const Ref<UnitView>& view) { return !view || view->GetComponent<ui::PoolableItem>() == item; });
}

void PileRefresher::onParentDespawned() {
    for (const Ref<UnitView>& view : std::exchange(known, {})) {
        if (view) view->poolable().OnDespawn.Remove(this, &PileRefresher::onDespawned);
    }
}

void SubViewInitializer::Describe(Type<SubViewInitializer>& type) {
    type.Base<Observer>()
        .Named("wux.src.views.SubViewInitializer")
        .Field("subViews", &SubViewInitializer::subViews)
        .Operation("Reset", &SubViewInitializer::Reset);
}

void SubViewInitializer::start() {
    Observer::start();
    if (const auto poolable = GetPoolable()) poolable->OnDespawn.Add(this, &SubViewInitializer::forget);
}

// With the entity forgotten, the next DirtyUpdate initialises the sub-views again even if the same
// entity is bound.
void SubViewInitializer::forget() {
    entity.reset();
    provider = nullptr;
}

void SubViewInitializer::DirtyUpdate() {
    if (!provider) provider = core::Finder::TryFind<match::EntitiesProvider>();
    const data::EntityPtr bound = parentData();
    if (bound == entity.lock()) return;
    entity = bound;
    if (!bound || !provider) return;
    const EntityInitializationContext context(provider->Entities(), bound, parent);
    // The loop runs over a copy, so an InitFromContext that changes subViews cannot invalidate it.
    for (const Ref<EntityView>& view : std::vector(subViews)) {
        if (view) view->InitFromContext(context);
    }
}

}  // namespace kvr::boardview
