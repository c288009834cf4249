/*
 * Carries an item through spawning, despawning and destruction. Two relations are kept apart:
 * `internalChildren` are poolables found in the item's own hierarchy, while `children` are items
 * attached with `AddChild`, which come and go. An empty `topLevelPoolable` marks an item placed in
 * the scene, and despawning destroys it; a spawned item points to itself there and goes back
 * through its manager.
 */
#include "ui/pools/poolable_item.h"

#include <algorithm>

#include "core/logging/debug.h"
#include "core/scene/scene_object_util.h"
#include "core/services/finder.h"
#include "engine/types/type.h"
#include "ui/pools/pool_manager.h"

namespace kvr::ui {

using namespace engine;

void PoolableItem::Describe(Type<PoolableItem>& type) {
    type.Base<Component>()
        .Field("OnSpawn", &PoolableItem::OnSpawn)
        .Field("OnDespawn", &PoolableItem::OnDespawn)
        .Operation("Despawn", &PoolableItem::Despawn)
        .Operation("DespawnChildren", &PoolableItem::DespawnChildren);
}

void PoolableItem::OnStart() {
    if (!placedInScene()) return;
    // With a poolable above it, the item leaves the collecting to that one, so that nested items
    // get the outermost as their top level.
    if (!core::SceneObjectUtil::GetComponentOnAncestor<PoolableItem>(transform().Parent())) adoptNestedItems();
    raiseSpawnEvents();
}

void PoolableItem::OnDestroy() {
    // An idle item has no `node` and so nothing to erase. The reset matters because erasing leaves
    // the iterator dangling.
    if (node && manager) manager->spawnedItems.erase(*node);
    node.reset();
}

void PoolableItem::SpawnMe(const Ref<PoolableItem>& original, const Ref<PoolableItem>& poolParent,
                           PoolManager& spawner) {
    template_ = original;
    manager = spawner;
    // The list is empty once its single element has been moved out, so one is made before
    // `front()` is used.
    if (idleNode.empty()) idleNode.emplace_back();
    idleNode.front() = this;
    core::SceneObjectUtil::ToIdentityTransform(this);
    // Needed on the first spawn only, as a reused instance keeps its nested items. It comes before
    // the events, which walk `internalChildren`.
    if (!topLevelPoolable) becomeTopLevel();
    if (poolParent) poolParent->AddChild(*this);
    raiseSpawnEvents();
}

void PoolableItem::becomeTopLevel() {
    adoptNestedItems();
    topLevelPoolable = this;
}

void PoolableItem::adoptNestedItems() {
    const auto tree = sceneObject().GetComponentsInChildren<PoolableItem>(Inactive::Include);
    if (tree.size() <= 1) return;
    internalChildrenMade = true;
    for (const auto& nested : tree) {
        if (nested == this || nested->topLevelPoolable) continue;
        internalChildren.push_back(nested);
        nested->topLevelPoolable = this;
    }
}

void PoolableItem::raiseSpawnEvents() {
    OnSpawn.Raise(this);
    for (const auto& nested : internalChildren) {
        if (nested) nested->OnSpawn.Raise(nested);
    }
}

void PoolableItem::AddChild(PoolableItem& child) {
    // Leaving the old parent first keeps an item in one list at a time; adding it to the same
    // parent again just moves it to the end.
    if (child.parent) child.parent->RemoveChild(child);
    childrenMade = true;
    children.emplace_back(child);
    child.parent = this;
}

void PoolableItem::RemoveChild(PoolableItem& child) {
    std::erase(children, Ref(&child));
    child.parent = nullptr;
}

// Detaches from the parent before any listener runs, so the parent's own despawn no longer reaches
// this item.
void PoolableItem::Despawn() {
    if (parent) parent->RemoveChild(*this);
    despawnInternally();
}

void PoolableItem::DespawnChildren() {
    // A listener may despawn any of them meanwhile.
    while (!children.empty()) {
        // A copy, because the vector may change during the despawn. With children A and B, if A's
        // listener despawns B, B removes itself, and erasing A then ends the loop.
        const Ref<PoolableItem> child = children.front();
        if (child) child->despawnInternally();
        std::erase(children, child);
        // A listener may have given the child to another parent, and that link has to stay.
        if (child && child->parent == this) child->parent = nullptr;
    }
}

void PoolableItem::despawnInternally() {
    OnDespawn.Raise(this);
    DespawnChildren();
    for (const auto& nested : internalChildren) {
        // Items spawned under a nested poolable go too, before its own event. The reference is
        // tested again below because listeners run in between.
        if (nested) nested->DespawnChildren();
        if (nested) nested->OnDespawn.Raise(nested);
    }
    // A listener may already have sent the item back, in which case there is nothing left to
    // leave.
    if (IsSpawned()) leaveScene();
}

void PoolableItem::leaveScene() {
    if (!placedInScene() && manager) {
        manager->Despawn(*this);
    } else if (!placedInScene()) {
        core::Debug::LogError("Failed to despawn from manager: " + (IsAlive() ? Name() : "[sceneObject missing]"));
    } else if (IsAlive()) {
        Destroy(sceneObject());
    } else {
        core::Debug::LogError("Attempting to destroy PoolableItem whose sceneObject has already been destroyed\n" +
                              logStr);
    }
}

PoolManager& PoolableItem::Manager() {
    if (!manager) core::Finder::FindOrThrow(manager);
    return *manager;
}

std::string PoolableItem::GetStatistics() const {
    std::string statistics = core::Format(
        "{0}\nParent:{1}\n", placedInScene() ? "Placed in scene." : core::Format("IsSpawned:{0}", IsSpawned()), parent);
    if (childrenMade) statistics += core::Format("Spawned Children:{0}\n", children.size());
    if (internalChildrenMade) statistics += core::Format("Internal Children:{0}\n", internalChildren.size());
    return statistics + core::Format("Top Level Poolable {0}\nLog:{1}", topLevelPoolable, logStr);
}

}  // namespace kvr::ui
