#pragma once

#include <list>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/event.h"
#include "engine/scene/component.h"

namespace kvr::ui {

class PoolManager;
class PoolableItem;
using PoolableItemEvent = engine::Event<engine::Ref<PoolableItem>>;

/// Marks an object that a `PoolManager` spawns and takes back, along with all that was spawned under it.
/// One that was placed in a scene counts as spawned from its start, and despawning destroys it.
class PoolableItem : public engine::Component {
public:
    static void Describe(engine::Type<PoolableItem>& type);

    bool IsSpawned() const { return placedInScene() || topLevelPoolable->node.has_value(); }
    void Despawn();
    void DespawnChildren();

    /// The items that go when this one does.
    void AddChild(PoolableItem& child);
    void RemoveChild(PoolableItem& child);
    bool HasChildren() const { return !children.empty(); }
    const std::vector<engine::Ref<PoolableItem>>& Children() const { return children; }

    /// The one that spawned it, or else the scene's.
    PoolManager& Manager();
    /// Adds a line to its statistics.
    void log(const std::string& message) { logStr += message + '\n'; }
    std::string GetStatistics() const;

    void OnStart() override;
    /// Leaves its manager's spawned items, which it no longer is.
    void OnDestroy() override;

    /// Items that are part of its template raise theirs right after it.
    PoolableItemEvent OnSpawn;
    PoolableItemEvent OnDespawn;

private:
    friend class PoolManager;

    void SpawnMe(const engine::Ref<PoolableItem>& original, const engine::Ref<PoolableItem>& poolParent,
                 PoolManager& spawner);
    bool placedInScene() const { return !topLevelPoolable; }
    void becomeTopLevel();
    void adoptNestedItems();
    void raiseSpawnEvents();
    void despawnInternally();
    void leaveScene();

    std::vector<engine::Ref<PoolableItem>> children;
    std::vector<engine::Ref<PoolableItem>> internalChildren;
    /// The statistics list each of the two only once it is there: the children from the first `AddChild`, the nested
    /// poolables from a set-up that found any besides the item.
    bool childrenMade = false;
    bool internalChildrenMade = false;
    engine::Ref<PoolableItem> topLevelPoolable;
    engine::Ref<PoolableItem> parent;
    engine::Ref<PoolableItem> template_;
    engine::Ref<PoolManager> manager;
    /// Its place among its manager's spawned items, while it is one of them.
    std::optional<std::list<engine::Ref<PoolableItem>>::iterator> node;
    /// Holds its list node while it is not spawned, so that spawning it again moves the node over instead of
    /// making a new one.
    std::list<engine::Ref<PoolableItem>> idleNode = std::list<engine::Ref<PoolableItem>>(1);
    std::string logStr;
};

}  // namespace kvr::ui
