/*
 * Spawns items from one pool per template, takes them back and keeps a list of those that are out.
 * The pools are built from `PoolDefinitions` when first needed, and later changes to that list
 * don't alter them here. `spawn` moves an item's list node into `spawnedItems`, and `Despawn`
 * gives it back before releasing the item. Definitions are found through a map of indices that is
 * checked against the list and rebuilt when stale.
 */
#include "ui/pools/pool_manager.h"

#include <algorithm>
#include <unordered_set>

#include "core/text/format.h"
#include "engine/types/type.h"

namespace kvr::ui {

using namespace engine;

namespace {

constexpr int DespawnsPerFrame = 5;
constexpr std::uint32_t PreloadedPositions = 200;

void clearPosition(std::shared_ptr<UnitPosition>& position) {
    // `MoveLayer` is read from the position and passed back in, so it survives the reset.
    position->Init({}, {}, {}, position->MoveLayer, true);
}

}  // namespace

void PoolDefinition::Describe(Type<PoolDefinition>& type) {
    type.Field("Template", &PoolDefinition::Template)
        .Field("PrePoolCount", &PoolDefinition::PrePoolCount)
        .Field("MaxPoolCount", &PoolDefinition::MaxPoolCount);
}

void PoolManager::Describe(Type<PoolManager>& type) {
    type.Base<Component>()
        .Field("defaults", &PoolManager::defaults)
        .Field("PoolDefinitions", &PoolManager::PoolDefinitions);
}

Ref<PoolableItem> PoolManager::spawn(const Ref<PoolableItem>& template_, const Ref<PoolableItem>& poolParent,
                                     const Ref<Transform>& parent) {
    const Ref<PoolableItem> item = pools().Request(template_, parent);
    if (item->transform().Parent() != parent) item->transform().SetParent(parent, Keep::Local);
    item->sceneObject().SetActive(true);
    item->SpawnMe(template_, poolParent, *this);
    // Moves the item's own node across, so nothing is allocated and later removal needs no search.
    // `idleNode` must hold that node here. While `SpawnMe` runs, the item isn't in the list yet.
    spawnedItems.splice(spawnedItems.end(), item->idleNode, item->idleNode.begin());
    item->node = std::prev(spawnedItems.end());
    return item;
}

void PoolManager::Despawn(PoolableItem& item) {
    // An item that is only a part of a spawned one has no pool to go to.
    if (!item.node) return;
    // `item.node` is cleared in the same step, so a second `Despawn` returns at the check above
    // instead of releasing the item twice.
    item.idleNode.splice(item.idleNode.end(), spawnedItems, *std::exchange(item.node, std::nullopt));
    pools().Release(item.template_, item);
}

bool PoolManager::despawnIfTopLevel(const Ref<PoolableItem>& item) {
    // A part whose parent is still spawned is left to that parent. Items in a copied list may have
    // been despawned by an earlier step, hence `IsSpawned`.
    if (!item || !item->IsSpawned() || (item->parent && item->parent->IsSpawned())) return false;
    item->Despawn();
    return true;
}

void PoolManager::DespawnAll() {
    for (const auto& item : spawnedCopy()) despawnIfTopLevel(item);
}

std::vector<Ref<PoolableItem>> PoolManager::spawnedCopy() const {
    // Callers loop over a copy because each despawn takes a node out of `spawnedItems`.
    return {spawnedItems.begin(), spawnedItems.end()};
}

Routine PoolManager::DespawnOverTime() {
    int despawned = 0;
    for (const auto& item : spawnedCopy()) {
        // Skipped items don't count. With 12 top-level items it pauses after the 5th and the 10th,
        // then does the last 2. Items spawned during a pause aren't in the copy and stay.
        if (despawnIfTopLevel(item) && ++despawned % DespawnsPerFrame == 0) co_yield NextFrame;
    }
}

PoolManager::PositionPool& PoolManager::Positions() {
    if (!positions) {
        positions.emplace([] { return std::make_shared<UnitPosition>(); }, clearPosition, std::nullopt, nullptr,
                          PreloadedPositions);
    }
    return *positions;
}

void PoolManager::mapDefinitions() const {
    definitionsMap.clear();
    for (std::size_t i = 0; i < PoolDefinitions.size(); ++i) {
        // Entries without a template still count toward the index: A, none, B maps A to 0 and B to
        // 2.
        if (PoolDefinitions[i].Template) definitionsMap.insert_or_assign(PoolDefinitions[i].Template, i);
    }
}

const PoolDefinition* PoolManager::GetDefinition(const Ref<PoolableItem>& template_) const {
    if (!template_) return nullptr;
    const auto lookUp = [&]() -> const PoolDefinition* {
        const auto found = definitionsMap.find(template_);
        // After removals an index may be out of range or lead to another template, so both are
        // checked.
        if (found == definitionsMap.end() || found->second >= PoolDefinitions.size()) return nullptr;
        const PoolDefinition& definition = PoolDefinitions[found->second];
        return definition.Template == template_ ? &definition : nullptr;
    };
    if (const PoolDefinition* found = lookUp()) return found;
    // The list is public and may have changed since the map was made.
    mapDefinitions();
    return lookUp();
}

void PoolManager::AddDefinitionFor(const Ref<PoolableItem>& template_) {
    mapDefinitions();
    if (!template_ || GetDefinition(template_)) return;
    // This may move the whole vector, so a pointer from `GetDefinition` must not be kept across
    // it.
    PoolDefinitions.push_back(defaults.Clone(template_));
    definitionsMap.insert_or_assign(template_, PoolDefinitions.size() - 1);
}

std::string PoolManager::GetStatistics() const {
    return core::Format("Spawned Items:{0}\n{1}", spawnedItems.size(), poolGroup ? poolGroup->GetStatistics() : "");
}

content::TemplatePoolGroup& PoolManager::pools() {
    if (poolGroup) return *poolGroup;
    cleanDefinitions();
    poolGroup.emplace();
    // Loops over a copy, so a change to `PoolDefinitions` during the building can't invalidate the
    // loop.
    for (const PoolDefinition& definition : std::vector(PoolDefinitions)) {
        poolGroup->AddPool(std::make_shared<content::TemplatePoolOf<PoolableItem>>(
            definition.Template, transform(), definition.MaxPoolCount, std::max(definition.PrePoolCount, 0),
            &PoolableItem::becomeTopLevel));
    }
    return *poolGroup;
}

void PoolManager::cleanDefinitions() {
    std::unordered_set<AnyRef> seen;
    // The set is captured by reference because the algorithm may copy the predicate. A, none, B, A
    // becomes A, B.
    std::erase_if(PoolDefinitions,
                  [&](const PoolDefinition& each) { return !each.Template || !seen.insert(each.Template).second; });
}

}  // namespace kvr::ui
