/*
 * Brings dependents up to date after data changes. `Add` collects changed objects and `MarkDirty`
 * queues objects for their own update. A pass turns the changed set into a list of observers and
 * updates those, then walks the queue, and repeats while updates have left new work. The
 * `dirtyNode` in each object holds its place in the queue and an `updated` flag, which keeps the
 * pass from updating it twice and is cleared when the pass ends.
 */
#include "data/updates/update_manager.h"

#include <fmt/core.h>

#include <algorithm>

#include "core/logging/debug.h"
#include "data/composition/data_composition.h"
#include "engine/base/scope_guard.h"

namespace kvr::data {

using engine::AnyRef;
using engine::Ref;

namespace {

void update(const Ref<IAmDirty>& object) {
    try {
        if (object) object->DirtyUpdate();
    } catch (...) {
        if (const Ref<engine::Object> context = object.As<engine::Object>()) {
            core::Debug::LogException(std::current_exception(), context);
        } else {
            core::Debug::LogException(std::current_exception());
        }
    }
}

std::string textOf(const engine::Tracked* object) {
    if (const auto* component = dynamic_cast<const DataComponent*>(object)) return component->ToString();
    if (const auto* sceneObject = dynamic_cast<const engine::Object*>(object)) return core::ToText(*sceneObject);
    return core::ToText(object);
}

}  // namespace

const Ref<IAmDirty>& UpdateManager::track(IAmDirty& object) {
    Ref<IAmDirty>& tracked = object.dirtyNode.self;
    // An id of 0 means that the reference is not filled yet; if it is still 0 after the
    // assignment, the object is not `Tracked`.
    if (tracked.InstanceID() != 0) return tracked;
    tracked = object;
    if (tracked.InstanceID() == 0) throw engine::ArgumentException("An IAmDirty must derive from Tracked.");
    return tracked;
}

void UpdateManager::Add(const engine::Tracked& changed) {
    // An object announced twice before a pass keeps one entry, so its observers are gathered once.
    objects.try_emplace(&changed);
}

void UpdateManager::MarkDirty(IAmDirty& object) {
    if (object.dirtyNode.queuedIn) return;
    // `track` may throw, so it runs before the node says that the object is queued.
    dirtyObjects.push_back(track(object));
    object.dirtyNode.queuedIn = this;
    object.dirtyNode.place = dirtyObjects.size() - 1;
}

void UpdateManager::RemoveDirty(IAmDirty& object) {
    if (object.dirtyNode.queuedIn.GetTracked() != this) return;
    // The slot is emptied, not erased, because the other objects remember their index: with A, B
    // and C at 0, 1 and 2, removing B leaves C valid at 2.
    dirtyObjects[object.dirtyNode.place] = nullptr;
    object.dirtyNode.queuedIn = {};
    object.dirtyNode.place = 0;
    object.dirtyNode.updated = false;
}

void UpdateManager::UpdateMeWhenThisIsDirty(IAmDirty& observer, const AnyRef& observed, bool chainObserver) {
    if (observed.InstanceID() == 0) throw engine::ArgumentNullException("observed");
    const Ref<IAmDirty> tracked = track(observer);
    std::vector<DirtyObserver>& observers = dirtyObservers[observed];
    std::erase_if(observers, [](const DirtyObserver& each) { return !each.observer; });
    // A repeated registration is ignored along with its `chainObserver`, so the first flag stands
    // until the observer is unregistered.
    if (std::ranges::none_of(observers, [&](const DirtyObserver& each) { return each.observer == tracked; })) {
        observers.push_back({tracked, chainObserver});
    }
}

void UpdateManager::DontUpdateMeWhenThisIsDirty(IAmDirty& observer, const AnyRef& observed) {
    std::vector<DirtyObserver>* observers = dirtyObservers.TryGet(observed);
    if (!observers) return;
    std::erase_if(*observers,
                  [&](const DirtyObserver& each) { return !each.observer || each.observer.Get() == &observer; });
    // An empty list is dropped with its key, so the map does not keep entries for objects that
    // nobody follows.
    if (observers->empty()) dirtyObservers.erase(observed);
}

void UpdateManager::LateRoutineUpdate() {
    // A nested call throws before the guard below exists, so it leaves the outer pass's state
    // alone.
    if (std::exchange(inPass, true)) throw engine::InvalidOperationException("A dirty pass is running already.");
    const engine::ScopeGuard endPass([this] {
        for (const Ref<IAmDirty>& object : updatedObjects) {
            if (object) object->dirtyNode.updated = false;
        }
        updatedObjects.clear();
        inPass = false;
    });
    while (!objects.empty() || !dirtyObjects.empty()) {
        updateObservers();
        updateQueue();
    }
}

void UpdateManager::updateObservers() {
    for (const auto& [changed, mark] : objects) normalize(changed);
    // Cleared before any observer updates, so that what an update announces stays for the next
    // round.
    objects.clear();
    for (const Ref<IAmDirty>& observer : normalizedObservers) update(observer);
    normalizedObservers.clear();
}

void UpdateManager::updateQueue() {
    // By index, because an update may queue more. The entry is held outside the queue while it updates, which spares
    // a copy in every frame for every moving piece, and goes back unless the update took it out of the queue.
    for (std::size_t place = 0; place < dirtyObjects.size(); ++place) {
        // An object that was already updated as an observer in this pass is passed over, and
        // leaves the queue with the rest at the end.
        if (!dirtyObjects[place] || dirtyObjects[place]->dirtyNode.updated) continue;
        Ref<IAmDirty> object = std::move(dirtyObjects[place]);
        dirtyObjects[place] = nullptr;
        update(object);
        if (object) noteUpdated(object);
        // An update that removes its object and marks it again gives it a new place at the end,
        // say 2 in a queue of two; putting it back at 0 as well would queue it twice.
        const bool stillHere = object && object->dirtyNode.queuedIn.GetTracked() == this &&
                               object->dirtyNode.place == place && !dirtyObjects[place];
        if (stillHere || !object) dirtyObjects[place] = std::move(object);
    }
    for (const Ref<IAmDirty>& object : dirtyObjects) {
        // Until here the objects count as queued, so marking one again during the walk adds no
        // second entry.
        if (object) object->dirtyNode.queuedIn = {};
    }
    dirtyObjects.clear();
}

void UpdateManager::normalize(const AnyRef& changed) {
    const std::vector<DirtyObserver>* observers = dirtyObservers.TryGet(changed);
    if (!observers) return;
    for (const auto& [observer, chainObserver] : *observers) {
        // The flag is set before the recursion, which ends loops: if A and B observe each other,
        // both chained, a change of A lists B, then A, and stops on reaching B again.
        if (!observer || observer->dirtyNode.updated) continue;
        normalizedObservers.push_back(observer);
        noteUpdated(observer);
        if (chainObserver) normalize(observer);
    }
}

void UpdateManager::noteUpdated(const Ref<IAmDirty>& object) {
    object->dirtyNode.updated = true;
    updatedObjects.push_back(object);
}

std::string UpdateManager::GetStatistics() const {
    // Gaps and destroyed objects still take up slots, so they are left out of the count.
    const auto queued = std::ranges::count_if(dirtyObjects, [](const Ref<IAmDirty>& object) { return object.Get(); });
    return fmt::format("IAmDirty Objects:{}\nObjects:{}\nObservers:{}\n", queued, objects.size(),
                       dirtyObservers.size());
}

std::string UpdateManager::OutputDirtyObservers() const {
    std::string text;
    for (const auto& [observed, observers] : dirtyObservers) {
        text += fmt::format("object:{}\n", textOf(observed.GetTracked()));
        for (std::size_t index = 0; index < observers.size(); ++index) text += fmt::format("Observer {}:   \n", index);
    }
    return text;
}

}  // namespace kvr::data
