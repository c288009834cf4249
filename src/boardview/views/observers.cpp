/*
 * Connects components to the entity view above them and decides when they redraw. An observer
 * registers with that view as a notifier and updates once at once; later updates arrive through
 * the view's entity observer. Built on this are a kind that works until it succeeds and one that
 * hides drawing while no entity is bound. Notified observers stand apart and do not look for a
 * view.
 */
#include "boardview/views/observers.h"

#include <algorithm>

namespace kvr::boardview {

using namespace engine;

void Observer::Describe(Type<Observer>& type) {
    type.Base<data::DirtyBehaviour>().Named("wux.src.views.Observer");
}

void Observer::Init() {
    parent = sceneObject().GetComponentInParent<EntityView>(Inactive::Include);
    // Placed where no view is above it, it has nothing to observe: that throws `MissingReference`.
    parent->AddDataObserver(*this);
    // The view may have been bound before this observer registered, so it does not wait for the
    // next announcement. A repeated `Init` updates again but is not registered twice.
    DirtyUpdate();
}

Ref<ui::PoolableItem> Observer::GetPoolable() const {
    return parent ? parent->GetComponent<ui::PoolableItem>() : nullptr;
}

void ObserveOnce::Describe(Type<ObserveOnce>& type) {
    type.Base<Observer>();
}

void ObserveOnce::OnCreate() {
    if (const auto poolable = sceneObject().GetComponentInParent<ui::PoolableItem>(Inactive::Include)) {
        // A pooled view may come back with the same entity, which `DirtyUpdate` could not tell
        // from the former binding; the spawn event therefore clears the flag.
        poolable->OnSpawn.Add(this, &ObserveOnce::onSpawn);
    }
}

void ObserveOnce::DirtyUpdate() {
    const data::EntityPtr entity = parentData();
    // Once A has succeeded, further updates with A return early; binding B clears the flag and
    // tries again. The cache is weak and does not keep the entity alive.
    if (entity != cachedData.lock() || (!entity && !cachedData.expired())) {
        cachedData = entity;
        initialized = false;
    } else if (initialized) {
        return;
    }
    // Also reached while the view is unbound, so `Initialize` must cope with having no entity.
    initialized = Initialize();
}

void NotifiedObserver::Describe(Type<NotifiedObserver>& type) {
    type.Base<data::DirtyBehaviour>().Field("updateWhenDisabled", &NotifiedObserver::updateWhenDisabled);
}

void NotifiedObserver::DirtyUpdate() {
    if (updateWhenDisabled || IsActiveAndEnabled()) dirtyUpdate();
}

void HideChildrenUntilDataObserver::Describe(Type<HideChildrenUntilDataObserver>& type) {
    type.Base<Observer>()
        .Field("excludeRenderers", &HideChildrenUntilDataObserver::excludeRenderers)
        .Field("excludeCanvasGroups", &HideChildrenUntilDataObserver::excludeCanvasGroups);
}

void HideChildrenUntilDataObserver::OnCreate() {
    hiddenRenderers.clear();
    hiddenCanvasGroups.clear();
    TrackChildrenOfTarget(sceneObject(), nullptr, nullptr);
}

void HideChildrenUntilDataObserver::TrackChildrenOfTarget(SceneObject& target,
                                                          const std::vector<Ref<Drawable>>* renderers,
                                                          const std::vector<Ref<CanvasGroup>>* canvasGroups) {
    // Added before the search, these exclusions apply to this call and later ones, but remove
    // nothing that was collected earlier.
    if (renderers) excludeRenderers.insert(excludeRenderers.end(), renderers->begin(), renderers->end());
    if (canvasGroups) excludeCanvasGroups.insert(excludeCanvasGroups.end(), canvasGroups->begin(), canvasGroups->end());
    for (const Ref<Drawable>& renderer : target.GetComponentsInChildren<Drawable>()) {
        if (std::ranges::find(excludeRenderers, renderer) == excludeRenderers.end())
            hiddenRenderers.push_back(renderer);
    }
    for (const Ref<CanvasGroup>& group : target.GetComponentsInChildren<CanvasGroup>()) {
        if (std::ranges::find(excludeCanvasGroups, group) == excludeCanvasGroups.end()) {
            hiddenCanvasGroups.push_back(group);
        }
    }
}

void HideChildrenUntilDataObserver::OnEnable() {
    // Without an entity no routine starts, and the drawing stays hidden until `DirtyUpdate` finds
    // one.
    if (parentData()) StartRoutine(showAfterAFrame());
    setShown(false);
}

Routine HideChildrenUntilDataObserver::showAfterAFrame() {
    co_yield NextFrame;
    setShown(true);
}

void HideChildrenUntilDataObserver::DirtyUpdate() {
    setShown(IsActiveAndEnabled() && parentData());
}

void HideChildrenUntilDataObserver::setShown(bool shown) {
    for (const Ref<Drawable>& renderer : hiddenRenderers) {
        if (renderer) renderer->SetEnabled(shown);
    }
    for (const Ref<CanvasGroup>& group : hiddenCanvasGroups) {
        // Showing sets the alpha to 1, whatever it was before hiding.
        if (group) group->alpha = shown ? 1 : 0;
    }
}

}  // namespace kvr::boardview
