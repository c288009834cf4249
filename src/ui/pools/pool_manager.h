#pragma once

#include <list>
#include <optional>
#include <unordered_map>
#include <vector>

#include "content/pools/template_pool.h"
#include "core/scene/component_lookup.h"
#include "engine/routines/routine.h"
#include "ui/pools/poolable_item.h"
#include "ui/pools/unit_position.h"

namespace kvr::ui {

struct PoolDefinition {
    static void Describe(engine::Type<PoolDefinition>& type);

    /// The same counts for another template.
    PoolDefinition Clone(engine::Ref<PoolableItem> other) const {
        return {std::move(other), PrePoolCount, MaxPoolCount};
    }
    std::string ToString() const { return Template ? Template->Name() : "PoolDefinition"; }

    engine::Ref<PoolableItem> Template;
    /// Made up front.
    int PrePoolCount = 0;
    /// The most idle instances to keep; below 0 there is no limit.
    int MaxPoolCount = 0;
};

/// Spawns views from pools and takes them back. The pools are built once, at its start or its first use; a template
/// without one is copied and destroyed instead. One to a scene.
class PoolManager : public engine::Component {
public:
    using PositionPool = content::Pool<std::shared_ptr<UnitPosition>>;

    static void Describe(engine::Type<PoolManager>& type);

    /// `template_` is any component beside a `PoolableItem`, and the answer is the same one of the instance.
    /// The instance is despawned when `poolParent` is.
    template <class T>
    engine::Ref<T> Spawn(const engine::Ref<T>& template_, const engine::Ref<PoolableItem>& poolParent = {},
                         const engine::Ref<engine::Transform>& parent = {}) {
        const auto original = core::SceneObjectUtil::GetComponentOrThrow<PoolableItem>(template_);
        return spawn(original, poolParent, parent)->template GetComponent<T>();
    }

    void DespawnAll();
    /// The same, five top-level items to a frame.
    engine::Routine DespawnOverTime();

    PositionPool& Positions();

    /// Null when the template has none; of two for one template, the later.
    const PoolDefinition* GetDefinition(const engine::Ref<PoolableItem>& template_) const;
    /// With the counts of `defaults`. Once the pools are built, this adds none.
    void AddDefinitionFor(const engine::Ref<PoolableItem>& template_);
    std::string GetStatistics() const;

    void OnStart() override { pools(); }

    PoolDefinition defaults;
    std::vector<PoolDefinition> PoolDefinitions;

private:
    friend class PoolableItem;

    engine::Ref<PoolableItem> spawn(const engine::Ref<PoolableItem>& template_,
                                    const engine::Ref<PoolableItem>& poolParent,
                                    const engine::Ref<engine::Transform>& parent);
    void Despawn(PoolableItem& item);
    static bool despawnIfTopLevel(const engine::Ref<PoolableItem>& item);
    /// What to walk while despawning, which takes items out of the list.
    std::vector<engine::Ref<PoolableItem>> spawnedCopy() const;
    content::TemplatePoolGroup& pools();
    void cleanDefinitions();
    /// Each template's definition, by its index in `PoolDefinitions`.
    void mapDefinitions() const;

    std::optional<content::TemplatePoolGroup> poolGroup;
    std::optional<PositionPool> positions;
    /// A list, so that a despawn among thousands of spawned items takes constant time.
    std::list<engine::Ref<PoolableItem>> spawnedItems;
    mutable std::unordered_map<engine::Ref<PoolableItem>, std::size_t> definitionsMap;
};

}  // namespace kvr::ui
