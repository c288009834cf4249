/*
 * Keeps this observer registered with the update manager for a changing set of entities, and
 * passes each update on to its notifiers. Entities observed directly, parents and children are
 * kept in separate maps, because one entity may be in several of them. `Init` has to come first,
 * since observing uses the manager without a check.
 */
#include "boardview/views/entities_observer.h"

#include <algorithm>
#include <utility>

#include "core/logging/debug.h"
#include "core/services/finder.h"

namespace kvr::boardview {

using namespace engine;

void EntitiesObserver::Init() {
    um = core::Finder::FindOrThrow<data::UpdateManager>();
}

void EntitiesObserver::ObserveEntity(const data::EntityPtr& entity) {
    if (!entity) return;
    observedDatum.try_emplace(entity.get(), entity);
    observe(entity);
    // Brings the notifiers up to date with the new entity even if it is never announced itself.
    um->MarkDirty(*this);
}

void EntitiesObserver::UnobserveEntity(const data::EntityPtr& entity) {
    if (!entity) return;
    unobserve(entity.get());
    observedDatum.erase(entity.get());
}

void EntitiesObserver::ObserveParentAndChildren(const data::EntityPtr& entity) {
    if (!entity) return;
    parents.try_emplace(entity.get(), entity);
    observe(entity);
    refreshChildren();
}

void EntitiesObserver::AddNotifier(data::IAmDirty& notifier) {
    const Ref<data::IAmDirty> added = &notifier;
    if (std::ranges::find(notifiers, added) == notifiers.end()) notifiers.push_back(added);
}

void EntitiesObserver::RemoveNotifier(data::IAmDirty& notifier) {
    std::erase(notifiers, Ref<data::IAmDirty>(&notifier));
}

void EntitiesObserver::DirtyUpdate() {
    refreshChildren();
    // A notifier may add or remove others as it updates.
    for (const Ref<data::IAmDirty>& notifier : std::vector(notifiers)) {
        // The loop runs over the copy: a notifier added during the pass waits for the next one,
        // and one removed is still updated in this one.
        if (!notifier) continue;
        try {
            notifier->DirtyUpdate();
        } catch (...) {
            core::Debug::LogException(std::current_exception(), notifier.As<Object>());
        }
    }
    std::erase_if(notifiers, [](const auto& notifier) { return !notifier; });
}

void EntitiesObserver::Reset() {
    if (um) {
        // `children2` needs no visit, as between refreshes it holds only leftovers of the previous
        // set.
        for (const EntitySet* set : {&observedDatum, &parents, &children}) {
            for (const auto& [entity, held] : *set) um->DontUpdateMeWhenThisIsDirty(*this, entity);
        }
    }
    observedDatum.clear();
    parents.clear();
    children.clear();
    children2.clear();
}

void EntitiesObserver::observe(const data::EntityPtr& entity) {
    um->UpdateMeWhenThisIsDirty(*this, entity.get());
}

void EntitiesObserver::unobserve(const data::EntityComponent* entity) {
    if (um) um->DontUpdateMeWhenThisIsDirty(*this, entity);
}

// Works out the new set of children by difference. With A and B known and the parents now holding
// B and C, B moves over to `children2`, C is registered and added there, and A stays behind in
// `children` and is let go. The swap then makes B and C the current set.
void EntitiesObserver::refreshChildren() {
    if (parents.empty()) return;
    children2.clear();
    for (const auto& [key, parent] : parents) {
        for (const data::EntityPtr& child : parent->Children()) {
            if (!child) continue;
            // A child listed under two parents is no longer in `children` the second time; the
            // check of `children2` prevents a second registration.
            if (!children.erase(child.get()) && !children2.contains(child.get())) observe(child);
            children2.try_emplace(child.get(), child);
        }
    }
    for (const auto& [gone, held] : children) {
        // A child that is also observed directly, or is a parent, keeps its registration.
        if (!observedDatum.contains(gone) && !parents.contains(gone) && !children2.contains(gone)) unobserve(gone);
    }
    std::swap(children, children2);
}

}  // namespace kvr::boardview
